// The benchmarks of the rules on the largest sheet (200 x 160 cells):
// generating it, marking and removing its largest group and a group
// covering all of it, the end-of-sheet test on a sheet without pairs, and
// undo after many moves, and the move history dialog's jumps back to move 0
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

}  // namespace
