// The move history dialog by the rules alone: its texts, the steps of its
// bar, and OK going back by regeneration and replay or forward by redoing,
// with one Click sound either way and none when nothing changes.
#include <string>
#include <vector>

#include "engine/game_flow.h"
#include "engine/marking.h"
#include "engine/move_dialog.h"
#include "engine/moves.h"
#include "engine/outward.h"
#include "tests/engine/rule_fixture.h"

namespace {

using Rows = std::vector<std::string>;

// Sheets[n] and Scores[n] hold the sheet and the score after n moves, so a position reached by a
// jump can be compared with the same position reached by clicking.
class RuleMoveDialog : public RuleTest {
protected:
    // Twelve moves on the sheet of a number, every position kept, then
    // back to move 5 by Undo.
    void PlayTwelveMovesAndUndoToFive()
    {
        Game.TileSetType = PlainTiles;
        Game.CellNo = 3;
        Game.SheetSizeX = 16;
        Game.SheetSizeY = 12;
        Game.Tane = 777;
        StartGame(1);
        // Entry 0 is the untouched sheet; it makes the index equal to the move number.
        Sheets = {SheetAsRows()};
        Scores = {Game.Score};
        while (Game.MovePos < 12) {
            bool moved = false;
            for (int x = 0; x < Game.SheetSizeX && !moved; ++x)
                for (int y = 0; y < Game.SheetSizeY && !moved; ++y) {
                    if (CellAt(x, y) == 0)
                        continue;
                    // The group has to be marked before its size is read and before the click,
                    // since a click removes only a marked group.
                    MarkGroup(x, y);
                    if (GroupSize() < 2)
                        continue;
                    BoardClick(x * Game.CellSize, y * Game.CellSize);
                    moved = true;
                }
            // Without a move MovePos would stay below 12 and the loop would never end, so a sheet
            // with no group left stops the helper here.
            ASSERT_TRUE(moved);
            ASSERT_EQ(Game.GameOver, 0);
            Sheets.push_back(SheetAsRows());
            Scores.push_back(Game.Score);
        }
        // Undo lowers MovePos but leaves MoveCount at 12, so moves 6 to 12 stay in the history for
        // going forward.
        while (Game.MovePos > 5)
            UndoMove();
        ASSERT_EQ(Game.MoveCount, 12);
    }

    static int Clicks(const Happenings& happened)
    {
        int clicks = 0;
        for (const Happening& happening : happened.List)
            clicks += happening.Kind == HappeningKind::Sound && happening.Sound == SoundEvent::Click;
        return clicks;
    }

