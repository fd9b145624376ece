// Game flow by the rules alone: undo by regeneration and replay, redo, the
// end of a campaign stage, and the offer to play a finished sheet again.
#include <cstring>
#include <string>
#include <vector>

#include "engine/campaign.h"
#include "engine/game_flow.h"
#include "engine/marking.h"
#include "engine/move_dialog.h"
#include "engine/moves.h"
#include "engine/outward.h"
#include "engine/sheet_generator.h"
#include "tests/engine/rule_fixture.h"

namespace {

using Rows = std::vector<std::string>;

class RuleFlow : public RuleTest {
protected:
    // The sheet of this number, 8 x 6 with three kinds, history empty.
    void UseSheet(uint8_t tileSet, int32_t tane)
    {
        Game.TileSetType = tileSet;
        Game.CellNo = tileSet == MichiTiles ? 15 : 3;
        Game.SheetSizeX = 8;
        Game.SheetSizeY = 6;
        Game.Tane = tane;
        StartGame(1);
        TakeMessageBoxLog();
    }

    // Clicks the first group of two or more in column order; false when the
    // sheet has none.
    bool ClickSomeGroup()
    {
        for (int x = 0; x < Game.SheetSizeX; ++x)
            for (int y = 0; y < Game.SheetSizeY; ++y) {
                if (CellAt(x, y) == 0)
                    continue;
                MarkGroup(x, y);
                if (GroupSize() < 2)
                    continue;
                BoardClick(x * Game.CellSize, y * Game.CellSize);
                return true;
            }
        return false;
    }
};

// The history past the current move names a lone tile (left from an
// earlier game, or damaged). While the clicked group waits for its
// disappear frames, and after that wait was dropped, Redo has nothing to
// redo; a stored move of a lone tile is never made.
TEST_F(RuleFlow, RedoNeverMakesAStaleOrLoneMove)
{
    SetSheet(AnimatedTiles, {"113", "224"});
    Game.MoveHistory[1] = {2, 1};
    MarkGroup(0, 0);
    BoardClick(0, 0);
    ASSERT_EQ(Game.AnimState, AnimDisappearing);
    for (const bool dropped : {false, true}) {
        SCOPED_TRACE(dropped ? "after the wait was dropped" : "while waiting");
        if (dropped)
            Game.AnimState = AnimIdle;  // as a lost focus does
        RedoMove();
        EXPECT_EQ(Game.MovePos, 0);
        EXPECT_EQ(Game.MoveCount, 0);
        EXPECT_EQ(Game.Score, 0);
        EXPECT_EQ(Rest(), 6);
    }

    SetSheet(PlainTiles, {"113", "224"});
    Game.MoveHistory[1] = {2, 1};
    Game.MoveCount = 1;
    RedoMove();
    EXPECT_EQ(Game.MovePos, 0);
    EXPECT_EQ(Game.MoveCount, 0) << "nothing past it can be redone";
    EXPECT_EQ(Game.Score, 0);
    EXPECT_EQ(Rest(), 6);
}

TEST_F(RuleFlow, UndoReplaysToTheSameSheetAndRedoMakesTheMoveAgain)
{
    for (uint8_t tileSet : {uint8_t(PlainTiles), uint8_t(MichiTiles)}) {
        SCOPED_TRACE(int(tileSet));
        UseSheet(tileSet, 4711);
        std::vector<Rows> sheets = {SheetAsRows()};
        std::vector<double> scores = {Game.Score};
        for (int move = 0; move < 3; ++move) {
            ASSERT_TRUE(ClickSomeGroup());
            ASSERT_EQ(Game.GameOver, 0);
            sheets.push_back(SheetAsRows());
            scores.push_back(Game.Score);
        }
        ASSERT_EQ(Game.MovePos, 3);
        for (int m = 2; m >= 0; --m) {
            UndoMove();
            EXPECT_EQ(SheetAsRows(), sheets[m]) << "back at move " << m;
            EXPECT_EQ(Game.Score, scores[m]);
            EXPECT_EQ(Game.MovePos, m);
            EXPECT_EQ(Game.MoveCount, 3);
        }
        UndoMove();  // nothing left to take back
        EXPECT_EQ(Game.MovePos, 0);
        for (int m = 1; m <= 3; ++m) {
            RedoMove();
            EXPECT_EQ(SheetAsRows(), sheets[m]) << "forward at move " << m;
            EXPECT_EQ(Game.Score, scores[m]);
        }
        RedoMove();  // nothing left to make again
        EXPECT_EQ(Game.MovePos, 3);
        EXPECT_EQ(Game.Busy, 0);
    }
}

#ifndef KAITEL_WHOLE_GAME
// Undo, or a jump back of the move dialog, regenerates an opened saved game
// from its file. When the file is refused by then, its message is shown
// and a new game takes its place, as when the file is refused at Open: no
// move is left to undo or redo, and the old history is not replayed onto
// the new sheet.
TEST_F(RuleFlow, UndoOnARefusedSavedGameStartsANewGame)
{
    const struct {
        const char* name;
        Happenings (*step)();
    } cases[] = {
        {"Undo", [] { return UndoMove(); }},
        {"a jump back to move 0", [] { return GoToMove(0); }},
        {"a jump back to move 1", [] { return GoToMove(1); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UseSheet(PlainTiles, 4711);
        for (int move = 0; move < 3; ++move)
            ASSERT_TRUE(ClickSomeGroup());
        ASSERT_EQ(Game.MovePos, 3);
        Game.HasLoadedGame = true;
        Game.LoadedGamePath = "/tmp/opened.ktl";
        RefuseLoadedSheet(true);
        TakeMessageBoxLog();
        EnableOutwardLog(true);
        const Happenings happened = c.step();
        RefuseLoadedSheet(false);
        // The Undo's own click is shown before the question.
        EXPECT_EQ(TakeOutwardLog(), std::vector<std::string>{"AskPlayer(SavedGameRefused) after 3"});
        const std::vector<MessageBoxRecord> boxes = TakeMessageBoxLog();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].Text, "不正なKTLファイルです");
        EXPECT_EQ(Game.MovePos, 0);
        EXPECT_EQ(Game.MoveCount, 0);
        EXPECT_FALSE(Game.HasLoadedGame);
        EXPECT_NE(Game.Tane, 4711);
        EXPECT_EQ(Game.ReplayFlag, 0);
        EXPECT_EQ(Game.Busy, 0);
        EXPECT_EQ(Rest(), 8 * 6) << "the new sheet, untouched by the old moves";
        // The new game is shown, and the last word on Redo greys it.
        EXPECT_TRUE(happened.Has(HappeningKind::SheetRenewed));
        bool redo = true;
        for (const Happening& h : happened.List)
            if (h.Kind == HappeningKind::RedoChanged)
                redo = h.Flag;
        EXPECT_FALSE(redo);
        EXPECT_TRUE(UndoMove().List.empty()) << "nothing left to take back";
        EXPECT_EQ(Game.MovePos, 0);
        ASSERT_TRUE(ClickSomeGroup()) << "the new game is played";
        EXPECT_EQ(Game.MovePos, 1);
        EnableOutwardLog(false);
    }
}
#endif

TEST_F(RuleFlow, AnAgainStartKeepsTheHistoryAndANewStartDropsIt)
{
    UseSheet(PlainTiles, 99);
    const Rows first = SheetAsRows();
    ASSERT_TRUE(ClickSomeGroup());
    ASSERT_TRUE(ClickSomeGroup());
    StartGame(1);
    EXPECT_EQ(SheetAsRows(), first);
    EXPECT_EQ(Game.MovePos, 0);
    EXPECT_EQ(Game.MoveCount, 2);
    EXPECT_EQ(Game.Score, 0);
    StartGame(0);
    EXPECT_EQ(Game.MoveCount, 0);
    EXPECT_NE(Game.Tane, 99);
}

TEST_F(RuleFlow, ACampaignStageEndsFailedClearedOrLast)
{
    // One tile left of two kinds that never meet.
    const Rows stuck = {"12", "21"};
    TickCampaign(true);
    Game.CampaignStage = 3;
    Game.CampaignRest = 1;
    Game.CampaignTane = 1000;
    Game.SheetSizeX = 2;
    Game.SheetSizeY = 2;
    Game.CellNo = 2;
    Game.TileSetType = PlainTiles;

    // Four left, at most one allowed: the stage is played again.
    Game.Tane = 1;
    SetSheet(PlainTiles, stuck);
    EndOfSheet();
    std::vector<MessageBoxRecord> log = TakeMessageBoxLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].Text, "クリアーできませんでした");
    EXPECT_EQ(log[0].Caption, "Kaitel32");
    EXPECT_EQ(Game.Tane, 1);

    // Cleared down to the allowed rest: the next stage starts.
    SetSheet(PlainTiles, {"1.", ".."});
    Game.Score = 10;
    EndOfSheet();
    log = TakeMessageBoxLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].Text, "Stage 1/3 クリアー 次のStageへ");
    EXPECT_EQ(Game.Tane, 2);
    EXPECT_EQ(Game.RestSum, 1);
    EXPECT_EQ(Game.ScoreSum, 10);

    // The last stage: the records are checked and the campaign is over.
    Game.Tane = 3;
    SetSheet(PlainTiles, {"1.", ".."});
    const Happenings ended = EndOfSheet();
    EXPECT_TRUE(TakeMessageBoxLog().empty());
    // Leaving campaign mode is shown by the campaign dialog's toggle.
    EXPECT_TRUE(ended.Has(HappeningKind::CampaignLeft));
    EXPECT_EQ(Game.Tane, 4) << "one past the last stage";
}

