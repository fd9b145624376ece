// The build's image writers, read back by the game's own reader and decoder
// (the bitmaps) and by the toolkit (the PNG icons): every pixel where it was
// drawn, at widths whose rows need padding, and PNG data longer than one
// stored block.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QString>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/dib_decode.h"
#include "platform/tile_file.h"
#include "tests/support/test_support.h"
#include "tools/image_writers.h"

namespace {

// Differs from its neighbours and from its mirror images, so that a row or
// a column out of place shows.
ImageColour ColourAt(int x, int y)
{
    // The sums are cut to their low 8 bits: at (7, 0) red is 7 * 37 + 1 = 260, stored as 4, beside
    // green 14 and blue 38.
    return {uint8_t(x * 37 + y * 11 + 1), uint8_t(y * 53 + x + 7), uint8_t(x * 5 + y * 90 + 3)};
}

uint32_t Packed(const ImageColour& colour)
{
    // The top byte stays zero, and the tests compare whole values, so a decoded pixel must have a
    // zero top byte too. ColourAt(0, 0) is 1, 7, 3 and packs to 0x010703.
    return uint32_t(colour.Red) << 16 | uint32_t(colour.Green) << 8 | colour.Blue;
}

uint8_t OpacityAt(int x, int y)
{
    // With no constant added, pixel (0, 0) has opacity 0, so the tests also require that a fully
    // transparent pixel keeps its colour.
    return uint8_t(x * 29 + y * 71);
}

// The file as the game reads a tile image, decoded at its own size, top row
// first.
std::vector<uint32_t> ReadBack(const std::string& path, int width, int height, int bitCount)
{
    Dib dib;
    if (!LoadDibFile(path, dib)) {
        // An ASSERT cannot be used in a function that returns a value. The failure is recorded
        // here, and the empty result then stops the caller at its size check, before it indexes
        // any pixel.
        ADD_FAILURE() << path << " does not load";
        return {};
    }
    const DibHeader header = ReadHeaderFields(dib);
    EXPECT_EQ(header.Width, width);
    EXPECT_EQ(header.Height, height);
    EXPECT_EQ(header.BitCount, bitCount);
    const size_t offset = PixelOffset(dib);
    std::vector<uint32_t> pixels;
    // Width and height are passed twice, as source and as target, so nothing is scaled and
    // pixels[y * width + x] is one pixel of the file.
    EXPECT_TRUE(DecodeDibStretched(dib.Block.data(), offset, dib.Block.data() + offset, dib.Block.size() - offset, 0,
                                   0, width, height, width, height, pixels));
    return pixels;
}

// Row by row from the top, the same order in which the tests fill their opacity and index lists;
// the writers need these to match pixel for pixel.
std::vector<ImageColour> Drawing(int width, int height)
{
    std::vector<ImageColour> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.push_back(ColourAt(x, y));
    return pixels;
}

class ImageWriters : public testing::Test {
protected:
    void SetUp() override { Folder = MakeProgramFolder(); }
    std::string Folder;
};

TEST_F(ImageWriters, IndexedBitmapsReadBackAsDrawn)
{
    struct Case {
        int BitCount, Width, Height;
    };
    // Bitmap rows are padded to four bytes. Nine pixels at 4 bits take 5 bytes and are padded to
    // 8, with half of the fifth byte unused; six pixels at 8 bits take 6 and are also padded to 8.
    for (const Case& test : {Case{4, 1, 2}, Case{4, 3, 3}, Case{4, 9, 2}, Case{8, 1, 3}, Case{8, 5, 2},
                             Case{8, 6, 4}}) {
        SCOPED_TRACE(std::to_string(test.BitCount) + " bits, " + std::to_string(test.Width) + " x " +
                     std::to_string(test.Height));
        const int entries = 1 << test.BitCount;
        std::vector<ImageColour> table;
        for (int i = 0; i < entries; ++i)
            table.push_back(ColourAt(i, i / 7));
        std::vector<uint8_t> indices;
        // The remainder keeps each index inside the table: the last pixel of the 9 x 2 case gives
        // 24 + 5 + 1 = 30, which becomes 14 of 16.
        for (int y = 0; y < test.Height; ++y)
            for (int x = 0; x < test.Width; ++x)
                indices.push_back(uint8_t((x * 3 + y * 5 + 1) % entries));
        const std::string path = Folder + "/indexed.bmp";
        // The colour table takes four bytes an entry, 64 at 4 bits and 1024 at 8. Bitmaps without
        // a table pass 0 here.
        ASSERT_TRUE(WriteBmpFile(path, EncodeIndexedDib(test.Width, test.Height, test.BitCount, table, indices),
                                 uint32_t(entries * 4)));
        const std::vector<uint32_t> pixels = ReadBack(path, test.Width, test.Height, test.BitCount);
        ASSERT_EQ(pixels.size(), indices.size());
        for (size_t i = 0; i < pixels.size(); ++i)
            EXPECT_EQ(pixels[i], Packed(table[indices[i]])) << "pixel " << i;
    }
}

TEST_F(ImageWriters, TrueColourAndIconBitmapsReadBackAsDrawn)
{
    // At three bytes a pixel these widths need 1, 2, 3 and 1 bytes of padding, so every possible
    // amount is covered.
    for (int width : {1, 2, 3, 5}) {
        SCOPED_TRACE(width);
        const int height = 3;
        const std::string path = Folder + "/true-colour.bmp";
        ASSERT_TRUE(WriteBmpFile(path, EncodeTrueColourDib(width, height, Drawing(width, height)), 0));
        const std::vector<uint32_t> pixels = ReadBack(path, width, height, 24);
        ASSERT_EQ(pixels.size(), size_t(width * height));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                EXPECT_EQ(pixels[size_t(y * width + x)], Packed(ColourAt(x, y))) << x << "," << y;
    }

    // An icon image: its colours decode as drawn, and the byte the decoder
    // leaves aside is each pixel's opacity, rows bottom up as the colours.
    const int size = 5;
    std::vector<uint8_t> opacity;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            opacity.push_back(OpacityAt(x, y));
    const std::vector<uint8_t> icon = EncodeIconDib(size, Drawing(size, size), opacity);
    const std::string path = Folder + "/icon.bmp";
    ASSERT_TRUE(WriteBmpFile(path, icon, 0));
    const std::vector<uint32_t> pixels = ReadBack(path, size, size, 32);
    ASSERT_EQ(pixels.size(), size_t(size * size));
    // A 40-byte header and 25 pixels of four bytes make 140, which keeps the raw indexing below in
    // range.
    ASSERT_EQ(icon.size(), 40u + size_t(size * size) * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            EXPECT_EQ(pixels[size_t(y * size + x)], Packed(ColourAt(x, y))) << x << "," << y;
            // Opacity is the fourth byte of a pixel. The top left one is at 40 + 20 * 4 + 3 = 123,
            // since the top row is stored last.
            EXPECT_EQ(icon[40 + size_t((size - 1 - y) * size + x) * 4 + 3], OpacityAt(x, y)) << x << "," << y;
        }
}

TEST_F(ImageWriters, PngIconsLoadInTheToolkitAsDrawn)
{
    // 150 pixels square is more than one stored deflate block (65535 bytes).
    for (int size : {1, 16, 150}) {
        SCOPED_TRACE(size);
        std::vector<uint8_t> opacity;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                opacity.push_back(OpacityAt(x, y));
        const std::string path = Folder + "/icon-" + std::to_string(size) + ".png";
        ASSERT_TRUE(WritePngFile(path, size, Drawing(size, size), opacity));
        QImage image(QString::fromStdString(path), "PNG");
        ASSERT_FALSE(image.isNull());
        ASSERT_EQ(image.width(), size);
        ASSERT_EQ(image.height(), size);
        // This format does not multiply colours by opacity, so they can be compared exactly even
        // where opacity is 0.
        image = image.convertToFormat(QImage::Format_ARGB32);
        // Counting gives one failure for a bad image instead of up to 22500.
        int wrong = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const ImageColour colour = ColourAt(x, y);
                const QRgb pixel = image.pixel(x, y);
                if (qRed(pixel) != colour.Red || qGreen(pixel) != colour.Green || qBlue(pixel) != colour.Blue ||
                    qAlpha(pixel) != OpacityAt(x, y))
                    ++wrong;
            }
        EXPECT_EQ(wrong, 0);
    }
}

TEST_F(ImageWriters, AFileThatCannotBeWrittenIsReported)
{
    // The subfolder is never created, so neither file can be opened, and both writers must return
    // false.
    const std::string path = Folder + "/no-such-folder/image";
    EXPECT_FALSE(WriteBmpFile(path + ".bmp", EncodeTrueColourDib(1, 1, Drawing(1, 1)), 0));
    EXPECT_FALSE(WritePngFile(path + ".png", 1, Drawing(1, 1), {255}));
}

}  // namespace
