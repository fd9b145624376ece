// What the rule tests need around the engine, the same whether the engine
// runs with the quiet stand-in (label engine) or inside the whole game on
// the null backend (label null). Message boxes are answered and looked at
// through the test hooks of platform/test_hooks.h in both.
#pragma once

// Switches the Campaign and Score Option options (the ones the rules read)
// on or off, with their ticks where there is a menu.
void TickCampaign(bool on);
void TickScoreOption(bool on);
