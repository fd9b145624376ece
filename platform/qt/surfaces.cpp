// Drawing surfaces: the client area's back buffer (surface 0) and memory
// surfaces, all 32-bit images worked on directly through their bits, since a
// full redraw of the largest sheet is 32000 small copies.
//
// On a screen of a device pixel ratio above 1 every surface has a twin in
// screen pixels: each drawing is done on the surface in the game's pixels,
// exactly as at ratio 1 (the game reads them back and its tests look at
// them), and then on the twin at its scale, where bitmaps are drawn from the
// drawings made for that scale. The window shows the back buffer's twin.
#include <QApplication>
#include <QImage>
#include <QPalette>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/dib_decode.h"
#include "platform/hook_seams.h"
#include "platform/pixel_copy.h"
#include "platform/qt/platform_internal.h"
#include "platform/tile_file.h"

using namespace PlatformInternal;

namespace {

std::vector<std::unique_ptr<QImage>> Surfaces;  // index = id; entry 0 unused
std::vector<std::unique_ptr<QImage>> Twins;     // beside them, above ratio 1

constexpr int MaxSurfaceEdge = 16384;
constexpr int64_t MaxSurfacePixels = int64_t(32) * 1024 * 1024;
// The opaque bit of a 32-bit image pixel.
constexpr uint32_t Opaque = 0xFF000000u;

// The window's image or one of the others, by id; none for an id without one.
QImage* ImageOf(SurfaceId surface, QImage& (*window)(), const std::vector<std::unique_ptr<QImage>>& images)
{
    if (surface == WindowSurface) {
        QImage& image = window();
        return image.isNull() ? nullptr : &image;
    }
    if (surface <= 0 || size_t(surface) >= images.size())
        return nullptr;
    return images[size_t(surface)].get();
}

QImage* SurfaceImage(SurfaceId surface)
{
    return ImageOf(surface, ClientBuffer, Surfaces);
}

QImage* TwinImage(SurfaceId surface)
{
    return ImageOf(surface, ClientBufferTwin, Twins);
}

void NoteDrawn(SurfaceId surface, int x, int y, int w, int h)
{
    if (surface == WindowSurface)
        NoteClientDrawn(QRect(x, y, w, h));
}

// A span [start, start + length) clipped to [0, limit); 64-bit so that no
// argument can overflow.
struct Span {
    int64_t Start, End;
    bool Empty() const { return End <= Start; }
};
Span ClipSpan(int64_t start, int64_t length, int64_t limit)
{
    return {std::max<int64_t>(start, 0), std::min<int64_t>(start + length, limit)};
}

// Asking an image for writable bits checks its sharing and runs the
// toolkit's cache hooks every time, which costs more than copying a small
// cell. The bits stay where they are until the image is detached or
// replaced, which its cache key tells, so they are looked up once.
uchar* WritableBits(QImage& image)
{
    struct Entry {
        const QImage* Image;
        qint64 Key;
        uchar* Bits;
    };
    static Entry cache[8];
    static size_t next = 0;
    const qint64 key = image.cacheKey();
    for (const Entry& entry : cache)
        if (entry.Image == &image && entry.Key == key)
            return entry.Bits;
    uchar* bits = image.bits();
    Entry* slot = nullptr;
    for (Entry& entry : cache)
        if (entry.Image == &image)
            slot = &entry;
    if (!slot) {
        slot = &cache[next];
        next = (next + 1) % (sizeof cache / sizeof cache[0]);
    }
    *slot = {&image, image.cacheKey(), bits};
    return bits;
}

// The pixel rows of an image, looked up once per drawing call.
struct Pixels {
    explicit Pixels(QImage& image) : Bits(WritableBits(image)), Stride(image.bytesPerLine()) {}
    uint32_t* Row(int64_t y) const { return reinterpret_cast<uint32_t*>(Bits + qsizetype(y) * Stride); }
    uchar* Bits;
    qsizetype Stride;
};

}  // namespace

