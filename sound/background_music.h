// The background music: a MIDI file played in a loop.
#pragma once

#include <string>

extern std::string MidiPath;

void StartMusic();
void StopMusic();
void PauseMusic();
void ResumeMusic();
void RestartMusic();
// The sequencer's answer to "status ... mode" for the music file.
std::string MusicMode();
// The Ctrl+B / File > BGM command.
void ToggleMusic();
