// Sheets strung into games as the window shows them: undo and redo with the
// cells they redraw, the Redo button and the move counter, new and again
// starts with the caption, the retry prompt and the end of a campaign stage
// through real pointer input. The same rules alone are tested in
// tests/engine/test_rules_flow.cpp.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/game_flow.h"
#include "engine/game_state.h"
#include "engine/options.h"
#include "engine/marking.h"
#include "engine/moves.h"
#include "engine/sheet_generator.h"
#include "platform/platform.h"
#include "platform/test_hooks.h"
#include "resources/resources.h"
#include "tests/support/sheet_fixtures.h"
#include "tests/support/test_support.h"
#include "tests/support/window_test_support.h"
#include "window/board_view.h"
#include "window/tile_animation.h"
#include "window/shell.h"
#include "window/tile_bitmap.h"
#include "window/toolbar_score_bar.h"
#include "window/presenter.h"

namespace {

// Everything a move changes, to compare positions exactly.
struct Position {
    std::vector<uint8_t> Cells;
    double Score;
    int32_t Kinds[5];

    bool operator==(const Position& other) const
    {
        return Cells == other.Cells && Score == other.Score && std::memcmp(Kinds, other.Kinds, sizeof Kinds) == 0;
    }
};

Position Now()
{
    Position p;
    for (int x = 0; x < Game.SheetSizeX; ++x)
        for (int y = 0; y < Game.SheetSizeY; ++y)
            p.Cells.push_back(Game.Cells[x][y]);
    p.Score = Game.Score;
    for (int k = 0; k < 5; ++k)
        p.Kinds[k] = Game.Counts[k + 1];
    return p;
}

void PrintTo(const Position& p, std::ostream* out)
{
    *out << "score " << p.Score << " kinds " << p.Kinds[0] << "," << p.Kinds[1] << "," << p.Kinds[2] << " cells";
    for (uint8_t c : p.Cells)
        *out << ' ' << int(c);
}

// The first cell of the largest group on the sheet, or (-1, -1) when no
// group of two is left.
Cell LargestGroup()
{
    Cell best = {-1, -1};
    int bestSize = 1;
    for (int x = 0; x < Game.SheetSizeX; ++x)
        for (int y = 0; y < Game.SheetSizeY; ++y) {
            if (Game.Cells[x][y] == 0 || IsMarked(Game.Cells[x][y]))
                continue;
            ShowHappenings(MarkGroup(x, y));
            if (GroupSize() > bestSize) {
                bestSize = GroupSize();
                best = {x, y};
            }
        }
    return best;
}

// A move as the player makes it: the pointer onto the cell, the release.
void ClickCell(Cell cell)
{
    const int px = cell.first * Game.CellSize + 3;
    const int py = cell.second * Game.CellSize + 3;
    PointerMoved(px, py, 0);
    BoardClicked(px, py);
}

void ClickLargestGroup()
{
    const Cell cell = LargestGroup();
    ASSERT_NE(cell.first, -1);
    ClickCell(cell);
    ASSERT_EQ(Game.GameOver, 0);
}

class GameFlow : public testing::Test {
protected:
    static void SetUpTestSuite() { StartProgramForTest(); }
    void SetUp() override
    {
        TakeMessageBoxLog();
        SetOptionTick(CmdCampaign, false);
        SetOptionTick(CmdScoreOption, false);
        Game.CampaignTane = 0;
        Game.HasLoadedGame = false;
        Game.LoadedGamePath.clear();
        Game.CellSize = 32;
        EnableCopyLog(false);
        UseSheet(PlainTiles, 1234);
    }
    void TearDown() override
    {
        EnableCopyLog(false);
        SetOptionTick(CmdCampaign, false);
        SetOptionTick(CmdScoreOption, false);
        Game.CampaignTane = 0;
        Game.SheetSizeX = 16;
        Game.SheetSizeY = 12;
        Game.TileSetType = PlainTiles;
        Game.CellNo = 5;
        Game.MovePos = 0;
        Game.MoveCount = 0;
        ShowHappenings(StartGame(0));
        TakeMessageBoxLog();
    }

