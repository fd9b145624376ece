// The ten-place record tables of high scores and lowest rests, one pair per
// Matrix and one for campaigns: values read from and written to sections of
// Kaitel.ini, ranked by pure functions. The record dialogs
// (dialogs/record_dialogs.h) only show them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "files/text_helpers.h"

// One record as the file holds it: the name (at most 14 bytes as the
// original counted them, see Cp932Width; no trailing blanks), the date with
// its parentheses, and the value as the table shows it ("75", "2.40").
struct RecordRow {
    std::string Name;
    std::string Date;
    std::string Value;
    bool operator==(const RecordRow&) const = default;
};

constexpr size_t RecordTablePlaces = 10;

// The key of the campaigns' pair, where a sheet's pair has its Matrix.
inline const char* const CampaignMatrix = "Campaign";

// The two tables of one Matrix ("16x12(5)") or of campaigns (CampaignMatrix),
// best first. Matrix is empty while nothing has been read.
struct RecordTables {
    std::string Matrix;
    std::vector<RecordRow> HighScores;
    std::vector<RecordRow> Rests;
    // The place of the record entered last into each table since the pair
    // was read (the list selects it); none yet.
    std::optional<size_t> NewHighScore;
    std::optional<size_t> NewRest;
    // A record has been entered and not yet written.
    bool Dirty = false;
};

// ---------------------------------------------------------------------------
// Pure: the file's sections, the rows of the lists, the ranking.

// The pair of this Matrix (or CampaignMatrix) in the settings text (lines
// ending in LF, as ReadSettingsText gives them): up to ten record lines
// after each section's header, the first line that begins with "[" or is no
// record (the empty line closing the section) ending the table; a missing
// section gives the default table.
RecordTables ReadRecordTables(const std::string& settingsText, const std::string& matrix);
// The pair's two sections as the file holds them, lines ending in LF: each
// header, a line "name (date)=value" per row, an empty line.
std::string RecordSectionsText(const RecordTables& tables);
// True for a line of the file that begins one of the pair's two sections.
bool StartsRecordSection(const RecordTables& tables, const std::string& line);

// A list row has three columns: the name padded to 14 bytes as the original
// counted them, a tab, the date padded to 20, a tab, the value. With names
// of ASCII alone the date starts at byte 15 and the value at byte 36, as in
// the original.
constexpr size_t RecordNameBytes = 14;
constexpr size_t RecordDateBytes = 20;
constexpr size_t RecordDateColumn = 15;
constexpr size_t RecordValueColumn = 36;
std::string RecordRowText(const RecordRow& row);

// Where a new finished sheet's (or campaign's) records go: the new row goes
// before the first row it equals or beats, so that it ranks above older
// equal records, or at the end of a table that has room; none when it
// beats nothing in a full table. The texts are the values as the tables
// show them.
struct NewRecords {
    std::optional<size_t> HighScorePlace;
    std::optional<size_t> RestPlace;
    std::string HighScoreText;
    std::string RestText;
    bool Any() const { return HighScorePlace || RestPlace; }
};
// The rests of sheets are compared as whole numbers.
NewRecords PlaceSheetRecords(const RecordTables& tables, double score, int32_t rest);
// The averages of a campaign, compared as they are.
NewRecords PlaceCampaignAverages(const RecordTables& tables, double averageScore, double averageRest);
// Enters the new records with one name (its trailing blanks dropped, as the
// file cannot keep them) and one date; a full table loses its eleventh row.
// Marks the pair Dirty when anything was entered.
void EnterNewRecords(RecordTables& tables, const NewRecords& records, const std::string& name,
                     const std::string& date);

// A typed name as its record line can hold it and read it back: control
// characters become blanks, a leading "[" (which would end the table) gets a
// blank before it, and it is cut to 14 bytes as the original counted them,
// never splitting a character.
std::string RecordNameForFile(const std::string& typed);

// ---------------------------------------------------------------------------
// The pairs the program holds, and the file.

// The pair of the sheets of the Matrix in play, and the campaigns' pair.
extern RecordTables SheetRecords;
extern RecordTables CampaignRecords;
// The campaigns' pair while Campaign is ticked, else the sheets'.
RecordTables& RecordTablesOfCurrentMode();

// Reads the pair of the current Matrix (or of campaigns) from Kaitel.ini,
// unless it is already held; a pair it replaces is written first.
void LoadRecordTables();
// Writes every pair that is Dirty.
void SaveRecordTables();

// The pairs that are Dirty, as a rewrite of Kaitel.ini carries them: their
// sections (lines ending in LF), which go to the end of the file, and the
// old lines they replace (a line for which StartsWrittenSection is true
// begins a stretch left out). Exit writes them in the settings' own
// rewrite, so that the file never holds the new settings with the old
// records. No Tables when nothing waits.
struct PendingRecordTables {
    std::string Sections;
    std::vector<RecordTables*> Tables;
    bool StartsWrittenSection(const std::string& line) const;
};
PendingRecordTables RecordTablesToWrite();
// Marks the pairs that have been written clean.
void RecordTablesWritten(const PendingRecordTables& tables);

// The current local date and time as "(yy/mm/dd hh:mm:ss)".
std::string RecordDate();
// The Matrix of the sheet in play: columns, rows and kinds, "16x12(5)".
std::string MatrixText();
