// Tile images: the built-in image, telling the tile set from the image size,
// scaling everything once into the TileBitmap and changing the cell size.
// The files themselves are read by platform/tile_file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/tile_file.h"

// The loaded tile image; empty before the first load.
extern Dib TileDib;
// The player's tile image, or empty for the built-in one.
extern std::string BitmapPath;
extern int AnimFrameCount;
// Most frames an Animated image may have; also fixes the TileBitmap's width.
extern int AnimMaxNo;
extern SurfaceId TileBitmap;

// The kinds of image layout.
enum TileLayout { NoLayout = 0, PlainLayout = 1, MichiLayout = 2, AnimatedLayout = 3, Animated32Layout = 4 };

// Takes a bitmap resource of the program; false when there is none.
bool LoadDibResource(int number, Dib& dib);
TileLayout DetectTileSetType(const Dib& dib);
// path empty: the built-in image. Always leaves a TileDib loaded.
bool LoadTileBitmap(const std::string& path);
void ScaleTiles();
void DrawKindIcons();
// Takes its file name from the FileDialogRecord's file name.
void ApplyTileBitmap();
// What a newly chosen tile set asks of the game in play: only a new look
// (Plain and Animated share their rules), or a new game (the first tile set,
// or a change to or from path tiles).
enum class TileChange { SameRules, NewGame };
// The first half of ApplyTileBitmap: the tiles loaded, the menus made to
// fit; nothing is drawn and no game starts.
TileChange LoadChosenTiles();
// 1 if the cell size changed; the caller then starts a new game.
int SetCellSize(int size);
// Creates the TileBitmap (AnimMaxNo x 32 by 552) and fills it with the face
// colour; false when it cannot be made.
bool CreateTileBitmap();
