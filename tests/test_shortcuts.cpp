// The keys players of today's desktop programs reach for, beside the
// original accelerators, in the real program offscreen and by real key
// events: Ctrl+Z, Ctrl+Shift+Z, Ctrl+Y, F2 and Ctrl+Q each do what their
// command does, and nothing where the command's own key does nothing: its
// menu item locked by a campaign, Undo before the first move, Redo with no
// move taken back.
#include <gtest/gtest.h>

#include <QtTest/QTest>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "dialogs/campaign_dialog.h"
#include "engine/game_flow.h"
#include "engine/game_state.h"
#include "engine/options.h"
#include "files/files_outward.h"
#include "platform/platform.h"
#include "platform/qt/platform_internal.h"
#include "platform/test_hooks.h"
#include "resources/resources.h"
#include "tests/support/test_support.h"
#include "tests/support/window_test_support.h"
#include "window/presenter.h"
#include "window/shell.h"

namespace {

std::vector<uint8_t> Board()
{
    std::vector<uint8_t> cells;
    for (int x = 0; x < Game.SheetSizeX; ++x)
        for (int y = 0; y < Game.SheetSizeY; ++y)
            cells.push_back(Game.Cells[x][y] & KindMask);
    return cells;
}

// What a player can tell of the game after a key.
struct Seen {
    int32_t Tane;
    int32_t MovePos, MoveCount;
    std::vector<uint8_t> Cells;
    std::string Caption;
    bool operator==(const Seen&) const = default;
};

Seen Now()
{
    return {Game.Tane, Game.MovePos, Game.MoveCount, Board(), MainCaption()};
}

std::ostream& operator<<(std::ostream& out, const Seen& seen)
{
    return out << seen.Caption << ", move " << seen.MovePos << "(" << seen.MoveCount << ")";
}

enum class Before {
    OneOfTwoMovesTakenBack,
    NoMoveMade,
    NoMoveTakenBack,
    CampaignOneOfTwoMovesTakenBack,
};

const char* BeforeName(Before setting)
{
    switch (setting) {
    case Before::OneOfTwoMovesTakenBack: return "one of two moves taken back";
    case Before::NoMoveMade: return "no move made";
    case Before::NoMoveTakenBack: return "no move taken back";
    case Before::CampaignOneOfTwoMovesTakenBack: return "in a campaign, one of two moves taken back";
    }
    return "";
}

enum class After { Undone, Redone, NewSheet, Nothing };

struct Case {
    const char* Keys;
    int Key;
    bool Control, Shift;
    Before Setting;
    After Expected;
};

// Each new key beside the original key of its command, in the same states.
const Case Cases[] = {
    {"Ctrl+Z", 'Z', true, false, Before::OneOfTwoMovesTakenBack, After::Undone},
    {"Ctrl+U", 'U', true, false, Before::OneOfTwoMovesTakenBack, After::Undone},
    {"Ctrl+Shift+Z", 'Z', true, true, Before::OneOfTwoMovesTakenBack, After::Redone},
    {"Ctrl+Y", 'Y', true, false, Before::OneOfTwoMovesTakenBack, After::Redone},
    {"Ctrl+R", 'R', true, false, Before::OneOfTwoMovesTakenBack, After::Redone},
    {"F2", KeyF2, false, false, Before::OneOfTwoMovesTakenBack, After::NewSheet},
    {"Ctrl+N", 'N', true, false, Before::OneOfTwoMovesTakenBack, After::NewSheet},
    // Undo before the first move and Redo at the last stored one do nothing.
    {"Ctrl+Z", 'Z', true, false, Before::NoMoveMade, After::Nothing},
    {"Ctrl+U", 'U', true, false, Before::NoMoveMade, After::Nothing},
    {"Ctrl+Shift+Z", 'Z', true, true, Before::NoMoveTakenBack, After::Nothing},
    {"Ctrl+Y", 'Y', true, false, Before::NoMoveTakenBack, After::Nothing},
    {"Ctrl+R", 'R', true, false, Before::NoMoveTakenBack, After::Nothing},
    // A campaign locks New, and its keys with it; Undo and Redo stay.
    {"F2", KeyF2, false, false, Before::CampaignOneOfTwoMovesTakenBack, After::Nothing},
    {"Ctrl+N", 'N', true, false, Before::CampaignOneOfTwoMovesTakenBack, After::Nothing},
    {"Ctrl+Z", 'Z', true, false, Before::CampaignOneOfTwoMovesTakenBack, After::Undone},
    {"Ctrl+Shift+Z", 'Z', true, true, Before::CampaignOneOfTwoMovesTakenBack, After::Redone},
    {"Ctrl+Y", 'Y', true, false, Before::CampaignOneOfTwoMovesTakenBack, After::Redone},
};

class Shortcuts : public testing::Test {
protected:
    static void SetUpTestSuite() { StartProgramForTest(); }

