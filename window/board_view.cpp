#include "window/board_view.h"

#include <algorithm>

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

// The cell the keyboard cursor's frame is drawn in, were it shown.
CellPosition CursorCell()
{
    return {Clamp(KeyboardCursor.Column, 0, Game.SheetSizeX - 1), Clamp(KeyboardCursor.Row, 0, Game.SheetSizeY - 1)};
}

// The cells of one redraw, gathered and then drawn in one call. No redraw
// draws a cell twice, so one copy per cell of the largest sheet is room
// enough; a batch that would pass it is drawn in parts, in order.
constexpr size_t BatchCapacity = size_t(MaxSheetColumns) * MaxSheetRows;
CellCopy CellBatch[BatchCapacity];
size_t BatchCount = 0;
int BatchTop = 0;
// The keyboard cursor's cell while a batch is gathered (column -1 while it
// is hidden), and whether the batch holds it: its frame goes over the batch.
int BatchCursorColumn = -1;
int BatchCursorRow = -1;
bool BatchHoldsCursor = false;

// The TileBitmap pixel offsets of every cell value's image, for the tile
// set and cell size they were made for.
struct ImageOffsets {
    int SourceX[256];
    int SourceY[256];
};
ImageOffsets Offsets;
int OffsetsTileSet = -1;
int OffsetsCellSize = -1;

void FlushBatch();

// Starts a batch drawn at topOffset: the cursor's cell and the images of
// the tile set now in use.
void BeginBatch(int topOffset)
{
    FlushBatch();
    BatchTop = topOffset;
    BatchHoldsCursor = false;
    const CellPosition cursor = CursorCell();
    BatchCursorColumn = KeyboardCursorShown ? cursor.Column : -1;
    BatchCursorRow = cursor.Row;
    const int size = Game.CellSize;
    if (OffsetsTileSet == Game.TileSetType && OffsetsCellSize == size)
        return;
    for (int value = 0; value < 256; ++value) {
        int sourceColumn = 0;
        int sourceRow = 0;
        CellImageSource(uint8_t(value), sourceColumn, sourceRow);
        Offsets.SourceX[value] = sourceColumn * size;
        Offsets.SourceY[value] = sourceRow * size;
    }
    OffsetsTileSet = Game.TileSetType;
    OffsetsCellSize = size;
}

// Adds one copy at the pixel position of (column, row); the row is what the
// cursor is compared with when the column is the cursor's (else -1).
inline void AddCopy(int x, int y, int row, int cursorRow, int sourceX, int sourceY)
{
    if (BatchCount == BatchCapacity)
        FlushBatch();
    if (row == cursorRow)
        BatchHoldsCursor = true;
    CellBatch[BatchCount++] = {x, y, sourceX, sourceY};
}

inline void AddCellImage(int x, int y, int row, int cursorRow, uint8_t value)
{
    AddCopy(x, y, row, cursorRow, Offsets.SourceX[value], Offsets.SourceY[value]);
}

// The row of the cursor's frame if it lies in this column, else -1.
inline int CursorRowIn(int column)
{
    return column == BatchCursorColumn ? BatchCursorRow : -1;
}

void FlushBatch()
{
    if (BatchCount == 0)
        return;
    const int size = Game.CellSize;
    CopySurfaceCells(WindowSurface, TileBitmap, size, size, CellBatch, BatchCount);
    BatchCount = 0;
}

// Draws what was gathered, then the cursor's frame: it lies inside its
// cell, which no other copy of the batch touches, so drawn last it shows as
// if drawn right after its cell.
void DrawBatch()
{
    FlushBatch();
    if (BatchHoldsCursor)
        DrawKeyboardCursorOver(BatchCursorColumn, BatchCursorRow, BatchTop);
    BatchHoldsCursor = false;
}

