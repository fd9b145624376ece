// Marking the group under the pointer: same-kind groups, Michi networks,
// the MarkBox and GroupSize, what is drawn, the pointer handler's clamping,
// and a group that covers the whole largest sheet.
#include <gtest/gtest.h>

#include <cstring>
#include <queue>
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

TEST_F(Marking, SameKindGroups)
{
    const std::vector<std::string> sheet = {
        "1121.",
        "2111.",
        "21231",
        "33131",
    };
    const struct {
        int x, y;
        int size;
        CellBox box;
        std::vector<std::string> marked;
    } cases[] = {
        // An edge-connected group of 1s, not reaching the 1s cut off by 2s
        // and 3s, nor diagonal neighbours.
        {0, 0, 7, {0, 0, 3, 2}, {"##.#.", ".###.", ".#...", "....."}},
        // Started elsewhere in the same group: the same result.
        {1, 2, 7, {0, 0, 3, 2}, {"##.#.", ".###.", ".#...", "....."}},
        {0, 1, 2, {0, 1, 0, 2}, {".....", "#....", "#....", "....."}},
        {4, 3, 2, {4, 2, 4, 3}, {".....", ".....", "....#", "....#"}},
        // A lone tile carries the flag; the group size is 1.
        {2, 2, 1, {2, 2, 2, 2}, {".....", ".....", "..#..", "....."}},
        {2, 3, 1, {2, 3, 2, 3}, {".....", ".....", ".....", "..#.."}},
        // An empty cell marks nothing.
        {4, 0, 0, {4, 0, 4, 0}, {".....", ".....", ".....", "....."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "cell " << c.x << "," << c.y);
        SetSheet(PlainTiles, sheet);
        ShowHappenings(MarkGroup(c.x, c.y));
        EXPECT_EQ(MarkedRows(), c.marked);
        EXPECT_EQ(GroupSize(), c.size);
        EXPECT_EQ(Game.MarkBox.MinX, c.box.MinX);
        EXPECT_EQ(Game.MarkBox.MinY, c.box.MinY);
        EXPECT_EQ(Game.MarkBox.MaxX, c.box.MaxX);
        EXPECT_EQ(Game.MarkBox.MaxY, c.box.MaxY);
        if (c.size > 0) {
            EXPECT_EQ(Game.CurrentKind, Game.Cells[c.x][c.y] & KindMask);
        }
        // The kinds themselves are untouched.
        for (int x = 0; x < Game.SheetSizeX; ++x)
            for (int y = 0; y < Game.SheetSizeY; ++y) {
                const char k = sheet[y][x];
                EXPECT_EQ(Game.Cells[x][y] & KindMask, k == '.' ? 0 : k - '0');
            }
    }
}

TEST_F(Marking, MichiConnectionsNeedBothBits)
{
    // Pairs of neighbours: left/right (horizontal) or top/bottom (vertical).
    const struct {
        const char* name;
        std::vector<std::string> sheet;
        bool joined;
    } cases[] = {
        {"right meets left", {"48"}, true},
        {"right meets up", {"41"}, false},
        {"equal masks pointing up and right", {"55"}, false},
        {"both ways", {"CC"}, true},
        {"left alone", {"88"}, false},
        {"crossings", {"FF"}, true},
        {"down meets up", {"2", "1"}, true},
        {"up over down", {"1", "2"}, false},
        {"up and down over up and down", {"3", "3"}, true},
        {"down over right", {"2", "4"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetSheet(MichiTiles, c.sheet);
        ShowHappenings(MarkGroup(0, 0));
        EXPECT_EQ(GroupSize(), c.joined ? 2 : 1);
        const int lastX = Game.SheetSizeX - 1, lastY = Game.SheetSizeY - 1;
        EXPECT_EQ(IsMarked(Game.Cells[lastX][lastY]), c.joined);
        // The relation is symmetric: marking from the other end agrees.
        ShowHappenings(MarkGroup(lastX, lastY));
        EXPECT_EQ(GroupSize(), c.joined ? 2 : 1);
        EXPECT_EQ(IsMarked(Game.Cells[0][0]), c.joined);
    }
}

TEST_F(Marking, MichiNetworkBendsAroundOtherTiles)
{
    // A path from the top-left corner along the top row, and down the left
    // side, along the bottom and up the right side to row 2. The crossing in
    // the middle points at all four neighbours, but none points back; the
    // pair beside it meets only itself.
    SetSheet(MichiTiles, {
                             "6CA",
                             "348",
                             "3F3",
                             "5C9",
                         });
    ShowHappenings(MarkGroup(0, 0));
    EXPECT_EQ(MarkedRows(), (std::vector<std::string>{"###", "#..", "#.#", "###"}));
    EXPECT_EQ(GroupSize(), 9);
    EXPECT_EQ(Game.MarkBox.MinX, 0);
    EXPECT_EQ(Game.MarkBox.MaxX, 2);
    EXPECT_EQ(Game.MarkBox.MinY, 0);
    EXPECT_EQ(Game.MarkBox.MaxY, 3);
    EXPECT_EQ(Game.CurrentKind, 6);
}

// The group is the connected component of its cell under the rules; check
// it against a plain breadth-first search on random sheets.
TEST_F(Marking, GroupsMatchConnectedComponents)
{
    uint32_t random = 99;
    auto next = [&random](int n) {
        random = random * 1103515245u + 12345u;
        return int((random >> 16) % uint32_t(n));
    };
    for (int round = 0; round < 200; ++round) {
        const bool michi = round % 2 == 1;
        const int width = 1 + next(12), height = 1 + next(10);
        std::vector<std::string> rows(height, std::string(width, '.'));
        for (auto& row : rows)
            for (char& c : row) {
                const int v = michi ? next(16) : next(4);
                c = v == 0 ? '.' : "0123456789ABCDEF"[v];
            }
        SetSheet(michi ? MichiTiles : PlainTiles, rows);
        const int sx = next(width), sy = next(height);

        std::vector<std::string> expected(height, std::string(width, '.'));
        CellBox box = {sx, sy, sx, sy};
        int count = 0;
        if (Game.Cells[sx][sy]) {
            std::queue<Cell> open;
            open.push({sx, sy});
            expected[sy][sx] = '#';
            while (!open.empty()) {
                auto [x, y] = open.front();
                open.pop();
                ++count;
                box = {std::min(box.MinX, x), std::min(box.MinY, y), std::max(box.MaxX, x), std::max(box.MaxY, y)};
                const int dx[] = {0, 0, -1, 1}, dy[] = {-1, 1, 0, 0};
                const uint8_t out[] = {MaskUp, MaskDown, MaskLeft, MaskRight};
                const uint8_t back[] = {MaskDown, MaskUp, MaskRight, MaskLeft};
                for (int d = 0; d < 4; ++d) {
                    const int nx = x + dx[d], ny = y + dy[d];
                    if (nx < 0 || ny < 0 || nx >= width || ny >= height || expected[ny][nx] == '#')
                        continue;
                    const uint8_t a = Game.Cells[x][y], b = Game.Cells[nx][ny];
                    const bool joined = michi ? (a & out[d]) && (b & back[d]) : b != 0 && a == b;
                    if (joined) {
                        expected[ny][nx] = '#';
                        open.push({nx, ny});
                    }
                }
            }
        }
        ShowHappenings(MarkGroup(sx, sy));
        ASSERT_EQ(MarkedRows(), expected) << "round " << round;
        ASSERT_EQ(GroupSize(), count);
        ASSERT_EQ(Game.MarkBox.MinX, box.MinX);
        ASSERT_EQ(Game.MarkBox.MinY, box.MinY);
        ASSERT_EQ(Game.MarkBox.MaxX, box.MaxX);
        ASSERT_EQ(Game.MarkBox.MaxY, box.MaxY);
    }
}

TEST_F(Marking, WholeLargestSheetIsOneGroup)
{
    const uint8_t tileSets[] = {PlainTiles, MichiTiles};
    for (uint8_t tileSet : tileSets) {
        SCOPED_TRACE(int(tileSet));
        Game.CellSize = 4;
        SetSheet(tileSet, {"1"});
        Game.SheetSizeX = MaxSheetColumns;
        Game.SheetSizeY = MaxSheetRows;
        // Plain: one kind everywhere. Michi: a single serpentine path, the
        // deepest walk there is: down column 0, up column 1, down column 2...
        for (int x = 0; x < MaxSheetColumns; ++x)
            for (int y = 0; y < MaxSheetRows; ++y) {
                uint8_t v = 2;
                if (tileSet == MichiTiles) {
                    const bool down = x % 2 == 0;
                    const int first = down ? 0 : MaxSheetRows - 1, last = down ? MaxSheetRows - 1 : 0;
                    v = MaskUp | MaskDown;
                    if (y == first)
                        v = (down ? MaskDown : MaskUp) | (x > 0 ? MaskLeft : 0);
                    if (y == last)
                        v = (down ? MaskUp : MaskDown) | (x < MaxSheetColumns - 1 ? MaskRight : 0);
                }
                Game.Cells[x][y] = v;
            }
        // From the bottom-right corner, in the middle of the Michi path.
        ShowHappenings(MarkGroup(MaxSheetColumns - 1, MaxSheetRows - 1));
        EXPECT_EQ(GroupSize(), MaxSheetColumns * MaxSheetRows);
        EXPECT_EQ(Game.MarkBox.MinX, 0);
        EXPECT_EQ(Game.MarkBox.MinY, 0);
        EXPECT_EQ(Game.MarkBox.MaxX, MaxSheetColumns - 1);
        EXPECT_EQ(Game.MarkBox.MaxY, MaxSheetRows - 1);
        int marked = 0;
        for (int x = 0; x < MaxSheetColumns; ++x)
            for (int y = 0; y < MaxSheetRows; ++y)
                marked += IsMarked(Game.Cells[x][y]);
        EXPECT_EQ(marked, MaxSheetColumns * MaxSheetRows);
    }
}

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

TEST_F(Marking, PointerIsClampedToTheSheet)
{
    SetSheet(PlainTiles, {
                             "1234",
                             "2341",
                             "3412",
                         });
    const struct {
        int px, py;
        int column, row;
    } cases[] = {
        {0, 0, 0, 0},       {31, 31, 0, 0},      {32, 31, 1, 0},    {127, 95, 3, 2},
        {-1, -1, 0, 0},     {-2, -200, 0, 0},    {-40, 40, 0, 1},   {128, 96, 3, 2},
        {5000, 10, 3, 0},   {10, 5000, 0, 2},    {70, 65, 2, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "pointer " << c.px << "," << c.py);
        Game.MarkBox = {0, 0, 3, 2};
        for (int x = 0; x < 4; ++x)
            for (int y = 0; y < 3; ++y)
                Game.Cells[x][y] &= KindMask;
        PointerMoved(c.px, c.py, 0);
        EXPECT_EQ(Game.MarkBox.MinX, c.column);
        EXPECT_EQ(Game.MarkBox.MinY, c.row);
        EXPECT_TRUE(IsMarked(Game.Cells[c.column][c.row]));
        EXPECT_EQ(GroupSize(), 1);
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

TEST_F(Marking, PreviewRedoMarksTheNextStoredMove)
{
    SetSheet(PlainTiles, {
                             "12",
                             "12",
                         });
    Game.MoveHistory[1] = {1, 0};
    Game.MoveHistory[2] = {0, 1};
    const struct {
        int movePos, moveCount;
        bool marks;
        Cell cell;
    } cases[] = {
        {0, 2, true, {1, 0}},
        {1, 2, true, {0, 1}},
        {2, 2, false, {0, 0}},
        {0, 0, false, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.movePos << " of " << c.moveCount);
        for (int x = 0; x < 2; ++x)
            for (int y = 0; y < 2; ++y)
                Game.Cells[x][y] &= KindMask;
        Game.MarkBox = {0, 0, 0, 0};
        GroupSize() = 0;
        Game.MovePos = c.movePos;
        Game.MoveCount = c.moveCount;
        ShowHappenings(PreviewRedo());
        if (c.marks) {
            EXPECT_EQ(GroupSize(), 2);
            EXPECT_TRUE(IsMarked(Game.Cells[c.cell.first][c.cell.second]));
        } else {
            EXPECT_EQ(GroupSize(), 0);
            EXPECT_EQ(MarkedRows(), (std::vector<std::string>{"..", ".."}));
        }
    }

    // Already marked: the group is left as it is (no redraw).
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
