// The generator bit for bit, its seeding, new game numbers and campaign
// stages, the filling of Plain and Michi sheets, and the caption.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/game_state.h"
#include "engine/sheet_generator.h"
#include "platform/platform.h"
#include "resources/resources.h"
#include "tests/support/test_support.h"
#include "window/tile_animation.h"
#include "window/presenter.h"

namespace {

// An independent step of the generator: state * 214013 + 2531011 mod 2^32.
uint32_t Advance(uint32_t state, int draws)
{
    for (int i = 0; i < draws; ++i)
        state = state * 214013u + 2531011u;
    return state;
}

// The sheet column by column, each column from top to bottom; Plain kinds
// as digits, Michi masks as comma-separated numbers.
std::vector<std::string> PlainColumns()
{
    std::vector<std::string> columns;
    for (int x = 0; x < Game.SheetSizeX; ++x) {
        std::string column;
        for (int y = 0; y < Game.SheetSizeY; ++y)
            column += char('0' + Game.Cells[x][y]);
        columns.push_back(column);
    }
    return columns;
}

std::vector<std::vector<int>> MichiColumns()
{
    std::vector<std::vector<int>> columns;
    for (int x = 0; x < Game.SheetSizeX; ++x) {
        std::vector<int> column;
        for (int y = 0; y < Game.SheetSizeY; ++y)
            column.push_back(Game.Cells[x][y]);
        columns.push_back(column);
    }
    return columns;
}

class SheetGeneration : public testing::Test {
protected:
    static void SetUpTestSuite() { StartProgramForTest(); }
    void SetUp() override
    {
        CheckMenuCommand(CmdCampaign, false);
        Game.HasLoadedGame = false;
        Game.LoadedGamePath.clear();
        Game.CampaignTane = 0;
        Game.TileSetType = PlainTiles;
        Game.CellNo = 3;
        Game.SheetSizeX = 8;
        Game.SheetSizeY = 6;
    }
    void TearDown() override
    {
        CheckMenuCommand(CmdCampaign, false);
        Game.CampaignTane = 0;
        Game.TileSetType = PlainTiles;
        Game.CellNo = 5;
        Game.SheetSizeX = 16;
        Game.SheetSizeY = 12;
    }

