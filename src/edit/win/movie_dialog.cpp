// ADD_ITEM: the procedure of the movie dialog, the subclass procedures of its information
// boxes and staff list, and its run routine. Every rule is the movie form's or the staff
// list's; the window reads its controls into the form before it calls them and carries out
// what they answer.
#include "edit/win/movie_dialog.h"

#include <windows.h>
#include <commctrl.h>

#include <new>
#include <vector>

#include "base/messages.h"
#include "base/win/dialogs.h"
#include "base/win/modal_dialog.h"
#include "edit/movie_form.h"
#include "edit/resource_ids.h"
#include "edit/win/completion_popup.h"
#include "edit/win/ime.h"
#include "edit/win/staff_list_view.h"
#include "store/model.h"
#include "store/win/file_dialog.h"
#include "store/win/item_menus.h"

namespace kv {

namespace {

// What the window keeps beside the core's state while the dialog is open.
struct MovieWindowState {
    // Owned by RunMovieDialog, which deletes it after the modal loop has ended.
    MovieDialog* d = nullptr;
    HWND dialog = nullptr;
    HWND staffList = nullptr;
    CompletionPopup popup;
    WNDPROC supplementProc = nullptr;  // previous procedures of the subclassed controls
    WNDPROC infoProc = nullptr;
    WNDPROC listProc = nullptr;
    int focusNow = 0;                  // the control that got the focus last (for `from`)
    RowDrag drag;
    // Set once by Close. Commands and notifications can still arrive after that, and OnCommand and
    // the WM_NOTIFY case drop them.
    bool closed = false;
};

// The window property that holds the MovieWindowState pointer on the dialog and on each subclassed
// control; BoxProc and StaffListProc find their state through it.
const char kStateProperty[] = "KvMovieDialog";
// Posted after a focus change, when the dialog manager has set the selection of an edit it
// tabbed into: wParam the control, lParam a kCaret mode.
constexpr UINT kCaretMessage = WM_APP + 41;
enum : LPARAM { kCaretDeselect = 0, kCaretSelectAll = 1 };

// Notification codes are numbered separately for each control class, so a code has a meaning only
// together with the kind: 1 is CBN_SELCHANGE from a combo box, while BN_SETFOCUS is 6 and
// CBN_SETFOCUS is 3.
enum ControlKind { kEdit, kCombo, kButton, kList };
struct ControlRow {
    int id;
    ControlKind kind;
};
// The controls whose focus the dialog follows, in tab order.
const ControlRow kControls[] = {
    {IDC_ADDITEM_TITLE, kEdit},          {IDC_ADDITEM_READING, kEdit},       {IDC_ADDITEM_YEAR, kCombo},
    {IDC_ADDITEM_COUNTRY, kCombo},       {IDC_ADDITEM_VIEWING_DATE, kEdit},  {IDC_ADDITEM_IMAGE, kEdit},
    {IDC_ADDITEM_BROWSE_IMAGE, kButton}, {IDC_ADDITEM_GENRE1, kCombo},       {IDC_ADDITEM_GENRE2, kCombo},
    {IDC_ADDITEM_SUPPLEMENT, kEdit},     {IDC_ADDITEM_STAFF_TYPE, kCombo},   {IDC_ADDITEM_STAFF_READING, kEdit},
    {IDC_ADDITEM_STAFF_NAME, kEdit},     {IDC_ADDITEM_PERSONAL_INFO, kEdit}, {IDC_ADDITEM_STAFF_MEMO, kEdit},
    {IDC_ADDITEM_APPLY_STAFF, kButton},  {IDC_ADDITEM_STAFF_LIST, kList},    {IDC_ADDITEM_CLEAR_STAFF, kButton},
    {IDOK, kButton},                     {IDCANCEL, kButton},
};

// Returns null for an id that is not in the table, such as the menu command
// IDM_ADDITEM_DELETE_STAFF; OnCommand treats such ids separately.
const ControlRow* RowOf(int id) {
    for (const ControlRow& r : kControls) {
        if (r.id == id) return &r;
    }
    return nullptr;
}

bool IsFocusNotice(ControlKind kind, int code) {
    switch (kind) {
    case kEdit: return code == EN_SETFOCUS;
    case kCombo: return code == CBN_SETFOCUS;
    case kButton: return code == BN_SETFOCUS;
    // A list view reports its focus as NM_SETFOCUS through WM_NOTIFY, which OnListNotify handles.
    case kList: return false;
    }
    return false;
}

HWND Item(const MovieWindowState* w, int id) { return GetDlgItem(w->dialog, id); }

bool ShiftHeld() { return GetKeyState(VK_SHIFT) < 0; }

// A text field into a buffer; true when the control held more than the buffer takes.
bool ReadText(HWND dialog, int id, char* out, int room) {
    HWND control = GetDlgItem(dialog, id);
    out[0] = 0;
    if (!control) return false;
    GetWindowTextA(control, out, room);
    // GetWindowTextA copies at most room - 1 bytes and a NUL. With a room of 64, a text of 63
    // bytes fits, and one of 64 is reported as cut.
    return GetWindowTextLengthA(control) >= room;
}

// Overwrites the form with what the controls hold. It therefore has to run before a call into the
// core that reads or changes the form; run afterwards, it would replace the core's new values with
// the old texts still on screen.
void ReadControls(MovieWindowState* w) {
    MovieForm& f = w->d->form;
    HWND dialog = w->dialog;
    ReadText(dialog, IDC_ADDITEM_TITLE, f.title, sizeof f.title);
    ReadText(dialog, IDC_ADDITEM_READING, f.reading, sizeof f.reading);
    ReadText(dialog, IDC_ADDITEM_YEAR, f.year, sizeof f.year);
    ReadText(dialog, IDC_ADDITEM_COUNTRY, f.country, sizeof f.country);
    ReadText(dialog, IDC_ADDITEM_GENRE1, f.genre1, sizeof f.genre1);
    ReadText(dialog, IDC_ADDITEM_GENRE2, f.genre2, sizeof f.genre2);
    f.supplementCut = ReadText(dialog, IDC_ADDITEM_SUPPLEMENT, f.supplement, sizeof f.supplement);
    ReadText(dialog, IDC_ADDITEM_VIEWING_DATE, f.viewingDate, sizeof f.viewingDate);
    ReadText(dialog, IDC_ADDITEM_IMAGE, f.imageName, sizeof f.imageName);
    StaffFields& s = f.staff;
    ReadText(dialog, IDC_ADDITEM_STAFF_TYPE, s.type, sizeof s.type);
    ReadText(dialog, IDC_ADDITEM_STAFF_READING, s.reading, sizeof s.reading);
    ReadText(dialog, IDC_ADDITEM_STAFF_NAME, s.name, sizeof s.name);
    s.infoCut = ReadText(dialog, IDC_ADDITEM_PERSONAL_INFO, s.info, sizeof s.info);
    ReadText(dialog, IDC_ADDITEM_STAFF_MEMO, s.memo, sizeof s.memo);
}

// Texts the dialog puts into its controls itself never count as edits: the last focused id
// is cleared meanwhile (their change notifications are then not acted on).
class OwnTexts {
public:
    // Setting a text sends its change notice before the call returns, and OnEdited compares the
    // control's id with lastFocused. As 0 matches none of the controls, the notice is dropped. The
    // destructor puts the saved id back, also when such objects are nested.
    explicit OwnTexts(MovieDialog* d) : d_(d), saved_(d->lastFocused) { d->lastFocused = 0; }
    ~OwnTexts() { d_->lastFocused = saved_; }
    OwnTexts(const OwnTexts&) = delete;
    OwnTexts& operator=(const OwnTexts&) = delete;

private:
    MovieDialog* d_;
    int saved_;
};

void UpdateApplyButton(MovieWindowState* w) {
    const MovieDialog* d = w->d;
    EnableWindow(Item(w, IDC_ADDITEM_APPLY_STAFF), (d->flags & kMovieStaffDirty) && ApplyButtonEnabled(d));
}

// The staff type drop-down takes the names typed for new rows.
void SyncStaffTypes(MovieWindowState* w) {
    HWND combo = Item(w, IDC_ADDITEM_STAFF_TYPE);
    int count = static_cast<int>(SendMessageA(combo, CB_GETCOUNT, 0, 0));
    // Appends just the types the drop-down lacks: with 5 entries and a typeCount of 7, types 5 and
    // 6 are added. This relies on new types being added at the end of the core's array. A CB_ERR
    // count (-1) starts at 0.
    for (int i = count < 0 ? 0 : count; i < w->d->staff.typeCount; ++i)
        SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(w->d->staff.types[i].name));
}

void PutStaffFields(MovieWindowState* w) {
    OwnTexts own(w->d);
    const StaffFields& s = w->d->form.staff;
    SyncStaffTypes(w);
    SetDlgItemTextA(w->dialog, IDC_ADDITEM_STAFF_TYPE, s.type);
    SetDlgItemTextA(w->dialog, IDC_ADDITEM_STAFF_READING, s.reading);
    SetDlgItemTextA(w->dialog, IDC_ADDITEM_STAFF_NAME, s.name);
    SetDlgItemTextA(w->dialog, IDC_ADDITEM_PERSONAL_INFO, s.info);
    SetDlgItemTextA(w->dialog, IDC_ADDITEM_STAFF_MEMO, s.memo);
}

void Close(MovieWindowState* w, uint32_t result);

// The rows again from the core, with the row operation bit set so that the list's selection
// reports are not taken for the user's.
bool RefillStaffList(MovieWindowState* w) {
    // The earlier value of the bit is kept and put back, so a refill inside a row operation that
    // is already running does not end that operation's protection.
    MovieDialog* d = w->d;
    uint32_t before = d->flags & kMovieRowOperation;
    d->flags |= kMovieRowOperation;
    bool all = FillStaffListView(w->staffList, d->staff);
    d->flags = (d->flags & ~kMovieRowOperation) | before;
    return all;
}

// Carries out the core's answer to a staff action. The rows come first, then the fields, then the
// button that depends on the flags. A verdict is shown last, over controls that are already up to
// date, and is skipped when the dialog closes. An accepted verdict that names a control is passed
// to ShowCheckResult too. If the rows cannot be filled, the dialog closes with 0.
void CarryOut(MovieWindowState* w, const StaffOutcome& o) {
    if (o.rowsChanged && !RefillStaffList(w)) {
        ShowMessage(13);
        Close(w, 0);
        return;
    }
    if (o.fieldsChanged) PutStaffFields(w);
    UpdateApplyButton(w);
    if (o.cancelDialog) {
        Close(w, 0);
        return;
    }
    if (!o.verdict.Accepted() || o.verdict.control) ShowCheckResult(w->dialog, o.verdict);
}

// --- opening ---

// A drop-down list of the movie fields, with the extended user interface (the down arrow key
// opens it).
void FillCombo(HWND combo, int count, const char* (*choice)(int)) {
    // The pointers are collected before any is used, so a text returned by choice has to stay
    // valid through the later calls.
    std::vector<const char*> texts;
    for (int i = 0; i < count; ++i) texts.push_back(choice(i));
    FillComboBox(combo, texts.data(), count, -1);
}
// FillCombo takes a function of the index alone, so these two wrappers fix the genre number.
const char* Genre1Choice(int i) { return GenreChoice(0, i); }
const char* Genre2Choice(int i) { return GenreChoice(1, i); }

LRESULT CALLBACK BoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK StaffListProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam);

