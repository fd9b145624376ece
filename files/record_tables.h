// The ten-place record tables of high scores and lowest rests, one pair per
// Matrix and one for campaigns, stored as sections of Kaitel.ini and held
// while the program runs in the lists of the record dialogs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/outward.h"

// One flag per record dialog: set when a record has been entered into its
// lists, cleared once its tables are written. A record of normal play thus
// waits for its own writing even while a campaign's tables are written.
extern int32_t RecordDialogDirty;
extern int32_t CampaignRecordDialogDirty;

// LoadRecordTables, CheckRecords and CheckCampaignRecords, which the rules
// call, are declared in engine/outward.h.
// Writes the tables of every record dialog whose flag is set.
void SaveRecordTables();

// The current local date and time as "(yy/mm/dd hh:mm:ss)".
std::string RecordDate();
// The Matrix of the sheet in play: columns, rows and kinds, "16x12(5)".
std::string MatrixText();

// A list row has fixed byte columns: the name (at most 14 bytes) padded to
// 14, a tab, the date padded to 20 from byte 15, a tab, the value from byte
// 36. Ranking and writing read the fields there.
constexpr size_t RecordNameBytes = 14;
constexpr size_t RecordDateColumn = 15;
constexpr size_t RecordDateBytes = 20;
constexpr size_t RecordValueColumn = 36;

// printf-style formatting into a text of any length.
std::string FormatText(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Cuts a text to at most the given number of bytes without splitting a
// UTF-8 character.
std::string CutToBytes(const std::string& text, size_t bytes);