namespace PlatformInternal {

int64_t ToDevice(int64_t logical)
{
    return ScaleByPercent(logical, DevicePixelPercent());
}

int64_t ScaleByPercent(int64_t value, int percent)
{
    // Rounded to the nearest, halves up, for negative values as well.
    const int64_t scaled = value * percent + 50;
    return scaled >= 0 ? scaled / 100 : -((-scaled + 99) / 100);
}

QRect ToDeviceRect(const QRect& logical)
{
    const int64_t left = ToDevice(logical.left()), top = ToDevice(logical.top());
    return QRect(int(left), int(top), int(ToDevice(int64_t(logical.left()) + logical.width()) - left),
                 int(ToDevice(int64_t(logical.top()) + logical.height()) - top));
}

bool DecodeForDevice(const uint8_t* info, size_t infoSize, const uint8_t* pixels, size_t pixelsSize,
                     const std::vector<ScaledDib>* scaled, int sx, int sy, int sw, int sh, int w, int h,
                     std::vector<uint32_t>& out)
{
    if (sw <= 0 || sh <= 0 || w <= 0 || h <= 0)
        return false;
    struct Candidate {
        int Percent;
        const uint8_t* Info;
        size_t InfoSize;
        const uint8_t* Pixels;
        size_t PixelsSize;
    };
    std::vector<Candidate> candidates{{100, info, infoSize, pixels, pixelsSize}};
    if (scaled)
        for (const ScaledDib& drawing : *scaled) {
            const size_t offset = PixelOffset(drawing.Block);
            if (drawing.Percent > 100 && drawing.Block.size() >= DibInfoHeaderSize && offset <= drawing.Block.size())
                candidates.push_back({drawing.Percent, drawing.Block.data(), offset, drawing.Block.data() + offset,
                                      drawing.Block.size() - offset});
        }
    // The least drawing with pixels enough both ways is shrunk as the game
    // shrinks (or copied when it fits exactly); only where none has enough
    // is the largest grown, smoothly.
    const Candidate* chosen = nullptr;
    for (const Candidate& candidate : candidates)
        if (int64_t(sw) * candidate.Percent >= int64_t(w) * 100 && int64_t(sh) * candidate.Percent >= int64_t(h) * 100 &&
            (!chosen || candidate.Percent < chosen->Percent))
            chosen = &candidate;
    const bool grow = chosen == nullptr;
    if (grow)
        for (const Candidate& candidate : candidates)
            if (!chosen || candidate.Percent > chosen->Percent)
                chosen = &candidate;
    const int64_t left = ScaleByPercent(sx, chosen->Percent), top = ScaleByPercent(sy, chosen->Percent);
    const int64_t width = ScaleByPercent(int64_t(sx) + sw, chosen->Percent) - left;
    const int64_t height = ScaleByPercent(int64_t(sy) + sh, chosen->Percent) - top;
    if (width <= 0 || height <= 0 || width > MaxDibEdge || height > MaxDibEdge || std::abs(left) > MaxDibEdge ||
        std::abs(top) > MaxDibEdge)
        return false;
    if (!grow)
        return DecodeDibStretched(chosen->Info, chosen->InfoSize, chosen->Pixels, chosen->PixelsSize, int(left),
                                  int(top), int(width), int(height), w, h, out);
    std::vector<uint32_t> exact;
    if (!DecodeDibStretched(chosen->Info, chosen->InfoSize, chosen->Pixels, chosen->PixelsSize, int(left), int(top),
                            int(width), int(height), int(width), int(height), exact))
        return false;
    for (uint32_t& pixel : exact)
        pixel |= Opaque;
    const QImage image(reinterpret_cast<const uchar*>(exact.data()), int(width), int(height),
                       qsizetype(width) * qsizetype(sizeof(uint32_t)), QImage::Format_RGB32);
    const QImage smooth =
        image.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_RGB32);
    if (smooth.width() != w || smooth.height() != h)
        return false;
    out.resize(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(smooth.constScanLine(y));
        for (int x = 0; x < w; ++x)
            out[size_t(y) * size_t(w) + size_t(x)] = row[x] & 0xFFFFFFu;
    }
    return true;
}

