// The real main window, driven offscreen with real pointer and key events:
// the geometry of the client area, the frame, the cells each action draws,
// the retry prompt, the size commands and the accelerators.
#include <gtest/gtest.h>

#include <QGuiApplication>

#include <algorithm>
#include <cstring>
#include <set>
#include <utility>

#include "engine/game_flow.h"
#include "engine/game_state.h"
#include "platform/platform.h"
#include "platform/test_hooks.h"
#include "resources/resources.h"
#include "tests/support/test_support.h"
#include "tests/support/window_test_support.h"
#include "window/board_view.h"
#include "window/shell.h"
#include "window/tile_bitmap.h"
#include "window/presenter.h"

namespace {

using Cell = std::pair<int, int>;

// A small hand-made sheet: column strings from top to bottom, '.' empty.
void LoadSheet(const std::vector<std::string>& columns, int rows)
{
    ASSERT_EQ(Game.TileSetType, PlainTiles);
    std::memset(Game.Cells, 0, sizeof Game.Cells);
    for (int k = 0; k < 6; ++k)
        Game.Counts[k] = 0;
    Game.SheetSizeX = static_cast<int>(columns.size());
    Game.SheetSizeY = rows;
    for (int x = 0; x < Game.SheetSizeX; ++x)
        for (int y = 0; y < rows; ++y) {
            const char c = columns[x][y];
            const uint8_t kind = c == '.' ? 0 : static_cast<uint8_t>(c - '0');
            Game.Cells[x][y] = kind;
            if (kind)
                ++Game.Counts[kind];
        }
    Game.MarkBox = {0, 0, 0, 0};
    Game.MovePos = 0;
    Game.MoveCount = 0;
    Game.GameOver = 0;
    Game.Score = 0;
    DrawAllCells(TopOffset());
    ProcessPendingEvents();
}

// The cells that the copy log shows were drawn, in cell coordinates, and
// the tile image row each was drawn from.
std::set<Cell> DrawnCells(const std::vector<SurfaceCopyRecord>& log, std::set<int>* sourceRows = nullptr)
{
    std::set<Cell> cells;
    const int size = Game.CellSize;
    for (const SurfaceCopyRecord& copy : log) {
        if (copy.Source != TileBitmap || copy.Width != size || copy.Height != size)
            continue;
        const int x = copy.DestinationX - 2;
        const int y = copy.DestinationY - TopOffset();
        if (x % size || y % size)
            continue;
        cells.insert({x / size, y / size});
        if (sourceRows)
            sourceRows->insert(copy.SourceY / size);
    }
    return cells;
}

class BoardWindow : public testing::Test {
protected:
    static void SetUpTestSuite() { StartProgramForTest(); }
    void SetUp() override
    {
        // Every test starts from the default 16 x 12 sheet of 32-pixel cells.
        if (Game.CellSize != 32)
            SendCommand(CmdCellNormal);
        if (Game.SheetSizeX != 16 || Game.SheetSizeY != 12)
            SendCommand(CmdSheetNormal);
        TakeMessageBoxLog();
        EnableCopyLog(false);
    }
    static void SendCommand(int id)
    {
        WindowMessage message{};
        message.Kind = MessageKind::Command;
        message.Id = id;
        MainWindowProcedure(message);
        ProcessPendingEvents();
    }
};

TEST_F(BoardWindow, FirstStartShowsTheDefaultSheet)
{
    EXPECT_TRUE(IsMainWindowVisible());
    // The caption names the game number the clock gave.
    EXPECT_EQ(MainCaption(), "Irodama #" + std::to_string(Game.Tane));
    EXPECT_EQ(Game.TileSetType, PlainTiles);
    EXPECT_EQ(Game.SheetSizeX, 16);
    EXPECT_EQ(Game.SheetSizeY, 12);
    EXPECT_EQ(Game.CellSize, 32);
    EXPECT_EQ(Game.CellNo, 5);
    EXPECT_EQ(Rest(), 16 * 12);
    EXPECT_TRUE(IsMenuCommandChecked(CmdSheetNormal));
    EXPECT_TRUE(IsMenuCommandChecked(CmdCellNormal));
    EXPECT_TRUE(IsMenuCommandChecked(CmdKinds5));
    EXPECT_TRUE(IsMenuCommandChecked(CmdToolBar));
    EXPECT_TRUE(IsMenuCommandChecked(CmdScoreBar));
    EXPECT_FALSE(IsSubMenuEnabled(OptionMenuPosition, BarOptionMenuPosition));
    EXPECT_TRUE(IsSubMenuEnabled(SizeMenuPosition, NumberMenuPosition));
    EXPECT_EQ(MainWindowPosition().X, 10);
    EXPECT_EQ(MainWindowPosition().Y, 10);
}

TEST_F(BoardWindow, ClientAreaFitsTheSheetToThePixel)
{
    const PlatformSize client = ClientSize();
    EXPECT_EQ(client.Width, 16 * 32 + 4);
    EXPECT_EQ(client.Height, 12 * 32 + ToolbarHeight() + 4 + ScoreBarHeight() + 24);
    EXPECT_EQ(TopOffset(), ToolbarHeight() + 2);

    // The board's first cell starts at (2, toolbar height + 2) and shows the
    // image of its kind; the sunken frame lies one pixel outside the board.
    const int top = TopOffset();
    int column = 0;
    int row = 0;
    CellImageSource(Game.Cells[0][0], column, row);
    EXPECT_EQ(SurfacePixel(WindowSurface, 2 + 16, top + 16), SurfacePixel(TileBitmap, column * 32 + 16, row * 32 + 16));
    EXPECT_EQ(SurfacePixel(WindowSurface, 1, top + 50), BlackPen);
    EXPECT_EQ(SurfacePixel(WindowSurface, 20, top - 1), BlackPen);
    EXPECT_EQ(SurfacePixel(WindowSurface, 16 * 32 + 2, top + 50), WhitePen);
    EXPECT_EQ(SurfacePixel(WindowSurface, 20, top + 12 * 32), WhitePen);
}

TEST_F(BoardWindow, HoverDrawsExactlyTheGroupAndClickRedrawsOnlyWhatChanged)
{
    // Column 1 holds a group of three 2s; everything else is a checkerboard
    // of 1s and 3s with no pairs.
    std::vector<std::string> columns;
    for (int x = 0; x < 16; ++x) {
        std::string column;
        for (int y = 0; y < 12; ++y)
            column += ((x + y) % 2) ? '1' : '3';
        columns.push_back(column);
    }
    columns[1].replace(9, 3, "222");
    LoadSheet(columns, 12);

    EnableCopyLog(true);
    TakeCopyLog();
    MoveToCell(1, 10);
    std::set<int> rows;
    EXPECT_EQ(DrawnCells(TakeCopyLog(), &rows), (std::set<Cell>{{1, 9}, {1, 10}, {1, 11}}));
    EXPECT_EQ(rows, std::set<int>{1}) << "marked cells come from the marked row";
    EXPECT_EQ(GroupSize(), 3);

    // Moving within the group draws nothing.
    MoveToCell(1, 9);
    EXPECT_TRUE(DrawnCells(TakeCopyLog()).empty());

    ClickCell(1, 9);
    // The three tiles above fall by three rows: every cell of column 1
    // changes and is drawn once; no other column is touched.
    const std::set<Cell> drawn = DrawnCells(TakeCopyLog());
    std::set<Cell> wholeColumn;
    for (int y = 0; y < 12; ++y)
        wholeColumn.insert({1, y});
    EXPECT_EQ(drawn, wholeColumn);
    EXPECT_EQ(Game.MovePos, 1);
    EXPECT_EQ(Game.Score, 1.0);
    EXPECT_EQ(Game.Cells[1][2], 0);
    EXPECT_EQ(Game.Cells[1][3], columns[1][0] - '0');
    EnableCopyLog(false);
}

TEST_F(BoardWindow, APointerEnteringTheWindowMarksTheGroupUnderIt)
{
    // A checkerboard of 1s and 3s; column 1 ends in a pair of 2s under a
    // pair of 4s, which fall into their place when the 2s go. The 5s keep
    // the sheet going.
    std::vector<std::string> columns;
    for (int x = 0; x < 16; ++x) {
        std::string column;
        for (int y = 0; y < 12; ++y)
            column += ((x + y) % 2) ? '1' : '3';
        columns.push_back(column);
    }
    columns[1].replace(8, 4, "4422");
    columns[12].replace(10, 2, "55");
    LoadSheet(columns, 12);
    const int x = CellCentreX(1);
    const int y = CellCentreY(11);
    ClickCell(1, 11);
    ASSERT_EQ(Game.MovePos, 1);
    ASSERT_EQ(Game.Cells[1][11], 4);

    // The pointer goes out of the window and comes back to the very pixel
    // it left, without a movement after: the 4s are marked, and a click
    // there removes them.
    SendPointerLeave();
    SendPointerEnter(x, y);
    ProcessPendingEvents();
    EXPECT_TRUE(IsMarked(Game.Cells[1][11]));
    EXPECT_EQ(GroupSize(), 2);
    SendMouseButton(x, y, false, true);
    SendMouseButton(x, y, false, false);
    ProcessPendingEvents();
    EXPECT_EQ(Game.MovePos, 2);
    EXPECT_NE(Game.Cells[1][10], 4);

    // Entering anywhere marks what lies there, at once if a click follows.
    SendPointerLeave();
    SendPointerEnter(CellCentreX(6), CellCentreY(4));
    SendMouseButton(CellCentreX(6), CellCentreY(4), false, true);
    EXPECT_TRUE(IsMarked(Game.Cells[6][4]));
    SendMouseButton(CellCentreX(6), CellCentreY(4), false, false);
    ProcessPendingEvents();

    // A pointer that has left again before the game heard of its entry
    // marks nothing.
    SendPointerLeave();
    SendPointerEnter(CellCentreX(8), CellCentreY(2));
    SendPointerLeave();
    ProcessPendingEvents();
    EXPECT_FALSE(IsMarked(Game.Cells[8][2]));
    EXPECT_TRUE(IsMarked(Game.Cells[6][4]));
}

TEST_F(BoardWindow, RightButtonTakesBackTheMoveAndRedrawsWhatItRestores)
{
    SendCommand(CmdNew);
    SheetSnapshot before;
    std::memcpy(before, Game.Cells, sizeof before);

    // Find a pair of equal neighbours in the bottom row or a column.
    Cell pair{-1, -1};
    for (int x = 0; x < 16 && pair.first < 0; ++x)
        for (int y = 0; y < 12 && pair.first < 0; ++y)
            if ((y + 1 < 12 && before[x][y] == before[x][y + 1]) || (x + 1 < 16 && before[x][y] == before[x + 1][y]))
                pair = {x, y};
    ASSERT_GE(pair.first, 0);

    ClickCell(pair.first, pair.second);
    ASSERT_EQ(Game.MovePos, 1);
    SheetSnapshot after;
    std::memcpy(after, Game.Cells, sizeof after);

    EnableCopyLog(true);
    TakeCopyLog();
    RightClickCell(pair.first, pair.second);
    EXPECT_EQ(Game.MovePos, 0);
    EXPECT_EQ(Game.Score, 0.0);
    EXPECT_EQ(std::memcmp(before, Game.Cells, sizeof before), 0);
    std::set<Cell> changed;
    for (int x = 0; x < 16; ++x)
        for (int y = 0; y < 12; ++y)
            if (after[x][y] != before[x][y])
                changed.insert({x, y});
    EXPECT_EQ(DrawnCells(TakeCopyLog()), changed);
    EnableCopyLog(false);
}

TEST_F(BoardWindow, FinishedSheetAsksToPlayItAgain)
{
    // Two 1s and nothing else: removing them ends the sheet with no rest.
    std::vector<std::string> columns(16, std::string(12, '.'));
    columns[0] = "..........11";
    LoadSheet(columns, 12);
    const int32_t tane = Game.Tane;

    // A rest of 0 is a record: the name dialog comes up and is accepted.
    QueueModalDialogAnswer({}, 1);
    ClickCell(0, 11);
    EXPECT_EQ(Game.GameOver, 1);
    EXPECT_EQ(Rest(), 0);

    QueueMessageBoxAnswer(AnswerNo);
    MoveToCell(3, 3);
    const std::vector<MessageBoxRecord> boxes = TakeMessageBoxLog();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Text, "同じ面でやり直しますか？");
    EXPECT_EQ(boxes[0].Caption, "Kaitel32");
    EXPECT_EQ(Game.GameOver, 0);
    EXPECT_EQ(Game.MoveCount, 0) << "No starts a new game with an empty history";
    EXPECT_NE(Game.Tane, tane);
    EXPECT_EQ(Rest(), 16 * 12);
}

