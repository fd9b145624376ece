// Kaitel.ini: everything the game remembers between runs.
#pragma once

#include <string>

void LoadSettings();
void SaveSettings();
// True when a file exists at the path.
bool FileExists(const std::string& path);
