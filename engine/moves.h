// A move: removing the marked group, scoring it, letting the tiles fall,
// closing empty columns, and the end-of-sheet test.
#pragma once

#include <cstdint>

// px, py relative to the board's origin.
void BoardClick(int32_t px, int32_t py);
void RemoveGroup(int32_t x, int32_t y);
// 1 when no group of two remains.
int IsGameOver();
