#include "window/board_view.h"

#include <vector>

#include "dialogs/dialog_outward.h"
#include "engine/board_geometry.h"
#include "resources/resources.h"
#include "window/keyboard_cursor.h"
#include "window/option_ticks.h"
#include "window/tile_animation.h"
#include "window/tile_bitmap.h"
#include "window/toolbar_score_bar.h"

Colour BlackPen;
Colour WhitePen;
Colour FaceBrush;

namespace {

// The board lies 2 pixels in from the left edge of the client area.
int Clamp(int value, int low, int high)
{
    return value < low ? low : (value > high ? high : value);
}

// The cells of one redraw, gathered and then drawn in one call.
std::vector<CellCopy> CellBatch;

void AddToBatch(int column, int row, int topOffset)
{
    const int size = Game.CellSize;
    int sourceColumn = 0;
    int sourceRow = 0;
    CellImageSource(Game.Cells[column][row], sourceColumn, sourceRow);
    CellBatch.push_back({BoardLeft + column * size, topOffset + row * size, sourceColumn * size, sourceRow * size});
}

void DrawBatch()
{
    const int size = Game.CellSize;
    CopySurfaceCells(WindowSurface, TileBitmap, size, size, CellBatch.data(), CellBatch.size());
    CellBatch.clear();
}

// The cell the keyboard cursor's frame is drawn in, were it shown.
CellPosition CursorCell()
{
    return {Clamp(KeyboardCursor.Column, 0, Game.SheetSizeX - 1), Clamp(KeyboardCursor.Row, 0, Game.SheetSizeY - 1)};
}

}  // namespace

void CreateDrawingTools()
{
    BlackPen = MakeColour(0, 0, 0);
    WhitePen = MakeColour(255, 255, 255);
    FaceBrush = ButtonFaceColour();
}

int TopOffset()
{
    // The offset follows the tick, not the visibility: a toolbar popped up by
    // the Bar Option lies over the board without moving it.
    return Options.ToolBar ? ToolbarHeight() + BoardTopGap : 0;
}

void CellImageSource(uint8_t value, int& sourceColumn, int& sourceRow)
{
    const int kind = value & KindMask;
    const bool marked = value > MarkFlag;
    switch (Game.TileSetType) {
    case MichiTiles:
        sourceColumn = kind & 7;
        sourceRow = (kind >> 3) + (marked ? 2 : 0);
        break;
    case AnimatedTiles:
        // Marked Animated tiles look still here; only the selection
        // animation moves them.
        sourceColumn = 0;
        sourceRow = kind == 0 ? 0 : 3 * kind - 2;
        break;
    default:
        sourceColumn = kind;
        sourceRow = marked ? 1 : 0;
        break;
    }
}

void DrawCell(int column, int row, int topOffset)
{
    DrawCellAs(column, row, Game.Cells[column][row], topOffset);
}

void DrawCellAs(int column, int row, uint8_t value, int topOffset)
{
    const int size = Game.CellSize;
    int sourceColumn = 0;
    int sourceRow = 0;
    CellImageSource(value, sourceColumn, sourceRow);
    CopySurfaceRect(WindowSurface, BoardLeft + column * size, topOffset + row * size, size, size,
                    TileBitmap, sourceColumn * size, sourceRow * size);
    DrawKeyboardCursorOver(column, row, topOffset);
}

void PaintBoard(const PlatformRect& update)
{
    const int top = TopOffset();
    const int size = Game.CellSize;
    DrawFrame(top);
    DrawScoreIcons(top);

    // The board's left offset of 2 is not subtracted: one cell of margin
    // before and two after cover it.
    const int firstColumn = Clamp(update.Left / size - 1, 0, Game.SheetSizeX);
    const int endColumn = Clamp(update.Right / size + 2, 0, Game.SheetSizeX);
    const int firstRow = Clamp((update.Top - top) / size - 1, 0, Game.SheetSizeY);
    const int endRow = Clamp((update.Bottom - top) / size + 2, 0, Game.SheetSizeY);
    for (int column = firstColumn; column < endColumn; ++column)
        for (int row = firstRow; row < endRow; ++row)
            DrawCell(column, row, top);

    UpdateMoveCounter();
}

void DrawAllCells(int topOffset)
{
    Game.Busy = 1;
    for (int column = 0; column < Game.SheetSizeX; ++column)
        for (int row = 0; row < Game.SheetSizeY; ++row)
            AddToBatch(column, row, topOffset);
    DrawBatch();
    const CellPosition cursor = CursorCell();
    DrawKeyboardCursorOver(cursor.Column, cursor.Row, topOffset);
    Game.Busy = 0;
}

