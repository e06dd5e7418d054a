// Printing in the real program under Wine, on a real PostScript printer (gui/test_printer.h):
// command 40009 opens the print dialog with the program's choices, the test answers it, the
// confirmation and the spooler's question for the output file, and the PostScript that comes
// out is held against the layout core's own draw calls for the same printer: the sheets, the
// box of every text on its sheet and the glyphs drawn in it. Also the refusals shown in the
// dialog, the Cancel of the confirmation, and the abort window's Cancel.
#include "output/win/print.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "base/profile.h"
#include "base/text.h"
#include "gui/harness.h"
#include "gui/main_window_fixture.h"
#include "gui/test_printer.h"
#include "index/reading.h"
#include "output/export.h"
#include "output/print_layout.h"
#include "output/print_recorder.h"
#include "output/resource_ids.h"
#include "store/commands.h"

namespace kvtest {
namespace {

// --- the PostScript of Wine's driver ---

struct PrintedText {
    kv::PrintBox box;         // the clip rectangle of the text, in device units
    std::vector<int> glyphs;  // the glyph indices shown in it
};

struct PrintedJob {
    std::string title;         // %%Title, unescaped
    int pagesComment = -1;     // %%Pages: in the trailer
    std::vector<std::vector<PrintedText>> pages;
    std::vector<std::string> fonts;  // the FontName of every font sent
};

// A PostScript string's text: octal escapes are bytes, "\\" and "\(" "\)" their character;
// any other backslash stands for itself (the driver leaves the backslashes of paths alone).
std::string Unescape(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 3 < s.size() && s[i + 1] >= '0' && s[i + 1] <= '7' && s[i + 2] >= '0' &&
            s[i + 2] <= '7' && s[i + 3] >= '0' && s[i + 3] <= '7') {
            out += static_cast<char>((s[i + 1] - '0') * 64 + (s[i + 2] - '0') * 8 + (s[i + 3] - '0'));
            i += 3;
        } else if (s[i] == '\\' && i + 1 < s.size() && (s[i + 1] == '\\' || s[i + 1] == '(' || s[i + 1] == ')')) {
            out += s[++i];
        } else {
            out += s[i];
        }
    }
    return out;
}

PrintedJob ReadPostScript(const std::string& ps) {
    PrintedJob job;
    std::map<std::string, int> glyphIndex;
    std::vector<std::string> lines;
    std::istringstream in(ps);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        if (line.rfind("%%Title: ", 0) == 0) {
            // a title of other than printable ASCII comes as a string
            std::string title = line.substr(9);
            job.title = title.size() > 1 && title.front() == '(' && title.back() == ')'
                            ? Unescape(title.substr(1, title.size() - 2))
                            : title;
        } else if (line.rfind("%%Pages: ", 0) == 0) {
            std::sscanf(line.c_str() + 9, "%d", &job.pagesComment);
        } else if (line.rfind("%%Page: ", 0) == 0) {
            job.pages.emplace_back();
        } else if (line.rfind(" /FontName /", 0) == 0) {
            job.fonts.push_back(line.substr(12, line.find(' ', 12) - 12));
        } else if (line == "clip" && lines.size() >= 6 && !job.pages.empty()) {
            // x y moveto, w 0 rlineto, 0 h rlineto, -w 0 rlineto, closepath, clip
            int x = 0, y = 0, w = 0, h = 0;
            const std::string* l = &lines[lines.size() - 6];
            if (std::sscanf(l[0].c_str(), "%d %d moveto", &x, &y) == 2 && std::sscanf(l[1].c_str(), "%d 0 rlineto", &w) == 1 &&
                std::sscanf(l[2].c_str(), "0 %d rlineto", &h) == 1 && l[4] == "closepath")
                job.pages.back().push_back(PrintedText{kv::PrintBox{x, y, x + w, y + h}, {}});
        } else if (line.size() > 11 && line.compare(line.size() - 10, 10, " glyphshow") == 0 && line[0] == '/') {
            std::string name = line.substr(1, line.size() - 11);
            if (!job.pages.empty() && !job.pages.back().empty())
                job.pages.back().back().glyphs.push_back(glyphIndex.count(name) ? glyphIndex[name] : -1);
        } else if (line.size() > 5 && line[0] == ' ' && line[1] == '/' && line.compare(line.size() - 4, 4, " def") == 0) {
            // " /name index def" names a glyph of a font sent
            char name[128];
            int index = 0;
            if (std::sscanf(line.c_str(), " /%127s %d def", name, &index) == 2) glyphIndex[name] = index;
        }
    }
    return job;
}

