// The attached-image viewer on the real main window, with the sample catalogue and its pictures
// (made by the real kvtool): the picture drawn at the size of each form and read back pixel by
// pixel against the decoder's own output, the thumbnail beside the index list, the switch of
// forms, a sub-folder's menu, and the failures, after which the viewer stays usable.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/win/drawing.h"
#include "browse/movie_display.h"
#include "browse/title_index.h"
#include "gui/main_window_fixture.h"
#include "image/jpeg.h"
#include "image/resource_ids.h"
#include "image/win/viewer_window.h"
#include "shell/win/index_window.h"
#include "shell/win/movie_panes.h"
#include "store/writer.h"

namespace kvtest {
namespace {

// The sample with its pictures, made once for this test program: the catalogue and the image
// folder it names. Both are deleted when the program ends.
struct ImageSample {
    std::string catalogue;
    std::string folder;
    ImageSample() {
        std::string base = Scratch("images-sample");
        std::string out = base + ".dat";
        std::string dir = base + "-images";
        std::string tool = BesideThisProgram(KV_KVTOOL_EXE);
        std::string line = "\"" + tool + "\" sample \"" + out + "\" --images \"" + dir + "\" --folder-as \"" + dir + "\"";
        STARTUPINFOA si{};
        si.cb = sizeof si;
        PROCESS_INFORMATION info{};
        if (!CreateProcessA(tool.c_str(), &line[0], nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &si,
                            &info))
            return;
        WaitForSingleObject(info.hProcess, 60000);
        DWORD code = 1;
        GetExitCodeProcess(info.hProcess, &code);
        CloseHandle(info.hThread);
        CloseHandle(info.hProcess);
        if (code != 0) return;
        catalogue = out;
        folder = dir;
    }
    ~ImageSample() {
        if (!catalogue.empty()) DeleteFileA(catalogue.c_str());
        if (!folder.empty()) {
            std::string command = "cmd /c rmdir /s /q \"" + folder + "\"";
            std::system(command.c_str());
        }
    }
    static std::string Scratch(const char* name) {
        char temp[MAX_PATH];
        GetTempPathA(sizeof temp, temp);
        return std::string(temp) + "kvview-" + std::to_string(GetCurrentProcessId()) + "-" + name;
    }
};

const ImageSample& Sample() {
    static const ImageSample sample;
    return sample;
}

std::vector<char> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const std::vector<char>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A picture as the decoder gives it, read pixel by pixel (top-down coordinates).
struct Decoded {
    kv::DecodedImage image;
    int width = 0, height = 0;
    explicit Decoded(const std::string& path) {
        kv::OsFile file = kv::kNoFile;
        if (!kv::Sys().OpenFile(path.c_str(), kv::kAccessRead, kv::kOpenExisting, kv::kAttrNormal, &file)) return;
        if (kv::LoadJpegImage(file, &image) != kv::kJpegOk || !image.block) return;
        width = kv::DibWidth(image);
        height = kv::DibHeight(image);
    }
    ~Decoded() { kv::FreeDecodedImage(&image); }
    COLORREF At(int x, int y) const {
        const uint8_t* p = kv::DibPixels(image) + static_cast<size_t>(height - 1 - y) * kv::DibStride(width) + 3 * x;
        return RGB(p[2], p[1], p[0]);
    }
};

// Sees the popup menu that a call opens (from a thread timer, which fires inside the menu's own
// loop), notes its items and place, and closes it; or closes whatever opens too late.
class MenuProbe {
public:
    MenuProbe() {
        current_ = this;
        timer_ = SetTimer(nullptr, 0, 30, Tick);
    }
    ~MenuProbe() {
        KillTimer(nullptr, timer_);
        current_ = nullptr;
    }
    bool seen = false;
    int items = -1;
    RECT place{};

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
        MenuProbe* p = current_;
        if (!p) return;
        HWND menu = FindWindowA("#32768", nullptr);
        if (menu && IsWindowVisible(menu)) {
            p->seen = true;
            p->items = GetMenuItemCount(reinterpret_cast<HMENU>(SendMessageA(menu, MN_GETHMENU, 0, 0)));
            GetWindowRect(menu, &p->place);
            EndMenu();
        } else if (++p->ticks_ > 100) {
            EndMenu();
        }
    }
    static inline MenuProbe* current_ = nullptr;
    UINT_PTR timer_ = 0;
    int ticks_ = 0;
};

class ViewerWindowTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        ASSERT_FALSE(Sample().catalogue.empty()) << "kvtool could not make the sample with pictures";
        path = ImageSample::Scratch("catalogue.dat");
        ASSERT_TRUE(CopyFileA(Sample().catalogue.c_str(), path.c_str(), FALSE));
        SendMessageA(main, WM_COMMAND, IDM_OPEN_PATH, reinterpret_cast<LPARAM>(path.c_str()));
        ASSERT_EQ(kv::Model.movieCount, 62u);
        kv::ProfileEnv.flags |= kv::kProfileAutoShowImage;
        kv::ProfileEnv.imageSizeChoice = 0;
        DrainMessages();
    }
    void TearDown() override {
        MainWindowTest::TearDown();
        DeleteFileA(path.c_str());
    }

    // Displays the movie of the title in the main window's panes, as a pick in a list does;
    // the display tells the viewer.
    void Display(const char* title) {
        kv::Handle movie = Find(title);
        ASSERT_NE(movie, kv::kNull) << title;
        kv::DisplaySelectedMovie(movie, kv::kTitleListPane);
        ASSERT_EQ(kv::DisplayedMovie(), movie);
        DrainMessages();
    }
    // Displays the first movie that names no picture.
    void DisplayMovieWithoutImage() {
        kv::TitleFilter filter = kv::CurrentTitleFilter();
        for (int slot = 0; slot < 45; ++slot) {
            for (kv::Handle h = kv::FirstVisibleEntry(kv::kTitleIndex, slot, filter); h != kv::kNull;
                 h = kv::NextVisibleEntry(kv::kTitleIndex, h, filter)) {
                kv::DisplaySelectedMovie(h, kv::kTitleListPane);
                ASSERT_EQ(kv::DisplayedMovie(), h);
                if (kv::CurrentRecordArea.flags & kv::kHasImageName) continue;
                DrainMessages();
                return;
            }
        }
        FAIL() << "every movie names a picture";
    }
    // The first movie that names no picture.
    static kv::Handle WithoutImage() {
        kv::TitleFilter filter = kv::CurrentTitleFilter();
        kv::CurrentRecord record;
        for (int slot = 0; slot < 45; ++slot) {
            for (kv::Handle h = kv::FirstVisibleEntry(kv::kTitleIndex, slot, filter); h != kv::kNull;
                 h = kv::NextVisibleEntry(kv::kTitleIndex, h, filter)) {
                if (kv::ReadMovieInfo(&record, h, 0) == 0 && !(record.flags & kv::kHasImageName)) return h;
            }
        }
        return kv::kNull;
    }
    static kv::Handle Find(const char* title) {
        kv::TitleFilter filter = kv::CurrentTitleFilter();
        for (int slot = 0; slot < 45; ++slot) {
            for (kv::Handle h = kv::FirstVisibleEntry(kv::kTitleIndex, slot, filter); h != kv::kNull;
                 h = kv::NextVisibleEntry(kv::kTitleIndex, h, filter)) {
                if (std::string(kv::kTitleIndex.text(h)) == title) return h;
            }
        }
        return kv::kNull;
    }

    static HWND Viewer() { return kv::Pane(kv::kImageViewerPane).window; }
    static bool Shown() { return Viewer() && IsWindowVisible(Viewer()); }
    static SIZE Client() {
        RECT r{};
        GetClientRect(Viewer(), &r);
        return {r.right, r.bottom};
    }
    // Whether a window lies above another in the stacking order.
    static bool Above(HWND upper, HWND lower) {
        for (HWND w = GetWindow(lower, GW_HWNDPREV); w; w = GetWindow(w, GW_HWNDPREV)) {
            if (w == upper) return true;
        }
        return false;
    }
    static bool Captioned() { return (GetWindowLongA(Viewer(), GWL_STYLE) & WS_CAPTION) == WS_CAPTION; }
    static std::string File(const char* name) { return Sample().folder + "\\" + name; }
    static bool AutoShow() { return (kv::ProfileEnv.flags & kv::kProfileAutoShowImage) != 0; }

    // Holds the picture on the screen against the decoder's output at a few points: the same
    // pixel at natural size, one of the source pixels next to the one a point stands for when
    // the picture is stretched.
    static void ExpectPicture(const Decoded& expected) {
        ASSERT_GT(expected.width, 0);
        SIZE shown = Client();
        ASSERT_GT(shown.cx, 0);
        UpdateWindow(Viewer());
        HDC dc = GetDC(Viewer());
        bool natural = shown.cx == expected.width && shown.cy == expected.height;
        const int points[][2] = {{1, 1}, {shown.cx / 2, shown.cy / 2}, {shown.cx - 2, shown.cy - 2},
                                 {shown.cx / 3, 2 * shown.cy / 3}, {3 * shown.cx / 4, shown.cy / 5}};
        for (const auto& p : points) {
            COLORREF seen = GetPixel(dc, p[0], p[1]);
            int sx = p[0] * expected.width / shown.cx, sy = p[1] * expected.height / shown.cy;
            bool found = false;
            int reach = natural ? 0 : 1;
            for (int dy = -reach; dy <= reach && !found; ++dy) {
                for (int dx = -reach; dx <= reach && !found; ++dx) {
                    int x = sx + dx, y = sy + dy;
                    if (x >= 0 && y >= 0 && x < expected.width && y < expected.height && expected.At(x, y) == seen)
                        found = true;
                }
            }
            EXPECT_TRUE(found) << "at " << p[0] << "," << p[1] << " the screen has " << std::hex << seen
                               << ", the decoder " << expected.At(sx, sy);
        }
        ReleaseDC(Viewer(), dc);
    }

    std::string path;
};

