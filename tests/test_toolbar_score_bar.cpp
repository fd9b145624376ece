// The toolbar and the score bar in the real window offscreen: the move
// counter, the seven score-bar parts, the icon row, the bar switches and the
// room they take, the Bar Option's pop-up by Auto and Shift, the Redo button
// and its hover preview.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/game_state.h"
#include "platform/platform.h"
#include "platform/test_hooks.h"
#include "resources/resources.h"
#include "tests/support/sheet_fixtures.h"
#include "tests/support/test_support.h"
#include "tests/support/window_test_support.h"
#include "window/board_view.h"
#include "window/shell.h"
#include "window/tile_animation.h"
#include "window/tile_bitmap.h"
#include "window/toolbar_score_bar.h"

namespace {

constexpr int BoardPixelWidth = 16 * 32;
constexpr int BoardPixelHeight = 12 * 32;

// A notification from a toolbar control, as the platform sends it; returns
// the window procedure's answer (the tooltip's string id).
int SendNotify(int id, int code)
{
    WindowMessage message{};
    message.Kind = MessageKind::Notify;
    message.Id = id;
    message.Code = code;
    const int result = MainWindowProcedure(message);
    ProcessPendingEvents();
    return result;
}

void SendTimerTick()
{
    WindowMessage message{};
    message.Kind = MessageKind::Timer;
    MainWindowProcedure(message);
}

// A pointer movement at a board position (the client position less the
// board's origin).
void MoveOnBoard(int x, int y, unsigned keys = 0)
{
    SendMouseMove(x + 2, y + TopOffset(), keys);
    ProcessPendingEvents();
}

void SetBarTicks(bool toolBar, bool scoreBar)
{
    if (IsMenuCommandChecked(CmdToolBar) != toolBar)
        SendCommand(CmdToolBar);
    if (IsMenuCommandChecked(CmdScoreBar) != scoreBar)
        SendCommand(CmdScoreBar);
}

void UseAutoMode(bool autoMode)
{
    if (IsMenuCommandChecked(CmdAuto) != autoMode)
        SendCommand(CmdAuto);
    ASSERT_EQ(IsMenuCommandChecked(CmdAuto), autoMode);
    ASSERT_EQ(IsMenuCommandChecked(CmdShift), !autoMode);
}

// Whether a tile and its right or lower neighbour belong to one group.
bool JoinsRight(uint8_t tile, uint8_t right)
{
    if (Game.TileSetType == MichiTiles)
        return (tile & MaskRight) && (right & MaskLeft);
    return tile != 0 && tile == right;
}

bool JoinsBelow(uint8_t tile, uint8_t below)
{
    if (Game.TileSetType == MichiTiles)
        return (tile & MaskDown) && (below & MaskUp);
    return tile != 0 && tile == below;
}

// A cell of the generated sheet that is part of a removable group.
bool FindMoveCell(int& column, int& row)
{
    for (int x = 0; x < Game.SheetSizeX; ++x)
        for (int y = 0; y < Game.SheetSizeY; ++y) {
            const uint8_t tile = CellAt(x, y) & KindMask;
            if ((x + 1 < Game.SheetSizeX && JoinsRight(tile, CellAt(x + 1, y) & KindMask)) ||
                (y + 1 < Game.SheetSizeY && JoinsBelow(tile, CellAt(x, y + 1) & KindMask))) {
                column = x;
                row = y;
                return true;
            }
        }
    return false;
}

// A hand-made 16 x 12 sheet: the given rows at the bottom, empty above.
void SetBottomRows(std::vector<std::string> rows)
{
    rows.insert(rows.begin(), 12 - rows.size(), std::string(16, '.'));
    SetSheet(PlainTiles, rows);
}

// A sheet without a single group: kinds 1 and 2 alternate.
void SetCheckerboard(int columns, int rows)
{
    std::vector<std::string> lines;
    for (int y = 0; y < rows; ++y) {
        std::string line;
        for (int x = 0; x < columns; ++x)
            line += (x + y) % 2 ? '1' : '2';
        lines.push_back(line);
    }
    SetSheet(PlainTiles, lines);
}

int CountTiles()
{
    int count = 0;
    for (int x = 0; x < Game.SheetSizeX; ++x)
        for (int y = 0; y < Game.SheetSizeY; ++y)
            if (CellAt(x, y) & KindMask)
                ++count;
    return count;
}

// Plays one move by pointer; returns the number of tiles it removed.
int PlayOneMove()
{
    int column = 0, row = 0;
    EXPECT_TRUE(FindMoveCell(column, row));
    const int before = Rest();
    ClickCell(column, row);
    return before - Rest();
}

int CountTilesOfKind(int kind)
{
    int count = 0;
    for (int x = 0; x < Game.SheetSizeX; ++x)
        for (int y = 0; y < Game.SheetSizeY; ++y)
            if ((CellAt(x, y) & KindMask) == kind)
                ++count;
    return count;
}

std::vector<std::string> ScoreBarTexts()
{
    std::vector<std::string> texts;
    for (int part = 0; part < 7; ++part)
        texts.push_back(ScoreBarText(part));
    return texts;
}

// The copies of score-bar icons (everything taken from the TileBitmap's icon
// rows at 512 and below) that one full repaint of the window makes.
std::vector<SurfaceCopyRecord> IconCopiesOfARepaint()
{
    EnableCopyLog(true);
    TakeCopyLog();
    InvalidateClient();
    ProcessPendingEvents();
    std::vector<SurfaceCopyRecord> icons;
    for (const SurfaceCopyRecord& copy : TakeCopyLog())
        if (copy.Source == TileBitmap && copy.SourceY >= 512)
            icons.push_back(copy);
    EnableCopyLog(false);
    return icons;
}

int IconRowTop()
{
    return Game.CellSize * Game.SheetSizeY + TopOffset() + 4;
}

// The icon at (x, y) on screen is the TileBitmap's square at (sx, sy), framed
// by a raised bevel: white at its top-left corner, black at its bottom-right.
void ExpectIconOnScreen(int x, int y, int width, int sx, int sy)
{
    int wrong = 0;
    for (int dy = 0; dy < 20; ++dy)
        for (int dx = 0; dx < width; ++dx)
            if (SurfacePixel(WindowSurface, x + dx, y + dy) != SurfacePixel(TileBitmap, sx + dx, sy + dy))
                ++wrong;
    EXPECT_EQ(wrong, 0) << "icon at " << x << "," << y;
    EXPECT_EQ(SurfacePixel(WindowSurface, x - 1, y - 1), WhitePen);
    EXPECT_EQ(SurfacePixel(WindowSurface, x - 1, y + 10), WhitePen);
    EXPECT_EQ(SurfacePixel(WindowSurface, x + width, y + 20), BlackPen);
    EXPECT_EQ(SurfacePixel(WindowSurface, x + width, y + 10), BlackPen);
}

void ExpectNoIconOnScreen(int x, int y)
{
    for (int dy = -1; dy <= 20; ++dy)
        for (int dx = -1; dx <= 20; ++dx)
            ASSERT_EQ(SurfacePixel(WindowSurface, x + dx, y + dy), FaceBrush) << x + dx << "," << y + dy;
}

bool TileBitmapSquareIsPlainFace(int sx, int sy)
{
    for (int dy = 0; dy < 20; ++dy)
        for (int dx = 0; dx < 20; ++dx)
            if (SurfacePixel(TileBitmap, sx + dx, sy + dy) != FaceBrush)
                return false;
    return true;
}

bool IsCellDrawnAsItsImage(int column, int row)
{
    int sourceColumn = 0, sourceRow = 0;
    CellImageSource(CellAt(column, row), sourceColumn, sourceRow);
    const int size = Game.CellSize;
    for (int d = 0; d < size; d += 3)
        if (SurfacePixel(WindowSurface, 2 + column * size + d, TopOffset() + row * size + d) !=
            SurfacePixel(TileBitmap, sourceColumn * size + d, sourceRow * size + d))
            return false;
    return true;
}

// A new game with this many kinds. (The Number menu's own handling lives
// with the sheet-size options; a new game is all the bars see of it.)
void StartGameWithKinds(int kinds)
{
    Game.CellNo = static_cast<int8_t>(kinds);
    SendCommand(CmdNew);
    ASSERT_EQ(Game.CellNo, kinds);
}

void LoadTileSet(const std::string& path)
{
    FileDialogRecord.FileName = path;
    ApplyTileBitmap();
    ProcessPendingEvents();
}

class ToolbarScoreBar : public testing::Test {
protected:
    static void SetUpTestSuite() { StartProgramForTest(); }
    void SetUp() override
    {
        // Every test starts with both bars on, the built-in tiles, five kinds
        // on the 16 x 12 sheet of 32-pixel cells, and a fresh game.
        EnableCopyLog(false);
        if (Game.TileSetType != PlainTiles)
            LoadTileSet("");
        SetBarTicks(true, true);
        if (IsMenuCommandChecked(CmdScoreOption))
            SendCommand(CmdScoreOption);
        if (Game.CellSize != 32)
            SendCommand(CmdCellNormal);
        StartGameWithKinds(5);
        ASSERT_EQ(Game.SheetSizeX, 16);
        ASSERT_EQ(Game.SheetSizeY, 12);
        ASSERT_TRUE(IsToolbarVisible());
        ASSERT_TRUE(IsScoreBarVisible());
        TakeMessageBoxLog();
    }
};

TEST_F(ToolbarScoreBar, MoveCounterCountsMovesUndoAndRedo)
{
    EXPECT_EQ(MoveCounterText(), "0(0) Click");
    const char* const afterMoves[] = {"1(1) Click", "2(2) Clicks", "3(3) Clicks", "4(4) Clicks"};
    for (const char* expected : afterMoves) {
        EXPECT_GE(PlayOneMove(), 2);
        EXPECT_EQ(MoveCounterText(), expected);
    }
    // The right button takes moves back; the count of stored moves stays.
    const char* const afterUndos[] = {"3(4) Clicks", "2(4) Clicks", "1(4) Click"};
    for (const char* expected : afterUndos) {
        RightClickCell(8, 6);
        EXPECT_EQ(MoveCounterText(), expected);
    }
    SendCommand(CmdRedo);
    EXPECT_EQ(MoveCounterText(), "2(4) Clicks");
    // A new move cuts off the moves that Redo could still replay.
    PlayOneMove();
    EXPECT_EQ(MoveCounterText(), "3(3) Clicks");
    SendCommand(CmdNew);
    EXPECT_EQ(MoveCounterText(), "0(0) Click");
}

TEST_F(ToolbarScoreBar, RedoButtonFollowsTheStoredMovesButNotTheMenu)
{
    EXPECT_FALSE(IsToolbarButtonEnabled(CmdRedo));
    PlayOneMove();
    PlayOneMove();
    EXPECT_FALSE(IsToolbarButtonEnabled(CmdRedo));

    RightClickCell(8, 6);
    EXPECT_TRUE(IsToolbarButtonEnabled(CmdRedo));
    SendCommand(CmdUndo);
    EXPECT_TRUE(IsToolbarButtonEnabled(CmdRedo));

    // Redo stays enabled until it has replayed the last stored move.
    SendCommand(CmdRedo);
    EXPECT_EQ(Game.MovePos, 1);
    EXPECT_TRUE(IsToolbarButtonEnabled(CmdRedo));
    SendCommand(CmdRedo);
    EXPECT_EQ(Game.MovePos, 2);
    EXPECT_FALSE(IsToolbarButtonEnabled(CmdRedo));

    // After an undo, a new move disables it again.
    RightClickCell(8, 6);
    EXPECT_TRUE(IsToolbarButtonEnabled(CmdRedo));
    PlayOneMove();
    EXPECT_FALSE(IsToolbarButtonEnabled(CmdRedo));

    // The menu item never goes grey with the button.
    EXPECT_TRUE(IsMenuCommandEnabled(CmdRedo));
    EXPECT_TRUE(IsToolbarButtonEnabled(CmdNew));
}

TEST_F(ToolbarScoreBar, ScorePartsShowTheKindsInPlayTheGroupAndTheScore)
{
    for (const int kinds : {3, 4, 5}) {
        SCOPED_TRACE(kinds);
        StartGameWithKinds(kinds);
        const int removed = PlayOneMove();
        const std::vector<std::string> texts = ScoreBarTexts();
        for (int kind = 1; kind <= 5; ++kind) {
            const std::string expected = kind <= kinds ? std::to_string(CountTilesOfKind(kind)) : " ";
            EXPECT_EQ(texts[kind - 1], expected) << "kind " << kind;
        }
        EXPECT_EQ(texts[5], " ");
        EXPECT_EQ(texts[6], std::to_string((removed - 2) * (removed - 2)));
    }
}

TEST_F(ToolbarScoreBar, GroupPartShowsTheGroupUnderThePointer)
{
    SetBottomRows({
        "1..............2",
        "1..............3",
        "1.............45",
        "111...........12",
    });
    UpdateScoreTexts();
    EXPECT_EQ(ScoreBarTexts(), (std::vector<std::string>{"7", "2", "1", "1", "1", " ", "0"}));
    // The pointer's own update shows a lone tile as 1 and an empty cell as a
    // blank; a full update shows only a group that could be removed.
    struct Case {
        int column, row;
        const char* byPointer;
        const char* byUpdate;
    };
    const Case cases[] = {{0, 8, "6", "6"}, {8, 9, " ", " "}, {15, 8, "1", " "}, {2, 11, "6", "6"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.column << "," << c.row);
        MoveToCell(c.column, c.row);
        EXPECT_EQ(ScoreBarText(5), c.byPointer);
        UpdateScoreTexts();
        EXPECT_EQ(ScoreBarText(5), c.byUpdate);
    }
}

TEST_F(ToolbarScoreBar, ScoreOptionShowsTheScoreLessThePiecesLeft)
{
    SetBottomRows({"1234512........."});
    Game.Score = 100;
    UpdateScoreTexts();
    EXPECT_EQ(ScoreBarText(6), "100");
    SendCommand(CmdScoreOption);
    EXPECT_TRUE(IsMenuCommandChecked(CmdScoreOption));
    EXPECT_EQ(ScoreBarText(6), "93");
    SendCommand(CmdScoreOption);
    EXPECT_FALSE(IsMenuCommandChecked(CmdScoreOption));
    EXPECT_EQ(ScoreBarText(6), "100");
    // The deduction is only shown, never taken from the score.
    EXPECT_DOUBLE_EQ(Game.Score, 100);
    EXPECT_EQ(ScoreBarText(0), "2");
}

TEST_F(ToolbarScoreBar, ScoreIsShownWholeWhateverItsSize)
{
    SetBottomRows({"1234512........."});
    struct Case {
        double score;
        bool scoreOption;
        std::string start;
        size_t length;
    };
    const Case cases[] = {
        {4, false, "4", 1},
        {2, true, "-5", 2},
        {1e15, false, "1000000000000000", 16},
        // A score read from a damaged file: all 301 digits, nothing cut.
        {1e300, true, "1000000000000000", 301},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        if (IsMenuCommandChecked(CmdScoreOption) != c.scoreOption)
            SendCommand(CmdScoreOption);
        Game.Score = c.score;
        UpdateScoreTexts();
        const std::string text = ScoreBarText(6);
        EXPECT_EQ(text.size(), c.length);
        EXPECT_EQ(text.substr(0, c.start.size()), c.start);
    }
}

// Figures of thousands show whole: on the largest sheet (200 x 160 cells of
// 4 pixels), where a kind may hold all 32000 tiles and the score of one group
// has ten digits, and in a window as narrow as 50 cells of 4 pixels, whose
// parts are 25 pixels wide.
TEST_F(ToolbarScoreBar, FiguresOfThousandsShowWhole)
{
    struct Case {
        int columns;
        int32_t count;
        double score;
    };
    const Case cases[] = {
        {200, 32000, 1023872004},  // a group of 32000: 31998 squared
        {50, 8000, 63968004},
    };
    SendCommand(CmdCellMicro);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.columns);
        ASSERT_EQ(SetSheetSize(c.columns, 160), 1);
        ProcessPendingEvents();
        for (int k = 1; k <= 5; ++k)
            Game.Counts[k] = c.count - (k - 1) * 1111;
        GroupSize() = c.count;
        Game.Score = c.score;
        UpdateScoreTexts();
        ProcessPendingEvents();
        for (int part = 0; part < 7; ++part) {
            SCOPED_TRACE(part);
            EXPECT_NE(ScoreBarText(part), " ");
            EXPECT_EQ(ScoreBarShownText(part), ScoreBarText(part));
        }
        SaveWindowScreenshot("/tmp/faults-scorebar-" + std::to_string(c.columns) + ".png");
    }
    SendCommand(CmdCellNormal);
    SetSheetSize(16, 12);
    StartGameWithKinds(5);
}

