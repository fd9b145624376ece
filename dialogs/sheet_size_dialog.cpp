// The custom sheet size dialog and the kind count.
#include "dialogs/sheet_size_dialog.h"

#include <cstdio>

#include "dialogs/dialog_outward.h"
#include "engine/options.h"
#include "files/files_outward.h"
#include "engine/game_flow.h"
#include "engine/game_state.h"
#include "resources/resources.h"
#include "engine/board_geometry.h"

DialogId SheetSizeDialog = 0;

namespace {

constexpr int SheetSizePageStep = 5;
// Where the dialog writes its line of the two counts.
constexpr int SizeLineX = 20;
constexpr int SizeLineY = 20;

void PaintSizeLine(DialogId dialog)
{
    char line[128];
    std::snprintf(line, sizeof line, TranslateText(" 横 ｘ 縦 : %3d ｘ %3d ").c_str(), ScrollPosition(dialog, ColumnsBarItem),
                  ScrollPosition(dialog, RowsBarItem));
    DrawDialogText(dialog, SizeLineX, SizeLineY, line);
}

// The band that holds the line: from the line's corner across the dialog's
// face to its frame, and down to the columns bar.
void InvalidateSizeLine(DialogId dialog)
{
    const PlatformRect frame = DialogRect(dialog);
    const int bottom = DialogItemRect(dialog, ColumnsBarItem).Top;
    InvalidateDialogRect(dialog, {SizeLineX, SizeLineY, frame.Right - frame.Left - 2, bottom});
}

void ApplyCustomSize(DialogId dialog)
{
    const int columns = ScrollPosition(dialog, ColumnsBarItem);
    const int rows = ScrollPosition(dialog, RowsBarItem);
    CloseSheetSizeDialog();
    if (SetSheetSize(columns, rows))
        ShowHappenings(StartGame(0));
    else
        RedrawBoard();
}

int SheetSizeDialogProcedure(DialogId dialog, const DialogMessage& message)
{
    switch (message.Kind) {
    case DialogMessageKind::Init: {
        // The ranges keep the cell size of this moment: from the smallest
        // preset to the largest board.
        const int size = Game.CellSize > 0 ? Game.CellSize : TileBitmapCellSize;
        const SheetPresetItem& smallest = SheetPresetItems[0];
        SetScrollRange(dialog, ColumnsBarItem, smallest.Width / size, MaxBoardWidth / size);
        SetScrollRange(dialog, RowsBarItem, smallest.Height / size, MaxBoardHeight / size);
        SetScrollPosition(dialog, ColumnsBarItem, Game.SheetSizeX);
        SetScrollPosition(dialog, RowsBarItem, Game.SheetSizeY);
        return 1;
    }
    case DialogMessageKind::Paint:
        PaintSizeLine(dialog);
        return 1;
    case DialogMessageKind::Scroll: {
        if (message.Id != ColumnsBarItem && message.Id != RowsBarItem)
            return 0;
        const int position = ScrollPosition(dialog, message.Id);
        SetScrollPosition(dialog, message.Id, RequestedScrollPosition(message, position, SheetSizePageStep));
        InvalidateSizeLine(dialog);
        return 1;
    }
    case DialogMessageKind::Command:
        if (message.Id == OkButtonItem) {
            ApplyCustomSize(dialog);
            return 1;
        }
        if (message.Id == CancelButtonItem) {
            CloseSheetSizeDialog();
            RedrawBoard();
            return 1;
        }
        return 0;
    default:
        return 0;
    }
}

}  // namespace

void CloseSheetSizeDialog()
{
    DestroyDialog(SheetSizeDialog);
    SheetSizeDialog = 0;
}

void OpenSheetSizeDialog()
{
    StopAnimTimer();
    Game.Busy = 0;
    if (SheetSizeDialog != 0 && DialogExists(SheetSizeDialog))
        return;
    SheetSizeDialog = CreateModelessDialog(SheetSizeDialogResource, SheetSizeDialogProcedure);
    ShowDialog(SheetSizeDialog, true);
}

int SetKindCount(int kinds)
{
    if (kinds > Game.MaxKinds)
        kinds = Game.MaxKinds;
    if (kinds == Game.CellNo)
        return 0;
    // The new count is ticked; a count the menu does not offer leaves
    // nothing ticked.
    if (KindCountItem(kinds) != 0)
        Options.Kinds = kinds;
    else if (Options.Kinds == Game.CellNo)
        Options.Kinds = 0;
    ShowOptionTicks();
    Game.CellNo = static_cast<int8_t>(kinds);
    // The score bar shows one icon per kind.
    DrawScoreIcons(TopOffset());
    return 1;
}
