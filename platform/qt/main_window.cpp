// The main window: a fixed-size top-level frame holding the menu bar and the
// client area, the menu built from the game's menu resource with its ticks
// and greying, the accelerators, timer 1, and the messages of the window
// procedure.
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QEnterEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <QWidget>
#include <QWindowStateChangeEvent>

#include <algorithm>
#include <vector>

#include "platform/qt/menu_bar.h"
#include "platform/qt/platform_internal.h"

using namespace PlatformInternal;

namespace {

MainWindowParts Parts;

// What waits for the main window to be seen: the window was painted, the
// steps ran, and the steps still waiting.
bool Painted = false;
bool StepsRan = false;
std::vector<void (*)()> StepsAfterFirstPaint;
// A window that is never painted (started minimised, or covered) runs them
// all the same, this long after it was shown.
constexpr int UnpaintedStepsMs = 3000;

void RunAfterFirstPaintSteps()
{
    if (StepsRan)
        return;
    StepsRan = true;
    StartAudioAfterFirstPaint();
    // A step may add another, which then runs at once.
    std::vector<void (*)()> steps;
    steps.swap(StepsAfterFirstPaint);
    for (void (*step)() : steps)
        step();
}

// Client size before the game sizes the window (the system's choice).
constexpr int DefaultClientWidth = 400;
constexpr int DefaultClientHeight = 300;
// The shortest period timer 1 runs at: a period of 0 must not spin. The
// game asks for periods down to 5 ms.
constexpr int MinimumTimerPeriodMs = 1;

struct MenuCommand {
    QAction* Action = nullptr;
    bool Ticked = false;
};
std::map<int, MenuCommand> MenuCommands;

struct Accelerator {
    int Key;  // Qt key
    Qt::KeyboardModifiers Modifiers;
    int Command;
    QShortcut* Shortcut;
};
std::vector<Accelerator> Accelerators;

PlatformRect ToPlatformRect(const QRect& rect)
{
    return {rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
}

QRect ToQRect(const PlatformRect& rect)
{
    return QRect(QPoint(rect.Left, rect.Top), QPoint(rect.Right - 1, rect.Bottom - 1));
}

void SendPointerMessage(MessageKind kind, QMouseEvent* event)
{
    WindowMessage message = MakeMessage(kind);
    QPoint position = event->position().toPoint();
    message.X = position.x();
    message.Y = position.y();
    message.Keys = KeyFlags(event->buttons(), event->modifiers());
    SendToProcedure(message);
}

// The keys that play on the board, as the game numbers them; 0 for others.
int BoardKey(const QKeyEvent* event)
{
    if (event->modifiers() & ~Qt::KeypadModifier)
        return 0;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return KeyReturn;
    case Qt::Key_Space: return KeySpace;
    case Qt::Key_PageUp: return KeyPageUp;
    case Qt::Key_PageDown: return KeyPageDown;
    case Qt::Key_End: return KeyEnd;
    case Qt::Key_Home: return KeyHome;
    case Qt::Key_Left: return KeyLeft;
    case Qt::Key_Up: return KeyUp;
    case Qt::Key_Right: return KeyRight;
    case Qt::Key_Down: return KeyDown;
    default: return 0;
    }
}

// A board key goes to the window procedure; any other key goes on to the
// widget's parent, as Qt would pass it.
void SendBoardKey(QKeyEvent* event)
{
    int key = BoardKey(event);
    if (key == 0) {
        event->ignore();
        return;
    }
    event->accept();
    SendToProcedure(MakeMessage(MessageKind::KeyPress, key, 0));
}

// Makes the back buffer at the client's size, in the button face colour.
void MakeBackBuffer()
{
    const QSize size = Parts.BackBufferSize;
    if (size.isEmpty() || !Parts.BackBuffer.isNull())
        return;
    Parts.BackBuffer = QImage(size, QImage::Format_RGB32);
    Parts.BackBuffer.fill(QColor::fromRgb(ButtonFaceColour()));
    if (DevicePixelPercent() > 100) {
        const QRect device = ToDeviceRect(QRect(QPoint(0, 0), size));
        Parts.BackBufferTwin = QImage(device.size(), QImage::Format_RGB32);
        Parts.BackBufferTwin.fill(QColor::fromRgb(ButtonFaceColour()));
    }
}

// The back buffer always has the client's size; a new one is damage. The
// old one goes first, so that the two never take memory at once, and the
// new one waits for its first use.
void FitBackBuffer(int width, int height)
{
    QSize size(std::max(width, 0), std::max(height, 0));
    if (Parts.BackBufferSize == size)
        return;
    Parts.BackBufferSize = size;
    Parts.BackBuffer = QImage();
    Parts.BackBufferTwin = QImage();
    Parts.Damage = QRect();
    DamageClient(ClientRect());
    LayOutBars(size.width(), size.height());
}

int MenuBarHeightFor(int width)
{
    return Parts.MenuBar->heightForWidth(width);
}

// The menu bar takes the lines it needs at the frame's width; the client
// gets the rest, to the pixel.
void LayOutFrame()
{
    if (!Parts.Frame)
        return;
    int width = Parts.Frame->width();
    int menuHeight = MenuBarHeightFor(width);
    Parts.MenuBar->setGeometry(0, 0, width, menuHeight);
    int clientHeight = std::max(Parts.Frame->height() - menuHeight, 0);
    Parts.Client->setGeometry(0, menuHeight, width, clientHeight);
    FitBackBuffer(width, clientHeight);
}

// The back buffer's twin pixel for pixel, when the painter's device is at
// the twin's ratio: under the ratio's scale the toolkit would resample the
// twin wherever the ratio leaves half pixels, and at any ratio it would
// take its scaling path, several times a plain copy.
void PaintTwin(QPainter& painter, const QRect& shown)
{
    const QRect device = ToDeviceRect(shown);
    const qreal ratio = DevicePixelPercent() / 100.0;
    if (!qFuzzyCompare(painter.device()->devicePixelRatio(), ratio)) {
        painter.drawImage(QRectF(shown), Parts.BackBufferTwin, QRectF(device));
        return;
    }
    painter.save();
    painter.setTransform(QTransform::fromScale(1 / ratio, 1 / ratio));
    painter.drawImage(device.topLeft(), Parts.BackBufferTwin, device);
    painter.restore();
}

class ClientArea : public QWidget {
public:
    explicit ClientArea(QWidget* parent) : QWidget(parent)
    {
        setMouseTracking(true);
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::ClickFocus);
    }

