#include "platform/dib_decode.h"

#include <algorithm>

#include "platform/little_endian.h"

namespace {

constexpr uint32_t CompressionRgb = 0;
constexpr uint32_t CompressionRle8 = 1;
constexpr uint32_t CompressionRle4 = 2;
constexpr uint32_t CompressionBitFields = 3;

// One colour channel of a bit-field pixel: where it sits and how wide it is.
struct ChannelMask {
    uint32_t Mask;
    int Shift;
    int Bits;
};

ChannelMask MakeChannelMask(uint32_t mask)
{
    ChannelMask channel{mask, 0, 0};
    if (mask == 0)
        return channel;
    while (((mask >> channel.Shift) & 1) == 0)
        ++channel.Shift;
    uint32_t rest = mask >> channel.Shift;
    while (rest != 0) {
        ++channel.Bits;
        rest >>= 1;
    }
    return channel;
}

// Widens a channel to 8 bits; narrow channels repeat their bits so that the
// largest value becomes 255.
uint32_t ExpandChannel(uint32_t pixel, const ChannelMask& channel)
{
    if (channel.Bits == 0)
        return 0;
    uint32_t value = (pixel & channel.Mask) >> channel.Shift;
    if (channel.Bits >= 8)
        return (value >> (channel.Bits - 8)) & 0xFF;
    uint32_t result = 0;
    int position = 8;
    while (position > 0) {
        position -= channel.Bits;
        result |= position >= 0 ? value << position : value >> -position;
    }
    return result & 0xFF;
}

// Everything the decoder needs to know about one bitmap.
struct DibFormat {
    int32_t Width;
    int32_t Height;  // always positive; BottomUp tells the row order
    bool BottomUp;
    int BitCount;
    uint32_t Compression;
    uint64_t Stride;
    const uint8_t* Table;  // colour table entries (blue, green, red, reserved)
    uint32_t TableEntries;
    ChannelMask Red, Green, Blue;
    const uint8_t* Pixels;
    size_t PixelsSize;
};

bool ReadFormat(const uint8_t* info, size_t infoSize, const uint8_t* pixels, size_t pixelsSize, DibFormat& format)
{
    if (info == nullptr || infoSize < 40)
        return false;
    uint32_t headerSize = ReadU32(info);
    if (headerSize < 40 || headerSize > infoSize)
        return false;
    int32_t width = int32_t(ReadU32(info + 4));
    int32_t height = int32_t(ReadU32(info + 8));
    format.BitCount = ReadU16(info + 14);
    format.Compression = ReadU32(info + 16);
    uint32_t coloursUsed = ReadU32(info + 32);
    if (width <= 0 || width > MaxDibEdge || height == 0 || height < -MaxDibEdge || height > MaxDibEdge)
        return false;
    format.Width = width;
    format.BottomUp = height > 0;
    format.Height = height > 0 ? height : -height;

    switch (format.BitCount) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
        break;
    default:
        return false;
    }
    switch (format.Compression) {
    case CompressionRgb:
        break;
    case CompressionRle8:
        if (format.BitCount != 8 || !format.BottomUp)
            return false;
        break;
    case CompressionRle4:
        if (format.BitCount != 4 || !format.BottomUp)
            return false;
        break;
    case CompressionBitFields:
        if (format.BitCount != 16 && format.BitCount != 32)
            return false;
        break;
    default:
        return false;
    }

    // The masks of a 40-byte header follow it; larger headers hold them at
    // the same place inside themselves. The colour table comes after both.
    size_t tableOffset = headerSize;
    if (format.Compression == CompressionBitFields) {
        if (infoSize < 52)
            return false;
        format.Red = MakeChannelMask(ReadU32(info + 40));
        format.Green = MakeChannelMask(ReadU32(info + 44));
        format.Blue = MakeChannelMask(ReadU32(info + 48));
        if (headerSize == 40)
            tableOffset = 52;
    } else if (format.BitCount == 16) {
        format.Red = MakeChannelMask(0x7C00);
        format.Green = MakeChannelMask(0x03E0);
        format.Blue = MakeChannelMask(0x001F);
    } else {
        format.Red = MakeChannelMask(0xFF0000);
        format.Green = MakeChannelMask(0x00FF00);
        format.Blue = MakeChannelMask(0x0000FF);
    }