// Draws the cells of rows firstRow..endRow - 1 of columns firstColumn..
// endColumn - 1 that `drawn(column, row)` chooses, as they show now.
template <typename Chooses>
void DrawChosenCells(int firstColumn, int endColumn, int firstRow, int endRow, int topOffset, Chooses drawn)
{
    BeginBatch(topOffset);
    const int size = Game.CellSize;
    for (int column = firstColumn; column < endColumn; ++column) {
        const uint8_t* cells = Game.Cells[column];
        const int x = BoardLeft + column * size;
        const int cursorRow = CursorRowIn(column);
        for (int row = firstRow; row < endRow; ++row)
            if (drawn(column, row))
                AddCellImage(x, topOffset + row * size, row, cursorRow, cells[row]);
    }
    DrawBatch();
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
    DrawChosenCells(firstColumn, endColumn, firstRow, endRow, top, [](int, int) { return true; });

    UpdateMoveCounter();
}

void DrawAllCells(int topOffset)
{
    Game.Busy = 1;
    DrawChosenCells(0, Game.SheetSizeX, 0, Game.SheetSizeY, topOffset, [](int, int) { return true; });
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
    // The cursor's frame is drawn again over its cell only when the cell was.
    DrawChosenCells(firstColumn, lastColumn + 1, 0, Game.SheetSizeY, TopOffset(),
                    [&snapshot](int column, int row) { return Game.Cells[column][row] != snapshot[column][row]; });
}

void DrawMarkedCells(const CellBox& box, int topOffset)
{
    DrawChosenCells(box.MinX, box.MaxX + 1, box.MinY, box.MaxY + 1, topOffset,
                    [](int column, int row) { return IsMarked(Game.Cells[column][row]); });
}

void DrawCellsUnmarkedSince(const CellBox& box, const SheetSnapshot& before, bool skipEmpty, int topOffset)
{
    DrawChosenCells(box.MinX, box.MaxX + 1, box.MinY, box.MaxY + 1, topOffset,
                    [&before, skipEmpty](int column, int row) {
                        const uint8_t was = before[column][row];
                        return IsMarked(was) && (!skipEmpty || (was & KindMask) != 0);
                    });
}

void DrawMarkMoved(const CellBox& unmarked, const SheetSnapshot& before, bool skipEmpty, const CellBox& marked,
                   int topOffset)
{
    // Boxes apart share no cell, and their two batches look at fewer cells
    // than the box around both (two groups far apart: most of the sheet).
    const bool apart = unmarked.MinX > unmarked.MaxX || unmarked.MinY > unmarked.MaxY ||
                       marked.MinX > marked.MaxX || marked.MinY > marked.MaxY || unmarked.MaxX < marked.MinX ||
                       marked.MaxX < unmarked.MinX || unmarked.MaxY < marked.MinY || marked.MaxY < unmarked.MinY;
    if (apart) {
        DrawCellsUnmarkedSince(unmarked, before, skipEmpty, topOffset);
        DrawMarkedCells(marked, topOffset);
        return;
    }
    // The snapshot holds only the old box: outside it nothing was marked.
    auto inside = [](const CellBox& box, int column, int row) {
        return column >= box.MinX && column <= box.MaxX && row >= box.MinY && row <= box.MaxY;
    };
    DrawChosenCells(std::min(unmarked.MinX, marked.MinX), std::max(unmarked.MaxX, marked.MaxX) + 1,
                    std::min(unmarked.MinY, marked.MinY), std::max(unmarked.MaxY, marked.MaxY) + 1, topOffset,
                    [&](int column, int row) {
                        if (inside(marked, column, row) && IsMarked(Game.Cells[column][row]))
                            return true;
                        if (!inside(unmarked, column, row))
                            return false;
                        const uint8_t was = before[column][row];
                        return IsMarked(was) && (!skipEmpty || (was & KindMask) != 0);
                    });
}

void DrawMarkedCellsAs(const CellBox& box, int sourceColumn, int sourceRow, int topOffset)
{
    BeginBatch(topOffset);
    const int size = Game.CellSize;
    const int sourceX = sourceColumn * size;
    const int sourceY = sourceRow * size;
    for (int column = box.MinX; column <= box.MaxX; ++column) {
        const uint8_t* cells = Game.Cells[column];
        const int x = BoardLeft + column * size;
        const int cursorRow = CursorRowIn(column);
        for (int row = box.MinY; row <= box.MaxY; ++row)
            if (IsMarked(cells[row]))
                AddCopy(x, topOffset + row * size, row, cursorRow, sourceX, sourceY);
    }
    DrawBatch();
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