// With the Unicode call: the ANSI one would split each typed double-byte character into two
// single bytes on its way to the control.
WNDPROC Subclass(MovieWindowState* w, int id, WNDPROC procedure) {
    HWND control = Item(w, id);
    if (!control) return nullptr;
    SetPropA(control, kStateProperty, w);
    return reinterpret_cast<WNDPROC>(SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procedure)));
}

void Unsubclass(MovieWindowState* w, int id, WNDPROC* previous) {
    HWND control = Item(w, id);
    if (!control || !*previous) return;
    SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(*previous));
    RemovePropA(control, kStateProperty);
    *previous = nullptr;
}

// The popup passes itself, and its owner is the window state given to AttachCompletionPopup. The
// controls are read first so that the core fills the chosen person into the current form.
void OnStaffPersonChosen(CompletionPopup* popup, Handle person) {
    auto* w = static_cast<MovieWindowState*>(popup->owner);
    ReadControls(w);
    CarryOut(w, ChooseStaffPerson(w->d, person));
}

bool OnInit(MovieWindowState* w) {
    MovieDialog* d = w->d;
    const MovieForm& f = d->form;
    HWND dialog = w->dialog;
    // Set before anything else because the column setup and RefillStaffList work on this handle.
    w->staffList = Item(w, IDC_ADDITEM_STAFF_LIST);
    SetPropA(dialog, kStateProperty, w);

    FillCombo(Item(w, IDC_ADDITEM_GENRE1), GenreChoiceCount(0), Genre1Choice);
    FillCombo(Item(w, IDC_ADDITEM_GENRE2), GenreChoiceCount(1), Genre2Choice);
    FillCombo(Item(w, IDC_ADDITEM_YEAR), YearChoiceCount(), YearChoice);
    FillCombo(Item(w, IDC_ADDITEM_COUNTRY), CountryChoiceCount(), CountryChoice);
    SetDlgItemTextA(dialog, IDC_ADDITEM_HEADING, f.heading);
    AddStaffColumns(w->staffList, f.columnWidths);
    SyncStaffTypes(w);

    SetDlgItemTextA(dialog, IDC_ADDITEM_TITLE, f.title);
    SetDlgItemTextA(dialog, IDC_ADDITEM_READING, f.reading);
    SetDlgItemTextA(dialog, IDC_ADDITEM_GENRE1, f.genre1);
    SetDlgItemTextA(dialog, IDC_ADDITEM_GENRE2, f.genre2);
    SetDlgItemTextA(dialog, IDC_ADDITEM_YEAR, f.year);
    SetDlgItemTextA(dialog, IDC_ADDITEM_COUNTRY, f.country);
    SetDlgItemTextA(dialog, IDC_ADDITEM_SUPPLEMENT, f.supplement);
    SetDlgItemTextA(dialog, IDC_ADDITEM_IMAGE, f.imageName);
    SetDlgItemTextA(dialog, IDC_ADDITEM_VIEWING_DATE, f.viewingDate);
    PutStaffFields(w);
    // A failure leaves before the popup is attached and the controls are subclassed;
    // MovieDialogProc then closes the dialog through Close.
    if (!RefillStaffList(w)) {
        ShowMessage(13);
        return false;
    }

    EnableWindow(Item(w, IDC_ADDITEM_IMAGE), f.imageEnabled);
    EnableWindow(Item(w, IDC_ADDITEM_BROWSE_IMAGE), f.imageEnabled);
    EnableWindow(Item(w, IDC_ADDITEM_GENRE1), f.genre1Enabled);
    EnableWindow(Item(w, IDC_ADDITEM_GENRE2), f.genre2Enabled);
    EnableWindow(Item(w, IDC_ADDITEM_SUPPLEMENT), f.supplementEnabled);
    EnableWindow(Item(w, IDC_ADDITEM_PERSONAL_INFO), f.personalInfoEnabled);
    EnableWindow(Item(w, IDC_ADDITEM_STAFF_MEMO), f.staffMemoEnabled);
    for (const ControlLimit& l : kAddItemLimits) {
        const ControlRow* r = RowOf(l.control);
        // A combo box takes its limit through CB_LIMITTEXT and passes it to its edit part; the
        // edits take EM_LIMITTEXT. A control that is not in kControls is treated as an edit.
        UINT message = r && r->kind == kCombo ? CB_LIMITTEXT : EM_LIMITTEXT;
        SendDlgItemMessageA(dialog, l.control, message, static_cast<WPARAM>(l.limit), 0);
    }

    AttachCompletionPopup(&w->popup, dialog, &d->completion, OnStaffPersonChosen, w);
    w->supplementProc = Subclass(w, IDC_ADDITEM_SUPPLEMENT, BoxProc);
    w->infoProc = Subclass(w, IDC_ADDITEM_PERSONAL_INFO, BoxProc);
    w->listProc = Subclass(w, IDC_ADDITEM_STAFF_LIST, StaffListProc);
    // Cleared after the controls are filled, so that nothing raised by the filling stays marked.
    // With the dirty bit clear, UpdateApplyButton starts the apply button disabled.
    d->flags = 0;
    d->lastFocused = 0;
    UpdateApplyButton(w);
    CenterOverOwner(dialog);
    return true;
}