int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// --- what the layout core draws on the same printer ---

// The recorder measured by the printer: its texts are the core's draw calls for the printer's
// page and font, and it turns a text into the glyphs the printer's font has for it.
class PrinterRecorder : public kv::PageRecorder {
public:
    explicit PrinterRecorder(const char* printer) : dc_(CreateDCA("WINSPOOL", printer, nullptr, nullptr)) {}
    ~PrinterRecorder() override {
        if (old_) SelectObject(dc_, old_);
        if (font_) DeleteObject(font_);
        if (dc_) DeleteDC(dc_);
    }
    HDC dc() const { return dc_; }
    void UseFont(const char* face, int height) override {
        PageRecorder::UseFont(face, height);
        font_ = kv::CreatePrintFont(face, height);
        old_ = SelectObject(dc_, font_);
    }
    bool MeasureText(const char* text, int length, int* width, int* height) override {
        SIZE size;
        if (!GetTextExtentPoint32A(dc_, text, length, &size)) return false;
        *width = size.cx;
        *height = size.cy;
        return true;
    }
    // The glyphs of a text in the printer's font.
    std::vector<int> Glyphs(const std::string& text) const {
        std::vector<WORD> indices(text.size() + 1);
        DWORD n = GetGlyphIndicesA(dc_, text.c_str(), static_cast<int>(text.size()), indices.data(), 0);
        if (n == GDI_ERROR) return {};
        return std::vector<int>(indices.begin(), indices.begin() + n);
    }

private:
    HDC dc_;
    HFONT font_ = nullptr;
    HGDIOBJ old_ = nullptr;
};

// --- the windows ---

// The abort window: the dialog with the job's "送信中..." text.
bool IsAbortWindow(HWND window) { return GetDlgItem(window, IDC_ABORTDLG_STATE) != nullptr; }

BOOL CALLBACK TakeAbortWindow(HWND window, LPARAM found) {
    if (!IsAbortWindow(window)) return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

HWND FindAbortWindow() {
    HWND found = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), TakeAbortWindow, reinterpret_cast<LPARAM>(&found));
    return found;
}

std::vector<std::string> Labels() { return std::vector<std::string>(std::begin(kv::SlotLabels), std::end(kv::SlotLabels)); }

// What the test saw of the print dialog when it opened.
struct SeenPrintDialog {
    std::string caption, printer, size, face;
    std::vector<std::string> fromSlots, toSlots, sizes, faces;
    int fromSlot = -1, toSlot = -1;
    bool detailed = true;
    int depth = -1;
    HWND owner = nullptr;
    bool mainEnabled = true;
};

SeenPrintDialog LookAtPrintDialog(HWND dialog) {
    SeenPrintDialog s;
    s.caption = WindowText(dialog);
    s.printer = ControlText(dialog, IDC_PRINT_PRINTER);
    s.fromSlots = ItemTexts(dialog, IDC_PRINT_FROM_SLOT);
    s.toSlots = ItemTexts(dialog, IDC_PRINT_TO_SLOT);
    s.fromSlot = SelectedItem(dialog, IDC_PRINT_FROM_SLOT);
    s.toSlot = SelectedItem(dialog, IDC_PRINT_TO_SLOT);
    s.detailed = IsDlgButtonChecked(dialog, IDC_PRINT_DETAILED) == BST_CHECKED;
    s.sizes = ItemTexts(dialog, IDC_PRINT_FONT_SIZE);
    s.size = ControlText(dialog, IDC_PRINT_FONT_SIZE);
    s.faces = ItemTexts(dialog, IDC_PRINT_FONT_FACE);
    int face = SelectedItem(dialog, IDC_PRINT_FONT_FACE);
    if (face >= 0 && face < static_cast<int>(s.faces.size())) s.face = s.faces[face];
    s.depth = kv::ModalDepth;
    s.owner = GetWindow(dialog, GW_OWNER);
    s.mainEnabled = IsWindowEnabled(kv::Shell.main) != FALSE;
    return s;
}

