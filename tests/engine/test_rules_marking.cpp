// Marking by the rules alone: the group under a cell, its size and box, on
// colour sheets and Michi sheets, and the old group given up.
#include <string>
#include <vector>

#include "engine/marking.h"
#include "tests/engine/rule_fixture.h"

namespace {

using Rows = std::vector<std::string>;

// The marked cells as rows: '#' marked, '.' not.
Rows MarkedRows()
{
    Rows rows;
    for (int y = 0; y < Game.SheetSizeY; ++y) {
        std::string row;
        for (int x = 0; x < Game.SheetSizeX; ++x)
            row += IsMarked(CellAt(x, y)) ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

struct MarkCase {
    const char* name;
    uint8_t tileSet;
    Rows sheet;
    int x, y;
    Rows marked;
    int size;
    CellBox box;
};

class RuleMarking : public RuleTest {};

TEST_F(RuleMarking, GroupsByKindAndByMeetingConnections)
{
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
    EXPECT_EQ(GroupSize(), 4);
    // The kinds themselves survive the marks.
    EXPECT_EQ(SheetAsRows(), (Rows{"1122", "1122", "3333"}));
    // An empty cell marks nothing.
    SetSheet(PlainTiles, {"1.", "11"});
    MarkGroup(1, 0);
    EXPECT_EQ(GroupSize(), 0);
    EXPECT_EQ(MarkedRows(), (Rows{"..", ".."}));
}

TEST_F(RuleMarking, TheWholeLargestSheetIsOneGroupWithoutOverflowingTheStack)
{
    Rows rows(MaxSheetRows, std::string(MaxSheetColumns, '1'));
    SetSheet(PlainTiles, rows);
    MarkGroup(MaxSheetColumns / 2, MaxSheetRows / 2);
    EXPECT_EQ(GroupSize(), MaxSheetColumns * MaxSheetRows);
    EXPECT_EQ(Game.MarkBox.MaxX, MaxSheetColumns - 1);
    EXPECT_EQ(Game.MarkBox.MaxY, MaxSheetRows - 1);

    Rows crossings(MaxSheetRows, std::string(MaxSheetColumns, 'F'));
    SetSheet(MichiTiles, crossings);
    MarkGroup(0, 0);
    EXPECT_EQ(GroupSize(), MaxSheetColumns * MaxSheetRows);
}

TEST_F(RuleMarking, PointerMovementMarksTheCellUnderItAndClampsToTheSheet)
{
    SetSheet(PlainTiles, {"1122", "1122"});
    BoardMouseMove(3 * Game.CellSize + 1, 1);
    EXPECT_EQ(GroupSize(), 4);
    EXPECT_TRUE(IsMarked(CellAt(3, 0)));
    // Far left of the board: column 0 (the position arrives unsigned).
    BoardMouseMove(-50, -50);
    EXPECT_TRUE(IsMarked(CellAt(0, 0)));
    EXPECT_FALSE(IsMarked(CellAt(3, 0)));
    // Nothing moves while a clicked group disappears.
    Game.AnimState = AnimDisappearing;
    BoardMouseMove(3 * Game.CellSize, 0);
    EXPECT_TRUE(IsMarked(CellAt(0, 0)));
}

}  // namespace
