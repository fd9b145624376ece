// Services the option dialogs need besides their controls: where the main
// window and a dialog lie on the screen, a dialog that draws on its own face,
// and the program's icon.
#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

#include <algorithm>
#include <cstring>

#include "platform/qt/platform_internal.h"

using namespace PlatformInternal;

namespace {

// SetProgramIcon replaces this as a whole, and ProgramIcon hands it out by reference, so a kept
// reference shows the later icon too.
QIcon TheProgramIcon;
// Open to change through CurrentDialogPainting; DrawDialogText draws only while Dialog matches its
// argument and Painter is set.
DialogPainting Painting;

PlatformRect RectOf(const QRect& area)
{
    // Right and bottom lie one past the last pixel, unlike QRect::right(): left 10 and width 5
    // give 15, not 14.
    return {area.left(), area.top(), area.left() + area.width(), area.top() + area.height()};
}

uint32_t ReadU32(const uint8_t* at)
{
    // Built byte by byte, lowest first, so neither the host's byte order nor the alignment of the
    // data matters.
    return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
}

// A 32-bit bottom-up DIB whose fourth byte is the opacity; a null image for
// anything else.
QImage DecodeIconImage(const IconImage& image)
{
    constexpr size_t HeaderSize = 40;
    constexpr int MaxIconEdge = 1024;
    // The size is tested before ReadU32 touches the header, so the order of these conditions
    // matters.
    if (!image.Data || image.Size < HeaderSize || ReadU32(image.Data) != HeaderSize)
        return QImage();
    const int32_t width = int32_t(ReadU32(image.Data + 4));
    const int32_t height = int32_t(ReadU32(image.Data + 8));
    const uint16_t bits = uint16_t(image.Data[14] | image.Data[15] << 8);
    const uint32_t compression = ReadU32(image.Data + 16);
    // A negative height, which marks a top-down DIB, is refused here. The edge limit also keeps
    // the pixel data to 4 MiB, so the size products below cannot overflow.
    if (width <= 0 || height <= 0 || width > MaxIconEdge || height > MaxIconEdge || bits != 32 || compression != 0)
        return QImage();
    const size_t rowBytes = size_t(width) * 4;
    // The subtraction cannot wrap, as Size is at least HeaderSize by now.
    if (image.Size - HeaderSize < rowBytes * size_t(height))
        return QImage();
    QImage decoded(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        // The last stored row is the top one: at height 16, y 0 reads row 15.
        const uint8_t* row = image.Data + HeaderSize + size_t(height - 1 - y) * rowBytes;
        auto* out = reinterpret_cast<QRgb*>(decoded.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const uint8_t* pixel = row + size_t(x) * 4;
            // The bytes lie in the order blue, green, red, opacity.
            out[x] = qRgba(pixel[2], pixel[1], pixel[0], pixel[3]);
        }
    }
    return decoded;
}

}  // namespace

namespace PlatformInternal {

const QIcon& ProgramIcon()
{
    return TheProgramIcon;
}

DialogPainting& CurrentDialogPainting()
{
    return Painting;
}

}  // namespace PlatformInternal

PlatformRect MainWindowRect()
{
    QWidget* frame = MainWindow().Frame;
    if (!frame)
        return {0, 0, 0, 0};
    return RectOf(frame->frameGeometry());
}

PlatformRect DialogRect(DialogId dialog)
{
    QWidget* window = DialogWidget(dialog);
    if (!window)
        return {0, 0, 0, 0};
    return RectOf(window->frameGeometry());
}

void InvalidateDialogRect(DialogId dialog, const PlatformRect& rect)
{
    QWidget* window = DialogWidget(dialog);
    if (!window || rect.Right <= rect.Left || rect.Bottom <= rect.Top)
        return;
    // This only schedules a paint; the drawing follows from the event loop.
    window->update(QRect(rect.Left, rect.Top, rect.Right - rect.Left, rect.Bottom - rect.Top));
}

void DrawDialogText(DialogId dialog, int x, int y, const std::string& text)
{
    if (dialog == 0 || Painting.Dialog != dialog || !Painting.Painter)
        return;
    QPainter& painter = *Painting.Painter;
    QWidget* window = DialogWidget(dialog);
    if (!window)
        return;
    painter.save();
    painter.setFont(window->font());
    painter.setPen(window->palette().color(QPalette::WindowText));
    painter.setBackgroundMode(Qt::TransparentMode);
    const QFontMetrics metrics(window->font());
    // Qt places text by its baseline, while y is the top of the line: y 20 with an ascent of 12
    // draws at 32.
    painter.drawText(QPoint(x, y + metrics.ascent()), FromUtf8(text));
    painter.restore();
}

void SetProgramIcon(const IconImage* images, size_t count)
{
    QIcon icon;
    for (size_t i = 0; images && i < count; ++i) {
        QImage image = DecodeIconImage(images[i]);
        // An image that fails to decode is skipped and the others still count; with none left the
        // icon is empty.
        if (!image.isNull())
            icon.addPixmap(QPixmap::fromImage(image));
    }
    TheProgramIcon = icon;
    // Without an application object the icon is still kept for ProgramIcon.
    if (qApp)
        QApplication::setWindowIcon(icon);
    if (QWidget* frame = MainWindow().Frame)
        frame->setWindowIcon(icon);
}