// --- closing ---

void Restore(MovieWindowState* w) {
    EndRowDrag(&w->drag);
    DetachCompletionPopup(&w->popup);
    Unsubclass(w, IDC_ADDITEM_SUPPLEMENT, &w->supplementProc);
    Unsubclass(w, IDC_ADDITEM_PERSONAL_INFO, &w->infoProc);
    Unsubclass(w, IDC_ADDITEM_STAFF_LIST, &w->listProc);
    RemovePropA(w->dialog, kStateProperty);
}

// The one way the dialog ends. The result becomes the return value of RunMovieDialog, where 0
// stands for nothing stored.
void Close(MovieWindowState* w, uint32_t result) {
    if (w->closed) return;
    // Set before the steps below, which may cause further messages; a nested Close then returns at
    // once.
    w->closed = true;
    uint8_t widths[5];
    // The widths are read while the list still exists, and handed to the core before the window's
    // parts are taken down.
    ReadStaffColumnWidths(w->staffList, widths);
    CloseMovieDialog(w->d, widths);
    Restore(w);
    EndDialog(w->dialog, static_cast<INT_PTR>(result));
}

// --- focus ---

void OnFocusGained(MovieWindowState* w, int control) {
    MovieDialog* d = w->d;
    int from = w->focusNow;
    w->focusNow = control;
    ReadControls(w);
    HWND window = Item(w, control);
    bool imeOpen = control == IDC_ADDITEM_VIEWING_DATE && Ime.isOpen(window);
    FocusAction a = MovieFocusGained(d, control, from, imeOpen);
    if (a.closeIme) Ime.setOpen(window, false);
    if (a.moveTo) {
        HWND to = Item(w, a.moveTo);
        // the list view tells of its focus in NM_SETFOCUS before it has finished taking it: a
        // move made inside the notification leaves it believing it still has the focus, and
        // the next time it gets the focus it tells nothing
        if (control == IDC_ADDITEM_STAFF_LIST)
            PostMessageA(w->dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(to), TRUE);
        else
            SendMessageA(w->dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(to), TRUE);
        return;
    }
    if (a.setText) {
        OwnTexts own(d);
        SendMessageA(window, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(a.text));
    }
    if (a.selectAll || a.caretIntoView || a.setText) {
        // after the dialog manager, which selects the whole text of an edit it tabs into
        LPARAM mode = a.selectAll ? kCaretSelectAll : kCaretDeselect;
        SendMessageA(w->dialog, kCaretMessage, static_cast<WPARAM>(control), mode);
        PostMessageA(w->dialog, kCaretMessage, static_cast<WPARAM>(control), mode);
    }
}

