// The benchmarks of the rules on the largest sheet (200 x 160 cells):
// generating it, marking and removing its largest group and a group
// covering all of it, the end-of-sheet test on a sheet without pairs, and
// undo after many moves, Undo and Redo at moves 10, 1,000 and 6,000 of a
// game of small groups, and the move history dialog's jumps back to move 0
// and forward again. Included by both benchmark programs: kaitel_bench
// runs them on the rules alone, kaitel_bench_window inside the program with
// the drawing they cause.
#pragma once

#include <benchmark/benchmark.h>

#include <cstring>

#include "engine/game_flow.h"
#include "engine/game_state.h"
#include "engine/marking.h"
#include "engine/move_dialog.h"
#include "engine/moves.h"
#include "engine/sheet_generator.h"

// What each benchmark program does with a move's happenings: kaitel_bench
// drops them, kaitel_bench_window shows them as the program does.
void Present(Happenings&& happened);

namespace {

constexpr int Columns = MaxSheetColumns;
constexpr int Rows = MaxSheetRows;

struct CellRef {
    int X, Y, Size;
};

// The largest group of the sheet, found with the engine's own fill: every
// tile is marked once, then all marks are taken off again.
CellRef FindLargestGroup()
{
    const int width = Game.SheetSizeX, height = Game.SheetSizeY;
    CellRef best = {-1, -1, 1};
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y) {
            uint8_t& cell = CellAt(x, y);
            if (cell == 0 || IsMarked(cell))
                continue;
            GroupSize() = 1;
            cell |= MarkFlag;
            if (Game.TileSetType == MichiTiles)
                FloodMichi(x, y, cell & KindMask);
            else
                FloodSameKind(x, y, cell & KindMask);
            if (GroupSize() > best.Size)
                best = {x, y, GroupSize()};
        }
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y)
            CellAt(x, y) &= KindMask;
    GroupSize() = 0;
    Game.MarkBox = {0, 0, 0, 0};
    return best;
}

void UseLargestSheet(uint8_t tileSet)
{
    Game.TileSetType = tileSet;
    Game.CellNo = tileSet == MichiTiles ? 15 : 3;
    Game.SheetSizeX = Columns;
    Game.SheetSizeY = Rows;
    Game.Tane = 20240601;
    Game.CampaignTane = 0;
    Game.HasLoadedGame = false;
    Game.MovePos = 0;
    Game.MoveCount = 0;
    Present(StartGame(1));
}

// One kind everywhere (Plain), or crossings everywhere (Michi).
void UseUniformSheet(uint8_t tileSet)
{
    UseLargestSheet(tileSet);
    std::memset(Game.Cells, tileSet == MichiTiles ? 15 : 1, sizeof Game.Cells);
    for (int32_t& counter : Game.Counts)
        counter = 0;
    KindCount(1) = Columns * Rows;
    Game.MarkBox = {0, 0, 0, 0};
    Happenings drawn;
    drawn.Add(HappeningKind::SheetRenewed);
    Present(std::move(drawn));
}

// A move as a click makes it, without the end-of-sheet handling.
void MakeMove(const CellRef& cell)
{
    Present(MarkGroup(cell.X, cell.Y));
    Game.MoveCount = Game.MovePos + 1;
    Present(RemoveGroup(cell.X, cell.Y));
}

// Plays the largest group each time, at most `moves` moves; returns the
// number made.
int PlayLargestGroups(int moves)
{
    int made = 0;
    while (made < moves) {
        const CellRef cell = FindLargestGroup();
        if (cell.X < 0)
            break;
        MakeMove(cell);
        ++made;
    }
    return made;
}

// Plays the first pair or larger group met in a sweep over the cells, the
// sweep going on from the last move's cell, at most `moves` moves; returns
// the number made. Small groups make long games: some 6,000 moves on the
// largest sheet of five kinds.
int PlaySmallGroups(int moves)
{
    const int width = Game.SheetSizeX, height = Game.SheetSizeY;
    const int cells = width * height;
    int made = 0;
    int cursor = 0;
    while (made < moves) {
        bool moved = false;
        for (int step = 0; step < cells && !moved; ++step) {
            const int at = (cursor + step) % cells;
            const int x = at / height, y = at % height;
            if (CellAt(x, y) == 0)
                continue;
            Present(MarkGroup(x, y));
            if (GroupSize() < 2)
                continue;
            Game.MoveCount = Game.MovePos + 1;
            Present(RemoveGroup(x, y));
            cursor = at;
            moved = true;
        }
        if (!moved)
            break;
        ++made;
    }
    return made;
}

