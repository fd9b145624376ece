// The dialogs' horizontal scroll bar, which only asks the game to move.
#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTimer>

#include "platform/qt/dialog_controls.h"
#include "platform/qt/platform_internal.h"

using namespace PlatformInternal;

namespace {

// Held scroll-bar arrows and page areas repeat like keys.
constexpr int ScrollRepeatDelayMs = 400;
constexpr int ScrollRepeatPeriodMs = 50;

// A horizontal scroll bar that only asks: every press, drag and key becomes a
// scroll request to the procedure, and the bar moves only when the game sets
// its position. While the thumb is dragged it is drawn where the pointer has
// it, without changing the position.
class ScrollBarControl : public QScrollBar {
public:
    ScrollBarControl(QWidget* parent, DialogId dialog, int id) : QScrollBar(Qt::Horizontal, parent), Dialog(dialog), Id(id)
    {
        setFocusPolicy(Qt::NoFocus);
        setPageStep(0);  // a thumb of fixed size: the range has no page
        Repeat.setSingleShot(false);
        QObject::connect(&Repeat, &QTimer::timeout, this, [this] { RepeatRequest(); });
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        event->accept();
        if (event->button() != Qt::LeftButton)
            return;
        // A press whose release went elsewhere is over.
        Cancel();
        Pointer = event->position().toPoint();
        QStyle::SubControl part = PartAt(Pointer);
        if (part == QStyle::SC_ScrollBarSlider) {
            Dragging = true;
            TrackPosition = value();
            DragOffset = Pointer.x() - PartRect(QStyle::SC_ScrollBarSlider).left();
            update();
        } else if (RequestOf(part) >= 0) {
            PressedPart = part;
            update();
            Repeat.start(ScrollRepeatDelayMs);
            Send(RequestOf(part), value());
        }
    }

    void mouseMoveEvent(QMouseEvent* event) override
    {
        Pointer = event->position().toPoint();
        if (Dragging) {
            int position = PositionAt(Pointer.x() - DragOffset);
            if (position != TrackPosition) {
                TrackPosition = position;
                update();
                Send(ScrollThumbTrack, position);
            }
        }
        event->accept();
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton) {
            event->accept();
            return;
        }
        if (Dragging) {
            Dragging = false;
            update();
            Send(ScrollThumbPosition, TrackPosition);
            Send(ScrollEnd, value());
        } else if (PressedPart != QStyle::SC_None) {
            PressedPart = QStyle::SC_None;
            Repeat.stop();
            update();
            Send(ScrollEnd, value());
        }
        event->accept();
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        int request = KeyRequest(event->key());
        if (request < 0) {
            event->ignore();
            return;
        }
        Send(request, value());
    }

    void keyReleaseEvent(QKeyEvent* event) override
    {
        if (KeyRequest(event->key()) < 0 || event->isAutoRepeat()) {
            event->ignore();
            return;
        }
        Send(ScrollEnd, value());
    }

    // The wheel and the context menu would move the bar on their own.
    void wheelEvent(QWheelEvent* event) override { event->ignore(); }
    void contextMenuEvent(QContextMenuEvent* event) override { event->accept(); }

    // A bar that is hidden, disabled or loses its window's activation (a
    // message box opened in answer to a request) never sees the release:
    // the press ends there.
    void hideEvent(QHideEvent* event) override
    {
        Cancel();
        QScrollBar::hideEvent(event);
    }

    void changeEvent(QEvent* event) override
    {
        if (event->type() == QEvent::EnabledChange && !isEnabled())
            Cancel();
        QScrollBar::changeEvent(event);
    }

    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::WindowDeactivate)
            Cancel();
        return QScrollBar::event(event);
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QStyleOptionSlider option = Option();
        if (Dragging) {
            option.sliderPosition = TrackPosition;
            option.sliderValue = TrackPosition;
            option.activeSubControls = QStyle::SC_ScrollBarSlider;
            option.state |= QStyle::State_Sunken;
        } else if (PressedPart != QStyle::SC_None) {
            option.activeSubControls = PressedPart;
            option.state |= QStyle::State_Sunken;
        }
        style()->drawComplexControl(QStyle::CC_ScrollBar, &option, &painter, this);
    }

private:
    QStyleOptionSlider Option() const
    {
        QStyleOptionSlider option;
        initStyleOption(&option);
        option.subControls = QStyle::SC_All;  // the arrows, the groove and the thumb
        return option;
    }

    QStyle::SubControl PartAt(const QPoint& point) const
    {
        QStyleOptionSlider option = Option();
        return style()->hitTestComplexControl(QStyle::CC_ScrollBar, &option, point, this);
    }

    QRect PartRect(QStyle::SubControl part) const
    {
        QStyleOptionSlider option = Option();
        return style()->subControlRect(QStyle::CC_ScrollBar, &option, part, this);
    }

    // The position whose thumb starts at this x.
    int PositionAt(int thumbLeft) const
    {
        QRect groove = PartRect(QStyle::SC_ScrollBarGroove);
        QRect thumb = PartRect(QStyle::SC_ScrollBarSlider);
        int span = groove.width() - thumb.width();
        return QStyle::sliderValueFromPosition(minimum(), maximum(), thumbLeft - groove.left(), span, false);
    }

    static int RequestOf(QStyle::SubControl part)
    {
        switch (part) {
        case QStyle::SC_ScrollBarSubLine:
            return ScrollLineLeft;
        case QStyle::SC_ScrollBarAddLine:
            return ScrollLineRight;
        case QStyle::SC_ScrollBarSubPage:
            return ScrollPageLeft;
        case QStyle::SC_ScrollBarAddPage:
            return ScrollPageRight;
        default:
            return -1;
        }
    }

    // The keys of the original platform's scroll bars, whatever way the
    // style would turn them.
    static int KeyRequest(int key)
    {
        switch (key) {
        case Qt::Key_Left:
        case Qt::Key_Up:
            return ScrollLineLeft;
        case Qt::Key_Right:
        case Qt::Key_Down:
            return ScrollLineRight;
        case Qt::Key_PageUp:
            return ScrollPageLeft;
        case Qt::Key_PageDown:
            return ScrollPageRight;
        case Qt::Key_Home:
            return ScrollLeftEnd;
        case Qt::Key_End:
            return ScrollRightEnd;
        default:
            return -1;
        }
    }

    void Cancel()
    {
        Repeat.stop();
        if (PressedPart == QStyle::SC_None && !Dragging)
            return;
        PressedPart = QStyle::SC_None;
        Dragging = false;
        update();
        Send(ScrollEnd, value());
    }

    // A held arrow or page area repeats while the pointer stays on it, and
    // stops when a modal window comes up over the bar.
    void RepeatRequest()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (PressedPart == QStyle::SC_None || (modal && modal != window())) {
            Cancel();
            return;
        }
        Repeat.setInterval(ScrollRepeatPeriodMs);
        if (PartAt(Pointer) == PressedPart)
            Send(RequestOf(PressedPart), value());
    }

    void Send(int request, int position) { DeliverDialogScroll(Dialog, Id, request, position); }

    const DialogId Dialog;
    const int Id;
    QTimer Repeat;
    QStyle::SubControl PressedPart = QStyle::SC_None;
    QPoint Pointer;
    bool Dragging = false;
    int DragOffset = 0;
    int TrackPosition = 0;
};

}  // namespace

QScrollBar* PlatformInternal::BuildScrollBar(QWidget* window, DialogId dialog, int id)
{
    auto* bar = new ScrollBarControl(window, dialog, id);
    bar->setRange(0, 0);
    return bar;
}
