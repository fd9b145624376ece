// The ten-place record tables of high scores and lowest rests.
#pragma once

void LoadRecordTables();
void CheckRecords();
void CheckCampaignRecords();
void SaveRecordTables();
