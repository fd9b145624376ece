// The record tables: ten places of high scores and ten of lowest rests for
// every Matrix, and a pair for campaigns. While the program runs the lists
// of the record dialogs are the only copy; the file holds one section per
// table, a header, up to ten lines "name (date)=value" and an empty line.
#include "files/record_tables.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "engine/game_state.h"
#include "files/record_dialogs.h"
#include "files/settings_file.h"
#include "files/text_helpers.h"
#include "platform/platform.h"
#include "resources/resources.h"
#include "sound/sound_events.h"
#include "window/shell_shared.h"

int32_t RecordDialogDirty = 0;
int32_t CampaignRecordDialogDirty = 0;

namespace {

constexpr int TablePlaces = 10;

struct DefaultRecord {
    const char* Name;
    int HighScore;
    int Rest;
};

// What a table holds until its section exists in the file.
const DefaultRecord DefaultRecords[TablePlaces] = {
    {"AAA", 100, 5}, {"BBB", 90, 5}, {"CCC", 80, 10}, {"DDD", 80, 10}, {"EEE", 70, 15},
    {"FFF", 70, 15}, {"GGG", 60, 20}, {"HHH", 60, 20}, {"III", 50, 30}, {"JJJ", 50, 30},
};
const char* const DefaultDate = "(96/03/20 00:00:00)";

const char* const CampaignScoreHeader = "[CampaignScore]";
const char* const CampaignClearHeader = "[CampaignClear]";

DialogId DialogOfCurrentMode()
{
    return IsCampaignMode() ? CampaignRecordDialog : RecordDialog;
}

int32_t& DirtyFlagOf(DialogId dialog)
{
    return dialog == CampaignRecordDialog ? CampaignRecordDialogDirty : RecordDialogDirty;
}

// The Matrix the RecordDialog's lists belong to, read from its title; empty
// while it holds no tables.
std::string MatrixOfRecordDialog()
{
    const std::string title = DialogItemText(RecordDialog, RecordTitleItem);
    if (title.size() <= TitleMatrixPosition)
        return std::string();
    return title.substr(TitleMatrixPosition);
}

bool CampaignDialogHoldsTables()
{
    return DialogItemText(CampaignRecordDialog, RecordTitleItem).find("Campaign") != std::string::npos;
}

// The name and the date are padded to their widths as the original counted
// them, so that the columns line up with half-width kana and kanji alike.
std::string RecordRow(const std::string& name, const std::string& date, const std::string& value)
{
    return PadToCp932Width(name, RecordNameBytes) + "\t" + PadToCp932Width(date, RecordDateBytes) + "\t" + value;
}

// The three fields of a row: the name and the date without their padding,
// and the value. Neither name nor date ever holds a tab.
struct RowFields {
    std::string Name;
    std::string Date;
    std::string Value;
};

std::string WithoutTrailingBlanks(std::string text)
{
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

RowFields FieldsOfRow(const std::string& row)
{
    RowFields fields;
    const size_t first = row.find('\t');
    if (first == std::string::npos) {
        fields.Name = WithoutTrailingBlanks(row);
        return fields;
    }
    fields.Name = WithoutTrailingBlanks(row.substr(0, first));
    const size_t second = row.find('\t', first + 1);
    if (second == std::string::npos) {
        fields.Date = WithoutTrailingBlanks(row.substr(first + 1));
        return fields;
    }
    fields.Date = WithoutTrailingBlanks(row.substr(first + 1, second - first - 1));
    fields.Value = row.substr(second + 1);
    return fields;
}

// A field read from the file must not break the row or the line: control
// characters (a tab would split the columns) become blanks.
std::string WithoutControls(std::string text)
{
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = ' ';
    return text;
}

struct RecordLine {
    std::string Name;
    std::string Date;
    double Value;
};

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Where a date as the program writes it, " (yy/mm/dd hh:mm:ss)=", starts.
size_t FindWrittenDate(const std::string& line)
{
    static const char shape[] = " (99/99/99 99:99:99)=";
    const size_t length = sizeof shape - 1;
    for (size_t at = line.find(" ("); at != std::string::npos && at + length <= line.size();
         at = line.find(" (", at + 1)) {
        size_t i = 0;
        while (i < length && (shape[i] == '9' ? IsDigit(line[at + i]) : line[at + i] == shape[i]))
            ++i;
        if (i == length)
            return at;
    }
    return std::string::npos;
}

// Splits "name (date)=value". The date is the program's own when the line
// holds one, so that a name with " (" or ")=" in it reads back whole;
// otherwise it runs from the last " (" before the first ")=" up to that
// ")", so that a hand-edited date with a ")" inside stays whole, and
// without these the line is no record. A hand-edited name wider than the
// name column is cut (as the original counted it: a name the original wrote
// always fits), and so is a date too long for its column (keeping its
// closing parenthesis).
bool ParseRecordLine(const std::string& fileLine, RecordLine& record)
{
    // Blanks for control characters first, so that the line is split as it
    // will read when it is written back.
    const std::string line = WithoutControls(fileLine);
    size_t open = FindWrittenDate(line);
    size_t close;
    if (open != std::string::npos) {
        close = open + 19;
    } else {
        close = line.find(")=");
        if (close == std::string::npos || close == 0)
            return false;
        open = line.rfind(" (", close - 1);
        if (open == std::string::npos)
            return false;
    }
    record.Name = CutToCp932Width(line.substr(0, open), RecordNameBytes);
    record.Date = line.substr(open + 1, close - open);
    if (Cp932Width(record.Date) > RecordDateBytes)
        record.Date = CutToCp932Width(record.Date, RecordDateBytes - 1) + ")";
    record.Value = std::strtod(line.c_str() + close + 2, nullptr);
    return true;
}

// Fills one list from the section with this header: up to ten record lines
// after the header line; the first line that begins with "[" or is no record
// (the empty line closing the section) ends the table. Without the section
// the list gets the default table.
void LoadTable(const std::string& text, const std::string& header, DialogId dialog, int list, const char* valueFormat,
               bool restTable)
{
    // A header counts only at the start of a line, where the program writes
    // one: a name holding "[S16x12(5)]" is no header.
    size_t found = text.find(header);
    while (found != std::string::npos && found > 0 && text[found - 1] != '\n')
        found = text.find(header, found + 1);
    if (found == std::string::npos) {
        for (const DefaultRecord& record : DefaultRecords) {
            const double value = restTable ? record.Rest : record.HighScore;
            AppendListRow(dialog, list, RecordRow(record.Name, DefaultDate, FormatText(valueFormat, value)));
        }
        return;
    }
    size_t position = text.find('\n', found + header.size());
    if (position == std::string::npos)
        return;
    ++position;
    for (int place = 0; place < TablePlaces && position < text.size(); ++place) {
        size_t end = text.find('\n', position);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(position, end - position);
        position = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty() && line[0] == '[')
            break;
        RecordLine record;
        if (!ParseRecordLine(LineAsUtf8(line, Utf8Tail::MustBeWhole), record))
            break;
        AppendListRow(dialog, list, RecordRow(record.Name, record.Date, FormatText(valueFormat, record.Value)));
    }
}

// The value column of a row; 0 when the row has none.
double RowValue(const std::string& row, bool wholeNumber)
{
    const std::string field = FieldsOfRow(row).Value;
    if (field.empty())
        return 0;
    const char* value = field.c_str();
    if (!wholeNumber)
        return std::strtod(value, nullptr);
    // A whole number, as the rests of normal play are compared: the digits
    // before any decimal point.
    const long long whole = std::strtoll(value, nullptr, 10);
    return static_cast<double>(whole);
}

// What one check shares between its two tables: the name and the date are
// asked and taken once and entered in both.
struct RecordEntry {
    bool NameAsked = false;
    std::string Date;
};

// Ranks a value in one list: the new row goes before the first row it equals
// or beats, so that it ranks above older equal records; a full list loses
// its eleventh row; a value that beats nothing is appended while the list
// has room. Returns whether the value was entered.
bool EnterRecord(DialogId dialog, int list, double value, bool higherIsBetter, bool wholeNumbers,
                 const std::string& valueText, int nameDialog, RecordEntry& entry)
{
    const int count = ListRowCount(dialog, list);
    int place = -1;
    for (int i = 0; i < count; ++i) {
        const double stored = RowValue(ListRow(dialog, list, i), wholeNumbers);
        if (higherIsBetter ? stored <= value : stored >= value) {
            place = i;
            break;
        }
    }
    if (place < 0 && count >= TablePlaces)
        return false;

    if (!entry.NameAsked) {
        AskRecordName(nameDialog);
        entry.Date = RecordDate();
        entry.NameAsked = true;
    }
    const std::string row = RecordRow(RecordName, entry.Date, valueText);
    if (place >= 0) {
        InsertListRow(dialog, list, place, row);
        if (count >= TablePlaces)
            DeleteListRow(dialog, list, TablePlaces);
    } else {
        place = AppendListRow(dialog, list, row);
    }
    SelectListRow(dialog, list, place);
    return true;
}

// A record dialog with a new record comes up over the main window's corner.
void ShowNewRecord(DialogId dialog)
{
    const PlatformPoint corner = MainWindowPosition();
    MoveDialog(dialog, corner.X, corner.Y, false);
    PlaySoundFile(SoundEvent::HighScore);
    ShowDialog(dialog, true);
}

// The line of a row as the file holds it: the name without its padding, the
// date whole, the value as the list shows it.
std::string RecordLineOfRow(const std::string& row)
{
    const RowFields fields = FieldsOfRow(row);
    return fields.Name + " " + fields.Date + "=" + fields.Value + "\n";
}

std::string SectionOfList(const std::string& header, DialogId dialog, int list)
{
    std::string section = header + "\n";
    const int count = ListRowCount(dialog, list);
    for (int i = 0; i < count; ++i)
        section += RecordLineOfRow(ListRow(dialog, list, i));
    return section + "\n";
}

struct TablesToWrite {
    DialogId Dialog;
    std::string HighScoreHeader;
    std::string RestHeader;
};

}  // namespace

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
        return DefaultDate;
    return text;
}

