// Timings of the same moves inside the program, run offscreen with the
// window sized to the largest sheet: the times include drawing the changed
// cells into the window's back buffer. Also drawing every cell, saving,
// reading and opening a saved game of the full sheet, refusing a huge one,
// and a step of the keyboard cursor.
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
#include "window/presenter.h"
#include "window/tile_bitmap.h"

void Present(Happenings&& happened)
{
    ShowHappenings(happened);
}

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
        ReadLoadedSheet();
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
        if (OpenSavedGame(FullSheetSavePath()) != OpenedGame::Opened) {
            state.SkipWithError("the file was not opened");
            break;
        }
        ShowHappenings(StartGame(1));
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
        // As the Open command goes on from the refusal: a new game.
        if (OpenGameFile() == OpenedGame::NewGame)
            ShowHappenings(StartGameInsteadOfOpened());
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

BENCHMARK(BM_DrawAllCells)->Arg(0)->Unit(benchmark::kMicrosecond);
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
    BenchArgc = argc;
    BenchArgv = argv;
    return RunPlatformProgram(argc, argv, RunBenchmarks);
}
