// There is no background music yet.
#include "sound/background_music.h"

std::string MidiPath;

void StartMusic() {}
void StopMusic() {}
void PauseMusic() {}
void ResumeMusic() {}
void RestartMusic() {}
std::string MusicMode() { return std::string(); }
void ToggleMusic() {}
