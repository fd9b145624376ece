// Campaign setup and leaving a campaign.
#pragma once

void ToggleCampaign();
void LockCampaignMenus();
