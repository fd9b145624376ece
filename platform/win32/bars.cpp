// The toolbar over the top of the client area, with its image buttons,
// tooltips from the string table and the read-only move counter, and the
// score bar of the common controls' status bar over its bottom.
#include "platform/win32/win32_internal.h"

#include <algorithm>

#include "platform/dib_decode.h"

using namespace Win32Internal;

namespace {

// Set by CreateToolbar even when no bar gets made, and sent back to the game as the sender when
// the bar is right-clicked.
int ToolbarControlId = 0;
int MoveCounterControlId = 0;
int ScoreBarControlId = 0;

HWND Toolbar = nullptr;
HWND MoveCounter = nullptr;
HWND ScoreBar = nullptr;
HIMAGELIST ToolbarImages = nullptr;
// Commands of the real buttons, separators left out. The enabling and asking functions look here
// first, so that a command without a button never reaches the control.
std::vector<int> ToolbarCommands;
// The last text given for each part, by part number. ScoreBarText answers from here, and
// SetScoreBarParts sends the texts again.
std::vector<std::string> ScoreTexts;
std::string MoveCounterShown;
// Backs the pointer handed to the tooltip, which reads it after HandleBarNotify has returned; a
// local string would be gone by then.
std::wstring TooltipText;

constexpr int ToolbarBarHeight = 28;
constexpr int ImageSize = 16;
constexpr int MaxToolbarButtons = 256;
constexpr int MaxScoreBarParts = 256;

// The strip's images, their button-face background left out so that a
// greyed button greys only its picture.
HIMAGELIST MakeImages(const ToolbarButton* buttons, size_t count, const uint8_t* info, size_t infoSize,
                      const uint8_t* pixels, size_t pixelsSize)
{
    // The mask is what lets ImageList_AddMasked leave out the background colour. The count is only
    // the starting size, and the list grows by 4.
    HIMAGELIST list = ImageList_Create(ImageSize, ImageSize, ILC_COLOR32 | ILC_MASK, int(count), 4);
    if (!list)
        return nullptr;
    const uint32_t face = ButtonFaceColour();
    int images = 0;
    // The number of images is the highest one used plus one, not the number of buttons: buttons
    // with images 0 and 3 and a separator between them need 4 images, cut from the strip at x = 0,
    // 16, 32 and 48.
    for (size_t i = 0; i < count; ++i)
        images = std::max(images, buttons[i].Command == 0 ? 0 : buttons[i].Image + 1);
    for (int index = 0; index < images && index < MaxToolbarButtons; ++index) {
        std::vector<uint32_t> decoded;
        // An image that cannot be decoded becomes a plain square of the face colour, which the
        // mask then hides entirely. It still takes its place in the list, so that the images after
        // it keep their numbers.
        if (!DecodeDibStretched(info, infoSize, pixels, pixelsSize, index * ImageSize, 0, ImageSize, ImageSize,
                                ImageSize, ImageSize, decoded) ||
            decoded.size() != size_t(ImageSize) * ImageSize)
            decoded.assign(size_t(ImageSize) * ImageSize, face);
        BITMAPINFO header{};
        header.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        header.bmiHeader.biWidth = ImageSize;
        // A negative height makes the rows run from the top down, in the order in which the
        // decoded pixels are copied below.
        header.bmiHeader.biHeight = -ImageSize;
        header.bmiHeader.biPlanes = 1;
        header.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        HBITMAP bitmap = CreateDIBSection(nullptr, &header, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (!bitmap)
            continue;
        auto* out = static_cast<uint32_t*>(bits);
        for (size_t p = 0; p < decoded.size(); ++p)
            out[p] = decoded[p] & 0xFFFFFFu;
        // The face colour is held as 0xRRGGBB while a COLORREF has red in its lowest byte, so the
        // channels are taken apart and packed again: 0xC0C8D0 becomes RGB(0xC0, 0xC8, 0xD0), which
        // is 0xD0C8C0 as a number.
        ImageList_AddMasked(list, bitmap, RGB((face >> 16) & 255, (face >> 8) & 255, face & 255));
        DeleteObject(bitmap);
    }
    return list;
}

}  // namespace

namespace Win32Internal {

// Places both bars for a client area of this size. The creating functions call it too, as they
// make their windows with no width.
void LayOutBars(int clientWidth, int clientHeight)
{
    if (Toolbar)
        MoveWindow(Toolbar, 0, 0, clientWidth, ToolbarBarHeight, TRUE);
    if (ScoreBar) {
        // The status bar's height is its own choice, so it is measured and kept: 23 pixels in a
        // client area 480 high put the bar at y = 457.
        RECT bar;
        GetWindowRect(ScoreBar, &bar);
        const int height = bar.bottom - bar.top;
        MoveWindow(ScoreBar, 0, clientHeight - height, clientWidth, height, TRUE);
    }
}

// Answers the notifications of the two bars; true means handled. The result stays 0 in every case.
bool HandleBarNotify(const NMHDR& header, LRESULT& result)
{
    result = 0;
    if (header.code == TTN_GETDISPINFOW) {
        auto& info = const_cast<NMTTDISPINFOW&>(reinterpret_cast<const NMTTDISPINFOW&>(header));
        // The procedure is given the button's command and answers with the number of a string. A
        // number that is not in the table gives an empty tooltip.
        const int id = SendToProcedure(MakeMessage(MessageKind::Notify, int(header.idFrom), NotifyTooltip));
        const auto& strings = MainWindow().Strings;
        auto found = strings.find(id);
        TooltipText = found == strings.end() ? std::wstring() : Wide(found->second);
        info.lpszText = TooltipText.data();
        // Without a module handle the text pointer is taken as a string and not as a resource of
        // some module.
        info.hinst = nullptr;
        return true;
    }
    if (header.code == NM_RCLICK) {
        if (header.hwndFrom == Toolbar) {
            SendToProcedure(MakeMessage(MessageKind::Notify, ToolbarControlId, NotifyRightClick));
            return true;
        }
        if (header.hwndFrom == ScoreBar) {
            SendToProcedure(MakeMessage(MessageKind::Notify, ScoreBarControlId, NotifyRightClick));
            return true;
        }
    }
    return false;
}

}  // namespace Win32Internal

void CreateToolbar(int controlId, int moveCounterId, const ToolbarButton* buttons, size_t count,
                   const uint8_t* imageInfo, size_t imageInfoSize, const uint8_t* imagePixels, size_t imagePixelsSize,
                   const std::vector<ScaledDib>*)
{
    ToolbarControlId = controlId;
    MoveCounterControlId = moveCounterId;
    HWND main = MainWindow().Window;
    // A second call changes the stored control numbers but makes no second bar.
    if (!main || Toolbar)
        return;
    count = std::min(count, size_t(MaxToolbarButtons));
    Toolbar = CreateWindowExW(0, TOOLBARCLASSNAMEW, nullptr,
                              WS_CHILD | WS_CLIPSIBLINGS | TBSTYLE_FLAT | TBSTYLE_TOOLTIPS | CCS_NORESIZE |
                                  CCS_NOPARENTALIGN | CCS_NODIVIDER,
                              0, 0, 0, ToolbarBarHeight, main, HMENU(INT_PTR(controlId)), Instance(), nullptr);
    if (!Toolbar)
        return;
    // The control must know the size of the structure before the first button is added, as it
    // tells its versions apart by it.
    SendMessageW(Toolbar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    ToolbarImages = buttons ? MakeImages(buttons, count, imageInfo, imageInfoSize, imagePixels, imagePixelsSize)
                            : nullptr;
    SendMessageW(Toolbar, TB_SETIMAGELIST, 0, LPARAM(ToolbarImages));
    std::vector<TBBUTTON> entries;
    // Command 0 marks a separator. It keeps its place in the row but gets no image and is not
    // entered in ToolbarCommands.
    for (size_t i = 0; buttons && i < count; ++i) {
        TBBUTTON entry{};
        if (buttons[i].Command == 0) {
            entry.fsStyle = BTNS_SEP;
        } else {
            entry.iBitmap = buttons[i].Image;
            entry.idCommand = buttons[i].Command;
            entry.fsState = TBSTATE_ENABLED;
            entry.fsStyle = BTNS_BUTTON;
            ToolbarCommands.push_back(buttons[i].Command);
        }
        entries.push_back(entry);
    }
    SendMessageW(Toolbar, TB_ADDBUTTONSW, entries.size(), LPARAM(entries.data()));
    // A sibling above the bar, so that its focus reaches the main window.
    MoveCounter = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_CLIPSIBLINGS | ES_READONLY | ES_RIGHT, 0, 0, 0, 0,
                                  main, HMENU(INT_PTR(moveCounterId)), Instance(), nullptr);
    SendMessageW(MoveCounter, WM_SETFONT, WPARAM(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    // Puts the counter above the toolbar in the stacking order; both clip their siblings, so the
    // lower one leaves the overlap alone.
    SetWindowPos(MoveCounter, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    RECT client;
    GetClientRect(main, &client);
    LayOutBars(client.right, client.bottom);
}

void ShowToolbar(bool shown)
{
    if (!Toolbar)
        return;
    ShowWindow(Toolbar, shown ? SW_SHOWNA : SW_HIDE);
    if (MoveCounter)
        ShowWindow(MoveCounter, shown ? SW_SHOWNA : SW_HIDE);
    if (shown)
        RepaintToolbar();
}

bool IsToolbarVisible()
{
    // Reads the bar's own style bit. IsWindowVisible would also say no while the main window is
    // hidden.
    return Toolbar && (GetWindowLongW(Toolbar, GWL_STYLE) & WS_VISIBLE);
}

int ToolbarHeight()
{
    return Toolbar ? ToolbarBarHeight : 0;
}

void EnableToolbarButton(int command, bool enabled)
{
    if (Toolbar && std::find(ToolbarCommands.begin(), ToolbarCommands.end(), command) != ToolbarCommands.end())
        SendMessageW(Toolbar, TB_ENABLEBUTTON, WPARAM(command), MAKELPARAM(enabled ? TRUE : FALSE, 0));
}

bool IsToolbarButtonEnabled(int command)
{
    if (!Toolbar || std::find(ToolbarCommands.begin(), ToolbarCommands.end(), command) == ToolbarCommands.end())
        return false;
    return SendMessageW(Toolbar, TB_ISBUTTONENABLED, WPARAM(command), 0) != 0;
}

void RepaintToolbar()
{
    if (!Toolbar)
        return;
    // The order matters: the bar goes to the top first and the counter after it, so the counter
    // ends above the bar.
    SetWindowPos(Toolbar, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if (MoveCounter)
        SetWindowPos(MoveCounter, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // RDW_UPDATENOW paints before the call returns, without waiting for the message loop to turn.
    RedrawWindow(Toolbar, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    if (MoveCounter)
        RedrawWindow(MoveCounter, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

void PlaceMoveCounter(int x, int y, int width, int height)
{
    if (MoveCounter)
        MoveWindow(MoveCounter, x, y, std::max(width, 0), std::max(height, 0), TRUE);
}

void SetMoveCounterText(const std::string& text)
{
    // An unchanged text is not set again, which spares the counter a repaint.
    if (!MoveCounter || MoveCounterShown == text)
        return;
    MoveCounterShown = text;
    SetWindowTextW(MoveCounter, Wide(text).c_str());
}

std::string MoveCounterText()
{
    return MoveCounter ? MoveCounterShown : std::string();
}

void CreateScoreBar(int controlId)
{
    ScoreBarControlId = controlId;
    HWND main = MainWindow().Window;
    if (!main || ScoreBar)
        return;
    // No height is given, as the status bar chooses one from its font; LayOutBars then measures it
    // and moves the bar to the bottom.
    ScoreBar = CreateWindowExW(0, STATUSCLASSNAMEW, nullptr, WS_CHILD | WS_CLIPSIBLINGS | CCS_NOPARENTALIGN, 0, 0, 0,
                               0, main, HMENU(INT_PTR(controlId)), Instance(), nullptr);
    RECT client;
    GetClientRect(main, &client);
    LayOutBars(client.right, client.bottom);
}

void ShowScoreBar(bool shown)
{
    if (!ScoreBar)
        return;
    ShowWindow(ScoreBar, shown ? SW_SHOWNA : SW_HIDE);
    if (shown)
        SetWindowPos(ScoreBar, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

bool IsScoreBarVisible()
{
    return ScoreBar && (GetWindowLongW(ScoreBar, GWL_STYLE) & WS_VISIBLE);
}

int ScoreBarHeight()
{
    if (!ScoreBar)
        return 0;
    RECT bar;
    GetWindowRect(ScoreBar, &bar);
    return bar.bottom - bar.top;
}

void SetScoreBarParts(const int* rightEdges, int count)
{
    if (!ScoreBar)
        return;
    // Right edges beyond the limit are dropped, and a null pointer gives no edges whatever the
    // count says.
    count = std::clamp(count, 0, MaxScoreBarParts);
    std::vector<int> edges(rightEdges, rightEdges + (rightEdges ? count : 0));
    SendMessageW(ScoreBar, SB_SETPARTS, edges.size(), LPARAM(edges.data()));
    // Texts may have been set before their parts existed, so the stored ones are sent again for
    // each part that exists now.
    for (size_t part = 0; part < edges.size() && part < ScoreTexts.size(); ++part)
        SendMessageW(ScoreBar, SB_SETTEXTW, part, LPARAM(Wide(ScoreTexts[part]).c_str()));
}

void SetScoreBarText(int part, const std::string& text)
{
    if (!ScoreBar || part < 0 || part >= MaxScoreBarParts)
        return;
    // Parts may be set in any order: setting part 3 first makes four entries, the first three of
    // them empty.
    if (ScoreTexts.size() <= size_t(part))
        ScoreTexts.resize(size_t(part) + 1);
    ScoreTexts[size_t(part)] = text;
    SendMessageW(ScoreBar, SB_SETTEXTW, WPARAM(part), LPARAM(Wide(text).c_str()));
}

std::string ScoreBarText(int part)
{
    if (!ScoreBar || part < 0 || size_t(part) >= ScoreTexts.size())
        return std::string();
    return ScoreTexts[size_t(part)];
}
