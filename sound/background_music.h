// The background music: a MIDI file played in a loop.
#pragma once

#include <string>

extern std::string MidiPath;

// Plays MidiPath in a loop; when it cannot, says so (after the Message
// sound, unless messageSound is false) and unticks BGM.
void StartMusic(bool messageSound = true);
void StopMusic();
void PauseMusic();
void ResumeMusic();
void RestartMusic();
// The sequencer's answer to "status ... mode" for the music file.
std::string MusicMode();
// The Ctrl+B / File > BGM command.
void ToggleMusic();
