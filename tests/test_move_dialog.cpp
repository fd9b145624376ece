// The move history dialog driven as a player drives it: opened by a click
// into the move counter or a right-click on the toolbar, its scroll bar
// clicked and dragged, OK and Cancel pressed, closed by the pointer over the
// board.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QtTest/QTest>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/game_flow.h"
#include "engine/game_state.h"
#include "engine/marking.h"
#include "engine/move_dialog.h"
#include "platform/platform.h"
#include "platform/qt/platform_internal.h"
#include "platform/test_hooks.h"
#include "resources/resources.h"
#include "tests/support/test_support.h"
#include "tests/support/window_test_support.h"
#include "window/board_view.h"
#include "window/move_dialog_window.h"
#include "window/shell.h"
#include "window/tile_bitmap.h"
#include "window/presenter.h"

using PlatformInternal::DialogItemWidget;
using PlatformInternal::DialogWidget;
using PlatformInternal::MainWindow;

namespace {

// The scroll bar's range, the texts and the counter strings below spell out 12 as a literal, so
// they have to change together with this number.
constexpr int MovesPlayed = 12;

// A snapshot for telling whether a jump through the history gives the same game as playing to that
// move did.
struct Position {
    std::vector<uint8_t> Cells;
    double Score;
    int32_t Rest;
    bool operator==(const Position& other) const
    {
        // The score is compared exactly, without a tolerance: a jump has to arrive at the very
        // same double that play produced.
        return Cells == other.Cells && Score == other.Score && Rest == other.Rest;
    }
};

// GoogleTest finds this by its name and the argument's type, and prints failed comparisons with
// it. The cells are left out, so two positions that differ only in their cells print alike.
void PrintTo(const Position& p, std::ostream* out)
{
    *out << "score " << p.Score << " rest " << p.Rest;
}

// The sheet without its marks, the score and the rest.
Position Now()
{
    Position p;
    // Column by column, and only the kind bits. Marks depend on where the pointer is and would
    // make equal positions compare unequal.
    for (int x = 0; x < Game.SheetSizeX; ++x)
        for (int y = 0; y < Game.SheetSizeY; ++y)
            p.Cells.push_back(Game.Cells[x][y] & KindMask);
    p.Score = Game.Score;
    p.Rest = Rest();
    return p;
}

QScrollBar* Bar()
{
    // Looked up at each call, because every dialog opened has its own widgets. A pointer kept from
    // an earlier dialog must not be used after that one is closed.
    return qobject_cast<QScrollBar*>(DialogItemWidget(MoveDialogWindow, MoveScrollBarItem));
}

std::string Text()
{
    return DialogItemText(MoveDialogWindow, MoveTextItem);
}

// Where a part of the scroll bar is, by its style.
QPoint BarPart(QStyle::SubControl part)
{
    return ScrollBarPart(Bar(), part);
}

void ClickBar(QStyle::SubControl part)
{
    // Needs an open dialog, since Bar() has no widget to give otherwise. The pending events are
    // run before returning, so callers can check position and text at once.
    QTest::mouseClick(Bar(), Qt::LeftButton, Qt::NoModifier, BarPart(part));
    ProcessPendingEvents();
}

void PressButton(int id)
{
    auto* button = qobject_cast<QPushButton*>(DialogItemWidget(MoveDialogWindow, id));
    // A failed ASSERT leaves only this helper; the calling test goes on to its own checks.
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    ProcessPendingEvents();
}

// The toolbar's move counter: the one edit field of the main window itself.
QLineEdit* MoveCounterField()
{
    // findChildren searches all levels below the frame and can reach edit fields in windows that
    // have the frame as parent. Comparing window() keeps only those that lie in the frame itself.
    for (QLineEdit* edit : MainWindow().Frame->findChildren<QLineEdit*>())
        if (edit->window() == MainWindow().Frame)
            return edit;
    return nullptr;
}

// The program is started once for the whole suite, while each test gets a newly started game and
// its own list of positions.
class MoveHistoryDialog : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        StartProgramForTest();
        // The command is sent only while the menu item is unchecked, because the tests need the
        // toolbar shown for its move counter.
        if (!IsMenuCommandChecked(CmdToolBar))
            MainWindowProcedure({MessageKind::Command, CmdToolBar, 0, 0, 0, 0, {}});
        ShowMainWindow();
    }

    void SetUp() override
    {
        // The dialog goes first, then the state is set that StartGame is to find: no loaded game,
        // the same Tane for each test and an empty history. The first snapshot follows the start,
        // which makes Positions[0] the sheet before move 1.
        CloseMoveDialogWindow();
        Game.HasLoadedGame = false;
        Game.LoadedGamePath.clear();
        Game.Tane = 20241;
        Game.MovePos = 0;
        Game.MoveCount = 0;
        ShowHappenings(StartGame(1));
        ProcessPendingEvents();
        Positions.clear();
        Positions.push_back(Now());
    }

    void TearDown() override { CloseMoveDialogWindow(); }

    // Twelve moves of the largest group each, every position kept.
    void PlayTwelveMoves()
    {
        for (int m = 0; m < MovesPlayed; ++m) {
            ASSERT_NO_FATAL_FAILURE(PlayLargestGroup());
            Positions.push_back(Now());
        }
        // Confirms that each step counted as one move and that the game still runs. Positions now
        // holds 13 entries, 0 to 12.
        ASSERT_EQ(Game.MovePos, MovesPlayed);
        ASSERT_EQ(Game.GameOver, 0);
    }

    void UndoTo(int move)
    {
        // Goes only backwards, by Ctrl+U, and relies on each one lowering MovePos. MoveCount stays
        // at 12, which leaves the later moves for the dialog to offer.
        while (Game.MovePos > move) {
            SendKey('U', true);
            ProcessPendingEvents();
        }
    }

    // Opened as a player opens it: a click into the move counter.
    static void OpenByCounter()
    {
        QLineEdit* counter = MoveCounterField();
        // Checks the counter but not that a dialog opened, because the test without moves uses
        // this helper to show that none does.
        ASSERT_NE(counter, nullptr);
        QTest::mouseClick(counter, Qt::LeftButton);
        ProcessPendingEvents();
    }

    std::vector<Position> Positions;  // Positions[m]: the sheet after move m
};