TEST_F(BoardWindow, PaintRedrawsTheCellsUnderTheDamageWithAMargin)
{
    EnableCopyLog(true);
    TakeCopyLog();
    // Only the frame's right line: the last column must still be drawn.
    const int right = 2 + 16 * 32;
    InvalidateClientRect({right, TopOffset(), right + 1, TopOffset() + 40});
    ProcessPendingEvents();
    const std::set<Cell> drawn = DrawnCells(TakeCopyLog());
    EXPECT_TRUE(drawn.count({15, 0}));
    EXPECT_TRUE(drawn.count({15, 1}));
    for (const Cell& cell : drawn)
        EXPECT_GE(cell.first, 15);
    EnableCopyLog(false);
}

TEST_F(BoardWindow, SheetSizePresetsAndTheirTicks)
{
    struct Case {
        int command;
        int columns, rows;
        bool startsNewGame;
    };
    const Case cases[] = {
        {CmdSheetSmall, 8, 6, true},
        {CmdSheetSmall, 8, 6, false},  // already ticked: nothing changes
        {CmdSheetLarge, 24, 18, true},
        {CmdSheetNormal, 16, 12, true},
    };
    for (const Case& c : cases) {
        const int32_t tane = Game.Tane;
        SendCommand(c.command);
        EXPECT_EQ(Game.SheetSizeX, c.columns);
        EXPECT_EQ(Game.SheetSizeY, c.rows);
        EXPECT_TRUE(IsMenuCommandChecked(c.command));
        EXPECT_EQ(Game.Tane != tane, c.startsNewGame) << c.command;
        EXPECT_EQ(ClientSize().Width, c.columns * 32 + 4);
        EXPECT_EQ(ClientSize().Height, c.rows * 32 + ToolbarHeight() + 4 + ScoreBarHeight() + 24);
    }
}

