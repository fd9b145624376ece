// Message boxes, the open and save dialogs, the help viewer and the
// program's icon.
#include "platform/win32/win32_internal.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/hook_seams.h"

#include <objbase.h>
#include <shobjidl.h>

using namespace Win32Internal;

namespace {

// Both may hold the same handle, when one image is the nearest to both sizes.
HICON LargeIcon = nullptr;
HICON SmallIcon = nullptr;
// Null while no help is open. HelpProc clears both handles when the window goes, and
// ShowHelpDocument then creates a new one.
HWND HelpWindow = nullptr;
HWND HelpText = nullptr;

UINT BoxIcon(MessageBoxIcon icon)
{
    switch (icon) {
    case MessageBoxIcon::Information: return MB_ICONINFORMATION;
    case MessageBoxIcon::Question: return MB_ICONQUESTION;
    case MessageBoxIcon::Warning: return MB_ICONWARNING;
    case MessageBoxIcon::Error: return MB_ICONERROR;
    case MessageBoxIcon::None: break;
    }
    return 0;
}

// Reads a little-endian number byte by byte, so the address needs no alignment: 28 00 00 00 in hex
// gives 40.
uint32_t ReadU32(const uint8_t* at)
{
    return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
}

// An icon from a 32-bit bottom-up DIB whose fourth byte is the opacity.
HICON MakeIcon(const IconImage& image, int& edge)
{
    // The size of the plain bitmap header, which its own first field must repeat; longer header
    // forms are refused.
    constexpr size_t HeaderSize = 40;
    constexpr int MaxIconEdge = 1024;
    if (!image.Data || image.Size < HeaderSize || ReadU32(image.Data) != HeaderSize)
        return nullptr;
    const int32_t width = int32_t(ReadU32(image.Data + 4));
    const int32_t height = int32_t(ReadU32(image.Data + 8));
    const uint16_t bits = uint16_t(image.Data[14] | image.Data[15] << 8);
    // The limits on both edges come before the multiplication, which therefore stays at 4 MiB or
    // less. The pixels must be uncompressed and fully present after the header: a 32 by 32 image
    // needs 4096 bytes.
    if (width <= 0 || height <= 0 || width > MaxIconEdge || height > MaxIconEdge || bits != 32 ||
        ReadU32(image.Data + 16) != 0 || image.Size - HeaderSize < size_t(width) * 4 * size_t(height))
        return nullptr;
    // The longer header has a mask for the alpha channel, which tells the system that the fourth
    // byte is opacity.
    BITMAPV5HEADER header{};
    header.bV5Size = sizeof header;
    header.bV5Width = width;
    header.bV5Height = height;
    header.bV5Planes = 1;
    header.bV5BitCount = 32;
    header.bV5Compression = BI_BITFIELDS;
    header.bV5RedMask = 0x00FF0000;
    header.bV5GreenMask = 0x0000FF00;
    header.bV5BlueMask = 0x000000FF;
    header.bV5AlphaMask = 0xFF000000;
    void* pixels = nullptr;
    HDC screen = GetDC(nullptr);
    HBITMAP colour = CreateDIBSection(screen, reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS, &pixels,
                                      nullptr, 0);
    ReleaseDC(nullptr, screen);
    if (!colour)
        return nullptr;
    // A positive height means bottom-up in both places, and rows of 4-byte pixels need no padding,
    // so one copy moves the whole picture.
    std::memcpy(pixels, image.Data + HeaderSize, size_t(width) * 4 * size_t(height));
    // CreateIconIndirect wants a mask bitmap beside the colour one.
    HBITMAP mask = CreateBitmap(width, height, 1, 1, nullptr);
    ICONINFO info{TRUE, 0, 0, mask, colour};
    HICON icon = CreateIconIndirect(&info);
    // The icon has its own copies of both bitmaps, so these are deleted whether or not it could be
    // made.
    DeleteObject(mask);
    DeleteObject(colour);
    edge = width;
    return icon;
}

// The help document as plain text: tags dropped, the few entities the
// document uses put back, a line for each block.
std::string HelpAsText(const std::string& html)
{
    // Goes through the document once, either inside a tag, whose text is collected, or outside,
    // where characters are copied. Tags not listed below vanish without a trace, while the text
    // between them stays.
    std::string text;
    bool inTag = false;
    std::string tag;
    for (size_t i = 0; i < html.size(); ++i) {
        const char c = html[i];
        if (inTag) {
            if (c == '>') {
                inTag = false;
                // Cuts off the attributes: "p class=x" counts as "p". A closing tag keeps its
                // slash in the name.
                const std::string name = tag.substr(0, tag.find(' '));
                if (name == "p" || name == "/p" || name == "br" || name == "li" || name == "/h1" || name == "/h2" ||
                    name == "/h3" || name == "/ul" || name == "/tr" || name == "/title")
                    text += "\r\n";
                // Comes after the line break added above, so each list item starts on a line of
                // its own with a dash.
                if (name == "li")
                    text += "  - ";
                if (name == "/td" || name == "/th")
                    text += "\t";
            } else {
                // Lowers only the ASCII letters, so the names compare whatever their case.
                tag += char(c >= 'A' && c <= 'Z' ? c + 32 : c);
            }
            continue;
        }
        if (c == '<') {
            inTag = true;
            tag.clear();
            continue;
        }
        if (c == '&') {
            const size_t end = html.find(';', i);
            // The limit keeps a bare ampersand from pairing with a semicolon far behind it. The
            // longest numeric form, "&#x10FFFF;", has its semicolon 9 places on and still fits.
            if (end != std::string::npos && end - i <= 10) {
                const std::string entity = html.substr(i + 1, end - i - 1);
                unsigned code = 0;
                // Skips the number sign and, for a hexadecimal number, the x: "#65" is read in
                // base 10 from the 6, "#x2212" in base 16 from the first 2.
                if (entity.size() > 1 && entity[0] == '#')
                    code = unsigned(std::strtoul(entity.c_str() + 1 + (entity[1] == 'x'), nullptr,
                                                 entity[1] == 'x' ? 16 : 10));
                static const struct {
                    const char* Name;
                    unsigned Code;
                } named[] = {{"amp", '&'},     {"lt", '<'},       {"gt", '>'},      {"quot", '"'},
                             {"nbsp", ' '},    {"minus", 0x2212}, {"sup2", 0xB2},   {"times", 0xD7},
                             {"mdash", 0x2014}, {"ndash", 0x2013}, {"hellip", 0x2026}, {"rarr", 0x2192},
                             {"larr", 0x2190}, {"uarr", 0x2191},  {"darr", 0x2193}, {"middot", 0xB7}};
                for (const auto& entry : named)
                    if (entity == entry.Name)
                        code = entry.Code;
                // An unknown name leaves the code at 0. The ampersand is then copied as it stands
                // below, and the rest of the name follows as ordinary text.
                if (code > 0 && code < 0x110000) {
                    // The character in UTF-8.
                    if (code < 0x80) {
                        text += char(code);
                    } else if (code < 0x800) {
                        // Two bytes, the upper bits first: 0xD7 becomes C3 97.
                        text += char(0xC0 | (code >> 6));
                        text += char(0x80 | (code & 0x3F));
                    } else if (code < 0x10000) {
                        // Three bytes: 0x2212 becomes E2 88 92.
                        text += char(0xE0 | (code >> 12));
                        text += char(0x80 | ((code >> 6) & 0x3F));
                        text += char(0x80 | (code & 0x3F));
                    } else {
                        text += char(0xF0 | (code >> 18));
                        text += char(0x80 | ((code >> 12) & 0x3F));
                        text += char(0x80 | ((code >> 6) & 0x3F));
                        text += char(0x80 | (code & 0x3F));
                    }
                    // Stops on the semicolon; the loop's own step then passes it.
                    i = end;
                    continue;
                }
            }
        }
        if (c == '\n' || c == '\r') {
            // A line break in the source is only a space. None is added at the very start, after a
            // space or after a finished line, so a CR LF pair gives one space.
            if (!text.empty() && text.back() != ' ' && text.back() != '\n')
                text += ' ';
            continue;
        }
        text += c;
    }
    return text;
}

LRESULT CALLBACK HelpProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SIZE:
        // The window can receive WM_SIZE while it is being created, before the text control
        // exists.
        if (HelpText)
            MoveWindow(HelpText, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
        return 0;
    case WM_CLOSE: DestroyWindow(window); return 0;
    case WM_DESTROY:
        // A window's properties have to be removed before it is gone, and WM_DESTROY is the place
        // for it.
        RemovePropW(window, L"Kaitel32Help");
        HelpWindow = nullptr;
        HelpText = nullptr;
        return 0;
    default: return DefWindowProcW(window, message, wParam, lParam);
    }
}

