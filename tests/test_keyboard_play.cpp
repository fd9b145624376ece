// Playing by keys alone, with real key events offscreen: a whole sheet played
// by keys against the same moves made by the pointer, the cursor frame and
// the cells each step draws, the cursor after a column closes, the pointer
// taking over and handing back, F1 and the menu mnemonics.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "engine/game_state.h"
#include "dialogs/record_dialogs.h"
#include "files/record_tables.h"
#include "platform/platform.h"
#include "platform/test_hooks.h"
#include "resources/resources.h"
#include "tests/support/sheet_fixtures.h"
#include "tests/support/test_support.h"
#include "window/board_view.h"
#include "window/keyboard_cursor.h"
#include "window/shell.h"
#include "window/tile_animation.h"
#include "window/tile_bitmap.h"
#include "window/presenter.h"

namespace {

void PressKey(int key)
{
    SendKey(key, false);
    ProcessPendingEvents();
}

void ShowSheet(const std::vector<std::string>& rows)
{
    SetSheet(PlainTiles, rows);
    DrawAllCells(TopOffset());
    ProcessPendingEvents();
}

// The first cell, column by column, that has an equal neighbour below or to
// the right: a move that is always there while the sheet is not over.
bool FindPair(Cell& found)
{
    for (int x = 0; x < Game.SheetSizeX; ++x)
        for (int y = 0; y < Game.SheetSizeY; ++y) {
            const uint8_t v = Game.Cells[x][y] & KindMask;
            if (v == 0)
                continue;
            if ((y + 1 < Game.SheetSizeY && (Game.Cells[x][y + 1] & KindMask) == v) ||
                (x + 1 < Game.SheetSizeX && (Game.Cells[x + 1][y] & KindMask) == v)) {
                found = {x, y};
                return true;
            }
        }
    return false;
}

void WalkCursorTo(int column, int row)
{
    while (KeyboardCursor.Column < column)
        PressKey(KeyRight);
    while (KeyboardCursor.Column > column)
        PressKey(KeyLeft);
    while (KeyboardCursor.Row < row)
        PressKey(KeyDown);
    while (KeyboardCursor.Row > row)
        PressKey(KeyUp);
}

// Whether the cursor frame is drawn over cell (column, row): its corner
// pixel black, the one inside it white (at 32-pixel cells).
bool FrameShownAt(int column, int row)
{
    const int x = 2 + column * Game.CellSize;
    const int y = TopOffset() + row * Game.CellSize;
    return SurfacePixel(WindowSurface, x, y) == BlackPen && SurfacePixel(WindowSurface, x + 1, y + 1) == WhitePen &&
           SurfacePixel(WindowSurface, x + Game.CellSize - 1, y + Game.CellSize - 1) == BlackPen;
}

// Whether the cell shows exactly its tile image, leaving out a ring of inset
// pixels; a lone tile, marked but not removable, looks unmarked.
bool CellShowsItsImage(int column, int row, int inset = 0)
{
    uint8_t value = Game.Cells[column][row];
    if (GroupSize() < 2)
        value &= KindMask;
    int sourceColumn = 0;
    int sourceRow = 0;
    CellImageSource(value, sourceColumn, sourceRow);
    const int size = Game.CellSize;
    for (int dy = inset; dy < size - inset; ++dy)
        for (int dx = inset; dx < size - inset; ++dx)
            if (SurfacePixel(WindowSurface, 2 + column * size + dx, TopOffset() + row * size + dy) !=
                SurfacePixel(TileBitmap, sourceColumn * size + dx, sourceRow * size + dy))
                return false;
    return true;
}

struct Outcome {
    std::vector<Cell> Moves;
    double Score;
    int32_t Rest;
    int32_t GameOver;
    std::vector<uint8_t> Sheet;
};

std::vector<uint8_t> SheetBytes()
{
    std::vector<uint8_t> bytes;
    for (int x = 0; x < Game.SheetSizeX; ++x)
        bytes.insert(bytes.end(), Game.Cells[x], Game.Cells[x] + Game.SheetSizeY);
    return bytes;
}

Outcome Finish(std::vector<Cell> moves)
{
    return {std::move(moves), Game.Score, Rest(), Game.GameOver, SheetBytes()};
}

// The value column of the record lists' rows that carry this name.
std::vector<std::string> RecordValues(int list, const std::string& name)
{
    std::vector<std::string> values;
    for (int i = 0; i < ListRowCount(RecordDialog, list); ++i) {
        const std::string row = ListRow(RecordDialog, list, i);
        if (row.compare(0, name.size(), name) == 0 && row.size() > RecordValueColumn)
            values.push_back(row.substr(RecordValueColumn));
    }
    return values;
}

// Six columns, four rows, five kinds: several groups, a column that closes
// and tiles left standing at the end.
const std::vector<std::string> SmallSheet = {
    "125341",
    "113342",
    "221445",
    "352115",
};

class KeyboardPlay : public testing::Test {
protected:
    static void SetUpTestSuite() { StartProgramForTest(); }
    void SetUp() override
    {
        ASSERT_EQ(Game.CellSize, 32);
        GiveFocusToMainWindow();
        ProcessPendingEvents();
        EnableCopyLog(false);
    }
};

TEST_F(KeyboardPlay, AWholeSheetByKeysEndsAsTheSameMovesByThePointer)
{
    // Keys alone: Home shows the cursor, arrows walk it to each move, Space
    // removes (or, on a cell not yet marked, marks first).
    ShowSheet(SmallSheet);
    // The rest left is a record (the score is not): the name is asked once.
    QueueModalDialogAnswer({{NameFieldItem, "Keys"}}, 1);
    PressKey(KeyHome);
    ASSERT_TRUE(KeyboardCursorShown);
    std::vector<Cell> moves;
    Cell pair;
    while (!Game.GameOver && FindPair(pair)) {
        ASSERT_LT(moves.size(), 24u);
        WalkCursorTo(pair.first, pair.second);
        if (!IsMarked(Game.Cells[pair.first][pair.second]))
            PressKey(KeySpace);
        ASSERT_TRUE(IsMarked(Game.Cells[pair.first][pair.second]));
        ASSERT_GE(GroupSize(), 2);
        const int32_t before = Game.MovePos;
        PressKey(moves.size() % 2 ? KeyReturn : KeySpace);
        ASSERT_EQ(Game.MovePos, before + 1) << "the key removed the marked group";
        moves.push_back(pair);
    }
    const Outcome keys = Finish(moves);
    ASSERT_EQ(keys.GameOver, 1);
    ASSERT_GE(keys.Moves.size(), 4u);
    EXPECT_EQ(RecordValues(RestListItem, "Keys"), std::vector<std::string>{std::to_string(keys.Rest)});
    EXPECT_TRUE(RecordValues(HighScoreListItem, "Keys").empty());

    // The same moves by the pointer.
    ShowSheet(SmallSheet);
    QueueModalDialogAnswer({{NameFieldItem, "Mouse"}}, 1);
    for (const Cell& move : keys.Moves)
        ClickCell(move.first, move.second);
    const Outcome pointer = Finish(keys.Moves);

    EXPECT_EQ(pointer.Score, keys.Score);
    EXPECT_EQ(pointer.Rest, keys.Rest);
    EXPECT_EQ(pointer.GameOver, 1);
    EXPECT_EQ(pointer.Sheet, keys.Sheet);
    // Both runs made the same record check.
    EXPECT_EQ(RecordValues(RestListItem, "Mouse"), RecordValues(RestListItem, "Keys"));
    EXPECT_TRUE(RecordValues(HighScoreListItem, "Mouse").empty());
    HideRecordDialogs();
}

TEST_F(KeyboardPlay, EachStepRedrawsTheCellsItLeavesAndEnters)
{
    // A group of three 2s at the bottom left, lone tiles and an empty cell.
    ShowSheet({
        ".13",
        "231",
        "222",
    });
    PressKey(KeyPageDown);
    PressKey(KeyHome);
    ASSERT_EQ(KeyboardCursor.Column, 0);
    ASSERT_EQ(KeyboardCursor.Row, 2);
    ASSERT_EQ(GroupSize(), 4);
    const std::set<Cell> group = {{0, 1}, {0, 2}, {1, 2}, {2, 2}};

    struct Step {
        int Key;
        Cell To;
        std::set<Cell> Drawn;
    };
    const Step steps[] = {
        // Inside the marked group only the two cells change.
        {KeyRight, {1, 2}, {{0, 2}, {1, 2}}},
        {KeyRight, {2, 2}, {{1, 2}, {2, 2}}},
        // At the edge nothing moves and nothing is drawn.
        {KeyRight, {2, 2}, {}},
        // Onto a lone tile: the group is unmarked, the lone tile not redrawn
        // by the marking, only by the cursor.
        {KeyUp, {2, 1}, {{2, 2}, {2, 1}, {0, 1}, {0, 2}, {1, 2}}},
        {KeyUp, {2, 0}, {{2, 1}, {2, 0}}},
        // Onto the empty cell.
        {KeyHome, {0, 0}, {{2, 0}, {0, 0}}},
        // Back into the group: it is marked again.
        {KeyDown, {0, 1}, {{0, 0}, {0, 1}, {0, 2}, {1, 2}, {2, 2}}},
    };
    EnableCopyLog(true);
    TakeCopyLog();
    for (const Step& step : steps) {
        PressKey(step.Key);
        EXPECT_EQ(KeyboardCursor.Column, step.To.first);
        EXPECT_EQ(KeyboardCursor.Row, step.To.second);
        EXPECT_EQ(DrawnCells(TakeCopyLog()), step.Drawn) << "key " << step.Key;
        EXPECT_TRUE(FrameShownAt(step.To.first, step.To.second));
        EXPECT_TRUE(CellShowsItsImage(step.To.first, step.To.second, 4)) << "inside the frame, after key " << step.Key;
        for (int x = 0; x < 3; ++x)
            for (int y = 0; y < 3; ++y)
                if (Cell{x, y} != step.To) {
                    EXPECT_TRUE(CellShowsItsImage(x, y)) << x << "," << y << " after key " << step.Key;
                }
    }
    EnableCopyLog(false);
    EXPECT_EQ(GroupSize(), 4);
    for (const Cell& cell : group)
        EXPECT_TRUE(IsMarked(Game.Cells[cell.first][cell.second]));
}

TEST_F(KeyboardPlay, TheCursorKeepsItsCellWhenTilesFallAndColumnsClose)
{
    // Column 0 is a pair of 1s; removing it closes the column and leaves
    // the pairs of 4s and 2s.
    ShowSheet({
        "1244",
        "1322",
    });
    PressKey(KeyPageDown);
    PressKey(KeyHome);
    ASSERT_EQ(GroupSize(), 2);
    PressKey(KeySpace);
    EXPECT_EQ(Game.MovePos, 1);
    // The columns moved left under the cursor, which stays on its cell and
    // shows the tile that is there now, not marked yet.
    EXPECT_EQ(KeyboardCursor.Column, 0);
    EXPECT_EQ(KeyboardCursor.Row, 1);
    EXPECT_EQ(Game.Cells[0][1], 3);
    EXPECT_TRUE(FrameShownAt(0, 1));
    EXPECT_TRUE(CellShowsItsImage(3, 1)) << "the emptied last column is drawn empty";

    // The next key marks what lies there; End goes to the last column even
    // when it is empty.
    PressKey(KeySpace);
    EXPECT_TRUE(IsMarked(Game.Cells[0][1]));
    EXPECT_EQ(Game.MovePos, 1);
    PressKey(KeyEnd);
    EXPECT_EQ(KeyboardCursor.Column, 3);
    EXPECT_EQ(GroupSize(), 0);
    EXPECT_TRUE(FrameShownAt(3, 1));

    // A smaller sheet clamps the cursor to its last cell.
    PressKey(KeyPageUp);
    ShowSheet({"12", "21"});
    EXPECT_TRUE(FrameShownAt(1, 0));
    PressKey(KeyRight);
    EXPECT_EQ(KeyboardCursor.Column, 1);
    EXPECT_EQ(KeyboardCursor.Row, 0);
}

TEST_F(KeyboardPlay, TheDeviceUsedLastDecidesWhatIsMarked)
{
    ShowSheet({
        "1133",
        "2233",
    });
    PressKey(KeyPageUp);
    PressKey(KeyHome);
    ASSERT_TRUE(IsMarked(Game.Cells[0][0]));

    // The pointer takes over: its group is marked and the frame goes.
    MoveToCell(2, 1);
    EXPECT_FALSE(KeyboardCursorShown);
    EXPECT_TRUE(IsMarked(Game.Cells[2][1]));
    EXPECT_FALSE(IsMarked(Game.Cells[0][0]));
    EXPECT_TRUE(CellShowsItsImage(0, 0));

    // The first arrow shows the cursor on the pointer's cell without moving.
    PressKey(KeyLeft);
    EXPECT_TRUE(KeyboardCursorShown);
    EXPECT_EQ(KeyboardCursor.Column, 2);
    EXPECT_EQ(KeyboardCursor.Row, 1);
    EXPECT_TRUE(FrameShownAt(2, 1));
    EXPECT_EQ(GroupSize(), 4);

    // The keys move on to the 2s. A pointer message that does not move the
    // pointer, as the desktop sends after a window closes, changes nothing.
    PressKey(KeyLeft);
    ASSERT_TRUE(IsMarked(Game.Cells[1][1]));
    MoveToCell(2, 1);
    EXPECT_TRUE(KeyboardCursorShown);
    EXPECT_TRUE(IsMarked(Game.Cells[1][1]));
    EXPECT_FALSE(IsMarked(Game.Cells[2][1]));
    // Return removes the 2s, not the pointer's 3s.
    PressKey(KeyReturn);
    EXPECT_EQ(Game.MovePos, 1);
    EXPECT_EQ(Game.Score, 0.0);
    EXPECT_EQ(Game.Cells[2][1] & KindMask, 3);
    EXPECT_EQ(Game.Cells[0][1] & KindMask, 1);

    // A 1 fell under the cursor beside the other: the next key marks that
    // pair, the frame's cell among it, and the frame stays on top.
    PressKey(KeySpace);
    EXPECT_EQ(GroupSize(), 2);
    EXPECT_TRUE(FrameShownAt(1, 1));
    EXPECT_TRUE(CellShowsItsImage(1, 1, 4));
    EXPECT_TRUE(CellShowsItsImage(0, 1));

    // A key with a modifier is no board key.
    SendKey(KeyRight, true);
    ProcessPendingEvents();
    EXPECT_EQ(KeyboardCursor.Column, 1);
}

TEST_F(KeyboardPlay, OnAnimatedTilesTheFrameOutlivesTheAnimationAndKeysWaitForTheRemoval)
{
    FileDialogRecord.FileName = DataDirectory() + "tiles/animated.bmp";
    ApplyTileBitmap();
    ASSERT_EQ(Game.TileSetType, AnimatedTiles);
    SetSheet(AnimatedTiles, {
        "231",
        "221",
    });
    DrawAllCells(TopOffset());
    PressKey(KeyPageDown);
    PressKey(KeyHome);
    ASSERT_EQ(GroupSize(), 3);
    ASSERT_TRUE(Game.AnimTimerOn);

    // The selection frames are drawn over the group, the frame again on top.
    for (int step = 0; step < 3; ++step) {
        SelectionStep(Game.Busy != 0);
        EXPECT_TRUE(FrameShownAt(0, 1)) << "selection frame " << step;
    }

    // Space hands the group to the disappear animation; arrows wait for it,
    // and a second Space removes it at once, as a second click would.
    PressKey(KeySpace);
    ASSERT_EQ(Game.AnimState, AnimDisappearing);
    EXPECT_EQ(Game.MovePos, 0);
    DisappearStep();
    EXPECT_TRUE(FrameShownAt(0, 1));
    PressKey(KeyRight);
    EXPECT_EQ(KeyboardCursor.Column, 0);
    PressKey(KeySpace);
    EXPECT_EQ(Game.MovePos, 1);
    EXPECT_EQ(Game.Score, 1.0);
    Game.AnimState = AnimIdle;
    StopAnimTimer();

    FileDialogRecord.FileName.clear();
    ApplyTileBitmap();
    ASSERT_EQ(Game.TileSetType, PlainTiles);
}

TEST_F(KeyboardPlay, MenusOpenByTheirMnemonicsAndF1OpensTheHelp)
{
    // Alt+O opens Option; T is Tool Bar.
    ASSERT_TRUE(IsMenuCommandChecked(CmdToolBar));
    SendAltKey('O');
    ProcessPendingEvents();
    ASSERT_TRUE(IsMenuOpen());
    PressKey('T');
    EXPECT_FALSE(IsMenuOpen());
    EXPECT_FALSE(IsMenuCommandChecked(CmdToolBar));
    SendAltKey('O');
    ProcessPendingEvents();
    PressKey('T');
    EXPECT_TRUE(IsMenuCommandChecked(CmdToolBar));

    // Alt+S opens only the Size menu: S enters Sheet Size, L picks Large and
    // starts a new game; N there brings Normal back.
    ASSERT_TRUE(IsMenuCommandChecked(CmdSheetNormal));
    ASSERT_EQ(Game.CellSize, 32);
    Game.Score = 5;
    SendAltKey('S');
    ProcessPendingEvents();
    ASSERT_TRUE(IsMenuOpen());
    PressKey('S');
    ASSERT_TRUE(IsMenuOpen());
    PressKey('L');
    EXPECT_FALSE(IsMenuOpen());
    EXPECT_TRUE(IsMenuCommandChecked(CmdSheetLarge));
    EXPECT_EQ(Game.SheetSizeX, 24);
    EXPECT_EQ(Game.SheetSizeY, 18);
    EXPECT_EQ(Game.Score, 0) << "a new game";
    SendAltKey('S');
    ProcessPendingEvents();
    PressKey('S');
    PressKey('N');
    EXPECT_TRUE(IsMenuCommandChecked(CmdSheetNormal));
    EXPECT_EQ(Game.SheetSizeX, 16);

    // Escape closes an open menu, leaving its title lit; a second Escape
    // leaves the menu bar. Neither minimises the window.
    SendAltKey('F');
    ProcessPendingEvents();
    ASSERT_TRUE(IsMenuOpen());
    PressKey(KeyEscape);
    EXPECT_FALSE(IsMenuOpen());
    PressKey(KeyEscape);
    EXPECT_FALSE(IsMainWindowMinimized());

    // The board has the keys again.
    ShowSheet({"11", "23"});
    PressKey(KeyPageUp);
    PressKey(KeyHome);
    EXPECT_TRUE(KeyboardCursorShown);
    EXPECT_TRUE(IsMarked(Game.Cells[0][0]));

    ASSERT_EQ(HelpViewerText(), "");
    PressKey(KeyF1);
    const std::string text = HelpViewerText();
    EXPECT_NE(text.find("Plain tiles"), std::string::npos) << text;
}

}  // namespace
