#include "platform/tile_file.h"

#include <algorithm>
#include <cstdio>

#include "platform/little_endian.h"
#include "platform/platform.h"

namespace {

constexpr size_t InfoHeaderSize = DibInfoHeaderSize;
constexpr size_t CoreHeaderSize = 12;
constexpr size_t FileHeaderSize = 14;
constexpr size_t MaskBytes = 12;
constexpr uint32_t BitFields = 3;

// A bitmap file can claim any size; these keep what we believe of it sane.
constexpr int32_t MaxImageEdge = 32767;
constexpr uint32_t MaxIndexedColours = 256;
constexpr uint32_t MaxTrueColourTable = 4096;
constexpr uint64_t MaxPixelBlock = uint64_t(64) * 1024 * 1024;

bool IsKnownBitCount(uint32_t bitCount)
{
    return bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 16 || bitCount == 24 || bitCount == 32;
}

// Headers that no drawing could make sense of, or that would make us
// allocate for pixels and colours nobody can have.
bool IsPossibleHeader(const DibHeader& header)
{
    if (header.Width <= 0 || header.Width > MaxImageEdge)
        return false;
    if (header.Height == 0 || header.Height < -MaxImageEdge || header.Height > MaxImageEdge)
        return false;
    if (!IsKnownBitCount(header.BitCount))
        return false;
    if (header.BitCount <= 8 ? header.ClrUsed > MaxIndexedColours : header.ClrUsed > MaxTrueColourTable)
        return false;
    switch (header.Compression) {
    case 0:
        return true;
    case 1:
        return header.BitCount == 8;
    case 2:
        return header.BitCount == 4;
    case BitFields:
        return header.BitCount == 16 || header.BitCount == 32;
    default:
        return false;
    }
}

uint64_t RowBytes(const DibHeader& header)
{
    return (uint64_t(header.BitCount) * uint64_t(header.Width) + 31) / 32 * 4;
}

// Walks the codes of a run-length image (8 or 4 bits): whole when they reach
// the end-of-image code, or, for a writer that leaves that code out, when
// their end-of-line codes and jumps cover every row.
bool IsRunLengthComplete(const uint8_t* data, size_t size, uint32_t bitCount, uint64_t rows)
{
    uint64_t row = 0;
    size_t i = 0;
    while (i + 2 <= size) {
        const uint8_t count = data[i];
        const uint8_t value = data[i + 1];
        i += 2;
        if (count != 0)
            continue;  // a run of one index
        if (value == 0) {
            ++row;  // end of line
        } else if (value == 1) {
            return true;  // end of image
        } else if (value == 2) {
            if (i + 2 > size)
                return false;
            row += data[i + 1];  // a jump right and up
            i += 2;
        } else {
            // `value` indices follow as they are, padded to a 16-bit boundary
            size_t bytes = bitCount == 8 ? value : (size_t(value) + 1) / 2;
            bytes += bytes & 1;
            if (i + bytes > size)
                return false;
            i += bytes;
        }
    }
    return row >= rows;
}

long FileLength(std::FILE* file)
{
    long here = std::ftell(file);
    if (here < 0 || std::fseek(file, 0, SEEK_END) != 0)
        return -1;
    long length = std::ftell(file);
    std::fseek(file, here, SEEK_SET);
    return length;
}

// Reads the optional file header, the information header (a core header is
// widened, larger headers are cut down to 40 bytes) and the colour table or
// the bit-field masks into dib. On success the file stands at the first
// pixel byte.
bool ReadDibHeader(std::FILE* file, long fileLength, Dib& dib)
{
    long start = std::ftell(file);
    if (start < 0)
        return false;
    uint8_t fileHeader[FileHeaderSize];
    if (std::fread(fileHeader, 1, FileHeaderSize, file) != FileHeaderSize)
        return false;
    bool hasFileHeader = fileHeader[0] == 'B' && fileHeader[1] == 'M';
    uint32_t pixelOffset = hasFileHeader ? ReadU32(fileHeader + 10) : 0;
    if (!hasFileHeader)
        std::fseek(file, start, SEEK_SET);

    long headerStart = std::ftell(file);
    uint8_t raw[InfoHeaderSize];
    if (headerStart < 0 || std::fread(raw, 1, InfoHeaderSize, file) != InfoHeaderSize)
        return false;
    uint32_t headerSize = ReadU32(raw);
    bool core = headerSize == CoreHeaderSize;
    if (!core && headerSize < InfoHeaderSize)
        return false;
    if (!core && uint64_t(headerStart) + headerSize > uint64_t(fileLength))
        return false;

    uint8_t header[InfoHeaderSize] = {};
    uint8_t masks[MaskBytes] = {};
    if (core) {
        // size, 16-bit width, height, planes and bits per pixel; the rest 0
        WriteU32(header, InfoHeaderSize);
        WriteU32(header + 4, ReadU16(raw + 4));
        WriteU32(header + 8, ReadU16(raw + 6));
        WriteU16(header + 12, ReadU16(raw + 8));
        WriteU16(header + 14, ReadU16(raw + 10));
        std::fseek(file, headerStart + long(CoreHeaderSize), SEEK_SET);
    } else {
        std::copy(raw, raw + InfoHeaderSize, header);
        WriteU32(header, InfoHeaderSize);
        size_t tableStart = headerSize;
        if (ReadU32(header + 16) == BitFields) {
            // The masks follow a 40-byte header; larger headers hold them at
            // the same place inside themselves.
            if (std::fread(masks, 1, MaskBytes, file) != MaskBytes)
                return false;
            tableStart = std::max<size_t>(headerSize, InfoHeaderSize + MaskBytes);
        }
        std::fseek(file, headerStart + long(tableStart), SEEK_SET);
    }

    Dib widened;
    widened.Block.assign(header, header + InfoHeaderSize);
    DibHeader fields = ReadHeaderFields(widened);
    if (!IsPossibleHeader(fields))
        return false;
    if (fields.SizeImage == 0) {
        uint64_t size = RowBytes(fields) * uint64_t(fields.Height < 0 ? -int64_t(fields.Height) : fields.Height);
        WriteU32(header + 20, uint32_t(std::min<uint64_t>(size, 0xFFFFFFFFu)));
    }
    if (fields.ClrUsed == 0 && fields.BitCount <= 8)
        WriteU32(header + 32, 1u << fields.BitCount);
    std::copy(header, header + InfoHeaderSize, widened.Block.begin());
    fields = ReadHeaderFields(widened);

    uint32_t entries = ColourTableEntries(fields);
    if (fields.Compression == BitFields) {
        widened.Block.insert(widened.Block.end(), masks, masks + MaskBytes);
        // A table after the masks only helps palette devices; step over it.
        std::fseek(file, long(fields.ClrUsed) * 4, SEEK_CUR);
    } else if (core) {
        std::vector<uint8_t> triples(size_t(entries) * 3);
        if (std::fread(triples.data(), 1, triples.size(), file) != triples.size())
            return false;
        for (uint32_t i = 0; i < entries; ++i) {
            const uint8_t* entry = triples.data() + size_t(i) * 3;
            widened.Block.insert(widened.Block.end(), {entry[0], entry[1], entry[2], 0});
        }
    } else {
        size_t tableBytes = size_t(entries) * 4;
        widened.Block.resize(InfoHeaderSize + tableBytes);
        if (std::fread(widened.Block.data() + InfoHeaderSize, 1, tableBytes, file) != tableBytes)
            return false;
    }

    if (hasFileHeader)
        std::fseek(file, start + long(pixelOffset), SEEK_SET);
    dib.Block = std::move(widened.Block);
    return true;
}

}  // namespace