// Tries the path as asked, then its file name in the data folder, then that name with the ending
// .html: "old/game.hlp" leads to "game.hlp" and then "game.html" there. An empty answer means none
// exists.
std::string HelpDocumentPath(const std::string& asked)
{
    if (IsRegularFile(asked))
        return asked;
    const size_t slash = asked.find_last_of("/\\");
    const std::string name = slash == std::string::npos ? asked : asked.substr(slash + 1);
    const size_t dot = name.rfind('.');
    const std::string data = DataDirectory();
    // The name is appended directly, so DataDirectory has to end with a separator.
    for (const std::string& candidate : {name, (dot == std::string::npos ? name : name.substr(0, dot)) + ".html"})
        if (!candidate.empty() && IsRegularFile(data + candidate))
            return data + candidate;
    return std::string();
}

// The file dialog of the shell, which offers places of the caller's own
// in its side panel: used when the request has places. Answers false in
// shown when the system has no such dialog, and the older one is shown.
bool ShowShellFileDialog(FileDialogRequest& request, bool& shown)
{
    shown = false;
    // The result is kept, because only a successful call may be paired with CoUninitialize. It
    // fails if the thread already uses the other threading model.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    IFileDialog* dialog = nullptr;
    bool chosen = false;
    if (SUCCEEDED(CoCreateInstance(request.Save ? CLSID_FileSaveDialog : CLSID_FileOpenDialog, nullptr,
                                   CLSCTX_INPROC_SERVER, request.Save ? IID_IFileSaveDialog : IID_IFileOpenDialog,
                                   reinterpret_cast<void**>(&dialog))) &&
        dialog) {
        // Set as soon as the dialog exists, so that a cancelled dialog is not followed by the
        // older one.
        shown = true;
        const std::wstring name = Wide(request.FilterName + " (" + request.FilterPattern + ")");
        const std::wstring pattern = Wide(request.FilterPattern);
        // Holds only pointers into the two strings above, which must outlive the SetFileTypes
        // call.
        const COMDLG_FILTERSPEC filter{name.c_str(), pattern.c_str()};
        dialog->SetFileTypes(1, &filter);
        FILEOPENDIALOGOPTIONS options = 0;
        dialog->GetOptions(&options);
        // Never asks before overwriting, never opens a missing file.
        options = (options & ~FILEOPENDIALOGOPTIONS(FOS_OVERWRITEPROMPT)) | FOS_FORCEFILESYSTEM | FOS_NOCHANGEDIR |
                  FOS_PATHMUSTEXIST;
        if (!request.Save)
            options |= FOS_FILEMUSTEXIST;
        dialog->SetOptions(options);
        IShellItem* folder = nullptr;
        // A starting folder that cannot be resolved is passed over, and the dialog opens where the
        // system chooses.
        if (!request.InitialFolder.empty() &&
            SUCCEEDED(SHCreateItemFromParsingName(SystemPath(request.InitialFolder).c_str(), nullptr,
                                                  IID_IShellItem, reinterpret_cast<void**>(&folder)))) {
            dialog->SetFolder(folder);
            folder->Release();
        }
        for (const std::string& place : request.Places) {
            IShellItem* item = nullptr;
            // A place that does not resolve is skipped without a message.
            if (SUCCEEDED(SHCreateItemFromParsingName(SystemPath(place).c_str(), nullptr, IID_IShellItem,
                                                      reinterpret_cast<void**>(&item)))) {
                dialog->AddPlace(item, FDAP_TOP);
                item->Release();
            }
        }
        if (!request.FileName.empty()) {
            std::string file = request.FileName;
            const size_t slash = file.find_last_of("/\\");
            // Only the last part of the path is offered as the name; the folder comes from
            // InitialFolder alone.
            dialog->SetFileName(Wide(slash == std::string::npos ? file : file.substr(slash + 1)).c_str());
        }
        IShellItem* result = nullptr;
        wchar_t* path = nullptr;
        // Show fails when the user cancels, and the chain stops there: FileName keeps its old
        // value and the answer is false. Each later call needs the result of the one before.
        if (SUCCEEDED(dialog->Show(MainWindow().Window)) && SUCCEEDED(dialog->GetResult(&result)) && result &&
            SUCCEEDED(result->GetDisplayName(SIGDN_FILESYSPATH, &path)) && path && *path) {
            request.FileName = GamePath(std::wstring(path));
            chosen = true;
        }
        // The text was allocated by the shell and is the caller's to free.
        if (path)
            CoTaskMemFree(path);
        if (result)
            result->Release();
        dialog->Release();
    }
    // Runs last, after every interface has been released.
    if (SUCCEEDED(com))
        CoUninitialize();
    return chosen;
}

}  // namespace

