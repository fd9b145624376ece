// The settings file in the window: read at start and applied in one step,
// gathered and written at exit. What the file holds is files/settings_file.h.
#pragma once

#include "files/settings_file.h"

// Reads Kaitel.ini (ReadSettings) and applies it (ApplySettings).
void LoadSettings();
// Applies read settings: the bars, the options and their ticks, the
// campaign's figures, the animation, the TileBitmap (or, when it cannot be
// made, an error and the end of the program), the music, the sounds, the
// special numbers, the sizes and the window; last the tile image, which
// starts the first game when it asks for one (ApplyTileBitmap).
void ApplySettings(const Settings& settings);
// The settings as the game stands now, as the exit writes them.
Settings CurrentSettings();
// The exit's one write of Kaitel.ini: the settings sections first
// (WriteSettings of CurrentSettings), and the record tables still to be
// written (RecordTablesToWrite) at the end, in one rewrite. When it cannot
// be made, the temporary-file error is shown and the file stays as it was.
void SaveSettings();
// A chosen file or folder name that no line of Kaitel.ini can hold (one
// with a line end in it) is refused: after the Message sound an error box
// says so, and the result is true; the choice is then dropped. False, and
// nothing shown, for any other name.
bool RefuseNameWithLineEnd(const std::string& name);
