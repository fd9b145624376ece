// The sounds of the game's events.
#pragma once

#include <string>

enum class SoundEvent { Start, Click, HighScore, Score, CampaignClear, Message, Select, Disappear };
constexpr int SoundEventCount = 8;

// The folder the sound files are looked up in first (ends with "/"), and the
// file of each event, indexed by SoundEvent; an empty name plays nothing.
extern std::string SoundFolder;
extern std::string SoundFiles[SoundEventCount];

void PlaySoundFile(SoundEvent event);
