// The sounds of the game's events.
#pragma once

#include <string>

#include "engine/outward.h"

// SoundEvent and PlaySoundFile, which the rules use, are declared in
// engine/outward.h.
constexpr int SoundEventCount = 8;

// The folder the sound files are looked up in first (ends with "/"), and the
// file of each event, indexed by SoundEvent; an empty name plays nothing.
extern std::string SoundFolder;
extern std::string SoundFiles[SoundEventCount];
