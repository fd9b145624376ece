// Saved games (.ktl).
#pragma once

#include <string>

#include "engine/outward.h"

// The Open command's file choice and reading: Opened when a saved game was
// read (LoadedGamePath set, the move history emptied, the cell size, tile
// set, menus and window made to fit it; the game is then to start from it),
// NewGame when the chosen file was refused and a new game is to start
// instead, Nothing when nothing was chosen or the file could not be read.
enum class OpenedGame { Nothing, Opened, NewGame };
OpenedGame OpenGameFile();
// The same for a file already chosen.
OpenedGame OpenSavedGame(const std::string& path);
// The Save command: the file dialog, the file, "Save終了".
void SaveGame();
// ReadLoadedSheet, which the rules call, is declared in engine/outward.h.

enum class SaveResult {
    Saved,
    NotCreated,  // the file could not be created: nothing was written
    Failed,      // writing, flushing or replacing failed, or the tile path holds a line end: the old file stands
};
// Writes the game at this path (the extension as given) in one step
// (ReplaceFile). A file that is read-only, or in a folder where nothing can
// be created, counts as not created.
SaveResult WriteSavedGame(const std::string& path);