void SetCaret(MovieWindowState* w, int control, LPARAM mode) {
    HWND window = Item(w, control);
    // The posted message may arrive after the focus has moved on; the control is then left as it
    // is.
    if (!window || GetFocus() != window) return;
    if (mode == kCaretSelectAll) {
        SendMessageA(window, EM_SETSEL, 0, -1);
    } else {
        DWORD end = 0;
        SendMessageA(window, EM_GETSEL, 0, reinterpret_cast<LPARAM>(&end));
        // Collapses the selection to its end: characters 2 to 7 selected become a caret at 7,
        // which is then scrolled into view.
        SendMessageA(window, EM_SETSEL, end, end);
        SendMessageA(window, EM_SCROLLCARET, 0, 0);
    }
}

// --- the staff list ---

void OnListNotify(MovieWindowState* w, NMHDR* n) {
    MovieDialog* d = w->d;
    switch (n->code) {
    case NM_SETFOCUS:
        // the list's focus counts as a command of the dialog's own
        if (CompletionPopupCommand(&w->popup, IDC_ADDITEM_STAFF_LIST, 0)) return;
        OnFocusGained(w, IDC_ADDITEM_STAFF_LIST);
        break;
    case LVN_ITEMCHANGED: {
        // the list's own reports while the dialog refills it are not the user's (and the
        // fields then hold what the core put there, not yet in the controls)
        auto* c = reinterpret_cast<NMLISTVIEW*>(n);
        const UINT both = LVIS_SELECTED | LVIS_FOCUSED;
        if (d->lastFocused != IDC_ADDITEM_STAFF_LIST || (d->flags & kMovieRowOperation)) break;
        // An index of -1 reports a change for all items at once, which names no row to select.
        if (c->iItem < 0 || !(c->uChanged & LVIF_STATE)) break;
        // Acts on the moment a row becomes both selected and focused. A change from focused to
        // focused and selected passes; a row that loses either state, or had both already, does
        // not. One move of the selection reports several such changes, and this picks the final
        // one.
        if ((c->uNewState & both) != both || (c->uOldState & both) == both) break;
        CarryOut(w, SelectStaffRow(d, c->iItem));
        break;
    }
    case NM_CLICK: {
        auto* c = reinterpret_cast<NMITEMACTIVATE*>(n);
        // A click on the row that is already selected changes no state and so raises no
        // LVN_ITEMCHANGED; this case hands the row to the core again. A click beside the rows has
        // index -1.
        if (d->lastFocused != IDC_ADDITEM_STAFF_LIST || (d->flags & kMovieRowOperation) || c->iItem < 0) break;
        CarryOut(w, SelectStaffRow(d, c->iItem));
        break;
    }
    case LVN_BEGINDRAG: {
        auto* c = reinterpret_cast<NMLISTVIEW*>(n);
        if (BeginStaffDrag(d, c->iItem, GetFocus() == w->staffList)) BeginRowDrag(&w->drag, w->staffList, c->iItem, c->ptAction);
        break;
    }
    case NM_RCLICK: {
        if (d->flags & kMovieDragging) break;
        POINT at;
        GetCursorPos(&at);
        ScreenToClient(w->staffList, &at);
        // A point that is on no staff row reaches the core as -1. The menu is then placed by the
        // core's selected row, not by this index.
        int row = StaffRowAtPoint(w->staffList, at);
        // the menu's one entry comes to the dialog as command 40017
        if (StaffContextMenu(d, row < d->staff.count ? row : -1))
            TrackListItemMenu(w->staffList, d->staff.selected, "削除(&D)", IDM_ADDITEM_DELETE_STAFF);
        break;
    }
    }
}

