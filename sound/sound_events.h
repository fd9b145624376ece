// The sounds of the game's events.
#pragma once

enum class SoundEvent { Start, Click, HighScore, Score, CampaignClear, Message, Select, Disappear };

void PlaySoundFile(SoundEvent event);
