// The option dialogs in the real program, offscreen, driven by real events:
// the game number dialog with its recent and special numbers and the comment
// entry, the campaign setup and its lock, the sheet size presets, cell sizes,
// kind counts and the custom size dialog, and the About box.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QtTest/QTest>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "dialogs/about_dialog.h"
#include "dialogs/campaign_dialog.h"
#include "dialogs/game_number_dialog.h"
#include "dialogs/sheet_size_dialog.h"
#include "engine/game_flow.h"
#include "engine/game_state.h"
#include "engine/options.h"
#include "engine/sheet_generator.h"
#include "files/record_tables.h"
#include "window/settings_apply.h"
#include "platform/platform.h"
#include "platform/qt/platform_internal.h"
#include "platform/test_hooks.h"
#include "resources/resources.h"
#include "tests/support/test_support.h"
#include "tests/support/window_test_support.h"
#include "window/board_view.h"
#include "window/shell.h"
#include "window/tile_bitmap.h"
#include "window/toolbar_score_bar.h"
#include "window/presenter.h"

namespace {

using PlatformInternal::DialogItemWidget;
using PlatformInternal::DialogWidget;

template <typename Widget>
Widget* Item(DialogId dialog, int id)
{
    // Gives null when the item's widget is of another class than the one asked for, so a wrong id
    // and type pair shows up as a null pointer.
    return qobject_cast<Widget*>(DialogItemWidget(dialog, id));
}

// Dialogs are top-level widgets as well, so the main window is picked out by its object name. The
// result is null until the program has started.
QWidget* MainFrame()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == "Kaitel32")
            return widget;
    return nullptr;
}

// Uses the main window without a null check, so it needs the program started, which SetUpTestSuite
// sees to.
QWidget* MenuBarWidget()
{
    return MainFrame()->findChild<QWidget*>("Kaitel32MenuBar");
}

// The menu item under a path of menu texts, as a player opens the menus.
QAction* MenuItem(const std::vector<QString>& path)
{
    QList<QAction*> actions = MenuBarWidget()->actions();
    QAction* found = nullptr;
    for (const QString& step : path) {
        found = nullptr;
        // Matches the beginning of the text, so anything that follows the name in the menu does
        // not matter. "Small" finds Small but not Very Small; where two items begin alike, the
        // first one wins.
        for (QAction* action : actions)
            if (!action->isSeparator() && action->text().startsWith(step)) {
                found = action;
                break;
            }
        // A step that is not found ends the walk with null, which Choose reports under the last
        // name of the path.
        if (!found)
            return nullptr;
        // Goes down into the submenu for the next step. An item without a submenu leaves the list
        // as it is, so a further step would be looked up among its neighbours.
        if (found->menu())
            actions = found->menu()->actions();
    }
    return found;
}

// Chooses a menu item; a greyed one does nothing, as for a player.
void Choose(const std::vector<QString>& path)
{
    QAction* action = MenuItem(path);
    ASSERT_NE(action, nullptr) << path.back().toStdString();
    action->trigger();
    ProcessPendingEvents();
}

// Sends a real left click to the middle of the item's widget and then lets the program handle what
// follows. If the click opens a modal dialog it does not return until that dialog is closed, so
// the dialog's answer has to be arranged beforehand. A failed ASSERT leaves this helper only; the
// calling test goes on.
void Click(DialogId dialog, int id)
{
    QWidget* button = DialogItemWidget(dialog, id);
    ASSERT_NE(button, nullptr) << id;
    QTest::mouseClick(button, Qt::LeftButton);
    ProcessPendingEvents();
}

void ClickBar(DialogId dialog, int id, QStyle::SubControl part, int times = 1)
{
    auto* bar = Item<QScrollBar>(dialog, id);
    ASSERT_NE(bar, nullptr);
    // The place to click is worked out again for every click, since the page areas and the thumb
    // shift as the value changes.
    for (int i = 0; i < times; ++i)
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, ScrollBarPart(bar, part));
    ProcessPendingEvents();
}

// Sends keys instead of clicks, which need no position on the bar and so also work where the page
// area has shrunk away at the end of the range. Events are processed once after the last key, not
// after each one.
void KeyOnBar(DialogId dialog, int id, Qt::Key key, int times)
{
    auto* bar = Item<QScrollBar>(dialog, id);
    ASSERT_NE(bar, nullptr);
    for (int i = 0; i < times; ++i)
        QTest::keyClick(bar, key);
    ProcessPendingEvents();
}

// Key presses for each character; those past ASCII come as key events that
// carry their text, as an input method delivers them.
void TypeText(QWidget* widget, const QString& text)
{
    for (QChar c : text) {
        if (c.unicode() < 128) {
            QTest::keyClick(widget, char(c.unicode()));
            continue;
        }
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

// Types into the game number field as a player does: all of it selected,
// then the keys.
void TypeNumber(const QString& text)
{
    // The number field is an editable combo box: its list holds the recent numbers, and the keys
    // go to the line edit inside it.
    QLineEdit* edit = Item<QComboBox>(GameNumberDialog, NumberFieldItem)->lineEdit();
    edit->setFocus();
    edit->selectAll();
    // The Backspace is needed for an empty text: TypeText then sends no key at all, and the old
    // number would stay selected in the field.
    QTest::keyClick(edit, Qt::Key_Backspace);
    TypeText(edit, text);
    ProcessPendingEvents();
}

// Copies the sheet column by column without the marks, so a marked group does not make two equal
// sheets differ. The length is columns times rows, which lets most size changes show in a
// comparison as well.
std::vector<uint8_t> Board()
{
    std::vector<uint8_t> cells;
    for (int x = 0; x < Game.SheetSizeX; ++x)
        for (int y = 0; y < Game.SheetSizeY; ++y)
            cells.push_back(Game.Cells[x][y] & KindMask);
    return cells;
}

// The sheet a game number gives outside a campaign at the current size.
std::vector<uint8_t> SheetOfNumber(int32_t number)
{
    // The number, the campaign seed and the campaign mode all have a say in the sheet, so the
    // three are saved, set for a plain game and put back afterwards.
    const int32_t tane = Game.Tane, campaignTane = Game.CampaignTane;
    const bool campaign = Options.Campaign;
    SetOptionTick(CmdCampaign, false);
    Game.Tane = number;
    Game.CampaignTane = 0;
    ShowHappenings(GenerateSheet(1));
    std::vector<uint8_t> cells = Board();
    Game.Tane = tane;
    Game.CampaignTane = campaignTane;
    SetOptionTick(CmdCampaign, campaign);
    // Builds the sheet of the restored number again in place of the one just copied. Moves already
    // made on it do not come back, so tests take their own copy with Board before calling this.
    ShowHappenings(GenerateSheet(1));
    return cells;
}

// Runs what a test does inside the next modal dialog, once it is up.
void InsideNextModal(std::function<void(DialogId)> action)
{
    // A modal dialog keeps its caller waiting in an event loop of its own, so code after the
    // opening call would run too late. This timer ticks inside that loop and finds the dialog. It
    // has to be set up before the call that opens the dialog.
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, action] {
        DialogId dialog = RunningModalDialog();
        if (dialog == 0)
            return;
        // Stopped before the action runs, because the action processes events itself and a timer
        // still ticking would start it a second time. It is deleted later, as this code is still
        // running from its signal.
        timer->stop();
        timer->deleteLater();
        action(dialog);
    });
    timer->start();
}