void FillImageRect(QImage& image, int x, int y, int w, int h, Colour colour)
{
    if (image.isNull() || w <= 0 || h <= 0)
        return;
    Span xs = ClipSpan(x, w, image.width());
    Span ys = ClipSpan(y, h, image.height());
    if (xs.Empty() || ys.Empty())
        return;
    uint32_t pixel = Opaque | (colour & 0xFFFFFFu);
    Pixels pixels(image);
    // One row filled pixel by pixel, the others copied from it: a block copy
    // writes the 8 MB of a whole twin at 2x several times faster than the
    // pixel loop.
    const uint32_t* first = pixels.Row(ys.Start) + xs.Start;
    std::fill(pixels.Row(ys.Start) + xs.Start, pixels.Row(ys.Start) + xs.End, pixel);
    const size_t bytes = size_t(xs.End - xs.Start) * sizeof(uint32_t);
    for (int64_t row = ys.Start + 1; row < ys.End; ++row)
        std::memcpy(pixels.Row(row) + xs.Start, first, bytes);
}

}  // namespace PlatformInternal

int DevicePixelPercent()
{
    // Read once: every surface and its twin keep the ratio they were made at.
    static int percent = 0;
    if (percent == 0) {
        if (!qApp)
            return 100;
        percent = std::max(100, int(std::lround(qApp->devicePixelRatio() * 100)));
    }
    return percent;
}

namespace {

// Screen coordinates are kept within this, so that they fit an int.
constexpr int64_t DeviceLimit = int64_t(1) << 30;

// A logical rectangle in a twin's pixels, kept within int.
struct DeviceBox {
    int X, Y, W, H;
};
DeviceBox ToDeviceBox(int64_t x, int64_t y, int64_t w, int64_t h)
{
    const int64_t left = std::clamp<int64_t>(ToDevice(x), -DeviceLimit, DeviceLimit);
    const int64_t top = std::clamp<int64_t>(ToDevice(y), -DeviceLimit, DeviceLimit);
    const int64_t right = std::clamp<int64_t>(ToDevice(x + w), -DeviceLimit, DeviceLimit);
    const int64_t bottom = std::clamp<int64_t>(ToDevice(y + h), -DeviceLimit, DeviceLimit);
    return {int(left), int(top), int(right - left), int(bottom - top)};
}

}  // namespace

SurfaceId CreateSurface(int width, int height)
{
    if (width <= 0 || height <= 0 || width > MaxSurfaceEdge || height > MaxSurfaceEdge ||
        int64_t(width) * height > MaxSurfacePixels)
        return -1;
    auto image = std::make_unique<QImage>(width, height, QImage::Format_RGB32);
    if (image->isNull())
        return -1;
    image->fill(Opaque);
    std::unique_ptr<QImage> twin;
    if (DevicePixelPercent() > 100) {
        const DeviceBox box = ToDeviceBox(0, 0, width, height);
        twin = std::make_unique<QImage>(box.W, box.H, QImage::Format_RGB32);
        if (twin->isNull())
            return -1;
        twin->fill(Opaque);
    }
    if (Surfaces.empty())
        Surfaces.emplace_back();  // id 0 is the window
    Twins.resize(Surfaces.size());
    for (size_t id = 1; id < Surfaces.size(); ++id) {
        if (!Surfaces[id]) {
            Surfaces[id] = std::move(image);
            Twins[id] = std::move(twin);
            return SurfaceId(id);
        }
    }
    Surfaces.push_back(std::move(image));
    Twins.push_back(std::move(twin));
    return SurfaceId(Surfaces.size() - 1);
}

void DeleteSurface(SurfaceId surface)
{
    if (surface > 0 && size_t(surface) < Surfaces.size())
        Surfaces[size_t(surface)].reset();
    if (surface > 0 && size_t(surface) < Twins.size())
        Twins[size_t(surface)].reset();
}

PlatformSize SurfaceSize(SurfaceId surface)
{
    QImage* image = SurfaceImage(surface);
    if (!image)
        return {0, 0};
    return {image->width(), image->height()};
}

