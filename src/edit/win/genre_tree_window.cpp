// The genre tree window: the tree view filled from the core's items, selection, expanding,
// renaming, dragging genres within the tree and movies onto it, and the refresh after the
// store's changes.
#include "edit/win/genre_tree_window.h"

#include <commctrl.h>

#include <new>

#include "base/profile.h"
#include "base/win/saved_windows.h"
#include "base/win/shell_state.h"
#include "browse/title_index.h"
#include "edit/genre_tree.h"
#include "edit/resource_ids.h"
#include "resources/resource.h"
#include "store/changes.h"
#include "store/file.h"
#include "store/model.h"
#include "store/status.h"

namespace kv {


namespace {

// Posted to the window: rebuild the tree once the command that changed the model has ended.
constexpr UINT kRebuildMessage = WM_APP + 1;

// Width in pixels of one image in the TREEIMG strip; ImageList_LoadImageA derives the number of
// images from the bitmap's width divided by it.
constexpr int kTreeImageSize = 7;
// White pixels of the strip become transparent, both in the tree and in the picture dragged with a
// movie.
constexpr COLORREF kTreeImageMask = RGB(0xFF, 0xFF, 0xFF);

// What the window keeps while it is open (through DWLP_USER, freed at WM_NCDESTROY).
struct TreeWindowState {
    HWND tree = nullptr;
    HIMAGELIST images = nullptr;
    GenreTree items;
    // Parallel to `items`: handles[i] is the tree view's item for items.items[i], valid for i <
    // items.count. Each Rebuild deletes the old tree items, so an HTREEITEM must not be kept
    // across one; keep the item's value instead.
    HTREEITEM handles[kMaxGenreTreeItems] = {};
    bool rebuilding = false;     // selection and expansion notifications are ignored
    // A kRebuildMessage is on its way, so further changes need not post another.
    bool rebuildPosted = false;
    bool labelEditing = false;
    uint32_t editValue = 0;      // the item whose name is being edited
    bool genreDrag = false;
    // The genre being dragged. EndDrag leaves this and dragMovie as they are, so that the drop can
    // still be carried out after the drag has ended.
    HTREEITEM dragItem = nullptr;
    // Owned by the drag in progress, of either kind; EndDrag destroys it.
    HIMAGELIST dragImage = nullptr;
    bool movieDrag = false;
    Handle dragMovie = kNull;
    HWND dragList = nullptr;     // the list the movie is dragged from (it has the capture)
};

HWND TreeWindow() { return Pane(kGenreTreePane).window; }

// Null until WM_INITDIALOG has stored the state and again after WM_NCDESTROY has cleared it, so
// callers must test the result.
TreeWindowState* StateOf(HWND window) {
    return window ? reinterpret_cast<TreeWindowState*>(GetWindowLongPtrA(window, DWLP_USER)) : nullptr;
}

TreeWindowState* OpenState() { return StateOf(TreeWindow()); }

bool CatalogueLoaded() { return Shell.catalogueLoaded && Catalogue.handle != kNoFile; }

// Gets from a tree view item back to the model: Rebuild stored the core's value in lParam. A null
// or unknown item gives 0.
uint32_t ValueOf(HWND tree, HTREEITEM item) {
    TVITEMA tv{};
    tv.mask = TVIF_PARAM | TVIF_HANDLE;
    tv.hItem = item;
    if (!item || !TreeView_GetItem(tree, &tv)) return 0;
    return static_cast<uint32_t>(tv.lParam);
}

int IndexOf(const TreeWindowState& s, HTREEITEM item) {
    for (int i = 0; i < s.items.count; ++i) {
        if (s.handles[i] == item) return i;
    }
    return -1;
}

void Call(void (*hook)()) {
    if (hook) hook();
}

// Refills the tree view from the model. The filter is kept while its item exists; when it has
// gone the title index is shown without it.
void Rebuild(TreeWindowState* s) {
    // Cleared first, so that a change announced from now on can post a new rebuild.
    s->rebuildPosted = false;
    if (!s->tree) return;
    BuildGenreTree(GenreFilter, ProfileEnv.genreTreeCollapse, &s->items);
    // Deleting and selecting items makes the tree view send TVN_SELCHANGED. Without this flag
    // OnTreeNotify would take that for the user's choice, overwrite GenreFilter and refill the
    // title index in the middle of the rebuild.
    s->rebuilding = true;
    SendMessageA(s->tree, WM_SETREDRAW, FALSE, 0);
    TreeView_DeleteAllItems(s->tree);
    HTREEITEM root = nullptr, level1 = nullptr;
    for (int i = 0; i < s->items.count; ++i) {
        const GenreTreeItem& item = s->items.items[i];
        TVINSERTSTRUCTA ins{};
        // The core lists a parent before its children, and the latest item of levels 0 and 1 is
        // remembered. With levels 0, 1, 2, 2, 1 the two level 2 items go under the first level 1
        // item, and the last item goes under the root.
        ins.hParent = item.level == 0 ? TVI_ROOT : item.level == 1 ? root : level1;
        ins.hInsertAfter = TVI_LAST;
        // The image indexes stay 0 from the zeroed structure, so the items share the strip's first
        // image, selected or not.
        ins.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
        ins.item.pszText = const_cast<char*>(item.text);
        ins.item.lParam = static_cast<LPARAM>(item.value);
        HTREEITEM h = reinterpret_cast<HTREEITEM>(
            SendMessageA(s->tree, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&ins)));
        s->handles[i] = h;
        if (item.level == 0) root = h;
        if (item.level == 1) level1 = h;
    }
    // once every item is in: an item opens only when it has children
    for (int i = 0; i < s->items.count; ++i) {
        if (s->items.items[i].expand) TreeView_Expand(s->tree, s->handles[i], TVE_EXPAND);
    }
    if (s->items.count > 0) TreeView_SelectItem(s->tree, s->handles[s->items.selected]);
    // BuildGenreTree may have dropped the filter, so its answer becomes the filter in force before
    // the hooks below run, because they work from it.
    GenreFilter = s->items.filter;
    SendMessageA(s->tree, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(s->tree, nullptr, TRUE);
    s->rebuilding = false;
    // Done last, with the tree complete and notifications heeded again, because the hooks reach
    // into other windows.
    if (s->items.filterCleared) {
        Call(EditWindow.refillTitleIndex);
        Call(EditWindow.updateIndexCaption);
    }
}

// Several changes within one command lead to a single rebuild: the first posts the message, the
// rest find the flag set until Rebuild clears it.
void PostRebuild(TreeWindowState* s, HWND window) {
    if (s->rebuildPosted) return;
    s->rebuildPosted = true;
    PostMessageA(window, kRebuildMessage, 0, 0);
}

// The store announces every change of movies; a rebuild follows when the command has ended.
void OnStoreChange(StoreChange, Handle, Handle) {
    HWND window = TreeWindow();
    if (TreeWindowState* s = StateOf(window)) PostRebuild(s, window);
}

// Posted, not sent, so that the handler now running returns before the main window starts to
// close.
void CloseProgramAfterFailure() {
    if (Shell.main) PostMessageA(Shell.main, WM_CLOSE, 0, 0);
}

// --- renaming ---

void StartRename(TreeWindowState* s) {
    if (s->labelEditing || s->genreDrag || s->movieDrag) return;
    HTREEITEM item = TreeView_GetSelection(s->tree);
    if (item && CanRenameGenreItem(ValueOf(s->tree, item))) {
        // TreeView_EditLabel needs the focus on the tree; the command can come from the menu or
        // from another window.
        SetFocus(s->tree);
        TreeView_EditLabel(s->tree, item);
    }
}

// TVN_BEGINLABELEDIT: true refuses the edit.
bool BeginLabelEdit(TreeWindowState* s, HTREEITEM item) {
    uint32_t value = ValueOf(s->tree, item);
    // Also refuses edits the tree view starts by itself, for example after a second click on a
    // label, which do not pass through StartRename.
    if (s->labelEditing || !CanRenameGenreItem(value)) return true;
    s->labelEditing = true;
    s->editValue = value;
    // The edit control already exists during TVN_BEGINLABELEDIT. It holds the item's text with the
    // counts, so it is refilled with the bare name, fully selected for overtyping.
    if (HWND edit = TreeView_GetEditControl(s->tree)) {
        SendMessageA(edit, EM_LIMITTEXT, kMaxDefinitionName, 0);
        SetWindowTextA(edit, GenreItemName(value));
        SendMessageA(edit, EM_SETSEL, 0, -1);
    }
    return false;
}

// A cancelled edit comes with a null text and reaches RenameGenre as an empty string. Every result
// but kRenameFailed leads to the rebuild and the hooks.
void EndLabelEdit(TreeWindowState* s, HWND window, const char* text) {
    if (!s->labelEditing) return;
    s->labelEditing = false;
    RenameResult result = RenameGenre(s->editValue, text ? text : "");
    if (result == kRenameFailed) {
        CloseProgramAfterFailure();
        return;
    }
    // the item keeps its old text (with the counts) until the rebuild writes the new one
    PostRebuild(s, window);
    Call(EditWindow.updateIndexCaption);
    Call(EditWindow.layOutMovie);
}

// --- moving genres ---

void CarryOutMove(TreeWindowState* s, uint32_t source, uint32_t target) {
    // MoveGenre works on a copy of the filter, which is taken over only after kMoveDone; the other
    // results leave the filter in force untouched.
    uint16_t filter = GenreFilter;
    switch (MoveGenre(source, target, &filter)) {
    case kMoveNothing: return;
    case kMoveFailed: CloseProgramAfterFailure(); return;
    case kMoveDone: break;
    }
    // Must precede Rebuild, which hands GenreFilter to BuildGenreTree and selects the item that
    // comes back.
    GenreFilter = filter;
    Rebuild(s);
    Call(EditWindow.refillTitleIndex);
}

// The keyboard's way to move a genre: the neighbour in the given direction (-1 up, 1 down) is
// treated like a drop target. A negative index means there is nothing to move or nowhere to go.
void MoveSelectedBy(TreeWindowState* s, int direction) {
    int item = IndexOf(*s, TreeView_GetSelection(s->tree));
    if (item < 0) return;
    int target = GenreSiblingTarget(s->items, item, direction);
    if (target < 0) return;
    CarryOutMove(s, s->items.items[item].value, s->items.items[target].value);
}

// The tree item under a point of the tree's client area, or null.
HTREEITEM ItemAt(HWND tree, POINT at) {
    TVHITTESTINFO hit{};
    hit.pt = at;
    HTREEITEM item = TreeView_HitTest(tree, &hit);
    // TVHT_ONITEM covers the icon and the label; the indent and the space right of the label count
    // as no item.
    return (hit.flags & TVHT_ONITEM) ? item : nullptr;
}

// While dragging: the item under the pointer is the drop target; above or below the tree it
// scrolls by one item. `at` is in the tree's client coordinates.
void TrackDropTarget(HWND tree, POINT at) {
    RECT client;
    GetClientRect(tree, &client);
    // The drag image is drawn straight onto the screen. It is hidden while the tree scrolls and
    // moves its highlight, otherwise traces of it would remain.
    ImageList_DragShowNolock(FALSE);
    // Scrolling happens once per mouse move, not by a timer. In a tree 200 pixels high, y = -1
    // scrolls up, y = 200 scrolls down, and y = 199 still counts as inside.
    if (at.y < 0) {
        SendMessageA(tree, WM_VSCROLL, SB_LINEUP, 0);
    } else if (at.y >= client.bottom) {
        SendMessageA(tree, WM_VSCROLL, SB_LINEDOWN, 0);
    }
    bool inside = at.x >= 0 && at.x < client.right && at.y >= 0 && at.y < client.bottom;
    TreeView_SelectDropTarget(tree, inside ? ItemAt(tree, at) : nullptr);
    ImageList_DragShowNolock(TRUE);
}

// Ends a drag of either kind; returns the drop target (null when the release was elsewhere
// or the drag was cancelled).
HTREEITEM EndDrag(TreeWindowState* s, bool drop) {
    // Read before the highlight is cleared below: the highlighted item is the sole record of the
    // drop target.
    HTREEITEM target = drop ? TreeView_GetDropHilight(s->tree) : nullptr;
    // Must name the window given to ImageList_DragEnter: the tree for a genre, null (the whole
    // screen) for a movie. So genreDrag may be reset only after this.
    ImageList_DragLeave(s->genreDrag ? s->tree : nullptr);
    ImageList_EndDrag();
    if (s->dragImage) ImageList_Destroy(s->dragImage);
    s->dragImage = nullptr;
    TreeView_SelectDropTarget(s->tree, nullptr);
    s->genreDrag = false;
    s->movieDrag = false;
    // ReleaseCapture sends WM_CAPTURECHANGED, whose handlers end a running drag. Both flags are
    // already false by now, so EndDrag is not entered a second time.
    if (GetCapture()) ReleaseCapture();
    return target;
}

void BeginGenreDrag(TreeWindowState* s, HWND window, const NMTREEVIEWA* nm) {
    if (s->labelEditing || s->genreDrag || s->movieDrag) return;
    if (!CanDragGenreItem(static_cast<uint32_t>(nm->itemNew.lParam))) return;
    // Null when the tree has no image list, in which case no drag starts. The new image list
    // belongs to the caller, here to the state until EndDrag.
    s->dragImage = TreeView_CreateDragImage(s->tree, nm->itemNew.hItem);
    if (!s->dragImage) return;
    s->dragItem = nm->itemNew.hItem;
    s->genreDrag = true;
    ImageList_BeginDrag(s->dragImage, 0, 0, 0);
    ImageList_DragEnter(s->tree, nm->ptDrag.x, nm->ptDrag.y);
    // The dialog takes the capture, not the tree, so the mouse messages of the drag arrive in
    // GenreTreeProc.
    SetCapture(window);
}

// The mouse while a genre is dragged (the window has the capture; `at` in its client area).
void GenreDragMouse(TreeWindowState* s, HWND window, UINT message, POINT at) {
    MapWindowPoints(window, s->tree, &at, 1);
    switch (message) {
    case WM_MOUSEMOVE:
        ImageList_DragMove(at.x, at.y);
        TrackDropTarget(s->tree, at);
        return;
    case WM_LBUTTONUP: {
        RECT client;
        GetClientRect(s->tree, &client);
        // The pointer may have left the tree since the last highlight, so the release point itself
        // decides whether this is a drop.
        bool inside = PtInRect(&client, at) != 0;
        HTREEITEM source = s->dragItem;
        HTREEITEM target = EndDrag(s, inside);
        if (target) CarryOutMove(s, ValueOf(s->tree, source), ValueOf(s->tree, target));
        return;
    }
    case WM_RBUTTONDOWN:
        EndDrag(s, false);
        return;
    }
}

// --- the window ---

void OnTreeNotify(TreeWindowState* s, HWND window, NMHDR* nm, LRESULT* result) {
    switch (nm->code) {
    case TVN_SELCHANGEDA: {
        if (s->rebuilding) return;
        // The filter is set before the hooks, because refilling the title index uses the filter in
        // force.
        GenreFilter = GenreItemFilter(static_cast<uint32_t>(reinterpret_cast<NMTREEVIEWA*>(nm)->itemNew.lParam));
        Call(EditWindow.refillTitleIndex);
        Call(EditWindow.updateIndexCaption);
        return;
    }
    case TVN_ITEMEXPANDEDA: {
        if (s->rebuilding) return;
        auto* tv = reinterpret_cast<NMTREEVIEWA*>(nm);
        // What the user opens and closes is kept in the profile's mask, which Rebuild gives back
        // to BuildGenreTree; the folding thus survives rebuilds.
        ProfileEnv.genreTreeCollapse = CollapseMaskAfter(
            ProfileEnv.genreTreeCollapse, static_cast<uint32_t>(tv->itemNew.lParam), (tv->action & TVE_EXPAND) != 0);
        return;
    }
    case TVN_BEGINLABELEDITA:
        *result = BeginLabelEdit(s, reinterpret_cast<NMTVDISPINFOA*>(nm)->item.hItem) ? TRUE : FALSE;
        return;
    case TVN_ENDLABELEDITA:
        EndLabelEdit(s, window, reinterpret_cast<NMTVDISPINFOA*>(nm)->item.pszText);
        *result = FALSE;  // the rebuild writes the item's text
        return;
    case TVN_BEGINDRAGA:
        BeginGenreDrag(s, window, reinterpret_cast<NMTREEVIEWA*>(nm));
        return;
    }
}

// The context menu of the tree at a screen point (-1, -1 from the keyboard).
void TreeContextMenu(TreeWindowState* s, HWND window, int x, int y) {
    if (s->genreDrag || s->movieDrag || s->labelEditing) return;
    HTREEITEM item = nullptr;
    POINT at = {x, y};
    // From the keyboard the menu opens at the lower left corner of the selected item's text.
    // Without a selection, or with the item scrolled or folded out of sight, there is no rectangle
    // and no menu.
    if (x == -1 && y == -1) {
        item = TreeView_GetSelection(s->tree);
        RECT r;
        if (!item || !TreeView_GetItemRect(s->tree, item, &r, TRUE)) return;
        at = POINT{r.left, r.bottom};
        ClientToScreen(s->tree, &at);
    } else {
        POINT inTree = at;
        ScreenToClient(s->tree, &inTree);
        item = ItemAt(s->tree, inTree);
        if (!item) return;
        // StartRename works on the selection, so the item clicked must be selected first. This
        // also makes it the filter, through TVN_SELCHANGED.
        TreeView_SelectItem(s->tree, item);
    }
    if (!CanRenameGenreItem(ValueOf(s->tree, item))) return;
    HMENU menu = CreatePopupMenu();
    if (!menu) return;
    AppendMenuA(menu, MF_STRING, IDM_RENAME_GENRE, "ジャンル名の変更(&G)");
    // The choice comes back to the window as WM_COMMAND with IDM_RENAME_GENRE.
    TrackPopupMenu(menu, TPM_RIGHTBUTTON, at.x, at.y, 0, window, nullptr);
    DestroyMenu(menu);
}

// The tree's own keys: F2 renames, Shift+Up and Shift+Down move the selected genre.
LRESULT CALLBACK TreeControlProc(HWND tree, UINT message, WPARAM wParam, LPARAM lParam) {
    WNDPROC own = Pane(kGenreTreePane).savedProcedure;
    TreeWindowState* s = StateOf(GetParent(tree));
    // During a drag or a label edit the keys go on to the tree view's own procedure.
    if (s && message == WM_KEYDOWN && !s->genreDrag && !s->movieDrag && !s->labelEditing) {
        bool shift = GetKeyState(VK_SHIFT) < 0;
        if (wParam == VK_F2) {
            StartRename(s);
            return 0;
        }
        if (shift && (wParam == VK_UP || wParam == VK_DOWN)) {
            MoveSelectedBy(s, wParam == VK_UP ? -1 : 1);
            return 0;
        }
    }
    return own ? CallWindowProcA(own, tree, message, wParam, lParam) : DefWindowProcA(tree, message, wParam, lParam);
}

void RememberPlace(HWND window) {
    RECT r;
    if (!GetWindowRect(window, &r)) return;
    // Kept as left, top, width and height in screen coordinates: a window from (100, 50) to (300,
    // 450) is stored as 100, 50, 200, 400.
    ProfileEnv.genreTree = SavedRect{static_cast<int16_t>(r.left), static_cast<int16_t>(r.top),
                                     static_cast<int16_t>(r.right - r.left), static_cast<int16_t>(r.bottom - r.top)};
}

void FitTree(TreeWindowState* s, HWND window) {
    RECT client;
    GetClientRect(window, &client);
    if (s->tree) MoveWindow(s->tree, 0, 0, client.right, client.bottom, TRUE);
}

void InitTreeWindow(HWND window, TreeWindowState* s) {
    // Stored before anything else, because the calls below can send messages to the window, and
    // GenreTreeProc ignores them while there is no state.
    SetWindowLongPtrA(window, DWLP_USER, reinterpret_cast<LONG_PTR>(s));
    PaneRecord& pane = RegisterToolWindow(window, kGenreTreePane, IDC_TREE_TREE, kPaneDialog | kPaneNoInputWhileMemo, 0,
                                          &ProfileEnv.genreTree);
    s->tree = GetDlgItem(window, IDC_TREE_TREE);
    pane.list = s->tree;
    if (!s->tree) return;
    HINSTANCE instance = Shell.instance ? Shell.instance : GetModuleHandleA(nullptr);
    s->images = ImageList_LoadImageA(instance, "TREEIMG", kTreeImageSize, 0, kTreeImageMask, IMAGE_BITMAP, LR_CREATEDIBSECTION);
    if (s->images) TreeView_SetImageList(s->tree, s->images, TVSIL_NORMAL);
    int height = TreeView_GetItemHeight(s->tree);
    // Integer division: a height of 18 gives 15, which a tree view without TVS_NONEVENHEIGHT
    // rounds down to 14.
    if (height > 0) TreeView_SetItemHeight(s->tree, height * 6 / 7);
    // The previous procedure is kept in the pane record: TreeControlProc passes messages on to it,
    // and WM_DESTROY puts it back.
    pane.savedProcedure = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(s->tree, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(TreeControlProc)));
    FitTree(s, window);
    // without a saved place the window goes to the main window's top right, under the toolbar
    POINT fallback = {0, 0};
    if (Shell.main) {
        RECT client, own;
        GetClientRect(Shell.main, &client);
        GetWindowRect(window, &own);
        RECT bar = {0, 0, 0, 0};
        if (Shell.toolbarHolder) GetWindowRect(Shell.toolbarHolder, &bar);
        fallback = POINT{client.right - (own.right - own.left), (bar.bottom - bar.top) + (own.bottom - own.top)};
        ClientToScreen(Shell.main, &fallback);
    }
    PlaceAtSavedRect(window, ProfileEnv.genreTree, Shell.main ? &fallback : nullptr);
    RememberPlace(window);
}

// Esc, the close box and the catalogue's close: a drag or a label edit only ends; otherwise the
// window goes, the filter with it.
void CloseTreeWindow(TreeWindowState* s, HWND window) {
    if (s->genreDrag || s->movieDrag) {
        EndDrag(s, false);
        return;
    }
    if (s->labelEditing) {
        // TRUE cancels the edit; the tree view then sends TVN_ENDLABELEDIT with a null text, and
        // EndLabelEdit resets the flag.
        TreeView_EndEditLabelNow(s->tree, TRUE);
        return;
    }
    bool filtered = GenreFilter != 0;
    // closed with the catalogue, the window is to open again with the next one
    bool byUser = CatalogueLoaded();
    // WM_NCDESTROY deletes the state during this call, so `s` must not be touched afterwards.
    // Whatever is needed later is read above or comes from globals.
    DestroyWindow(window);
    GenreFilter = 0;
    // Otherwise the open flag stays set in the profile and the other windows are left alone.
    if (byUser && Model.movieCount > 0) {
        ProfileEnv.flags &= static_cast<uint16_t>(~kProfileGenreTreeOpen);
        if (filtered) {
            Call(EditWindow.refillTitleIndex);
            Call(EditWindow.updateIndexCaption);
        }
        Call(EditWindow.focusPanes);
    }
}

INT_PTR CALLBACK GenreTreeProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        InitTreeWindow(window, reinterpret_cast<TreeWindowState*>(lParam));
        // FALSE keeps the dialog manager from setting the focus itself.
        return FALSE;
    }
    TreeWindowState* s = StateOf(window);
    if (!s) return FALSE;
    switch (message) {
    case WM_NOTIFY: {
        auto* nm = reinterpret_cast<NMHDR*>(lParam);
        if (nm->idFrom != IDC_TREE_TREE) return FALSE;
        LRESULT result = 0;
        OnTreeNotify(s, window, nm, &result);
        // A dialog procedure's return value only says that the message was handled; the answer to
        // the notification, such as the refusal of a label edit, travels through DWLP_MSGRESULT.
        SetWindowLongPtrA(window, DWLP_MSGRESULT, result);
        return TRUE;
    }
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK:
            // Enter accepts the name being edited (FALSE means not cancelled). Without an edit it
            // does nothing, and the window stays open.
            if (s->labelEditing) TreeView_EndEditLabelNow(s->tree, FALSE);
            return TRUE;
        case IDCANCEL:
            CloseTreeWindow(s, window);
            return TRUE;
        case IDM_RENAME_GENRE:
            StartRename(s);
            return TRUE;
        }
        return FALSE;
    case WM_CONTEXTMENU:
        if (reinterpret_cast<HWND>(wParam) == s->tree)
            TreeContextMenu(s, window, static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        return TRUE;
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
        // The coordinates are signed: with the capture the pointer can be left of or above the
        // window, and 0xFFFB must be read as -5, not 65531.
        if (s->genreDrag) GenreDragMouse(s, window, message, POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
        return TRUE;
    case WM_CAPTURECHANGED:
        // Another window has taken the capture, so the button's release would not arrive here and
        // the drag has to end now.
        if (s->genreDrag && reinterpret_cast<HWND>(lParam) != window) EndDrag(s, false);
        return TRUE;
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) {
            if (s->labelEditing) TreeView_EndEditLabelNow(s->tree, TRUE);
        } else {
            Shell.activePane = &Pane(kGenreTreePane);
        }
        return FALSE;
    case WM_SIZE:
        FitTree(s, window);
        RememberPlace(window);
        return TRUE;
    case WM_MOVE:
        RememberPlace(window);
        return TRUE;
    case kRebuildMessage:
        Rebuild(s);
        return TRUE;
    case WM_DESTROY: {
        PaneRecord& pane = Pane(kGenreTreePane);
        if (s->tree && pane.savedProcedure)
            SetWindowLongPtrA(s->tree, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(pane.savedProcedure));
        // A tree view does not destroy its normal image list, so that falls to the window.
        if (s->images) ImageList_Destroy(s->images);
        // Moved to the title list before the record is emptied, so that the active pane does not
        // remain one without a window.
        if (Shell.activePane == &pane) Shell.activePane = &Pane(kTitleListPane);
        pane = PaneRecord();
        UnsubscribeStoreChanges(OnStoreChange);
        return TRUE;
    }
    case WM_NCDESTROY:
        // The last message of the window. The state lives until here because the child controls,
        // destroyed after WM_DESTROY, can still send notifications.
        SetWindowLongPtrA(window, DWLP_USER, 0);
        delete s;
        return FALSE;
    }
    return FALSE;
}

