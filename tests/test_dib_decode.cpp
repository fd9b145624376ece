// Decoding every pixel format, the AND shrinking and nearest-pixel growing,
// and the refusal of absurd or broken bitmaps.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/dib_decode.h"

namespace {

void PutU16(std::vector<uint8_t>& block, size_t at, uint32_t value)
{
    block[at] = uint8_t(value);
    block[at + 1] = uint8_t(value >> 8);
}

void PutU32(std::vector<uint8_t>& block, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        block[at + size_t(i)] = uint8_t(value >> (8 * i));
}

// A 40-byte header followed by the given table entries (0x00RRGGBB colours
// stored as blue, green, red, 0) or, for bit fields, the three masks.
std::vector<uint8_t> MakeInfo(int width, int height, int bitCount, uint32_t compression,
                              const std::vector<uint32_t>& table, const std::vector<uint32_t>& masks = {},
                              uint32_t coloursUsed = 0)
{
    std::vector<uint8_t> info(40 + masks.size() * 4 + table.size() * 4, 0);
    PutU32(info, 0, 40);
    PutU32(info, 4, uint32_t(width));
    PutU32(info, 8, uint32_t(height));
    PutU16(info, 12, 1);
    PutU16(info, 14, uint32_t(bitCount));
    PutU32(info, 16, compression);
    PutU32(info, 32, coloursUsed);
    size_t at = 40;
    for (uint32_t mask : masks) {
        PutU32(info, at, mask);
        at += 4;
    }
    for (uint32_t colour : table) {
        info[at] = uint8_t(colour);
        info[at + 1] = uint8_t(colour >> 8);
        info[at + 2] = uint8_t(colour >> 16);
        at += 4;
    }
    return info;
}

std::vector<uint32_t> Decode(const std::vector<uint8_t>& info, const std::vector<uint8_t>& pixels, int sx, int sy,
                             int sw, int sh, int dw, int dh, bool* ok = nullptr)
{
    std::vector<uint32_t> out;
    bool result = DecodeDibStretched(info.data(), info.size(), pixels.data(), pixels.size(), sx, sy, sw, sh, dw,
                                     dh, out);
    if (ok != nullptr)
        *ok = result;
    else
        EXPECT_TRUE(result);
    return out;
}

// Image 3 x 2 as seen: top row A B C, bottom row D E F. Rows are written in
// stored order (bottom row first unless top-down) with their padding.
constexpr uint32_t A = 0x112233, B = 0xFFFFFF, C = 0x804020, D = 0x0000FF, E = 0xFF0000, F = 0x00FF00;

struct FormatCase {
    std::string Name;
    int BitCount;
    uint32_t Compression;
    bool TopDown;
    std::vector<uint32_t> Table;
    std::vector<uint32_t> Masks;
    std::vector<uint8_t> Pixels;
    std::vector<uint32_t> Expected;  // seen order, top row first
};

std::vector<FormatCase> FormatCases()
{
    const std::vector<uint32_t> seen{A, B, C, D, E, F};
    std::vector<uint32_t> table16(16, 0x777777);
    table16[1] = A, table16[2] = B, table16[9] = C, table16[10] = D, table16[14] = E, table16[15] = F;
    std::vector<uint32_t> table256(256, 0x555555);
    table256[7] = A, table256[200] = B, table256[255] = C, table256[0] = D, table256[128] = E, table256[3] = F;
    return {
        {"OneBit", 1, 0, false, {0x102030, 0xA0B0C0}, {},
         // bottom 0 1 1, top 1 0 1
         {0x60, 0xEE, 0xEE, 0xEE, 0xA0, 0, 0, 0},
         {0xA0B0C0, 0x102030, 0xA0B0C0, 0x102030, 0xA0B0C0, 0xA0B0C0}},
        {"FourBit", 4, 0, false, table16, {}, {0xAE, 0xF0, 0, 0, 0x12, 0x90, 0, 0}, seen},
        {"EightBit", 8, 0, false, table256, {}, {0, 128, 3, 0, 7, 200, 255, 0}, seen},
        {"EightBitTopDown", 8, 0, true, table256, {}, {7, 200, 255, 0, 0, 128, 3, 0}, seen},
        {"SixteenBitDefault555", 16, 0, false, {}, {},
         // D 0x001F, E 0x7C00, F 0x03E0 | 0x8000 (the top bit is unused); top 0x4210, 0x7FFF, 0x0000
         {0x1F, 0x00, 0x00, 0x7C, 0xE0, 0x83, 0, 0, 0x10, 0x42, 0xFF, 0x7F, 0x00, 0x00, 0, 0},
         {0x848484, 0xFFFFFF, 0x000000, D, E, F}},
        {"SixteenBitFields565", 16, 3, false, {}, {0xF800, 0x07E0, 0x001F},
         // D 0x001F, E 0xF800, F 0x07E0; top 0x8410 (r 16, g 32, b 16), 0xFFFF, 0x0821 (1, 1, 1)
         {0x1F, 0x00, 0x00, 0xF8, 0xE0, 0x07, 0, 0, 0x10, 0x84, 0xFF, 0xFF, 0x21, 0x08, 0, 0},
         {0x848284, 0xFFFFFF, 0x080408, D, E, F}},
        {"TwentyFourBit", 24, 0, false, {}, {},
         {0xFF, 0, 0, 0, 0, 0xFF, 0, 0xFF, 0, 0, 0, 0,
          0x33, 0x22, 0x11, 0xFF, 0xFF, 0xFF, 0x20, 0x40, 0x80, 0, 0, 0},
         seen},
        {"TwentyFourBitTopDown", 24, 0, true, {}, {},
         {0x33, 0x22, 0x11, 0xFF, 0xFF, 0xFF, 0x20, 0x40, 0x80, 0, 0, 0,
          0xFF, 0, 0, 0, 0, 0xFF, 0, 0xFF, 0, 0, 0, 0},
         seen},
        {"ThirtyTwoBit", 32, 0, false, {}, {},
         // the fourth byte carries junk that must not show
         {0xFF, 0, 0, 0x99, 0, 0, 0xFF, 0x99, 0, 0xFF, 0, 0x99,
          0x33, 0x22, 0x11, 0x99, 0xFF, 0xFF, 0xFF, 0x99, 0x20, 0x40, 0x80, 0x99},
         seen},
        {"ThirtyTwoBitFieldsSwapped", 32, 3, false, {}, {0x000000FF, 0x0000FF00, 0x00FF0000},
         // red in the first byte, blue in the third
         {0, 0, 0xFF, 0, 0xFF, 0, 0, 0, 0, 0xFF, 0, 0,
          0x11, 0x22, 0x33, 0, 0xFF, 0xFF, 0xFF, 0, 0x80, 0x40, 0x20, 0},
         seen},
        {"RunLength8", 8, 1, false, table256, {},
         // bottom: run of 1 x 0, absolute 128 3, end of line; top: run 1 x 7,
         // run 1 x 200, run 1 x 255, end of bitmap
         {1, 0, 0, 3, 128, 3, 9, 0, 0, 0, 1, 7, 1, 200, 1, 255, 0, 1},
         seen},
        {"RunLength4", 4, 2, false, table16, {},
         // bottom: absolute 10 14 15 (3 nibbles in 2 bytes), end of line; top: absolute 1 2 9,
         // end of bitmap
         {0, 3, 0xAE, 0xF0, 0, 0, 0, 3, 0x12, 0x90, 0, 1},
         seen},
    };
}

TEST(DibDecode, EveryFormatDecodesExactly)
{
    for (const FormatCase& test : FormatCases()) {
        SCOPED_TRACE(test.Name);
        std::vector<uint8_t> info =
            MakeInfo(3, test.TopDown ? -2 : 2, test.BitCount, test.Compression, test.Table, test.Masks);
        std::vector<uint32_t> out = Decode(info, test.Pixels, 0, 0, 3, 2, 3, 2);
        EXPECT_EQ(out, test.Expected);
        // A sub-rectangle reads the same pixels: the bottom right two.
        std::vector<uint32_t> part = Decode(info, test.Pixels, 1, 1, 2, 1, 2, 1);
        EXPECT_EQ(part, (std::vector<uint32_t>{test.Expected[4], test.Expected[5]}));
    }
}

TEST(DibDecode, RunLengthEscapesAndSkippedPixels)
{
    std::vector<uint32_t> table(256, 0);
    table[5] = 0x050505;
    table[6] = 0x060606;
    table[9] = 0x090909;
    // 4 x 4. Stored row 0: run 2 x 5, then a delta (0, 1) up to row 1 at
    // column 2: run 2 x 6; end of line to row 2, which a second end of line
    // leaves empty; row 3: absolute 9 6 9 (padded), then a run past the edge.
    std::vector<uint8_t> info = MakeInfo(4, 4, 8, 1, table);
    std::vector<uint8_t> data{2, 5, 0, 2, 0, 1, 2, 6, 0, 0, 0, 0, 0, 3, 9, 6, 9, 0, 200, 5, 0, 1};
    std::vector<uint32_t> out = Decode(info, data, 0, 0, 4, 4, 4, 4);
    const uint32_t f = 0x050505, s = 0x060606, n = 0x090909;
    std::vector<uint32_t> expected{
        n, s, n, f,  // top: stored row 3, the run past the edge fills only its last pixel
        0, 0, 0, 0,  // stored row 2: skipped
        0, 0, s, s,  // stored row 1: the delta skipped two pixels
        f, f, 0, 0,  // bottom
    };
    EXPECT_EQ(out, expected);

    // A 4-bit run alternates its two indices.
    std::vector<uint32_t> table16(16, 0);
    table16[1] = 0x010101;
    table16[2] = 0x020202;
    std::vector<uint8_t> info4 = MakeInfo(5, 1, 4, 2, table16);
    std::vector<uint32_t> row = Decode(info4, {5, 0x12, 0, 1}, 0, 0, 5, 1, 5, 1);
    EXPECT_EQ(row, (std::vector<uint32_t>{0x010101, 0x020202, 0x010101, 0x020202, 0x010101}));
}

TEST(DibDecode, MissingDataReadsBlack)
{
    std::vector<uint32_t> table{0xAAAAAA, 0xBBBBBB};
    struct Case {
        std::string Name;
        std::vector<uint8_t> Info;
        std::vector<uint8_t> Pixels;
        int Sx, Sy, Sw, Sh;
        std::vector<uint32_t> Expected;
    };
    std::vector<uint8_t> eightBit = MakeInfo(2, 2, 8, 0, table);
    std::vector<Case> cases{
        // index 7 lies beyond the two entries
        {"IndexBeyondTable", eightBit, {1, 7, 0, 0, 0, 1, 0, 0}, 0, 0, 2, 2, {0xAAAAAA, 0xBBBBBB, 0xBBBBBB, 0}},
        // only the bottom row and one pixel of the top row are present
        {"PixelsCutShort", eightBit, {1, 1, 0, 0, 0}, 0, 0, 2, 2, {0xAAAAAA, 0, 0xBBBBBB, 0xBBBBBB}},
        {"NoPixelsAtAll", eightBit, {}, 0, 0, 2, 2, {0, 0, 0, 0}},
        // the rectangle hangs over the left and the top edge
        {"OutsideTheImage", eightBit, {1, 1, 0, 0, 0, 0, 0, 0}, -1, -1, 2, 2, {0, 0, 0, 0xAAAAAA}},
        {"FarOutside", eightBit, {1, 1, 0, 0, 0, 0, 0, 0}, 2000000000, -2000000000, 2, 2, {0, 0, 0, 0}},
        // a colours-used count larger than the table the block holds
        {"TableShorterThanCount", MakeInfo(2, 1, 8, 0, table, {}, 256), {1, 2, 0, 0}, 0, 0, 2, 1, {0xBBBBBB, 0}},
        // a truncated absolute run stops at the end of the data
        {"RunLengthCutShort", MakeInfo(2, 2, 8, 1, table), {0, 4, 1, 1, 1}, 0, 0, 2, 2, {0, 0, 0xBBBBBB, 0xBBBBBB}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Name);
        EXPECT_EQ(Decode(test.Info, test.Pixels, test.Sx, test.Sy, test.Sw, test.Sh, test.Sw, test.Sh),
                  test.Expected);
    }
}

// A one-row 24-bit image of the given colours.
std::vector<uint8_t> RowPixels(const std::vector<uint32_t>& colours)
{
    std::vector<uint8_t> pixels;
    for (uint32_t colour : colours) {
        pixels.push_back(uint8_t(colour));
        pixels.push_back(uint8_t(colour >> 8));
        pixels.push_back(uint8_t(colour >> 16));
    }
    while (pixels.size() % 4 != 0)
        pixels.push_back(0);
    return pixels;
}

TEST(DibDecode, ShrinkingAndsAndGrowingRepeatsNearest)
{
    struct Case {
        std::string Name;
        std::vector<uint32_t> Row;
        int Dw;
        std::vector<uint32_t> Expected;
    };
    std::vector<Case> cases{
        {"HalfAndsPairs", {0xF0F0F0, 0x3C3C3C, 0xFFFFFF, 0x0000FF}, 2, {0x303030, 0x0000FF}},
        // 3 to 2: source pixels 0 and 1 land on 0, pixel 2 alone on 1
        {"ThreeToTwo", {0xFF00FF, 0x0F0F0F, 0x123456}, 2, {0x0F000F, 0x123456}},
        {"AllToOne", {0xFFFF00, 0xF0FFF0, 0xFF0FFF}, 1, {0xF00F00}},
        // 2 to 5: destination d takes source floor(d * 2 / 5)
        {"TwoToFive", {0x111111, 0x222222}, 5, {0x111111, 0x111111, 0x111111, 0x222222, 0x222222}},
        {"SameSize", {0x010203, 0x040506}, 2, {0x010203, 0x040506}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Name);
        int width = int(test.Row.size());
        std::vector<uint8_t> info = MakeInfo(width, 1, 24, 0, {});
        EXPECT_EQ(Decode(info, RowPixels(test.Row), 0, 0, width, 1, test.Dw, 1), test.Expected);
    }

    // Vertically the same rules, independent of the horizontal ones: a 1 x 4
    // column shrunk to 2 while a 2-wide row is grown to 4.
    std::vector<uint8_t> column = MakeInfo(1, 4, 24, 0, {});
    // stored bottom-up: seen rows 0..3 are F0F0F0, 3C3C3C, FFFFFF, 0000FF
    std::vector<uint8_t> columnPixels{0xFF, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0, 0x3C, 0x3C, 0x3C, 0, 0xF0, 0xF0, 0xF0, 0};
    EXPECT_EQ(Decode(column, columnPixels, 0, 0, 1, 4, 3, 2),
              (std::vector<uint32_t>{0x303030, 0x303030, 0x303030, 0x0000FF, 0x0000FF, 0x0000FF}));
    // Growing 1 x 4 to 1 x 8 doubles every row in order.
    EXPECT_EQ(Decode(column, columnPixels, 0, 0, 1, 4, 1, 8),
              (std::vector<uint32_t>{0xF0F0F0, 0xF0F0F0, 0x3C3C3C, 0x3C3C3C, 0xFFFFFF, 0xFFFFFF, 0x0000FF,
                                     0x0000FF}));
}

TEST(DibDecode, ShrinkingATileSheetToFourPixels)
{
    // A 64 x 32 image of two 32-pixel cells, each one colour with a single
    // dark pixel inside: at an eighth of the size the dark pixel takes over
    // exactly the one destination pixel whose 8 x 8 block holds it.
    std::vector<uint8_t> info = MakeInfo(64, 32, 32, 0, {});
    std::vector<uint8_t> pixels(64 * 32 * 4, 0xFF);
    auto put = [&](int x, int seenY, uint32_t colour) {
        size_t at = (size_t(31 - seenY) * 64 + size_t(x)) * 4;
        pixels[at] = uint8_t(colour), pixels[at + 1] = uint8_t(colour >> 8), pixels[at + 2] = uint8_t(colour >> 16);
    };
    put(9, 17, 0x00FF00);
    put(40, 0, 0xFF0000);
    std::vector<uint32_t> out = Decode(info, pixels, 0, 0, 64, 32, 8, 4);
    ASSERT_EQ(out.size(), 32u);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) {
            uint32_t expected = 0xFFFFFF;
            if (x == 1 && y == 2)
                expected = 0x00FF00;
            if (x == 5 && y == 0)
                expected = 0xFF0000;
            EXPECT_EQ(out[size_t(y) * 8 + size_t(x)], expected) << x << "," << y;
        }
}

