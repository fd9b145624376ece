/*
 * Builds DIB, BMP and PNG data as byte vectors in memory and writes each finished file in one go.
 * Everything is appended in file order, so the sequence of the Put calls is the file layout. The
 * DIB encoders start from the same information header and append their rows bottom first;
 * WriteBmpFile only prefixes such a block with a file header, while WritePngFile assembles its own
 * chunks from the pixels. Pixel, index and opacity vectors are read without bounds checks, so they
 * must hold width times height entries.
 */
#include "tools/image_writers.h"

#include <algorithm>
#include <cstdio>

namespace {

// Low byte first: 0x1234 becomes 34 12. Bits above the sixteenth are dropped.
void PutU16(std::vector<uint8_t>& out, uint32_t value)
{
    out.push_back(uint8_t(value));
    out.push_back(uint8_t(value >> 8));
}

void PutU32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(value >> (8 * i)));
}

// PNG lengths, dimensions and checksums, and the zlib checksum, are high byte first, unlike the
// BMP fields.
void PutU32BigEndian(std::vector<uint8_t>& out, uint32_t value)
{
    for (int i = 3; i >= 0; --i)
        out.push_back(uint8_t(value >> (8 * i)));
}

// Rounds a row up to whole 32-bit words: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4
// words, 16 bytes.
size_t RowBytes(int width, int bitCount)
{
    return (size_t(bitCount) * size_t(width) + 31) / 32 * 4;
}

// The information header of an uncompressed image at 72 dots per inch.
std::vector<uint8_t> InfoHeader(int width, int height, int bitCount)
{
    std::vector<uint8_t> out;
    PutU32(out, 40);
    PutU32(out, uint32_t(width));
    // A positive height declares the rows bottom-up, which is why the encoders run y downwards.
    PutU32(out, uint32_t(height));
    PutU16(out, 1);
    PutU16(out, uint32_t(bitCount));
    PutU32(out, 0);
    PutU32(out, uint32_t(RowBytes(width, bitCount) * size_t(height)));
    // Pixels per metre: 72 / 0.0254 is about 2835.
    PutU32(out, 2835);
    PutU32(out, 2835);
    // Zero colours used means a full table, so an indexed image needs 16 or 256 entries.
    PutU32(out, 0);
    PutU32(out, 0);
    return out;
}

bool WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr)
        return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    // fclose runs first, so the file is closed even after a short write, and a failed final flush
    // also counts as failure.
    return std::fclose(out) == 0 && ok;
}

uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc = 0)
{
    crc = ~crc;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        // The mask is all ones when the low bit is set and zero otherwise, which applies the
        // polynomial without a branch.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

// The length counts the data alone, but the checksum covers type and data, hence the joined copy.
void PutChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data)
{
    PutU32BigEndian(out, uint32_t(data.size()));
    std::vector<uint8_t> typed(type, type + 4);
    typed.insert(typed.end(), data.begin(), data.end());
    out.insert(out.end(), typed.begin(), typed.end());
    PutU32BigEndian(out, Crc32(typed.data(), typed.size()));
}

}  // namespace

