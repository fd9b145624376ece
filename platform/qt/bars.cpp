// The toolbar laid over the top of the client area, with its image buttons,
// tooltips from the string table and the read-only move counter, and the
// score bar of sunken text panels laid over its bottom.
#include <QFocusEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QIcon>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QToolButton>
#include <QToolTip>
#include <QWidget>
#include <qdrawutil.h>

#include <algorithm>
#include <array>
#include <vector>

#include "platform/dib_decode.h"
#include "platform/qt/menu_bar.h"
#include "platform/qt/platform_internal.h"

using namespace PlatformInternal;

namespace {

// The bars report under the control ids the game gives them as it creates
// them.
int ToolbarControlId = 0;
int MoveCounterControlId = 0;
int ScoreBarControlId = 0;

constexpr int ToolbarBarHeight = 28;
constexpr int ButtonSize = 20;
constexpr int ImageSize = 16;
constexpr int SeparatorWidth = 8;
constexpr int ButtonTop = (ToolbarBarHeight - ButtonSize) / 2;
constexpr int MaxToolbarButtons = 256;
constexpr int MaxScoreBarParts = 256;
// Below this a figure is no longer worth shrinking: it is shortened instead.
constexpr int MinFigurePixels = 6;

void SendRightClick(int control)
{
    SendToProcedure(MakeMessage(MessageKind::Notify, control, NotifyRightClick));
}

class Toolbar : public QWidget {
public:
    explicit Toolbar(QWidget* parent) : QWidget(parent) { setAutoFillBackground(true); }
    std::vector<int> SeparatorCentres;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // An etched line along the top, as the bar sits under the menu.
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawLine(0, 0, width() - 1, 0);
        painter.setPen(palette().color(QPalette::Light));
        painter.drawLine(0, 1, width() - 1, 1);
        for (int x : SeparatorCentres) {
            painter.setPen(palette().color(QPalette::Mid));
            painter.drawLine(x, ButtonTop + 1, x, ButtonTop + ButtonSize - 2);
            painter.setPen(palette().color(QPalette::Light));
            painter.drawLine(x + 1, ButtonTop + 1, x + 1, ButtonTop + ButtonSize - 2);
        }
    }

    // A press on the bar is the bar's own: it must not fall through to the
    // board below, where a right-button press takes back a move.
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::RightButton)
            SendRightClick(ToolbarControlId);
    }
};

// A toolbar button asks the window procedure which string to show as its
// tooltip: the game may also react to the hover (Redo previews its move).
class ToolbarButtonWidget : public QToolButton {
public:
    ToolbarButtonWidget(QWidget* parent, int command) : QToolButton(parent), Command(command) {}
    const int Command;

protected:
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::ToolTip) {
            auto* help = static_cast<QHelpEvent*>(event);
            int id = SendToProcedure(MakeMessage(MessageKind::Notify, Command, NotifyTooltip));
            const auto& strings = MainWindow().Strings;
            auto found = strings.find(id);
            if (id != 0 && found != strings.end())
                QToolTip::showText(help->globalPos(), Translated(FromUtf8(found->second)), this);
            else
                QToolTip::hideText();
            return true;
        }
        return QToolButton::event(event);
    }
};

class MoveCounterEdit : public QLineEdit {
public:
    using QLineEdit::QLineEdit;
    // The text last set: every paint of the board sets it again, and the
    // field lays its text out anew on each setText, changed or not.
    std::string Shown;

protected:
    void focusInEvent(QFocusEvent* event) override
    {
        QLineEdit::focusInEvent(event);
        // The game takes the focus straight back; it must not do so inside
        // the focus change itself.
        PostToProcedure(MakeMessage(MessageKind::Command, MoveCounterControlId, EditSetFocus));
    }
};

class ScoreBar : public QWidget {
public:
    explicit ScoreBar(QWidget* parent) : QWidget(parent) { setAutoFillBackground(true); }
    std::vector<int> Edges;
    std::vector<std::string> Texts;  // as the game set them

