/*
 * Turns logged surface copies back into board cells, undoing the board's offset and the cell size.
 */
#include "tests/support/sheet_fixtures.h"

#include "engine/game_state.h"
#include "engine/board_geometry.h"
#include "window/board_view.h"
#include "window/tile_bitmap.h"

std::set<Cell> DrawnCells(const std::vector<SurfaceCopyRecord>& log)
{
    std::set<Cell> cells;
    const int size = Game.CellSize;
    for (const SurfaceCopyRecord& copy : log) {
        if (copy.Source != TileBitmap || copy.DestinationX < BoardLeft || copy.DestinationY < TopOffset())
            continue;
        // With 32-pixel cells, a copy 70 right of BoardLeft is column 2; repeated copies collapse
        // in the set.
        cells.insert({(copy.DestinationX - BoardLeft) / size, (copy.DestinationY - TopOffset()) / size});
    }
    return cells;
}
