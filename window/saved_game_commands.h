// The Open and Save commands: the file dialog, the window made to fit an
// opened sheet, the messages. Reading and writing the file itself is
// files/saved_game.cpp's.
#pragma once

#include <string>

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