// Counts the ticks over a range of command ids, both ends included. This works as long as the ids
// of one submenu follow each other without a gap.
int CheckedCount(int first, int last)
{
    int ticked = 0;
    for (int id = first; id <= last; ++id)
        ticked += IsMenuCommandChecked(id);
    return ticked;
}

// Every submenu of Size shows exactly one tick.
void ExpectOneTickEach()
{
    EXPECT_EQ(CheckedCount(CmdSheetSmall, CmdSheetCustomize), 1);
    EXPECT_EQ(CheckedCount(CmdCellNormal, CmdCellMicro), 1);
    EXPECT_EQ(CheckedCount(CmdKinds3, CmdKinds5), 1);
}

// One running program serves all the tests, so Reset runs before each test and again after it: the
// first guards against leftovers, the second leaves normal play behind. SetUp also empties the
// message box log.
class OptionDialogs : public testing::Test {
protected:
    static void SetUpTestSuite() { StartProgramForTest(); }

    void SetUp() override
    {
        Reset();
        TakeMessageBoxLog();
    }

    void TearDown() override { Reset(); }

    // Normal play on a 16 x 12 sheet of 32-pixel cells and five kinds.
    static void Reset()
    {
        // A test that failed halfway can leave its dialog open. The id is set to 0 as well, since
        // that value stands for no dialog and the tests check for it.
        if (CampaignDialog)
            DestroyDialog(CampaignDialog);
        CampaignDialog = 0;
        if (SheetSizeDialog)
            DestroyDialog(SheetSizeDialog);
        SheetSizeDialog = 0;
        // Its lists are read and cleared before it is first opened.
        CreateGameNumberDialog();
        ShowDialog(GameNumberDialog, false);
        // Has to come before StartGame below: with the campaign on, a new game takes the next
        // stage number instead of a random one.
        if (Options.Campaign)
            ToggleCampaign();
        MoveMainWindow(40, 30);
        SetCellSize(32);
        // The sheet size is set after the cell size, so 16 x 12 stands whatever the change of
        // cells did. Choosing small cells from the menu, for one, turns the sheet into 32 x 24.
        SetSheetSize(16, 12);
        SetKindCount(5);
        ShowHappenings(StartGame(0));
        ProcessPendingEvents();
    }
};

// ---------------------------------------------------------------------------
// The game number dialog

TEST_F(OptionDialogs, SelectGameShowsTheDialogOverTheClientAreaWhileTheBoardStaysPlayable)
{
    SendKey('G', true);
    ProcessPendingEvents();
    ASSERT_TRUE(IsDialogVisible(GameNumberDialog));
    const PlatformRect main = MainWindowRect();
    EXPECT_EQ(DialogPosition(GameNumberDialog).X, main.Left);
    // The top is reckoned from the window's lower edge upwards: the height of the client area and
    // 2 pixels more.
    EXPECT_EQ(DialogPosition(GameNumberDialog).Y, main.Bottom - ClientSize().Height - 2);

    // A move on the board while the dialog is up.
    bool moved = false;
    // The sheet is random, so the test looks for the first two equal tiles side by side, which are
    // sure to be part of a group. Both loops stop after one click, as the sheet has changed by
    // then.
    for (int x = 0; x + 1 < Game.SheetSizeX && !moved; ++x)
        for (int y = 0; y < Game.SheetSizeY && !moved; ++y)
            if (Game.Cells[x][y] != 0 && Game.Cells[x][y] == Game.Cells[x + 1][y]) {
                ClickCell(x, y);
                moved = true;
            }
    ASSERT_TRUE(moved);
    EXPECT_EQ(Game.MovePos, 1);
    EXPECT_TRUE(IsDialogVisible(GameNumberDialog));

    // Cancel keeps what was typed; the next random game replaces it.
    TypeNumber("777");
    Click(GameNumberDialog, CancelButtonItem);
    EXPECT_FALSE(IsDialogVisible(GameNumberDialog));
    SendKey('G', true);
    ProcessPendingEvents();
    EXPECT_EQ(DialogItemText(GameNumberDialog, NumberFieldItem), "777");
    Click(GameNumberDialog, CancelButtonItem);
    SendKey('N', true);
    ProcessPendingEvents();
    EXPECT_EQ(DialogItemText(GameNumberDialog, NumberFieldItem), std::to_string(Game.Tane));
}

TEST_F(OptionDialogs, ElevenNewGamesLeaveTheLastTenNumbersNewestFirst)
{
    // Starts with an empty list, so the rows compared below can come only from the eleven games
    // started here.
    ClearListRows(GameNumberDialog, NumberFieldItem);
    std::vector<std::string> numbers;
    for (int i = 0; i < 11; ++i) {
        SendKey('N', true);
        ProcessPendingEvents();
        numbers.push_back(std::to_string(Game.Tane));
    }
    // Reads the numbers from the back and takes ten, which leaves out the first of the eleven
    // games.
    std::vector<std::string> expected(numbers.rbegin(), numbers.rbegin() + 10);
    EXPECT_EQ(Rows(GameNumberDialog, NumberFieldItem), expected);
    EXPECT_EQ(DialogItemText(GameNumberDialog, NumberFieldItem), numbers.back());
}

