// Undo, Redo and the move dialog's jumps start from kept checkpoints of the
// replay. Long random games on the largest sheet are played twice, with the
// checkpoints and with every replay from the sheet's start, and the whole
// state after every step must be the same: the cells, the counters, the
// score, the group's box, the moves, the history, the game number, the
// generator and the caption, and what Undo, Redo and the jumps have shown.
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/checkpoints.h"
#include "engine/game_flow.h"
#include "engine/marking.h"
#include "engine/move_dialog.h"
#include "engine/moves.h"
#include "engine/sheet_generator.h"
#include "tests/engine/rule_fixture.h"

namespace {

uint64_t Mix(uint64_t hash, const void* data, size_t size)
{
    const auto* bytes = static_cast<const uint8_t*>(data);
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        uint64_t word;
        std::memcpy(&word, bytes + i, sizeof word);
        hash = (hash ^ word) * 0x9E3779B97F4A7C15ull;
        hash ^= hash >> 29;
    }
    for (; i < size; ++i)
        hash = (hash ^ bytes[i]) * 1099511628211ull;
    return hash;
}

// What the presenter would show of a rule's result: each happening's kind,
// numbers and flags, and the cells of its box as they stood before.
uint64_t HappeningsHash(const Happenings& happened)
{
    uint64_t hash = 14695981039346656037ull;
    for (const Happening& happening : happened.List) {
        const int32_t fields[] = {int32_t(happening.Kind), happening.Flag, int32_t(happening.Sound), happening.Number,
                                  happening.Box.MinX, happening.Box.MinY, happening.Box.MaxX, happening.Box.MaxY};
        hash = Mix(hash, fields, sizeof fields);
        hash = Mix(hash, &happening.Score, sizeof happening.Score);
        if (happening.Before && happening.Box.MinY <= happening.Box.MaxY)
            for (int x = happening.Box.MinX; x <= happening.Box.MaxX; ++x)
                hash = Mix(hash, &(*happening.Before)[x][happening.Box.MinY],
                           size_t(happening.Box.MaxY - happening.Box.MinY + 1));
    }
    return hash;
}

struct StepState {
    std::string Step;
    uint64_t Cells;
    uint64_t History;
    uint64_t Shown;
    int32_t Counts[6];
    double Score;
    CellBox MarkBox;
    int32_t MovePos, MoveCount, CurrentKind, GameOver, AnimState, Tane, SheetSizeX, SheetSizeY;
    uint32_t Generator;
    std::string Caption;
};

StepState TakeState(const std::string& step, uint64_t shown)
{
    StepState state{};
    state.Step = step;
    state.Cells = Mix(14695981039346656037ull, Game.Cells, sizeof Game.Cells);
    state.History = Mix(14695981039346656037ull, Game.MoveHistory, sizeof Game.MoveHistory);
    state.Shown = shown;
    std::memcpy(state.Counts, Game.Counts, sizeof state.Counts);
    state.Score = Game.Score;
    state.MarkBox = Game.MarkBox;
    state.MovePos = Game.MovePos;
    state.MoveCount = Game.MoveCount;
    state.CurrentKind = Game.CurrentKind;
    state.GameOver = Game.GameOver;
    state.AnimState = Game.AnimState;
    state.Tane = Game.Tane;
    state.SheetSizeX = Game.SheetSizeX;
    state.SheetSizeY = Game.SheetSizeY;
    state.Generator = GeneratorState;
    state.Caption = CaptionText();
    return state;
}

struct GameCase {
    const char* Name;
    uint8_t TileSet;
    int8_t Kinds;
    bool ScoreOption;
    uint32_t Seed;
};

struct Played {
    std::vector<StepState> States;
    int32_t DeepestMove = 0;
    int Undos = 0, Redos = 0, Jumps = 0, Agains = 0;
};

class RuleCheckpoints : public RuleTest, public testing::WithParamInterface<GameCase> {
protected:
    void TearDown() override
    {
        UseCheckpoints(true);
        RuleTest::TearDown();
    }

