#include "window/shell.h"

#include <utility>

#include "dialogs/about_dialog.h"
#include "dialogs/campaign_dialog.h"
#include "dialogs/game_number_dialog.h"
#include "dialogs/record_dialogs.h"
#include "dialogs/sheet_size_dialog.h"
#include "engine/game_flow.h"
#include "engine/game_state.h"
#include "engine/marking.h"
#include "engine/move_dialog.h"
#include "engine/moves.h"
#include "engine/sheet_generator.h"
#include "files/file_dialog_record.h"
#include "files/record_tables.h"
#include "files/saved_game.h"
#include "window/saved_game_commands.h"
#include "window/settings_apply.h"
#include "resources/resources.h"
#include "sound/background_music.h"
#include "sound/sound_dialog.h"
#include "sound/sound_events.h"
#include "window/board_view.h"
#include "window/keyboard_cursor.h"
#include "window/tile_animation.h"
#include "window/tile_bitmap.h"
#include "window/move_dialog_window.h"
#include "window/option_ticks.h"
#include "window/presenter.h"
#include "window/toolbar_score_bar.h"

std::string ProgramDirectory;
FileDialogRequest FileDialogRecord;

namespace {

const char* const WindowClassName = "Kaitel32";

// Set once ExitProgram has asked the message loop to end.
bool ExitRequested = false;

// Tooltip string ids of the toolbar buttons.
int TooltipStringId(int command)
{
    switch (command) {
    case CmdNew: return 6;
    case CmdUndo: return 4;
    case CmdAgain: return 3;
    case CmdRedo: return 5;
    case CmdHighScore: return 2;
    default: return 0;
    }
}

// Pointer positions arrive as two unsigned 16-bit halves, so a position
// left of or above the client area reads as a large number.
int32_t UnsignedWord(int value)
{
    return value & 0xFFFF;
}

void SheetSizeCommand(int command)
{
    for (const SheetPresetItem& preset : SheetPresetItems)
        if (preset.Command == command && SetSheetSize(preset.Width / Game.CellSize, preset.Height / Game.CellSize))
            ShowHappenings(StartGame(0));
}

void CellSizeItemCommand(int command)
{
    for (const CellSizeItem& item : CellSizeItems)
        if (item.Command == command && SetCellSize(item.Size))
            ShowHappenings(StartGame(0));
}

void KindCountCommand(int kinds)
{
    if (SetKindCount(kinds))
        ShowHappenings(StartGame(0));
}

void BitmapCommand()
{
    PrepareFileDialog(BitmapPath, "Bitmap", "*.bmp");
    // The tile sets the game ships, the built-in Plain tiles among them, are
    // one click away in the side panel.
    FileDialogRecord.Places = {DataDirectory() + "tiles/"};
    const bool chosen = ShowFileDialog(FileDialogRecord);
    FileDialogRecord.Places.clear();
    if (!chosen)
        return;
    if (RefuseNameWithLineEnd(FileDialogRecord.FileName)) {
        FileDialogRecord.FileName = BitmapPath;
        return;
    }
    ApplyTileBitmap();
}

void OpenCommand()
{
    // The file is read first; the game starts once, from what was read.
    switch (OpenGameFile()) {
    case OpenedGame::Nothing: break;
    case OpenedGame::Opened: ShowHappenings(StartGame(1)); break;
    case OpenedGame::NewGame: ShowHappenings(StartGameInsteadOfOpened()); break;
    }
}

void MoveCounterNotification(int code)
{
    // The counter never keeps the focus; clicking into it opens the move
    // history instead.
    GiveFocusToMainWindow();
    if (code == EditSetFocus && Game.MoveCount > 0)
        ShowHappenings(OpenMoveDialog());
}

// The layout follows the bar ticks: the window is refitted to the sheet and
// everything redrawn, the icon row included.
void RefitToBars()
{
    ResizeToSheet(Game.CellSize * Game.SheetSizeX, Game.CellSize * Game.SheetSizeY);
    RedrawBoard();
}

void ToolBarCommand()
{
    Options.ToolBar = !Options.ToolBar;
    ShowOptionTicks();
    ShowToolbar(Options.ToolBar);
    RefitToBars();
}

void ScoreBarCommand()
{
    Options.ScoreBar = !Options.ScoreBar;
    ShowOptionTicks();
    // Shown again, the score bar lays itself out along the bottom edge.
    ShowScoreBar(Options.ScoreBar);
    RefitToBars();
}

void ScoreOptionCommand()
{
    Options.ScoreOption = !Options.ScoreOption;
    ShowOptionTicks();
    UpdateScoreTexts();
}

// Auto and Shift always trade places, whichever is chosen.
void ExchangeBarOptions()
{
    std::swap(Options.BarAuto, Options.BarShift);
    ShowOptionTicks();
}

void RunCommand(int id, int code)
{
    switch (id) {
    case CmdNew:
        ShowHappenings(StartGame(0));
        RefreshAutoToolbar();
        break;
    case CmdOpen: OpenCommand(); break;
    case CmdSave: SaveGame(); break;
    case CmdBitmap: BitmapCommand(); break;
    case CmdBgm: ToggleMusic(); break;
    case CmdSound: SoundCommand(); break;
    case CmdSelectSound: OpenSoundDialog(); break;
    case CmdExit: ExitProgram(); break;
    case CmdSheetSmall:
    case CmdSheetNormal:
    case CmdSheetLarge: SheetSizeCommand(id); break;
    case CmdSheetCustomize: OpenSheetSizeDialog(); break;
    case CmdCellNormal:
    case CmdCellSmall:
    case CmdCellVerySmall:
    case CmdCellMicro: CellSizeItemCommand(id); break;
    case CmdKinds3: KindCountCommand(3); break;
    case CmdKinds4: KindCountCommand(4); break;
    case CmdKinds5: KindCountCommand(5); break;
    case CmdSelectGame: OpenGameNumberDialog(); break;
    case CmdCampaign: ToggleCampaign(); break;
    case CmdAgain:
        ShowHappenings(StartAgain());
        RefreshAutoToolbar();
        break;
    case CmdUndo:
        ShowHappenings(UndoMove());
        RefreshAutoToolbar();
        break;
    case CmdRedo:
        ShowHappenings(RedoMove());
        RefreshAutoToolbar();
        break;
    case CmdToolBar: ToolBarCommand(); break;
    case CmdScoreBar: ScoreBarCommand(); break;
    case CmdScoreOption: ScoreOptionCommand(); break;
    case CmdAuto:
    case CmdShift: ExchangeBarOptions(); break;
    case CmdHighScore: ShowRecords(); break;
    case CmdHelp: ShowHelpDocument(ProgramDirectory + "Kaitel.hlp"); break;
    case CmdVersion: ShowAboutDialog(); break;
    case CmdMinimize: MinimizeMainWindow(); break;
    case MoveCounterControlId: MoveCounterNotification(code); break;
    default: break;
    }
}

int Notify(const WindowMessage& message)
{
    if (message.Code == NotifyTooltip) {
        // Hovering over Redo shows what it would remove.
        if (message.Id == CmdRedo)
            ShowHappenings(PreviewRedo());
        return TooltipStringId(message.Id);
    }
    if (message.Code == NotifyRightClick && Game.MoveCount > 0)
        ShowHappenings(OpenMoveDialog());
    return 0;
}

void TimerTick()
{
    if (Game.AnimState == AnimDisappearing) {
        if (DisappearStep() == 2)
            ShowHappenings(FinishDisappearing());
        return;
    }
    SelectionStep(Game.Busy != 0);
}

void MusicNotification()
{
    if (MidiPath.empty())
        return;
    // The music loops: when it ends by itself, play it again.
    if (MusicMode() != "paused" && Options.Bgm)
        RestartMusic();
}

}  // namespace