namespace {

// What a copy needs of a surface, gathered once per call.
using RawSurface = PixelRows;

bool GetRawSurface(SurfaceId surface, RawSurface& raw)
{
    QImage* image = SurfaceImage(surface);
    if (!image)
        return false;
    // Cells are copied by the tens of thousands: keep what each surface's
    // image told last time, for as long as its cache key says it is the same.
    struct Entry {
        const QImage* Image = nullptr;
        qint64 Key = 0;
        RawSurface Raw{};
    };
    static std::vector<Entry> cache;
    if (cache.size() <= size_t(surface))
        cache.resize(size_t(surface) + 1);
    Entry& entry = cache[size_t(surface)];
    if (entry.Image != image || entry.Key != image->cacheKey()) {
        entry.Raw.Bits = reinterpret_cast<uint32_t*>(WritableBits(*image));
        entry.Raw.Stride = image->bytesPerLine() / int64_t(sizeof(uint32_t));
        entry.Raw.Width = image->width();
        entry.Raw.Height = image->height();
        entry.Image = image;
        entry.Key = image->cacheKey();
    }
    raw = entry.Raw;
    return true;
}

}  // namespace

namespace {

bool Inside(const RawSurface& surface, int x, int y, int w, int h)
{
    return x >= 0 && y >= 0 && int64_t(x) + w <= surface.Width && int64_t(y) + h <= surface.Height;
}

// A copy's coordinates as they are: the surfaces themselves.
struct SamePixels {
    int operator()(int logical) const { return logical; }
};

// Cells wholly inside both surfaces, rows of a width known when compiled:
// each row becomes a few register moves instead of a call. A batch comes a
// column at a time: one pass over a column's run checks each cell's bounds
// and copies it, and the run's area is noted once (a pass to find the run
// and another to copy it read every copy and mapped its coordinates
// twice). (Copying several columns together, to write each cache line of
// the window in one go, measured no faster: the run's rows already stream.)
// Square cells, the board's, also have their height known when compiled
// (Height); 0 takes it from h. Place maps a copy's coordinates to the
// surfaces' pixels (a twin's: screen pixels), in the loop, so that a twin's
// batch needs no mapped copy of itself.
template <int Width, int Height, typename Place = SamePixels>
void CopyWholeCells(const RawSurface& out, const RawSurface& in, int cellHeight, const CellCopy* copies,
                    size_t count, DrawnArea& drawn, Place place = {})
{
    const int h = Height > 0 ? Height : cellHeight;
    auto whole = [&](int dx, int dy, int sx, int sy) { return Inside(out, dx, dy, Width, h) && Inside(in, sx, sy, Width, h); };
    // In locals: the rows written could alias the surfaces' records, so
    // the compiler would read them again for every row.
    uint32_t* const outBits = out.Bits;
    const uint32_t* const inBits = in.Bits;
    const int64_t outStride = out.Stride, inStride = in.Stride;
    size_t i = 0;
    while (i < count) {
        const int x = place(copies[i].DestinationX);
        int y = place(copies[i].DestinationY), sx = place(copies[i].SourceX), sy = place(copies[i].SourceY);
        if (!whole(x, y, sx, sy)) {
            CopyClipped(out, in, x, y, Width, h, sx, sy, drawn);
            ++i;
            continue;
        }
        // The run: whole cells at the same x, each below the one before,
        // each copied as it is found (its coordinates mapped once) and the
        // run's area noted once.
        const int column = copies[i].DestinationX;
        const int top = y;
        int last = y;
        for (;;) {
            uint32_t* target = outBits + int64_t(y) * outStride + x;
            const uint32_t* from = inBits + int64_t(sy) * inStride + sx;
            for (int row = 0; row < h; ++row, target += outStride, from += inStride)
                std::memcpy(target, from, size_t(Width) * sizeof(uint32_t));
            last = y;
            if (++i == count || copies[i].DestinationX != column)
                break;
            y = place(copies[i].DestinationY), sx = place(copies[i].SourceX), sy = place(copies[i].SourceY);
            if (int64_t(y) < int64_t(last) + h || !whole(x, y, sx, sy))
                break;
        }
        drawn.Add(x, top, int64_t(x) + Width, int64_t(last) + h);
    }
}

template <int Width, typename Place = SamePixels>
void CopyCellsOfWidth(const RawSurface& out, const RawSurface& in, int h, const CellCopy* copies, size_t count,
                      DrawnArea& drawn, Place place = {})
{
    if (h == Width)
        CopyWholeCells<Width, Width>(out, in, h, copies, count, drawn, place);
    else
        CopyWholeCells<Width, 0>(out, in, h, copies, count, drawn, place);
}

void NoteDrawnArea(SurfaceId surface, const DrawnArea& drawn)
{
    if (!drawn.Empty())
        NoteDrawn(surface, int(drawn.Left), int(drawn.Top), int(drawn.Right - drawn.Left),
                  int(drawn.Bottom - drawn.Top));
}

bool GetRawTwin(SurfaceId surface, RawSurface& raw)
{
    QImage* image = TwinImage(surface);
    if (!image)
        return false;
    raw.Bits = reinterpret_cast<uint32_t*>(WritableBits(*image));
    raw.Stride = image->bytesPerLine() / int64_t(sizeof(uint32_t));
    raw.Width = image->width();
    raw.Height = image->height();
    return true;
}

// Where the game's pixels fall on a twin, at a whole ratio and at any.
struct TimesRatio {
    int64_t Ratio;
    int operator()(int logical) const
    {
        return int(std::clamp<int64_t>(logical * Ratio, -DeviceLimit, DeviceLimit));
    }
};
// At a ratio of fractions the rounding is looked up for coordinates within
// the largest surface, worked out once: it runs for every cell of a full
// redraw, several times.
struct AtPercent {
    int64_t Percent;
    const std::vector<int>* Table;
    int operator()(int logical) const
    {
        if (uint64_t(logical) < Table->size())
            return (*Table)[size_t(logical)];
        return int(std::clamp<int64_t>(ScaleByPercent(logical, int(Percent)), -DeviceLimit, DeviceLimit));
    }
};

AtPercent PlaceAtPercent(int64_t percent)
{
    static std::vector<int> table;
    static int64_t madeFor = 0;
    if (madeFor != percent) {
        table.resize(MaxSurfaceEdge + 1);
        for (size_t i = 0; i < table.size(); ++i)
            table[i] = int(ScaleByPercent(int64_t(i), int(percent)));
        madeFor = percent;
    }
    return {percent, &table};
}

template <typename Place>
void CopyTwinCellsOfWidth(const RawSurface& out, const RawSurface& in, int width, int height, const CellCopy* copies,
                          size_t count, Place place)
{
    DrawnArea drawn;
    switch (width) {
    case 6: CopyCellsOfWidth<6>(out, in, height, copies, count, drawn, place); break;
    case 8: CopyCellsOfWidth<8>(out, in, height, copies, count, drawn, place); break;
    case 12: CopyCellsOfWidth<12>(out, in, height, copies, count, drawn, place); break;
    case 16: CopyCellsOfWidth<16>(out, in, height, copies, count, drawn, place); break;
    case 24: CopyCellsOfWidth<24>(out, in, height, copies, count, drawn, place); break;
    case 32: CopyCellsOfWidth<32>(out, in, height, copies, count, drawn, place); break;
    case 48: CopyCellsOfWidth<48>(out, in, height, copies, count, drawn, place); break;
    case 64: CopyCellsOfWidth<64>(out, in, height, copies, count, drawn, place); break;
    case 96: CopyCellsOfWidth<96>(out, in, height, copies, count, drawn, place); break;
    default:
        for (size_t i = 0; i < count; ++i)
            CopyClipped(out, in, place(copies[i].DestinationX), place(copies[i].DestinationY), width, height,
                        place(copies[i].SourceX), place(copies[i].SourceY), drawn);
        break;
    }
}

// The copies again between the twins, in their pixels. Where w and h times
// the ratio are whole (cells are multiples of 4, ratios of quarters), a
// cell is exactly that many screen pixels wherever it stands, since
// rounding x + w moves by the same whole step as rounding x: the batch
// copy of that width takes them, the mapping done in its loop.
void CopyTwinCells(SurfaceId destination, SurfaceId source, int w, int h, const CellCopy* copies, size_t count)
{
    RawSurface out, in;
    if (!GetRawTwin(destination, out) || !GetRawTwin(source, in))
        return;
    const int64_t percent = DevicePixelPercent();
    const bool even = int64_t(w) * percent % 100 == 0 && int64_t(h) * percent % 100 == 0;
    if (!even || out.Bits == in.Bits) {
        const AtPercent place = PlaceAtPercent(percent);
        DrawnArea drawn;
        for (size_t i = 0; i < count; ++i) {
            const DeviceBox to = ToDeviceBox(copies[i].DestinationX, copies[i].DestinationY, w, h);
            CopyClipped(out, in, place(copies[i].DestinationX), place(copies[i].DestinationY), to.W, to.H,
                        place(copies[i].SourceX), place(copies[i].SourceY), drawn);
        }
        return;
    }
    const int width = int(int64_t(w) * percent / 100), height = int(int64_t(h) * percent / 100);
    if (percent % 100 == 0)
        CopyTwinCellsOfWidth(out, in, width, height, copies, count, TimesRatio{percent / 100});
    else
        CopyTwinCellsOfWidth(out, in, width, height, copies, count, PlaceAtPercent(percent));
}

}  // namespace

