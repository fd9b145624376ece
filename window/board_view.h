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
// Draws cell (column, row) as its value shows now (marked, empty or a tile).
void DrawCell(int column, int row, int topOffset);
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
