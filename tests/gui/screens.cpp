// gui_screens.exe NAME: shows one window of the program over a real main window, prints the
// window's place on the screen ("x y width height") once it is up, and keeps it open until the
// process is ended, so that scripts/screenshots can take its picture; or prints a page of the
// sample catalogue on the test printer and ends, printing "file " and the PostScript file's
// path, which the script renders. Every picture in docs/screenshots/ has a row in kScreens.
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <cstring>

#include <string>

#include "base/profile.h"
#include "base/win/shell_state.h"
#include "browse/calendar.h"
#include "browse/movie_display.h"
#include "browse/resource_ids.h"
#include "browse/search_targets.h"
#include "browse/staff_movie_list.h"
#include "browse/title_index.h"
#include "browse/win/staff_movies_window.h"
#include "browse/win/browse_windows.h"
#include "edit/resource_ids.h"
#include "edit/win/edit_questions.h"
#include "edit/win/import_dialog.h"
#include "edit/win/movie_dialog.h"
#include "edit/win/staff_info_dialog.h"
#include "gui/harness.h"
#include "gui/test_printer.h"
#include "image/win/viewer_window.h"
#include "output/resource_ids.h"
#include "output/win/print.h"
#include "resources/resource.h"
#include "shell/win/index_window.h"
#include "shell/win/movie_panes.h"
#include "shell/win/startup.h"
#include "store/backup.h"
#include "store/commands.h"
#include "store/model.h"
#include "store/win/load_dialogs.h"
#include <commctrl.h>

