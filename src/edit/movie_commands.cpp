// The movie commands: registering, changing, deleting and restoring a movie through the store,
// and the plan that shows the stored movie.
#include "edit/movie_commands.h"

#include "edit/memo.h"
#include "store/file.h"
#include "store/model.h"
#include "store/status.h"
#include "store/writer.h"

namespace kv {

bool MovieCommandsAllowed() {
    // after a failed write nothing more is written: the program ends after the command
    return !InRecovery() && !(StatusWord & (kStatusMemoEditing | kStatusFatalIo));
}

StoredMovie ShowStoredMovie(Handle movie) {
    StoredMovie s{};
    if (movie == kNull) return s;
    const MovieNode* m = At<MovieNode>(movie);
    s.movie = movie;
    s.slot = SlotOfNames(m->names);
    s.recordOffset = m->fileOffset;
    s.refreshCalendar = Model.viewingDatesBuilt;
    CurrentHeader.lastMovieSlot = static_cast<uint8_t>(s.slot);
    CurrentHeader.lastMovieOffset = m->fileOffset;
    return s;
}

StoredMovie StoreRegisteredMovie(uint32_t length) {
    if (length == 0 || !MovieCommandsAllowed()) return StoredMovie{};
    StoredMovie s = ShowStoredMovie(CommitMovie(0, 0));
    if (s.movie != kNull) {
        s.memoPlaceholder = WantsMemoPlaceholder();
        s.startMemoEdit = true;
    }
    return s;
}

StoredMovie StoreChangedMovie(Handle movie, uint32_t length) {
    if (length == 0 || movie == kNull || !MovieCommandsAllowed()) return StoredMovie{};
    StoredMovie s = ShowStoredMovie(RewriteMovie(movie));
    s.endProgram = (StatusWord & kStatusFatalIo) != 0;
    return s;
}

bool DeleteMovieCommand(Handle movie) {
    if (movie == kNull || !MovieCommandsAllowed()) return false;
    uint32_t before = Model.movieCount;
    DeleteMovie(movie);
    return Model.movieCount < before;
}

StoredMovie UndoDeleteCommand() {
    if (!MovieCommandsAllowed()) return StoredMovie{};
    return ShowStoredMovie(UndoDelete());
}

}  // namespace kv