// One picture in each form: natural size, captioned and named by its file; a thumbnail of
// choice sixteenths of the screen width, without caption, beside the index list.
TEST_F(ViewerWindowTest, APictureIsDrawnAtTheSizeOfEachForm) {
    const struct {
        const char* title;
        const char* file;
        int choice;
        int width, height;  // the picture's own size
    } cases[] = {
        {"となりのトトロ", "totoro.jpg", 0, 320, 226},    // 2x1 sampled
        {"ゴジラ", "godzilla.jpg", 2, 240, 336},          // 2x2 sampled
        {"となりのトトロ", "totoro.jpg", 3, 320, 226},
        {"七人の侍", "seven-samurai.jpg", 4, 240, 336},  // grey
        {"スター・ウォーズ", "star-wars.jpg", 0, 241, 337},  // an odd width: rows padded
    };
    int screen = GetSystemMetrics(SM_CXSCREEN);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        kv::ProfileEnv.imageSizeChoice = static_cast<uint8_t>(c.choice);
        Display(c.title);
        ASSERT_TRUE(Shown());
        EXPECT_TRUE(kv::StatusWord & kv::kStatusImageShown);
        SIZE client = Client();
        if (c.choice == 0) {
            EXPECT_EQ(client.cx, c.width);
            EXPECT_EQ(client.cy, c.height);
            EXPECT_TRUE(Captioned());
            std::string caption(c.file);
            EXPECT_EQ(WindowText(Viewer()), caption.substr(0, caption.size() - 4));
        } else {
            int width = c.choice * (screen / 16);
            EXPECT_EQ(client.cx, width);
            EXPECT_EQ(client.cy, width * c.height / c.width);
            EXPECT_FALSE(Captioned());
            RECT viewer, list;
            GetWindowRect(Viewer(), &viewer);
            GetWindowRect(kv::Pane(kv::kTitleListPane).window, &list);
            EXPECT_EQ(viewer.left, list.right);
            EXPECT_EQ(viewer.bottom, list.bottom);
        }
        ExpectPicture(Decoded(File(c.file)));
    }
}