DibHeader ReadHeaderFields(const Dib& dib)
{
    return ReadHeaderFields(dib.Block);
}

DibHeader ReadHeaderFields(const std::vector<uint8_t>& block)
{
    DibHeader header{};
    if (block.size() < InfoHeaderSize)
        return header;
    const uint8_t* p = block.data();
    header.HeaderSize = ReadU32(p);
    header.Width = int32_t(ReadU32(p + 4));
    header.Height = int32_t(ReadU32(p + 8));
    header.Planes = ReadU16(p + 12);
    header.BitCount = ReadU16(p + 14);
    header.Compression = ReadU32(p + 16);
    header.SizeImage = ReadU32(p + 20);
    header.XPelsPerMeter = int32_t(ReadU32(p + 24));
    header.YPelsPerMeter = int32_t(ReadU32(p + 28));
    header.ClrUsed = ReadU32(p + 32);
    header.ClrImportant = ReadU32(p + 36);
    return header;
}

uint32_t ColourTableEntries(const DibHeader& header)
{
    // With bit fields the three masks stand where the table would be.
    if (header.Compression == BitFields)
        return 0;
    if (header.ClrUsed != 0)
        return header.ClrUsed;
    if (header.BitCount <= 8)
        return 1u << header.BitCount;
    return 0;
}

