// The attached-image viewer's window (pane 10): a modeless window made from a template built in
// memory, which shows the displayed movie's picture stretched to its display size, either
// captioned at natural size (fitted to the screen) or as a borderless thumbnail beside the index
// list, with the menu of a sub-folder's files. The rules are in image/viewer_logic.h; this is
// the Win32 part that does what they return.
#pragma once

#include <windows.h>

#include "image/viewer_logic.h"

namespace kv {

// Command 40035 (the menu item, Ctrl+D and the toolbar's image button): the button is released,
// then the picture is shown, or its form switched while one is on display.
void OnAttachedImage(HWND window, WPARAM wParam, LPARAM lParam);

// The movie display calls this each time it has read the displayed movie's record, with the
// AutoShowImage setting: the viewer shows the movie's images when it names one and the flag is
// on, and is hidden otherwise.
void ImageViewerFollowsDisplay(bool autoShowImage);

// The viewer's state while its window exists (null otherwise): what it lists and shows.
const ImageViewer* ImageViewerState();

// The procedure of the viewer's window.
INT_PTR CALLBACK ImageViewerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace kv
