// The null desktop: every service of platform/platform.h kept in memory, with
// no toolkit and no screen. Menus are ticks and greyings by command id,
// dialogs are their controls' texts and list rows, message boxes give their
// escape answer (or a queued one), the surfaces are pixel arrays. Nothing
// waits: a modal dialog or a message box returns at once, the message loop
// ends as soon as it starts. It proves that the game needs no more of its
// desktop than the contract says, and runs the rule tests without a toolkit.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/dib_decode.h"
#include "platform/hook_seams.h"
#include "platform/null/null_internal.h"
#include "platform/platform.h"
#include "platform/program_folders.h"

namespace {

// Figures of the bars and the menu line, as a small desktop has them.
constexpr int NullMenuLineHeight = 20;
constexpr int NullToolbarHeight = 28;
constexpr int NullScoreBarHeight = 20;
constexpr int MaxEdge = 16384;
constexpr int64_t MaxPixels = int64_t(32) * 1024 * 1024;
constexpr int CancelCommand = 2;

struct Surface {
    int Width = 0, Height = 0;
    std::vector<uint32_t> Pixels;
};

struct Item {
    ControlKind Kind = ControlKind::Static;
    std::string Text;
    bool Visible = true, Enabled = true;
    std::vector<std::string> Rows;
    int Selected = -1;
    int Minimum = 0, Maximum = 0, Position = 0;
    PlatformRect Rect{0, 0, 0, 0};
};

struct Dialog {
    DialogProcedure Procedure = nullptr;
    std::map<int, Item> Items;
    bool Visible = false, Modal = false, Ended = false, Destroyed = false;
    int Result = 0;
    PlatformPoint Position{0, 0};
    PlatformSize Size{0, 0};
};

struct Desktop {
    WindowProcedure Procedure = nullptr;
    std::string Caption;
    bool Shown = false, Minimized = false;
    PlatformSize WindowSize{0, 0};
    PlatformPoint WindowPosition{0, 0};
    std::map<int, bool> Checked, Enabled;
    std::map<std::pair<int, int>, bool> SubMenuEnabled;
    std::vector<AcceleratorEntry> Accelerators;
    std::map<int, std::string> Strings;
    bool QuitPending = false;
    int QuitCode = 0;
    bool DamagePending = false;
    PlatformRect Damage{0, 0, 0, 0};
    bool Timer1 = false;

    std::vector<Surface> Surfaces = std::vector<Surface>(1);  // 0: the back buffer

    bool Toolbar = false, ToolbarShown = false;
    std::map<int, bool> ToolbarButtons;
    std::string MoveCounter;
    bool ScoreBar = false, ScoreBarShown = false;
    std::map<int, std::string> ScoreTexts;

