// Campaign setup, the lock that keeps the sheet fixed while a campaign runs,
// and leaving a campaign.
#pragma once

#include "engine/outward.h"
#include "platform/platform.h"

// The setup dialog while it is open, else 0.
extern DialogId CampaignDialog;

// ToggleCampaign, which the rules call, is declared in engine/outward.h: the
// Campaign command, which sets a campaign up or leaves the running one.
void LockCampaignMenus();
