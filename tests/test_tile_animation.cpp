// The Animated tile set in the real window: the selection loop over a marked
// group, the disappear frames before a removal, a second click that removes
// at once, and a lost focus that abandons the animation.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "engine/game_state.h"
#include "engine/moves.h"
#include "platform/platform.h"
#include "platform/test_hooks.h"
#include "resources/resources.h"
#include "tests/support/test_support.h"
#include "window/board_view.h"
#include "window/shell.h"
#include "window/tile_animation.h"
#include "window/tile_bitmap.h"

namespace {

struct FrameCopy {
    int column, row;    // the board cell drawn
    int frame, tileRow; // the TileBitmap square it came from
};

std::vector<FrameCopy> FrameCopies()
{
    std::vector<FrameCopy> copies;
    const int size = Game.CellSize;
    for (const SurfaceCopyRecord& copy : TakeCopyLog())
        if (copy.Source == TileBitmap && copy.Width == size)
            copies.push_back({(copy.DestinationX - 2) / size, (copy.DestinationY - TopOffset()) / size,
                              copy.SourceX / size, copy.SourceY / size});
    return copies;
}

void SendToWindow(MessageKind kind)
{
    WindowMessage message{};
    message.Kind = kind;
    MainWindowProcedure(message);
}

// A 16 x 12 sheet of alternating 1s and 3s with a group of three 2s at the
// bottom of column 4 and a lone 4 at the bottom of column 8.
void LoadAnimatedTestSheet()
{
    std::memset(Game.Cells, 0, sizeof Game.Cells);
    for (int k = 0; k < 6; ++k)
        Game.Counts[k] = 0;
    for (int x = 0; x < 16; ++x)
        for (int y = 0; y < 12; ++y) {
            uint8_t kind = ((x + y) % 2) ? 1 : 3;
            if (x == 4 && y >= 9)
                kind = 2;
            if (x == 8 && y == 11)
                kind = 4;
            Game.Cells[x][y] = kind;
            ++Game.Counts[kind];
        }
    Game.MarkBox = {0, 0, 0, 0};
    Game.MovePos = Game.MoveCount = 0;
    Game.Score = 0;
    Game.GameOver = 0;
    Game.AnimState = AnimIdle;
    DrawAllCells(TopOffset());
}

class TileAnimation : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        StartProgramForTest();
        FileDialogRecord.FileName = DataDirectory() + "tiles/animated.bmp";
        ApplyTileBitmap();
        ProcessPendingEvents();
    }
    void SetUp() override
    {
        ASSERT_EQ(Game.TileSetType, AnimatedTiles);
        StopAnimTimer();
        LoadAnimatedTestSheet();
        // Park the pointer on a lone cell so that nothing is marked.
        MoveToCell(8, 11);
        EnableCopyLog(true);
        TakeCopyLog();
    }
    void TearDown() override { EnableCopyLog(false); }
};

TEST_F(TileAnimation, TheShippedSetIsAnimatedWithTwentyFrames)
{
    EXPECT_EQ(AnimFrameCount, 20);
    EXPECT_EQ(Game.CellNo, 5);
    EXPECT_EQ(Game.MaxKinds, 5);
}

TEST_F(TileAnimation, MarkingAGroupLoopsItsSelectionFrames)
{
    MoveToCell(4, 10);
    EXPECT_EQ(GroupSize(), 3);
    EXPECT_TRUE(Game.AnimTimerOn);
    EXPECT_TRUE(IsTimer1Running());

    // The lone 4 left behind is drawn unmarked (its still image, row 10);
    // frame 0 of the group is drawn at once from the selection row of kind 2
    // (row 5).
    std::vector<FrameCopy> copies = FrameCopies();
    ASSERT_EQ(copies.size(), 4u);
    EXPECT_EQ(copies[0].column, 8);
    EXPECT_EQ(copies[0].tileRow, 10);
    copies.erase(copies.begin());
    for (const FrameCopy& copy : copies) {
        EXPECT_EQ(copy.column, 4);
        EXPECT_EQ(copy.frame, 0);
        EXPECT_EQ(copy.tileRow, 5);
    }

    // Each tick draws the next frame; after the last the loop starts over.
    for (int tick = 1; tick <= 20; ++tick) {
        SendToWindow(MessageKind::Timer);
        copies = FrameCopies();
        ASSERT_EQ(copies.size(), 3u) << tick;
        EXPECT_EQ(copies[0].frame, tick % 20);
        EXPECT_EQ(copies[0].tileRow, 5);
    }
}

