// Timings of the same moves inside the program, run offscreen with the
// window sized to the largest sheet: the times include drawing the changed
// cells into the window's back buffer. Also drawing every cell.
//
//   kaitel_bench_window --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <cstdlib>

#include "bench/bench_moves.h"
#include "platform/platform.h"
#include "tests/support/test_support.h"
#include "window/board_view.h"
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

BENCHMARK(BM_DrawAllCells)->Arg(0)->Unit(benchmark::kMicrosecond);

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
