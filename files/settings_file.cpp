// Kaitel.ini: the options read at start and written at exit, the key lookups
// that the record tables use as well, and the rewriting through Kaitel.tmp.
#include "files/settings_file.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "dialogs/campaign_dialog.h"
#include "dialogs/game_number_dialog.h"
#include "engine/game_state.h"
#include "platform/platform.h"
#include "resources/resources.h"
#include "sound/background_music.h"
#include "sound/sound_events.h"
#include "window/board_geometry.h"
#include "window/board_view.h"
#include "window/shell_shared.h"
#include "window/tile_animation.h"
#include "window/tile_bitmap.h"
#include "window/toolbar_score_bar.h"

namespace {

const char* const SettingsFileName = "Kaitel.ini";
const char* const TemporaryFileName = "Kaitel.tmp";

// A looked-up value must fit a 1024-byte buffer with its terminating zero.
constexpr size_t MaxValueBytes = 1023;
// The old file is copied in pieces of at most this many bytes.
constexpr size_t MaxPieceBytes = 1023;
// The most of a settings file held in memory. A larger file is only looked
// at up to here, and copied as it stands when rewritten, so nothing in it is
// lost.
constexpr size_t MaxTextBytes = size_t(64) << 20;
// The run of a floating-point value that is converted; longer runs only add
// digits beyond a double's precision or range.
constexpr size_t MaxNumberRun = 1024;

// The largest board, in pixels: 200 x 160 cells of 4.
// Window positions stay where a desktop's coordinates can reach.
constexpr int MaxWindowPosition = 32767;

// ---------------------------------------------------------------------------
// Reading the file

enum class FileRead { Unreadable, Whole, Beginning };

// Reads at most MaxTextBytes of a file; Beginning when the file is longer.
FileRead ReadFileBytes(const std::string& path, std::string& bytes)
{
    bytes.clear();
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return FileRead::Unreadable;
    char chunk[1 << 16];
    bool longer = false;
    bool failed = false;
    for (;;) {
        const size_t got = std::fread(chunk, 1, sizeof chunk, file);
        const size_t room = MaxTextBytes - bytes.size();
        if (got > room) {
            bytes.append(chunk, room);
            longer = true;
            break;
        }
        bytes.append(chunk, got);
        if (got < sizeof chunk) {
            // A folder of that name opens but cannot be read.
            failed = std::ferror(file) != 0;
            break;
        }
    }
    std::fclose(file);
    if (failed) {
        bytes.clear();
        return FileRead::Unreadable;
    }
    return longer ? FileRead::Beginning : FileRead::Whole;
}

// True when the text is UTF-8. A character cut off by the end of the text
// still counts: a file cut off in the middle of a line is one of ours.
bool IsUtf8(const std::string& text)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const size_t size = text.size();
    size_t i = 0;
    while (i < size) {
        const unsigned char lead = bytes[i];
        if (lead < 0x80) {
            ++i;
            continue;
        }
        size_t length;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0)
                low = 0xA0;  // no overlong forms
            if (lead == 0xED)
                high = 0x9F;  // no surrogates
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0)
                low = 0x90;
            if (lead == 0xF4)
                high = 0x8F;  // nothing beyond U+10FFFF
        } else {
            return false;
        }
        for (size_t k = 1; k < length; ++k) {
            if (i + k >= size)
                return true;
            const unsigned char next = bytes[i + k];
            if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF))
                return false;
        }
        i += length;
    }
    return true;
}

// A file that is not UTF-8 was written on the original platform, in its
// Japanese code page. Text that is neither stays as it is.
void DecodeFromOriginalPlatform(std::string& text)
{
    if (IsUtf8(text))
        return;
    std::string converted;
    if (ConvertCp932ToUtf8(text, converted))
        text.swap(converted);
}

// The program sees lines ending in LF, whether the disk has CR LF or LF.
void FoldLineEnds(std::string& text)
{
    size_t to = 0;
    for (size_t from = 0; from < text.size(); ++from) {
        if (text[from] == '\r' && from + 1 < text.size() && text[from + 1] == '\n')
            continue;
        text[to++] = text[from];
    }
    text.resize(to);
}

// ---------------------------------------------------------------------------
// Lookups

const char* SkipBlanks(const char* p)
{
    while (*p == ' ' || *p == '\t')
        ++p;
    return p;
}

