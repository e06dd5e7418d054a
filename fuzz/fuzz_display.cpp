// Any byte string as a catalogue, read by force (nothing is written), then browsed: every slot
// of the title and person index is filled and every movie displayed in a wide and in a narrow
// display area with the options turned in turn. Everything stays inside its buffers, the staff
// hit list lies on the staff text's lines, and the fill counts what the index shows.
#include <cstdint>
#include <cstring>

#include "browse/index_grid.h"
#include "browse/movie_display.h"
#include "browse/title_index.h"
#include "memory_platform.h"
#include "store/file.h"
#include "store/loader.h"
#include "store/model.h"
#include "store/status.h"

namespace {

kvfuzz::MemoryPlatform g_platform;
kvfuzz::QuietUser g_user;

// Begin resets the count, so after a slot is selected rows holds just what the latest fill added,
// and the caller can compare it with the fill's own figure.
class CountingView : public kv::IndexListView {
public:
    void Begin() override { rows = 0; }
    void AddRow(const char* text) override {
        if (!text) __builtin_trap();
        ++rows;
    }
    void End(int, int row) override {
        // The row passed must exist: with 3 rows, 0 to 2 pass. An empty list accepts a negative
        // row but not 0.
        if (row >= rows || (rows > 0 && row < 0)) __builtin_trap();
    }
    int rows = 0;
};

// Counts CR LF pairs plus one, so "a\r\nb" gives 2 and an empty text still gives 1. A lone CR or
// LF does not count.
int CountLines(const char* text) {
    int n = 1;
    for (const char* p = text; *p; ++p) n += p[0] == '\r' && p[1] == '\n';
    return n;
}

// The low six bits of k each switch one setting, so 64 successive values cover every combination.
void Display(kv::Handle movie, int k) {
    kv::DisplayOptions options;
    options.oneItemPerLine = k & 1;
    options.hideGenres = k & 2;
    options.hideSupplement = k & 4;
    options.yearCountryInTitle = k & 8;
    // The cast wraps above 255: k = 37 gives 259, stored as 3.
    options.staffPaneLines = static_cast<uint8_t>(k * 7);
    kv::DisplayInputs in;
    in.options = &options;
    in.staffNameDelimiter = (k & 16) ? kv::CurrentHeader.staffNameDelimiter : "";
    kv::DisplayMetrics& m = in.metrics;
    // The height 14 is repeated in the hit check below; change both together.
    for (kv::PaneFont& f : m.panes) f = {6 + k % 3, 14};
    m.scrollBarWidth = 16;
    m.frameWidth = m.frameHeight = 4;
    m.areaWidth = (k & 32) ? 60 : 600;
    m.areaHeight = 400;
    kv::MovieDisplay d;
    int r = kv::PrepareMovieDisplay(movie, 4, in, &d);
    if (r != kv::kDisplayShown && r != kv::kDisplayFailed) __builtin_trap();
    if (r != kv::kDisplayShown) return;
    // CountLines never returns 0, so a movie without staff needs its own case.
    int lines = kv::At<kv::MovieNode>(movie)->staffCount ? CountLines(d.staffText) : 0;
    if (lines != d.staffLines) __builtin_trap();
    for (int i = 0; i < d.hitCount; ++i) {
        const kv::StaffHit& h = d.hits[i];
        // Three staff lines allow a bottom of at most 42.
        if (h.right <= h.left || h.top < 0 || h.bottom > lines * 14) __builtin_trap();
    }
    if (std::strlen(d.titleText) < std::strlen(kv::MovieTitle(kv::At<kv::MovieNode>(movie)))) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    kv::SetPlatform(&g_platform);
    kv::SetUser(&g_user);
    g_platform.file.assign(data, data + size);
    // The platform object outlives one input, so the counter must start again here.
    g_platform.writes = 0;
    kv::StatusWord = kv::kStatusRecovery;
    kv::ResetModel();
    kv::ResetBrowseState();
    if (kv::OpenFile(&kv::Catalogue, "fuzz.dat", kv::kOpenExisting, 0) != 0) __builtin_trap();
    // A failed load is a legitimate outcome for arbitrary bytes; it only skips the browsing.
    if (kv::LoadCatalogue() == 0) {
        CountingView view;
        kv::IndexListEnv env;
        env.listCharWidth = 6;
        env.view = &view;
        for (int slot = 0; slot < kv::kSlotCount; ++slot) {
            kv::SlotSelection s = kv::SelectTitleSlot(slot, slot & 1 ? kv::kHintLast : kv::kHintFirst, env);
            if (s.fill.rows != view.rows) __builtin_trap();
        }
        // The bit is set only around the person loop, so the title slots above and the displays
        // below run without it.
        kv::StatusWord |= kv::kStatusPersonIndex;
        for (int slot = 0; slot < kv::kSlotCount; ++slot) kv::SelectPersonSlot(slot, kv::kHintKeep, env);
        kv::StatusWord &= ~kv::kStatusPersonIndex;
        int k = 0;
        // k runs on across slots and caps the displays at 256 per input, which bounds the time a
        // large catalogue takes.
        for (int slot = 0; slot < kv::kSlotCount && k < 256; ++slot)
            for (kv::Handle h = kv::Model.movieLists[slot]; h != kv::kNull && k < 256; h = kv::At<kv::MovieNode>(h)->next)
                Display(h, k++);
    }
    // Tested before the close, so it covers the load and all browsing but not what closing does.
    if (g_platform.writes != 0) __builtin_trap();
    kv::HeaderAtOpen = kv::CurrentHeader;
    kv::StatusWord &= ~kv::kStatusFatalIo;
    kv::CloseFile(&kv::Catalogue);
    return 0;
}
