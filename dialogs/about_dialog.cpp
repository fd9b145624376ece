// The About box: the program's name and version, closed only by OK.
#include "dialogs/about_dialog.h"

#include "platform/platform.h"
#include "resources/resources.h"

namespace {

// Opens centred over the main window, never off the top or left of the
// screen, each time it is shown or hidden.
int AboutDialogProcedure(DialogId dialog, const DialogMessage& message)
{
    switch (message.Kind) {
    case DialogMessageKind::Show: {
        const PlatformRect main = MainWindowRect();
        const PlatformRect box = DialogRect(dialog);
        int left = (box.Left - box.Right) / 2 + (main.Left + main.Right) / 2;
        int top = (box.Top - box.Bottom) / 2 + (main.Top + main.Bottom) / 2;
        MoveDialog(dialog, left < 0 ? 0 : left, top < 0 ? 0 : top, true);
        return 1;
    }
    case DialogMessageKind::Command:
        // Only OK (or Enter) closes it; Escape is not heard.
        if (message.Id != OkButtonItem)
            return 0;
        EndModalDialog(dialog, 1);
        return 1;
    default:
        return 0;
    }
}

}  // namespace

int ShowAboutDialog()
{
    return RunModalDialog(AboutDialogResource, AboutDialogProcedure);
}
