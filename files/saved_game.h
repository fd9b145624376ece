// Saved games (.ktl) and the preparation of the shared file dialog.
#pragma once

#include <string>

#include "engine/outward.h"

// Sets the file dialog's filter, and its folder and name from the current
// file when that is set and exists, else ProgramDirectory and no name.
void PrepareFileDialog(const std::string& currentFile, const std::string& filterName,
                       const std::string& filterPattern);
// True when a file was chosen; LoadedGamePath is then set.
bool OpenGameFile();
void SaveGame();
// LoadGame, which the rules call, is declared in engine/outward.h.
