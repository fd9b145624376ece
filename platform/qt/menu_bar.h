// The main window's menu bar. Like the menu bar of the original platform it
// wraps its items onto as many rows as the window's width needs, instead of
// hiding them behind an overflow button, so every menu stays one click
// away at the smallest sheet. Items open with the pointer, with Alt and
// their mnemonic, or from the keyboard after Alt or F10 alone, and the
// arrow keys move between the open menus as on a plain menu bar.
#pragma once

#include <QWidget>

#include <vector>

class QMenu;

class WrappingMenuBar : public QWidget {
public:
    explicit WrappingMenuBar(QWidget* frame);

    // A popup on the bar, or a plain item on the bar itself.
    QMenu* AddMenu(const QString& text);
    QAction* AddItem(const QString& text);
    // Takes a place among the items' positions and shows nothing.
    void AddSeparator();

    // One row holding every item: the height of one menu line.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

    // Whether the bar holds the keyboard (after Alt or F10, or a menu opened
    // from it): the window's accelerators are then silent.
    bool HasKeyboard() const;
    // The open popup's position on the bar, -1 when none.
    int OpenIndex() const { return Open; }
    // Where each item lies at the bar's current width.
    std::vector<QRect> ItemRects() const { return Layout(width()); }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void actionEvent(QActionEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    std::vector<QRect> Layout(int width) const;
    QSize ItemSize(QAction* action) const;
    int ItemAt(const QPoint& position) const;
    int ItemAtGlobal(const QPoint& global) const;
    bool IsUsable(int index) const;
    int Neighbour(int index, int step) const;
    // Opens the item's popup (a plain item is triggered instead); from the
    // keyboard, the popup's first item is selected.
    void Activate(int index, bool fromKeyboard);
    void ClosePopup();
    void EnterKeyboardMode(int index);
    void LeaveKeyboardMode(bool restoreFocus);
    bool PopupKey(QMenu* menu, QKeyEvent* key);
    int MnemonicItem(const QString& key) const;

    int Hover = -1;     // the item under the pointer
    int Pressed = -1;   // a plain item pressed and not yet released
    int Open = -1;      // the item whose popup is open
    int Keyboard = -1;  // the item highlighted in keyboard mode
    bool Dropped = false;   // keyboard mode reached from an open menu: arrows open menus
    bool AltAlone = false;  // Alt is down with no other key since
    // Each item's size, measured once: the layout asks for the bar's height
    // at many widths while the window is fitted, and measuring the texts is
    // most of it. Forgotten when an item or the bar's look changes.
    mutable std::vector<QSize> ItemSizes;
    mutable bool ItemSizesKnown = false;
};
