// The record tables as values: the file's sections read into rows and
// written back from them, the list rows, and the ranking of a new score or
// rest. Nothing here touches a file or a window; record_tables_file.cpp
// holds the pairs of the running program and reads and writes Kaitel.ini.
#include "files/record_tables.h"

#include <cstdlib>

#include "files/text_helpers.h"

namespace {

struct DefaultRecord {
    const char* Name;
    int HighScore;
    int Rest;
};

// What a table holds until its section exists in the file.
const DefaultRecord DefaultRecords[RecordTablePlaces] = {
    {"AAA", 100, 5}, {"BBB", 90, 5}, {"CCC", 80, 10}, {"DDD", 80, 10}, {"EEE", 70, 15},
    {"FFF", 70, 15}, {"GGG", 60, 20}, {"HHH", 60, 20}, {"III", 50, 30}, {"JJJ", 50, 30},
};
const char* const DefaultDate = "(96/03/20 00:00:00)";

const char* const CampaignScoreHeader = "[CampaignScore]";
const char* const CampaignClearHeader = "[CampaignClear]";

std::string HighScoreHeader(const std::string& matrix)
{
    return matrix == CampaignMatrix ? CampaignScoreHeader : "[S" + matrix + "]";
}

std::string RestHeader(const std::string& matrix)
{
    return matrix == CampaignMatrix ? CampaignClearHeader : "[C" + matrix + "]";
}

std::string WithoutTrailingBlanks(std::string text)
{
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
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
// closing parenthesis). The value is converted as a number and shown in the
// table's format.
bool ParseRecordLine(const std::string& fileLine, const char* valueFormat, RecordRow& record)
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
    // The list pads the name and the file drops the padding: trailing blanks
    // never survive a writing, so they are not kept.
    record.Name = WithoutTrailingBlanks(CutToCp932Width(line.substr(0, open), RecordNameBytes));
    record.Date = line.substr(open + 1, close - open);
    if (Cp932Width(record.Date) > RecordDateBytes)
        record.Date = CutToCp932Width(record.Date, RecordDateBytes - 1) + ")";
    record.Date = WithoutTrailingBlanks(record.Date);
    record.Value = FormatText(valueFormat, std::strtod(line.c_str() + close + 2, nullptr));
    return true;
}

// One table from the section with this header: up to ten record lines after
// the header line; the first line that begins with "[" or is no record (the
// empty line closing the section) ends the table. Without the section, the
// default table.
std::vector<RecordRow> ReadTable(const std::string& text, const std::string& header, const char* valueFormat,
                                 bool restTable)
{
    std::vector<RecordRow> rows;
    // A header counts only at the start of a line, where the program writes
    // one: a name holding "[S16x12(5)]" is no header.
    size_t found = text.find(header);
    while (found != std::string::npos && found > 0 && text[found - 1] != '\n')
        found = text.find(header, found + 1);
    if (found == std::string::npos) {
        for (const DefaultRecord& record : DefaultRecords) {
            const double value = restTable ? record.Rest : record.HighScore;
            rows.push_back({record.Name, DefaultDate, FormatText(valueFormat, value)});
        }
        return rows;
    }
    size_t position = text.find('\n', found + header.size());
    if (position == std::string::npos)
        return rows;
    ++position;
    while (rows.size() < RecordTablePlaces && position < text.size()) {
        size_t end = text.find('\n', position);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(position, end - position);
        position = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty() && line[0] == '[')
            break;
        RecordRow record;
        if (!ParseRecordLine(LineAsUtf8(line, Utf8Tail::MustBeWhole), valueFormat, record))
            break;
        rows.push_back(std::move(record));
    }
    return rows;
}

// The value of a row; 0 when it has none.
double RowValue(const RecordRow& row, bool wholeNumber)
{
    if (row.Value.empty())
        return 0;
    const char* value = row.Value.c_str();
    if (!wholeNumber)
        return std::strtod(value, nullptr);
    // A whole number, as the rests of sheets are compared: the digits before
    // any decimal point.
    const long long whole = std::strtoll(value, nullptr, 10);
    return static_cast<double>(whole);
}