    std::map<DialogId, std::unique_ptr<Dialog>> Dialogs;
    DialogId LastDialog = 0;
    std::vector<DialogId> ModalStack;
};

Desktop& Null()
{
    static Desktop desktop;
    return desktop;
}

Surface* FindSurface(SurfaceId id)
{
    Desktop& d = Null();
    if (id < 0 || size_t(id) >= d.Surfaces.size() || (id != WindowSurface && d.Surfaces[id].Width == 0))
        return nullptr;
    return &d.Surfaces[id];
}

void SizeBackBuffer()
{
    Desktop& d = Null();
    Surface& buffer = d.Surfaces[WindowSurface];
    const PlatformSize client = ClientSize();
    if (buffer.Width == client.Width && buffer.Height == client.Height)
        return;
    buffer.Width = client.Width;
    buffer.Height = client.Height;
    buffer.Pixels.assign(size_t(client.Width) * size_t(client.Height), ButtonFaceColour());
}

int SendMessage(const WindowMessage& message)
{
    Desktop& d = Null();
    return d.Procedure ? d.Procedure(message) : 0;
}

WindowMessage Message(MessageKind kind, int id = 0, int code = 0)
{
    WindowMessage message{};
    message.Kind = kind;
    message.Id = id;
    message.Code = code;
    return message;
}

Dialog* FindDialog(DialogId id)
{
    Desktop& d = Null();
    auto it = d.Dialogs.find(id);
    return it == d.Dialogs.end() || it->second->Destroyed ? nullptr : it->second.get();
}

Item* FindItem(DialogId dialog, int id)
{
    Dialog* record = FindDialog(dialog);
    if (!record)
        return nullptr;
    auto it = record->Items.find(id);
    return it == record->Items.end() ? nullptr : &it->second;
}

int Deliver(DialogId id, DialogMessageKind kind, int item = 0, int code = 0, int position = 0)
{
    Dialog* record = FindDialog(id);
    if (!record || !record->Procedure)
        return 0;
    return record->Procedure(id, DialogMessage{kind, item, code, position});
}

DialogId Build(const DialogTemplate& dialog, DialogProcedure procedure, bool modal)
{
    Desktop& d = Null();
    auto record = std::make_unique<Dialog>();
    record->Procedure = procedure;
    record->Modal = modal;
    record->Size = {dialog.Width * 2, dialog.Height * 2};
    for (size_t i = 0; i < dialog.ControlCount && dialog.Controls; ++i) {
        const ControlTemplate& control = dialog.Controls[i];
        Item item;
        item.Kind = control.Kind;
        item.Text = control.Text ? control.Text : "";
        item.Visible = !(control.Style & ControlHidden);
        item.Enabled = !(control.Style & ControlDisabled);
        // Dialog units of a font 8 pixels wide on average and 16 high.
        item.Rect = {control.X * 2, control.Y * 2, (control.X + control.Width) * 2, (control.Y + control.Height) * 2};
        record->Items[control.Id] = item;
    }
    const DialogId id = ++d.LastDialog;
    d.Dialogs[id] = std::move(record);
    Deliver(id, DialogMessageKind::Init);
    return id;
}

}  // namespace

// ---------------------------------------------------------------------------
// Program start and the message loop

int RunPlatformProgram(int, char**, int (*gameMain)())
{
    return gameMain();
}

// The null desktop speaks no language of its own: the texts stay as they are.
std::string TranslateText(const std::string& text)
{
    return text;
}

std::string DataDirectory()
{
    const std::string executable = RunningProgramFile();
    const size_t slash = executable.rfind('/');
    if (slash == std::string::npos)
        return std::string();
    return executable.substr(0, slash + 1) + "data/";
}

std::string CurrentDirectoryPath()
{
    return WorkingFolder();
}

bool AskRunningInstanceToShow(const std::string&)
{
    return false;
}

int RunMessageLoop()
{
    ProcessPendingEvents();
    Desktop& d = Null();
    d.QuitPending = false;
    return d.QuitCode;
}

void PostQuitRequest(int code)
{
    Desktop& d = Null();
    d.QuitPending = true;
    d.QuitCode = code;
}

void ProcessPendingEvents()
{
    Desktop& d = Null();
    if (!d.DamagePending || !d.Shown)
        return;
    d.DamagePending = false;
    WindowMessage paint = Message(MessageKind::Paint);
    paint.Rect = d.Damage;
    FillSurfaceRect(WindowSurface, d.Damage.Left, d.Damage.Top, d.Damage.Right - d.Damage.Left,
                    d.Damage.Bottom - d.Damage.Top, ButtonFaceColour());
    SendMessage(paint);
}

// ---------------------------------------------------------------------------
// The main window

void CreateMainWindow(const std::string&, const std::string& title, WindowProcedure procedure, const MenuEntry*,
                      size_t)
{
    Desktop& d = Null();
    d.Procedure = procedure;
    d.Caption = title;
}

void SetStringTable(const StringEntry* table, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        Null().Strings[table[i].Id] = table[i].Text;
}

void SetAccelerators(const AcceleratorEntry* table, size_t count)
{
    Null().Accelerators.assign(table, table + count);
}

namespace {
// The steps that wait for the window to be seen; in memory it is seen as
// soon as it is shown.
bool StepsRan = false;
std::vector<void (*)()> StepsAfterFirstPaint;
}  // namespace