// What the campaign's record dialog shows is the rules' reckoning: the
// averages over the stages cleared so far, and after the end Tane back on
// the last stage.
TEST_F(RuleFlow, TheCampaignStandingCountsTheStagesClearedSoFar)
{
    const struct {
        const char* name;
        int32_t tane, stages;
        double scoreSum;
        int32_t restSum;
        bool cleared;
        double averageScore, averageRest;
        int32_t stage;
    } cases[] = {
        {"stage 1: nothing cleared yet", 1, 10, 0, 0, false, 0, 0, 1},
        {"stage 4 after three stages", 4, 10, 300, 9, true, 100, 3, 4},
        {"after the end of a ten-stage campaign", 11, 10, 1234, 25, true, 123.4, 2.5, 10},
        {"a stage past a shortened campaign", 7, 3, 60, 3, true, 10, 0.5, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Game.Tane = c.tane;
        Game.CampaignStage = c.stages;
        Game.CampaignRest = 8;
        Game.CampaignTane = 123;
        Game.ScoreSum = c.scoreSum;
        Game.RestSum = c.restSum;
        const CampaignStanding standing = TakeCampaignStanding();
        EXPECT_EQ(standing.StagesCleared, c.cleared);
        if (c.cleared) {
            EXPECT_DOUBLE_EQ(standing.Averages.Score, c.averageScore);
            EXPECT_DOUBLE_EQ(standing.Averages.Rest, c.averageRest);
        }
        EXPECT_EQ(standing.Stage, c.stage);
        EXPECT_EQ(Game.Tane, c.stage) << "Tane stays on the stage shown";
        EXPECT_EQ(standing.Stages, c.stages);
        EXPECT_EQ(standing.Rest, 8);
        EXPECT_EQ(standing.Seed, 123);
    }
}

TEST_F(RuleFlow, TheRetryPromptOffersTheSameSheetAgain)
{
    UseSheet(PlainTiles, 31337);
    const Rows first = SheetAsRows();
    ASSERT_TRUE(ClickSomeGroup());
    ASSERT_TRUE(ClickSomeGroup());

    QueueMessageBoxAnswer(AnswerYes);
    RetryPrompt();
    std::vector<MessageBoxRecord> log = TakeMessageBoxLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].Text, "同じ面でやり直しますか？");
    EXPECT_EQ(SheetAsRows(), first);
    EXPECT_EQ(Game.Tane, 31337);
    // Every move but the last stays available to Redo.
    EXPECT_EQ(Game.MoveCount, 1);

    QueueMessageBoxAnswer(AnswerNo);
    RetryPrompt();
    EXPECT_NE(Game.Tane, 31337);
    EXPECT_EQ(Game.MoveCount, 0);
}

