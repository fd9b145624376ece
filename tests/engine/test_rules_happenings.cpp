// What the rules report of a move, in its order: the happenings the window
// shows as drawing, bars, caption, sounds and the timer. And what they ask
// outside engine/: a question comes after everything the rule did before it
// was handed over to be shown.
#include <string>
#include <vector>

#include "engine/game_flow.h"
#include "engine/marking.h"
#include "engine/moves.h"
#include "engine/sheet_generator.h"
#include "tests/engine/rule_fixture.h"

namespace {

using Names = std::vector<std::string>;

const char* SoundName(SoundEvent event)
{
    switch (event) {
    case SoundEvent::Start: return "Start";
    case SoundEvent::Click: return "Click";
    case SoundEvent::HighScore: return "HighScore";
    case SoundEvent::Score: return "Score";
    case SoundEvent::CampaignClear: return "CampaignClear";
    case SoundEvent::Message: return "Message";
    case SoundEvent::Select: return "Select";
    case SoundEvent::Disappear: return "Disappear";
    }
    return "?";
}

std::string BoxText(const CellBox& box)
{
    return std::to_string(box.MinX) + "," + std::to_string(box.MinY) + ".." + std::to_string(box.MaxX) + "," +
           std::to_string(box.MaxY);
}

// One line per happening, with what it carries.
Names Described(const Happenings& happened)
{
    Names names;
    for (const Happening& h : happened.List) {
        switch (h.Kind) {
        case HappeningKind::Sound: names.push_back(std::string("Sound(") + SoundName(h.Sound) + ")"); break;
        case HappeningKind::TimerStopped: names.push_back("TimerStopped"); break;
        case HappeningKind::TimerStarted: names.push_back("TimerStarted"); break;
        case HappeningKind::RedoChanged: names.push_back(h.Flag ? "Redo(on)" : "Redo(off)"); break;
        case HappeningKind::NewGameNumber: names.push_back("NewGameNumber(" + std::to_string(h.Number) + ")"); break;
        case HappeningKind::CaptionChanged: names.push_back("Caption"); break;
        case HappeningKind::SheetRenewed: names.push_back("SheetRenewed"); break;
        case HappeningKind::CellsChanged: names.push_back("CellsChanged(" + BoxText(h.Box) + ")"); break;
        case HappeningKind::MarkTakenOff: names.push_back("MarkTakenOff(" + BoxText(h.Box) + ")"); break;
        case HappeningKind::MarkPutOn: names.push_back("MarkPutOn(" + BoxText(h.Box) + ")"); break;
        case HappeningKind::SelectionFrame: names.push_back(h.Flag ? "SelectionFrame(busy)" : "SelectionFrame"); break;
        case HappeningKind::DisappearStarted: names.push_back("DisappearStarted"); break;
        case HappeningKind::ScoreChanged: names.push_back("Score(" + std::to_string(int(h.Score)) + ")"); break;
        case HappeningKind::MoveCountChanged: names.push_back("MoveCount"); break;
        case HappeningKind::GroupSizeShown: names.push_back("GroupSize(" + std::to_string(h.Number) + ")"); break;
        case HappeningKind::RecordTablesDue: names.push_back("RecordTables"); break;
        case HappeningKind::MoveDialogOpened: names.push_back("MoveDialogOpened"); break;
        case HappeningKind::CampaignLeft: names.push_back("CampaignLeft"); break;
        }
    }
    return names;
}

class RuleHappenings : public RuleTest {};

TEST_F(RuleHappenings, AClickPlaysGreysRedoScoresCountsAndRedrawsOnlyTheChangedColumns)
{
    SetSheet(PlainTiles, {"1223", "1233"});
    MarkGroup(1, 0);
    const Happenings happened = BoardClick(1 * Game.CellSize, 0);
    EXPECT_EQ(Described(happened), (Names{"Sound(Click)", "Redo(off)", "TimerStopped", "Score(1)", "MoveCount",
                                          "CellsChanged(1,0..3,1)"}));
    // The cells are compared with the sheet as it was before the removal.
    const Happening& cells = happened.List.back();
    ASSERT_NE(cells.Before, nullptr);
    EXPECT_EQ((*cells.Before)[1][0], 2 | MarkFlag);
    EXPECT_EQ(CellAt(1, 0), 0);
}

TEST_F(RuleHappenings, APointerMovementTakesTheOldMarkOffPutsTheNewOnAndShowsTheSize)
{
    SetSheet(PlainTiles, {"11", "21"});
    MarkGroup(0, 1);
    const Happenings happened = BoardMouseMove(0, 0);
    EXPECT_EQ(Described(happened),
              (Names{"TimerStopped", "MarkTakenOff(0,1..0,1)", "MarkPutOn(0,0..1,1)", "GroupSize(3)"}));
    // The old group's cells as they were, marked, so the window redraws
    // exactly those.
    EXPECT_TRUE(IsMarked((*happened.List[1].Before)[0][1]));
    // Within the marked group nothing happens at all.
    EXPECT_TRUE(BoardMouseMove(Game.CellSize, 0).List.empty());
}

TEST_F(RuleHappenings, AStartRenewsTheSheetThenPlaysAndWantsTheRecords)
{
    Game.TileSetType = PlainTiles;
    Game.CellNo = 3;
    Game.SheetSizeX = 4;
    Game.SheetSizeY = 3;
    Game.Tane = 12;
    EXPECT_EQ(Described(StartGame(1)),
              (Names{"TimerStopped", "Caption", "SheetRenewed", "Sound(Start)", "RecordTables"}));
    EXPECT_EQ(CaptionText(), "Irodama #12");
    // A new game announces its number and names it in the caption; Redo
    // has nothing left.
    const Names names = Described(StartGame(0));
    ASSERT_GE(names.size(), 4u);
    EXPECT_EQ(names[0], "Redo(off)");
    EXPECT_EQ(names[2], "NewGameNumber(" + std::to_string(Game.Tane) + ")");
    EXPECT_EQ(names[3], "Caption");
    EXPECT_EQ(CaptionText(), "Irodama #" + std::to_string(Game.Tane));
}

TEST_F(RuleHappenings, TheAnimatedSetRunsTheFramesOnTheTimer)
{
    SetSheet(AnimatedTiles, {"11", "22"});
    // Marking draws the first selection frame and starts the loop; while
    // the board is busy, the frame only advances.
    EXPECT_EQ(Described(MarkGroup(0, 0)),
              (Names{"TimerStopped", "MarkTakenOff(0,0..0,0)", "SelectionFrame", "TimerStarted"}));
    Game.Busy = 1;
    MarkGroup(0, 1);
    EXPECT_EQ(Described(MarkGroup(0, 0)),
              (Names{"TimerStopped", "MarkTakenOff(0,1..1,1)", "SelectionFrame", "TimerStarted"}))
        << "marking clears Busy";
    Game.Busy = 1;
    EXPECT_EQ(Described(MarkGroup(0, 1)).at(2), "SelectionFrame(busy)");
    MarkGroup(0, 0);

    const Happenings happened = BoardClick(0, 0);
    EXPECT_EQ(Game.AnimState, AnimDisappearing);
    EXPECT_EQ(SheetAsRows(), (std::vector<std::string>{"11", "22"})) << "nothing removed yet";
    // The move is not made yet: nothing is left to redo, and the counter
    // says so.
    EXPECT_EQ(Game.MoveCount, Game.MovePos);
    EXPECT_EQ(Described(happened), (Names{"Sound(Click)", "Redo(off)", "TimerStopped", "DisappearStarted",
                                          "TimerStarted", "MoveCount"}));
    // The frames over, the group goes.
    const Names removed = Described(FinishDisappearing());
    EXPECT_EQ(Game.AnimState, AnimIdle);
    EXPECT_EQ(SheetAsRows(), (std::vector<std::string>{"..", "22"}));
    ASSERT_FALSE(removed.empty());
    EXPECT_EQ(removed.front(), "Sound(Click)");
    EXPECT_EQ(removed.back(), "CellsChanged(0,0..1,1)");
}

TEST_F(RuleHappenings, UndoAndRedoReportTheirSoundCellsAndRedoButton)
{
    SetSheet(PlainTiles, {"1122", "3312"});
    Game.Tane = 5;
    MarkGroup(0, 0);
    BoardClick(0, 0);
    ASSERT_EQ(Game.MovePos, 1);
    // Undo regenerates from the seed, so the sheet comes back as the number
    // builds it: only the order of what is shown is looked at here.
    const Names undone = Described(UndoMove());
    EXPECT_EQ(undone, (Names{"TimerStopped", "Sound(Click)", "TimerStopped", "Caption", "CellsChanged(0,0..3,1)",
                             "Redo(on)", "Score(0)", "MoveCount"}));
    EXPECT_EQ(Described(UndoMove()), Names{}) << "nothing left to take back";
    const Names redone = Described(RedoMove());
    ASSERT_GE(redone.size(), 3u);
    EXPECT_EQ(redone[0], "TimerStopped");
    EXPECT_EQ(redone[1], "Sound(Click)");
    EXPECT_EQ(redone.back(), "Redo(off)") << "the last stored move was made again";
}

TEST_F(RuleHappenings, TheFinalScoreCountsTheRestUnderScoreOption)
{
    SetSheet(PlainTiles, {"12", "21"});
    Game.Score = 10;
    EXPECT_EQ(FinalScore(Game.Score), 10);
    TickScoreOption(true);
    EXPECT_EQ(FinalScore(Game.Score), 6);
    EXPECT_EQ(FinalScore(-1), -5);
}

#ifndef KAITEL_WHOLE_GAME
// The stand-in logs each question with the number of happenings it was
// handed to show first, and takes them.
TEST_F(RuleHappenings, AQuestionComesAfterWhatTheRuleDidBeforeIt)
{
    // The last pair goes: the click's happenings are handed to the records,
    // which rank the final score.
    SetSheet(PlainTiles, {"1.", "12"});
    TickScoreOption(true);
    MarkGroup(0, 0);
    EnableOutwardLog(true);
    const Happenings happened = BoardClick(0, 0);
    EXPECT_EQ(TakeOutwardLog(), (Names{"RankSheetRecords(-1,1) after 6"}));
    EXPECT_TRUE(happened.List.empty()) << "everything went to be shown before the records";
    EXPECT_EQ(Game.Score, -1) << "the final score stays with the sheet";

    // The retry question comes first in a pointer movement; the new game
    // follows it.
    QueueMessageBoxAnswer(AnswerNo);
    const Names after = Described(BoardMouseMove(0, 0));
    EXPECT_EQ(TakeOutwardLog(), (Names{"AskPlayer(SameSheetAgain) after 0"}));
    ASSERT_GE(after.size(), 1u);
    EXPECT_EQ(after[0], "Redo(off)");
}
#endif

}  // namespace