TEST_F(MoveHistoryDialog, NoMovesNoDialog)
{
    OpenByCounter();
    EXPECT_EQ(MoveDialogWindow, 0);
    EXPECT_FALSE(MoveCounterField()->hasFocus()) << "the counter never keeps the focus";
    // The counter's parent widget is the toolbar, so this tries the second way to open the dialog
    // with the same empty history.
    QTest::mouseClick(MoveCounterField()->parentWidget(), Qt::RightButton, Qt::NoModifier, QPoint(300, 8));
    ProcessPendingEvents();
    EXPECT_EQ(MoveDialogWindow, 0);
}

TEST_F(MoveHistoryDialog, BarStepsAndTexts)
{
    PlayTwelveMoves();
    // Move 5 of 12 leaves room on both sides, so the bar can be tried going back as well as
    // forward.
    UndoTo(5);
    ASSERT_EQ(Game.MoveCount, MovesPlayed);

    OpenByCounter();
    ASSERT_NE(MoveDialogWindow, 0);
    EXPECT_FALSE(MoveCounterField()->hasFocus());
    QWidget* window = DialogWidget(MoveDialogWindow);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "");
    EXPECT_TRUE(window->windowFlags() & Qt::FramelessWindowHint) << "no title bar";
    const PlatformPoint at = DialogPosition(MoveDialogWindow);
    // The dialog's position is in screen coordinates, so the corner of the client area is mapped
    // to the screen before the two are compared.
    const QPoint clientTopLeft = MainWindow().Client->mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(at.X, clientTopLeft.x());
    EXPECT_EQ(at.Y, clientTopLeft.y());
    // With the bar on the current move the text names only that move. Once the bar differs, a
    // second sentence says to which move OK would go back or forward.
    EXPECT_EQ(Text(), "現在5手です。");
    EXPECT_EQ(Bar()->minimum(), 0);
    EXPECT_EQ(Bar()->maximum(), 12);
    EXPECT_EQ(ScrollPosition(MoveDialogWindow, MoveScrollBarItem), 5);

    // The variable names a directory for a picture of the dialog. When it is unset or empty, no
    // picture is saved.
    const std::string shots = std::getenv("KAITEL_SCREENSHOTS") ? std::getenv("KAITEL_SCREENSHOTS") : "";
    struct ClickCase {
        QStyle::SubControl part;
        int position;
        const char* text;
    };
    // The rows build on each other, each starting where the last one left the bar. A line step is
    // 1 and a page 5, held within 0 to 12: from 5 to 4, 5, 6, 11, 12, again 12, then 7, 2, 0 (2 -
    // 5 is held at 0) and again 0. The first number in the text stays 5 throughout.
    for (const ClickCase& c : {ClickCase{QStyle::SC_ScrollBarSubLine, 4, "現在5手です。4手まで戻ります。"},
                               ClickCase{QStyle::SC_ScrollBarAddLine, 5, "現在5手です。"},
                               ClickCase{QStyle::SC_ScrollBarAddLine, 6, "現在5手です。6手まで進めます"},
                               ClickCase{QStyle::SC_ScrollBarAddPage, 11, "現在5手です。11手まで進めます"},
                               ClickCase{QStyle::SC_ScrollBarAddLine, 12, "現在5手です。12手まで進めます"},
                               ClickCase{QStyle::SC_ScrollBarAddLine, 12, "現在5手です。12手まで進めます"},
                               ClickCase{QStyle::SC_ScrollBarSubPage, 7, "現在5手です。7手まで進めます"},
                               ClickCase{QStyle::SC_ScrollBarSubPage, 2, "現在5手です。2手まで戻ります。"},
                               ClickCase{QStyle::SC_ScrollBarSubPage, 0, "現在5手です。0手まで戻ります。"},
                               ClickCase{QStyle::SC_ScrollBarSubLine, 0, "現在5手です。0手まで戻ります。"}}) {
        ClickBar(c.part);
        EXPECT_EQ(ScrollPosition(MoveDialogWindow, MoveScrollBarItem), c.position);
        EXPECT_EQ(Text(), c.text);
        if (c.position == 4 && !shots.empty())
            DialogWidget(MoveDialogWindow)->grab().save(QString::fromStdString(shots + "/move-dialog.png"));
    }

    // A page right from 10 stops at the last move.
    for (int i = 0; i < 10; ++i)
        ClickBar(QStyle::SC_ScrollBarAddLine);
    ASSERT_EQ(ScrollPosition(MoveDialogWindow, MoveScrollBarItem), 10);
    // A page from 10 would lead to 15 and is held at 12.
    QTest::mouseClick(Bar(), Qt::LeftButton, Qt::NoModifier, QPoint(Bar()->width() - 20, Bar()->height() / 2));
    ProcessPendingEvents();
    EXPECT_EQ(ScrollPosition(MoveDialogWindow, MoveScrollBarItem), 12);

    // Nothing of this changed the game.
    EXPECT_EQ(Game.MovePos, 5);
    EXPECT_EQ(Now(), Positions[5]);
    // The bar stands at 12 here, so a game still at move 5 shows that Cancel drops the chosen
    // move.
    PressButton(CancelButtonItem);
    EXPECT_EQ(MoveDialogWindow, 0);
    EXPECT_EQ(Game.MovePos, 5);
    EXPECT_EQ(Now(), Positions[5]);
}