TEST_F(ToolbarScoreBar, IconRowHoldsOneIconPerKindOverItsPart)
{
    // Every kind icon differs from the plain band, so a missing one shows.
    for (int i = 0; i < 5; ++i)
        ASSERT_FALSE(TileBitmapSquareIsPlainFace(20 * i, 512)) << i;

    for (const int kinds : {3, 5}) {
        SCOPED_TRACE(kinds);
        // A new game draws the row over whatever was there, without a paint:
        // the 24-pixel band from 3 below the board is filled afresh.
        const int boardBottom = BoardPixelHeight + TopOffset();
        const Colour stale = MakeColour(255, 0, 255);
        FillSurfaceRect(WindowSurface, 0, boardBottom + 1, ClientSize().Width, 28, stale);
        StartGameWithKinds(kinds);
        const int between = PartEdges[0] + 1;
        EXPECT_EQ(SurfacePixel(WindowSurface, between, boardBottom + 2), stale);
        EXPECT_EQ(SurfacePixel(WindowSurface, between, boardBottom + 3), FaceBrush);
        EXPECT_EQ(SurfacePixel(WindowSurface, between, boardBottom + 26), FaceBrush);
        EXPECT_EQ(SurfacePixel(WindowSurface, between, boardBottom + 27), stale);
        EXPECT_EQ(SurfacePixel(WindowSurface, ClientSize().Width - 1, boardBottom + 10), FaceBrush);

        const int y = IconRowTop();
        EXPECT_EQ(y, BoardPixelHeight + TopOffset() + 4);

        std::vector<SurfaceCopyRecord> expected;
        for (int i = 0; i < kinds; ++i)
            expected.push_back({i == 0 ? 4 : PartEdges[i - 1] + 4, y, 20, 20, TileBitmap, 20 * i, 512});
        expected.push_back({PartEdges[4] + 4, y, 20, 20, TileBitmap, 0, 532});
        expected.push_back({PartEdges[5] + 4, y, 40, 20, TileBitmap, 20, 532});
        const std::vector<SurfaceCopyRecord> copies = IconCopiesOfARepaint();
        ASSERT_EQ(copies.size(), expected.size());
        for (size_t i = 0; i < copies.size(); ++i) {
            EXPECT_EQ(copies[i].DestinationX, expected[i].DestinationX) << i;
            EXPECT_EQ(copies[i].DestinationY, expected[i].DestinationY) << i;
            EXPECT_EQ(copies[i].Width, expected[i].Width) << i;
            EXPECT_EQ(copies[i].Height, expected[i].Height) << i;
            EXPECT_EQ(copies[i].SourceX, expected[i].SourceX) << i;
            EXPECT_EQ(copies[i].SourceY, expected[i].SourceY) << i;
        }

        // And on screen: each icon over its part, nothing over the parts of
        // the kinds not in play.
        for (int i = 0; i < 5; ++i) {
            const int x = i == 0 ? 4 : PartEdges[i - 1] + 4;
            if (i < kinds) {
                ExpectIconOnScreen(x, y, 20, 20 * i, 512);
            } else {
                ExpectNoIconOnScreen(x, y);
            }
        }
        ExpectIconOnScreen(PartEdges[4] + 4, y, 20, 0, 532);
        ExpectIconOnScreen(PartEdges[5] + 4, y, 40, 20, 532);
        // The band between the icons is the plain face colour.
        EXPECT_EQ(SurfacePixel(WindowSurface, PartEdges[0] + 1, y + 10), FaceBrush);
        EXPECT_EQ(SurfacePixel(WindowSurface, 2, BoardPixelHeight + TopOffset() + 3), FaceBrush);
    }
}