    // The panel of part i, empty when the part has no room.
    QRect Panel(size_t i) const
    {
        int left = 0;
        for (size_t k = 0; k < Edges.size(); ++k) {
            int right = Edges[k] < 0 ? width() : std::min(Edges[k], width());
            if (k == i)
                return right > left + 2 ? QRect(left, 2, right - left - 2, height() - 2) : QRect();
            left = std::max(left, right);
        }
        return QRect();
    }
    static QRect Inside(const QRect& panel) { return panel.adjusted(3, 1, -2, -1); }

    void SetText(size_t i, const std::string& text)
    {
        if (i >= Texts.size())
            Texts.resize(i + 1);
        else if (Texts[i] == text)
            return;
        Texts[i] = text;
        if (i < Fits.size())
            Fits[i].Valid = false;
        // Only this part's panel: hovering changes the group size alone.
        update(Panel(i));
    }

    void SetEdges(std::vector<int> edges)
    {
        if (edges == Edges)
            return;
        Edges = std::move(edges);
        if (Texts.size() < Edges.size())
            Texts.resize(Edges.size());
        update();
    }

    // The font of part i: the bar's own, or, for a figure too wide for its
    // part (a count of thousands in a narrow window, the score of a huge
    // group), the same font made smaller until the figure fits whole.
    const QFont& PartFont(size_t i) const { return Fit(i).Font; }

    // The text of part i as it is drawn.
    const QString& ShownText(size_t i) const { return Fit(i).Shown; }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        for (size_t i = 0; i < Edges.size(); ++i) {
            const QRect panel = Panel(i);
            // The region, not its bounding box: a click changes parts far
            // apart, and each part's text costs a layout to draw.
            if (panel.isEmpty() || !event->region().intersects(panel))
                continue;
            qDrawShadePanel(&painter, panel, palette(), true, 1);
            if (i < Texts.size()) {
                painter.setFont(PartFont(i));
                painter.setPen(palette().color(QPalette::WindowText));
                painter.drawText(Inside(panel), Qt::AlignLeft | Qt::AlignVCenter, ShownText(i));
            }
        }
    }

    void changeEvent(QEvent* event) override
    {
        if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
            Fits.clear();
        QWidget::changeEvent(event);
    }

    // A press on the bar is the bar's own: it must not fall through to the
    // board below, where a right-button press takes back a move.
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::RightButton)
            SendRightClick(ScoreBarControlId);
    }

private:
    // A part's font and shown text, kept until its text or its room changes:
    // measuring them is most of the cost of a repaint.
    struct Fitted {
        bool Valid = false;
        int Room = 0;
        QFont Font;
        QString Shown;
    };
    mutable std::vector<Fitted> Fits;

    const Fitted& Fit(size_t i) const
    {
        if (Fits.size() <= i)
            Fits.resize(i + 1);
        Fitted& fit = Fits[i];
        const QRect panel = Panel(i);
        const int room = panel.isEmpty() ? -1 : Inside(panel).width();
        if (fit.Valid && fit.Room == room)
            return fit;
        fit.Valid = true;
        fit.Room = room;
        fit.Font = font();
        fit.Shown.clear();
        if (room < 0 || i >= Texts.size())
            return fit;
        const QString text = FromUtf8(Texts[i]);
        int size = QFontInfo(fit.Font).pixelSize();
        QFontMetrics metrics(fit.Font);
        int advance = metrics.horizontalAdvance(text);
        while (size > MinFigurePixels && advance > room) {
            fit.Font.setPixelSize(--size);
            metrics = QFontMetrics(fit.Font);
            advance = metrics.horizontalAdvance(text);
        }
        // A text a whole pixel narrower than its room is shown whole, as
        // eliding would leave it; only a closer one is measured again.
        fit.Shown = advance < room ? text : metrics.elidedText(text, Qt::ElideRight, room);
        return fit;
    }
};

QPointer<Toolbar> TheToolbar;
std::vector<ToolbarButtonWidget*> Buttons;
QPointer<MoveCounterEdit> MoveCounter;
QPointer<ScoreBar> TheScoreBar;

