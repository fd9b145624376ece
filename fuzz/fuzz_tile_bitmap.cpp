// The tile-bitmap loader on any file: an image it cannot use gives the
// built-in tiles, and a tile set is chosen only by the size of its image.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/game_state.h"
#include "fuzz/fuzz_support.h"
#include "tests/support/test_support.h"
#include "window/shell.h"
#include "window/tile_bitmap.h"

// The program starts once for the whole run. Each input then goes to the same file, which is read
// twice: LoadDibFile gives the test its own view of the image, and LoadTileBitmap has the program
// take it as its tiles. The tile set found in Game afterwards decides which image sizes are
// acceptable.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Both variables must be set before the program starts, because Qt and SDL read them while
    // initialising; no display or sound device is then needed.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    StartProgramForTest();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = FuzzFolder() + "tiles.bmp";
    WriteWholeFile(path, std::string(reinterpret_cast<const char*>(data), size));

    Dib dib;
    const bool readable = LoadDibFile(path, dib);
    FUZZ_CHECK(LoadTileBitmap(path));
    FUZZ_CHECK(!TileDib.Block.empty());
    const DibHeader header = ReadHeaderFields(TileDib);
    const int64_t width = header.Width;
    // A negative height marks rows stored top-down, so -64 counts as 64. Widening first keeps the
    // negation of the lowest 32-bit value from overflowing.
    const int64_t height = header.Height < 0 ? -int64_t(header.Height) : header.Height;
    switch (Game.TileSetType) {
    case PlainTiles:
        // The order matters: the layout of dib is asked for only when the file was readable.
        FUZZ_CHECK((width == 192 && height == 64) || !readable || DetectTileSetType(dib) == NoLayout);
        break;
    case MichiTiles:
        FUZZ_CHECK(readable && width == 256 && height == 128);
        break;
    case AnimatedTiles:
        FUZZ_CHECK(readable && ((width % 24 == 0 && height == 384) || (width % 32 == 0 && height == 352)));
        FUZZ_CHECK(AnimFrameCount >= 1 && AnimFrameCount <= AnimMaxNo);
        break;
    default:
        // A string literal is never null, so its negation always fails the check and puts the text
        // in the report.
        FUZZ_CHECK(!"a tile set of no known kind");
    }
    return 0;
}