// The value of a number key: the first line at or after the section header
// that begins with the key, wherever it stands, then "=" between blanks.
// nullptr when the key counts as missing.
const char* NumberValue(const char* text, const std::string& section, const std::string& key)
{
    if (!text || key.empty())
        return nullptr;
    const std::string header = "[" + section + "]";
    const char* found = std::strstr(text, header.c_str());
    if (!found)
        return nullptr;
    // The header is at least "[]", so the byte before any match lies inside
    // the text.
    const char* from = found + header.size();
    const char* at;
    for (;;) {
        at = std::strstr(from, key.c_str());
        if (!at)
            return nullptr;
        if (at[-1] == '\n')
            break;
        from = at + 1;
    }
    // A longer key met first (CellNoX when looking for CellNo) decides, and
    // then the key counts as missing.
    const char* p = SkipBlanks(at + key.size());
    if (*p != '=')
        return nullptr;
    return SkipBlanks(p + 1);
}

// The conversion of a run of digits, points and signs as a decimal number:
// one leading sign, then the longest number it begins with; nothing
// readable gives 0.
double ConvertDecimalRun(std::string_view run)
{
    bool negative = false;
    if (!run.empty() && (run.front() == '+' || run.front() == '-')) {
        negative = run.front() == '-';
        run.remove_prefix(1);
    }
    if (run.empty() || run.front() == '+' || run.front() == '-')
        return 0;
    double value = 0;
    const auto [end, error] = std::from_chars(run.data(), run.data() + run.size(), value, std::chars_format::fixed);
    (void)end;
    if (error == std::errc::invalid_argument)
        return 0;
    if (error == std::errc::result_out_of_range) {
        // Too large when a digit before the point is not 0, else too small.
        const size_t point = std::min(run.find('.'), run.size());
        const bool large = run.substr(0, point).find_first_not_of('0') != std::string_view::npos;
        value = large ? HUGE_VAL : 0.0;
    }
    return negative ? -value : value;
}

// Cuts a value to the lookup buffer without splitting a character.
std::string CutValue(std::string_view value)
{
    if (value.size() <= MaxValueBytes)
        return std::string(value);
    size_t cut = MaxValueBytes;
    // A continuation byte at the cut belongs to a character that began
    // before it; UTF-8 characters are at most four bytes.
    while (cut > MaxValueBytes - 3 && (static_cast<unsigned char>(value[cut]) & 0xC0) == 0x80)
        --cut;
    return std::string(value.substr(0, cut));
}

// ---------------------------------------------------------------------------
// Rewriting

// The old settings file, read piece by piece with its line ends folded to LF.
struct OldFileReader {
    std::string Text;  // the whole file, when it fits in memory
    size_t Offset = 0;
    std::FILE* Stream = nullptr;  // a longer file, read as it goes
    int Ahead = -2;               // a byte read ahead while folding; -2 none
    bool Failed = false;
};

bool OpenOldFile(const std::string& path, OldFileReader& reader)
{
    const FileRead read = ReadFileBytes(path, reader.Text);
    if (read == FileRead::Unreadable)
        return false;
    if (read == FileRead::Whole) {
        // Copied over converted, so that the rewritten file is UTF-8 alone.
        DecodeFromOriginalPlatform(reader.Text);
        return true;
    }
    reader.Text.clear();
    reader.Stream = std::fopen(path.c_str(), "rb");
    return reader.Stream != nullptr;
}

void CloseOldFile(OldFileReader& reader)
{
    if (reader.Stream)
        std::fclose(reader.Stream);
    reader.Stream = nullptr;
}

int ReadOldByte(OldFileReader& reader)
{
    if (reader.Stream) {
        const int c = std::getc(reader.Stream);
        if (c == EOF && std::ferror(reader.Stream))
            reader.Failed = true;
        return c;
    }
    if (reader.Offset >= reader.Text.size())
        return EOF;
    return static_cast<unsigned char>(reader.Text[reader.Offset++]);
}

int ReadFoldedByte(OldFileReader& reader)
{
    int c;
    if (reader.Ahead != -2) {
        c = reader.Ahead;
        reader.Ahead = -2;
    } else {
        c = ReadOldByte(reader);
    }
    if (c != '\r')
        return c;
    const int next = ReadOldByte(reader);
    if (next == '\n')
        return '\n';
    reader.Ahead = next;
    return c;
}

