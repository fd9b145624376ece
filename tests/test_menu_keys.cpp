// The game's own menu and accelerators in the Qt layer, played by keys alone:
// every chain of Alt, a menu's mnemonic and its items' mnemonics, as real key
// events, against the command it runs or the menu it leaves open. The window
// procedure here only records the commands, so that every item (Exit
// included) can be chosen.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QtTest/QTest>

#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/test_hooks.h"
#include "resources/resources.h"

namespace {

std::vector<int> Commands;

int RecordCommand(const WindowMessage& message)
{
    if (message.Kind == MessageKind::Command)
        Commands.push_back(message.Id);
    return 0;
}

QWidget* Frame()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == "Kaitel32")
            return widget;
    return nullptr;
}

class MenuKeys : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        UseIsolatedInstanceName();
        CreateMainWindow("Kaitel32", "Kaitel32", RecordCommand, MainMenuResource, MainMenuResourceCount);
        SetAccelerators(AcceleratorResource, AcceleratorResourceCount);
        SetMainWindowSize(600, 400);
        ShowMainWindow();
        ProcessPendingEvents();
        GiveFocusToMainWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Frame()));
        ProcessPendingEvents();
    }

    void SetUp() override { CloseMenus(); }

    static void CloseMenus()
    {
        // Escape twice leaves any menu and then the bar itself.
        for (int i = 0; i < 4 && IsMenuOpen(); ++i) {
            SendKey(KeyEscape, false);
            ProcessPendingEvents();
        }
        SendKey(KeyEscape, false);
        ProcessPendingEvents();
        Commands.clear();
    }
};

// The open menus from the bar's down to the innermost, each as its title,
// and the innermost's highlighted item: "Size(&S) > Sheet Size(&S) :
// Small(&S)". Empty when no menu is open.
std::string OpenMenus()
{
    auto* innermost = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!innermost)
        return "";
    std::vector<QMenu*> chain;
    for (QWidget* popup = innermost; popup; popup = popup->parentWidget()) {
        auto* menu = qobject_cast<QMenu*>(popup);
        if (!menu)
            break;
        if (menu->isVisible())
            chain.insert(chain.begin(), menu);
    }
    std::string text;
    for (QMenu* menu : chain)
        text += (text.empty() ? "" : " > ") + menu->title().toStdString();
    QAction* active = innermost->activeAction();
    text += " : " + (active ? active->text().section('\t', 0, 0).toStdString() : std::string("(none)"));
    return text;
}

struct MnemonicChain {
    const char* Keys;  // the first with Alt, the rest plain
    int Command;       // the command run, 0 when a menu stays open
    const char* Open;  // the menus left open and the item lit
};

const MnemonicChain Chains[] = {
    {"F", 0, "File(&F) : New(&N)"},
    {"FN", CmdNew, ""},
    {"FO", CmdOpen, ""},
    {"FS", CmdSave, ""},
    {"FB", CmdBitmap, ""},
    {"FX", CmdExit, ""},
    // The Size menu opens alone, its first item lit but not entered.
    {"S", 0, "Size(&S) : Sheet Size(&S)"},
    {"SS", 0, "Size(&S) > Sheet Size(&S) : Small(&S)"},
    {"SSS", CmdSheetSmall, ""},
    {"SSN", CmdSheetNormal, ""},
    {"SSL", CmdSheetLarge, ""},
    {"SSC", CmdSheetCustomize, ""},
    {"SC", 0, "Size(&S) > Cell Size(&C) : Normal"},
    {"SN", 0, "Size(&S) > Number(&N) : 3"},
    {"C", 0, "Command(&C) : Select Game(&G)"},
    {"CG", CmdSelectGame, ""},
    {"CC", CmdCampaign, ""},
    {"CA", CmdAgain, ""},
    {"CU", CmdUndo, ""},
    {"CR", CmdRedo, ""},
    {"O", 0, "Option(&O) : Tool Bar(&T)"},
    {"OT", CmdToolBar, ""},
    {"OS", CmdScoreBar, ""},
    {"V", CmdHighScore, ""},
    {"H", 0, "Help(&H) : Help(&H)"},
    {"HH", CmdHelp, ""},
    {"HV", CmdVersion, ""},
};

