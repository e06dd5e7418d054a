// The movie dialog ADD_ITEM as core routines over a plain form record: opening it empty or on
// a stored movie (every field's text, the drop-down lists, the enabled states), the focus
// rules and automatic copies, the OK path (every check in its order with its message and the
// control to focus, the registration of new genres, staff types, detail-item names and
// persons, and the one complete `MovieRecord` image built in the store's movie record buffer),
// Cancel and closing. The dialog procedure moves texts between its controls and `MovieForm`
// and calls these; the commands that open it are in edit/movie_commands.h, its staff area in
// edit/staff_list.h.
#pragma once

#include <cstdint>

#include "base/check.h"
#include "edit/completion.h"
#include "edit/detail_items.h"
#include "edit/staff_list.h"
#include "store/format.h"

namespace kv {

// Buffer sizes of the form. Each holds the control's limit and, where a stored movie's text
// may be longer (the title, the year/country text), the stored text whole.
constexpr int kTitleRoom = 512;
constexpr int kReadingRoom = 256;
constexpr int kYearRoom = 512;
constexpr int kCountryRoom = 512;
constexpr int kGenreRoom = 64;
constexpr int kDateRoom = 32;
constexpr int kImageRoom = 260;
// The information part of a movie record (year and country, supplementary information, image
// file name, with their NULs) holds at most this many bytes.
constexpr uint32_t kMaxInfoPart = 511;

// The text limits the dialog sets when it opens, in bytes.
struct ControlLimit {
    int control;
    int limit;
};
constexpr int kAddItemLimitCount = 12;
extern const ControlLimit kAddItemLimits[kAddItemLimitCount];

// Every text the dialog shows and edits, CP932.
struct MovieForm {
    char title[kTitleRoom];           // 1000 題名
    char reading[kReadingRoom];       // 1001 ﾌﾘｶﾞﾅ, for display
    char year[kYearRoom];             // 1006 製作年
    char country[kCountryRoom];       // 1007 製作国
    char genre1[kGenreRoom];          // 1004 ｼﾞｬﾝﾙ1
    char genre2[kGenreRoom];          // 1005 ｼﾞｬﾝﾙ2
    char supplement[kDetailBoxRoom];  // 1003 補足情報: detail-item lines
    bool supplementCut;               // the box held more than `supplement` takes
    char viewingDate[kDateRoom];      // 1002 鑑賞日
    char imageName[kImageRoom];       // 1015 画像ﾌｧｲﾙ
    StaffFields staff;                // 1008 to 1012
    char heading[40];                 // 1124
    // enabled states set when the dialog opens
    bool genre1Enabled;               // 1004
    bool genre2Enabled;               // 1005
    bool supplementEnabled;           // 1003
    bool personalInfoEnabled;         // 1011
    bool staffMemoEnabled;            // 1012
    bool imageEnabled;                // 1015 and 1016 (an image folder is set)
    uint8_t columnWidths[5];          // of the staff list, from the header
};

// The dialog's flag word.
enum : uint32_t {
    kMovieChanged = 0x01,         // something was edited
    kMovieStaffDirty = 0x02,      // a staff field was edited and not applied yet
    kMovieImeClosed = 0x04,       // the viewing date's focus closed the IME
    kMovieRowOperation = 0x10,    // a row deletion or move is going on
    kMovieDragging = 0x20,        // a staff row is being dragged
    // the completion list's open and key-forwarded marks are `completion.open` and
    // `completion.keyForwarded`
};

// Work area of the OK path: the parts of the record as the checks make them.
struct MovieBuild {
    char key[272];                    // the title's `ReadingKey` (converted with 271 bytes of room)
    char title[kTitleRoom];
    uint32_t namesLength;             // L: reading and title with their NULs
    uint32_t date;                    // `PackedDate`, 0 for none
    char yearCountry[kYearRoom + kCountryRoom];
    char supplement[kDetailBoxRoom];  // compacted detail-item lines
    int supplementLength;             // its encoded length, 0 for none
    char imageName[kImageRoom];       // as stored, empty for none
    uint32_t infoLength;              // the information part, padded to 2T + 1
    uint8_t memoBlock[kMaxStaffMemoBlock + 2];
    uint32_t memoBlockLength;
    uint8_t genreCode;
    int newGenre[2];                  // genre number to create on each level, 0 for none
    char genreName[2][kMaxDefinitionName + 1];
    int rowInfoLengths[kMaxStaff];    // encoded personal information of each staff row
};

// The dialog's state while it is open (one struct, reached through the dialog's user data).
// It is large (the staff rows): allocate it.
struct MovieDialog {
    Handle movie;                     // the movie being changed, kNull when registering
    MovieForm form;
    StaffList staff;
    CompletionState completion;       // its textLength is the staff reading length
    uint32_t flags;
    int lastFocused;                  // control id, 0 when none
    int countrySeparator;             // index of the separator line in the country list, -1
    int countryIndex;                 // the country selected before
    char memo[kMaxRecordLength + 1];  // the changed movie's memo, kept as it is
    uint32_t memoLength;
    MovieBuild build;
};

// The country list's separator line.
extern const char kCountrySeparator[];
// What the image field shows when no image folder is set.
extern const char kImageFolderHint[];

// --- opening ---
// Fills the state for registering (movie kNull) or changing a movie: every field, the enabled
// states, the column widths, the staff rows, the country separator; the changed movie's texts
// come from the `CurrentRecordArea`, which must hold them (the display filled it). 0, or 1
// when a staff entry could not be shown (the dialog cancels itself).
int OpenMovieDialog(MovieDialog* d, Handle movie);

// The drop-down lists: genre names of a level (0 or 1) in display order, the production year
// texts most recent first, the countries in list order with the separator line.
int GenreChoiceCount(int level);
const char* GenreChoice(int level, int i);
int YearChoiceCount();
const char* YearChoice(int i);
int CountryChoiceCount();
const char* CountryChoice(int i);
// The index of the separator line in the country list, -1 when there is none.
int CountrySeparatorIndex();
// The country list's selection moved to `index`: the index to select instead when it landed on
// the separator (one entry further in the direction of travel); remembered as the previous one.
int CountrySelected(MovieDialog* d, int index);

// A viewing date as the field shows it: "%d.%d.%d", without ".0" for a day of 0 and without
// ".0.0" when the month is 0 too; empty for no date.
int FormatViewingDate(uint32_t date, char* out, int room);

// --- focus and edits ---
// What the window does when a control gets the focus (after reading its controls into the
// form): move the focus on, or put a text into the control (it was empty; the caret stays at
// its end), select the whole field, or remove the selection of an information box and scroll
// its caret into view.
struct FocusAction {
    int moveTo;           // focus this control instead (0: stay)
    bool setText;         // put `text` into the control that got the focus
    bool selectAll;       // select the whole text of the field
    bool caretIntoView;   // an information box: no selection, caret scrolled into view
    bool closeIme;        // the viewing date: close the IME (it was open)
    char text[512];
};
// `from` is the control that had the focus before (0: none), `imeOpen` whether the IME is
// open. The control becomes the last focused one.
FocusAction MovieFocusGained(MovieDialog* d, int control, int from, bool imeOpen);
// The viewing date lost the focus: true when the IME is to be opened again.
bool ViewingDateFocusLost(MovieDialog* d);
// The title (1000) or the staff name (1010) lost the focus (after reading the controls into the
// form). When that field's reading (1001, 1009) is empty, so that nothing was typed or composed
// there, and the text holds a kanji, the reading derived from the text (the title as a phrase,
// the staff name as a person's name) goes into the form, counted as an edit of the reading.
// Returns the reading control to put it into, or 0 when nothing was filled (also when no
// reading can be derived, or the reading table is missing: the OK path then asks for one).
int MovieFocusLost(MovieDialog* d, int control);
// A change notification of a control (text or selection). Acted on only when the control is
// the one last focused (texts the dialog puts in itself never count). Returns whether
// "追加変更" is enabled now.
bool MovieControlEdited(MovieDialog* d, int control);

// The beginning of a title that becomes its reading when the reading field gets the focus
// empty: up to the first character that the reading table does not convert or that is (or
// converts to) an ASCII letter or digit. Returns its length.
int ReadingFromTitle(const char* title, char* out, int room);
// The beginning of a staff reading copied into the empty name field: up to the first
// double-byte character the reading table does not convert. *selectAll tells whether the copy
// is to be selected (it does not begin with katakana or kanji). Returns its length.
int NameFromReading(const char* reading, char* out, int room, bool* selectAll);

// The browse button's choice (a full path): its name relative to the image folder, or message
// 71 when it does not lie inside the folder.
CheckResult ImageNameFromPath(const char* path, char* out, int room);
// The same for the dialog: the relative name goes into the image field (put it into 1015) and
// counts as a change; message 71 (focus 1015) leaves the field as it was.
CheckResult BrowsedImage(MovieDialog* d, const char* path);

// --- OK, Cancel, closing ---
enum MovieOkOutcome {
    kOkClose,         // nothing was changed: close with result 0
    kOkIgnored,       // neither was OK the control focused last nor Shift held: nothing
    kOkStaffApplied,  // the staff fields were applied instead (`staff`); the dialog stays open
    kOkRefused,       // `verdict`: show its message (when not 0), focus its control, stay open
    kOkStored,        // the image is in MovieRecordBuffer: close with `length`
    kOkFailed,        // a read or write of the commit failed (the store has reported it), or
                      // one had failed before: the movie is not built, every field keeps what
                      // the user typed, and nothing more is written (the program ends after the
                      // command)
    kOkNoMemory,      // memory ran out: close with result 0
};
struct MovieOkResult {
    MovieOkOutcome outcome;
    CheckResult verdict;
    uint32_t length;
    StaffOutcome staff;
};
// The OK command (a plain button command; Enter arrives as one). `accepted`: the OK button was
// the control focused last, or Shift is held.
MovieOkResult MovieDialogOk(MovieDialog* d, bool accepted);

// The checks of the OK path, in order, before anything is written: reading (4, 5), title (3),
// the duplicate question (25), viewing date (22), year and country (22), supplementary
// information (9, 10, 17, or a cancelled attribute question), image file name (71), the
// information part (21), the staff memos (27), the record's length (24), the genres (8, 7, 6).
// The parts of the record are left in d->build.
enum MovieCheckStatus { kMovieChecked, kMovieRefused, kMovieNoMemory };
struct MovieCheck {
    MovieCheckStatus status;
    CheckResult verdict;
};
MovieCheck CheckMovieForm(MovieDialog* d);
// After a successful check: commits the new names (genres, movie detail items, then each staff
// row's type, person items and person, writing their records) and builds the whole
// `MovieRecord` image in MovieRecordBuffer. Its length, or 0 when a read or write failed.
uint32_t BuildMovieRecord(MovieDialog* d);

// The Cancel command: true when the dialog closes (with result 0); after a change message 26
// asks first.
bool CancelMovieDialog(MovieDialog* d);
// Closing after OK or Cancel: the list's column widths go back into the header, detail-item
// names never written are removed.
void CloseMovieDialog(MovieDialog* d, const uint8_t columnWidths[5]);

// The text of a field as the OK path reads it, in place: control characters but CR and LF
// become blanks, trailing blanks (full-width ones too) are cut. Returns its length.
int TrimFieldText(char* text);

}  // namespace kv
