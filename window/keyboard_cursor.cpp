#include "window/keyboard_cursor.h"

#include "engine/game_state.h"
#include "platform/platform.h"
#include "engine/board_geometry.h"
#include "window/board_view.h"
#include "window/presenter.h"

CellPosition KeyboardCursor = {0, 0};
bool KeyboardCursorShown = false;

namespace {

// Where the last pointer message was, relative to the board's origin.
bool PointerSeen = false;
int PointerX = 0;
int PointerY = 0;

bool SheetUsable()
{
    return Game.CellSize > 0 && Game.SheetSizeX > 0 && Game.SheetSizeY > 0;
}

int Clamp(int value, int low, int high)
{
    return value < low ? low : (value > high ? high : value);
}

CellPosition ClampToSheet(CellPosition cell)
{
    return {Clamp(cell.Column, 0, Game.SheetSizeX - 1), Clamp(cell.Row, 0, Game.SheetSizeY - 1)};
}

// Draws the cell as the player sees it: a lone tile carries the mark but is
// never shown marked, since it cannot be removed.
void DrawCellAsSeen(CellPosition cell)
{
    uint8_t value = CellAt(cell.Column, cell.Row);
    if (IsMarked(value) && GroupSize() < 2)
        value &= KindMask;
    DrawCellAs(cell.Column, cell.Row, value, TopOffset());
}

// A one-pixel square ring, inset pixels inside the cell at (x, y).
void DrawRing(int x, int y, int size, int inset, Colour colour)
{
    const int side = size - 2 * inset;
    if (side <= 0)
        return;
    const int left = x + inset;
    const int top = y + inset;
    FillSurfaceRect(WindowSurface, left, top, side, 1, colour);
    FillSurfaceRect(WindowSurface, left, top + side - 1, side, 1, colour);
    FillSurfaceRect(WindowSurface, left, top + 1, 1, side - 2, colour);
    FillSurfaceRect(WindowSurface, left + side - 1, top + 1, 1, side - 2, colour);
}

// The frame lies inside the cell, so drawing the cell again erases it. Black
// outside and white inside, it shows on every tile and on the empty cell; at
// the smallest cells only the black ring fits around the tile's middle.
void DrawFrameAt(CellPosition cell, int topOffset)
{
    const int size = Game.CellSize;
    const int x = BoardLeft + cell.Column * size;
    const int y = topOffset + cell.Row * size;
    DrawRing(x, y, size, 0, BlackPen);
    if (size >= 8)
        DrawRing(x, y, size, 1, WhitePen);
    if (size >= 32)
        DrawRing(x, y, size, 2, WhitePen);
    if (size >= 16)
        DrawRing(x, y, size, size >= 32 ? 3 : 2, BlackPen);
}

// The pointer's own path, from the middle of the cursor's cell: it marks the
// group there unless that is marked already, offers the retry after a
// finished sheet, and hides the record windows. The middle of a cell is
// never near enough to an edge to pop up a bar.
void MarkUnderCursor(CellPosition cell)
{
    const int size = Game.CellSize;
    PointerMoved(cell.Column * size + size / 2, cell.Row * size + size / 2, 0);
}

// Moves the frame from one cell to another (which may be the same) and
// marks what lies under it.
void PlaceCursor(CellPosition from, CellPosition to)
{
    const bool wasShown = KeyboardCursorShown;
    const bool moves = from.Column != to.Column || from.Row != to.Row;
    KeyboardCursor = to;
    KeyboardCursorShown = true;
    if (wasShown && moves)
        DrawCellAsSeen(from);
    MarkUnderCursor(to);
    // A frame already standing there survived the marking, which draws
    // through DrawCell; marking may also have started a new sheet.
    if ((wasShown && !moves) || !SheetUsable())
        return;
    DrawCellAsSeen(ClampToSheet(KeyboardCursor));
}

void RemoveUnderCursor(CellPosition cell)
{
    // As with the pointer, only the group the player sees marked can go; a
    // second key during its disappear animation removes it at once, as a
    // second click does.
    if (KeyboardCursorShown && IsMarked(CellAt(cell.Column, cell.Row)) && !Game.GameOver) {
        BoardClicked(cell.Column * Game.CellSize, cell.Row * Game.CellSize);
        return;
    }
    // A cell the pointer left unmarked, or one a removal has just filled, is
    // marked first and removed by the next key.
    if (Game.AnimState == AnimIdle)
        PlaceCursor(cell, cell);
}

}  // namespace

void KeyboardCursorKey(int key)
{
    if (!SheetUsable())
        return;
    const CellPosition from = ClampToSheet(KeyboardCursor);
    if (key == KeySpace || key == KeyReturn) {
        RemoveUnderCursor(from);
        return;
    }
    // Nothing moves while a clicked group is disappearing.
    if (Game.AnimState != AnimIdle)
        return;

    CellPosition to = from;
    bool step = true;
    switch (key) {
    case KeyLeft: --to.Column; break;
    case KeyRight: ++to.Column; break;
    case KeyUp: --to.Row; break;
    case KeyDown: ++to.Row; break;
    case KeyHome: to.Column = 0; step = false; break;
    case KeyEnd: to.Column = Game.SheetSizeX - 1; step = false; break;
    case KeyPageUp: to.Row = 0; step = false; break;
    case KeyPageDown: to.Row = Game.SheetSizeY - 1; step = false; break;
    default: return;
    }
    // The first arrow after the pointer shows where the keys take over.
    if (step && !KeyboardCursorShown)
        to = from;
    PlaceCursor(from, ClampToSheet(to));
}

bool KeyboardCursorFollowPointer(int px, int py)
{
    const bool moved = !PointerSeen || px != PointerX || py != PointerY;
    PointerSeen = true;
    PointerX = px;
    PointerY = py;
    if (KeyboardCursorShown && !moved)
        return false;
    if (!SheetUsable() || Game.AnimState != AnimIdle)
        return true;
    const int size = Game.CellSize;
    const CellPosition pointer = ClampToSheet({px / size, py / size});
    if (KeyboardCursorShown) {
        KeyboardCursorShown = false;
        DrawCellAsSeen(ClampToSheet(KeyboardCursor));
    }
    KeyboardCursor = pointer;
    return true;
}

void DrawKeyboardCursorOver(int column, int row, int topOffset)
{
    if (!KeyboardCursorShown || !SheetUsable())
        return;
    const CellPosition cell = ClampToSheet(KeyboardCursor);
    if (cell.Column == column && cell.Row == row)
        DrawFrameAt(cell, topOffset);
}
