// Small hand-made sheets, written as rows of text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A sheet from its rows, top row first: a hexadecimal digit per cell (the
// kind, or the Michi mask), '.' for an empty cell. The counters, the group,
// the moves, the score and the end flag start afresh.
void SetSheet(uint8_t tileSet, const std::vector<std::string>& rows);

// The sheet as rows in the same writing (marks left out).
std::vector<std::string> SheetAsRows();
