// The generator and the filling of a sheet by the rules alone.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/outward.h"

#include "engine/sheet_generator.h"
#include "tests/engine/rule_fixture.h"

namespace {

// The fixture adds nothing to RuleTest, so the tests on it that build a sheet set tile set, kind
// count and size themselves before calling GenerateSheet.
class RuleGenerator : public RuleTest {};

TEST_F(RuleGenerator, TheGeneratorStepsBitForBit)
{
    // Seed 1 has nothing in its high half, so no draw is thrown away and the first NextRandom
    // gives (214013 + 2531011) >> 16 = 41.
    SeedGenerator(1);
    // state = state * 214013 + 2531011, the draw its bits 16 to 30.
    uint32_t state = 1;
    for (int i = 0; i < 1000; ++i) {
        state = state * 214013u + 2531011u;
        ASSERT_EQ(NextRandom(), int32_t((state >> 16) & 0x7FFF)) << "draw " << i;
    }
    // The high half of the seed counts the draws thrown away first.
    SeedGenerator(3 * 65536 + 5);
    state = 5;
    // Four steps: three for the draws that the seeding throws away, and the fourth for the one
    // NextRandom makes itself.
    for (int i = 0; i < 4; ++i)
        state = state * 214013u + 2531011u;
    EXPECT_EQ(NextRandom(), int32_t((state >> 16) & 0x7FFF));
}

TEST_F(RuleGenerator, ASheetIsAFunctionOfItsSeedAndGeometry)
{
    for (uint8_t tileSet : {uint8_t(PlainTiles), uint8_t(MichiTiles)}) {
        SCOPED_TRACE(int(tileSet));
        Game.TileSetType = tileSet;
        Game.CellNo = tileSet == MichiTiles ? 15 : 4;
        Game.SheetSizeX = 12;
        Game.SheetSizeY = 9;
        // A negative number is a valid seed. Its low 16 bits give the start state, here 7616, and
        // its quotient by 65536, -1 taken as 16 bits, makes seeding throw 65535 draws away.
        Game.Tane = -123456;
        GenerateSheet(1);
        const std::vector<std::string> first = SheetAsRows();
        int tiles = 0;
        for (const std::string& row : first)
            for (char c : row)
                tiles += c != '.';
        // A fresh sheet has no empty cell, and Rest() must agree with what actually stands in the
        // cells.
        EXPECT_EQ(tiles, 12 * 9);
        EXPECT_EQ(Rest(), 12 * 9);
        // Whatever ran in between, the same seed builds the same sheet.
        NextRandom();
        GenerateSheet(1);
        EXPECT_EQ(SheetAsRows(), first);
        // The campaign offset shifts the seed even though this test never calls TickCampaign and
        // Game.Tane stays the same.
        Game.CampaignTane = 1;
        GenerateSheet(1);
        EXPECT_NE(SheetAsRows(), first);
        // Put back, or the second tile set would build its first sheet with the offset still in
        // force.
        Game.CampaignTane = 0;
    }
}

TEST_F(RuleGenerator, ANewGameDrawsANewNumberOrTakesTheNextStage)
{
    Game.TileSetType = PlainTiles;
    Game.CellNo = 3;
    Game.SheetSizeX = 4;
    Game.SheetSizeY = 4;
    // A fixed seed makes the drawn numbers the same in every run, so the two inequalities below
    // cannot fail by chance.
    SeedGenerator(77);
    GenerateSheet(0);
    const int32_t tane = Game.Tane;
    EXPECT_NE(tane, 0);
    GenerateSheet(0);
    EXPECT_NE(Game.Tane, tane);
    // In a campaign the next stage is the next number.
    const int32_t stage = Game.Tane;
    TickCampaign(true);
    // With the campaign on, the argument 0 no longer draws a number: it adds one to Game.Tane.
    GenerateSheet(0);
    EXPECT_EQ(Game.Tane, stage + 1);
}

TEST_F(RuleGenerator, GeometryFromOutsideIsBroughtIntoRange)
{
    Game.TileSetType = MichiTiles;
    Game.CellNo = 1;
    Game.SheetSizeX = 1000;
    Game.SheetSizeY = -4;
    Game.Tane = 5;
    GenerateSheet(1);
    // The corrected values are written back into Game, so later readers of the size and the kind
    // count see what was really built.
    EXPECT_EQ(Game.SheetSizeX, MaxSheetColumns);
    EXPECT_EQ(Game.SheetSizeY, 1);
    EXPECT_EQ(Game.CellNo, 2);

    // The settings file hands the geometry over unchecked; generation must
    // keep inside the cell array and the counters and must always end.
    const struct {
        uint8_t tileSet;
        int width, height, kinds;
    } cases[] = {
        {PlainTiles, 1000, 1000, 9}, {PlainTiles, -5, 0, -3}, {PlainTiles, 0, 200, 0},
        {MichiTiles, 500, 3, 1},     {MichiTiles, 1, 1, 40},  {AnimatedTiles, 201, 161, 6},
    };
    // The 1 x 1 Michi sheet is the tightest case for ending: its only cell lies on all four
    // borders at once, where outward masks are drawn again.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << ", " << c.kinds << " kinds");
        Game.TileSetType = c.tileSet;
        Game.SheetSizeX = c.width;
        Game.SheetSizeY = c.height;
        // The counts in the table fit in int8_t, so the cast changes none of them and -3 arrives
        // as a negative count.
        Game.CellNo = static_cast<int8_t>(c.kinds);
        Game.Tane = 5;
        GenerateSheet(1);
        EXPECT_GE(Game.SheetSizeX, 1);
        EXPECT_LE(Game.SheetSizeX, MaxSheetColumns);
        EXPECT_GE(Game.SheetSizeY, 1);
        EXPECT_LE(Game.SheetSizeY, MaxSheetRows);
        EXPECT_EQ(Rest(), Game.SheetSizeX * Game.SheetSizeY);
        // A Michi cell is a mask of four bits, so at most 15. A colour sheet stops at kind 5 even
        // when nine kinds are asked for.
        const int highest = c.tileSet == MichiTiles ? 15 : 5;
        for (int x = 0; x < Game.SheetSizeX; ++x)
            for (int y = 0; y < Game.SheetSizeY; ++y) {
                EXPECT_GE(Game.Cells[x][y], 1);
                EXPECT_LE(Game.Cells[x][y], highest);
            }
    }
}

