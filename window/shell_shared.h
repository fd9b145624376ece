// What the shell shares with the rest of window/: the program's folder and
// the one file-dialog description (both declared in files/files_outward.h,
// the room below that reads them) and the orderly exit. Window files include
// this rather than window/shell.h, which is the program's entry and window
// procedure.
#pragma once

#include "files/files_outward.h"

// Stops the animation, writes Kaitel.ini and the record tables, releases
// the drawing objects and ends the message loop.
void ExitProgram();
