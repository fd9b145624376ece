// The Open and Save commands around the saved game's reading and writing.
#include "window/saved_game_commands.h"

#include <string>

#include "dialogs/sheet_size_dialog.h"
#include "engine/game_state.h"
#include "engine/options.h"
#include "files/file_dialog_record.h"
#include "files/record_tables.h"
#include "files/saved_game.h"
#include "platform/platform.h"
#include "resources/resources.h"
#include "sound/sound_events.h"
#include "window/board_view.h"
#include "window/option_ticks.h"
#include "window/shell_shared.h"
#include "window/tile_animation.h"
#include "window/tile_bitmap.h"

namespace {

const char* const SavedGamePattern = "*.ktl";

void ShowLoadError(const char* text)
{
    PlaySoundFile(SoundEvent::Message);
    ShowMessageBox(text, ErrorCaption, MessageBoxButtons::Ok);
}

// The name proposed for a save: the lowest free save<n>.ktl in the program's
// folder.
std::string DefaultSaveName()
{
    for (int n = 1;; ++n) {
        std::string name = "save" + std::to_string(n) + ".ktl";
        if (!PathExists(ProgramDirectory + name))
            return name;
    }
}

// Whatever extension the chosen name has becomes .ktl; a dot in a folder's
// name is not an extension.
std::string WithKtlExtension(const std::string& path)
{
    size_t end = path.size();
    for (size_t i = path.size(); i > 0; --i) {
        const char c = path[i - 1];
        if (c == '/')
            break;
        if (c == '.') {
            end = i - 1;
            break;
        }
    }
    return path.substr(0, end) + ".ktl";
}

// The cell size and kind ticks and the window made to fit the sheet of the
// file just taken.
void FitWindowToOpenedSheet(const OpenedSheetHead& sheet)
{
    Options.CellSize = Game.CellSize;
    if (Game.CellNo > Game.MaxKinds)
        Game.CellNo = Game.MaxKinds;
    Options.Kinds = KindCountItem(Game.CellNo) != 0 ? Game.CellNo : 0;
    ShowOptionTicks();
    SetSheetSize(sheet.Width, sheet.Height);
}

}  // namespace

OpenedGame OpenGameFile()
{
    PrepareFileDialog(ProgramDirectory, ShownText("KTL File"), SavedGamePattern);
    if (!ShowFileDialog(FileDialogRecord))
        return OpenedGame::Nothing;
    return OpenSavedGame(FileDialogRecord.FileName);
}

OpenedGame OpenSavedGame(const std::string& path)
{
    // A file that cannot be read, or ends within its first three lines,
    // changes nothing: the game goes on as it was, its moves with it.
    const SavedGameRead read = ReadOpenedGame(path);
    if (read == SavedGameRead::Unreadable)
        return OpenedGame::Nothing;
    StopAnimTimer();
    Game.MovePos = 0;
    Game.MoveCount = 0;
    if (read == SavedGameRead::Refused) {
        ShowLoadError(FindString(BadSavedGameString));
        return OpenedGame::NewGame;
    }
    const OpenedSheetHead sheet = TakeOpenedGame(path);

    Game.CellSize = sheet.CellSize;
    FileDialogRecord.FileName = sheet.BitmapLine;
    const TileChange change = LoadChosenTiles();

    if (Game.TileSetType != MichiTiles && sheet.Largest > 5) {
        // Path tiles without a path-tile image: the file's image is a colour
        // set (Plain or Animated), or missing.
        ShowLoadError(FindString(NoPathTilesString));
        FileDialogRecord.FileName = "dummyfile";
        LoadChosenTiles();
        ForgetWaitingSheet();
        // The new game is of the file's size and cell size, which the sheet
        // has taken already: the menus and the window fit it, as they fit an
        // opened sheet.
        FitWindowToOpenedSheet(sheet);
        return OpenedGame::NewGame;
    }

    LoadRecordTables();
    FitWindowToOpenedSheet(sheet);
    if (change == TileChange::NewGame) {
        // A tile set of other rules than the file's sheet: a new game of
        // the new tiles, as a change of tile set always starts one.
        ForgetWaitingSheet();
        return OpenedGame::NewGame;
    }
    return OpenedGame::Opened;
}

void SaveGame()
{
    Game.Busy = 1;
    StopAnimTimer();
    Game.Busy = 0;
    PrepareFileDialog(ProgramDirectory, ShownText("KTL file"), SavedGamePattern);
    FileDialogRecord.InitialFolder = ProgramDirectory;
    FileDialogRecord.FileName = DefaultSaveName();
    FileDialogRecord.Save = true;
    const bool chosen = ShowFileDialog(FileDialogRecord);
    FileDialogRecord.Save = false;
    if (!chosen)
        return;
    const std::string path = WithKtlExtension(FileDialogRecord.FileName);
    switch (WriteSavedGame(path)) {
    case SaveResult::NotCreated:
        return;
    case SaveResult::Failed:
        PlaySoundFile(SoundEvent::Message);
        ShowMessageBox(FindString(SaveFailedString), ErrorCaption, MessageBoxButtons::Ok);
        return;
    case SaveResult::Saved:
        PlaySoundFile(SoundEvent::Message);
        ShowMessageBox(FindString(SaveDoneString), NoticeCaption, MessageBoxButtons::Ok);
        return;
    }
}
