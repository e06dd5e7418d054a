// Between the shell and the search window: its name completion over the editing windows'
// completion popup, and what the main window asks of it (the target flags, the search run
// again after memo editing, a movie selected among its results).
#include "shell/win/search_calls.h"

#include <new>

#include "base/win/shell_state.h"
#include "browse/title_index.h"
#include "browse/win/staff_movies_window.h"
#include "edit/completion.h"
#include "edit/win/completion_popup.h"
#include "shell/win/window_calls.h"

namespace kv {

namespace {

struct FindCompletion {
    CompletionPopup popup;
    CompletionState state;
    SearchPersonChosen chosen = nullptr;
};

FindCompletion* Of(void* popup) { return static_cast<FindCompletion*>(popup); }

void OnChosen(CompletionPopup* popup, Handle person) {
    FindCompletion* c = static_cast<FindCompletion*>(popup->owner);
    if (c->chosen) c->chosen(popup->dialog, person);
}

void* Attach(HWND dialog, SearchPersonChosen chosen) {
    FindCompletion* c = new (std::nothrow) FindCompletion;
    if (!c) return nullptr;
    InitCompletion(&c->state, &kFindCompletion);
    c->chosen = chosen;
    AttachCompletionPopup(&c->popup, dialog, &c->state, OnChosen, c);
    return c;
}

void Detach(void* popup) {
    DetachCompletionPopup(&Of(popup)->popup);
    delete Of(popup);
}

bool Command(void* popup, int command, int notify) { return CompletionPopupCommand(&Of(popup)->popup, command, notify); }

void TextChanged(void* popup, const char* text) { CompletionPopupTextChanged(&Of(popup)->popup, text); }

}  // namespace

uint32_t SearchTargetFlags() { return SearchWindowTargetFlags(); }

void SearchAgain() { SearchWindowAgain(); }

SearchCompletionCalls SearchCompletion() {
    SearchCompletionCalls calls;
    calls.attach = Attach;
    calls.detach = Detach;
    calls.command = Command;
    calls.textChanged = TextChanged;
    return calls;
}

}  // namespace kv
