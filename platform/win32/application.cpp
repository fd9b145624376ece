// The program's start, the message loop, the texts in the system's
// encoding, the data folder and the single instance.
#include "platform/win32/win32_internal.h"

#include <algorithm>

using namespace Win32Internal;

namespace {

HINSTANCE ProgramInstance = nullptr;
QuitRequest QuitState;
std::vector<HWND> Modeless;
// Held until the process ends: the one running instance owns it.
HANDLE InstanceMutex = nullptr;

}  // namespace

namespace Win32Internal {

std::wstring Wide(const std::string& text)
{
    if (text.empty())
        return std::wstring();
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
    std::wstring wide(size_t(std::max(length, 0)), L'\0');
    if (length > 0)
        MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), wide.data(), length);
    return wide;
}

std::string Narrow(const wchar_t* text, int length)
{
    if (!text)
        return std::string();
    if (length < 0)
        length = int(wcslen(text));
    if (length == 0)
        return std::string();
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string narrow(size_t(std::max(size, 0)), '\0');
    if (size > 0)
        WideCharToMultiByte(CP_UTF8, 0, text, length, narrow.data(), size, nullptr, nullptr);
    return narrow;
}

std::string GamePath(const std::wstring& path)
{
    std::string narrow = Narrow(path);
    std::replace(narrow.begin(), narrow.end(), '\\', '/');
    return narrow;
}

std::wstring SystemPath(const std::string& path)
{
    std::wstring wide = Wide(path);
    std::replace(wide.begin(), wide.end(), L'/', L'\\');
    return wide;
}

HINSTANCE Instance()
{
    if (!ProgramInstance)
        ProgramInstance = GetModuleHandleW(nullptr);
    return ProgramInstance;
}

QuitRequest& Quit()
{
    return QuitState;
}

void RequestQuit(int code)
{
    QuitState.Pending = true;
    QuitState.Code = code;
    // Wakes the loop that waits for a message; the system's own quit message
    // would end every modal loop on its way.
    PostThreadMessageW(GetCurrentThreadId(), WM_NULL, 0, 0);
}

std::vector<HWND>& ModelessWindows()
{
    return Modeless;
}

UINT ShowYourselfMessage()
{
    static const UINT message = RegisterWindowMessageW(L"Kaitel32-ShowYourself");
    return message;
}

}  // namespace Win32Internal

int RunPlatformProgram(int, char**, int (*gameMain)())
{
    ProgramInstance = GetModuleHandleW(nullptr);
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES | ICC_TREEVIEW_CLASSES | ICC_STANDARD_CLASSES |
                                                       ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    return gameMain ? gameMain() : 0;
}

std::string DataDirectory()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
        if (length == 0)
            return std::string();
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    const size_t slash = path.find_last_of(L"\\/");
    if (slash == std::wstring::npos)
        return std::string();
    return GamePath(path.substr(0, slash + 1)) + "data/";
}

std::string CurrentDirectoryPath()
{
    const DWORD size = GetCurrentDirectoryW(0, nullptr);
    if (size == 0)
        return std::string();
    std::wstring path(size, L'\0');
    const DWORD length = GetCurrentDirectoryW(size, path.data());
    path.resize(length);
    std::string narrow = GamePath(path);
    // "C:/" keeps its slash, as "/" does.
    while (narrow.size() > 3 && narrow.back() == '/')
        narrow.pop_back();
    return narrow;
}

bool AskRunningInstanceToShow(const std::string& windowClass)
{
    if (InstanceMutex)
        return false;
    // The session's own namespace: per user and display.
    const std::wstring name = L"Local\\Kaitel32-Instance-" + Wide(windowClass);
    HANDLE mutex = CreateMutexW(nullptr, FALSE, name.c_str());
    if (!mutex)
        return false;
    if (GetLastError() != ERROR_ALREADY_EXISTS) {
        InstanceMutex = mutex;
        return false;
    }
    CloseHandle(mutex);
    // The first instance may still be making its window: give it a moment.
    for (int attempt = 0; attempt < 50; ++attempt) {
        if (HWND running = FindWindowW(Wide(windowClass).c_str(), nullptr)) {
            PostMessageW(running, ShowYourselfMessage(), 0, 0);
            return true;
        }
        Sleep(100);
    }
    return true;
}

void Win32Internal::DispatchOne(MSG& message)
{
    MainWindowParts& main = MainWindow();
    HWND root = message.hwnd ? GetAncestor(message.hwnd, GA_ROOT) : nullptr;
    const bool helpViewer = root && GetPropW(root, L"Kaitel32Help");
    if (main.Window && main.Accelerators && !helpViewer && TranslateAcceleratorW(main.Window, main.Accelerators, &message))
        return;
    for (HWND dialog : Modeless)
        if (IsWindow(dialog) && IsDialogMessageW(dialog, &message))
            return;
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

int RunMessageLoop()
{
    MSG message;
    while (!QuitState.Pending) {
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got <= 0)
            break;
        DispatchOne(message);
    }
    QuitState.Pending = false;
    return QuitState.Code;
}

void ProcessPendingEvents()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            ::PostQuitMessage(int(message.wParam));
            break;
        }
        DispatchOne(message);
    }
}
