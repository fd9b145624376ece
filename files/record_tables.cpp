// The record tables: ten places of high scores and ten of lowest rests for
// every Matrix, and a pair for campaigns. While the program runs the lists
// of the record dialogs are the only copy; the file holds one section per
// table, a header, up to ten lines "name (date)=value" and an empty line.
#include "files/record_tables.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "dialogs/campaign_dialog.h"
#include "engine/game_state.h"
#include "files/record_dialogs.h"
#include "files/settings_file.h"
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

std::string RecordRow(const std::string& name, const std::string& date, const std::string& value)
{
    return FormatText("%-14s\t%-20s\t%s", name.c_str(), date.c_str(), value.c_str());
}

bool IsValidUtf8(const std::string& text)
{
    size_t i = 0;
    while (i < text.size()) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        size_t length;
        if (lead < 0x80)
            length = 1;
        else if (lead >= 0xC2 && lead <= 0xDF)
            length = 2;
        else if (lead >= 0xE0 && lead <= 0xEF)
            length = 3;
        else if (lead >= 0xF0 && lead <= 0xF4)
            length = 4;
        else
            return false;
        if (i + length > text.size())
            return false;
        for (size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        i += length;
    }
    return true;
}

// A line that is not UTF-8 was written by the original program, in its
// Japanese code page; a line that is neither keeps only its ASCII.
std::string LineAsUtf8(const std::string& line)
{
    if (IsValidUtf8(line))
        return line;
    std::string converted;
    if (ConvertCp932ToUtf8(line, converted))
        return converted;
    std::string ascii = line;
    for (char& c : ascii)
        if (static_cast<unsigned char>(c) >= 0x80)
            c = '?';
    return ascii;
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
// otherwise it runs from the first " (" to the first ")=" after it, and
// without these the line is no record. A hand-edited name longer than the
// name column is cut, and so is a date too long for its column (keeping its
// closing parenthesis), so that the value always starts at byte 36 of the
// row.
bool ParseRecordLine(const std::string& line, RecordLine& record)
{
    size_t open = FindWrittenDate(line);
    size_t close;
    if (open != std::string::npos) {
        close = open + 19;
    } else {
        open = line.find(" (");
        if (open == std::string::npos)
            return false;
        close = line.find(")=", open + 1);
        if (close == std::string::npos)
            return false;
    }
    record.Name = CutToBytes(line.substr(0, open), RecordNameBytes);
    record.Date = line.substr(open + 1, close - open);
    if (record.Date.size() > RecordDateBytes)
        record.Date = CutToBytes(record.Date, RecordDateBytes - 1) + ")";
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
    const size_t found = text.find(header);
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
        if (!ParseRecordLine(LineAsUtf8(line), record))
            break;
        AppendListRow(dialog, list, RecordRow(record.Name, record.Date, FormatText(valueFormat, record.Value)));
    }
}

