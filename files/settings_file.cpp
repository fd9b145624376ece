// Start-up settings. Kaitel.ini is not read or written yet: every start is a
// first start, with the defaults a missing settings file gives.
#include "files/settings_file.h"

#include <filesystem>
#include <system_error>

#include "engine/game_state.h"
#include "platform/platform.h"
#include "resources/resources.h"
#include "window/board_view.h"
#include "window/shell.h"
#include "window/tile_animation.h"
#include "window/tile_bitmap.h"

namespace {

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

int CellSizeCommand(int size)
{
    switch (size) {
    case 4: return CmdCellMicro;
    case 8: return CmdCellVerySmall;
    case 16: return CmdCellSmall;
    default: return CmdCellNormal;
    }
}

void ApplyBars(bool toolBar, bool scoreBar, bool barOptionAuto)
{
    if (toolBar) {
        CheckMenuCommand(CmdToolBar, true);
        ShowToolbar(true);
    }
    if (scoreBar) {
        CheckMenuCommand(CmdScoreBar, true);
        ShowScoreBar(true);
    }
    if (toolBar && scoreBar) {
        EnableSubMenu(OptionMenuPosition, BarOptionMenuPosition, false);
    } else {
        CheckMenuCommand(barOptionAuto ? CmdAuto : CmdShift, true);
    }
}

}  // namespace

void LoadSettings()
{
    Game.TileSetType = NoTileSet;

    int columns = 16;
    int rows = 12;
    int cellSize = 32;
    int cellNo = 5;

    ApplyBars(true, true, true);

    const int formLeft = 10;
    const int formTop = 10;

    const int campaignNo = 0;
    Game.Tane = campaignNo - 1;
    Game.CampaignRest = 5;
    Game.CampaignStage = 10;
    Game.ScoreSum = 0;
    Game.RestSum = 0;

    AnimIntrvl = 50;
    AnimMaxNo = 20;

    if (!CreateTileBitmap()) {
        ShowMessageBox("Error", "Kaitel32-Error", MessageBoxButtons::Ok, MessageBoxIcon::Error);
        ExitProgram();
        return;
    }

    // Before any tile set is loaded the largest kind count is five.
    Game.MaxKinds = 5;
    cellSize = NormalisedCellSize(cellSize);
    Game.CellSize = cellSize;
    CheckMenuCommand(CellSizeCommand(cellSize), true);
    if (cellNo > Game.MaxKinds)
        cellNo = Game.MaxKinds;
    if (cellNo < 3)
        cellNo = 3;
    Game.CellNo = static_cast<int8_t>(cellNo);
    CheckMenuCommand(CmdKinds3 + cellNo - 3, true);
    if (cellSize * columns < 256)
        columns = 256 / cellSize;
    if (cellSize * rows < 192)
        rows = 192 / cellSize;
    MoveMainWindow(formLeft, formTop);
    SetMainWindowSize(cellSize * columns, cellSize * rows);
    SetSheetSize(columns, rows);

    FileDialogRecord.FileName.clear();
    ApplyTileBitmap();
}

void SaveSettings() {}

bool FileExists(const std::string& path)
{
    if (path.empty())
        return false;
    std::error_code error;
    return std::filesystem::exists(path, error);
}
