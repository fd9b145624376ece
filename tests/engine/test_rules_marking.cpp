// Marking by the rules alone: the group under a cell, its size and box, on
// colour sheets and Michi sheets, and the old group given up.
#include <algorithm>
#include <cstdint>
#include <queue>
#include <string>
#include <utility>
#include <vector>

#include "engine/marking.h"
#include "tests/engine/rule_fixture.h"

namespace {

using Rows = std::vector<std::string>;

// The marked cells as rows: '#' marked, '.' not.
Rows MarkedRows()
{
    // The text is indexed [y][x] while the cells are [x][y], so rows form the outer loop here.
    Rows rows;
    for (int y = 0; y < Game.SheetSizeY; ++y) {
        std::string row;
        for (int x = 0; x < Game.SheetSizeX; ++x)
            row += IsMarked(CellAt(x, y)) ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

// One sheet, the cell to mark from, and the result expected. A character of the sheet is a cell:
// '.' is empty, a digit is a kind, and on Michi sheets a hex digit is the connection mask.
struct MarkCase {
    const char* name;
    uint8_t tileSet;
    Rows sheet;
    int x, y;
    Rows marked;
    int size;
    // Both corners are inclusive, and the box may cover cells outside the group: three tiles in an
    // L give {0, 0, 1, 1}, which spans four cells.
    CellBox box;
};

class RuleMarking : public RuleTest {};

TEST_F(RuleMarking, GroupsByKindAndByMeetingConnections)
{
    // The mask bits are 1 up, 2 down, 4 right and 8 left. In "4C8" the C (right and left) meets
    // both its neighbours, but the 1 below the 4 points up at a tile that has no down bit and
    // stays out.
    const MarkCase cases[] = {
        {"one kind, edge-connected, not diagonal", PlainTiles,
         {"112", "121", "311"}, 0, 0,
         {"##.", "#..", "..."}, 3, {0, 0, 1, 1}},
        {"a ring around another kind", PlainTiles,
         {"111", "121", "111"}, 2, 2,
         {"###", "#.#", "###"}, 8, {0, 0, 2, 2}},
        {"a lone tile is marked alone", PlainTiles,
         {"12", "21"}, 1, 0,
         {".#", ".."}, 1, {1, 0, 1, 0}},
        {"Michi: connections must point at each other", MichiTiles,
         {"4C8", "1.."}, 0, 0,
         {"###", "..."}, 3, {0, 0, 2, 0}},
        {"Michi: down meets up", MichiTiles,
         {"6C8", "1.."}, 1, 0,
         {"###", "#.."}, 4, {0, 0, 2, 1}},
        {"Michi: a mask pointing away does not join", MichiTiles,
         {"48", "84"}, 1, 1,
         {"..", ".#"}, 1, {1, 1, 1, 1}},
    };
    for (const MarkCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetSheet(c.tileSet, c.sheet);
        MarkGroup(c.x, c.y);
        EXPECT_EQ(MarkedRows(), c.marked);
        EXPECT_EQ(GroupSize(), c.size);
        EXPECT_EQ(Game.MarkBox.MinX, c.box.MinX);
        EXPECT_EQ(Game.MarkBox.MinY, c.box.MinY);
        EXPECT_EQ(Game.MarkBox.MaxX, c.box.MaxX);
        EXPECT_EQ(Game.MarkBox.MaxY, c.box.MaxY);
        EXPECT_EQ(Game.Busy, 0);
    }
}

TEST_F(RuleMarking, MarkingAnotherGroupGivesUpTheOldOne)
{
    SetSheet(PlainTiles, {"1122", "1122", "3333"});
    MarkGroup(0, 0);
    ASSERT_EQ(GroupSize(), 4);
    MarkGroup(3, 2);
    EXPECT_EQ(MarkedRows(), (Rows{"....", "....", "####"}));
    // Both groups have four tiles, so the size alone would not show that the mark moved; the rows
    // above do.
    EXPECT_EQ(GroupSize(), 4);
    // The kinds themselves survive the marks.
    EXPECT_EQ(SheetAsRows(), (Rows{"1122", "1122", "3333"}));
    // An empty cell marks nothing.
    SetSheet(PlainTiles, {"1.", "11"});
    // The fresh sheet carries no mark, so a size of 0 here means that the empty cell itself
    // started no group.
    MarkGroup(1, 0);
    EXPECT_EQ(GroupSize(), 0);
    EXPECT_EQ(MarkedRows(), (Rows{"..", ".."}));
}

TEST_F(RuleMarking, TheWholeLargestSheetIsOneGroupWithoutOverflowingTheStack)
{
    Rows rows(MaxSheetRows, std::string(MaxSheetColumns, '1'));
    SetSheet(PlainTiles, rows);
    // Starting in the middle makes the group grow in all four directions.
    MarkGroup(MaxSheetColumns / 2, MaxSheetRows / 2);
    EXPECT_EQ(GroupSize(), MaxSheetColumns * MaxSheetRows);
    EXPECT_EQ(Game.MarkBox.MaxX, MaxSheetColumns - 1);
    EXPECT_EQ(Game.MarkBox.MaxY, MaxSheetRows - 1);

    // F has all four bits set, so every pair of neighbours joins and the whole sheet is again one
    // group.
    Rows crossings(MaxSheetRows, std::string(MaxSheetColumns, 'F'));
    SetSheet(MichiTiles, crossings);
    MarkGroup(0, 0);
    EXPECT_EQ(GroupSize(), MaxSheetColumns * MaxSheetRows);

    // A single serpentine path, the deepest walk there is: down column 0, up
    // column 1, down column 2..., marked from its far end.
    SetSheet(MichiTiles, crossings);
    // The crossings only lend their size: this loop overwrites every cell with its piece of the
    // path.
    for (int x = 0; x < MaxSheetColumns; ++x)
        for (int y = 0; y < MaxSheetRows; ++y) {
            const bool down = x % 2 == 0;
            // These are the rows where the path enters and leaves the column. Column 0 leaves at
            // the bottom with up and right (5), and column 1 enters at the bottom with up and left
            // (9), so the two meet.
            const int first = down ? 0 : MaxSheetRows - 1, last = down ? MaxSheetRows - 1 : 0;
            uint8_t v = MaskUp | MaskDown;
            // Column 0 has no left neighbour to come from, so its first cell points down only.
            if (y == first)
                v = (down ? MaskDown : MaskUp) | (x > 0 ? MaskLeft : 0);
            // The last column has nowhere to go on to, so its end gets no right bit.
            if (y == last)
                v = (down ? MaskUp : MaskDown) | (x < MaxSheetColumns - 1 ? MaskRight : 0);
            Game.Cells[x][y] = v;
        }
    MarkGroup(MaxSheetColumns - 1, MaxSheetRows - 1);
    // Neighbouring columns are linked at a single place, so the full count is reached only if the
    // walk follows every turn.
    EXPECT_EQ(GroupSize(), MaxSheetColumns * MaxSheetRows);
    EXPECT_EQ(Game.MarkBox.MinX, 0);
    EXPECT_EQ(Game.MarkBox.MinY, 0);
    EXPECT_EQ(Game.MarkBox.MaxX, MaxSheetColumns - 1);
    EXPECT_EQ(Game.MarkBox.MaxY, MaxSheetRows - 1);
    // Counted from the flags in the cells, to show that GroupSize() agrees with what is really
    // marked.
    int marked = 0;
    for (int x = 0; x < MaxSheetColumns; ++x)
        for (int y = 0; y < MaxSheetRows; ++y)
            marked += IsMarked(Game.Cells[x][y]);
    EXPECT_EQ(marked, MaxSheetColumns * MaxSheetRows);
}

TEST_F(RuleMarking, PointerMovementMarksTheCellUnderItAndClampsToTheSheet)
{
    SetSheet(PlainTiles, {"1122", "1122"});
    // One pixel inside column 3 and row 0: positions are in pixels and are divided by the cell
    // size.
    BoardMouseMove(3 * Game.CellSize + 1, 1);
    EXPECT_EQ(GroupSize(), 4);
    EXPECT_TRUE(IsMarked(CellAt(3, 0)));
    // Far left of the board: column 0 (the position arrives unsigned).
    BoardMouseMove(-50, -50);
    EXPECT_TRUE(IsMarked(CellAt(0, 0)));
    EXPECT_FALSE(IsMarked(CellAt(3, 0)));
    // Nothing moves while a clicked group disappears.
    Game.AnimState = AnimDisappearing;
    // This would mark the right-hand group if the movement were not ignored, so the mark on the
    // left must still stand.
    BoardMouseMove(3 * Game.CellSize, 0);
    EXPECT_TRUE(IsMarked(CellAt(0, 0)));
}

TEST_F(RuleMarking, EveryCellOfAGroupMarksTheSameGroup)
{
    const Rows sheet = {
        "1121.",
        "2111.",
        "21231",
        "33131",
    };
    const struct {
        int x, y;
        int size;
        // On an empty cell the box still shrinks to that one cell, although the size is 0.
        CellBox box;
        Rows marked;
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
        // The sheet is set anew for each case, so no mark of the case before can help or hide a
        // result.
        SetSheet(PlainTiles, sheet);
        MarkGroup(c.x, c.y);
        EXPECT_EQ(MarkedRows(), c.marked);
        EXPECT_EQ(GroupSize(), c.size);
        EXPECT_EQ(Game.MarkBox.MinX, c.box.MinX);
        EXPECT_EQ(Game.MarkBox.MinY, c.box.MinY);
        EXPECT_EQ(Game.MarkBox.MaxX, c.box.MaxX);
        EXPECT_EQ(Game.MarkBox.MaxY, c.box.MaxY);
        // CurrentKind is checked only when something was marked.
        if (c.size > 0) {
            // The cell now carries the mark flag, so it is masked down to the bare kind before
            // comparing.
            EXPECT_EQ(Game.CurrentKind, Game.Cells[c.x][c.y] & KindMask);
        }
        // The kinds themselves are untouched.
        EXPECT_EQ(SheetAsRows(), sheet);
    }
}

TEST_F(RuleMarking, MichiNeighboursJoinOnlyWhenBothPointAtEachOther)
{
    // Pairs of neighbours: left/right (horizontal) or top/bottom (vertical).
    const struct {
        // In "55" both tiles point up and right. The left one reaches toward its neighbour, but
        // that one has no left bit, so equal masks alone do not join.
        const char* name;
        Rows sheet;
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
        MarkGroup(0, 0);
        EXPECT_EQ(GroupSize(), c.joined ? 2 : 1);
        // The second tile of the pair, whichever way it lies: (1, 0) for a horizontal pair and (0,
        // 1) for a vertical one.
        const int lastX = Game.SheetSizeX - 1, lastY = Game.SheetSizeY - 1;
        EXPECT_EQ(IsMarked(Game.Cells[lastX][lastY]), c.joined);
        // The relation is symmetric: marking from the other end agrees.
        MarkGroup(lastX, lastY);
        EXPECT_EQ(GroupSize(), c.joined ? 2 : 1);
        // For an unjoined pair this also shows that the mark from the first call was taken off.
        EXPECT_EQ(IsMarked(Game.Cells[0][0]), c.joined);
    }
}

TEST_F(RuleMarking, AMichiNetworkBendsAroundOtherTiles)
{
    // A path from the top-left corner along the top row, and down the left
    // side, along the bottom and up the right side to row 2. The crossing in
    // the middle points at all four neighbours, but none points back; the
    // pair beside it meets only itself.
    SetSheet(MichiTiles, {"6CA", "348", "3F3", "5C9"});
    // The ring stays open at the right: the A in the corner points down, but the 8 below it points
    // only left. The 3 in row 2 is reached from the bottom instead.
    MarkGroup(0, 0);
    EXPECT_EQ(MarkedRows(), (Rows{"###", "#..", "#.#", "###"}));
    EXPECT_EQ(GroupSize(), 9);
    EXPECT_EQ(Game.MarkBox.MinX, 0);
    EXPECT_EQ(Game.MarkBox.MaxX, 2);
    EXPECT_EQ(Game.MarkBox.MinY, 0);
    EXPECT_EQ(Game.MarkBox.MaxY, 3);
    // On a Michi sheet the current kind is the mask of the start cell, here 6 for down and right.
    EXPECT_EQ(Game.CurrentKind, 6);
}

// The group is the connected component of its cell under the rules; checked
// against a plain breadth-first search on random sheets: small ones, then
// large ones of two kinds (or few crossings), whose groups wind through many
// runs of each column.
TEST_F(RuleMarking, GroupsMatchConnectedComponents)
{
    // A fixed start gives the same sheets in each run, so a failing round can be repeated by its
    // number.
    uint32_t random = 99;
    auto next = [&random](int n) {
        random = random * 1103515245u + 12345u;
        // Takes the upper bits of the state and returns a value from 0 to n - 1; n must not be 0.
        return int((random >> 16) % uint32_t(n));
    };
    for (int round = 0; round < 260; ++round) {
        const bool michi = round % 2 == 1;
        // The last 60 rounds are large, 30 to 89 wide and 20 to 59 high. The first 200 are at most
        // 12 x 10 and may be a single cell.
        const bool large = round >= 200;
        const int width = large ? 30 + next(60) : 1 + next(12);
        const int height = large ? 20 + next(40) : 1 + next(10);
        Rows rows(height, std::string(width, '.'));
        for (auto& row : rows)
            for (char& c : row) {
                // On large Michi sheets about three cells in four get 15 less one bit (14, 13, 11
                // or 7), so three openings and long groups. A value of 0 leaves the cell empty.
                const int v = michi ? (large && next(4) != 0 ? 15 - (1 << next(4)) : next(16)) : next(large ? 3 : 4);
                c = v == 0 ? '.' : "0123456789ABCDEF"[v];
            }
        SetSheet(michi ? MichiTiles : PlainTiles, rows);
        const int sx = next(width), sy = next(height);

        Rows expected(height, std::string(width, '.'));
        CellBox box = {sx, sy, sx, sy};
        int count = 0;
        // The start cell may be empty. Then nothing is expected to be marked, the count stays 0
        // and the box is the start cell alone.
        if (Game.Cells[sx][sy]) {
            std::queue<std::pair<int, int>> open;
            open.push({sx, sy});
            expected[sy][sx] = '#';
            while (!open.empty()) {
                auto [x, y] = open.front();
                open.pop();
                ++count;
                box = {std::min(box.MinX, x), std::min(box.MinY, y), std::max(box.MaxX, x), std::max(box.MaxY, y)};
                // The four arrays share the index d: for d = 0 the step is one row up, this cell
                // needs its up bit and the neighbour its down bit.
                const int dx[] = {0, 0, -1, 1}, dy[] = {-1, 1, 0, 0};
                const uint8_t out[] = {MaskUp, MaskDown, MaskLeft, MaskRight};
                const uint8_t back[] = {MaskDown, MaskUp, MaskRight, MaskLeft};
                for (int d = 0; d < 4; ++d) {
                    const int nx = x + dx[d], ny = y + dy[d];
                    // The range tests come first, so expected is not read outside the sheet.
                    if (nx < 0 || ny < 0 || nx >= width || ny >= height || expected[ny][nx] == '#')
                        continue;
                    // Read before MarkGroup runs, so the cells hold bare kinds and a == b compares
                    // them without a mark flag.
                    const uint8_t a = Game.Cells[x][y], b = Game.Cells[nx][ny];
                    const bool joined = michi ? (a & out[d]) && (b & back[d]) : b != 0 && a == b;
                    if (joined) {
                        // Marked when queued and not when taken out; otherwise a cell reached from
                        // two sides would be queued and counted twice.
                        expected[ny][nx] = '#';
                        open.push({nx, ny});
                    }
                }
            }
        }
        MarkGroup(sx, sy);
        ASSERT_EQ(MarkedRows(), expected) << "round " << round;
        ASSERT_EQ(GroupSize(), count);
        ASSERT_EQ(Game.MarkBox.MinX, box.MinX);
        ASSERT_EQ(Game.MarkBox.MinY, box.MinY);
        ASSERT_EQ(Game.MarkBox.MaxX, box.MaxX);
        ASSERT_EQ(Game.MarkBox.MaxY, box.MaxY);
    }
}

TEST_F(RuleMarking, ThePointerIsClampedToTheSheet)
{
    // The pixel positions below rest on this size: 127 / 32 is column 3, while 128 / 32 would be
    // column 4 and is held at 3.
    Game.CellSize = 32;
    // No two neighbours are equal, so a group is a single tile and the corner of its box names the
    // cell that was hit.
    SetSheet(PlainTiles, {"1234", "2341", "3412"});
    const struct {
        // The axes are clamped separately: -40, 40 gives column 0 but still row 1.
        int px, py;
        int column, row;
    } cases[] = {
        {0, 0, 0, 0},       {31, 31, 0, 0},      {32, 31, 1, 0},    {127, 95, 3, 2},
        {-1, -1, 0, 0},     {-2, -200, 0, 0},    {-40, 40, 0, 1},   {128, 96, 3, 2},
        {5000, 10, 3, 0},   {10, 5000, 0, 2},    {70, 65, 2, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "pointer " << c.px << "," << c.py);
        // The old mark is cleared by hand, because cases in a row may hit the same cell and a
        // movement within the marked group does nothing.
        Game.MarkBox = {0, 0, 3, 2};
        for (int x = 0; x < 4; ++x)
            for (int y = 0; y < 3; ++y)
                Game.Cells[x][y] &= KindMask;
        BoardMouseMove(c.px, c.py);
        EXPECT_EQ(Game.MarkBox.MinX, c.column);
        EXPECT_EQ(Game.MarkBox.MinY, c.row);
        EXPECT_TRUE(IsMarked(Game.Cells[c.column][c.row]));
        EXPECT_EQ(GroupSize(), 1);
    }
}

TEST_F(RuleMarking, PreviewRedoMarksTheNextStoredMove)
{
    SetSheet(PlainTiles, {"12", "12"});
    // The history counts from 1: with MovePos moves made, the next one to redo is entry MovePos +
    // 1.
    Game.MoveHistory[1] = {1, 0};
    Game.MoveHistory[2] = {0, 1};
    const struct {
        // Nothing is marked once MovePos has reached MoveCount. The last case has 0 of 0 with both
        // entries still filled, so the counter decides and not the contents.
        int movePos, moveCount;
        bool marks;
        int column, row;
    } cases[] = {
        {0, 2, true, 1, 0},
        {1, 2, true, 0, 1},
        {2, 2, false, 0, 0},
        {0, 0, false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.movePos << " of " << c.moveCount);
        for (int x = 0; x < 2; ++x)
            for (int y = 0; y < 2; ++y)
                Game.Cells[x][y] &= KindMask;
        Game.MarkBox = {0, 0, 0, 0};
        // GroupSize() gives access to the stored count itself. It is zeroed so that a size left
        // from the case before cannot pass for a result.
        GroupSize() = 0;
        Game.MovePos = c.movePos;
        Game.MoveCount = c.moveCount;
        PreviewRedo();
        if (c.marks) {
            // Either column is one group of two equal tiles, so the size is 2 for both moves and
            // the marked cell tells them apart.
            EXPECT_EQ(GroupSize(), 2);
            EXPECT_TRUE(IsMarked(Game.Cells[c.column][c.row]));
        } else {
            EXPECT_EQ(GroupSize(), 0);
            EXPECT_EQ(MarkedRows(), (Rows{"..", ".."}));
        }
    }
}

}  // namespace