    // Starts the sheet of this number with an empty history, as choosing a
    // game number does.
    static void UseSheet(uint8_t tileSet, int32_t tane)
    {
        Game.TileSetType = tileSet;
        Game.CellNo = tileSet == MichiTiles ? 15 : 3;
        Game.SheetSizeX = 8;
        Game.SheetSizeY = 6;
        Game.Tane = tane;
        Game.MovePos = 0;
        Game.MoveCount = 0;
        ShowHappenings(StartGame(1));
    }
};

TEST_F(GameFlow, UndoAndRedoRestoreEveryPositionExactly)
{
    const struct {
        uint8_t tileSet;
        int32_t tane;
    } sheets[] = {{PlainTiles, 1234}, {PlainTiles, -987654}, {MichiTiles, 42}};
    for (const auto& sheet : sheets) {
        SCOPED_TRACE(testing::Message() << "tile set " << int(sheet.tileSet) << " number " << sheet.tane);
        UseSheet(sheet.tileSet, sheet.tane);
        std::vector<Position> positions = {Now()};
        for (int move = 0; move < 4; ++move) {
            ClickLargestGroup();
            positions.push_back(Now());
        }
        ASSERT_EQ(Game.MovePos, 4);
        ASSERT_EQ(Game.MoveCount, 4);
        EXPECT_GT(Game.Score, 0);

        ShowHappenings(UndoMove());
        EXPECT_EQ(Now(), positions[3]);
        ShowHappenings(UndoMove());
        EXPECT_EQ(Now(), positions[2]);
        EXPECT_EQ(Game.MovePos, 2);
        EXPECT_EQ(Game.MoveCount, 4);
        EXPECT_TRUE(IsToolbarButtonEnabled(CmdRedo));
        ShowHappenings(RedoMove());
        EXPECT_EQ(Now(), positions[3]);
        ShowHappenings(RedoMove());
        EXPECT_EQ(Now(), positions[4]);
        EXPECT_EQ(Game.MovePos, 4);
        EXPECT_FALSE(IsToolbarButtonEnabled(CmdRedo)) << "the last stored move is made again";

        // All the way back and forward again.
        for (int m = 3; m >= 0; --m) {
            ShowHappenings(UndoMove());
            EXPECT_EQ(Now(), positions[m]) << "after undo to move " << m;
        }
        EXPECT_EQ(Game.MovePos, 0);
        ShowHappenings(UndoMove());
        EXPECT_EQ(Now(), positions[0]);
        for (int m = 1; m <= 4; ++m) {
            ShowHappenings(RedoMove());
            EXPECT_EQ(Now(), positions[m]) << "after redo of move " << m;
        }
        ShowHappenings(RedoMove());
        EXPECT_EQ(Game.MovePos, 4) << "nothing left to redo";
        EXPECT_EQ(Now(), positions[4]);
    }
}

TEST_F(GameFlow, UndoRedrawsExactlyTheChangedCells)
{
    // The move taken back comes from the last column, so that the undo
    // changes cells at the right edge of the sheet.
    UseSheet(PlainTiles, 1);
    ClickLargestGroup();
    const int last = Game.SheetSizeX - 1;
    Cell right = {-1, -1};
    for (int y = 0; y < Game.SheetSizeY && right.first < 0; ++y) {
        if (Game.Cells[last][y] == 0)
            continue;
        ShowHappenings(MarkGroup(last, y));
        if (GroupSize() >= 2)
            right = {last, y};
    }
    ASSERT_NE(right.first, -1);
    ClickCell(right);
    ASSERT_EQ(Game.GameOver, 0);
    // A group marked before the undo is drawn again even where the undo
    // brings back the same kind.
    LargestGroup();
    std::vector<uint8_t> before = Now().Cells;
    EnableCopyLog(true);
    TakeCopyLog();
    ShowHappenings(UndoMove());
    const auto drawn = DrawnCells(TakeCopyLog());
    EnableCopyLog(false);
    std::set<Cell> changed;
    const std::vector<uint8_t> after = Now().Cells;
    for (int x = 0; x < Game.SheetSizeX; ++x)
        for (int y = 0; y < Game.SheetSizeY; ++y)
            if (before[x * Game.SheetSizeY + y] != after[x * Game.SheetSizeY + y])
                changed.insert({x, y});
    EXPECT_EQ(drawn, changed);
    bool anyMarkedBefore = false;
    for (uint8_t v : before)
        anyMarkedBefore |= IsMarked(v);
    EXPECT_TRUE(anyMarkedBefore);
    for (uint8_t v : after)
        EXPECT_FALSE(IsMarked(v));
}

TEST_F(GameFlow, UndoRefusals)
{
    // No move made: nothing happens, nothing is drawn.
    const Position start = Now();
    EnableCopyLog(true);
    TakeCopyLog();
    ShowHappenings(UndoMove());
    EXPECT_TRUE(TakeCopyLog().empty());
    EXPECT_EQ(Game.MovePos, 0);
    EXPECT_EQ(Game.MoveCount, 0);
    EXPECT_EQ(Now(), start);

    // While a clicked group is disappearing, the move cannot be taken back.
    ClickLargestGroup();
    const Position moved = Now();
    TakeCopyLog();
    Game.AnimState = AnimDisappearing;
    ShowHappenings(UndoMove());
    Game.AnimState = AnimIdle;
    EXPECT_TRUE(TakeCopyLog().empty());
    EXPECT_EQ(Game.MovePos, 1);
    EXPECT_EQ(Now(), moved);

    // Right after the first move: the sheet as generated, Redo available.
    ShowHappenings(UndoMove());
    EXPECT_EQ(Now(), start);
    EXPECT_EQ(Game.MovePos, 0);
    EXPECT_EQ(Game.MoveCount, 1);
    EXPECT_TRUE(IsToolbarButtonEnabled(CmdRedo));
}

TEST_F(GameFlow, NewMoveAfterUndoCutsTheHistory)
{
    ClickLargestGroup();
    ClickLargestGroup();
    ClickLargestGroup();
    ShowHappenings(UndoMove());
    ShowHappenings(UndoMove());
    ASSERT_EQ(Game.MovePos, 1);
    ASSERT_EQ(Game.MoveCount, 3);

    // Another group than the stored second move.
    const MoveEntry stored = Game.MoveHistory[2];
    Cell other = {-1, -1};
    for (int x = 0; x < Game.SheetSizeX && other.first < 0; ++x)
        for (int y = 0; y < Game.SheetSizeY && other.first < 0; ++y) {
            if (Game.Cells[x][y] == 0)
                continue;
            ShowHappenings(MarkGroup(x, y));
            if (GroupSize() >= 2 && !IsMarked(Game.Cells[stored.Column][stored.Row]))
                other = {x, y};
        }
    ASSERT_NE(other.first, -1);
    ClickCell(other);
    EXPECT_EQ(Game.MovePos, 2);
    EXPECT_EQ(Game.MoveCount, 2);
    EXPECT_FALSE(IsToolbarButtonEnabled(CmdRedo));
    const Position after = Now();
    ShowHappenings(RedoMove());
    EXPECT_EQ(Now(), after) << "nothing is left to redo";
    EXPECT_EQ(Game.MovePos, 2);
}

TEST_F(GameFlow, AgainKeepsTheHistoryAndNewGameDropsIt)
{
    const Position start = Now();
    const int32_t tane = Game.Tane;
    std::vector<Position> positions;
    for (int move = 0; move < 3; ++move) {
        ClickLargestGroup();
        positions.push_back(Now());
    }

    Game.ReplayFlag = 1;
    ShowHappenings(StartGame(1));
    EXPECT_EQ(Game.ReplayFlag, 0);
    EXPECT_EQ(Game.Tane, tane);
    EXPECT_EQ(Now(), start);
    EXPECT_EQ(Game.MovePos, 0);
    EXPECT_EQ(Game.MoveCount, 3);
    EXPECT_TRUE(IsToolbarButtonEnabled(CmdRedo));
    for (const Position& p : positions) {
        ShowHappenings(RedoMove());
        EXPECT_EQ(Now(), p);
    }

    // An again start after an undo keeps the moves taken back too.
    ShowHappenings(UndoMove());
    ShowHappenings(UndoMove());
    ShowHappenings(StartGame(1));
    EXPECT_EQ(Game.MoveCount, 3);

    ShowHappenings(StartGame(0));
    EXPECT_NE(Game.Tane, tane);
    EXPECT_EQ(Game.MovePos, 0);
    EXPECT_EQ(Game.MoveCount, 0);
    EXPECT_FALSE(IsToolbarButtonEnabled(CmdRedo));
    EXPECT_EQ(MainCaption(), "Irodama #" + std::to_string(Game.Tane));
    EXPECT_EQ(Game.MarkBox.MaxX, 0);
    EXPECT_EQ(GroupSize(), 0);
}

// A damaged history naming a lone tile: play never records one. Redo does
// not make it (nor anything past it), and Undo's replay steps over it
// without scoring.
TEST_F(GameFlow, AStoredMoveOfALoneTileIsNeverMade)
{
    const Position start = Now();
    Cell lone = {-1, -1};
    for (int x = 0; x < Game.SheetSizeX && lone.first < 0; ++x)
        for (int y = 0; y < Game.SheetSizeY && lone.first < 0; ++y) {
            ShowHappenings(MarkGroup(x, y));
            if (GroupSize() == 1)
                lone = {x, y};
        }
    ASSERT_NE(lone.first, -1);
    const MoveEntry loneMove = {uint8_t(lone.first), uint8_t(lone.second)};

    Game.MoveHistory[1] = loneMove;
    Game.MoveHistory[2] = loneMove;
    Game.MoveCount = 2;
    SetRedoButton(true);
    ShowHappenings(RedoMove());
    EXPECT_EQ(Game.MovePos, 0);
    EXPECT_EQ(Game.MoveCount, 0) << "nothing past the damaged move can be redone";
    EXPECT_FALSE(IsToolbarButtonEnabled(CmdRedo));
    EXPECT_EQ(MoveCounterText(), "0(0) Click");
    for (int x = 0; x < Game.SheetSizeX; ++x)
        for (int y = 0; y < Game.SheetSizeY; ++y)
            Game.Cells[x][y] &= KindMask;
    EXPECT_EQ(Now(), start);

    // As if the lone tile had been the first move, then a real one.
    Game.MovePos = 1;
    Game.MoveCount = 1;
    ClickLargestGroup();
    ASSERT_EQ(Game.MovePos, 2);
    ShowHappenings(UndoMove());
    EXPECT_EQ(Game.MovePos, 1);
    EXPECT_EQ(Now(), start) << "the lone tile is neither removed nor scored";
}

TEST_F(GameFlow, RetryPromptAnswers)
{
    const Position start = Now();
    const int32_t tane = Game.Tane;
    const struct {
        int answer;
        bool sameSheet;
        int moveCount;
    } cases[] = {
        {AnswerYes, true, 2},
        {AnswerNo, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer == AnswerYes ? "yes" : "no");
        UseSheet(PlainTiles, tane);
        for (int move = 0; move < 3; ++move)
            ClickLargestGroup();
        Game.GameOver = 1;
        QueueMessageBoxAnswer(c.answer);
        PointerMoved(3, 3, 0);
        const auto log = TakeMessageBoxLog();
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0].Text, "同じ面でやり直しますか？");
        EXPECT_EQ(log[0].Caption, "Kaitel32");
        EXPECT_EQ(Game.GameOver, 0);
        EXPECT_EQ(Game.MovePos, 0);
        EXPECT_EQ(Game.MoveCount, c.moveCount);
        EXPECT_EQ(Game.Tane == tane, c.sameSheet);
        // The movement goes on to mark the group under the pointer.
        EXPECT_TRUE(IsMarked(Game.Cells[0][0]));
        if (c.sameSheet) {
            for (int x = 0; x < Game.SheetSizeX; ++x)
                for (int y = 0; y < Game.SheetSizeY; ++y)
                    Game.Cells[x][y] &= KindMask;
            EXPECT_EQ(Now(), start);
        }
    }

    // After an undo back to the start the count cannot drop below zero.
    UseSheet(PlainTiles, tane);
    ClickLargestGroup();
    ShowHappenings(UndoMove());
    Game.GameOver = 1;
    QueueMessageBoxAnswer(AnswerYes);
    PointerMoved(3, 3, 0);
    EXPECT_EQ(TakeMessageBoxLog().size(), 1u);
    EXPECT_EQ(Game.MovePos, 0);
    EXPECT_EQ(Game.MoveCount, 0);
}