// A drag ends with the drop, a right button press, a lost capture or any command.
bool StopDragging(MovieWindowState* w) {
    bool was = EndStaffDrag(w->d);
    EndRowDrag(&w->drag);
    return was;
}

LRESULT CALLBACK StaffListProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* w = static_cast<MovieWindowState*>(GetPropA(list, kStateProperty));
    if (!w || !w->listProc) return DefWindowProcW(list, message, wParam, lParam);
    WNDPROC previous = w->listProc;
    MovieDialog* d = w->d;
    bool dragging = (d->flags & kMovieDragging) != 0;
    POINT at = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    switch (message) {
    case WM_KEYDOWN:
        if (wParam == VK_DELETE) {
            SendMessageA(w->dialog, WM_COMMAND, IDM_ADDITEM_DELETE_STAFF, 0);
            return 0;
        }
        if ((wParam == VK_UP || wParam == VK_DOWN) && ShiftHeld()) {
            int from = d->staff.selected;
            if (from >= 0) {
                ReadControls(w);
                CarryOut(w, MoveStaffRow(d, from, wParam == VK_UP ? from - 1 : from + 1));
            }
            return 0;
        }
        break;
    case WM_MOUSEMOVE:
        if (dragging) {
            MoveRowDrag(&w->drag, at);
            return 0;
        }
        break;
    case WM_LBUTTONUP:
        if (dragging) {
            int row = StaffRowAtPoint(list, at);
            ReadControls(w);
            StaffOutcome o = DropStaffRow(d, row);
            EndRowDrag(&w->drag);
            CarryOut(w, o);
            return 0;
        }
        break;
    case WM_RBUTTONDOWN:
        if (dragging) {
            StopDragging(w);
            return 0;
        }
        break;
    case WM_CAPTURECHANGED:
        if (dragging && reinterpret_cast<HWND>(lParam) != list) StopDragging(w);
        break;
    }
    return CallWindowProcW(previous, list, message, wParam, lParam);
}

