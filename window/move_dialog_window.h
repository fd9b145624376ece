// The window of the move history dialog: template 153 and its procedure,
// which hands the player's requests to the rules of engine/move_dialog.
#pragma once

#include "platform/platform.h"

// The open dialog (0 while it is closed); there is at most one.
extern DialogId MoveDialogWindow;

// Makes and shows the window, unless it is open already; the rules fill its
// bar and text line before it shows.
void OpenMoveDialogWindow();
// Destroys the window if it is open.
void CloseMoveDialogWindow();
