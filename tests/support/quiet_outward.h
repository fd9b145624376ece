// The quiet stand-in of engine/outward.h: every name the rules call outside
// engine/, defined without a window, files or sound, so that the rule tests
// and the benchmarks link the engine alone. It keeps the little state the
// rules read back (the animation timer flag, the option ticks) and, while
// asked to, a log of the calls in the order the rules made them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Forgets the ticks, the queued answers and the logs.
void ResetQuietOutward();

// Records each outward call by its name ("PlaySoundFile(Click)",
// "SetRedoButton(false)", "RedrawChangedCells(0..3)"...) while enabled.
void EnableOutwardLog(bool enabled);
std::vector<std::string> TakeOutwardLog();

// The move history dialog's window as the stand-in holds it: whether it is
// open, the last move of its bar, and its text line.
bool IsMoveDialogShown();
int32_t MoveBarLastMove();
const std::string& MoveDialogLine();

// The last number given to AddRecentNumber, and how many were given.
const std::string& LastRecentNumber();
int RecentNumberCount();
