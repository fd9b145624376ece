// The move history dialog: jump to any stored move in one step, back by
// regenerating the sheet and replaying, forward by redoing stored moves. The
// rules live here; the window (window/move_dialog_window.cpp) reports what
// the player does in it to the Dialog functions below.
#pragma once

#include <cstdint>
#include <string>

#include "engine/happenings.h"

// Opening the dialog (a click into the move counter, a right click on the
// toolbar): a disappear animation cut short leaves its group marked.
Happenings OpenMoveDialog();

// The requests of the dialog's scroll bar.
enum class MoveBarRequest { LineLeft, LineRight, PageLeft, PageRight, ThumbReleased, Other };

// What the dialog shows: its bar over 0..Last standing at Position, and its
// text line.
struct MoveBarView {
    int32_t Last;
    int32_t Position;
    std::string Text;
};
// The dialog's window has been made: the bar runs over the stored moves and
// stands at the current one.
MoveBarView MoveDialogInit();
// A request of the bar standing at position, with the thumb's position for
// ThumbReleased.
MoveBarView MoveDialogScroll(MoveBarRequest request, int32_t position, int32_t thumb);

// The text line for the sheet at move movePos with the bar at target.
std::string MoveDialogText(int32_t movePos, int32_t target);
// The bar's position after a request from position, limited to
// 0..MoveCount.
int32_t MoveDialogScrollTarget(MoveBarRequest request, int32_t position, int32_t thumb);
// The sheet to move target: back by UndoMove's regeneration and replay,
// forward by redoing the stored moves, one Click sound either way; nothing
// at all when target is the current move.
Happenings GoToMove(int32_t target);