    // The client takes the keyboard whenever the main window is active, so
    // that the board can be played by keys alone.
    void keyPressEvent(QKeyEvent* event) override { SendBoardKey(event); }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        if (!Parts.Damage.isEmpty()) {
            // Shown before the queued paint request came round.
            Parts.InClientPaint = true;
            DeliverDamage();
            Parts.InClientPaint = false;
        }
        QPainter painter(this);
        QRect area = event->rect();
        QRect shown = area & ClientRect();
        if (shown != area)
            painter.fillRect(area, QColor::fromRgb(ButtonFaceColour()));
        if (!shown.isEmpty() && ClientBufferTwin().isNull())
            painter.drawImage(shown.topLeft(), ClientBuffer(), shown);
        else if (!shown.isEmpty())
            PaintTwin(painter, shown);
        if (!Painted) {
            Painted = true;
            // Once this paint has reached the screen: the timer comes before
            // the event loop hands the window system what was drawn, so the
            // drawing is sent (and the server has taken it) before the steps,
            // which may load the audio library, hold the loop up.
            QTimer::singleShot(0, [] {
                QGuiApplication::sync();
                RunAfterFirstPaintSteps();
            });
        }
    }

    void resizeEvent(QResizeEvent*) override { FitBackBuffer(width(), height()); }

    // The toolkit reports no movement at the pixel where the pointer enters,
    // and drops the next report at the pixel it saw last: a pointer that
    // comes back where it left would mark nothing until it moved again. The
    // entry counts as a movement there. It reaches the game once the running
    // handler is done (a dialog closing over the board enters the client
    // from inside the game's code), and only if no movement came first.
    void enterEvent(QEnterEvent* event) override
    {
        EntryPending = true;
        EntryAt = event->position().toPoint();
        QMetaObject::invokeMethod(this, [this] { DeliverEntry(); }, Qt::QueuedConnection);
        QWidget::enterEvent(event);
    }

    void leaveEvent(QEvent* event) override
    {
        EntryPending = false;
        QWidget::leaveEvent(event);
    }

    void mouseMoveEvent(QMouseEvent* event) override
    {
        EntryPending = false;
        SendPointerMessage(MessageKind::MouseMove, event);
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        DeliverEntry();
        if (event->button() == Qt::RightButton)
            SendPointerMessage(MessageKind::RightButtonDown, event);
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        DeliverEntry();
        if (event->button() == Qt::LeftButton)
            SendPointerMessage(MessageKind::LeftButtonUp, event);
    }

    void focusOutEvent(QFocusEvent* event) override
    {
        // Losing the window's activation is reported by the frame; menus
        // opening, or the menu bar taking the keys, take no focus from the
        // game.
        if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason &&
            event->reason() != Qt::MenuBarFocusReason)
            PostToProcedure(MakeMessage(MessageKind::KillFocus));
        QWidget::focusOutEvent(event);
    }

