// What the pieces of the Qt layer share among themselves: the main window's
// widgets, the back buffer, the delivery of messages to the game's window
// procedure, and the hooks between the window and its bars.
#pragma once

#include <QImage>
#include <QRect>
#include <QString>

#include <map>
#include <string>
#include <vector>

#include "platform/platform.h"

class QIcon;
class QPainter;
class QTimer;
class QWidget;
class WrappingMenuBar;

namespace PlatformInternal {

struct MainWindowParts {
    QWidget* Frame = nullptr;     // the top-level window
    WrappingMenuBar* MenuBar = nullptr;  // at the top of the frame, as many rows as it needs
    QWidget* Client = nullptr;    // below the menu bar: the game's drawing area
    WindowProcedure Procedure = nullptr;
    QImage BackBuffer;            // exactly the client size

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

// Converts between the game's UTF-8 texts and Qt's.
QString FromUtf8(const std::string& text);
std::string ToUtf8(const QString& text);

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

// The single-instance server, listening once the main window exists.
void StartInstanceServer(const std::string& windowClass);

// Fills a rectangle of an image with a colour, clipped.
void FillImageRect(QImage& image, int x, int y, int w, int h, Colour colour);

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
// A tree view control of a dialog (platform/qt/tree_view.cpp).
QWidget* BuildTreeViewControl(QWidget* window, DialogId dialog, int id);

}  // namespace PlatformInternal
