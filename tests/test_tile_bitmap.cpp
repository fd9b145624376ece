// Tile images against the real program offscreen: BMP files of every header
// and pixel format, the layouts told by size, the Animated32 conversion,
// broken and absurd files, the scaling rules, the icons, changing the tile
// set and changing the cell size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/game_flow.h"
#include "engine/game_state.h"
#include "platform/dib_decode.h"
#include "platform/platform.h"
#include "platform/test_hooks.h"
#include "resources/resources.h"
#include "tests/support/test_support.h"
#include "tests/support/window_test_support.h"
#include "window/board_view.h"
#include "window/shell.h"
#include "window/tile_bitmap.h"
#include "window/presenter.h"

namespace {

// ---------------------------------------------------------------------------
// Writing BMP files

void Put16(std::vector<uint8_t>& out, uint32_t v)
{
    // The low byte goes first, as BMP fields are little-endian: 0x0028 is stored as 28 00. Bits
    // above the sixteenth are dropped, so a negative value cast to uint32_t keeps its two's
    // complement form.
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

// Four bytes, lowest first, appended at the end; Set32 writes the same order over bytes that
// already exist.
void Put32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(v >> (8 * i)));
}

// Overwrites four bytes in place and never grows the vector, so at + 3 must lie inside it.
// BrokenCases uses it to spoil one header field of an otherwise whole file.
void Set32(std::vector<uint8_t>& out, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out[at + size_t(i)] = uint8_t(v >> (8 * i));
}

// Describes one image to write. The defaults give a 192 x 64 bottom-up true-colour file, that is
// six by two cells of 32 pixels, the Plain layout, so a test sets just the fields it is about.
struct BmpFormat {
    int Width = 192;
    int Height = 64;  // negative: top-down
    int BitCount = 24;
    uint32_t Compression = 0;
    // With 12, BuildBmp writes 16-bit sizes and no compression, colour count or masks, so those
    // fields of the format don't reach the file.
    int HeaderSize = 40;  // 12, 40 or 124
    bool FileHeader = true;
    // When empty, nothing is written to the header and EncodePixels packs 16-bit pixels as 5-5-5
    // and 32-bit pixels as 8-8-8.
    std::vector<uint32_t> Masks;  // red, green, blue for bit fields
    // Entries are 0xRRGGBB; BuildBmp writes them blue first. A true-colour format may have entries
    // too, and they still take up room between header and pixels.
    std::vector<uint32_t> Palette;
    uint32_t ColoursUsed = 0;
    // The zero is written as it is just for uncompressed images. For the other compressions
    // BuildBmp puts in the real size of the encoded pixels.
    uint32_t SizeImage = 0;  // 0: leave it to the reader
};

// The colour of pixel (x, y) as seen; for indexed images a palette index.
using PixelSource = std::function<uint32_t(int x, int y)>;

// Moves each 8-bit channel into the place its mask gives, keeping the channel's top bits. Red
// 0xFF0000 with mask 0x7C00 finds shift 10 and 5 bits, so 255 >> 3 = 31 lands as 0x7C00. A mask
// must be non-zero, one unbroken run of at most 8 bits, and leave bit 31 clear, or the two
// searches below don't end properly.
uint32_t PackChannels(uint32_t colour, const std::vector<uint32_t>& masks)
{
    uint32_t packed = 0;
    const uint32_t channels[3] = {(colour >> 16) & 255, (colour >> 8) & 255, colour & 255};
    for (int c = 0; c < 3; ++c) {
        uint32_t mask = masks[size_t(c)];
        int shift = 0, bits = 0;
        // Skips the zero bits under the mask; the loop after it counts the ones, which gives the
        // channel's width.
        while (((mask >> shift) & 1) == 0)
            ++shift;
        while ((mask >> (shift + bits)) & 1)
            ++bits;
        packed |= (channels[c] >> (8 - bits)) << shift;
    }
    return packed;
}

