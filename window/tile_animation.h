// The two tile animations of an Animated set, driven by timer 1: the looping
// selection frames of a marked group and the disappear frames of a clicked one.
#pragma once

// Timer period in milliseconds (at least 5).
extern int AnimIntrvl;

void SelectionStep();
// 1 to go on, 2 when the frames are exhausted.
int DisappearStep();

void StartAnimTimer();
// Kills timer 1 and clears AnimTimerOn, only when it runs.
void StopAnimTimer();