// Stripes of kinds 1 to 3 with no pair, and a row of four 4s on top: one
// click ends the sheet with 44 tiles left and a score of 4.
void SetOneMoveSheet()
{
    std::memset(Game.Cells, 0, sizeof Game.Cells);
    for (int32_t& counter : Game.Counts)
        counter = 0;
    for (int x = 0; x < Game.SheetSizeX; ++x)
        for (int y = 0; y < Game.SheetSizeY; ++y) {
            const uint8_t kind = y == 0 && x < 4 ? 4 : uint8_t((x + y) % 3 + 1);
            Game.Cells[x][y] = kind;
            ++KindCount(kind);
        }
    Game.MarkBox = {0, 0, 0, 0};
    Game.Score = 0;
}

TEST_F(GameFlow, NormalPlayEndLeavesTheSheetOver)
{
    SetOneMoveSheet();
    ClickCell({1, 0});
    EXPECT_EQ(Game.GameOver, 1);
    EXPECT_EQ(Rest(), 44);
    EXPECT_EQ(Game.Score, 4);
    EXPECT_TRUE(TakeMessageBoxLog().empty()) << "a score of 4 with 44 left makes no record";
}

TEST_F(GameFlow, CampaignStageOutcomes)
{
    const struct {
        const char* name;
        int32_t stage;
        int32_t campaignRest;
        bool scoreOption;
        const char* message;
        int32_t taneAfter;
        double scoreSum;
        int32_t restSum;
    } cases[] = {
        {"failed: the same stage again", 2, 43, false, "クリアーできませんでした", 2, 100, 1000},
        {"cleared with exactly CampaignRest left", 2, 44, false, "Stage 2/5 クリアー 次のStageへ", 3, 104, 1044},
        {"cleared with Score Option: the rest comes off the score", 4, 60, true, "Stage 4/5 クリアー 次のStageへ", 5,
         100 + 4 - 44, 1044},
        {"failed with Score Option: nothing is added", 3, 10, true, "クリアーできませんでした", 3, 100, 1000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetOptionTick(CmdCampaign, true);
        SetOptionTick(CmdScoreOption, c.scoreOption);
        Game.CampaignStage = 5;
        Game.CampaignRest = c.campaignRest;
        Game.CampaignTane = 7;
        Game.Tane = c.taneAfter;
        ShowHappenings(GenerateSheet(1));
        const Position expected = Now();

        Game.Tane = c.stage;
        Game.ScoreSum = 100;
        Game.RestSum = 1000;
        Game.MovePos = 0;
        Game.MoveCount = 0;
        SetOneMoveSheet();
        QueueMessageBoxAnswer(AnswerOk);
        ClickCell({0, 0});

        const auto log = TakeMessageBoxLog();
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0].Text, c.message);
        EXPECT_EQ(log[0].Caption, "Kaitel32");
        EXPECT_EQ(Game.Tane, c.taneAfter);
        EXPECT_EQ(Game.ScoreSum, c.scoreSum);
        EXPECT_EQ(Game.RestSum, c.restSum);
        EXPECT_EQ(Game.GameOver, 0) << "the next sheet is already in play";
        EXPECT_EQ(Now(), expected);
        EXPECT_EQ(Game.MovePos, 0);
        const bool failed = c.taneAfter == c.stage;
        EXPECT_EQ(Game.MoveCount, failed ? 1 : 0) << "a failed stage keeps its moves for Redo";
        EXPECT_TRUE(Options.Campaign);
    }
}