void CopySurfaceRect(SurfaceId destination, int dx, int dy, int w, int h, SurfaceId source, int sx, int sy)
{
    if (HookSeams::WindowCopied && destination == WindowSurface)
        HookSeams::WindowCopied({dx, dy, w, h, source, sx, sy});
    RawSurface out, in;
    if (w <= 0 || h <= 0 || !GetRawSurface(destination, out) || !GetRawSurface(source, in))
        return;
    DrawnArea drawn;
    CopyClipped(out, in, dx, dy, w, h, sx, sy, drawn);
    NoteDrawnArea(destination, drawn);
    if (DevicePixelPercent() > 100) {
        const CellCopy copy{dx, dy, sx, sy};
        CopyTwinCells(destination, source, w, h, &copy, 1);
    }
}

void CopySurfaceCells(SurfaceId destination, SurfaceId source, int w, int h, const CellCopy* copies, size_t count)
{
    if (!copies)
        return;
    HookSeams::NoteWindowCopies(destination, source, w, h, copies, count);
    RawSurface out, in;
    if (w <= 0 || h <= 0 || count == 0 || !GetRawSurface(destination, out) || !GetRawSurface(source, in))
        return;
    DrawnArea drawn;
    // Within one surface a later copy may read what an earlier one wrote, and
    // rows may overlap: keep to the careful copy.
    if (out.Bits == in.Bits) {
        for (size_t i = 0; i < count; ++i)
            CopyClipped(out, in, copies[i].DestinationX, copies[i].DestinationY, w, h, copies[i].SourceX,
                        copies[i].SourceY, drawn);
    } else {
        switch (w) {
        case 4: CopyCellsOfWidth<4>(out, in, h, copies, count, drawn); break;
        case 8: CopyCellsOfWidth<8>(out, in, h, copies, count, drawn); break;
        case 16: CopyCellsOfWidth<16>(out, in, h, copies, count, drawn); break;
        case 32: CopyCellsOfWidth<32>(out, in, h, copies, count, drawn); break;
        default:
            for (size_t i = 0; i < count; ++i)
                CopyClipped(out, in, copies[i].DestinationX, copies[i].DestinationY, w, h, copies[i].SourceX,
                            copies[i].SourceY, drawn);
            break;
        }
    }
    NoteDrawnArea(destination, drawn);
    if (DevicePixelPercent() > 100)
        CopyTwinCells(destination, source, w, h, copies, count);
}