// The next piece: up to and including LF, at most MaxPieceBytes; false at
// the end of the file.
bool ReadPiece(OldFileReader& reader, std::string& piece)
{
    piece.clear();
    while (piece.size() < MaxPieceBytes) {
        const int c = ReadFoldedByte(reader);
        if (c == EOF)
            break;
        piece.push_back(static_cast<char>(c));
        if (c == '\n')
            break;
    }
    return !piece.empty();
}

// Writes text whose lines end in LF with CR LF line ends.
bool WriteLines(std::FILE* file, std::string_view text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 16 + 2);
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        if (text[i] == '\n')
            out.push_back('\r');
        out.push_back(text[i]);
    }
    return std::fwrite(out.data(), 1, out.size(), file) == out.size();
}

void RemoveFile(const std::string& path)
{
    std::error_code error;
    std::filesystem::remove(path, error);
}

// ---------------------------------------------------------------------------
// Start-up helpers

// The cell sizes the program draws: 4 or less gives 4, up to 8 gives 8, up to
// 16 gives 16, anything larger 32.
int NormalisedCellSize(int size)
{
    if (size <= 4)
        return 4;
    if (size <= 8)
        return 8;
    if (size <= 16)
        return 16;
    return 32;
}


// The ticks are set both ways, so that the menu shows exactly what the file
// says even when the settings are read a second time.
void ApplyBars(bool toolBar, bool scoreBar, bool barOptionAuto)
{
    CheckMenuCommand(CmdToolBar, toolBar);
    ShowToolbar(toolBar);
    CheckMenuCommand(CmdScoreBar, scoreBar);
    ShowScoreBar(scoreBar);
    ApplyBarOptionRule(!barOptionAuto, true);
}

void TickOnly(int first, int last, int ticked)
{
    for (int id = first; id <= last; ++id)
        CheckMenuCommand(id, id == ticked);
}

// The settings keys of the sound events, in the order of SoundEvent, with
// the files a first start uses.
struct SoundKey {
    SoundEvent Event;
    const char* Key;
    const char* Default;
};
constexpr SoundKey SoundKeysInReadOrder[] = {
    {SoundEvent::Start, "Start", "tada.wav"},
    {SoundEvent::Click, "Click", "pin.wav"},
    {SoundEvent::HighScore, "HighScore", "tada.wav"},
    {SoundEvent::Score, "Score", "tada.wav"},
    {SoundEvent::CampaignClear, "CampaignClear", "tada.wav"},
    {SoundEvent::Message, "Message", "ding.wav"},
    {SoundEvent::Select, "Select", ""},
    {SoundEvent::Disappear, "Disappear", ""},
};
// Written with Score before HighScore: the text lookup for "Score" would
// otherwise stop inside "HighScore".
constexpr SoundEvent SoundEventsInWriteOrder[] = {
    SoundEvent::Start,         SoundEvent::Click,   SoundEvent::Score,  SoundEvent::HighScore,
    SoundEvent::CampaignClear, SoundEvent::Message, SoundEvent::Select, SoundEvent::Disappear,
};
const char* SoundKeyName(SoundEvent event)
{
    for (const SoundKey& key : SoundKeysInReadOrder)
        if (key.Event == event)
            return key.Key;
    return "";
}

constexpr int MaxSpecialNumbersRead = 10;

void AddLine(std::string& text, const std::string& line)
{
    text += line;
    text += '\n';
}

void AddNumber(std::string& text, const char* key, long long value)
{
    AddLine(text, std::string(key) + "=" + std::to_string(value));
}

void AddTick(std::string& text, const char* key, int command)
{
    AddNumber(text, key, IsMenuCommandChecked(command) ? 1 : 0);
}

bool StartsSettingsSection(const std::string& piece)
{
    return piece.starts_with("[system]") || piece.starts_with("[Special Number]") || piece.starts_with("[Sound]");
}

}  // namespace

// ---------------------------------------------------------------------------

bool ReadSettingsText(std::string& text)
{
    const FileRead read = ReadFileBytes(ProgramDirectory + SettingsFileName, text);
    if (read == FileRead::Unreadable)
        return false;
    // Beyond the memory limit the beginning is looked at as it stands: a
    // cut-off text would not tell its code page reliably.
    if (read == FileRead::Whole)
        DecodeFromOriginalPlatform(text);
    FoldLineEnds(text);
    return true;
}