private:
    void DeliverEntry()
    {
        if (!EntryPending)
            return;
        EntryPending = false;
        // A modal dialog keeps the pointer from the board; its closing
        // brings an entry of its own.
        if (QApplication::activeModalWidget() || QApplication::activePopupWidget())
            return;
        WindowMessage message = MakeMessage(MessageKind::MouseMove);
        message.X = EntryAt.x();
        message.Y = EntryAt.y();
        message.Keys = KeyFlags(QGuiApplication::mouseButtons(), QGuiApplication::keyboardModifiers());
        SendToProcedure(message);
    }

    bool EntryPending = false;
    QPoint EntryAt;
};

class Frame : public QWidget {
public:
    Frame()
        : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                               Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
    {
    }

protected:
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::WindowActivate)
            PostToProcedure(MakeMessage(MessageKind::Activate));
        else if (event->type() == QEvent::WindowDeactivate)
            PostToProcedure(MakeMessage(MessageKind::KillFocus));
        return QWidget::event(event);
    }

    void resizeEvent(QResizeEvent*) override { LayOutFrame(); }

    // With no widget focused, keys reach the frame itself.
    void keyPressEvent(QKeyEvent* event) override { SendBoardKey(event); }

    void showEvent(QShowEvent*) override { DamageClient(ClientRect()); }

    void closeEvent(QCloseEvent* event) override
    {
        // The game decides whether and how to end.
        event->ignore();
        SendToProcedure(MakeMessage(MessageKind::Close));
    }

    void changeEvent(QEvent* event) override
    {
        if (event->type() == QEvent::WindowStateChange) {
            auto* change = static_cast<QWindowStateChangeEvent*>(event);
            bool wasMinimized = change->oldState() & Qt::WindowMinimized;
            bool minimized = isMinimized();
            if (minimized && !wasMinimized) {
                PostToProcedure(MakeMessage(MessageKind::Size, 0, SizeMinimized));
            } else if (!minimized && wasMinimized) {
                DamageClient(ClientRect());
                PostToProcedure(MakeMessage(MessageKind::Size, 0, SizeRestored));
            }
        }
        QWidget::changeEvent(event);
    }
};