uint8_t TileSetOf(const benchmark::State& state)
{
    return state.range(0) == 0 ? PlainTiles : MichiTiles;
}

void BM_GenerateSheet(benchmark::State& state)
{
    UseLargestSheet(TileSetOf(state));
    for (auto _ : state)
        Present(GenerateSheet(1));
}

void BM_MarkLargestGroup(benchmark::State& state)
{
    UseLargestSheet(TileSetOf(state));
    const CellRef cell = FindLargestGroup();
    state.counters["group"] = cell.Size;
    // Marking it again unmarks and redraws it, then marks and draws it.
    for (auto _ : state)
        Present(MarkGroup(cell.X, cell.Y));
}

void BM_MarkWholeSheet(benchmark::State& state)
{
    UseUniformSheet(TileSetOf(state));
    for (auto _ : state)
        Present(MarkGroup(Columns / 2, Rows / 2));
    state.counters["group"] = GroupSize();
}

void RemoveRepeatedly(benchmark::State& state, const CellRef& cell)
{
    static uint8_t saved[Columns][Rows];
    int32_t savedCounts[6];
    std::memcpy(saved, Game.Cells, sizeof saved);
    std::memcpy(savedCounts, Game.Counts, sizeof savedCounts);
    for (auto _ : state) {
        state.PauseTiming();
        std::memcpy(Game.Cells, saved, sizeof saved);
        std::memcpy(Game.Counts, savedCounts, sizeof savedCounts);
        Game.MarkBox = {0, 0, 0, 0};
        Game.MovePos = 0;
        Game.Score = 0;
        Present(MarkGroup(cell.X, cell.Y));
        state.ResumeTiming();
        Present(RemoveGroup(cell.X, cell.Y));
    }
    state.counters["group"] = cell.Size;
}

void BM_RemoveLargestGroup(benchmark::State& state)
{
    UseLargestSheet(TileSetOf(state));
    RemoveRepeatedly(state, FindLargestGroup());
}

void BM_RemoveWholeSheet(benchmark::State& state)
{
    UseUniformSheet(TileSetOf(state));
    RemoveRepeatedly(state, {Columns / 2, Rows / 2, Columns * Rows});
}

void BM_IsGameOverWithoutPair(benchmark::State& state)
{
    UseLargestSheet(TileSetOf(state));
    // Plain: diagonal stripes of three kinds. Michi: every tile points up
    // and left only, so no two tiles meet.
    for (int x = 0; x < Columns; ++x)
        for (int y = 0; y < Rows; ++y)
            Game.Cells[x][y] = TileSetOf(state) == MichiTiles ? uint8_t(MaskUp | MaskLeft) : uint8_t((x + y) % 3 + 1);
    int over = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(over = IsGameOver());
    if (over != 1)
        state.SkipWithError("the sheet has a pair");
}

void UndoRepeatedly(benchmark::State& state)
{
    for (auto _ : state) {
        Present(UndoMove());
        state.PauseTiming();
        Present(RedoMove());
        state.ResumeTiming();
    }
    state.counters["moves"] = Game.MovePos;
}

void BM_UndoAfter1000Moves(benchmark::State& state)
{
    UseLargestSheet(TileSetOf(state));
    if (PlayLargestGroups(1000) != 1000) {
        state.SkipWithError("the game ended before 1000 moves");
        return;
    }
    UndoRepeatedly(state);
}

void BM_UndoLastMoveOfAFinishedGame(benchmark::State& state)
{
    UseLargestSheet(TileSetOf(state));
    PlayLargestGroups(MoveHistoryCapacity);
    state.counters["rest"] = Rest();
    UndoRepeatedly(state);
}

