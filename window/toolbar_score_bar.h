// The toolbar with its buttons and move counter, and the score bar with its
// seven parts and the icon row above it.
#pragma once

#include <string>

#include "engine/outward.h"

// UpdateMoveCounter, UpdateScoreTexts, DrawScoreIcons, SetRedoButton,
// ShowGroupSizePart and BarAutoShow, which the rules call, are declared in
// engine/outward.h.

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
