// The attached-image viewer's rules that need no window.
#include "image/viewer_logic.h"

#include <cstring>

#include "base/messages.h"
#include "base/profile.h"
#include "store/arena.h"
#include "store/model.h"
#include "store/status.h"
#include "store/writer.h"

namespace kv {

namespace {

// Turns the displayed movie's record, the profile settings and the status word into a step or a
// size that the window then carries out. Showing a picture runs through ListDisplayedMovieImages,
// ShowViewerFile and SizeViewer in that order, as each uses what the one before left in the
// ImageViewer. kStatusImageShown is set once a file has decoded and kStatusImageShownOnce after
// the window was first sized; later commands read both to choose between showing, switching form
// and doing nothing.
bool MemoChanged() { return (StatusWord & kStatusMemoChanged) != 0; }

void AutoShowOff() { ProfileEnv.flags = static_cast<uint16_t>(ProfileEnv.flags & ~kProfileAutoShowImage); }

// The displayed movie's image name as the record holds it, or "" (also when no image folder
// is set: the reader gives the name's place only then).
void DisplayedImageName(char out[260]) {
    out[0] = 0;
    const CurrentRecord& r = CurrentRecordArea;
    // An offset at or past infoLength has to be turned away here, as the subtraction below needs a
    // positive result.
    if (!(r.flags & kHasImageName) || r.imageNameAt == 0 || r.imageNameAt >= r.infoLength) return;
    // a damaged record may lack the name's NUL inside the information part
    size_t room = r.infoLength - r.imageNameAt;
    // The cap of 259 keeps one byte of the buffer for the NUL; with 40 bytes left in the record at
    // most 40 are read.
    size_t length = strnlen(r.text + r.imageNameAt, room < 259 ? room : 259);
    std::memcpy(out, r.text + r.imageNameAt, length);
    out[length] = 0;
}

}  // namespace

bool DisplayedMovieHasImage() { return (CurrentRecordArea.flags & kHasImageName) != 0; }

bool UpdateImageButton() {
    bool was = (StatusWord & kStatusImageButton) != 0, now = DisplayedMovieHasImage();
    if (now) {
        StatusWord |= kStatusImageButton;
    } else {
        StatusWord &= ~kStatusImageButton;
    }
    return was != now;
}

ViewerStep FollowDisplayedMovie(bool request) {
    // Cleared even when images are to follow, so the old picture no longer counts as shown while
    // the new one is listed and decoded.
    StatusWord &= ~kStatusImageShown;
    return request && DisplayedMovieHasImage() ? ViewerStep::ShowImages : ViewerStep::Hide;
}

ViewerStep ImageCommand() {
    // Tested before the memo, so that no message appears when there is nothing to show.
    if (Model.movieCount == 0 || !DisplayedMovieHasImage()) return ViewerStep::Nothing;
    if (MemoChanged()) {
        ShowMessage(34);
        return ViewerStep::Nothing;
    }
    if (StatusWord & kStatusImageShown) return ViewerStep::SwitchForm;
    return FollowDisplayedMovie(true);
}

int ListDisplayedMovieImages(ImageViewer* viewer) {
    // Comes before the early return, so a movie without an image doesn't keep the previous movie's
    // list.
    FreeViewerFiles(&viewer->files);
    if (!DisplayedMovieHasImage()) return kViewerNoName;
    // with no folder set the reader leaves out the name's place; the movie still names an image
    const char* folder = Model.imageFolder != kNull ? reinterpret_cast<const char*>(ArenaPtr(Model.imageFolder)) : nullptr;
    char name[260];
    DisplayedImageName(name);
    // The comma expression yields 70 after its message, so a missing folder takes the same r > 0
    // path as a failed listing.
    int r = folder ? ListMovieImages(folder, name, &viewer->files) : (ShowMessage(70), 70);
    if (r > 0) AutoShowOff();
    return r;
}

int ShowViewerFile(ImageViewer* viewer, uint32_t n) {
    int r = LoadViewerFile(viewer->files, n, &viewer->image);
    // Returns before any state changes, so a picture already on display stays there.
    if (r == kViewerNoSuchFile) return r;
    if (r != kViewerLoaded) {
        // a failed decode has emptied the slot: nothing is on display any more
        StatusWord &= ~kStatusImageShown;
        AutoShowOff();
        return r;
    }
    int32_t w = DibWidth(viewer->image), h = DibHeight(viewer->image);
    viewer->imageWidth = w > 0 ? w : 1;
    viewer->imageHeight = h > 0 ? h : 1;
    StatusWord |= kStatusImageShown;
    return kViewerLoaded;
}

int ViewerSizeArgument() { return ViewerSizeChoice(ProfileEnv.imageSizeChoice); }

ViewerSizing SizeViewer(ImageViewer* viewer, int a, const ViewerMetrics& m, int32_t listRight, int32_t listBottom) {
    ViewerSizing s;
    s.layout = LayOutViewer(viewer->imageWidth, viewer->imageHeight, a, m, listRight, listBottom, ProfileEnv.imageViewer);
    // Must be compared before the next line overwrites the old form.
    s.formChanged = s.layout.thumbnail != viewer->thumbnail;
    viewer->thumbnail = s.layout.thumbnail;
    viewer->display = s.layout.display;
    return s;
}

bool ViewerBecomesVisible() {
    if (StatusWord & kStatusImageShownOnce) return false;
    StatusWord |= kStatusImageShownOnce;
    return true;
}

bool ViewerSwitchArgument(const ImageViewer& viewer, int* a) {
    int choice = ViewerSizeArgument();
    // With setting 0 there is no second form, and *a is left untouched. With setting 3 a thumbnail
    // gets 0 and a captioned window gets 3.
    if (choice == 0) return false;
    *a = viewer.thumbnail ? 0 : choice;
    return true;
}

bool ViewerFollowsMainWindow(const ImageViewer& viewer) {
    // The bit matters because sizing a hidden viewer would also show it.
    return viewer.thumbnail && (StatusWord & kStatusImageShownOnce) != 0;
}

bool ViewerMenuAllowed(const ImageViewer& viewer) {
    if (viewer.files.count <= 1 && ViewerSizeArgument() == 0) return false;
    if (MemoChanged()) {
        ShowMessage(34);
        return false;
    }
    return true;
}

void RememberViewerPosition(const ImageViewer& viewer, int32_t left, int32_t top) {
    // A thumbnail's place follows from the index list; saving it would overwrite the captioned
    // window's position.
    if (viewer.thumbnail) return;
    // Saved coordinates have 16 bits: 40000 is kept as 32767, while -5 stays -5.
    auto clamp16 = [](int32_t v) { return static_cast<int16_t>(v < -32768 ? -32768 : v > 32767 ? 32767 : v); };
    ProfileEnv.imageViewer.x = clamp16(left);
    ProfileEnv.imageViewer.y = clamp16(top);
}

void ViewerHidden() { StatusWord &= ~(kStatusImageShown | kStatusImageShownOnce); }

ViewerStep ViewerCloseStep() { return Model.movieCount > 0 ? ViewerStep::Hide : ViewerStep::Destroy; }

void FreeImageViewer(ImageViewer* viewer) {
    // Both are freed before the reset, which overwrites the fields that refer to them.
    FreeDecodedImage(&viewer->image);
    FreeViewerFiles(&viewer->files);
    *viewer = ImageViewer();
}

}  // namespace kv