void FillSurfaceRect(SurfaceId surface, int x, int y, int w, int h, Colour colour)
{
    // The game clears the board in the button face colour before each new
    // window size: a back buffer not yet made would be made in that colour
    // anyway, so it is not made for it.
    if (surface == WindowSurface && MainWindow().BackBuffer.isNull() && w > 0 && h > 0 &&
        (colour & 0xFFFFFFu) == (ButtonFaceColour() & 0xFFFFFFu)) {
        const QRect client = ClientRect();
        Span xs = ClipSpan(x, w, client.width());
        Span ys = ClipSpan(y, h, client.height());
        if (!xs.Empty() && !ys.Empty())
            NoteDrawn(surface, int(xs.Start), int(ys.Start), int(xs.End - xs.Start), int(ys.End - ys.Start));
        return;
    }
    QImage* image = SurfaceImage(surface);
    if (!image || w <= 0 || h <= 0)
        return;
    FillImageRect(*image, x, y, w, h, colour);
    Span xs = ClipSpan(x, w, image->width());
    Span ys = ClipSpan(y, h, image->height());
    if (!xs.Empty() && !ys.Empty())
        NoteDrawn(surface, int(xs.Start), int(ys.Start), int(xs.End - xs.Start), int(ys.End - ys.Start));
    if (QImage* twin = TwinImage(surface)) {
        const DeviceBox box = ToDeviceBox(x, y, w, h);
        FillImageRect(*twin, box.X, box.Y, box.W, box.H, colour);
    }
}

