// Test hooks that drive the real window: pointer events through the same
// handlers as real input, keys through the shortcut machinery, screenshots.
#include <QAction>
#include <QApplication>
#include <QEnterEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPixmap>
#include <QWidget>
#include <QWindow>
#include <QtTest/QTest>

#include "platform/qt/menu_bar.h"
#include "platform/qt/platform_internal.h"
#include "platform/test_hooks.h"

using namespace PlatformInternal;

namespace {

// The mask carries held buttons and modifier keys together, and this picks out the buttons only.
// With KeyLeftButton and KeyShift set it gives LeftButton, while ModifiersOfKeys turns the same
// mask into ShiftModifier.
Qt::MouseButtons ButtonsOfKeys(unsigned keys)
{
    Qt::MouseButtons buttons;
    if (keys & KeyLeftButton)
        buttons |= Qt::LeftButton;
    if (keys & KeyRightButton)
        buttons |= Qt::RightButton;
    if (keys & KeyMiddleButton)
        buttons |= Qt::MiddleButton;
    return buttons;
}

Qt::KeyboardModifiers ModifiersOfKeys(unsigned keys)
{
    Qt::KeyboardModifiers modifiers;
    if (keys & KeyShift)
        modifiers |= Qt::ShiftModifier;
    if (keys & KeyControl)
        modifiers |= Qt::ControlModifier;
    return modifiers;
}

// Takes x and y in the client widget's own coordinates and derives the global position from them,
// so both agree in the event. sendEvent delivers at once, which lets the event live on the stack
// and means the handlers have run when this returns. Without a client widget nothing is sent.
void SendPointer(QEvent::Type type, int x, int y, Qt::MouseButton button, Qt::MouseButtons buttons, unsigned keys)
{
    QWidget* client = MainWindow().Client;
    if (!client)
        return;
    QPointF local(x, y);
    QMouseEvent event(type, local, client->mapToGlobal(local), button, buttons, ModifiersOfKeys(keys));
    QCoreApplication::sendEvent(client, &event);
}

}  // namespace

void SendMouseMove(int x, int y, unsigned keys)
{
    // A move is caused by no button, so Qt expects NoButton here and the held ones in the button
    // set.
    SendPointer(QEvent::MouseMove, x, y, Qt::NoButton, ButtonsOfKeys(keys), keys);
}

void SendMouseButton(int x, int y, bool right, bool press, unsigned keys)
{
    Qt::MouseButton button = right ? Qt::RightButton : Qt::LeftButton;
    // A press reports the button as held, a release no longer.
    Qt::MouseButtons buttons = ButtonsOfKeys(keys);
    // The changed button overrides what keys says about it. A right press with KeyLeftButton set
    // reports left and right held; a right release with KeyRightButton still set reports right as
    // up.
    if (press)
        buttons |= button;
    else
        buttons &= ~Qt::MouseButtons(button);
    SendPointer(press ? QEvent::MouseButtonPress : QEvent::MouseButtonRelease, x, y, button, buttons, keys);
}

// Enter and leave go to the frame's window, where the window system delivers
// them; the toolkit hands them on to the widget under the pointer.
void SendPointerLeave()
{
    QWidget* frame = MainWindow().Frame;
    // windowHandle is null until the native window has been created; until then there is nothing
    // to deliver to.
    if (!frame || !frame->windowHandle())
        return;
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(frame->windowHandle(), &leave);
}

void SendPointerEnter(int x, int y)
{
    QWidget* frame = MainWindow().Frame;
    QWidget* client = MainWindow().Client;
    if (!frame || !client || !frame->windowHandle())
        return;
    // The event goes to the frame's window, so the client position is first moved into frame
    // coordinates. That window is top level, hence the same point serves as local and scene
    // position.
    QPointF local = client->mapTo(frame, QPointF(x, y));
    QEnterEvent enter(local, local, frame->mapToGlobal(local));
    QCoreApplication::sendEvent(frame->windowHandle(), &enter);
}

