// What files/ expects of the rooms above it, which define these names and
// include this header: the folder the program started in, the one
// file-dialog description every file command shares, the tile image a
// saved game names, and the kind count a sheet read from a file brings.
#pragma once

#include <string>

#include "platform/platform.h"

// The current directory at start, ending in "/" (window/shell.cpp).
extern std::string ProgramDirectory;

// The one open/save dialog description shared by every file command
// (window/shell.cpp). It also carries the tile path: loading the settings
// leaves the stored Bitmap path in its FileName, and ApplyTileBitmap takes
// the path from there.
extern FileDialogRequest FileDialogRecord;

// The player's tile image, empty for the built-in one; a saved game names it
// (window/tile_bitmap.cpp).
extern std::string BitmapPath;

// Limits the kind count to MaxKinds, moves the Number tick and redraws the
// score bar's icons; 1 when CellNo changed (dialogs/sheet_size_dialog.cpp).
int SetKindCount(int kinds);
