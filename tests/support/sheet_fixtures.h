// Small hand-made sheets for the tests, and the cells a drawing log shows.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/platform.h"
#include "platform/test_hooks.h"

using Cell = std::pair<int, int>;

// A sheet from its rows, top row first: a hexadecimal digit per cell (the
// kind, or the Michi mask), '.' for an empty cell. The counters, the group,
// the moves, the score and the end flag start afresh.
void SetSheet(uint8_t tileSet, const std::vector<std::string>& rows);

// The board cells that a log of copies shows were drawn from the TileBitmap.
std::set<Cell> DrawnCells(const std::vector<SurfaceCopyRecord>& log);
