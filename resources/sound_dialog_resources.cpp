// The dialog templates of the sound selection and of its folder tree.
#include "resources/resources.h"

namespace {

// The four numbers after the text are left, top, width and height within the 243 x 142 dialog. The
// wave list and the OK button both end at 236 (138 + 98 and 186 + 50), so resizing one means
// adjusting the other. Only the wave list is sorted.
const ControlTemplate SoundControls[] = {
    {ControlKind::Static, StaticTextItem, "Folder", 6, 7, 58, 11, 0},
    {ControlKind::Edit, SoundFolderFieldItem, "", 6, 18, 131, 14,
     ControlBorder | ControlReadOnly | ControlAutoHorizontalScroll},
    {ControlKind::ListBox, SoundEventListItem, "", 6, 35, 131, 58,
     ControlBorder | ControlNotify | ControlTabStops | ControlVerticalScroll},
    {ControlKind::Static, StaticTextItem, "Wave File", 141, 7, 57, 11, 0},
    {ControlKind::ListBox, WaveListItem, "", 138, 18, 98, 75,
     ControlBorder | ControlNotify | ControlSorted | ControlVerticalScroll | ControlHorizontalScroll},
    {ControlKind::Button, NoSoundButtonItem, "設定なし", 138, 96, 98, 13, 0},
    {ControlKind::Button, TestButtonItem, "TEST", 6, 119, 46, 14, 0},
    {ControlKind::Button, ChangeFolderButtonItem, "Change Folder", 62, 119, 50, 14, 0},
    {ControlKind::Button, CancelButtonItem, "Cancel", 124, 119, 50, 14, 0},
    {ControlKind::DefaultButton, OkButtonItem, "OK", 186, 119, 50, 14, 0},
};

// The tree has no content here; FolderDialogProcedure fills it on Init. FolderTreeItem shares the
// number 1003 with ChangeFolderButtonItem, which works because the two controls sit in different
// dialogs.
const ControlTemplate FolderControls[] = {
    {ControlKind::Static, StaticTextItem, "Folder", 6, 6, 38, 10, 0},
    {ControlKind::TreeView, FolderTreeItem, "", 6, 18, 174, 130, ControlBorder},
    {ControlKind::Button, CancelButtonItem, "Cancel", 71, 157, 50, 14, 0},
    {ControlKind::DefaultButton, OkButtonItem, "OK", 130, 157, 50, 14, 0},
};

// Takes the array by reference so that the compiler deduces its length; a plain pointer would not
// compile, where a sizeof division would give a wrong count.
template <size_t N>
constexpr size_t CountOf(const ControlTemplate (&)[N])
{
    return N;
}

}  // namespace

// No close box: OK or Cancel closes it.
const DialogTemplate SoundDialogResource = {
    SoundDialogId, "Select Sound", "ＭＳ Ｐゴシック", 9, 243, 142, DialogCaption,
    SoundControls, CountOf(SoundControls),
};

// The close box cancels, as Escape does.
const DialogTemplate FolderDialogResource = {
    FolderDialogId, "Kaitel32-Select Folder", "ＭＳ Ｐゴシック", 9, 187, 178, DialogCaption | DialogSystemMenu,
    FolderControls, CountOf(FolderControls),
};