// Turns the picture into stored rows. The source is asked with y counted from the top as seen, and
// this function alone turns the rows round for bottom-up files, so callers needn't care about the
// sign of Height.
std::vector<uint8_t> EncodePixels(const BmpFormat& format, const PixelSource& pixel)
{
    const int rows = std::abs(format.Height);
    std::vector<uint8_t> out;
    std::vector<uint32_t> masks = format.Masks;
    if (masks.empty())
        masks = format.BitCount == 16 ? std::vector<uint32_t>{0x7C00, 0x03E0, 0x001F}
                                    : std::vector<uint32_t>{0xFF0000, 0x00FF00, 0x0000FF};
    for (int stored = 0; stored < rows; ++stored) {
        // With 64 rows and a positive height, stored row 0 is y = 63 and the last stored row is y
        // = 0. That is why a file cut short loses the top of the picture.
        const int y = format.Height < 0 ? stored : rows - 1 - stored;
        if (format.Compression == 1 || format.Compression == 2) {
            // runs of equal indices, then end of line
            for (int x = 0; x < format.Width;) {
                // A run stops at the row's end, at a change of index, or at 255 because its length
                // is one byte. A row of six 32-pixel cells whose neighbours differ gives six runs,
                // 12 bytes.
                uint32_t index = pixel(x, y);
                int run = 1;
                while (x + run < format.Width && run < 255 && pixel(x + run, y) == index)
                    ++run;
                out.push_back(uint8_t(run));
                // A 4-bit run holds two indices that alternate along it, so the same index goes
                // into both halves: index 3 becomes 0x33.
                out.push_back(uint8_t(format.Compression == 2 ? (index << 4) | index : index));
                x += run;
            }
            // Two zero bytes are the end-of-line code. They bring a row of six runs to 14 bytes, a
            // figure the cuts in BrokenCases depend on.
            out.push_back(0);
            out.push_back(0);
            continue;
        }
        // Rows are padded to a multiple of four bytes: 193 pixels of 24 bits need 579 bytes and
        // take 580. The zero fill also lets the 1-bit and 4-bit cases build their bytes with |=.
        std::vector<uint8_t> row(size_t((format.BitCount * format.Width + 31) / 32 * 4), 0);
        for (int x = 0; x < format.Width; ++x) {
            uint32_t value = pixel(x, y);
            switch (format.BitCount) {
            case 1:
                // The leftmost pixel is the top bit of its byte: x = 0 shifts by 7, x = 7 by 0.
                row[size_t(x / 8)] |= uint8_t(value << (7 - x % 8));
                break;
            case 4:
                // The even pixel takes the high half of the byte, the odd one the low half.
                row[size_t(x / 2)] |= uint8_t(x % 2 == 0 ? value << 4 : value);
                break;
            case 8:
                row[size_t(x)] = uint8_t(value);
                break;
            case 16: {
                uint32_t packed = PackChannels(value, masks);
                row[size_t(x) * 2] = uint8_t(packed);
                row[size_t(x) * 2 + 1] = uint8_t(packed >> 8);
                break;
            }
            case 24:
                // Stored blue, green, red, which is the 0xRRGGBB value with its low byte first.
                row[size_t(x) * 3] = uint8_t(value);
                row[size_t(x) * 3 + 1] = uint8_t(value >> 8);
                row[size_t(x) * 3 + 2] = uint8_t(value >> 16);
                break;
            // Taken for 32 bits, the one remaining depth in use. Bits that no mask covers stay
            // zero.
            default: {
                uint32_t packed = PackChannels(value, masks);
                for (int i = 0; i < 4; ++i)
                    row[size_t(x) * 4 + size_t(i)] = uint8_t(packed >> (8 * i));
            }
            }
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    if (format.Compression == 1 || format.Compression == 2) {
        // Zero and one form the end-of-image code that closes run-length data; it comes once,
        // after the last row's end of line.
        out.push_back(0);
        out.push_back(1);
    }
    return out;
}

// Encodes the pixels first, because their size goes into the headers, then joins file header, info
// header, colour table and pixels in that order. Nothing is checked for sense, so a caller can
// describe an image no reader should take, such as 193 x 64.
std::vector<uint8_t> BuildBmp(const BmpFormat& format, const PixelSource& pixel)
{
    std::vector<uint8_t> pixels = EncodePixels(format, pixel);
    std::vector<uint8_t> header;
    if (format.HeaderSize == 12) {
        Put32(header, 12);
        Put16(header, uint32_t(format.Width));
        Put16(header, uint32_t(format.Height));
        Put16(header, 1);
        Put16(header, uint32_t(format.BitCount));
    } else {
        Put32(header, uint32_t(format.HeaderSize));
        Put32(header, uint32_t(format.Width));
        // A negative height goes out in two's complement, -64 as 0xFFFFFFC0, which is how a BMP
        // marks its rows as stored from the top down.
        Put32(header, uint32_t(format.Height));
        Put16(header, 1);
        Put16(header, uint32_t(format.BitCount));
        Put32(header, format.Compression);
        Put32(header, format.SizeImage != 0 || format.Compression == 0 ? format.SizeImage : uint32_t(pixels.size()));
        Put32(header, 2835);
        Put32(header, 2835);
        Put32(header, format.ColoursUsed);
        Put32(header, 0);
        // the masks: after a 40-byte header, or inside a larger one
        for (uint32_t mask : format.Masks)
            Put32(header, mask);
        // The masks already sit at bytes 40 to 51, where a 124-byte header has its mask fields, so
        // only the rest is filled up with zeros. In a 40-byte header the same bytes follow the
        // header instead.
        if (format.HeaderSize > 40)
            header.resize(size_t(format.HeaderSize), 0);
    }
    std::vector<uint8_t> table;
    size_t entries = format.Palette.size();
    // The 12-byte header has no colour count, so a reader takes the full table for the depth, 256
    // entries at 8 bits. Writing only the six given would put the pixels where the reader still
    // expects colours; the missing ones are written as black.
    if (format.HeaderSize == 12 && format.BitCount <= 8)
        entries = size_t(1) << format.BitCount;
    for (size_t i = 0; i < entries; ++i) {
        uint32_t colour = i < format.Palette.size() ? format.Palette[i] : 0;
        table.push_back(uint8_t(colour));
        table.push_back(uint8_t(colour >> 8));
        table.push_back(uint8_t(colour >> 16));
        // Table entries are three bytes after a 12-byte header and four, the last unused, after
        // the larger ones.
        if (format.HeaderSize != 12)
            table.push_back(0);
    }
    std::vector<uint8_t> file;
    if (format.FileHeader) {
        file = {'B', 'M'};
        // The whole file's size, counting the 14 bytes of this header itself.
        Put32(file, uint32_t(14 + header.size() + table.size() + pixels.size()));
        Put32(file, 0);
        // Where the pixels start, counted from the start of the file. With a 40-byte header and
        // six colours this is 14 + 40 + 24 = 78, the pixelStart of BrokenCases.
        Put32(file, uint32_t(14 + header.size() + table.size()));
    }
    file.insert(file.end(), header.begin(), header.end());
    file.insert(file.end(), table.begin(), table.end());
    file.insert(file.end(), pixels.begin(), pixels.end());
    return file;
}

// Writes into the current directory, replacing a file of the same name, and returns the full path.
// If the file can't be opened, the expectation fails but the path is still returned and the test
// goes on.
std::string WriteFile(const std::string& name, const std::vector<uint8_t>& bytes)
{
    std::string path = CurrentDirectoryPath() + "/" + name;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    EXPECT_NE(file, nullptr);
    if (file != nullptr) {
        // Without bytes the file is still created, with length zero, which the "Empty" case needs.
        if (!bytes.empty())
            std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
    return path;
}

// Six colours that every pixel format holds exactly.
const std::vector<uint32_t> SixColours{0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0x00FFFF, 0xFF00FF};

// Cell (c, r) of a Plain image in one colour: row 1 shifted against row 0 so
// that a flipped image shows.
uint32_t PlainCellIndex(int c, int r, size_t colours)
{
    // With six colours cell (4, 1) gets (4 + 3) % 6 = 1, with two colours (4 + 1) % 2 = 1. For
    // both counts in use, a cell and the one below it differ.
    return uint32_t((size_t(c) + size_t(r) * (colours == 2 ? 1 : 3)) % colours);
}

// A pattern of one colour per square cell of the given edge: cell (column,
// row) gets a colour of its own.
uint32_t CellColour(int column, int row)
{
    // Column 7, row 1 gives 0x0F5480. Columns up to 21 and rows up to 17 fit their bytes, which
    // covers the images here; beyond that the channels would run into each other. Blue is fixed,
    // so no cell is black and a cell left undrawn shows.
    return (uint32_t(row * 15) << 16) | (uint32_t(column * 12) << 8) | 0x80;
}

// The height may be negative for a top-down file: EncodePixels still counts y from 0 at the top.
// The edge only sets the pattern and has no part in the layout the loader finds.
std::vector<uint8_t> CellPatternBmp(int width, int height, int edge)
{
    BmpFormat format;
    format.Width = width;
    format.Height = height;
    return BuildBmp(format, [edge](int x, int y) { return CellColour(x / edge, y / edge); });
}

// Compares the loaded image with the resource byte for byte. A file that merely looks the same as
// the built-in tiles counts as not built in. The size is compared first so that memcmp stays
// within both blocks.
bool BuiltInLoaded()
{
    BitmapResource builtIn = FindBitmapResource(BuiltInTilesBitmap);
    return TileDib.Block.size() == builtIn.Size &&
           std::memcmp(TileDib.Block.data(), builtIn.Data, builtIn.Size) == 0;
}

// The colour of the TileBitmap at the centre of cell (column, row).
Colour TileCentre(int column, int row)
{
    // The position follows the current Game.CellSize, so a test that sets the size by hand must
    // load or call ScaleTiles before it reads. At 32 pixels, cell (1, 0) is read at (48, 16).
    const int size = Game.CellSize;
    return SurfacePixel(TileBitmap, column * size + size / 2, row * size + size / 2);
}

// The tests work on the program's global state: Game, TileBitmap, the file dialog record, the menu
// ticks. It is put back both before and after each test, so that an ASSERT which leaves a test
// halfway, with a changed cell size for instance, can't disturb the next one.
class TileBitmapTest : public testing::Test {
protected:
    // The program is started once for the suite, not for each test.
    static void SetUpTestSuite() { StartProgramForTest(); }
    void SetUp() override { RestoreDefaults(); }
    void TearDown() override { RestoreDefaults(); }

    // Built-in tiles, 32-pixel cells, a 16 x 12 sheet, five kinds.
    static void RestoreDefaults()
    {
        // Comes first because the width of the TileBitmap follows AnimMaxNo: the tiles applied
        // below must be drawn into the surface made here.
        if (AnimMaxNo != 20) {
            AnimMaxNo = 20;
            CreateTileBitmap();
        }
        // With no file name, ApplyTileBitmap goes back to the built-in tiles. After a Michi set
        // this also brings the kind limit down to 5 again.
        FileDialogRecord.FileName.clear();
        ApplyTileBitmap();
        // Before the sheet size is set, because changing the cell size converts the number of
        // columns and rows as well.
        if (Game.CellSize != 32)
            SetCellSize(32);
        SetSheetSize(16, 12);
        // If the call above hasn't brought the sheet to 16 x 12, the fields are set by hand and
        // the window is resized to match: 16 * 32 = 512 by 12 * 32 = 384.
        if (Game.SheetSizeX != 16 || Game.SheetSizeY != 12) {
            Game.SheetSizeX = 16;
            Game.SheetSizeY = 12;
            ResizeToSheet(512, 384);
        }
        // The three ticks are set together with CellNo, so that the menu and the number of kinds
        // agree.
        SetOptionTick(CmdKinds3, false);
        SetOptionTick(CmdKinds4, false);
        SetOptionTick(CmdKinds5, true);
        Game.CellNo = 5;
        // The new game comes after tiles, sizes and kinds are settled, since the board is dealt
        // from them; the events are then worked off so that no repaint is left over for the test.
        ShowHappenings(StartGame(0));
        ProcessPendingEvents();
    }
};

// ---------------------------------------------------------------------------
// Reading

struct FormatCase {
    // Shown through SCOPED_TRACE when an expectation in the loop fails.
    std::string Name;
    BmpFormat Format;
};

// Builds the list of readable formats: all the same 192 x 64 picture, differing in depth,
// compression, header size, masks and whether the 14-byte file header is there.
std::vector<FormatCase> FormatCases()
{
    auto format = [](int bitCount, uint32_t compression, int headerSize, bool fileHeader,
                   std::vector<uint32_t> masks = {}) {
        BmpFormat s;
        s.BitCount = bitCount;
        s.Compression = compression;
        s.HeaderSize = headerSize;
        s.FileHeader = fileHeader;
        s.Masks = masks;
        // Indexed formats get a table of two or six colours, and ColoursUsed says so; the reader
        // must respect the count rather than expect 16 or 256 entries. For the 12-byte header
        // BuildBmp fills the table up instead.
        if (bitCount <= 8) {
            s.Palette = bitCount == 1 ? std::vector<uint32_t>{0xFF0000, 0x0000FF} : SixColours;
            s.ColoursUsed = uint32_t(s.Palette.size());
        }
        return s;
    };
    // Without a file header there is no stored pixel offset, so the reader has to work it out from
    // header, masks and table. The swapped 32-bit masks put red in the lowest byte, which shows a
    // reader that ignores masks.
    std::vector<FormatCase> cases{
        {"OneBit", format(1, 0, 40, true)},
        {"FourBit", format(4, 0, 40, true)},
        {"EightBit", format(8, 0, 40, true)},
        {"SixteenBit555", format(16, 0, 40, true)},
        {"TwentyFourBit", format(24, 0, 40, true)},
        {"ThirtyTwoBit", format(32, 0, 40, true)},
        {"RunLength8", format(8, 1, 40, true)},
        {"RunLength4", format(4, 2, 40, true)},
        {"BitFields16", format(16, 3, 40, true, {0xF800, 0x07E0, 0x001F})},
        {"BitFields32Swapped", format(32, 3, 40, true, {0x000000FF, 0x0000FF00, 0x00FF0000})},
        {"NoFileHeader8", format(8, 0, 40, false)},
        {"NoFileHeaderBitFields", format(16, 3, 40, false, {0xF800, 0x07E0, 0x001F})},
        {"CoreHeader8", format(8, 0, 12, true)},
        {"CoreHeader24NoFileHeader", format(24, 0, 12, false)},
        {"Header124EightBit", format(8, 0, 124, true)},
        {"Header124BitFields", format(16, 3, 124, true, {0xF800, 0x07E0, 0x001F})},
        {"Header124NoFileHeader", format(8, 0, 124, false)},
    };
    // A true-colour image may carry a table for palette devices; the pixels
    // follow it.
    FormatCase withTable{"TwentyFourBitWithTable", format(24, 0, 40, false)};
    // Three entries take 12 bytes, exactly four 24-bit pixels, so a reader that skipped only the
    // header would show the picture shifted by four pixels and the corner checks would fail. The
    // pixels start at 40 + 12 = 52.
    withTable.Format.Palette = {0x123456, 0x654321, 0xABCDEF};
    withTable.Format.ColoursUsed = 3;
    cases.push_back(withTable);
    // Masks and table both stand before the pixels here: 40 + 12 + 8 = 60 bytes.
    FormatCase fieldsWithTable{"BitFieldsWithTableNoFileHeader", format(16, 3, 40, false, {0xF800, 0x07E0, 0x001F})};
    fieldsWithTable.Format.Palette = {0x123456, 0x654321};
    fieldsWithTable.Format.ColoursUsed = 2;
    cases.push_back(fieldsWithTable);
    return cases;
}

// Loads each format and compares the tiles drawn with the colours put in. The cell size is 32
// here, so the image isn't scaled and the edge pixels of a cell can be checked exactly.
TEST_F(TileBitmapTest, EveryHeaderAndPixelFormatLoads)
{
    for (const FormatCase& test : FormatCases()) {
        SCOPED_TRACE(test.Name);
        const BmpFormat& format = test.Format;
        const bool indexed = format.BitCount <= 8;
        const size_t colours = indexed ? format.Palette.size() : SixColours.size();
        std::string path = WriteFile("format.bmp", BuildBmp(format, [&](int x, int y) {
                                         uint32_t index = PlainCellIndex(x / 32, y / 32, colours);
                                         // Indexed formats store the index itself, the others the
                                         // colour it stands for.
                                         return indexed ? index : SixColours[index];
                                     }));
        ASSERT_TRUE(LoadTileBitmap(path));
        EXPECT_EQ(Game.TileSetType, PlainTiles);
        // Needed because LoadTileBitmap also returns true when it falls back to the built-in
        // tiles, which are Plain as well.
        EXPECT_FALSE(BuiltInLoaded());
        // Whatever header the file had, 12 or 124 bytes or no file header, the image in memory is
        // expected to have a 40-byte one.
        EXPECT_EQ(ReadHeaderFields(TileDib).HeaderSize, 40u);
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 6; ++c) {
                uint32_t index = PlainCellIndex(c, r, colours);
                Colour expected = indexed ? format.Palette[index] : SixColours[index];
                EXPECT_EQ(TileCentre(c, r), expected) << "cell " << c << "," << r;
                // corners too: rows and columns are not shifted
                EXPECT_EQ(SurfacePixel(TileBitmap, c * 32, r * 32), expected);
                EXPECT_EQ(SurfacePixel(TileBitmap, c * 32 + 31, r * 32 + 31), expected);
            }
    }
}

// ---------------------------------------------------------------------------
// Layouts

TEST_F(TileBitmapTest, TheImageSizeDecidesTheLayout)
{
    // One image size and what loading it should leave behind. Where Loads is false, the other
    // values describe the built-in tiles that take its place.
    struct Case {
        int Width, Height;
        bool Loads;
        int TileSet;
        int MaxKinds;
        // Zero means the frame count isn't checked.
        int Frames;
    };
    // The height tells the two Animated forms apart: 384 is 16 rows of 24 pixels, 352 is 11 rows
    // of 32. The width must then be a whole number of frames, from one to AnimMaxNo: 480 / 24 = 20
    // passes, 504 / 24 = 21 doesn't. Sizes next to a good one, and good sizes stored top-down, are
    // turned down.
    const Case cases[] = {
        {192, 64, true, PlainTiles, 5, 0},
        {193, 64, false, PlainTiles, 5, 0},
        {192, 65, false, PlainTiles, 5, 0},
        {192, -64, false, PlainTiles, 5, 0},  // top-down
        {256, 128, true, MichiTiles, 15, 0},
        {256, -128, false, PlainTiles, 5, 0},
        {480, 384, true, AnimatedTiles, 5, 20},
        {24, 384, true, AnimatedTiles, 5, 1},
        {504, 384, false, PlainTiles, 5, 0},  // 21 frames
        {490, 384, false, PlainTiles, 5, 0},  // not whole frames
        {480, -384, false, PlainTiles, 5, 0},
        {640, 352, true, AnimatedTiles, 5, 20},
        {672, 352, false, PlainTiles, 5, 0},  // 21 frames of 32
        {480, 352, true, AnimatedTiles, 5, 15},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::to_string(test.Width) + "x" + std::to_string(test.Height));
        // Cleared so that a count left by the case before can't pass for this one's; CellNo goes
        // back to 5 because a Michi case leaves it at 15.
        AnimFrameCount = 0;
        Game.CellNo = 5;
        std::string path = WriteFile("layout.bmp", CellPatternBmp(test.Width, test.Height, 32));
        ASSERT_TRUE(LoadTileBitmap(path));
        EXPECT_EQ(BuiltInLoaded(), !test.Loads);
        EXPECT_EQ(Game.TileSetType, test.TileSet);
        EXPECT_EQ(Game.MaxKinds, test.MaxKinds);
        // Michi sets CellNo to its 15 masks by itself; the other layouts keep the 5 set above.
        EXPECT_EQ(Game.CellNo, test.MaxKinds == 15 ? 15 : 5);
        if (test.Frames != 0) {
            EXPECT_EQ(AnimFrameCount, test.Frames);
        }
    }
    // The frame limit follows AnimMaxNo.
    AnimMaxNo = 21;
    // The width turned down above is accepted once 21 frames are allowed. The TileBitmap isn't
    // made anew for the higher limit, so only the count is checked here and no pixels.
    std::string path = WriteFile("layout.bmp", CellPatternBmp(504, 384, 24));
    ASSERT_TRUE(LoadTileBitmap(path));
    EXPECT_FALSE(BuiltInLoaded());
    EXPECT_EQ(AnimFrameCount, 21);
    // Back to the value the surface was made for; RestoreDefaults makes a new one only when it
    // finds another number here.
    AnimMaxNo = 20;
}

TEST_F(TileBitmapTest, PlainAndMichiImagesLandCellForCellWithTheirIcons)
{
    // Plain: the icons are row 0's kinds, 20 pixels each.
    ASSERT_TRUE(LoadTileBitmap(WriteFile("plain.bmp", CellPatternBmp(192, 64, 32))));
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 6; ++c)
            EXPECT_EQ(TileCentre(c, r), CellColour(c, r));
    // The icons lie in a row at y = 512, below 16 tile rows of 32 pixels. Each is read at its
    // centre: kind 3 at x = 20 * 2 + 10 = 50, y = 522.
    for (int kind = 1; kind <= 5; ++kind)
        EXPECT_EQ(SurfacePixel(TileBitmap, 20 * (kind - 1) + 10, 522), CellColour(kind, 0)) << kind;

    // Michi: 8 x 4 cells; the one icon is the crossing, mask 15 (column 7, row 1).
    ASSERT_TRUE(LoadTileBitmap(WriteFile("michi.bmp", CellPatternBmp(256, 128, 32))));
    ASSERT_EQ(Game.TileSetType, MichiTiles);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 8; ++c)
            EXPECT_EQ(TileCentre(c, r), CellColour(c, r));
    EXPECT_EQ(SurfacePixel(TileBitmap, 10, 522), CellColour(7, 1));

    // At a quarter of the size every cell still shows its own colour.
    Game.CellSize = 8;
    // Setting CellSize by hand and calling ScaleTiles redraws the tiles alone, without the change
    // of sheet and window that SetCellSize makes. As each cell has a single colour, ANDing its
    // pixels together must give that same colour.
    ScaleTiles();
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 8; ++c)
            EXPECT_EQ(TileCentre(c, r), CellColour(c, r));
    // The tiles themselves stay drawn for 8 pixels; the next load draws them again.
    Game.CellSize = 32;
}

