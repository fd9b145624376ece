// The real start of the program with a settings file already in its folder:
// a campaign that resumes with its own sheets, bars that are off, and more
// special numbers than a start reads.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "dialogs/game_number_dialog.h"
#include "engine/game_state.h"
#include "engine/sheet_generator.h"
#include "platform/platform.h"
#include "platform/test_hooks.h"
#include "resources/resources.h"
#include "tests/support/test_support.h"
#include "window/shell.h"
#include "window/presenter.h"

namespace {

TEST(SettingsStart, StoredCampaignBarsAndSpecialNumbersAtStart)
{
    UseIsolatedInstanceName();
    const std::string folder = MakeProgramFolder();
    std::string special;
    for (int n = 1; n <= 11; ++n)
        special += std::string("N") + std::to_string(n) + "=" + std::to_string(100 + n) + " 第" +
                   std::to_string(n) + "\r\n";
    {
        std::ofstream out(folder + "/Kaitel.ini", std::ios::binary);
        out << "[system]\r\nSheetSizeX=20\r\nSheetSizeY=15\r\nCellSize=16\r\nCellNo=4\r\nBitmap=(null)\r\n"
               "ScoreBar=0\r\nToolBar=0\r\nBarOptionAuto=0\r\nBarOptionShift=1\r\nCampaign=1\r\nCampaignNo=4\r\n"
               "CampaignRest=3\r\nCampaignStage=8\r\nCampaignTane=50\r\nScoreSum=812\r\nRestSum=9\r\n\r\n"
               "[Special Number]\r\n"
            << special << "\r\n[Sound]\r\nSound=1\r\n\r\n";
    }
    ASSERT_TRUE(StartProgram());
    ProcessPendingEvents();

    EXPECT_TRUE(IsMenuCommandChecked(CmdCampaign));
    EXPECT_EQ(Game.Tane, 4) << "the stored stage starts again";
    EXPECT_EQ(Game.CampaignRest, 3);
    EXPECT_EQ(Game.CampaignStage, 8);
    EXPECT_EQ(Game.CampaignTane, 50);
    EXPECT_DOUBLE_EQ(Game.ScoreSum, 812);
    EXPECT_EQ(Game.RestSum, 9);
    EXPECT_NE(MainCaption().find("Campaign"), std::string::npos) << MainCaption();
    EXPECT_EQ(Game.SheetSizeX, 20);
    EXPECT_EQ(Game.CellSize, 16);
    EXPECT_EQ(Game.CellNo, 4);

    EXPECT_FALSE(IsMenuCommandChecked(CmdToolBar));
    EXPECT_FALSE(IsMenuCommandChecked(CmdScoreBar));
    EXPECT_FALSE(IsToolbarVisible());
    EXPECT_FALSE(IsScoreBarVisible());
    EXPECT_TRUE(IsSubMenuEnabled(OptionMenuPosition, BarOptionMenuPosition));
    EXPECT_TRUE(IsMenuCommandChecked(CmdShift));
    EXPECT_FALSE(IsMenuCommandChecked(CmdAuto));
    EXPECT_TRUE(IsMenuCommandChecked(CmdSound));

    std::vector<std::string> expected;
    for (int n = 1; n <= 10; ++n)
        expected.push_back(std::to_string(100 + n) + " 第" + std::to_string(n));
    EXPECT_EQ(SpecialNumberEntries(), expected);

    // The game number dialog is made when first opened, with what its lists
    // gathered before: the recent numbers newest first, the newest in the
    // field, and the special numbers read.
    EXPECT_EQ(GameNumberDialog, 0) << "made on first use";
    for (int n = 1; n <= 12; ++n)
        AddRecentNumber(std::to_string(n));
    OpenGameNumberDialog();
    ASSERT_NE(GameNumberDialog, 0);
    EXPECT_TRUE(IsDialogVisible(GameNumberDialog));
    std::vector<std::string> recent;
    for (int i = 0; i < ListRowCount(GameNumberDialog, NumberFieldItem); ++i)
        recent.push_back(ListRow(GameNumberDialog, NumberFieldItem, i));
    EXPECT_EQ(recent, (std::vector<std::string>{"12", "11", "10", "9", "8", "7", "6", "5", "4", "3"}));
    EXPECT_EQ(DialogItemText(GameNumberDialog, NumberFieldItem), "12");
    EXPECT_EQ(SpecialNumberEntries(), expected);
    AddRecentNumber("13");
    EXPECT_EQ(ListRow(GameNumberDialog, NumberFieldItem, 0), "13");
    EXPECT_EQ(ListRowCount(GameNumberDialog, NumberFieldItem), 10);
    ShowDialog(GameNumberDialog, false);

    // The stage on the board is the one of seed 4 + 50, as before the exit.
    std::vector<uint8_t> resumed(&Game.Cells[0][0], &Game.Cells[0][0] + sizeof Game.Cells);
    Game.CampaignTane = 0;
    Game.Tane = 54;
    ShowHappenings(GenerateSheet(1));
    std::vector<uint8_t> reference(&Game.Cells[0][0], &Game.Cells[0][0] + sizeof Game.Cells);
    EXPECT_TRUE(resumed == reference);
}

}  // namespace