void DrawSurfaceLine(SurfaceId surface, int x0, int y0, int x1, int y1, Colour colour)
{
    QImage* image = SurfaceImage(surface);
    if (!image)
        return;
    int64_t dx = int64_t(x1) - x0, dy = int64_t(y1) - y0;
    int64_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    bool alongX = adx >= ady;
    // Points 0 .. steps - 1: the end point is not drawn.
    int64_t steps = alongX ? adx : ady;
    if (steps == 0)
        return;
    int64_t majorStart = alongX ? x0 : y0, minorStart = alongX ? y0 : x0;
    int64_t majorStep = (alongX ? dx : dy) < 0 ? -1 : 1;
    int64_t minorDelta = alongX ? dy : dx;
    int64_t majorLimit = alongX ? image->width() : image->height();
    int64_t minorLimit = alongX ? image->height() : image->width();
    // Only the steps whose major coordinate lies inside the image, so that a
    // line of any length costs at most one image edge of work.
    int64_t first, last;  // inclusive
    if (majorStep > 0) {
        first = std::max<int64_t>(0, -majorStart);
        last = std::min<int64_t>(steps - 1, majorLimit - 1 - majorStart);
    } else {
        first = std::max<int64_t>(0, majorStart - (majorLimit - 1));
        last = std::min<int64_t>(steps - 1, majorStart);
    }
    uint32_t pixel = Opaque | (colour & 0xFFFFFFu);
    Pixels pixels(*image);
    int64_t minX = image->width(), minY = image->height(), maxX = -1, maxY = -1;
    for (int64_t i = first; i <= last; ++i) {
        int64_t major = majorStart + i * majorStep;
        // The minor coordinate rounded to the nearest pixel (halves toward
        // the start), as an incremental line steps it.
        __int128 scaled = __int128(2) * i * (minorDelta < 0 ? -minorDelta : minorDelta) + steps - 1;
        int64_t offset = int64_t(scaled / (__int128(2) * steps));
        int64_t minor = minorStart + (minorDelta < 0 ? -offset : offset);
        if (minor < 0 || minor >= minorLimit)
            continue;
        int64_t x = alongX ? major : minor, y = alongX ? minor : major;
        pixels.Row(y)[x] = pixel;
        minX = std::min(minX, x), maxX = std::max(maxX, x);
        minY = std::min(minY, y), maxY = std::max(maxY, y);
    }
    if (maxX >= 0)
        NoteDrawn(surface, int(minX), int(minY), int(maxX - minX + 1), int(maxY - minY + 1));
    // On the twin every pixel of the line is a square of the ratio's size,
    // so that the line keeps its width on the screen.
    if (QImage* twin = TwinImage(surface))
        for (int64_t i = first; i <= last; ++i) {
            int64_t major = majorStart + i * majorStep;
            __int128 scaled = __int128(2) * i * (minorDelta < 0 ? -minorDelta : minorDelta) + steps - 1;
            int64_t offset = int64_t(scaled / (__int128(2) * steps));
            int64_t minor = minorStart + (minorDelta < 0 ? -offset : offset);
            if (minor < 0 || minor >= minorLimit)
                continue;
            const DeviceBox box = ToDeviceBox(alongX ? major : minor, alongX ? minor : major, 1, 1);
            FillImageRect(*twin, box.X, box.Y, box.W, box.H, colour);
        }
}