    static constexpr int Steps = 5000;
    static constexpr int ClimbingSteps = 4000;

public:
    // A click on a random group of two or more, as a player makes it (on an
    // Animated sheet the disappear frames are cut short by their end); false
    // when none was found.
    static bool ClickRandomGroupOnSheet(std::mt19937& random)
    {
        // The tiles stand in the columns from the left, each from the bottom
        // up, so a random tile is one of a random filled column's.
        int columns = 0;
        while (columns < Game.SheetSizeX && CellAt(columns, Game.SheetSizeY - 1) != 0)
            ++columns;
        for (int tries = 0; tries < 40 && columns > 0; ++tries) {
            const int x = int(random() % uint32_t(columns));
            int top = 0;
            while (CellAt(x, top) == 0)
                ++top;
            const int y = top + int(random() % uint32_t(Game.SheetSizeY - top));
            MarkGroup(x, y);
            if (GroupSize() < 2)
                continue;
            BoardClick(x * Game.CellSize, y * Game.CellSize);
            if (Game.AnimState == AnimDisappearing)
                FinishDisappearing();
            return true;
        }
        return false;
    }

protected:
    static Played Play(const GameCase& game, bool checkpoints)
    {
        ResetGameState();
        Game.CellSize = 4;
        TickScoreOption(game.ScoreOption);
        UseCheckpoints(checkpoints);
        Game.TileSetType = game.TileSet;
        Game.CellNo = game.Kinds;
        Game.SheetSizeX = MaxSheetColumns;
        Game.SheetSizeY = MaxSheetRows;
        Game.Tane = int32_t(game.Seed);
        SeedGenerator(int32_t(game.Seed));
        StartGame(1);

        Played played;
        std::mt19937 random(game.Seed);
        for (int step = 0; step < Steps; ++step) {
            // The game climbs first, mostly moves with a few of every other
            // step, to thousands of moves; then every step comes as often,
            // those that start over too.
            const bool climbing = step < ClimbingSteps;
            uint32_t pick = random() % 1000;
            if (climbing && pick >= 750)
                pick = random() % 4 == 0 ? 750 + random() % 233 : random() % 750;
            std::string name;
            Happenings shown;
            if (step == 100) {
                // A new game early on: the first sheet's checkpoints are of
                // no use to the second.
                name = "new game";
                shown = StartGame(0);
            } else if (pick < 750) {
                name = "move";
                if (!ClickRandomGroupOnSheet(random)) {
                    name = "undo at the end";
                    shown = UndoMove();
                    ++played.Undos;
                }
            } else if (pick < 830) {
                // Undos come in runs, as a player takes back a few moves.
                name = "undo";
                const int run = 1 + int(random() % 4);
                for (int i = 0; i < run; ++i)
                    shown.Append(UndoMove());
                played.Undos += run;
            } else if (pick < 900) {
                name = "redo";
                const int run = 1 + int(random() % 4);
                for (int i = 0; i < run; ++i)
                    shown.Append(RedoMove());
                played.Redos += run;
            } else if (pick < 915) {
                name = "preview redo";
                shown = PreviewRedo();
            } else if (pick < 975) {
                // The move dialog: forward to the last move, a little way
                // back, or anywhere.
                MoveDialogInit();
                const uint32_t how = random() % 12;
                int32_t target = Game.MoveCount;
                if (how < 6)
                    target = Game.MovePos - int32_t(random() % uint32_t(climbing ? 70 : Game.MovePos / 8 + 8));
                else if (how == 6 && !climbing)
                    target = int32_t(random() % uint32_t(Game.MoveCount + 1));
                if (target < 0)
                    target = 0;
                name = "jump to " + std::to_string(target);
                shown = GoToMove(target);
                ++played.Jumps;
            } else if (pick < 983) {
                // Again, and mostly the moves made again at once.
                name = "again";
                shown = StartAgain();
                if (climbing || random() % 4 != 0)
                    shown.Append(GoToMove(Game.MoveCount));
                ++played.Agains;
            } else if (pick < 988 && game.TileSet != MichiTiles) {
                // The tile set changes between the two colour sets under the
                // history, which both replay alike.
                name = "tile set";
                Game.TileSetType = Game.TileSetType == PlainTiles ? AnimatedTiles : PlainTiles;
                shown = UndoMove();
            } else if (pick >= 998) {
                // The sheet's size changes under the history: the replay
                // makes what it can of the stored moves on another sheet,
                // and the next again start keeps that size.
                name = "size";
                Game.SheetSizeY = Game.SheetSizeY == MaxSheetRows ? MaxSheetRows - 7 : MaxSheetRows;
                shown = UndoMove();
            } else {
                name = "nothing";
            }
            if (Game.MovePos > played.DeepestMove)
                played.DeepestMove = Game.MovePos;
            played.States.push_back(TakeState(std::to_string(step) + " " + name, HappeningsHash(shown)));
        }
        return played;
    }
};

