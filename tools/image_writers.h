// Writers of the image files the build makes: device-independent bitmaps as
// the program keeps them among its resources, BMP files and PNG files. They
// take finished bytes; what is drawn, and in which colours, is
// tools/make_images.cpp's.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ImageColour {
    uint8_t Red, Green, Blue;
};

// The 40-byte information header, the colour table and the pixel rows, bottom
// row first, each padded to 4 bytes. Pixels are given top row first.

// 4 or 8 bits per pixel: one index into table per pixel.
std::vector<uint8_t> EncodeIndexedDib(int width, int height, int bitCount, const std::vector<ImageColour>& table,
                                      const std::vector<uint8_t>& indices);
// 24 bits per pixel, no table.
std::vector<uint8_t> EncodeTrueColourDib(int width, int height, const std::vector<ImageColour>& pixels);
// 32 bits per pixel, the fourth byte of each its opacity: an icon image.
std::vector<uint8_t> EncodeIconDib(int size, const std::vector<ImageColour>& pixels,
                                   const std::vector<uint8_t>& opacity);

// A BMP file: the 14-byte file header, then dib, whose colour table takes
// tableBytes.
bool WriteBmpFile(const std::string& path, const std::vector<uint8_t>& dib, uint32_t tableBytes);
// A square 8-bit RGBA PNG file, pixels top row first, in stored (uncompressed)
// deflate blocks: the icons are small and need no compression library.
bool WritePngFile(const std::string& path, int size, const std::vector<ImageColour>& pixels,
                  const std::vector<uint8_t>& opacity);
