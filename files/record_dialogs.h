// The record dialogs of normal play and of campaigns.
#pragma once

void CreateRecordDialogs();
void HideRecordDialogs();
void ShowRecords();