int32_t GetIniInt(const char* text, const std::string& section, const std::string& key, int32_t fallback)
{
    const char* p = NumberValue(text, section, key);
    if (!p)
        return fallback;
    // Digits only: a value beginning with a minus sign reads as 0. Too many
    // digits give the largest value, never an overflow.
    int64_t value = 0;
    for (; *p >= '0' && *p <= '9'; ++p)
        value = std::min<int64_t>(value * 10 + (*p - '0'), INT32_MAX);
    return static_cast<int32_t>(value);
}

double GetIniDouble(const char* text, const std::string& section, const std::string& key, double fallback)
{
    const char* p = NumberValue(text, section, key);
    if (!p)
        return fallback;
    const size_t run = std::strspn(p, "0123456789.+-");
    return ConvertDecimalRun(std::string_view(p, std::min(run, MaxNumberRun)));
}

std::string GetIniString(const char* text, const std::string& tag, const std::string& key, const char* fallback)
{
    const std::string_view fallbackValue = fallback ? fallback : "";
    if (!text || key.empty())
        return CutValue(fallbackValue);
    const char* position = text;
    const char* keyAt;
    for (;;) {
        const char* tagAt = std::strstr(position, tag.c_str());
        if (!tagAt)
            return CutValue(fallbackValue);
        keyAt = std::strstr(tagAt, key.c_str());
        if (!keyAt)
            return CutValue(fallbackValue);
        if (keyAt == text || keyAt[-1] == '\n')
            break;
        // Go on at the next tag after this key. A tag that began just before
        // the key, or at it, would only lead to the same key again, forever.
        position = keyAt + 1;
    }
    const char* p = SkipBlanks(keyAt + key.size());
    if (*p != '=')
        return CutValue(fallbackValue);
    p = SkipBlanks(p + 1);
    // Only as much as the buffer could take is looked at, however long the
    // line.
    size_t length = 0;
    while (length <= MaxValueBytes && p[length] != '\0' && p[length] != '\r' && p[length] != '\n')
        ++length;
    return CutValue(std::string_view(p, length));
}

SettingsRewrite RewriteSettingsFile(const std::string& head, const std::function<bool(const std::string&)>& skipStarts,
                                    const std::string& tail, bool writeWithoutOldFile)
{
    const std::string temporaryPath = ProgramDirectory + TemporaryFileName;
    const std::string settingsPath = ProgramDirectory + SettingsFileName;

    std::FILE* out = std::fopen(temporaryPath.c_str(), "wb");
    if (!out)
        return SettingsRewrite::NoTemporaryFile;
    bool written = WriteLines(out, head);

    SettingsRewrite result = SettingsRewrite::Done;
    OldFileReader old;
    if (OpenOldFile(settingsPath, old)) {
        std::string piece;
        bool skipping = false;
        while (written && ReadPiece(old, piece)) {
            if (skipStarts(piece))
                skipping = true;
            else if (piece[0] == '[')
                skipping = false;
            if (!skipping)
                written = WriteLines(out, piece);
        }
        // A read error would cut the old file short: keep it instead.
        if (old.Failed)
            written = false;
        CloseOldFile(old);
    } else {
        result = SettingsRewrite::NoOldFile;
        if (!writeWithoutOldFile) {
            std::fclose(out);
            RemoveFile(temporaryPath);
            return result;
        }
    }

    written = written && WriteLines(out, tail);
    if (std::fclose(out) != 0)
        written = false;
    if (!written) {
        RemoveFile(temporaryPath);
        return SettingsRewrite::NoTemporaryFile;
    }
    // The complete new file takes the old one's place in one step. A rename
    // that fails leaves the old file as it was, and is not reported.
    std::error_code error;
    std::filesystem::rename(temporaryPath, settingsPath, error);
    if (error)
        RemoveFile(temporaryPath);
    return result;
}