int ScoreBarBarHeight()
{
    if (!TheScoreBar)
        return 0;
    return std::max(20, TheScoreBar->fontMetrics().height() + 8);
}

// The game paints the images' background in the button-face colour; it is
// left out, so that a greyed button greys only its picture.
QPixmap WithoutFace(const std::vector<uint32_t>& decoded, int edge)
{
    const uint32_t face = ButtonFaceColour() & 0xFFFFFFu;
    QImage image(edge, edge, QImage::Format_ARGB32);
    for (int y = 0; y < edge; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(image.scanLine(y));
        for (int x = 0; x < edge; ++x) {
            const uint32_t pixel = decoded[size_t(y) * size_t(edge) + size_t(x)] & 0xFFFFFFu;
            row[x] = pixel == face ? 0u : 0xFF000000u | pixel;
        }
    }
    return QPixmap::fromImage(image);
}

QIcon StripImage(int index, const uint8_t* info, size_t infoSize, const uint8_t* pixels, size_t pixelsSize,
                 const std::vector<ScaledDib>* scaled)
{
    std::vector<uint32_t> decoded;
    if (index < 0 || index > 4096 ||
        !DecodeDibStretched(info, infoSize, pixels, pixelsSize, index * ImageSize, 0, ImageSize, ImageSize,
                            ImageSize, ImageSize, decoded) ||
        decoded.size() != size_t(ImageSize) * ImageSize)
        return QIcon();
    QIcon icon(WithoutFace(decoded, ImageSize));
    // Beside it the picture in screen pixels, drawn for the ratio.
    if (DevicePixelPercent() > 100) {
        const int edge = int(ToDevice(ImageSize));
        if (DecodeForDevice(info, infoSize, pixels, pixelsSize, scaled, index * ImageSize, 0, ImageSize, ImageSize,
                            edge, edge, decoded)) {
            QPixmap fine = WithoutFace(decoded, edge);
            fine.setDevicePixelRatio(DevicePixelPercent() / 100.0);
            icon.addPixmap(fine);
        }
    }
    return icon;
}

ToolbarButtonWidget* FindButton(int command)
{
    for (ToolbarButtonWidget* button : Buttons)
        if (button->Command == command)
            return button;
    return nullptr;
}

}  // namespace

namespace PlatformInternal {

void LayOutBars(int clientWidth, int clientHeight)
{
    if (TheToolbar)
        TheToolbar->setGeometry(0, 0, clientWidth, ToolbarBarHeight);
    if (TheScoreBar) {
        int height = ScoreBarBarHeight();
        TheScoreBar->setGeometry(0, clientHeight - height, clientWidth, height);
    }
}

}  // namespace PlatformInternal

void CreateToolbar(int controlId, int moveCounterId, const ToolbarButton* buttons, size_t count,
                   const uint8_t* imageInfo, size_t imageInfoSize, const uint8_t* imagePixels, size_t imagePixelsSize,
                   const std::vector<ScaledDib>* scaledImages)
{
    ToolbarControlId = controlId;
    MoveCounterControlId = moveCounterId;
    QWidget* client = MainWindow().Client;
    if (!client)
        return;
    delete TheToolbar;
    Buttons.clear();
    auto* toolbar = new Toolbar(client);
    toolbar->hide();
    int x = 0;
    for (size_t i = 0; buttons && i < count && i < size_t(MaxToolbarButtons); ++i) {
        const ToolbarButton& entry = buttons[i];
        if (entry.Command == 0) {
            toolbar->SeparatorCentres.push_back(x + SeparatorWidth / 2 - 1);
            x += SeparatorWidth;
            continue;
        }
        auto* button = new ToolbarButtonWidget(toolbar, entry.Command);
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setIconSize(QSize(ImageSize, ImageSize));
        button->setIcon(
            StripImage(entry.Image, imageInfo, imageInfoSize, imagePixels, imagePixelsSize, scaledImages));
        button->setGeometry(x, ButtonTop, ButtonSize, ButtonSize);
        int command = entry.Command;
        QObject::connect(button, &QToolButton::clicked, button,
                         [command] { PostToProcedure(MakeMessage(MessageKind::Command, command, 0)); });
        Buttons.push_back(button);
        x += ButtonSize;
    }
    auto* counter = new MoveCounterEdit(toolbar);
    counter->setReadOnly(true);
    counter->setFrame(false);
    counter->setContextMenuPolicy(Qt::NoContextMenu);
    // A read-only field shows the bar's colour, not a white text box.
    QPalette palette = counter->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Button));
    counter->setPalette(palette);
    MoveCounter = counter;
    TheToolbar = toolbar;
    LayOutBars(client->width(), client->height());
}

