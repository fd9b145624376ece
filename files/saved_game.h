// Saved games (.ktl): reading and writing them, and the preparation of the
// shared file dialog. The Open and Save commands are window/saved_game_commands.
#pragma once

#include <string>

#include "engine/outward.h"

// Sets the file dialog's filter, and its folder and name from the current
// file when that is set and exists, else ProgramDirectory and no name.
void PrepareFileDialog(const std::string& currentFile, const std::string& filterName,
                       const std::string& filterPattern);
// Reads a chosen saved game (Open); nothing of the game changes. Read and
// Refused keep what was read as the opened sheet, from which Undo, Again and
// the retry prompt start again; a refused one is not restarted from.
// Unreadable (cannot be opened, or ends within its first three lines) keeps
// nothing.
enum class SavedGameRead { Read, Unreadable, Refused };
SavedGameRead ReadOpenedGame(const std::string& path);
// What the window fits itself to: the tile image, cell size and sheet size
// of the opened sheet, and its largest cell value.
struct OpenedSheetHead {
    std::string BitmapLine;
    int CellSize;
    int Width, Height;
    int Largest;
};
// Takes the sheet just read into the game (LoadedGamePath set; the cells,
// counters, kind count and score) for the game about to start, which takes
// it through ReadLoadedSheet without reading the file again.
OpenedSheetHead TakeOpenedGame(const std::string& path);
// The game about to start is a new one after all: it does not take the
// opened sheet.
void ForgetWaitingSheet();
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
