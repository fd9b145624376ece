// The fixture of every rule test: the game state as at program start, then a
// small sheet. The same tests run with the quiet stand-in (label engine) and
// inside the whole game on the null backend (label null).
#pragma once

#include <gtest/gtest.h>

#include "engine/game_state.h"
#include "platform/test_hooks.h"
#include "tests/support/rule_support.h"
#include "tests/support/sheet_rows.h"

#ifndef KAITEL_WHOLE_GAME
#include "tests/support/quiet_outward.h"
#endif

class RuleTest : public testing::Test {
protected:
    void SetUp() override
    {
        ResetGameState();
#ifndef KAITEL_WHOLE_GAME
        ResetQuietOutward();
#endif
        TickCampaign(false);
        TickScoreOption(false);
        TakeMessageBoxLog();
        Game.CellSize = 4;
    }
    void TearDown() override
    {
        TickCampaign(false);
        TickScoreOption(false);
    }
};
