// The move history dialog does not exist yet.
#include "engine/move_dialog.h"

void OpenMoveDialog() {}
void CloseMoveDialog() {}
