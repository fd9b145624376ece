// The program's resources: menu 128, accelerators 112, the string table, the
// dialog templates and the bitmaps 103 (built-in tiles), 106 (score bar icons)
// and 128 (toolbar).
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/platform.h"

// Command identifiers of the menu items, accelerators and toolbar buttons.
enum CommandId : int {
    CmdToolBar = 101,
    CmdNew = 32771,
    CmdOpen = 32772,
    CmdSave = 32773,
    CmdBitmap = 32774,
    CmdBgm = 32775,
    CmdSound = 32776,
    CmdSelectSound = 32777,
    CmdSelectGame = 32778,
    CmdCampaign = 32779,
    CmdSheetSmall = 32783,
    CmdSheetNormal = 32784,
    CmdSheetLarge = 32785,
    CmdSheetCustomize = 32786,
    CmdCellNormal = 32787,
    CmdCellSmall = 32788,
    CmdCellVerySmall = 32789,
    CmdCellMicro = 32790,
    CmdUndo = 32791,
    CmdAgain = 32792,
    CmdRedo = 32793,
    CmdScoreBar = 32794,
    CmdKinds3 = 32796,
    CmdKinds4 = 32797,
    CmdKinds5 = 32798,
    CmdScoreOption = 32799,
    CmdHighScore = 32802,
    CmdHelp = 40001,
    CmdShift = 40009,
    CmdAuto = 40010,
    CmdMinimize = 40011,
    CmdVersion = 57664,
    CmdExit = 57665,
};

// The Cell menu's sizes, and the sheet presets of the Size menu in pixels.
struct CellSizeItem {
    int Command;
    int Size;
};
inline constexpr CellSizeItem CellSizeItems[] = {
    {CmdCellNormal, 32}, {CmdCellSmall, 16}, {CmdCellVerySmall, 8}, {CmdCellMicro, 4}};

struct SheetPresetItem {
    int Command;
    int Width, Height;
};
inline constexpr SheetPresetItem SheetPresetItems[] = {
    {CmdSheetSmall, 256, 192}, {CmdSheetNormal, 512, 384}, {CmdSheetLarge, 768, 576}};

// The Cell item of a cell size, 0 for a size the menu does not offer.
constexpr int CellSizeCommand(int size)
{
    for (const CellSizeItem& item : CellSizeItems)
        if (item.Size == size)
            return item.Command;
    return 0;
}

// The preset of a board size in pixels, CmdSheetCustomize for any other.
constexpr int SheetPresetCommand(int width, int height)
{
    for (const SheetPresetItem& item : SheetPresetItems)
        if (item.Width == width && item.Height == height)
            return item.Command;
    return CmdSheetCustomize;
}

// The Number item of a kind count: 32796 to 32798 for 3 to 5, 0 for the
// counts that have none.
constexpr int KindCountItem(int kinds)
{
    return kinds >= 3 && kinds <= 5 ? CmdKinds3 + (kinds - 3) : 0;
}

// Child controls of the main window.
constexpr int ToolbarControlId = 103;
constexpr int ScoreBarControlId = 104;
constexpr int MoveCounterControlId = 105;

// Positions used by the menu fix-ups: Size and Option on the menu bar, Number
// inside Size, Bar Option inside Option.
constexpr int SizeMenuPosition = 1;
constexpr int NumberMenuPosition = 2;
constexpr int OptionMenuPosition = 3;
constexpr int BarOptionMenuPosition = 4;

extern const MenuEntry MainMenuResource[];
extern const size_t MainMenuResourceCount;

extern const AcceleratorEntry AcceleratorResource[];
extern const size_t AcceleratorResourceCount;

extern const StringEntry StringResource[];
extern const size_t StringResourceCount;

// String-table entries of the message boxes (the tooltips are 2 to 6).
constexpr int SheetNotClearedString = 16;
constexpr int StageClearedString = 17;  // printf format: stage, stage count
constexpr int SameSheetAgainString = 18;
constexpr int SettingsErrorString = 19;
constexpr int NoTemporaryFileString = 20;
constexpr int SaveDoneString = 21;
constexpr int SaveFailedString = 22;
constexpr int BadSavedGameString = 23;
constexpr int NoPathTilesString = 24;
constexpr int MidiCannotPlayString = 25;
constexpr int NameWithLineEndString = 26;
// The caption of notices and questions, and the caption of errors.
constexpr const char* NoticeCaption = "Kaitel32";
constexpr const char* ErrorCaption = "Kaitel32-Error";

// The text of a string-table entry, "" when there is none.
const char* FindString(int id);

// Bitmap resources, stored as device-independent bitmaps without the file
// header: the 40-byte information header, the colour table, the pixels.
constexpr int BuiltInTilesBitmap = 103;
constexpr int ScoreIconsBitmap = 106;
constexpr int ToolbarBitmap = 128;

