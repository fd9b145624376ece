// The record dialogs and the name entry as the player meets them: the view
// buttons and titles, the campaign's stage and averages lines, hiding on
// pointer movement, and the modal name dialog with its 14-byte names. The
// dialogs are driven through their real widgets (clicks and keys).
#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <QtTest/QTest>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/game_flow.h"
#include "engine/game_state.h"
#include "dialogs/record_dialogs.h"
#include "files/record_tables.h"
#include "files/text_helpers.h"
#include "platform/platform.h"
#include "platform/test_hooks.h"
#include "resources/resources.h"
#include "tests/support/test_support.h"
#include "tests/support/window_test_support.h"
#include "window/board_view.h"
#include "window/shell.h"
#include "window/presenter.h"

namespace {

// Looks the window up by its object name, "Dialog" plus the resource number, among the top-level
// widgets. Hidden windows are in that list too, so nullptr means the dialog has not been made yet,
// not that it is out of sight.
QWidget* DialogWindowOf(int resource)
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QString("Dialog%1").arg(resource))
            return widget;
    return nullptr;
}

// Clicks a button of a shown dialog as the player does.
void ClickButton(int resource, const char* text)
{
    QWidget* window = DialogWindowOf(resource);
    // A fatal assertion returns from this helper alone; the test that called it runs on, with the
    // failure recorded. This is also why the helper has to return void.
    ASSERT_NE(window, nullptr);
    // Buttons are found by their label. Both record dialogs carry the same labels, so the search
    // is kept to the children of the one window the caller named.
    for (QPushButton* button : window->findChildren<QPushButton*>())
        if (button->text() == text) {
            QTest::mouseClick(button, Qt::LeftButton);
            ProcessPendingEvents();
            return;
        }
    FAIL() << "no button " << text;
}

// Runs an action on a modal name dialog the moment it comes up, before the
// queued answer reaches it.
class WhenNameDialogShows : public QObject {
public:
    // The filter sits on the application because the dialog does not exist yet when the watcher is
    // set up. A watcher therefore has to be created before AskRecordName is called, while a
    // QApplication is there.
    explicit WhenNameDialogShows(std::function<void(DialogId, QWidget*)> action) : Action(std::move(action))
    {
        qApp->installEventFilter(this);
    }
    // Actions may hold references to locals of the test, so the filter must not outlive the scope
    // that made it.
    ~WhenNameDialogShows() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        // Child widgets get Show events as well; only a window's own Show counts here. The
        // isWidgetType test comes before the cast and is what makes the static_cast valid.
        if (event->type() == QEvent::Show && object->isWidgetType() && static_cast<QWidget*>(object)->isWindow()) {
            const DialogId dialog = RunningModalDialog();
            // Zero means that no modal dialog runs. Comparing with Seen, which is set before the
            // action is called, keeps the action to one run per dialog even if another window
            // shows while that dialog is up or the action itself raises a Show.
            if (dialog && dialog != Seen) {
                Seen = dialog;
                Action(dialog, static_cast<QWidget*>(object));
            }
        }
        // The event is only watched. Returning true would swallow it, and the window would miss
        // its own Show handling.
        return false;
    }

private:
    std::function<void(DialogId, QWidget*)> Action;
    DialogId Seen = 0;
};

class RecordDialogs : public testing::Test {
protected:
    // The program is started once for the whole suite, so the dialogs and the Game state carry
    // over from one test to the next. SetUp and TearDown put back the campaign option and hide the
    // dialogs, but a dialog once made stays made.
    static void SetUpTestSuite() { StartProgramForTest(); }

    void SetUp() override
    {
        SetOptionTick(CmdCampaign, false);
        HideRecordDialogs();
        ProcessPendingEvents();
    }

    void TearDown() override
    {
        SetOptionTick(CmdCampaign, false);
        // Undoes the seed that the campaign test writes into Game, so that it does not reach the
        // tests that follow.
        Game.CampaignTane = 0;
        HideRecordDialogs();
        ProcessPendingEvents();
    }

    static void Show()
    {
        // ShowRecords takes the dialog that fits the campaign option, so a test sets CmdCampaign
        // first. The events are then run because the tables and lines are filled in on activation,
        // which may still be waiting in the queue.
        ShowRecords();
        ProcessPendingEvents();
    }
};

