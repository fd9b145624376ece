// What dialogs/ expects of the window, which defines these names and
// includes this header: showing what a rule the dialog started did, and the
// board redrawn to a size the dialog chose. What dialogs/ shares with sound/
// is in sound/sound_outward.h.
#pragma once

#include "engine/happenings.h"
#include "sound/sound_outward.h"

// Shows every happening in order and empties the list (window/presenter.cpp).
void ShowHappenings(Happenings& happened);
void ShowHappenings(Happenings&& happened);
// Fits the window to a sheet size; 1 when it changed (window/board_view.cpp).
int SetSheetSize(int columns, int rows);
// Redraws the whole board (window/board_view.cpp).
void RedrawBoard();
// The client y of the board's first row (window/board_view.cpp).
int TopOffset();
// Draws the icon row above the score bar (window/toolbar_score_bar.cpp).
void DrawScoreIcons(int topOffset);