void LoadSettings()
{
    std::string fileText;
    const char* text = ReadSettingsText(fileText) ? fileText.c_str() : nullptr;

    // No tile set until ApplyTileBitmap below loads one.
    Game.TileSetType = NoTileSet;

    // Sizes stay raw until the cell size is known.
    int columns = GetIniInt(text, "system", "SheetSizeX", 16);
    int rows = GetIniInt(text, "system", "SheetSizeY", 12);
    int cellSize = GetIniInt(text, "system", "CellSize", 32);
    int cellNo = GetIniInt(text, "system", "CellNo", 5);

    const bool toolBar = GetIniInt(text, "system", "ToolBar", 1) != 0;
    const bool scoreBar = GetIniInt(text, "system", "ScoreBar", 1) != 0;
    // The Bar Option only matters while a bar is off.
    const bool barOptionAuto = toolBar && scoreBar ? true : GetIniInt(text, "system", "BarOptionAuto", 1) != 0;
    ApplyBars(toolBar, scoreBar, barOptionAuto);
    CheckMenuCommand(CmdScoreOption, GetIniInt(text, "system", "ScoreOption", 0) != 0);

    const int formLeft = std::min(GetIniInt(text, "system", "FormLeft", 10), MaxWindowPosition);
    const int formTop = std::min(GetIniInt(text, "system", "FormTop", 10), MaxWindowPosition);

    // A stored campaign resumes only while the stage before the one in play
    // lies within it.
    const int campaignNo = GetIniInt(text, "system", "CampaignNo", 0);
    Game.CampaignRest = GetIniInt(text, "system", "CampaignRest", 5);
    Game.CampaignStage = GetIniInt(text, "system", "CampaignStage", 10);
    bool campaign = false;
    if (int64_t(campaignNo) - 1 <= Game.CampaignStage)
        campaign = GetIniInt(text, "system", "Campaign", 0) != 0;
    // The first start of a campaign game advances Tane, so the stage in play
    // starts again from its beginning.
    Game.Tane = campaignNo - 1;
    // The seed too, or the resumed stages would be other sheets.
    Game.CampaignTane = campaign ? GetIniInt(text, "system", "CampaignTane", 0) : 0;
    CheckMenuCommand(CmdCampaign, campaign);
    if (campaign)
        LockCampaignMenus();

    Game.ScoreSum = GetIniDouble(text, "system", "ScoreSum", 0);
    Game.RestSum = GetIniInt(text, "system", "RestSum", 0);

    AnimIntrvl = std::max(GetIniInt(text, "system", "AnimIntrvl", 50), 5);
    AnimMaxNo = std::min(GetIniInt(text, "system", "AnimMaxNo", 20), 32);

    if (!CreateTileBitmap()) {
        // Nothing more is read, and ExitProgram writes nothing without a
        // TileBitmap, so the stored settings survive.
        ShowMessageBox(FindString(SettingsErrorString), ErrorCaption, MessageBoxButtons::Ok, MessageBoxIcon::Error);
        ExitProgram();
        return;
    }

    // The music that BGM starts is the stored file.
    MidiPath = GetIniString(text, "[Sound]", "MIDI", "");
    const bool music = GetIniInt(text, "Sound", "BGM", 0) != 0;
    CheckMenuCommand(CmdBgm, music);
    if (music)
        StartMusic();
    SetSoundSwitch(GetIniInt(text, "Sound", "Sound", 0) != 0);

    SoundFolder = GetIniString(text, "Sound", "Path", ProgramDirectory.c_str());
    if (SoundFolder == ProgramDirectory)
        SoundFolder += "Sound/";
    for (const SoundKey& key : SoundKeysInReadOrder)
        SoundFiles[static_cast<int>(key.Event)] = GetIniString(text, "Sound", key.Key, key.Default);

    for (int n = 1; n <= MaxSpecialNumbersRead; ++n) {
        std::string key = "N";
        key += std::to_string(n);
        const std::string entry = GetIniString(text, "Special Number", key, nullptr);
        if (!entry.empty())
            AppendSpecialNumber(entry);
    }

    cellSize = NormalisedCellSize(cellSize);
    Game.CellSize = cellSize;
    TickOnly(CmdCellNormal, CmdCellMicro, CellSizeCommand(cellSize));
    // Before any tile set is loaded the largest kind count is five; the
    // count is kept in a signed byte, and the menu offers 3 up to that.
    Game.MaxKinds = 5;
    cellNo = static_cast<int8_t>(cellNo);
    cellNo = std::clamp(cellNo, 3, static_cast<int>(Game.MaxKinds));
    Game.CellNo = static_cast<int8_t>(cellNo);
    TickOnly(CmdKinds3, CmdKinds5, CmdKinds3 + cellNo - 3);
    columns = std::clamp(columns, SheetPresetItems[0].Width / cellSize, MaxBoardWidth / cellSize);
    rows = std::clamp(rows, SheetPresetItems[0].Height / cellSize, MaxBoardHeight / cellSize);
    MoveMainWindow(formLeft, formTop);
    SetMainWindowSize(cellSize * columns, cellSize * rows);
    // No preset counts as chosen yet, so the size always applies.
    TickOnly(CmdSheetSmall, CmdSheetCustomize, 0);
    SetSheetSize(columns, rows);
    // A position stored on a larger or another screen may lie out of reach.
    KeepMainWindowOnScreen();

    FileDialogRecord.FileName = GetIniString(text, "system", "Bitmap", "");
    ApplyTileBitmap();
}