TEST_F(MoveHistoryDialog, DraggingTheThumbCountsOnlyOnRelease)
{
    PlayTwelveMoves();
    UndoTo(5);
    OpenByCounter();
    ASSERT_NE(MoveDialogWindow, 0);
    QScrollBar* bar = Bar();
    const QPoint thumb = BarPart(QStyle::SC_ScrollBarSlider);
    QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, thumb);
    for (int dx = 4; dx <= 40; dx += 4) {
        QTest::mouseMove(bar, thumb + QPoint(dx, 0));
        ProcessPendingEvents();
        // While the button is held, neither the position nor the text follows the thumb, at any of
        // the ten steps from 4 to 40 pixels.
        EXPECT_EQ(ScrollPosition(MoveDialogWindow, MoveScrollBarItem), 5) << dx;
        EXPECT_EQ(Text(), "現在5手です。") << dx;
    }
    QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, thumb + QPoint(40, 0));
    ProcessPendingEvents();
    const int released = ScrollPosition(MoveDialogWindow, MoveScrollBarItem);
    // Which move 40 pixels lead to depends on the style's bar geometry, so only the range is
    // checked, and the text is compared with the one for the position reached.
    EXPECT_GT(released, 5);
    EXPECT_LE(released, 12);
    EXPECT_EQ(Text(), MoveDialogText(5, released));
}

