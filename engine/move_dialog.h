// The move history dialog: jump to any stored move in one step, back by
// regenerating the sheet and replaying, forward by redoing stored moves.
#pragma once

#include <cstdint>
#include <string>

// The open dialog (0 while it is closed); there is at most one.
extern int MoveDialogWindow;

void OpenMoveDialog();
void CloseMoveDialog();

// The dialog's rules, apart from the dialog itself.
// The text line for the sheet at move movePos with the bar at target.
std::string MoveDialogText(int32_t movePos, int32_t target);
// The bar's position after a scroll request (code, thumb position) from its
// current position, limited to 0..MoveCount.
int32_t MoveDialogScrollTarget(int request, int32_t position, int32_t thumb);
// OK with the bar at target: back by UndoMove's regeneration and replay,
// forward by redoing the stored moves up to target, one Click sound either
// way; nothing at all when target is the current move.
void GoToMove(int32_t target);
