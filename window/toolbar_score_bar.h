// The toolbar with its buttons and move counter, and the score bar with its
// seven parts and the icon row above it.
#pragma once

#include <string>

extern int PartEdges[7];

void CreateToolbarWindow();
void CreateScoreBarWindow();
void UpdateMoveCounter();
void UpdateScoreTexts();
void DrawScoreIcons(int topOffset);
void SetRedoButton(bool enabled);
void SetNewButton(bool enabled);
void RefreshAutoToolbar();
// Lays out the parts of the score bar from the window width.
void LayOutScoreBarParts(int windowWidth);
// Shows the group size under the pointer in part 5.
void ShowGroupSizePart(int groupSize);
// The first part of the pointer-movement handler; true when it has just
// shown a hidden bar and the movement ends there.
bool BarAutoShow(int x, int y, unsigned keys);