TEST_F(OptionDialogs, OkStartsTheSheetOfTheLeadingNumberOfTheField)
{
    struct Case {
        const char* Typed;
        int32_t Number;
    };
    // Leading blanks are skipped, one sign is accepted and the digits count up to the first other
    // character; without digits the number is 0. Values wrap at 32 bits: 4294967297 is 2^32 + 1
    // and gives 1.
    const Case cases[] = {
        {"  -123abc", -123},
        {"letters", 0},
        {"4294967297", 1},
        {"+42 and more", 42},
        {"-2147483648", INT32_MIN},
        {"12-3", 12},
        {"", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Typed);
        // A saved game was open, and moves had been taken back.
        Game.HasLoadedGame = true;
        Game.LoadedGamePath = "/tmp/old.ktl";
        // Position 2 of 5 moves means that three could be redone. Without them the zeros expected
        // below would prove nothing.
        Game.MovePos = 2;
        Game.MoveCount = 5;
        SetRedoButton(true);
        const std::vector<std::string> recent = Rows(GameNumberDialog, NumberFieldItem);

        SendKey('G', true);
        ProcessPendingEvents();
        TypeNumber(QString::fromUtf8(c.Typed));
        Click(GameNumberDialog, OkButtonItem);

        EXPECT_FALSE(IsDialogVisible(GameNumberDialog));
        EXPECT_EQ(Game.Tane, c.Number);
        EXPECT_EQ(MainCaption(), "Irodama #" + std::to_string(c.Number));
        EXPECT_FALSE(Game.HasLoadedGame);
        EXPECT_TRUE(Game.LoadedGamePath.empty());
        EXPECT_EQ(Rows(GameNumberDialog, NumberFieldItem), recent) << "a chosen number is not a recent one";
        EXPECT_EQ(Game.MovePos, 0);
        EXPECT_EQ(Game.MoveCount, 0);
        EXPECT_FALSE(IsToolbarButtonEnabled(CmdRedo));
        // Copied before Ctrl+R and compared last, because SheetOfNumber generates its sheets over
        // the live one.
        const std::vector<uint8_t> board = Board();
        SendKey('R', true);
        ProcessPendingEvents();
        EXPECT_EQ(Game.MovePos, 0) << "Redo has nothing to replay";
        EXPECT_EQ(board, SheetOfNumber(c.Number));
    }
    EXPECT_EQ(LeadingGameNumber("\t\n 99"), 99);
    // The second sign already ends the number, so there are no digits and the result is 0.
    EXPECT_EQ(LeadingGameNumber("--5"), 0);
    EXPECT_EQ(LeadingGameNumber("-"), 0);
    // Twenty nines wrap around instead of stopping at the largest value: modulo 2^64 they leave
    // 7766279631452241919, and the low 32 bits of that are 1661992959.
    EXPECT_EQ(LeadingGameNumber("99999999999999999999"), int32_t(uint32_t(7766279631452241919ull % 4294967296ull)));
}

TEST_F(OptionDialogs, ADoubleClickedSpecialNumberGoesIntoTheFieldAndDeleteRemovesTheSelectedOne)
{
    ClearListRows(GameNumberDialog, SpecialNumberListItem);
    // An entry is the number text padded with blanks to 15 characters, a tab and the comment.
    // "123" gets 12 blanks and "5" gets 14.
    AppendSpecialNumber("123            \tメモ");
    AppendSpecialNumber("5              \t16x12(5)");
    SendKey('G', true);
    ProcessPendingEvents();
    auto* list = Item<QListWidget>(GameNumberDialog, SpecialNumberListItem);
    ASSERT_NE(list, nullptr);

    // visualItemRect counts from the viewport's corner, so the click has to go to the viewport and
    // not to the list itself.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(list->item(0)).center());
    ProcessPendingEvents();
    // What is copied is everything before the tab, the padding included. The 12 blanks do no harm
    // when OK reads the number at the end of this test, as they come after the digits.
    EXPECT_EQ(DialogItemText(GameNumberDialog, NumberFieldItem), "123" + std::string(12, ' '));
    EXPECT_EQ(SelectedListRow(GameNumberDialog, SpecialNumberListItem), -1);

    // A single click only selects.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(list->item(1)).center());
    ProcessPendingEvents();
    EXPECT_EQ(DialogItemText(GameNumberDialog, NumberFieldItem), "123" + std::string(12, ' '));
    EXPECT_EQ(SelectedListRow(GameNumberDialog, SpecialNumberListItem), 1);
    Click(GameNumberDialog, DeleteButtonItem);
    EXPECT_EQ(Rows(GameNumberDialog, SpecialNumberListItem), std::vector<std::string>{"123            \tメモ"});
    SelectListRow(GameNumberDialog, SpecialNumberListItem, -1);
    Click(GameNumberDialog, DeleteButtonItem);
    EXPECT_EQ(ListRowCount(GameNumberDialog, SpecialNumberListItem), 1) << "nothing selected, nothing deleted";

    Click(GameNumberDialog, OkButtonItem);
    EXPECT_EQ(Game.Tane, 123);
}

