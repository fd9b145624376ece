// The menu ticks show the options record (engine/options.h), and nothing
// else: a command that changes an option changes the record, then calls
// ShowOptionTicks.
#pragma once

#include "engine/options.h"

// Sets every option's tick from Options, ticked and unticked alike, so that
// the menu shows exactly the record whatever it showed before.
void ShowOptionTicks();