// --- dragging a movie from the title index ---

// The list's row under a point of the list's client area, or -1.
int RowAt(HWND list, POINT at) {
    LRESULT r = SendMessageA(list, LB_ITEMFROMPOINT, 0, MAKELPARAM(at.x, at.y));
    if (HIWORD(r)) return -1;  // outside the rows
    return static_cast<int>(LOWORD(r));
}

// True means the press is consumed, even when no drag follows because no movie is selected. False,
// for a press outside the rows, leaves the click to the list.
bool BeginMovieDrag(TreeWindowState* s, HWND list, POINT at) {
    int row = RowAt(list, at);
    if (row < 0) return false;
    // The list's own procedure does not see this press, so focus and selection are done by hand.
    // LB_SETCURSEL sends no LBN_SELCHANGE, hence the WM_COMMAND to the parent below.
    SetFocus(list);
    // a normal selection first: the list's owner displays the movie
    SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(row), 0);
    SendMessageA(GetParent(list), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list), LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
    // the title index keeps its selection in its own record, the tool windows' lists in their panes
    PaneRecord* pane = PaneOfWindow(list);
    Handle movie = (!pane || pane->slot == kTitleListPane) ? TitleRecord.selected : pane->selected;
    if (movie == kNull) return true;
    HINSTANCE instance = Shell.instance ? Shell.instance : GetModuleHandleA(nullptr);
    s->dragImage = ImageList_LoadImageA(instance, "TREEIMG", kTreeImageSize, 0, kTreeImageMask, IMAGE_BITMAP, LR_CREATEDIBSECTION);
    if (!s->dragImage) return true;
    s->movieDrag = true;
    s->dragMovie = movie;
    s->dragList = list;
    POINT screen = at;
    ClientToScreen(list, &screen);
    ImageList_BeginDrag(s->dragImage, 0, 0, 0);
    // Null makes the whole screen the drag area, in screen coordinates, since the pointer travels
    // from the list's window to the tree's.
    ImageList_DragEnter(nullptr, screen.x, screen.y);
    SetCapture(list);
    return true;
}

