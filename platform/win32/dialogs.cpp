// Dialogs built from the game's templates: an extended dialog template is
// written in memory and handed to the system's dialog manager, which sizes
// everything in dialog units of the template's font, presses the default
// button on Enter and cancels on Escape and the close box. The procedure
// hears about initialisation, commands, scrolling, activation, showing and
// painting. Modal dialogs run the system's modal loop, in which timer 1
// keeps arriving.
#include "platform/win32/win32_internal.h"

#include <algorithm>
#include <memory>

#include "platform/dib_decode.h"

using namespace Win32Internal;

namespace {

// Positions and sizes in the template are signed 16-bit words, so larger values are clamped to
// this instead of wrapping round.
constexpr int MaxDialogUnits = 32767;
// BuildTemplate and NewRecord both cut the list at this number, so the records match the controls
// that are really made.
constexpr size_t MaxControls = 255;
constexpr int DefaultFontPoints = 9;

struct ControlRecord {
    int Id;
    ControlKind Kind;
    bool Sorted;
};

// The layer's own copy of one tree view. Items and Texts grow together and nothing is taken out of
// them, so an item's number stays valid as long as its dialog.
struct TreeRecord {
    std::vector<HTREEITEM> Items;  // item n is Items[n - 1]
    std::vector<std::wstring> Texts;  // of item n, Texts[n - 1]
    // Each parent's children in their order (0: the top level), so that a
    // sorted insertion among thousands of siblings asks the control nothing.
    std::map<TreeItem, std::vector<TreeItem>> Children;
    // Made with the first image added. The tree view does not free its image list, so Forget does.
    HIMAGELIST Images = nullptr;
};

// The state of one dialog from before its window is made until Forget. Window stays null until
// WM_INITDIALOG arrives.
struct DialogRecord {
    DialogProcedure Procedure = nullptr;
    HWND Window = nullptr;
    std::vector<ControlRecord> Controls;
    std::map<int, TreeRecord> Trees;
    bool Modal = false;
    // Set by DestroyDialog. From then on FindRecord no longer finds the dialog, though a modal one
    // keeps its record until its loop has returned.
    bool Destroyed = false;
    // Set once a modal dialog has been told to end. Deliver then stays silent, so the procedure
    // hears nothing of the closing itself.
    bool Ended = false;
};

// The records are held by pointer, so their addresses stay put while other dialogs come and go,
// also when one dialog opens another.
std::map<DialogId, std::unique_ptr<DialogRecord>> Dialogs;
// Raised before use, so the first dialog is 1 and 0 is free to mean no dialog. Numbers are not
// used again after a dialog has gone.
DialogId LastDialogId = 0;
// The dialog whose Paint is being delivered, and where it draws.
DialogId PaintingDialog = 0;
// Valid only between BeginPaint and EndPaint; DrawDialogText draws nothing outside that time.
HDC PaintingTarget = nullptr;

// Every lookup by number goes through here, so a destroyed dialog looks the same to callers as one
// that never was.
DialogRecord* FindRecord(DialogId dialog)
{
    auto found = Dialogs.find(dialog);
    if (found == Dialogs.end() || found->second->Destroyed)
        return nullptr;
    return found->second.get();
}

// The pointer leads into the record's vector, which is filled once in NewRecord and not changed
// after that. It must not be kept past the dialog's end.
const ControlRecord* FindControl(DialogId dialog, int id)
{
    DialogRecord* record = FindRecord(dialog);
    if (!record)
        return nullptr;
    for (const ControlRecord& control : record->Controls)
        if (control.Id == id)
            return &control;
    return nullptr;
}

HWND ItemWindow(DialogId dialog, int id)
{
    DialogRecord* record = FindRecord(dialog);
    return record && record->Window ? GetDlgItem(record->Window, id) : nullptr;
}

// The one way to the game's procedure. The procedure may destroy its own dialog, which frees a
// modeless record at once, so a caller must not use a record pointer after this returns.
int Deliver(DialogId dialog, DialogMessageKind kind, int id = 0, int code = 0, int position = 0)
{
    DialogRecord* record = FindRecord(dialog);
    if (!record || record->Ended || !record->Procedure)
        return 0;
    return record->Procedure(dialog, DialogMessage{kind, id, code, position});
}

// ---------------------------------------------------------------------------
// The template in memory

class TemplateWriter {
public:
    void Word(uint16_t value) { Bytes.push_back(value); }
    void Double(uint32_t value)
    {
        // Low word first, which is how a 32-bit value lies in memory here.
        Word(uint16_t(value & 0xFFFF));
        Word(uint16_t(value >> 16));
    }
    void Short(int value) { Word(uint16_t(int16_t(std::clamp(value, -MaxDialogUnits, MaxDialogUnits)))); }
    void Text(const std::wstring& text)
    {
        for (wchar_t c : text)
            Word(uint16_t(c));
        Word(0);
    }
    void AlignToDouble()
    {
        // Each control's entry must start on a 4-byte boundary. After 33 words, or 66 bytes, one
        // empty word is added and the entry starts at byte 68; after 34 words nothing is added.
        if (Bytes.size() % 2)
            Word(0);
    }
    const void* Data() const { return Bytes.data(); }

private:
    std::vector<uint16_t> Bytes;  // words from the start, which is aligned
};

// The predefined classes by their ordinals, or a class name.
struct ClassOf {
    uint16_t Ordinal;
    const wchar_t* Name;
};

ClassOf ControlClass(ControlKind kind)
{
    switch (kind) {
    case ControlKind::Button:
    case ControlKind::DefaultButton:
    case ControlKind::GroupBox: return {0x0080, nullptr};
    case ControlKind::Edit: return {0x0081, nullptr};
    case ControlKind::Static:
    case ControlKind::Icon: return {0x0082, nullptr};
    case ControlKind::ListBox: return {0x0083, nullptr};
    case ControlKind::HorizontalScrollBar: return {0x0084, nullptr};
    case ControlKind::ComboBox: return {0x0085, nullptr};
    case ControlKind::TreeView: return {0, WC_TREEVIEWW};
    }
    return {0x0082, nullptr};
}

// Turns the contract's style bits into window styles. A bit that has no meaning for the kind at
// hand is ignored.
DWORD ControlStyle(const ControlTemplate& control)
{
    const unsigned style = control.Style;
    DWORD result = WS_CHILD;
    if (!(style & ControlHidden))
        result |= WS_VISIBLE;
    if (style & ControlDisabled)
        result |= WS_DISABLED;
    if (style & ControlBorder)
        result |= WS_BORDER;
    switch (control.Kind) {
    case ControlKind::Static:
        result |= (style & ControlCentered) ? SS_CENTER : SS_LEFTNOWORDWRAP;
        // Shows an ampersand as it stands; otherwise it would underline the next letter.
        result |= SS_NOPREFIX;
        if (style & ControlSunken)
            result |= SS_SUNKEN;
        break;
    case ControlKind::Edit:
        result |= WS_TABSTOP | ES_LEFT;
        if (style & ControlAutoHorizontalScroll)
            result |= ES_AUTOHSCROLL;
        if (style & ControlReadOnly)
            result |= ES_READONLY;
        break;
    case ControlKind::ListBox:
        result |= WS_TABSTOP | LBS_NOINTEGRALHEIGHT;
        if (style & ControlVerticalScroll)
            result |= WS_VSCROLL;
        if (style & ControlHorizontalScroll)
            result |= WS_HSCROLL;
        if (style & ControlTabStops)
            result |= LBS_USETABSTOPS;
        // Without LBS_NOTIFY a list box does not tell its parent of selections and double clicks,
        // so the procedure would hear nothing from it.
        if (style & ControlNotify)
            result |= LBS_NOTIFY;
        if (style & ControlSorted)
            result |= LBS_SORT;
        break;
    case ControlKind::Button: result |= WS_TABSTOP | BS_PUSHBUTTON; break;
    case ControlKind::DefaultButton: result |= WS_TABSTOP | BS_DEFPUSHBUTTON; break;
    case ControlKind::ComboBox:
        // A drop-down box with an edit field, which is why CBN_EDITCHANGE is among the codes that
        // Reported lets through.
        result |= WS_TABSTOP | CBS_DROPDOWN | CBS_AUTOHSCROLL;
        if (style & ControlVerticalScroll)
            result |= WS_VSCROLL;
        break;
    case ControlKind::HorizontalScrollBar: result |= SBS_HORZ; break;
    case ControlKind::GroupBox: result |= BS_GROUPBOX; break;
    // SS_REALSIZEIMAGE keeps the system from stretching the icon to the size of the control.
    case ControlKind::Icon: result |= SS_ICON | SS_REALSIZEIMAGE; break;
    case ControlKind::TreeView:
        // The last style keeps the selected item marked while the focus is elsewhere in the
        // dialog.
        result |= WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS;
        break;
    }
    return result;
}

// Writes the header and then one entry for each control. The fields have no names or lengths in
// the data, so their order and widths are the format: one word too many or too few shifts all that
// follows.
void BuildTemplate(const DialogTemplate& dialog, bool modal, TemplateWriter& out)
{
    const size_t count = dialog.Controls ? std::min(dialog.ControlCount, MaxControls) : 0;
    // DS_SETFONT promises the font fields written further down; the two must stay together.
    DWORD style = DS_SETFONT | DS_MODALFRAME | DS_3DLOOK | WS_POPUP | WS_CLIPSIBLINGS;
    if (dialog.Style & DialogCaption)
        style |= WS_CAPTION;
    if (dialog.Style & DialogSystemMenu)
        style |= WS_SYSMENU;
    if (dialog.Style & DialogSystemModal)
        style |= DS_SYSMODAL;
    // A modal dialog is shown as soon as its Init is done, not when the
    // system's modal loop first finds its queue empty.
    if (modal)
        style |= WS_VISIBLE;
    out.Word(1);       // version
    out.Word(0xFFFF);  // the extended form
    out.Double(0);     // help id
    out.Double(0);     // extended style
    out.Double(style);
    out.Word(uint16_t(count));
    out.Short(0);
    out.Short(0);
    out.Short(dialog.Width);
    out.Short(dialog.Height);
    out.Word(0);  // no menu
    out.Word(0);  // the dialog class
    out.Text(Wide(dialog.Caption ? dialog.Caption : ""));
    // A size outside 1 to 200 is replaced: 0 or 201 gives 9 points.
    out.Word(uint16_t(dialog.FontPoints > 0 && dialog.FontPoints <= 200 ? dialog.FontPoints : DefaultFontPoints));
    out.Word(FW_NORMAL);
    // Two bytes share this word. The character set's value is 128, so the word is 0x8000: the low
    // byte 0 is read first as italic, the high byte 0x80 as the character set.
    out.Word(uint16_t(SHIFTJIS_CHARSET << 8));  // italic 0, then the character set
    out.Text(Wide(dialog.FontName && *dialog.FontName ? dialog.FontName : "MS Shell Dlg"));
    for (size_t i = 0; i < count; ++i) {
        const ControlTemplate& control = dialog.Controls[i];
        // Comes before every control, as the texts before it can end on an odd word.
        out.AlignToDouble();
        out.Double(0);  // help id
        out.Double(0);  // extended style
        out.Double(ControlStyle(control));
        out.Short(control.X);
        out.Short(control.Y);
        out.Short(control.Width);
        out.Short(control.Height);
        out.Double(uint32_t(control.Id));
        const ClassOf type = ControlClass(control.Kind);
        if (type.Name) {
            out.Text(type.Name);
        } else {
            // 0xFFFF says that an ordinal follows and not the letters of a class name.
            out.Word(0xFFFF);
            out.Word(type.Ordinal);
        }
        // In an icon control the title would name an icon resource. It is left empty, and the icon
        // is set in WM_INITDIALOG.
        out.Text(control.Kind == ControlKind::Icon ? std::wstring() : Wide(control.Text ? control.Text : ""));
        out.Word(0);  // no creation data
    }
}

// Which notifications of a control reach the game: those the contract names.
bool Reported(ControlKind kind, int code)
{
    switch (kind) {
    case ControlKind::Button:
    case ControlKind::DefaultButton: return code == BN_CLICKED;
    case ControlKind::ListBox: return code == LBN_SELCHANGE || code == LBN_DBLCLK;
    case ControlKind::ComboBox: return code == CBN_SELCHANGE || code == CBN_EDITCHANGE;
    case ControlKind::Edit: return code == EN_SETFOCUS;
    default: return false;
    }
}

// The way back from the control's handle to the item's number. The number is believed only if
// Items holds this very handle at that place, so an item still being inserted and not yet in Items
// gives 0.
TreeItem TreeNumber(DialogRecord& record, int id, HTREEITEM item)
{
    // The control keeps the number as the item's parameter.
    if (!item || !record.Window)
        return 0;
    TVITEMW entry{};
    entry.mask = TVIF_PARAM;
    entry.hItem = item;
    if (!TreeView_GetItem(GetDlgItem(record.Window, id), &entry))
        return 0;
    const TreeItem number = TreeItem(entry.lParam);
    auto& items = record.Trees[id].Items;
    return number > 0 && size_t(number) <= items.size() && items[size_t(number) - 1] == item ? number : 0;
}

// The window procedure of all dialogs here. It finds the dialog's number in a window property and
// turns messages into calls of Deliver. TRUE means handled, and FALSE leaves the message to the
// dialog manager.
INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The system sends messages even before WM_INITDIALOG. The property is missing then, the
    // number is 0, and the message falls through as having no record.
    DialogId dialog = DialogId(INT_PTR(GetPropW(window, L"Kaitel32Dialog")));
    if (message == WM_INITDIALOG) {
        dialog = DialogId(lParam);
        SetPropW(window, L"Kaitel32Dialog", HANDLE(INT_PTR(dialog)));
        DialogRecord* record = FindRecord(dialog);
        if (!record)
            return TRUE;
        // Must be set before Init is delivered, since the procedure sets up its controls there and
        // each item function needs the window.
        record->Window = window;
        if (HICON icon = ProgramIconHandle(true))
            for (const ControlRecord& control : record->Controls)
                if (control.Kind == ControlKind::Icon)
                    SendDlgItemMessageW(window, control.Id, STM_SETICON, WPARAM(icon), 0);
        Deliver(dialog, DialogMessageKind::Init);
        // TRUE lets the system put the focus on the first control that can take it.
        return TRUE;
    }
    DialogRecord* record = FindRecord(dialog);
    if (!record)
        return FALSE;
    switch (message) {
    case WM_COMMAND: {
        // The low word is the control's number, the high word its notification code.
        const int id = LOWORD(wParam), code = HIWORD(wParam);
        const ControlRecord* control = FindControl(dialog, id);
        // Enter and Escape come as the default button and the cancel command.
        if (lParam == 0 || (control && Reported(control->Kind, code)) || (!control && code == BN_CLICKED)) {
            // With no control window behind the command there is no notification code either, so
            // the high word is not passed on and the code is 0.
            Deliver(dialog, DialogMessageKind::Command, id, lParam == 0 ? 0 : code);
            return TRUE;
        }
        return FALSE;
    }
    case WM_HSCROLL: {
        HWND bar = HWND(lParam);
        // A null handle means the window's own scroll bar and not a control.
        if (!bar)
            return FALSE;
        const int request = LOWORD(wParam);
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_ALL;
        GetScrollInfo(bar, SB_CTL, &info);
        // While the thumb is dragged, nPos still holds the old place and nTrackPos the new one;
        // the message itself carries only 16 bits of it. For other requests the game gets the
        // present position and has to move the bar itself through SetScrollPosition.
        const int position = request == SB_THUMBPOSITION || request == SB_THUMBTRACK ? info.nTrackPos : info.nPos;
        Deliver(dialog, DialogMessageKind::Scroll, GetDlgCtrlID(bar), request, position);
        return TRUE;
    }
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (!header)
            return FALSE;
        // Only a cast so far; the tree fields are read after the code has shown that a tree view
        // sent the notification.
        const auto* tree = reinterpret_cast<const NMTREEVIEWW*>(lParam);
        const int id = int(header->idFrom);
        if (header->code == TVN_SELCHANGEDW) {
            Deliver(dialog, DialogMessageKind::Command, id, TreeSelectionChanged,
                    TreeNumber(*record, id, tree->itemNew.hItem));
            return TRUE;
        }
        // The notification comes for collapsing as well; only expanding is reported.
        if (header->code == TVN_ITEMEXPANDEDW && (tree->action & TVE_EXPAND)) {
            Deliver(dialog, DialogMessageKind::Command, id, TreeItemExpanded,
                    TreeNumber(*record, id, tree->itemNew.hItem));
            return TRUE;
        }
        return FALSE;
    }
    case WM_ACTIVATE:
        Deliver(dialog, DialogMessageKind::Activate, 0, LOWORD(wParam) != WA_INACTIVE ? 1 : 0);
        // FALSE, so that the dialog manager still does its own work on activation, such as
        // restoring the focus.
        return FALSE;
    case WM_SHOWWINDOW: Deliver(dialog, DialogMessageKind::Show, 0, wParam ? 1 : 0); return FALSE;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC target = BeginPaint(window, &paint);
        // Names the dialog and target that DrawDialogText may use during the Paint call. Both are
        // cleared before EndPaint, after which the target is no longer valid.
        PaintingDialog = dialog;
        PaintingTarget = target;
        Deliver(dialog, DialogMessageKind::Paint);
        PaintingDialog = 0;
        PaintingTarget = nullptr;
        EndPaint(window, &paint);
        return TRUE;
    }
    case WM_DESTROY: RemovePropW(window, L"Kaitel32Dialog"); return FALSE;
    default: return FALSE;
    }
}

