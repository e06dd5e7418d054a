// Command 40037: the options property sheet run over copies of the settings, the display areas
// and the open catalogue's header, and what its OK asks of the windows carried out at once.
#include <windows.h>

#include <initializer_list>

#include "base/display_areas.h"
#include "base/layout.h"
#include "base/profile.h"
#include "base/win/shell_state.h"
#include "browse/movie_display.h"
#include "browse/title_index.h"
#include "options/apply_options.h"
#include "options/win/options_sheet_window.h"
#include "shell/win/area_display.h"
#include "shell/win/command_handlers.h"
#include "shell/win/index_window.h"
#include "shell/win/window_calls.h"
#include "store/model.h"
#include "store/status.h"

namespace kv {

namespace {

// The live display areas as the sheet's targets.
void LiveTargets(DisplayTarget out[kDisplayTargets]) {
    for (int t = 0; t < kDisplayTargets; ++t) {
        const ColourRecord& area = AreaColours[t];
        DisplayTarget& d = out[t];
        d = DisplayTarget();
        d.text = static_cast<int>(area.textColour);
        d.background = static_cast<int>(area.backColour);
        if (t >= kFontTargets) continue;
        d.fontHeight = area.fontHeight;
        static_assert(sizeof d.face == sizeof area.face, "faces of one size");
        for (int i = 0; i < kFaceSize; ++i) d.face[i] = area.face[i];
        d.face[kFaceSize - 1] = 0;
    }
}

void CarryOut(const OptionsEffects& e) {
    if (e.targetsApplied > 0) {
        // the areas take the header's new colours and fonts (a font shared by areas of one
        // face and height stays while one of them uses it)
        ApplyDisplaySettings();
        HWND list = Pane(kTitleListPane).window;
        if (e.fontChanged[kAreaIndexList] && list)
            SendMessageA(list, WM_SETFONT, static_cast<WPARAM>(AreaColours[kAreaIndexList].font), TRUE);
        if (e.fontChanged[kAreaInfo] && Shell.toolbar) InvalidateRect(Shell.toolbar, nullptr, TRUE);
    }
    if (e.titleIndexAgain) {
        GenreFilterFollowsGenre1 = (ProfileEnv.flags & kProfileGenre2FollowsGenre1) != 0;
        if (Model.movieCount > 0) {
            Handle selected = TitleRecord.selected;
            SelectTitleSlotInList(TitleRecord.slot, selected != kNull ? selected : kHintKeep);
        }
    }
    // the image viewer follows the displayed movie when it has an image (its button is shown)
    if (e.imageAgain && DisplayedMovie() != kNull && (StatusWord & kStatusImageButton)) {
        DisplaySelectedMovie(DisplayedMovie(), DisplayedSourcePane());
    } else if (e.layout) {
        RelayoutMovie();
    }
    if (e.colourChanged) {
        if (Shell.main) RedrawWindow(Shell.main, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
        for (PaneSlot slot : {kStaffMoviesPane, kSearchPane, kCalendarPane}) {
            if (HWND w = Pane(slot).window) RedrawWindow(w, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
        }
    }
}

}  // namespace

void OnOptions(HWND, WPARAM, LPARAM) {
    OptionSettings settings;
    settings.flags = ProfileEnv.flags;
    settings.imageSizeChoice = ProfileEnv.imageSizeChoice;
    DisplayTarget live[kDisplayTargets];
    LiveTargets(live);
    FontMetrics metrics;
    metrics.base = Layout.baseFontHeight;
    metrics.step = Layout.fontStep;
    OptionsSheet sheet;
    FillOptionsSheet(settings, live, metrics, &sheet);
    if (!RunOptionsSheet(&sheet)) return;
    OptionsEffects effects = ApplyOptions(sheet, &settings);
    if (!effects.applied) return;
    ProfileEnv.flags = settings.flags;
    ProfileEnv.imageSizeChoice = settings.imageSizeChoice;
    CarryOut(effects);
}

}  // namespace kv
