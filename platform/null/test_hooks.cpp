// Test hooks of the null desktop: queued answers are given at once, input
// goes straight to the window procedure, and what cannot be seen or heard
// here reports nothing.
#include <string>
#include <vector>

#include "platform/null/null_internal.h"
#include "platform/platform.h"
#include "platform/test_hooks.h"
#include "platform/test_hooks_shared.h"

namespace {

void AnswerMessageBox(const std::string& text, const std::string& caption, bool yesNo, int& answer)
{
    const int queued = TestQueues::NoteMessageBox({text, caption, NullSeams::MainWindowShown()});
    if (yesNo && (queued == AnswerYes || queued == AnswerNo))
        answer = queued;
}

void AnswerModalDialog(DialogId dialog, int& button)
{
    TestQueues::ModalAnswer answer;
    if (!TestQueues::TakeModalAnswer(answer))
        return;
    for (const DialogItemInput& input : answer.Inputs)
        if (IsDialogItemEnabled(dialog, input.Id))
            SetDialogItemText(dialog, input.Id, input.Text);
    button = answer.Button;
}

[[maybe_unused]] const bool SeamsSet = [] {
    NullSeams::MessageBoxShowing = AnswerMessageBox;
    NullSeams::ModalDialogShowing = AnswerModalDialog;
    return true;
}();

void SendPointerMessage(MessageKind kind, int x, int y, unsigned keys)
{
    WindowMessage message{};
    message.Kind = kind;
    message.X = x;
    message.Y = y;
    message.Keys = keys;
    NullSeams::SendToWindow(message);
}

void SendCommandMessage(MessageKind kind, int id)
{
    WindowMessage message{};
    message.Kind = kind;
    message.Id = id;
    NullSeams::SendToWindow(message);
}

}  // namespace

void UseIsolatedInstanceName() {}

DialogId RunningModalDialog()
{
    return NullSeams::InnermostModalDialog();
}

// Nothing is drawn, so nothing is shortened.
std::string ScoreBarShownText(int part)
{
    return ScoreBarText(part);
}

void SendMouseMove(int x, int y, unsigned keys)
{
    SendPointerMessage(MessageKind::MouseMove, x, y, keys);
}

void SendMouseButton(int x, int y, bool right, bool press, unsigned keys)
{
    // The game listens to the left button's release and the right one's press.
    if (right != press)
        return;
    SendPointerMessage(right ? MessageKind::RightButtonDown : MessageKind::LeftButtonUp, x, y, keys);
}

// The null desktop has no pointer to leave; entering is the movement there.
void SendPointerLeave()
{
}

void SendPointerEnter(int x, int y)
{
    SendMouseMove(x, y);
}

void SendKey(int key, bool control, bool shift)
{
    // The board keys reach the window procedure when pressed alone.
    const bool boardKey = key == KeyReturn || key == KeySpace || (key >= KeyPageUp && key <= KeyDown);
    if (boardKey) {
        if (!control && !shift)
            SendCommandMessage(MessageKind::KeyPress, key);
        return;
    }
    if (key >= 'a' && key <= 'z' && key != KeyF1 && key != KeyF2)
        key = key - 'a' + 'A';
    if (const int command = NullSeams::AcceleratorCommand(key, control, shift))
        SendCommandMessage(MessageKind::Command, command);
}

// The null desktop draws no menu bar.
std::vector<PlatformRect> MenuBarItemRects()
{
    return {};
}

// The null desktop has no menus to open.
void SendAltKey(int)
{
}

bool IsMenuOpen()
{
    return false;
}

// The null desktop has no picture format; nothing is saved.
bool SaveWindowScreenshot(const std::string&)
{
    return false;
}

bool SaveSurfacePng(SurfaceId, const std::string&)
{
    return false;
}

std::string HelpViewerText()
{
    return std::string();
}

// There is no audio device: nothing plays, nothing is measured or logged.
void MeasureSoundLatency(bool) {}

std::vector<double> TakeSoundLatencies()
{
    return {};
}

bool IsAudioLibraryLoaded()
{
    return false;
}

void EnableMusicLog(bool) {}

std::vector<std::string> TakeMusicLog()
{
    return {};
}

double MusicPieceMilliseconds()
{
    return -1;
}

std::vector<double> TakeMusicEndPositions()
{
    return {};
}

std::vector<std::string> TakePlayedWaves()
{
    return {};
}

PlatformRect TreeItemRect(DialogId, int, TreeItem)
{
    return {0, 0, 0, 0};
}

bool AudioLoadedAfterFirstPaint()
{
    return false;
}

bool IsAudioDeviceOpen()
{
    return false;
}

void SetAudioIdleClose(int) {}

bool IsMainWindowPainted()
{
    return NullSeams::FirstPaintDone();
}
