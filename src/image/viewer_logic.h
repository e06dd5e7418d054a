// The attached-image viewer's rules that need no window: what it does when a movie is
// displayed, on the image command, a double-click, a move of the main window, the context
// menu, the close box and Esc; its files and its image; its sizing from the settings; and the
// toolbar's image button. It reads the displayed movie's image name from the store
// (`CurrentRecordArea`, the catalogue's image folder) and keeps two bits of the status word, so
// it sits above the store; the geometry and the files are in viewer_size.h and viewer_files.h,
// which need only the layers below. The window (image/win/) does what these routines return.
#pragma once

#include <cstdint>

#include "image/jpeg.h"
#include "image/viewer_files.h"
#include "image/viewer_size.h"

namespace kv {

// The viewer's state besides its window and the status bits kStatusImageShown and
// kStatusImageShownOnce (store/status.h), which closing a catalogue clears.
struct ImageViewer {
    ViewerFiles files;          // what the displayed movie's image name names
    DecodedImage image;         // the picture; replaced by every decode
    int32_t imageWidth = 1;     // from the bitmap's header (0 taken as 1)
    int32_t imageHeight = 1;
    ViewerSize display;         // the size the picture is drawn at
    bool thumbnail = false;     // the borderless form beside the index list
};

// What the window is to do.
enum class ViewerStep : uint8_t {
    Nothing,
    Hide,        // hide the window (if it exists) and call ViewerHidden
    ShowImages,  // create the window if needed, ListDisplayedMovieImages, fill the menu, show file 0
    SwitchForm,  // size again with ViewerSwitchArgument (thumbnail <-> natural size)
    Destroy,     // destroy the window, FreeImageViewer, clear its pane record
};

// --- the displayed movie ---
// Whether the movie that the display read last (`CurrentRecordArea`) names an image.
bool DisplayedMovieHasImage();
// The toolbar's image button after a movie has been displayed: shown when the movie names an
// image. Sets or clears kStatusImageButton; true when that changed (the button is to be
// shown or hidden).
bool UpdateImageButton();

// "Show the movie's images" with the request flag: the display passes `AutoShowImage` each
// time it has read the displayed movie, the image command passes true. Clears
// kStatusImageShown; ShowImages when the movie names an image and the flag is set, else Hide.
ViewerStep FollowDisplayedMovie(bool request);

// Command 40035: Nothing when the catalogue has no movies or the displayed movie names no
// image, or after message 34 while the memo has unsaved changes; SwitchForm while an image is
// shown (as a double-click does: see ViewerSwitchArgument), else ShowImages.
ViewerStep ImageCommand();

// --- the files and the picture ---
// Lists what the displayed movie's image name names (ListMovieImages with the catalogue's
// image folder). 0 when there is a file to show (the menu is then built from viewer->files
// with ViewerMenuItemAt and file 0 shown); otherwise the viewer is to be hidden: after a message
// (70, 71, 73, 85, returned) `AutoShowImage` is switched off; kViewerNoName says nothing.
int ListDisplayedMovieImages(ImageViewer* viewer);

// Command 41000 + n: the caption is ViewerCaption (set it first); opens and decodes the file
// (LoadViewerFile). kViewerLoaded: the picture's size is taken, kStatusImageShown set, and the
// window is to be sized with ViewerSizeArgument. A message code (60, 61, 72): `AutoShowImage`
// is off and the viewer is to be hidden. kViewerNoSuchFile: nothing happened.
int ShowViewerFile(ImageViewer* viewer, uint32_t n);

// --- sizing ---
// The display size argument for a new picture: the setting (0, 2, 3 or 4).
int ViewerSizeArgument();
// Sizes the viewer for argument a (0: captioned at natural size) and records the form and the
// display size; the window is moved to layout.window without activation. `formChanged` says
// that the caption and system menu are to be removed (thumbnail) or given back.
struct ViewerSizing {
    ViewerLayout layout;
    bool formChanged = false;
};
ViewerSizing SizeViewer(ImageViewer* viewer, int a, const ViewerMetrics& m, int32_t listRight, int32_t listBottom);
// After the window was sized: true the first time since it was hidden (kStatusImageShownOnce
// was clear and is now set): the window is to be shown and the focus given back to the window
// that was active before.
bool ViewerBecomesVisible();

// Double-click (and the image command while an image is shown): false when the display size
// setting is 0; otherwise true with the argument of the other form in *a.
bool ViewerSwitchArgument(const ImageViewer& viewer, int* a);

// Command 1034 (the main window moved, or its index list was resized): true when the viewer,
// in thumbnail form and shown since it was last hidden, is to be sized and placed again.
bool ViewerFollowsMainWindow(const ImageViewer& viewer);

// The context menu (right button, Application key, Alt): only with more than one file or a
// display size setting other than 0; false after message 34 while the memo has unsaved changes.
bool ViewerMenuAllowed(const ImageViewer& viewer);

// The window moved: in the captioned form its top-left corner goes into the viewer's SavedRect.
void RememberViewerPosition(const ImageViewer& viewer, int32_t left, int32_t top);

// --- hiding and closing ---
// The window was hidden: clears kStatusImageShown and kStatusImageShownOnce.
void ViewerHidden();
// Esc or "画像を閉じる": Hide while the catalogue holds movies, else Destroy. (The close box
// always hides.)
ViewerStep ViewerCloseStep();
// Frees the picture and the file list.
void FreeImageViewer(ImageViewer* viewer);

}  // namespace kv
