// Sheets strung into games: new and again starts, undo by regeneration and
// replay, redo, the end of a sheet in normal and campaign play, and the offer
// to play a finished sheet again.
#pragma once

#include <cstdint>

#include "engine/happenings.h"

// again 0: a new game (a new number, or the next campaign stage); nonzero:
// the same game again (the opened saved game again, while one is open).
Happenings StartGame(int again);
void StartGame(int again, Happenings& happened);
// Again: the same sheet, its moves kept for Redo; an opened saved game is
// read again in the cell size and tile set now in use.
Happenings StartAgain();
// The game of a number the player chose: its sheet from the number alone,
// not from a game opened earlier, with nothing of the old sheet to redo.
Happenings StartNumberedGame(int32_t tane);
// A saved game the player chose could not be opened after all: a new game,
// numbered as if the sheet in play had just been built again.
Happenings StartGameInsteadOfOpened();
Happenings UndoMove();
Happenings RedoMove();
// Called by BoardClick once the sheet has no pair left.
Happenings EndOfSheet();
void EndOfSheet(Happenings& happened);
// Called by BoardMouseMove while GameOver is set.
Happenings RetryPrompt();
void RetryPrompt(Happenings& happened);
// The score a finished sheet counts with: under Score Option less one point
// for every tile still on it. The score bar shows the score this way too.
double FinalScore(double score);
