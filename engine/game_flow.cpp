#include "engine/game_flow.h"

#include <cstring>

#include "engine/game_state.h"
#include "engine/marking.h"
#include "engine/moves.h"
#include "engine/outward.h"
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

void StartGame(int again)
{
    CampaignJustEnded = false;
    Game.MarkBox = {0, 0, 0, 0};
    Game.Busy = 1;
    if (!again) {
        Game.MoveCount = 0;
        SetRedoButton(false);
    } else {
        // The history survives an again start: every stored move stays
        // available to Redo.
        if (Game.MoveCount < Game.MovePos)
            Game.MoveCount = Game.MovePos;
        if (Game.MoveCount > 0)
            SetRedoButton(true);
    }
    Game.MovePos = 0;
    GenerateSheet(again);
    Game.ReplayFlag = 0;
    Game.RedoFlag = 0;
    Game.GameOver = 0;

    const int top = TopOffset();
    DrawAllCells(top);
    UpdateScoreTexts();
    DrawScoreIcons(top);
    UpdateMoveCounter();
    PlaySoundFile(SoundEvent::Start);
    LoadRecordTables();
    Game.Busy = 0;
}

void UndoMove()
{
    if (Game.MovePos <= 0 || Game.AnimState == AnimDisappearing)
        return;
    StopAnimTimer();
    PlaySoundFile(SoundEvent::Click);
    // The move taken back stays available to Redo.
    if (Game.MoveCount < Game.MovePos)
        Game.MoveCount = Game.MovePos;

    Game.ReplayFlag = 1;
    const int width = Game.SheetSizeX;
    std::memcpy(UndoSnapshot, Game.Cells, size_t(width) * MaxSheetRows);

    // Undo rebuilds the sheet from its seed (or its saved file) and replays
    // every move but the last, silently: nothing is recorded or drawn.
    GenerateSheet(1);
    const int32_t replayed = Game.MovePos - 1 < MoveHistoryCapacity ? Game.MovePos - 1 : MoveHistoryCapacity;
    for (int32_t m = 1; m <= replayed; ++m) {
        // Play cannot record a move that names no group of two; skipping
        // one keeps a damaged history from scoring a tile that cannot be
        // removed, and the moves after it are still made.
        ReplayStoredMove(Game.MoveHistory[m]);
    }
    Game.ReplayFlag = 0;
    --Game.MovePos;

    Game.Busy = 1;
    RedrawChangedCells(UndoSnapshot, 0, Game.SheetSizeX - 1);
    Game.Busy = 0;

    SetRedoButton(true);
    UpdateScoreTexts();
    UpdateMoveCounter();
}

void RedoMove()
{
    StopAnimTimer();
    Game.RedoFlag = 1;
    if (Game.MovePos < Game.MoveCount && Game.MovePos >= 0 && Game.MovePos < MoveHistoryCapacity) {
        PlaySoundFile(SoundEvent::Click);
        const MoveEntry move = Game.MoveHistory[Game.MovePos + 1];
        if (IsStoredMoveOnSheet(move))
            MarkGroup(move.Column, move.Row);
        // A stored move always named a group of two or more. One that names
        // an empty cell or a lone tile is not of this sheet (a damaged
        // history): it is never made, and nothing past it can be redone.
        if (IsStoredMoveOnSheet(move) && GroupSize() >= 2) {
            RemoveGroup(move.Column, move.Row);
        } else {
            Game.MoveCount = Game.MovePos;
            UpdateMoveCounter();
        }
    }
    Game.RedoFlag = 0;
    if (Game.MoveCount == Game.MovePos)
        SetRedoButton(false);
}

void EndOfSheet()
{
    if (!IsCampaignMode()) {
        CheckRecords();
        return;
    }

    const int32_t rest = Rest();
    if (rest > Game.CampaignRest) {
        PlaySoundFile(SoundEvent::Message);
        ShowGameMessage(GameMessage::SheetNotCleared);
        StartGame(1);
        return;
    }

    Game.RestSum += rest;
    if (IsScoreOptionOn())
        Game.Score -= rest;
    Game.ScoreSum += Game.Score;

    if (Game.Tane < Game.CampaignStage) {
        PlaySoundFile(SoundEvent::CampaignClear);
        ShowGameMessage(GameMessage::StageCleared, static_cast<int>(Game.Tane), static_cast<int>(Game.CampaignStage));
        StartGame(0);
        return;
    }

    const int32_t seed =
        static_cast<int32_t>(static_cast<uint32_t>(Game.Tane) + static_cast<uint32_t>(Game.CampaignTane));
    // The record check leaves campaign mode itself; leaving it here only
    // when it is still on keeps a second toggle from opening the campaign
    // setup instead.
    CheckCampaignRecords();
    if (IsCampaignMode())
        ToggleCampaign();
    FinishedCampaignSheetSeed = seed;
    CampaignJustEnded = true;
}

void RetryPrompt()
{
    PlaySoundFile(SoundEvent::Message);
    if (ShowGameMessage(GameMessage::SameSheetAgain)) {
        // Every move but the last stays available to Redo. An undo after the
        // end may already have taken the count to 0.
        if (Game.MovePos > 0)
            --Game.MovePos;
        Game.MoveCount = Game.MovePos;
        if (CampaignJustEnded && !IsCampaignMode())
            Game.Tane = FinishedCampaignSheetSeed;
        // The same sheet again, as Again gives it: an opened saved game is
        // read again in the cell size and tile set now in use.
        Game.ReplayFlag = 1;
        StartGame(1);
    } else {
        StartGame(0);
    }
}