// Accelerators come before anything else, as the game's message loop offers
// every key to the accelerator table first: a text field of a modeless
// dialog must not keep Ctrl+A or Ctrl+X for itself.
class AcceleratorFirst : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::ShortcutOverride || !AcceleratorsListen())
            return QObject::eventFilter(watched, event);
        auto* key = static_cast<QKeyEvent*>(event);
        Qt::KeyboardModifiers modifiers = key->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
        for (const Accelerator& accelerator : Accelerators) {
            if (accelerator.Key == key->key() && accelerator.Modifiers == modifiers) {
                key->ignore();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

void AddMenuAction(QAction* action, int id)
{
    if (id == 0)
        return;
    MenuCommands[id] = MenuCommand{action, false};
    QObject::connect(action, &QAction::triggered, action, [id] {
        // The tick is the game's option store: a click never changes it.
        auto found = MenuCommands.find(id);
        if (found != MenuCommands.end() && found->second.Action)
            found->second.Action->setChecked(found->second.Ticked);
        PostToProcedure(MakeMessage(MessageKind::Command, id, 0));
    });
}

void BuildMenu(const MenuEntry* menu, size_t count)
{
    std::vector<QMenu*> open;  // the popups being filled, innermost last
    for (size_t i = 0; menu && i < count; ++i) {
        const MenuEntry& entry = menu[i];
        const QString text = Translated(entry.Text);
        switch (entry.Kind) {
        case MenuEntryKind::PopupBegin: {
            QMenu* popup = open.empty() ? Parts.MenuBar->AddMenu(text) : open.back()->addMenu(text);
            open.push_back(popup);
            break;
        }
        case MenuEntryKind::PopupEnd:
            if (!open.empty())
                open.pop_back();
            break;
        case MenuEntryKind::Separator:
            if (!open.empty())
                open.back()->addSeparator();
            else
                Parts.MenuBar->AddSeparator();
            break;
        case MenuEntryKind::Item: {
            // The text after the tab shows right-aligned as the key or size
            // note; the keys themselves are the accelerators' business.
            QAction* action = open.empty() ? Parts.MenuBar->AddItem(text) : open.back()->addAction(text);
            AddMenuAction(action, entry.Id);
            break;
        }
        }
    }
}

QAction* SubMenuAction(int barPosition, int itemPosition)
{
    if (!Parts.MenuBar)
        return nullptr;
    QList<QAction*> bar = Parts.MenuBar->actions();
    if (barPosition < 0 || barPosition >= bar.size())
        return nullptr;
    QAction* popup = bar[barPosition];
    if (itemPosition == -1)
        return popup;
    if (!popup->menu())
        return nullptr;
    QList<QAction*> items = popup->menu()->actions();
    if (itemPosition < 0 || itemPosition >= items.size())
        return nullptr;
    return items[itemPosition];
}

QAction* CommandAction(int id)
{
    auto found = MenuCommands.find(id);
    return found == MenuCommands.end() ? nullptr : found->second.Action;
}

}  // namespace

namespace PlatformInternal {

MainWindowParts& MainWindow()
{
    return Parts;
}

QImage& ClientBuffer()
{
    MakeBackBuffer();
    return Parts.BackBuffer;
}

QImage& ClientBufferTwin()
{
    MakeBackBuffer();
    return Parts.BackBufferTwin;
}

QRect ClientRect()
{
    return QRect(QPoint(0, 0), Parts.BackBufferSize);
}

WindowMessage MakeMessage(MessageKind kind, int id, int code)
{
    WindowMessage message{};
    message.Kind = kind;
    message.Id = id;
    message.Code = code;
    return message;
}

int SendToProcedure(const WindowMessage& message)
{
    return Parts.Procedure ? Parts.Procedure(message) : 0;
}

void PostToProcedure(const WindowMessage& message)
{
    if (!qApp)
        return;
    QMetaObject::invokeMethod(qApp, [message] { SendToProcedure(message); }, Qt::QueuedConnection);
}

unsigned KeyFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    unsigned keys = 0;
    if (buttons & Qt::LeftButton)
        keys |= KeyLeftButton;
    if (buttons & Qt::RightButton)
        keys |= KeyRightButton;
    if (buttons & Qt::MiddleButton)
        keys |= KeyMiddleButton;
    if (modifiers & Qt::ShiftModifier)
        keys |= KeyShift;
    if (modifiers & Qt::ControlModifier)
        keys |= KeyControl;
    return keys;
}

bool AcceleratorsListen()
{
    // A modal box or an open menu runs its own loop, which sees no
    // accelerators.
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget())
        return false;
    if (Parts.MenuBar && Parts.MenuBar->HasKeyboard())
        return false;
    QWidget* active = QApplication::activeWindow();
    return !active || active->objectName() != HelpViewerObjectName;
}

void DamageClient(const QRect& rect)
{
    if (!Parts.Client || rect.isEmpty())
        return;
    Parts.Damage |= rect;
    if (Parts.DamageDeliveryPosted)
        return;
    Parts.DamageDeliveryPosted = true;
    QMetaObject::invokeMethod(qApp, [] {
        Parts.DamageDeliveryPosted = false;
        DeliverDamage();
    }, Qt::QueuedConnection);
}

