// Drawing the sheet into the client area and fitting the window to it.
// Cell (c, r) covers the CellSize square at (BoardLeft + c * CellSize,
// TopOffset + r * CellSize); every cell image is one copy out of the
// pre-scaled TileBitmap.
#pragma once

#include <cstdint>

#include "engine/game_state.h"
#include "platform/platform.h"
#include "engine/board_geometry.h"

// The client y of the board's first row: the toolbar's height + 2 while Tool
// Bar is ticked, else 0.
int TopOffset();
// Draws every cell of the sheet.
void DrawAllCells(int topOffset);
// Draws the cells of columns firstColumn..lastColumn that differ from the
// snapshot taken before the change; nothing else is touched.
void RedrawChangedCells(const SheetSnapshot& snapshot, int firstColumn, int lastColumn);

// The TileBitmap square (in cells) that shows this cell value.
void CellImageSource(uint8_t value, int& sourceColumn, int& sourceRow);
// Draws cell (column, row) with the image of another value than its own (the
// keyboard cursor draws a lone marked tile as it looks: unmarked).
void DrawCellAs(int column, int row, uint8_t value, int topOffset);

// The cells of box drawn in one batch, column by column from the top, the
// keyboard cursor's frame over its cell after them when that cell was among
// them. The cells that carry the mark, as they show now:
void DrawMarkedCells(const CellBox& box, int topOffset);
// The cells marked in the snapshot taken before the mark came off, as they
// show now; with skipEmpty a cell that was marked empty stays undrawn.
void DrawCellsUnmarkedSince(const CellBox& box, const SheetSnapshot& before, bool skipEmpty, int topOffset);
// Both of them for a mark that moved (the mark taken off the cells of
// unmarked, then put on those of marked), each cell once, as it shows now:
// a group marked again over itself draws its cells once, not twice.
void DrawMarkMoved(const CellBox& unmarked, const SheetSnapshot& before, bool skipEmpty, const CellBox& marked,
                   int topOffset);
// The marked cells, all from one TileBitmap square (in cells): an
// animation frame.
void DrawMarkedCellsAs(const CellBox& box, int sourceColumn, int sourceRow, int topOffset);

void PaintBoard(const PlatformRect& update);
void RedrawBoard();

enum BevelStyle { BevelRaised = 1, BevelSunken = 2 };
void DrawFrame(int topOffset);
void DrawBevel(int x, int y, int width, int height, BevelStyle style);
void ClearBoardArea();
void ResizeToSheet(int boardWidth, int boardHeight);
// 1 when the size was applied, 0 when nothing changed.
int SetSheetSize(int columns, int rows);

// Drawing tools, made once at start.
extern Colour BlackPen;
extern Colour WhitePen;
extern Colour FaceBrush;
void CreateDrawingTools();