std::optional<size_t> PlaceOf(const std::vector<RecordRow>& rows, double value, bool higherIsBetter,
                              bool wholeNumbers)
{
    for (size_t i = 0; i < rows.size(); ++i) {
        const double stored = RowValue(rows[i], wholeNumbers);
        if (higherIsBetter ? stored <= value : stored >= value)
            return i;
    }
    if (rows.size() >= RecordTablePlaces)
        return std::nullopt;
    return rows.size();
}

void Enter(std::vector<RecordRow>& rows, size_t place, RecordRow row)
{
    rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(place), std::move(row));
    if (rows.size() > RecordTablePlaces)
        rows.resize(RecordTablePlaces);
}

std::string SectionText(const std::string& header, const std::vector<RecordRow>& rows)
{
    std::string section = header + "\n";
    for (const RecordRow& row : rows)
        section += row.Name + " " + row.Date + "=" + row.Value + "\n";
    return section + "\n";
}

}  // namespace

RecordTables ReadRecordTables(const std::string& settingsText, const std::string& matrix)
{
    RecordTables tables;
    tables.Matrix = matrix;
    const bool campaign = matrix == CampaignMatrix;
    tables.HighScores = ReadTable(settingsText, HighScoreHeader(matrix), "%.0f", false);
    tables.Rests = ReadTable(settingsText, RestHeader(matrix), campaign ? "%.2f" : "%.0f", true);
    return tables;
}

std::string RecordSectionsText(const RecordTables& tables)
{
    return SectionText(HighScoreHeader(tables.Matrix), tables.HighScores) +
           SectionText(RestHeader(tables.Matrix), tables.Rests);
}

bool StartsRecordSection(const RecordTables& tables, const std::string& line)
{
    return line.starts_with(HighScoreHeader(tables.Matrix)) || line.starts_with(RestHeader(tables.Matrix));
}

// The name and the date are padded to their widths as the original counted
// them, so that the columns line up with half-width kana and kanji alike.
std::string RecordRowText(const RecordRow& row)
{
    return PadToCp932Width(row.Name, RecordNameBytes) + "\t" + PadToCp932Width(row.Date, RecordDateBytes) + "\t" +
           row.Value;
}

NewRecords PlaceSheetRecords(const RecordTables& tables, double score, int32_t rest)
{
    NewRecords records;
    records.HighScorePlace = PlaceOf(tables.HighScores, score, true, false);
    records.RestPlace = PlaceOf(tables.Rests, rest, false, true);
    records.HighScoreText = FormatText("%.0f", score);
    records.RestText = FormatText("%d", static_cast<int>(rest));
    return records;
}

NewRecords PlaceCampaignAverages(const RecordTables& tables, double averageScore, double averageRest)
{
    NewRecords records;
    records.HighScorePlace = PlaceOf(tables.HighScores, averageScore, true, false);
    records.RestPlace = PlaceOf(tables.Rests, averageRest, false, false);
    records.HighScoreText = FormatText("%.0f", averageScore);
    records.RestText = FormatText("%.2f", averageRest);
    return records;
}

void EnterNewRecords(RecordTables& tables, const NewRecords& records, const std::string& name,
                     const std::string& date)
{
    const std::string stored = WithoutTrailingBlanks(name);
    if (records.HighScorePlace) {
        Enter(tables.HighScores, *records.HighScorePlace, {stored, date, records.HighScoreText});
        tables.NewHighScore = records.HighScorePlace;
    }
    if (records.RestPlace) {
        Enter(tables.Rests, *records.RestPlace, {stored, date, records.RestText});
        tables.NewRest = records.RestPlace;
    }
    if (records.Any())
        tables.Dirty = true;
}

std::string RecordNameForFile(const std::string& typed)
{
    // A line break would split the line; a line that begins with "[" would
    // end the table.
    std::string name = WithoutControls(typed);
    if (!name.empty() && name[0] == '[')
        name.insert(name.begin(), ' ');
    // Counted as the original counted it, so that the same names fit.
    return CutToCp932Width(name, RecordNameBytes);
}