std::vector<uint8_t> EncodeIndexedDib(int width, int height, int bitCount, const std::vector<ImageColour>& table,
                                      const std::vector<uint8_t>& indices)
{
    std::vector<uint8_t> out = InfoHeader(width, height, bitCount);
    for (const ImageColour& colour : table)
        out.insert(out.end(), {colour.Blue, colour.Green, colour.Red, 0});
    const size_t rowBytes = RowBytes(width, bitCount);
    for (int y = height - 1; y >= 0; --y) {
        std::vector<uint8_t> row(rowBytes, 0);
        for (int x = 0; x < width; ++x) {
            const uint8_t index = indices[size_t(y) * size_t(width) + size_t(x)];
            // Two pixels share a byte, the left one in the high half: indices 3 and 10 give 0x3A.
            // An index above 15 at an odd x would spill into its left neighbour.
            if (bitCount == 4)
                row[size_t(x) / 2] |= uint8_t(x % 2 == 0 ? index << 4 : index);
            else
                row[size_t(x)] = index;
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

std::vector<uint8_t> EncodeTrueColourDib(int width, int height, const std::vector<ImageColour>& pixels)
{
    std::vector<uint8_t> out = InfoHeader(width, height, 24);
    const size_t rowBytes = RowBytes(width, 24);
    for (int y = height - 1; y >= 0; --y) {
        std::vector<uint8_t> row(rowBytes, 0);
        for (int x = 0; x < width; ++x) {
            const ImageColour& colour = pixels[size_t(y) * size_t(width) + size_t(x)];
            row[size_t(x) * 3] = colour.Blue;
            row[size_t(x) * 3 + 1] = colour.Green;
            row[size_t(x) * 3 + 2] = colour.Red;
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

std::vector<uint8_t> EncodeIconDib(int size, const std::vector<ImageColour>& pixels,
                                   const std::vector<uint8_t>& opacity)
{
    std::vector<uint8_t> out = InfoHeader(size, size, 32);
    // Four bytes per pixel always fill whole words, so no row padding is needed.
    for (int y = size - 1; y >= 0; --y)
        for (int x = 0; x < size; ++x) {
            const size_t at = size_t(y) * size_t(size) + size_t(x);
            out.insert(out.end(), {pixels[at].Blue, pixels[at].Green, pixels[at].Red, opacity[at]});
        }
    return out;
}

bool WriteBmpFile(const std::string& path, const std::vector<uint8_t>& dib, uint32_t tableBytes)
{
    std::vector<uint8_t> file{'B', 'M'};
    PutU32(file, uint32_t(14 + dib.size()));
    PutU32(file, 0);
    // Offset of the pixels from the start of the file: with 256 table entries, 14 + 40 + 1024 =
    // 1078. tableBytes must match the table inside dib.
    PutU32(file, 14 + 40 + tableBytes);
    file.insert(file.end(), dib.begin(), dib.end());
    return WriteWholeFile(path, file);
}

bool WritePngFile(const std::string& path, int size, const std::vector<ImageColour>& pixels,
                  const std::vector<uint8_t>& opacity)
{
    std::vector<uint8_t> raw;  // each row: filter 0, then RGBA
    for (int y = 0; y < size; ++y) {
        raw.push_back(0);
        for (int x = 0; x < size; ++x) {
            const size_t at = size_t(y) * size_t(size) + size_t(x);
            raw.insert(raw.end(), {pixels[at].Red, pixels[at].Green, pixels[at].Blue, opacity[at]});
        }
    }
    std::vector<uint8_t> zlib{0x78, 0x01};
    // Adler-32 over the uncompressed bytes, filter bytes included.
    uint32_t a = 1, b = 0;
    for (uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    size_t done = 0;
    // A stored block's length has 16 bits, so size 256 gives 256 * 1025 = 262400 bytes in five
    // blocks, the last of 260. Only the last carries the final flag.
    do {
        size_t block = std::min<size_t>(raw.size() - done, 65535);
        zlib.push_back(done + block == raw.size() ? 1 : 0);
        PutU16(zlib, uint32_t(block));
        PutU16(zlib, uint32_t(~block & 0xFFFF));
        zlib.insert(zlib.end(), raw.begin() + long(done), raw.begin() + long(done + block));
        done += block;
    } while (done < raw.size());
    PutU32BigEndian(zlib, (b << 16) | a);

    std::vector<uint8_t> file{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    PutU32BigEndian(header, uint32_t(size));
    PutU32BigEndian(header, uint32_t(size));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter choice, no interlace
    PutChunk(file, "IHDR", header);
    PutChunk(file, "IDAT", zlib);
    PutChunk(file, "IEND", {});
    return WriteWholeFile(path, file);
}
