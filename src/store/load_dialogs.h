// The two windows of a load as plain records, with the rules they follow: the severe-error
// question `$ERR_FILE` (read the file by force, or abandon it) and the progress window
// `ERR_RECOV`. The Win32 procedures (store/win/load_dialogs.h) only copy these records into
// their controls.
#pragma once

namespace kv {

// --- $ERR_FILE ---
struct LoadErrorForm {
    char caption[300];  // "Kinovar - <the file's display name>"
    char text[128];     // the error, e.g. "040 無効なファイルです"
};

// The form for the load's question; texts too long for it are cut on whole characters.
void FillLoadErrorForm(LoadErrorForm* form, const char* text, const char* caption);

// The load's answer (kLoadForce, kLoadAbandon) for the code that ended the dialog: only the
// button "強制的に読み込む" reads by force; "中止", Escape and the close box abandon.
int LoadErrorAnswer(int endCode);

// --- ERR_RECOV ---
// The bar's range: the load steps it once for every hundredth of the file.
constexpr int kLoadProgressRange = 100;

struct LoadProgressForm {
    char caption[300];  // "Kinovar - <the file's display name>"
    char text[64];      // "ファイルを読み込んでいます", or "有効なレコードを検索しています" by force
    int position;       // steps made, 0 to kLoadProgressRange
    int shown;          // the position the bar shows
    unsigned shownAt;   // when it was last moved, in ms of the caller's clock
};

// The bar moves at most this often: under a themed Wine every move repaints it for several
// milliseconds, and a large file is stepped a hundred times in well under a second.
constexpr unsigned kLoadProgressIntervalMs = 50;

void FillLoadProgressForm(LoadProgressForm* form, const char* caption, const char* text);

// One step of the load. True when the bar moves; a full bar stays full (a forced reading of a
// small file steps more often than the bar has room for, and the bar must not start over).
bool AdvanceLoadProgress(LoadProgressForm* form);

// Whether the bar is to show `position` now (`now` in ms, any wrapping clock): it has moved and
// the interval has passed since its last move, or it has become full. When true the move is
// taken as made. The window shows a step left waiting once the interval has passed.
bool TakeLoadProgressMove(LoadProgressForm* form, unsigned now);

}  // namespace kv