namespace {

// The Qt key of a game key code, or 0.
int QtKeyOf(int key)
{
    switch (key) {
    case KeyReturn: return Qt::Key_Return;
    case KeyEscape: return Qt::Key_Escape;
    case KeySpace: return Qt::Key_Space;
    case KeyPageUp: return Qt::Key_PageUp;
    case KeyPageDown: return Qt::Key_PageDown;
    case KeyEnd: return Qt::Key_End;
    case KeyHome: return Qt::Key_Home;
    case KeyLeft: return Qt::Key_Left;
    case KeyUp: return Qt::Key_Up;
    case KeyRight: return Qt::Key_Right;
    case KeyDown: return Qt::Key_Down;
    case KeyF1: return Qt::Key_F1;
    case KeyF2: return Qt::Key_F2;
    default: break;
    }
    // Qt's codes for capitals and digits equal their ASCII values, so these pass unchanged.
    if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9'))
        return key;
    // Qt has one code per letter key, that of the capital: 'q' gives 113 - 97 + 65 = 81, 'Q'. Case
    // is lost here, so a capital does not imply Shift.
    if (key >= 'a' && key <= 'z')
        return key - 'a' + 'A';
    return 0;
}

void SendKeyWithModifiers(int key, Qt::KeyboardModifiers modifiers)
{
    QWidget* frame = MainWindow().Frame;
    int qtKey = QtKeyOf(key);
    if (!frame || qtKey == 0)
        return;
    // Application-wide shortcuts need some window of the program active.
    if (!QApplication::activeWindow() && frame->isVisible()) {
        // Activation is asynchronous, so this waits up to a second for it.
        frame->activateWindow();
        (void)QTest::qWaitForWindowActive(frame, 1000);  // keys go out either way
    }
    // The key goes where a player's key would go: an open menu, else the
    // focused control, else the active window.
    QWidget* target = QApplication::activePopupWidget();
    // The popup must be asked first, since the focus widget can still be a control beneath an open
    // menu.
    if (!target)
        target = QApplication::focusWidget();
    if (!target)
        target = QApplication::activeWindow();
    if (!target)
        target = frame;
    QTest::keyClick(target, Qt::Key(qtKey), modifiers);
}

}  // namespace

void SendKey(int key, bool control, bool shift)
{
    Qt::KeyboardModifiers modifiers = control ? Qt::ControlModifier : Qt::NoModifier;
    if (shift)
        modifiers |= Qt::ShiftModifier;
    SendKeyWithModifiers(key, modifiers);
}

void SendAltKey(int letter)
{
    SendKeyWithModifiers(letter, Qt::AltModifier);
}

bool IsMenuOpen()
{
    // Any active popup counts, such as a combo box's list or a context menu, not just a menu from
    // the bar.
    return QApplication::activePopupWidget() != nullptr;
}

bool SaveWindowScreenshot(const std::string& path)
{
    QWidget* frame = MainWindow().Frame;
    if (!frame)
        return false;
    // grab renders the frame and its child widgets rather than copying the screen, so overlapping
    // windows and separate popups do not appear. A failed write returns false.
    return frame->grab().save(FromUtf8(path), "PNG");
}

// Returns one rectangle per action that is not a separator, in bar order, so an index into the
// result skips separators. The loop relies on ItemRects matching actions() index for index.
std::vector<PlatformRect> MenuBarItemRects()
{
    std::vector<PlatformRect> rects;
    WrappingMenuBar* bar = MainWindow().MenuBar;
    if (!bar)
        return rects;
    QList<QAction*> items = bar->actions();
    std::vector<QRect> placed = bar->ItemRects();
    for (size_t i = 0; i < placed.size(); ++i) {
        if (items[qsizetype(i)]->isSeparator())
            continue;
        // Moves the rectangle from the bar's coordinates to those of its parent widget.
        QRect rect = placed[i].translated(bar->pos());
        // QRect's right and bottom are the last pixels inside, while the result's edges are
        // exclusive: left 10 and width 50 give right() 59, stored as 60. An empty rectangle still
        // takes a slot, as zeros, so later items keep their index.
        rects.push_back(rect.isEmpty() ? PlatformRect{0, 0, 0, 0}
                                       : PlatformRect{rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1});
    }
    return rects;
}

bool SaveSurfacePng(SurfaceId surface, const std::string& path)
{
    QImage* image = SurfaceQImage(surface);
    // The format is PNG whatever the path's extension; a surface without an image gives false.
    return image && image->save(FromUtf8(path), "PNG");
}

std::string ScoreBarShownText(int part)
{
    return ScoreBarPartShown(part);
}

bool IsMainWindowPainted()
{
    return PlatformInternal::FirstPaintDone();
}
