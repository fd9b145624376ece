#include "engine/move_dialog.h"

#include <cstdio>
#include <cstring>

#include "engine/checkpoints.h"
#include "engine/game_flow.h"
#include "engine/game_state.h"
#include "engine/moves.h"
#include "engine/outward.h"

namespace {

// A page of the bar is five moves.
constexpr int32_t MovePageStep = 5;

// The sheet before a jump forward, to redraw only what changed.
SheetSnapshot ForwardSnapshot;

int32_t Limited(int32_t position)
{
    if (position < 0)
        return 0;
    if (position > Game.MoveCount)
        return Game.MoveCount;
    return position;
}

// Every stored move from MovePos + 1 to target, made at once: replayed
// silently as Undo replays (from a checkpoint when one lies on the way),
// then only the cells that changed are drawn.
void RedoStoredMoves(int32_t target, Happenings& happened)
{
    const int width = Game.SheetSizeX;
    const int height = Game.SheetSizeY;
    std::memcpy(ForwardSnapshot, Game.Cells, size_t(width) * MaxSheetRows);
    // The group under the pointer is given up, as marking the first move
    // would give it up.
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y)
            CellAt(x, y) &= static_cast<uint8_t>(~MarkFlag);

    Game.RedoFlag = 1;
    Game.ReplayFlag = 1;
    ReplayForward(target);
    Game.ReplayFlag = 0;
    Game.RedoFlag = 0;
    GroupSize() = 0;

    happened.AddCells(HappeningKind::CellsChanged, {0, 0, width - 1, height - 1}, &ForwardSnapshot);
    Game.Busy = 0;
    happened.AddScore(Game.Score);
    happened.Add(HappeningKind::MoveCountChanged);
}

}  // namespace

std::string MoveDialogText(int32_t movePos, int32_t target)
{
    char text[160];
    if (target < movePos)
        std::snprintf(text, sizeof text, ShownFormat("現在%d手です。%d手まで戻ります。").c_str(), int(movePos), int(target));
    else if (target > movePos)
        std::snprintf(text, sizeof text, ShownFormat("現在%d手です。%d手まで進めます").c_str(), int(movePos), int(target));
    else
        std::snprintf(text, sizeof text, ShownFormat("現在%d手です。").c_str(), int(movePos));
    return text;
}

int32_t MoveDialogScrollTarget(MoveBarRequest request, int32_t position, int32_t thumb)
{
    switch (request) {
    case MoveBarRequest::LineLeft: return Limited(position - 1);
    case MoveBarRequest::LineRight: return Limited(position + 1);
    case MoveBarRequest::PageLeft: return Limited(position - MovePageStep);
    case MoveBarRequest::PageRight: return Limited(position + MovePageStep);
    case MoveBarRequest::ThumbReleased: return Limited(thumb);
    case MoveBarRequest::Other: break;
    }
    // The thumb being dragged, and the end of a request, move nothing.
    return Limited(position);
}

MoveBarView MoveDialogInit()
{
    if (Game.MoveCount < Game.MovePos)
        Game.MoveCount = Game.MovePos;
    return {Game.MoveCount, Game.MovePos, MoveDialogText(Game.MovePos, Game.MovePos)};
}

MoveBarView MoveDialogScroll(MoveBarRequest request, int32_t position, int32_t thumb)
{
    const int32_t target = MoveDialogScrollTarget(request, position, thumb);
    return {Game.MoveCount, target, MoveDialogText(Game.MovePos, target)};
}

Happenings GoToMove(int32_t target)
{
    target = Limited(target);
    if (target > MoveHistoryCapacity)
        target = MoveHistoryCapacity;
    if (target == Game.MovePos)
        return {};
    if (target < Game.MovePos) {
        // UndoMove takes back one move after replaying all before it.
        Game.MovePos = target + 1;
        return UndoMove();
    }
    Happenings happened;
    happened.Add(HappeningKind::TimerStopped);
    happened.AddSound(SoundEvent::Click);
    RedoStoredMoves(target, happened);
    return happened;
}

Happenings OpenMoveDialog()
{
    Happenings happened;
    // A disappear animation cut short leaves its group marked, as when the
    // window loses the focus.
    happened.Add(HappeningKind::TimerStopped);
    Game.AnimState = AnimIdle;
    happened.Add(HappeningKind::MoveDialogOpened);
    return happened;
}