void DropMovie(TreeWindowState* s, uint32_t target) {
    Handle movie = s->dragMovie;
    switch (DropMovieOnGenre(movie, target)) {
    case kDropNothing: return;
    case kDropFailed: CloseProgramAfterFailure(); return;
    case kDropChanged: break;
    }
    Rebuild(s);
    // The refill would display the title index's own selection; the flag holds that back, and the
    // dropped movie is shown at the end instead.
    StatusWord |= kStatusSkipRefresh;
    Call(EditWindow.refillTitleIndex);
    StatusWord &= ~kStatusSkipRefresh;
    Call(EditWindow.updateIndexCaption);
    if (EditWindow.showMovie) EditWindow.showMovie(movie);
}

}  // namespace

void OnGenreTree(HWND, WPARAM, LPARAM) {
    if (TreeWindow() || !CatalogueLoaded() || !GenreTreeAvailable()) return;
    auto* s = new (std::nothrow) TreeWindowState();
    if (!s) return;
    // Creating the window may move the focus; it is put back below, so that opening the tree does
    // not interrupt work elsewhere.
    HWND focus = GetFocus();
    HINSTANCE instance = Shell.instance ? Shell.instance : GetModuleHandleA(nullptr);
    HWND window = CreateDialogParamA(instance, "TREE", Shell.main, GenreTreeProc, reinterpret_cast<LPARAM>(s));
    if (!window) {
        delete s;
        return;
    }
    // Paired with the unsubscription in WM_DESTROY, so the subscription lasts as long as the
    // window.
    SubscribeStoreChanges(OnStoreChange);
    ProfileEnv.flags |= kProfileGenreTreeOpen;
    // Filled while still hidden, so the window appears with its contents.
    Rebuild(s);
    ShowWindow(window, SW_SHOWNOACTIVATE);
    if (focus && IsWindow(focus)) SetFocus(focus);
}