TEST_F(ToolbarScoreBar, BarSwitchesSetTheRoomAndTheBoardPosition)
{
    struct Case {
        bool toolBar, scoreBar;
        int clientHeight;
        int topOffset;
    };
    const int toolbar = ToolbarHeight();
    const int scoreBar = ScoreBarHeight();
    ASSERT_GT(toolbar, 0);
    ASSERT_GT(scoreBar, 0);
    const Case cases[] = {
        {true, true, BoardPixelHeight + toolbar + 4 + scoreBar + 24, toolbar + 2},
        {false, true, BoardPixelHeight + 4 + scoreBar + 24, 0},
        {false, false, BoardPixelHeight + 4, 0},
        {true, false, BoardPixelHeight + toolbar + 4, toolbar + 2},
        {true, true, BoardPixelHeight + toolbar + 4 + scoreBar + 24, toolbar + 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.toolBar << c.scoreBar);
        SetBarTicks(c.toolBar, c.scoreBar);
        EXPECT_EQ(IsToolbarVisible(), c.toolBar);
        EXPECT_EQ(IsScoreBarVisible(), c.scoreBar);
        EXPECT_EQ(ClientSize().Width, BoardPixelWidth + 4);
        EXPECT_EQ(ClientSize().Height, c.clientHeight);
        EXPECT_EQ(TopOffset(), c.topOffset);
        // The board has been drawn again at its new place.
        EXPECT_TRUE(IsCellDrawnAsItsImage(0, 0));
        EXPECT_TRUE(IsCellDrawnAsItsImage(15, 11));
        // The Bar Option is grey with both bars on, otherwise one of its two
        // items is ticked.
        const bool bothOn = c.toolBar && c.scoreBar;
        EXPECT_EQ(IsSubMenuEnabled(OptionMenuPosition, BarOptionMenuPosition), !bothOn);
        if (!bothOn) {
            EXPECT_NE(IsMenuCommandChecked(CmdAuto), IsMenuCommandChecked(CmdShift));
        }
        // The icon row exists only with the score bar.
        const std::vector<SurfaceCopyRecord> icons = IconCopiesOfARepaint();
        EXPECT_EQ(icons.size(), c.scoreBar ? 7u : 0u);
        if (c.scoreBar) {
            ExpectIconOnScreen(4, IconRowTop(), 20, 0, 512);
        }
    }
}

