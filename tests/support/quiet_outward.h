// The quiet stand-in of engine/outward.h: every name the rules ask outside
// engine/, answered without a window or files, so that the rule tests and
// the benchmarks link the engine alone. It keeps, while asked to, a log of the questions in the order the rules asked them.
#pragma once

#include <string>
#include <vector>

// Forgets the options, the queued answers and the logs.
void ResetQuietOutward();

// Records each outward call by its name ("AskPlayer(SameSheetAgain)",
// "RankSheetRecords(12,3)"...) while enabled, with the happenings it was
// handed to show first ("after 5").
void EnableOutwardLog(bool enabled);
std::vector<std::string> TakeOutwardLog();

// While set, ReadLoadedSheet answers that the opened saved game's file is
// refused (as one changed or damaged since it was opened); otherwise that
// it cannot be read.
void RefuseLoadedSheet(bool refused);