TEST_F(OptionDialogs, RegisterAsksACommentThatOnlyOkEnds)
{
    ClearListRows(GameNumberDialog, SpecialNumberListItem);
    SendKey('G', true);
    ProcessPendingEvents();
    TypeNumber("123");
    bool checked = false;
    // Set up before the click on Register, which returns only when the comment dialog has closed.
    // The captured locals stay alive for that whole time.
    InsideNextModal([&](DialogId comment) {
        QWidget* window = DialogWidget(comment);
        EXPECT_EQ(window->windowTitle(), QString::fromUtf8("登録数字コメント"));
        auto* field = Item<QLineEdit>(comment, CommentFieldItem);
        EXPECT_EQ(field->text().toStdString(), "16x12(5)");
        EXPECT_EQ(field->selectedText(), field->text()) << "typing replaces it";
        EXPECT_EQ(window->focusWidget(), field) << "the field has the focus";
        QTest::keyClick(field, Qt::Key_Escape);
        ProcessPendingEvents();
        EXPECT_EQ(RunningModalDialog(), comment) << "Escape does nothing";
        window->close();
        ProcessPendingEvents();
        EXPECT_EQ(RunningModalDialog(), comment) << "nor does the close box";
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        // Shows after the click that the action really ran; without it the checks inside could be
        // skipped unnoticed.
        checked = true;
        QTest::mouseClick(DialogItemWidget(comment, OkButtonItem), Qt::LeftButton);
    });
    Click(GameNumberDialog, RegisterButtonItem);
    EXPECT_TRUE(checked);
    EXPECT_EQ(RunningModalDialog(), 0);
    EXPECT_EQ(ListRow(GameNumberDialog, SpecialNumberListItem, 0), "123            \t16x12(5)")
        << "an emptied comment is the Matrix";

    // A typed comment, and a number text that is no number at all.
    TypeNumber("lucky");
    InsideNextModal([](DialogId comment) {
        auto* field = Item<QLineEdit>(comment, CommentFieldItem);
        TypeText(field, QString::fromUtf8("良い面"));
        QTest::keyClick(field, Qt::Key_Return);
    });
    Click(GameNumberDialog, RegisterButtonItem);
    // The newer entry stands first. Text that is no number is stored as typed and padded like one,
    // "lucky" with 10 blanks.
    EXPECT_EQ(Rows(GameNumberDialog, SpecialNumberListItem),
              (std::vector<std::string>{"lucky          \t良い面", "123            \t16x12(5)"}));
    Click(GameNumberDialog, CancelButtonItem);
}

TEST_F(OptionDialogs, AnOverlongEntryIsCutWithoutSplittingACharacter)
{
    ClearListRows(GameNumberDialog, SpecialNumberListItem);
    SetDialogItemText(GameNumberDialog, NumberFieldItem, std::string(600, '7'));
    std::string comment;
    for (int i = 0; i < 300; ++i)
        comment += "あ";  // three bytes each
    // The comment is queued before the click, so the dialog is answered as it comes up and the
    // click can return.
    QueueModalDialogAnswer({{CommentFieldItem, comment}}, OkButtonItem);
    Click(GameNumberDialog, RegisterButtonItem);
    const std::string entry = ListRow(GameNumberDialog, SpecialNumberListItem, 0);
    // An entry holds at most 1023 bytes. The 600 digits and the tab take 601 and leave 422, room
    // for 140 characters of three bytes. That makes 1021 bytes; the last two stay unused because a
    // further character would not fit whole.
    EXPECT_LE(entry.size(), 1023u);
    EXPECT_GE(entry.size(), 1021u);
    EXPECT_EQ(entry.substr(0, 601), std::string(600, '7') + "\t");
    EXPECT_EQ((entry.size() - 601) % 3, 0u) << "whole characters only";
    EXPECT_EQ(entry.substr(entry.size() - 3), "あ");

    // Read back from the settings file the same way.
    AppendSpecialNumber(std::string(1021, 'x') + "日本");
    // With the first of the two characters the text would reach 1024 bytes, one too many, so both
    // are dropped and 1021 bytes remain.
    EXPECT_EQ(ListRow(GameNumberDialog, SpecialNumberListItem, 1), std::string(1021, 'x'));
}

TEST_F(OptionDialogs, TwelveSpecialNumbersAtExitAndTheTopTenAfterARestart)
{
    ClearListRows(GameNumberDialog, SpecialNumberListItem);
    SendKey('G', true);
    ProcessPendingEvents();
    // Registers 101 to 112 with the comments 第1 to 第12, so position and content can be told from
    // each other. The answer has to be queued anew for every round.
    for (int n = 1; n <= 12; ++n) {
        TypeNumber(QString::number(100 + n));
        QueueModalDialogAnswer({{CommentFieldItem, "第" + std::to_string(n)}}, OkButtonItem);
        Click(GameNumberDialog, RegisterButtonItem);
    }
    Click(GameNumberDialog, CancelButtonItem);
    const std::vector<std::string> entries = SpecialNumberEntries();
    ASSERT_EQ(entries.size(), 12u);
    EXPECT_EQ(entries.front(), "112            \t第12") << "the newest at the top";

    SaveSettings();
    std::ifstream in(ProgramDirectory + "Kaitel.ini", std::ios::binary);
    std::stringstream file;
    file << in.rdbuf();
    std::string keys;
    // The file numbers its keys from 1 at the top of the list, so N1 is the newest entry. All
    // twelve are written; the limit of ten applies when they are read.
    for (size_t i = 0; i < entries.size(); ++i)
        keys += "N" + std::to_string(i + 1) + "=" + entries[i] + "\r\n";
    EXPECT_NE(file.str().find("[Special Number]\r\n" + keys), std::string::npos);

    // A restart reads the ten at the top, in their order.
    ClearListRows(GameNumberDialog, SpecialNumberListItem);
    LoadSettings();
    ProcessPendingEvents();
    // Reading keeps N1 to N10, so the two oldest entries, 102 and 101, are lost.
    EXPECT_EQ(SpecialNumberEntries(), std::vector<std::string>(entries.begin(), entries.begin() + 10));
}

// ---------------------------------------------------------------------------
// Campaigns