// This test has to be the first in its process to open a record dialog: it expects both ids to be
// 0, and they keep their values once the dialogs are made. A test that opens one must not be
// placed before it.
TEST_F(RecordDialogs, EachIsMadeWhenFirstOpenedHiddenAndWithoutCloseBox)
{
    // Nothing but the first sheet's tables is read at start, and no record
    // window is made before it is wanted.
    EXPECT_EQ(SheetRecords.Matrix, "16x12(5)");
    EXPECT_EQ(CampaignRecords.Matrix, "");
    EXPECT_EQ(RecordDialog, 0);
    EXPECT_EQ(CampaignRecordDialog, 0);
    EXPECT_EQ(DialogWindowOf(RecordDialogId), nullptr);
    EXPECT_EQ(DialogWindowOf(CampaignRecordDialogId), nullptr);

    // Opened once in each mode, then hidden again.
    for (bool campaign : {false, true}) {
        SetOptionTick(CmdCampaign, campaign);
        Show();
        EXPECT_TRUE(IsDialogVisible(campaign ? CampaignRecordDialog : RecordDialog));
        EXPECT_EQ(DialogItemText(campaign ? CampaignRecordDialog : RecordDialog, RecordTitleItem),
                  campaign ? "High Score Record - Campaign" : "High Score Record - Matrix 16x12(5)");
        HideRecordDialogs();
        ProcessPendingEvents();
    }
    SetOptionTick(CmdCampaign, false);
    const DialogId made = RecordDialog;
    Show();
    EXPECT_EQ(RecordDialog, made) << "made once, then only shown and hidden";
    HideRecordDialogs();
    ProcessPendingEvents();

    // The ids are copied into this table, so it can be built only now that the loop above has
    // opened both dialogs; earlier the copies would be 0.
    const struct {
        DialogId dialog;
        int resource;
        const char* caption;
    } cases[] = {
        {RecordDialog, RecordDialogId, "Kaitel32-Record"},
        {CampaignRecordDialog, CampaignRecordDialogId, "Kaitel32-Campaign Mode Record"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        ASSERT_TRUE(DialogExists(c.dialog));
        EXPECT_FALSE(IsDialogVisible(c.dialog));
        QWidget* window = DialogWindowOf(c.resource);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->windowTitle().toStdString(), c.caption);
        EXPECT_FALSE(window->windowFlags() & Qt::WindowCloseButtonHint);

        // The two tables take turns in one place; the high scores show first.
        const PlatformRect high = DialogItemRect(c.dialog, HighScoreListItem);
        const PlatformRect rest = DialogItemRect(c.dialog, RestListItem);
        EXPECT_EQ(high.Left, rest.Left);
        EXPECT_EQ(high.Top, rest.Top);
        EXPECT_EQ(high.Right, rest.Right);
        EXPECT_EQ(high.Bottom, rest.Bottom);
        // The dialog is hidden at this point, so item visibility here means the item's own shown
        // or hidden state, not whether it can be seen on the screen.
        EXPECT_TRUE(IsDialogItemVisible(c.dialog, HighScoreListItem));
        EXPECT_FALSE(IsDialogItemVisible(c.dialog, RestListItem));

        // Title above the lists, the three buttons below them from left to right.
        EXPECT_LT(DialogItemRect(c.dialog, RecordTitleItem).Bottom, high.Top);
        EXPECT_EQ(DialogItemText(c.dialog, HighScoreButtonItem), "High Score");
        EXPECT_EQ(DialogItemText(c.dialog, RestButtonItem), "Rest");
        EXPECT_EQ(DialogItemText(c.dialog, OkButtonItem), "OK");
        EXPECT_GT(DialogItemRect(c.dialog, HighScoreButtonItem).Top, high.Bottom);
        EXPECT_LT(DialogItemRect(c.dialog, HighScoreButtonItem).Right, DialogItemRect(c.dialog, RestButtonItem).Left);
        EXPECT_LT(DialogItemRect(c.dialog, RestButtonItem).Right, DialogItemRect(c.dialog, OkButtonItem).Left);
    }
    // The campaign's stage line and averages line lie between its lists and buttons.
    const PlatformRect stage = DialogItemRect(CampaignRecordDialog, StageLineItem);
    const PlatformRect averages = DialogItemRect(CampaignRecordDialog, AveragesLineItem);
    EXPECT_GT(stage.Top, DialogItemRect(CampaignRecordDialog, HighScoreListItem).Bottom);
    EXPECT_GT(averages.Top, stage.Bottom);
    EXPECT_LT(averages.Bottom, DialogItemRect(CampaignRecordDialog, OkButtonItem).Top);
}

