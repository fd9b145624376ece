// The program's entry, its main window procedure, the command table and the
// orderly exit.
#pragma once

#include <string>

#include "engine/outward.h"
#include "platform/platform.h"
#include "window/shell_shared.h"

// ProgramDirectory and FileDialogRecord are declared in files/files_outward.h,
// ExitProgram in window/shell_shared.h.

// Start-up up to the shown main window; false when the program is to end at
// once (another instance was raised).
bool StartProgram();
// StartProgram, then the message loop.
int GameMain();
int MainWindowProcedure(const WindowMessage& message);
// After every command: grey Bar Option while both bars are on, otherwise keep
// exactly one of Auto and Shift ticked.
void MenuFixUp();