TEST_F(TileBitmapTest, AnimatedImagesTakeTheirFramesAndThe32PixelOnesAreConverted)
{
    // 24-pixel frames: the layout is taken as it is, grown to 32 pixels.
    ASSERT_TRUE(LoadTileBitmap(WriteFile("animated.bmp", CellPatternBmp(480, 384, 24))));
    ASSERT_EQ(Game.TileSetType, AnimatedTiles);
    for (int r = 0; r < 16; ++r)
        for (int f = 0; f < 20; f += 19)
            EXPECT_EQ(TileCentre(f, r), CellColour(f, r));
    // The icon comes from the first frame of a kind's second row: kind 2 from row 5.
    for (int kind = 1; kind <= 5; ++kind)
        EXPECT_EQ(SurfacePixel(TileBitmap, 20 * (kind - 1) + 10, 522), CellColour(0, 3 * kind - 1));

    // 32-pixel frames, two rows per kind, rearranged into three rows per
    // kind; the still image is the first selection frame.
    ASSERT_TRUE(LoadTileBitmap(WriteFile("animated32.bmp", CellPatternBmp(640, 352, 32))));
    ASSERT_EQ(Game.TileSetType, AnimatedTiles);
    ASSERT_EQ(AnimFrameCount, 20);
    // The conversion must hold both for the size the frames were drawn at and when they are
    // shrunk.
    for (int size : {32, 16}) {
        SCOPED_TRACE(size);
        Game.CellSize = size;
        ScaleTiles();
        EXPECT_EQ(TileCentre(0, 0), CellColour(0, 0));
        for (int kind = 1; kind <= 5; ++kind) {
            // The three tile rows of a kind come from two image rows. For kind 2, tile rows 4, 5
            // and 6 show image rows 3, 3 and 4: the still image repeats frame 0 of row 3.
            EXPECT_EQ(TileCentre(0, 3 * kind - 2), CellColour(0, 2 * kind - 1)) << kind;
            // The first frame, one in the middle and the last one allowed, enough to show frames
            // taken in the wrong order or cut off.
            for (int f : {0, 7, 19}) {
                EXPECT_EQ(TileCentre(f, 3 * kind - 1), CellColour(f, 2 * kind - 1)) << kind << " " << f;
                EXPECT_EQ(TileCentre(f, 3 * kind), CellColour(f, 2 * kind)) << kind << " " << f;
            }
        }
    }
    Game.CellSize = 32;
    // Read after the tiles were last scaled to 16 pixels: the icons keep their size and place
    // whatever the cell size.
    for (int kind = 1; kind <= 5; ++kind)
        EXPECT_EQ(SurfacePixel(TileBitmap, 20 * (kind - 1) + 10, 522), CellColour(0, 2 * kind - 1));
}

