#include "window/tile_animation.h"

#include "engine/game_state.h"
#include "platform/platform.h"
#include "resources/resources.h"
#include "sound/sound_dialog.h"
#include "sound/sound_events.h"
#include "engine/board_geometry.h"
#include "sound/sound_outward.h"
#include "window/board_view.h"
#include "window/keyboard_cursor.h"
#include "window/option_ticks.h"
#include "window/tile_bitmap.h"

int AnimIntrvl = 50;

namespace {

// An Animated set always has at least one frame; the guard keeps a stray
// tick after a change of tile set from dividing by zero.
int FrameCount()
{
    return AnimFrameCount > 0 ? AnimFrameCount : 1;
}

// Copies one frame of the current kind's animation row over every marked
// cell of the group.
void DrawGroupFrame(int tileRow)
{
    const int size = Game.CellSize;
    const int top = TopOffset();
    const CellBox& box = Game.MarkBox;
    for (int column = box.MinX; column <= box.MaxX; ++column)
        for (int row = box.MinY; row <= box.MaxY; ++row)
            if (IsMarked(Game.Cells[column][row])) {
                CopySurfaceRect(WindowSurface, BoardLeft + column * size, top + row * size, size, size,
                                TileBitmap, Game.AnimFrame * size, tileRow * size);
                DrawKeyboardCursorOver(column, row, top);
            }
}

// The selection loop pauses whenever something covers or hides the board.
bool SelectionMustStop()
{
    return (IsToolbarVisible() && !Options.ToolBar) || (IsScoreBarVisible() && !Options.ScoreBar) ||
           IsMainWindowMinimized() ||
           IsSoundDialogVisible();
}

}  // namespace

void StartAnimTimer()
{
    StartTimer1(AnimIntrvl);
    Game.AnimTimerOn = 1;
}

void StopAnimTimer()
{
    if (!Game.AnimTimerOn)
        return;
    StopTimer1();
    Game.AnimTimerOn = 0;
}

void SelectionStep(bool busy)
{
    // While the board is being changed or painted, the frame only advances.
    if (busy) {
        Game.AnimFrame = (Game.AnimFrame + 1) % FrameCount();
        return;
    }
    if (SelectionMustStop()) {
        StopAnimTimer();
        return;
    }
    Game.Busy = 1;
    if (Game.AnimFrame == 0)
        PlaySoundFile(SoundEvent::Select);
    DrawGroupFrame(3 * Game.CurrentKind - 1);
    Game.Busy = 0;
    Game.AnimFrame = (Game.AnimFrame + 1) % FrameCount();
}

int DisappearStep()
{
    if (Game.Busy) {
        ++Game.AnimFrame;
        return 1;
    }
    if (Game.AnimFrame >= FrameCount())
        return 2;
    if (Game.AnimFrame == 0)
        PlaySoundFile(SoundEvent::Disappear);
    Game.Busy = 1;
    DrawGroupFrame(3 * Game.CurrentKind);
    Game.Busy = 0;
    ++Game.AnimFrame;
    return 1;
}
