// How the shipped tile sets show a marked group, measured on the TileBitmap
// as the game shrinks it for each cell size: the brightness a mark takes
// from a tile of each kind (every selection frame of the Animated set), the
// selection loop's movement, and the colour-blind set's kinds kept apart at
// 4-pixel cells by colour and brightness alone, also as people with each
// common colour-vision deficiency see them. Every figure is printed as a
// table, so that a change of the art can be judged by its numbers.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/game_state.h"
#include "platform/platform.h"
#include "tests/support/test_support.h"
#include "window/tile_bitmap.h"

namespace {

const int CellSizes[] = {32, 16, 8, 4};

struct Mean {
    double R = 0, G = 0, B = 0;
};

double ToLinear(double v)
{
    v /= 255;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

// The mean colour of square (column, row) of the TileBitmap at the cell
// size, in linear light (0..1): what the eye makes of a cell too small to
// show its pixels apart.
Mean CellMean(int column, int row)
{
    const int size = Game.CellSize;
    Mean mean;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const Colour c = SurfacePixel(TileBitmap, column * size + x, row * size + y);
            mean.R += ToLinear((c >> 16) & 255);
            mean.G += ToLinear((c >> 8) & 255);
            mean.B += ToLinear(c & 255);
        }
    const double n = double(size) * size;
    return {mean.R / n, mean.G / n, mean.B / n};
}

// CIE lightness L* (0..100) of a colour in linear light: equal steps of it
// look equal, in the dark as in the light.
double CieF(double t) { return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116; }

double Lightness(const Mean& c) { return 116 * CieF(0.2126 * c.R + 0.7152 * c.G + 0.0722 * c.B) - 16; }

// ---------------------------------------------------------------------------
// Colour-vision deficiencies, as colour matrices over linear light (full
// dichromacy in the model of Machado, Oliveira and Fernandes, 2009).

using Matrix = std::array<double, 9>;

struct Sight {
    const char* Name;
    Matrix Transform;
};

const Sight Sights[] = {
    {"normal", {1, 0, 0, 0, 1, 0, 0, 0, 1}},
    {"deuteranopia", {0.367322, 0.860646, -0.227968, 0.280085, 0.672501, 0.047413, -0.011820, 0.042940, 0.968881}},
    {"protanopia", {0.152286, 1.052583, -0.204868, 0.114503, 0.786281, 0.099216, -0.003882, -0.048116, 1.051998}},
    {"tritanopia", {1.255528, -0.076749, -0.178779, -0.078411, 0.930809, 0.147602, 0.004733, 0.691367, 0.303900}},
};

struct Lab {
    double L, A, B;
};

// A colour as seen, in CIE L*a*b* (D65 white).
Lab Seen(const Mean& colour, const Sight& sight)
{
    const double in[3] = {colour.R, colour.G, colour.B};
    double linear[3];
    for (int i = 0; i < 3; ++i)
        linear[i] = std::clamp(sight.Transform[size_t(3 * i)] * in[0] + sight.Transform[size_t(3 * i + 1)] * in[1] +
                                   sight.Transform[size_t(3 * i + 2)] * in[2],
                               0.0, 1.0);
    const double x = (0.4124 * linear[0] + 0.3576 * linear[1] + 0.1805 * linear[2]) / 0.95047;
    const double y = 0.2126 * linear[0] + 0.7152 * linear[1] + 0.0722 * linear[2];
    const double z = (0.0193 * linear[0] + 0.1192 * linear[1] + 0.9505 * linear[2]) / 1.08883;
    return {116 * CieF(y) - 16, 500 * (CieF(x) - CieF(y)), 200 * (CieF(y) - CieF(z))};
}

double DeltaE(const Lab& a, const Lab& b) { return std::hypot(a.L - b.L, a.A - b.A, a.B - b.B); }

// ---------------------------------------------------------------------------
// The marks

// The lightness steps of the first art's Plain marks, at cell sizes 32, 16,
// 8 and 4, for kinds 1 to 5.
const double FirstPlainSteps[4][5] = {
    {7.0, 6.1, 5.8, 6.0, 5.4},
    {6.6, 5.7, 5.2, 5.9, 4.8},
    {4.7, 3.9, 2.9, 3.6, 2.8},
    {3.1, 4.5, 3.2, 2.3, 3.0},
};

struct SetCase {
    const char* Name;
    std::string Path;  // empty: the built-in tiles
    // The mark is a change of hue rather than of lightness: only its colour
    // difference counts.
    bool ByHue;
};

// A mark of the Plain, Animated and colour-blind sets steps at least three
// times as far in lightness as a Plain mark of the first art did, kind for
// kind and size for size, in every frame (the first art's Animated frames
// next to the still one were all but the still image). The Michi set marks by
// a change of hue (blue pipes turn orange, the paper yellow).
std::vector<SetCase> SetCases()
{
    return {
        {"plain", "", false},
        {"plain file", DataDirectory() + "tiles/plain.bmp", false},
        {"animated", DataDirectory() + "tiles/animated.bmp", false},
        {"colour-blind", DataDirectory() + "tiles/colour-blind.bmp", false},
        {"michi", DataDirectory() + "tiles/michi.bmp", true},
    };
}

// The pairs (unmarked square, marked square) of every kind: for the
// Animated set every selection frame but the first against the still image
// (the first frame is the still image itself).
struct Pair {
    int Kind, Column, Row, MarkedColumn, MarkedRow;
};

std::vector<Pair> MarkPairs()
{
    std::vector<Pair> pairs;
    if (Game.TileSetType == MichiTiles) {
        for (int mask = 1; mask < 16; ++mask)
            pairs.push_back({mask, mask & 7, mask >> 3, mask & 7, (mask >> 3) + 2});
    } else if (Game.TileSetType == AnimatedTiles) {
        for (int kind = 1; kind <= 5; ++kind)
            for (int frame = 1; frame < AnimFrameCount; ++frame)
                pairs.push_back({kind, 0, 3 * kind - 2, frame, 3 * kind - 1});
    } else {
        for (int kind = 1; kind <= 5; ++kind)
            pairs.push_back({kind, kind, 0, kind, 1});
    }
    return pairs;
}

class TileMarksTest : public testing::Test {
protected:
    static void SetUpTestSuite() { StartProgramForTest(); }
    void TearDown() override
    {
        Game.CellSize = 32;
        LoadTileBitmap("");
    }
};

// Every kind's mark at every cell size, per set: the lightness step of the
// mean colours (the least of its frames for an Animated kind) and their
// colour difference.
TEST_F(TileMarksTest, AMarkedTileStandsOutAtEveryCellSize)
{
    std::string table = "mark: lightness step by kind (the least of its frames), the least colour difference\n";
    const Sight& normal = Sights[0];
    for (const SetCase& set : SetCases()) {
        SCOPED_TRACE(set.Name);
        ASSERT_TRUE(LoadTileBitmap(set.Path));
        for (size_t sizeIndex = 0; sizeIndex < 4; ++sizeIndex) {
            const int size = CellSizes[sizeIndex];
            Game.CellSize = size;
            ScaleTiles();
            std::vector<double> least(16, 1e9);
            double leastDifference = 1e9;
            for (const Pair& pair : MarkPairs()) {
                const Mean still = CellMean(pair.Column, pair.Row), marked = CellMean(pair.MarkedColumn, pair.MarkedRow);
                const double step = std::fabs(Lightness(still) - Lightness(marked));
                const double difference = DeltaE(Seen(still, normal), Seen(marked, normal));
                least[size_t(pair.Kind)] = std::min(least[size_t(pair.Kind)], step);
                leastDifference = std::min(leastDifference, difference);
                if (set.ByHue) {
                    EXPECT_GE(difference, 25) << "cell size " << size << ", mask " << pair.Kind;
                } else {
                    EXPECT_GE(step, 3 * FirstPlainSteps[sizeIndex][pair.Kind - 1])
                        << "cell size " << size << ", kind " << pair.Kind << ", square " << pair.MarkedColumn << ","
                        << pair.MarkedRow;
                }
            }
            char line[64];
            std::snprintf(line, sizeof line, "%-13s %2d px:", set.Name, size);
            table += line;
            double leastOfAll = 1e9;
            for (size_t kind = 1; kind < least.size(); ++kind)
                if (least[kind] < 1e9) {
                    leastOfAll = std::min(leastOfAll, least[kind]);
                    if (Game.TileSetType != MichiTiles) {
                        std::snprintf(line, sizeof line, " %5.1f", least[kind]);
                        table += line;
                    }
                }
            std::snprintf(line, sizeof line, "  least %5.1f  colour %5.1f\n", leastOfAll, leastDifference);
            table += line;
        }
    }
    std::printf("%s", table.c_str());
}

// The share of two squares' pixels that differ plainly (by a quarter of the
// range in some channel).
double ShareChanged(int column, int row, int otherColumn, int otherRow)
{
    const int size = Game.CellSize;
    int changed = 0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const Colour a = SurfacePixel(TileBitmap, column * size + x, row * size + y);
            const Colour b = SurfacePixel(TileBitmap, otherColumn * size + x, otherRow * size + y);
            bool differs = false;
            for (int shift : {16, 8, 0})
                differs = differs || std::abs(int((a >> shift) & 255) - int((b >> shift) & 255)) >= 64;
            changed += differs;
        }
    return double(changed) / (size * size);
}

