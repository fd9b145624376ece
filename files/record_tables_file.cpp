// The record tables the program holds, one pair of the Matrix in play and
// the campaigns' pair, read from Kaitel.ini when the sheet's Matrix (or the
// mode) changes and written back when they were changed.
#include <ctime>

#include "engine/game_state.h"
#include "engine/options.h"
#include "engine/outward.h"
#include "files/record_tables.h"
#include "files/settings_file.h"
#include "files/text_helpers.h"

RecordTables SheetRecords;
RecordTables CampaignRecords;

RecordTables& RecordTablesOfCurrentMode()
{
    return Options.Campaign ? CampaignRecords : SheetRecords;
}

std::string MatrixText()
{
    return FormatText("%dx%d(%d)", static_cast<int>(Game.SheetSizeX), static_cast<int>(Game.SheetSizeY),
                      static_cast<int>(Game.CellNo));
}

std::string RecordDate()
{
    const std::time_t now = std::time(nullptr);
    const std::tm* local = std::localtime(&now);
    char text[32];
    if (!local || std::strftime(text, sizeof text, "(%y/%m/%d %H:%M:%S)", local) == 0)
        return "(96/03/20 00:00:00)";
    return text;
}

void LoadRecordTables()
{
    RecordTables& tables = RecordTablesOfCurrentMode();
    const std::string matrix = &tables == &CampaignRecords ? std::string(CampaignMatrix) : MatrixText();
    if (tables.Matrix == matrix)
        return;
    // The pair still held belongs to the Matrix it was read for.
    if (!tables.HighScores.empty())
        SaveRecordTables();
    std::string text;
    ReadSettingsText(text);
    tables = ReadRecordTables(text, matrix);
}

bool PendingRecordTables::StartsWrittenSection(const std::string& line) const
{
    for (const RecordTables* tables : Tables)
        if (StartsRecordSection(*tables, line))
            return true;
    return false;
}

PendingRecordTables RecordTablesToWrite()
{
    PendingRecordTables pending;
    for (RecordTables* tables : {&SheetRecords, &CampaignRecords})
        if (tables->Dirty && !tables->Matrix.empty()) {
            // The sections written now leave their old places and move to the end.
            pending.Sections += RecordSectionsText(*tables);
            pending.Tables.push_back(tables);
        }
    return pending;
}

void RecordTablesWritten(const PendingRecordTables& tables)
{
    for (RecordTables* written : tables.Tables)
        written->Dirty = false;
}

void SaveRecordTables()
{
    const PendingRecordTables tables = RecordTablesToWrite();
    if (tables.Tables.empty())
        return;
    // Without any settings file yet the records make a new one; an existing
    // file that cannot be read is left alone, and the pairs stay Dirty for
    // the next try.
    const bool noFileYet = !SettingsFileExists();
    const SettingsRewrite result = RewriteSettingsFile(
        std::string(), [&tables](const std::string& line) { return tables.StartsWrittenSection(line); },
        tables.Sections, noFileYet);
    if (result == SettingsRewrite::Done || (result == SettingsRewrite::NoOldFile && noFileYet))
        RecordTablesWritten(tables);
}
