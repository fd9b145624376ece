// The wrapping menu bar. Items are measured and drawn by the style exactly as
// a one-row menu bar's are, so a bar that fits on one row looks and measures
// the same; only the placement differs: an item that does not fit on its row
// starts the next one, and every row is as high as the tallest item.
#include "platform/qt/menu_bar.h"

#include <QAction>
#include <QActionEvent>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QShortcut>
#include <QStyle>
#include <QStyleOptionMenuItem>

#include <algorithm>

namespace {

QPointer<QWidget> FocusBeforeMenu;

// Lights the first item as Down would. Making it the active action instead
// would also open its submenu at once (the Size menu's Sheet Size) and hand
// the keys to it.
void SelectFirstItem(QMenu* menu)
{
    if (menu->activeAction())
        return;
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QCoreApplication::sendEvent(menu, &down);
}

// The mnemonic of a text: the character after a single "&".
QString Mnemonic(const QString& text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&')
            continue;
        if (text[i + 1] != '&')
            return text.mid(i + 1, 1).toUpper();
        ++i;
    }
    return QString();
}

}  // namespace

WrappingMenuBar::WrappingMenuBar(QWidget* frame) : QWidget(frame)
{
    setObjectName("Kaitel32MenuBar");
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
    QSizePolicy policy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // Alt or F10 alone hands the keyboard to the bar, as they do on the
    // original platform.
    qApp->installEventFilter(this);
}

QMenu* WrappingMenuBar::AddMenu(const QString& text)
{
    auto* menu = new QMenu(text, this);
    addAction(menu->menuAction());
    QObject::connect(menu, &QMenu::aboutToHide, this, [this, menu] {
        // The menu closed by itself (a choice, a click elsewhere): the
        // keyboard goes back where it was.
        QList<QAction*> items = actions();
        if (Open >= 0 && Open < items.size() && items[Open]->menu() == menu) {
            Open = -1;
            LeaveKeyboardMode(true);
            update();
        }
    });
    return menu;
}

QAction* WrappingMenuBar::AddItem(const QString& text)
{
    auto* action = new QAction(text, this);
    addAction(action);
    return action;
}

void WrappingMenuBar::AddSeparator()
{
    auto* separator = new QAction(this);
    separator->setSeparator(true);
    addAction(separator);
}

QSize WrappingMenuBar::ItemSize(QAction* action) const
{
    if (action->isSeparator() || !action->isVisible())
        return QSize();
    QStyleOptionMenuItem option;
    option.initFrom(this);
    option.menuItemType = QStyleOptionMenuItem::Normal;
    option.checkType = QStyleOptionMenuItem::NotCheckable;
    option.text = action->text();
    option.fontMetrics = fontMetrics();
    QSize text = fontMetrics().size(Qt::TextShowMnemonic, action->text());
    return style()->sizeFromContents(QStyle::CT_MenuBarItem, &option, text, this);
}

std::vector<QRect> WrappingMenuBar::Layout(int width) const
{
    const int frame = style()->pixelMetric(QStyle::PM_MenuBarPanelWidth, nullptr, this);
    const int horizontal = style()->pixelMetric(QStyle::PM_MenuBarHMargin, nullptr, this);
    const int vertical = style()->pixelMetric(QStyle::PM_MenuBarVMargin, nullptr, this);
    const int spacing = style()->pixelMetric(QStyle::PM_MenuBarItemSpacing, nullptr, this);
    QList<QAction*> items = actions();
    if (!ItemSizesKnown || ItemSizes.size() != size_t(items.size())) {
        ItemSizes.clear();
        for (QAction* action : items)
            ItemSizes.push_back(ItemSize(action));
        ItemSizesKnown = true;
    }
    const std::vector<QSize>& sizes = ItemSizes;
    int rowHeight = 0;
    for (const QSize& size : sizes)
        rowHeight = std::max(rowHeight, size.height());
    const int left = frame + horizontal + spacing;
    const int right = width - frame - horizontal;
    std::vector<QRect> rects(size_t(items.size()));
    int x = left, y = frame + vertical;
    bool rowEmpty = true;
    for (size_t i = 0; i < sizes.size(); ++i) {
        if (sizes[i].isEmpty())
            continue;
        // An item wider than the whole bar still gets a row of its own.
        if (!rowEmpty && x + sizes[i].width() > right) {
            x = left;
            y += rowHeight;
        }
        rects[i] = QRect(x, y, sizes[i].width(), rowHeight);
        x += sizes[i].width() + spacing;
        rowEmpty = false;
    }
    return rects;
}

