// The two tile animations of an Animated set, driven by timer 1: the looping
// selection frames of a marked group and the disappear frames of a clicked one.
#pragma once

// Starts timer 1 (period AnimIntrvl) and sets AnimTimerOn.
void StartAnimTimer();
// Kills timer 1 and clears AnimTimerOn, only when it runs.
void StopAnimTimer();
// Draws the marked group in its next selection frame; while busy (the board
// being changed or painted) only the frame advances.
void SelectionStep(bool busy);
// Draws the clicked group in its next disappear frame; 1 to go on, 2 when
// the frames are exhausted.
int DisappearStep();

// Timer period in milliseconds (at least 5).
extern int AnimIntrvl;