// An independent step of the generator: state * 214013 + 2531011 mod 2^32.
uint32_t Advance(uint32_t state, int draws)
{
    // Unsigned arithmetic wraps, which gives the mod 2^32 for free. With no draws the state comes
    // back as it was.
    for (int i = 0; i < draws; ++i)
        state = state * 214013u + 2531011u;
    return state;
}

// The sheet column by column, each column from top to bottom, as numbers.
std::vector<std::vector<int>> Columns()
{
    std::vector<std::vector<int>> columns;
    // The outer index is x, as in Game.Cells, so in the expected tables below one inner list is a
    // column and not a row.
    for (int x = 0; x < Game.SheetSizeX; ++x) {
        std::vector<int> column;
        for (int y = 0; y < Game.SheetSizeY; ++y)
            column.push_back(Game.Cells[x][y]);
        columns.push_back(column);
    }
    return columns;
}

// The sheets these tests build: 8 x 6, Plain with three kinds or Michi.
class RuleSheets : public RuleTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first, so that the values set here are the ones the test starts
        // with.
        RuleTest::SetUp();
        Game.CampaignTane = 0;
        Game.TileSetType = PlainTiles;
        Game.CellNo = 3;
        Game.SheetSizeX = 8;
        Game.SheetSizeY = 6;
    }
    void UseMichi()
    {
        // Only the tile set and the kind count change. The size stays 8 x 6, and no sheet is built
        // until GenerateSheet is called.
        Game.TileSetType = MichiTiles;
        Game.CellNo = 15;
    }
};