HICON Win32Internal::ProgramIconHandle(bool large)
{
    return large ? LargeIcon : SmallIcon;
}

int ShowMessageBox(const std::string& text, const std::string& caption, MessageBoxButtons buttons,
                   MessageBoxIcon icon)
{
    const bool yesNo = buttons == MessageBoxButtons::YesNo;
    const UINT style = (yesNo ? MB_YESNO : MB_OK) | BoxIcon(icon) | MB_APPLMODAL;
    // The main window is the owner and is blocked while the box is open; without one the box has
    // no owner.
    const int answer = MessageBoxW(MainWindow().Window, Wide(text).c_str(), Wide(caption).c_str(), style);
    if (answer == IDYES)
        return AnswerYes;
    if (answer == IDNO)
        return AnswerNo;
    // A Yes/No box that could not be shown answers 0, which counts as No. A box with only OK ends
    // here with AnswerOk.
    return yesNo ? AnswerNo : AnswerOk;
}

// Three ways in turn: a hook that takes over the answer, the shell dialog if the request has
// places, and the older common dialog. FileName is written by the two dialogs only after a choice.
bool ShowFileDialog(FileDialogRequest& request)
{
    bool answered = false;
    if (HookSeams::AnswerFileDialog && HookSeams::AnswerFileDialog(request, answered))
        return answered;
    if (!request.Places.empty()) {
        bool shown = false;
        const bool chosen = ShowShellFileDialog(request, shown);
        // Falls through to the older dialog only if the shell's could not be created.
        if (shown)
            return chosen;
    }
    // "Name (pattern)\0pattern\0\0"
    std::wstring filter = Wide(request.FilterName + " (" + request.FilterPattern + ")");
    // The zeros are part of the filter's format, so they are pushed one by one; appended as a
    // literal, they would end the text instead.
    filter.push_back(L'\0');
    filter += Wide(request.FilterPattern);
    filter.push_back(L'\0');
    filter.push_back(L'\0');
    std::wstring name = SystemPath(request.FileName);
    constexpr size_t NameRoom = 32768;
    // The buffer carries the suggested name in and the chosen path out. It has at least 32768
    // characters, and a longer name still keeps a closing zero.
    name.resize(std::max(name.size() + 1, NameRoom), L'\0');
    const std::wstring folder = SystemPath(request.InitialFolder);
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = MainWindow().Window;
    dialog.lpstrFilter = filter.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = name.data();
    dialog.nMaxFile = DWORD(name.size());
    dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    // The game's dialogs never ask before overwriting, and never let a
    // missing file be opened.
    dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST |
                   (request.Save ? 0 : OFN_FILEMUSTEXIST);
    const BOOL chosen = request.Save ? GetSaveFileNameW(&dialog) : GetOpenFileNameW(&dialog);
    if (!chosen || name[0] == L'\0')
        return false;
    // Going through c_str() ends the path at its first zero and drops the padding.
    request.FileName = GamePath(std::wstring(name.c_str()));
    return true;
}

