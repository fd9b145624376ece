// The record dialogs of normal play and of campaigns, which show the record
// tables (files/record_tables.h), the record checks that ask the player's
// name, and the name entry.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/platform.h"

// Each is made the first time it is opened and then lives, hidden except
// while shown, until exit; 0 until then.
extern DialogId RecordDialog;
extern DialogId CampaignRecordDialog;

// Hides both record dialogs (any pointer movement over the board).
void HideRecordDialogs();
// The High Score command: the dialog of the current mode, in the view it
// was left in.
void ShowRecords();
// The tables the program holds may have changed (a new Matrix was read):
// a record dialog that exists shows them.
void ShowRecordTables();
// Asks the player's name with the name dialog 152 (high score) or 154
// (rest): at most 14 bytes as the original counted them, never a split
// character, "No Name" when the field is left empty.
std::string AskRecordName(int nameDialog);

// Ranks a finished sheet of normal play, its final score and rest, in the
// tables of its Matrix; a record asks the name once and shows the record
// dialog. The tables are written when the Matrix changes or at exit.
void CheckRecords(double score, int32_t rest);
// Ranks the averages of a finished campaign; a record asks the name, is
// written at once and shows the campaign record dialog.
void CheckCampaignRecords(double averageScore, double averageRest);

// The titles of the two views, "High Score Record - Matrix 16x12(5)" and
// "Rest Record       - Matrix 16x12(5)" (or "... - Campaign"): the table's
// key, the Matrix text or "Campaign", starts at character 27 in both.
constexpr size_t TitleMatrixPosition = 27;