// --- the information boxes ---

LRESULT CALLBACK BoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* w = static_cast<MovieWindowState*>(GetPropA(box, kStateProperty));
    WNDPROC previous = !w ? nullptr : GetDlgCtrlID(box) == IDC_ADDITEM_SUPPLEMENT ? w->supplementProc : w->infoProc;
    if (!previous) return DefWindowProcW(box, message, wParam, lParam);
    bool ctrl = GetKeyState(VK_CONTROL) < 0;
    switch (message) {
    case WM_KEYDOWN:
        if (wParam == VK_RETURN && ShiftHeld()) {
            // Shift+Enter is OK from the button; a plain Enter is a line break
            HWND ok = Item(w, IDOK);
            SendMessageA(w->dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(ok), TRUE);
            SendMessageA(w->dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(ok));
            return 0;
        }
        if (wParam == VK_TAB && ctrl) return 0;
        break;
    case WM_CHAR:
        if ((wParam == '\r' || wParam == '\n') && ShiftHeld()) return 0;
        if (wParam == '\t' && ctrl) return 0;
        break;
    }
    return CallWindowProcW(previous, box, message, wParam, lParam);
}

// --- commands ---

void OnApplyStaff(MovieWindowState* w) {
    ReadControls(w);
    CarryOut(w, ApplyStaffFields(w->d));
}

