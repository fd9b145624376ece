// Campaign setup and leaving a campaign.
#pragma once

#include "engine/outward.h"

// ToggleCampaign, which the rules call, is declared in engine/outward.h.
void LockCampaignMenus();
