// The sounds of the game's events.
#pragma once

#include <string>

#include "engine/happenings.h"

// The rules name the events (SoundEvent, engine/happenings.h); the
// presenter has them played here.
// Plays the event's sound, asynchronously; silent when the Sound option is off
// or the event has no file.
void PlaySoundFile(SoundEvent event);
constexpr int SoundEventCount = 8;

// The folder the sound files are looked up in first (ends with "/"), and the
// file of each event, indexed by SoundEvent; an empty name plays nothing.
extern std::string SoundFolder;
extern std::string SoundFiles[SoundEventCount];

// Plays a file by name while the Sound option is on: looked up in the folder (used
// as a prefix, so it ends with "/"), then in the data folder's media/. The
// sound dialog's TEST plays from the folder it shows.
void PlaySoundFileIn(const std::string& folder, const std::string& name);

// The Sound command (Ctrl+M): toggles the Sound option. Setting it as the
// settings say also gets the sound player ready when it is on.
void SoundCommand();
void SetSoundSwitch(bool on);