QSize WrappingMenuBar::sizeHint() const
{
    const int frame = style()->pixelMetric(QStyle::PM_MenuBarPanelWidth, nullptr, this);
    const int horizontal = style()->pixelMetric(QStyle::PM_MenuBarHMargin, nullptr, this);
    std::vector<QRect> rects = Layout(QWIDGETSIZE_MAX);
    int right = 0;
    for (const QRect& rect : rects)
        right = std::max(right, rect.right() + 1);
    return QSize(right + frame + horizontal, heightForWidth(QWIDGETSIZE_MAX));
}

QSize WrappingMenuBar::minimumSizeHint() const
{
    return QSize(0, heightForWidth(QWIDGETSIZE_MAX));
}

int WrappingMenuBar::heightForWidth(int width) const
{
    const int frame = style()->pixelMetric(QStyle::PM_MenuBarPanelWidth, nullptr, this);
    const int vertical = style()->pixelMetric(QStyle::PM_MenuBarVMargin, nullptr, this);
    int bottom = 0;
    for (const QRect& rect : Layout(width))
        if (!rect.isEmpty())
            bottom = std::max(bottom, rect.bottom() + 1);
    int height = bottom > 0 ? bottom - frame - vertical : 0;
    if (height > 0)
        height += style()->styleHint(QStyle::SH_MainWindow_SpaceBelowMenuBar, nullptr, this);
    return height + 2 * frame + 2 * vertical;
}

bool WrappingMenuBar::HasKeyboard() const
{
    return Keyboard >= 0 || Open >= 0;
}

int WrappingMenuBar::ItemAt(const QPoint& position) const
{
    std::vector<QRect> rects = Layout(width());
    for (size_t i = 0; i < rects.size(); ++i)
        if (rects[i].contains(position))
            return int(i);
    return -1;
}

int WrappingMenuBar::ItemAtGlobal(const QPoint& global) const
{
    if (!isVisible())
        return -1;
    QPoint local = mapFromGlobal(global);
    return rect().contains(local) ? ItemAt(local) : -1;
}

bool WrappingMenuBar::IsUsable(int index) const
{
    QList<QAction*> items = actions();
    if (index < 0 || index >= items.size())
        return false;
    QAction* action = items[index];
    return !action->isSeparator() && action->isVisible() && action->isEnabled();
}

int WrappingMenuBar::Neighbour(int index, int step) const
{
    const int count = int(actions().size());
    for (int tried = 0, i = index; tried < count; ++tried) {
        i = (i + step + count) % count;
        if (IsUsable(i))
            return i;
    }
    return index;
}

int WrappingMenuBar::MnemonicItem(const QString& key) const
{
    if (key.isEmpty())
        return -1;
    QList<QAction*> items = actions();
    for (int i = 0; i < items.size(); ++i)
        if (IsUsable(i) && Mnemonic(items[i]->text()) == key.toUpper())
            return i;
    return -1;
}

void WrappingMenuBar::Activate(int index, bool fromKeyboard)
{
    if (!IsUsable(index))
        return;
    QAction* action = actions()[index];
    ClosePopup();
    QMenu* menu = action->menu();
    if (!menu) {
        LeaveKeyboardMode(true);
        action->trigger();
        return;
    }
    if (Keyboard >= 0) {
        Keyboard = -1;
        Dropped = false;
    } else if (fromKeyboard && !FocusBeforeMenu) {
        FocusBeforeMenu = QApplication::focusWidget();
    }
    Open = index;
    Hover = -1;
    QRect item = Layout(width())[size_t(index)];
    update();
    menu->popup(mapToGlobal(QPoint(item.left(), item.bottom() + 1)));
    if (fromKeyboard)
        SelectFirstItem(menu);
}

void WrappingMenuBar::ClosePopup()
{
    if (Open < 0)
        return;
    QList<QAction*> items = actions();
    int open = Open;
    Open = -1;
    if (open < items.size() && items[open]->menu())
        items[open]->menu()->hide();
    update();
}

void WrappingMenuBar::EnterKeyboardMode(int index)
{
    if (!IsUsable(index))
        index = Neighbour(index < 0 ? -1 : index, 1);
    if (!IsUsable(index))
        return;
    if (Keyboard < 0 && !FocusBeforeMenu)
        FocusBeforeMenu = QApplication::focusWidget();
    Keyboard = index;
    Dropped = false;
    setFocus(Qt::MenuBarFocusReason);
    update();
}

void WrappingMenuBar::LeaveKeyboardMode(bool restoreFocus)
{
    if (Keyboard < 0 && Open < 0 && !FocusBeforeMenu)
        return;
    Keyboard = -1;
    Dropped = false;
    QPointer<QWidget> before = FocusBeforeMenu;
    FocusBeforeMenu = nullptr;
    if (restoreFocus && before && before != this)
        before->setFocus(Qt::MenuBarFocusReason);
    else if (restoreFocus && hasFocus())
        clearFocus();
    update();
}