// ---------------------------------------------------------------------------
// Broken and absurd files

struct BrokenCase {
    // A name for the trace, the complete contents of the file and what loading it should give. The
    // two row flags count only when Loads is true.
    std::string Name;
    std::vector<uint8_t> Bytes;
    bool Loads;            // false: the built-in tiles replace it
    bool TopRowsPresent;   // for a loaded file: row 0 of cells has its colours
    bool BottomRowsPresent;
};

// Starts from one whole 8-bit file and damages it in a single respect each time, by cutting it or
// by changing one header field. A fallback can then be put down to that one change.
std::vector<BrokenCase> BrokenCases()
{
    BmpFormat eight;
    eight.BitCount = 8;
    eight.Palette = SixColours;
    eight.ColoursUsed = 6;
    PixelSource cells = [](int x, int y) { return PlainCellIndex(x / 32, y / 32, 6); };
    const std::vector<uint8_t> good = BuildBmp(eight, cells);
    // File header, info header and six table entries of four bytes: the pixels start at byte 78.
    const size_t pixelStart = 14 + 40 + 6 * 4;
    // Keeps the first length bytes; length may not be more than the file has.
    auto cut = [&](size_t length) { return std::vector<uint8_t>(good.begin(), good.begin() + long(length)); };
    auto patched = [&](size_t at, uint32_t value) {
        std::vector<uint8_t> bytes = good;
        Set32(bytes, at, value);
        return bytes;
    };
    // The bit count is a 16-bit field with the compression right behind it, so a 32-bit write
    // through patched would change both.
    auto patched16 = [&](size_t at, uint32_t value) {
        std::vector<uint8_t> bytes = good;
        bytes[at] = uint8_t(value);
        bytes[at + 1] = uint8_t(value >> 8);
        return bytes;
    };
    // Offsets of the form 14 + n are fields of the info header: 4 width, 8 height, 14 bit count,
    // 16 compression, 20 image size, 32 colours used. Offset 10 is the pixel start in the file
    // header. The absurd image size is the one change that still loads, because the pixels are all
    // there.
    std::vector<BrokenCase> cases{
        {"Empty", {}, false, false, false},
        {"CutInTheFileHeader", cut(10), false, false, false},
        {"CutInTheInfoHeader", cut(14 + 20), false, false, false},
        {"CutInTheColourTable", cut(14 + 40 + 10), false, false, false},
        // pixels missing or cut short: the board would only be black
        {"CutInThePixels", cut(pixelStart + 192 * 40), false, false, false},
        {"CutInTheLastRow", cut(good.size() - 1), false, false, false},
        {"NoPixelsAtAll", cut(pixelStart), false, false, false},
        {"HugeWidth", patched(14 + 4, 0x7FFFFFFF), false, false, false},
        {"NegativeWidth", patched(14 + 4, uint32_t(-192)), false, false, false},
        {"HugeHeight", patched(14 + 8, 0x40000000), false, false, false},
        {"ZeroHeight", patched(14 + 8, 0), false, false, false},
        {"TooManyColours", patched(14 + 32, 100000), false, false, false},
        {"ColoursUsedJustAbove256", patched(14 + 32, 257), false, false, false},
        {"HugeImageSize", patched(14 + 20, 0xFFFFFFF0u), true, true, true},
        {"PixelOffsetPastTheEnd", patched(10, 0x7FFFFFF0u), false, false, false},
        {"HeaderSizeLargerThanTheFile", patched(14, 100000), false, false, false},
        {"HeaderSizeTooSmall", patched(14, 20), false, false, false},
        {"BitCountTwo", patched16(14 + 14, 2), false, false, false},
        {"JpegCompression", patched(14 + 16, 4), false, false, false},
        {"RunLength4With8Bits", patched(14 + 16, 2), false, false, false},
    };
    // 24 bits with a colour count above any sane table
    BmpFormat twentyFour;
    std::vector<uint8_t> bytes = BuildBmp(twentyFour, [](int, int) { return 0xFFFFFFu; });
    // Byte 46 is the colours-used field. The pixels are whole, so only the count can be the reason
    // for turning the file down.
    Set32(bytes, 14 + 32, 5000);
    cases.push_back({"TrueColourTableTooLarge", bytes, false, false, false});

    // Run-length images: whole up to their end-of-image code, or without
    // that code once their line ends cover every row.
    BmpFormat runs = eight;
    runs.Compression = 1;
    // Each of the 64 rows takes 14 bytes, six runs and a line end, and the end-of-image code two
    // more: 898 bytes after the headers.
    const std::vector<uint8_t> encoded = BuildBmp(runs, cells);
    // Counts from the end of the file, unlike cut, which counts from its start.
    auto cutRuns = [&](size_t drop) { return std::vector<uint8_t>(encoded.begin(), encoded.end() - long(drop)); };
    cases.push_back({"RunLengthWhole", encoded, true, true, true});
    cases.push_back({"RunLengthWithoutItsEndCode", cutRuns(2), true, true, true});
    // Six bytes are the end-of-image code, the last line end and the last run, so the row stored
    // last, the top one, lacks its rightmost 32 pixels.
    cases.push_back({"RunLengthCutInTheLastRow", cutRuns(6), false, false, false});
    cases.push_back({"RunLengthCutInHalf", cutRuns((encoded.size() - pixelStart) / 2), false, false, false});
    std::vector<uint8_t> runAcrossTheEnd(encoded.begin(), encoded.end() - 2);
    // In 8-bit run-length data a zero followed by a count of three or more announces that many
    // literal indices. The four bytes go in before the last line end, so its two zeros are read as
    // literals too and the data stops far short of 40.
    runAcrossTheEnd.insert(runAcrossTheEnd.end() - 2, {0, 40, 1, 1});  // 40 literal indices, 2 present
    cases.push_back({"RunLengthLiteralsCutShort", runAcrossTheEnd, false, false, false});
    return cases;
}