void ShowHelpDocument(const std::string& path)
{
    static bool registered = false;
    if (!registered) {
        WNDCLASSEXW type{};
        type.cbSize = sizeof type;
        type.lpfnWndProc = HelpProc;
        type.hInstance = Instance();
        type.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        type.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
        type.lpszClassName = L"Kaitel32Help";
        // Stays false if registering failed, so the next call tries again.
        registered = RegisterClassExW(&type) != 0;
    }
    // An open help window is used again and only its text replaced.
    if (!HelpWindow) {
        // A window of its own, as a separate help program: the game's
        // accelerators do not reach into it (the message loop reads the mark).
        HelpWindow = CreateWindowExW(0, L"Kaitel32Help", L"Kaitel32 Help", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                                     CW_USEDEFAULT, 640, 480, nullptr, nullptr, Instance(), nullptr);
        if (!HelpWindow)
            return;
        // The value only has to be nonzero, since GetPropW answers null for a window without the
        // mark.
        SetPropW(HelpWindow, L"Kaitel32Help", HANDLE(1));
        HelpText = CreateWindowExW(0, L"EDIT", L"",
                                   WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL,
                                   0, 0, 0, 0, HelpWindow, nullptr, Instance(), nullptr);
        SendMessageW(HelpText, WM_SETFONT, WPARAM(GetStockObject(DEFAULT_GUI_FONT)), TRUE);
        RECT client;
        GetClientRect(HelpWindow, &client);
        // The control was made 0 by 0. It is laid over the client area here, and HelpProc follows
        // later changes of size.
        MoveWindow(HelpText, 0, 0, client.right, client.bottom, FALSE);
        if (LargeIcon)
            SendMessageW(HelpWindow, WM_SETICON, ICON_BIG, LPARAM(LargeIcon));
    }
    const std::string document = HelpDocumentPath(path);
    std::string text;
    std::FILE* file = document.empty() ? nullptr : OpenRegularFileForReading(document);
    // A missing document is reported in the help window itself, with the path as it was asked for.
    if (!file) {
        text = "The help file cannot be found:\r\n" + path;
    } else {
        std::string html;
        char block[4096];
        size_t got;
        while ((got = std::fread(block, 1, sizeof block, file)) > 0)
            html.append(block, got);
        std::fclose(file);
        text = HelpAsText(html);
    }
    SetWindowTextW(HelpText, Wide(text).c_str());
    ShowWindow(HelpWindow, SW_SHOWNORMAL);
    SetForegroundWindow(HelpWindow);
}