TEST_F(ToolbarScoreBar, AutoAndShiftExchangeTheirTicks)
{
    SetBarTicks(false, true);
    UseAutoMode(true);
    SendCommand(CmdAuto);
    EXPECT_FALSE(IsMenuCommandChecked(CmdAuto));
    EXPECT_TRUE(IsMenuCommandChecked(CmdShift));
    SendCommand(CmdAuto);
    EXPECT_TRUE(IsMenuCommandChecked(CmdAuto));
    EXPECT_FALSE(IsMenuCommandChecked(CmdShift));
    SendCommand(CmdShift);
    EXPECT_FALSE(IsMenuCommandChecked(CmdAuto));
    EXPECT_TRUE(IsMenuCommandChecked(CmdShift));
    SendCommand(CmdShift);
    EXPECT_TRUE(IsMenuCommandChecked(CmdAuto));
    EXPECT_FALSE(IsMenuCommandChecked(CmdShift));
}

TEST_F(ToolbarScoreBar, AutoPopsABarUpNearItsEdgeOfTheBoard)
{
    struct Case {
        int cellSize;
        int y;
        bool toolbarShown, scoreBarShown;
    };
    // 12 rows of 32 pixels: the top band is y 0 to 7, the bottom one from
    // 377. At cell size 4 (96 rows) the top band is the single row y 0 and
    // the bottom one begins below the last row of cells, at the frame.
    const Case cases[] = {
        {32, 0, true, false},     {32, 7, true, false},    {32, 8, false, false},
        {32, 100, false, false},  {32, 376, false, false}, {32, 377, false, true},
        {32, 383, false, true},   {4, 0, true, false},     {4, 1, false, false},
        {4, 383, false, false},   {4, 384, false, true},
    };
    SetBarTicks(false, false);
    UseAutoMode(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "cell size " << c.cellSize << ", y " << c.y);
        if (Game.CellSize != c.cellSize)
            SendCommand(c.cellSize == 4 ? CmdCellMicro : CmdCellNormal);
        SetCheckerboard(BoardPixelWidth / Game.CellSize, BoardPixelHeight / Game.CellSize);
        const int x = 5 * Game.CellSize + 1;
        // Start from the middle of the board, both bars hidden, the lone tile
        // there carrying the mark.
        MoveOnBoard(x, BoardPixelHeight / 2);
        ASSERT_FALSE(IsToolbarVisible());
        ASSERT_FALSE(IsScoreBarVisible());
        ASSERT_TRUE(IsMarked(CellAt(5, Game.SheetSizeY / 2)));

        MoveOnBoard(x, c.y);
        EXPECT_EQ(IsToolbarVisible(), c.toolbarShown);
        EXPECT_EQ(IsScoreBarVisible(), c.scoreBarShown);
        // A movement that pops a bar up marks nothing; any other marks the
        // cell under the pointer.
        const bool shown = c.toolbarShown || c.scoreBarShown;
        const int row = std::min(c.y / Game.CellSize, Game.SheetSizeY - 1);
        EXPECT_EQ(IsMarked(CellAt(5, row)), !shown);
        EXPECT_EQ(IsMarked(CellAt(5, Game.SheetSizeY / 2)), shown);
        // Popped-up bars lie over the board: nothing moves.
        EXPECT_EQ(TopOffset(), 0);
        EXPECT_EQ(ClientSize().Height, BoardPixelHeight + 4);
    }
}

