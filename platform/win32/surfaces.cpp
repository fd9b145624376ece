// Drawing surfaces: the client area's back buffer (surface 0) and memory
// surfaces, all 32-bit top-down DIB sections worked on directly through
// their bits, so that every pixel is the one the other desktops draw; the
// screen is given the back buffer by a plain copy.
#include "platform/win32/win32_internal.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/dib_decode.h"
#include "platform/hook_seams.h"
#include "platform/pixel_copy.h"

using namespace Win32Internal;

namespace {

// Both limits apply: 16384 x 2048 is exactly the 33,554,432 pixels allowed, while 16384 x 4096
// passes the edge test and fails the area test.
constexpr int MaxSurfaceEdge = 16384;
constexpr int64_t MaxSurfacePixels = int64_t(32) * 1024 * 1024;

BackBuffer Buffer;
// A deleted surface leaves a null entry that CreateSurface fills again, so an id kept after
// DeleteSurface may later name a different surface.
std::vector<std::unique_ptr<BackBuffer>> Surfaces;  // index = id; entry 0 unused

// Leaves the surface untouched on failure. A bitmap it already holds is not released, so callers
// pass an empty one. At 32 bits a pixel the rows have no padding, hence row y starts at Bits + y *
// Width.
bool MakeSection(int width, int height, BackBuffer& surface)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap || !bits)
        return false;
    surface.Bitmap = bitmap;
    surface.Bits = static_cast<uint32_t*>(bits);
    surface.Width = width;
    surface.Height = height;
    return true;
}

// Null for an unknown or deleted id, and for the window while it has no pixels, so a caller that
// tests the result may use Bits. The pointer to a memory surface survives growth of the list, but
// not DeleteSurface.
BackBuffer* Find(SurfaceId surface)
{
    if (surface == WindowSurface)
        return Buffer.Bits ? &Buffer : nullptr;
    if (surface <= 0 || size_t(surface) >= Surfaces.size())
        return nullptr;
    return Surfaces[size_t(surface)].get();
}

void NoteDrawn(SurfaceId surface, int64_t x, int64_t y, int64_t w, int64_t h)
{
    // Only the window has a screen to bring up to date; drawing into memory surfaces is not
    // reported.
    if (surface == WindowSurface)
        NoteClientDrawn(int(x), int(y), int(w), int(h));
}

struct Span {
    int64_t Start, End;
    bool Empty() const { return End <= Start; }
};
// The part of start .. start + length inside 0 .. limit, end excluded. With limit 10, start -5 and
// length 20 give 0 to 10; start 12 and length 3 give 12 to 10, which Empty() reports. The 64-bit
// sum cannot overflow for int arguments.
Span ClipSpan(int64_t start, int64_t length, int64_t limit)
{
    return {std::max<int64_t>(start, 0), std::min<int64_t>(start + length, limit)};
}

// A DIB section's bits as the shared copies take them: top-down rows of
// Width pixels.
PixelRows RowsOf(const BackBuffer& buffer)
{
    return {buffer.Bits, buffer.Width, buffer.Width, buffer.Height};
}

void NoteDrawnArea(SurfaceId surface, const DrawnArea& drawn)
{
    if (!drawn.Empty())
        NoteDrawn(surface, drawn.Left, drawn.Top, drawn.Right - drawn.Left, drawn.Bottom - drawn.Top);
}

}  // namespace

namespace Win32Internal {

BackBuffer& WindowBuffer()
{
    return Buffer;
}

// Reports nothing as drawn: FillSurfaceRect does that itself, and FitBackBuffer invalidates the
// client instead.
void FillBufferRect(BackBuffer& buffer, int x, int y, int w, int h, Colour colour)
{
    if (!buffer.Bits || w <= 0 || h <= 0)
        return;
    const Span xs = ClipSpan(x, w, buffer.Width), ys = ClipSpan(y, h, buffer.Height);
    if (xs.Empty() || ys.Empty())
        return;
    const uint32_t pixel = colour & 0xFFFFFFu;
    for (int64_t row = ys.Start; row < ys.End; ++row) {
        uint32_t* line = buffer.Bits + row * buffer.Width;
        std::fill(line + xs.Start, line + xs.End, pixel);
    }
}

void FitBackBuffer(int width, int height)
{
    width = std::max(width, 0), height = std::max(height, 0);
    // An unchanged size still goes on when the buffer has an area but no pixels, so a section that
    // failed is tried again.
    if (Buffer.Width == width && Buffer.Height == height && (Buffer.Bits || width == 0 || height == 0))
        return;
    if (Buffer.Bitmap)
        DeleteObject(Buffer.Bitmap);
    // Cleared before the new section is made, so that a failure cannot leave the deleted bitmap's
    // handle and bits behind.
    Buffer = BackBuffer{};
    if (width > 0 && height > 0 && MakeSection(width, height, Buffer))
        FillBufferRect(Buffer, 0, 0, width, height, ButtonFaceColour());
    // Recorded even without a section, so a repeated call with an empty size returns early. Width
    // and Height alone therefore don't prove that there are pixels; Bits does.
    Buffer.Width = width, Buffer.Height = height;
    InvalidateClient();
    LayOutBars(width, height);
}

}  // namespace Win32Internal

