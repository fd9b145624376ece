// A new sheet as the window shows it: the animation and its timer stopped,
// and the caption of the new number. The generator, the sheets it fills and
// the caption's text are tested in tests/engine/test_rules_generator.cpp.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/game_state.h"
#include "engine/sheet_generator.h"
#include "platform/platform.h"
#include "resources/resources.h"
#include "tests/support/test_support.h"
#include "tests/support/window_test_support.h"
#include "window/tile_animation.h"
#include "window/presenter.h"

namespace {

// Every test here works on the one program started for the suite and on the global Game, so SetUp
// forces a small known sheet without a campaign, and TearDown also runs after a failed ASSERT.
class SheetGeneration : public testing::Test {
protected:
    static void SetUpTestSuite() { StartProgramForTest(); }
    void SetUp() override
    {
        SetOptionTick(CmdCampaign, false);
        Game.HasLoadedGame = false;
        Game.LoadedGamePath.clear();
        Game.CampaignTane = 0;
        Game.TileSetType = PlainTiles;
        Game.CellNo = 3;
        Game.SheetSizeX = 8;
        Game.SheetSizeY = 6;
    }
    // Leaves a 16 by 12 sheet with CellNo 5 instead of the small test sheet, so later tests don't
    // inherit it.
    void TearDown() override
    {
        SetOptionTick(CmdCampaign, false);
        Game.CampaignTane = 0;
        Game.TileSetType = PlainTiles;
        Game.CellNo = 5;
        Game.SheetSizeX = 16;
        Game.SheetSizeY = 12;
    }
};

TEST_F(SheetGeneration, StartResetsScoreAnimationAndTimer)
{
    // Stale values go in first; otherwise the zeros checked below could have been there all along.
    Game.Score = 99;
    Game.AnimState = AnimDisappearing;
    Game.Counts[0] = 7;
    StartAnimTimer();
    // Without a running timer, the later check that it stopped would prove nothing.
    ASSERT_TRUE(IsTimer1Running());
    ShowHappenings(GenerateSheet(1));
    EXPECT_EQ(Game.Score, 0);
    EXPECT_EQ(Game.AnimState, AnimIdle);
    EXPECT_EQ(Game.AnimTimerOn, 0);
    EXPECT_FALSE(IsTimer1Running());
    EXPECT_EQ(GroupSize(), 0) << "clearing the counters clears the group size";
}

TEST_F(SheetGeneration, NewGameForgetsTheLoadedFile)
{
    Game.HasLoadedGame = true;
    Game.LoadedGamePath = "/tmp/game.ktl";
    // The fixed seed makes the number drawn by GenerateSheet(0) repeatable.
    SeedGenerator(0);
    ShowHappenings(GenerateSheet(0));
    EXPECT_FALSE(Game.HasLoadedGame);
    EXPECT_TRUE(Game.LoadedGamePath.empty());
    // 38 * 32768 is 1245184, and adding 7719 gives 1252903, the number in the caption.
    EXPECT_EQ(Game.Tane, 38 * 32768 + 7719);
    EXPECT_EQ(MainCaption(), "Irodama #1252903");
}

}  // namespace
