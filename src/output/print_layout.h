// Printing of title lists, without the printer: the print dialog's checks on its choices, and
// the page layout of both forms (a compact multi-column list of titles, or a detailed list with
// year and country, viewing date and staff), which emits its draw calls through a PageSink.
// The print window gives the sink a printer device context; the tests record the calls.
//
// Page geometry: the margins are half an inch each way and the printable area is the physical
// page less an inch each way. Widths of texts are their length in bytes times the half-width
// character width, half the width of "漢" in the print font (the dialog offers fixed-pitch
// faces only); the line height is the height of "漢" plus 3.
#pragma once

#include "base/check.h"
#include "index/reading.h"
#include "store/model.h"

namespace kv {

// The controls of the PRINT template that the checks name.
enum : int {
    kPrintFromSlotControl = 1060,   // combo box of the first slot
    kPrintToSlotControl = 1061,     // combo box of the last slot
    kPrintDetailedControl = 1062,   // "詳細形式で印刷(&D)"
    kPrintFontSizeControl = 1063,   // combo box of the size in points
    kPrintFontFaceControl = 1127,   // list box of the printer's faces
};

constexpr int kPrintFaceSize = 32;       // bytes of a face name with its NUL
constexpr int kMinPrintFontSize = 1;     // points
constexpr int kMaxPrintFontSize = 36;
constexpr int kLastPrintPage = 9999;     // the page range when the user chose none
// The face used when the dialog chose none.
extern const char kDefaultPrintFace[];
// The sizes the size combo box offers.
extern const char* const PrintFontSizes[5];

// One print job, from the dialog's OK to the last page.
struct PrintRequest {
    // chosen in the print dialog
    int fromSlot = 0;                       // IndexSlot, ア
    int toSlot = kOtherSlot;                // 他
    bool detailed = false;
    int fontSize = 10;                      // points
    char fontFace[kPrintFaceSize] = "";     // empty: kDefaultPrintFace
    int fromPage = 1;                       // logical pages to print, from 1
    int toPage = kLastPrintPage;
    // the printer (GetDeviceCaps)
    int dotsPerInchX = 0;                   // LOGPIXELSX
    int dotsPerInchY = 0;                   // LOGPIXELSY
    int pageWidth = 0;                      // PHYSICALWIDTH, in dots
    int pageHeight = 0;                     // PHYSICALHEIGHT
};

// DrawTextA's DT_LEFT, DT_CENTER and DT_RIGHT.
enum PrintAlign : int {
    kPrintLeft = 0,
    kPrintCentre = 1,
    kPrintRight = 2,
};

// A text's rectangle in device units on the sheet.
struct PrintBox {
    int left, top, right, bottom;
};

// Where a print job's pages go: the printer, or a recorder.
class PageSink {
public:
    virtual ~PageSink() = default;
    // The print font, given once before the first page: its face and its character height in
    // device units (CreateFont's -height). The printer selects it into every page it starts.
    virtual void UseFont(const char* face, int height) = 0;
    // A new sheet; false when the printer refused it.
    virtual bool StartPage() = 0;
    // The end of the current sheet; false when the printer refused it.
    virtual bool EndPage() = 0;
    // The extent of `length` bytes of text in the print font; false when it cannot be measured.
    virtual bool MeasureText(const char* text, int length, int* width, int* height) = 0;
    // `length` bytes of text drawn in the print font into the box, clipped to it, on one line
    // (no prefix characters: "&" is drawn as it stands).
    virtual void PutText(const PrintBox& box, const char* text, int length, PrintAlign align) = 0;
};

// The font size typed or chosen in the size combo box: the value of its leading decimal
// digits after blanks, 0 when there are none (and so refused by the check).
int ParsePrintFontSize(const char* text);

// The checks of the dialog's OK, in order: the slot range is put in order (from before to; a
// slot outside 0 to 44, as an empty combo box gives, counts as the nearest one);
// message 82 when no slot of the range holds a movie; message 84 when the font size is not 1
// to 36. The controls are those of the PRINT template.
CheckResult CheckPrintRequest(PrintRequest* request);

// "%s～%s" with the labels of the two slots (at most 8 bytes with the NUL).
void PrintRangeText(int fromSlot, int toSlot, char out[8]);
// Message 83 with the range; true when the user confirmed.
bool ConfirmPrint(const PrintRequest& request);

// The staff of a movie as printed lines, separated by '\n' and NUL-terminated: each person's
// display name (with its reading when it shares its name; MarkSameNames must have run),
// preceded by the staff type's name and ":" when the type changes; names of one type joined
// by "/", a blank before a new type. A line ends where the next name would make it wider than
// `width` less 5 half-width characters; building stops before the text would exceed 6644
// bytes. `out` holds kStaffTextSize bytes. Returns the number of lines (0 without staff).
constexpr int kStaffTextLimit = 6644;
constexpr int kStaffTextSize = kStaffTextLimit + 1;
int BuildStaffLines(Handle movie, int width, int halfWidth, char* out);

// Lays out and draws the title list of the request's slot range on the sink: the font, the
// first sheet, every logical page (numbered from 1, drawn only within the page range, a new
// sheet for each further page in it), and the end of the last sheet. The slot range is put in
// order first, and a page range from below 1 starts at 1. The same-name marks must be set
// (MarkSameNames). Returns 0, or 1 when a sheet
// could not be started or ended (message 81 shown) or a movie could not be read (reported by
// the file layer); the sink then has no sheet open.
int PrintList(const PrintRequest& request, PageSink* sink);

}  // namespace kv
