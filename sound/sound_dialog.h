// The sound selection dialog and the folder dialog it opens.
#pragma once

#include <string>

#include "platform/platform.h"

// The open sound selection dialog, 0 when none is.
extern DialogId SoundDialog;
// The folder the folder dialog handed back (ends with "/").
extern std::string ChosenFolder;

void OpenSoundDialog();
bool IsSoundDialogVisible();
