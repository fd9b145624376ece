// The sheet as a replay of the move history leaves it, kept after every
// CheckpointInterval moves, so that Undo and the move dialog's jumps replay
// at most that many moves on move 10 as on move 6,000.
//
// A checkpoint is a pure result of the sheet its replay started from and of
// the stored moves up to it: the checkpoints belong to one start sheet (the
// cells, counters and score GenerateSheet left, with the sheet's size and
// tile set) and each to the history entries it replayed. A sheet that
// differs from that start sheet gives them all up; a history entry that
// differs from the one replayed gives up every checkpoint past it. Both are
// compared, not trusted, so nothing that writes the sheet or the history
// elsewhere can make a checkpoint stand for another game.
#pragma once

#include <cstdint>

constexpr int32_t CheckpointInterval = 64;

// Called by GenerateSheet once the sheet of a start is in Game.
void NoteSheetGenerated();

// Undo's replay: Game holds the sheet GenerateSheet has just made; the moves
// 1..moves of the history are made silently, a stored move that names no
// group of two left unmade, from the latest checkpoint at or before them.
void ReplayHistory(int32_t moves);

// The move dialog's jump forward: the stored moves from MovePos + 1 to
// target are made silently, MovePos advancing with each, stopping at the
// first that is not of this sheet. The state reached is used as a start only
// when it is the replay's own state at MovePos.
void ReplayForward(int32_t target);

// After a move made by a click or by Redo (MovePos counts it already):
// every CheckpointInterval moves the state is kept, once a replay from the
// checkpoint before it has shown it to be the replay's own.
void NoteMoveMade();

// Off: every replay starts at the sheet's start and nothing is kept, as if
// there were no checkpoints (the tests compare both). On at program start.
void UseCheckpoints(bool on);

// Forgets every checkpoint and the start sheet (ResetGameState).
void DropCheckpoints();