TEST_F(ToolbarScoreBar, ShiftAlonePopsTheBarsUp)
{
    struct Case {
        bool toolBar, scoreBar;
        unsigned keys;
        bool toolbarShown, scoreBarShown;
    };
    const Case cases[] = {
        // With both bars off only the toolbar shows: the movement ends there.
        {false, false, KeyShift, true, false},
        {true, false, KeyShift, true, true},
        {false, true, KeyShift, true, true},
        // Shift with a button or Ctrl, or no key at all, shows nothing.
        {false, false, KeyShift | KeyLeftButton, false, false},
        {false, false, KeyShift | KeyRightButton, false, false},
        {false, false, KeyShift | KeyMiddleButton, false, false},
        {false, false, KeyShift | KeyControl, false, false},
        {false, false, KeyControl, false, false},
        {false, false, 0, false, false},
        {true, false, KeyShift | KeyControl, true, false},
        {false, true, KeyShift | KeyLeftButton, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.toolBar << c.scoreBar << " keys " << c.keys);
        SetBarTicks(c.toolBar, c.scoreBar);
        UseAutoMode(false);
        // Near the top edge, where Auto would pop the toolbar up.
        MoveOnBoard(100, 2);
        // Shift alone first: every bar that is off gets the chance to show,
        // then the case's keys hide them again or keep them.
        MoveOnBoard(100, 200, KeyShift);
        MoveOnBoard(100, 200, KeyShift);
        MoveOnBoard(100, 200, c.keys);
        EXPECT_EQ(IsToolbarVisible(), c.toolbarShown);
        EXPECT_EQ(IsScoreBarVisible(), c.scoreBarShown);
    }
}