void LoadRecordTables()
{
    const DialogId dialog = DialogOfCurrentMode();
    if (!dialog)
        return;
    const bool campaign = dialog == CampaignRecordDialog;
    const std::string matrix = MatrixText();
    if (campaign ? CampaignDialogHoldsTables() : MatrixOfRecordDialog() == matrix)
        return;

    // The lists still belong to the tables named by the old title.
    if (ListRowCount(dialog, HighScoreListItem) > 0)
        SaveRecordTables();

    WriteRecordTitle(dialog, matrix);
    ClearListRows(dialog, HighScoreListItem);
    ClearListRows(dialog, RestListItem);
    // Whatever the lists held is gone now; they hold what the file holds.
    DirtyFlagOf(dialog) = 0;

    std::string text;
    ReadSettingsText(text);
    if (campaign) {
        LoadTable(text, CampaignScoreHeader, dialog, HighScoreListItem, "%.0f", false);
        LoadTable(text, CampaignClearHeader, dialog, RestListItem, "%.2f", true);
    } else {
        LoadTable(text, "[S" + matrix + "]", dialog, HighScoreListItem, "%.0f", false);
        LoadTable(text, "[C" + matrix + "]", dialog, RestListItem, "%.0f", true);
    }
}

void CheckRecords(double score, int32_t rest)
{
    // The lists compared against are those of the sheet just finished.
    LoadRecordTables();

    RecordEntry entry;
    bool entered = EnterRecord(RecordDialog, HighScoreListItem, score, true, false, FormatText("%.0f", score),
                               HighScoreNameDialogId, entry);
    entered |= EnterRecord(RecordDialog, RestListItem, rest, false, true, FormatText("%d", static_cast<int>(rest)),
                           RestNameDialogId, entry);
    if (!entered)
        return;
    // Written when the Matrix changes or at exit.
    RecordDialogDirty = 1;
    ShowNewRecord(RecordDialog);
}

