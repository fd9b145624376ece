#include "tests/support/sheet_fixtures.h"

#include <cstring>

#include "engine/game_state.h"
#include "window/board_view.h"
#include "window/tile_bitmap.h"

void SetSheet(uint8_t tileSet, const std::vector<std::string>& rows)
{
    std::memset(Game.Cells, 0, sizeof Game.Cells);
    for (int32_t& counter : Game.Counts)
        counter = 0;
    Game.TileSetType = tileSet;
    Game.CellNo = tileSet == MichiTiles ? 15 : 5;
    Game.SheetSizeY = static_cast<int>(rows.size());
    Game.SheetSizeX = static_cast<int>(rows[0].size());
    for (int y = 0; y < Game.SheetSizeY; ++y)
        for (int x = 0; x < Game.SheetSizeX; ++x) {
            const char c = rows[y][x];
            const uint8_t v = c == '.' ? 0 : uint8_t(std::stoi(std::string(1, c), nullptr, 16));
            Game.Cells[x][y] = v;
            if (v)
                ++Game.Counts[tileSet == MichiTiles ? 1 : v];
        }
    Game.MarkBox = {0, 0, 0, 0};
    Game.MovePos = 0;
    Game.MoveCount = 0;
    Game.GameOver = 0;
    Game.Score = 0;
    Game.AnimState = AnimIdle;
}

std::set<Cell> DrawnCells(const std::vector<SurfaceCopyRecord>& log)
{
    std::set<Cell> cells;
    const int size = Game.CellSize;
    for (const SurfaceCopyRecord& copy : log) {
        if (copy.Source != TileBitmap || copy.DestinationX < 2 || copy.DestinationY < TopOffset())
            continue;
        cells.insert({(copy.DestinationX - 2) / size, (copy.DestinationY - TopOffset()) / size});
    }
    return cells;
}