TEST_F(RuleSheets, DrawsFollowTheGeneratorFromSeedZero)
{
    SeedGenerator(0);
    // From state 0 the first step gives 2531011, and 2531011 >> 16 is 38.
    const int expected[] = {38, 7719, 21238, 2437, 8855};
    for (int draw : expected)
        EXPECT_EQ(NextRandom(), draw);

    // RandomBelow scales the same draws: (r * n) >> 15.
    const struct {
        // The scaling keeps results from 0 to n - 1, because r is at most 32767. For n = 5 the
        // third draw gives 21238 * 5 = 106190, and 106190 >> 15 is 3.
        int n;
        int results[5];
    } scaled[] = {
        {2, {0, 0, 1, 0, 0}},
        {3, {0, 0, 1, 0, 0}},
        {5, {0, 1, 3, 0, 1}},
        {15, {0, 3, 9, 1, 4}},
        {1, {0, 0, 0, 0, 0}},
    };
    for (const auto& row : scaled) {
        // Seeded again for each n, so that all rows scale the same five draws.
        SeedGenerator(0);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(RandomBelow(row.n), row.results[i]) << "n " << row.n << " draw " << i;
    }

    // The result is bits 16 to 30 of the new state: bit 31 never shows.
    GeneratorState = 0xFFFFFFFFu;
    // The product wraps: 0xFFFFFFFF counts as -1, so next is 2531011 - 214013 = 2316998 and the
    // draw is 35.
    const uint32_t next = 0xFFFFFFFFu * 214013u + 2531011u;
    EXPECT_EQ(NextRandom(), int((next >> 16) & 0x7FFF));
    EXPECT_EQ(GeneratorState, next);
}

TEST_F(RuleSheets, SeedingTakesLowBitsAndThrowsDrawsAway)
{
    const struct {
        int32_t seed;
        // The start state is the low 16 bits read as unsigned: -65535 is 0xFFFF0001, so it starts
        // from 1.
        uint32_t state;
        // The count is the seed divided by 65536 with rounding toward zero, taken as 16 bits. It
        // is not a plain shift: -1 gives 0, -65537 gives -1 and so 65535, and -131072 gives -2 and
        // so 65534.
        int thrownAway;
    } cases[] = {
        {0, 0, 0},
        {65535, 65535, 0},
        {65536, 0, 1},
        {65537, 1, 1},
        {131074, 2, 2},
        {-1, 65535, 0},
        {-65535, 1, 0},
        {-65536, 0, 65535},
        {-65537, 65535, 65535},
        {-131072, 0, 65534},
        {INT32_MAX, 65535, 32767},
        {INT32_MIN, 0, 32768},
    };
    for (const auto& c : cases) {
        // A leftover state that must not show in the result: seeding replaces the state and does
        // not build on it.
        GeneratorState = 12345;
        SeedGenerator(c.seed);
        EXPECT_EQ(GeneratorState, Advance(c.state, c.thrownAway)) << "seed " << c.seed;
    }
}

