// The game number dialog does not exist yet: recent and special numbers are
// not listed anywhere.
#include "dialogs/game_number_dialog.h"

void CreateGameNumberDialog() {}
void OpenGameNumberDialog() {}
void AddRecentNumber(const std::string&) {}
void AppendSpecialNumber(const std::string&) {}
