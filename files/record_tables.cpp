// Record tables are not kept yet: a finished sheet is not ranked, and
// nothing is written at exit.
#include "files/record_tables.h"

void LoadRecordTables() {}
void CheckRecords() {}
void CheckCampaignRecords() {}
void SaveRecordTables() {}
