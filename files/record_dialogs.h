// The record dialogs of normal play and of campaigns, and the name entry.
#pragma once

#include <cstddef>
#include <string>

#include "platform/platform.h"

// Both live from start to exit, hidden except while shown. Their lists are
// the only copy of the record tables in memory; the RecordDialog's title is
// the only record of which Matrix they belong to.
extern DialogId RecordDialog;
extern DialogId CampaignRecordDialog;

// The name the record checks enter: at most 14 bytes, never a split character.
extern std::string RecordName;

void CreateRecordDialogs();
// Hides both record dialogs (any pointer movement over the board).
void HideRecordDialogs();
void ShowRecords();
// Asks the player's name with the name dialog 152 (high score) or 154 (rest)
// and leaves it in RecordName.
void AskRecordName(int nameDialog);

// The titles of the two views, "High Score Record - Matrix 16x12(5)" and
// "Rest Record       - Matrix 16x12(5)" (or "... - Campaign"): the table's
// key, the Matrix text or "Campaign", starts at character 27 in both.
constexpr size_t TitleMatrixPosition = 27;
// Writes the title of the view the dialog shows, for the tables of this key.
void WriteRecordTitle(DialogId dialog, const std::string& key);
