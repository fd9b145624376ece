// The one record of the whole game: the sheet, the group under the pointer,
// the counters, the score, the moves, the game number, the campaign figures
// and the flags through which the engine, the animation and the window meet.
#pragma once

#include <cstdint>
#include <string>

// Largest sheet: 200 columns by 160 rows (800 x 640 pixels at cell size 4).
constexpr int MaxSheetColumns = 200;
constexpr int MaxSheetRows = 160;

// A cell byte: low nibble the kind (Plain, Animated) or the connection mask
// (Michi: 1 up, 2 down, 4 right, 8 left), 0 for an empty cell, plus MarkFlag.
constexpr uint8_t MarkFlag = 0x20;
constexpr uint8_t KindMask = 0x0F;
constexpr uint8_t MaskUp = 1;
constexpr uint8_t MaskDown = 2;
constexpr uint8_t MaskRight = 4;
constexpr uint8_t MaskLeft = 8;

enum TileSetKind : uint8_t {
    NoTileSet = 0,
    PlainTiles = 1,
    MichiTiles = 2,
    AnimatedTiles = 3,
};

// Every move of the largest sheet can be recorded: 32000 tiles come off in at
// most 16000 moves of two. Entry 0 is unused; move m is entry m.
constexpr int MoveHistoryCapacity = 16000;

struct MoveEntry {
    uint8_t Column;
    uint8_t Row;
};

struct CellBox {
    int32_t MinX, MinY, MaxX, MaxY;
};

struct CellPosition {
    int32_t Column, Row;
};

// A copy of the sheet taken before a change, to redraw only what changed.
using SheetSnapshot = uint8_t[MaxSheetColumns][MaxSheetRows];

struct GameState {
    // The sheet, stored column by column so that a column is one block.
    uint8_t Cells[MaxSheetColumns][MaxSheetRows];
    int32_t SheetSizeX;
    int32_t SheetSizeY;
    int32_t CellSize;
    int8_t CellNo;
    int8_t MaxKinds;
    uint8_t TileSetType;

    // The group under the pointer.
    CellBox MarkBox;
    int32_t CurrentKind;

    // Counts[0] is GroupSize, Counts[1..5] the KindCount of each kind (on a
    // Michi sheet Counts[1] holds every tile). Clearing all six for a new
    // sheet clears the group size with them.
    int32_t Counts[6];

    double Score;
    double ScoreSum;
    int32_t RestSum;

    MoveEntry MoveHistory[MoveHistoryCapacity + 1];
    int32_t MovePos;
    int32_t MoveCount;

    int32_t Tane;
    int32_t CampaignTane;
    int32_t CampaignRest;
    int32_t CampaignStage;

    // Coordination between engine, animation and window.
    bool HasLoadedGame;
    std::string LoadedGamePath;
    int32_t ReplayFlag;
    int32_t RedoFlag;
    int32_t GameOver;
    int32_t AnimState;
    int32_t AnimTimerOn;
    int32_t Busy;
    CellPosition PendingCell;
    int32_t AnimFrame;
};

extern GameState Game;

inline int32_t& GroupSize() { return Game.Counts[0]; }
inline int32_t& KindCount(int kind) { return Game.Counts[kind]; }
inline int32_t Rest()
{
    return Game.Counts[1] + Game.Counts[2] + Game.Counts[3] + Game.Counts[4] + Game.Counts[5];
}

inline uint8_t& CellAt(int column, int row) { return Game.Cells[column][row]; }
inline bool IsMarked(uint8_t cell) { return cell >= MarkFlag; }
inline bool UsesKindRules() { return Game.TileSetType == PlainTiles || Game.TileSetType == AnimatedTiles; }

// Animation states: no disappear animation, a clicked group disappearing,
// the animation over and the removal under way.
constexpr int32_t AnimIdle = 0;
constexpr int32_t AnimDisappearing = 1;
constexpr int32_t AnimRemoving = 2;

// Brings every field back to its state at program start (all zero or empty).
void ResetGameState();
