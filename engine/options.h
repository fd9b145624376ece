// The options: what the player chose in the Option, Size and Bar Option
// menus, and the switches of Sound, BGM and Campaign. This record is their
// one truth: the rules read Campaign and Score Option here, the window shows
// the whole record as menu ticks (ShowOptionTicks, window/option_ticks.cpp),
// and the settings file reads and writes it. A toggle changes the record
// first and then shows it.
#pragma once

struct OptionRecord {
    bool ToolBar = false;
    bool ScoreBar = false;
    bool ScoreOption = false;
    // The Bar Option: exactly one of Auto and Shift while a bar is off;
    // neither after the settings are read with both bars on (the submenu is
    // greyed then), until a command has both bars on or one off again.
    bool BarAuto = false;
    bool BarShift = false;
    bool Sound = false;
    bool Bgm = false;
    bool Campaign = false;
    // The ticked items of the Size menu: the command of the sheet preset in
    // use (0 when none counts as chosen, as after the settings are read),
    // the cell size (4, 8, 16 or 32) and the kind count (3 to 5); 0 ticks
    // none. The kind count keeps its tick while path tiles, which have no
    // kinds, are in play.
    int SheetSizeItem = 0;
    int CellSize = 0;
    int Kinds = 0;
};

// Nothing is ticked before the settings are read.
extern OptionRecord Options;

// The Bar Option rule: while both bars are on the Bar Option means nothing
// (BarOptionGreyed), and its ticks are cleared when clearTicks is set;
// otherwise exactly one of Auto and Shift is on, Shift when shiftWanted.
bool BarOptionGreyed(const OptionRecord& options);
void FollowBarOptionRule(OptionRecord& options, bool shiftWanted, bool clearTicks);
