// Campaign mode is the tick of the Campaign command. Ticking it opens the
// setup dialog, whose three bars choose the rest allowed, the number of
// stages and the seed; OK locks every command that would change the sheet,
// the game number or the scoring rule, and starts stage 1.
#include "dialogs/campaign_dialog.h"

#include "dialogs/dialog_outward.h"
#include "dialogs/game_number_dialog.h"
#include "dialogs/sheet_size_dialog.h"

#include "engine/campaign.h"
#include "engine/moves.h"
#include "engine/game_state.h"
#include "engine/options.h"
#include "resources/resources.h"

DialogId CampaignDialog = 0;

namespace {

constexpr int CampaignPageStep = 10;

struct CampaignFigure {
    int Bar;
    int Field;
    int Minimum, Maximum, Start;
};

// The dialog always opens at these starts, whatever the last campaign used.
const CampaignFigure Figures[] = {
    {CampaignRestBarItem, CampaignRestFieldItem, 0, 100, 5},
    {CampaignStageBarItem, CampaignStageFieldItem, 5, 150, 10},
    {CampaignSeedBarItem, CampaignSeedFieldItem, 0, 30000, 0},
};

void EnableCampaignLockedCommands(bool enabled)
{
    EnableToolbarButton(CmdNew, enabled);
    EnableSubMenu(SizeMenuPosition, -1, enabled);
    for (int command : {CmdNew, CmdSave, CmdOpen, CmdSelectGame, CmdScoreOption})
        EnableMenuCommand(command, enabled);
}

void CloseCampaignDialog()
{
    DestroyDialog(CampaignDialog);
    CampaignDialog = 0;
}

void BeginCampaign(DialogId dialog)
{
    const int32_t rest = ScrollPosition(dialog, CampaignRestBarItem);
    const int32_t stages = ScrollPosition(dialog, CampaignStageBarItem);
    const int32_t seed = ScrollPosition(dialog, CampaignSeedBarItem);
    CloseCampaignDialog();
    LockCampaignMenus();
    ShowHappenings(StartCampaign(rest, stages, seed));
}

int CampaignDialogProcedure(DialogId dialog, const DialogMessage& message)
{
    switch (message.Kind) {
    case DialogMessageKind::Init:
        for (const CampaignFigure& figure : Figures) {
            SetScrollRange(dialog, figure.Bar, figure.Minimum, figure.Maximum);
            SetScrollPosition(dialog, figure.Bar, figure.Start);
            SetDialogItemText(dialog, figure.Field, std::to_string(figure.Start));
        }
        return 1;
    case DialogMessageKind::Scroll:
        for (const CampaignFigure& figure : Figures) {
            if (figure.Bar != message.Id)
                continue;
            const int position = ScrollPosition(dialog, figure.Bar);
            SetScrollPosition(dialog, figure.Bar, RequestedScrollPosition(message, position, CampaignPageStep));
            SetDialogItemText(dialog, figure.Field, std::to_string(ScrollPosition(dialog, figure.Bar)));
            return 1;
        }
        return 0;
    case DialogMessageKind::Command:
        if (message.Id == OkButtonItem) {
            BeginCampaign(dialog);
            return 1;
        }
        if (message.Id == CancelButtonItem) {
            CloseCampaignDialog();
            Options.Campaign = false;
            ShowOptionTicks();
            return 1;
        }
        return 0;
    default:
        return 0;
    }
}

}  // namespace

void ToggleCampaign()
{
    StopAnimTimer();
    Game.Busy = 0;
    DropDisappearing();
    if (CampaignDialog != 0 && DialogExists(CampaignDialog))
        return;

    if (Options.Campaign) {
        // Leaving: the sheet on the board stays, and the next new game draws
        // a random number again.
        Options.Campaign = false;
        ShowOptionTicks();
        EnableCampaignLockedCommands(true);
        LeaveCampaign();
        return;
    }
    // Setting up: the mode is on at once, the lock comes with OK.
    Options.Campaign = true;
    ShowOptionTicks();
    CampaignDialog = CreateModelessDialog(CampaignDialogResource, CampaignDialogProcedure);
    ShowDialog(CampaignDialog, true);
}

void LockCampaignMenus()
{
    EnableCampaignLockedCommands(false);
    // A game number or a custom size chosen in a dialog opened before the
    // campaign began would replace the stage under way: those dialogs go
    // with their commands.
    ShowDialog(GameNumberDialog, false);
    CloseSheetSizeDialog();
}