// Loading must succeed for each of these files, because the built-in tiles step in. What is
// checked is which image ended up loaded, how much memory it holds and, for files that do load,
// the colours of both rows.
TEST_F(TileBitmapTest, BrokenFilesFallBackOrReadBlack)
{
    for (const BrokenCase& test : BrokenCases()) {
        SCOPED_TRACE(test.Name);
        std::string path = WriteFile("broken.bmp", test.Bytes);
        ASSERT_TRUE(LoadTileBitmap(path));
        EXPECT_EQ(Game.TileSetType, PlainTiles);
        EXPECT_EQ(BuiltInLoaded(), !test.Loads);
        // never more memory than the file could fill
        EXPECT_LE(TileDib.Block.size(), std::max<size_t>(test.Bytes.size(), FindBitmapResource(103).Size));
        // With the built-in tiles in place there are no test colours to look for.
        if (!test.Loads)
            continue;
        for (int c = 0; c < 6; ++c) {
            EXPECT_EQ(TileCentre(c, 0), test.TopRowsPresent ? SixColours[PlainCellIndex(c, 0, 6)] : 0u) << c;
            EXPECT_EQ(TileCentre(c, 1), test.BottomRowsPresent ? SixColours[PlainCellIndex(c, 1, 6)] : 0u) << c;
        }
    }
    // Files that cannot be opened as bitmaps at all.
    for (const std::string& path : {CurrentDirectoryPath() + "/missing.bmp", CurrentDirectoryPath()}) {
        SCOPED_TRACE(path);
        // A good file is loaded first, so that the built-in tiles found afterwards must come from
        // the failed load and not from before. The second path is the directory itself.
        ASSERT_TRUE(LoadTileBitmap(WriteFile("plain.bmp", CellPatternBmp(192, 64, 32))));
        ASSERT_TRUE(LoadTileBitmap(path));
        EXPECT_TRUE(BuiltInLoaded());
    }
}

// ---------------------------------------------------------------------------
// Scaling

TEST_F(TileBitmapTest, ShrinkingAndsThePixelsAndGrowingRepeatsTheNearest)
{
    // Every cell a checkerboard of two colours: shrunk, each pixel is both ANDed.
    const uint32_t a = 0xF0C3A5, b = 0x3CF00F;
    // Pixels with x + y even are b, the others a. Their AND is 0x30C005, which equals neither, so
    // picking one pixel or averaging would show.
    BmpFormat format;
    ASSERT_TRUE(LoadTileBitmap(WriteFile("checks.bmp", BuildBmp(format, [&](int x, int y) {
                                              return (x + y) % 2 ? a : b;
                                          }))));
    // At 32 pixels nothing is shrunk and the two colours still alternate.
    EXPECT_EQ(SurfacePixel(TileBitmap, 0, 0), b);
    EXPECT_EQ(SurfacePixel(TileBitmap, 1, 0), a);
    // One shrunk pixel stands for a block of 2 x 2, 4 x 4 or 8 x 8, and each of these holds both
    // colours. The last x lies in cell 3: 100 * 16 / 32 = 50.
    for (int size : {16, 8, 4}) {
        Game.CellSize = size;
        ScaleTiles();
        for (int x : {0, 1, 2, 3, 100 * size / 32})
            EXPECT_EQ(SurfacePixel(TileBitmap, x, 1), a & b) << size << " " << x;
    }
    Game.CellSize = 32;

    // An Animated image with a colour of its own in every column, grown from
    // 24 to 32 pixels: destination column d shows source column 3d / 4.
    BmpFormat animated;
    // 480 x 384 is read as 20 frames of 24 pixels, the layout that has to grow at cell size 32.
    animated.Width = 480;
    animated.Height = 384;
    ASSERT_TRUE(LoadTileBitmap(
        WriteFile("columns.bmp", BuildBmp(animated, [](int x, int) { return uint32_t(x) * 0x010203u; }))));
    ASSERT_EQ(Game.TileSetType, AnimatedTiles);
    // Covers two cells: column 5 shows source column 3, and column 32, where the second cell
    // starts, shows 24. Source columns up to 47 are reached, so the channels, at most 3 * 47 =
    // 141, don't carry into each other.
    for (int d = 0; d < 64; ++d)
        EXPECT_EQ(SurfacePixel(TileBitmap, d, 40), uint32_t(d * 3 / 4) * 0x010203u) << d;
}

// The window should keep its size when the cell size changes, with more or fewer columns and rows
// instead. Each case sets up the old state by hand, calls SetCellSize once and checks sheet, menu,
// window and tiles.
TEST_F(TileBitmapTest, SetCellSizeKeepsTheBoardsPixelSize)
{
    ASSERT_TRUE(LoadTileBitmap(WriteFile("plain.bmp", CellPatternBmp(192, 64, 32))));
    struct Case {
        int From, To, Columns, Rows;
        int NewColumns, NewRows;
        bool Resized;
    };
    // 16 columns of 32 pixels are 512, so 128 of 4. In the last case 33 columns of 8 are 264
    // pixels, which hold only 8 whole columns of 32; the window has to shrink to 256 plus its
    // border.
    const Case cases[] = {
        {32, 4, 16, 12, 128, 96, false},
        {32, 16, 25, 6, 50, 12, false},
        {8, 32, 33, 24, 8, 6, true},
    };
    // The menu command that stands for a cell size; sizes other than 32, 16 and 8 count as the
    // smallest.
    auto command = [](int size) {
        return size == 32 ? CmdCellNormal : size == 16 ? CmdCellSmall : size == 8 ? CmdCellVerySmall : CmdCellMicro;
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::to_string(test.From) + " to " + std::to_string(test.To));
        // Ticks the old size and clears the others, so that the check below shows that SetCellSize
        // moved the tick.
        for (int size : {32, 16, 8, 4})
            SetOptionTick(command(size), size == test.From);
        Game.CellSize = test.From;
        Game.SheetSizeX = test.Columns;
        Game.SheetSizeY = test.Rows;
        ResizeToSheet(test.From * test.Columns, test.From * test.Rows);
        ProcessPendingEvents();
        const PlatformSize before = ClientSize();
        // The client area is four pixels wider than the board.
        ASSERT_EQ(before.Width, test.From * test.Columns + 4);

        // 1 reports that the size was changed. The call at the end with the same size must give 0.
        EXPECT_EQ(SetCellSize(test.To), 1);
        ProcessPendingEvents();
        EXPECT_EQ(Game.CellSize, test.To);
        EXPECT_EQ(Game.SheetSizeX, test.NewColumns);
        EXPECT_EQ(Game.SheetSizeY, test.NewRows);
        EXPECT_FALSE(IsMenuCommandChecked(command(test.From)));
        EXPECT_TRUE(IsMenuCommandChecked(command(test.To)));
        const PlatformSize after = ClientSize();
        if (test.Resized) {
            EXPECT_EQ(after.Width, test.To * test.NewColumns + 4);
            // Only the difference in height is compared, because the client area also holds what
            // lies above the board, and that part cancels out.
            EXPECT_EQ(after.Height - before.Height, test.To * test.NewRows - test.From * test.Rows);
        } else {
            EXPECT_EQ(after.Width, before.Width);
            EXPECT_EQ(after.Height, before.Height);
        }
        // the tiles were scaled for the new size
        for (int c = 0; c < 6; ++c)
            EXPECT_EQ(TileCentre(c, 1), CellColour(c, 1));
        // the same size again changes nothing
        EXPECT_EQ(SetCellSize(test.To), 0);
    }
}