    std::vector<Rows> Sheets;
    std::vector<double> Scores;
};

TEST_F(RuleMoveDialog, Texts)
{
    // The first number is the current move, the second the bar's position. Equal numbers give the
    // first sentence alone. The forward text ends without a full stop, and the strings must match
    // exactly.
    EXPECT_EQ(MoveDialogText(5, 5), "現在5手です。");
    EXPECT_EQ(MoveDialogText(5, 4), "現在5手です。4手まで戻ります。");
    EXPECT_EQ(MoveDialogText(5, 12), "現在5手です。12手まで進めます");
    EXPECT_EQ(MoveDialogText(0, 0), "現在0手です。");
}

TEST_F(RuleMoveDialog, BarSteps)
{
    Game.MoveCount = 12;
    struct StepCase {
        MoveBarRequest request;
        int position, thumb, expected;
    };
    using R = MoveBarRequest;
    // A line step is 1 and a page step is 5, both held within 0 and MoveCount: a page right from
    // 10 would be 15 and gives 12. A released thumb is held in the same way, so 40 gives 12 and -3
    // gives 0, while Other ignores the thumb's 9 and stays at 5.
    for (const StepCase& c : {StepCase{R::LineLeft, 5, 0, 4}, StepCase{R::LineRight, 5, 0, 6},
                              StepCase{R::PageLeft, 5, 0, 0}, StepCase{R::PageLeft, 9, 0, 4},
                              StepCase{R::PageRight, 5, 0, 10}, StepCase{R::PageRight, 10, 0, 12},
                              StepCase{R::LineLeft, 0, 0, 0}, StepCase{R::LineRight, 12, 0, 12},
                              StepCase{R::ThumbReleased, 5, 9, 9}, StepCase{R::ThumbReleased, 5, 40, 12},
                              StepCase{R::ThumbReleased, 5, -3, 0}, StepCase{R::Other, 5, 9, 5}}) {
        EXPECT_EQ(MoveDialogScrollTarget(c.request, c.position, c.thumb), c.expected)
            << int(c.request) << " from " << c.position;
    }
}

// The dialog's bar and text line as the rules fill them.
TEST_F(RuleMoveDialog, BarAndTextFollowTheRequests)
{
    PlayTwelveMovesAndUndoToFive();
    const Happenings opened = OpenMoveDialog();
    EXPECT_TRUE(opened.Has(HappeningKind::MoveDialogOpened));
    MoveBarView view = MoveDialogInit();
    EXPECT_EQ(view.Last, 12);
    EXPECT_EQ(view.Position, 5);
    EXPECT_EQ(view.Text, "現在5手です。");
    view = MoveDialogScroll(MoveBarRequest::LineLeft, view.Position, 0);
    EXPECT_EQ(view.Last, 12);
    EXPECT_EQ(view.Position, 4);
    // The text still starts from move 5, because it compares the game's position with the bar's,
    // and only the bar has moved.
    EXPECT_EQ(view.Text, "現在5手です。4手まで戻ります。");
    EXPECT_EQ(Game.MovePos, 5);
    EXPECT_EQ(SheetAsRows(), Sheets[5]) << "moving the bar changes nothing";
    EXPECT_EQ(Clicks(opened), 0);
}

TEST_F(RuleMoveDialog, OkGoesBackAndForwardWithOneClick)
{
    PlayTwelveMovesAndUndoToFive();
    struct JumpCase {
        int to;
        int clicks;
    };
    // Each jump starts where the one before ended: 5 to 5 is no change and gives no Click, while 0
    // to 12 redoes twelve moves and still gives only one.
    for (const JumpCase& c : {JumpCase{5, 0}, JumpCase{0, 1}, JumpCase{12, 1}, JumpCase{3, 1}, JumpCase{9, 1},
                              JumpCase{8, 1}, JumpCase{9, 1}}) {
        const int from = Game.MovePos;
        OpenMoveDialog();
        const MoveBarView view = MoveDialogScroll(MoveBarRequest::ThumbReleased, MoveDialogInit().Position, c.to);
        EXPECT_EQ(view.Text, MoveDialogText(from, c.to));
        const Happenings happened = GoToMove(view.Position);
        EXPECT_EQ(Game.MovePos, c.to) << from << " to " << c.to;
        EXPECT_EQ(SheetAsRows(), Sheets[c.to]) << from << " to " << c.to;
        EXPECT_EQ(Clicks(happened), c.clicks) << from << " to " << c.to;
    }
}

TEST_F(RuleMoveDialog, JumpsBackAndForward)
{
    PlayTwelveMovesAndUndoToFive();
    for (int to : {5, 0, 12, 3, 9, 8, 9, 12}) {
        const int from = Game.MovePos;
        GoToMove(to);
        EXPECT_EQ(Game.MovePos, to) << from << " to " << to;
        EXPECT_EQ(SheetAsRows(), Sheets[to]) << from << " to " << to;
        EXPECT_EQ(Game.Score, Scores[to]);
        // Going back to 0 must not shorten the history, or the following jump to 12 would have
        // nothing to redo.
        EXPECT_EQ(Game.MoveCount, 12);
        EXPECT_EQ(Game.ReplayFlag, 0);
        EXPECT_EQ(Game.RedoFlag, 0);
        EXPECT_EQ(Game.Busy, 0);
    }
}

TEST_F(RuleMoveDialog, ForwardStopsAtAHistoryNotOfThisSheet)
{
    PlayTwelveMovesAndUndoToFive();
    // Move 8 names a cell that is empty after move 7: moves 6 and 7 are
    // made, nothing past them.
    int emptyX = -1, emptyY = -1;
    for (int y = 0; y < Game.SheetSizeY && emptyX < 0; ++y)
        for (int x = 0; x < Game.SheetSizeX && emptyX < 0; ++x)
            if (Sheets[7][y][x] == '.') {
                emptyX = x;
                emptyY = y;
            }
    ASSERT_GE(emptyX, 0);
    // History entries count from 1, so entry 8 is the move that leads from position 7 to position
    // 8.
    Game.MoveHistory[8] = {uint8_t(emptyX), uint8_t(emptyY)};
    GoToMove(12);
    // Going forward stops at the last position it could reach instead of 12, and the replay flag
    // must still end at 0.
    EXPECT_EQ(Game.MovePos, 7);
    EXPECT_EQ(SheetAsRows(), Sheets[7]);
    EXPECT_EQ(Game.ReplayFlag, 0);
}

}  // namespace
