// Saved games (.ktl): the sheet as text, one hexadecimal digit per cell, with
// the tile image, the cell size and the score in front; and the shared file
// dialog's preparation.
#include "files/saved_game.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <system_error>

#include "engine/game_flow.h"
#include "engine/game_state.h"
#include "files/files_outward.h"
#include "files/settings_file.h"
#include "files/text_helpers.h"
#include "platform/platform.h"

namespace {

// A line of the file is read into a buffer of 1024 bytes: what a longer line
// holds beyond 1023 bytes is dropped.
constexpr size_t MaxLineBytes = 1023;

// More than any saved game can hold: its three head lines and the 160 rows
// of the tallest sheet (cell size 4), each of 1023 bytes and a line end,
// come to 167 KB, and the largest sheet as Save writes it to 33 KB. A larger
// file is refused before any of it is looked at, and no reading goes on for
// longer than this.
constexpr size_t MaxSavedGameBytes = size_t(256) * 1024;

constexpr int MaxBoardWidth = MaxSheetColumns * 4;
constexpr int MaxBoardHeight = MaxSheetRows * 4;
constexpr int MinBoardWidth = 256;
constexpr int MinBoardHeight = 192;

// The sheet of a saved game as the file holds it.
struct SavedSheet {
    std::string BitmapLine;
    int CellSize;
    double Score;
    int Width, Height;
    int Largest;
    uint8_t Cells[MaxSheetColumns][MaxSheetRows];
};

enum class SheetRead {
    Read,
    Unreadable,  // cannot be opened, or ends within its first three lines
    Refused,     // a size out of bounds, or a row the sheet cannot hold
};

// The sheet read at Open: Undo, Again and the retry prompt start again from
// it, also when the file has been saved over or damaged since.
SavedSheet OpenedSheet;
bool HasOpenedSheet = false;
// Set from Open until the game it starts has taken the opened sheet.
bool OpenedSheetWaiting = false;
// The file read once more for a restart.
SavedSheet ReplaySheet;

// The next line of the file's bytes without its line end (LF, or CR LF),
// cut to its first 1023 bytes; false when the bytes end before the line's
// first byte.
bool NextLine(std::string_view bytes, size_t& position, std::string& line)
{
    if (position >= bytes.size())
        return false;
    size_t end = bytes.find('\n', position);
    if (end == std::string_view::npos)
        end = bytes.size();
    size_t length = end - position;
    if (length > 0 && bytes[position + length - 1] == '\r')
        --length;
    line.assign(bytes.substr(position, std::min(length, MaxLineBytes)));
    position = end + 1;
    return true;
}

// A whole number as the original read it: blanks, a sign, digits up to the
// first other character; nothing readable gives 0.
long long LeadingInteger(const std::string& text)
{
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        if (value < 1000000000LL)
            value = value * 10 + (text[i] - '0');
    }
    return negative ? -value : value;
}

// A score is a number; whatever else stands there, or a number beyond any
// score (infinite, not a number), gives 0.
double LeadingNumber(const std::string& text)
{
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    if (i < text.size() && text[i] == '+')
        ++i;
    double value = 0;
    const auto result = std::from_chars(text.data() + i, text.data() + text.size(), value);
    if (result.ec != std::errc() || !std::isfinite(value))
        return 0;
    return value;
}

int CellSizeOfLine(const std::string& text)
{
    const long long size = LeadingInteger(text);
    if (size > 16)
        return 32;
    if (size > 8)
        return 16;
    if (size > 4)
        return 8;
    return 4;
}

// A cell digit: "0" to "9" and "a" to "f"; -1 for anything else.
int DigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Whether a text is UTF-8, strictly: no overlong forms, no surrogates, no
// character cut off.
bool IsUtf8Text(const std::string& text)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const size_t size = text.size();
    for (size_t i = 0; i < size;) {
        const unsigned char lead = bytes[i];
        if (lead < 0x80) {
            ++i;
            continue;
        }
        size_t length;
        unsigned char low = 0x80, high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            low = lead == 0xE0 ? 0xA0 : 0x80;   // no overlong forms
            high = lead == 0xED ? 0x9F : 0xBF;  // no surrogates
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;  // nothing beyond U+10FFFF
        } else {
            return false;
        }
        if (i + length > size)
            return false;
        for (size_t k = 1; k < length; ++k) {
            const unsigned char next = bytes[i + k];
            if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF))
                return false;
        }
        i += length;
    }
    return true;
}