// A tile image loaded again shows what it holds now, however the load
// before left the TileBitmap: loading the image in use again may keep the
// tiles drawn, but never when the file, the cell size or the surface moved.
TEST_F(TileBitmapTest, LoadingAnImageAgainShowsItAsItIsNow)
{
    // The same image with its colours moved along by some columns: each step adds 12 to green. A
    // tile left from the first load can thus be told from one of the second.
    auto shifted = [](int shift) {
        BmpFormat format;
        format.Width = 192;
        format.Height = 64;
        return BuildBmp(format, [shift](int x, int y) { return CellColour(x / 32 + shift, y / 32); });
    };
    struct Case {
        const char* Name;
        int Shift;                          // of the colours the second load finds
        int CellSize;                       // of the second load
        bool OtherImageBetween, NewSurface;
    };
    // Each case after the first changes just one thing between two loads of the same path, and
    // each would leave wrong or missing tiles if the second load did no drawing.
    const Case cases[] = {
        {"the same file again", 0, 32, false, false},
        {"the file rewritten", 1, 32, false, false},
        {"another cell size, no rescaling before", 0, 8, false, false},
        {"another image loaded between", 0, 32, true, false},
        {"a new TileBitmap made between", 0, 32, false, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Name);
        Game.CellSize = 32;
        const std::string path = WriteFile("again.bmp", shifted(0));
        ASSERT_TRUE(LoadTileBitmap(path));
        if (test.OtherImageBetween) {
            ASSERT_TRUE(LoadTileBitmap(WriteFile("other.bmp", shifted(2))));
        }
        if (test.NewSurface) {
            // The new surface doesn't carry the tiles over, so although the image in memory is
            // still the same one, it has to be drawn again.
            ASSERT_TRUE(CreateTileBitmap());
        }
        WriteFile("again.bmp", shifted(test.Shift));
        // Set without ScaleTiles, so the load itself must notice that the tiles were drawn for
        // another size.
        Game.CellSize = test.CellSize;
        ASSERT_TRUE(LoadTileBitmap(path));
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 6; ++c)
                EXPECT_EQ(TileCentre(c, r), CellColour(c + test.Shift, r)) << c << "," << r;
        // The kind icons: row 0's kinds.
        for (int kind = 1; kind <= 5; ++kind)
            EXPECT_EQ(SurfacePixel(TileBitmap, 20 * (kind - 1) + 10, 522), CellColour(kind + test.Shift, 0)) << kind;
    }
    Game.CellSize = 32;
}

// ---------------------------------------------------------------------------
// Changing the tile set

TEST_F(TileBitmapTest, MichiTakesFifteenMasksAndPlainBringsBackFiveKinds)
{
    // The player had chosen three kinds.
    SetOptionTick(CmdKinds5, false);
    // A choice other than five, so that the five kinds expected after Michi can't be just what was
    // there before.
    SetOptionTick(CmdKinds3, true);
    Game.CellNo = 3;
    ShowHappenings(StartGame(0));

    const std::string michi = WriteFile("michi.bmp", CellPatternBmp(256, 128, 32));
    // Goes through ApplyTileBitmap as a choice in the dialog would; beyond loading, it changes the
    // game, the menu and the caption.
    FileDialogRecord.FileName = michi;
    ApplyTileBitmap();
    EXPECT_EQ(BitmapPath, michi);
    EXPECT_EQ(Game.TileSetType, MichiTiles);
    EXPECT_EQ(Game.CellNo, 15);
    EXPECT_EQ(Game.MaxKinds, 15);
    // The number of kinds can't be chosen while the 15 masks are in use.
    EXPECT_FALSE(IsSubMenuEnabled(SizeMenuPosition, NumberMenuPosition));
    // rfind with position 0 looks only at the start, so this checks that the caption begins with
    // the name.
    EXPECT_EQ(MainCaption().rfind("MichiGame ", 0), 0u) << MainCaption();
    int largest = 0;
    for (int x = 0; x < Game.SheetSizeX; ++x)
        for (int y = 0; y < Game.SheetSizeY; ++y)
            largest = std::max<int>(largest, Game.Cells[x][y]);
    // Values above 5 don't occur on a board of colour tiles, so the board must have been dealt
    // again with masks.
    EXPECT_GT(largest, 5);

    FileDialogRecord.FileName = WriteFile("plain.bmp", CellPatternBmp(192, 64, 32));
    ApplyTileBitmap();
    EXPECT_EQ(Game.TileSetType, PlainTiles);
    // The set brings all five kinds, not the three chosen before Michi.
    EXPECT_EQ(Game.CellNo, 5);
    EXPECT_EQ(Game.MaxKinds, 5);
    EXPECT_TRUE(IsMenuCommandChecked(CmdKinds5));
    EXPECT_FALSE(IsMenuCommandChecked(CmdKinds3));
    EXPECT_FALSE(IsMenuCommandChecked(CmdKinds4));
    EXPECT_TRUE(IsSubMenuEnabled(SizeMenuPosition, NumberMenuPosition));
    EXPECT_EQ(MainCaption().rfind("Irodama ", 0), 0u) << MainCaption();
    // a new game of colour tiles
    EXPECT_EQ(Game.MoveCount, 0);
    // No cell has been taken off yet: the board is full.
    EXPECT_EQ(Rest(), Game.SheetSizeX * Game.SheetSizeY);
    for (int x = 0; x < Game.SheetSizeX; ++x)
        for (int y = 0; y < Game.SheetSizeY; ++y)
            EXPECT_LE(Game.Cells[x][y], 5);

    // A Michi set replaced by a missing file: the built-in Plain tiles, with
    // the kind limit of a Plain set; the player's path is kept.
    FileDialogRecord.FileName = michi;
    ApplyTileBitmap();
    // Makes sure that Michi was really in use again, or the fallback below would prove nothing
    // about leaving it.
    ASSERT_EQ(Game.TileSetType, MichiTiles);
    FileDialogRecord.FileName = CurrentDirectoryPath() + "/gone.bmp";
    ApplyTileBitmap();
    EXPECT_EQ(Game.TileSetType, PlainTiles);
    EXPECT_TRUE(BuiltInLoaded());
    EXPECT_EQ(Game.MaxKinds, 5);
    EXPECT_EQ(Game.CellNo, 5);
    EXPECT_EQ(BitmapPath, CurrentDirectoryPath() + "/gone.bmp");
}

// Both sets have the same five kinds, so the board can stay. The test compares the whole cell
// array before and after and checks that no new game was dealt.
TEST_F(TileBitmapTest, PlainAndAnimatedExchangedKeepTheGameInProgress)
{
    static uint8_t before[MaxSheetColumns][MaxSheetRows];
    std::memcpy(before, Game.Cells, sizeof before);
    const int32_t tane = Game.Tane;

    FileDialogRecord.FileName = WriteFile("animated.bmp", CellPatternBmp(480, 384, 24));
    ApplyTileBitmap();
    EXPECT_EQ(Game.TileSetType, AnimatedTiles);
    EXPECT_EQ(Game.Tane, tane);
    EXPECT_EQ(std::memcmp(before, Game.Cells, sizeof before), 0);
    // the board shows the new still images: kind k from row 3k - 2
    ProcessPendingEvents();
    // The mask keeps the kind and drops the other bits a cell may carry.
    const int kind = Game.Cells[0][0] & KindMask;
    // The centre of the board's first cell: 2 pixels of border and half of 32. Kind 2 is drawn
    // from tile row 4, an empty cell from row 0.
    EXPECT_EQ(SurfacePixel(WindowSurface, 2 + 16, TopOffset() + 16), CellColour(0, kind ? 3 * kind - 2 : 0));

    FileDialogRecord.FileName.clear();
    ApplyTileBitmap();
    EXPECT_EQ(Game.TileSetType, PlainTiles);
    EXPECT_TRUE(BuiltInLoaded());
    EXPECT_EQ(std::memcmp(before, Game.Cells, sizeof before), 0);
}

// ---------------------------------------------------------------------------
// The TileBitmap itself and the images the program brings