    void TearDown() override { LeaveCampaign(); }

    static void LeaveCampaign()
    {
        if (Options.Campaign)
            SendCommand(CmdCampaign);
        ASSERT_FALSE(Options.Campaign);
    }

    // The sheet of a fixed number (or stage 1 of a campaign set up in its
    // dialog), then the moves the case needs; the sheets of moves 0, 1 and
    // 2 are kept in Sheets.
    void Prepare(Before setting)
    {
        LeaveCampaign();
        if (setting == Before::CampaignOneOfTwoMovesTakenBack) {
            SendCommand(CmdCampaign);
            ASSERT_NE(CampaignDialog, 0);
            QWidget* ok = PlatformInternal::DialogItemWidget(CampaignDialog, OkButtonItem);
            ASSERT_NE(ok, nullptr);
            QTest::mouseClick(ok, Qt::LeftButton);
            ProcessPendingEvents();
            ASSERT_TRUE(Options.Campaign);
            ASSERT_FALSE(IsMenuCommandEnabled(CmdNew));
        } else {
            Game.Tane = 4321;
            ShowHappenings(StartGame(1));
            ProcessPendingEvents();
        }
        Sheets = {Board()};
        if (setting == Before::NoMoveMade)
            return;
        for (int move = 0; move < 2; ++move) {
            PlayLargestGroup();
            ProcessPendingEvents();
            Sheets.push_back(Board());
        }
        ASSERT_EQ(Game.MovePos, 2);
        if (setting == Before::NoMoveTakenBack)
            return;
        SendCommand(CmdUndo);
        ASSERT_EQ(Game.MovePos, 1);
        ASSERT_EQ(Board(), Sheets[1]);
    }

    std::vector<std::vector<uint8_t>> Sheets;
};

TEST_F(Shortcuts, EachKeyDoesWhatItsCommandDoesAndNothingWhereItsCommandDoesNothing)
{
    for (const Case& c : Cases) {
        SCOPED_TRACE(std::string(c.Keys) + ", " + BeforeName(c.Setting));
        Prepare(c.Setting);
        if (HasFatalFailure())
            return;
        const Seen before = Now();
        SendKey(c.Key, c.Control, c.Shift);
        ProcessPendingEvents();
        const Seen after = Now();
        switch (c.Expected) {
        case After::Undone:
            EXPECT_EQ(after.MovePos, 0);
            EXPECT_EQ(after.MoveCount, 2);
            EXPECT_EQ(after.Cells, Sheets[0]);
            EXPECT_EQ(after.Tane, before.Tane);
            break;
        case After::Redone:
            EXPECT_EQ(after.MovePos, 2);
            EXPECT_EQ(after.MoveCount, 2);
            EXPECT_EQ(after.Cells, Sheets[2]);
            EXPECT_EQ(after.Tane, before.Tane);
            break;
        case After::NewSheet:
            EXPECT_NE(after.Tane, before.Tane);
            EXPECT_EQ(after.MovePos, 0);
            EXPECT_EQ(after.MoveCount, 0);
            EXPECT_EQ(after.Caption, "Irodama #" + std::to_string(after.Tane));
            break;
        case After::Nothing:
            EXPECT_EQ(after, before);
            break;
        }
    }
}

// The last test of this program: the exit ends the program's state. A
// campaign does not lock it; it ends the game as Ctrl+X does, with the
// settings written and the campaign kept for the next start.
TEST_F(Shortcuts, CtrlQExitsEvenInACampaign)
{
    Prepare(Before::CampaignOneOfTwoMovesTakenBack);
    const std::string settings = ProgramDirectory + "Kaitel.ini";
    std::remove(settings.c_str());
    SendKey('Q', true);
    ProcessPendingEvents();
    EXPECT_TRUE(ProgramDirectory.empty()) << "the exit leaves no program folder";
    std::ifstream file(settings, std::ios::binary);
    ASSERT_TRUE(file.good()) << "no settings written at the exit";
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_NE(text.str().find("Campaign=1\r\n"), std::string::npos) << text.str();
}

}  // namespace