TEST_F(OptionDialogs, CampaignBarsStepClampAndCountOnlyTheReleasedThumb)
{
    Choose({"Command", "Campaign"});
    ASSERT_NE(CampaignDialog, 0);
    EXPECT_TRUE(IsDialogVisible(CampaignDialog));
    EXPECT_TRUE(IsMenuCommandChecked(CmdCampaign)) << "the mode is on at once";
    EXPECT_TRUE(IsMenuCommandEnabled(CmdNew)) << "but nothing is locked yet";
    EXPECT_TRUE(IsSubMenuEnabled(SizeMenuPosition, -1));
    // The dialog opens at the top left corner of the area below the menu bar. The corner is taken
    // from the menu bar's place on the screen, as the dialog's position is in screen coordinates.
    const QPoint client = MenuBarWidget()->mapToGlobal(QPoint(0, 0)) + QPoint(0, MenuBarWidget()->height());
    EXPECT_EQ(DialogPosition(CampaignDialog).X, client.x());
    EXPECT_EQ(DialogPosition(CampaignDialog).Y, client.y());
    for (int field : {CampaignRestFieldItem, CampaignStageFieldItem, CampaignSeedFieldItem})
        EXPECT_TRUE(Item<QLineEdit>(CampaignDialog, field)->isReadOnly());

    struct Step {
        const char* Name;
        int Bar, Field;
        std::function<void()> Act;
        int Expected;
    };
    const DialogId dialog = CampaignDialog;
    // The steps build on one another, so their order matters. The stage goes from 10 by three
    // pages of ten to 40, down to 39, and six pages back stop at 5. The seed ends with 3001 pages,
    // 30010 in all, held at 30000. The drag further down relies on the stage being left at 5.
    const Step steps[] = {
        {"opening", CampaignStageBarItem, CampaignStageFieldItem, [] {}, 10},
        {"three pages right", CampaignStageBarItem, CampaignStageFieldItem,
         [&] { ClickBar(dialog, CampaignStageBarItem, QStyle::SC_ScrollBarAddPage, 3); }, 40},
        {"one step left", CampaignStageBarItem, CampaignStageFieldItem,
         [&] { ClickBar(dialog, CampaignStageBarItem, QStyle::SC_ScrollBarSubLine); }, 39},
        {"pages left stop at 5", CampaignStageBarItem, CampaignStageFieldItem,
         [&] { KeyOnBar(dialog, CampaignStageBarItem, Qt::Key_PageUp, 6); }, 5},
        {"pages right stop at 100", CampaignRestBarItem, CampaignRestFieldItem,
         [&] { KeyOnBar(dialog, CampaignRestBarItem, Qt::Key_PageDown, 11); }, 100},
        {"a page left of the rest", CampaignRestBarItem, CampaignRestFieldItem,
         [&] { ClickBar(dialog, CampaignRestBarItem, QStyle::SC_ScrollBarSubPage); }, 90},
        {"a step right of the seed", CampaignSeedBarItem, CampaignSeedFieldItem,
         [&] { ClickBar(dialog, CampaignSeedBarItem, QStyle::SC_ScrollBarAddLine); }, 1},
        {"steps left stop at 0", CampaignSeedBarItem, CampaignSeedFieldItem,
         [&] { ClickBar(dialog, CampaignSeedBarItem, QStyle::SC_ScrollBarSubLine, 3); }, 0},
        {"seed pages stop at 30000", CampaignSeedBarItem, CampaignSeedFieldItem,
         [&] { KeyOnBar(dialog, CampaignSeedBarItem, Qt::Key_PageDown, 3001); }, 30000},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.Name);
        step.Act();
        // Bar and field are checked together, because the text is kept up separately from the
        // bar's position.
        EXPECT_EQ(ScrollPosition(dialog, step.Bar), step.Expected);
        EXPECT_EQ(DialogItemText(dialog, step.Field), std::to_string(step.Expected));
    }

    // The dragged thumb counts only once released.
    auto* bar = Item<QScrollBar>(dialog, CampaignStageBarItem);
    // Taken while the stage is at 5, the left end of its range, so a drag of 40 pixels to the
    // right can only raise it.
    const QPoint thumb = ScrollBarPart(bar, QStyle::SC_ScrollBarSlider);
    QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, thumb);
    QTest::mouseMove(bar, thumb + QPoint(40, 0));
    EXPECT_EQ(ScrollPosition(dialog, CampaignStageBarItem), 5);
    EXPECT_EQ(DialogItemText(dialog, CampaignStageFieldItem), "5");
    QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, thumb + QPoint(40, 0));
    // How far 40 pixels carry the value depends on the width of the bar, so the test asks only
    // that it rose and that the field agrees.
    const int released = ScrollPosition(dialog, CampaignStageBarItem);
    EXPECT_GT(released, 5);
    EXPECT_EQ(DialogItemText(dialog, CampaignStageFieldItem), std::to_string(released));

    // Campaign again while the dialog is open does nothing; a new game
    // meanwhile is the next stage number, not a random one.
    Choose({"Command", "Campaign"});
    EXPECT_EQ(CampaignDialog, dialog);
    EXPECT_TRUE(IsMenuCommandChecked(CmdCampaign));
    const int32_t tane = Game.Tane;
    const std::vector<std::string> recent = Rows(GameNumberDialog, NumberFieldItem);
    SendKey('N', true);
    ProcessPendingEvents();
    EXPECT_EQ(Game.Tane, tane + 1);
    EXPECT_EQ(Rows(GameNumberDialog, NumberFieldItem), recent);

    Click(dialog, CancelButtonItem);
    EXPECT_EQ(CampaignDialog, 0);
    // The id was kept in a local because CampaignDialog is already 0 here, and only the old id can
    // show that the dialog is really gone.
    EXPECT_FALSE(DialogExists(dialog));
    EXPECT_FALSE(IsMenuCommandChecked(CmdCampaign));
    EXPECT_EQ(Game.Tane, tane + 1);
}