TEST_F(ViewerWindowTest, APictureLargerThanTheScreenIsFittedKeepingItsProportions) {
    Display("ブレードランナー");  // 1600 x 1200
    ASSERT_TRUE(Shown());
    RECT r;
    GetWindowRect(Viewer(), &r);
    EXPECT_GE(r.left, 0);
    EXPECT_GE(r.top, 0);
    EXPECT_LE(r.right, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_LE(r.bottom, GetSystemMetrics(SM_CYSCREEN));
    SIZE client = Client();
    EXPECT_LT(client.cx, 1600);
    EXPECT_NEAR(client.cy, client.cx * 1200 / 1600, 1);
    ExpectPicture(Decoded(File("blade-runner.jpg")));
}

// The double click and the image command switch the forms; the thumbnail follows the main
// window; Esc and the close box hide the viewer, which the next movie shows again.
TEST_F(ViewerWindowTest, TheFormsSwitchTheThumbnailFollowsAndClosingHides) {
    kv::ProfileEnv.imageSizeChoice = 3;
    Display("となりのトトロ");
    ASSERT_TRUE(Shown());
    ASSERT_FALSE(Captioned());

    // the main window activated again: the viewer, owned by it, stays above it
    SetForegroundWindow(main);
    SetWindowPos(main, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    DrainMessages();
    EXPECT_TRUE(Above(Viewer(), main));

    SendMessageA(Viewer(), WM_LBUTTONDBLCLK, 0, MAKELPARAM(5, 5));
    EXPECT_TRUE(Captioned());
    EXPECT_EQ(Client().cx, 320);
    EXPECT_EQ(Client().cy, 226);
    ExpectPicture(Decoded(File("totoro.jpg")));
    // moved by the user, the captioned window keeps its place in the settings
    SetWindowPos(Viewer(), nullptr, 300, 200, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(kv::ProfileEnv.imageViewer.x, 300);
    EXPECT_EQ(kv::ProfileEnv.imageViewer.y, 200);
    SendMessageA(main, WM_COMMAND, IDM_IMAGE_SHOW, 0);  // as the double click
    EXPECT_FALSE(Captioned());
    EXPECT_EQ(Client().cx, 3 * (GetSystemMetrics(SM_CXSCREEN) / 16));
    EXPECT_EQ(kv::ProfileEnv.imageViewer.x, 300) << "the thumbnail's place is not the captioned window's";
    SendMessageA(Viewer(), WM_LBUTTONDBLCLK, 0, MAKELPARAM(5, 5));
    RECT place;
    GetWindowRect(Viewer(), &place);
    EXPECT_EQ(place.left, 300);
    EXPECT_EQ(place.top, 200);
    SendMessageA(Viewer(), WM_LBUTTONDBLCLK, 0, MAKELPARAM(5, 5));
    ASSERT_FALSE(Captioned());

    RECT before;
    GetWindowRect(main, &before);
    SetWindowPos(main, nullptr, before.left + 40, before.top + 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    DrainMessages();
    RECT viewer, list;
    GetWindowRect(Viewer(), &viewer);
    GetWindowRect(kv::Pane(kv::kTitleListPane).window, &list);
    EXPECT_EQ(viewer.left, list.right);
    EXPECT_EQ(viewer.bottom, list.bottom);

    SendMessageA(Viewer(), WM_COMMAND, IDCANCEL, 0);  // Esc
    EXPECT_FALSE(Shown());
    EXPECT_NE(Viewer(), nullptr) << "kept while the catalogue has movies";
    EXPECT_FALSE(kv::StatusWord & kv::kStatusImageShown);
    Display("ゴジラ");
    EXPECT_TRUE(Shown());
    // the viewer activated becomes the active pane; the close box gives the focus back
    HWND titles = kv::Pane(kv::kTitleListPane).window;
    SetFocus(titles);
    SetActiveWindow(Viewer());
    EXPECT_EQ(kv::Shell.activePane, &kv::Pane(kv::kImageViewerPane));
    SendMessageA(Viewer(), WM_SYSCOMMAND, SC_CLOSE, 0);  // the close box
    EXPECT_FALSE(Shown());
    EXPECT_EQ(GetFocus(), titles);
    EXPECT_EQ(kv::Shell.activePane, &kv::Pane(kv::kTitleListPane));
    Display("七人の侍");
    EXPECT_TRUE(Shown());
    // a movie without a picture hides it
    DisplayMovieWithoutImage();
    EXPECT_FALSE(Shown());

    // destroyed (as Esc does in a catalogue without movies), its record is cleared, and the next
    // picture makes the window again
    DestroyWindow(Viewer());
    EXPECT_EQ(Viewer(), nullptr);
    EXPECT_EQ(kv::Pane(kv::kImageViewerPane).slot, kv::kImageViewerPane);
    EXPECT_EQ(kv::ImageViewerState(), nullptr);
    Display("となりのトトロ");
    ASSERT_TRUE(Shown());
    ExpectPicture(Decoded(File("totoro.jpg")));
}

// With AutoShowImage off a displayed movie hides the viewer; the image command shows the
// picture all the same.
TEST_F(ViewerWindowTest, WithoutAutoShowTheImageCommandShowsThePicture) {
    kv::ProfileEnv.flags &= static_cast<uint16_t>(~kv::kProfileAutoShowImage);
    Display("となりのトトロ");
    EXPECT_FALSE(Shown());
    SendMessageA(main, WM_COMMAND, IDM_IMAGE_SHOW, 0);
    ASSERT_TRUE(Shown());
    ExpectPicture(Decoded(File("totoro.jpg")));
    Display("ゴジラ");
    EXPECT_FALSE(Shown());

    // the toolbar's button, pressed: released again, the picture shown
    ASSERT_NE(kv::Shell.toolbar, nullptr);
    SendMessageA(kv::Shell.toolbar, TB_CHECKBUTTON, IDM_IMAGE_SHOW, TRUE);
    SendMessageA(kv::Shell.toolbarHolder, WM_COMMAND, IDM_IMAGE_SHOW, reinterpret_cast<LPARAM>(kv::Shell.toolbar));
    EXPECT_TRUE(Shown());
    EXPECT_FALSE(SendMessageA(kv::Shell.toolbar, TB_ISBUTTONCHECKED, IDM_IMAGE_SHOW, 0));
    ExpectPicture(Decoded(File("godzilla.jpg")));
}

// A sub-folder's files are the items of the viewer's menu (with 画像を閉じる after them while
// a thumbnail size is set); the first is shown, an item shows its file.
TEST_F(ViewerWindowTest, ASubFoldersMenuListsItsFiles) {
    for (int choice : {0, 3}) {
        SCOPED_TRACE(choice);
        kv::ProfileEnv.imageSizeChoice = static_cast<uint8_t>(choice);
        Display("東京物語");
        ASSERT_TRUE(Shown());
        std::vector<std::string> items;
        std::vector<UINT> ids;
        HMENU menu = kv::Shared.emptyPopup;
        for (int i = 0; i < GetMenuItemCount(menu); ++i) {
            char text[100] = {};
            GetMenuStringA(menu, i, text, sizeof text, MF_BYPOSITION);
            items.push_back(text);
            ids.push_back(GetMenuItemID(menu, i));
        }
        std::vector<std::string> files = {"still-1\t&A", "still-2\t&B", "still-3\t&C"};
        std::vector<UINT> fileIds = {41000, 41001, 41002};
        if (choice != 0) {
            files.push_back("画像を閉じる");
            fileIds.push_back(IDM_IMAGE_CLOSE);
        }
        EXPECT_EQ(items, files);
        EXPECT_EQ(ids, fileIds);
        EXPECT_EQ(WindowText(Viewer()), "still-1");

        SendMessageA(Viewer(), WM_COMMAND, IDM_IMAGE_FILE_FIRST + 2, 0);
        EXPECT_EQ(WindowText(Viewer()), "still-3");
        if (choice == 0) {
            EXPECT_EQ(Client().cx, 317);
            EXPECT_EQ(Client().cy, 237);
        }
        ExpectPicture(Decoded(File("tokyo-story\\still-3.jpg")));
    }
    // 画像を閉じる hides the viewer
    SendMessageA(Viewer(), WM_COMMAND, IDM_IMAGE_CLOSE, 0);
    EXPECT_FALSE(Shown());
}

// A title picked in the index list is displayed and the viewer follows it; the toolbar's image
// button is there for a movie that names a picture only.
TEST_F(ViewerWindowTest, APickInTheIndexListShowsThePictureAndTheImageButton) {
    kv::ProfileEnv.imageSizeChoice = 3;
    const struct {
        const char* title;
        bool picture;
    } cases[] = {{"となりのトトロ", true}, {nullptr, false}, {"七人の侍", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title ? c.title : "a movie without a picture");
        kv::Handle movie = c.title ? Find(c.title) : WithoutImage();
        ASSERT_NE(movie, kv::kNull);
        // its slot in the list, then its row picked
        int slot = -1, row = -1;
        kv::TitleFilter filter = kv::CurrentTitleFilter();
        for (int s = 0; s < 45 && row < 0; ++s) {
            int n = 0;
            for (kv::Handle h = kv::FirstVisibleEntry(kv::kTitleIndex, s, filter); h != kv::kNull;
                 h = kv::NextVisibleEntry(kv::kTitleIndex, h, filter), ++n) {
                if (h == movie) {
                    slot = s;
                    row = n;
                    break;
                }
            }
        }
        ASSERT_GE(row, 0);
        kv::SelectTitleSlotInList(slot, 0);
        ASSERT_TRUE(PickItem(main, IDC_TITLE_LIST, row));
        DrainMessages();
        EXPECT_EQ(kv::DisplayedMovie(), movie);
        EXPECT_EQ(Shown(), c.picture);
        EXPECT_EQ(SendMessageA(kv::Shell.toolbar, TB_ISBUTTONHIDDEN, IDM_IMAGE_SHOW, 0) != 0, !c.picture);
        if (c.picture) ExpectPicture(Decoded(File(c.title == std::string("七人の侍") ? "seven-samurai.jpg" : "totoro.jpg")));
    }
}

// The context menu opens only when it has more than one file or a thumbnail size is set, and
// not while the memo has unsaved changes; from the keyboard at the window's left edge, a
// caption height below its top.
TEST_F(ViewerWindowTest, TheContextMenuOpensWhenItHasSomethingToOffer) {
    const struct {
        const char* title;
        int choice;
        bool memoChanged;
        int items;  // -1: no menu
    } cases[] = {
        {"となりのトトロ", 0, false, -1},  // one file at natural size: nothing to offer
        {"東京物語", 0, false, 3},
        {"となりのトトロ", 3, false, 1},   // 画像を閉じる
        {"東京物語", 3, false, 4},
        {"東京物語", 3, true, -1},         // message 34 instead
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.title) + " " + std::to_string(c.choice));
        kv::ProfileEnv.imageSizeChoice = static_cast<uint8_t>(c.choice);
        Display(c.title);
        ASSERT_TRUE(Shown());
        if (c.memoChanged) kv::StatusWord |= kv::kStatusMemoChanged;
        ModalScript script;
        if (c.memoChanged) script.Click(IDOK);
        MenuProbe probe;
        SendMessageA(Viewer(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(Viewer()), -1);  // the Application key
        kv::StatusWord &= ~kv::kStatusMemoChanged;
        EXPECT_EQ(probe.seen, c.items >= 0);
        EXPECT_EQ(probe.items, c.items);
        EXPECT_TRUE(script.finished());
        EXPECT_EQ(script.unexpected(), 0);
        if (c.memoChanged) {
            ASSERT_EQ(script.seen().size(), 1u);
            EXPECT_EQ(script.seen()[0].text, "034 メモの編集中です");
        }
        if (probe.seen) {
            RECT viewer;
            GetWindowRect(Viewer(), &viewer);
            EXPECT_EQ(probe.place.left, viewer.left);
            EXPECT_EQ(probe.place.top, viewer.top + GetSystemMetrics(SM_CYCAPTION));
        }
        EXPECT_TRUE(Shown()) << "the menu closed without a choice leaves the viewer as it was";
    }
    // Alt alone and the right button open it too
    for (int how = 0; how < 2; ++how) {
        SCOPED_TRACE(how ? "right button" : "Alt");
        MenuProbe probe;
        if (how) {
            SendMessageA(Viewer(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(10, 10));
            SendMessageA(Viewer(), WM_RBUTTONUP, 0, MAKELPARAM(10, 10));
        } else {
            SendMessageA(Viewer(), WM_SYSKEYDOWN, VK_MENU, 0x20380001);
            SendMessageA(Viewer(), WM_SYSKEYUP, VK_MENU, static_cast<LPARAM>(0xE0380001u));
        }
        EXPECT_TRUE(probe.seen);
        EXPECT_EQ(probe.items, 4);
    }
}

// A file that is not a JPEG and a missing file: the message, the viewer hidden and
// AutoShowImage off, so the next movie does not open it; the image command still does.
TEST_F(ViewerWindowTest, AFailureShowsItsMessageAndTheViewerStaysUsable) {
    const struct {
        const char* what;
        bool remove;          // the file is missing; otherwise it holds text
        int answer;
        const char* message;  // how the box's text begins
    } cases[] = {
        {"not a JPEG", false, IDOK, "072 画像ファイルを読み込めません(3)"},
        {"missing", true, IDCANCEL, "061 ファイルがオープンできません"},
    };
    std::string godzilla = File("godzilla.jpg");
    std::vector<char> kept = ReadBytes(godzilla);
    ASSERT_FALSE(kept.empty());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        kv::ProfileEnv.flags |= kv::kProfileAutoShowImage;
        Display("となりのトトロ");
        ASSERT_TRUE(Shown());
        if (c.remove) {
            ASSERT_TRUE(DeleteFileA(godzilla.c_str()));
        } else {
            WriteBytes(godzilla, {'n', 'o', 't', ' ', 'a', ' ', 'J', 'P', 'E', 'G'});
        }
        {
            ModalScript script;
            script.Click(c.answer);
            Display("ゴジラ");
            EXPECT_TRUE(script.finished());
            EXPECT_EQ(script.unexpected(), 0);
            ASSERT_EQ(script.seen().size(), 1u);
            EXPECT_EQ(script.seen()[0].text.substr(0, std::string(c.message).size()), c.message);
        }
        WriteBytes(godzilla, kept);
        EXPECT_FALSE(Shown());
        EXPECT_FALSE(AutoShow());
        EXPECT_FALSE(kv::StatusWord & kv::kStatusImageShown);
        Display("となりのトトロ");
        EXPECT_FALSE(Shown()) << "AutoShowImage is off";
        SendMessageA(main, WM_COMMAND, IDM_IMAGE_SHOW, 0);
        ASSERT_TRUE(Shown());
        ExpectPicture(Decoded(File("totoro.jpg")));
    }
}

}  // namespace
}  // namespace kvtest

namespace kvtest {
namespace {

// The program started with the sample on its command line and the viewer shown at once, before
// the window system has told it that it is active (Wine may then leave the main window above the
// viewer it owns): the next movie's picture is shown above the main window.
class ViewerAtStartTest : public MainWindowTest {
protected:
    void SetUp() override {
        ClearSettings();
        ASSERT_FALSE(Sample().catalogue.empty());
        path = ImageSample::Scratch("start.dat");
        ASSERT_TRUE(CopyFileA(Sample().catalogue.c_str(), path.c_str(), FALSE));
        kv::ModalDepth = 0;
        main = kv::StartProgram(GetModuleHandleA(nullptr), ("\"" + path + "\"").c_str(), SW_SHOW);
        ASSERT_NE(main, nullptr);
    }
    void TearDown() override {
        MainWindowTest::TearDown();
        DeleteFileA(path.c_str());
    }
    std::string path;
};

TEST_F(ViewerAtStartTest, TheNextPictureIsShownAboveTheMainWindow) {
    kv::ProfileEnv.flags |= kv::kProfileAutoShowImage;
    kv::ProfileEnv.imageSizeChoice = 3;
    auto display = [](const char* title) {
        kv::TitleFilter filter = kv::CurrentTitleFilter();
        for (int slot = 0; slot < 45; ++slot) {
            for (kv::Handle h = kv::FirstVisibleEntry(kv::kTitleIndex, slot, filter); h != kv::kNull;
                 h = kv::NextVisibleEntry(kv::kTitleIndex, h, filter)) {
                if (std::string(kv::kTitleIndex.text(h)) != title) continue;
                kv::DisplaySelectedMovie(h, kv::kTitleListPane);
                return kv::DisplayedMovie() == h;
            }
        }
        return false;
    };
    ASSERT_TRUE(display("となりのトトロ"));
    for (int i = 0; i < 50; ++i) {
        DrainMessages();
        Sleep(10);
    }
    ASSERT_TRUE(display("ゴジラ"));
    DrainMessages();
    HWND viewer = kv::Pane(kv::kImageViewerPane).window;
    ASSERT_TRUE(viewer && IsWindowVisible(viewer));
    bool above = false;
    for (HWND w = GetWindow(main, GW_HWNDPREV); w; w = GetWindow(w, GW_HWNDPREV)) above = above || w == viewer;
    EXPECT_TRUE(above);
}

}  // namespace
}  // namespace kvtest
