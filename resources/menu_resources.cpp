/*
 * Holds the main menu, the keyboard shortcuts and the string table as constant arrays, plus the
 * lookup that turns a string id into its text. Menu rows and shortcut rows meet only in the
 * command ids of resources.h, so a menu item and its keys lead to the same command. The header
 * declares the arrays without a length, so each length is computed here, where the initializer is
 * visible.
 */
#include "resources/resources.h"

// Text after the tab is only a label: it carries sizes such as (8x6) as well as keys. The keys
// themselves are bound in AcceleratorResource, so change both together.
#define ITEM(id, text) {MenuEntryKind::Item, id, text}
#define POPUP(text) {MenuEntryKind::PopupBegin, 0, text}
// Closes the innermost open POPUP; a missing one would put the rows that follow a level too deep.
#define END {MenuEntryKind::PopupEnd, 0, nullptr}
#define BAR {MenuEntryKind::Separator, 0, nullptr}

// The order matters: the menu position constants in resources.h count entries from 0 at each
// level, separators included. Inside Option, Tool Bar is 0, Score Bar 1, the separator 2, Score
// Option 3 and Bar Option 4, which is BarOptionMenuPosition.
const MenuEntry MainMenuResource[] = {
    POPUP("File(&F)"),
        ITEM(CmdNew, "New(&N)\tCtrl+N"),
        ITEM(CmdOpen, "Open(&O)...\tCtrl+O"),
        ITEM(CmdSave, "Save(&S)...\tCtrl+S"),
        BAR,
        ITEM(CmdBitmap, "Bitmap(&B)..."),
        BAR,
        ITEM(CmdBgm, "BGM...\tCtrl+B"),
        ITEM(CmdSound, "Sound\tCtrl+M"),
        ITEM(CmdSelectSound, "Select Sound"),
        BAR,
        ITEM(CmdExit, "Exit(&X)\tCtrl+X"),
    END,
    POPUP("Size(&S)"),
        POPUP("Sheet Size(&S)"),
            ITEM(CmdSheetSmall, "Small(&S)\t(8x6)"),
            ITEM(CmdSheetNormal, "Normal(&N)\t(16x12)"),
            ITEM(CmdSheetLarge, "Large(&L)\t(24x18)"),
            ITEM(CmdSheetCustomize, "Customize(&C)"),
        END,
        POPUP("Cell Size(&C)"),
            ITEM(CmdCellNormal, "Normal\t(32x32)"),
            ITEM(CmdCellSmall, "Small\t(16x16)"),
            ITEM(CmdCellVerySmall, "Very Small\t(8x8)"),
            ITEM(CmdCellMicro, "Micro\t(4x4)"),
        END,
        POPUP("Number(&N)"),
            ITEM(CmdKinds3, "3"),
            ITEM(CmdKinds4, "4"),
            ITEM(CmdKinds5, "5"),
        END,
    END,
    POPUP("Command(&C)"),
        ITEM(CmdSelectGame, "Select Game(&G)\tCtrl+G"),
        ITEM(CmdCampaign, "Campaign(&C)"),
        BAR,
        ITEM(CmdAgain, "Again(&A)\tCtrl+A"),
        ITEM(CmdUndo, "Undo(&U)\tCtrl+U"),
        ITEM(CmdRedo, "Redo(&R)\tCtrl+R"),
    END,
    POPUP("Option(&O)"),
        ITEM(CmdToolBar, "Tool Bar(&T)"),
        ITEM(CmdScoreBar, "Score Bar(&S)"),
        BAR,
        ITEM(CmdScoreOption, "Score Option"),
        POPUP("Bar Option"),
            ITEM(CmdAuto, "Auto"),
            ITEM(CmdShift, "Shift"),
        END,
    END,
    ITEM(CmdHighScore, "High Score(&V)"),
    POPUP("Help(&H)"),
        ITEM(CmdHelp, "Help(&H)"),
        ITEM(CmdVersion, "Version(&V)..."),
    END,
};
const size_t MainMenuResourceCount = sizeof MainMenuResource / sizeof MainMenuResource[0];

// Several keys may share a command, as Ctrl+N and F2 do for CmdNew. CmdMinimize has a key but no
// menu item.
const AcceleratorEntry AcceleratorResource[] = {
    {'N', true, CmdNew},
    {'O', true, CmdOpen},
    {'S', true, CmdSave},
    {'B', true, CmdBgm},
    {'M', true, CmdSound},
    {'X', true, CmdExit},
    {'G', true, CmdSelectGame},
    {'A', true, CmdAgain},
    {'U', true, CmdUndo},
    {'R', true, CmdRedo},
    {KeyEscape, false, CmdMinimize},
    // F1 opens the help, as in every desktop program.
    {KeyF1, false, CmdHelp},
    // The keys players of today's desktop programs reach for first. The menu
    // still shows the keys above; a key here is greyed and locked with its
    // menu item all the same.
    {'Z', true, CmdUndo},
    {'Z', true, CmdRedo, true},
    {'Y', true, CmdRedo},
    {'Q', true, CmdExit},
    {KeyF2, false, CmdNew},
};
const size_t AcceleratorResourceCount = sizeof AcceleratorResource / sizeof AcceleratorResource[0];

// Tooltip texts of the toolbar buttons, then the texts of the message boxes.
const StringEntry StringResource[] = {
    {2, "High Score"},
    {3, "Again"},
    {4, "Undo"},
    {5, "Redo"},
    {6, "New"},
    {SheetNotClearedString, "クリアーできませんでした"},
    {StageClearedString, "Stage %d/%d クリアー 次のStageへ"},
    {SameSheetAgainString, "同じ面でやり直しますか？"},
    {SettingsErrorString, "Error"},
    {NoTemporaryFileString, "一時ファイルが作成できません"},
    {SaveDoneString, "Save終了"},
    {SaveFailedString, "Saveできませんでした"},
    {BadSavedGameString, "不正なKTLファイルです"},
    {NoPathTilesString, "正しいBitmapファイルがありません"},
    {MidiCannotPlayString, "MIDIファイルを再生できません"},
    {NameWithLineEndString, "改行を含むファイル名は使用できません"},
};
// Counts rows, not ids: 16 rows, though the ids run up to 26 with a gap from 7 to 15.
const size_t StringResourceCount = sizeof StringResource / sizeof StringResource[0];

// Searches by id, since the gaps rule out using the id as an index. The result points at a
// constant literal, so callers must not free or alter it.
const char* FindString(int id)
{
    for (const StringEntry& entry : StringResource)
        if (entry.Id == id)
            return entry.Text;
    // An id without a row, such as 7, yields an empty text and not a null pointer.
    return "";
}