// Argument 0: Plain, 1: Michi.
// The move history dialog's OK after a game played to its end, always taking
// the largest group: back to move 0, and forward again to the last move.
void BM_MoveDialogBackToZero(benchmark::State& state)
{
    UseLargestSheet(TileSetOf(state));
    const int moves = PlayLargestGroups(MoveHistoryCapacity);
    for (auto _ : state) {
        Present(GoToMove(0));
        state.PauseTiming();
        Present(GoToMove(moves));
        state.ResumeTiming();
    }
    state.counters["moves"] = moves;
    if (Game.MovePos != moves)
        state.SkipWithError("the moves were not redone");
}

void BM_MoveDialogForwardToLast(benchmark::State& state)
{
    UseLargestSheet(TileSetOf(state));
    const int moves = PlayLargestGroups(MoveHistoryCapacity);
    for (auto _ : state) {
        state.PauseTiming();
        Present(GoToMove(0));
        state.ResumeTiming();
        Present(GoToMove(moves));
    }
    state.counters["moves"] = moves;
    if (Game.MovePos != moves)
        state.SkipWithError("the moves were not redone");
}

// Argument 0: Plain (five kinds), 1: Michi; argument 1: the move at which
// Undo or Redo is given. The game is played in small groups to that move
// (Redo: to the move before it, with the move stored), then Undo takes back
// move n and Redo makes it again, the one timed, the other not.
void PlayToMove(benchmark::State& state, int moves)
{
    UseLargestSheet(TileSetOf(state));
    if (TileSetOf(state) == PlainTiles) {
        Game.CellNo = 5;
        Game.MovePos = 0;
        Present(StartGame(1));
    }
    if (PlaySmallGroups(moves) != moves)
        state.SkipWithError("the game ended before its move");
    state.counters["moves"] = moves;
}

void BM_UndoAtMove(benchmark::State& state)
{
    const int moves = int(state.range(1));
    PlayToMove(state, moves);
    for (auto _ : state) {
        Present(UndoMove());
        state.PauseTiming();
        Present(RedoMove());
        state.ResumeTiming();
    }
    if (Game.MovePos != moves)
        state.SkipWithError("the move was not redone");
}

void BM_RedoAtMove(benchmark::State& state)
{
    const int moves = int(state.range(1));
    PlayToMove(state, moves);
    for (auto _ : state) {
        state.PauseTiming();
        Present(UndoMove());
        state.ResumeTiming();
        Present(RedoMove());
    }
    if (Game.MovePos != moves)
        state.SkipWithError("the move was not redone");
}

// The move history dialog's jumps on the long game of small groups: from
// its last move back to move 0 (argument 2 = 0) or from move 0 forward to
// the last move (1), the other jump untimed.
void BM_MoveDialogJumpOnLongGame(benchmark::State& state)
{
    const int moves = int(state.range(1));
    PlayToMove(state, moves);
    const bool forward = state.range(2) == 1;
    for (auto _ : state) {
        if (forward) {
            state.PauseTiming();
            Present(GoToMove(0));
            state.ResumeTiming();
            Present(GoToMove(moves));
        } else {
            Present(GoToMove(0));
            state.PauseTiming();
            Present(GoToMove(moves));
            state.ResumeTiming();
        }
    }
    if (Game.MovePos != moves)
        state.SkipWithError("the moves were not redone");
}

BENCHMARK(BM_GenerateSheet)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MarkLargestGroup)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MarkWholeSheet)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RemoveLargestGroup)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RemoveWholeSheet)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IsGameOverWithoutPair)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UndoAfter1000Moves)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoLastMoveOfAFinishedGame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoveDialogBackToZero)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoveDialogForwardToLast)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoAtMove)->ArgsProduct({{0, 1}, {10, 1000, 6000}})->Unit(benchmark::kMillisecond);
// A fixed count: the untimed half of each round can cost far more than the
// timed one, and the count chosen from the timed half alone would be huge.
BENCHMARK(BM_RedoAtMove)->ArgsProduct({{0, 1}, {10, 1000, 6000}})->Iterations(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoveDialogJumpOnLongGame)
    ->ArgsProduct({{0, 1}, {6000}, {0, 1}})
    ->Iterations(200)
    ->Unit(benchmark::kMillisecond);

}  // namespace