// A finished sheet whose end a redone move brings about is not declared
// over: no records, no prompt.
TEST_F(RuleFlow, RedoNeverEndsTheSheet)
{
    UseSheet(PlainTiles, 1234);
    // Play to the end without the end test, as stored moves would be.
    for (bool removed = true; removed;) {
        removed = false;
        for (int x = 0; x < Game.SheetSizeX && !removed; ++x)
            for (int y = 0; y < Game.SheetSizeY && !removed; ++y) {
                if (CellAt(x, y) == 0)
                    continue;
                MarkGroup(x, y);
                if (GroupSize() < 2)
                    continue;
                Game.MoveCount = Game.MovePos + 1;
                RemoveGroup(x, y);
                removed = true;
            }
    }
    ASSERT_EQ(IsGameOver(), 1);
    ASSERT_GT(Game.MovePos, 1);
    // The search above leaves a lone tile flagged; no move leaves a mark.
    for (int x = 0; x < Game.SheetSizeX; ++x)
        for (int y = 0; y < Game.SheetSizeY; ++y)
            Game.Cells[x][y] &= KindMask;
    const Rows end = SheetAsRows();
    const double score = Game.Score;
    UndoMove();
    ASSERT_NE(SheetAsRows(), end);
    RedoMove();
    EXPECT_EQ(SheetAsRows(), end);
    EXPECT_EQ(Game.Score, score);
    EXPECT_EQ(Game.GameOver, 0);
    EXPECT_TRUE(TakeMessageBoxLog().empty());
}

}  // namespace
