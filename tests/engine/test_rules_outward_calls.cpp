// The calls the rules make outside engine/, in their order, as the quiet
// stand-in logs them; built only with the stand-in.
#include <string>
#include <vector>

#include "engine/game_flow.h"
#include "engine/marking.h"
#include "engine/moves.h"
#include "engine/sheet_generator.h"
#include "tests/engine/rule_fixture.h"

namespace {

using Calls = std::vector<std::string>;

class RuleOutwardCalls : public RuleTest {};

TEST_F(RuleOutwardCalls, AClickPlaysGreysRedoRecordsAndRedrawsOnlyTheChangedColumns)
{
    // Removing the three 2s empties column 1 and shortens column 2, and columns 2 and 3 then move
    // left, so columns 1 to 3 change and column 0 does not.
    SetSheet(PlainTiles, {"1223", "1233"});
    MarkGroup(1, 0);
    // The log starts after the marking, so that nothing the marking calls can stand in front of
    // the click's own calls.
    EnableOutwardLog(true);
    BoardClick(1 * Game.CellSize, 0);
    EXPECT_EQ(TakeOutwardLog(), (Calls{"PlaySoundFile(Click)", "SetRedoButton(false)", "UpdateScoreTexts",
                                       "UpdateMoveCounter", "RedrawChangedCells(1..3)"}));
}

TEST_F(RuleOutwardCalls, APointerMovementHidesTheRecordsAsksTheBarsThenMarksAndShowsTheSize)
{
    SetSheet(PlainTiles, {"11", "21"});
    EnableOutwardLog(true);
    BoardMouseMove(0, 0, 0);
    // The cells are named column first: the group is the two 1s of the top row and the one below
    // at the right.
    EXPECT_EQ(TakeOutwardLog(), (Calls{"HideRecordDialogs", "BarAutoShow", "DrawCell(0,0)", "DrawCell(1,0)",
                                       "DrawCell(1,1)", "ShowGroupSizePart(3)"}));
}

TEST_F(RuleOutwardCalls, AStartDrawsEverythingThenPlaysAndLoadsTheRecords)
{
    Game.TileSetType = PlainTiles;
    Game.CellNo = 3;
    Game.SheetSizeX = 4;
    Game.SheetSizeY = 3;
    // StartGame(1) plays this number, so the caption can be checked as #12. For StartGame(0) the
    // expected texts are built from Game.Tane after the call.
    Game.Tane = 12;
    EnableOutwardLog(true);
    StartGame(1);
    EXPECT_EQ(TakeOutwardLog(), (Calls{"SetMainCaption(Irodama #12)", "DrawAllCells", "UpdateScoreTexts",
                                       "DrawScoreIcons", "UpdateMoveCounter", "PlaySoundFile(Start)",
                                       "LoadRecordTables"}));
    // A new game announces its number and names it in the caption.
    StartGame(0);
    const Calls calls = TakeOutwardLog();
    // The three entries are indexed next, so a shorter log must stop the test here.
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls[0], "SetRedoButton(false)");
    EXPECT_EQ(calls[1], "AddRecentNumber(" + std::to_string(Game.Tane) + ")");
    EXPECT_EQ(calls[2], "SetMainCaption(Irodama #" + std::to_string(Game.Tane) + ")");
    EXPECT_EQ(LastRecentNumber(), std::to_string(Game.Tane));
}

TEST_F(RuleOutwardCalls, TheAnimatedSetStartsTheDisappearFramesBeforeRemoving)
{
    SetSheet(AnimatedTiles, {"11", "22"});
    MarkGroup(0, 0);
    EXPECT_EQ(Game.AnimTimerOn, 1) << "the selection frames run";
    EnableOutwardLog(true);
    BoardClick(0, 0);
    EXPECT_EQ(Game.AnimState, AnimDisappearing);
    EXPECT_EQ(SheetAsRows(), (std::vector<std::string>{"11", "22"})) << "nothing removed yet";
    // The move is not made yet: nothing is left to redo, and the counter
    // says so.
    EXPECT_EQ(Game.MoveCount, Game.MovePos);
    // The selection timer stops before the first disappearing step and starts again after it. No
    // score or redraw call appears, since the removal is still to come.
    EXPECT_EQ(TakeOutwardLog(), (Calls{"PlaySoundFile(Click)", "SetRedoButton(false)", "StopAnimTimer",
                                       "DisappearStep", "StartAnimTimer", "UpdateMoveCounter"}));
}

}  // namespace