bool FirstPaintDone()
{
    return Painted;
}

void DeliverDamage()
{
    // A hidden or minimised window gets no paint requests; its damage waits
    // until it shows again.
    if (!Parts.Frame || !Parts.Frame->isVisible() || Parts.Frame->isMinimized())
        return;
    QRect area = Parts.Damage & ClientRect();
    Parts.Damage = QRect();
    if (area.isEmpty())
        return;
    FillImageRect(ClientBuffer(), area.x(), area.y(), area.width(), area.height(), ButtonFaceColour());
    if (!ClientBufferTwin().isNull()) {
        const QRect device = ToDeviceRect(area);
        FillImageRect(ClientBufferTwin(), device.x(), device.y(), device.width(), device.height(),
                      ButtonFaceColour());
    }
    NoteClientDrawn(area);
    WindowMessage message = MakeMessage(MessageKind::Paint);
    message.Rect = ToPlatformRect(area);
    SendToProcedure(message);
}

void NoteClientDrawn(const QRect& rect)
{
    if (!Parts.Client || rect.isEmpty())
        return;
    // A plain bounding box: cells are drawn by the tens of thousands.
    if (Parts.Drawn.isEmpty())
        Parts.Drawn = rect;
    else
        Parts.Drawn.setCoords(std::min(Parts.Drawn.left(), rect.left()), std::min(Parts.Drawn.top(), rect.top()),
                              std::max(Parts.Drawn.right(), rect.right()),
                              std::max(Parts.Drawn.bottom(), rect.bottom()));
    if (Parts.FlushPosted)
        return;
    Parts.FlushPosted = true;
    // One update per event-loop turn, however many cells were drawn.
    QMetaObject::invokeMethod(qApp, [] {
        Parts.FlushPosted = false;
        if (Parts.Client && !Parts.Drawn.isEmpty())
            Parts.Client->update(Parts.Drawn);
        Parts.Drawn = QRect();
    }, Qt::QueuedConnection);
}

}  // namespace PlatformInternal

void CreateMainWindow(const std::string& windowClass, const std::string& title, WindowProcedure procedure,
                      const MenuEntry* menu, size_t menuCount)
{
    if (!qApp || Parts.Frame)
        return;
    Parts.Procedure = procedure;
    auto* frame = new Frame;
    frame->setObjectName(FromUtf8(windowClass));
    frame->setWindowTitle(FromUtf8(title));
    Parts.Frame = frame;
    Parts.MenuBar = new WrappingMenuBar(frame);
    Parts.Client = new ClientArea(frame);
    BuildMenu(menu, menuCount);
    int width = DefaultClientWidth;
    int height = DefaultClientHeight + MenuBarHeightFor(width);
    frame->setFixedSize(width, height);
    LayOutFrame();
    qApp->installEventFilter(new AcceleratorFirst(frame));
    StartInstanceServer(windowClass);
}

void SetStringTable(const StringEntry* table, size_t count)
{
    Parts.Strings.clear();
    for (size_t i = 0; table && i < count; ++i)
        Parts.Strings[table[i].Id] = table[i].Text ? table[i].Text : "";
}