TEST_F(GameFlow, LastCampaignStageEndsTheCampaign)
{
    SetOptionTick(CmdCampaign, true);
    Game.CampaignStage = 5;
    Game.CampaignRest = 44;
    Game.CampaignTane = 7;
    Game.Tane = 5;
    ShowHappenings(GenerateSheet(1));
    const Position lastStage = Now();

    // Sums this high make no campaign record: no name is asked.
    Game.ScoreSum = 0;
    Game.RestSum = 1000;
    SetOneMoveSheet();
    ClickCell({0, 0});
    EXPECT_TRUE(TakeMessageBoxLog().empty());
    EXPECT_EQ(Game.ScoreSum, 4);
    EXPECT_EQ(Game.RestSum, 1044);
    EXPECT_EQ(Game.GameOver, 1);
    EXPECT_EQ(Rest(), 44) << "no new sheet";

    // The end of the last stage leaves campaign mode: the Campaign tick goes,
    // the campaign seed becomes 0 and the lock is lifted.
    EXPECT_FALSE(Options.Campaign);
    EXPECT_EQ(Game.CampaignTane, 0);
    EXPECT_TRUE(IsMenuCommandEnabled(CmdNew));
    EXPECT_TRUE(IsSubMenuEnabled(SizeMenuPosition, -1));

    // Playing the same sheet again really gives the last stage's sheet, now
    // under its own game number.
    QueueMessageBoxAnswer(AnswerYes);
    PointerMoved(3, 3, 0);
    ASSERT_EQ(TakeMessageBoxLog().size(), 1u);
    for (int x = 0; x < Game.SheetSizeX; ++x)
        for (int y = 0; y < Game.SheetSizeY; ++y)
            Game.Cells[x][y] &= KindMask;
    EXPECT_EQ(Now(), lastStage);
    EXPECT_EQ(Game.Tane, 12);
    EXPECT_EQ(MainCaption(), "Irodama #12");
}

}  // namespace
