// Kaitel.ini: the options read at start and written at exit. The file's
// text, its lookups and its rewriting are in settings_text.cpp.
#include "files/settings_file.h"

#include <algorithm>
#include <cstdio>

#include "dialogs/campaign_dialog.h"
#include "dialogs/game_number_dialog.h"
#include "engine/game_state.h"
#include "files/record_tables.h"
#include "files/text_helpers.h"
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

// The largest board, in pixels: 200 x 160 cells of 4.
// Window positions stay where a desktop's coordinates can reach.
constexpr int MaxWindowPosition = 32767;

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

    // The record tables still to be written ride in the same rewrite: the
    // file holds either the old settings and records or the new ones.
    const PendingRecordTables records = RecordTablesToWrite();
    const auto skipped = [&records](const std::string& line) {
        return StartsSettingsSection(line) || (!records.Tables.empty() && records.StartsWrittenSection(line));
    };
    const SettingsRewrite result = RewriteSettingsFile(sections, skipped, records.Sections, true);
    if (result == SettingsRewrite::NoTemporaryFile) {
        PlaySoundFile(SoundEvent::Message);
        ShowMessageBox(FindString(NoTemporaryFileString), ErrorCaption, MessageBoxButtons::Ok,
                       MessageBoxIcon::Error);
        return;
    }
    RecordTablesWritten(records);
}

bool RefuseNameWithLineEnd(const std::string& name)
{
    if (!HoldsLineEnd(name))
        return false;
    PlaySoundFile(SoundEvent::Message);
    ShowMessageBox(FindString(NameWithLineEndString), ErrorCaption, MessageBoxButtons::Ok, MessageBoxIcon::Error);
    return true;
}
