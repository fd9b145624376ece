// The program's start, the message loop, the texts in the system's
// encoding, the data folder and the single instance.
#include "platform/win32/win32_internal.h"

#include <algorithm>

#include "platform/program_folders.h"

using namespace Win32Internal;

namespace {

HINSTANCE ProgramInstance = nullptr;
struct QuitRequest {
    bool Pending = false;  // a quit was asked for and no loop has ended on it yet
    int Code = 0;
};
QuitRequest QuitState;
std::vector<HWND> Modeless;
// Held until the process ends: the one running instance owns it.
HANDLE InstanceMutex = nullptr;

}  // namespace

namespace Win32Internal {

HINSTANCE Instance()
{
    if (!ProgramInstance)
        ProgramInstance = GetModuleHandleW(nullptr);
    return ProgramInstance;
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
    const std::string executable = RunningProgramFile();
    const size_t slash = executable.rfind('/');
    if (slash == std::string::npos)
        return std::string();
    return executable.substr(0, slash + 1) + "data/";
}

// The Windows build shows the game's own texts; the translations are the
// Qt backend's (its Linguist files).
std::string TranslateText(const std::string& text)
{
    return text;
}

// A desktop entry is a Linux launcher's; Windows ties a window to its
// program by the executable itself.
void SetDesktopEntryName(const std::string&) {}

std::string CurrentDirectoryPath()
{
    return WorkingFolder();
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

void PostQuitRequest(int code)
{
    QuitState.Pending = true;
    QuitState.Code = code;
    // Wakes the loop that waits for a message; the system's own quit message
    // would end every modal loop on its way.
    PostThreadMessageW(GetCurrentThreadId(), WM_NULL, 0, 0);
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