int IndexOf(const std::vector<std::string>& items, const std::string& item) {
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i] == item) return static_cast<int>(i);
    return -1;
}

class PrintWindowTest : public CatalogueWindowTest {
protected:
    void SetUp() override {
        CatalogueWindowTest::SetUp();
        ASSERT_TRUE(InstallTestPrinter());
        saved = kv::ProfileEnv;
        kv::ProfileEnv.printFontSize = 11;
        kv::CopyWholeChars(kv::ProfileEnv.printFontFace, "ＭＳ ゴシック", sizeof kv::ProfileEnv.printFontFace);
        output = TestPrinterOutput();
        DeleteFileA(output.c_str());
    }
    void TearDown() override {
        kv::ProfileEnv = saved;
        DeleteFileA(output.c_str());
        CatalogueWindowTest::TearDown();
    }

    void Print() { SendMessageA(main, WM_COMMAND, IDM_PRINT, 0); }

    // The layout core's draw calls for the request on the test printer.
    static void Lay(kv::PrintRequest request, PrinterRecorder* recorder) {
        request.dotsPerInchX = GetDeviceCaps(recorder->dc(), LOGPIXELSX);
        request.dotsPerInchY = GetDeviceCaps(recorder->dc(), LOGPIXELSY);
        request.pageWidth = GetDeviceCaps(recorder->dc(), PHYSICALWIDTH);
        request.pageHeight = GetDeviceCaps(recorder->dc(), PHYSICALHEIGHT);
        ASSERT_EQ(kv::MarkSameNames(), 0);
        ASSERT_EQ(kv::PrintList(request, recorder), 0);
    }

    kv::ProfileEnvRecord saved;
    std::string output;
};

