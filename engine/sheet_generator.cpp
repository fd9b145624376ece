#include "engine/sheet_generator.h"

#include <ctime>

#include "engine/game_state.h"
#include "engine/game_flow.h"
#include "engine/options.h"
#include "engine/outward.h"

uint32_t GeneratorState = 1;

void SeedFromClock()
{
    GeneratorState = static_cast<uint32_t>(std::time(nullptr));
}

int32_t NextRandom()
{
    GeneratorState = GeneratorState * 214013u + 2531011u;
    return static_cast<int32_t>((GeneratorState >> 16) & 0x7FFF);
}

int32_t RandomBelow(int32_t n)
{
    // r * n / 32768 truncated; n is at most 15, so the product fits easily.
    return (NextRandom() * n) >> 15;
}

void SeedGenerator(int32_t seed)
{
    GeneratorState = static_cast<uint32_t>(seed) & 0xFFFF;
    int32_t quotient = seed / 65536;
    uint32_t discarded = static_cast<uint32_t>(quotient) & 0xFFFF;
    for (uint32_t i = 0; i < discarded; ++i)
        NextRandom();
}

namespace {

// Adds in 32-bit two's complement, as the game numbers wrap around.
int32_t WrappingAdd(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

// The settings file and saved games hand over the sheet geometry unchecked.
// Whatever they held, the sheet must stay inside the cell array, the kind
// counters must stay inside Counts, and every Michi cell must have at least
// one mask that is not re-drawn (with a single kind the top row would draw
// mask 1 for ever).
void BringSheetIntoRange()
{
    if (Game.SheetSizeX < 1)
        Game.SheetSizeX = 1;
    if (Game.SheetSizeX > MaxSheetColumns)
        Game.SheetSizeX = MaxSheetColumns;
    if (Game.SheetSizeY < 1)
        Game.SheetSizeY = 1;
    if (Game.SheetSizeY > MaxSheetRows)
        Game.SheetSizeY = MaxSheetRows;
    int lowest = Game.TileSetType == MichiTiles ? 2 : 1;
    int highest = Game.TileSetType == MichiTiles ? 15 : 5;
    if (Game.CellNo < lowest)
        Game.CellNo = static_cast<int8_t>(lowest);
    if (Game.CellNo > highest)
        Game.CellNo = static_cast<int8_t>(highest);
}

// Masks that would point only out of the sheet are drawn again. The
// bottom-left corner is the odd one out: it refuses right and left rather
// than down and left, so masks 2 and 10 can stand there.
bool IsRedrawnMask(int x, int y, int width, int height, int mask)
{
    if (x == 0) {
        if (y == 0)
            return mask == 1 || mask == 8 || mask == 9;
        if (y == height - 1)
            return mask == 4 || mask == 8 || mask == 12;
        return mask == 8;
    }
    if (x == width - 1) {
        if (y == 0)
            return mask == 1 || mask == 4 || mask == 5;
        if (y == height - 1)
            return mask == 2 || mask == 4 || mask == 6;
        return mask == 4;
    }
    if (y == 0)
        return mask == 1;
    if (y == height - 1)
        return mask == 2;
    return false;
}

void FillSheet()
{
    for (int32_t& counter : Game.Counts)
        counter = 0;
    const int width = Game.SheetSizeX;
    const int height = Game.SheetSizeY;
    const int kinds = Game.CellNo;
    const bool michi = Game.TileSetType == MichiTiles;
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            int value = RandomBelow(kinds) + 1;
            if (michi) {
                while (IsRedrawnMask(x, y, width, height, value))
                    value = RandomBelow(kinds) + 1;
            } else {
                ++KindCount(value);
            }
            CellAt(x, y) = static_cast<uint8_t>(value);
        }
    }
    if (michi)
        KindCount(1) = width * height;
}

}  // namespace

Happenings GenerateSheet(int again)
{
    Happenings happened;
    GenerateSheet(again, happened);
    return happened;
}

void SeedSheetGenerator()
{
    SeedGenerator(WrappingAdd(Game.Tane, Game.CampaignTane));
}

void GenerateSheet(int again, Happenings& happened)
{
    happened.Add(HappeningKind::TimerStopped);
    Game.AnimState = AnimIdle;
    Game.Score = 0;

    if (!again) {
        Game.HasLoadedGame = false;
        Game.LoadedGamePath.clear();
        if (Options.Campaign) {
            Game.Tane = WrappingAdd(Game.Tane, 1);
        } else {
            int32_t high = NextRandom();
            int32_t low = NextRandom();
            Game.Tane = high * 32768 + low;
            if (RandomBelow(2) == 0)
                Game.Tane = -Game.Tane;
            happened.AddNumber(HappeningKind::NewGameNumber, Game.Tane);
        }
    }

    // Seeded in every case, also before a saved game is read, so that the
    // generator's state after a sheet depends only on its seed and geometry.
    SeedSheetGenerator();

    BringSheetIntoRange();
    if (Game.HasLoadedGame) {
        if (ReadLoadedSheet() == LoadedSheetRead::Refused) {
            // The file is no saved game any more: a new game instead.
            AskPlayer(GameMessage::SavedGameRefused, happened);
            StartGame(0, happened);
            return;
        }
        BringSheetIntoRange();
    } else {
        FillSheet();
    }
    happened.Add(HappeningKind::CaptionChanged);
}

std::string CaptionText()
{
    std::string caption = Game.TileSetType == MichiTiles ? "MichiGame " : "Irodama ";
    if (Options.Campaign)
        caption += "Campaign ";
    if (Game.HasLoadedGame) {
        const std::string& path = Game.LoadedGamePath;
        size_t slash = path.find_last_of('/');
        caption += slash == std::string::npos ? path : path.substr(slash + 1);
    } else {
        caption += '#';
        caption += std::to_string(Game.Tane);
    }
    return caption;
}