Colour SurfacePixel(SurfaceId surface, int x, int y)
{
    QImage* image = SurfaceImage(surface);
    if (!image || x < 0 || y < 0 || x >= image->width() || y >= image->height())
        return 0;
    return image->pixel(x, y) & 0xFFFFFFu;
}

namespace {

void StretchIntoTwin(QImage& twin, int dx, int dy, int dw, int dh, int sx, int sy, int sw, int sh, const uint8_t* info,
                     size_t infoSize, const uint8_t* pixels, size_t pixelsSize, const std::vector<ScaledDib>* scaled)
{
    const DeviceBox box = ToDeviceBox(dx, dy, dw, dh);
    if (box.W <= 0 || box.H <= 0 || int64_t(box.W) * box.H > MaxStretchPixels)
        return;
    std::vector<uint32_t> stretched;
    if (!DecodeForDevice(info, infoSize, pixels, pixelsSize, scaled, sx, sy, sw, sh, box.W, box.H, stretched))
        return;
    Span xs = ClipSpan(box.X, box.W, twin.width());
    Span ys = ClipSpan(box.Y, box.H, twin.height());
    if (xs.Empty() || ys.Empty())
        return;
    Pixels rows(twin);
    for (int64_t y = ys.Start; y < ys.End; ++y) {
        const uint32_t* in = stretched.data() + size_t(y - box.Y) * size_t(box.W) + size_t(xs.Start - box.X);
        uint32_t* out = rows.Row(y);
        for (int64_t x = xs.Start; x < xs.End; ++x)
            out[x] = Opaque | (*in++ & 0xFFFFFFu);
    }
}

}  // namespace

bool StretchDibToSurface(SurfaceId destination, int dx, int dy, int dw, int dh, int sx, int sy, int sw, int sh,
                         const uint8_t* info, size_t infoSize, const uint8_t* pixels, size_t pixelsSize,
                         const std::vector<ScaledDib>* scaled)
{
    QImage* image = SurfaceImage(destination);
    if (!image || dw <= 0 || dh <= 0 || int64_t(dw) * dh > MaxStretchPixels)
        return false;
    std::vector<uint32_t> stretched;
    if (!DecodeDibStretched(info, infoSize, pixels, pixelsSize, sx, sy, sw, sh, dw, dh, stretched) ||
        stretched.size() != size_t(dw) * size_t(dh))
        return false;
    Span xs = ClipSpan(dx, dw, image->width());
    Span ys = ClipSpan(dy, dh, image->height());
    if (xs.Empty() || ys.Empty())
        return true;
    Pixels rows(*image);
    for (int64_t y = ys.Start; y < ys.End; ++y) {
        const uint32_t* in = stretched.data() + size_t(y - dy) * size_t(dw) + size_t(xs.Start - dx);
        uint32_t* out = rows.Row(y);
        for (int64_t x = xs.Start; x < xs.End; ++x)
            out[x] = Opaque | (*in++ & 0xFFFFFFu);
    }
    NoteDrawn(destination, int(xs.Start), int(ys.Start), int(xs.End - xs.Start), int(ys.End - ys.Start));
    if (QImage* twin = TwinImage(destination))
        StretchIntoTwin(*twin, dx, dy, dw, dh, sx, sy, sw, sh, info, infoSize, pixels, pixelsSize, scaled);
    return true;
}

Colour ButtonFaceColour()
{
    if (!qApp)
        return MakeColour(240, 240, 240);
    return QApplication::palette().color(QPalette::Button).rgb() & 0xFFFFFFu;
}

QImage* PlatformInternal::SurfaceQImage(SurfaceId surface)
{
    return SurfaceImage(surface);
}
