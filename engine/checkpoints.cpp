#include "engine/checkpoints.h"

#include <bit>
#include <cstring>
#include <vector>

#include "engine/game_state.h"
#include "engine/moves.h"

namespace {

// What a replay changes: the cells of the sheet's rows (nothing below the
// last row or right of the last column is ever touched), the counters with
// the group size, the score and the group's box. Each column is kept from
// its highest tile down, so a sheet late in a game takes little room.
struct SheetState {
    std::vector<uint8_t> Tops;
    std::vector<uint8_t> Cells;
    int32_t Counts[6] = {};
    double Score = 0;
    CellBox MarkBox = {0, 0, 0, 0};
};

struct Checkpoint {
    SheetState State;
    // No stored move up to here was left unmade: a jump forward may land
    // here, as making the moves one by one would not have stopped.
    bool AllMade = true;
};

bool Enabled = true;

// The start sheet the checkpoints were replayed from, and its geometry.
bool HaveStart = false;
SheetState Start;
int32_t StartWidth = 0;
int32_t StartHeight = 0;
uint8_t StartTileSet = NoTileSet;

// Checkpoints[i] is the state after moves 1..(i + 1) * CheckpointInterval;
// Replayed holds the history entries they were replayed from, entry m at
// index m - 1. There is never a gap, so a prefix of the history is covered.
std::vector<Checkpoint> Checkpoints;
std::vector<MoveEntry> Replayed;

// The state in play while a replay shows whether it is the replay's own.
SheetState InPlay;

int FirstFilledRow(const uint8_t* column, int height)
{
    int row = 0;
    while (row < height && column[row] == 0)
        ++row;
    return row;
}

void Keep(SheetState& state)
{
    const int width = Game.SheetSizeX;
    const int height = Game.SheetSizeY;
    state.Tops.resize(size_t(width));
    state.Cells.clear();
    for (int x = 0; x < width; ++x) {
        const uint8_t* column = Game.Cells[x];
        const int top = FirstFilledRow(column, height);
        state.Tops[size_t(x)] = uint8_t(top);
        state.Cells.insert(state.Cells.end(), column + top, column + height);
    }
    std::memcpy(state.Counts, Game.Counts, sizeof state.Counts);
    state.Score = Game.Score;
    state.MarkBox = Game.MarkBox;
}

void Restore(const SheetState& state)
{
    const int width = Game.SheetSizeX;
    const int height = Game.SheetSizeY;
    const uint8_t* kept = state.Cells.data();
    for (int x = 0; x < width; ++x) {
        uint8_t* column = Game.Cells[x];
        const int top = state.Tops[size_t(x)];
        std::memset(column, 0, size_t(top));
        std::memcpy(column + top, kept, size_t(height - top));
        kept += height - top;
    }
    std::memcpy(Game.Counts, state.Counts, sizeof state.Counts);
    Game.Score = state.Score;
    Game.MarkBox = state.MarkBox;
}

// The cells, the tile counters and the score are those kept (the group size
// and box are left out: a jump overwrites them with its first move).
bool SheetIs(const SheetState& state)
{
    const int width = Game.SheetSizeX;
    const int height = Game.SheetSizeY;
    if (state.Tops.size() != size_t(width))
        return false;
    const uint8_t* kept = state.Cells.data();
    for (int x = 0; x < width; ++x) {
        const uint8_t* column = Game.Cells[x];
        const int top = state.Tops[size_t(x)];
        if (FirstFilledRow(column, height) != top || std::memcmp(column + top, kept, size_t(height - top)) != 0)
            return false;
        kept += height - top;
    }
    // The score's bits, not its value: a replay from 0.0 and one from -0.0
    // are not known to end alike.
    return std::memcmp(&Game.Counts[1], &state.Counts[1], 5 * sizeof(int32_t)) == 0 &&
           std::bit_cast<uint64_t>(Game.Score) == std::bit_cast<uint64_t>(state.Score);
}

bool IsStartSheet()
{
    return HaveStart && StartWidth == Game.SheetSizeX && StartHeight == Game.SheetSizeY &&
           StartTileSet == Game.TileSetType && Game.Counts[0] == Start.Counts[0] && SheetIs(Start);
}

// Every checkpoint past the first history entry that is not the one it was
// replayed from is given up.
void DropStale()
{
    size_t kept = 0;
    while (kept < Checkpoints.size()) {
        const size_t first = kept * CheckpointInterval;
        if (std::memcmp(&Replayed[first], &Game.MoveHistory[first + 1], CheckpointInterval * sizeof(MoveEntry)) != 0)
            break;
        ++kept;
    }
    Checkpoints.resize(kept);
    Replayed.resize(kept * CheckpointInterval);
}

// A replay under way: the moves replayed, whether every one was made.
struct ReplayChain {
    int32_t Moves;
    bool AllMade;
    // Since the start sheet, some move set the group's size and box: only
    // then is the state a result of the history alone.
    bool Touched;
};

// Replays the next stored move, keeping the state when it ends a stretch of
// CheckpointInterval moves right after the last checkpoint.
bool ReplayOne(ReplayChain& chain)
{
    const MoveEntry& move = Game.MoveHistory[chain.Moves + 1];
    if (move.Column < Game.SheetSizeX && move.Row < Game.SheetSizeY && CellAt(move.Column, move.Row) != 0)
        chain.Touched = true;
    const bool made = ReplayStoredMove(move);
    chain.AllMade = chain.AllMade && made;
    ++chain.Moves;
    if (Enabled && chain.Touched && chain.Moves % CheckpointInterval == 0 &&
        size_t(chain.Moves / CheckpointInterval) == Checkpoints.size() + 1) {
        Checkpoints.emplace_back();
        Keep(Checkpoints.back().State);
        Checkpoints.back().AllMade = chain.AllMade;
        Replayed.insert(Replayed.end(), &Game.MoveHistory[chain.Moves - CheckpointInterval + 1],
                        &Game.MoveHistory[chain.Moves + 1]);
    }
    return made;
}

// Game at the latest checkpoint at or before `moves`. With none, Game is
// left as it is (Undo has just made the start sheet), or, when asked,
// brought back to the start sheet.
ReplayChain FromCheckpointAtOrBefore(int32_t moves, bool restoreStart)
{
    size_t index = size_t(moves / CheckpointInterval);
    if (index > Checkpoints.size())
        index = Checkpoints.size();
    if (index == 0) {
        if (restoreStart)
            Restore(Start);
        return {0, true, false};
    }
    const Checkpoint& checkpoint = Checkpoints[index - 1];
    Restore(checkpoint.State);
    return {int32_t(index) * CheckpointInterval, checkpoint.AllMade, true};
}

bool HasStartGeometry()
{
    return HaveStart && StartWidth == Game.SheetSizeX && StartHeight == Game.SheetSizeY &&
           StartTileSet == Game.TileSetType;
}

// Shows whether the state in play is the replay's own after `moves` moves:
// it is kept, and Game is replayed to `moves` from the checkpoint before
// (checkpoints met on the way are kept, being the replay's own). On true
// Game holds the replay, which differs from the state in play at most in the
// group's size and box; on false the state in play is back. Either way the
// flags a removal sets are as they were.
bool ReplayLandsInPlay(int32_t moves, ReplayChain& chain)
{
    Keep(InPlay);
    const int32_t busy = Game.Busy;
    const int32_t animState = Game.AnimState;
    const int32_t replayFlag = Game.ReplayFlag;
    Game.ReplayFlag = 1;
    chain = FromCheckpointAtOrBefore(moves, true);
    while (chain.Moves < moves)
        ReplayOne(chain);
    Game.ReplayFlag = replayFlag;
    Game.Busy = busy;
    Game.AnimState = animState;
    if (SheetIs(InPlay))
        return true;
    Restore(InPlay);
    return false;
}

}  // namespace

