// Copies between surfaces of 32-bit pixels held in memory: the one clipped
// copy of every backend that draws into its own bits (the Qt images, the
// Windows DIB sections), so that both copy the same pixels.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

// A surface's bits: rows of Stride pixels, Width by Height of them shown.
struct PixelRows {
    uint32_t* Bits;
    int64_t Stride;  // in pixels
    int64_t Width, Height;
};

// The area copies drew, in destination pixels; empty when clipped away.
struct DrawnArea {
    int64_t Left = 0, Top = 0, Right = 0, Bottom = 0;
    bool Empty() const { return Right <= Left || Bottom <= Top; }
    void Add(int64_t left, int64_t top, int64_t right, int64_t bottom)
    {
        if (Empty()) {
            *this = {left, top, right, bottom};
            return;
        }
        Left = std::min(Left, left), Top = std::min(Top, top);
        Right = std::max(Right, right), Bottom = std::max(Bottom, bottom);
    }
};

// One copy clipped to both surfaces, which may be the same one.
inline void CopyClipped(const PixelRows& out, const PixelRows& in, int dx, int dy, int w, int h, int sx, int sy,
                        DrawnArea& drawn)
{
    // Clip the rectangle (in offsets from its corner) to both surfaces; in
    // 64 bits so that no argument can overflow.
    int64_t left = 0, top = 0, right = w, bottom = h;
    left = std::max(left, -int64_t(dx));
    left = std::max(left, -int64_t(sx));
    top = std::max(top, -int64_t(dy));
    top = std::max(top, -int64_t(sy));
    right = std::min(right, out.Width - dx);
    right = std::min(right, in.Width - sx);
    bottom = std::min(bottom, out.Height - dy);
    bottom = std::min(bottom, in.Height - sy);
    if (right <= left || bottom <= top)
        return;
    const int64_t targetX = dx + left, sourceX = sx + left;
    const size_t bytes = size_t(right - left) * sizeof(uint32_t);
    const int64_t rows = bottom - top;
    uint32_t* target = out.Bits + (dy + top) * out.Stride + targetX;
    const uint32_t* from = in.Bits + (sy + top) * in.Stride + sourceX;
    // A copy within one surface moving down must go bottom-up.
    if (out.Bits == in.Bits && dy > sy) {
        for (int64_t i = rows - 1; i >= 0; --i)
            std::memmove(target + i * out.Stride, from + i * in.Stride, bytes);
    } else {
        for (int64_t i = 0; i < rows; ++i)
            std::memmove(target + i * out.Stride, from + i * in.Stride, bytes);
    }
    drawn.Add(targetX, dy + top, dx + right, dy + bottom);
}
