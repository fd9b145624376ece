#include "engine/moves.h"

#include <cstring>

#include "engine/game_flow.h"
#include "engine/game_state.h"
#include "engine/marking.h"

namespace {

// The sheet as it was before the removal, so that only changed cells are
// drawn afterwards.
SheetSnapshot RemovalSnapshot;

bool IsColumnEmpty(int column)
{
    return CellAt(column, Game.SheetSizeY - 1) == 0;
}

// Tiles above the gaps drop onto the tiles below, keeping their order; the
// rows under the group are not touched.
void LetTilesFall(const CellBox& box)
{
    for (int x = box.MinX; x <= box.MaxX; ++x) {
        uint8_t* column = Game.Cells[x];
        int target = box.MaxY;
        for (int y = box.MaxY; y >= 0; --y) {
            if (column[y] != 0) {
                if (target != y) {
                    column[target] = column[y];
                    column[y] = 0;
                }
                --target;
            }
        }
    }
}

// Empty columns close toward column 0. Returns the last column that may have
// changed: the rightmost non-empty column at or right of the group, or the
// group's right edge when that lies further right.
int CloseEmptyColumns(const CellBox& box)
{
    const int width = Game.SheetSizeX;
    const int height = Game.SheetSizeY;
    int right = box.MinX + 1 < width - 1 ? box.MinX + 1 : width - 1;
    bool anyEmpty = false;
    for (int c = box.MinX; c < width; ++c) {
        if (IsColumnEmpty(c))
            anyEmpty = true;
        else
            right = c;
    }
    if (!anyEmpty)
        return box.MaxX;

    bool metEmpty = false;
    int source = box.MinX;
    for (int c = box.MinX; c <= right; ++c) {
        if (!IsColumnEmpty(c))
            continue;
        metEmpty = true;
        if (source <= c)
            source = c + 1;
        while (source <= right && IsColumnEmpty(source))
            ++source;
        if (source > right)
            continue;
        std::memcpy(Game.Cells[c], Game.Cells[source], height);
        std::memset(Game.Cells[source], 0, height);
    }
    if (metEmpty)
        std::memset(Game.Cells[right], 0, height);
    return right > box.MaxX ? right : box.MaxX;
}

}  // namespace

Happenings BoardClick(int32_t px, int32_t py)
{
    Happenings happened;
    BoardClick(px, py, happened);
    return happened;
}

void BoardClick(int32_t px, int32_t py, Happenings& happened)
{
    if (Game.CellSize <= 0)
        return;
    int32_t cx = px / Game.CellSize;
    int32_t cy = py / Game.CellSize;
    if (cx < 0 || cy < 0 || cx >= Game.SheetSizeX || cy >= Game.SheetSizeY)
        return;
    uint8_t cell = CellAt(cx, cy);
    if (GroupSize() < 2 || (cell & KindMask) == 0 || !IsMarked(cell))
        return;

    happened.AddSound(SoundEvent::Click);
    happened.AddFlag(HappeningKind::RedoChanged, false);
    // A new move cuts off whatever Redo could still have replayed.
    Game.MoveCount = Game.MovePos + 1;
    RemoveGroup(cx, cy, happened);
    if (Game.AnimState == AnimDisappearing) {
        // The group only started to disappear; its move is not made yet.
        // Until then Redo has nothing to redo: the entry past the current
        // move is left over from an earlier game, and the removal may still
        // be dropped when the window loses the focus.
        Game.MoveCount = Game.MovePos;
        happened.Add(HappeningKind::MoveCountChanged);
        return;
    }
    Game.GameOver = IsGameOver();
    if (Game.GameOver == 1)
        EndOfSheet(happened);
}

Happenings RemoveGroup(int32_t x, int32_t y)
{
    Happenings happened;
    RemoveGroup(x, y, happened);
    return happened;
}

