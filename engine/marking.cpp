#include "engine/marking.h"

#include <cstring>

#include "engine/game_flow.h"
#include "engine/game_state.h"

namespace {

// A group can cover the whole largest sheet, far deeper than the call stack
// would allow, so the depth-first fill keeps its own stack. One frame stands
// for one pending call: the cell, the mask it was reached with, and which of
// its four neighbours comes next (up, down, left, then right).
struct FloodFrame {
    int16_t X, Y;
    uint8_t Mask;
    uint8_t Next;
};

// Every frame but the first belongs to a cell just marked, so the number of
// cells bounds the depth.
FloodFrame FloodStack[MaxSheetColumns * MaxSheetRows + 1];

// The cells of the old group's box as they were before its mark was taken
// off, so that the window redraws exactly the cells that lost it.
SheetSnapshot MarkSnapshot;

void MarkNeighbour(int x, int y)
{
    CellAt(x, y) |= MarkFlag;
    CellBox& box = Game.MarkBox;
    if (x < box.MinX)
        box.MinX = x;
    if (x > box.MaxX)
        box.MaxX = x;
    if (y < box.MinY)
        box.MinY = y;
    if (y > box.MaxY)
        box.MaxY = y;
    ++GroupSize();
}

// The neighbour (nx, ny) joins the group when it is unmarked and, on a Michi
// sheet, its mask points back (wanted), or, on a colour sheet, its byte is
// exactly the kind (which also rules out marked cells).
template <bool Michi>
bool Joins(uint8_t from, uint8_t neighbour, uint8_t towards, uint8_t back, uint8_t kind)
{
    if constexpr (Michi)
        return (from & towards) && neighbour < MarkFlag && (neighbour & back);
    else
        return neighbour == kind;
}

// The fill visits the neighbours up, down, left and right in this order and
// goes right without a new frame, the way the game has always walked a
// group; the marked set, GroupSize and MarkBox are the same for any order.
template <bool Michi>
void Flood(int32_t x, int32_t y, uint8_t mask)
{
    const int width = Game.SheetSizeX;
    const int height = Game.SheetSizeY;
    const uint8_t kind = mask;
    int depth = 0;
    FloodStack[depth++] = {int16_t(x), int16_t(y), mask, 0};
    while (depth > 0) {
        FloodFrame& frame = FloodStack[depth - 1];
        const int cx = frame.X;
        const int cy = frame.Y;
        const uint8_t m = frame.Mask;
        switch (frame.Next) {
        case 0:
            frame.Next = 1;
            if (cy > 0) {
                uint8_t n = CellAt(cx, cy - 1);
                if (Joins<Michi>(m, n, MaskUp, MaskDown, kind)) {
                    MarkNeighbour(cx, cy - 1);
                    FloodStack[depth++] = {int16_t(cx), int16_t(cy - 1), n, 0};
                    continue;
                }
            }
            [[fallthrough]];
        case 1:
            frame.Next = 2;
            if (cy < height - 1) {
                uint8_t n = CellAt(cx, cy + 1);
                if (Joins<Michi>(m, n, MaskDown, MaskUp, kind)) {
                    MarkNeighbour(cx, cy + 1);
                    FloodStack[depth++] = {int16_t(cx), int16_t(cy + 1), n, 0};
                    continue;
                }
            }
            [[fallthrough]];
        case 2:
            frame.Next = 3;
            if (cx > 0) {
                uint8_t n = CellAt(cx - 1, cy);
                if (Joins<Michi>(m, n, MaskLeft, MaskRight, kind)) {
                    MarkNeighbour(cx - 1, cy);
                    FloodStack[depth++] = {int16_t(cx - 1), int16_t(cy), n, 0};
                    continue;
                }
            }
            [[fallthrough]];
        default:
            if (cx < width - 1) {
                uint8_t n = CellAt(cx + 1, cy);
                if (Joins<Michi>(m, n, MaskRight, MaskLeft, kind)) {
                    MarkNeighbour(cx + 1, cy);
                    // The rightward step reuses the frame, as a loop would.
                    frame = {int16_t(cx + 1), int16_t(cy), n, 0};
                    continue;
                }
            }
            --depth;
        }
    }
}

bool InsideSheet(int x, int y)
{
    return x >= 0 && y >= 0 && x < Game.SheetSizeX && y < Game.SheetSizeY;
}

}  // namespace

void FloodSameKind(int32_t x, int32_t y, int32_t kind)
{
    if (!InsideSheet(x, y))
        return;
    Flood<false>(x, y, static_cast<uint8_t>(kind & KindMask));
}