// The Animated selection loop moves all round: from every frame to the next,
// the last to the first too, a plain part of the cell changes (the first
// art's breathing hardly moved near its still first frame), at every cell
// size where a cell has room to show it.
TEST_F(TileMarksTest, TheAnimatedSelectionLoopMovesAllRound)
{
    ASSERT_TRUE(LoadTileBitmap(DataDirectory() + "tiles/animated.bmp"));
    ASSERT_EQ(Game.TileSetType, AnimatedTiles);
    ASSERT_GE(AnimFrameCount, 8);
    std::string table = "selection loop: the least share of a cell that changes from frame to frame, the mean\n";
    for (int size : CellSizes) {
        Game.CellSize = size;
        ScaleTiles();
        double least = 1, sum = 0;
        int steps = 0;
        for (int kind = 1; kind <= 5; ++kind)
            for (int frame = 0; frame < AnimFrameCount; ++frame) {
                const double share = ShareChanged(frame, 3 * kind - 1, (frame + 1) % AnimFrameCount, 3 * kind - 1);
                least = std::min(least, share);
                sum += share;
                ++steps;
                if (size >= 16) {
                    EXPECT_GE(share, 0.015) << "cell size " << size << ", kind " << kind << ", frame " << frame;
                }
            }
        char line[80];
        std::snprintf(line, sizeof line, "  %2d px: %5.1f %%, %5.1f %%\n", size, 100 * least, 100 * sum / steps);
        table += line;
    }
    std::printf("%s", table.c_str());
}