TEST_F(TileAnimation, ALoneTileStartsNoAnimation)
{
    MoveToCell(4, 10);
    FrameCopies();
    MoveToCell(8, 11);
    EXPECT_EQ(GroupSize(), 1);
    EXPECT_FALSE(Game.AnimTimerOn);
    // Unmarking the old group draws its three still images (row 3k - 2 = 4);
    // the lone tile is not drawn.
    const std::vector<FrameCopy> copies = FrameCopies();
    EXPECT_EQ(copies.size(), 3u);
    for (const FrameCopy& copy : copies) {
        EXPECT_EQ(copy.column, 4);
        EXPECT_EQ(copy.tileRow, 4);
    }
}

TEST_F(TileAnimation, AClickPlaysTheDisappearFramesThenRemovesTheGroup)
{
    ClickCell(4, 10);
    EXPECT_EQ(Game.AnimState, AnimDisappearing);
    EXPECT_EQ(Game.Cells[4][11] & KindMask, 2) << "the group stays until its frames are done";
    EXPECT_EQ(Game.MovePos, 0);
    EXPECT_EQ(Game.MoveCount, 0) << "the move is not made yet: nothing to redo";

    // Pointer movement is ignored while the group disappears.
    MoveToCell(0, 0);
    EXPECT_EQ(GroupSize(), 3);

    FrameCopies();
    for (int tick = 1; tick < 20; ++tick) {
        SendToWindow(MessageKind::Timer);
        const std::vector<FrameCopy> copies = FrameCopies();
        ASSERT_EQ(copies.size(), 3u);
        EXPECT_EQ(copies[0].frame, tick);
        EXPECT_EQ(copies[0].tileRow, 6) << "disappear row of kind 2";
    }
    EXPECT_EQ(Game.MovePos, 0);
    SendToWindow(MessageKind::Timer);
    EXPECT_EQ(Game.AnimState, AnimIdle);
    EXPECT_EQ(Game.MovePos, 1);
    EXPECT_EQ(Game.MoveCount, 1);
    EXPECT_EQ(Game.Score, 1.0);
    EXPECT_EQ(KindCount(2), 0);
    EXPECT_FALSE(Game.AnimTimerOn);
}

// The history past the current move still holds a move of an earlier game
// (here the lone 4). While the clicked group is disappearing, and after a
// lost focus dropped its removal, Redo has nothing to redo: the stale move is
// never made, and the clicked group is the one that goes.
TEST_F(TileAnimation, RedoDuringTheDisappearFramesHasNothingToRedo)
{
    for (const bool loseFocus : {false, true}) {
        SCOPED_TRACE(loseFocus ? "after a lost focus" : "while disappearing");
        LoadAnimatedTestSheet();
        MoveToCell(8, 11);
        Game.MoveHistory[1] = {8, 11};
        ClickCell(4, 10);
        ASSERT_EQ(Game.AnimState, AnimDisappearing);
        SendToWindow(MessageKind::Timer);
        if (loseFocus)
            SendToWindow(MessageKind::KillFocus);
        SendKey('R', true);
        ProcessPendingEvents();
        EXPECT_EQ(Game.MovePos, 0);
        EXPECT_EQ(Game.Score, 0.0);
        EXPECT_EQ(Game.Cells[8][11] & KindMask, 4) << "the lone tile stays";
        EXPECT_EQ(KindCount(4), 1);
        EXPECT_EQ(Game.AnimState, loseFocus ? AnimIdle : AnimDisappearing);
        EXPECT_FALSE(IsToolbarButtonEnabled(CmdRedo));

        // The next click on the group removes it (at once while it was
        // disappearing, after its frames once the focus was lost).
        SendMouseButton(CellCentreX(4), CellCentreY(11), false, true);
        SendMouseButton(CellCentreX(4), CellCentreY(11), false, false);
        ProcessPendingEvents();
        for (int tick = 0; tick < 20 && Game.AnimState == AnimDisappearing; ++tick)
            SendToWindow(MessageKind::Timer);
        EXPECT_EQ(Game.MovePos, 1);
        EXPECT_EQ(Game.MoveCount, 1);
        EXPECT_EQ(Game.Score, 1.0);
        EXPECT_EQ(KindCount(2), 0);
        EXPECT_EQ(KindCount(4), 1);
        EXPECT_EQ(Game.MoveHistory[1].Column, 4);
        EXPECT_EQ(MoveCounterText(), "1(1) Click");
    }
}