TEST(DibDecode, RefusesUnknownAndAbsurdFormats)
{
    std::vector<uint8_t> pixels(64, 0);
    auto withField = [](std::vector<uint8_t> info, size_t at, uint32_t value, bool sixteen = false) {
        if (sixteen)
            PutU16(info, at, value);
        else
            PutU32(info, at, value);
        return info;
    };
    std::vector<uint8_t> good = MakeInfo(2, 2, 24, 0, {});
    struct Case {
        std::string Name;
        std::vector<uint8_t> Info;
        int Dw, Dh;
    };
    std::vector<Case> cases{
        {"BitCountTwo", withField(good, 14, 2, true), 2, 2},
        {"BitCountZero", withField(good, 14, 0, true), 2, 2},
        {"JpegCompression", withField(good, 16, 4), 2, 2},
        {"RunLength8WithFourBits", MakeInfo(2, 2, 4, 1, std::vector<uint32_t>(16, 0)), 2, 2},
        {"RunLength4WithEightBits", MakeInfo(2, 2, 8, 2, std::vector<uint32_t>(256, 0)), 2, 2},
        {"TopDownRunLength", MakeInfo(2, -2, 8, 1, std::vector<uint32_t>(256, 0)), 2, 2},
        {"BitFieldsWith24Bits", MakeInfo(2, 2, 24, 3, {}, {0xFF0000, 0xFF00, 0xFF}), 2, 2},
        {"BitFieldsWithoutMasks", MakeInfo(2, 2, 16, 3, {}), 2, 2},
        {"ZeroWidth", withField(good, 4, 0), 2, 2},
        {"NegativeWidth", withField(good, 4, uint32_t(-2)), 2, 2},
        {"HugeWidth", withField(good, 4, 40000), 2, 2},
        {"ZeroHeight", withField(good, 8, 0), 2, 2},
        {"HugeHeight", withField(good, 8, 0x80000000u), 2, 2},
        {"HeaderTooShort", std::vector<uint8_t>(good.begin(), good.begin() + 39), 2, 2},
        {"HeaderSizeFieldLargerThanBlock", withField(good, 0, 124), 2, 2},
        {"HeaderSizeFieldTooSmall", withField(good, 0, 12), 2, 2},
        {"DestinationTooWide", good, 40000, 1},
        {"DestinationTooManyPixels", good, 32000, 32000},
        {"NegativeDestination", good, -2, 2},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Name);
        bool ok = true;
        std::vector<uint32_t> out = Decode(test.Info, pixels, 0, 0, 2, 2, test.Dw, test.Dh, &ok);
        EXPECT_FALSE(ok);
        EXPECT_TRUE(out.empty());
    }
    // A source rectangle of absurd size is refused too.
    bool ok = true;
    Decode(good, pixels, 0, 0, 100000, 2, 2, 2, &ok);
    EXPECT_FALSE(ok);
    // A block without any pixels at all is fine: everything reads black.
    std::vector<uint32_t> out;
    EXPECT_TRUE(DecodeDibStretched(good.data(), good.size(), nullptr, 0, 0, 0, 2, 2, 2, 2, out));
    EXPECT_EQ(out, std::vector<uint32_t>(4, 0));
}