// The tile image named by a file from the original platform is in its code
// page.
std::string BitmapPathOfLine(const std::string& line)
{
    std::string converted;
    if (!IsUtf8Text(line) && ConvertCp932ToUtf8(line, converted))
        return converted;
    return line;
}

// Reads a saved game. Nothing of the game changes here. A refused file has
// stored no cell: the size is checked as the rows come in, so no more rows
// are kept than the largest sheet has.
SheetRead ReadSavedSheet(const std::string& path, SavedSheet& sheet)
{
    std::FILE* file = OpenRegularFileForReading(path);
    if (!file)
        return SheetRead::Unreadable;
    // One read of at most one byte more than a saved game may hold.
    std::string bytes(MaxSavedGameBytes + 1, '\0');
    const size_t size = std::fread(bytes.data(), 1, bytes.size(), file);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed)
        return SheetRead::Unreadable;
    if (size > MaxSavedGameBytes)
        return SheetRead::Refused;
    bytes.resize(size);

    size_t position = 0;
    std::string bitmapLine, sizeLine, scoreLine;
    if (!NextLine(bytes, position, bitmapLine) || !NextLine(bytes, position, sizeLine) ||
        !NextLine(bytes, position, scoreLine))
        return SheetRead::Unreadable;
    sheet.BitmapLine = BitmapPathOfLine(bitmapLine);
    sheet.CellSize = CellSizeOfLine(sizeLine);
    sheet.Score = LeadingNumber(scoreLine);

    const int maxRows = MaxBoardHeight / sheet.CellSize;
    SheetRead result = SheetRead::Read;
    std::string row;
    int width = -1;
    int height = 0;
    int largest = 0;
    while (NextLine(bytes, position, row)) {
        if (width < 0) {
            width = static_cast<int>(row.size());
            if (sheet.CellSize * width < MinBoardWidth || sheet.CellSize * width > MaxBoardWidth) {
                result = SheetRead::Refused;
                break;
            }
        }
        if (height >= maxRows || static_cast<int>(row.size()) < width) {
            result = SheetRead::Refused;
            break;
        }
        for (int x = 0; x < width; ++x) {
            const int value = DigitValue(row[x]);
            if (value < 0) {
                result = SheetRead::Refused;
                break;
            }
            sheet.Cells[x][height] = static_cast<uint8_t>(value);
            if (value > largest)
                largest = value;
        }
        if (result != SheetRead::Read)
            break;
        ++height;
    }
    if (result == SheetRead::Read && (width < 0 || sheet.CellSize * height < MinBoardHeight))
        result = SheetRead::Refused;
    sheet.Width = width;
    sheet.Height = height;
    sheet.Largest = largest;
    return result;
}

bool SameSheet(const SavedSheet& a, const SavedSheet& b)
{
    if (a.Width != b.Width || a.Height != b.Height || a.Score != b.Score)
        return false;
    for (int x = 0; x < a.Width; ++x)
        if (std::memcmp(a.Cells[x], b.Cells[x], size_t(a.Height)) != 0)
            return false;
    return true;
}

// The sheet, its size, counters and score from a saved sheet.
void StoreSheet(const SavedSheet& sheet)
{
    std::memset(Game.Cells, 0, sizeof Game.Cells);
    for (int x = 0; x < sheet.Width; ++x)
        std::memcpy(Game.Cells[x], sheet.Cells[x], size_t(sheet.Height));
    if (!Game.ReplayFlag)
        Game.TileSetType = sheet.Largest > 5 ? MichiTiles : PlainTiles;
    Game.SheetSizeX = sheet.Width;
    Game.SheetSizeY = sheet.Height;
    for (int32_t& counter : Game.Counts)
        counter = 0;
    for (int x = 0; x < sheet.Width; ++x)
        for (int y = 0; y < sheet.Height; ++y) {
            const uint8_t value = sheet.Cells[x][y];
            if (value == 0)
                continue;
            if (Game.TileSetType == MichiTiles)
                ++KindCount(1);
            else if (value <= 5)
                ++KindCount(value);
        }
}

std::string SavedGameText()
{
    std::string text = BitmapPath.empty() ? std::string("(null)") : BitmapPath;
    text += "\r\n" + std::to_string(Game.CellSize) + "\r\n";
    char score[400];
    std::snprintf(score, sizeof score, "%.0f", Game.Score);
    text += score;
    text += "\r\n";
    static const char digits[] = "0123456789abcdef";
    const int width = Game.SheetSizeX;
    const int height = Game.SheetSizeY;
    text.reserve(text.size() + size_t(height) * size_t(width + 2));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            text.push_back(digits[CellAt(x, y) & KindMask]);
        text += "\r\n";
    }
    return text;
}

}  // namespace

