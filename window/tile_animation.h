// The two tile animations of an Animated set, driven by timer 1: the looping
// selection frames of a marked group and the disappear frames of a clicked one.
#pragma once

#include "engine/outward.h"

// StartAnimTimer, StopAnimTimer, SelectionStep and DisappearStep, which the
// rules call, are declared in engine/outward.h.

// Timer period in milliseconds (at least 5).
extern int AnimIntrvl;

