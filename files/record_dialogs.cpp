// The record dialogs do not exist yet; hiding them and the High Score
// command do nothing.
#include "files/record_dialogs.h"

void CreateRecordDialogs() {}
void HideRecordDialogs() {}
void ShowRecords() {}
