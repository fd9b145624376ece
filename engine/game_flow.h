// Sheets strung into games: new and again starts, undo by regeneration and
// replay, redo, the end of a sheet in normal and campaign play, and the offer
// to play a finished sheet again.
#pragma once

void StartGame(int again);
void UndoMove();
void RedoMove();
// Called by BoardClick once the sheet has no pair left.
void EndOfSheet();
// Called by BoardMouseMove while GameOver is set.
void RetryPrompt();
