// The program's entry, its main window procedure, the command table and the
// orderly exit.
#pragma once

#include <string>

#include "engine/outward.h"
#include "platform/platform.h"

// The current directory at start, ending in "/".
extern std::string ProgramDirectory;

// The one open/save dialog description shared by every file command.
extern FileDialogRequest FileDialogRecord;

// Start-up up to the shown main window; false when the program is to end at
// once (another instance was raised).
bool StartProgram();
// StartProgram, then the message loop.
int GameMain();
int MainWindowProcedure(const WindowMessage& message);
void ExitProgram();
// After every command: grey Bar Option while both bars are on, otherwise keep
// exactly one of Auto and Shift ticked.
void MenuFixUp();
// IsCampaignMode and IsScoreOptionOn are declared in engine/outward.h.
