// The numbered messages: the constant table, their formatting, and ShowMessage, through which
// the whole program reports to the user. Codes of 100 and above are fatal.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kv {

// Button sets of the message rows.
enum MessageKind : uint8_t {
    kKindOk = 0,
    kKindOkCancel = 1,
    kKindAbortRetryIgnore = 2,
    kKindYesNo = 3,
    kKindRetryCancel = 4,
    kKindYesNoDefaultNo = 5,
};

struct MessageRow {
    uint8_t code;
    uint8_t kind;
    // The format, CP932. A text that begins with a NUL byte takes an integer argument (the
    // format is what follows the NUL); any other text takes a string through "%.*s".
    const char* text;
};

// The rows in table order; the last one (255) is the fallback. Its definition takes its size
// from its rows and checks it against this count, so a lost row does not compile.
extern const MessageRow MessageTable[];
constexpr int kMessageRowCount = 67;

// Results of ShowMessage.
enum : int {
    ReplyAccept = 0,   // OK, Yes
    ReplyRetry = 2,    // Retry
    ReplyDecline = 3,  // Cancel, No and every other button
};

// The caption of every message box.
extern const char kProductName[];

// The row shown for a code: its own row, or the last row (255) for a code not in the table.
const MessageRow& MessageRowFor(int code);

// Whether a row's text takes an integer argument.
inline bool TakesInteger(const MessageRow& row) { return row.text[0] == 0; }

// Builds the text of message `code` into out (128 bytes): the "%03d " prefix with the row's
// code, then the text formatted with the argument. A string argument is cut so that the whole
// line stays within 127 bytes, never inside a double-byte character. A code not in the table
// shows row 255 with the requested code as its number. Message 0 is the text as stored.
void FormatMessageText(int code, const char* textArg, int intArg, char out[128]);

// The Win32 message-box style of a row's kind.
uint32_t MessageStyle(uint8_t kind);

// The result for the button that closed a box.
int ReplyForButton(int buttonId);

// Shows a message box for the code and returns ReplyAccept, ReplyRetry or ReplyDecline.
// A fatal code (100 and above, or one missing from the table) ends the program with status 1
// after the box is closed.
int ShowMessage(int code);
int ShowMessage(int code, const char* text);
int ShowMessage(int code, int value);

// The number of message boxes and modal dialogs open now (they nest).
extern int ModalDepth;

// One level of ModalDepth for as long as it lives: around a system dialog (file, print,
// folder, property sheet) or the program's own modal dialog.
class ScopedModalLevel {
public:
    ScopedModalLevel() { ++ModalDepth; }
    ~ScopedModalLevel() { --ModalDepth; }
    ScopedModalLevel(const ScopedModalLevel&) = delete;
    ScopedModalLevel& operator=(const ScopedModalLevel&) = delete;
};

// A bare message box captioned with the program file's name, for use before or outside the
// message machinery. Returns the same results as ShowMessage.
int ShowPlainMessage(const char* text, uint32_t style);

// The caption ShowPlainMessage uses for a program path: the part after the last "\" (or "/"),
// with a final ".EXE" in any letter case cut off. At most 127 bytes of the path are used.
void PlainCaptionFromPath(const char* path, char out[128]);

}  // namespace kv
