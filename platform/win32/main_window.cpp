// The main window: a fixed-size frame with the menu built from the game's
// menu resource, its ticks and greying, the accelerators, timer 1, the
// client area shown from the back buffer, and the messages of the window
// procedure.
#include "platform/win32/win32_internal.h"

#include <algorithm>

using namespace Win32Internal;

namespace {

// Handed out by reference through MainWindow(). Parts.Window is null until CreateMainWindow has
// run, so functions here test it before use.
MainWindowParts Parts;
std::wstring ClassName;

// Posted to the main window: show what was drawn; run what waits for the
// first paint.
constexpr UINT FlushMessage = WM_APP + 1;
constexpr UINT FirstPaintMessage = WM_APP + 2;

// Client size before the game sizes the window (the system's choice).
constexpr int DefaultClientWidth = 400;
constexpr int DefaultClientHeight = 300;
constexpr int MinimumTimerPeriodMs = 1;
constexpr UINT_PTR Timer1Id = 1;
// Without a thick frame or a maximize box the user cannot change the size; SetMainWindowSize does
// it. WS_CLIPCHILDREN keeps the copy from the back buffer off the child bars. The same style goes
// to AdjustWindowRectEx and CreateWindowExW, or the client area would come out at another size.
constexpr DWORD MainStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;

// Damage waits for the game's paint handler; drawn areas wait to be shown.
// Both are bounding rectangles: the game's paint handler only ever looks
// at the bounding rectangle, and cells are drawn by the tens of thousands.
RECT Damage{};
RECT Drawn{};
// True while a FlushMessage waits in the queue: NoteClientDrawn sets it and Flush clears it.
bool FlushPosted = false;

bool Painted = false;
// Set once and not reset: from then on AfterFirstPaint runs a step directly instead of storing it.
bool StepsRan = false;
std::vector<void (*)()> StepsAfterFirstPaint;
// The fallback for a window that gets no WM_PAINT: about three seconds after ShowMainWindow the
// waiting steps run anyway.
constexpr UINT_PTR UnpaintedStepsTimer = 2;
constexpr UINT UnpaintedStepsMs = 3000;

void RunAfterFirstPaintSteps()
{
    if (StepsRan)
        return;
    // Set before the loop, so that a step calling AfterFirstPaint has its new step run directly;
    // stored in the list, it would not be run, as the list is emptied here for the last time.
    StepsRan = true;
    // A step may add another, which then runs at once.
    std::vector<void (*)()> steps;
    steps.swap(StepsAfterFirstPaint);
    for (void (*step)() : steps)
        step();
}

// Grows the first rectangle to the box around both, so the gap between them is included:
// {0,0,10,10} with {50,50,60,60} gives {0,0,60,60}. An empty rectangle changes nothing.
void Unite(RECT& into, const RECT& rect)
{
    if (IsRectEmpty(&rect))
        return;
    if (IsRectEmpty(&into))
        into = rect;
    else
        UnionRect(&into, &into, &rect);
}

unsigned PointerKeys(WPARAM wParam)
{
    // The system's flags are the contract's.
    return unsigned(wParam) & (KeyLeftButton | KeyRightButton | KeyShift | KeyControl | KeyMiddleButton);
}

void SendPointer(MessageKind kind, WPARAM wParam, LPARAM lParam)
{
    WindowMessage message = MakeMessage(kind);
    // Each half is a signed 16-bit number. Through short, 0xFFFF becomes -1, a point just left of
    // or above the client area, and not 65535.
    message.X = short(LOWORD(lParam));
    message.Y = short(HIWORD(lParam));
    message.Keys = PointerKeys(wParam);
    SendToProcedure(message);
}

// The keys that WM_KEYDOWN passes to the game as KeyPress; others go on to the system's default
// handling.
bool IsBoardKey(WPARAM key)
{
    switch (key) {
    case VK_RETURN:
    case VK_SPACE:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: return true;
    default: return false;
    }
}

bool ModifierDown()
{
    // The high bit of GetKeyState means the key is down; the low bit is only the toggle state and
    // is masked away.
    return (GetKeyState(VK_SHIFT) & 0x8000) || (GetKeyState(VK_CONTROL) & 0x8000) ||
           (GetKeyState(VK_MENU) & 0x8000) || (GetKeyState(VK_LWIN) & 0x8000) || (GetKeyState(VK_RWIN) & 0x8000);
}

// Runs the game's paint handler for the pending damage, if the window shows.
void DeliverDamage()
{
    // Returning here keeps Damage as it is, so a hidden or minimized window still has it to
    // deliver at a later paint.
    if (!Parts.Window || !IsWindowVisible(Parts.Window) || IsIconic(Parts.Window))
        return;
    BackBuffer& buffer = WindowBuffer();
    RECT whole{0, 0, buffer.Width, buffer.Height};
    RECT area;
    // The buffer may have shrunk since the damage was noted. What lies outside it is cut off, and
    // if nothing is left the damage is dropped without calling the game.
    if (!IntersectRect(&area, &Damage, &whole)) {
        Damage = RECT{};
        return;
    }
    // Cleared before the handler runs: damage added while it draws is then kept for the next paint
    // instead of being wiped afterwards.
    Damage = RECT{};
    // The handler starts from a plain button face, as after an erased background, so it need not
    // clear the area itself.
    FillBufferRect(buffer, area.left, area.top, area.right - area.left, area.bottom - area.top, ButtonFaceColour());
    WindowMessage message = MakeMessage(MessageKind::Paint);
    message.Rect = {int(area.left), int(area.top), int(area.right), int(area.bottom)};
    SendToProcedure(message);
}

// Works in two stages: the game first draws the pending damage into the back buffer, then the
// buffer is copied to the window. If only Drawn brought the paint here, the first stage is skipped
// and the game is not called.
void Paint(HWND window)
{
    if (!IsRectEmpty(&Damage))
        DeliverDamage();
    PAINTSTRUCT paint;
    // BeginPaint and EndPaint run even when there is no bitmap to copy; they validate the update
    // region, and without them the system would keep sending WM_PAINT.
    HDC target = BeginPaint(window, &paint);
    BackBuffer& buffer = WindowBuffer();
    if (buffer.Bitmap) {
        HDC memory = CreateCompatibleDC(target);
        HGDIOBJ old = SelectObject(memory, buffer.Bitmap);
        const RECT& area = paint.rcPaint;
        // Buffer and client area share one origin, so the same coordinates serve for source and
        // target, and only the part needing repaint is copied.
        BitBlt(target, area.left, area.top, area.right - area.left, area.bottom - area.top, memory, area.left,
               area.top, SRCCOPY);
        // The buffer's bitmap must leave this context before it is deleted, since a bitmap can be
        // selected into only one context at a time.
        SelectObject(memory, old);
        DeleteDC(memory);
    }
    EndPaint(window, &paint);
    if (!Painted) {
        Painted = true;
        // Once this paint has reached the screen.
        PostMessageW(window, FirstPaintMessage, 0, 0);
    }
}

// Turns the collected Drawn area into a repaint. It leaves Damage alone, because the buffer
// already holds the new picture and only the copy to the screen is due.
void Flush()
{
    FlushPosted = false;
    if (Parts.Window && !IsRectEmpty(&Drawn))
        InvalidateRect(Parts.Window, &Drawn, FALSE);
    Drawn = RECT{};
}

// ---------------------------------------------------------------------------
// The menu

struct MenuCommand {
    HMENU Menu = nullptr;  // the menu holding the item
    // Kept beside the system's own tick, so that CheckMenuCommand and IsMenuCommandChecked can
    // answer without asking the menu.
    bool Ticked = false;
};
// Keyed by command id and filled by BuildMenu. Items with id 0 are not entered, and if an id
// occurs twice the later item takes the entry.
std::map<int, MenuCommand> MenuCommands;

// Turns the flat list into nested menus with a stack of open popups. PopupBegin, Item 5, PopupEnd
// puts a popup on the bar with item 5 inside; whatever follows goes to the bar again. A null list
// leaves an empty bar.
void BuildMenu(const MenuEntry* menu, size_t count)
{
    Parts.Menu = CreateMenu();
    std::vector<HMENU> open;  // the popups being filled, innermost last
    for (size_t i = 0; menu && i < count; ++i) {
        const MenuEntry& entry = menu[i];
        const std::wstring text = Wide(entry.Text ? entry.Text : "");
        HMENU into = open.empty() ? Parts.Menu : open.back();
        switch (entry.Kind) {
        case MenuEntryKind::PopupBegin: {
            HMENU popup = CreatePopupMenu();
            // The popup is attached while still empty. The parent holds its handle, so the items
            // appended later appear in it too.
            AppendMenuW(into, MF_POPUP | MF_STRING, UINT_PTR(popup), text.c_str());
            open.push_back(popup);
            break;
        }
        case MenuEntryKind::PopupEnd:
            // A PopupEnd with nothing open is ignored, and entries keep going to the bar.
            if (!open.empty())
                open.pop_back();
            break;
        case MenuEntryKind::Separator: AppendMenuW(into, MF_SEPARATOR, 0, nullptr); break;
        case MenuEntryKind::Item:
            AppendMenuW(into, MF_STRING, UINT_PTR(entry.Id), text.c_str());
            if (entry.Id != 0)
                MenuCommands[entry.Id] = MenuCommand{into, false};
            break;
        }
    }
}

HMENU PopupAt(int barPosition)
{
    return Parts.Menu ? GetSubMenu(Parts.Menu, barPosition) : nullptr;
}

// The menu and position of a submenu entry: the popup on the bar itself
// for itemPosition -1.
bool SubMenuEntry(int barPosition, int itemPosition, HMENU& menu, UINT& position)
{
    // On false, menu and position are left unset, so callers must test the answer before using
    // them.
    if (!Parts.Menu || barPosition < 0 || barPosition >= GetMenuItemCount(Parts.Menu))
        return false;
    if (itemPosition == -1) {
        menu = Parts.Menu;
        position = UINT(barPosition);
        return true;
    }
    HMENU popup = PopupAt(barPosition);
    if (!popup || itemPosition < 0 || itemPosition >= GetMenuItemCount(popup))
        return false;
    menu = popup;
    position = UINT(itemPosition);
    return true;
}

}  // namespace