TEST_F(OptionDialogs, OkLocksTheCommandsAndStartsStageOneAndTheCommandLeavesTheCampaign)
{
    Choose({"Command", "Campaign"});
    // One page takes the stage bar from 10 to 20. The other two bars stay at their starts, rest 5
    // and seed 0, which gives the values checked below.
    KeyOnBar(CampaignDialog, CampaignStageBarItem, Qt::Key_PageDown, 1);
    Click(CampaignDialog, OkButtonItem);
    EXPECT_EQ(CampaignDialog, 0);
    EXPECT_EQ(Game.CampaignRest, 5);
    EXPECT_EQ(Game.CampaignStage, 20);
    EXPECT_EQ(Game.CampaignTane, 0);
    EXPECT_EQ(Game.Tane, 1);
    EXPECT_EQ(Game.ScoreSum, 0);
    EXPECT_EQ(Game.RestSum, 0);
    EXPECT_EQ(MainCaption(), "Irodama Campaign #1");
    // Kept for the comparison after the campaign is left, which must not change the sheet.
    const std::vector<uint8_t> stageOne = Board();
    EXPECT_EQ(stageOne, SheetOfNumber(1));

    // The lock: whatever would change the sheet, the number or the scoring.
    EXPECT_FALSE(IsSubMenuEnabled(SizeMenuPosition, -1));
    for (int command : {CmdNew, CmdOpen, CmdSave, CmdSelectGame, CmdScoreOption})
        EXPECT_FALSE(IsMenuCommandEnabled(command)) << command;
    // The toolbar button is enabled and greyed separately from the menu item of the same command,
    // so both are checked.
    EXPECT_FALSE(IsToolbarButtonEnabled(CmdNew));
    for (int command : {CmdAgain, CmdUndo, CmdRedo, CmdCampaign, CmdBitmap, CmdHighScore, CmdVersion})
        EXPECT_TRUE(IsMenuCommandEnabled(command)) << command;
    SendKey('N', true);
    SendKey('G', true);
    ProcessPendingEvents();
    EXPECT_EQ(Game.Tane, 1) << "Ctrl+N is locked too";
    EXPECT_FALSE(IsDialogVisible(GameNumberDialog)) << "and Ctrl+G";

    // Leaving keeps the sheet and its number, lifts the lock, and the next
    // new game is random again.
    Choose({"Command", "Campaign"});
    EXPECT_FALSE(IsMenuCommandChecked(CmdCampaign));
    EXPECT_EQ(CampaignDialog, 0) << "no setup opens";
    EXPECT_EQ(Board(), stageOne);
    EXPECT_EQ(Game.Tane, 1);
    EXPECT_EQ(Game.CampaignTane, 0);
    EXPECT_EQ(Game.CampaignStage, 20);
    EXPECT_TRUE(IsSubMenuEnabled(SizeMenuPosition, -1));
    for (int command : {CmdNew, CmdOpen, CmdSave, CmdSelectGame, CmdScoreOption})
        EXPECT_TRUE(IsMenuCommandEnabled(command)) << command;
    EXPECT_TRUE(IsToolbarButtonEnabled(CmdNew));
    SendKey('N', true);
    ProcessPendingEvents();
    // Random numbers go to the top of the recent list while campaign stages are not entered there,
    // so finding the number in the list shows that the mode is off.
    EXPECT_EQ(ListRow(GameNumberDialog, NumberFieldItem, 0), std::to_string(Game.Tane)) << "a random number";

    // The dialog opens with its starts again, whatever the last campaign had.
    Choose({"Command", "Campaign"});
    EXPECT_EQ(ScrollPosition(CampaignDialog, CampaignStageBarItem), 10);
    EXPECT_EQ(DialogItemText(CampaignDialog, CampaignStageFieldItem), "10");
    EXPECT_EQ(ScrollPosition(CampaignDialog, CampaignRestBarItem), 5);
    EXPECT_EQ(ScrollPosition(CampaignDialog, CampaignSeedBarItem), 0);
    Click(CampaignDialog, CancelButtonItem);
}

TEST_F(OptionDialogs, DialogsThatWouldReplaceTheStageCloseWhenTheCampaignStarts)
{
    SendKey('G', true);
    Choose({"Size", "Sheet Size", "Customize"});
    ASSERT_TRUE(IsDialogVisible(GameNumberDialog));
    ASSERT_NE(SheetSizeDialog, 0);
    // SheetSizeDialog is set to 0 when its dialog closes, so the id is kept here to ask about the
    // dialog afterwards.
    const DialogId sheetSize = SheetSizeDialog;
    Choose({"Command", "Campaign"});
    Click(CampaignDialog, OkButtonItem);
    // The two dialogs end differently: the game number dialog is only hidden, as its lists are
    // still needed, while the sheet size dialog is destroyed and its id cleared.
    EXPECT_FALSE(IsDialogVisible(GameNumberDialog));
    EXPECT_FALSE(DialogExists(sheetSize));
    EXPECT_EQ(SheetSizeDialog, 0);
    EXPECT_EQ(Game.Tane, 1);
    EXPECT_EQ(Game.SheetSizeX, 16);
}

TEST_F(OptionDialogs, StageThreeOfSeedHundredIsTheSheetOfNumber103)
{
    Choose({"Command", "Campaign"});
    // Ten pages of ten bring the seed from 0 to 100.
    KeyOnBar(CampaignDialog, CampaignSeedBarItem, Qt::Key_PageDown, 10);
    EXPECT_EQ(DialogItemText(CampaignDialog, CampaignSeedFieldItem), "100");
    Click(CampaignDialog, OkButtonItem);
    // The sheet comes from seed plus stage, 100 + 1 for the first stage.
    EXPECT_EQ(Board(), SheetOfNumber(101));
    // Each cleared stage starts the next as a new game.
    ShowHappenings(StartGame(0));
    ShowHappenings(StartGame(0));
    // Game.Tane and the caption keep counting stages without the seed; only the generated sheet
    // uses 100 + 3.
    EXPECT_EQ(Game.Tane, 3);
    EXPECT_EQ(MainCaption(), "Irodama Campaign #3");
    EXPECT_EQ(Board(), SheetOfNumber(103));
}

// ---------------------------------------------------------------------------
// Sizes and kinds

