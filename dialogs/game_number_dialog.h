// Choosing a game by its number; recent and special numbers.
#pragma once

#include <string>
#include <vector>

#include "engine/outward.h"

// AddRecentNumber, which the rules call, is declared in engine/outward.h.

void CreateGameNumberDialog();
void OpenGameNumberDialog();
// The special numbers, each a text as the list holds it, in list order.
void AppendSpecialNumber(const std::string& entry);
const std::vector<std::string>& SpecialNumberEntries();