// The value column of a row; 0 when the row has none.
double RowValue(const std::string& row, bool wholeNumber)
{
    if (row.size() <= RecordValueColumn)
        return 0;
    const char* value = row.c_str() + RecordValueColumn;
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
// date up to its closing parenthesis, the value as the list shows it.
std::string RecordLineOfRow(const std::string& row)
{
    size_t nameEnd = row.size() < RecordNameBytes ? row.size() : RecordNameBytes;
    while (nameEnd > 0 && row[nameEnd - 1] == ' ')
        --nameEnd;
    std::string date;
    if (row.size() > RecordDateColumn) {
        const size_t close = row.find(')', RecordDateColumn);
        if (close != std::string::npos && close < RecordValueColumn)
            date = row.substr(RecordDateColumn, close + 1 - RecordDateColumn);
        else
            date = row.substr(RecordDateColumn, RecordDateBytes);
    }
    const std::string value = row.size() > RecordValueColumn ? row.substr(RecordValueColumn) : std::string();
    return row.substr(0, nameEnd) + " " + date + "=" + value + "\n";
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

std::string FormatText(const char* format, ...)
{
    char small[256];
    va_list arguments;
    va_start(arguments, format);
    const int length = std::vsnprintf(small, sizeof small, format, arguments);
    va_end(arguments);
    if (length < 0)
        return std::string();
    if (static_cast<size_t>(length) < sizeof small)
        return std::string(small, static_cast<size_t>(length));
    std::string text(static_cast<size_t>(length) + 1, '\0');
    va_start(arguments, format);
    std::vsnprintf(text.data(), text.size(), format, arguments);
    va_end(arguments);
    text.resize(static_cast<size_t>(length));
    return text;
}

std::string CutToBytes(const std::string& text, size_t bytes)
{
    if (text.size() <= bytes)
        return text;
    size_t cut = bytes;
    // Never end inside a character: step back over continuation bytes.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return text.substr(0, cut);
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

void CheckRecords()
{
    // The lists compared against are those of the sheet just finished.
    LoadRecordTables();
    const int32_t rest = Rest();
    if (IsScoreOptionOn())
        Game.Score -= rest;

    RecordEntry entry;
    bool entered = EnterRecord(RecordDialog, HighScoreListItem, Game.Score, true, false,
                               FormatText("%.0f", Game.Score), HighScoreNameDialogId, entry);
    entered |= EnterRecord(RecordDialog, RestListItem, rest, false, true, FormatText("%d", static_cast<int>(rest)),
                           RestNameDialogId, entry);
    if (!entered)
        return;
    // Written when the Matrix changes or at exit.
    RecordDialogDirty = 1;
    ShowNewRecord(RecordDialog);
}

void CheckCampaignRecords()
{
    LoadRecordTables();
    // One past the last stage; the campaign dialog brings it back when it
    // shows the stage.
    Game.Tane = static_cast<int32_t>(static_cast<uint32_t>(Game.Tane) + 1u);

    const int32_t stages = Game.CampaignStage > 0 ? Game.CampaignStage : 1;
    const double averageRest = static_cast<double>(Game.RestSum) / stages;
    const double averageScore = Game.ScoreSum / stages;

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
    ToggleCampaign();
}

void SaveRecordTables()
{
    std::vector<TablesToWrite> tables;
    if (RecordDialogDirty && RecordDialog) {
        const std::string matrix = MatrixOfRecordDialog();
        if (!matrix.empty())
            tables.push_back({RecordDialog, "[S" + matrix + "]", "[C" + matrix + "]"});
    }
    if (CampaignRecordDialogDirty && CampaignRecordDialog && CampaignDialogHoldsTables())
        tables.push_back({CampaignRecordDialog, CampaignScoreHeader, CampaignClearHeader});
    if (tables.empty())
        return;

    // The sections written now leave their old places and move to the end.
    std::string tail;
    for (const TablesToWrite& table : tables) {
        tail += SectionOfList(table.HighScoreHeader, table.Dialog, HighScoreListItem);
        tail += SectionOfList(table.RestHeader, table.Dialog, RestListItem);
    }
    const auto startsWrittenSection = [&tables](const std::string& line) {
        for (const TablesToWrite& table : tables)
            if (line.find(table.HighScoreHeader) != std::string::npos ||
                line.find(table.RestHeader) != std::string::npos)
                return true;
        return false;
    };
    // Without any settings file yet the records make a new one; an existing
    // file that cannot be read is left alone, and the flags stay set for the
    // next try.
    const bool noFileYet = !FileExists(ProgramDirectory + "Kaitel.ini");
    const SettingsRewrite result = RewriteSettingsFile(std::string(), startsWrittenSection, tail, noFileYet);
    if (result == SettingsRewrite::Done || (result == SettingsRewrite::NoOldFile && noFileYet))
        for (const TablesToWrite& table : tables)
            DirtyFlagOf(table.Dialog) = 0;
}
