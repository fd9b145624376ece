// The presenter: the one place where what the rules did (Happenings,
// engine/happenings.h) becomes drawing, the bars, the caption, the sounds
// and the animation timer, in the order it happened. The board's input
// reaches the rules through the steps below, and every other caller of an
// engine operation hands its result to ShowHappenings.
#pragma once

#include <cstdint>

#include "engine/happenings.h"

// Shows every happening in order and empties the list.
void ShowHappenings(Happenings& happened);
void ShowHappenings(Happenings&& happened);

// A pointer movement over the board (px, py relative to its origin, keys
// the key flags): the record dialogs hide, the move dialog closes, the bars'
// auto-show runs, then the rules mark the group under the pointer.
void PointerMoved(int32_t px, int32_t py, unsigned keys);
// A left click on the board, relative to its origin.
void BoardClicked(int32_t px, int32_t py);
