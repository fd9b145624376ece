// Decoding and stretching of device-independent bitmaps, in plain C++ so that
// it behaves the same wherever the surfaces live.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Decodes the source rectangle (sx, sy, sw, sh; image coordinates as seen, top
// row 0) of a DIB and stretches it to dw x dh pixels (0x00RRGGBB, row-major,
// out.size() == dw * dh) with AND combining when shrinking and nearest pixel
// when growing. False for an unknown format.
//
// info: the 40-byte information header followed by the colour table, or for
// bit fields (compression 3) by the three colour masks red, green, blue.
// Depths 1, 4, 8, 16, 24 and 32; compression 0 (RGB), 1 (RLE8), 2 (RLE4) and
// 3 (bit fields, 16 and 32 bits); bottom-up and top-down rows (the run-length
// formats only bottom-up). Pixels past the end of the data, colour indices
// past the table, pixels that a run-length image skips and source
// coordinates outside the image all read as black.
//
// Shrinking follows the memory contexts' default stretch mode: every source
// pixel goes to destination pixel floor(s * dd / ss), and all pixels that land
// on one destination pixel are combined by bitwise AND. Growing repeats the
// nearest source pixel, floor(d * ss / dd). The axes are treated separately.
bool DecodeDibStretched(const uint8_t* info, size_t infoSize, const uint8_t* pixels, size_t pixelsSize,
                        int sx, int sy, int sw, int sh, int dw, int dh, std::vector<uint32_t>& out);

// Limits beyond which a bitmap or a stretch is refused as absurd.
constexpr int32_t MaxDibEdge = 32767;
constexpr int64_t MaxStretchPixels = int64_t(64) * 1024 * 1024;
