// Choosing a game by its number; recent and special numbers.
#pragma once

#include <string>

void CreateGameNumberDialog();
void OpenGameNumberDialog();
void AddRecentNumber(const std::string& number);
void AppendSpecialNumber(const std::string& entry);
