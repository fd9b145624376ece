// The game number dialog does not exist yet: recent numbers are not listed,
// and the special numbers are only kept, so that they survive a restart.
#include "dialogs/game_number_dialog.h"

namespace {
std::vector<std::string> SpecialNumbers;
}

void CreateGameNumberDialog() {}
void OpenGameNumberDialog() {}
void AddRecentNumber(const std::string&) {}

void AppendSpecialNumber(const std::string& entry)
{
    SpecialNumbers.push_back(entry);
}

const std::vector<std::string>& SpecialNumberEntries()
{
    return SpecialNumbers;
}
