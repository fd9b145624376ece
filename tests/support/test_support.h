// Helpers shared by the tests: a fresh program folder, the program started in
// it, and pointer input at cell positions.
#pragma once

#include <string>

// Makes an empty temporary folder, makes it the current directory and returns
// its path (without a trailing "/").
std::string MakeProgramFolder();

// Starts the real program (main window offscreen) in a fresh folder, as a
// first start without a settings file. Only once per test program.
void StartProgramForTest();

// Client position of the centre of cell (column, row).
int CellCentreX(int column);
int CellCentreY(int row);
void MoveToCell(int column, int row, unsigned keys = 0);
void ClickCell(int column, int row);
void RightClickCell(int column, int row);