void ShowMainWindow()
{
    Null().Shown = true;
    Null().Minimized = false;
    InvalidateClient();
    if (StepsRan)
        return;
    StepsRan = true;
    std::vector<void (*)()> steps;
    steps.swap(StepsAfterFirstPaint);
    for (void (*step)() : steps)
        step();
}

void AfterFirstPaint(void (*step)())
{
    if (StepsRan) {
        step();
        return;
    }
    StepsAfterFirstPaint.push_back(step);
}

void MinimizeMainWindow()
{
    Null().Minimized = true;
    SendMessage(Message(MessageKind::Size, 0, SizeMinimized));
}

void RestoreAndRaiseMainWindow()
{
    if (!Null().Minimized)
        return;
    Null().Minimized = false;
    SendMessage(Message(MessageKind::Size, 0, SizeRestored));
}

bool IsMainWindowMinimized()
{
    return Null().Minimized;
}

bool IsMainWindowVisible()
{
    return Null().Shown;
}

void GiveFocusToMainWindow() {}

void SetMainCaption(const std::string& caption)
{
    Null().Caption = caption;
}

std::string MainCaption()
{
    return Null().Caption;
}

PlatformSize MainWindowSize()
{
    return Null().WindowSize;
}

PlatformSize ClientSize()
{
    const PlatformSize window = Null().WindowSize;
    return {window.Width, std::max(window.Height - NullMenuLineHeight, 0)};
}

void SetMainWindowSize(int width, int height)
{
    Null().WindowSize = {std::clamp(width, 1, MaxEdge), std::clamp(height, 1, MaxEdge)};
    SizeBackBuffer();
}

PlatformPoint MainWindowPosition()
{
    return Null().WindowPosition;
}

PlatformRect MainWindowRect()
{
    const PlatformPoint at = Null().WindowPosition;
    const PlatformSize size = Null().WindowSize;
    return {at.X, at.Y, at.X + size.Width, at.Y + size.Height};
}

void SetProgramIcon(const IconImage*, size_t) {}

// The null desktop has no launchers.
void SetDesktopEntryName(const std::string&) {}

void MoveMainWindow(int x, int y)
{
    Null().WindowPosition = {x, y};
}

// The null desktop has no screens: every position is within reach.
void KeepMainWindowOnScreen() {}

bool CheckMenuCommand(int id, bool checked)
{
    bool& tick = Null().Checked[id];
    const bool before = tick;
    tick = checked;
    return before;
}

bool IsMenuCommandChecked(int id)
{
    auto it = Null().Checked.find(id);
    return it != Null().Checked.end() && it->second;
}

void EnableMenuCommand(int id, bool enabled)
{
    Null().Enabled[id] = enabled;
}

bool IsMenuCommandEnabled(int id)
{
    auto it = Null().Enabled.find(id);
    return it == Null().Enabled.end() || it->second;
}

void EnableSubMenu(int barPosition, int itemPosition, bool enabled)
{
    Null().SubMenuEnabled[{barPosition, itemPosition}] = enabled;
}

bool IsSubMenuEnabled(int barPosition, int itemPosition)
{
    auto it = Null().SubMenuEnabled.find({barPosition, itemPosition});
    return it == Null().SubMenuEnabled.end() || it->second;
}

void InvalidateClientRect(const PlatformRect& rect)
{
    const PlatformSize client = ClientSize();
    PlatformRect r{std::max(rect.Left, 0), std::max(rect.Top, 0), std::min(rect.Right, client.Width),
                   std::min(rect.Bottom, client.Height)};
    if (r.Right <= r.Left || r.Bottom <= r.Top)
        return;
    Desktop& d = Null();
    if (d.DamagePending)
        r = {std::min(r.Left, d.Damage.Left), std::min(r.Top, d.Damage.Top), std::max(r.Right, d.Damage.Right),
             std::max(r.Bottom, d.Damage.Bottom)};
    d.Damage = r;
    d.DamagePending = true;
}

void InvalidateClient()
{
    const PlatformSize client = ClientSize();
    InvalidateClientRect({0, 0, client.Width, client.Height});
}

// ---------------------------------------------------------------------------
// Drawing surfaces

