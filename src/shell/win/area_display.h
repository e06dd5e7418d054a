// The display areas on the main window's children: a catalogue's colours and fonts applied to
// them, the colours their controls are painted in, and the painting between the movie panes.
#pragma once

#include <windows.h>

namespace kv {

// FileHooks.applyDisplay: the colours and fonts of the six areas from the catalogue's header,
// each font sent to its window (no redraw), and the memo pane's tab stops.
void ApplyDisplaySettings();

// The answer to WM_CTLCOLORLISTBOX (the index list: area 0), WM_CTLCOLORSTATIC (a read-only
// movie pane: areas 1 to 4) and WM_CTLCOLOREDIT (the memo pane while editable: area 5): the
// area's brush with its colours set, or null for any other control (the default colours).
HBRUSH PaneColours(UINT message, HWND control, HDC dc);

// Paints the display area around the movie panes (while they are visible).
void PaintPaneGaps(HDC dc);

}  // namespace kv