TEST_F(TileBitmapTest, TheTileBitmapFitsEveryLayoutAndHoldsTheScoreImages)
{
    // With few animation frames the bitmap is still wide enough for Michi.
    AnimMaxNo = 4;
    // Four frames of 32 pixels would need only 128, but Michi has eight columns, so the width
    // stays at 8 * 32 = 256. The height is 16 * 32 for the tiles, 20 for the icons and 20 for the
    // score images: 552.
    ASSERT_TRUE(CreateTileBitmap());
    EXPECT_EQ(SurfaceSize(TileBitmap).Width, 256);
    EXPECT_EQ(SurfaceSize(TileBitmap).Height, 552);
    // At this column, right of the icons, the face colour reaches down to y = 531; the strip for
    // the score images starts on the next line.
    EXPECT_EQ(SurfacePixel(TileBitmap, 255, 531), FaceBrush);
    EXPECT_NE(SurfacePixel(TileBitmap, 255, 532), FaceBrush);
    ASSERT_TRUE(LoadTileBitmap(WriteFile("michi.bmp", CellPatternBmp(256, 128, 32))));
    // The lower right cell of the Michi layout, the one lost first if the bitmap were too narrow.
    EXPECT_EQ(TileCentre(7, 3), CellColour(7, 3));
    AnimMaxNo = 32;
    ASSERT_TRUE(CreateTileBitmap());
    EXPECT_EQ(SurfaceSize(TileBitmap).Width, 1024);
    // Puts the limit back and makes the surface to match. Both are needed: RestoreDefaults looks
    // at AnimMaxNo alone and wouldn't replace a surface of another width.
    AnimMaxNo = 20;
    ASSERT_TRUE(CreateTileBitmap());
    EXPECT_EQ(SurfaceSize(TileBitmap).Width, 640);

    // The hand and the SCORE label sit at (0, 532) at their own size.
    ASSERT_TRUE(LoadTileBitmap(""));
    Dib icons;
    ASSERT_TRUE(LoadDibResource(ScoreIconsBitmap, icons));
    DibHeader header = ReadHeaderFields(icons);
    EXPECT_EQ(header.Width, 60);
    EXPECT_EQ(header.Height, 20);
    EXPECT_EQ(header.BitCount, 4);
    // the image's own colours, read from its table and pixels
    const uint8_t* table = icons.Block.data() + 40;
    // The expected colours are decoded here by hand, so that a mistake in the program's own
    // drawing can't hide in both sides of the comparison.
    const uint8_t* pixels = icons.Block.data() + PixelOffset(icons);
    // Steps of three visit even and odd x in turn, so both halves of the bytes are checked.
    for (int y = 0; y < 20; y += 3)
        for (int x = 0; x < 60; x += 3) {
            // Rows are stored bottom up, hence 19 - y. Sixty 4-bit pixels take 30 bytes, padded to
            // 32 per row.
            uint8_t byte = pixels[(19 - y) * 32 + x / 2];
            uint8_t index = x % 2 == 0 ? byte >> 4 : byte & 15;
            // A table entry is blue, green, red, unused, so red is read at offset 2.
            Colour colour = MakeColour(table[index * 4 + 2], table[index * 4 + 1], table[index * 4]);
            EXPECT_EQ(SurfacePixel(TileBitmap, x, 532 + y), colour) << x << "," << y;
        }
}

// The resources must have the plain form the rest of the program can rely on: a 40-byte header, no
// compression and the stated size and depth. After that the tile sets in the data directory are
// loaded to see that each is taken as its own layout.
TEST_F(TileBitmapTest, TheBuiltInImagesAndTheShippedTileSets)
{
    struct Case {
        int Number, Width, Height, BitCount;
    };
    for (const Case& test : {Case{BuiltInTilesBitmap, 192, 64, 8}, Case{ScoreIconsBitmap, 60, 20, 4},
                             Case{ToolbarBitmap, 96, 16, 4}}) {
        SCOPED_TRACE(test.Number);
        Dib dib;
        ASSERT_TRUE(LoadDibResource(test.Number, dib));
        DibHeader header = ReadHeaderFields(dib);
        EXPECT_EQ(header.HeaderSize, 40u);
        EXPECT_EQ(header.Width, test.Width);
        EXPECT_EQ(header.Height, test.Height);
        EXPECT_EQ(header.BitCount, test.BitCount);
        EXPECT_EQ(header.Compression, 0u);
        // The block holds header, table and pixels and nothing more. For the 192 x 64 tiles of 8
        // bits the pixels are 192 * 64 = 12288 bytes.
        EXPECT_EQ(dib.Block.size(), PixelOffset(dib) + size_t((test.Width * test.BitCount + 31) / 32 * 4) * size_t(test.Height));
    }
    Dib none;
    // A number without an image must be reported as a failure.
    EXPECT_FALSE(LoadDibResource(104, none));

    // The toolbar's light grey is in its table, to be replaced by the face colour.
    Dib toolbar;
    ASSERT_TRUE(LoadDibResource(ToolbarBitmap, toolbar));
    bool hasLightGrey = false;
    for (uint32_t i = 0; i < ColourTableEntries(ReadHeaderFields(toolbar)); ++i) {
        const uint8_t* entry = toolbar.Block.data() + 40 + i * 4;
        // The three bytes are equal, so their order in the entry doesn't matter.
        hasLightGrey = hasLightGrey || (entry[0] == 192 && entry[1] == 192 && entry[2] == 192);
    }
    EXPECT_TRUE(hasLightGrey);

    // The shipped sets load as what they are.
    ASSERT_TRUE(LoadTileBitmap(DataDirectory() + "tiles/michi.bmp"));
    EXPECT_FALSE(BuiltInLoaded());
    EXPECT_EQ(Game.TileSetType, MichiTiles);
    ASSERT_TRUE(LoadTileBitmap(DataDirectory() + "tiles/animated.bmp"));
    EXPECT_FALSE(BuiltInLoaded());
    EXPECT_EQ(Game.TileSetType, AnimatedTiles);
    EXPECT_EQ(AnimFrameCount, 20);
}

// The five kinds and their marked images stay apart at the smallest cell
// size, where shrinking has ANDed 64 pixels into each.
// The built-in tiles ship as a file as well: choosing it through the Bitmap
// command (whose dialog offers the shipped sets in its side panel) brings
// back the built-in look at every cell size.
TEST_F(TileBitmapTest, TheShippedPlainFileIsTheBuiltInTiles)
{
    const std::string plain = DataDirectory() + "tiles/plain.bmp";
    // Starts from another layout, so that the Plain tiles found below must come from the command.
    ASSERT_TRUE(LoadTileBitmap(DataDirectory() + "tiles/michi.bmp"));
    // The answer has to be waiting before the command is sent, as the dialog is asked for while
    // the command is handled.
    QueueFileDialogAnswer(plain);
    WindowMessage command{};
    command.Kind = MessageKind::Command;
    command.Id = CmdBitmap;
    MainWindowProcedure(command);
    ProcessPendingEvents();
    const FileDialogRequest asked = LastFileDialogRequest();
    EXPECT_EQ(asked.FilterPattern, "*.bmp");
    EXPECT_EQ(asked.InitialFolder, ProgramDirectory) << "it still starts in the program's folder";
    EXPECT_EQ(asked.Places, std::vector<std::string>{DataDirectory() + "tiles/"});
    // The command must clear its places again after the dialog, since the record is shared.
    EXPECT_TRUE(FileDialogRecord.Places.empty()) << "other file dialogs offer no tile sets";
    EXPECT_EQ(BitmapPath, plain);
    ASSERT_EQ(Game.TileSetType, PlainTiles);
    EXPECT_FALSE(BuiltInLoaded()) << "read from the file";

    for (int size : {32, 16, 8, 4}) {
        SCOPED_TRACE(size);
        // Loading draws for the size set here, so no ScaleTiles is needed between the passes.
        Game.CellSize = size;
        std::vector<Colour> fromFile, builtIn;
        for (int pass = 0; pass < 2; ++pass) {
            ASSERT_TRUE(LoadTileBitmap(pass == 0 ? plain : ""));
            std::vector<Colour>& pixels = pass == 0 ? fromFile : builtIn;
            // The whole six by two cells are compared, then one line through the middle of the
            // five icons, 5 * 20 = 100 pixels.
            for (int y = 0; y < 2 * size; ++y)
                for (int x = 0; x < 6 * size; ++x)
                    pixels.push_back(SurfacePixel(TileBitmap, x, y));
            for (int x = 0; x < 100; ++x)
                pixels.push_back(SurfacePixel(TileBitmap, x, 512 + 10));
        }
        EXPECT_EQ(fromFile, builtIn);
    }
}

