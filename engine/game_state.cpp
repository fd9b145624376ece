/*
 * Holds the shared game record and resets it.
 */
#include "engine/game_state.h"

#include "engine/checkpoints.h"

GameState Game;

void ResetGameState()
{
    static const GameState AtStart{};
    Game = AtStart;
    // Checkpoints live outside Game, so the assignment misses them.
    DropCheckpoints();
}
