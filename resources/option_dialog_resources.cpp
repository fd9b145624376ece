// The dialog templates of the option dialogs: the game number dialog and its
// comment entry, the campaign setup, the custom sheet size and the About box.
#include "resources/resources.h"

namespace {

constexpr unsigned ReadOut = ControlBorder | ControlReadOnly;

const ControlTemplate GameNumberControls[] = {
    {ControlKind::Static, StaticTextItem, "Number", 7, 7, 80, 10, 0},
    {ControlKind::ComboBox, NumberFieldItem, "", 7, 17, 122, 92, ControlVerticalScroll},
    {ControlKind::Static, StaticTextItem, "Spacial Numbers", 7, 38, 72, 8, 0},
    {ControlKind::ListBox, SpecialNumberListItem, "", 7, 47, 122, 61,
     ControlBorder | ControlVerticalScroll | ControlTabStops | ControlNotify},
    {ControlKind::Button, RegisterButtonItem, "数字登録", 7, 111, 57, 14, 0},
    {ControlKind::Button, DeleteButtonItem, "登録数字削除", 73, 111, 57, 14, 0},
    {ControlKind::Button, CancelButtonItem, "Cancel", 7, 128, 57, 20, 0},
    {ControlKind::DefaultButton, OkButtonItem, "OK", 73, 128, 57, 20, 0},
};

const ControlTemplate CommentControls[] = {
    {ControlKind::Edit, CommentFieldItem, "", 7, 7, 149, 13, ControlBorder | ControlAutoHorizontalScroll},
    {ControlKind::DefaultButton, OkButtonItem, "OK", 87, 36, 69, 16, 0},
};

// The read-out fields only show the bars' positions: nothing typed there
// would be read, so they take no typing.
const ControlTemplate CampaignControls[] = {
    {ControlKind::Static, StaticTextItem, "最大残りコマ数", 7, 7, 54, 15, 0},
    {ControlKind::Edit, CampaignRestFieldItem, "5", 80, 7, 41, 15, ReadOut},
    {ControlKind::HorizontalScrollBar, CampaignRestBarItem, "", 56, 24, 68, 10, 0},
    {ControlKind::Static, StaticTextItem, "ステージ数", 7, 39, 54, 15, 0},
    {ControlKind::Edit, CampaignStageFieldItem, "10", 80, 40, 41, 15, ReadOut},
    {ControlKind::HorizontalScrollBar, CampaignStageBarItem, "", 56, 57, 68, 10, 0},
    {ControlKind::Static, StaticTextItem, "乱数のタネ", 7, 72, 54, 15, 0},
    {ControlKind::Edit, CampaignSeedFieldItem, "0", 80, 73, 41, 15, ReadOut},
    {ControlKind::HorizontalScrollBar, CampaignSeedBarItem, "", 56, 92, 68, 10, 0},
    {ControlKind::Button, CancelButtonItem, "Cancel", 7, 114, 50, 14, 0},
    {ControlKind::DefaultButton, OkButtonItem, "OK", 74, 114, 50, 14, 0},
};

const ControlTemplate SheetSizeControls[] = {
    {ControlKind::HorizontalScrollBar, ColumnsBarItem, "", 10, 40, 64, 10, 0},
    {ControlKind::HorizontalScrollBar, RowsBarItem, "", 84, 39, 64, 10, 0},
    {ControlKind::Button, CancelButtonItem, "Cancel", 7, 64, 64, 13, 0},
    {ControlKind::Button, OkButtonItem, "OK", 84, 63, 64, 14, 0},
};

const ControlTemplate AboutControls[] = {
    {ControlKind::GroupBox, StaticTextItem, "", 4, 0, 138, 74, 0},
    {ControlKind::Icon, StaticTextItem, "128", 22, 16, 18, 20, 0},
    {ControlKind::Static, StaticTextItem, "Kaitel32 For Windows95", 62, 14, 70, 18, ControlCentered | ControlSunken},
    {ControlKind::Static, StaticTextItem, "Version 0.65", 62, 33, 70, 10, ControlCentered | ControlSunken},
    {ControlKind::DefaultButton, OkButtonItem, "OK", 52, 82, 44, 11, 0},
};

template <size_t N>
constexpr size_t CountOf(const ControlTemplate (&)[N])
{
    return N;
}

}  // namespace

// Without a caption these cannot be moved; they open on the main window's
// client area.
const DialogTemplate GameNumberDialogResource = {
    GameNumberDialogId, "", "ＭＳ Ｐゴシック", 9, 137, 155, 0, GameNumberControls, CountOf(GameNumberControls),
};

const DialogTemplate CampaignDialogResource = {
    CampaignDialogId, "", "ＭＳ Ｐゴシック", 9, 131, 135, 0, CampaignControls, CountOf(CampaignControls),
};

const DialogTemplate SheetSizeDialogResource = {
    SheetSizeDialogId, "", "ＭＳ Ｐゴシック", 9, 155, 85, 0, SheetSizeControls, CountOf(SheetSizeControls),
};

// The comment entry has a close box, which does nothing: OK is the only way
// out. It blocks the program until then.
const DialogTemplate CommentDialogResource = {
    CommentDialogId, "登録数字コメント", "ＭＳ Ｐゴシック", 9, 163, 59,
    DialogCaption | DialogSystemMenu | DialogSystemModal, CommentControls, CountOf(CommentControls),
};

// A caption but no close box.
const DialogTemplate AboutDialogResource = {
    AboutDialogId, "Kaitel32-Version情報", "ＭＳ 明朝", 11, 144, 98, DialogCaption, AboutControls, CountOf(AboutControls),
};