TEST(DibDecode, LargerHeadersKeepTheirMasksInside)
{
    // A 124-byte header with bit fields: the masks live at offset 40 inside it.
    std::vector<uint8_t> info(124, 0);
    PutU32(info, 0, 124);
    PutU32(info, 4, 1);
    PutU32(info, 8, 1);
    PutU16(info, 12, 1);
    PutU16(info, 14, 16);
    PutU32(info, 16, 3);
    PutU32(info, 40, 0xF800);
    PutU32(info, 44, 0x07E0);
    PutU32(info, 48, 0x001F);
    std::vector<uint8_t> pixels{0x00, 0xF8, 0, 0};
    EXPECT_EQ(Decode(info, pixels, 0, 0, 1, 1, 1, 1), (std::vector<uint32_t>{0xFF0000}));
}

// Random headers and data: whatever comes in, the decoder answers within
// bounds and with the promised output size (run under the sanitizers).
TEST(DibDecode, RandomInputNeverReadsOutOfBounds)
{
    std::mt19937 random(20240611u);
    const int depths[] = {1, 4, 8, 16, 24, 32, 2, 0};
    for (int round = 0; round < 3000; ++round) {
        int bitCount = depths[random() % 8];
        uint32_t compression = random() % 5;
        int width = int(random() % 40) + 1;
        int height = int(random() % 40) - 10;
        std::vector<uint32_t> table(random() % 20);
        for (uint32_t& entry : table)
            entry = random() & 0xFFFFFF;
        std::vector<uint32_t> masks;
        if (compression == 3 && random() % 4 != 0)
            masks = {uint32_t(random()), uint32_t(random()), uint32_t(random())};
        std::vector<uint8_t> info = MakeInfo(width, height, bitCount, compression, table, masks,
                                             random() % 3 == 0 ? random() % 300 : 0);
        std::vector<uint8_t> pixels(random() % 600);
        for (uint8_t& byte : pixels)
            byte = uint8_t(random() % 4 == 0 ? random() % 4 : random());
        int sx = int(random() % 60) - 20, sy = int(random() % 60) - 20;
        int sw = int(random() % 50) + 1, sh = int(random() % 50) + 1;
        int dw = int(random() % 70), dh = int(random() % 70);
        std::vector<uint32_t> out;
        bool ok = DecodeDibStretched(info.data(), info.size(), pixels.data(), pixels.size(), sx, sy, sw, sh, dw, dh,
                                     out);
        if (ok) {
            ASSERT_EQ(out.size(), size_t(dw) * size_t(dh));
            for (uint32_t pixel : out)
                ASSERT_EQ(pixel & 0xFF000000u, 0u);
        } else {
            ASSERT_TRUE(out.empty());
        }
    }
}

}  // namespace
