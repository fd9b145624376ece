#include "window/settings_apply.h"

#include <algorithm>

#include "dialogs/campaign_dialog.h"
#include "dialogs/game_number_dialog.h"
#include "engine/game_state.h"
#include "engine/options.h"
#include "files/record_tables.h"
#include "files/text_helpers.h"
#include "platform/platform.h"
#include "resources/resources.h"
#include "sound/background_music.h"
#include "sound/sound_events.h"
#include "engine/board_geometry.h"
#include "sound/sound_outward.h"
#include "window/board_view.h"
#include "window/option_ticks.h"
#include "window/shell_shared.h"
#include "window/tile_animation.h"
#include "window/tile_bitmap.h"
#include "window/toolbar_score_bar.h"

static_assert(SettingsSoundCount == SoundEventCount);

namespace {

// The stored music starts once the window is seen: reading the soundfont
// and opening the device keep the first paint waiting no longer, and a
// failure to play is reported over the main window.
bool StoredMusicWaits = false;
// A failure to play it is reported with the Sound switch as it stood before
// the settings applied theirs.
bool SoundSwitchBeforeSettings = false;

void StartStoredMusic()
{
    if (!StoredMusicWaits)
        return;
    StoredMusicWaits = false;
    if (Options.Bgm)
        StartMusic(SoundSwitchBeforeSettings);
}

}  // namespace

void LoadSettings()
{
    std::string fileText;
    const char* text = ReadSettingsText(fileText) ? fileText.c_str() : nullptr;
    ApplySettings(ReadSettings(text, ProgramDirectory));
}

void ApplySettings(const Settings& settings)
{
    const OptionRecord& read = settings.Options;

    // No tile set until ApplyTileBitmap below loads one.
    Game.TileSetType = NoTileSet;

    // Every tick is set from the record, so that the menu shows exactly what
    // the file says even when the settings are read a second time.
    Options.ToolBar = read.ToolBar;
    ShowOptionTicks();
    ShowToolbar(Options.ToolBar);
    Options.ScoreBar = read.ScoreBar;
    ShowOptionTicks();
    ShowScoreBar(Options.ScoreBar);
    ApplyBarOptionRule(read.BarShift, true);
    Options.ScoreOption = read.ScoreOption;
    ShowOptionTicks();

    Game.CampaignRest = settings.CampaignRest;
    Game.CampaignStage = settings.CampaignStage;
    // The first start of a campaign game advances Tane, so the stage in play
    // starts again from its beginning.
    Game.Tane = settings.CampaignNo - 1;
    Game.CampaignTane = settings.CampaignTane;
    Options.Campaign = read.Campaign;
    ShowOptionTicks();
    if (Options.Campaign)
        LockCampaignMenus();

    Game.ScoreSum = settings.ScoreSum;
    Game.RestSum = settings.RestSum;
    AnimIntrvl = settings.AnimIntrvl;
    AnimMaxNo = settings.AnimMaxNo;

    if (!CreateTileBitmap()) {
        // Nothing more is applied, and ExitProgram writes nothing without a
        // TileBitmap, so the stored settings survive.
        ShowMessageBox(FindString(SettingsErrorString), ErrorCaption, MessageBoxButtons::Ok, MessageBoxIcon::Error);
        ExitProgram();
        return;
    }

    // The music that BGM starts is the stored file.
    MidiPath = settings.MidiPath;
    Options.Bgm = read.Bgm;
    ShowOptionTicks();
    if (Options.Bgm && !StoredMusicWaits) {
        StoredMusicWaits = true;
        SoundSwitchBeforeSettings = Options.Sound;
        AfterFirstPaint(StartStoredMusic);
    }
    SetSoundSwitch(read.Sound);

    SoundFolder = settings.SoundFolder;
    for (int event = 0; event < SoundEventCount; ++event)
        SoundFiles[event] = settings.SoundFiles[event];
    for (const std::string& entry : settings.SpecialNumbers)
        AppendSpecialNumber(entry);

    const int cellSize = settings.CellSize;
    Game.CellSize = cellSize;
    Options.CellSize = read.CellSize;
    // Before any tile set is loaded the largest kind count is five.
    Game.MaxKinds = 5;
    Game.CellNo = static_cast<int8_t>(std::min<int>(settings.CellNo, Game.MaxKinds));
    Options.Kinds = read.Kinds;
    ShowOptionTicks();
    const int columns = std::clamp(settings.SheetSizeX, SheetPresetItems[0].Width / cellSize, MaxBoardWidth / cellSize);
    const int rows = std::clamp(settings.SheetSizeY, SheetPresetItems[0].Height / cellSize, MaxBoardHeight / cellSize);
    MoveMainWindow(settings.FormLeft, settings.FormTop);
    SetMainWindowSize(cellSize * columns, cellSize * rows);
    // No preset counts as chosen yet, so the size always applies.
    Options.SheetSizeItem = 0;
    ShowOptionTicks();
    SetSheetSize(columns, rows);
    // A position stored on a larger or another screen may lie out of reach.
    KeepMainWindowOnScreen();

    FileDialogRecord.FileName = settings.Bitmap;
    ApplyTileBitmap();
}

Settings CurrentSettings()
{
    Settings settings;
    settings.SheetSizeX = Game.SheetSizeX;
    settings.SheetSizeY = Game.SheetSizeY;
    settings.CellSize = Game.CellSize;
    settings.CellNo = Game.CellNo;
    settings.Bitmap = BitmapPath;
    settings.AnimIntrvl = AnimIntrvl;
    settings.AnimMaxNo = AnimMaxNo;
    // A minimised window's place means nothing; the next start uses 10, 10.
    settings.WindowPlaced = !IsMainWindowMinimized();
    if (settings.WindowPlaced) {
        const PlatformPoint position = MainWindowPosition();
        settings.FormLeft = position.X;
        settings.FormTop = position.Y;
    }
    settings.Options = Options;
    settings.CampaignNo = Game.Tane;
    settings.CampaignRest = Game.CampaignRest;
    settings.CampaignStage = Game.CampaignStage;
    settings.CampaignTane = Game.CampaignTane;
    settings.ScoreSum = Game.ScoreSum;
    settings.RestSum = Game.RestSum;
    settings.SpecialNumbers = SpecialNumberEntries();
    settings.SoundFolder = SoundFolder;
    for (int event = 0; event < SoundEventCount; ++event)
        settings.SoundFiles[event] = SoundFiles[event];
    settings.MidiPath = MidiPath;
    return settings;
}

void SaveSettings()
{
    // The record tables still to be written ride in the same rewrite: the
    // file holds either the old settings and records or the new ones.
    const PendingRecordTables records = RecordTablesToWrite();
    const auto skipped = [&records](const std::string& line) {
        return StartsSettingsSection(line) || (!records.Tables.empty() && records.StartsWrittenSection(line));
    };
    const SettingsRewrite result = RewriteSettingsFile(WriteSettings(CurrentSettings()), skipped, records.Sections, true);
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