TEST_F(BoardWindow, TheMenuBarWrapsAtTheSmallSheetAndTheClientStillHoldsIt)
{
    struct Case {
        int Command, Columns, Rows;
        bool Wraps;
    };
    for (Case c : {Case{CmdSheetSmall, 8, 6, true}, Case{CmdSheetNormal, 16, 12, false}}) {
        SCOPED_TRACE(c.Columns);
        SendCommand(c.Command);
        const PlatformSize window = MainWindowSize();
        const PlatformSize client = ClientSize();
        EXPECT_EQ(client.Width, c.Columns * 32 + 4);
        EXPECT_EQ(client.Height, c.Rows * 32 + ToolbarHeight() + 4 + ScoreBarHeight() + 24);
        const int barHeight = window.Height - client.Height;
        EXPECT_EQ(barHeight > MenuLineHeight(), c.Wraps);

        // File, Size, Command, Option, High Score and Help all show, inside
        // the bar, side by side or on the next row.
        std::vector<PlatformRect> items = MenuBarItemRects();
        ASSERT_EQ(items.size(), 6u);
        std::set<int> rows;
        for (size_t i = 0; i < items.size(); ++i) {
            const PlatformRect& item = items[i];
            EXPECT_LT(item.Left, item.Right) << "item " << i;
            EXPECT_GE(item.Left, 0);
            EXPECT_LE(item.Right, window.Width) << "item " << i;
            EXPECT_GE(item.Top, 0);
            EXPECT_LE(item.Bottom, barHeight) << "item " << i;
            if (i > 0 && item.Top == items[i - 1].Top) {
                EXPECT_GE(item.Left, items[i - 1].Right);
            }
            rows.insert(item.Top);
        }
        EXPECT_EQ(rows.size() > 1, c.Wraps);
    }
}