void OnRenameGenre(HWND, WPARAM, LPARAM) {
    HWND window = TreeWindow();
    if (!window || InRecovery()) return;
    PostMessageA(window, WM_COMMAND, IDM_RENAME_GENRE, 0);
}

void ResetGenreTreeFilter() {
    // Works with the tree closed too. Only the caption hook is called; the title index is not
    // refilled here.
    GenreFilter = 0;
    if (TreeWindowState* s = OpenState()) {
        if (s->items.count > 0 && s->tree) {
            // Selecting the first item would otherwise count as the user's choice and refill the
            // title index.
            s->rebuilding = true;
            TreeView_SelectItem(s->tree, s->handles[0]);
            s->rebuilding = false;
        }
    }
    Call(EditWindow.updateIndexCaption);
}

// Called with a list's messages: true means consumed, with *result as the answer; false leaves the
// message to the list. Without a drag only a left press matters; during one, only the list that
// started it is heard.
bool OfferToGenreTreeDrag(HWND list, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    TreeWindowState* s = OpenState();
    if (!s || !list) return false;
    POINT at = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    if (!s->movieDrag) {
        if (message != WM_LBUTTONDOWN || InRecovery() || (StatusWord & kStatusMemoEditing) || s->genreDrag ||
            s->labelEditing)
            return false;
        if (!BeginMovieDrag(s, list, at)) return false;
        *result = 0;
        return true;
    }
    if (list != s->dragList) return false;
    POINT screen = at;
    ClientToScreen(list, &screen);
    // Two sets of coordinates are needed: the screen's for the drag image, and the tree's client
    // area for finding the drop target.
    POINT inTree = screen;
    ScreenToClient(s->tree, &inTree);
    switch (message) {
    case WM_MOUSEMOVE:
        ImageList_DragMove(screen.x, screen.y);
        TrackDropTarget(s->tree, inTree);
        break;
    case WM_LBUTTONUP: {
        RECT client;
        GetClientRect(s->tree, &client);
        // The point may lie within the tree's rectangle while another window covers it there;
        // WindowFromPoint rules out such a drop.
        bool inside = PtInRect(&client, inTree) != 0 && WindowFromPoint(screen) == s->tree;
        HTREEITEM target = EndDrag(s, inside);
        // EndDrag has already run, but dragMovie is still set, and DropMovie reads it.
        if (target) DropMovie(s, ValueOf(s->tree, target));
        break;
    }
    // Keys are swallowed during the drag, so the list's selection cannot move under it; Esc
    // cancels.
    case WM_KEYDOWN:
        if (wParam == VK_ESCAPE) EndDrag(s, false);
        break;
    case WM_RBUTTONDOWN:
        EndDrag(s, false);
        break;
    case WM_CAPTURECHANGED:
        EndDrag(s, false);
        // False, so that the list's own procedure also learns that the capture is gone.
        return false;
    default:
        return false;
    }
    *result = 0;
    return true;
}

}  // namespace kv
