// Drawing the sheet into the client area and fitting the window to it.
// Cell (c, r) covers the CellSize square at (2 + c * CellSize,
// TopOffset + r * CellSize); every cell image is one copy out of the
// pre-scaled TileBitmap.
#pragma once

#include <cstdint>

#include "engine/game_state.h"
#include "platform/platform.h"

// A copy of the sheet taken before a change, to redraw only what changed.
using SheetSnapshot = uint8_t[MaxSheetColumns][MaxSheetRows];

// Toolbar height + 2 while Tool Bar is ticked, else 0.
int TopOffset();

// The TileBitmap square (in cells) that shows this cell value.
void CellImageSource(uint8_t value, int& sourceColumn, int& sourceRow);
// Draws cell (column, row) by the cell image rule.
void DrawCell(int column, int row, int topOffset);

void PaintBoard(const PlatformRect& update);
void DrawAllCells(int topOffset);
void RedrawBoard();
void RedrawChangedCells(const SheetSnapshot& snapshot, int firstColumn, int lastColumn);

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