void OnOk(MovieWindowState* w) {
    // The OK command counts as the apply button while that button has the focus: the staff fields
    // are applied and the movie is not stored.
    if (GetFocus() == Item(w, IDC_ADDITEM_APPLY_STAFF)) {
        OnApplyStaff(w);
        return;
    }
    ReadControls(w);
    MovieOkResult r = MovieDialogOk(w->d, w->d->lastFocused == IDOK || ShiftHeld());
    switch (r.outcome) {
    case kOkClose:
    case kOkNoMemory: Close(w, 0); break;
    case kOkIgnored: break;
    case kOkStaffApplied: CarryOut(w, r.staff); break;
    case kOkRefused: ShowCheckResult(w->dialog, r.verdict); break;
    // The length the store answered with travels through EndDialog to the caller of
    // RunMovieDialog.
    case kOkStored: Close(w, r.length); break;
    case kOkFailed:
        // the store has said what failed; the fields keep what the user typed
        break;
    }
}

void OnBrowseImage(MovieWindowState* w) {
    MovieDialog* d = w->d;
    char path[260] = "";
    if (!FileDialog(path, kFileDialogOpen | kFileDialogImageFolder, "画像ファイルの指定", "jpg/jpeg\0*.jpg;*.jpeg\0")) {
        // the file dialog gives the focus to the main window's pane; the user is here
        SetFocus(Item(w, IDC_ADDITEM_BROWSE_IMAGE));
        return;
    }
    // Read after the file dialog and before BrowsedImage, whose result in form.imageName would
    // otherwise be overwritten by the old text of the control.
    ReadControls(w);
    CheckResult r = BrowsedImage(d, path);
    if (!r.Accepted()) {
        ShowCheckResult(w->dialog, r);
        return;
    }
    OwnTexts own(d);
    SetDlgItemTextA(w->dialog, IDC_ADDITEM_IMAGE, d->form.imageName);
}