// However late a busy machine runs the timer, every frame is drawn in its
// order before the removal, and the removal never comes before its twenty
// periods of 50 ms (a wait can only make it later).
TEST_F(TileAnimation, TheRealTimerRemovesTheGroupAfterItsFrames)
{
    const auto start = std::chrono::steady_clock::now();
    ClickCell(4, 10);
    ASSERT_EQ(Game.AnimState, AnimDisappearing);
    FrameCopies();  // the marking, and the first frame drawn by the click
    std::vector<FrameCopy> copies;
    const auto deadline = start + std::chrono::seconds(60);
    while (Game.MovePos == 0 && std::chrono::steady_clock::now() < deadline) {
        ProcessPendingEvents();
        for (const FrameCopy& copy : FrameCopies())
            copies.push_back(copy);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ASSERT_EQ(Game.MovePos, 1);
    EXPECT_EQ(Game.AnimState, AnimIdle);
    // The disappear frames of the three cells (the disappear row of kind 2),
    // each frame once and in order, and only then the cells the removal
    // changed.
    std::vector<int> frames;
    size_t frameCopies = 0;
    for (const FrameCopy& copy : copies) {
        if (copy.tileRow != 6)
            break;
        EXPECT_EQ(copy.column, 4);
        if (frames.empty() || frames.back() != copy.frame)
            frames.push_back(copy.frame);
        ++frameCopies;
    }
    std::vector<int> expected;
    for (int frame = 1; frame < 20; ++frame)
        expected.push_back(frame);
    EXPECT_EQ(frames, expected);
    EXPECT_EQ(frameCopies, 3u * 19) << "three cells a frame";
    for (size_t i = frameCopies; i < copies.size(); ++i)
        EXPECT_NE(copies[i].tileRow, 6) << "no frame after the removal";
    EXPECT_GT(seconds, 0.95);
}

TEST_F(TileAnimation, ASecondClickRemovesAtOnce)
{
    ClickCell(4, 10);
    SendToWindow(MessageKind::Timer);
    ASSERT_EQ(Game.AnimState, AnimDisappearing);
    SendMouseButton(CellCentreX(4), CellCentreY(11), false, true);
    SendMouseButton(CellCentreX(4), CellCentreY(11), false, false);
    ProcessPendingEvents();
    EXPECT_EQ(Game.MovePos, 1);
    EXPECT_EQ(Game.AnimState, AnimIdle);
    EXPECT_FALSE(Game.AnimTimerOn);
    FrameCopies();
    SendToWindow(MessageKind::Timer);
    EXPECT_TRUE(FrameCopies().empty()) << "no further frames are drawn";
}

TEST_F(TileAnimation, LosingTheFocusLeavesTheGroupMarkedAndUnremoved)
{
    ClickCell(4, 10);
    SendToWindow(MessageKind::Timer);
    SendToWindow(MessageKind::KillFocus);
    EXPECT_EQ(Game.AnimState, AnimIdle);
    EXPECT_FALSE(Game.AnimTimerOn);
    EXPECT_TRUE(IsMarked(Game.Cells[4][11]));
    EXPECT_EQ(Game.MovePos, 0);

    // The right button does nothing while a group disappears, but works now:
    // with no move made it still does nothing.
    RightClickCell(4, 10);
    EXPECT_EQ(Game.MovePos, 0);

    // Clicking again starts the disappear animation from its first frame.
    FrameCopies();
    SendMouseButton(CellCentreX(4), CellCentreY(11), false, true);
    SendMouseButton(CellCentreX(4), CellCentreY(11), false, false);
    ProcessPendingEvents();
    EXPECT_EQ(Game.AnimState, AnimDisappearing);
    const std::vector<FrameCopy> copies = FrameCopies();
    ASSERT_FALSE(copies.empty());
    EXPECT_EQ(copies[0].frame, 0);
    EXPECT_EQ(copies[0].tileRow, 6);
}

TEST_F(TileAnimation, MinimisingStopsTheSelectionLoop)
{
    MoveToCell(4, 10);
    ASSERT_TRUE(Game.AnimTimerOn);
    MinimizeMainWindow();
    ProcessPendingEvents();
    SendToWindow(MessageKind::Timer);
    EXPECT_FALSE(Game.AnimTimerOn);
    RestoreAndRaiseMainWindow();
    ProcessPendingEvents();
    EXPECT_FALSE(Game.AnimTimerOn) << "the loop does not restart by itself";
}

}  // namespace
