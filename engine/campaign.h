// The campaign's rules: a run of stages, each a sheet of seed
// stage + CampaignTane, that must end with at most CampaignRest tiles left;
// the averages of score and rest over the stages rank in the campaign
// tables. Campaign mode itself is the Campaign option (Options.Campaign,
// engine/options.h); the setup dialog is dialogs/campaign_dialog.cpp.
#pragma once

#include <cstdint>

#include "engine/happenings.h"

// OK in the setup dialog: the figures chosen, then stage 1.
Happenings StartCampaign(int32_t rest, int32_t stages, int32_t seed);
// Leaving campaign mode: the sheet on the board stays, and the next new
// game draws a random number again.
void LeaveCampaign();
// The end of a stage's sheet: played again when too many tiles are left,
// the next stage when it was cleared, the records after the last one. True
// when the campaign is over; finishedSeed is then the seed of its last sheet.
bool EndCampaignStage(Happenings& happened, int32_t& finishedSeed);
// The score and the rest per stage, over that many stages.
struct CampaignAverages {
    double Score = 0;
    double Rest = 0;
};
CampaignAverages AveragesOverStages(double scoreSum, int32_t restSum, double stages);

// Where the campaign stands, as its record dialog shows it: the stage of
// the stage count, the rest allowed, the seed, and the averages over the
// stages cleared so far (none during stage 1). After the last stage Tane
// stands one past it: the averages are taken over every stage, and Tane is
// brought back to the last one.
struct CampaignStanding {
    int32_t Stage = 0;
    int32_t Stages = 0;
    int32_t Rest = 0;
    int32_t Seed = 0;
    bool StagesCleared = false;
    CampaignAverages Averages;
};
CampaignStanding TakeCampaignStanding();
