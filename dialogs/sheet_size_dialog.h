// The custom sheet size dialog and the kind count.
#pragma once

#include "platform/platform.h"

// The custom sheet size dialog while it is open, else 0.
extern DialogId SheetSizeDialog;

void OpenSheetSizeDialog();
// Closes it without applying anything (nothing when it is not open).
void CloseSheetSizeDialog();
// Limits the count to MaxKinds and moves the Number tick; 1 when CellNo
// changed.
int SetKindCount(int kinds);