void MenuFixUp()
{
    // A Shift chosen alone stays; anything else becomes Auto.
    const bool shiftOnly = !Options.BarAuto && Options.BarShift;
    ApplyBarOptionRule(shiftOnly, false);
}

int MainWindowProcedure(const WindowMessage& message)
{
    int result = 0;
    switch (message.Kind) {
    case MessageKind::Paint:
        if (TileDib.Block.empty())
            return 0;
        Game.Busy = 1;
        PaintBoard(message.Rect);
        Game.Busy = 0;
        break;
    case MessageKind::Size:
        Game.Busy = 1;
        if (!MidiPath.empty()) {
            if (message.Code == SizeRestored)
                ResumeMusic();
            else if (message.Code == SizeMinimized)
                PauseMusic();
        }
        Game.Busy = 0;
        break;
    case MessageKind::Activate:
        // Realising the tile palette changes nothing on a true-colour display.
        break;
    case MessageKind::KillFocus:
        // A running disappear animation is abandoned: its group stays marked
        // until the player clicks again.
        StopAnimTimer();
        DropDisappearing();
        Game.Busy = 0;
        break;
    case MessageKind::Close:
        Game.Busy = 1;
        ExitProgram();
        break;
    case MessageKind::Notify:
        Game.Busy = 1;
        result = Notify(message);
        Game.Busy = 0;
        break;
    case MessageKind::Command:
        Game.Busy = 1;
        RunCommand(message.Id, message.Code);
        MenuFixUp();
        Game.Busy = 0;
        break;
    case MessageKind::Timer:
        TimerTick();
        break;
    case MessageKind::MouseMove: {
        const int32_t px = UnsignedWord(message.X) - BoardLeft;
        const int32_t py = UnsignedWord(message.Y) - TopOffset();
        // Whichever of pointer and keys was used last decides what is marked.
        if (KeyboardCursorFollowPointer(px, py))
            PointerMoved(px, py, message.Keys);
        break;
    }
    case MessageKind::LeftButtonUp:
        BoardClicked(UnsignedWord(message.X) - BoardLeft, UnsignedWord(message.Y) - TopOffset());
        break;
    case MessageKind::RightButtonDown:
        ShowHappenings(UndoMove());
        break;
    case MessageKind::KeyPress:
        // Board keys play as the pointer does; like pointer messages they
        // leave Busy to the routines they call.
        KeyboardCursorKey(message.Id);
        break;
    case MessageKind::MusicNotify:
        Game.Busy = 1;
        MusicNotification();
        Game.Busy = 0;
        break;
    }
    return result;
}