TEST_F(RecordDialogs, ViewButtonsSwitchTablesAndTitles)
{
    // The dialog member is a reference because the id may still be 0 when this table is built. It
    // is read again at each use, after Show has made the dialog; a copy would stay 0.
    const struct {
        bool campaign;
        const DialogId& dialog;  // made at the first opening
        int resource;
        const char* highTitle;
        const char* restTitle;
    } cases[] = {
        {false, RecordDialog, RecordDialogId, "High Score Record - Matrix 16x12(5)",
         "Rest Record       - Matrix 16x12(5)"},
        {true, CampaignRecordDialog, CampaignRecordDialogId, "High Score Record - Campaign",
         "Rest Record       - Campaign"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.highTitle);
        SetOptionTick(CmdCampaign, c.campaign);
        // One view means three things at once: the title, one list shown and the other hidden.
        // Testing both lists catches a switch that shows the new list without hiding the old one.
        const auto expectView = [&c](bool rest) {
            EXPECT_EQ(DialogItemText(c.dialog, RecordTitleItem), rest ? c.restTitle : c.highTitle);
            EXPECT_EQ(IsDialogItemVisible(c.dialog, RestListItem), rest);
            EXPECT_EQ(IsDialogItemVisible(c.dialog, HighScoreListItem), !rest);
        };

        Show();
        ASSERT_TRUE(IsDialogVisible(c.dialog));
        EXPECT_EQ(DialogPosition(c.dialog).X, MainWindowPosition().X);
        EXPECT_EQ(DialogPosition(c.dialog).Y, MainWindowPosition().Y);
        EXPECT_EQ(ListRowCount(c.dialog, HighScoreListItem), 10) << "activation loaded the tables";
        expectView(false);

        ClickButton(c.resource, "Rest");
        expectView(true);
        ClickButton(c.resource, "High Score");
        expectView(false);

        // Hidden by the pointer, the dialog comes back in the view it was left in.
        ClickButton(c.resource, "Rest");
        MoveToCell(3, 3);
        EXPECT_FALSE(IsDialogVisible(c.dialog));
        Show();
        expectView(true);

        // OK hides it and brings the high scores back for the next opening.
        ClickButton(c.resource, "OK");
        EXPECT_FALSE(IsDialogVisible(c.dialog));
        // The view is checked while the dialog is still hidden, which shows that OK itself resets
        // it and not the next opening.
        expectView(false);
        Show();
        EXPECT_TRUE(IsDialogVisible(c.dialog));
        expectView(false);
        HideRecordDialogs();
    }
}

TEST_F(RecordDialogs, MatrixTextStandsAtTheSamePlaceInBothTitles)
{
    Show();
    const std::string high = DialogItemText(RecordDialog, RecordTitleItem);
    ClickButton(RecordDialogId, "Rest");
    const std::string rest = DialogItemText(RecordDialog, RecordTitleItem);
    // Both titles bring the Matrix to index 27. "High Score Record" has 17 characters and "Rest
    // Record" with its padding blanks reaches the same dash, so 20 characters precede "Matrix "
    // and its 7 make 27.
    EXPECT_EQ(high.find("16x12(5)"), TitleMatrixPosition);
    EXPECT_EQ(rest.find("16x12(5)"), TitleMatrixPosition);
    ClickButton(RecordDialogId, "OK");

    // A new Matrix keeps the view and names the new tables.
    Show();
    ClickButton(RecordDialogId, "Rest");
    HideRecordDialogs();
    // Only the kinds change, so 16x12 stays and the number in parentheses goes from 5 to 4. The
    // dialog is hidden in the Rest view meanwhile, and its title must still be rewritten for that
    // view.
    Game.CellNo = 4;
    ShowHappenings(StartGame(0));
    EXPECT_EQ(DialogItemText(RecordDialog, RecordTitleItem), "Rest Record       - Matrix 16x12(4)");
    Game.CellNo = 5;
    ShowHappenings(StartGame(0));
    Show();
    ClickButton(RecordDialogId, "OK");
}

