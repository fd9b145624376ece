// What the rule tests need around the engine, the same whether the engine
// runs with the quiet stand-in (label engine) or inside the whole game on
// the null backend (label null). Message boxes are answered and looked at
// through the test hooks of platform/test_hooks.h in both.
#pragma once

// Ticks or unticks the Campaign and Score Option items (the options the
// rules read).
void TickCampaign(bool on);
void TickScoreOption(bool on);
