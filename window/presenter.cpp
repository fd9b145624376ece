/*
 * Turns the list of happenings that an engine call returns into calls on the board view, the bars,
 * the sounds and the animation timer. PointerMoved and BoardClicked pass input to the rules and
 * show what comes back at once. ShowHappenings walks the list in order, handling a mark that moves
 * as one step and giving the rest to Show. The two Rank functions show the pending list before
 * they check the records.
 */
#include "window/presenter.h"

#include <string>

#include "dialogs/campaign_dialog.h"
#include "dialogs/dialog_outward.h"
#include "dialogs/game_number_dialog.h"
#include "dialogs/record_dialogs.h"
#include "engine/game_state.h"
#include "engine/marking.h"
#include "engine/moves.h"
#include "engine/outward.h"
#include "engine/sheet_generator.h"
#include "files/record_tables.h"
#include "platform/platform.h"
#include "sound/sound_events.h"
#include "window/board_view.h"
#include "window/move_dialog_window.h"
#include "window/tile_animation.h"
#include "window/toolbar_score_bar.h"

namespace {

// Before is dereferenced unchecked for CellsChanged and MarkTakenOff, so those two must carry it.
// The switch has no default: a kind without a case here shows nothing.
void Show(const Happening& happening)
{
    switch (happening.Kind) {
    case HappeningKind::Sound: PlaySoundFile(happening.Sound); break;
    case HappeningKind::TimerStopped: StopAnimTimer(); break;
    case HappeningKind::TimerStarted: StartAnimTimer(); break;
    case HappeningKind::RedoChanged: SetRedoButton(happening.Flag); break;
    case HappeningKind::NewGameNumber: AddRecentNumber(std::to_string(happening.Number)); break;
    case HappeningKind::CaptionChanged: SetMainCaption(CaptionText()); break;
    case HappeningKind::SheetRenewed: {
        const int top = TopOffset();
        DrawAllCells(top);
        UpdateScoreTexts();
        DrawScoreIcons(top);
        UpdateMoveCounter();
        break;
    }
    case HappeningKind::CellsChanged:
        RedrawChangedCells(*happening.Before, happening.Box.MinX, happening.Box.MaxX);
        break;
    case HappeningKind::MarkTakenOff:
        DrawCellsUnmarkedSince(happening.Box, *happening.Before, happening.Flag, TopOffset());
        break;
    case HappeningKind::MarkPutOn: DrawMarkedCells(happening.Box, TopOffset()); break;
    // Flag is the busy argument: when true, the frame number advances and nothing is drawn.
    case HappeningKind::SelectionFrame: SelectionStep(happening.Flag); break;
    // With Busy clear and AnimFrame at 0, the sound and first frame come now instead of at the
    // next timer tick. The result is dropped, as TimerTick acts on the final 2.
    case HappeningKind::DisappearStarted: DisappearStep(); break;
    case HappeningKind::ScoreChanged: UpdateScoreTexts(happening.Score); break;
    case HappeningKind::MoveCountChanged: UpdateMoveCounter(); break;
    case HappeningKind::GroupSizeShown: ShowGroupSizePart(happening.Number); break;
    case HappeningKind::RecordTablesDue:
        LoadRecordTables();
        ShowRecordTables();
        break;
    case HappeningKind::MoveDialogOpened: OpenMoveDialogWindow(); break;
    case HappeningKind::CampaignLeft: ToggleCampaign(); break;
    }
}

}  // namespace

void ShowHappenings(Happenings& happened)
{
    // A happening shown may run a nested loop (a record dialog), so the
    // list is taken first.
    Happenings shown;
    // The swap leaves the caller's list empty, so nothing is shown twice, and entries added to it
    // meanwhile wait for a later call.
    shown.List.swap(happened.List);
    for (size_t i = 0; i < shown.List.size(); ++i) {
        const Happening& happening = shown.List[i];
        // A mark that moves at once: its cells drawn once each, in the state
        // the second happening leaves them (a group marked again over itself
        // is every cell of it drawn once, not unmarked and marked again).
        if (happening.Kind == HappeningKind::MarkTakenOff && i + 1 < shown.List.size() &&
            shown.List[i + 1].Kind == HappeningKind::MarkPutOn) {
            // Both happenings are used up here: with the pair at 0 and 1, the extra step makes the
            // loop go on at 2.
            DrawMarkMoved(happening.Box, *happening.Before, happening.Flag, shown.List[i + 1].Box, TopOffset());
            ++i;
            continue;
        }
        Show(happening);
    }
}

// A named rvalue reference is an lvalue, so this calls the overload above and does not recurse.
void ShowHappenings(Happenings&& happened)
{
    ShowHappenings(happened);
}

void PointerMoved(int32_t px, int32_t py, unsigned keys)
{
    if (!BoardTakesPointer())
        return;
    HideRecordDialogs();
    CloseMoveDialogWindow();
    // When the bars take the movement, the rules never see it and the mark stays as it was.
    if (BarAutoShow(px, py, keys))
        return;
    ShowHappenings(BoardMouseMove(px, py));
}

void BoardClicked(int32_t px, int32_t py)
{
    ShowHappenings(BoardClick(px, py));
}

// The pending list is shown first so that the board is up to date before a record dialog can open;
// it comes back empty.
void RankSheetRecords(double score, int32_t rest, Happenings& shownFirst)
{
    ShowHappenings(shownFirst);
    CheckRecords(score, rest);
}

void RankCampaignRecords(double averageScore, double averageRest, Happenings& shownFirst)
{
    ShowHappenings(shownFirst);
    CheckCampaignRecords(averageScore, averageRest);
}
