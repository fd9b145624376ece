// Where things lie in the client area and in the TileBitmap: the one home
// of these figures for the board view, the animation, the bars, the tile
// images, the settings and the tests.
#pragma once

#include "engine/game_state.h"

// The board's origin: client x 2, and client y TopOffset (the toolbar's
// height + 2 while Tool Bar is ticked, else 0). Cell (c, r) covers the
// CellSize square at (BoardLeft + c * CellSize, TopOffset + r * CellSize).
constexpr int BoardLeft = 2;
constexpr int BoardTopGap = 2;

// The smallest cell size; the largest board is the largest sheet at it.
constexpr int SmallestCellSize = 4;
constexpr int MaxBoardWidth = MaxSheetColumns * SmallestCellSize;  // 800
constexpr int MaxBoardHeight = MaxSheetRows * SmallestCellSize;    // 640

// The band between the board's frame and the score bar that holds the
// icons of the kinds, the hand and SCORE.
constexpr int IconRowHeight = 24;

// The TileBitmap: AnimMaxNo x 32 wide (at least 8 and at most 32 frames),
// TileBitmapHeight high. The tiles take the rows above KindIconsTop; the
// score bar's kind icons lie side by side from (0, KindIconsTop), the hand
// and the SCORE label from (0, LabelIconsTop). Each icon is IconSize square
// (SCORE is two icons wide).
constexpr int TileBitmapCellSize = 32;
constexpr int KindIconsTop = 512;
constexpr int IconSize = 20;
constexpr int LabelIconsTop = KindIconsTop + IconSize;  // 532
constexpr int TileBitmapHeight = LabelIconsTop + IconSize;  // 552