TEST_F(RecordDialogs, CampaignDialogShowsTheStageAndTheAveragesSoFar)
{
    SetOptionTick(CmdCampaign, true);
    // The averages divide the sums by the stages already cleared, Tane - 1. At stage 4 that is 300
    // / 3 = 100 and 9 / 3 = 3.00. After the tenth stage Tane is 11, so 1234 / 10 = 123.4 shows as
    // 123 and 25 / 10 as 2.50. At stage 1 there is nothing to divide by, and the line stays empty.
    const struct {
        const char* name;
        int32_t tane, stages, rest, seed;
        double scoreSum;
        int32_t restSum;
        const char* averages;
        const char* stage;
        int32_t taneAfter;
    } cases[] = {
        {"stage 1: nothing cleared yet", 1, 10, 5, 77, 0, 0, "", "Stage No. 1/10. 最大残りコマ数 5. 乱数のタネ 77", 1},
        {"stage 4 after three stages", 4, 10, 8, 123, 300, 9, "Your Score 100  Rest 3.00",
         "Stage No. 4/10. 最大残りコマ数 8. 乱数のタネ 123", 4},
        {"after the end of a ten-stage campaign", 11, 10, 5, 0, 1234, 25, "Your Score 123  Rest 2.50",
         "Stage No. 10/10. 最大残りコマ数 5. 乱数のタネ 0", 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Game.Tane = c.tane;
        Game.CampaignStage = c.stages;
        Game.CampaignRest = c.rest;
        Game.CampaignTane = c.seed;
        Game.ScoreSum = c.scoreSum;
        Game.RestSum = c.restSum;
        // Without this text an empty averages line could simply be one that was never written;
        // stage 1 has to clear it.
        SetDialogItemText(CampaignRecordDialog, AveragesLineItem, "stale");
        Show();
        EXPECT_EQ(DialogItemText(CampaignRecordDialog, AveragesLineItem), c.averages);
        EXPECT_EQ(DialogItemText(CampaignRecordDialog, StageLineItem), c.stage);
        // Showing the dialog also changes the game: a Tane one past the last stage, 11 of 10, is
        // brought back to 10, while 1 and 4 are left alone.
        EXPECT_EQ(Game.Tane, c.taneAfter);
        HideRecordDialogs();
        ProcessPendingEvents();
    }
}

TEST_F(RecordDialogs, PointerOverTheBoardHidesEitherDialog)
{
    for (bool campaign : {false, true}) {
        SCOPED_TRACE(campaign ? "campaign" : "normal play");
        SetOptionTick(CmdCampaign, campaign);
        Show();
        // The id is read after Show, since it is 0 until the dialog has been opened for the first
        // time.
        const DialogId dialog = campaign ? CampaignRecordDialog : RecordDialog;
        ASSERT_TRUE(IsDialogVisible(dialog));
        MoveToCell(5, 5);
        EXPECT_FALSE(IsDialogVisible(dialog));
        EXPECT_FALSE(IsDialogVisible(RecordDialog));
        EXPECT_FALSE(IsDialogVisible(CampaignRecordDialog));
    }
}

TEST_F(RecordDialogs, NameDialogProposesNoNameAndOnlyOkEndsIt)
{
    const struct {
        int resource;
        const char* prompt;
    } cases[] = {
        {HighScoreNameDialogId, "High Score!  Input Your Name"},
        {RestNameDialogId, "Rest Record!  Input Your Name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prompt);
        std::string prompt, field, selected;
        // The flags start with the opposite of what is expected below. If the watcher never ran,
        // the checks would fail instead of passing on untouched values.
        bool fieldHasFocus = false, systemModal = false, closeBox = true;
        bool openAfterEscape = false, openAfterClose = false;
        // AskRecordName does not return while the dialog is up, so all that concerns the open
        // dialog is noted here in locals and compared after the call.
        WhenNameDialogShows watch([&](DialogId dialog, QWidget* window) {
            prompt = DialogItemText(dialog, StaticTextItem);
            field = DialogItemText(dialog, NameFieldItem);
            auto* edit = qobject_cast<QLineEdit*>(window->focusWidget());
            fieldHasFocus = edit && edit->text() == "No Name";
            selected = edit ? edit->selectedText().toStdString() : "";
            systemModal = window->windowModality() == Qt::ApplicationModal;
            closeBox = window->windowFlags() & Qt::WindowCloseButtonHint;
            // Once it is up: Escape and the close request, then the answer.
            QTimer::singleShot(0, window, [dialog, window, &openAfterEscape, &openAfterClose] {
                QWidget* target = window->focusWidget() ? window->focusWidget() : window;
                QTest::keyClick(target, Qt::Key_Escape);
                // Both conditions are needed: a dialog could still be on the screen after its
                // modal run had ended, or be hidden while still running.
                openAfterEscape = RunningModalDialog() == dialog && window->isVisible();
                window->close();
                openAfterClose = RunningModalDialog() == dialog && window->isVisible();
            });
        });
        // The answer is queued before the question is asked. Queued afterwards it would come too
        // late, as the call below waits for the dialog to end.
        QueueModalDialogAnswer({{NameFieldItem, "Taro"}}, OkButtonItem);
        const std::string name = AskRecordName(c.resource);
        EXPECT_EQ(prompt, c.prompt);
        EXPECT_EQ(field, "No Name");
        EXPECT_TRUE(fieldHasFocus);
        EXPECT_EQ(selected, "No Name") << "typing replaces the proposal";
        EXPECT_TRUE(systemModal);
        EXPECT_FALSE(closeBox);
        EXPECT_TRUE(openAfterEscape);
        EXPECT_TRUE(openAfterClose);
        EXPECT_EQ(name, "Taro");
        EXPECT_EQ(RunningModalDialog(), 0);
    }
}

TEST_F(RecordDialogs, TypedNameReplacesTheProposalAndEnterTakesIt)
{
    WhenNameDialogShows watch([](DialogId, QWidget* window) {
        // The zero timer puts the typing off until the dialog's own event loop runs. No answer is
        // queued in this test, so the Return key is what ends the dialog; "No Name" is selected at
        // the start, hence the result is "Hanako" and not both texts together.
        QTimer::singleShot(0, window, [window] {
            QWidget* field = window->focusWidget();
            ASSERT_NE(field, nullptr);
            QTest::keyClicks(field, "Hanako");
            QTest::keyClick(field, Qt::Key_Return);
        });
    });
    EXPECT_EQ(AskRecordName(HighScoreNameDialogId), "Hanako");
}

// Fourteen bytes as the original counted them: a kana or kanji two, ASCII
// and half-width kana one. The same names fit as in the original.
TEST_F(RecordDialogs, NamesAreCutToFourteenBytesWithoutSplittingACharacter)
{
    const std::string a = "あ";  // three bytes here, two in the original
    const std::string k = "ｱ";   // half-width: three bytes here, one in the original
    // Widths are counted in CP932 bytes. Twelve letters and one あ make 14 and fit, so only the Z
    // goes; thirteen letters and あ would make 15, so the whole あ goes and 13 remain. Seven kanji
    // are exactly 14.
    const struct {
        const char* name;
        // False leaves the field as proposed, true with an empty entry clears it. Both are stored
        // as "No Name", while a name of blanks is kept as typed.
        bool typed;
        std::string entry;
        std::string stored;
    } cases[] = {
        {"untouched", false, "", "No Name"},
        {"emptied", true, "", "No Name"},
        {"short", true, "Taro", "Taro"},
        {"twenty characters", true, "ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMN"},
        {"blanks stay blanks", true, "   ", "   "},
        {"a character ending exactly at byte 14", true, "ABCDEFGHIJKL" + a + "Z", "ABCDEFGHIJKL" + a},
        {"a character across byte 14", true, "ABCDEFGHIJKLM" + a, "ABCDEFGHIJKLM"},
        {"a character across byte 14, two back", true, "ABCDEFGHIJK" + a + a, "ABCDEFGHIJK" + a},
        {"seven kanji fit", true, "一二三四五六七", "一二三四五六七"},
        {"the eighth kanji does not", true, "一二三四五六七八", "一二三四五六七"},
        {"fourteen half-width kana fit", true, k + k + k + k + k + k + k + k + k + k + k + k + k + k + k,
         k + k + k + k + k + k + k + k + k + k + k + k + k + k},
        {"a line break stays out of the record line", true, "A\nB\tC", "A B C"},
        {"a name that would look like a section header", true, "[Boss]", " [Boss]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.typed)
            QueueModalDialogAnswer({{NameFieldItem, c.entry}}, OkButtonItem);
        else
            QueueModalDialogAnswer({}, OkButtonItem);
        const std::string name = AskRecordName(HighScoreNameDialogId);
        EXPECT_EQ(name, c.stored);
        // The length in bytes would be the wrong measure here: seven kanji are 21 bytes in UTF-8
        // but 14 in this count.
        EXPECT_LE(Cp932Width(name), 14u);
    }
}

}  // namespace
