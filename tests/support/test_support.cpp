/*
 * Starts the program in a temporary folder and turns board cells into mouse input at their
 * centres. The positions come from Game.CellSize and the board's offsets at the time of the call.
 */
#include "tests/support/test_support.h"

#include <cstdlib>
#include <filesystem>

#include "engine/game_state.h"
#include "platform/platform.h"
#include "platform/test_hooks.h"
#include "engine/board_geometry.h"
#include "window/board_view.h"
#include "window/shell.h"

std::string MakeProgramFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "kaitel-test-XXXXXX").string();
    // mkdtemp overwrites the X's in place, so made points into pattern, which must outlive its
    // use.
    char* made = mkdtemp(pattern.data());
    std::filesystem::current_path(made);
    return made;
}

void StartProgramForTest()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    // The instance name and the current directory are set before StartProgram, so that it runs
    // with both in place.
    UseIsolatedInstanceName();
    MakeProgramFolder();
    StartProgram();
    ProcessPendingEvents();
}

int CellCentreX(int column)
{
    // With 32-pixel cells, column 2 gives BoardLeft + 64 + 16.
    return BoardLeft + column * Game.CellSize + Game.CellSize / 2;
}

int CellCentreY(int row)
{
    return TopOffset() + row * Game.CellSize + Game.CellSize / 2;
}

void MoveToCell(int column, int row, unsigned keys)
{
    SendMouseMove(CellCentreX(column), CellCentreY(row), keys);
    ProcessPendingEvents();
}

void ClickCell(int column, int row)
{
    // The move is handled completely before the press and release are sent.
    MoveToCell(column, row);
    SendMouseButton(CellCentreX(column), CellCentreY(row), false, true);
    SendMouseButton(CellCentreX(column), CellCentreY(row), false, false);
    ProcessPendingEvents();
}

void RightClickCell(int column, int row)
{
    SendMouseButton(CellCentreX(column), CellCentreY(row), true, true);
    SendMouseButton(CellCentreX(column), CellCentreY(row), true, false);
    ProcessPendingEvents();
}