TEST_F(RuleSheets, TheSheetsOfNumberZero)
{
    Game.Tane = 0;
    GenerateSheet(1);
    // Cells are filled down column 0 first, each with RandomBelow(3) + 1. The first draws scale to
    // 0, 0, 1, 0, 0, hence 1, 1, 2, 1, 1.
    const std::vector<std::vector<int>> plain = {
        {1, 1, 2, 1, 1, 2}, {1, 3, 1, 3, 1, 3}, {1, 1, 2, 2, 1, 3}, {1, 2, 2, 3, 2, 3},
        {2, 1, 3, 1, 1, 3}, {1, 1, 1, 2, 2, 2}, {3, 2, 2, 1, 3, 1}, {3, 2, 3, 2, 2, 3},
    };
    EXPECT_EQ(Columns(), plain);
    EXPECT_EQ(Game.Counts[0], 0);
    EXPECT_EQ(KindCount(1), 19);
    EXPECT_EQ(KindCount(2), 16);
    EXPECT_EQ(KindCount(3), 13);
    EXPECT_EQ(KindCount(4), 0);
    EXPECT_EQ(KindCount(5), 0);
    EXPECT_EQ(Game.Tane, 0);
    EXPECT_EQ(CaptionText(), "Irodama #0");

    UseMichi();
    GenerateSheet(1);
    // The first five draws scaled to 15 give 1, 4, 10, 2, 5 after adding one. Mask 1 points up out
    // of the top-left corner and is drawn again, so the column starts 4, 10, 2, 5.
    const std::vector<std::vector<int>> michi = {
        {4, 10, 2, 5, 6, 15},  {5, 15, 3, 13, 1, 1}, {10, 8, 5, 13, 2, 7}, {10, 15, 10, 12, 9, 1},
        {14, 2, 5, 15, 2, 1},  {9, 8, 10, 11, 6, 6}, {14, 4, 13, 9, 15, 10}, {6, 15, 8, 14, 6, 7},
    };
    EXPECT_EQ(Columns(), michi);
    // Michi tiles are all counted under kind 1, whatever their mask, so that count is the whole 8
    // x 6 sheet.
    EXPECT_EQ(KindCount(1), 48);
    EXPECT_EQ(KindCount(2) + KindCount(3) + KindCount(4) + KindCount(5), 0);
    EXPECT_EQ(CaptionText(), "MichiGame #0");
}

// Only masks that point entirely out of the sheet are drawn again, and at
// the bottom-left corner the masks right, left and both.
TEST_F(RuleSheets, MichiBordersRefuseOutwardMasks)
{
    UseMichi();
    Game.SheetSizeX = 9;
    Game.SheetSizeY = 7;
    const int W = 9, H = 7;
    bool bottomLeftDownSeen = false;
    for (int32_t tane = -200; tane < 200; ++tane) {
        Game.Tane = tane;
        GenerateSheet(1);
        for (int x = 0; x < W; ++x)
            for (int y = 0; y < H; ++y) {
                const int m = Game.Cells[x][y];
                ASSERT_GE(m, 1);
                ASSERT_LE(m, 15);
                // Row 0 is the top. The mask bits are 1 up, 2 down, 4 right and 8 left, so in the
                // top-left corner 9 (up and left) is refused, while 5 (up and right) may stand.
                const bool top = y == 0, bottom = y == H - 1, left = x == 0, right = x == W - 1;
                std::vector<int> refused;
                if (left && top)
                    refused = {1, 8, 9};
                else if (left && bottom)
                    refused = {4, 8, 12};
                else if (left)
                    refused = {8};
                else if (right && top)
                    refused = {1, 4, 5};
                else if (right && bottom)
                    refused = {2, 4, 6};
                else if (right)
                    refused = {4};
                else if (top)
                    refused = {1};
                else if (bottom)
                    refused = {2};
                // For an inner cell the list is empty, and only the range check above applies.
                for (int r : refused)
                    ASSERT_NE(m, r) << "tane " << tane << " cell " << x << "," << y;
                // Noted so that the test also fails if these two masks never turn up in that
                // corner.
                if (left && bottom && (m == 2 || m == 10))
                    bottomLeftDownSeen = true;
            }
    }
    EXPECT_TRUE(bottomLeftDownSeen) << "masks 2 and 10 may stand in the bottom-left corner";
}

TEST_F(RuleSheets, NewNumbersComeFromTheGenerator)
{
    // From seed 0 the draws are 38, 7719, 21238, 2437, 8855: the number is
    // a * 32768 + b, made negative when the third draw is below 16384.
    const struct {
        int skipped;
        // Skipping one draw moves the window along: the third draw is then 2437 instead of 21238,
        // below 16384, so the number turns negative.
        int32_t tane;
    } cases[] = {
        {0, 38 * 32768 + 7719},
        {1, -(7719 * 32768 + 21238)},
    };
    for (const auto& c : cases) {
        SeedGenerator(0);
        for (int i = 0; i < c.skipped; ++i)
            NextRandom();
        GenerateSheet(0);
        EXPECT_EQ(Game.Tane, c.tane);
        EXPECT_EQ(CaptionText(), "Irodama #" + std::to_string(c.tane));

        // The sheet is the sheet of that number.
        const auto drawn = Columns();
        GenerateSheet(1);
        EXPECT_EQ(Columns(), drawn);
        EXPECT_EQ(Game.Tane, c.tane);
    }
}

