// Campaign setup, the lock that keeps the sheet fixed while a campaign runs,
// and leaving a campaign.
#pragma once

#include "platform/platform.h"

// The setup dialog while it is open, else 0.
extern DialogId CampaignDialog;

// The Campaign command, which sets a campaign up or leaves the running one;
// also shown when the rules end a campaign.
void ToggleCampaign();
void LockCampaignMenus();
