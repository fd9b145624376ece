// The About box: the program's name and version, closed only by OK.
#pragma once

// Runs the About box modally; its result is 1 once OK closed it.
int ShowAboutDialog();