void SetProgramIcon(const IconImage* images, size_t count)
{
    // The image nearest each of the system's two sizes.
    const int largeEdge = GetSystemMetrics(SM_CXICON), smallEdge = GetSystemMetrics(SM_CXSMICON);
    HICON large = nullptr, small = nullptr;
    int largeFound = 0, smallFound = 0;
    for (size_t i = 0; images && i < count; ++i) {
        int edge = 0;
        HICON icon = MakeIcon(images[i], edge);
        if (!icon)
            continue;
        // Strictly nearer, so the earlier image wins a tie: for a system size of 32, a 16 stays
        // when a 48 follows.
        const bool betterLarge = !large || std::abs(edge - largeEdge) < std::abs(largeFound - largeEdge);
        const bool betterSmall = !small || std::abs(edge - smallEdge) < std::abs(smallFound - smallEdge);
        if (betterLarge) {
            // One handle may serve both sizes, so it is destroyed only when the other no longer
            // uses it. With sizes 32 and 16 and images 48 then 32, the 48 first serves both; the
            // 32 replaces it as large without destroying it, then as small, and only there is the
            // 48 destroyed.
            if (large && large != small)
                DestroyIcon(large);
            large = icon, largeFound = edge;
        }
        if (betterSmall) {
            if (small && small != large)
                DestroyIcon(small);
            small = icon, smallFound = edge;
        }
        // An image that serves neither size has no owner and is destroyed at once.
        if (!betterLarge && !betterSmall)
            DestroyIcon(icon);
    }
    LargeIcon = large;
    SmallIcon = small;
    if (HWND window = MainWindow().Window) {
        // The window does not take ownership, so the handles must live as long as it shows them.
        // With no usable image the handles are null, which removes an icon set earlier.
        SendMessageW(window, WM_SETICON, ICON_BIG, LPARAM(LargeIcon));
        SendMessageW(window, WM_SETICON, ICON_SMALL, LPARAM(SmallIcon));
    }
}