TEST_F(ToolbarScoreBar, ShiftWithBothBarsOffNeverReachesTheScoreBar)
{
    SetBarTicks(false, false);
    UseAutoMode(false);
    for (int i = 0; i < 3; ++i) {
        MoveOnBoard(100, BoardPixelHeight - 1, KeyShift);
        EXPECT_TRUE(IsToolbarVisible());
        EXPECT_FALSE(IsScoreBarVisible());
    }
    // Letting go of Shift hides the toolbar and marks again.
    MoveOnBoard(100, BoardPixelHeight - 1);
    EXPECT_FALSE(IsToolbarVisible());
    EXPECT_TRUE(IsMarked(CellAt(3, 11)));
}

TEST_F(ToolbarScoreBar, CommandsBringAPoppedUpToolbarBackOnTop)
{
    SetBarTicks(false, true);
    UseAutoMode(true);
    MoveOnBoard(100, 3);
    ASSERT_TRUE(IsToolbarVisible());
    PlayOneMove();  // hides it: the pointer is over the middle of the board
    ASSERT_FALSE(IsToolbarVisible());
    MoveOnBoard(100, 3);
    ASSERT_TRUE(IsToolbarVisible());

    // Undo redraws the board under the toolbar; the toolbar stays up with
    // the counter brought up to date.
    SendCommand(CmdUndo);
    EXPECT_TRUE(IsToolbarVisible());
    EXPECT_EQ(MoveCounterText(), "0(1) Click");
    SendCommand(CmdRedo);
    EXPECT_TRUE(IsToolbarVisible());
    EXPECT_EQ(MoveCounterText(), "1(1) Click");

    // A hidden toolbar stays hidden.
    MoveOnBoard(100, 200);
    ASSERT_FALSE(IsToolbarVisible());
    SendCommand(CmdNew);
    EXPECT_FALSE(IsToolbarVisible());
    SendCommand(CmdAgain);
    EXPECT_FALSE(IsToolbarVisible());

    // A new sheet size hides a popped-up toolbar.
    MoveOnBoard(100, 3);
    ASSERT_TRUE(IsToolbarVisible());
    SendCommand(CmdSheetSmall);
    EXPECT_FALSE(IsToolbarVisible());
    SendCommand(CmdSheetNormal);
}

