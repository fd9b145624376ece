// Small hand-made sheets for the tests, and the cells a drawing log shows.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/platform.h"
#include "platform/test_hooks.h"
#include "tests/support/sheet_rows.h"

using Cell = std::pair<int, int>;

// The board cells that a log of copies shows were drawn from the TileBitmap.
std::set<Cell> DrawnCells(const std::vector<SurfaceCopyRecord>& log);