TEST_P(RuleCheckpoints, LongRandomGamesGiveTheFullReplaysState)
{
    const GameCase& game = GetParam();
    const Played full = Play(game, false);
    const Played kept = Play(game, true);
    ASSERT_EQ(full.States.size(), kept.States.size());
    for (size_t i = 0; i < full.States.size(); ++i) {
        const StepState& a = full.States[i];
        const StepState& b = kept.States[i];
        SCOPED_TRACE("step " + a.Step);
        ASSERT_EQ(a.Step, b.Step);
        ASSERT_EQ(a.MovePos, b.MovePos);
        ASSERT_EQ(a.MoveCount, b.MoveCount);
        ASSERT_EQ(a.Cells, b.Cells);
        for (int k = 0; k < 6; ++k)
            ASSERT_EQ(a.Counts[k], b.Counts[k]) << "counter " << k;
        ASSERT_EQ(std::memcmp(&a.Score, &b.Score, sizeof a.Score), 0) << a.Score << " " << b.Score;
        ASSERT_EQ(a.MarkBox.MinX, b.MarkBox.MinX);
        ASSERT_EQ(a.MarkBox.MinY, b.MarkBox.MinY);
        ASSERT_EQ(a.MarkBox.MaxX, b.MarkBox.MaxX);
        ASSERT_EQ(a.MarkBox.MaxY, b.MarkBox.MaxY);
        ASSERT_EQ(a.History, b.History);
        ASSERT_EQ(a.Shown, b.Shown);
        ASSERT_EQ(a.CurrentKind, b.CurrentKind);
        ASSERT_EQ(a.GameOver, b.GameOver);
        ASSERT_EQ(a.AnimState, b.AnimState);
        ASSERT_EQ(a.Tane, b.Tane);
        ASSERT_EQ(a.SheetSizeX, b.SheetSizeX);
        ASSERT_EQ(a.SheetSizeY, b.SheetSizeY);
        ASSERT_EQ(a.Generator, b.Generator);
        ASSERT_EQ(a.Caption, b.Caption);
    }
    // The games went deep enough for many checkpoints, and every kind of
    // step was taken.
    EXPECT_GE(kept.DeepestMove, 2000);
    EXPECT_GT(kept.Undos, 100);
    EXPECT_GT(kept.Redos, 100);
    EXPECT_GT(kept.Jumps, 50);
    EXPECT_GT(kept.Agains, 5);
}

// A jump forward starts from a checkpoint only when the sheet in play is the
// replay's own; one written outside the rules (here a tile of the bottom row
// changed to another kind) makes the jump make every move from it.
TEST_F(RuleTest, JumpFromASheetWrittenOutsideTheRulesMakesEveryMove)
{
    int32_t played = 0;
    const auto play = [&played](bool checkpoints) {
        ResetGameState();
        Game.CellSize = 4;
        UseCheckpoints(checkpoints);
        Game.TileSetType = PlainTiles;
        Game.CellNo = 4;
        Game.SheetSizeX = 70;
        Game.SheetSizeY = 50;
        Game.Tane = 31337;
        StartGame(1);
        std::mt19937 random(5);
        for (int move = 0; move < 3 * CheckpointInterval + 5; ++move)
            if (!RuleCheckpoints::ClickRandomGroupOnSheet(random))
                break;
        const int32_t last = Game.MovePos;
        played = last;
        GoToMove(CheckpointInterval / 2);
        CellAt(0, Game.SheetSizeY - 1) = uint8_t(CellAt(0, Game.SheetSizeY - 1) % 4 + 1);
        const Happenings shown = GoToMove(last);
        StepState state = TakeState("jump", HappeningsHash(shown));
        UseCheckpoints(true);
        return state;
    };
    const StepState full = play(false);
    const StepState kept = play(true);
    EXPECT_GT(played, 3 * CheckpointInterval);
    EXPECT_EQ(full.MovePos, kept.MovePos);
    EXPECT_EQ(full.Cells, kept.Cells);
    EXPECT_EQ(std::memcmp(full.Counts, kept.Counts, sizeof full.Counts), 0);
    EXPECT_EQ(full.Score, kept.Score);
    EXPECT_EQ(full.Shown, kept.Shown);
}

INSTANTIATE_TEST_SUITE_P(BothRuleSets, RuleCheckpoints,
                         testing::Values(GameCase{"Plain", PlainTiles, 5, false, 4711},
                                         GameCase{"PlainScoreOption", PlainTiles, 4, true, 90210},
                                         GameCase{"Michi", MichiTiles, 15, false, 1234},
                                         GameCase{"MichiScoreOption", MichiTiles, 15, true, 777}),
                         [](const testing::TestParamInfo<GameCase>& info) { return std::string(info.param.Name); });

}  // namespace