SurfaceId CreateSurface(int width, int height)
{
    if (width <= 0 || height <= 0 || width > MaxEdge || height > MaxEdge || int64_t(width) * height > MaxPixels)
        return -1;
    Desktop& d = Null();
    Surface surface;
    surface.Width = width;
    surface.Height = height;
    surface.Pixels.assign(size_t(width) * size_t(height), 0);
    for (size_t id = 1; id < d.Surfaces.size(); ++id)
        if (d.Surfaces[id].Width == 0) {
            d.Surfaces[id] = std::move(surface);
            return SurfaceId(id);
        }
    d.Surfaces.push_back(std::move(surface));
    return SurfaceId(d.Surfaces.size() - 1);
}

void DeleteSurface(SurfaceId surface)
{
    if (surface != WindowSurface && FindSurface(surface))
        Null().Surfaces[surface] = Surface();
}

PlatformSize SurfaceSize(SurfaceId surface)
{
    const Surface* s = FindSurface(surface);
    return s ? PlatformSize{s->Width, s->Height} : PlatformSize{0, 0};
}

void CopySurfaceRect(SurfaceId destination, int dx, int dy, int w, int h, SurfaceId source, int sx, int sy)
{
    if (HookSeams::WindowCopied && destination == WindowSurface)
        HookSeams::WindowCopied({dx, dy, w, h, source, sx, sy});
    Surface* out = FindSurface(destination);
    const Surface* in = FindSurface(source);
    if (!out || !in || w <= 0 || h <= 0)
        return;
    // A copy within one surface reads the source as it was.
    std::vector<uint32_t> own;
    if (out == in)
        own = in->Pixels;
    const std::vector<uint32_t>& from = out == in ? own : in->Pixels;
    for (int64_t y = 0; y < h; ++y) {
        const int64_t ty = int64_t(dy) + y, fy = int64_t(sy) + y;
        if (ty < 0 || ty >= out->Height || fy < 0 || fy >= in->Height)
            continue;
        for (int64_t x = 0; x < w; ++x) {
            const int64_t tx = int64_t(dx) + x, fx = int64_t(sx) + x;
            if (tx < 0 || tx >= out->Width || fx < 0 || fx >= in->Width)
                continue;
            out->Pixels[size_t(ty) * out->Width + size_t(tx)] = from[size_t(fy) * in->Width + size_t(fx)];
        }
    }
}

void CopySurfaceCells(SurfaceId destination, SurfaceId source, int w, int h, const CellCopy* copies, size_t count)
{
    for (size_t i = 0; copies && i < count; ++i)
        CopySurfaceRect(destination, copies[i].DestinationX, copies[i].DestinationY, w, h, source,
                        copies[i].SourceX, copies[i].SourceY);
}

void FillSurfaceRect(SurfaceId surface, int x, int y, int w, int h, Colour colour)
{
    Surface* s = FindSurface(surface);
    if (!s || w <= 0 || h <= 0)
        return;
    const int64_t left = std::max<int64_t>(x, 0), top = std::max<int64_t>(y, 0);
    const int64_t right = std::min<int64_t>(int64_t(x) + w, s->Width), bottom = std::min<int64_t>(int64_t(y) + h, s->Height);
    for (int64_t row = top; row < bottom; ++row)
        for (int64_t column = left; column < right; ++column)
            s->Pixels[size_t(row) * s->Width + size_t(column)] = colour & 0xFFFFFFu;
}

void DrawSurfaceLine(SurfaceId surface, int x0, int y0, int x1, int y1, Colour colour)
{
    // Straight lines are all the game draws: frames and bevels.
    if (x0 == x1 && y0 != y1)
        FillSurfaceRect(surface, x0, std::min(y0, y1 + 1), 1, std::abs(y1 - y0), colour);
    else if (y0 == y1 && x0 != x1)
        FillSurfaceRect(surface, std::min(x0, x1 + 1), y0, std::abs(x1 - x0), 1, colour);
}

Colour SurfacePixel(SurfaceId surface, int x, int y)
{
    const Surface* s = FindSurface(surface);
    if (!s || x < 0 || y < 0 || x >= s->Width || y >= s->Height)
        return 0;
    return s->Pixels[size_t(y) * s->Width + size_t(x)];
}

