// Marking the group under the pointer: same-kind groups on Plain and
// Animated sheets, networks of meeting connections on Michi sheets.
#pragma once

#include <cstdint>

#include "engine/happenings.h"

Happenings MarkGroup(int32_t x, int32_t y);
void MarkGroup(int32_t x, int32_t y, Happenings& happened);
void FloodSameKind(int32_t x, int32_t y, int32_t kind);
void FloodMichi(int32_t x, int32_t y, int32_t mask);
// Whether the board takes pointer movement now: not while a clicked group
// is disappearing (the bars' auto-show waits too).
bool BoardTakesPointer();
// A pointer movement over the board, px, py relative to the board's origin
// (the window has already run the bars' auto-show): a finished sheet offers
// itself again, then the group under the pointer is marked.
Happenings BoardMouseMove(int32_t px, int32_t py);
// Marks the group of the next stored move (hovering over Redo).
Happenings PreviewRedo();
