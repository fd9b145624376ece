#include "engine/marking.h"

#include <cstring>

#include "engine/game_flow.h"
#include "engine/game_state.h"

namespace {

// A group can cover the whole largest sheet, far deeper than the call stack
// would allow, so the fill keeps its own stack of seeds. It fills a column's
// run at a time (a column's cells lie side by side in memory) and seeds the
// runs it touches in the columns beside it. Only the first cell of each
// touching run is seeded, and every seed stands for an unmarked cell beside
// a cell of the run just filled, so a cell is seeded at most once from each
// side: twice the cells bound the stack.
struct FloodSeed {
    int16_t X, Y;
};
FloodSeed FloodSeeds[2 * MaxSheetColumns * MaxSheetRows + 1];

// The neighbour joins the group when it is unmarked and, on a Michi sheet,
// the cell's mask points to it and its mask points back, or, on a colour
// sheet, its byte is exactly the kind (which also rules out marked cells).
template <bool Michi>
bool Joins(uint8_t from, uint8_t neighbour, uint8_t towards, uint8_t back, uint8_t kind)
{
    if constexpr (Michi)
        return (from & towards) && neighbour < MarkFlag && (neighbour & back);
    else
        return neighbour == kind;
}

// Seeds the runs of the column beside (nx) that join the cells top..bottom
// of the column just filled; towards and back are the masks between them.
template <bool Michi>
int SeedBeside(const uint8_t* column, int nx, int top, int bottom, uint8_t towards, uint8_t back, uint8_t kind,
               int count)
{
    const uint8_t* beside = Game.Cells[nx];
    bool joined = false;
    for (int r = top; r <= bottom; ++r) {
        const uint8_t n = beside[r];
        const bool joins = Joins<Michi>(column[r] & KindMask, n, towards, back, kind);
        // A joining cell just below a joining one it meets is in the same
        // run: the run's first seed fills it.
        if (joins && !(joined && Joins<Michi>(beside[r - 1], n, MaskDown, MaskUp, kind)))
            FloodSeeds[count++] = {int16_t(nx), int16_t(r)};
        joined = joins;
    }
    return count;
}

// Marks the group around (x, y), whose cell is already marked and counted;
// `mask` is its kind (colour) or its mask (Michi), its value's low nibble. Which cells join does not
// depend on the order of the walk, so the marked set, GroupSize and MarkBox
// are those of any fill.
template <bool Michi>
void Flood(int32_t x, int32_t y, uint8_t mask)
{
    const int width = Game.SheetSizeX;
    const int height = Game.SheetSizeY;
    const uint8_t kind = mask;  // colour sheets: the byte a joining cell holds
    CellBox& box = Game.MarkBox;
    int32_t added = 0;
    int count = 0;
    FloodSeeds[count++] = {int16_t(x), int16_t(y)};
    bool first = true;
    while (count > 0) {
        const FloodSeed seed = FloodSeeds[--count];
        const int cx = seed.X;
        uint8_t* column = Game.Cells[cx];
        const int32_t before = added;
        if (!first) {
            // Filled since it was seeded, from another side.
            if (IsMarked(column[seed.Y]))
                continue;
            column[seed.Y] |= MarkFlag;
            ++added;
        }
        first = false;
        int top = seed.Y;
        int bottom = seed.Y;
        const uint8_t seedMask = column[seed.Y] & KindMask;
        uint8_t from = seedMask;
        while (top > 0 && Joins<Michi>(from, column[top - 1], MaskUp, MaskDown, kind)) {
            from = column[top - 1];
            column[--top] |= MarkFlag;
            ++added;
        }
        from = seedMask;
        while (bottom < height - 1 && Joins<Michi>(from, column[bottom + 1], MaskDown, MaskUp, kind)) {
            from = column[bottom + 1];
            column[++bottom] |= MarkFlag;
            ++added;
        }
        // The box grows by the cells marked here (the first cell alone
        // was in it already).
        if (added != before) {
            if (cx < box.MinX)
                box.MinX = cx;
            if (cx > box.MaxX)
                box.MaxX = cx;
            if (top < box.MinY)
                box.MinY = top;
            if (bottom > box.MaxY)
                box.MaxY = bottom;
        }
        if (cx > 0)
            count = SeedBeside<Michi>(column, cx - 1, top, bottom, MaskLeft, MaskRight, kind, count);
        if (cx < width - 1)
            count = SeedBeside<Michi>(column, cx + 1, top, bottom, MaskRight, MaskLeft, kind, count);
    }
    GroupSize() += added;
}

// The cells of the old group's box as they were before its mark was taken
// off, so that the window redraws exactly the cells that lost it.
SheetSnapshot MarkSnapshot;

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