// Enters the record before the window is made, because WM_INITDIALOG arrives during creation and
// looks it up by its number.
DialogRecord* NewRecord(const DialogTemplate& dialog, DialogProcedure procedure, bool modal, DialogId& id)
{
    auto record = std::make_unique<DialogRecord>();
    record->Procedure = procedure;
    record->Modal = modal;
    for (size_t i = 0; dialog.Controls && i < std::min(dialog.ControlCount, MaxControls); ++i)
        record->Controls.push_back({dialog.Controls[i].Id, dialog.Controls[i].Kind,
                                    (dialog.Controls[i].Style & ControlSorted) != 0});
    id = ++LastDialogId;
    DialogRecord* kept = record.get();
    Dialogs[id] = std::move(record);
    return kept;
}

// Frees the record and what it owns, and takes the window out of the message loop's list. It does
// not destroy the window. An unknown number does nothing.
void Forget(DialogId dialog)
{
    auto found = Dialogs.find(dialog);
    if (found == Dialogs.end())
        return;
    for (auto& tree : found->second->Trees)
        if (tree.second.Images)
            ImageList_Destroy(tree.second.Images);
    auto& modeless = ModelessWindows();
    // A modal dialog's window was never entered in this list, so nothing is removed for it.
    modeless.erase(std::remove(modeless.begin(), modeless.end(), found->second->Window), modeless.end());
    Dialogs.erase(found);
}