void SetAccelerators(const AcceleratorEntry* table, size_t count)
{
    for (Accelerator& accelerator : Accelerators)
        delete accelerator.Shortcut;
    Accelerators.clear();
    if (!Parts.Frame)
        return;
    for (size_t i = 0; table && i < count; ++i) {
        const AcceleratorEntry& entry = table[i];
        int key = 0;
        if (entry.Key == KeyEscape)
            key = Qt::Key_Escape;
        else if (entry.Key == KeyF1)
            key = Qt::Key_F1;
        else if (entry.Key == KeyF2)
            key = Qt::Key_F2;
        else if ((entry.Key >= 'A' && entry.Key <= 'Z') || (entry.Key >= '0' && entry.Key <= '9'))
            key = entry.Key;  // Qt's key codes of letters and digits are their ASCII codes
        else
            continue;
        Qt::KeyboardModifiers modifiers = entry.Control ? Qt::ControlModifier : Qt::NoModifier;
        if (entry.Shift)
            modifiers |= Qt::ShiftModifier;
        auto* shortcut = new QShortcut(QKeySequence(QKeyCombination(modifiers, Qt::Key(key))), Parts.Frame);
        shortcut->setContext(Qt::ApplicationShortcut);
        shortcut->setAutoRepeat(true);
        int command = entry.Command;
        QObject::connect(shortcut, &QShortcut::activated, shortcut, [command] {
            // The accelerator of a greyed menu item sends nothing, as its
            // item would not; one without an item always sends.
            QAction* item = CommandAction(command);
            if (AcceleratorsListen() && (!item || item->isEnabled()))
                SendToProcedure(MakeMessage(MessageKind::Command, command, 0));
        });
        Accelerators.push_back({key, modifiers, command, shortcut});
    }
}

void ShowMainWindow()
{
    if (!Parts.Frame)
        return;
    Parts.Frame->show();
    Parts.Client->setFocus(Qt::OtherFocusReason);
    // The first paint follows at once, as when a window is shown and updated.
    DeliverDamage();
    if (!StepsRan)
        QTimer::singleShot(UnpaintedStepsMs, [] {
            if (!Painted && (!Parts.Frame || !Parts.Frame->isVisible() || Parts.Frame->isMinimized()))
                RunAfterFirstPaintSteps();
        });
}

void AfterFirstPaint(void (*step)())
{
    if (StepsRan) {
        step();
        return;
    }
    StepsAfterFirstPaint.push_back(step);
}

void MinimizeMainWindow()
{
    if (Parts.Frame)
        Parts.Frame->showMinimized();
}

void RestoreAndRaiseMainWindow()
{
    if (!Parts.Frame)
        return;
    if (Parts.Frame->isMinimized())
        Parts.Frame->showNormal();
    else
        Parts.Frame->show();
    Parts.Frame->raise();
    Parts.Frame->activateWindow();
}

bool IsMainWindowMinimized()
{
    return Parts.Frame && Parts.Frame->isMinimized();
}

bool IsMainWindowVisible()
{
    return Parts.Frame && Parts.Frame->isVisible();
}

void GiveFocusToMainWindow()
{
    if (!Parts.Frame)
        return;
    Parts.Frame->activateWindow();
    Parts.Client->setFocus(Qt::OtherFocusReason);
}

void SetMainCaption(const std::string& caption)
{
    if (Parts.Frame)
        Parts.Frame->setWindowTitle(FromUtf8(caption));
}

std::string MainCaption()
{
    return Parts.Frame ? ToUtf8(Parts.Frame->windowTitle()) : std::string();
}

PlatformSize MainWindowSize()
{
    if (!Parts.Frame)
        return {0, 0};
    return {Parts.Frame->width(), Parts.Frame->height()};
}

PlatformSize ClientSize()
{
    if (!Parts.Client)
        return {0, 0};
    return {Parts.Client->width(), Parts.Client->height()};
}

void SetMainWindowSize(int width, int height)
{
    if (!Parts.Frame)
        return;
    constexpr int MaxWindowEdge = 16384;
    width = std::clamp(width, 1, MaxWindowEdge);
    height = std::clamp(height, 1, MaxWindowEdge);
    Parts.Frame->setFixedSize(width, height);
    // A hidden frame gets its resize event only when shown; the game measures
    // the client at once.
    LayOutFrame();
}

PlatformPoint MainWindowPosition()
{
    if (!Parts.Frame)
        return {0, 0};
    QPoint position = Parts.Frame->pos();
    return {position.x(), position.y()};
}

void MoveMainWindow(int x, int y)
{
    if (Parts.Frame)
        Parts.Frame->move(x, y);
}

