// What the pieces of the Qt layer share among themselves: the main window's
// widgets, the back buffer, the delivery of messages to the game's window
// procedure, and the hooks between the window and its bars.
#pragma once

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/platform.h"

class QIcon;
class QMessageBox;
class QPainter;
class QTimer;
class QTreeWidgetItem;
class QWidget;
class WrappingMenuBar;

namespace PlatformInternal {

struct MainWindowParts {
    QWidget* Frame = nullptr;     // the top-level window
    WrappingMenuBar* MenuBar = nullptr;  // at the top of the frame, as many rows as it needs
    QWidget* Client = nullptr;    // below the menu bar: the game's drawing area
    WindowProcedure Procedure = nullptr;
    // The client's size, and the back buffer of exactly that size: made at
    // its first use (ClientBuffer), as the window is sized several times
    // before anything is drawn and every new buffer is fresh memory.
    QSize BackBufferSize{0, 0};
    QImage BackBuffer;            // null until made
    QImage BackBufferTwin;        // the same in screen pixels, above ratio 1

    // Damage waits for the game's paint handler; drawn areas wait to be
    // shown. Both are kept as one bounding rectangle each, as the game's
    // paint handler only ever looks at the bounding rectangle.
    QRect Damage;
    bool DamageDeliveryPosted = false;
    QRect Drawn;
    bool FlushPosted = false;
    bool InClientPaint = false;  // the client's paint event is running

    std::map<int, std::string> Strings;  // the string table
    QTimer* Timer1 = nullptr;
};

MainWindowParts& MainWindow();
// The back buffer, made (in the button face colour) if it is not yet; null
// while the client has no area. ClientRect is its area, made or not.
QImage& ClientBuffer();
QImage& ClientBufferTwin();
QRect ClientRect();

// Converts between the game's UTF-8 texts and Qt's.
QString FromUtf8(const std::string& text);
std::string ToUtf8(const QString& text);

// The player's language. ChooseLanguage picks it from the values of
// LANGUAGE, LC_ALL, LC_MESSAGES and LANG: "" (the texts as the game has
// them), or the name of a translation ("ja", "en"); UseLanguage loads its
// translations and Qt's own (UseLocaleLanguage: the process's locale, at
// start). PlayerLanguage is the name in use. Translated is a text as the
// player reads it: its translation, or the text itself.
QString TranslationFolder();
QString ChooseLanguage(const QString& language, const QString& lcAll, const QString& lcMessages,
                       const QString& lang);
void UseLanguage(const QString& name);
void UseLocaleLanguage();
QString PlayerLanguage();
QString Translated(const QString& text);
QString Translated(const char* text);

WindowMessage MakeMessage(MessageKind kind, int id = 0, int code = 0);
// Calls the window procedure now (nothing without one); returns its result.
int SendToProcedure(const WindowMessage& message);
// Calls the window procedure once the event loop next turns.
void PostToProcedure(const WindowMessage& message);

// The key-state flags of a pointer message.
unsigned KeyFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);

// Asks for the game's paint handler over this client rectangle.
void DamageClient(const QRect& rect);
// Runs the game's paint handler for the pending damage, if the window shows.
void DeliverDamage();
// Something was drawn into the back buffer: show it at the next turn.
void NoteClientDrawn(const QRect& rect);
// Whether the main window has been painted on the screen.
bool FirstPaintDone();
// Right after the main window's first paint: the audio may be loaded now,
// and a sound asked for before plays.
void StartAudioAfterFirstPaint();

// The help viewer stands for a separate help program: the game's
// accelerators do not reach into it.
inline constexpr const char* HelpViewerObjectName = "Kaitel32Help";
// Whether a key now may be an accelerator of the main window.
bool AcceleratorsListen();

// The bars follow the client area's size.
void LayOutBars(int clientWidth, int clientHeight);
// The text of a score bar part as it is drawn, shortened when it does not fit.
std::string ScoreBarPartShown(int part);

// The single-instance server, listening once the main window exists.
void StartInstanceServer(const std::string& windowClass);
// Whether the single-instance names are this process's own, so that test
// programs running side by side do not find each other (set only by the
// test hooks).
extern bool IsolatedInstanceName;