namespace Win32Internal {

const wchar_t* const MainWindowClassName = L"Kaitel32";

MainWindowParts& MainWindow()
{
    return Parts;
}

WindowMessage MakeMessage(MessageKind kind, int id, int code)
{
    WindowMessage message{};
    message.Kind = kind;
    message.Id = id;
    message.Code = code;
    return message;
}

int SendToProcedure(const WindowMessage& message)
{
    // Without a procedure the message is dropped and answered with 0.
    return Parts.Procedure ? Parts.Procedure(message) : 0;
}

bool FirstPaintDone()
{
    return Painted;
}

// Adds a rectangle drawn in the back buffer to Drawn and makes sure one FlushMessage is on its
// way. The right and bottom edges are exclusive: x 10 and w 20 cover 10 to 29 and give a right
// edge of 30.
void NoteClientDrawn(int x, int y, int w, int h)
{
    if (!Parts.Window || w <= 0 || h <= 0)
        return;
    Unite(Drawn, RECT{x, y, x + w, y + h});
    if (FlushPosted)
        return;
    FlushPosted = true;
    // One repaint per turn of the loop, however many cells were drawn.
    PostMessageW(Parts.Window, FlushMessage, 0, 0);
}

LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // This number comes from a call and not a constant, so it cannot be a case label. The test
    // against 0 keeps WM_NULL, which is 0, from raising the window.
    if (message == ShowYourselfMessage() && message != 0) {
        RestoreAndRaiseMainWindow();
        return 0;
    }
    switch (message) {
    case WM_PAINT: Paint(window); return 0;
    case WM_ERASEBKGND: {
        // The client itself is all back buffer; a see-through child (the
        // flat toolbar) asks for the face behind it.
        RECT area;
        if (GetClipBox(HDC(wParam), &area) != ERROR)
            FillRect(HDC(wParam), &area, GetSysColorBrush(COLOR_BTNFACE));
        // A nonzero answer tells the system that the background is done.
        return 1;
    }
    case WM_CTLCOLORSTATIC:
        // The read-only move counter shows the bar's colour.
        SetBkColor(HDC(wParam), GetSysColor(COLOR_BTNFACE));
        return LRESULT(GetSysColorBrush(COLOR_BTNFACE));
    case FlushMessage: Flush(); return 0;
    case FirstPaintMessage: RunAfterFirstPaintSteps(); return 0;
    case WM_SIZE: {
        // A minimized window reports a client of 0 by 0, so the buffer keeps its size and picture
        // then. Otherwise it is fitted before the game hears of the new size, and a handler that
        // asks for the buffer finds it ready.
        if (wParam != SIZE_MINIMIZED)
            FitBackBuffer(LOWORD(lParam), HIWORD(lParam));
        SendToProcedure(MakeMessage(MessageKind::Size, 0, wParam == SIZE_MINIMIZED ? SizeMinimized : SizeRestored));
        return 0;
    }
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE)
            SendToProcedure(MakeMessage(MessageKind::Activate));
        return 0;
    case WM_KILLFOCUS: SendToProcedure(MakeMessage(MessageKind::KillFocus)); return 0;
    // Not passed to DefWindowProcW, which would destroy the window: the game's procedure decides
    // what closing means.
    case WM_CLOSE: SendToProcedure(MakeMessage(MessageKind::Close)); return 0;
    case WM_COMMAND:
        // A menu item or an accelerator (no control: code 0), or a control
        // of the bars with its notification, whose codes are the contract's.
        SendToProcedure(MakeMessage(MessageKind::Command, LOWORD(wParam), lParam == 0 ? 0 : HIWORD(wParam)));
        return 0;
    case WM_NOTIFY: {
        LRESULT result = 0;
        if (lParam && HandleBarNotify(*reinterpret_cast<const NMHDR*>(lParam), result))
            return result;
        break;
    }
    case WM_TIMER:
        if (wParam == Timer1Id) {
            SendToProcedure(MakeMessage(MessageKind::Timer));
            return 0;
        }
        if (wParam == UnpaintedStepsTimer) {
            // System timers repeat, so this one is stopped at its first tick.
            KillTimer(window, UnpaintedStepsTimer);
            // If the window has been painted, a FirstPaintMessage was posted and runs the steps.
            if (!Painted)
                RunAfterFirstPaintSteps();
            return 0;
        }
        break;
    case WM_MOUSEMOVE: SendPointer(MessageKind::MouseMove, wParam, lParam); return 0;
    case WM_LBUTTONUP: SendPointer(MessageKind::LeftButtonUp, wParam, lParam); return 0;
    case WM_RBUTTONDOWN: SendPointer(MessageKind::RightButtonDown, wParam, lParam); return 0;
    case WM_KEYDOWN:
        // With Shift, Control, Alt or a Windows key held, the key is left to the system's
        // handling.
        if (IsBoardKey(wParam) && !ModifierDown()) {
            SendToProcedure(MakeMessage(MessageKind::KeyPress, int(wParam), 0));
            return 0;
        }
        break;
    case MM_MCINOTIFY: HandleMusicNotify(wParam, lParam); return 0;
    default: break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace Win32Internal

// Builds the window hidden; ShowMainWindow brings it up. A second call does nothing while a window
// exists. The class and the menu must be ready before CreateWindowExW, which takes both.
void CreateMainWindow(const std::string& windowClass, const std::string& title, WindowProcedure procedure,
                      const MenuEntry* menu, size_t menuCount)
{
    if (Parts.Window)
        return;
    // Set first, because the system already sends messages to MainWindowProc while the window is
    // being created.
    Parts.Procedure = procedure;
    ClassName = Wide(windowClass);
    WNDCLASSEXW type{};
    type.cbSize = sizeof type;
    type.lpfnWndProc = MainWindowProc;
    type.hInstance = Instance();
    type.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    type.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    type.lpszClassName = ClassName.c_str();
    type.hIcon = LoadIconW(Instance(), MAKEINTRESOURCEW(1));
    RegisterClassExW(&type);
    BuildMenu(menu, menuCount);
    RECT frame{0, 0, DefaultClientWidth, DefaultClientHeight};
    // Grows the 400 by 300 client by borders, caption and one menu line. Left and top turn
    // negative, so the outer size is taken below as differences.
    AdjustWindowRectEx(&frame, MainStyle, TRUE, 0);
    Parts.Window = CreateWindowExW(0, ClassName.c_str(), Wide(title).c_str(), MainStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                                   frame.right - frame.left, frame.bottom - frame.top, nullptr, Parts.Menu, Instance(),
                                   nullptr);
    RECT client;
    GetClientRect(Parts.Window, &client);
    // Fitted to the client area really obtained, which can differ from the size asked for, for
    // instance when the menu wraps.
    FitBackBuffer(client.right, client.bottom);
}

// Replaces the whole table. A null table just empties it, a null text is stored as an empty one,
// and for a repeated id the last text stays.
void SetStringTable(const StringEntry* table, size_t count)
{
    Parts.Strings.clear();
    for (size_t i = 0; table && i < count; ++i)
        Parts.Strings[table[i].Id] = table[i].Text ? table[i].Text : "";
}

// Replaces the former table, whose handle is destroyed first. A null table, or one with no usable
// key, leaves no accelerators.
void SetAccelerators(const AcceleratorEntry* table, size_t count)
{
    if (Parts.Accelerators)
        DestroyAcceleratorTable(Parts.Accelerators);
    Parts.Accelerators = nullptr;
    std::vector<ACCEL> entries;
    for (size_t i = 0; table && i < count; ++i) {
        const AcceleratorEntry& entry = table[i];
        // The contract numbers its keys as the system's virtual keys.
        const bool letterOrDigit = (entry.Key >= 'A' && entry.Key <= 'Z') || (entry.Key >= '0' && entry.Key <= '9');
        if (!letterOrDigit && entry.Key != KeyEscape && entry.Key != KeyF1 && entry.Key != KeyF2)
            continue;
        ACCEL accel{};
        // FVIRTKEY makes the key a virtual key and not a character code; the Control and Shift
        // flags count only together with it.
        accel.fVirt = BYTE(FVIRTKEY | (entry.Control ? FCONTROL : 0) | (entry.Shift ? FSHIFT : 0));
        accel.key = WORD(entry.Key);
        accel.cmd = WORD(entry.Command);
        entries.push_back(accel);
    }
    if (!entries.empty())
        Parts.Accelerators = CreateAcceleratorTableW(entries.data(), int(entries.size()));
}

void ShowMainWindow()
{
    if (!Parts.Window)
        return;
    ShowWindow(Parts.Window, SW_SHOWNORMAL);
    SetForegroundWindow(Parts.Window);
    SetFocus(Parts.Window);
    // The first paint follows at once, as when a window is shown and updated.
    UpdateWindow(Parts.Window);
    // UpdateWindow paints directly, but the paint only posts FirstPaintMessage, so the steps are
    // normally still waiting here. The timer is started regardless and does nothing but stop
    // itself if the paint came.
    if (!StepsRan)
        SetTimer(Parts.Window, UnpaintedStepsTimer, UnpaintedStepsMs, nullptr);
}

// Steps stored before the first paint run later in the order they were added; once the steps have
// run, a new one runs inside this call.
void AfterFirstPaint(void (*step)())
{
    if (StepsRan) {
        step();
        return;
    }
    StepsAfterFirstPaint.push_back(step);
}

// The outer rectangle in screen coordinates, frame included; all zeros without a window.
PlatformRect MainWindowRect()
{
    RECT rect{};
    if (Parts.Window)
        GetWindowRect(Parts.Window, &rect);
    return {int(rect.left), int(rect.top), int(rect.right), int(rect.bottom)};
}

void MinimizeMainWindow()
{
    if (Parts.Window)
        ShowWindow(Parts.Window, SW_MINIMIZE);
}

void RestoreAndRaiseMainWindow()
{
    if (!Parts.Window)
        return;
    // SW_SHOW would leave a minimized window minimized, so that case needs SW_RESTORE.
    ShowWindow(Parts.Window, IsIconic(Parts.Window) ? SW_RESTORE : SW_SHOW);
    SetForegroundWindow(Parts.Window);
    BringWindowToTop(Parts.Window);
}

bool IsMainWindowMinimized()
{
    return Parts.Window && IsIconic(Parts.Window);
}

bool IsMainWindowVisible()
{
    return Parts.Window && IsWindowVisible(Parts.Window);
}

void GiveFocusToMainWindow()
{
    if (!Parts.Window)
        return;
    SetActiveWindow(Parts.Window);
    SetFocus(Parts.Window);
}

void SetMainCaption(const std::string& caption)
{
    if (Parts.Window)
        SetWindowTextW(Parts.Window, Wide(caption).c_str());
}

std::string MainCaption()
{
    if (!Parts.Window)
        return std::string();
    const int length = GetWindowTextLengthW(Parts.Window);
    // One more than the length, for the closing zero. The reported length may exceed the real one,
    // so the count actually copied decides what is converted.
    std::wstring text(size_t(length) + 1, L'\0');
    const int got = GetWindowTextW(Parts.Window, text.data(), length + 1);
    return Narrow(text.c_str(), got);
}

PlatformSize MainWindowSize()
{
    const PlatformRect rect = MainWindowRect();
    return {rect.Right - rect.Left, rect.Bottom - rect.Top};
}

PlatformSize ClientSize()
{
    RECT rect{};
    if (Parts.Window)
        GetClientRect(Parts.Window, &rect);
    return {int(rect.right), int(rect.bottom)};
}

// Takes the outer size, frame and menu included, and forces each edge into 1 to 16384: 0 becomes 1
// and 20000 becomes 16384.
void SetMainWindowSize(int width, int height)
{
    if (!Parts.Window)
        return;
    constexpr int MaxWindowEdge = 16384;
    width = std::clamp(width, 1, MaxWindowEdge);
    height = std::clamp(height, 1, MaxWindowEdge);
    SetWindowPos(Parts.Window, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

PlatformPoint MainWindowPosition()
{
    const PlatformRect rect = MainWindowRect();
    return {rect.Left, rect.Top};
}

void MoveMainWindow(int x, int y)
{
    if (Parts.Window)
        SetWindowPos(Parts.Window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Leaves the window alone if the left or right end of its top strip, up to 64 pixels wide, lies
// wholly in one monitor's work area, so that the user can still grab it. Otherwise it is moved
// into the nearest work area.
void KeepMainWindowOnScreen()
{
    if (!Parts.Window)
        return;
    RECT window;
    GetWindowRect(Parts.Window, &window);
    const int title = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME) + std::max(MenuLineHeight(), 1);
    const int grab = std::min<int>(window.right - window.left, 64);
    const RECT corners[] = {{window.left, window.top, window.left + grab, window.top + title},
                            {window.right - grab, window.top, window.right, window.top + title}};
    for (const RECT& corner : corners) {
        HMONITOR monitor = MonitorFromRect(&corner, MONITOR_DEFAULTTONULL);
        MONITORINFO info{};
        info.cbSize = sizeof info;
        RECT inside;
        // The intersection equals the corner only when all of it is inside; a corner partly under
        // the taskbar or over an edge does not count.
        if (monitor && GetMonitorInfoW(monitor, &info) && IntersectRect(&inside, &corner, &info.rcWork) &&
            EqualRect(&inside, &corner))
            return;
    }
    HMONITOR nearest = MonitorFromRect(&window, MONITOR_DEFAULTTONEAREST);
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (!GetMonitorInfoW(nearest, &info))
        return;
    const RECT& area = info.rcWork;
    const int width = window.right - window.left, height = window.bottom - window.top;
    // With a work area from 0 to 1920 and a width of 500, a left edge of 1900 becomes 1420. For a
    // window wider than the area, std::max keeps the upper bound from falling below the lower,
    // which std::clamp requires, and the window starts at the area's left edge.
    const int x = std::clamp<int>(window.left, area.left, std::max<int>(area.left, area.right - width));
    const int y = std::clamp<int>(window.top, area.top, std::max<int>(area.top, area.bottom - height));
    MoveMainWindow(x, y);
}

// Answers the tick from before the change; an unknown id changes nothing and answers false.
bool CheckMenuCommand(int id, bool checked)
{
    auto found = MenuCommands.find(id);
    if (found == MenuCommands.end())
        return false;
    const bool before = found->second.Ticked;
    found->second.Ticked = checked;
    CheckMenuItem(found->second.Menu, UINT(id), MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
    return before;
}

bool IsMenuCommandChecked(int id)
{
    auto found = MenuCommands.find(id);
    return found != MenuCommands.end() && found->second.Ticked;
}

void EnableMenuCommand(int id, bool enabled)
{
    auto found = MenuCommands.find(id);
    if (found == MenuCommands.end())
        return;
    EnableMenuItem(found->second.Menu, UINT(id), MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
    // Items on the bar are always in view and need a redraw; a popup is drawn when it opens.
    if (found->second.Menu == Parts.Menu && Parts.Window)
        DrawMenuBar(Parts.Window);
}

bool IsMenuCommandEnabled(int id)
{
    auto found = MenuCommands.find(id);
    if (found == MenuCommands.end())
        return false;
    const UINT state = GetMenuState(found->second.Menu, UINT(id), MF_BYCOMMAND);
    // GetMenuState gives -1 for an item that is not there, which counts as not enabled.
    return state != UINT(-1) && !(state & (MF_GRAYED | MF_DISABLED));
}

// Positions count from 0 and include separators: bar 2, item 3 is the fourth entry of the third
// popup.
void EnableSubMenu(int barPosition, int itemPosition, bool enabled)
{
    HMENU menu;
    UINT position;
    if (!SubMenuEntry(barPosition, itemPosition, menu, position))
        return;
    EnableMenuItem(menu, position, MF_BYPOSITION | (enabled ? MF_ENABLED : MF_GRAYED));
    if (menu == Parts.Menu && Parts.Window)
        DrawMenuBar(Parts.Window);
}

bool IsSubMenuEnabled(int barPosition, int itemPosition)
{
    HMENU menu;
    UINT position;
    if (!SubMenuEntry(barPosition, itemPosition, menu, position))
        return false;
    const UINT state = GetMenuState(menu, position, MF_BYPOSITION);
    return state != UINT(-1) && !(state & (MF_GRAYED | MF_DISABLED));
}

// Clips the rectangle to the buffer, so {-5,0,20,10} becomes {0,0,20,10}, and drops it if nothing
// is left. Both following calls are needed: Damage makes Paint call the game's handler, and
// InvalidateRect makes the system send WM_PAINT.
void InvalidateClientRect(const PlatformRect& rect)
{
    const BackBuffer& buffer = WindowBuffer();
    const int left = std::max(rect.Left, 0), top = std::max(rect.Top, 0);
    const int right = std::min(rect.Right, buffer.Width), bottom = std::min(rect.Bottom, buffer.Height);
    if (right <= left || bottom <= top || !Parts.Window)
        return;
    const RECT area{left, top, right, bottom};
    Unite(Damage, area);
    InvalidateRect(Parts.Window, &area, FALSE);
}

void InvalidateClient()
{
    const BackBuffer& buffer = WindowBuffer();
    InvalidateClientRect({0, 0, buffer.Width, buffer.Height});
}

void StartTimer1(int milliseconds)
{
    if (!Parts.Window)
        return;
    // The system's timer keeps coming inside every modal loop of the thread.
    SetTimer(Parts.Window, Timer1Id, UINT(std::max(milliseconds, MinimumTimerPeriodMs)), nullptr);
    Parts.Timer1 = true;
}

void StopTimer1()
{
    // A WM_TIMER already in the queue is not taken back, so one more tick may still reach the
    // game.
    if (Parts.Window)
        KillTimer(Parts.Window, Timer1Id);
    Parts.Timer1 = false;
}

bool IsTimer1Running()
{
    return Parts.Timer1;
}

int MenuLineHeight()
{
    return GetSystemMetrics(SM_CYMENU);
}