void KeepMainWindowOnScreen()
{
    if (!Parts.Frame)
        return;
    QRect window = Parts.Frame->frameGeometry();
    // The title bar is the frame's top margin (none before the window system
    // has framed the window), and the first menu line below it with it. A
    // corner counts with enough of the title beside it to grab.
    const int title = std::max(Parts.Frame->geometry().top() - window.top(), 0) + std::max(MenuLineHeight(), 1);
    const int grab = std::min(window.width(), 64);
    const QRect topLeft(window.left(), window.top(), grab, title);
    const QRect topRight(window.right() + 1 - grab, window.top(), grab, title);
    QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.isEmpty())
        return;
    for (QScreen* screen : screens) {
        QRect area = screen->availableGeometry();
        if (area.contains(topLeft) || area.contains(topRight))
            return;
    }
    // The screen the window overlaps most, else the one nearest to it.
    QScreen* nearest = nullptr;
    long long best = -1;
    long long bestDistance = 0;
    for (QScreen* screen : screens) {
        QRect area = screen->availableGeometry();
        QRect overlap = area & window;
        long long size = overlap.isEmpty() ? 0 : (long long)overlap.width() * overlap.height();
        QPoint offset = area.center() - window.center();
        long long distance = (long long)offset.x() * offset.x() + (long long)offset.y() * offset.y();
        if (size > best || (size == best && distance < bestDistance)) {
            nearest = screen;
            best = size;
            bestDistance = distance;
        }
    }
    QRect area = nearest->availableGeometry();
    int x = std::clamp(window.left(), area.left(), std::max(area.left(), area.right() + 1 - window.width()));
    int y = std::clamp(window.top(), area.top(), std::max(area.top(), area.bottom() + 1 - window.height()));
    Parts.Frame->move(x, y);
}

bool CheckMenuCommand(int id, bool checked)
{
    auto found = MenuCommands.find(id);
    if (found == MenuCommands.end())
        return false;
    MenuCommand& command = found->second;
    bool before = command.Ticked;
    command.Ticked = checked;
    // An unticked item shows no check box at all.
    if (checked) {
        command.Action->setCheckable(true);
        command.Action->setChecked(true);
    } else {
        command.Action->setChecked(false);
        command.Action->setCheckable(false);
    }
    return before;
}

bool IsMenuCommandChecked(int id)
{
    auto found = MenuCommands.find(id);
    return found != MenuCommands.end() && found->second.Ticked;
}

void EnableMenuCommand(int id, bool enabled)
{
    if (QAction* action = CommandAction(id))
        action->setEnabled(enabled);
}

bool IsMenuCommandEnabled(int id)
{
    QAction* action = CommandAction(id);
    return action && action->isEnabled();
}

void EnableSubMenu(int barPosition, int itemPosition, bool enabled)
{
    if (QAction* action = SubMenuAction(barPosition, itemPosition))
        action->setEnabled(enabled);
}

bool IsSubMenuEnabled(int barPosition, int itemPosition)
{
    QAction* action = SubMenuAction(barPosition, itemPosition);
    return action && action->isEnabled();
}

void InvalidateClientRect(const PlatformRect& rect)
{
    // Clamped first, so that absurd rectangles cannot overflow.
    int left = std::max(rect.Left, 0);
    int top = std::max(rect.Top, 0);
    int right = std::min(rect.Right, Parts.BackBufferSize.width());
    int bottom = std::min(rect.Bottom, Parts.BackBufferSize.height());
    if (right <= left || bottom <= top)
        return;
    DamageClient(ToQRect({left, top, right, bottom}));
}

void InvalidateClient()
{
    DamageClient(ClientRect());
}

void StartTimer1(int milliseconds)
{
    if (!qApp)
        return;
    if (!Parts.Timer1) {
        Parts.Timer1 = new QTimer(qApp);
        // A coarse timer may fire up to 5 % late and is rounded to whole
        // milliseconds at best; the animation's short periods must hold.
        Parts.Timer1->setTimerType(Qt::PreciseTimer);
        QObject::connect(Parts.Timer1, &QTimer::timeout, Parts.Timer1,
                         [] { SendToProcedure(MakeMessage(MessageKind::Timer)); });
    }
    Parts.Timer1->start(std::max(milliseconds, MinimumTimerPeriodMs));
}

void StopTimer1()
{
    if (Parts.Timer1)
        Parts.Timer1->stop();
}

bool IsTimer1Running()
{
    return Parts.Timer1 && Parts.Timer1->isActive();
}

