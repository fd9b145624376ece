// The move history dialog: jump to any stored move in one step.
#pragma once

void OpenMoveDialog();
void CloseMoveDialog();
