/*
 * Holds the shared options and settles the Bar Option ticks from the bar switches, which must be
 * set first.
 */
#include "engine/options.h"

OptionRecord Options;

bool BarOptionGreyed(const OptionRecord& options)
{
    return options.ToolBar && options.ScoreBar;
}

void FollowBarOptionRule(OptionRecord& options, bool shiftWanted, bool clearTicks)
{
    if (BarOptionGreyed(options)) {
        if (clearTicks) {
            options.BarAuto = false;
            options.BarShift = false;
        }
        // With both bars on shiftWanted is ignored; without clearTicks the old ticks stay.
        return;
    }
    options.BarAuto = !shiftWanted;
    options.BarShift = shiftWanted;
}
