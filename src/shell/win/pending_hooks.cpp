// Routines whose windows are not built yet. Each does nothing (or answers that nothing is
// shown) until the code that owns it replaces its routine here with the real one.
#include "shell/win/pending_hooks.h"

#include "browse/staff_movie_list.h"
#include "browse/title_index.h"
#include "browse/win/staff_movies_window.h"
#include "edit/movie_commands.h"
#include "shell/win/index_window.h"

namespace kv {

// --- the person index and the staff movie list ---
void ShowPersonalInfoOf(Handle) {}

// --- the modeless list windows ---
uint32_t SearchTargetFlags() { return 0; }
void SearchAgain() {}

// --- the genre tree ---
// Without the tree the filter word is the title index's alone.
void ResetGenreTreeFilter() {
    GenreFilter = 0;
    UpdateIndexCaption();
}
bool OfferToGenreTreeDrag(HWND, UINT, WPARAM, LPARAM, LRESULT*) { return false; }

// --- the image viewer ---
void ImageViewerFollowsDisplay(bool) {}

// --- the stored movie and its memo ---
// The title index selects the movie (and has it displayed), the person index refills its slot
// keeping its selection and the staff movie list keeps its person (it hears of the movie from
// the store); the genre tree, calendar and search window that follow it are not built yet.
void ShowStoredMovieInIndex(const StoredMovie& plan) {
    Handle shown = StaffMovieListPerson();
    int filter = StaffList.filter;
    SelectTitleSlotInList(plan.slot, plan.movie);
    SelectPersonSlotInList(PersonRecord.slot, kHintKeep);
    RefreshStaffMovieList(shown, filter);
}
void StartNewMovieMemo(bool) {}

}  // namespace kv