size_t PixelOffset(const Dib& dib)
{
    return PixelOffset(dib.Block);
}

size_t PixelOffset(const std::vector<uint8_t>& block)
{
    DibHeader header = ReadHeaderFields(block);
    if (header.Compression == BitFields)
        return InfoHeaderSize + MaskBytes;
    return InfoHeaderSize + size_t(ColourTableEntries(header)) * 4;
}

bool LoadDibFile(const std::string& path, Dib& dib)
{
    dib.Block.clear();
    dib.Scaled.clear();
    if (path.empty())
        return false;
    // Only a regular file: a FIFO chosen as the tile image would hold the
    // program for ever.
    std::FILE* file = OpenRegularFileForReading(path);
    if (file == nullptr)
        return false;
    long length = FileLength(file);
    Dib loaded;
    if (length < 0 || !ReadDibHeader(file, length, loaded)) {
        std::fclose(file);
        return false;
    }
    DibHeader header = ReadHeaderFields(loaded);
    // An image whose pixels are missing or cut short is as unreadable as a
    // broken header: it would only draw a black board. An uncompressed image
    // needs every row (the last one may lack its padding); a run-length image
    // needs its codes up to the end of the image.
    long here = std::ftell(file);
    uint64_t remaining = here >= 0 && here <= length ? uint64_t(length - here) : 0;
    uint64_t rows = uint64_t(header.Height < 0 ? -int64_t(header.Height) : header.Height);
    uint64_t wanted = 0;
    if (header.Compression == 0 || header.Compression == BitFields) {
        const uint64_t full = RowBytes(header) * rows;
        const uint64_t least =
            full - RowBytes(header) + (uint64_t(header.BitCount) * uint64_t(header.Width) + 7) / 8;
        if (remaining < least || full > MaxPixelBlock) {
            std::fclose(file);
            return false;
        }
        wanted = std::min(full, remaining);
    } else {
        wanted = std::min<uint64_t>({header.SizeImage, remaining, MaxPixelBlock});
    }
    size_t offset = loaded.Block.size();
    loaded.Block.resize(offset + size_t(wanted));
    size_t got = std::fread(loaded.Block.data() + offset, 1, size_t(wanted), file);
    std::fclose(file);
    if (got != wanted)
        return false;
    if (header.Compression == 0 || header.Compression == BitFields)
        loaded.Block.resize(offset + size_t(RowBytes(header) * rows));  // the last row's padding
    else if (!IsRunLengthComplete(loaded.Block.data() + offset, got, header.BitCount, rows))
        return false;
    dib.Block = std::move(loaded.Block);
    return true;
}