bool IsList(const ControlRecord* control)
{
    return control && control->Kind == ControlKind::ListBox;
}

bool IsCombo(const ControlRecord* control)
{
    return control && control->Kind == ControlKind::ComboBox;
}

std::wstring ListText(HWND list, bool combo, int index)
{
    // Both kinds answer with a negative value for a row that does not exist.
    const LRESULT length = SendMessageW(list, combo ? CB_GETLBTEXTLEN : LB_GETTEXTLEN, WPARAM(index), 0);
    if (length < 0)
        return std::wstring();
    std::wstring text(size_t(length) + 1, L'\0');
    SendMessageW(list, combo ? CB_GETLBTEXT : LB_GETTEXT, WPARAM(index), LPARAM(text.data()));
    // The reported length may be larger than the text, so the string is cut at the terminator
    // actually written.
    text.resize(wcslen(text.c_str()));
    return text;
}

}  // namespace

// Returns 0 when the window cannot be made. Init has already been delivered by the time this
// returns, so the procedure must take the dialog's number from its argument and not from this
// result.
DialogId CreateModelessDialog(const DialogTemplate& dialog, DialogProcedure procedure)
{
    DialogId id = 0;
    NewRecord(dialog, procedure, false, id);
    TemplateWriter out;
    BuildTemplate(dialog, false, out);
    HWND window = CreateDialogIndirectParamW(Instance(), static_cast<LPCDLGTEMPLATEW>(out.Data()),
                                             MainWindow().Window, DialogProc, LPARAM(id));
    if (!window) {
        Forget(id);
        return 0;
    }
    // The message loop offers messages to the windows in this list through IsDialogMessageW, which
    // is what makes Tab, Enter and Escape work in them.
    ModelessWindows().push_back(window);
    return id;
}

