#include "engine/game_state.h"

GameState Game;

void ResetGameState()
{
    static const GameState AtStart{};
    Game = AtStart;
}