bool StartProgram()
{
    if (AskRunningInstanceToShow(WindowClassName))
        return false;

    ProgramDirectory = CurrentDirectoryPath();
    if (ProgramDirectory.empty() || ProgramDirectory.back() != '/')
        ProgramDirectory += '/';

    CreateMainWindow(WindowClassName, "Kaitel32", MainWindowProcedure, MainMenuResource, MainMenuResourceCount);
    SetProgramIcon(ProgramIconImages, ProgramIconImageCount);
    SetStringTable(StringResource, StringResourceCount);

    FileDialogRecord = FileDialogRequest{};
    FileDialogRecord.InitialFolder = ProgramDirectory;

    SeedFromClock();
    CreateToolbarWindow();
    CreateScoreBarWindow();
    SetAccelerators(AcceleratorResource, AcceleratorResourceCount);

    LoadSettings();
    if (!ExitRequested)
        ShowMainWindow();
    return true;
}

int GameMain()
{
    if (!StartProgram())
        return 0;
    return RunMessageLoop();
}

void ExitProgram()
{
    Game.Busy = 1;
    StopAnimTimer();

    // Without a TileBitmap the settings were never read in full; writing them
    // now would lose what the file holds.
    // The settings and the record tables go in one rewrite.
    if (TileBitmap >= 0 && !TileDib.Block.empty())
        SaveSettings();

    if (FileExists(MidiPath) && Options.Bgm)
        StopMusic();

    if (TileBitmap > 0)
        DeleteSurface(TileBitmap);
    TileBitmap = -1;
    ProgramDirectory.clear();
    BitmapPath.clear();
    MidiPath.clear();
    Game.LoadedGamePath.clear();
    Game.HasLoadedGame = false;
    TileDib.Block.clear();

    ExitRequested = true;
    PostQuitRequest(0);
}
