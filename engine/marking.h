// Marking the group under the pointer: same-kind groups on Plain and
// Animated sheets, networks of meeting connections on Michi sheets.
#pragma once

#include <cstdint>

void MarkGroup(int32_t x, int32_t y);
void FloodSameKind(int32_t x, int32_t y, int32_t kind);
void FloodMichi(int32_t x, int32_t y, int32_t mask);
// px, py relative to the board's origin; keys the key-state flags.
void BoardMouseMove(int32_t px, int32_t py, unsigned keys);
void PreviewRedo();
