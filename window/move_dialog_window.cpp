/*
 * Connects the move history dialog's bar, text line and buttons to the rules. A scroll message
 * becomes a MoveBarRequest, and the MoveBarView that comes back is written to the controls.
 * MoveDialogWindow is the shared state: Init sets it, the bar helpers work through it, and closing
 * resets it to 0.
 */
#include "window/move_dialog_window.h"

#include "engine/move_dialog.h"
#include "engine/outward.h"
#include "resources/resources.h"
#include "window/presenter.h"

DialogId MoveDialogWindow = 0;

std::string ShownFormat(const char* format)
{
    return TranslateText(format);
}

namespace {

MoveBarRequest BarRequest(int code)
{
    switch (code) {
    case ScrollLineLeft: return MoveBarRequest::LineLeft;
    case ScrollLineRight: return MoveBarRequest::LineRight;
    case ScrollPageLeft: return MoveBarRequest::PageLeft;
    case ScrollPageRight: return MoveBarRequest::PageRight;
    case ScrollThumbPosition: return MoveBarRequest::ThumbReleased;
    default: return MoveBarRequest::Other;
    }
}

void ShowBar(const MoveBarView& view)
{
    // The range goes first, so the position is set against the new Last.
    SetScrollRange(MoveDialogWindow, MoveScrollBarItem, 0, view.Last);
    SetScrollPosition(MoveDialogWindow, MoveScrollBarItem, view.Position);
    SetDialogItemText(MoveDialogWindow, MoveTextItem, view.Text);
}

int32_t BarPosition()
{
    return ScrollPosition(MoveDialogWindow, MoveScrollBarItem);
}

int MoveDialogProcedure(DialogId dialog, const DialogMessage& message)
{
    switch (message.Kind) {
    case DialogMessageKind::Init:
        // Init comes before CreateModelessDialog returns the dialog.
        MoveDialogWindow = dialog;
        ShowBar(MoveDialogInit());
        return 1;
    case DialogMessageKind::Scroll:
        if (message.Id != MoveScrollBarItem)
            return 0;
        ShowBar(MoveDialogScroll(BarRequest(message.Code), BarPosition(), message.Position));
        return 1;
    case DialogMessageKind::Command:
        if (message.Id == OkButtonItem) {
            // The dialog closes and the sheet goes to the bar's move.
            const int32_t target = BarPosition();
            // The target is read before this call because BarPosition goes through
            // MoveDialogWindow, which closing sets to 0.
            CloseMoveDialogWindow();
            ShowHappenings(GoToMove(target));
            return 1;
        }
        if (message.Id == CancelButtonItem) {
            CloseMoveDialogWindow();
            return 1;
        }
        return 0;
    default:
        return 0;
    }
}

}  // namespace

void OpenMoveDialogWindow()
{
    // DialogExists is asked too, so a leftover id whose dialog is gone does not block reopening.
    if (MoveDialogWindow != 0 && DialogExists(MoveDialogWindow))
        return;
    MoveDialogWindow = CreateModelessDialog(MoveDialogResource, MoveDialogProcedure);
    if (MoveDialogWindow != 0)
        ShowDialog(MoveDialogWindow, true);
}

void CloseMoveDialogWindow()
{
    if (MoveDialogWindow == 0)
        return;
    const DialogId dialog = MoveDialogWindow;
    // Cleared before the destruction, so a close requested while it runs returns at once.
    MoveDialogWindow = 0;
    DestroyDialog(dialog);
}