void SaveSettings()
{
    std::string sections;
    AddLine(sections, "[system]");
    AddNumber(sections, "SheetSizeX", Game.SheetSizeX);
    AddNumber(sections, "SheetSizeY", Game.SheetSizeY);
    AddNumber(sections, "CellSize", Game.CellSize);
    AddNumber(sections, "CellNo", Game.CellNo);
    AddLine(sections, "Bitmap=" + (BitmapPath.empty() ? std::string("(null)") : BitmapPath));
    AddNumber(sections, "AnimIntrvl", AnimIntrvl);
    AddNumber(sections, "AnimMaxNo", AnimMaxNo);
    // A minimised window's place means nothing; the next start uses 10, 10.
    if (!IsMainWindowMinimized()) {
        const PlatformPoint position = MainWindowPosition();
        AddNumber(sections, "FormTop", position.Y);
        AddNumber(sections, "FormLeft", position.X);
    }
    AddTick(sections, "ScoreBar", CmdScoreBar);
    AddTick(sections, "ToolBar", CmdToolBar);
    AddTick(sections, "ScoreOption", CmdScoreOption);
    const bool autoTicked = IsMenuCommandChecked(CmdAuto);
    AddNumber(sections, "BarOptionAuto", autoTicked ? 1 : 0);
    AddNumber(sections, "BarOptionShift", autoTicked ? 0 : 1);
    AddTick(sections, "Campaign", CmdCampaign);
    if (IsMenuCommandChecked(CmdCampaign)) {
        AddNumber(sections, "CampaignNo", Game.Tane);
        AddNumber(sections, "CampaignRest", Game.CampaignRest);
        AddNumber(sections, "CampaignStage", Game.CampaignStage);
        AddNumber(sections, "CampaignTane", Game.CampaignTane);
        char sum[512];
        std::snprintf(sum, sizeof sum, "%.0f", Game.ScoreSum);
        AddLine(sections, std::string("ScoreSum=") + sum);
        AddNumber(sections, "RestSum", Game.RestSum);
    }
    AddLine(sections, "");

    AddLine(sections, "[Special Number]");
    const std::vector<std::string>& specialNumbers = SpecialNumberEntries();
    for (size_t i = 0; i < specialNumbers.size(); ++i) {
        std::string line = "N";
        line += std::to_string(i + 1);
        line += '=';
        line += specialNumbers[i];
        AddLine(sections, line);
    }
    AddLine(sections, "");

    AddLine(sections, "[Sound]");
    AddTick(sections, "Sound", CmdSound);
    AddTick(sections, "BGM", CmdBgm);
    AddLine(sections, "Path=" + SoundFolder);
    for (SoundEvent event : SoundEventsInWriteOrder)
        AddLine(sections, std::string(SoundKeyName(event)) + "=" + SoundFiles[static_cast<int>(event)]);
    AddLine(sections, "MIDI=" + MidiPath);
    AddLine(sections, "");

    if (RewriteSettingsFile(sections, StartsSettingsSection, std::string(), true) == SettingsRewrite::NoTemporaryFile) {
        PlaySoundFile(SoundEvent::Message);
        ShowMessageBox(FindString(NoTemporaryFileString), ErrorCaption, MessageBoxButtons::Ok,
                       MessageBoxIcon::Error);
    }
}

bool FileExists(const std::string& path)
{
    if (path.empty())
        return false;
    std::error_code error;
    return std::filesystem::exists(path, error);
}