namespace {

// Runs the message loop until the process is ended.
void Wait() {
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// Prints the place of a window.
void ReportPlace(HWND shown) {
    RECT r;
    if (!shown || !GetWindowRect(shown, &r)) return;
    std::printf("%ld %ld %ld %ld\n", r.left, r.top, r.right - r.left, r.bottom - r.top);
    std::fflush(stdout);
}

// Prints the place of the active window (the one just shown), once.
void CALLBACK ReportWindow(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    ReportPlace(GetActiveWindow());
}

void ShowLoadError() {
    kv::RunLoadErrorDialog("041 データ・エラー[重傷] (0x1F40)", "Kinovar - sample.dat");
    Wait();
}

void ShowLoadProgress() {
    kv::OpenLoadProgress("Kinovar - sample.dat", "有効なレコードを検索しています");
    for (int i = 0; i < 40; ++i) kv::StepLoadProgress();
    Wait();
}

// The sample catalogue, made by the real kvtool.exe beside this program; empty on failure.
// With pictures, they go into a folder beside it, which becomes its image folder.
std::string MakeSample(bool pictures = false) {
    char self[MAX_PATH];
    DWORD n = GetModuleFileNameA(nullptr, self, sizeof self);
    std::string dir(self, n);
    dir.erase(dir.find_last_of('\\') + 1);
    std::string tool = dir + KV_KVTOOL_EXE;
    for (char& c : tool) {
        if (c == '/') c = '\\';
    }
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    std::string out = std::string(temp) + (pictures ? "kv-screens-pictures.dat" : "kv-screens-sample.dat");
    std::string line = "\"" + tool + "\" sample \"" + out + "\"";
    if (pictures) {
        std::string folder = std::string(temp) + "kv-screens-pictures";
        line += " --images \"" + folder + "\" --folder-as \"" + folder + "\"";
    }
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION info{};
    if (!CreateProcessA(tool.c_str(), &line[0], nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &si, &info))
        return std::string();
    WaitForSingleObject(info.hProcess, 60000);
    DWORD code = 1;
    GetExitCodeProcess(info.hProcess, &code);
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    return code == 0 ? out : std::string();
}

// The sample catalogue open in the main window; false when it could not be made.
bool OpenSample() {
    static std::string sample = MakeSample();
    if (sample.empty()) return false;
    SendMessageA(kv::Shell.main, WM_COMMAND, IDM_OPEN_PATH, reinterpret_cast<LPARAM>(sample.c_str()));
    return kv::Model.movieCount > 0;
}

// The sample open in the main window with the movie of this title selected in the title index,
// which displays it as a click on its row does.
void OpenSampleAt(const char* title) {
    if (!OpenSample()) return;
    for (int slot = 0; slot < kv::kSlotCount; ++slot) {
        for (kv::Handle h = kv::Model.movieLists[slot]; h != kv::kNull; h = kv::At<kv::MovieNode>(h)->next) {
            if (std::strcmp(kv::MovieTitle(kv::At<kv::MovieNode>(h)), title)) continue;
            kv::SelectTitleSlotInList(slot, h);
            return;
        }
    }
}

// The main window with a movie of Japanese staff and detail items displayed.
void ShowMainWindow() {
    OpenSampleAt("七人の侍");
    Wait();
}

// The same movie's memo being edited, a line typed at its end.
void ShowMemoEdit() {
    OpenSampleAt("七人の侍");
    SendMessageA(kv::Shell.main, WM_COMMAND, IDM_EDIT_MEMO, 0);
    HWND memo = kv::Pane(kv::kMemoPane).window;
    if (memo) {
        SendMessageA(memo, EM_SETSEL, 0x7FFFFFFF, 0x7FFFFFFF);
        SendMessageA(memo, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("\r\n二度目の鑑賞。菊千代の場面が良い。"));
    }
    Wait();
}

// The movie of the sample with this title, shown as the display shows it (which fills the
// record area the movie dialog takes its texts from).
kv::Handle DisplaySample(const char* title) {
    for (int slot = 0; slot < kv::kSlotCount; ++slot) {
        for (kv::Handle h = kv::Model.movieLists[slot]; h != kv::kNull; h = kv::At<kv::MovieNode>(h)->next) {
            if (std::strcmp(kv::MovieTitle(kv::At<kv::MovieNode>(h)), title)) continue;
            static kv::DisplayOptions options;
            kv::DisplayInputs in;
            in.options = &options;
            kv::DisplayMetrics& m = in.metrics;
            for (kv::PaneFont& f : m.panes) f = {6, 14};
            m.areaWidth = 600;
            m.areaHeight = 500;
            kv::MovieDisplay shown;
            return kv::PrepareMovieDisplay(h, 4, in, &shown) == kv::kDisplayShown ? h : kv::kNull;
        }
    }
    return kv::kNull;
}

// The first dialog of this thread.
HWND g_dialog = nullptr;
BOOL CALLBACK FindDialog(HWND window, LPARAM) {
    char name[16];
    if (GetClassNameA(window, name, sizeof name) && !std::strcmp(name, "#32770") && IsWindowVisible(window)) {
        g_dialog = window;
        return FALSE;
    }
    return TRUE;
}
HWND ThisThreadsDialog() {
    g_dialog = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindDialog, 0);
    return g_dialog;
}

void ShowMovieDialog() {
    if (OpenSample()) kv::RunMovieDialog(kv::kNull);
    Wait();
}

// One staff row taken into the staff fields, as a click on it does.
void CALLBACK PickStaffRow(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND dialog = ThisThreadsDialog();
    if (!dialog) return;
    KillTimer(nullptr, timer);
    HWND list = GetDlgItem(dialog, IDC_ADDITEM_STAFF_LIST);
    SetFocus(list);
    LVITEMA state{};
    state.stateMask = state.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageA(list, LVM_SETITEMSTATE, 4, reinterpret_cast<LPARAM>(&state));
}

void ShowFilledMovieDialog() {
    if (!OpenSample()) return;
    SetTimer(nullptr, 0, 100, PickStaffRow);
    kv::RunMovieDialog(DisplaySample("七人の侍"));
    Wait();
}

// The staff reading typed as the user types it, once the dialog is up: the completion list
// opens under it with the persons of that reading.
void CALLBACK TypeStaffReading(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND dialog = ThisThreadsDialog();
    if (!dialog) return;
    KillTimer(nullptr, timer);
    HWND field = GetDlgItem(dialog, IDC_ADDITEM_STAFF_READING);
    SetFocus(field);
    SendMessageA(field, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("ミ"));
}

void ShowCompletionPopup() {
    if (!OpenSample()) return;
    SetTimer(nullptr, 0, 100, TypeStaffReading);
    kv::RunMovieDialog(kv::kNull);
    Wait();
}

void ShowItemAttribute() {
    kv::RunItemAttributeDialog("上映時間");
    Wait();
}

void ShowNameChange() {
    kv::RunNameChangeDialog("黒澤明", "ｸﾛｻﾜｱｷﾗ", "黒沢明", "ｸﾛｻﾜｱｷﾗ");
    Wait();
}

// The sample's person of this name; kNull when there is none.
kv::Handle SamplePerson(const char* name) {
    for (int slot = 0; slot < kv::kSlotCount; ++slot) {
        for (kv::Handle h = kv::Model.personLists[slot]; h != kv::kNull; h = kv::At<kv::PersonNode>(h)->next) {
            if (!std::strcmp(kv::PersonName(kv::At<kv::PersonNode>(h)), name)) return h;
        }
    }
    return kv::kNull;
}

// The index switched to persons (40030) with the person selected in its slot.
kv::Handle ShowPersonInIndex(const char* name) {
    if (!OpenSample()) return kv::kNull;
    SendMessageA(kv::Shell.main, WM_COMMAND, IDM_PERSON_INDEX, 0);
    kv::Handle person = SamplePerson(name);
    if (person != kv::kNull) kv::SelectPersonSlotInList(kv::SlotOfNames(kv::At<kv::PersonNode>(person)->names), person);
    return person;
}

void ShowPersonIndex() {
    ShowPersonInIndex("黒澤明");
    Wait();
}

// The staff movie list of a person with an alias and two staff types, its aliases included,
// made the active window so that the picture is its own.
void ShowStaffMovieList() {
    kv::Handle person = ShowPersonInIndex("北野武");
    kv::OpenStaffMovieList(person, kv::kAllTypes);
    if (HWND list = kv::Pane(kv::kStaffMoviesPane).window) {
        SendMessageA(list, WM_COMMAND, IDM_MOVLIST_INCLUDE_ALIASES, 0);
        SetForegroundWindow(list);
        SetActiveWindow(list);
    }
    Wait();
}

void ShowStaffInfo() {
    kv::Handle person = ShowPersonInIndex("黒澤明");
    if (person != kv::kNull) kv::RunStaffInfoDialog(person);
    Wait();
}

// The sample catalogue open in the main window, the test printer the default one, and the
// print settings of a first start (the profile's defaults).
bool ReadyToPrint() {
    std::string sample = MakeSample();
    if (sample.empty() || !kvtest::InstallTestPrinter()) return false;
    SendMessageA(kv::Shell.main, WM_COMMAND, IDM_OPEN_PATH, reinterpret_cast<LPARAM>(sample.c_str()));
    kv::ProfileEnv.printFontSize = 11;
    std::snprintf(kv::ProfileEnv.printFontFace, sizeof kv::ProfileEnv.printFontFace, "%s", "ＭＳ ゴシック");
    return true;
}

void ShowPrintDialog() {
    if (!ReadyToPrint()) return;
    SetTimer(nullptr, 0, 500, ReportWindow);  // once the dialog is up
    kv::PrintTitles();
    Wait();
}

bool IsAbortWindow(HWND window) { return GetDlgItem(window, IDC_ABORTDLG_STATE) != nullptr; }

BOOL CALLBACK TakeAbortWindow(HWND window, LPARAM found) {
    if (!IsAbortWindow(window)) return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

// The abort window of a running job, held up by a message loop that runs inside the job.
void ShowAbortWindow() {
    if (!ReadyToPrint()) return;
    kvtest::ServedAction inJob;
    kvtest::ModalScript script;
    script.Ignore(IsAbortWindow)
        .Then([](HWND dialog) { kvtest::PressButton(dialog, IDOK); })
        .Then([&](HWND box) {  // message 83
            kvtest::ClickButton(box, IDOK);
            inJob.Arm([] {
                HWND abort = nullptr;
                EnumThreadWindows(GetCurrentThreadId(), TakeAbortWindow, reinterpret_cast<LPARAM>(&abort));
                ReportPlace(abort);
                Wait();
            });
        });
    kv::PrintTitles();
}

// The sample's titles in the detailed form, in the saved size and face.
void PrintSamplePage() {
    if (!ReadyToPrint()) return;
    std::string output = kvtest::TestPrinterOutput();
    DeleteFileA(output.c_str());
    {
        kvtest::ModalScript script;
        script.Ignore(IsAbortWindow)
            .Then([](HWND dialog) {
                kvtest::PressButton(dialog, IDC_PRINT_DETAILED);
                kvtest::PressButton(dialog, IDOK);
            })
            .Click(IDOK);  // message 83
        kv::PrintTitles();
    }
    std::printf("file %s\n", output.c_str());
    std::fflush(stdout);
}

// The genre tree over the sample catalogue, a genre chosen (the title index filtered by it).
void ShowGenreTree() {
    static std::string sample = MakeSample();
    if (sample.empty()) return;
    SendMessageA(kv::Shell.main, WM_COMMAND, IDM_OPEN_PATH, reinterpret_cast<LPARAM>(sample.c_str()));
    SendMessageA(kv::Shell.main, WM_COMMAND, IDM_GENRE_TREE, 0);
    HWND window = kv::Shell.panes[kv::kGenreTreePane].window;
    if (!window) return;
    HWND tree = GetDlgItem(window, 1035);
    HTREEITEM first = TreeView_GetChild(tree, TreeView_GetRoot(tree));
    if (first) TreeView_SelectItem(tree, first);
    SetActiveWindow(window);
    Wait();
}

// The options sheet on one of its pages.
int g_optionsPage = 0;
void CALLBACK TurnOptionsPage(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    if (HWND sheet = GetActiveWindow()) SendMessageA(sheet, PSM_SETCURSEL, static_cast<WPARAM>(g_optionsPage), 0);
}
void ShowOptions(int page) {
    static std::string sample = MakeSample();
    if (!sample.empty()) SendMessageA(kv::Shell.main, WM_COMMAND, IDM_OPEN_PATH, reinterpret_cast<LPARAM>(sample.c_str()));
    g_optionsPage = page;
    SetTimer(nullptr, 0, 200, TurnOptionsPage);
    SendMessageA(kv::Shell.main, WM_COMMAND, IDM_OPTIONS, 0);
    Wait();
}
void ShowOptionsColour() { ShowOptions(0); }
void ShowOptionsDisplay() { ShowOptions(1); }
void ShowOptionsImage() { ShowOptions(2); }
void ShowOptionsFields() { ShowOptions(3); }
void ShowOptionsBackup() { ShowOptions(4); }

// The restore dialog over the sample with a few backups of it from earlier days (copies named
// as the program names them), the newest first.
void ShowBackupList() {
    static std::string sample = MakeSample();
    if (sample.empty()) return;
    SendMessageA(kv::Shell.main, WM_COMMAND, IDM_OPEN_PATH, reinterpret_cast<LPARAM>(sample.c_str()));
    // a folder of the user's choice, so that the picture shows no scratch folder's path
    CreateDirectoryA("C:\\Kinovar", nullptr);
    kv::Backups = kv::BackupSettingsFrom("C:\\Kinovar\\バックアップ", 10, 12);
    char folder[260];
    if (!kv::BackupFolderOf(sample.c_str(), kv::Backups, folder)) return;
    CreateDirectoryA(folder, nullptr);
    for (const kv::BackupEntry& b : kv::ListBackups(sample.c_str(), folder, false)) DeleteFileA(b.path.c_str());
    const char* stamps[] = {"20261115-211502", "20261201-083010", "20261228-192233", "20270102-071545",
                            "20270103-223001"};
    for (const char* stamp : stamps) {
        std::string to = std::string(folder) + "\\kv-screens-sample-" + stamp + ".dat";
        CopyFileA(sample.c_str(), to.c_str(), FALSE);
    }
    SendMessageA(kv::Shell.main, WM_COMMAND, IDM_RESTORE_BACKUP, 0);
    Wait();
}

// The sample with its pictures open in the main window and the movie of the title displayed,
// with the viewer's display size setting (0: captioned at natural size).
void ShowPicture(const char* title, uint8_t sizeChoice) {
    std::string sample = MakeSample(true);
    if (sample.empty()) return;
    SendMessageA(kv::Shell.main, WM_COMMAND, IDM_OPEN_PATH, reinterpret_cast<LPARAM>(sample.c_str()));
    // a while for the window system to make the main window active, as before a user picks a
    // movie (Wine, told late, would raise the main window above the viewer it owns)
    for (int i = 0; i < 30; ++i) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        Sleep(10);
    }
    kv::ProfileEnv.flags |= kv::kProfileAutoShowImage;
    kv::ProfileEnv.imageSizeChoice = sizeChoice;
    kv::ProfileEnv.imageViewer.x = 420;
    kv::ProfileEnv.imageViewer.y = 160;
    // its slot in the index list, its row selected and the movie displayed
    kv::TitleFilter filter = kv::CurrentTitleFilter();
    for (int slot = 0; slot < 45; ++slot) {
        int row = 0;
        for (kv::Handle h = kv::FirstVisibleEntry(kv::kTitleIndex, slot, filter); h != kv::kNull;
             h = kv::NextVisibleEntry(kv::kTitleIndex, h, filter), ++row) {
            if (std::strcmp(kv::kTitleIndex.text(h), title)) continue;
            kv::SelectTitleSlotInList(slot, 0);
            if (HWND list = GetDlgItem(kv::Shell.main, IDC_TITLE_LIST)) SendMessageA(list, LB_SETCURSEL, row, 0);
            kv::DisplaySelectedMovie(h, kv::kTitleListPane);
            return;
        }
    }
}

// The thumbnail beside the index list: the main window's picture.
void ShowThumbnail() {
    ShowPicture("となりのトトロ", 4);
    Wait();
}

// The captioned viewer at natural size over the main window, one of a sub-folder's stills.
void ShowNaturalSize() {
    ShowPicture("東京物語", 0);
    Wait();
}

// Handles what is waiting (the search window posts its first target to itself).
void Pump() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// The search window opened over the displayed film, its target chosen.
HWND OpenSearchWindow(int target) {
    if (!OpenSample() || !DisplaySample("七人の侍")) return nullptr;
    SendMessageA(kv::Shell.main, WM_COMMAND, IDM_SEARCH, 0);
    Pump();
    HWND find = kv::Pane(kv::kSearchPane).window;
    if (find) SendMessageA(find, WM_COMMAND, IDM_FIND_TARGET_FIRST + target, 0);
    return find;
}

// A memo word searched: the hits listed with their count.
void ShowSearchWindow() {
    HWND find = OpenSearchWindow(kv::kTargetMemo);
    if (!find) return;
    SetDlgItemTextA(find, IDC_FIND_WORD, "映画");
    SendMessageA(find, WM_COMMAND, IDOK, 0);
    Pump();
    ReportPlace(find);
    Wait();
}

// 共演共作 in the wide window: two searchers picked by name completion and their films.
void ShowCoStaffSearch() {
    HWND find = OpenSearchWindow(kv::kTargetCoStaff);
    if (!find) return;
    HWND word = GetDlgItem(find, IDC_FIND_WORD);
    for (const char* reading : {"クロサワ", "ミフネ"}) {
        SetFocus(word);
        SetWindowTextA(word, reading);
        SendMessageA(find, WM_COMMAND, IDOK, 0);                   // the first person offered
        SendMessageA(find, WM_COMMAND, IDC_FIND_ADD_SEARCHER, 0);  // 検索者追加
        Pump();
    }
    SendMessageA(find, WM_COMMAND, IDOK, 0);
    Pump();
    ReportPlace(find);
    Wait();
}

// The statistics dialog over the sample catalogue.
void ShowStatistics() {
    static std::string sample = MakeSample();
    if (!sample.empty()) SendMessageA(kv::Shell.main, WM_COMMAND, IDM_OPEN_PATH, reinterpret_cast<LPARAM>(sample.c_str()));
    kv::RunStatisticsDialog();  // stays open: the timer reports it from inside its loop
    Wait();
}

// The calendar on the sample's newest month, its first marked day chosen.
void ShowCalendar() {
    static std::string sample = MakeSample();
    if (!sample.empty()) SendMessageA(kv::Shell.main, WM_COMMAND, IDM_OPEN_PATH, reinterpret_cast<LPARAM>(sample.c_str()));
    kv::ProfileEnv.calendarYear = 1;  // not in the sample: the newest year
    SendMessageA(kv::Shell.main, WM_COMMAND, IDM_CALENDAR, 0);
    HWND calendar = kv::Pane(kv::kCalendarPane).window;
    if (const kv::CalendarState* c = calendar ? kv::ShownCalendar() : nullptr) {
        // a month with several marked days, stepping older with "▼"
        auto marked = [c] {
            int n = 0;
            for (int day = 1; day <= c->days; ++day) n += kv::CalendarDayMarked(*c, day);
            return n;
        };
        for (int i = 0; i < 400 && marked() < 2 && c->canStepOlder; ++i)
            SendMessageA(calendar, WM_COMMAND, MAKEWPARAM(IDC_CALEN_OLDER, BN_CLICKED), 0);
        for (int day = 1; day <= c->days; ++day) {
            if (!kv::CalendarDayMarked(*c, day)) continue;
            int cell = kv::CalendarCellOfDay(*c, day);
            POINT g = kv::CalendarGridOrigin();
            SendMessageA(calendar, WM_LBUTTONDOWN, MK_LBUTTON,
                         MAKELPARAM(g.x + (cell % 7) * kv::kCalendarCellSize + 11, g.y + (cell / 7) * kv::kCalendarCellSize + 11));
            break;
        }
        SetForegroundWindow(calendar);
        SetActiveWindow(calendar);
    }
    Wait();
}

// The import's preview over a small CSV list: new movies, one the sample has, one refused for
// a date in the future; the refused one selected.
void CALLBACK PickImportRow(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND dialog = ThisThreadsDialog();
    if (!dialog) return;
    KillTimer(nullptr, timer);
    HWND list = GetDlgItem(dialog, IDC_IMPORT_LIST);
    SetFocus(list);
    LVITEMA state{};
    state.stateMask = state.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageA(list, LVM_SETITEMSTATE, 3, reinterpret_cast<LPARAM>(&state));
}

void ShowImportPreview() {
    if (!OpenSample()) return;
    kv::ImportFile file;
    kv::ImportOptions options;
    options.skipBad = true;
    kv::ParseImport("題名,フリガナ,製作年,製作国,鑑賞日,監督\n"
                    "天国と地獄,テンゴクトジゴク,1963,日本,2016-05-03,黒澤明\n"
                    "七人の侍,シチニンノサムライ,1954,日本,2012.1.1,黒澤明\n"
                    "Alien,エイリアン,1979,米国,2019-03-02,リドリー・スコット\n"
                    "Heat,ヒート,1995,米国,2099-01-01,マイケル・マン\n"
                    "東京暮色,,1957,日本,,小津安二郎\n",
                    kv::ImportFormat::kCsv, &file);
    kv::CheckImport(&file, options);
    SetTimer(nullptr, 0, 100, PickImportRow);
    kv::ImportCounts counts;
    kv::RunImportDialog(&file, options, &counts);
    Wait();
}

struct Screen {
    const char* name;  // the screenshot's file name, without ".png"
    void (*show)();
    bool reportSoon;   // the window's place is reported 500 ms after the start; else the
                       // routine reports it (or the printed file) itself
};
const Screen kScreens[] = {
    {"main_window", ShowMainWindow, true},
    {"memo_edit", ShowMemoEdit, true},
    {"err_file", ShowLoadError, true},
    {"err_recov", ShowLoadProgress, true},
    {"print", ShowPrintDialog, false},
    {"abortdlg", ShowAbortWindow, false},
    {"printed_page", PrintSamplePage, false},
    {"statistics", ShowStatistics, true},
    {"calendar", ShowCalendar, true},
    {"add_item", ShowMovieDialog, true},
    {"add_item_filled", ShowFilledMovieDialog, true},
    {"add_item_completion", ShowCompletionPopup, true},
    {"selitematr", ShowItemAttribute, true},
    {"msgchgname", ShowNameChange, true},
    {"person_index", ShowPersonIndex, true},
    {"movlist", ShowStaffMovieList, true},
    {"editsinfo", ShowStaffInfo, true},
    {"genre_tree", ShowGenreTree, true},
    {"opcolor", ShowOptionsColour, true},
    {"opdspsel", ShowOptionsDisplay, true},
    {"opimg", ShowOptionsImage, true},
    {"opadditm", ShowOptionsFields, true},
    {"opbackup", ShowOptionsBackup, true},
    {"backuplist", ShowBackupList, true},
    {"viewer_thumbnail", ShowThumbnail, true},
    {"viewer_natural", ShowNaturalSize, true},
    {"find", ShowSearchWindow, false},
    {"find_costaff", ShowCoStaffSearch, false},
    {"import", ShowImportPreview, true},
};

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && !std::strcmp(argv[1], "list")) {
        for (const Screen& s : kScreens) std::printf("%s\n", s.name);
        return 0;
    }
    for (const Screen& s : kScreens) {
        if (argc != 2 || std::strcmp(argv[1], s.name)) continue;
        if (!kv::StartProgram(GetModuleHandleA(nullptr), "", SW_SHOW)) return 1;
        if (s.reportSoon) SetTimer(nullptr, 0, 500, ReportWindow);  // fires inside the window's own loop
        s.show();
        return 0;
    }
    std::fprintf(stderr, "usage: gui_screens list | NAME\n");
    return 2;
}