void CheckCampaignRecords(double averageScore, double averageRest)
{
    LoadRecordTables();
    RecordEntry entry;
    bool entered = EnterRecord(CampaignRecordDialog, HighScoreListItem, averageScore, true, false,
                               FormatText("%.0f", averageScore), HighScoreNameDialogId, entry);
    entered |= EnterRecord(CampaignRecordDialog, RestListItem, averageRest, false, false,
                           FormatText("%.2f", averageRest), RestNameDialogId, entry);
    if (entered) {
        // A campaign is not played again: its record is written at once.
        CampaignRecordDialogDirty = 1;
        SaveRecordTables();
        ShowNewRecord(CampaignRecordDialog);
    }
}

PendingRecordTables RecordTablesToWrite()
{
    std::vector<TablesToWrite> tables;
    if (RecordDialogDirty && RecordDialog) {
        const std::string matrix = MatrixOfRecordDialog();
        if (!matrix.empty())
            tables.push_back({RecordDialog, "[S" + matrix + "]", "[C" + matrix + "]"});
    }
    if (CampaignRecordDialogDirty && CampaignRecordDialog && CampaignDialogHoldsTables())
        tables.push_back({CampaignRecordDialog, CampaignScoreHeader, CampaignClearHeader});

    PendingRecordTables pending;
    // The sections written now leave their old places and move to the end.
    for (const TablesToWrite& table : tables) {
        pending.Sections += SectionOfList(table.HighScoreHeader, table.Dialog, HighScoreListItem);
        pending.Sections += SectionOfList(table.RestHeader, table.Dialog, RestListItem);
        pending.Dialogs.push_back(table.Dialog);
    }
    pending.StartsWrittenSection = [tables](const std::string& line) {
        for (const TablesToWrite& table : tables)
            if (line.starts_with(table.HighScoreHeader) || line.starts_with(table.RestHeader))
                return true;
        return false;
    };
    return pending;
}

void RecordTablesWritten(const PendingRecordTables& tables)
{
    for (DialogId dialog : tables.Dialogs)
        DirtyFlagOf(dialog) = 0;
}

void SaveRecordTables()
{
    const PendingRecordTables tables = RecordTablesToWrite();
    if (tables.Dialogs.empty())
        return;
    // Without any settings file yet the records make a new one; an existing
    // file that cannot be read is left alone, and the flags stay set for the
    // next try.
    const bool noFileYet = !PathExists(ProgramDirectory + "Kaitel.ini");
    const SettingsRewrite result = RewriteSettingsFile(std::string(), tables.StartsWrittenSection, tables.Sections,
                                                       noFileYet);
    if (result == SettingsRewrite::Done || (result == SettingsRewrite::NoOldFile && noFileYet))
        RecordTablesWritten(tables);
}
