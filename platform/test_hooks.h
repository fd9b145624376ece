// Test hooks: what tests use to drive the real window offscreen. They are
// not part of the game's contract with its desktop (platform.h), and the
// game's own code never calls them.
#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"


// Makes the single-instance check private to this process, so that test
// programs running side by side do not find each other.
void UseIsolatedInstanceName();

// Makes every ReplaceFile fail at one step until it is set back to None,
// as the system would: NoTemporaryFile as a folder nobody may write (also
// for a user whom the system lets write anywhere), FlushFails as a full
// disk once the whole text is written, RenameFails as a rename the system
// refuses. The temporary file is cleaned up as after a real failure.
enum class FileReplaceFault { None, NoTemporaryFile, FlushFails, RenameFails };
void InjectFileReplaceFault(FileReplaceFault fault);

// Answers the next message boxes in order (AnswerOk, AnswerYes, AnswerNo)
// by pressing the button once the box is up.
void QueueMessageBoxAnswer(int answer);
struct MessageBoxRecord {
    std::string Text, Caption;
    bool AfterFirstPaint = false;  // the main window had been painted before the box
    // As the player read it, in the player's language: the text, the
    // caption and the buttons' texts (empty on the null backend).
    std::string ShownText = {}, ShownCaption = {};
    std::vector<std::string> ShownButtons = {};
};
// Every message box shown since the last call.
std::vector<MessageBoxRecord> TakeMessageBoxLog();

// Answers the next modal dialog: once it is up, the given items get their
// texts (as if typed), then the button is pressed (through a real click).
// A dialog without that button gets its command all the same, as Escape
// brings the cancel command (2) to a dialog without a Cancel button.
struct DialogItemInput {
    int Id;
    std::string Text;
};
void QueueModalDialogAnswer(const std::vector<DialogItemInput>& inputs, int button);
// The modal dialog now running (0 when none), to look at it from a test.
DialogId RunningModalDialog();

// Answers the next file dialogs: a path, or an empty text for Cancel.
void QueueFileDialogAnswer(const std::string& path);
// The request of the last file dialog shown, as it was when it came up
// (filter, folder, proposed name, open or save).
FileDialogRequest LastFileDialogRequest();

// A log of every copy into the window surface (cell and icon drawing).
struct SurfaceCopyRecord {
    int DestinationX, DestinationY, Width, Height;
    SurfaceId Source;
    int SourceX, SourceY;
};
void EnableCopyLog(bool enabled);
std::vector<SurfaceCopyRecord> TakeCopyLog();

// Sends a real pointer or key event to the client area.
void SendMouseMove(int x, int y, unsigned keys = 0);
void SendMouseButton(int x, int y, bool right, bool press, unsigned keys = 0);
// The pointer leaving the main window, and entering it at a client position,
// as the window system reports them: entering is no movement of its own.
void SendPointerLeave();
void SendPointerEnter(int x, int y);
// A key is a capital or small letter, a digit, or one of the Key constants
// of platform.h (KeyF1 and KeyF2 are 0x70 and 0x71, so a small 'p' or 'q'
// cannot be sent), with Ctrl, Shift or both held. It goes where a player's
// key would: an open menu, the focused control, the active window.
void SendKey(int key, bool control, bool shift = false);
// Alt with a letter: a menu's mnemonic.
void SendAltKey(int letter);
// Whether a menu of the menu bar is open.
bool IsMenuOpen();

// Where each item of the menu bar lies, in main-window pixels (the bar
// starts at 0, 0), in the menu's order; an empty rectangle for an item that
// does not show.
std::vector<PlatformRect> MenuBarItemRects();

// Saves the whole main window (menu, bars and client) as a PNG file.
bool SaveWindowScreenshot(const std::string& path);
bool SaveSurfacePng(SurfaceId surface, const std::string& path);
// The text of a score bar part as it is drawn, shortened when it does not fit.
std::string ScoreBarShownText(int part);
// Text of the help viewer, empty when it is not open.
std::string HelpViewerText();

// Sound: records, for each event sound played while enabled, the time in
// milliseconds from the play request to the first mixed buffer that is not
// silent (the one handed to the audio device).
void MeasureSoundLatency(bool enabled);
std::vector<double> TakeSoundLatencies();
// The music sequencer's log: every command string as sent, and "notify <code>"
// for every notification posted to the main window.
void EnableMusicLog(bool enabled);
std::vector<std::string> TakeMusicLog();
// The length of the piece the sequencer has open, up to its last event, in
// milliseconds (-1 with none open); and for each end of the file it reported
// since the last call, how much of the piece the mixer had rendered by then,
// in milliseconds of music (pauses not counted).
double MusicPieceMilliseconds();
std::vector<double> TakeMusicEndPositions();
// The WAV files that started playing since the last call (at most 1000).
std::vector<std::string> TakePlayedWaves();
// Whether the audio library has been loaded into the process.
bool IsAudioLibraryLoaded();
// Whether the audio library was first loaded after the main window's first
// paint (false while it was not loaded at all).
bool AudioLoadedAfterFirstPaint();
// Whether the audio device is open (and its thread running).
bool IsAudioDeviceOpen();
// How long the device stays open after the last sound ended while no music
// is open; negative: open for good.
void SetAudioIdleClose(int milliseconds);
// Whether the main window has been painted on the screen.
bool IsMainWindowPainted();

// Scrolls a tree view item into sight and tells where it is drawn, in the
// tree's viewport coordinates (to click it as a player would).
PlatformRect TreeItemRect(DialogId dialog, int id, TreeItem item);
