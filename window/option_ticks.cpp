/*
 * Sets the menu's check marks from Options. Sheet size, cell size and kinds compare each item with
 * the current value, so the tick on the former choice goes in the same pass.
 */
#include "window/option_ticks.h"

#include "platform/platform.h"
#include "resources/resources.h"
#include "sound/sound_outward.h"

void ShowOptionTicks()
{
    CheckMenuCommand(CmdToolBar, Options.ToolBar);
    CheckMenuCommand(CmdScoreBar, Options.ScoreBar);
    CheckMenuCommand(CmdScoreOption, Options.ScoreOption);
    CheckMenuCommand(CmdAuto, Options.BarAuto);
    CheckMenuCommand(CmdShift, Options.BarShift);
    CheckMenuCommand(CmdSound, Options.Sound);
    CheckMenuCommand(CmdBgm, Options.Bgm);
    CheckMenuCommand(CmdCampaign, Options.Campaign);
    for (int item = CmdSheetSmall; item <= CmdSheetCustomize; ++item)
        CheckMenuCommand(item, item == Options.SheetSizeItem);
    for (const CellSizeItem& item : CellSizeItems)
        CheckMenuCommand(item.Command, item.Size == Options.CellSize);
    // With Options.Kinds at 4, the item for 4 is ticked and those for 3 and 5 are cleared.
    for (int kinds = 3; kinds <= 5; ++kinds)
        CheckMenuCommand(KindCountItem(kinds), kinds == Options.Kinds);
}