    void UseMichi()
    {
        Game.TileSetType = MichiTiles;
        Game.CellNo = 15;
    }
};

TEST_F(SheetGeneration, DrawsFollowTheGeneratorFromSeedZero)
{
    SeedGenerator(0);
    const int expected[] = {38, 7719, 21238, 2437, 8855};
    for (int draw : expected)
        EXPECT_EQ(NextRandom(), draw);

    // RandomBelow scales the same draws: (r * n) >> 15.
    const struct {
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
        SeedGenerator(0);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(RandomBelow(row.n), row.results[i]) << "n " << row.n << " draw " << i;
    }

    // The result is bits 16 to 30 of the new state: bit 31 never shows.
    GeneratorState = 0xFFFFFFFFu;
    const uint32_t next = 0xFFFFFFFFu * 214013u + 2531011u;
    EXPECT_EQ(NextRandom(), int((next >> 16) & 0x7FFF));
    EXPECT_EQ(GeneratorState, next);
}

TEST_F(SheetGeneration, SeedingTakesLowBitsAndThrowsDrawsAway)
{
    const struct {
        int32_t seed;
        uint32_t state;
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
        GeneratorState = 12345;
        SeedGenerator(c.seed);
        EXPECT_EQ(GeneratorState, Advance(c.state, c.thrownAway)) << "seed " << c.seed;
    }
}

TEST_F(SheetGeneration, PlainSheetOfNumberZero)
{
    Game.Tane = 0;
    ShowHappenings(GenerateSheet(1));
    const std::vector<std::string> expected = {"112112", "131313", "112213", "122323",
                                               "213113", "111222", "322131", "323223"};
    EXPECT_EQ(PlainColumns(), expected);
    EXPECT_EQ(Game.Counts[0], 0);
    EXPECT_EQ(KindCount(1), 19);
    EXPECT_EQ(KindCount(2), 16);
    EXPECT_EQ(KindCount(3), 13);
    EXPECT_EQ(KindCount(4), 0);
    EXPECT_EQ(KindCount(5), 0);
    EXPECT_EQ(Game.Tane, 0);
    EXPECT_EQ(MainCaption(), "Irodama #0");
}

TEST_F(SheetGeneration, MichiSheetOfNumberZero)
{
    UseMichi();
    Game.Tane = 0;
    ShowHappenings(GenerateSheet(1));
    const std::vector<std::vector<int>> expected = {
        {4, 10, 2, 5, 6, 15},  {5, 15, 3, 13, 1, 1}, {10, 8, 5, 13, 2, 7}, {10, 15, 10, 12, 9, 1},
        {14, 2, 5, 15, 2, 1},  {9, 8, 10, 11, 6, 6}, {14, 4, 13, 9, 15, 10}, {6, 15, 8, 14, 6, 7},
    };
    EXPECT_EQ(MichiColumns(), expected);
    EXPECT_EQ(KindCount(1), 48);
    EXPECT_EQ(KindCount(2) + KindCount(3) + KindCount(4) + KindCount(5), 0);
    EXPECT_EQ(MainCaption(), "MichiGame #0");
}

// Only masks that point entirely out of the sheet are drawn again, and at
// the bottom-left corner the masks right, left and both.
TEST_F(SheetGeneration, MichiBordersRefuseOutwardMasks)
{
    UseMichi();
    Game.SheetSizeX = 9;
    Game.SheetSizeY = 7;
    const int W = 9, H = 7;
    bool bottomLeftDownSeen = false;
    for (int32_t tane = -200; tane < 200; ++tane) {
        Game.Tane = tane;
        ShowHappenings(GenerateSheet(1));
        for (int x = 0; x < W; ++x)
            for (int y = 0; y < H; ++y) {
                const int m = Game.Cells[x][y];
                ASSERT_GE(m, 1);
                ASSERT_LE(m, 15);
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
                for (int r : refused)
                    ASSERT_NE(m, r) << "tane " << tane << " cell " << x << "," << y;
                if (left && bottom && (m == 2 || m == 10))
                    bottomLeftDownSeen = true;
            }
    }
    EXPECT_TRUE(bottomLeftDownSeen) << "masks 2 and 10 may stand in the bottom-left corner";
}

TEST_F(SheetGeneration, NewNumbersComeFromTheGenerator)
{
    // From seed 0 the draws are 38, 7719, 21238, 2437, 8855: the number is
    // a * 32768 + b, made negative when the third draw is below 16384.
    const struct {
        int skipped;
        int32_t tane;
    } cases[] = {
        {0, 38 * 32768 + 7719},
        {1, -(7719 * 32768 + 21238)},
    };
    for (const auto& c : cases) {
        SeedGenerator(0);
        for (int i = 0; i < c.skipped; ++i)
            NextRandom();
        ShowHappenings(GenerateSheet(0));
        EXPECT_EQ(Game.Tane, c.tane);
        EXPECT_EQ(MainCaption(), "Irodama #" + std::to_string(c.tane));

        // The sheet is the sheet of that number.
        const std::vector<std::string> drawn = PlainColumns();
        ShowHappenings(GenerateSheet(1));
        EXPECT_EQ(PlainColumns(), drawn);
        EXPECT_EQ(Game.Tane, c.tane);
    }
}

TEST_F(SheetGeneration, CampaignStageIsSeededFromStagePlusCampaignSeed)
{
    const uint8_t tileSets[] = {PlainTiles, MichiTiles};
    for (uint8_t tileSet : tileSets) {
        Game.TileSetType = tileSet;
        Game.CellNo = tileSet == MichiTiles ? 15 : 4;
        CheckMenuCommand(CmdCampaign, false);
        Game.CampaignTane = 0;
        Game.Tane = 103;
        ShowHappenings(GenerateSheet(1));
        const auto normal = MichiColumns();

        CheckMenuCommand(CmdCampaign, true);
        Game.CampaignTane = 100;
        Game.Tane = 2;
        GeneratorState = 777;
        ShowHappenings(GenerateSheet(0));
        EXPECT_EQ(Game.Tane, 3) << "a new game in a campaign is the next stage";
        EXPECT_EQ(MichiColumns(), normal);
        EXPECT_EQ(MainCaption(), std::string(tileSet == MichiTiles ? "MichiGame " : "Irodama ") + "Campaign #3");
    }
}

TEST_F(SheetGeneration, SeedSumWrapsAround)
{
    CheckMenuCommand(CmdCampaign, true);
    Game.CampaignTane = 30000;
    Game.Tane = INT32_MAX;
    ShowHappenings(GenerateSheet(1));
    const auto wrapped = PlainColumns();
    CheckMenuCommand(CmdCampaign, false);
    Game.CampaignTane = 0;
    Game.Tane = INT32_MIN + 29999;
    ShowHappenings(GenerateSheet(1));
    EXPECT_EQ(PlainColumns(), wrapped);
}

TEST_F(SheetGeneration, StartResetsScoreAnimationAndTimer)
{
    Game.Score = 99;
    Game.AnimState = AnimDisappearing;
    Game.Counts[0] = 7;
    StartAnimTimer();
    ASSERT_TRUE(IsTimer1Running());
    ShowHappenings(GenerateSheet(1));
    EXPECT_EQ(Game.Score, 0);
    EXPECT_EQ(Game.AnimState, AnimIdle);
    EXPECT_EQ(Game.AnimTimerOn, 0);
    EXPECT_FALSE(IsTimer1Running());
    EXPECT_EQ(GroupSize(), 0) << "clearing the counters clears the group size";
}

TEST_F(SheetGeneration, CaptionNamesTheLoadedFile)
{
    const struct {
        uint8_t tileSet;
        bool campaign;
        const char* path;
        const char* caption;
    } cases[] = {
        {PlainTiles, false, "/home/player/games/first try.ktl", "Irodama first try.ktl"},
        {AnimatedTiles, false, "saved.ktl", "Irodama saved.ktl"},
        {MichiTiles, true, "/a/b/c.d/stage.KTL", "MichiGame Campaign stage.KTL"},
    };
    for (const auto& c : cases) {
        Game.TileSetType = c.tileSet;
        CheckMenuCommand(CmdCampaign, c.campaign);
        Game.HasLoadedGame = true;
        Game.LoadedGamePath = c.path;
        SetMainCaption(CaptionText());
        EXPECT_EQ(MainCaption(), c.caption);
    }
    Game.HasLoadedGame = false;
    Game.Tane = -52014;
    Game.TileSetType = AnimatedTiles;
    CheckMenuCommand(CmdCampaign, false);
    SetMainCaption(CaptionText());
    EXPECT_EQ(MainCaption(), "Irodama #-52014");
}

TEST_F(SheetGeneration, NewGameForgetsTheLoadedFile)
{
    Game.HasLoadedGame = true;
    Game.LoadedGamePath = "/tmp/game.ktl";
    SeedGenerator(0);
    ShowHappenings(GenerateSheet(0));
    EXPECT_FALSE(Game.HasLoadedGame);
    EXPECT_TRUE(Game.LoadedGamePath.empty());
    EXPECT_EQ(Game.Tane, 38 * 32768 + 7719);
    EXPECT_EQ(MainCaption(), "Irodama #1252903");
}

// The settings file hands the geometry over unchecked; generation must keep
// inside the cell array and the counters and must always end.
TEST_F(SheetGeneration, OutOfRangeGeometryIsBroughtIntoRange)
{
    const struct {
        uint8_t tileSet;
        int width, height, kinds;
    } cases[] = {
        {PlainTiles, 1000, 1000, 9}, {PlainTiles, -5, 0, -3}, {PlainTiles, 0, 200, 0},
        {MichiTiles, 500, 3, 1},     {MichiTiles, 1, 1, 40},  {AnimatedTiles, 201, 161, 6},
    };
    for (const auto& c : cases) {
        Game.TileSetType = c.tileSet;
        Game.SheetSizeX = c.width;
        Game.SheetSizeY = c.height;
        Game.CellNo = static_cast<int8_t>(c.kinds);
        Game.Tane = 5;
        ShowHappenings(GenerateSheet(1));
        EXPECT_GE(Game.SheetSizeX, 1);
        EXPECT_LE(Game.SheetSizeX, MaxSheetColumns);
        EXPECT_GE(Game.SheetSizeY, 1);
        EXPECT_LE(Game.SheetSizeY, MaxSheetRows);
        EXPECT_EQ(Rest(), Game.SheetSizeX * Game.SheetSizeY);
        const int highest = c.tileSet == MichiTiles ? 15 : 5;
        for (int x = 0; x < Game.SheetSizeX; ++x)
            for (int y = 0; y < Game.SheetSizeY; ++y) {
                EXPECT_GE(Game.Cells[x][y], 1);
                EXPECT_LE(Game.Cells[x][y], highest);
            }
    }
}

}  // namespace