    format.Table = nullptr;
    format.TableEntries = 0;
    if (format.BitCount <= 8) {
        uint32_t entries = coloursUsed != 0 ? coloursUsed : (1u << format.BitCount);
        entries = std::min<uint32_t>(entries, 1u << format.BitCount);
        size_t available = tableOffset <= infoSize ? (infoSize - tableOffset) / 4 : 0;
        format.TableEntries = uint32_t(std::min<size_t>(entries, available));
        format.Table = info + tableOffset;
    }

    format.Stride = (uint64_t(format.BitCount) * uint64_t(width) + 31) / 32 * 4;
    format.Pixels = pixels;
    format.PixelsSize = pixels != nullptr ? pixelsSize : 0;
    return true;
}

uint32_t TableColour(const DibFormat& format, uint32_t index)
{
    if (index >= format.TableEntries)
        return 0;
    const uint8_t* entry = format.Table + size_t(index) * 4;
    return (uint32_t(entry[2]) << 16) | (uint32_t(entry[1]) << 8) | uint32_t(entry[0]);
}

// The colour of pixel (column, stored row) of an uncompressed bitmap; black
// past the end of the data.
uint32_t UncompressedPixel(const DibFormat& format, uint64_t rowStart, int32_t column)
{
    const uint8_t* data = format.Pixels;
    const size_t size = format.PixelsSize;
    switch (format.BitCount) {
    case 1: {
        uint64_t at = rowStart + uint64_t(column) / 8;
        if (at >= size)
            return 0;
        return TableColour(format, (data[at] >> (7 - column % 8)) & 1);
    }
    case 4: {
        uint64_t at = rowStart + uint64_t(column) / 2;
        if (at >= size)
            return 0;
        return TableColour(format, column % 2 == 0 ? data[at] >> 4 : data[at] & 0x0F);
    }
    case 8: {
        uint64_t at = rowStart + uint64_t(column);
        if (at >= size)
            return 0;
        return TableColour(format, data[at]);
    }
    case 16: {
        uint64_t at = rowStart + uint64_t(column) * 2;
        if (at + 2 > size)
            return 0;
        uint32_t pixel = ReadU16(data + at);
        return (ExpandChannel(pixel, format.Red) << 16) | (ExpandChannel(pixel, format.Green) << 8) |
               ExpandChannel(pixel, format.Blue);
    }
    case 24: {
        uint64_t at = rowStart + uint64_t(column) * 3;
        if (at + 3 > size)
            return 0;
        return (uint32_t(data[at + 2]) << 16) | (uint32_t(data[at + 1]) << 8) | uint32_t(data[at]);
    }
    default: {
        uint64_t at = rowStart + uint64_t(column) * 4;
        if (at + 4 > size)
            return 0;
        uint32_t pixel = ReadU32(data + at);
        return (ExpandChannel(pixel, format.Red) << 16) | (ExpandChannel(pixel, format.Green) << 8) |
               ExpandChannel(pixel, format.Blue);
    }
    }
}

// Run-length bitmaps can only be read from their first (bottom) row on, so
// the decoder keeps its place in the data and hands out whole rows in
// ascending stored order.
struct RleReader {
    const DibFormat* Format;
    size_t Position;
    int64_t X;
    int64_t Y;  // stored row the stream is at
    bool Ended;
};

void RestartRle(RleReader& reader)
{
    reader.Position = 0;
    reader.X = 0;
    reader.Y = 0;
    reader.Ended = false;
}

