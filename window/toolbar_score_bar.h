// The toolbar with its buttons and move counter, and the score bar with its
// seven parts and the icon row above it.
#pragma once

#include <string>

// Greys or enables the toolbar's Redo button.
void SetRedoButton(bool enabled);
// Writes the kind counters, the group size and the score (its final score,
// FinalScore) into the score bar; without a score, Game's.
void UpdateScoreTexts();
void UpdateScoreTexts(double score);
// Draws the icon row above the score bar (kinds, hand, SCORE) while Score
// Bar is ticked.
void DrawScoreIcons(int topOffset);
// Shows MovePos in the toolbar's move counter.
void UpdateMoveCounter();
// Shows the group size under the pointer in part 5 of the score bar.
void ShowGroupSizePart(int groupSize);
// The bars' auto-show at the start of a pointer movement (board-relative x,
// y and the key flags); true when it has just shown a hidden bar, and the
// movement then ends there.
bool BarAutoShow(int x, int y, unsigned keys);

extern int PartEdges[7];

void CreateToolbarWindow();
void CreateScoreBarWindow();
void SetNewButton(bool enabled);
void RefreshAutoToolbar();
// The Bar Option rule: while both bars are on there is nothing to pop up,
// so the Bar Option submenu is greyed (and, with clearTicks, Auto and Shift
// are unticked); otherwise it is enabled and exactly one of Auto and Shift
// is ticked: Shift when shiftWanted, else Auto.
void ApplyBarOptionRule(bool shiftWanted, bool clearTicks);
// Lays out the parts of the score bar from the window width.
void LayOutScoreBarParts(int windowWidth);
