// A campaign stored in Kaitel.ini at its last stage: the program starts
// locked in it, the end of that stage leaves it, and it can be left by the
// Campaign command too.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "dialogs/campaign_dialog.h"
#include "engine/game_state.h"
#include "engine/marking.h"
#include "engine/moves.h"
#include "platform/platform.h"
#include "platform/test_hooks.h"
#include "resources/resources.h"
#include "tests/support/sheet_fixtures.h"
#include "tests/support/test_support.h"
#include "window/settings_apply.h"
#include "window/board_view.h"
#include "window/shell.h"

namespace {

bool Locked()
{
    bool locked = !IsSubMenuEnabled(SizeMenuPosition, -1) && !IsToolbarButtonEnabled(CmdNew);
    for (int command : {CmdNew, CmdOpen, CmdSave, CmdSelectGame, CmdScoreOption})
        locked = locked && !IsMenuCommandEnabled(command);
    return locked;
}

bool Unlocked()
{
    bool unlocked = IsSubMenuEnabled(SizeMenuPosition, -1) && IsToolbarButtonEnabled(CmdNew);
    for (int command : {CmdNew, CmdOpen, CmdSave, CmdSelectGame, CmdScoreOption})
        unlocked = unlocked && IsMenuCommandEnabled(command);
    return unlocked;
}

// Stage 6 of 6 in play; the averages are too poor for a record.
void WriteStoredCampaign(const std::string& folder)
{
    std::ofstream out(folder + "/Kaitel.ini", std::ios::binary);
    out << "[system]\r\nSheetSizeX=16\r\nSheetSizeY=12\r\nCellSize=32\r\nCellNo=5\r\nBitmap=(null)\r\n"
           "Campaign=1\r\nCampaignNo=6\r\nCampaignRest=10\r\nCampaignStage=6\r\nCampaignTane=30\r\n"
           "ScoreSum=0\r\nRestSum=5000\r\n\r\n";
}

void SendCommand(int command)
{
    MainWindowProcedure({MessageKind::Command, command, 0, 0, 0, 0, {0, 0, 0, 0}});
    ProcessPendingEvents();
}

std::vector<uint8_t> Cells()
{
    return std::vector<uint8_t>(&Game.Cells[0][0], &Game.Cells[0][0] + sizeof Game.Cells);
}

TEST(CampaignRestore, AStoredCampaignResumesLockedEndsAfterItsLastStageAndCanBeLeft)
{
    UseIsolatedInstanceName();
    const std::string folder = MakeProgramFolder();
    WriteStoredCampaign(folder);
    ASSERT_TRUE(StartProgram());
    ProcessPendingEvents();
    ASSERT_TRUE(IsMenuCommandChecked(CmdCampaign));
    EXPECT_EQ(Game.Tane, 6);
    EXPECT_EQ(MainCaption(), "Irodama Campaign #6");
    EXPECT_TRUE(Locked());

    // The last stage cleared: one move leaves seven tiles and no pair, within
    // the ten allowed.
    SetSheet(PlainTiles, {"123", "311", "234"});
    const int x = 2 + 1 * Game.CellSize + 3, y = TopOffset() + 1 * Game.CellSize + 3;
    SendMouseMove(x, y);
    ProcessPendingEvents();
    SendMouseButton(x, y, false, true);
    SendMouseButton(x, y, false, false);
    ProcessPendingEvents();
    EXPECT_EQ(Game.GameOver, 1);
    EXPECT_EQ(Rest(), 7);
    EXPECT_FALSE(IsMenuCommandChecked(CmdCampaign)) << "the campaign is over";
    EXPECT_EQ(Game.CampaignTane, 0);
    EXPECT_TRUE(Unlocked());
    EXPECT_EQ(CampaignDialog, 0) << "and no new setup opened";

    // Restored once more, then left by the Campaign command: the sheet
    // stays, the lock goes, no setup opens.
    WriteStoredCampaign(folder);
    LoadSettings();
    ProcessPendingEvents();
    ASSERT_TRUE(IsMenuCommandChecked(CmdCampaign));
    EXPECT_TRUE(Locked());
    const std::vector<uint8_t> before = Cells();
    const int32_t tane = Game.Tane;
    SendCommand(CmdCampaign);
    EXPECT_FALSE(IsMenuCommandChecked(CmdCampaign));
    EXPECT_TRUE(Unlocked());
    EXPECT_EQ(CampaignDialog, 0);
    EXPECT_EQ(Game.Tane, tane);
    EXPECT_TRUE(before == Cells());
    EXPECT_TRUE(TakeMessageBoxLog().empty());
}

}  // namespace