TEST_F(PrintWindowTest, PrintsThroughTheDialogAsTheLayoutLaysItOut) {
    struct Case {
        bool detailed;
        int fromPage, toPage;  // the dialog's page range; 0: all pages
        const char* file;      // the catalogue's copy printed, its path the document's name
    };
    const Case cases[] = {
        {false, 0, 0, "catalogue.dat"},
        {true, 0, 0, "映画の記録.dat"},
        {true, 2, 3, "catalogue.dat"},
    };
    for (const Case& c : cases) {
        const bool detailed = c.detailed;
        SCOPED_TRACE(std::string(detailed ? "detailed" : "list") + (c.fromPage ? " pages " : "") +
                     (c.fromPage ? std::to_string(c.fromPage) + "-" + std::to_string(c.toPage) : ""));
        std::string catalogue = ScratchPath(c.file);
        if (catalogue != path) {
            ASSERT_TRUE(CopyFileA(path.c_str(), catalogue.c_str(), FALSE));
            Open(catalogue);
            ASSERT_EQ(kv::CurrentPath, catalogue);
        }
        kv::ProfileEnv.printFontSize = 11;
        kv::CopyWholeChars(kv::ProfileEnv.printFontFace, "ＭＳ ゴシック", sizeof kv::ProfileEnv.printFontFace);
        DeleteFileA(output.c_str());
        HWND edit = MakeChildEdit();  // where the user was
        SetFocus(edit);
        SeenPrintDialog seen;
        bool abortWindowUp = false, mainDisabledInJob = false, activeInJob = false;
        std::vector<std::string> abortTexts;
        std::vector<SeenBox> boxes;
        DialogRecorder recorder;
        size_t dialogsInJob = 0;
        ServedAction probe;
        // a whole print job each round: on a busy machine it takes longer than the usual watchdog
        ModalScript script(120);
        script.Ignore(IsAbortWindow)
            .Then([&](HWND dialog) {
                seen = LookAtPrintDialog(dialog);
                if (detailed) PressButton(dialog, IDC_PRINT_DETAILED);
                PickItem(dialog, IDC_PRINT_FONT_FACE, IndexOf(seen.faces, "ＭＳ 明朝"));
                SetControlText(dialog, IDC_PRINT_FONT_SIZE, "10");
                if (c.fromPage) {
                    PressButton(dialog, IDC_PRINT_PAGES);
                    SetControlText(dialog, IDC_PRINT_FROM_PAGE, std::to_string(c.fromPage));
                    SetControlText(dialog, IDC_PRINT_TO_PAGE, std::to_string(c.toPage));
                }
                PressButton(dialog, IDOK);
            })
            .Then([&](HWND box) {  // message 83
                boxes.push_back(Inspect(box));
                ClickButton(box, IDOK);
                probe.Arm([&] {
                    // the job has begun: its abort window is up over the disabled main window,
                    // and the command does nothing while it runs
                    HWND abort = FindAbortWindow();
                    abortWindowUp = abort && IsWindowVisible(abort) && GetWindow(abort, GW_OWNER) == main;
                    if (abort)
                        for (int id : {IDC_ABORTDLG_WHAT, IDC_ABORTDLG_WHERE, IDC_ABORTDLG_STATE, IDCANCEL})
                            abortTexts.push_back(ControlText(abort, id));
                    mainDisabledInJob = !IsWindowEnabled(main);
                    activeInJob = kv::PrintJobActive();
                    dialogsInJob = recorder.seen().size();
                    Print();
                });
            });
        Print();
        EXPECT_TRUE(script.finished());
        EXPECT_EQ(script.unexpected(), 0);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, "083 ア～他の題名一覧を印刷します");
        EXPECT_EQ(boxes[0].buttons, (std::vector<int>{IDOK, IDCANCEL}));

        // the dialog as it opened
        EXPECT_EQ(seen.caption, "印刷");
        EXPECT_EQ(seen.printer, kTestPrinter);
        EXPECT_EQ(seen.fromSlots, Labels());
        EXPECT_EQ(seen.toSlots, Labels());
        EXPECT_EQ(seen.fromSlot, 0);
        EXPECT_EQ(seen.toSlot, kv::kOtherSlot);
        EXPECT_FALSE(seen.detailed);
        EXPECT_EQ(seen.sizes, (std::vector<std::string>{"9", "10", "11", "12", "14"}));
        EXPECT_EQ(seen.size, "11");
        EXPECT_EQ(seen.face, "ＭＳ ゴシック");
        EXPECT_NE(IndexOf(seen.faces, "ＭＳ 明朝"), -1);
        for (const std::string& face : seen.faces) {
            EXPECT_NE(face[0], '@') << face;                          // vertical faces
            EXPECT_EQ(face.find("Ｐ"), std::string::npos) << face;    // proportional ones
        }
        EXPECT_EQ(seen.depth, 1);
        EXPECT_EQ(seen.owner, main);
        EXPECT_FALSE(seen.mainEnabled);

        // the job
        EXPECT_TRUE(abortWindowUp);
        EXPECT_EQ(abortTexts, (std::vector<std::string>{"テキスト", "を印刷スプーラに", "送信中...", "キャンセル"}));
        EXPECT_TRUE(probe.ran());
        EXPECT_TRUE(mainDisabledInJob);
        EXPECT_TRUE(activeInJob);
        // the command during the job opened nothing: the print dialog, the box and the abort
        // window are all the dialogs there were
        EXPECT_EQ(recorder.seen().size(), dialogsInJob + 1);
        EXPECT_FALSE(kv::PrintJobActive());
        EXPECT_TRUE(IsWindowEnabled(main));
        EXPECT_EQ(FindAbortWindow(), nullptr);
        EXPECT_EQ(kv::ModalDepth, 0);
        EXPECT_EQ(GetFocus(), edit);
        DestroyWindow(edit);
        EXPECT_EQ(kv::ProfileEnv.printFontSize, 10);
        EXPECT_STREQ(kv::ProfileEnv.printFontFace, "ＭＳ 明朝");

        // what came out, against the layout core's draw calls for the same printer
        std::string ps = ReadWholeFile(output);
        ASSERT_EQ(ps.rfind("%!PS-Adobe-3.0", 0), 0u) << "no PostScript in " << output;
        PrintedJob job = ReadPostScript(ps);
        kv::PrintRequest request;
        request.detailed = detailed;
        request.fontSize = 10;
        std::snprintf(request.fontFace, sizeof request.fontFace, "%s", "ＭＳ 明朝");
        if (c.fromPage) {
            request.fromPage = c.fromPage;
            request.toPage = c.toPage;
        }
        PrinterRecorder laid(kTestPrinter);
        Lay(request, &laid);
        EXPECT_EQ(laid.face, "ＭＳ 明朝");
        EXPECT_EQ(laid.fontHeight, 300 * 10 / 72);
        ASSERT_GT(laid.sheets, 1);
        EXPECT_EQ(static_cast<int>(job.pages.size()), laid.sheets);
        EXPECT_EQ(Count(ps, "%%Page: "), laid.sheets);
        EXPECT_EQ(job.pagesComment, laid.sheets);
        EXPECT_EQ(job.title, catalogue);
        // the face chosen, sent with every sheet
        EXPECT_EQ(job.fonts, std::vector<std::string>(static_cast<size_t>(laid.sheets), "IPAMincho"));
        for (int sheet = 1; sheet <= laid.sheets && sheet <= static_cast<int>(job.pages.size()); ++sheet) {
            SCOPED_TRACE("sheet " + std::to_string(sheet));
            std::vector<kv::PageRecorder::Text> texts;
            for (const auto& t : laid.texts)
                if (t.sheet == sheet && !t.text.empty()) texts.push_back(t);
            const auto& printed = job.pages[sheet - 1];
            ASSERT_EQ(printed.size(), texts.size());
            for (size_t i = 0; i < texts.size(); ++i) {
                SCOPED_TRACE(texts[i].text);
                EXPECT_EQ(printed[i].box.left, texts[i].box.left);
                EXPECT_EQ(printed[i].box.top, texts[i].box.top);
                EXPECT_EQ(printed[i].box.right, texts[i].box.right);
                EXPECT_EQ(printed[i].box.bottom, texts[i].box.bottom);
                EXPECT_EQ(printed[i].glyphs, laid.Glyphs(texts[i].text));
            }
        }
        if (c.fromPage) {
            // the pages chosen: the sheets begin with their page numbers
            EXPECT_EQ(laid.sheets, c.toPage - c.fromPage + 1);
            ASSERT_FALSE(laid.texts.empty());
            EXPECT_EQ(laid.texts[0].text, std::to_string(c.fromPage));
        }
        std::printf("%s form%s: %d sheets, %zu bytes of PostScript\n", detailed ? "detailed" : "list",
                    c.fromPage ? ", pages chosen" : "", laid.sheets, ps.size());
        if (catalogue != path) {
            Open(path);
            DeleteFileA(catalogue.c_str());
        }
    }
}