TEST_F(BoardWindow, CellSizeKeepsThePixelSizeAndLargeAtSixteenIsFortyEightColumns)
{
    const PlatformSize before = ClientSize();
    SendCommand(CmdCellMicro);
    EXPECT_EQ(Game.CellSize, 4);
    EXPECT_EQ(Game.SheetSizeX, 128);
    EXPECT_EQ(Game.SheetSizeY, 96);
    EXPECT_EQ(ClientSize().Width, before.Width);
    EXPECT_EQ(ClientSize().Height, before.Height);
    EXPECT_TRUE(IsMenuCommandChecked(CmdCellMicro));
    EXPECT_FALSE(IsMenuCommandChecked(CmdCellNormal));
    EXPECT_EQ(Rest(), 128 * 96);

    SendCommand(CmdCellSmall);
    SendCommand(CmdSheetLarge);
    EXPECT_EQ(Game.SheetSizeX, 48);
    EXPECT_EQ(Game.SheetSizeY, 36);
}

TEST_F(BoardWindow, SheetSizeIsBoundedToTheLargestBoard)
{
    SendCommand(CmdCellMicro);
    EXPECT_EQ(SetSheetSize(300, 10), 1);
    EXPECT_EQ(Game.SheetSizeX, 200);
    EXPECT_TRUE(IsMenuCommandChecked(CmdSheetCustomize));
    EXPECT_EQ(SetSheetSize(30, 200), 1);
    EXPECT_EQ(Game.SheetSizeY, 160);
    EXPECT_EQ(SetSheetSize(30, 200), 1) << "a custom size always applies";
    ShowHappenings(StartGame(0));
}

