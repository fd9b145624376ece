// The sound selection dialog does not exist yet.
#include "sound/sound_dialog.h"

void OpenSoundDialog() {}
bool IsSoundDialogVisible() { return false; }
