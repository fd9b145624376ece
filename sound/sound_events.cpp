// The game is silent for now: the sound choices are kept, but no event plays
// a sound.
#include "sound/sound_events.h"

std::string SoundFolder;
std::string SoundFiles[SoundEventCount];

void PlaySoundFile(SoundEvent) {}
