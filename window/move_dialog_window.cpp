#include "window/move_dialog_window.h"

#include "engine/move_dialog.h"
#include "resources/resources.h"

DialogId MoveDialogWindow = 0;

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

int MoveDialogProcedure(DialogId dialog, const DialogMessage& message)
{
    switch (message.Kind) {
    case DialogMessageKind::Init:
        // Init comes before CreateModelessDialog returns the dialog.
        MoveDialogWindow = dialog;
        MoveDialogInit();
        return 1;
    case DialogMessageKind::Scroll:
        if (message.Id != MoveScrollBarItem)
            return 0;
        MoveDialogScroll(BarRequest(message.Code), message.Position);
        return 1;
    case DialogMessageKind::Command:
        if (message.Id == OkButtonItem) {
            MoveDialogOk();
            return 1;
        }
        if (message.Id == CancelButtonItem) {
            CloseMoveDialog();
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
    MoveDialogWindow = 0;
    DestroyDialog(dialog);
}

void SetMoveDialogBar(int32_t last, int32_t position)
{
    SetScrollRange(MoveDialogWindow, MoveScrollBarItem, 0, last);
    SetScrollPosition(MoveDialogWindow, MoveScrollBarItem, position);
}

int32_t MoveDialogBarPosition()
{
    return ScrollPosition(MoveDialogWindow, MoveScrollBarItem);
}

void SetMoveDialogText(const std::string& text)
{
    SetDialogItemText(MoveDialogWindow, MoveTextItem, text);
}
