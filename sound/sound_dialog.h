// The sound selection dialog.
#pragma once

void OpenSoundDialog();
bool IsSoundDialogVisible();
