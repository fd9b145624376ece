// Marking the group under the pointer as the window shows it: only the
// cells whose mark changed are drawn, the score bar names the group's size,
// and a pointer that marks nothing new draws nothing. The marking rules
// themselves are tested in tests/engine/test_rules_marking.cpp.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/game_flow.h"
#include "engine/game_state.h"
#include "engine/marking.h"
#include "engine/moves.h"
#include "platform/platform.h"
#include "platform/test_hooks.h"
#include "resources/resources.h"
#include "tests/support/sheet_fixtures.h"
#include "tests/support/test_support.h"
#include "window/board_view.h"
#include "window/tile_bitmap.h"
#include "window/presenter.h"

namespace {

// The marked cells as rows: '#' marked, '.' not.
std::vector<std::string> MarkedRows()
{
    std::vector<std::string> rows(Game.SheetSizeY, std::string(Game.SheetSizeX, '.'));
    for (int x = 0; x < Game.SheetSizeX; ++x)
        for (int y = 0; y < Game.SheetSizeY; ++y)
            if (IsMarked(Game.Cells[x][y]))
                rows[y][x] = '#';
    return rows;
}

std::set<Cell> CellsOf(const std::vector<std::string>& rows)
{
    std::set<Cell> cells;
    for (size_t y = 0; y < rows.size(); ++y)
        for (size_t x = 0; x < rows[y].size(); ++x)
            if (rows[y][x] == '#')
                cells.insert({int(x), int(y)});
    return cells;
}

class Marking : public testing::Test {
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
        Game.CellSize = 32;
        Game.TileSetType = PlainTiles;
        Game.CellNo = 5;
        Game.SheetSizeX = 16;
        Game.SheetSizeY = 12;
        Game.MarkBox = {0, 0, 0, 0};
        Game.AnimState = AnimIdle;
    }
};

TEST_F(Marking, DrawsOnlyWhatChanges)
{
    SetSheet(PlainTiles, {
                             "113",
                             "223",
                             "242",
                         });
    const struct {
        int x, y;
        std::vector<std::string> drawn;
    } steps[] = {
        // The first group: its cells in their marked images.
        {0, 0, {"##.", "...", "..."}},
        // The next group: the old one drawn unmarked, the new one marked.
        {0, 1, {"##.", "##.", "#.."}},
        // A lone tile: the old group unmarked, the tile itself not drawn.
        {1, 2, {"...", "##.", "#.."}},
        // Leaving the lone tile: unmarked, drawn again as it was.
        {2, 2, {"...", "...", ".#."}},
        // A group again: the lone 2 before it is drawn unmarked.
        {2, 0, {"..#", "..#", "..#"}},
    };
    Game.MarkBox = {0, 0, 0, 0};
    for (const auto& step : steps) {
        SCOPED_TRACE(testing::Message() << "cell " << step.x << "," << step.y);
        EnableCopyLog(true);
        TakeCopyLog();
        ShowHappenings(MarkGroup(step.x, step.y));
        EXPECT_EQ(DrawnCells(TakeCopyLog()), CellsOf(step.drawn));
    }
    // Marked images come from the marked row of the Plain tile images.
    EnableCopyLog(true);
    TakeCopyLog();
    ShowHappenings(MarkGroup(0, 0));
    for (const SurfaceCopyRecord& copy : TakeCopyLog()) {
        if (copy.Source != TileBitmap || (copy.DestinationX - 2) / 32 != 0 || (copy.DestinationY - TopOffset()) / 32 != 0)
            continue;
        EXPECT_EQ(copy.SourceY, 32) << "marked row";
        EXPECT_EQ(copy.SourceX, 32) << "kind 1";
    }
}

