// The ten-place record tables of high scores and lowest rests, one pair per
// Matrix and one for campaigns, stored as sections of Kaitel.ini and held
// while the program runs in the lists of the record dialogs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "files/text_helpers.h"
#include "platform/platform.h"

// One flag per record dialog: set when a record has been entered into its
// lists, cleared once its tables are written. A record of normal play thus
// waits for its own writing even while a campaign's tables are written.
extern int32_t RecordDialogDirty;
extern int32_t CampaignRecordDialogDirty;

// Loads the record tables of the current Matrix (or of campaigns) into the
// record dialog of the current mode, unless it already holds them.
void LoadRecordTables();
// Ranks a finished sheet of normal play, its final score and rest; a record
// asks the name and shows the record dialog.
void CheckRecords(double score, int32_t rest);
// Ranks the averages of a finished campaign and writes the campaign tables
// at once.
void CheckCampaignRecords(double averageScore, double averageRest);
// Writes the tables of every record dialog whose flag is set.
void SaveRecordTables();

// The tables whose flag is set, as a rewrite of Kaitel.ini carries them:
// their sections (lines ending in LF), which go to the end of the file, and
// the old lines they replace (a line for which StartsWrittenSection is true
// begins a stretch left out). Exit writes them in the settings' own
// rewrite, so that the file never holds the new settings with the old
// records. No Dialogs when nothing waits.
struct PendingRecordTables {
    std::string Sections;
    std::function<bool(const std::string&)> StartsWrittenSection;
    std::vector<DialogId> Dialogs;
};
PendingRecordTables RecordTablesToWrite();
// Clears the flags of tables that have been written.
void RecordTablesWritten(const PendingRecordTables& tables);

// The current local date and time as "(yy/mm/dd hh:mm:ss)".
std::string RecordDate();
// The Matrix of the sheet in play: columns, rows and kinds, "16x12(5)".
std::string MatrixText();

// A list row has three columns: the name (at most 14 bytes as the original
// counted them, see Cp932Width) padded to that width, a tab, the date padded
// to 20, a tab, the value. With names of ASCII alone the date starts at byte
// 15 and the value at byte 36, as in the original. Ranking and writing read
// the fields between the tabs.
constexpr size_t RecordNameBytes = 14;
constexpr size_t RecordDateBytes = 20;
// Where the date and the value stand in a row of an ASCII name.
constexpr size_t RecordDateColumn = 15;
constexpr size_t RecordValueColumn = 36;