TEST_F(ToolbarScoreBar, HoveringOverRedoMarksWhatRedoWouldRemove)
{
    PlayOneMove();
    PlayOneMove();
    RightClickCell(8, 6);
    ASSERT_EQ(Game.MovePos, 1);
    const MoveEntry next = Game.MoveHistory[2];
    const uint8_t nextKind = CellAt(next.Column, next.Row) & KindMask;
    ASSERT_NE(nextKind, 0);

    EnableCopyLog(true);
    TakeCopyLog();
    EXPECT_EQ(SendNotify(CmdRedo, NotifyTooltip), 5);
    const std::vector<SurfaceCopyRecord> log = TakeCopyLog();
    EnableCopyLog(false);
    EXPECT_TRUE(IsMarked(CellAt(next.Column, next.Row)));
    EXPECT_GE(GroupSize(), 2);
    EXPECT_EQ(MoveCounterText(), "1(2) Click");
    // The group is drawn in its marked images (row 1 of the Plain layout).
    bool drawnMarked = false;
    for (const SurfaceCopyRecord& copy : log)
        if (copy.Source == TileBitmap && copy.DestinationX == 2 + next.Column * 32 &&
            copy.DestinationY == TopOffset() + next.Row * 32 && copy.SourceY == 32)
            drawnMarked = true;
    EXPECT_TRUE(drawnMarked);

    // Redo then removes exactly that group; with nothing left to redo the
    // hover only names the button.
    const int marked = GroupSize();
    const int before = Rest();
    SendCommand(CmdRedo);
    EXPECT_EQ(before - Rest(), marked);
    EnableCopyLog(true);
    TakeCopyLog();
    EXPECT_EQ(SendNotify(CmdRedo, NotifyTooltip), 5);
    EXPECT_TRUE(DrawnCells(TakeCopyLog()).empty());
    EnableCopyLog(false);
    EXPECT_EQ(MoveCounterText(), "2(2) Clicks");

    // The other buttons only name themselves.
    EXPECT_EQ(SendNotify(CmdNew, NotifyTooltip), 6);
    EXPECT_EQ(SendNotify(CmdHighScore, NotifyTooltip), 2);
    EXPECT_EQ(SendNotify(CmdAgain, NotifyTooltip), 3);
    EXPECT_EQ(SendNotify(CmdUndo, NotifyTooltip), 4);
}