TEST_F(MoveHistoryDialog, OkGoesBackAndForward)
{
    PlayTwelveMoves();
    UndoTo(5);

    // OK where it opened: nothing.
    OpenByCounter();
    PressButton(OkButtonItem);
    EXPECT_EQ(MoveDialogWindow, 0);
    EXPECT_EQ(Game.MovePos, 5);
    EXPECT_EQ(Now(), Positions[5]);

    // Back to move 0: the sheet as generated, the history kept for Redo.
    QTest::mouseClick(MoveCounterField()->parentWidget(), Qt::RightButton, Qt::NoModifier, QPoint(300, 8));
    ProcessPendingEvents();
    ASSERT_NE(MoveDialogWindow, 0) << "a right-click on the toolbar opens it";
    EXPECT_EQ(Game.MovePos, 5) << "the click is the toolbar's, not an undo on the board";
    // The first page already leads from 5 to 0; the second is held there.
    ClickBar(QStyle::SC_ScrollBarSubPage);
    ClickBar(QStyle::SC_ScrollBarSubPage);
    ASSERT_EQ(ScrollPosition(MoveDialogWindow, MoveScrollBarItem), 0);
    PressButton(OkButtonItem);
    EXPECT_EQ(Game.MovePos, 0);
    // Going back keeps all 12 moves stored, and the jump forward below depends on them.
    EXPECT_EQ(Game.MoveCount, MovesPlayed);
    EXPECT_EQ(Now(), Positions[0]);
    EXPECT_EQ(MoveCounterText(), "0(12) Click");

    // Forward to the last move: every stored move redone at once; the Redo
    // button stays as it was, and Redo then finds nothing.
    OpenByCounter();
    ASSERT_NE(MoveDialogWindow, 0);
    // Three pages lead from 0 to 5, 10 and 12.
    ClickBar(QStyle::SC_ScrollBarAddPage);
    ClickBar(QStyle::SC_ScrollBarAddPage);
    ClickBar(QStyle::SC_ScrollBarAddPage);
    ASSERT_EQ(ScrollPosition(MoveDialogWindow, MoveScrollBarItem), 12);
    // The log is on only around the press of OK, so the records taken below come from the jump and
    // not from the clicks on the bar.
    EnableCopyLog(true);
    PressButton(OkButtonItem);
    EnableCopyLog(false);
    EXPECT_EQ(Game.MovePos, MovesPlayed);
    EXPECT_EQ(Now(), Positions[MovesPlayed]);
    EXPECT_EQ(MoveCounterText(), "12(12) Clicks");
    EXPECT_TRUE(IsToolbarButtonEnabled(CmdRedo));
    EXPECT_FALSE(TakeCopyLog().empty()) << "the changed cells are drawn";
    SendKey('R', true);
    ProcessPendingEvents();
    EXPECT_EQ(Now(), Positions[MovesPlayed]);
    EXPECT_FALSE(IsToolbarButtonEnabled(CmdRedo));

    // Back to a move in the middle, then forward to another.
    for (auto [from, to] : {std::pair{12, 3}, std::pair{3, 8}, std::pair{8, 7}}) {
        // Each pair starts where the one before ended, the first at move 12, where the jump
        // forward left the game. They cover a long way back, a way forward and a single step.
        OpenByCounter();
        ASSERT_NE(MoveDialogWindow, 0);
        // For each pair only one of the two loops runs. Line steps are used because pages of 5
        // could not stop at every number.
        while (ScrollPosition(MoveDialogWindow, MoveScrollBarItem) > to)
            ClickBar(QStyle::SC_ScrollBarSubLine);
        while (ScrollPosition(MoveDialogWindow, MoveScrollBarItem) < to)
            ClickBar(QStyle::SC_ScrollBarAddLine);
        EXPECT_EQ(Text(), MoveDialogText(from, to));
        PressButton(OkButtonItem);
        EXPECT_EQ(Game.MovePos, to);
        EXPECT_EQ(Now(), Positions[to]) << from << " to " << to;
    }
}

TEST_F(MoveHistoryDialog, PointerOverTheBoardClosesIt)
{
    PlayTwelveMoves();
    // A right-click on the score bar opens it too, and takes back nothing.
    ASSERT_TRUE(IsScoreBarVisible());
    QWidget* client = MainWindow().Client;
    // The score bar lies along the bottom of the client area, so half its height up from the lower
    // edge hits its middle.
    QWidget* scoreBar = client->childAt(20, client->height() - ScoreBarHeight() / 2);
    ASSERT_NE(scoreBar, nullptr);
    // mouseClick takes a point in the clicked widget's own coordinates, so the client point is
    // mapped into the score bar first.
    QTest::mouseClick(scoreBar, Qt::RightButton, Qt::NoModifier, scoreBar->mapFrom(client, QPoint(20, client->height() - ScoreBarHeight() / 2)));
    ProcessPendingEvents();
    ASSERT_NE(MoveDialogWindow, 0);
    EXPECT_EQ(Game.MovePos, MovesPlayed);
    // Kept because MoveDialogWindow turns 0 on closing, and the old id is still needed to ask
    // whether that dialog exists.
    const DialogId dialog = MoveDialogWindow;
    // Opening it again while it is open does nothing.
    ShowHappenings(OpenMoveDialog());
    EXPECT_EQ(MoveDialogWindow, dialog);
    MoveToCell(3, 3);
    EXPECT_EQ(MoveDialogWindow, 0);
    EXPECT_FALSE(DialogExists(dialog));
    // Closing by the pointer leaves the game at its move, as Cancel does.
    EXPECT_EQ(Game.MovePos, MovesPlayed);
}

}  // namespace