void FloodMichi(int32_t x, int32_t y, int32_t mask)
{
    if (!InsideSheet(x, y))
        return;
    Flood<true>(x, y, static_cast<uint8_t>(mask & KindMask));
}

Happenings MarkGroup(int32_t x, int32_t y)
{
    Happenings happened;
    MarkGroup(x, y, happened);
    return happened;
}

void MarkGroup(int32_t x, int32_t y, Happenings& happened)
{
    happened.Add(HappeningKind::TimerStopped);
    if (!InsideSheet(x, y))
        return;

    const bool animated = Game.TileSetType == AnimatedTiles;

    // The old group lies inside its MarkBox; only its marked cells change.
    CellBox old = Game.MarkBox;
    if (old.MinX < 0)
        old.MinX = 0;
    if (old.MinY < 0)
        old.MinY = 0;
    if (old.MaxX > Game.SheetSizeX - 1)
        old.MaxX = Game.SheetSizeX - 1;
    if (old.MaxY > Game.SheetSizeY - 1)
        old.MaxY = Game.SheetSizeY - 1;
    for (int c = old.MinX; c <= old.MaxX; ++c) {
        if (old.MinY <= old.MaxY)
            std::memcpy(&MarkSnapshot[c][old.MinY], &Game.Cells[c][old.MinY], static_cast<size_t>(old.MaxY - old.MinY) + 1);
        for (int r = old.MinY; r <= old.MaxY; ++r)
            CellAt(c, r) &= KindMask;
    }
    // An Animated cell that was marked empty stays undrawn.
    happened.AddCells(HappeningKind::MarkTakenOff, old, &MarkSnapshot, animated);

    Game.MarkBox = {x, y, x, y};
    uint8_t value = CellAt(x, y);
    if (value == 0) {
        GroupSize() = 0;
        return;
    }
    CellAt(x, y) = value | MarkFlag;
    GroupSize() = 1;
    Game.CurrentKind = value & KindMask;
    if (Game.TileSetType == MichiTiles)
        FloodMichi(x, y, value & KindMask);
    else
        FloodSameKind(x, y, value & KindMask);

    // A lone tile keeps its flag but is not drawn marked: it cannot be removed.
    if (GroupSize() > 1) {
        if (animated) {
            Game.AnimFrame = 0;
            // While the board is being changed, the frame only advances.
            happened.AddFlag(HappeningKind::SelectionFrame, Game.Busy != 0);
            happened.Add(HappeningKind::TimerStarted);
        } else {
            happened.AddCells(HappeningKind::MarkPutOn, Game.MarkBox, nullptr);
        }
    }
    Game.Busy = 0;
}

bool BoardTakesPointer()
{
    // Nothing moves while a clicked group is disappearing, not even the bars.
    return Game.AnimState == AnimIdle;
}

Happenings BoardMouseMove(int32_t px, int32_t py)
{
    Happenings happened;
    if (!BoardTakesPointer())
        return happened;
    if (Game.GameOver)
        RetryPrompt(happened);
    if (Game.CellSize <= 0 || Game.SheetSizeX <= 0 || Game.SheetSizeY <= 0)
        return happened;

    int32_t cx = px / Game.CellSize;
    int32_t cy = py / Game.CellSize;
    if (cx < 0)
        cx = 0;
    if (cx > Game.SheetSizeX - 1)
        cx = Game.SheetSizeX - 1;
    if (cy < 0)
        cy = 0;
    if (cy > Game.SheetSizeY - 1)
        cy = Game.SheetSizeY - 1;

    // Moving within the marked group changes nothing.
    if (IsMarked(CellAt(cx, cy)))
        return happened;
    MarkGroup(cx, cy, happened);
    happened.AddNumber(HappeningKind::GroupSizeShown, GroupSize());
    return happened;
}

Happenings PreviewRedo()
{
    Happenings happened;
    if (Game.MovePos >= Game.MoveCount || Game.MovePos < 0 || Game.MovePos >= MoveHistoryCapacity)
        return happened;
    const MoveEntry& next = Game.MoveHistory[Game.MovePos + 1];
    if (!InsideSheet(next.Column, next.Row))
        return happened;
    if (IsMarked(CellAt(next.Column, next.Row)))
        return happened;
    MarkGroup(next.Column, next.Row, happened);
    happened.Add(HappeningKind::MoveCountChanged);
    return happened;
}
