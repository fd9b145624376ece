// What the pieces of the Win32 layer share among themselves: the main
// window and its back buffer, the delivery of messages to the game's window
// procedure, the texts in both encodings, and the modeless windows the
// message loop hands their keys to.
#pragma once

#include "platform/win32/windows_first.h"
#include "platform/win32/wide_text.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Win32Internal {

// The game's texts are UTF-8, the system's UTF-16 (platform/win32/wide_text.h).
inline std::wstring Wide(const std::string& text)
{
    return WideText(text);
}
inline std::string Narrow(const std::wstring& text)
{
    return Utf8Text(text);
}
inline std::string Narrow(const wchar_t* text, int length = -1)
{
    if (!text)
        return std::string();
    return Utf8Text(length < 0 ? std::wstring(text) : std::wstring(text, size_t(length)));
}
// A path of the game's for a call that wants the system's "\".
inline std::wstring SystemPath(const std::string& path)
{
    return WidePath(path);
}

HINSTANCE Instance();

struct MainWindowParts {
    HWND Window = nullptr;
    HMENU Menu = nullptr;
    WindowProcedure Procedure = nullptr;
    std::map<int, std::string> Strings;  // the string table
    HACCEL Accelerators = nullptr;
    bool Timer1 = false;
};
MainWindowParts& MainWindow();

// The back buffer: a top-down 32-bit DIB section exactly the client's size.
struct BackBuffer {
    HBITMAP Bitmap = nullptr;
    uint32_t* Bits = nullptr;
    int Width = 0, Height = 0;
};
BackBuffer& WindowBuffer();
// Fits the back buffer to a client size: a new one is damage.
void FitBackBuffer(int width, int height);
// Something was drawn into the back buffer: the screen shows it soon.
void NoteClientDrawn(int x, int y, int w, int h);
void FillBufferRect(BackBuffer& buffer, int x, int y, int w, int h, Colour colour);

WindowMessage MakeMessage(MessageKind kind, int id = 0, int code = 0);
int SendToProcedure(const WindowMessage& message);

// The window procedure of the main window (main_window.cpp) and the bars'
// part of it (bars.cpp): true when a bar handled the notification.
LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
bool HandleBarNotify(const NMHDR& header, LRESULT& result);
// The bars follow the client's size.
void LayOutBars(int clientWidth, int clientHeight);

// Modeless dialogs the message loop gives their keys (Tab, Enter, Escape).
std::vector<HWND>& ModelessWindows();
// One message through the accelerators and the dialogs' keys, then on to
// its window.
void DispatchOne(MSG& message);

// The program's icon as the game set it (nullptr before).
HICON ProgramIconHandle(bool large);

// The dialog font of a template's face and points, kept for the program's life.
HFONT TemplateFont(const char* face, int points);

// The single-instance mutex's window class, registered as the main window's.
extern const wchar_t* const MainWindowClassName;
// A private message the second start sends: restore and raise yourself.
UINT ShowYourselfMessage();

// The sequencer's notification of the end of a piece (audio.cpp).
void HandleMusicNotify(WPARAM flags, LPARAM device);

// The main window was painted on the screen for the first time.
bool FirstPaintDone();


}  // namespace Win32Internal