void PutRlePixel(const RleReader& reader, uint32_t* row, uint32_t index)
{
    if (row != nullptr && reader.X >= 0 && reader.X < reader.Format->Width)
        row[reader.X] = TableColour(*reader.Format, index);
}

// Decodes the row the stream is at into row (or throws it away when row is
// null), up to the point where the stream leaves that row.
void DecodeRleRow(RleReader& reader, uint32_t* row)
{
    const DibFormat& format = *reader.Format;
    const uint8_t* data = format.Pixels;
    const size_t size = format.PixelsSize;
    const bool fourBits = format.Compression == CompressionRle4;
    const int64_t width = format.Width;
    const int64_t startRow = reader.Y;
    while (!reader.Ended && reader.Y == startRow) {
        if (reader.Position + 2 > size) {
            reader.Ended = true;
            break;
        }
        uint32_t count = data[reader.Position];
        uint32_t value = data[reader.Position + 1];
        reader.Position += 2;
        if (count > 0) {
            // An encoded run: one index repeated (RLE8) or two alternating (RLE4).
            for (uint32_t i = 0; i < count && reader.X < width; ++i) {
                uint32_t index = fourBits ? (i % 2 == 0 ? value >> 4 : value & 0x0F) : value;
                PutRlePixel(reader, row, index);
                ++reader.X;
            }
            continue;
        }
        switch (value) {
        case 0:  // end of line
            ++reader.Y;
            reader.X = 0;
            break;
        case 1:  // end of bitmap
            reader.Ended = true;
            break;
        case 2:  // delta: move right and up (toward later stored rows)
            if (reader.Position + 2 > size) {
                reader.Ended = true;
                break;
            }
            reader.X = std::min(reader.X + data[reader.Position], width);
            reader.Y += data[reader.Position + 1];
            reader.Position += 2;
            break;
        default: {
            // An absolute run of value indices, padded to a 16-bit boundary.
            size_t bytes = fourBits ? (value + 1) / 2 : value;
            size_t padded = bytes + (bytes & 1);
            for (uint32_t i = 0; i < value; ++i) {
                size_t at = reader.Position + (fourBits ? i / 2 : i);
                if (at >= size)
                    break;
                uint32_t index = fourBits ? (i % 2 == 0 ? data[at] >> 4 : data[at] & 0x0F) : data[at];
                PutRlePixel(reader, row, index);
                ++reader.X;
            }
            reader.X = std::min(reader.X, width);
            reader.Position += padded;
            if (reader.Position > size)
                reader.Ended = true;
            break;
        }
        }
        if (reader.Y >= format.Height)
            reader.Ended = true;
    }
}

// Gives the full stored row into row (width entries); false when the row is
// all black because the stream skipped it or ended before it.
bool ReadRleRow(RleReader& reader, int64_t storedRow, uint32_t* row)
{
    if (storedRow < reader.Y)
        RestartRle(reader);
    while (!reader.Ended && reader.Y < storedRow)
        DecodeRleRow(reader, nullptr);
    if (reader.Ended || reader.Y != storedRow)
        return false;
    std::fill(row, row + reader.Format->Width, 0u);
    DecodeRleRow(reader, row);
    return true;
}

// Source columns that feed destination column d: [first, end) relative to the
// start of the source rectangle.
void MapAxis(int source, int destination, std::vector<int>& first, std::vector<int>& end)
{
    first.resize(size_t(destination));
    end.resize(size_t(destination));
    for (int d = 0; d < destination; ++d) {
        if (destination >= source) {
            first[size_t(d)] = int(int64_t(d) * source / destination);
            end[size_t(d)] = first[size_t(d)] + 1;
        } else {
            first[size_t(d)] = int((int64_t(d) * source + destination - 1) / destination);
            end[size_t(d)] = int((int64_t(d + 1) * source + destination - 1) / destination);
        }
    }
}

}  // namespace

