// Moves as the window shows them: removing a group with scoring, falling and
// the closing of empty columns, exactly the changed cells redrawn, the
// delayed removal on an Animated sheet with its timer, and a replay that
// draws nothing. The click rule and the end-of-sheet test are tested in
// tests/engine/test_rules_moves.cpp.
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
    // Each string is one row of the sheet, so rows is indexed [y][x], while Game.Cells is indexed
    // [x][y]. The sheets written out in the tests use the same layout and can be compared
    // directly.
    Rows rows(Game.SheetSizeY, std::string(Game.SheetSizeX, '.'));
    for (int x = 0; x < Game.SheetSizeX; ++x)
        for (int y = 0; y < Game.SheetSizeY; ++y) {
            // The mark test has to come first: a marked cell is non-zero as well and would
            // otherwise show as its kind digit.
            const uint8_t v = Game.Cells[x][y];
            if (IsMarked(v))
                rows[y][x] = '*';
            else if (v)
                rows[y][x] = "0123456789ABCDEF"[v & KindMask];
        }
    return rows;
}

// Turns a drawing of '#' and '.' into (column, row) pairs, the form that DrawnCells gives for the
// copies made. {".##", ".#."} becomes (1,0), (2,0) and (1,1).
std::set<Cell> CellsOf(const Rows& rows)
{
    std::set<Cell> cells;
    for (size_t y = 0; y < rows.size(); ++y)
        for (size_t x = 0; x < rows[y].size(); ++x)
            if (rows[y][x] == '#')
                cells.insert({int(x), int(y)});
    return cells;
}

// The middle pixel of a cell along one axis: with 32-pixel cells column 1 gives 48. Cells are
// square, so the animation test uses it for the row as well.
int CentreX(int column)
{
    return column * Game.CellSize + Game.CellSize / 2;
}

// The program is started once for the whole suite and Game is global, so whatever one test sets is
// seen by the next. SetUp fixes the cell size and clears the replay flags; TearDown puts back the
// sheet size, tile set and kind count that the small test sheets replace.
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
        // A failed ASSERT leaves the animation test early, perhaps with a removal still pending.
        // TearDown runs even then, so the timer cannot fire into the next test.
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
        // The scores in the table are the group size less two, squared: a pair gives 0, three
        // tiles 1, four 4, seven 25 and ten 64.
        double score;
        // Marks the cells whose content differs before and after, emptied ones included. In the
        // first case cell (2,2) holds a 1 both times and is left out, though its column lost two
        // tiles.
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
        // Size, box and kind are read between marking and removing: marking sets them up, and
        // after the removal the clicked cell may be empty or hold another tile.
        const int rest = Rest();
        ShowHappenings(MarkGroup(c.click.first, c.click.second));
        const int size = GroupSize();
        const CellBox box = Game.MarkBox;
        const uint8_t kind = Game.Cells[c.click.first][c.click.second] & KindMask;
        // A Michi group can mix kinds, as 6, A, 3 and 5 do in the last case. Its tiles are all
        // counted under kind 1, so that one count must fall by the whole group size.
        const int kindBefore = KindCount(c.tileSet == MichiTiles ? 1 : kind);
        EnableCopyLog(true);
        // Throws away what was logged so far, so that the next TakeCopyLog holds the copies of the
        // removal alone.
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
        // The first move is stored in entry 1, not entry 0: MovePos is the index of the latest
        // move, and 0 means that none was made.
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
    // A fixed seed gives the same thousand sheets on every run, so the round number in a failure
    // message is enough to find the sheet again. The unsigned arithmetic wraps around by
    // definition.
    uint32_t random = 2024;
    auto next = [&random](int n) {
        random = random * 1103515245u + 12345u;
        // Takes the upper half of the state, as the low bits of such a generator repeat after very
        // few steps.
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
        // The row is drawn from the full height, so the click can land above a short column or on
        // a lone tile. Such rounds have no group to remove and are not counted.
        if (GroupSize() < 2)
            continue;
        ++removals;

        uint8_t expected[MaxSheetColumns][MaxSheetRows];
        // Copied after marking, because the model below finds the group by its marks.
        std::memcpy(expected, Game.Cells, sizeof expected);
        const CellBox b = Game.MarkBox;
        // Tiles rest on the bottom row, so a column is empty exactly when its bottom cell is. This
        // holds only once the tiles have fallen; before that a gap at the bottom would look like
        // an empty column.
        auto empty = [&](int column) { return expected[column][height - 1] == 0; };
        for (int x = b.MinX; x <= b.MaxX; ++x)
            for (int y = b.MinY; y <= b.MaxY; ++y)
                if (expected[x][y] >= MarkFlag)
                    expected[x][y] = 0;
        // Works upwards from the lowest row of the box, so the tiles keep their order. A column of
        // 3, 1, 0, 0 from the top: row 3 takes the 1, then row 2 takes the 3. Row 0 has nothing
        // above it to pull.
        for (int x = b.MinX; x <= b.MaxX; ++x)
            for (int y = b.MaxY; y >= 1; --y)
                if (expected[x][y] == 0)
                    for (int s = y - 1; s >= 0; --s)
                        if (expected[x][s] != 0) {
                            expected[x][y] = expected[x][s];
                            expected[x][s] = 0;
                            break;
                        }
        // Becomes the last column from MinX on that still holds tiles. The starting value stands
        // when all of them are empty, and is capped so that it stays on the sheet.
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
            // With columns A _ _ B C and MinX 1, column 1 takes B and column 2 takes C; columns 3
            // and 4 end up empty. Each pull empties its source, which is then a gap itself when
            // the loop reaches it.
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
            // Columns of the group that were emptied at the right end lie beyond the last filled
            // one but have changed too. With a group over columns 1 to 3 of which only column 1
            // keeps tiles, r goes from 1 back to 3.
            r = std::max(r, b.MaxX);
        }
        std::set<Cell> changed;
        // Must run before RemoveGroup, while Game.Cells still has the marks. A removed cell
        // therefore counts as changed even if a tile of the same kind ends up in it.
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
    // Rounds without a group are skipped, so without this floor the test could pass having
    // compared next to nothing.
    EXPECT_GT(removals, 250);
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
    // The test plays the timer's part here: it sets the state and passes the top left pixel of the
    // pending cell, (32, 0) for column 1, row 0.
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
    // The move is recorded with the cell of the second click, column 1, and not with the cell that
    // was waiting, column 0.
    EXPECT_EQ(Game.MoveHistory[1].Column, 1);

    // Replays remove at once.
    int32_t* flags[] = {&Game.ReplayFlag, &Game.RedoFlag};
    for (int32_t* flag : flags) {
        // Each flag is tried alone on a fresh sheet and cleared right after the removal, so the
        // next round marks its group in normal play.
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
    // A recorded move would go into entry 4. The {9, 9} put there lies outside this 3 x 2 sheet,
    // so an overwritten entry is sure to show.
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
    // The kind counts, unlike the history, are kept up during a replay: both tiles of kind 1 are
    // gone.
    EXPECT_EQ(KindCount(1), 0);
    EXPECT_EQ(GroupSize(), 2) << "a replay leaves the group size for the next replayed move to reset";
}

}  // namespace
