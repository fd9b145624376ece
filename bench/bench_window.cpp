// Timings of the same moves inside the program, run offscreen with the
// window sized to the largest sheet: the times include drawing the changed
// cells into the window's back buffer. Also drawing every cell, saving,
// reading and opening a saved game of the full sheet, refusing a huge one,
// a step of the keyboard cursor, and the player's actions through real
// events with the repaint that shows them: hover, click, Undo by the right
// button, Redo, the move history's jumps, a full redraw.
//
//   kaitel_bench_window --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "bench/bench_moves.h"
#include "files/saved_game.h"
#include "platform/platform.h"
#include "platform/test_hooks.h"
#include "tests/support/test_support.h"
#include "window/board_view.h"
#include "window/keyboard_cursor.h"
#include "window/shell_shared.h"
#include "window/tile_bitmap.h"

namespace {

int BenchArgc;
char** BenchArgv;

void BM_DrawAllCells(benchmark::State& state)
{
    UseLargestSheet(TileSetOf(state));
    for (auto _ : state)
        DrawAllCells(TopOffset());
}

std::string FullSheetSavePath()
{
    return ProgramDirectory + "full.ktl";
}

// Writing the file through its temporary file, flushed to the disk.
void BM_SaveGameWriting(benchmark::State& state)
{
    UseLargestSheet(TileSetOf(state));
    for (auto _ : state)
        if (WriteSavedGame(FullSheetSavePath()) != SaveResult::Saved)
            state.SkipWithError("the file was not written");
}

// Reading it back as a restart of the opened game reads it (on a Michi
// sheet the file holds path digits).
void BM_LoadGameReading(benchmark::State& state)
{
    UseLargestSheet(TileSetOf(state));
    if (WriteSavedGame(FullSheetSavePath()) != SaveResult::Saved) {
        state.SkipWithError("the file was not written");
        return;
    }
    Game.HasLoadedGame = true;
    Game.LoadedGamePath = FullSheetSavePath();
    for (auto _ : state) {
        Game.ReplayFlag = 1;
        LoadGame();
    }
    Game.ReplayFlag = 0;
    if (Game.SheetSizeX != Columns || Game.SheetSizeY != Rows)
        state.SkipWithError("the sheet was not read");
    Game.HasLoadedGame = false;
    Game.LoadedGamePath.clear();
}

// The whole Open of that file once it is chosen: reading, the tile set, the
// window and every cell drawn (Plain: a Michi sheet needs the Michi set).
void BM_OpenSavedGame(benchmark::State& state)
{
    UseLargestSheet(TileSetOf(state));
    if (WriteSavedGame(FullSheetSavePath()) != SaveResult::Saved) {
        state.SkipWithError("the file was not written");
        return;
    }
    for (auto _ : state) {
        Game.HasLoadedGame = true;
        Game.LoadedGamePath = FullSheetSavePath();
        Game.MovePos = 0;
        Game.MoveCount = 0;
        StartGame(1);
    }
    if (Game.SheetSizeX != Columns || Game.SheetSizeY != Rows || !Game.HasLoadedGame)
        state.SkipWithError("the sheet was not opened");
    Game.HasLoadedGame = false;
    Game.LoadedGamePath.clear();
}

// The Open of a 2 GB file (nothing written in it), as a player chooses it:
// refused with its message, answered at once, and a new game started.
void BM_OpenRefusedHugeFile(benchmark::State& state)
{
    UseLargestSheet(PlainTiles);
    const std::string path = ProgramDirectory + "huge.ktl";
    std::filesystem::remove(path);
    std::ofstream(path).close();
    std::filesystem::resize_file(path, uintmax_t(2) << 30);
    for (auto _ : state) {
        QueueFileDialogAnswer(path);
        QueueMessageBoxAnswer(AnswerOk);
        if (OpenGameFile())
            StartGame(1);
    }
    if (Game.HasLoadedGame || !TakeMessageBoxLog().size())
        state.SkipWithError("the file was not refused");
    std::filesystem::remove(path);
    UseLargestSheet(PlainTiles);
}

// A step of the keyboard cursor, back and forth across the middle of the
// sheet. Argument 0: inside one group covering the whole sheet, where only the
// two cells are drawn. Argument 1: between the two halves of the sheet, 16000
// tiles of one kind and 16000 of another, so that every step unmarks one
// half and marks the other.
void BM_KeyboardCursorStep(benchmark::State& state)
{
    UseUniformSheet(PlainTiles);
    if (state.range(0) == 1) {
        for (int x = Columns / 2; x < Columns; ++x)
            std::memset(Game.Cells[x], 2, Rows);
        KindCount(1) = KindCount(2) = Columns * Rows / 2;
    }
    DrawAllCells(TopOffset());
    // The pointer leaves the cursor left of the middle; the first arrow
    // shows it there.
    KeyboardCursorFollowPointer((Columns / 2 - 1) * Game.CellSize, Rows / 2 * Game.CellSize);
    KeyboardCursorKey(KeyLeft);
    int key = KeyRight;
    for (auto _ : state) {
        KeyboardCursorKey(key);
        key = key == KeyLeft ? KeyRight : KeyLeft;
    }
    state.counters["group"] = GroupSize();
    KeyboardCursorFollowPointer(-1, -1);
}

// What a player's action costs as the player sees it: the real pointer or
// button event through the window procedure, then the turn of the event loop
// that shows what it drew (the board, the score bar and the move counter).

// A cell outside the largest group, of another group.
CellRef OtherGroup(const CellRef& largest)
{
    MarkGroup(largest.X, largest.Y);
    CellRef other = {-1, -1, 0};
    for (int x = 0; x < Game.SheetSizeX && other.X < 0; ++x)
        for (int y = 0; y < Game.SheetSizeY; ++y)
            if (Game.Cells[x][y] != 0 && !IsMarked(Game.Cells[x][y])) {
                other = {x, y, 0};
                break;
            }
    return other;
}

// The pointer moving back and forth between the largest group and another:
// each movement unmarks one group, marks the other and shows its size.
void BM_HoverBetweenGroups(benchmark::State& state)
{
    UseLargestSheet(TileSetOf(state));
    const CellRef largest = FindLargestGroup();
    const CellRef other = OtherGroup(largest);
    ProcessPendingEvents();
    bool there = false;
    for (auto _ : state) {
        const CellRef& to = there ? largest : other;
        MoveToCell(to.X, to.Y);
        there = !there;
    }
    state.counters["group"] = largest.Size;
}

// A left click removing the largest group, the pointer already over it.
void BM_ClickLargestGroup(benchmark::State& state)
{
    UseLargestSheet(TileSetOf(state));
    const CellRef cell = FindLargestGroup();
    static uint8_t saved[Columns][Rows];
    int32_t savedCounts[6];
    std::memcpy(saved, Game.Cells, sizeof saved);
    std::memcpy(savedCounts, Game.Counts, sizeof savedCounts);
    const int x = CellCentreX(cell.X), y = CellCentreY(cell.Y);
    for (auto _ : state) {
        state.PauseTiming();
        std::memcpy(Game.Cells, saved, sizeof saved);
        std::memcpy(Game.Counts, savedCounts, sizeof savedCounts);
        Game.MarkBox = {0, 0, 0, 0};
        Game.MovePos = Game.MoveCount = 0;
        Game.Score = 0;
        DrawAllCells(TopOffset());
        MoveToCell(cell.X, cell.Y);
        state.ResumeTiming();
        SendMouseButton(x, y, false, true);
        SendMouseButton(x, y, false, false);
        ProcessPendingEvents();
    }
    state.counters["group"] = cell.Size;
    if (Game.MovePos != 1)
        state.SkipWithError("the group was not removed");
}

// Undo by the right button and Redo after the given number of moves (the
// second argument; 0: the last move of a game played to its end).
int PlayTo(benchmark::State& state)
{
    UseLargestSheet(TileSetOf(state));
    const int wanted = int(state.range(1));
    const int made = PlayLargestGroups(wanted == 0 ? MoveHistoryCapacity : wanted);
    if (wanted != 0 && made != wanted)
        state.SkipWithError("the game ended before its moves");
    DrawAllCells(TopOffset());
    ProcessPendingEvents();
    state.counters["moves"] = made;
    return made;
}

void BM_UndoByRightButton(benchmark::State& state)
{
    const int moves = PlayTo(state);
    const int x = CellCentreX(0), y = CellCentreY(0);
    for (auto _ : state) {
        SendMouseButton(x, y, true, true);
        ProcessPendingEvents();
        state.PauseTiming();
        SendMouseButton(x, y, true, false);
        RedoMove();
        ProcessPendingEvents();
        state.ResumeTiming();
    }
    if (Game.MovePos != moves)
        state.SkipWithError("the move was not taken back and redone");
}

void BM_Redo(benchmark::State& state)
{
    const int moves = PlayTo(state);
    for (auto _ : state) {
        state.PauseTiming();
        UndoMove();
        ProcessPendingEvents();
        state.ResumeTiming();
        RedoMove();
        ProcessPendingEvents();
    }
    if (Game.MovePos != moves)
        state.SkipWithError("the move was not redone");
}

// The move history's jumps, shown: back to move 0 and forward to the last.
void BM_MoveDialogJumpShown(benchmark::State& state)
{
    const int moves = PlayTo(state);
    const bool forward = state.range(2) == 1;
    for (auto _ : state) {
        state.PauseTiming();
        GoToMove(forward ? 0 : moves);
        ProcessPendingEvents();
        state.ResumeTiming();
        GoToMove(forward ? moves : 0);
        ProcessPendingEvents();
    }
}

// A full redraw, shown.
void BM_DrawAllCellsShown(benchmark::State& state)
{
    UseLargestSheet(TileSetOf(state));
    for (auto _ : state) {
        DrawAllCells(TopOffset());
        ProcessPendingEvents();
    }
}

BENCHMARK(BM_DrawAllCells)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawAllCellsShown)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HoverBetweenGroups)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ClickLargestGroup)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
// Arguments: tile set (0 Plain, 1 Michi), moves made (0: a whole game).
BENCHMARK(BM_UndoByRightButton)->Args({0, 1000})->Args({1, 1000})->Args({1, 2000})->Args({0, 0})->Args({1, 0})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Redo)->Args({0, 1000})->Args({1, 1000})->Args({1, 2000})->Args({0, 0})->Args({1, 0})
    ->Unit(benchmark::kMicrosecond);
// The third argument: 0 back to move 0, 1 forward to the last move.
BENCHMARK(BM_MoveDialogJumpShown)->Args({0, 0, 0})->Args({0, 0, 1})->Args({1, 0, 0})->Args({1, 0, 1})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveGameWriting)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadGameReading)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenSavedGame)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenRefusedHugeFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeyboardCursorStep)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

int RunBenchmarks()
{
    StartProgramForTest();
    // The largest sheet, with the window sized to it.
    SetCellSize(4);
    SetSheetSize(Columns, Rows);
    ProcessPendingEvents();
    benchmark::Initialize(&BenchArgc, BenchArgv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    BenchArgc = argc;
    BenchArgv = argv;
    return RunPlatformProgram(argc, argv, RunBenchmarks);
}