TEST_F(MenuKeys, EveryMnemonicChainRunsItsCommandOrOpensItsMenu)
{
    for (const MnemonicChain& chain : Chains) {
        SCOPED_TRACE(chain.Keys);
        CloseMenus();
        const std::string keys = chain.Keys;
        SendAltKey(keys[0]);
        ProcessPendingEvents();
        for (size_t i = 1; i < keys.size(); ++i) {
            SendKey(keys[i], false);
            ProcessPendingEvents();
        }
        EXPECT_EQ(OpenMenus(), chain.Open);
        if (chain.Command != 0)
            EXPECT_EQ(Commands, std::vector<int>{chain.Command});
        else
            EXPECT_TRUE(Commands.empty()) << "ran " << Commands.front();
    }
}

// Going along the bar with the arrows lights a menu's first item without
// entering it either; Right then enters the lit submenu.
TEST_F(MenuKeys, ArrowsReachTheSizeMenuWithoutEnteringItsSubmenu)
{
    SendAltKey('F');
    ProcessPendingEvents();
    SendKey(KeyRight, false);
    ProcessPendingEvents();
    EXPECT_EQ(OpenMenus(), "Size(&S) : Sheet Size(&S)");
    SendKey(KeyDown, false);
    ProcessPendingEvents();
    EXPECT_EQ(OpenMenus(), "Size(&S) : Cell Size(&C)");
    SendKey(KeyRight, false);
    ProcessPendingEvents();
    EXPECT_EQ(OpenMenus(), "Size(&S) > Cell Size(&C) : Normal");
    SendKey(KeyReturn, false);
    ProcessPendingEvents();
    EXPECT_EQ(OpenMenus(), "");
    EXPECT_EQ(Commands, std::vector<int>{CmdCellNormal});

    // Opened again, the menu lights its first item, not the one chosen last.
    SendAltKey('S');
    ProcessPendingEvents();
    EXPECT_EQ(OpenMenus(), "Size(&S) : Sheet Size(&S)");
}

// Every accelerator, the original ones and the keys added beside them,
// sends its command while its menu item is enabled and nothing while it is
// greyed, as the item itself would.
TEST_F(MenuKeys, EveryAcceleratorRunsItsCommandUnlessItsItemIsGreyed)
{
    struct Shortcut {
        const char* Keys;
        int Key;
        bool Control, Shift;
        int Command;
    };
    const Shortcut shortcuts[] = {
        {"Ctrl+N", 'N', true, false, CmdNew},
        {"F2", KeyF2, false, false, CmdNew},
        {"Ctrl+O", 'O', true, false, CmdOpen},
        {"Ctrl+S", 'S', true, false, CmdSave},
        {"Ctrl+B", 'B', true, false, CmdBgm},
        {"Ctrl+M", 'M', true, false, CmdSound},
        {"Ctrl+X", 'X', true, false, CmdExit},
        {"Ctrl+Q", 'Q', true, false, CmdExit},
        {"Ctrl+G", 'G', true, false, CmdSelectGame},
        {"Ctrl+A", 'A', true, false, CmdAgain},
        {"Ctrl+U", 'U', true, false, CmdUndo},
        {"Ctrl+Z", 'Z', true, false, CmdUndo},
        {"Ctrl+R", 'R', true, false, CmdRedo},
        {"Ctrl+Shift+Z", 'Z', true, true, CmdRedo},
        {"Ctrl+Y", 'Y', true, false, CmdRedo},
        {"F1", KeyF1, false, false, CmdHelp},
        // Only with Ctrl: a letter alone, or with Shift alone, is no key.
        {"Shift+Z", 'Z', false, true, 0},
        {"Y", 'Y', false, false, 0},
        {"Ctrl+Shift+Y", 'Y', true, true, 0},
        {"Ctrl+Shift+U", 'U', true, true, 0},
    };
    for (const Shortcut& shortcut : shortcuts) {
        SCOPED_TRACE(shortcut.Keys);
        for (bool enabled : {true, false}) {
            if (shortcut.Command)
                EnableMenuCommand(shortcut.Command, enabled);
            Commands.clear();
            SendKey(shortcut.Key, shortcut.Control, shortcut.Shift);
            ProcessPendingEvents();
            if (shortcut.Command && enabled)
                EXPECT_EQ(Commands, std::vector<int>{shortcut.Command});
            else
                EXPECT_TRUE(Commands.empty()) << (enabled ? "enabled" : "greyed") << ": ran " << Commands.front();
        }
        if (shortcut.Command)
            EnableMenuCommand(shortcut.Command, true);
    }
}

}  // namespace
