// The campaign's rules: a run of stages, each a sheet of seed
// stage + CampaignTane, that must end with at most CampaignRest tiles left;
// the averages of score and rest over the stages rank in the campaign
// tables. Campaign mode itself is the tick of the Campaign command
// (IsCampaignMode); the setup dialog is dialogs/campaign_dialog.cpp.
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
// The stage the campaign stands at, as its record dialog shows it: after
// the last stage, Tane stands one past it and is brought back here.
int32_t CampaignStageShown();
