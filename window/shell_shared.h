// What the shell shares with the other rooms: the program's folder, the one
// file-dialog description and the orderly exit. files/ and dialogs/ include
// this rather than window/shell.h, which is the program's entry and window
// procedure.
#pragma once

#include <string>

#include "engine/outward.h"
#include "platform/platform.h"

// The current directory at start, ending in "/".
extern std::string ProgramDirectory;

// The one open/save dialog description shared by every file command. It
// also carries the tile path: loading the settings leaves the stored Bitmap
// path in its FileName, and ApplyTileBitmap takes the path from there.
extern FileDialogRequest FileDialogRecord;

// Stops the animation, writes Kaitel.ini and the record tables, releases
// the drawing objects and ends the message loop.
void ExitProgram();
