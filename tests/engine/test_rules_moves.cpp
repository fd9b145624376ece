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
    Game.MovePos = 0;
    Game.MoveCount = 5;
    MarkGroup(0, 0);
    BoardClick(0, 0);
    EXPECT_EQ(Game.MovePos, 1);
    EXPECT_EQ(Game.MoveCount, 1);
}

struct GameOverCase {
    const char* name;
    uint8_t tileSet;
    Rows sheet;
    int over;
};

TEST_F(RuleMoves, TheSheetEndsWhenNoPairIsLeft)
{
    const GameOverCase cases[] = {
        {"a pair side by side", PlainTiles, {"123", "312", "233"}, 0},
        {"a pair one above the other", PlainTiles, {"121", "131"}, 0},
        {"no two alike touch", PlainTiles, {"121", "212"}, 1},
        {"an empty sheet", PlainTiles, {"..", ".."}, 1},
        {"a pair in a later column", PlainTiles, {"...2", "1232"}, 0},
        {"Michi: connections meet", MichiTiles, {"48"}, 0},
        {"Michi: down meets up", MichiTiles, {"2", "1"}, 0},
        {"Michi: neighbours that point past each other", MichiTiles, {"84", "21"}, 1},
    };
    for (const GameOverCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetSheet(c.tileSet, c.sheet);
        EXPECT_EQ(IsGameOver(), c.over);
    }
}

}  // namespace