// At 4-pixel cells a shape has 16 pixels, and what carries a kind is its
// colour and brightness. In every sight, the mean colours of the colour-blind
// set's squares at 4 pixels differ by at least LeastApart (CIE 1976 colour
// difference): every two of the empty cell and the five kinds, and every
// marked kind from the unmarked squares of the others, so that a marked tile
// never passes for another kind. (The first colours came to 5 for the empty
// cell and the bluish green as a deuteranope sees them.)
TEST_F(TileMarksTest, TheColourBlindKindsStayApartInEverySightAtFourPixels)
{
    const double LeastApart = 10;
    ASSERT_TRUE(LoadTileBitmap(DataDirectory() + "tiles/colour-blind.bmp"));
    ASSERT_EQ(Game.TileSetType, PlainTiles);
    Game.CellSize = 4;
    ScaleTiles();
    std::string table = "colour-blind set at 4 px, the least colour difference (the squares):\n"
                        "  sight          two kinds        a marked kind and another\n";
    for (const Sight& sight : Sights) {
        std::vector<Lab> unmarked, marked;
        for (int kind = 0; kind <= 5; ++kind) {
            unmarked.push_back(Seen(CellMean(kind, 0), sight));
            marked.push_back(Seen(CellMean(kind, 1), sight));
        }
        double leastKinds = 1e9, leastMarked = 1e9;
        int kindsA = 0, kindsB = 0, markedKind = 0, other = 0;
        for (int a = 0; a <= 5; ++a)
            for (int b = 0; b <= 5; ++b) {
                if (a < b) {
                    const double apart = DeltaE(unmarked[size_t(a)], unmarked[size_t(b)]);
                    EXPECT_GE(apart, LeastApart) << sight.Name << ": kinds " << a << " and " << b;
                    if (apart < leastKinds) {
                        leastKinds = apart;
                        kindsA = a;
                        kindsB = b;
                    }
                }
                if (a > 0 && a != b) {
                    const double apart = DeltaE(marked[size_t(a)], unmarked[size_t(b)]);
                    EXPECT_GE(apart, LeastApart) << sight.Name << ": kind " << a << " marked and kind " << b;
                    if (apart < leastMarked) {
                        leastMarked = apart;
                        markedKind = a;
                        other = b;
                    }
                }
            }
        char line[120];
        std::snprintf(line, sizeof line, "  %-13s %5.1f (%d, %d)     %5.1f (%d marked, %d)\n", sight.Name, leastKinds,
                      kindsA, kindsB, leastMarked, markedKind, other);
        table += line;
    }
    std::printf("%s", table.c_str());
}

}  // namespace