// Returns only when the dialog has ended, with the value given to EndModalDialog, or 0 if
// DestroyDialog ended it. The system gives -1 when it cannot make the dialog.
int RunModalDialog(const DialogTemplate& dialog, DialogProcedure procedure)
{
    DialogId id = 0;
    NewRecord(dialog, procedure, true, id);
    TemplateWriter out;
    BuildTemplate(dialog, true, out);
    const INT_PTR result = DialogBoxIndirectParamW(Instance(), static_cast<LPCDLGTEMPLATEW>(out.Data()),
                                                   MainWindow().Window, DialogProc, LPARAM(id));
    // The record is dropped only here, after the modal loop has returned, since messages still
    // look it up until then.
    Forget(id);
    return int(result);
}

// Only the first call counts, so a second one cannot change the result. A modeless dialog is left
// alone.
void EndModalDialog(DialogId dialog, int result)
{
    DialogRecord* record = FindRecord(dialog);
    if (!record || !record->Modal || record->Ended)
        return;
    // Set before EndDialog, which hides the window and so sends messages that the procedure should
    // no longer hear.
    record->Ended = true;
    if (record->Window)
        EndDialog(record->Window, result);
}

// A modal dialog is only told to end, and its record waits for RunModalDialog. A modeless one goes
// at once.
void DestroyDialog(DialogId dialog)
{
    DialogRecord* record = FindRecord(dialog);
    if (!record)
        return;
    record->Destroyed = true;
    if (record->Modal) {
        if (!record->Ended && record->Window)
            EndDialog(record->Window, 0);
        record->Ended = true;
        return;
    }
    HWND window = record->Window;
    // The record goes first, so that the messages sent during DestroyWindow find no dialog and do
    // not reach the procedure. The window handle was copied because the record is gone after this.
    Forget(dialog);
    if (window)
        DestroyWindow(window);
}

