// The custom sheet size dialog, the kind count and the About box do not exist
// yet.
#include "dialogs/sheet_size_dialog.h"

void OpenSheetSizeDialog() {}
int SetKindCount(int) { return 0; }
void ShowAboutDialog() {}