void NoteSheetGenerated()
{
    if (!Enabled || IsStartSheet())
        return;
    DropCheckpoints();
    HaveStart = true;
    Keep(Start);
    StartWidth = Game.SheetSizeX;
    StartHeight = Game.SheetSizeY;
    StartTileSet = Game.TileSetType;
}

void ReplayHistory(int32_t moves)
{
    ReplayChain chain = {0, true, false};
    if (Enabled) {
        DropStale();
        chain = FromCheckpointAtOrBefore(moves, false);
    }
    while (chain.Moves < moves) {
        // Play cannot record a move that names no group of two; skipping
        // one keeps a damaged history from scoring a tile that cannot be
        // removed, and the moves after it are still made.
        ReplayOne(chain);
    }
}

void ReplayForward(int32_t target)
{
    // Once the jump is known to be on the replay's own way, the stretches it
    // completes are kept as well.
    bool onReplay = false;
    if (Enabled && HasStartGeometry()) {
        DropStale();
        size_t landing = size_t(target / CheckpointInterval);
        if (landing > Checkpoints.size())
            landing = Checkpoints.size();
        while (landing > 0 && !Checkpoints[landing - 1].AllMade)
            --landing;
        // A checkpoint past MovePos means one at or before it too, so the
        // check replays fewer than CheckpointInterval moves.
        ReplayChain chain = {0, true, false};
        if (int32_t(landing) * CheckpointInterval > Game.MovePos && ReplayLandsInPlay(Game.MovePos, chain)) {
            // Every move from MovePos + 1 to the landing checkpoint is made
            // from here, so the jump lands where making them one by one would.
            Restore(Checkpoints[landing - 1].State);
            Game.MovePos = int32_t(landing) * CheckpointInterval;
            Game.AnimState = AnimIdle;
            Game.Busy = 0;
            onReplay = true;
        }
    }
    ReplayChain chain = {Game.MovePos, true, true};
    while (Game.MovePos < target) {
        // A stored move that is not of this sheet stops the jump: nothing
        // past it is made.
        const bool made = onReplay ? ReplayOne(chain) : ReplayStoredMove(Game.MoveHistory[Game.MovePos + 1]);
        if (!made)
            break;
        ++Game.MovePos;
    }
}

void NoteMoveMade()
{
    const int32_t moves = Game.MovePos;
    if (!Enabled || moves <= 0 || moves % CheckpointInterval != 0 || !HasStartGeometry())
        return;
    DropStale();
    if (size_t(moves / CheckpointInterval) != Checkpoints.size() + 1)
        return;
    // The move just made ends a stretch: the replay of the stretch from the
    // checkpoint before it keeps a checkpoint here, which stays only when
    // the replay lands on the sheet in play. The state in play comes back.
    ReplayChain chain = {0, true, false};
    if (!ReplayLandsInPlay(moves, chain)) {
        if (Checkpoints.size() == size_t(moves / CheckpointInterval)) {
            Checkpoints.pop_back();
            Replayed.resize(Checkpoints.size() * CheckpointInterval);
        }
        return;
    }
    Restore(InPlay);
}

void UseCheckpoints(bool on)
{
    Enabled = on;
    DropCheckpoints();
}

void DropCheckpoints()
{
    HaveStart = false;
    Checkpoints.clear();
    Replayed.clear();
}
