// The generator, its seeding, new game numbers and the filling of a sheet.
// A sheet is a pure function of its seed (Tane + CampaignTane), its size,
// CellNo and TileSetType, on every machine.
#pragma once

#include <cstdint>
#include <string>

#include "engine/happenings.h"

// The generator's whole state; 1 before any seeding.
extern uint32_t GeneratorState;

void SeedFromClock();
// 0..32767
int32_t NextRandom();
// 0..n-1 for n in 1..15
int32_t RandomBelow(int32_t n);
void SeedGenerator(int32_t seed);
// again 0: a new game (a new number, or the next campaign stage);
// nonzero: the same game again.
Happenings GenerateSheet(int again);
void GenerateSheet(int again, Happenings& happened);
// Seeds the generator from the sheet in play's seed, Tane + CampaignTane.
void SeedSheetGenerator();
// The caption of the main window: the game's name, Campaign, and the game
// number or the opened file's name.
std::string CaptionText();
