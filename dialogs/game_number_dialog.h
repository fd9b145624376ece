// Choosing a game by its number; recent and special numbers.
#pragma once

#include <string>
#include <vector>

void CreateGameNumberDialog();
void OpenGameNumberDialog();
void AddRecentNumber(const std::string& number);
// The special numbers, each a text as the list holds it, in list order.
void AppendSpecialNumber(const std::string& entry);
const std::vector<std::string>& SpecialNumberEntries();
