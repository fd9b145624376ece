// A move: removing the marked group, scoring it, letting the tiles fall,
// closing empty columns, and the end-of-sheet test.
#pragma once

#include <cstdint>

#include "engine/happenings.h"

struct MoveEntry;

// px, py relative to the board's origin. A finished sheet is ended in the
// same step (EndOfSheet).
Happenings BoardClick(int32_t px, int32_t py);
void BoardClick(int32_t px, int32_t py, Happenings& happened);
Happenings RemoveGroup(int32_t x, int32_t y);
void RemoveGroup(int32_t x, int32_t y, Happenings& happened);
// The disappear frames of the clicked group are over: the group goes, as
// the click that started them asked.
Happenings FinishDisappearing();
// A disappear animation cut short (the window lost the focus, a dialog
// opened): its group stays marked until the player clicks again.
void DropDisappearing();
// Makes a stored move again, silently as a replay: marks the group at the
// move's cell and removes it. A stored move always names a group of two or
// more of its own sheet; one off the sheet, on an empty cell or on a lone
// tile is left unmade (its mark taken back) and false is returned.
bool ReplayStoredMove(const MoveEntry& move);
// 1 when no group of two remains.
int IsGameOver();
