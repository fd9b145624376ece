// The move history dialog: jump to any stored move in one step, back by
// regenerating the sheet and replaying, forward by redoing stored moves. The
// rules live here; the window (window/move_dialog_window.cpp) reports what
// the player does in it to the Dialog functions below.
#pragma once

#include <cstdint>
#include <string>

void OpenMoveDialog();
void CloseMoveDialog();

// The requests of the dialog's scroll bar.
enum class MoveBarRequest { LineLeft, LineRight, PageLeft, PageRight, ThumbReleased, Other };

// The dialog's window has been made: the bar runs over the stored moves and
// stands at the current one.
void MoveDialogInit();
// A request of the bar, with the thumb's position for ThumbReleased.
void MoveDialogScroll(MoveBarRequest request, int32_t thumb);
// OK: the dialog closes and the sheet goes to the bar's move.
void MoveDialogOk();

// The text line for the sheet at move movePos with the bar at target.
std::string MoveDialogText(int32_t movePos, int32_t target);
// The bar's position after a request from position, limited to
// 0..MoveCount.
int32_t MoveDialogScrollTarget(MoveBarRequest request, int32_t position, int32_t thumb);
// The sheet to move target: back by UndoMove's regeneration and replay,
// forward by redoing the stored moves, one Click sound either way; nothing
// at all when target is the current move.
void GoToMove(int32_t target);