// The first slot without a movie.
int EmptySlot() {
    for (int slot = 0; slot < kv::kSlotCount; ++slot)
        if (kv::Model.movieLists[slot] == kv::kNull) return slot;
    return -1;
}

TEST_F(PrintWindowTest, RefusalsAndTheConfirmationsCancelKeepTheDialogOpen) {
    const int empty = EmptySlot();
    ASSERT_GE(empty, 0);
    struct Case {
        int from, to;
        const char* size;
        const char* message;  // the box shown
        int focus;            // the control focused after it
    };
    const Case cases[] = {
        {empty, empty, "10", "082 指定された索引範囲の映画はありません", IDC_PRINT_FROM_SLOT},
        {empty, empty, "99", "082 指定された索引範囲の映画はありません", IDC_PRINT_FROM_SLOT},  // the range first
        {0, kv::kOtherSlot, "0", "084 文字サイズに誤りがあります", IDC_PRINT_FONT_SIZE},
        {0, kv::kOtherSlot, "37", "084 文字サイズに誤りがあります", IDC_PRINT_FONT_SIZE},
        {0, kv::kOtherSlot, "", "084 文字サイズに誤りがあります", IDC_PRINT_FONT_SIZE},
        {0, kv::kOtherSlot, "大", "084 文字サイズに誤りがあります", IDC_PRINT_FONT_SIZE},
        // accepted, the range put in order: the confirmation, whose Cancel keeps the dialog
        // open with the focus where it was
        {kv::kOtherSlot, 0, "36", "083 ア～他の題名一覧を印刷します", IDOK},
    };
    struct Outcome {
        bool open = false;
        int focus = 0;
        int depth = 0;
        bool dialogEnabled = false, mainEnabled = true;
        uint16_t savedSize = 0;
    };
    std::vector<Outcome> outcomes;
    bool ended = false;
    ModalScript script;
    script.Then([&](HWND dialog) {
        for (const Case& c : cases) {
            PickItem(dialog, IDC_PRINT_FROM_SLOT, c.from);
            PickItem(dialog, IDC_PRINT_TO_SLOT, c.to);
            SetControlText(dialog, IDC_PRINT_FONT_SIZE, c.size);
            PressButton(dialog, IDOK);
            Outcome o;
            o.open = IsWindow(dialog) && IsWindowVisible(dialog);
            o.focus = FocusedControl(dialog);
            o.depth = kv::ModalDepth;
            o.dialogEnabled = IsWindowEnabled(dialog) != FALSE;
            o.mainEnabled = IsWindowEnabled(main) != FALSE;
            o.savedSize = kv::ProfileEnv.printFontSize;
            outcomes.push_back(o);
            if (!o.open) return;
        }
        ended = PressButton(dialog, IDCANCEL);
    });
    for (size_t i = 0; i + 1 < std::size(cases); ++i) script.Click(IDOK);
    script.Click(IDCANCEL);  // message 83
    Print();
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(script.unexpected(), 0);
    ASSERT_EQ(outcomes.size(), std::size(cases));
    ASSERT_EQ(script.seen().size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].message + std::string(" ") + cases[i].size);
        EXPECT_EQ(script.seen()[i].text, cases[i].message);
        EXPECT_TRUE(outcomes[i].open);
        EXPECT_EQ(outcomes[i].focus, cases[i].focus);
        EXPECT_EQ(outcomes[i].depth, 1);
        EXPECT_TRUE(outcomes[i].dialogEnabled);
        EXPECT_FALSE(outcomes[i].mainEnabled);
        // the size is kept once it is accepted, whatever the confirmation's answer
        EXPECT_EQ(outcomes[i].savedSize, i + 1 < std::size(cases) ? 11 : 36);
    }
    EXPECT_EQ(script.seen()[0].buttons, std::vector<int>{IDOK});
    EXPECT_EQ(script.seen().back().buttons, (std::vector<int>{IDOK, IDCANCEL}));
    // Cancel of the dialog: nothing printed, nothing left of the job
    EXPECT_TRUE(ended);
    EXPECT_EQ(GetFileAttributesA(output.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_FALSE(kv::PrintJobActive());
    EXPECT_EQ(kv::ModalDepth, 0);
    EXPECT_TRUE(IsWindowEnabled(main));
    EXPECT_EQ(kv::ProfileEnv.printFontSize, 36);
    EXPECT_STREQ(kv::ProfileEnv.printFontFace, "ＭＳ ゴシック");  // set only when printing starts
}

TEST_F(PrintWindowTest, TheFaceListFollowsThePrinter) {
    const char second[] = "Kinovar Test PostScript 2";
    ASSERT_TRUE(InstallTestPrinter(second));
    ASSERT_TRUE(InstallTestPrinter());  // the default again
    std::vector<std::string> printers, faces, facesAfter;
    std::string selected, afterChange, whereAfterChange, afterRefresh;
    ModalScript script;
    script.Then([&](HWND dialog) {
        printers = ItemTexts(dialog, IDC_PRINT_PRINTER);
        faces = ItemTexts(dialog, IDC_PRINT_FONT_FACE);
        int at = SelectedItem(dialog, IDC_PRINT_FONT_FACE);
        if (at >= 0) selected = faces[at];
        // another printer: its faces, with the saved face selected
        kv::CopyWholeChars(kv::ProfileEnv.printFontFace, "ＭＳ 明朝", sizeof kv::ProfileEnv.printFontFace);
        PickItem(dialog, IDC_PRINT_PRINTER, IndexOf(printers, second));
        facesAfter = ItemTexts(dialog, IDC_PRINT_FONT_FACE);
        at = SelectedItem(dialog, IDC_PRINT_FONT_FACE);
        if (at >= 0) afterChange = facesAfter[at];
        whereAfterChange = ControlText(dialog, IDC_PRINT_WHERE);
        // the refresh command: a saved face that the printer lacks gives the first face
        kv::CopyWholeChars(kv::ProfileEnv.printFontFace, "無い書体", sizeof kv::ProfileEnv.printFontFace);
        SendMessageA(dialog, WM_COMMAND, IDC_PRINT_REFRESH, 0);
        at = SelectedItem(dialog, IDC_PRINT_FONT_FACE);
        afterRefresh = at == 0 ? facesAfter[0] : "item " + std::to_string(at);
        PressButton(dialog, IDCANCEL);
    });
    Print();
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(script.unexpected(), 0);
    EXPECT_NE(IndexOf(printers, kTestPrinter), -1);
    EXPECT_NE(IndexOf(printers, second), -1);
    // the fixed-pitch Japanese faces of the printer, without the vertical and proportional ones
    for (const char* face : {"ＭＳ ゴシック", "ＭＳ 明朝", "IPAゴシック", "IPA明朝"}) EXPECT_NE(IndexOf(faces, face), -1) << face;
    for (const char* face : {"ＭＳ Ｐゴシック", "ＭＳ Ｐ明朝", "IPA Pゴシック", "@ＭＳ ゴシック"}) EXPECT_EQ(IndexOf(faces, face), -1) << face;
    EXPECT_EQ(selected, "ＭＳ ゴシック");
    EXPECT_EQ(facesAfter, faces);
    EXPECT_EQ(afterChange, "ＭＳ 明朝");
    EXPECT_EQ(whereAfterChange, TestPrinterOutput());  // the standard dialog followed too
    EXPECT_FALSE(faces.empty());
    EXPECT_EQ(afterRefresh, faces.empty() ? "" : faces[0]);
    EXPECT_TRUE(RemoveTestPrinter(second));
}

TEST_F(PrintWindowTest, TheAbortWindowsCancelStopsTheJob) {
    kv::PrintRequest request;
    request.detailed = true;
    request.fontSize = 11;
    std::snprintf(request.fontFace, sizeof request.fontFace, "%s", "ＭＳ ゴシック");
    PrinterRecorder laid(kTestPrinter);
    Lay(request, &laid);
    ASSERT_GT(laid.sheets, 2);
    // Cancel as the document starts, and after a sheet has gone to the spooler: either way the
    // job is given up and nothing of it is printed
    for (bool later : {false, true}) {
        SCOPED_TRACE(later ? "after a sheet" : "as the document starts");
        DeleteFileA(output.c_str());
        std::vector<SeenBox> boxes;
        bool cancelled = false, inJob = false;
        ServedAction probe;
        ModalScript script;
        script.Ignore(IsAbortWindow)
            .Then([&](HWND dialog) {
                PressButton(dialog, IDC_PRINT_DETAILED);
                PressButton(dialog, IDOK);
            })
            .Then([&](HWND box) {  // message 83
                boxes.push_back(Inspect(box));
                ClickButton(box, IDOK);
                auto cancel = [&] {
                    inJob = kv::PrintJobActive();
                    cancelled = PressButton(FindAbortWindow(), IDCANCEL);
                };
                if (later)
                    probe.ArmLater(cancel);
                else
                    probe.Arm(cancel);
            });
        Print();
        EXPECT_TRUE(script.finished());
        EXPECT_EQ(script.unexpected(), 0);  // no message 81: the user's Cancel is no printer failure
        EXPECT_EQ(boxes.size(), 1u);
        EXPECT_TRUE(probe.ran());
        EXPECT_TRUE(inJob);
        EXPECT_TRUE(cancelled);
        EXPECT_FALSE(kv::PrintJobActive());
        EXPECT_TRUE(IsWindowEnabled(main));
        EXPECT_EQ(FindAbortWindow(), nullptr);
        EXPECT_EQ(kv::ModalDepth, 0);
        EXPECT_EQ(Count(ReadWholeFile(output), "%%Page: "), 0);
    }
}

TEST_F(PrintWindowTest, ADialogThatCannotOpenShowsMessage80) {
    kv::PrintRequest request;
    PRINTDLGA dialog;
    ModalScript script;
    script.Click(IDOK);
    EXPECT_FALSE(kv::PrintDialog(main, PD_RETURNDC, "NO_SUCH_TEMPLATE", kv::PrintHookProc, &request, &dialog));
    EXPECT_TRUE(script.finished());
    ASSERT_EQ(script.seen().size(), 1u);
    EXPECT_EQ(script.seen()[0].text, "080 プリンタがオープンできません");
    EXPECT_EQ(dialog.hDC, nullptr);
    EXPECT_FALSE(kv::PrintJobActive());
    EXPECT_EQ(kv::ModalDepth, 0);
}

}  // namespace
}  // namespace kvtest