TEST_F(RuleSheets, ACampaignStageIsSeededFromStagePlusCampaignSeed)
{
    const uint8_t tileSets[] = {PlainTiles, MichiTiles};
    for (uint8_t tileSet : tileSets) {
        SCOPED_TRACE(int(tileSet));
        Game.TileSetType = tileSet;
        Game.CellNo = tileSet == MichiTiles ? 15 : 4;
        TickCampaign(false);
        // Needed on the second round, where the offset of 100 is still set from the first.
        Game.CampaignTane = 0;
        Game.Tane = 103;
        GenerateSheet(1);
        const auto normal = Columns();

        TickCampaign(true);
        Game.CampaignTane = 100;
        // One below the stage wanted: GenerateSheet(0) first steps to stage 3 and then seeds from
        // 3 + 100 = 103, the number of the normal sheet above.
        Game.Tane = 2;
        // An arbitrary state, which must not influence a campaign stage.
        GeneratorState = 777;
        GenerateSheet(0);
        EXPECT_EQ(Game.Tane, 3) << "a new game in a campaign is the next stage";
        EXPECT_EQ(Columns(), normal);
        EXPECT_EQ(CaptionText(), std::string(tileSet == MichiTiles ? "MichiGame " : "Irodama ") + "Campaign #3");
    }

    // The sum wraps around.
    Game.TileSetType = PlainTiles;
    Game.CellNo = 3;
    // 30000 + INT32_MAX passes the top of the range and lands on INT32_MIN + 29999, the plain
    // number used for comparison below.
    Game.CampaignTane = 30000;
    Game.Tane = INT32_MAX;
    GenerateSheet(1);
    const auto wrapped = Columns();
    TickCampaign(false);
    Game.CampaignTane = 0;
    Game.Tane = INT32_MIN + 29999;
    GenerateSheet(1);
    EXPECT_EQ(Columns(), wrapped);
}

TEST_F(RuleSheets, TheCaptionNamesTheLoadedFileOrTheNumber)
{
    const struct {
        uint8_t tileSet;
        bool campaign;
        // The caption keeps what follows the last slash, with spaces and the case of the extension
        // as they are. Dots in directory names play no part, and a path without a slash stands
        // whole.
        const char* path;
        const char* caption;
    } cases[] = {
        {PlainTiles, false, "/home/player/games/first try.ktl", "Irodama first try.ktl"},
        {AnimatedTiles, false, "saved.ktl", "Irodama saved.ktl"},
        {MichiTiles, true, "/a/b/c.d/stage.KTL", "MichiGame Campaign stage.KTL"},
    };
    for (const auto& c : cases) {
        Game.TileSetType = c.tileSet;
        TickCampaign(c.campaign);
        Game.HasLoadedGame = true;
        Game.LoadedGamePath = c.path;
        EXPECT_EQ(CaptionText(), c.caption);
    }
    // The path of the last case is still stored: the flag alone decides whether the caption shows
    // file or number.
    Game.HasLoadedGame = false;
    Game.Tane = -52014;
    Game.TileSetType = AnimatedTiles;
    TickCampaign(false);
    EXPECT_EQ(CaptionText(), "Irodama #-52014");

    // A new game forgets the loaded file.
    Game.HasLoadedGame = true;
    Game.LoadedGamePath = "/tmp/game.ktl";
    Game.TileSetType = PlainTiles;
    // Seed 0 makes the new number predictable: 38 * 32768 + 7719 = 1252903.
    SeedGenerator(0);
    GenerateSheet(0);
    EXPECT_FALSE(Game.HasLoadedGame);
    EXPECT_TRUE(Game.LoadedGamePath.empty());
    EXPECT_EQ(CaptionText(), "Irodama #1252903");
}

}  // namespace