// A mark that moves is drawn in one pass: a cell both unmarked and marked
// again is drawn once, in its final image, and the board shows the same as
// a full redraw of it.
TEST_F(Marking, AMarkMovingOverItsOwnCellsDrawsEachOnce)
{
    SetSheet(PlainTiles, {
                             "1122",
                             "1122",
                             "1112",
                         });
    const struct {
        int x, y;
    } steps[] = {{0, 0}, {0, 1}, {3, 0}, {3, 2}, {1, 2}};
    Game.MarkBox = {0, 0, 0, 0};
    DrawAllCells(TopOffset());
    for (const auto& step : steps) {
        SCOPED_TRACE(testing::Message() << "cell " << step.x << "," << step.y);
        const std::vector<std::string> before = MarkedRows();
        EnableCopyLog(true);
        TakeCopyLog();
        ShowHappenings(MarkGroup(step.x, step.y));
        std::map<Cell, int> copies;
        for (const SurfaceCopyRecord& copy : TakeCopyLog())
            if (copy.Source == TileBitmap)
                ++copies[Cell((copy.DestinationX - 2) / 32, (copy.DestinationY - TopOffset()) / 32)];
        EnableCopyLog(false);
        const std::vector<std::string> after = MarkedRows();
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x) {
                const bool changed = before[size_t(y)][size_t(x)] == '#' || after[size_t(y)][size_t(x)] == '#';
                EXPECT_EQ(copies[Cell(x, y)], changed ? 1 : 0) << x << "," << y;
            }
        // What the batch left is what the whole board drawn anew shows.
        std::vector<Colour> shown;
        for (int y = 0; y < 3 * 32; ++y)
            for (int x = 0; x < 4 * 32; ++x)
                shown.push_back(SurfacePixel(WindowSurface, 2 + x, TopOffset() + y));
        DrawAllCells(TopOffset());
        size_t i = 0;
        for (int y = 0; y < 3 * 32; ++y)
            for (int x = 0; x < 4 * 32; ++x, ++i)
                ASSERT_EQ(shown[i], SurfacePixel(WindowSurface, 2 + x, TopOffset() + y)) << x << "," << y;
    }
}

TEST_F(Marking, ScoreBarShowsTheGroupUnderThePointer)
{
    SetSheet(PlainTiles, {
                             "1..",
                             "122",
                             "132",
                         });
    const struct {
        int column, row;
        const char* shown;
    } cases[] = {{0, 0, "3"}, {1, 0, " "}, {1, 2, "1"}, {2, 2, "3"}, {2, 0, " "}};
    for (const auto& c : cases) {
        PointerMoved(c.column * 32 + 5, c.row * 32 + 5, 0);
        EXPECT_EQ(ScoreBarText(5), c.shown) << "cell " << c.column << "," << c.row;
    }
}

TEST_F(Marking, PointerOverMarkedGroupOrDuringDisappearChangesNothing)
{
    SetSheet(PlainTiles, {
                             "11",
                             "22",
                         });
    PointerMoved(5, 5, 0);
    ASSERT_EQ(GroupSize(), 2);

    // Moving within the group: nothing is marked or drawn anew.
    EnableCopyLog(true);
    TakeCopyLog();
    PointerMoved(40, 5, 0);
    EXPECT_TRUE(TakeCopyLog().empty());
    EXPECT_EQ(GroupSize(), 2);

    // A disappear animation running: the 2s stay unmarked.
    Game.AnimState = AnimDisappearing;
    PointerMoved(5, 40, 0);
    EXPECT_EQ(MarkedRows(), (std::vector<std::string>{"##", ".."}));
    EXPECT_TRUE(TakeCopyLog().empty());
    Game.AnimState = AnimRemoving;
    PointerMoved(5, 40, 0);
    EXPECT_EQ(MarkedRows(), (std::vector<std::string>{"##", ".."}));

    Game.AnimState = AnimIdle;
    PointerMoved(5, 40, 0);
    EXPECT_EQ(MarkedRows(), (std::vector<std::string>{"..", "##"}));
}

TEST_F(Marking, PreviewRedoOfTheGroupAlreadyMarkedDrawsNothing)
{
    SetSheet(PlainTiles, {
                             "12",
                             "12",
                         });
    Game.MoveHistory[1] = {1, 0};
    Game.MovePos = 0;
    Game.MoveCount = 2;
    ShowHappenings(MarkGroup(1, 1));
    EnableCopyLog(true);
    TakeCopyLog();
    ShowHappenings(PreviewRedo());
    EXPECT_TRUE(TakeCopyLog().empty());
    EXPECT_EQ(MarkedRows(), (std::vector<std::string>{".#", ".#"}));
}

}  // namespace