TEST_F(BoardWindow, AcceleratorsReachTheGame)
{
    // Ctrl+N: a new game with a new number.
    const int32_t tane = Game.Tane;
    SendKey('N', true);
    ProcessPendingEvents();
    EXPECT_NE(Game.Tane, tane);

    // Esc minimises; a second start would raise it again.
    SendKey(KeyEscape, false);
    ProcessPendingEvents();
    EXPECT_TRUE(IsMainWindowMinimized());
    RestoreAndRaiseMainWindow();
    ProcessPendingEvents();
    EXPECT_FALSE(IsMainWindowMinimized());
}

TEST_F(BoardWindow, MenuFixUpKeepsExactlyOneOfAutoAndShift)
{
    // With both bars on the Bar Option is grey.
    MenuFixUp();
    EXPECT_FALSE(IsSubMenuEnabled(OptionMenuPosition, BarOptionMenuPosition));

    SetOptionTick(CmdScoreBar, false);
    struct Case {
        bool autoBefore, shiftBefore, autoAfter, shiftAfter;
    };
    const Case cases[] = {
        {false, false, true, false},
        {true, true, true, false},
        {false, true, false, true},
        {true, false, true, false},
    };
    for (const Case& c : cases) {
        SetOptionTick(CmdAuto, c.autoBefore);
        SetOptionTick(CmdShift, c.shiftBefore);
        MenuFixUp();
        EXPECT_TRUE(IsSubMenuEnabled(OptionMenuPosition, BarOptionMenuPosition));
        EXPECT_EQ(IsMenuCommandChecked(CmdAuto), c.autoAfter);
        EXPECT_EQ(IsMenuCommandChecked(CmdShift), c.shiftAfter);
    }
    SetOptionTick(CmdScoreBar, true);
    MenuFixUp();
}

TEST_F(BoardWindow, HelpOpensTheProgramsOwnDocument)
{
    SendCommand(CmdHelp);
    const std::string text = HelpViewerText();
    EXPECT_NE(text.find("Plain tiles"), std::string::npos) << text;
    EXPECT_NE(text.find("Ctrl+U"), std::string::npos);
}

// Wayland's app id: the shell finds the launcher and icon of the window by
// the name of the installed desktop entry (packaging/, installed under the
// same name; scripts/test-install.sh checks the X11 side, WM_CLASS).
TEST_F(BoardWindow, TheWindowNamesTheDesktopEntryThatLaunchesIt)
{
    EXPECT_EQ(QGuiApplication::desktopFileName().toStdString(), "io.github.kaitel32.Kaitel32");
}

}  // namespace