void RedrawBoard()
{
    if (TileDib.Block.empty())
        return;
    // Selecting the tile palette changes nothing on a true-colour display.
    const int top = TopOffset();
    DrawFrame(top);
    DrawScoreIcons(top);
    DrawAllCells(top);
    UpdateScoreTexts();
}

void RedrawChangedCells(const SheetSnapshot& snapshot, int firstColumn, int lastColumn)
{
    const int top = TopOffset();
    const int rows = Game.SheetSizeY;
    for (int column = firstColumn; column <= lastColumn; ++column) {
        const uint8_t* now = Game.Cells[column];
        const uint8_t* before = snapshot[column];
        for (int row = 0; row < rows; ++row)
            if (now[row] != before[row])
                AddToBatch(column, row, top);
    }
    DrawBatch();
    // The cursor's frame lies inside its cell: drawn again over it only when
    // the cell was.
    const CellPosition cursor = CursorCell();
    if (KeyboardCursorShown && cursor.Row >= 0 && cursor.Column >= firstColumn && cursor.Column <= lastColumn &&
        Game.Cells[cursor.Column][cursor.Row] != snapshot[cursor.Column][cursor.Row])
        DrawKeyboardCursorOver(cursor.Column, cursor.Row, top);
}

void DrawFrame(int topOffset)
{
    DrawBevel(1, topOffset - 1, Game.CellSize * Game.SheetSizeX + 1, Game.CellSize * Game.SheetSizeY + 1,
              BevelSunken);
}

void DrawBevel(int x, int y, int width, int height, BevelStyle style)
{
    const Colour topLeft = style == BevelRaised ? WhitePen : BlackPen;
    const Colour bottomRight = style == BevelRaised ? BlackPen : WhitePen;
    // One polyline: up the left side, along the top, down the right side and
    // back along the bottom; each segment leaves out its end point.
    DrawSurfaceLine(WindowSurface, x, y + height, x, y, topLeft);
    DrawSurfaceLine(WindowSurface, x, y, x + width, y, topLeft);
    DrawSurfaceLine(WindowSurface, x + width, y, x + width, y + height, bottomRight);
    DrawSurfaceLine(WindowSurface, x + width, y + height, x, y + height, bottomRight);
}

void ClearBoardArea()
{
    const int top = TopOffset();
    const int scoreBar = Options.ScoreBar ? ScoreBarHeight() : 0;
    const PlatformSize client = ClientSize();
    FillSurfaceRect(WindowSurface, 0, top - 2, client.Width, client.Height - (top - 2) - scoreBar, FaceBrush);
}

void ResizeToSheet(int boardWidth, int boardHeight)
{
    StopAnimTimer();
    PlatformSize window = MainWindowSize();
    PlatformSize client = ClientSize();
    const int frameWidth = window.Width - client.Width;
    const int frameHeight = window.Height - client.Height;

    int extra = 4;
    if (Options.ToolBar)
        extra = ToolbarHeight() + 4;
    if (Options.ScoreBar)
        extra += ScoreBarHeight() + IconRowHeight;

    ClearBoardArea();
    SetMainWindowSize(frameWidth + 4 + boardWidth, frameHeight + extra + boardHeight);

    // A menu bar that wraps onto more or fewer lines at the new width changes
    // the frame; fit once more so the client area holds exactly.
    window = MainWindowSize();
    client = ClientSize();
    const int newFrameHeight = window.Height - client.Height;
    if (newFrameHeight != frameHeight)
        SetMainWindowSize(frameWidth + 4 + boardWidth, newFrameHeight + extra + boardHeight);

    LayOutScoreBarParts(MainWindowSize().Width);
    UpdateMoveCounter();
}

int SetSheetSize(int columns, int rows)
{
    const int size = Game.CellSize;
    const int width = size * columns > MaxBoardWidth ? MaxBoardWidth / size : columns;
    const int height = size * rows > MaxBoardHeight ? MaxBoardHeight / size : rows;
    const int preset = SheetPresetCommand(size * columns, size * rows);

    // Choosing the preset already in use changes nothing; a custom size
    // always applies.
    if (preset == Options.SheetSizeItem && preset != CmdSheetCustomize)
        return 0;

    Options.SheetSizeItem = preset;
    ShowOptionTicks();
    Game.SheetSizeX = width;
    Game.SheetSizeY = height;
    ResizeToSheet(size * width, size * height);
    if (!Options.ToolBar)
        ShowToolbar(false);
    return 1;
}
