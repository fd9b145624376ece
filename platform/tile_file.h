// Reading a tile image file: a BMP file (with or without its file header,
// with a core or a longer information header) widened into the one block the
// drawing takes. Plain C++, no toolkit: every backend reads a file alike.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

constexpr size_t DibInfoHeaderSize = 40;

// A device-independent bitmap as one block: the 40-byte information header,
// the colour table (or three bit-field masks), then the pixel rows.
struct Dib {
    std::vector<uint8_t> Block;
    // The same image drawn for higher device pixel ratios (only the
    // program's own images have them, and only on such a screen).
    std::vector<ScaledDib> Scaled;
};

// Fields of the 40-byte information header, read from a block.
struct DibHeader {
    uint32_t HeaderSize;
    int32_t Width;
    int32_t Height;
    uint16_t Planes;
    uint16_t BitCount;
    uint32_t Compression;
    uint32_t SizeImage;
    int32_t XPelsPerMeter;
    int32_t YPelsPerMeter;
    uint32_t ClrUsed;
    uint32_t ClrImportant;
};
DibHeader ReadHeaderFields(const Dib& dib);
DibHeader ReadHeaderFields(const std::vector<uint8_t>& block);
// Entries of the colour table (N of the block).
uint32_t ColourTableEntries(const DibHeader& header);
// Offset of the first pixel byte inside the block.
size_t PixelOffset(const Dib& dib);
size_t PixelOffset(const std::vector<uint8_t>& block);

// Loads a BMP file; false when it cannot be read, also when its pixels are
// missing or cut short.
bool LoadDibFile(const std::string& path, Dib& dib);