bool StretchDibToSurface(SurfaceId destination, int dx, int dy, int dw, int dh, int sx, int sy, int sw, int sh,
                         const uint8_t* info, size_t infoSize, const uint8_t* pixels, size_t pixelsSize,
                         const std::vector<ScaledDib>*)
{
    Surface* s = FindSurface(destination);
    if (!s || dw <= 0 || dh <= 0 || int64_t(dw) * dh > MaxStretchPixels)
        return false;
    std::vector<uint32_t> stretched;
    if (!DecodeDibStretched(info, infoSize, pixels, pixelsSize, sx, sy, sw, sh, dw, dh, stretched) ||
        stretched.size() != size_t(dw) * size_t(dh))
        return false;
    for (int64_t y = 0; y < dh; ++y) {
        const int64_t ty = int64_t(dy) + y;
        if (ty < 0 || ty >= s->Height)
            continue;
        for (int64_t x = 0; x < dw; ++x) {
            const int64_t tx = int64_t(dx) + x;
            if (tx >= 0 && tx < s->Width)
                s->Pixels[size_t(ty) * s->Width + size_t(tx)] = stretched[size_t(y) * dw + size_t(x)] & 0xFFFFFFu;
        }
    }
    return true;
}

int DevicePixelPercent()
{
    return 100;
}

Colour ButtonFaceColour()
{
    return MakeColour(240, 240, 240);
}

// ---------------------------------------------------------------------------
// Timer 1: kept as a flag; no time passes on the null desktop.

void StartTimer1(int)
{
    Null().Timer1 = true;
}

void StopTimer1()
{
    Null().Timer1 = false;
}

bool IsTimer1Running()
{
    return Null().Timer1;
}

// ---------------------------------------------------------------------------
// Message boxes, file dialogs and help

int ShowMessageBox(const std::string& text, const std::string& caption, MessageBoxButtons buttons, MessageBoxIcon)
{
    const bool yesNo = buttons == MessageBoxButtons::YesNo;
    int answer = yesNo ? AnswerNo : AnswerOk;
    if (NullSeams::MessageBoxShowing)
        NullSeams::MessageBoxShowing(text, caption, yesNo, answer);
    return answer;
}

bool ShowFileDialog(FileDialogRequest& request)
{
    bool answered = false;
    if (HookSeams::AnswerFileDialog && HookSeams::AnswerFileDialog(request, answered))
        return answered;
    return false;
}

void ShowHelpDocument(const std::string&) {}

// ---------------------------------------------------------------------------
// The bars

void CreateToolbar(int, int, const ToolbarButton* buttons, size_t count, const uint8_t*, size_t, const uint8_t*, size_t,
                   const std::vector<ScaledDib>*)
{
    Desktop& d = Null();
    d.Toolbar = true;
    for (size_t i = 0; i < count; ++i)
        if (buttons[i].Command)
            d.ToolbarButtons[buttons[i].Command] = true;
}

void ShowToolbar(bool shown)
{
    Null().ToolbarShown = shown && Null().Toolbar;
}

bool IsToolbarVisible()
{
    return Null().ToolbarShown;
}

int ToolbarHeight()
{
    return Null().Toolbar ? NullToolbarHeight : 0;
}

void EnableToolbarButton(int command, bool enabled)
{
    auto it = Null().ToolbarButtons.find(command);
    if (it != Null().ToolbarButtons.end())
        it->second = enabled;
}

bool IsToolbarButtonEnabled(int command)
{
    auto it = Null().ToolbarButtons.find(command);
    return it != Null().ToolbarButtons.end() && it->second;
}

void RepaintToolbar() {}

void PlaceMoveCounter(int, int, int, int) {}

void SetMoveCounterText(const std::string& text)
{
    Null().MoveCounter = text;
}

std::string MoveCounterText()
{
    return Null().MoveCounter;
}

int MenuLineHeight()
{
    return NullMenuLineHeight;
}

void CreateScoreBar(int)
{
    Null().ScoreBar = true;
}

void ShowScoreBar(bool shown)
{
    Null().ScoreBarShown = shown && Null().ScoreBar;
}