struct BitmapResource {
    const uint8_t* Data;
    size_t Size;
};

// The bitmap resource with this number, or {nullptr, 0} when there is none.
BitmapResource FindBitmapResource(int number);
// The same image drawn for a device pixel ratio of percent / 100 (150, 200
// or 300): the same picture in that many more pixels each way; {nullptr, 0}
// when there is none.
BitmapResource FindScaledBitmapResource(int number, int percent);
constexpr int ScaledBitmapPercents[] = {150, 200, 300};

// Icon 128, the program's icon: its 32 x 32 and 16 x 16 images first, then
// the same icon drawn at 24, 48, 64 and 96 pixels for the higher device
// pixel ratios.
constexpr int ProgramIconResource = 128;
extern const IconImage ProgramIconImages[];
extern const size_t ProgramIconImageCount;

// Dialog templates: the record windows of normal play (142) and of campaigns
// (148), and the name entries after a high score (152) and a rest record (154).
constexpr int RecordDialogId = 142;
constexpr int CampaignRecordDialogId = 148;
constexpr int HighScoreNameDialogId = 152;
constexpr int RestNameDialogId = 154;
// The move history dialog.
constexpr int MoveDialogId = 153;

// Controls of those dialogs.
constexpr int OkButtonItem = 1;
constexpr int StaticTextItem = -1;
constexpr int RecordTitleItem = 1036;
constexpr int HighScoreListItem = 1035;
constexpr int RestListItem = 1057;
constexpr int StageLineItem = 1037;
constexpr int AveragesLineItem = 1051;
constexpr int RestButtonItem = 1060;
constexpr int HighScoreButtonItem = 1061;
constexpr int NameFieldItem = 1036;
constexpr int CancelButtonItem = 2;
constexpr int MoveTextItem = 1036;
constexpr int MoveScrollBarItem = 1024;

extern const DialogTemplate RecordDialogResource;
extern const DialogTemplate CampaignRecordDialogResource;
extern const DialogTemplate HighScoreNameDialogResource;
extern const DialogTemplate RestNameDialogResource;
extern const DialogTemplate MoveDialogResource;

// The option dialogs: the About box (105), the campaign setup (143), the game
// number dialog (146), the custom sheet size (158) and the comment entry of a
// special number (159).
constexpr int AboutDialogId = 105;
constexpr int CampaignDialogId = 143;
constexpr int GameNumberDialogId = 146;
constexpr int SheetSizeDialogId = 158;
constexpr int CommentDialogId = 159;

// Controls of those dialogs (Cancel is CancelButtonItem above).
constexpr int NumberFieldItem = 1009;
constexpr int SpecialNumberListItem = 1027;
constexpr int RegisterButtonItem = 1056;
constexpr int DeleteButtonItem = 1063;
constexpr int CommentFieldItem = 1036;
constexpr int CampaignRestFieldItem = 1036;
constexpr int CampaignStageFieldItem = 1037;
constexpr int CampaignSeedFieldItem = 1051;
constexpr int CampaignRestBarItem = 1024;
constexpr int CampaignStageBarItem = 1025;
constexpr int CampaignSeedBarItem = 1054;
constexpr int ColumnsBarItem = 1024;
constexpr int RowsBarItem = 1025;

extern const DialogTemplate GameNumberDialogResource;
extern const DialogTemplate CommentDialogResource;
extern const DialogTemplate CampaignDialogResource;
extern const DialogTemplate SheetSizeDialogResource;
extern const DialogTemplate AboutDialogResource;
// The sound selection dialog (114) and its folder dialog (108).
constexpr int SoundDialogId = 114;
constexpr int FolderDialogId = 108;
constexpr int SoundFolderFieldItem = 1036;
constexpr int SoundEventListItem = 1035;
constexpr int WaveListItem = 1027;
constexpr int NoSoundButtonItem = 1038;
constexpr int TestButtonItem = 1028;
constexpr int ChangeFolderButtonItem = 1003;
constexpr int FolderTreeItem = 1003;

extern const DialogTemplate SoundDialogResource;
extern const DialogTemplate FolderDialogResource;

// Every template above, in one list.
extern const DialogTemplate* const DialogResources[];
extern const size_t DialogResourceCount;

// The images of the folder tree, 16 x 16: a CD-ROM drive, a removable drive
// with its lamp off (blue) and on (red), a fixed drive with its lamp dark
// and green, a RAM disk, and a folder closed and open.
constexpr int CdRomBitmap = 133;
constexpr int RemovableDriveBitmap = 134;
constexpr int FixedDriveBitmap = 135;
constexpr int FolderBitmap = 136;
constexpr int RamDiskBitmap = 137;
constexpr int RemovableDriveSelectedBitmap = 138;
constexpr int FixedDriveSelectedBitmap = 139;
constexpr int OpenFolderBitmap = 141;