// The keys of an open popup that concern the bar: Left and Right go to the
// neighbouring menu where the popup has no submenu to enter or leave, and
// Escape in a popup of the bar goes back to its title.
bool WrappingMenuBar::PopupKey(QMenu* menu, QKeyEvent* key)
{
    QList<QAction*> items = actions();
    const bool topLevel = Open >= 0 && Open < items.size() && items[Open]->menu() == menu;
    const bool plain = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (!plain || Open < 0)
        return false;
    const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
    int step = 0;
    if (key->key() == Qt::Key_Left && topLevel)
        step = rightToLeft ? 1 : -1;
    if (key->key() == Qt::Key_Right) {
        QAction* active = menu->activeAction();
        if (!(active && active->menu() && active->isEnabled()))
            step = rightToLeft ? -1 : 1;
    }
    if (step != 0) {
        int next = Neighbour(Open, step);
        if (IsUsable(next) && !items[next]->menu()) {
            // A plain item on the bar is highlighted, not triggered; the
            // next step opens menus again.
            ClosePopup();
            EnterKeyboardMode(next);
            Dropped = true;
        } else {
            Activate(next, true);
        }
        return true;
    }
    if (key->key() == Qt::Key_Escape && topLevel) {
        int open = Open;
        ClosePopup();
        EnterKeyboardMode(open);
        return true;
    }
    return false;
}

bool WrappingMenuBar::event(QEvent* event)
{
    // In keyboard mode the bar's own keys come first, before any shortcut
    // of the window (Escape is the game's minimise).
    if (event->type() == QEvent::ShortcutOverride && Keyboard >= 0) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (!(key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))) {
            event->accept();
            return true;
        }
    }
    return QWidget::event(event);
}

// Sees every event of the program: the popups' keys and pointer while one
// of the bar's menus is open, and Alt and F10 in the main window.
bool WrappingMenuBar::eventFilter(QObject* watched, QEvent* event)
{
    // Pointer movement over the board comes by the thousand: look at
    // nothing else while no menu is open.
    const QEvent::Type type = event->type();
    if (Open < 0 && type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::MouseButtonPress &&
        type != QEvent::WindowDeactivate)
        return false;
    auto* menu = qobject_cast<QMenu*>(watched);
    if (menu && Open >= 0) {
        switch (event->type()) {
        case QEvent::KeyPress:
            if (PopupKey(menu, static_cast<QKeyEvent*>(event)))
                return true;
            break;
        case QEvent::MouseMove: {
            // Sliding along the bar with a menu open opens the menu under
            // the pointer.
            int index = ItemAtGlobal(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
            if (index >= 0 && index != Open && IsUsable(index) && actions()[index]->menu()) {
                Activate(index, false);
                return true;
            }
            break;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            int index = ItemAtGlobal(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
            if (index < 0)
                break;
            // A click on the open menu's title closes it; on another item
            // opens or triggers that one.
            if (index == Open) {
                ClosePopup();
                LeaveKeyboardMode(true);
            } else {
                Activate(index, false);
            }
            return true;
        }
        default:
            break;
        }
        return false;
    }
    if (menu)
        return false;

    // Alt alone, pressed and released in the main window, or F10.
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != window())
        return false;
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        // The press of Alt itself carries its own modifier.
        AltAlone = key->key() == Qt::Key_Alt && (key->modifiers() & ~Qt::AltModifier) == Qt::NoModifier &&
                   !key->isAutoRepeat();
        if (key->key() == Qt::Key_F10 && key->modifiers() == Qt::NoModifier && Keyboard < 0 &&
            !QApplication::activePopupWidget()) {
            EnterKeyboardMode(0);
            return true;
        }
        break;
    }
    case QEvent::KeyRelease: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Alt && AltAlone && !QApplication::activePopupWidget()) {
            AltAlone = false;
            if (Keyboard >= 0)
                LeaveKeyboardMode(true);
            else
                EnterKeyboardMode(0);
            return true;
        }
        break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::WindowDeactivate:
        AltAlone = false;
        break;
    default:
        break;
    }
    return false;
}

void WrappingMenuBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QRegion empty(rect());
    std::vector<QRect> rects = Layout(width());
    QList<QAction*> items = actions();
    for (int i = 0; i < items.size(); ++i) {
        const QRect& item = rects[size_t(i)];
        if (item.isEmpty())
            continue;
        QAction* action = items[i];
        QStyleOptionMenuItem option;
        option.initFrom(this);
        option.palette = palette();
        option.state = QStyle::State_None;
        option.menuRect = rect();
        option.menuItemType = QStyleOptionMenuItem::Normal;
        option.checkType = QStyleOptionMenuItem::NotCheckable;
        option.text = action->text();
        option.fontMetrics = fontMetrics();
        option.rect = item;
        if (isEnabled() && action->isEnabled())
            option.state |= QStyle::State_Enabled;
        else
            option.palette.setCurrentColorGroup(QPalette::Disabled);
        if (isActiveWindow())
            option.state |= QStyle::State_Active;
        if (i == Open || i == Keyboard || i == Pressed)
            option.state |= QStyle::State_Selected | QStyle::State_Sunken | QStyle::State_HasFocus;
        else if (i == Hover)
            option.state |= QStyle::State_Selected;
        painter.setClipRect(item);
        style()->drawControl(QStyle::CE_MenuBarItem, &option, &painter, this);
        empty -= item;
    }
    painter.setClipRegion(empty);
    QStyleOptionMenuItem option;
    option.palette = palette();
    option.state = QStyle::State_None;
    option.menuItemType = QStyleOptionMenuItem::EmptyArea;
    option.checkType = QStyleOptionMenuItem::NotCheckable;
    option.rect = rect();
    option.menuRect = rect();
    style()->drawControl(QStyle::CE_MenuBarEmptyArea, &option, &painter, this);
}

void WrappingMenuBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    int index = ItemAt(event->position().toPoint());
    if (!IsUsable(index)) {
        LeaveKeyboardMode(true);
        return;
    }
    if (actions()[index]->menu()) {
        Activate(index, false);
        return;
    }
    Pressed = index;
    update();
}

void WrappingMenuBar::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || Pressed < 0)
        return;
    int pressed = Pressed;
    Pressed = -1;
    update();
    // A plain item acts when the button is let go over it.
    if (ItemAt(event->position().toPoint()) == pressed)
        Activate(pressed, false);
}

void WrappingMenuBar::mouseMoveEvent(QMouseEvent* event)
{
    int index = ItemAt(event->position().toPoint());
    if (index != Hover) {
        Hover = IsUsable(index) ? index : -1;
        update();
    }
}

void WrappingMenuBar::leaveEvent(QEvent*)
{
    if (Hover >= 0) {
        Hover = -1;
        update();
    }
}

void WrappingMenuBar::keyPressEvent(QKeyEvent* event)
{
    if (Keyboard < 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right: {
        int step = (event->key() == Qt::Key_Right) != rightToLeft ? 1 : -1;
        int next = Neighbour(Keyboard, step);
        if (Dropped && actions()[next]->menu()) {
            Activate(next, true);
        } else {
            Keyboard = next;
            update();
        }
        return;
    }
    case Qt::Key_Down:
    case Qt::Key_Up:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        Activate(Keyboard, true);
        return;
    case Qt::Key_Escape:
    case Qt::Key_F10:
        LeaveKeyboardMode(true);
        return;
    default:
        break;
    }
    int index = MnemonicItem(event->text());
    if (index >= 0)
        Activate(index, true);
    else if (!event->text().isEmpty())
        QApplication::beep();
}

void WrappingMenuBar::focusOutEvent(QFocusEvent* event)
{
    // Keyboard mode ends when the focus goes elsewhere, except into the
    // popup the bar opened.
    if (Keyboard >= 0 && event->reason() != Qt::PopupFocusReason && event->reason() != Qt::MenuBarFocusReason) {
        Keyboard = -1;
        Dropped = false;
        FocusBeforeMenu = nullptr;
        update();
    }
    QWidget::focusOutEvent(event);
}

void WrappingMenuBar::actionEvent(QActionEvent* event)
{
    ItemSizesKnown = false;
    QAction* action = event->action();
    if (event->type() == QEvent::ActionAdded) {
        // Alt and the mnemonic open the item from anywhere in the window.
        QKeySequence keys = QKeySequence::mnemonic(action->text());
        if (!keys.isEmpty()) {
            auto* shortcut = new QShortcut(keys, this);
            shortcut->setContext(Qt::WindowShortcut);
            QPointer<QAction> item = action;
            QObject::connect(shortcut, &QShortcut::activated, this, [this, item] {
                if (item)
                    Activate(int(actions().indexOf(item)), true);
            });
            QObject::connect(action, &QObject::destroyed, shortcut, &QObject::deleteLater);
        }
    }
    if (event->type() == QEvent::ActionRemoved) {
        if (Open >= 0 || Keyboard >= 0) {
            ClosePopup();
            LeaveKeyboardMode(false);
        }
    }
    updateGeometry();
    update();
}

void WrappingMenuBar::changeEvent(QEvent* event)
{
    // A font, a style, a screen of another density: measure again.
    ItemSizesKnown = false;
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        updateGeometry();
    QWidget::changeEvent(event);
}