TEST_F(ToolbarScoreBar, RightClickOnTheToolbarWithoutMovesDoesNothing)
{
    ASSERT_EQ(Game.MoveCount, 0);
    const std::string counter = MoveCounterText();
    const int rest = Rest();
    EXPECT_EQ(SendNotify(ToolbarControlId, NotifyRightClick), 0);
    EXPECT_EQ(SendNotify(ScoreBarControlId, NotifyRightClick), 0);
    EXPECT_EQ(Game.MoveCount, 0);
    EXPECT_EQ(Game.MovePos, 0);
    EXPECT_EQ(Rest(), rest);
    EXPECT_EQ(MoveCounterText(), counter);
    EXPECT_TRUE(TakeMessageBoxLog().empty());
    EXPECT_TRUE(IsMainWindowVisible());
}

// The other tile sets change what the parts count and which icons show.
TEST_F(ToolbarScoreBar, MichiShowsOneIconOverAllThePiecesLeft)
{
    LoadTileSet(DataDirectory() + "tiles/michi.bmp");
    ASSERT_EQ(Game.TileSetType, MichiTiles);
    const std::string all = std::to_string(CountTiles());
    EXPECT_EQ(ScoreBarTexts(), (std::vector<std::string>{all, " ", " ", " ", " ", " ", "0"}));
    const int removed = PlayOneMove();
    EXPECT_EQ(ScoreBarText(0), std::to_string(CountTiles()));
    EXPECT_EQ(ScoreBarText(1), " ");
    EXPECT_EQ(ScoreBarText(6), std::to_string((removed - 2) * (removed - 2)));

    const std::vector<SurfaceCopyRecord> copies = IconCopiesOfARepaint();
    ASSERT_EQ(copies.size(), 3u);
    const int y = IconRowTop();
    EXPECT_EQ(copies[0].DestinationX, 4);
    EXPECT_EQ(copies[0].SourceX, 0);
    EXPECT_EQ(copies[0].SourceY, 512);
    ExpectIconOnScreen(4, y, 20, 0, 512);
    for (int i = 1; i < 5; ++i)
        ExpectNoIconOnScreen(PartEdges[i - 1] + 4, y);
    ExpectIconOnScreen(PartEdges[4] + 4, y, 20, 0, 532);
    ExpectIconOnScreen(PartEdges[5] + 4, y, 40, 20, 532);

    LoadTileSet("");
    EXPECT_EQ(Game.TileSetType, PlainTiles);
    EXPECT_EQ(IconCopiesOfARepaint().size(), 7u);
}

TEST_F(ToolbarScoreBar, APoppedUpBarStopsTheSelectionAnimation)
{
    LoadTileSet(DataDirectory() + "tiles/animated.bmp");
    ASSERT_EQ(Game.TileSetType, AnimatedTiles);
    // Kinds 1 and 3 in a checkerboard, with a group of three 2s in column 4.
    std::vector<std::string> rows;
    for (int y = 0; y < 12; ++y) {
        std::string row;
        for (int x = 0; x < 16; ++x)
            row += (x == 4 && y >= 5 && y <= 7) ? '2' : ((x + y) % 2 ? '1' : '3');
        rows.push_back(row);
    }

    struct Case {
        bool toolBar, scoreBar;
        int popUpY;  // a board position that pops a bar up in Auto mode
    };
    const Case cases[] = {{false, true, 2}, {true, false, BoardPixelHeight - 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.popUpY);
        SetBarTicks(c.toolBar, c.scoreBar);
        UseAutoMode(true);
        SetSheet(AnimatedTiles, rows);
        RedrawBoard();
        MoveToCell(4, 6);
        ASSERT_EQ(GroupSize(), 3);
        ASSERT_TRUE(IsTimer1Running());
        SendTimerTick();
        ASSERT_TRUE(IsTimer1Running());

        MoveOnBoard(4 * 32 + 5, c.popUpY);
        ASSERT_TRUE(IsToolbarVisible() && IsScoreBarVisible());
        EnableCopyLog(true);
        TakeCopyLog();
        SendTimerTick();
        EXPECT_FALSE(IsTimer1Running());
        EXPECT_FALSE(Game.AnimTimerOn);
        EXPECT_TRUE(TakeCopyLog().empty());
        EnableCopyLog(false);
        // The group stays marked; coming back onto it starts nothing.
        EXPECT_TRUE(IsMarked(CellAt(4, 6)));
        MoveToCell(4, 6);
        EXPECT_FALSE(IsToolbarVisible() && IsScoreBarVisible());
        EXPECT_FALSE(IsTimer1Running());
        StopAnimTimer();
    }
    LoadTileSet("");
}

}  // namespace