// Returns the lowest free id from 1 up, or -1 for a refused size or a failed section. The new
// surface is all zero, which is black.
SurfaceId CreateSurface(int width, int height)
{
    if (width <= 0 || height <= 0 || width > MaxSurfaceEdge || height > MaxSurfaceEdge ||
        int64_t(width) * height > MaxSurfacePixels)
        return -1;
    auto surface = std::make_unique<BackBuffer>();
    if (!MakeSection(width, height, *surface))
        return -1;
    std::fill(surface->Bits, surface->Bits + int64_t(width) * height, 0u);
    if (Surfaces.empty())
        Surfaces.emplace_back();  // id 0 is the window
    for (size_t id = 1; id < Surfaces.size(); ++id) {
        if (!Surfaces[id]) {
            Surfaces[id] = std::move(surface);
            return SurfaceId(id);
        }
    }
    Surfaces.push_back(std::move(surface));
    return SurfaceId(Surfaces.size() - 1);
}

// Id 0 is refused because FitBackBuffer owns the window's bitmap.
void DeleteSurface(SurfaceId surface)
{
    if (surface <= 0 || size_t(surface) >= Surfaces.size() || !Surfaces[size_t(surface)])
        return;
    // BackBuffer has no destructor, so the bitmap must be deleted before its record goes; the
    // pixels go with it.
    DeleteObject(Surfaces[size_t(surface)]->Bitmap);
    Surfaces[size_t(surface)].reset();
}

PlatformSize SurfaceSize(SurfaceId surface)
{
    const BackBuffer* found = Find(surface);
    return found ? PlatformSize{found->Width, found->Height} : PlatformSize{0, 0};
}

void CopySurfaceRect(SurfaceId destination, int dx, int dy, int w, int h, SurfaceId source, int sx, int sy)
{
    // Told of the request as it was made, before clipping and before the checks below, so it also
    // hears of copies that draw nothing.
    if (HookSeams::WindowCopied && destination == WindowSurface)
        HookSeams::WindowCopied({dx, dy, w, h, source, sx, sy});
    const BackBuffer* out = Find(destination);
    const BackBuffer* in = Find(source);
    if (w <= 0 || h <= 0 || !out || !in)
        return;
    DrawnArea drawn;
    CopyClipped(RowsOf(*out), RowsOf(*in), dx, dy, w, h, sx, sy, drawn);
    NoteDrawnArea(destination, drawn);
}

void CopySurfaceCells(SurfaceId destination, SurfaceId source, int w, int h, const CellCopy* copies, size_t count)
{
    if (!copies)
        return;
    HookSeams::NoteWindowCopies(destination, source, w, h, copies, count);
    const BackBuffer* out = Find(destination);
    const BackBuffer* in = Find(source);
    if (w <= 0 || h <= 0 || !out || !in)
        return;
    // One area is handed to all the copies and reported once after the loop, instead of once per
    // cell.
    DrawnArea drawn;
    const PixelRows to = RowsOf(*out), from = RowsOf(*in);
    for (size_t i = 0; i < count; ++i)
        CopyClipped(to, from, copies[i].DestinationX, copies[i].DestinationY, w, h, copies[i].SourceX,
                    copies[i].SourceY, drawn);
    NoteDrawnArea(destination, drawn);
}

void FillSurfaceRect(SurfaceId surface, int x, int y, int w, int h, Colour colour)
{
    BackBuffer* found = Find(surface);
    if (!found || w <= 0 || h <= 0)
        return;
    FillBufferRect(*found, x, y, w, h, colour);
    const Span xs = ClipSpan(x, w, found->Width), ys = ClipSpan(y, h, found->Height);
    if (!xs.Empty() && !ys.Empty())
        NoteDrawn(surface, xs.Start, ys.Start, xs.End - xs.Start, ys.End - ys.Start);
}

