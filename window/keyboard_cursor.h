// Playing the board by keys: a cursor frame around one cell that the arrow
// keys move. The cursor marks the group under it the way the pointer does,
// and Space or Return removes that group as a left-button release would;
// whichever of the pointer and the keys was used last decides what is marked.
#pragma once

#include "engine/game_state.h"

// The cell the cursor stands on, and whether its frame is shown. The cell
// keeps its coordinates while tiles fall and columns close under it; it is
// clamped to the sheet whenever it is used.
extern CellPosition KeyboardCursor;
extern bool KeyboardCursorShown;

// Handles a board key (KeyLeft, KeyRight, KeyUp, KeyDown, KeyHome, KeyEnd,
// KeyPageUp, KeyPageDown, KeySpace, KeyReturn). The first key after the
// pointer was used shows the frame on the pointer's cell without moving.
void KeyboardCursorKey(int key);

// A pointer message at (px, py), relative to the board's origin. When the
// pointer has really moved, the cursor hides and waits on the pointer's cell,
// and the result is true: the pointer marks. A message that does not move
// the pointer (one the desktop repeats after a window closes) while the keys
// are in control gives false and changes nothing.
bool KeyboardCursorFollowPointer(int px, int py);

// Draws the frame over cell (column, row) when the cursor stands there; every
// routine that draws a cell calls it, so the frame survives redraws.
void DrawKeyboardCursorOver(int column, int row, int topOffset);
