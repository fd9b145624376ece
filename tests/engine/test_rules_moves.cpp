// Moves by the rules alone: the click rule, the score, the fall and the
// closing of empty columns, the history, and the end-of-sheet test.
#include <string>
#include <vector>

#include "engine/marking.h"
#include "engine/moves.h"
#include "tests/engine/rule_fixture.h"

namespace {

using Rows = std::vector<std::string>;

class RuleMoves : public RuleTest {};

// x and y name the clicked cell as column and row; the rows run from top to bottom and '.' is an
// empty cell. The score is (n - 2)^2 for n tiles: a pair gives 0, three give 1, four give 4.
struct RemoveCase {
    const char* name;
    Rows before;
    int x, y;
    Rows after;
    double score;
};

TEST_F(RuleMoves, RemovalLetsTilesFallAndClosesEmptyColumns)
{
    const RemoveCase cases[] = {
        {"tiles above fall, keeping their order", {"2.", "3.", "1.", "11"}, 0, 2,
         {"..", "..", "2.", "3."}, 1},
        {"an emptied column closes toward column 0", {"121", "121"}, 1, 0, {"11.", "11."}, 0},
        {"several empty columns close at once", {"2113", "2113"}, 1, 1, {"23..", "23.."}, 4},
        {"rows below the group stay", {"11", "22", "33"}, 0, 0, {"..", "22", "33"}, 0},
    };
    for (const RemoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case expects its move to be number 1 and its score to stand alone, so SetSheet must
        // put the counters back between cases.
        SetSheet(PlainTiles, c.before);
        MarkGroup(c.x, c.y);
        BoardClick(c.x * Game.CellSize, c.y * Game.CellSize);
        EXPECT_EQ(SheetAsRows(), c.after);
        EXPECT_EQ(Game.Score, c.score);
        EXPECT_EQ(Game.MovePos, 1);
        EXPECT_EQ(Game.MoveHistory[1].Column, c.x);
        EXPECT_EQ(Game.MoveHistory[1].Row, c.y);
        EXPECT_EQ(Game.Busy, 0);
    }
}

TEST_F(RuleMoves, AClickOnlyRemovesAMarkedGroupOfTwoOrMore)
{
    SetSheet(PlainTiles, {"12", "11"});
    // Not marked: nothing happens.
    BoardClick(0, 0);
    EXPECT_EQ(SheetAsRows(), (Rows{"12", "11"}));
    // A lone tile, marked: nothing happens.
    MarkGroup(1, 0);
    BoardClick(Game.CellSize, 0);
    EXPECT_EQ(SheetAsRows(), (Rows{"12", "11"}));
    EXPECT_EQ(Game.MovePos, 0);
    // Outside the sheet: nothing happens.
    MarkGroup(0, 0);
    BoardClick(5 * Game.CellSize, 0);
    EXPECT_EQ(Game.MovePos, 0);
    // The group of three: removed, (3 - 2)^2 points, the counters follow.
    BoardClick(0, Game.CellSize);
    // The 2 falls from the top of column 1 to its bottom, and then the emptied column 0 closes,
    // which brings it to the lower left.
    EXPECT_EQ(SheetAsRows(), (Rows{"..", "2."}));
    EXPECT_EQ(Game.Score, 1);
    EXPECT_EQ(KindCount(1), 0);
    EXPECT_EQ(KindCount(2), 1);
    EXPECT_EQ(Rest(), 1);
    EXPECT_EQ(Game.GameOver, 1);
}

TEST_F(RuleMoves, ANewMoveCutsOffWhatRedoCouldReplay)
{
    SetSheet(PlainTiles, {"1122", "3344"});
    // Position 0 of 5 stands for five undone moves that redo could still replay.
    Game.MovePos = 0;
    Game.MoveCount = 5;
    MarkGroup(0, 0);
    BoardClick(0, 0);
    EXPECT_EQ(Game.MovePos, 1);
    EXPECT_EQ(Game.MoveCount, 1);
}

struct GameOverCase {
    const char* name;
    // With MichiTiles a digit is a mask of connections, as the cases show: 1 up, 2 down, 4 right,
    // 8 left. Two neighbours pair when each points at the other, so 4 beside 8 is a pair and 5
    // beside 5 is not, since 5 is right and up and neither points left.
    uint8_t tileSet;
    Rows sheet;
    int over;
};

TEST_F(RuleMoves, TheSheetEndsWhenNoPairIsLeft)
{
    // An empty column ends the search, so the two 1s behind it in "2.11" do not count. Moves close
    // empty columns toward column 0, so play leaves no tiles behind one.
    const GameOverCase cases[] = {
        {"a pair side by side", PlainTiles, {"123", "312", "233"}, 0},
        {"a pair one above the other", PlainTiles, {"121", "131"}, 0},
        {"no two alike touch", PlainTiles, {"121", "212"}, 1},
        {"an empty sheet", PlainTiles, {"..", ".."}, 1},
        {"a pair in a later column", PlainTiles, {"...2", "1232"}, 0},
        {"Michi: connections meet", MichiTiles, {"48"}, 0},
        {"Michi: down meets up", MichiTiles, {"2", "1"}, 0},
        {"Michi: neighbours that point past each other", MichiTiles, {"84", "21"}, 1},
        {"one tile", PlainTiles, {".", "1"}, 1},
        {"a pair standing in the first column", PlainTiles, {"13", "12"}, 0},
        {"a pair lying at the top of later columns", PlainTiles, {"...44", "12312"}, 0},
        {"a pair in the last column only", PlainTiles, {".1", "21"}, 0},
        {"a pair in the bottom row", PlainTiles, {"...", "233"}, 0},
        {"a tall column without pairs", PlainTiles, {"1.", "2.", "1.", "23"}, 1},
        {"an empty column ends the walk", PlainTiles, {"2.11"}, 1},
        {"Michi: right meets up", MichiTiles, {"41"}, 1},
        {"Michi: equal masks pointing elsewhere", MichiTiles, {"55"}, 1},
        {"Michi: up over down", MichiTiles, {"1", "2"}, 1},
        {"Michi: a pair at the far right", MichiTiles, {"1.48", "2312"}, 0},
        {"Michi: crossings side by side, far from the start", MichiTiles, {"..FF", "1242"}, 0},
    };
    for (const GameOverCase& c : cases) {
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
    // Clears the mark of one tile only: the bottom row now holds a marked and an unmarked 1, which
    // differ as bytes.
    Game.Cells[1][1] &= KindMask;
    // A 3 in the corner leaves the bottom row as the one place where two of a kind touch.
    Game.Cells[0][0] = 3;
    EXPECT_EQ(IsGameOver(), 1);

    // Without a tile set the test never ends a sheet.
    SetSheet(PlainTiles, {".."});
    // Set after SetSheet, which stores its own tile set. With PlainTiles this same empty sheet
    // would be over.
    Game.TileSetType = NoTileSet;
    EXPECT_EQ(IsGameOver(), 0);
}

TEST_F(RuleMoves, TheLastTilesLeaveAnEmptySheet)
{
    SetSheet(PlainTiles, {"2...", "2..."});
    MarkGroup(0, 1);
    RemoveGroup(0, 1);
    EXPECT_EQ(SheetAsRows(), (Rows{"....", "...."}));
    EXPECT_EQ(Rest(), 0);
    EXPECT_EQ(IsGameOver(), 1);
}

// The sheet as rows; a marked cell shows as '*'.
Rows MarkedSheetRows()
{
    Rows rows = SheetAsRows();
    for (int x = 0; x < Game.SheetSizeX; ++x)
        for (int y = 0; y < Game.SheetSizeY; ++y)
            if (IsMarked(CellAt(x, y)))
                rows[size_t(y)][size_t(x)] = '*';
    return rows;
}

int CentreOf(int cell)
{
    return cell * Game.CellSize + Game.CellSize / 2;
}

TEST_F(RuleMoves, AClickCountsWhereItLandsOnTheBoard)
{
    Game.CellSize = 32;
    const Rows sheet = {"1..3", "1123"};
    // The expected results agree with pixel / CellSize cut toward zero: -1 still counts as column
    // 0, while -40 and -33 give -1 and do nothing.
    const struct {
        const char* name;
        int markedX, markedY;
        int px, py;
        bool move;
    } cases[] = {
        {"on the marked group", 0, 0, CentreOf(1), CentreOf(1), true},
        {"on the left frame, column 0", 0, 0, -1, CentreOf(0), true},
        {"on an unmarked tile", 0, 0, CentreOf(2), CentreOf(1), false},
        {"on an empty cell", 0, 0, CentreOf(1), CentreOf(0), false},
        {"on a lone tile", 2, 1, CentreOf(2), CentreOf(1), false},
        {"beyond the last column", 3, 0, 4 * 32, CentreOf(0), false},
        {"below the last row", 3, 0, CentreOf(3), 2 * 32 + 5, false},
        {"far left of the board", 0, 0, -40, CentreOf(0), false},
        {"far above the board", 0, 0, CentreOf(0), -33, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetSheet(PlainTiles, sheet);
        // Bytes beyond the sheet are left over from a larger one; marked
        // ones must not make a click beside the sheet a move.
        for (int y = 0; y <= 2; ++y)
            Game.Cells[4][y] = 0x21;
        // Row 2 gets them as well, for the click at y = 69, which falls in row 69 / 32 = 2.
        for (int x = 0; x <= 4; ++x)
            Game.Cells[x][2] = 0x21;
        Game.MoveCount = 5;
        MarkGroup(c.markedX, c.markedY);
        // Taken after the marking, so that a refused click must keep the marks as well as the
        // tiles.
        const Rows before = MarkedSheetRows();
        BoardClick(c.px, c.py);
        if (c.move) {
            // The three 1s empty columns 0 and 1, so the 2 and the two 3s move left by two. The 3s
            // still form a pair and the game goes on.
            EXPECT_EQ(MarkedSheetRows(), (Rows{".3..", "23.."}));
            EXPECT_EQ(Game.MovePos, 1);
            EXPECT_EQ(Game.MoveCount, 1) << "a new move cuts the stored moves off";
            EXPECT_EQ(Game.Score, 1);
            EXPECT_EQ(Game.GameOver, 0);
        } else {
            EXPECT_EQ(MarkedSheetRows(), before);
            EXPECT_EQ(Game.MovePos, 0);
            EXPECT_EQ(Game.MoveCount, 5);
            EXPECT_EQ(Game.Score, 0);
        }
    }
}

TEST_F(RuleMoves, AClickRecordsTheClickedCell)
{
    Game.CellSize = 32;
    SetSheet(PlainTiles, {"1..3", "1123"});
    Game.MovePos = 7;
    Game.MoveCount = 9;
    MarkGroup(0, 0);
    // The click is at (63, 33), still inside cell (1,1), which covers 32 to 63 both ways. The
    // history must hold that cell and not (0,0), where the marking started.
    BoardClick(CentreOf(1) + 15, CentreOf(1) - 15);
    EXPECT_EQ(Game.MovePos, 8);
    EXPECT_EQ(Game.MoveCount, 8);
    EXPECT_EQ(Game.MoveHistory[8].Column, 1);
    EXPECT_EQ(Game.MoveHistory[8].Row, 1);
}

}  // namespace