void PrepareFileDialog(const std::string& currentFile, const std::string& filterName,
                       const std::string& filterPattern)
{
    FileDialogRecord.FilterName = filterName;
    FileDialogRecord.FilterPattern = filterPattern;
    FileDialogRecord.Save = false;
    // A path that was never set is stored as "(null)" in the settings file.
    if (!currentFile.empty() && currentFile != "(null)" && FileExists(currentFile)) {
        const size_t slash = currentFile.find_last_of('/');
        if (slash == std::string::npos) {
            FileDialogRecord.InitialFolder = ProgramDirectory;
            FileDialogRecord.FileName = currentFile;
        } else {
            FileDialogRecord.InitialFolder = currentFile.substr(0, slash + 1);
            FileDialogRecord.FileName = currentFile.substr(slash + 1);
        }
    } else {
        FileDialogRecord.InitialFolder = ProgramDirectory;
        FileDialogRecord.FileName.clear();
    }
}

SavedGameRead ReadOpenedGame(const std::string& path)
{
    const SheetRead read = ReadSavedSheet(path, ReplaySheet);
    if (read == SheetRead::Unreadable)
        return SavedGameRead::Unreadable;
    OpenedSheet = ReplaySheet;
    if (read == SheetRead::Refused) {
        HasOpenedSheet = false;
        return SavedGameRead::Refused;
    }
    return SavedGameRead::Read;
}

OpenedSheetHead TakeOpenedGame(const std::string& path)
{
    const SavedSheet& sheet = OpenedSheet;
    Game.HasLoadedGame = true;
    Game.LoadedGamePath = path;
    HasOpenedSheet = true;
    // The game about to start takes the sheet as stored here.
    OpenedSheetWaiting = true;
    StoreSheet(sheet);
    GroupSize() = 0;
    SetKindCount(sheet.Largest > 3 ? sheet.Largest : 3);
    Game.Score = sheet.Score;
    return {sheet.BitmapLine, sheet.CellSize, sheet.Width, sheet.Height, sheet.Largest};
}

void ForgetWaitingSheet()
{
    OpenedSheetWaiting = false;
}

SaveResult WriteSavedGame(const std::string& path)
{
    // A line end in the tile path would make a file that reads back as
    // another sheet, or not at all.
    if (HoldsLineEnd(BitmapPath))
        return SaveResult::Failed;
    const std::string text = SavedGameText();
    switch (ReplaceFile(path, [&text](std::FILE* file) {
        return std::fwrite(text.data(), 1, text.size(), file) == text.size();
    })) {
    case FileReplacement::Replaced: return SaveResult::Saved;
    // A file that may not be written is left alone, as one that cannot be
    // created.
    case FileReplacement::ReadOnly:
    case FileReplacement::NotCreated: return SaveResult::NotCreated;
    case FileReplacement::NotWritten:
    case FileReplacement::NotReplaced: break;
    }
    return SaveResult::Failed;
}

LoadedSheetRead ReadLoadedSheet()
{
    if (!Game.HasLoadedGame)
        return LoadedSheetRead::Unreadable;
    if (OpenedSheetWaiting) {
        // Just opened: the sheet is in place, only the score was reset.
        OpenedSheetWaiting = false;
        GroupSize() = 0;
        Game.Score = OpenedSheet.Score;
        return LoadedSheetRead::Read;
    }

    // A restart of the opened game: the cell size, the tile set, the menus
    // and the window stay as they are.
    const SheetRead read = ReadSavedSheet(Game.LoadedGamePath, ReplaySheet);
    const SavedSheet* sheet = &ReplaySheet;
    if (HasOpenedSheet && (read != SheetRead::Read || !SameSheet(ReplaySheet, OpenedSheet)))
        sheet = &OpenedSheet;
    else if (read == SheetRead::Unreadable)
        return LoadedSheetRead::Unreadable;
    else if (read == SheetRead::Refused)
        return LoadedSheetRead::Refused;
    StoreSheet(*sheet);
    GroupSize() = 0;
    SetKindCount(sheet->Largest > 3 ? sheet->Largest : 3);
    Game.Score = sheet->Score;
    return LoadedSheetRead::Read;
}