bool IsScoreBarVisible()
{
    return Null().ScoreBarShown;
}

int ScoreBarHeight()
{
    return Null().ScoreBar ? NullScoreBarHeight : 0;
}

void SetScoreBarParts(const int*, int) {}

void SetScoreBarText(int part, const std::string& text)
{
    Null().ScoreTexts[part] = text;
}

std::string ScoreBarText(int part)
{
    auto it = Null().ScoreTexts.find(part);
    return it == Null().ScoreTexts.end() ? std::string() : it->second;
}

// ---------------------------------------------------------------------------
// Dialogs

DialogId CreateModelessDialog(const DialogTemplate& dialog, DialogProcedure procedure)
{
    return Build(dialog, procedure, false);
}

int RunModalDialog(const DialogTemplate& dialog, DialogProcedure procedure)
{
    Desktop& d = Null();
    const DialogId id = Build(dialog, procedure, true);
    d.ModalStack.push_back(id);
    Dialog* record = d.Dialogs.at(id).get();
    if (!record->Ended) {
        record->Visible = true;
        // Nobody is there to answer: a queued answer, or else Escape.
        int button = CancelCommand;
        if (NullSeams::ModalDialogShowing)
            NullSeams::ModalDialogShowing(id, button);
        Deliver(id, DialogMessageKind::Command, button, 0);
    }
    record = d.Dialogs.at(id).get();
    const int result = record->Ended ? record->Result : -1;
    d.ModalStack.erase(std::find(d.ModalStack.begin(), d.ModalStack.end(), id));
    d.Dialogs.erase(id);
    return result;
}

void EndModalDialog(DialogId dialog, int result)
{
    if (Dialog* record = FindDialog(dialog); record && record->Modal) {
        record->Ended = true;
        record->Result = result;
    }
}

void DestroyDialog(DialogId dialog)
{
    Desktop& d = Null();
    auto it = d.Dialogs.find(dialog);
    if (it == d.Dialogs.end())
        return;
    if (it->second->Modal) {
        // Its run takes it away once it returns.
        it->second->Destroyed = true;
        it->second->Ended = true;
        return;
    }
    d.Dialogs.erase(it);
}

bool DialogExists(DialogId dialog)
{
    return FindDialog(dialog) != nullptr;
}

void ShowDialog(DialogId dialog, bool shown)
{
    if (Dialog* record = FindDialog(dialog); record && record->Visible != shown) {
        record->Visible = shown;
        Deliver(dialog, DialogMessageKind::Show, 0, shown ? 1 : 0);
    }
}

bool IsDialogVisible(DialogId dialog)
{
    const Dialog* record = FindDialog(dialog);
    return record && record->Visible;
}

void MoveDialog(DialogId dialog, int x, int y, bool)
{
    if (Dialog* record = FindDialog(dialog))
        record->Position = {x, y};
}

PlatformPoint DialogPosition(DialogId dialog)
{
    const Dialog* record = FindDialog(dialog);
    return record ? record->Position : PlatformPoint{0, 0};
}

PlatformRect DialogRect(DialogId dialog)
{
    const Dialog* record = FindDialog(dialog);
    if (!record)
        return {0, 0, 0, 0};
    const PlatformPoint at = record->Position;
    return {at.X, at.Y, at.X + record->Size.Width, at.Y + record->Size.Height};
}

// There is no face to paint: no Paint comes, and nothing is drawn.
void InvalidateDialogRect(DialogId, const PlatformRect&) {}
void DrawDialogText(DialogId, int, int, const std::string&) {}

void SetDialogItemText(DialogId dialog, int id, const std::string& text)
{
    if (Item* item = FindItem(dialog, id))
        item->Text = text;
}

std::string DialogItemText(DialogId dialog, int id)
{
    const Item* item = FindItem(dialog, id);
    return item ? item->Text : std::string();
}

void ShowDialogItem(DialogId dialog, int id, bool shown)
{
    if (Item* item = FindItem(dialog, id))
        item->Visible = shown;
}

bool IsDialogItemVisible(DialogId dialog, int id)
{
    const Item* item = FindItem(dialog, id);
    return item && item->Visible;
}