TEST_F(OptionDialogs, PresetsFollowTheCellSizeAndAPresetAgainChangesNothing)
{
    // Halving the cells from 32 to 16 pixels doubles the Normal preset from 16 x 12 to 32 x 24, so
    // the board keeps its 512 x 384 pixels and the tick stays on Normal.
    Choose({"Size", "Cell Size", "Small"});
    EXPECT_EQ(Game.CellSize, 16);
    EXPECT_EQ(Game.SheetSizeX, 32);
    EXPECT_EQ(Game.SheetSizeY, 24);
    ExpectOneTickEach();
    EXPECT_TRUE(IsMenuCommandChecked(CmdSheetNormal));

    // The game number serves as the sign of a new game: it changes when one starts and stays when
    // a choice does nothing.
    int32_t tane = Game.Tane;
    Choose({"Size", "Sheet Size", "Large"});
    EXPECT_EQ(Game.SheetSizeX, 48);
    EXPECT_EQ(Game.SheetSizeY, 36);
    EXPECT_NE(Game.Tane, tane) << "a new game";
    EXPECT_TRUE(IsMenuCommandChecked(CmdSheetLarge));
    ExpectOneTickEach();
    tane = Game.Tane;
    const std::vector<uint8_t> board = Board();
    Choose({"Size", "Sheet Size", "Large"});
    EXPECT_EQ(Game.Tane, tane) << "Large again starts nothing";
    EXPECT_EQ(Board(), board);
    ExpectOneTickEach();

    struct Case {
        const char* Item;
        int Columns, Rows;
    };
    // Small and Normal have other sizes than the preset chosen just before them, so each choice
    // really changes the sheet. At 16-pixel cells Small is 16 x 12, the size that Normal has at 32
    // pixels.
    for (Case c : {Case{"Small", 16, 12}, Case{"Normal", 32, 24}}) {
        Choose({"Size", "Sheet Size", c.Item});
        EXPECT_EQ(Game.SheetSizeX, c.Columns) << c.Item;
        EXPECT_EQ(Game.SheetSizeY, c.Rows) << c.Item;
        ExpectOneTickEach();
    }
    // Ends on Normal, so that the cell size of 32 can be checked after the loop.
    for (const char* cell : {"Very Small", "Micro", "Normal"}) {
        Choose({"Size", "Cell Size", cell});
        ExpectOneTickEach();
    }
    EXPECT_EQ(Game.CellSize, 32);
}