// A text or selection change of a movie or staff field, acted on only when the field is the
// one focused last.
void OnEdited(MovieWindowState* w, int id, int code) {
    MovieDialog* d = w->d;
    if (id != d->lastFocused) return;
    HWND control = Item(w, id);
    if (code == CBN_SELCHANGE) {
        int index = static_cast<int>(SendMessageA(control, CB_GETCURSEL, 0, 0));
        if (id == IDC_ADDITEM_COUNTRY && index >= 0) {
            int now = CountrySelected(d, index);
            // The core may answer with another entry than the one picked; the list is then set to
            // that one, and its text is used below.
            if (now != index) SendMessageA(control, CB_SETCURSEL, static_cast<WPARAM>(now), 0);
            index = now;
        }
        ReadControls(w);
        // the edit part of the combo takes the item's text only after this notification
        char text[kCountryRoom] = "";
        if (index >= 0 && SendMessageA(control, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0) < static_cast<LRESULT>(sizeof text))
            SendMessageA(control, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
        MovieForm& f = d->form;
        // OnCommand passes CBN_SELCHANGE for combo boxes alone, so what remains after the four
        // movie fields is the staff type. The picked text replaces what ReadControls has just
        // read, because the control still held its earlier text.
        char* field = id == IDC_ADDITEM_YEAR ? f.year : id == IDC_ADDITEM_COUNTRY ? f.country
                    : id == IDC_ADDITEM_GENRE1 ? f.genre1 : id == IDC_ADDITEM_GENRE2 ? f.genre2 : f.staff.type;
        // The size of genre1 is used for genre2 as well, so the two fields have to keep the same
        // size.
        size_t room = id == IDC_ADDITEM_YEAR ? sizeof f.year : id == IDC_ADDITEM_COUNTRY ? sizeof f.country
                    : id == IDC_ADDITEM_STAFF_TYPE ? sizeof f.staff.type : sizeof f.genre1;
        lstrcpynA(field, text, static_cast<int>(room));
    } else {
        ReadControls(w);
    }
    // Runs after ReadControls, so that the popup gets the reading as it is now typed.
    if (id == IDC_ADDITEM_STAFF_READING) CompletionPopupTextChanged(&w->popup, d->form.staff.reading);
    MovieControlEdited(d, id);
    UpdateApplyButton(w);
}

void OnCommand(MovieWindowState* w, int id, int code, HWND control) {
    MovieDialog* d = w->d;
    if (w->closed) return;
    if ((d->flags & kMovieDragging) && StopDragging(w) && id == IDCANCEL) return;
    if (CompletionPopupCommand(&w->popup, id, code)) return;

    const ControlRow* row = RowOf(id);
    if (row && IsFocusNotice(row->kind, code)) {
        OnFocusGained(w, id);
        return;
    }
    switch (id) {
    case IDOK:
        if (code == BN_CLICKED) OnOk(w);
        return;
    case IDCANCEL:
        if (code == BN_CLICKED) {
            ReadControls(w);
            if (CancelMovieDialog(d)) Close(w, 0);
        }
        return;
    case IDM_ADDITEM_DELETE_STAFF:
        if (!control) {
            ReadControls(w);
            CarryOut(w, DeleteStaffRow(d));
        }
        return;
    case IDC_ADDITEM_VIEWING_DATE:
        if (code == EN_KILLFOCUS) {
            if (ViewingDateFocusLost(d)) Ime.setOpen(Item(w, id), true);
            return;
        }
        break;
    case IDC_ADDITEM_TITLE:
    case IDC_ADDITEM_STAFF_NAME:
        if (code == EN_KILLFOCUS && id == d->lastFocused) {
            // a title or name in kanji left with its reading empty: the derived reading
            ReadControls(w);
            int reading = MovieFocusLost(d, id);
            if (reading) {
                OwnTexts own(d);
                SetDlgItemTextA(w->dialog, reading,
                                reading == IDC_ADDITEM_READING ? d->form.reading : d->form.staff.reading);
                UpdateApplyButton(w);
            }
            return;
        }
        break;
    }
    if (!row) return;
    switch (row->kind) {
    case kButton:
        if (code != BN_CLICKED || id != d->lastFocused) return;
        if (id == IDC_ADDITEM_APPLY_STAFF) OnApplyStaff(w);
        if (id == IDC_ADDITEM_CLEAR_STAFF) {
            ReadControls(w);
            CarryOut(w, ClearStaffFields(d));
        }
        if (id == IDC_ADDITEM_BROWSE_IMAGE) OnBrowseImage(w);
        return;
    case kEdit:
        if (code == EN_CHANGE) OnEdited(w, id, code);
        return;
    case kCombo:
        if (code == CBN_EDITCHANGE || code == CBN_SELCHANGE) OnEdited(w, id, code);
        if (code == CBN_SELENDOK && id == IDC_ADDITEM_STAFF_TYPE && id == d->lastFocused) {
            int next = StaffTypeConfirmed(d);
            // once the drop-down has closed
            if (next) PostMessageA(w->dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(Item(w, next)), TRUE);
        }
        return;
    case kList:
        return;
    }
}

INT_PTR CALLBACK MovieDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        auto* w = reinterpret_cast<MovieWindowState*>(lParam);
        w->dialog = dialog;
        // The state is stored before OnInit because filling the controls already sends
        // notifications to this procedure.
        SetDialogState(dialog, w);
        if (!OnInit(w)) Close(w, 0);
        return TRUE;
    }
    auto* w = DialogState<MovieWindowState>(dialog);
    if (!w) return FALSE;
    switch (message) {
    case WM_COMMAND:
        OnCommand(w, LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
        return TRUE;
    case WM_NOTIFY: {
        auto* n = reinterpret_cast<NMHDR*>(lParam);
        if (n->idFrom == IDC_ADDITEM_STAFF_LIST && !w->closed) OnListNotify(w, n);
        return TRUE;
    }
    case kCaretMessage:
        SetCaret(w, static_cast<int>(wParam), lParam);
        return TRUE;
    case WM_DESTROY:
        // Covers a window destroyed without Close; after Close, Restore finds the controls already
        // restored.
        Restore(w);
        break;
    }
    return FALSE;
}

}  // namespace

uint32_t RunMovieDialog(Handle movie) {
    MovieWindowState w;
    w.d = new (std::nothrow) MovieDialog;
    if (!w.d) {
        ShowMessage(85);
        return 0;
    }
    uint32_t length = 0;
    // The core answers 0 when the form is ready; with any other answer no window is shown and 0 is
    // returned.
    if (OpenMovieDialog(w.d, movie) == 0) {
        INT_PTR end = RunModalDialog("ADD_ITEM", MovieDialogProc, reinterpret_cast<LPARAM>(&w));
        // A negative or zero end, from a cancelled dialog or one that could not be run, becomes
        // length 0.
        length = end > 0 ? static_cast<uint32_t>(end) : 0;
    }
    delete w.d;
    return length;
}

}  // namespace kv