bool DecodeDibStretched(const uint8_t* info, size_t infoSize, const uint8_t* pixels, size_t pixelsSize,
                        int sx, int sy, int sw, int sh, int dw, int dh, std::vector<uint32_t>& out)
{
    out.clear();
    DibFormat format;
    if (!ReadFormat(info, infoSize, pixels, pixelsSize, format))
        return false;
    if (sw <= 0 || sh <= 0 || sw > MaxDibEdge || sh > MaxDibEdge)
        return false;
    if (dw < 0 || dh < 0 || dw > MaxDibEdge || dh > MaxDibEdge || int64_t(dw) * dh > MaxStretchPixels)
        return false;
    if (dw == 0 || dh == 0)
        return true;
    out.assign(size_t(dw) * size_t(dh), 0u);

    std::vector<int> columnFirst, columnEnd, rowFirst, rowEnd;
    MapAxis(sw, dw, columnFirst, columnEnd);
    MapAxis(sh, dh, rowFirst, rowEnd);

    const bool runLength = format.Compression == CompressionRle8 || format.Compression == CompressionRle4;
    RleReader reader{&format, 0, 0, 0, false};
    std::vector<uint32_t> fullRow(runLength ? size_t(format.Width) : 0);

    // The source row last decoded, kept because growing uses it repeatedly.
    std::vector<uint32_t> row(static_cast<size_t>(sw));
    int64_t cachedRow = -1;
    bool cachedBlack = false;
    auto fetchRow = [&](int64_t imageRow) -> bool {
        if (imageRow == cachedRow)
            return !cachedBlack;
        cachedRow = imageRow;
        cachedBlack = true;
        if (imageRow < 0 || imageRow >= format.Height)
            return false;
        int64_t stored = format.BottomUp ? format.Height - 1 - imageRow : imageRow;
        if (runLength) {
            if (!ReadRleRow(reader, stored, fullRow.data()))
                return false;
            for (int i = 0; i < sw; ++i) {
                int64_t column = int64_t(sx) + i;
                row[size_t(i)] = column >= 0 && column < format.Width ? fullRow[size_t(column)] : 0;
            }
        } else {
            uint64_t rowStart = uint64_t(stored) * format.Stride;
            if (rowStart >= format.PixelsSize)
                return false;
            for (int i = 0; i < sw; ++i) {
                int64_t column = int64_t(sx) + i;
                row[size_t(i)] =
                    column >= 0 && column < format.Width ? UncompressedPixel(format, rowStart, int32_t(column)) : 0;
            }
        }
        cachedBlack = false;
        return true;
    };

    std::vector<uint32_t> accumulated(static_cast<size_t>(dw));
    // Bottom-up bitmaps are visited from the bottom row of the rectangle up,
    // so that a run-length stream is read once from start to end.
    for (int step = 0; step < dh; ++step) {
        int d = format.BottomUp ? dh - 1 - step : step;
        std::fill(accumulated.begin(), accumulated.end(), 0xFFFFFFFFu);
        int first = rowFirst[size_t(d)], end = rowEnd[size_t(d)];
        for (int k = 0; k < end - first; ++k) {
            int r = format.BottomUp ? end - 1 - k : first + k;
            if (!fetchRow(int64_t(sy) + r)) {
                std::fill(accumulated.begin(), accumulated.end(), 0u);
                break;
            }
            for (int c = 0; c < dw; ++c) {
                uint32_t value = 0xFFFFFFFFu;
                for (int i = columnFirst[size_t(c)]; i < columnEnd[size_t(c)]; ++i)
                    value &= row[size_t(i)];
                accumulated[size_t(c)] &= value;
            }
        }
        uint32_t* target = out.data() + size_t(d) * size_t(dw);
        for (int c = 0; c < dw; ++c)
            target[c] = accumulated[size_t(c)] & 0x00FFFFFFu;
    }
    return true;
}
