// The options record's own rule: the Bar Option, which means nothing while
// both bars are on and otherwise ticks exactly one of Auto and Shift.
#include <gtest/gtest.h>

#include "engine/options.h"

namespace {

// The Before ticks and the two flags go in; Greyed and the After ticks are what must come out.
struct BarOptionCase {
    const char* Name;
    bool ToolBar, ScoreBar;
    bool AutoBefore, ShiftBefore;
    bool ShiftWanted, ClearTicks;
    bool Greyed, AutoAfter, ShiftAfter;
};

TEST(OptionRecord, BarOptionRule)
{
    // With both bars on the option is greyed, ShiftWanted is ignored and ClearTicks alone decides
    // whether the old ticks go. With either bar off ShiftWanted alone decides: Shift takes its
    // value and Auto the opposite, whatever was ticked before or asked by ClearTicks.
    const BarOptionCase cases[] = {
        {"both bars on, ticks cleared", true, true, true, false, false, true, true, false, false},
        {"both bars on, ticks kept", true, true, false, true, false, false, true, false, true},
        {"both bars on, Shift wanted changes nothing", true, true, true, false, true, false, true, true, false},
        {"tool bar off, Auto", false, true, false, false, false, false, false, true, false},
        {"tool bar off, Shift", false, true, true, false, true, false, false, false, true},
        {"score bar off, Shift though ticks are cleared", true, false, true, true, true, true, false, false, true},
        {"both bars off, Auto", false, false, false, true, false, true, false, true, false},
    };
    for (const BarOptionCase& c : cases) {
        OptionRecord options;
        options.ToolBar = c.ToolBar;
        options.ScoreBar = c.ScoreBar;
        options.BarAuto = c.AutoBefore;
        options.BarShift = c.ShiftBefore;
        // Sound and Kinds have no part in the rule; they are given known values so that a stray
        // write to them shows in the last check.
        options.Sound = true;
        options.Kinds = 4;
        FollowBarOptionRule(options, c.ShiftWanted, c.ClearTicks);
        EXPECT_EQ(BarOptionGreyed(options), c.Greyed) << c.Name;
        EXPECT_EQ(options.BarAuto, c.AutoAfter) << c.Name;
        EXPECT_EQ(options.BarShift, c.ShiftAfter) << c.Name;
        // Nothing but the Bar Option changes.
        EXPECT_TRUE(options.ToolBar == c.ToolBar && options.ScoreBar == c.ScoreBar && options.Sound &&
                    options.Kinds == 4)
            << c.Name;
    }
}

}  // namespace