// The image of a surface (nullptr when there is none).
QImage* SurfaceQImage(SurfaceId surface);

// Fills a rectangle of an image with a colour, clipped.
void FillImageRect(QImage& image, int x, int y, int w, int h, Colour colour);

// The screen pixel where a game pixel's coordinate falls (DevicePixelPercent),
// and a value scaled by percent / 100, both rounded to the nearest.
int64_t ToDevice(int64_t logical);
int64_t ScaleByPercent(int64_t value, int percent);
// A rectangle of the game's pixels in screen pixels.
QRect ToDeviceRect(const QRect& logical);
// The rectangle (sx, sy, sw, sh, in the bitmap's pixels) decoded to w x h
// pixels from the bitmap or from the one of its scaled drawings that fits
// best: copied when one has exactly that size, shrunk by AND from the least
// one that has more pixels, grown smoothly from the largest when none has
// enough (a player's bitmap has only its own).
bool DecodeForDevice(const uint8_t* info, size_t infoSize, const uint8_t* pixels, size_t pixelsSize,
                     const std::vector<ScaledDib>* scaled, int sx, int sy, int sw, int sh, int w, int h,
                     std::vector<uint32_t>& out);

// The Qt widgets of a dialog and of one of its controls (nullptr when there
// is no such dialog or control), for tests that look at them.
QWidget* DialogWidget(DialogId dialog);
QWidget* DialogItemWidget(DialogId dialog, int id);
// Where each tab-separated column of a list row is drawn, in pixels from the
// row's left edge (one entry for a list without tab stops).
std::vector<int> ListRowColumnStarts(DialogId dialog, int id, int row);

// The program's icon as the game set it (a null icon before).
const QIcon& ProgramIcon();

// The dialog whose Paint message is being delivered, and its painter.
struct DialogPainting {
    DialogId Dialog = 0;
    QPainter* Painter = nullptr;
};
DialogPainting& CurrentDialogPainting();
// Sends a Command message from a control to its dialog's procedure
// (nothing when the dialog is gone or ended); Position carries the item of
// a tree view.
int DeliverDialogCommand(DialogId dialog, int id, int code, int position = 0);
// Sends a Scroll message (a request and the position) in the same way.
int DeliverDialogScroll(DialogId dialog, int id, int request, int position);
// A tree view control of a dialog (platform/qt/tree_view.cpp), and the
// widget of one of its items (nullptr when there is none).
QWidget* BuildTreeViewControl(QWidget* window, DialogId dialog, int id);
QTreeWidgetItem* TreeViewItem(DialogId dialog, int id, TreeItem item);
// The modal dialog running innermost that has not ended (0 when none).
DialogId InnermostModalDialog();

// The seams of the test hooks in this backend (see platform/hook_seams.h):
// empty in the shipped program. A message box, and a modal dialog, are up
// and about to run their loop.
extern void (*MessageBoxShowing)(QMessageBox& box, const std::string& text, const std::string& caption);
extern void (*ModalDialogShowing)(DialogId dialog, QWidget* window);
// An event sound is about to be handed to the mixer, and has started; a
// buffer was mixed for the device (called on the audio thread); the
// sequencer was sent a command or posted a notification ("notify <code>");
// it reported the end of the piece when the mixer had rendered this many
// frames of it.
extern void (*WaveRequested)();
extern void (*WaveStarted)(const std::string& path);
extern void (*BufferMixed)(const uint8_t* stream, int length);
extern void (*MusicLogged)(const std::string& entry);
extern void (*MusicEnded)(int64_t playedFrames);

// The audio library, loaded with dlopen when sound or music is first wanted.
inline constexpr const char* MixerLibraryName = "libSDL2_mixer-2.0.so.0";
// The length of the piece the sequencer has open (-1 with none), and a
// count of the audio device's frames, in milliseconds.
double OpenMusicMilliseconds();
// Whether the mixer was loaded only after the first paint; whether the
// audio device is open; how long the device stays open once all is quiet
// (below 0: for good).
bool AudioLoadedLate();
bool AudioDeviceReady();
void SetIdleCloseMilliseconds(int milliseconds);
double AudioFramesMilliseconds(int64_t frames);

}  // namespace PlatformInternal