void ShowToolbar(bool shown)
{
    if (!TheToolbar)
        return;
    TheToolbar->setVisible(shown);
    if (shown)
        TheToolbar->raise();
}

bool IsToolbarVisible()
{
    return TheToolbar && !TheToolbar->isHidden();
}

int ToolbarHeight()
{
    return TheToolbar ? ToolbarBarHeight : 0;
}

void EnableToolbarButton(int command, bool enabled)
{
    if (ToolbarButtonWidget* button = FindButton(command))
        button->setEnabled(enabled);
}

bool IsToolbarButtonEnabled(int command)
{
    ToolbarButtonWidget* button = FindButton(command);
    return button && button->isEnabledTo(TheToolbar);
}

void RepaintToolbar()
{
    if (!TheToolbar)
        return;
    TheToolbar->raise();
    // Inside a paint of the window a repaint could only be scheduled.
    if (MainWindow().InClientPaint)
        TheToolbar->update();
    else
        TheToolbar->repaint();
}

void PlaceMoveCounter(int x, int y, int width, int height)
{
    if (MoveCounter)
        MoveCounter->setGeometry(x, y, std::max(width, 0), std::max(height, 0));
}

void SetMoveCounterText(const std::string& text)
{
    if (!MoveCounter || MoveCounter->Shown == text)
        return;
    MoveCounter->Shown = text;
    MoveCounter->setText(FromUtf8(text));
}

std::string MoveCounterText()
{
    return MoveCounter ? ToUtf8(MoveCounter->text()) : std::string();
}

int MenuLineHeight()
{
    WrappingMenuBar* menuBar = MainWindow().MenuBar;
    if (!menuBar)
        return 0;
    return menuBar->sizeHint().height();
}

void CreateScoreBar(int controlId)
{
    ScoreBarControlId = controlId;
    QWidget* client = MainWindow().Client;
    if (!client)
        return;
    delete TheScoreBar;
    auto* bar = new ScoreBar(client);
    bar->hide();
    TheScoreBar = bar;
    LayOutBars(client->width(), client->height());
}

void ShowScoreBar(bool shown)
{
    if (!TheScoreBar)
        return;
    TheScoreBar->setVisible(shown);
    if (shown)
        TheScoreBar->raise();
}

bool IsScoreBarVisible()
{
    return TheScoreBar && !TheScoreBar->isHidden();
}

int ScoreBarHeight()
{
    return ScoreBarBarHeight();
}

void SetScoreBarParts(const int* rightEdges, int count)
{
    if (!TheScoreBar)
        return;
    count = std::clamp(count, 0, MaxScoreBarParts);
    TheScoreBar->SetEdges(rightEdges ? std::vector<int>(rightEdges, rightEdges + count) : std::vector<int>());
}

void SetScoreBarText(int part, const std::string& text)
{
    if (!TheScoreBar || part < 0 || part >= MaxScoreBarParts)
        return;
    TheScoreBar->SetText(size_t(part), text);
}

std::string PlatformInternal::ScoreBarPartShown(int part)
{
    if (!TheScoreBar || part < 0)
        return std::string();
    return ToUtf8(TheScoreBar->ShownText(size_t(part)));
}

std::string ScoreBarText(int part)
{
    if (!TheScoreBar || part < 0 || size_t(part) >= TheScoreBar->Texts.size())
        return std::string();
    return TheScoreBar->Texts[size_t(part)];
}