void EnableDialogItem(DialogId dialog, int id, bool enabled)
{
    if (Item* item = FindItem(dialog, id))
        item->Enabled = enabled;
}

bool IsDialogItemEnabled(DialogId dialog, int id)
{
    const Item* item = FindItem(dialog, id);
    return item && item->Enabled;
}

void FocusDialogItem(DialogId, int) {}

void SelectAllDialogItemText(DialogId, int) {}

PlatformRect DialogItemRect(DialogId dialog, int id)
{
    const Item* item = FindItem(dialog, id);
    return item ? item->Rect : PlatformRect{0, 0, 0, 0};
}

void ClearListRows(DialogId dialog, int id)
{
    if (Item* item = FindItem(dialog, id)) {
        item->Rows.clear();
        item->Selected = -1;
    }
}

int AppendListRow(DialogId dialog, int id, const std::string& text)
{
    Item* item = FindItem(dialog, id);
    if (!item)
        return -1;
    item->Rows.push_back(text);
    return int(item->Rows.size()) - 1;
}

void InsertListRow(DialogId dialog, int id, int index, const std::string& text)
{
    Item* item = FindItem(dialog, id);
    if (!item)
        return;
    if (index < 0 || index > int(item->Rows.size()))
        index = int(item->Rows.size());
    item->Rows.insert(item->Rows.begin() + index, text);
}

void DeleteListRow(DialogId dialog, int id, int index)
{
    Item* item = FindItem(dialog, id);
    if (!item || index < 0 || index >= int(item->Rows.size()))
        return;
    item->Rows.erase(item->Rows.begin() + index);
    if (item->Selected == index)
        item->Selected = -1;
    else if (item->Selected > index)
        --item->Selected;
}

int ListRowCount(DialogId dialog, int id)
{
    const Item* item = FindItem(dialog, id);
    return item ? int(item->Rows.size()) : 0;
}

std::string ListRow(DialogId dialog, int id, int index)
{
    const Item* item = FindItem(dialog, id);
    if (!item || index < 0 || index >= int(item->Rows.size()))
        return std::string();
    return item->Rows[index];
}

void SelectListRow(DialogId dialog, int id, int index)
{
    if (Item* item = FindItem(dialog, id))
        item->Selected = index >= 0 && index < int(item->Rows.size()) ? index : -1;
}

int SelectedListRow(DialogId dialog, int id)
{
    const Item* item = FindItem(dialog, id);
    return item ? item->Selected : -1;
}

void SetScrollRange(DialogId dialog, int id, int minimum, int maximum)
{
    if (Item* item = FindItem(dialog, id)) {
        item->Minimum = minimum;
        item->Maximum = std::max(minimum, maximum);
        item->Position = std::clamp(item->Position, item->Minimum, item->Maximum);
    }
}

void SetScrollPosition(DialogId dialog, int id, int position)
{
    if (Item* item = FindItem(dialog, id))
        item->Position = std::clamp(position, item->Minimum, item->Maximum);
}

int ScrollPosition(DialogId dialog, int id)
{
    const Item* item = FindItem(dialog, id);
    return item ? item->Position : 0;
}

// ---------------------------------------------------------------------------
// Test hooks

// ---------------------------------------------------------------------------
// What the test hooks look at

namespace NullSeams {

void (*MessageBoxShowing)(const std::string&, const std::string&, bool, int&) = nullptr;
void (*ModalDialogShowing)(DialogId, int&) = nullptr;

int SendToWindow(const WindowMessage& message)
{
    return SendMessage(message);
}

int AcceleratorCommand(int key, bool control, bool shift)
{
    for (const AcceleratorEntry& entry : Null().Accelerators)
        if (entry.Key == key && entry.Control == control && entry.Shift == shift)
            return entry.Command;
    return 0;
}

DialogId InnermostModalDialog()
{
    const Desktop& d = Null();
    return d.ModalStack.empty() ? 0 : d.ModalStack.back();
}

bool MainWindowShown()
{
    return Null().Shown;
}

bool FirstPaintDone()
{
    return StepsRan;
}

}  // namespace NullSeams