// The shipped Animated set is drawn for 32-pixel cells (20 frames of 32, two
// rows per kind), so that at cell size 32 every frame is the drawing itself,
// not a stretched one; the stone, the shadows and the light around the balls
// are neutral grey at every size, with no tinted specks.
TEST_F(TileBitmapTest, TheShippedAnimatedSetIsDrawnFor32PixelCells)
{
    const std::string path = DataDirectory() + "tiles/animated.bmp";
    Dib dib;
    ASSERT_TRUE(LoadDibFile(path, dib));
    const DibHeader header = ReadHeaderFields(dib);
    ASSERT_EQ(header.Width, 640);
    ASSERT_EQ(header.Height, 352);
    std::vector<uint32_t> image;
    const size_t offset = PixelOffset(dib);
    // Source and target are both 640 x 352, so this only decodes the pixels without scaling and
    // gives the drawing to compare with.
    ASSERT_TRUE(DecodeDibStretched(dib.Block.data(), offset, dib.Block.data() + offset, dib.Block.size() - offset, 0,
                                   0, 640, 352, 640, 352, image));
    auto imagePixel = [&](int x, int y) { return Colour(image[size_t(y) * 640 + size_t(x)]); };
    auto isGrey = [](Colour c) { return (c >> 16) == ((c >> 8) & 255) && ((c >> 8) & 255) == (c & 255); };

    ASSERT_TRUE(LoadTileBitmap(path));
    ASSERT_EQ(Game.TileSetType, AnimatedTiles);
    for (int kind = 1; kind <= 5; ++kind)
        for (int frame = 0; frame < 20; ++frame)
            for (int half = 0; half < 2; ++half) {
                // Kind 2 has its two image rows at 3 and 4 and its animated tile rows at 5 and 6.
                const int imageRow = 2 * kind - 1 + half, tileRow = 3 * kind - 1 + half;
                // Counted per frame, so that a wrong frame gives one failure and not up to 1024.
                int differing = 0;
                for (int y = 0; y < 32; ++y)
                    for (int x = 0; x < 32; ++x)
                        differing += SurfacePixel(TileBitmap, frame * 32 + x, tileRow * 32 + y) !=
                                     imagePixel(frame * 32 + x, imageRow * 32 + y);
                EXPECT_EQ(differing, 0) << "kind " << kind << " frame " << frame << " row " << imageRow;
            }

    // Outside the largest ball (the swollen selection frames) a cell holds
    // only stone, shadow and light.
    for (int size : {32, 16, 8, 4}) {
        SCOPED_TRACE(size);
        Game.CellSize = size;
        ScaleTiles();
        // A shrunk pixel lies outside when all the drawn pixels it comes
        // from do.
        const int from = 32 / size;
        // Takes the point of the covered block that is nearest to the ball's centre at 15.6 and
        // asks whether even that lies beyond radius 16.5. At 16 pixels, pixel (0, 0) covers
        // centres 0.5 to 1.5: hypot(14.1, 14.1) is about 19.9, outside. At 4 pixels the corner
        // gives about 11.5, so no pixel is outside there and only the empty cell below is tested.
        auto outside = [&](int x, int y) {
            const double nearX = std::clamp(15.6, x * from + 0.5, (x + 1) * from - 0.5);
            const double nearY = std::clamp(15.6, y * from + 0.5, (y + 1) * from - 0.5);
            return std::hypot(nearX - 15.6, nearY - 15.6) > 16.5;
        };
        int tinted = 0;
        for (int row = 1; row <= 15; ++row)
            for (int frame = 0; frame < (row % 3 == 1 ? 1 : 20); ++frame)  // one still image per kind
                for (int y = 0; y < size; ++y)
                    for (int x = 0; x < size; ++x)
                        if (outside(x, y))
                            tinted += !isGrey(SurfacePixel(TileBitmap, frame * size + x, row * size + y));
        // The empty cell has no ball, so all its pixels must be grey, without the test for
        // outside.
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                tinted += !isGrey(SurfacePixel(TileBitmap, x, y));
        EXPECT_EQ(tinted, 0);
    }
}

// At 4 pixels each tile pixel is the AND of an 8 x 8 block, which darkens the colours and brings
// them closer. The limits here make sure the built-in kinds can still be told apart.
TEST_F(TileBitmapTest, TheBuiltInKindsStayApartAtFourPixels)
{
    ASSERT_TRUE(LoadTileBitmap(""));
    Game.CellSize = 4;
    ScaleTiles();
    // The sum of the differences in red, green and blue, from 0 for equal colours to 765 for black
    // against white.
    auto distance = [](Colour a, Colour b) {
        int sum = 0;
        for (int shift : {16, 8, 0})
            sum += std::abs(int((a >> shift) & 255) - int((b >> shift) & 255));
        return sum;
    };
    // the inner 2 x 2 pixels of each 4-pixel cell
    auto look = [](int column, int row) {
        std::vector<Colour> pixels;
        for (int y = 1; y < 3; ++y)
            for (int x = 1; x < 3; ++x)
                pixels.push_back(SurfacePixel(TileBitmap, column * 4 + x, row * 4 + y));
        return pixels;
    };
    // Column 0 is among the pairs, so the kinds must also stand out from the empty cell. Each of
    // the four inner pixels has to reach the limit by itself.
    for (int row = 0; row < 2; ++row)
        for (int a = 0; a <= 5; ++a)
            for (int b = a + 1; b <= 5; ++b) {
                std::vector<Colour> first = look(a, row), second = look(b, row);
                for (size_t i = 0; i < first.size(); ++i)
                    EXPECT_GE(distance(first[i], second[i]), 90) << "kinds " << a << " and " << b << " row " << row;
            }
    for (int kind = 1; kind <= 5; ++kind) {
        std::vector<Colour> normal = look(kind, 0), marked = look(kind, 1);
        int apart = 0;
        for (size_t i = 0; i < normal.size(); ++i)
            apart += distance(normal[i], marked[i]);
        // Here only the sum counts, 20 per pixel on average, so single pixels of the marked image
        // may stay close to the normal one.
        EXPECT_GE(apart, 4 * 20) << "kind " << kind;
    }
    Game.CellSize = 32;
}

// The colour-blind set: at every cell size its five kinds stay apart from
// each other, also as a deuteranope sees them, and each marked image from its
// normal one.
TEST_F(TileBitmapTest, TheColourBlindKindsStayApartAtEveryCellSize)
{
    ASSERT_TRUE(LoadTileBitmap(DataDirectory() + "tiles/colour-blind.bmp"));
    ASSERT_FALSE(BuiltInLoaded());
    ASSERT_EQ(Game.TileSetType, PlainTiles);
    // Green-blind sight, as a colour matrix over the red, green and blue.
    auto deuteranope = [](Colour c) {
        // Each row of factors adds up to 1, so greys stay grey apart from rounding down. Pure red
        // becomes (159, 178, 0) and pure green (95, 76, 76).
        const double r = (c >> 16) & 255, g = (c >> 8) & 255, b = c & 255;
        return MakeColour(int(0.625 * r + 0.375 * g), int(0.7 * r + 0.3 * g), int(0.3 * g + 0.7 * b));
    };
    // The mean distance between two cells' pixels, as seen.
    auto apart = [](int column, int row, int otherColumn, int otherRow, const std::function<Colour(Colour)>& seen) {
        // Compares pixels at the same place in both cells, so a difference in shape counts as well
        // as one in colour. The sum is a double, which keeps the fraction when it is divided by
        // the number of pixels.
        const int size = Game.CellSize;
        double sum = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const Colour a = seen(SurfacePixel(TileBitmap, column * size + x, row * size + y));
                const Colour b = seen(SurfacePixel(TileBitmap, otherColumn * size + x, otherRow * size + y));
                for (int shift : {16, 8, 0})
                    sum += std::abs(int((a >> shift) & 255) - int((b >> shift) & 255));
            }
        return sum / (size * size);
    };
    // Leaves colours unchanged, so that normal sight can go through the same function.
    const auto asIs = [](Colour c) { return c; };
    for (int size : {32, 16, 8, 4}) {
        Game.CellSize = size;
        ScaleTiles();
        for (int row = 0; row < 2; ++row)
            for (int a = 0; a <= 5; ++a)
                for (int b = a + 1; b <= 5; ++b) {
                    // A mean over the whole cell, unlike the limit for each pixel in the test
                    // before: the kinds may agree in places if they differ enough elsewhere.
                    EXPECT_GE(apart(a, row, b, row, asIs), 50) << size << ": kinds " << a << ", " << b << " row " << row;
                    EXPECT_GE(apart(a, row, b, row, deuteranope), 50)
                        << size << ": kinds " << a << ", " << b << " row " << row << " as a deuteranope sees them";
                }
        // A marked image has to differ from its normal one by twice the distance asked between
        // kinds, here for the deuteranope's view alone.
        for (int kind = 1; kind <= 5; ++kind)
            EXPECT_GE(apart(kind, 0, kind, 1, deuteranope), 100) << size << ": kind " << kind << " marked";
    }
    Game.CellSize = 32;
    // Draws the tiles for 32 pixels again, so that surface and cell size agree when the test ends.
    ScaleTiles();
}

}  // namespace
