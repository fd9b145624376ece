// The generator and the filling of a sheet by the rules alone.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/sheet_generator.h"
#include "tests/engine/rule_fixture.h"

namespace {

class RuleGenerator : public RuleTest {};

TEST_F(RuleGenerator, TheGeneratorStepsBitForBit)
{
    SeedGenerator(1);
    // state = state * 214013 + 2531011, the draw its bits 16 to 30.
    uint32_t state = 1;
    for (int i = 0; i < 1000; ++i) {
        state = state * 214013u + 2531011u;
        ASSERT_EQ(NextRandom(), int32_t((state >> 16) & 0x7FFF)) << "draw " << i;
    }
    // The high half of the seed counts the draws thrown away first.
    SeedGenerator(3 * 65536 + 5);
    state = 5;
    for (int i = 0; i < 4; ++i)
        state = state * 214013u + 2531011u;
    EXPECT_EQ(NextRandom(), int32_t((state >> 16) & 0x7FFF));
}

TEST_F(RuleGenerator, ASheetIsAFunctionOfItsSeedAndGeometry)
{
    for (uint8_t tileSet : {uint8_t(PlainTiles), uint8_t(MichiTiles)}) {
        SCOPED_TRACE(int(tileSet));
        Game.TileSetType = tileSet;
        Game.CellNo = tileSet == MichiTiles ? 15 : 4;
        Game.SheetSizeX = 12;
        Game.SheetSizeY = 9;
        Game.Tane = -123456;
        GenerateSheet(1);
        const std::vector<std::string> first = SheetAsRows();
        int tiles = 0;
        for (const std::string& row : first)
            for (char c : row)
                tiles += c != '.';
        EXPECT_EQ(tiles, 12 * 9);
        EXPECT_EQ(Rest(), 12 * 9);
        // Whatever ran in between, the same seed builds the same sheet.
        NextRandom();
        GenerateSheet(1);
        EXPECT_EQ(SheetAsRows(), first);
        Game.CampaignTane = 1;
        GenerateSheet(1);
        EXPECT_NE(SheetAsRows(), first);
        Game.CampaignTane = 0;
    }
}

TEST_F(RuleGenerator, ANewGameDrawsANewNumberOrTakesTheNextStage)
{
    Game.TileSetType = PlainTiles;
    Game.CellNo = 3;
    Game.SheetSizeX = 4;
    Game.SheetSizeY = 4;
    SeedGenerator(77);
    GenerateSheet(0);
    const int32_t tane = Game.Tane;
    EXPECT_NE(tane, 0);
    GenerateSheet(0);
    EXPECT_NE(Game.Tane, tane);
    // In a campaign the next stage is the next number.
    const int32_t stage = Game.Tane;
    TickCampaign(true);
    GenerateSheet(0);
    EXPECT_EQ(Game.Tane, stage + 1);
}

TEST_F(RuleGenerator, GeometryFromOutsideIsBroughtIntoRange)
{
    Game.TileSetType = MichiTiles;
    Game.CellNo = 1;
    Game.SheetSizeX = 1000;
    Game.SheetSizeY = -4;
    Game.Tane = 5;
    GenerateSheet(1);
    EXPECT_EQ(Game.SheetSizeX, MaxSheetColumns);
    EXPECT_EQ(Game.SheetSizeY, 1);
    EXPECT_EQ(Game.CellNo, 2);
}

}  // namespace
