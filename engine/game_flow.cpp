#include "engine/game_flow.h"

#include <cstring>

#include "engine/checkpoints.h"
#include "engine/game_state.h"
#include "engine/marking.h"
#include "engine/moves.h"
#include "engine/options.h"
#include "engine/outward.h"
#include "engine/campaign.h"
#include "engine/sheet_generator.h"

namespace {

// The sheet as it was before an undo rebuilt it.
SheetSnapshot UndoSnapshot;

// When the last stage of a campaign is cleared, Tane moves one past it and
// the campaign seed is given up, so an again start would build some other
// sheet. The finished sheet's own seed is kept here so that the retry prompt
// can really offer the same sheet: outside a campaign the seed alone is the
// game number that builds it.
bool CampaignJustEnded = false;
int32_t FinishedCampaignSheetSeed = 0;

bool IsStoredMoveOnSheet(const MoveEntry& move)
{
    return move.Column < Game.SheetSizeX && move.Row < Game.SheetSizeY;
}

}  // namespace

Happenings StartGame(int again)
{
    Happenings happened;
    StartGame(again, happened);
    return happened;
}

void StartGame(int again, Happenings& happened)
{
    CampaignJustEnded = false;
    Game.MarkBox = {0, 0, 0, 0};
    Game.Busy = 1;
    if (!again) {
        Game.MoveCount = 0;
        happened.AddFlag(HappeningKind::RedoChanged, false);
    } else {
        // The history survives an again start: every stored move stays
        // available to Redo.
        if (Game.MoveCount < Game.MovePos)
            Game.MoveCount = Game.MovePos;
        if (Game.MoveCount > 0)
            happened.AddFlag(HappeningKind::RedoChanged, true);
    }
    Game.MovePos = 0;
    GenerateSheet(again, happened);
    Game.ReplayFlag = 0;
    Game.RedoFlag = 0;
    Game.GameOver = 0;

    happened.Add(HappeningKind::SheetRenewed);
    happened.AddSound(SoundEvent::Start);
    happened.Add(HappeningKind::RecordTablesDue);
    Game.Busy = 0;
}

Happenings StartAgain()
{
    Game.ReplayFlag = 1;
    return StartGame(1);
}

Happenings StartNumberedGame(int32_t tane)
{
    Game.Tane = tane;
    Game.LoadedGamePath.clear();
    Game.HasLoadedGame = false;
    Game.MovePos = 0;
    Game.MoveCount = 0;
    Happenings happened;
    happened.AddFlag(HappeningKind::RedoChanged, false);
    StartGame(1, happened);
    return happened;
}

Happenings StartGameInsteadOfOpened()
{
    Game.HasLoadedGame = false;
    Game.LoadedGamePath.clear();
    SeedSheetGenerator();
    return StartGame(0);
}

Happenings UndoMove()
{
    Happenings happened;
    if (Game.MovePos <= 0 || Game.AnimState == AnimDisappearing)
        return happened;
    happened.Add(HappeningKind::TimerStopped);
    happened.AddSound(SoundEvent::Click);
    // The move taken back stays available to Redo.
    if (Game.MoveCount < Game.MovePos)
        Game.MoveCount = Game.MovePos;

    Game.ReplayFlag = 1;
    const int width = Game.SheetSizeX;
    std::memcpy(UndoSnapshot, Game.Cells, size_t(width) * MaxSheetRows);

    // Undo rebuilds the sheet from its seed (or its saved file) and replays
    // every move but the last, silently: nothing is recorded or drawn. The
    // replay starts at the latest checkpoint of that sheet and history.
    const bool loadedGame = Game.HasLoadedGame;
    GenerateSheet(1, happened);
    if (loadedGame && !Game.HasLoadedGame) {
        // The opened saved game's file is refused now: its message has been
        // shown and a new game started in its place (no moves, nothing to
        // redo). None of the old history belongs to that sheet.
        Game.ReplayFlag = 0;
        Game.Busy = 0;
        return happened;
    }
    const int32_t replayed = Game.MovePos - 1 < MoveHistoryCapacity ? Game.MovePos - 1 : MoveHistoryCapacity;
    ReplayHistory(replayed);
    Game.ReplayFlag = 0;
    --Game.MovePos;

    happened.AddCells(HappeningKind::CellsChanged, {0, 0, Game.SheetSizeX - 1, Game.SheetSizeY - 1}, &UndoSnapshot);
    happened.AddFlag(HappeningKind::RedoChanged, true);
    happened.AddScore(Game.Score);
    happened.Add(HappeningKind::MoveCountChanged);
    Game.Busy = 0;
    return happened;
}

Happenings RedoMove()
{
    Happenings happened;
    happened.Add(HappeningKind::TimerStopped);
    Game.RedoFlag = 1;
    if (Game.MovePos < Game.MoveCount && Game.MovePos >= 0 && Game.MovePos < MoveHistoryCapacity) {
        happened.AddSound(SoundEvent::Click);
        const MoveEntry move = Game.MoveHistory[Game.MovePos + 1];
        if (IsStoredMoveOnSheet(move))
            MarkGroup(move.Column, move.Row, happened);
        // A stored move always named a group of two or more. One that names
        // an empty cell or a lone tile is not of this sheet (a damaged
        // history): it is never made, and nothing past it can be redone.
        if (IsStoredMoveOnSheet(move) && GroupSize() >= 2) {
            RemoveGroup(move.Column, move.Row, happened);
        } else {
            Game.MoveCount = Game.MovePos;
            happened.Add(HappeningKind::MoveCountChanged);
        }
    }
    Game.RedoFlag = 0;
    if (Game.MoveCount == Game.MovePos)
        happened.AddFlag(HappeningKind::RedoChanged, false);
    return happened;
}

double FinalScore(double score)
{
    return Options.ScoreOption ? score - Rest() : score;
}

Happenings EndOfSheet()
{
    Happenings happened;
    EndOfSheet(happened);
    return happened;
}

void EndOfSheet(Happenings& happened)
{
    if (!Options.Campaign) {
        // The final score stays with the sheet (a save after the end keeps
        // it), and the records compare it.
        const int32_t rest = Rest();
        Game.Score = FinalScore(Game.Score);
        RankSheetRecords(Game.Score, rest, happened);
        return;
    }
    int32_t finishedSeed = 0;
    if (EndCampaignStage(happened, finishedSeed)) {
        FinishedCampaignSheetSeed = finishedSeed;
        CampaignJustEnded = true;
    }
}

Happenings RetryPrompt()
{
    Happenings happened;
    RetryPrompt(happened);
    return happened;
}

void RetryPrompt(Happenings& happened)
{
    if (AskPlayer(GameMessage::SameSheetAgain, happened)) {
        // Every move but the last stays available to Redo. An undo after the
        // end may already have taken the count to 0.
        if (Game.MovePos > 0)
            --Game.MovePos;
        Game.MoveCount = Game.MovePos;
        if (CampaignJustEnded && !Options.Campaign)
            Game.Tane = FinishedCampaignSheetSeed;
        // The same sheet again, as Again gives it: an opened saved game is
        // read again in the cell size and tile set now in use.
        Game.ReplayFlag = 1;
        StartGame(1, happened);
    } else {
        StartGame(0, happened);
    }
}
