// The game is silent for now: no event plays a sound.
#include "sound/sound_events.h"

void PlaySoundFile(SoundEvent) {}