// Walks the longer axis one pixel a step and derives the other coordinate from the step number.
// From (0,0) to (5,2) the offsets are (4i + 4) / 10, which draws (0,0), (1,0), (2,1), (3,1) and
// (4,2).
void DrawSurfaceLine(SurfaceId surface, int x0, int y0, int x1, int y1, Colour colour)
{
    BackBuffer* found = Find(surface);
    if (!found)
        return;
    const int64_t dx = int64_t(x1) - x0, dy = int64_t(y1) - y0;
    const int64_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    const bool alongX = adx >= ady;
    // Points 0 .. steps - 1: the end point is not drawn.
    const int64_t steps = alongX ? adx : ady;
    if (steps == 0)
        return;
    const int64_t majorStart = alongX ? x0 : y0, minorStart = alongX ? y0 : x0;
    const int64_t majorStep = (alongX ? dx : dy) < 0 ? -1 : 1;
    const int64_t minorDelta = alongX ? dy : dx;
    const int64_t majorLimit = alongX ? found->Width : found->Height;
    const int64_t minorLimit = alongX ? found->Height : found->Width;
    // Only the steps whose major coordinate lies inside, so that a line of
    // any length costs at most one edge of work.
    int64_t first, last;
    // With a limit of 10, a line going up from -5 starts at step 5, and one going down from 12
    // starts at step 3, on coordinate 9. A line wholly outside gets last below first, and the loop
    // doesn't run.
    if (majorStep > 0) {
        first = std::max<int64_t>(0, -majorStart);
        last = std::min<int64_t>(steps - 1, majorLimit - 1 - majorStart);
    } else {
        first = std::max<int64_t>(0, majorStart - (majorLimit - 1));
        last = std::min<int64_t>(steps - 1, majorStart);
    }
    const uint32_t pixel = colour & 0xFFFFFFu;
    // An empty box to begin with: maxX stays -1 unless a pixel is really drawn.
    int64_t minX = found->Width, minY = found->Height, maxX = -1, maxY = -1;
    for (int64_t i = first; i <= last; ++i) {
        const int64_t major = majorStart + i * majorStep;
        // The minor coordinate rounded to the nearest pixel, halves toward
        // the start, as an incremental line steps it.
        const __int128 scaled = __int128(2) * i * (minorDelta < 0 ? -minorDelta : minorDelta) + steps - 1;
        const int64_t offset = int64_t(scaled / (__int128(2) * steps));
        const int64_t minor = minorStart + (minorDelta < 0 ? -offset : offset);
        // Skipped rather than ended, since a slanting line may start outside and enter later.
        if (minor < 0 || minor >= minorLimit)
            continue;
        const int64_t x = alongX ? major : minor, y = alongX ? minor : major;
        found->Bits[y * found->Width + x] = pixel;
        minX = std::min(minX, x), maxX = std::max(maxX, x);
        minY = std::min(minY, y), maxY = std::max(maxY, y);
    }
    if (maxX >= 0)
        NoteDrawn(surface, minX, minY, maxX - minX + 1, maxY - minY + 1);
}

// Outside the surface, or without one, the answer is 0, the same as for a black pixel.
Colour SurfacePixel(SurfaceId surface, int x, int y)
{
    const BackBuffer* found = Find(surface);
    if (!found || x < 0 || y < 0 || x >= found->Width || y >= found->Height)
        return 0;
    return found->Bits[int64_t(y) * found->Width + x] & 0xFFFFFFu;
}

// The surfaces are in the game's own pixels; the drawings for finer screens
// are the Qt backend's.
int DevicePixelPercent()
{
    return 100;
}

// False means no destination, a refused size or an image that can't be decoded; an image lying
// wholly outside the surface still counts as success.
bool StretchDibToSurface(SurfaceId destination, int dx, int dy, int dw, int dh, int sx, int sy, int sw, int sh,
                         const uint8_t* info, size_t infoSize, const uint8_t* pixels, size_t pixelsSize,
                         const std::vector<ScaledDib>*)
{
    BackBuffer* found = Find(destination);
    if (!found || dw <= 0 || dh <= 0 || int64_t(dw) * dh > MaxStretchPixels)
        return false;
    std::vector<uint32_t> stretched;
    // The copy below indexes by dw and dh, so a result of another size must not reach it.
    if (!DecodeDibStretched(info, infoSize, pixels, pixelsSize, sx, sy, sw, sh, dw, dh, stretched) ||
        stretched.size() != size_t(dw) * size_t(dh))
        return false;
    const Span xs = ClipSpan(dx, dw, found->Width), ys = ClipSpan(dy, dh, found->Height);
    if (xs.Empty() || ys.Empty())
        return true;
    for (int64_t y = ys.Start; y < ys.End; ++y) {
        // The clipped-off part is skipped in the source too: with dx = -3 the first column read is
        // 3.
        const uint32_t* in = stretched.data() + size_t(y - dy) * size_t(dw) + size_t(xs.Start - dx);
        uint32_t* out = found->Bits + y * found->Width;
        for (int64_t x = xs.Start; x < xs.End; ++x)
            out[x] = *in++ & 0xFFFFFFu;
    }
    NoteDrawn(destination, xs.Start, ys.Start, xs.End - xs.Start, ys.End - ys.Start);
    return true;
}

// Asks the system at each call, and takes the COLORREF apart by channel so that its byte order
// doesn't matter to Colour.
Colour ButtonFaceColour()
{
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    return MakeColour(GetRValue(face), GetGValue(face), GetBValue(face));
}
