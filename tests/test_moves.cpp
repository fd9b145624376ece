// Moves: the click rule, removing a group with scoring, falling and the
// closing of empty columns, which cells are redrawn, the delayed removal on
// an Animated sheet, and the end-of-sheet test.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/game_state.h"
#include "engine/marking.h"
#include "engine/moves.h"
#include "platform/platform.h"
#include "platform/test_hooks.h"
#include "resources/resources.h"
#include "tests/support/sheet_fixtures.h"
#include "tests/support/test_support.h"
#include "window/board_view.h"
#include "window/tile_animation.h"
#include "window/tile_bitmap.h"
#include "window/presenter.h"

namespace {

using Cell = std::pair<int, int>;
using Rows = std::vector<std::string>;

// The sheet as rows; a marked cell shows as '*'.
Rows SheetRows()
{
    Rows rows(Game.SheetSizeY, std::string(Game.SheetSizeX, '.'));
    for (int x = 0; x < Game.SheetSizeX; ++x)
        for (int y = 0; y < Game.SheetSizeY; ++y) {
            const uint8_t v = Game.Cells[x][y];
            if (IsMarked(v))
                rows[y][x] = '*';
            else if (v)
                rows[y][x] = "0123456789ABCDEF"[v & KindMask];
        }
    return rows;
}

std::set<Cell> CellsOf(const Rows& rows)
{
    std::set<Cell> cells;
    for (size_t y = 0; y < rows.size(); ++y)
        for (size_t x = 0; x < rows[y].size(); ++x)
            if (rows[y][x] == '#')
                cells.insert({int(x), int(y)});
    return cells;
}

int CentreX(int column)
{
    return column * Game.CellSize + Game.CellSize / 2;
}

class Moves : public testing::Test {
protected:
    static void SetUpTestSuite() { StartProgramForTest(); }
    void SetUp() override
    {
        Game.CellSize = 32;
        Game.ReplayFlag = 0;
        Game.RedoFlag = 0;
        EnableCopyLog(false);
    }
    void TearDown() override
    {
        EnableCopyLog(false);
        StopAnimTimer();
        Game.AnimState = AnimIdle;
        Game.TileSetType = PlainTiles;
        Game.CellNo = 5;
        Game.SheetSizeX = 16;
        Game.SheetSizeY = 12;
        Game.MarkBox = {0, 0, 0, 0};
    }
};

TEST_F(Moves, RemovalFallingClosingAndRedraw)
{
    const struct {
        const char* name;
        uint8_t tileSet;
        Rows before;
        Cell click;
        Rows after;
        double score;
        Rows drawn;
    } cases[] = {
        {"tiles above the gap fall; the column left of the group is untouched",
         PlainTiles,
         {"312", "122", "121", "333"},
         {1, 1},
         {"3..", "1..", "111", "333"},
         4,
         {".##", ".##", ".#.", "..."}},
        {"a column emptied in the middle: every column right of it moves left",
         PlainTiles,
         {"2314.", "32142"},
         {2, 0},
         {"234..", "3242."},
         0,
         {"..##.", "..###"}},
        {"a partly emptied column and a closed one side by side",
         PlainTiles,
         {"1.3.", "1224"},
         {1, 1},
         {"1...", "134."},
         0,
         {"..#.", ".###"}},
        {"a group inside the last column redraws only that column",
         PlainTiles,
         {"1.2", "212", "121"},
         {2, 0},
         {"1..", "21.", "121"},
         0,
         {"..#", "..#", "..."}},
        {"the whole last column",
         PlainTiles,
         {"1.2", "2.2", "112"},
         {2, 1},
         {"1..", "2..", "11."},
         1,
         {"..#", "..#", "..#"}},
        {"empty columns at the right end stay; no new empty column",
         PlainTiles,
         {"11..", "223."},
         {1, 0},
         {"....", "223."},
         0,
         {"##..", "...."}},
        {"several columns emptied: the rest close up in order",
         PlainTiles,
         {"121...", "1312..", "11132."},
         {0, 0},
         {"......", "22....", "332..."},
         25,
         {"###...", "####..", "#####."}},
        {"a group of ten",
         PlainTiles,
         {"1111111111"},
         {4, 0},
         {".........."},
         64,
         {"##########"}},
        {"a group of three", PlainTiles, {"2", "1", "1", "1"}, {0, 3}, {".", ".", ".", "2"}, 1, {"#", "#", "#", "#"}},
        {"a Michi network: the tiles it points past stay",
         MichiTiles,
         {"6A.", "345", "519"},
         {0, 0},
         {"...", "45.", "19."},
         4,
         {"##.", "###", "###"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetSheet(c.tileSet, c.before);
        const int rest = Rest();
        ShowHappenings(MarkGroup(c.click.first, c.click.second));
        const int size = GroupSize();
        const CellBox box = Game.MarkBox;
        const uint8_t kind = Game.Cells[c.click.first][c.click.second] & KindMask;
        const int kindBefore = KindCount(c.tileSet == MichiTiles ? 1 : kind);
        EnableCopyLog(true);
        TakeCopyLog();
        ShowHappenings(RemoveGroup(c.click.first, c.click.second));
        const auto drawn = DrawnCells(TakeCopyLog());
        EnableCopyLog(false);

        EXPECT_EQ(SheetRows(), c.after);
        EXPECT_EQ(Game.Score, c.score);
        EXPECT_EQ(drawn, CellsOf(c.drawn));
        EXPECT_EQ(Rest(), rest - size);
        EXPECT_EQ(KindCount(c.tileSet == MichiTiles ? 1 : kind), kindBefore - size);
        EXPECT_EQ(GroupSize(), 0);
        EXPECT_EQ(Game.MovePos, 1);
        EXPECT_EQ(Game.MoveHistory[1].Column, c.click.first);
        EXPECT_EQ(Game.MoveHistory[1].Row, c.click.second);
        EXPECT_EQ(Game.Busy, 0);
        // The MarkBox still describes the removed group.
        EXPECT_EQ(Game.MarkBox.MinX, box.MinX);
        EXPECT_EQ(Game.MarkBox.MaxY, box.MaxY);
    }
}

// The removal against the rules written out step by step: every empty cell
// of the group's columns pulls the nearest tile above it, then every empty
// column from the group's left edge on pulls the next non-empty column.
TEST_F(Moves, RemovalMatchesTheRowByRowRules)
{
    uint32_t random = 2024;
    auto next = [&random](int n) {
        random = random * 1103515245u + 12345u;
        return int((random >> 16) % uint32_t(n));
    };
    int removals = 0;
    for (int round = 0; round < 1000; ++round) {
        const int width = 1 + next(14), height = 1 + next(9);
        // Compact columns of random heights, the empty ones at the right.
        Rows rows(height, std::string(width, '.'));
        const int filled = 1 + next(width);
        for (int x = 0; x < filled; ++x) {
            const int columnHeight = 1 + next(height);
            for (int y = height - columnHeight; y < height; ++y)
                rows[y][x] = char('1' + next(3));
        }
        SetSheet(PlainTiles, rows);
        const int sx = next(filled), sy = height - 1 - next(height);
        ShowHappenings(MarkGroup(sx, sy));
        if (GroupSize() < 2)
            continue;
        ++removals;

        uint8_t expected[MaxSheetColumns][MaxSheetRows];
        std::memcpy(expected, Game.Cells, sizeof expected);
        const CellBox b = Game.MarkBox;
        auto empty = [&](int column) { return expected[column][height - 1] == 0; };
        for (int x = b.MinX; x <= b.MaxX; ++x)
            for (int y = b.MinY; y <= b.MaxY; ++y)
                if (expected[x][y] >= MarkFlag)
                    expected[x][y] = 0;
        for (int x = b.MinX; x <= b.MaxX; ++x)
            for (int y = b.MaxY; y >= 1; --y)
                if (expected[x][y] == 0)
                    for (int s = y - 1; s >= 0; --s)
                        if (expected[x][s] != 0) {
                            expected[x][y] = expected[x][s];
                            expected[x][s] = 0;
                            break;
                        }
        int r = std::min(b.MinX + 1, width - 1);
        bool anyEmpty = false;
        for (int col = b.MinX; col < width; ++col) {
            if (empty(col))
                anyEmpty = true;
            else
                r = col;
        }
        if (!anyEmpty) {
            r = b.MaxX;
        } else {
            bool met = false;
            for (int col = b.MinX; col <= r; ++col) {
                if (!empty(col))
                    continue;
                met = true;
                for (int s = col + 1; s <= r; ++s)
                    if (!empty(s)) {
                        for (int y = 0; y < height; ++y) {
                            expected[col][y] = expected[s][y];
                            expected[s][y] = 0;
                        }
                        break;
                    }
            }
            if (met)
                for (int y = 0; y < height; ++y)
                    expected[r][y] = 0;
            r = std::max(r, b.MaxX);
        }
        std::set<Cell> changed;
        for (int x = b.MinX; x <= r; ++x)
            for (int y = 0; y < height; ++y)
                if (expected[x][y] != Game.Cells[x][y])
                    changed.insert({x, y});

        EnableCopyLog(true);
        TakeCopyLog();
        ShowHappenings(RemoveGroup(sx, sy));
        const auto drawn = DrawnCells(TakeCopyLog());
        EnableCopyLog(false);
        for (int x = 0; x < width; ++x)
            for (int y = 0; y < height; ++y)
                ASSERT_EQ(Game.Cells[x][y], expected[x][y]) << "round " << round << " cell " << x << "," << y;
        ASSERT_EQ(drawn, changed) << "round " << round;
    }
    EXPECT_GT(removals, 250);
}

TEST_F(Moves, ClickRule)
{
    const Rows sheet = {"1..3", "1123"};
    const struct {
        const char* name;
        Cell marked;
        int px, py;
        bool move;
    } cases[] = {
        {"on the marked group", {0, 0}, CentreX(1), CentreX(1), true},
        {"on the left frame, column 0", {0, 0}, -1, CentreX(0), true},
        {"on an unmarked tile", {0, 0}, CentreX(2), CentreX(1), false},
        {"on an empty cell", {0, 0}, CentreX(1), CentreX(0), false},
        {"on a lone tile", {2, 1}, CentreX(2), CentreX(1), false},
        {"beyond the last column", {3, 0}, 4 * 32, CentreX(0), false},
        {"below the last row", {3, 0}, CentreX(3), 2 * 32 + 5, false},
        {"far left of the board", {0, 0}, -40, CentreX(0), false},
        {"far above the board", {0, 0}, CentreX(0), -33, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetSheet(PlainTiles, sheet);
        // Bytes beyond the sheet are left over from a larger one; marked
        // ones must not make a click beside the sheet a move.
        for (int y = 0; y <= 2; ++y)
            Game.Cells[4][y] = 0x21;
        for (int x = 0; x <= 4; ++x)
            Game.Cells[x][2] = 0x21;
        Game.MoveCount = 5;
        ShowHappenings(MarkGroup(c.marked.first, c.marked.second));
        const Rows before = SheetRows();
        BoardClicked(c.px, c.py);
        if (c.move) {
            EXPECT_EQ(SheetRows(), (Rows{".3..", "23.."}));
            EXPECT_EQ(Game.MovePos, 1);
            EXPECT_EQ(Game.MoveCount, 1) << "a new move cuts the stored moves off";
            EXPECT_EQ(Game.Score, 1);
            EXPECT_EQ(Game.GameOver, 0);
        } else {
            EXPECT_EQ(SheetRows(), before);
            EXPECT_EQ(Game.MovePos, 0);
            EXPECT_EQ(Game.MoveCount, 5);
            EXPECT_EQ(Game.Score, 0);
        }
    }
}

TEST_F(Moves, ClickRecordsTheClickedCell)
{
    SetSheet(PlainTiles, {"1..3", "1123"});
    Game.MovePos = 7;
    Game.MoveCount = 9;
    ShowHappenings(MarkGroup(0, 0));
    BoardClicked(CentreX(1) + 15, CentreX(1) - 15);
    EXPECT_EQ(Game.MovePos, 8);
    EXPECT_EQ(Game.MoveCount, 8);
    EXPECT_EQ(Game.MoveHistory[8].Column, 1);
    EXPECT_EQ(Game.MoveHistory[8].Row, 1);
}

TEST_F(Moves, EndOfSheetTest)
{
    const struct {
        const char* name;
        uint8_t tileSet;
        Rows sheet;
        int over;
    } cases[] = {
        {"empty sheet", PlainTiles, {"..", ".."}, 1},
        {"one tile", PlainTiles, {".", "1"}, 1},
        {"no two alike side by side", PlainTiles, {"12", "21"}, 1},
        {"a pair standing in the first column", PlainTiles, {"13", "12"}, 0},
        {"a pair lying at the top of later columns", PlainTiles, {"...44", "12312"}, 0},
        {"a pair in the last column only", PlainTiles, {".1", "21"}, 0},
        {"a pair in the bottom row", PlainTiles, {"...", "233"}, 0},
        {"a tall column without pairs", PlainTiles, {"1.", "2.", "1.", "23"}, 1},
        {"an empty column ends the walk", PlainTiles, {"2.11"}, 1},
        {"Michi right meets left", MichiTiles, {"48"}, 0},
        {"Michi right meets up", MichiTiles, {"41"}, 1},
        {"Michi equal masks pointing elsewhere", MichiTiles, {"55"}, 1},
        {"Michi down meets up", MichiTiles, {"2", "1"}, 0},
        {"Michi up over down", MichiTiles, {"1", "2"}, 1},
        {"Michi pair at the far right", MichiTiles, {"1.48", "2312"}, 0},
        {"Michi crossings side by side, far from the start", MichiTiles, {"..FF", "1242"}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetSheet(c.tileSet, c.sheet);
        EXPECT_EQ(IsGameOver(), c.over);
    }

    // Whole bytes are compared: the still-marked group of a delayed removal
    // is a pair, a marked and an unmarked tile of one kind are not.
    SetSheet(AnimatedTiles, {"12", "11"});
    Game.Cells[0][1] |= MarkFlag;
    Game.Cells[1][1] |= MarkFlag;
    EXPECT_EQ(IsGameOver(), 0);
    Game.Cells[1][1] &= KindMask;
    Game.Cells[0][0] = 3;
    EXPECT_EQ(IsGameOver(), 1);

    // Without a tile set the test never ends a sheet.
    SetSheet(PlainTiles, {".."});
    Game.TileSetType = NoTileSet;
    EXPECT_EQ(IsGameOver(), 0);
}

TEST_F(Moves, LastTilesLeaveAnEmptySheet)
{
    SetSheet(PlainTiles, {"2...", "2..."});
    ShowHappenings(MarkGroup(0, 1));
    ShowHappenings(RemoveGroup(0, 1));
    EXPECT_EQ(SheetRows(), (Rows{"....", "...."}));
    EXPECT_EQ(Rest(), 0);
    EXPECT_EQ(IsGameOver(), 1);
}

TEST_F(Moves, AnimatedRemovalWaitsForTheDisappearFrames)
{
    const Rows sheet = {"113", "223"};
    const Rows removed = {"..3", "223"};
    SetSheet(AnimatedTiles, sheet);
    ShowHappenings(MarkGroup(1, 0));
    ASSERT_EQ(GroupSize(), 2);
    BoardClicked(CentreX(1), CentreX(0));

    // Handed off: nothing removed yet, the clicked cell waits.
    EXPECT_EQ(SheetRows(), (Rows{"**3", "223"}));
    EXPECT_EQ(Game.AnimState, AnimDisappearing);
    EXPECT_EQ(Game.PendingCell.Column, 1);
    EXPECT_EQ(Game.PendingCell.Row, 0);
    EXPECT_EQ(Game.AnimFrame, 1) << "frame 0 is shown at once";
    EXPECT_NE(Game.AnimTimerOn, 0);
    EXPECT_TRUE(IsTimer1Running());
    EXPECT_EQ(Game.MovePos, 0);
    EXPECT_EQ(Game.MoveCount, 0) << "until the move is made there is nothing to redo";
    EXPECT_EQ(Game.GameOver, 0) << "the marked group itself is still a pair";
    EXPECT_EQ(Game.Busy, 0);

    // The frames are over: the timer calls back with the pending cell.
    Game.AnimState = AnimRemoving;
    BoardClicked(Game.PendingCell.Column * Game.CellSize, Game.PendingCell.Row * Game.CellSize);
    EXPECT_EQ(SheetRows(), (Rows{"..3", "223"}));
    EXPECT_EQ(Game.AnimState, AnimIdle);
    EXPECT_EQ(Game.AnimTimerOn, 0);
    EXPECT_FALSE(IsTimer1Running());
    EXPECT_EQ(Game.MovePos, 1);
    EXPECT_EQ(Game.MoveCount, 1);

    // A second click while the frames still run removes the group at once.
    SetSheet(AnimatedTiles, sheet);
    ShowHappenings(MarkGroup(0, 0));
    BoardClicked(CentreX(0), CentreX(0));
    ASSERT_EQ(Game.AnimState, AnimDisappearing);
    BoardClicked(CentreX(1), CentreX(0));
    EXPECT_EQ(SheetRows(), removed);
    EXPECT_EQ(Game.AnimState, AnimIdle);
    EXPECT_FALSE(IsTimer1Running());
    EXPECT_EQ(Game.MovePos, 1);
    EXPECT_EQ(Game.MoveHistory[1].Column, 1);

    // Replays remove at once.
    int32_t* flags[] = {&Game.ReplayFlag, &Game.RedoFlag};
    for (int32_t* flag : flags) {
        SetSheet(AnimatedTiles, sheet);
        ShowHappenings(MarkGroup(0, 0));
        *flag = 1;
        ShowHappenings(RemoveGroup(0, 0));
        *flag = 0;
        EXPECT_EQ(SheetRows(), removed);
        EXPECT_EQ(Game.AnimState, AnimIdle);
    }
}

TEST_F(Moves, ReplayRemovesWithoutRecordingOrDrawing)
{
    SetSheet(PlainTiles, {"113", "223"});
    Game.MovePos = 3;
    Game.MoveHistory[4] = {9, 9};
    ShowHappenings(MarkGroup(0, 0));
    Game.ReplayFlag = 1;
    EnableCopyLog(true);
    TakeCopyLog();
    ShowHappenings(RemoveGroup(0, 0));
    EXPECT_TRUE(TakeCopyLog().empty());
    Game.ReplayFlag = 0;
    EXPECT_EQ(SheetRows(), (Rows{"..3", "223"}));
    EXPECT_EQ(Game.MovePos, 3);
    EXPECT_EQ(Game.MoveHistory[4].Column, 9);
    EXPECT_EQ(Game.Score, 0);
    EXPECT_EQ(KindCount(1), 0);
    EXPECT_EQ(GroupSize(), 2) << "a replay leaves the group size for the next replayed move to reset";
}

}  // namespace
