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

// The cells of the box that the rules' marking took the mark from; an
// Animated cell that was marked empty stays undrawn when skipEmpty.
void DrawUnmarkedCells(const CellBox& box, const SheetSnapshot& before, bool skipEmpty, int top)
{
    for (int column = box.MinX; column <= box.MaxX; ++column)
        for (int row = box.MinY; row <= box.MaxY; ++row) {
            const uint8_t was = before[column][row];
            if (IsMarked(was) && (!skipEmpty || (was & KindMask) != 0))
                DrawCell(column, row, top);
        }
}

void DrawMarkedCells(const CellBox& box, int top)
{
    for (int column = box.MinX; column <= box.MaxX; ++column)
        for (int row = box.MinY; row <= box.MaxY; ++row)
            if (IsMarked(CellAt(column, row)))
                DrawCell(column, row, top);
}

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
        DrawUnmarkedCells(happening.Box, *happening.Before, happening.Flag, TopOffset());
        break;
    case HappeningKind::MarkPutOn: DrawMarkedCells(happening.Box, TopOffset()); break;
    case HappeningKind::SelectionFrame: SelectionStep(happening.Flag); break;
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
    shown.List.swap(happened.List);
    for (const Happening& happening : shown.List)
        Show(happening);
}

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
    if (BarAutoShow(px, py, keys))
        return;
    ShowHappenings(BoardMouseMove(px, py));
}

void BoardClicked(int32_t px, int32_t py)
{
    ShowHappenings(BoardClick(px, py));
}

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
