// Everything the rules call outside engine/. The engine's own files include
// only engine/ headers and the standard library; the rooms that own these
// names (window/, files/, dialogs/, sound/, and the desktop behind
// platform/platform.h) define them and include this header, so a changed
// signature breaks the build of its owner. The calls are direct calls: the
// rules make them in the order the game has always made them, and nothing the
// rules decide depends on what they return, except where a line says so.
//
// The quiet stand-in in tests/support/ defines every name here, so that the
// rule tests and the benchmarks link the engine alone.
#pragma once

#include <cstdint>
#include <string>

#include "engine/game_state.h"

// ---------------------------------------------------------------------------
// Drawing the sheet (window/board_view.cpp)

// The client y of the board's first row: the toolbar's height + 2 while Tool
// Bar is ticked, else 0. The rules pass it back to the drawing calls.
int TopOffset();
// Draws cell (column, row) as its value shows now (marked, empty or a tile).
void DrawCell(int column, int row, int topOffset);
// Draws every cell of the sheet.
void DrawAllCells(int topOffset);
// Draws the cells of columns firstColumn..lastColumn that differ from the
// snapshot taken before the change; nothing else is touched.
void RedrawChangedCells(const SheetSnapshot& snapshot, int firstColumn, int lastColumn);

// ---------------------------------------------------------------------------
// The bars (window/toolbar_score_bar.cpp)

// Greys or enables the toolbar's Redo button.
void SetRedoButton(bool enabled);
// Writes the kind counters, the group size and the score (less the rest
// under Score Option) into the score bar.
void UpdateScoreTexts();
// Draws the icon row above the score bar (kinds, hand, SCORE) while Score
// Bar is ticked.
void DrawScoreIcons(int topOffset);
// Shows MovePos in the toolbar's move counter.
void UpdateMoveCounter();
// Shows the group size under the pointer in part 5 of the score bar.
void ShowGroupSizePart(int groupSize);
// The bars' auto-show at the start of a pointer movement (board-relative x,
// y and the key flags); true when it has just shown a hidden bar, and the
// movement then ends there.
bool BarAutoShow(int x, int y, unsigned keys);

// ---------------------------------------------------------------------------
// The animation timer (window/tile_animation.cpp)

// Starts timer 1 (period AnimIntrvl) and sets AnimTimerOn.
void StartAnimTimer();
// Kills timer 1 and clears AnimTimerOn, only when it runs.
void StopAnimTimer();
// Draws the marked group in its next selection frame.
void SelectionStep();
// Draws the clicked group in its next disappear frame; 1 to go on, 2 when
// the frames are exhausted.
int DisappearStep();

// ---------------------------------------------------------------------------
// Records and saved games (files/)

// Loads the record tables of the current Matrix (or of campaigns) into the
// record dialog of the current mode, unless it already holds them.
void LoadRecordTables();
// Ranks a finished sheet of normal play; a record asks the name and shows
// the record dialog.
void CheckRecords();
// Ranks the averages of a finished campaign and leaves campaign mode.
void CheckCampaignRecords();
// Hides both record dialogs (any pointer movement over the board).
void HideRecordDialogs();
// Fills the sheet (cells, geometry, score) from LoadedGamePath; called
// while HasLoadedGame is set.
void LoadGame();

// ---------------------------------------------------------------------------
// Options and dialogs (window/shell.cpp, window/move_dialog_window.cpp,
// dialogs/)

// The options are the ticks of their menu items.
bool IsCampaignMode();
bool IsScoreOptionOn();
// Leaves a running campaign, or opens the campaign setup when none runs.
void ToggleCampaign();
// Puts a new game number at the head of the recent numbers.
void AddRecentNumber(const std::string& number);

// The move history dialog's window (window/move_dialog_window.cpp): dialog
// 153, small and without a title bar, at the top-left of the board. What the
// player does in it comes back through MoveDialogInit, MoveDialogScroll,
// MoveDialogOk and CloseMoveDialog (engine/move_dialog.h).
// Makes and shows the window, unless it is open already; MoveDialogInit is
// called before it shows.
void OpenMoveDialogWindow();
// Destroys the window if it is open.
void CloseMoveDialogWindow();
// The bar runs over 0..last and stands at position.
void SetMoveDialogBar(int32_t last, int32_t position);
int32_t MoveDialogBarPosition();
void SetMoveDialogText(const std::string& text);

// ---------------------------------------------------------------------------
// Sound (sound/sound_events.cpp)

enum class SoundEvent { Start, Click, HighScore, Score, CampaignClear, Message, Select, Disappear };
// Plays the event's sound, asynchronously; silent when Sound is not ticked
// or the event has no file.
void PlaySoundFile(SoundEvent event);

// ---------------------------------------------------------------------------
// Messages to the player (window/game_messages.cpp)

// The notices and the question of the rules; their texts stand in the
// string table of resources/.
enum class GameMessage {
    SheetNotCleared,  // a campaign stage ended with too many tiles left
    StageCleared,     // filled with the stage just cleared and the stage count
    SameSheetAgain,   // the question after a finished sheet
};
// Shows the message modally, captioned "Kaitel32", and returns once it is
// answered: true when the player chose Yes (only the question has Yes).
bool ShowGameMessage(GameMessage message, int stage = 0, int stages = 0);

// ---------------------------------------------------------------------------
// Platform services the rules use (platform/platform.h)

// Sets the main window's caption (UTF-8).
void SetMainCaption(const std::string& caption);
