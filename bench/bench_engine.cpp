// Timings of the rules alone: the engine linked with the quiet stand-in of
// its outward calls, so nothing is drawn and no toolkit is loaded.
//
//   kaitel_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include "bench/bench_moves.h"

// The rules alone: what they did is not shown.
void Present(Happenings&&) {}

int main(int argc, char** argv)
{
    ResetGameState();
    Game.CellSize = 4;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
