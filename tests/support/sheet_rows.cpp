/*
 * Writes a sheet drawn as text straight into the global Game and reads the cells back in the same
 * notation, so a test can compare positions as rows.
 */
#include "tests/support/sheet_rows.h"

#include <cstring>

#include "engine/game_state.h"

void SetSheet(uint8_t tileSet, const std::vector<std::string>& rows)
{
    std::memset(Game.Cells, 0, sizeof Game.Cells);
    for (int32_t& counter : Game.Counts)
        counter = 0;
    Game.TileSetType = tileSet;
    Game.CellNo = tileSet == MichiTiles ? 15 : 5;
    Game.SheetSizeY = static_cast<int>(rows.size());
    // The first row sets the width: there must be at least one row, and none may be shorter than
    // the first.
    Game.SheetSizeX = static_cast<int>(rows[0].size());
    for (int y = 0; y < Game.SheetSizeY; ++y)
        for (int x = 0; x < Game.SheetSizeX; ++x) {
            const char c = rows[y][x];
            const uint8_t v = c == '.' ? 0 : uint8_t(std::stoi(std::string(1, c), nullptr, 16));
            Game.Cells[x][y] = v;
            // Rows "12" and "1." give Counts[1] = 2 and Counts[2] = 1; with MichiTiles every
            // filled cell goes to Counts[1], here 3.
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

std::vector<std::string> SheetAsRows()
{
    static const char Digits[] = "0123456789ABCDEF";
    std::vector<std::string> rows;
    for (int y = 0; y < Game.SheetSizeY; ++y) {
        std::string row;
        for (int x = 0; x < Game.SheetSizeX; ++x) {
            const uint8_t v = Game.Cells[x][y] & KindMask;
            row += v == 0 ? '.' : Digits[v];
        }
        rows.push_back(row);
    }
    return rows;
}
