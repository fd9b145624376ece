// The custom sheet size dialog, the kind count and the About box.
#pragma once

void OpenSheetSizeDialog();
// 1 when CellNo changed.
int SetKindCount(int kinds);
void ShowAboutDialog();
