// Kaitel.ini's settings as a value: read from the file's text, written back
// as text. The file's text, its lookups and its rewriting are in
// settings_text.cpp; applying the settings is window/settings_apply.cpp.
#include "files/settings_file.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace {

// Window positions stay where a desktop's coordinates can reach.
constexpr int MaxWindowPosition = 32767;

constexpr int MaxSpecialNumbersRead = 10;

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
static_assert(sizeof SoundKeysInReadOrder / sizeof SoundKeysInReadOrder[0] == SettingsSoundCount);
// Written with Score before HighScore, in the original's order, so that
// the original, whose lookup of "Score" could stop inside "HighScore",
// reads the file too.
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

void AddLine(std::string& text, const std::string& line)
{
    text += line;
    text += '\n';
}

void AddNumber(std::string& text, const char* key, long long value)
{
    AddLine(text, std::string(key) + "=" + std::to_string(value));
}

void AddSwitch(std::string& text, const char* key, bool on)
{
    AddNumber(text, key, on ? 1 : 0);
}

}  // namespace

Settings ReadSettings(const char* text, const std::string& programDirectory)
{
    Settings settings;
    OptionRecord& options = settings.Options;

    settings.SheetSizeX = GetIniInt(text, "system", "SheetSizeX", 16);
    settings.SheetSizeY = GetIniInt(text, "system", "SheetSizeY", 12);
    settings.CellSize = NormalisedCellSize(GetIniInt(text, "system", "CellSize", 32));
    options.CellSize = settings.CellSize;
    // The count is kept in a signed byte; before any tile set is loaded the
    // largest kind count is five, and the menu offers 3 up to that.
    const int cellNo = static_cast<int8_t>(GetIniInt(text, "system", "CellNo", 5));
    settings.CellNo = std::clamp(cellNo, 3, 5);
    options.Kinds = settings.CellNo;

    options.ToolBar = GetIniInt(text, "system", "ToolBar", 1) != 0;
    options.ScoreBar = GetIniInt(text, "system", "ScoreBar", 1) != 0;
    // The Bar Option only matters while a bar is off.
    const bool barOptionAuto =
        options.ToolBar && options.ScoreBar ? true : GetIniInt(text, "system", "BarOptionAuto", 1) != 0;
    FollowBarOptionRule(options, !barOptionAuto, true);
    options.ScoreOption = GetIniInt(text, "system", "ScoreOption", 0) != 0;

    settings.FormLeft = std::min(GetIniInt(text, "system", "FormLeft", 10), MaxWindowPosition);
    settings.FormTop = std::min(GetIniInt(text, "system", "FormTop", 10), MaxWindowPosition);

    settings.CampaignNo = GetIniInt(text, "system", "CampaignNo", 0);
    settings.CampaignRest = GetIniInt(text, "system", "CampaignRest", 5);
    settings.CampaignStage = GetIniInt(text, "system", "CampaignStage", 10);
    if (int64_t(settings.CampaignNo) - 1 <= settings.CampaignStage)
        options.Campaign = GetIniInt(text, "system", "Campaign", 0) != 0;
    // The seed too, or the resumed stages would be other sheets.
    settings.CampaignTane = options.Campaign ? GetIniInt(text, "system", "CampaignTane", 0) : 0;
    settings.ScoreSum = GetIniDouble(text, "system", "ScoreSum", 0);
    settings.RestSum = GetIniInt(text, "system", "RestSum", 0);

    settings.AnimIntrvl = std::max(GetIniInt(text, "system", "AnimIntrvl", 50), 5);
    settings.AnimMaxNo = std::min(GetIniInt(text, "system", "AnimMaxNo", 20), 32);
    settings.Bitmap = GetIniString(text, "system", "Bitmap", "");

    settings.MidiPath = GetIniString(text, "[Sound]", "MIDI", "");
    options.Bgm = GetIniInt(text, "Sound", "BGM", 0) != 0;
    options.Sound = GetIniInt(text, "Sound", "Sound", 0) != 0;
    settings.SoundFolder = GetIniString(text, "Sound", "Path", programDirectory.c_str());
    if (settings.SoundFolder == programDirectory)
        settings.SoundFolder += "Sound/";
    for (const SoundKey& key : SoundKeysInReadOrder)
        settings.SoundFiles[static_cast<int>(key.Event)] = GetIniString(text, "Sound", key.Key, key.Default);

    for (int n = 1; n <= MaxSpecialNumbersRead; ++n) {
        std::string key = "N";
        key += std::to_string(n);
        std::string entry = GetIniString(text, "Special Number", key, nullptr);
        if (!entry.empty())
            settings.SpecialNumbers.push_back(std::move(entry));
    }
    return settings;
}

std::string WriteSettings(const Settings& settings)
{
    const OptionRecord& options = settings.Options;
    std::string sections;
    AddLine(sections, "[system]");
    AddNumber(sections, "SheetSizeX", settings.SheetSizeX);
    AddNumber(sections, "SheetSizeY", settings.SheetSizeY);
    AddNumber(sections, "CellSize", settings.CellSize);
    AddNumber(sections, "CellNo", settings.CellNo);
    AddLine(sections, "Bitmap=" + (settings.Bitmap.empty() ? std::string("(null)") : settings.Bitmap));
    AddNumber(sections, "AnimIntrvl", settings.AnimIntrvl);
    AddNumber(sections, "AnimMaxNo", settings.AnimMaxNo);
    if (settings.WindowPlaced) {
        AddNumber(sections, "FormTop", settings.FormTop);
        AddNumber(sections, "FormLeft", settings.FormLeft);
    }
    AddSwitch(sections, "ScoreBar", options.ScoreBar);
    AddSwitch(sections, "ToolBar", options.ToolBar);
    AddSwitch(sections, "ScoreOption", options.ScoreOption);
    AddSwitch(sections, "BarOptionAuto", options.BarAuto);
    AddSwitch(sections, "BarOptionShift", !options.BarAuto);
    AddSwitch(sections, "Campaign", options.Campaign);
    if (options.Campaign) {
        AddNumber(sections, "CampaignNo", settings.CampaignNo);
        AddNumber(sections, "CampaignRest", settings.CampaignRest);
        AddNumber(sections, "CampaignStage", settings.CampaignStage);
        AddNumber(sections, "CampaignTane", settings.CampaignTane);
        char sum[512];
        std::snprintf(sum, sizeof sum, "%.0f", settings.ScoreSum);
        AddLine(sections, std::string("ScoreSum=") + sum);
        AddNumber(sections, "RestSum", settings.RestSum);
    }
    AddLine(sections, "");

    AddLine(sections, "[Special Number]");
    for (size_t i = 0; i < settings.SpecialNumbers.size(); ++i)
        AddLine(sections, "N" + std::to_string(i + 1) + "=" + settings.SpecialNumbers[i]);
    AddLine(sections, "");

    AddLine(sections, "[Sound]");
    AddSwitch(sections, "Sound", options.Sound);
    AddSwitch(sections, "BGM", options.Bgm);
    AddLine(sections, "Path=" + settings.SoundFolder);
    for (SoundEvent event : SoundEventsInWriteOrder)
        AddLine(sections, std::string(SoundKeyName(event)) + "=" + settings.SoundFiles[static_cast<int>(event)]);
    AddLine(sections, "MIDI=" + settings.MidiPath);
    AddLine(sections, "");
    return sections;
}

bool StartsSettingsSection(const std::string& line)
{
    return line.starts_with("[system]") || line.starts_with("[Special Number]") || line.starts_with("[Sound]");
}
