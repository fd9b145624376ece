// What the rules ask outside engine/: only what they cannot know, the
// player's answers and the files. Everything the player sees or hears of a
// rule is returned as Happenings (engine/happenings.h) and shown by
// window/presenter.cpp. The engine's own files include only engine/ headers
// and the standard library; the owners named below define these names and
// include this header, so a changed signature breaks the build of its owner.
//
// A question may come in the middle of a rule. What the rule has done up to
// there travels with the question as shownFirst: the owner shows it (and
// empties it) before anything of the question appears, so the player meets
// everything in the order the rule made it.
//
// The quiet stand-in in tests/support/ defines every name here, so that the
// rule tests and the benchmarks link the engine alone.
#pragma once

#include <cstdint>
#include <string>

#include "engine/happenings.h"

// ---------------------------------------------------------------------------
// The player's answers (window/presenter.cpp)

enum class GameMessage {
    SheetNotCleared,   // a campaign stage ended with too many tiles left
    StageCleared,      // filled with the stage just cleared and the stage count
    SameSheetAgain,    // the question after a finished sheet
    SavedGameRefused,  // the opened saved game, read again, is no saved game
};
// Shows shownFirst, then the message modally with its sound; returns once it
// is answered: true when the player chose Yes (only the question has Yes).
bool AskPlayer(GameMessage message, Happenings& shownFirst, int stage = 0, int stages = 0);

// Ranks a finished sheet of normal play (its final score and rest) in the
// record tables of its Matrix; a record asks the player's name and shows the
// record dialog. shownFirst is shown before anything of the records.
void RankSheetRecords(double score, int32_t rest, Happenings& shownFirst);
// Ranks a finished campaign's averages in the campaign tables and writes
// them at once.
void RankCampaignRecords(double averageScore, double averageRest, Happenings& shownFirst);

// ---------------------------------------------------------------------------
// The files (files/saved_game.cpp)

enum class LoadedSheetRead { Read, Unreadable, Refused };
// Fills the sheet (cells, geometry, counters, score) from the game opened
// last (LoadedGamePath), as the player opened it; called while
// HasLoadedGame is set. Unreadable changes nothing; Refused means the file
// is no saved game any more.
LoadedSheetRead ReadLoadedSheet();

// ---------------------------------------------------------------------------
// The player's language (window/move_dialog_window.cpp)

// The format string of a line the rules make from figures (the move
// dialog's), as the player's language has it: its translation, or the
// format itself.
std::string ShownFormat(const char* format);
