// Campaign setup does not exist yet, so a campaign cannot be started from the
// menu and leaving one changes nothing.
#include "dialogs/campaign_dialog.h"

void ToggleCampaign() {}
void LockCampaignMenus() {}
