// Tile images: reading BMP files and the built-in image, telling the tile set
// from the image size, scaling everything once into the TileBitmap, the
// 256-colour palette and changing the cell size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

// A device-independent bitmap as one block: the 40-byte information header,
// the colour table (or three bit-field masks), then the pixel rows.
struct Dib {
    std::vector<uint8_t> Block;
};

// Fields of the 40-byte information header, read from a block.
struct DibHeader {
    uint32_t HeaderSize;
    int32_t Width;
    int32_t Height;
    uint16_t Planes;
    uint16_t BitCount;
    uint32_t Compression;
    uint32_t SizeImage;
    int32_t XPelsPerMeter;
    int32_t YPelsPerMeter;
    uint32_t ClrUsed;
    uint32_t ClrImportant;
};
DibHeader ReadHeaderFields(const Dib& dib);
// Entries of the colour table (N of the block).
uint32_t ColourTableEntries(const DibHeader& header);
// Offset of the first pixel byte inside the block.
size_t PixelOffset(const Dib& dib);

// The loaded tile image; empty before the first load.
extern Dib TileDib;
// The player's tile image, or empty for the built-in one.
extern std::string BitmapPath;
extern int AnimFrameCount;
// Most frames an Animated image may have; also fixes the TileBitmap's width.
extern int AnimMaxNo;
extern SurfaceId TileBitmap;

// 256-entry logical palette, present while the TileDib has exactly 256
// colour-table entries. On a true-colour display it changes nothing shown.
struct PaletteEntry {
    uint8_t Red, Green, Blue, Flags;
};
extern bool HasTilePalette;
extern PaletteEntry TilePalette[256];

// The kinds of image layout.
enum TileLayout { NoLayout = 0, PlainLayout = 1, MichiLayout = 2, AnimatedLayout = 3, Animated32Layout = 4 };

// Loads a BMP file; false when it cannot be read, also when its pixels are
// missing or cut short.
bool LoadDibFile(const std::string& path, Dib& dib);
// Takes a bitmap resource of the program; false when there is none.
bool LoadDibResource(int number, Dib& dib);
TileLayout DetectTileSetType(const Dib& dib);
// path empty: the built-in image. Always leaves a TileDib loaded.
bool LoadTileBitmap(const std::string& path);
void BuildTilePalette();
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
