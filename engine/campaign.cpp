#include "engine/campaign.h"

#include "engine/game_flow.h"
#include "engine/game_state.h"
#include "engine/outward.h"

namespace {

int32_t WrappingAdd(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

}  // namespace

Happenings StartCampaign(int32_t rest, int32_t stages, int32_t seed)
{
    Game.CampaignRest = rest;
    Game.CampaignStage = stages;
    Game.CampaignTane = seed;
    Game.Tane = 0;
    Game.ScoreSum = 0;
    Game.RestSum = 0;
    // Campaign mode is on, so the new game is stage 1, seed 1 + CampaignTane.
    return StartGame(0);
}

void LeaveCampaign()
{
    Game.AnimState = AnimIdle;
    Game.CampaignTane = 0;
}

bool EndCampaignStage(Happenings& happened, int32_t& finishedSeed)
{
    const int32_t rest = Rest();
    if (rest > Game.CampaignRest) {
        AskPlayer(GameMessage::SheetNotCleared, happened);
        StartGame(1, happened);
        return false;
    }

    Game.RestSum += rest;
    Game.Score = FinalScore(Game.Score);
    Game.ScoreSum += Game.Score;

    if (Game.Tane < Game.CampaignStage) {
        AskPlayer(GameMessage::StageCleared, happened, static_cast<int>(Game.Tane),
                  static_cast<int>(Game.CampaignStage));
        StartGame(0, happened);
        return false;
    }

    finishedSeed = WrappingAdd(Game.Tane, Game.CampaignTane);
    // One past the last stage; the record dialog brings it back when it
    // shows the stage.
    Game.Tane = WrappingAdd(Game.Tane, 1);
    const int32_t stages = Game.CampaignStage > 0 ? Game.CampaignStage : 1;
    const CampaignAverages averages = AveragesOverStages(Game.ScoreSum, Game.RestSum, stages);
    RankCampaignRecords(averages.Score, averages.Rest, happened);
    // The campaign is not played again: the mode goes.
    happened.Add(HappeningKind::CampaignLeft);
    return true;
}

CampaignAverages AveragesOverStages(double scoreSum, int32_t restSum, double stages)
{
    return {scoreSum / stages, static_cast<double>(restSum) / stages};
}

CampaignStanding TakeCampaignStanding()
{
    CampaignStanding standing;
    // Taken before Tane comes back, so that after the end they cover every stage.
    if (Game.Tane >= 2) {
        standing.StagesCleared = true;
        standing.Averages = AveragesOverStages(Game.ScoreSum, Game.RestSum, static_cast<double>(Game.Tane) - 1);
    }
    if (Game.Tane > Game.CampaignStage)
        Game.Tane = Game.CampaignStage;
    standing.Stage = Game.Tane;
    standing.Stages = Game.CampaignStage;
    standing.Rest = Game.CampaignRest;
    standing.Seed = Game.CampaignTane;
    return standing;
}