void RemoveGroup(int32_t x, int32_t y, Happenings& happened)
{
    Game.Busy = 1;
    happened.Add(HappeningKind::TimerStopped);
    if (x < 0 || y < 0 || x >= Game.SheetSizeX || y >= Game.SheetSizeY) {
        Game.Busy = 0;
        return;
    }

    // On an animated set a click only starts the disappear frames; the timer
    // calls back through FinishDisappearing when they are done.
    if (Game.TileSetType == AnimatedTiles && Game.AnimState == AnimIdle && !Game.ReplayFlag &&
        !Game.RedoFlag) {
        Game.PendingCell = {x, y};
        Game.AnimFrame = 0;
        // The first disappear frame must be drawn.
        Game.Busy = 0;
        Game.AnimState = AnimDisappearing;
        happened.Add(HappeningKind::DisappearStarted);
        happened.Add(HappeningKind::TimerStarted);
        return;
    }
    Game.AnimState = AnimIdle;

    const int32_t size = GroupSize();
    const int32_t gain = (size - 2) * (size - 2);
    Game.Score += gain;
    if (Game.TileSetType == MichiTiles) {
        KindCount(1) -= size;
    } else {
        int kind = CellAt(x, y) & KindMask;
        if (kind >= 1 && kind <= 5)
            KindCount(kind) -= size;
    }

    const int width = Game.SheetSizeX;
    if (!Game.ReplayFlag) {
        // The history holds every move of the largest sheet; the bound only
        // guards against a history that does not belong to this sheet.
        if (Game.MovePos >= 0 && Game.MovePos < MoveHistoryCapacity) {
            ++Game.MovePos;
            Game.MoveHistory[Game.MovePos] = {uint8_t(x), uint8_t(y)};
        }
        GroupSize() = 0;
        happened.AddScore(Game.Score);
        happened.Add(HappeningKind::MoveCountChanged);
        std::memcpy(RemovalSnapshot, Game.Cells, size_t(width) * MaxSheetRows);
    }

    CellBox box = Game.MarkBox;
    if (box.MinX < 0)
        box.MinX = 0;
    if (box.MinY < 0)
        box.MinY = 0;
    if (box.MaxX > width - 1)
        box.MaxX = width - 1;
    if (box.MaxY > Game.SheetSizeY - 1)
        box.MaxY = Game.SheetSizeY - 1;
    for (int c = box.MinX; c <= box.MaxX; ++c)
        for (int r = box.MinY; r <= box.MaxY; ++r)
            if (IsMarked(CellAt(c, r)))
                CellAt(c, r) = 0;
    LetTilesFall(box);
    int lastChanged = CloseEmptyColumns(box);

    if (Game.ReplayFlag) {
        Game.Busy = 0;
        return;
    }
    happened.AddCells(HappeningKind::CellsChanged, {box.MinX, 0, lastChanged, Game.SheetSizeY - 1}, &RemovalSnapshot);
    Game.Busy = 0;
}

Happenings FinishDisappearing()
{
    Happenings happened;
    Game.AnimState = AnimRemoving;
    BoardClick(Game.CellSize * Game.PendingCell.Column, Game.CellSize * Game.PendingCell.Row, happened);
    Game.AnimState = AnimIdle;
    return happened;
}

void DropDisappearing()
{
    Game.AnimState = AnimIdle;
}

int IsGameOver()
{
    const bool sameKind = UsesKindRules();
    if (!sameKind && Game.TileSetType != MichiTiles)
        return 0;
    const int width = Game.SheetSizeX;
    const int height = Game.SheetSizeY;
    if (width <= 0 || height <= 0)
        return 1;

    // Every pair has one member whose upper or right neighbour is the other,
    // so the walk only looks up and right, column by column from the bottom.
    int x = 0;
    int y = height - 1;
    uint8_t c = CellAt(0, height - 1);
    if (c == 0)
        return 1;
    for (;;) {
        uint8_t above = y > 0 ? CellAt(x, y - 1) : 0;
        uint8_t right = x < width - 1 ? CellAt(x + 1, y) : 0;
        if (sameKind) {
            if (above == c || right == c)
                return 0;
        } else if (((c & MaskUp) && (above & MaskDown)) || ((c & MaskRight) && (right & MaskLeft))) {
            return 0;
        }
        --y;
        if (y < 0 || above == 0) {
            ++x;
            y = height - 1;
        }
        if (x == width)
            return 1;
        c = CellAt(x, y);
        if (c == 0)
            return 1;
    }
}

bool ReplayStoredMove(const MoveEntry& move)
{
    const int x = move.Column;
    const int y = move.Row;
    if (x >= Game.SheetSizeX || y >= Game.SheetSizeY)
        return false;
    uint8_t& cell = CellAt(x, y);
    // Marking from an empty cell would flood the empty space.
    if (cell == 0)
        return false;
    GroupSize() = 1;
    Game.MarkBox = {x, y, x, y};
    cell |= MarkFlag;
    if (Game.TileSetType == MichiTiles)
        FloodMichi(x, y, cell & KindMask);
    else
        FloodSameKind(x, y, cell & KindMask);
    if (GroupSize() < 2) {
        cell &= KindMask;
        return false;
    }
    // The callers have stopped the animation; a replay shows nothing.
    Happenings silent;
    RemoveGroup(x, y, silent);
    return true;
}