bool DialogExists(DialogId dialog)
{
    return FindRecord(dialog) != nullptr;
}

void ShowDialog(DialogId dialog, bool shown)
{
    if (DialogRecord* record = FindRecord(dialog); record && record->Window)
        ShowWindow(record->Window, shown ? SW_SHOW : SW_HIDE);
}

bool IsDialogVisible(DialogId dialog)
{
    DialogRecord* record = FindRecord(dialog);
    return record && record->Window && IsWindowVisible(record->Window);
}

void MoveDialog(DialogId dialog, int x, int y, bool repaint)
{
    if (DialogRecord* record = FindRecord(dialog); record && record->Window)
        SetWindowPos(record->Window, nullptr, x, y, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

// The top left corner on the screen, or 0, 0 when there is no such dialog.
PlatformPoint DialogPosition(DialogId dialog)
{
    const PlatformRect rect = DialogRect(dialog);
    return {rect.Left, rect.Top};
}

PlatformRect DialogRect(DialogId dialog)
{
    DialogRecord* record = FindRecord(dialog);
    RECT rect{};
    if (record && record->Window)
        GetWindowRect(record->Window, &rect);
    return {int(rect.left), int(rect.top), int(rect.right), int(rect.bottom)};
}

void InvalidateDialogRect(DialogId dialog, const PlatformRect& rect)
{
    DialogRecord* record = FindRecord(dialog);
    // An empty or reversed rectangle is ignored.
    if (!record || !record->Window || rect.Right <= rect.Left || rect.Bottom <= rect.Top)
        return;
    const RECT area{rect.Left, rect.Top, rect.Right, rect.Bottom};
    InvalidateRect(record->Window, &area, TRUE);
}

// Works only from inside the Paint message of the same dialog; at any other time it does nothing.
// The position is in pixels of the client area.
void DrawDialogText(DialogId dialog, int x, int y, const std::string& text)
{
    if (dialog == 0 || dialog != PaintingDialog || !PaintingTarget)
        return;
    DialogRecord* record = FindRecord(dialog);
    if (!record || !record->Window)
        return;
    // The target starts with the system's default font, so the dialog's own is asked for and
    // selected to match its controls.
    HGDIOBJ font = HGDIOBJ(SendMessageW(record->Window, WM_GETFONT, 0, 0));
    HGDIOBJ old = font ? SelectObject(PaintingTarget, font) : nullptr;
    SetBkMode(PaintingTarget, TRANSPARENT);
    SetTextColor(PaintingTarget, GetSysColor(COLOR_WINDOWTEXT));
    const std::wstring wide = Wide(text);
    TextOutW(PaintingTarget, x, y, wide.c_str(), int(wide.size()));
    // The target must get its old font back before painting ends, as the dialog's font is only
    // borrowed.
    if (old)
        SelectObject(PaintingTarget, old);
}

void SetDialogItemText(DialogId dialog, int id, const std::string& text)
{
    if (HWND item = ItemWindow(dialog, id))
        SetWindowTextW(item, Wide(text).c_str());
}

std::string DialogItemText(DialogId dialog, int id)
{
    HWND item = ItemWindow(dialog, id);
    if (!item)
        return std::string();
    const int length = GetWindowTextLengthW(item);
    std::wstring text(size_t(length) + 1, L'\0');
    // The length asked for first can be larger than the real one, so only the characters actually
    // copied are converted.
    const int got = GetWindowTextW(item, text.data(), length + 1);
    return Narrow(text.c_str(), got);
}

void ShowDialogItem(DialogId dialog, int id, bool shown)
{
    if (HWND item = ItemWindow(dialog, id))
        ShowWindow(item, shown ? SW_SHOWNA : SW_HIDE);
}

bool IsDialogItemVisible(DialogId dialog, int id)
{
    HWND item = ItemWindow(dialog, id);
    // The item's own style bit, so that an item counts as visible even while its dialog is still
    // hidden.
    return item && (GetWindowLongW(item, GWL_STYLE) & WS_VISIBLE);
}

void EnableDialogItem(DialogId dialog, int id, bool enabled)
{
    if (HWND item = ItemWindow(dialog, id))
        EnableWindow(item, enabled ? TRUE : FALSE);
}

bool IsDialogItemEnabled(DialogId dialog, int id)
{
    HWND item = ItemWindow(dialog, id);
    return item && IsWindowEnabled(item);
}

void FocusDialogItem(DialogId dialog, int id)
{
    DialogRecord* record = FindRecord(dialog);
    HWND item = ItemWindow(dialog, id);
    // Moves the focus as the dialog manager does, which also keeps the default button's frame
    // right; SetFocus alone would not.
    if (record && item)
        SendMessageW(record->Window, WM_NEXTDLGCTL, WPARAM(item), TRUE);
}

void SelectAllDialogItemText(DialogId dialog, int id)
{
    HWND item = ItemWindow(dialog, id);
    if (!item)
        return;
    // A combo box keeps its edit field in a child window and has a message of its own, with both
    // ends packed into one parameter. In both messages 0 and -1 mean the whole text.
    if (IsCombo(FindControl(dialog, id)))
        SendMessageW(item, CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
    else
        SendMessageW(item, EM_SETSEL, 0, -1);
}

PlatformRect DialogItemRect(DialogId dialog, int id)
{
    DialogRecord* record = FindRecord(dialog);
    HWND item = ItemWindow(dialog, id);
    if (!record || !item)
        return {0, 0, 0, 0};
    RECT rect;
    GetWindowRect(item, &rect);
    // Turns screen coordinates into those of the dialog's client area, taking the rectangle as its
    // two corner points.
    MapWindowPoints(nullptr, record->Window, reinterpret_cast<POINT*>(&rect), 2);
    return {int(rect.left), int(rect.top), int(rect.right), int(rect.bottom)};
}

void ClearListRows(DialogId dialog, int id)
{
    const ControlRecord* control = FindControl(dialog, id);
    if (HWND item = ItemWindow(dialog, id); item && (IsList(control) || IsCombo(control)))
        SendMessageW(item, IsCombo(control) ? CB_RESETCONTENT : LB_RESETCONTENT, 0, 0);
}

// Returns the row's index, which in a sorted list is its place in the order and not the end, or -1
// on any failure.
int AppendListRow(DialogId dialog, int id, const std::string& text)
{
    const ControlRecord* control = FindControl(dialog, id);
    HWND item = ItemWindow(dialog, id);
    if (!item || !(IsList(control) || IsCombo(control)))
        return -1;
    const LRESULT index =
        SendMessageW(item, IsCombo(control) ? CB_ADDSTRING : LB_ADDSTRING, 0, LPARAM(Wide(text).c_str()));
    return index < 0 ? -1 : int(index);
}

void InsertListRow(DialogId dialog, int id, int index, const std::string& text)
{
    const ControlRecord* control = FindControl(dialog, id);
    HWND item = ItemWindow(dialog, id);
    if (!item || !(IsList(control) || IsCombo(control)))
        return;
    // A sorted list puts every row at its place in the order.
    if (control->Sorted) {
        AppendListRow(dialog, id, text);
        return;
    }
    const int count = ListRowCount(dialog, id);
    // An index outside the list means the end: with 3 rows, both -1 and 7 insert at 3.
    const int at = index < 0 || index > count ? count : index;
    SendMessageW(item, IsCombo(control) ? CB_INSERTSTRING : LB_INSERTSTRING, WPARAM(at), LPARAM(Wide(text).c_str()));
}

void DeleteListRow(DialogId dialog, int id, int index)
{
    const ControlRecord* control = FindControl(dialog, id);
    if (HWND item = ItemWindow(dialog, id); item && (IsList(control) || IsCombo(control)) && index >= 0)
        SendMessageW(item, IsCombo(control) ? CB_DELETESTRING : LB_DELETESTRING, WPARAM(index), 0);
}

int ListRowCount(DialogId dialog, int id)
{
    const ControlRecord* control = FindControl(dialog, id);
    HWND item = ItemWindow(dialog, id);
    if (!item || !(IsList(control) || IsCombo(control)))
        return 0;
    // The error value is negative and is turned into 0 rows.
    return std::max(int(SendMessageW(item, IsCombo(control) ? CB_GETCOUNT : LB_GETCOUNT, 0, 0)), 0);
}

std::string ListRow(DialogId dialog, int id, int index)
{
    const ControlRecord* control = FindControl(dialog, id);
    HWND item = ItemWindow(dialog, id);
    // A row that does not exist and an empty row both give an empty text; ListRowCount tells them
    // apart.
    if (!item || !(IsList(control) || IsCombo(control)) || index < 0 || index >= ListRowCount(dialog, id))
        return std::string();
    return Narrow(ListText(item, IsCombo(control), index));
}

void SelectListRow(DialogId dialog, int id, int index)
{
    const ControlRecord* control = FindControl(dialog, id);
    // An index of -1 clears the selection. The control sends no notification for a selection made
    // this way, so the procedure does not hear of it.
    if (HWND item = ItemWindow(dialog, id); item && (IsList(control) || IsCombo(control)))
        SendMessageW(item, IsCombo(control) ? CB_SETCURSEL : LB_SETCURSEL, WPARAM(index), 0);
}

int SelectedListRow(DialogId dialog, int id)
{
    const ControlRecord* control = FindControl(dialog, id);
    HWND item = ItemWindow(dialog, id);
    if (!item || !(IsList(control) || IsCombo(control)))
        return -1;
    const LRESULT selected = SendMessageW(item, IsCombo(control) ? CB_GETCURSEL : LB_GETCURSEL, 0, 0);
    // No selection is a negative answer and becomes -1.
    return selected < 0 ? -1 : int(selected);
}

void SetScrollRange(DialogId dialog, int id, int minimum, int maximum)
{
    if (HWND item = ItemWindow(dialog, id))
        ::SetScrollRange(item, SB_CTL, minimum, maximum, TRUE);
}

void SetScrollPosition(DialogId dialog, int id, int position)
{
    if (HWND item = ItemWindow(dialog, id))
        SetScrollPos(item, SB_CTL, position, TRUE);
}

int ScrollPosition(DialogId dialog, int id)
{
    HWND item = ItemWindow(dialog, id);
    return item ? GetScrollPos(item, SB_CTL) : 0;
}

// ---------------------------------------------------------------------------
// Tree views

namespace {

// Also hands back the record. Whenever the returned window is not null the record is not null
// either, so callers check only the window before using it.
HWND TreeWindow(DialogId dialog, int id, DialogRecord*& record)
{
    record = FindRecord(dialog);
    const ControlRecord* control = FindControl(dialog, id);
    if (!record || !control || control->Kind != ControlKind::TreeView)
        return nullptr;
    return ItemWindow(dialog, id);
}

HTREEITEM TreeHandle(DialogRecord& record, int id, TreeItem item)
{
    auto& items = record.Trees[id].Items;
    // Numbers start at 1, so item n lies at n - 1; 0 and numbers not yet given out have no handle.
    if (item <= 0 || size_t(item) > items.size())
        return nullptr;
    return items[size_t(item) - 1];
}

}  // namespace

// The drawings for finer screens are the Qt backend's: this window is drawn
// at the system's ratio by the system.
int AddTreeImage(DialogId dialog, int id, const uint8_t* info, size_t infoSize, const uint8_t* pixels,
                 size_t pixelsSize, const std::vector<ScaledDib>*)
{
    constexpr int Edge = 16;
    DialogRecord* record = nullptr;
    HWND tree = TreeWindow(dialog, id, record);
    if (!tree)
        return -1;
    TreeRecord& entry = record->Trees[id];
    // The list is made with the tree's first picture and given to the control once; later pictures
    // join the same list.
    if (!entry.Images) {
        entry.Images = ImageList_Create(Edge, Edge, ILC_COLOR32 | ILC_MASK, 4, 4);
        TreeView_SetImageList(tree, entry.Images, TVSIL_NORMAL);
    }
    std::vector<uint32_t> decoded;
    if (!DecodeDibStretched(info, infoSize, pixels, pixelsSize, 0, 0, Edge, Edge, Edge, Edge, decoded) ||
        decoded.size() != size_t(Edge) * Edge)
        return -1;
    BITMAPINFO header{};
    header.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    header.bmiHeader.biWidth = Edge;
    header.bmiHeader.biHeight = -Edge;
    header.bmiHeader.biPlanes = 1;
    header.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &header, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap)
        return -1;
    auto* out = static_cast<uint32_t*>(bits);
    // The top byte is cleared so that only the colour is left, to be compared with the background
    // colour below.
    for (size_t p = 0; p < decoded.size(); ++p)
        out[p] = decoded[p] & 0xFFFFFFu;
    // The top-left pixel's colour is the background, where the tree shows.
    const uint32_t background = decoded[0] & 0xFFFFFFu;
    const int index =
        ImageList_AddMasked(entry.Images, bitmap, RGB((background >> 16) & 255, (background >> 8) & 255, background & 255));
    DeleteObject(bitmap);
    return index;
}

// Adds an item at its sorted place among the parent's children and returns its number, or 0 when
// the tree or the parent does not exist or the control refuses.
TreeItem InsertTreeItem(DialogId dialog, int id, TreeItem parent, const std::string& text, int image,
                        int selectedImage)
{
    DialogRecord* record = nullptr;
    HWND tree = TreeWindow(dialog, id, record);
    if (!tree)
        return 0;
    HTREEITEM parentHandle = TVI_ROOT;
    if (parent != TreeTopLevel && !(parentHandle = TreeHandle(*record, id, parent)))
        return 0;
    const std::wstring wide = Wide(text);
    // Sorted among its siblings without regard to letter case, after those
    // of an equal text.
    TreeRecord& entry = record->Trees[id];
    std::vector<TreeItem>& siblings = entry.Children[parent];
    // Finds the first sibling that sorts after the new text. With "apple" as item 1 and "Pear" as
    // item 2, "fig" stops at item 2, goes in after item 1, becomes item 3, and the siblings then
    // read 1, 3, 2.
    const auto place = std::upper_bound(siblings.begin(), siblings.end(), wide, [&](const std::wstring& name, TreeItem item) {
        return CompareStringOrdinal(name.c_str(), int(name.size()), entry.Texts[size_t(item) - 1].c_str(),
                                    int(entry.Texts[size_t(item) - 1].size()), TRUE) == CSTR_LESS_THAN;
    });
    TVINSERTSTRUCTW insert{};
    insert.hParent = parentHandle;
    insert.hInsertAfter = place == siblings.begin() ? TVI_FIRST : entry.Items[size_t(*(place - 1)) - 1];
    insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM;
    insert.item.pszText = const_cast<wchar_t*>(wide.c_str());
    insert.item.iImage = image;
    insert.item.iSelectedImage = selectedImage;
    // The number the item will get, written before it is known whether the insertion works. It
    // stays right because Items grows only after success, so a refused item uses up no number.
    insert.item.lParam = LPARAM(entry.Items.size() + 1);
    HTREEITEM made = TreeView_InsertItem(tree, &insert);
    if (!made)
        return 0;
    // Items, Texts and the siblings must all be extended together, as the next insertion reads a
    // sibling's text and handle by its number.
    entry.Items.push_back(made);
    entry.Texts.push_back(wide);
    const TreeItem number = TreeItem(entry.Items.size());
    siblings.insert(place, number);
    return number;
}

// Sets whether the item shows an expand button, whatever children it really has, so that an item
// can be marked before its children are added.
void SetTreeItemHasChildren(DialogId dialog, int id, TreeItem item, bool hasChildren)
{
    DialogRecord* record = nullptr;
    HWND tree = TreeWindow(dialog, id, record);
    HTREEITEM handle = tree ? TreeHandle(*record, id, item) : nullptr;
    if (!handle)
        return;
    TVITEMW entry{};
    entry.mask = TVIF_CHILDREN;
    entry.hItem = handle;
    entry.cChildren = hasChildren ? 1 : 0;
    TreeView_SetItem(tree, &entry);
}

TreeItem TreeItemParent(DialogId dialog, int id, TreeItem item)
{
    DialogRecord* record = nullptr;
    HWND tree = TreeWindow(dialog, id, record);
    HTREEITEM handle = tree ? TreeHandle(*record, id, item) : nullptr;
    if (!handle)
        return 0;
    // The control gives no parent for an item at the top level, and that is reported as
    // TreeTopLevel.
    HTREEITEM parent = TreeView_GetParent(tree, handle);
    return parent ? TreeNumber(*record, id, parent) : TreeTopLevel;
}

// Gives a copy of the children in their sorted order. It is empty for an unknown item as well as
// for one without children.
std::vector<TreeItem> TreeItemChildren(DialogId dialog, int id, TreeItem item)
{
    std::vector<TreeItem> children;
    DialogRecord* record = nullptr;
    HWND tree = TreeWindow(dialog, id, record);
    if (!tree)
        return children;
    if (item != TreeTopLevel && !TreeHandle(*record, id, item))
        return children;
    auto& all = record->Trees[id].Children;
    auto found = all.find(item);
    return found == all.end() ? children : found->second;
}

std::string TreeItemText(DialogId dialog, int id, TreeItem item)
{
    DialogRecord* record = nullptr;
    HWND tree = TreeWindow(dialog, id, record);
    HTREEITEM handle = tree ? TreeHandle(*record, id, item) : nullptr;
    // Answers from the stored text and does not ask the control.
    return handle ? Narrow(record->Trees[id].Texts[size_t(item) - 1]) : std::string();
}

void ExpandTreeItem(DialogId dialog, int id, TreeItem item)
{
    DialogRecord* record = nullptr;
    HWND tree = TreeWindow(dialog, id, record);
    if (HTREEITEM handle = tree ? TreeHandle(*record, id, item) : nullptr)
        TreeView_Expand(tree, handle, TVE_EXPAND);
}

// Unlike SelectListRow, a change made here is announced by the control, so the procedure gets
// TreeSelectionChanged as if the user had chosen the item.
void SelectTreeItem(DialogId dialog, int id, TreeItem item)
{
    DialogRecord* record = nullptr;
    HWND tree = TreeWindow(dialog, id, record);
    if (HTREEITEM handle = tree ? TreeHandle(*record, id, item) : nullptr)
        TreeView_SelectItem(tree, handle);
}

TreeItem SelectedTreeItem(DialogId dialog, int id)
{
    DialogRecord* record = nullptr;
    HWND tree = TreeWindow(dialog, id, record);
    HTREEITEM selected = tree ? TreeView_GetSelection(tree) : nullptr;
    // 0 stands for no selection as well as for no such tree.
    return selected ? TreeNumber(*record, id, selected) : 0;
}