TEST_F(OptionDialogs, CustomizeDrawsItsSizeLineAtEveryStepAndApplies)
{
    Choose({"Size", "Sheet Size", "Customize"});
    const DialogId dialog = SheetSizeDialog;
    ASSERT_NE(dialog, 0);
    EXPECT_TRUE(IsDialogVisible(dialog));
    auto* columns = Item<QScrollBar>(dialog, ColumnsBarItem);
    auto* rows = Item<QScrollBar>(dialog, RowsBarItem);
    EXPECT_EQ(columns->minimum(), 8);
    EXPECT_EQ(columns->maximum(), 25);
    EXPECT_EQ(rows->minimum(), 6);
    EXPECT_EQ(rows->maximum(), 20);
    EXPECT_EQ(columns->value(), 16);
    EXPECT_EQ(rows->value(), 12);
    Choose({"Size", "Sheet Size", "Customize"});
    EXPECT_EQ(SheetSizeDialog, dialog) << "one at a time";

    // The line follows each step.
    QWidget* window = DialogWidget(dialog);
    // Covers only the strip above the bars, so the moving thumb cannot make two pictures differ.
    const QRect band(20, 20, window->width() - 42, DialogItemRect(dialog, ColumnsBarItem).Top - 20);
    auto line = [&] {
        // The repaint asked for by the last step has to be done before the window is grabbed.
        ProcessPendingEvents();
        return window->grab().toImage().copy(band);
    };
    const QImage at16 = line();
    ClickBar(dialog, ColumnsBarItem, QStyle::SC_ScrollBarAddPage);
    // A page on this bar is five columns, 16 + 5.
    EXPECT_EQ(columns->value(), 21);
    const QImage at21 = line();
    EXPECT_NE(at21, at16);
    ClickBar(dialog, ColumnsBarItem, QStyle::SC_ScrollBarAddLine);
    EXPECT_EQ(columns->value(), 22);
    EXPECT_NE(line(), at21);
    ClickBar(dialog, ColumnsBarItem, QStyle::SC_ScrollBarSubLine);
    // The bar is back from 22 to 21, so the picture must match the earlier one exactly; traces of
    // the line for 22 would make them differ.
    EXPECT_EQ(line(), at21);
    KeyOnBar(dialog, ColumnsBarItem, Qt::Key_PageUp, 1);
    EXPECT_EQ(line(), at16) << "nothing of the longer line stays";
    KeyOnBar(dialog, RowsBarItem, Qt::Key_PageDown, 2);
    EXPECT_EQ(rows->value(), 20) << "5 + 5 stops at the top of the range";

    // Cancel changes nothing.
    const int32_t tane = Game.Tane;
    Click(dialog, CancelButtonItem);
    EXPECT_EQ(SheetSizeDialog, 0);
    EXPECT_EQ(Game.SheetSizeY, 12);
    EXPECT_EQ(Game.Tane, tane);

    struct Case {
        const char* Name;
        int Columns, Rows;        // the size before
        int ColumnSteps, RowSteps;  // line steps right (negative: left)
        int Ticked;
        bool NewGame;
    };
    // OK on an unchanged preset keeps the running game, but OK on an unchanged custom size of 20 x
    // 15 starts a new one. The steps lead from 20 x 15 to 16 x 12, which is ticked as Normal, and
    // from 16 to 17 columns, which counts as Customize.
    const Case cases[] = {
        {"unchanged preset", 16, 12, 0, 0, CmdSheetNormal, false},
        {"unchanged custom size", 20, 15, 0, 0, CmdSheetCustomize, true},
        {"custom to Normal", 20, 15, -4, -3, CmdSheetNormal, true},
        {"Normal to custom", 16, 12, 1, 0, CmdSheetCustomize, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Set before the dialog opens, as its bars start from the current size. The number is then
        // read after StartGame, so only a game started by OK can change it.
        SetSheetSize(c.Columns, c.Rows);
        ShowHappenings(StartGame(0));
        const int32_t before = Game.Tane;
        Choose({"Size", "Sheet Size", "Customize"});
        const DialogId open = SheetSizeDialog;
        // The sign picks the key and the absolute value the number of presses; a step count of 0
        // sends none. Left and Right also move the rows bar.
        KeyOnBar(open, ColumnsBarItem, c.ColumnSteps < 0 ? Qt::Key_Left : Qt::Key_Right, std::abs(c.ColumnSteps));
        KeyOnBar(open, RowsBarItem, c.RowSteps < 0 ? Qt::Key_Left : Qt::Key_Right, std::abs(c.RowSteps));
        Click(open, OkButtonItem);
        EXPECT_FALSE(DialogExists(open));
        EXPECT_EQ(Game.SheetSizeX, c.Columns + c.ColumnSteps);
        EXPECT_EQ(Game.SheetSizeY, c.Rows + c.RowSteps);
        EXPECT_TRUE(IsMenuCommandChecked(c.Ticked));
        ExpectOneTickEach();
        EXPECT_EQ(Game.Tane != before, c.NewGame);
    }
}

TEST_F(OptionDialogs, KindCountsMoveTheirTickAndStayWithinTheTileSet)
{
    const int32_t tane = Game.Tane;
    Choose({"Size", "Number", "4"});
    EXPECT_EQ(Game.CellNo, 4);
    EXPECT_TRUE(IsMenuCommandChecked(CmdKinds4));
    EXPECT_FALSE(IsMenuCommandChecked(CmdKinds5));
    EXPECT_NE(Game.Tane, tane) << "a new game";
    // A count of zero for kind 5 shows that the new sheet was really generated with four kinds,
    // not just ticked so.
    EXPECT_EQ(KindCount(5), 0) << "of four kinds";
    const int32_t again = Game.Tane;
    Choose({"Size", "Number", "4"});
    EXPECT_EQ(Game.Tane, again) << "4 again does nothing";

    // Beyond the tile set's kinds the count stops at its largest.
    struct Case {
        int From, Asked;
        int Result, CellNo;
    };
    // SetKindCount returns 1 when the count changed and 0 when it did not. Asking for 9 is cut to
    // 5, so it changes nothing from 5 but does from 3.
    for (Case c : {Case{5, 9, 0, 5}, Case{3, 9, 1, 5}, Case{4, 3, 1, 3}}) {
        SCOPED_TRACE(::testing::Message() << c.From << " asked " << c.Asked);
        SetKindCount(c.From);
        EXPECT_EQ(SetKindCount(c.Asked), c.Result);
        EXPECT_EQ(Game.CellNo, c.CellNo);
        ExpectOneTickEach();
        // The ids follow the counts without a gap, so 5 kinds give CmdKinds3 + 2.
        EXPECT_TRUE(IsMenuCommandChecked(CmdKinds3 + c.CellNo - 3));
    }

    // The score bar's icon row follows the count.
    SetKindCount(3);
    // Switched on after the count has been set to 3, so the log holds the copies made by the
    // change to 5.
    EnableCopyLog(true);
    SetKindCount(5);
    const std::vector<SurfaceCopyRecord> log = TakeCopyLog();
    EnableCopyLog(false);
    int icons = 0;
    // Counts the copies from the tile bitmap that land at or below the board's lower edge, which
    // leaves out the tiles of the board itself.
    for (const SurfaceCopyRecord& copy : log)
        icons += copy.Source == TileBitmap && copy.DestinationY >= TopOffset() + Game.CellSize * Game.SheetSizeY;
    EXPECT_GE(icons, 5) << "one icon per kind below the board";
}

// ---------------------------------------------------------------------------
// The About box

TEST_F(OptionDialogs, TheAboutBoxOpensCentredNeverOffScreenAndOnlyOkClosesIt)
{
    struct Case {
        const char* Name;
        int X, Y;
    };
    // The first position leaves room for a centred box. The second puts the centre of the window
    // far outside the screen, so the box has to be held at its edge.
    for (Case c : {Case{"centred", 40, 30}, Case{"pushed off the top left", -3000, -2000}}) {
        SCOPED_TRACE(c.Name);
        MoveMainWindow(c.X, c.Y);
        ProcessPendingEvents();
        bool inside = false;
        InsideNextModal([&](DialogId about) {
            inside = true;
            QWidget* window = DialogWidget(about);
            EXPECT_EQ(window->windowTitle(), QString::fromUtf8("Kaitel32-Version情報"));
            EXPECT_FALSE(window->windowFlags() & Qt::WindowCloseButtonHint) << "no close box";
            const PlatformRect main = MainWindowRect();
            const PlatformRect box = DialogRect(about);
            // The first term is minus half the box's width, the second the middle of the main
            // window. A box 200 wide over a window from 40 to 540 starts at -100 + 290 = 190.
            // Integer division rounds towards zero, so with odd sizes another way of writing the
            // sum can be one pixel off.
            const int left = (box.Left - box.Right) / 2 + (main.Left + main.Right) / 2;
            const int top = (box.Top - box.Bottom) / 2 + (main.Top + main.Bottom) / 2;
            EXPECT_EQ(box.Left, std::max(left, 0));
            EXPECT_EQ(box.Top, std::max(top, 0));
            // Makes sure that the second position really tests the limit: unlimited, the box would
            // start left of the screen.
            if (c.X < 0) {
                EXPECT_LT(left, 0);
                EXPECT_EQ(box.Left, 0);
                EXPECT_EQ(box.Top, 0);
            }
            int icons = 0;
            QStringList texts;
            for (auto* label : window->findChildren<QLabel*>()) {
                // A label counts as an icon when it has a picture. The captions are collected
                // separately, so empty labels do not get among them.
                icons += !label->pixmap().isNull();
                if (!label->text().isEmpty())
                    texts << label->text();
            }
            EXPECT_EQ(icons, 1);
            EXPECT_TRUE(texts.contains("Kaitel32 For Windows95"));
            EXPECT_TRUE(texts.contains("Version 0.65"));
            QTest::keyClick(window, Qt::Key_Escape);
            ProcessPendingEvents();
            EXPECT_EQ(RunningModalDialog(), about) << "Escape does nothing";
            QTest::mouseClick(DialogItemWidget(about, OkButtonItem), Qt::LeftButton);
        });
        // Does not return until the action above has clicked OK, so the flag checked next is
        // already set by then.
        EXPECT_EQ(ShowAboutDialog(), 1);
        EXPECT_TRUE(inside);
    }
    // From the menu.
    QueueModalDialogAnswer({}, OkButtonItem);
    // Returns only after the queued OK has closed the box, which is why no modal dialog may be
    // left running on the next line.
    Choose({"Help", "Version"});
    EXPECT_EQ(RunningModalDialog(), 0);
}

}  // namespace
