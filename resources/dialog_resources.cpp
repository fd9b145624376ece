// The dialog templates of the record windows, of the two name entries and
// of the move history.
#include "resources/resources.h"

namespace {

constexpr unsigned ReadOnlyField = ControlBorder | ControlReadOnly;
// The record lists show the tab-separated columns of their rows.
constexpr unsigned RecordList = ControlBorder | ControlVerticalScroll | ControlTabStops | ControlNotify;

const ControlTemplate RecordControls[] = {
    {ControlKind::Edit, RecordTitleItem, "", 7, 2, 159, 12, ReadOnlyField},
    {ControlKind::ListBox, HighScoreListItem, "", 7, 19, 210, 84, RecordList},
    {ControlKind::ListBox, RestListItem, "", 7, 19, 210, 84, RecordList | ControlHidden},
    {ControlKind::Button, HighScoreButtonItem, "High Score", 49, 111, 50, 14, 0},
    {ControlKind::Button, RestButtonItem, "Rest", 108, 111, 50, 14, 0},
    {ControlKind::DefaultButton, OkButtonItem, "OK", 167, 111, 50, 14, 0},
};

const ControlTemplate CampaignRecordControls[] = {
    {ControlKind::Edit, RecordTitleItem, "", 7, 2, 159, 12, ReadOnlyField},
    {ControlKind::ListBox, HighScoreListItem, "", 8, 26, 213, 83, RecordList},
    {ControlKind::ListBox, RestListItem, "", 8, 26, 213, 83, RecordList | ControlHidden},
    {ControlKind::Edit, StageLineItem, "", 7, 116, 214, 12, ReadOnlyField},
    {ControlKind::Edit, AveragesLineItem, "", 7, 137, 214, 12, ReadOnlyField},
    {ControlKind::Button, HighScoreButtonItem, "High Score", 43, 162, 50, 14, 0},
    {ControlKind::Button, RestButtonItem, "Rest", 107, 162, 50, 14, 0},
    {ControlKind::DefaultButton, OkButtonItem, "OK", 171, 162, 50, 14, 0},
};

const ControlTemplate HighScoreNameControls[] = {
    {ControlKind::Static, StaticTextItem, "High Score!  Input Your Name", 7, 7, 104, 12, 0},
    {ControlKind::Edit, NameFieldItem, "", 8, 30, 148, 16, ControlBorder | ControlAutoHorizontalScroll},
    {ControlKind::DefaultButton, OkButtonItem, "OK", 106, 56, 50, 14, 0},
};

const ControlTemplate RestNameControls[] = {
    {ControlKind::Static, StaticTextItem, "Rest Record!  Input Your Name", 7, 7, 104, 12, 0},
    {ControlKind::Edit, NameFieldItem, "", 8, 30, 148, 16, ControlBorder | ControlAutoHorizontalScroll},
    {ControlKind::DefaultButton, OkButtonItem, "OK", 106, 56, 50, 14, 0},
};

const ControlTemplate MoveControls[] = {
    {ControlKind::DefaultButton, OkButtonItem, "OK", 80, 52, 50, 14, 0},
    {ControlKind::Button, CancelButtonItem, "Cancel", 12, 52, 50, 14, 0},
    {ControlKind::Edit, MoveTextItem, "", 7, 7, 131, 14, ReadOnlyField},
    {ControlKind::HorizontalScrollBar, MoveScrollBarItem, "", 6, 34, 131, 10, 0},
};

template <size_t N>
constexpr size_t CountOf(const ControlTemplate (&)[N])
{
    return N;
}

}  // namespace

// Neither record window has a close box: OK hides it.
const DialogTemplate RecordDialogResource = {
    RecordDialogId, "Kaitel32-Record", "ＭＳ ゴシック", 10, 225, 134, DialogCaption,
    RecordControls, CountOf(RecordControls),
};

const DialogTemplate CampaignRecordDialogResource = {
    CampaignRecordDialogId, "Kaitel32-Campaign Mode Record", "ＭＳ ゴシック", 10, 229, 183, DialogCaption,
    CampaignRecordControls, CountOf(CampaignRecordControls),
};

// The name entries block the whole program until OK; there is no other way out.
const DialogTemplate HighScoreNameDialogResource = {
    HighScoreNameDialogId, "Kaitel32-Record", "ＭＳ Ｐゴシック", 10, 167, 80, DialogCaption | DialogSystemModal,
    HighScoreNameControls, CountOf(HighScoreNameControls),
};

const DialogTemplate RestNameDialogResource = {
    RestNameDialogId, "Kaitel32-Record", "ＭＳ Ｐゴシック", 10, 167, 80, DialogCaption | DialogSystemModal,
    RestNameControls, CountOf(RestNameControls),
};

// No title bar: a small raised window at the top-left of the board.
const DialogTemplate MoveDialogResource = {
    MoveDialogId, "", "ＭＳ Ｐゴシック", 9, 145, 75, 0,
    MoveControls, CountOf(MoveControls),
};

// Every dialog template the game has, for the check that each of their texts
// has its translations.
const DialogTemplate* const DialogResources[] = {
    &RecordDialogResource,     &CampaignRecordDialogResource, &HighScoreNameDialogResource,
    &RestNameDialogResource,   &MoveDialogResource,           &GameNumberDialogResource,
    &CommentDialogResource,    &CampaignDialogResource,       &SheetSizeDialogResource,
    &AboutDialogResource,      &SoundDialogResource,          &FolderDialogResource,
};
const size_t DialogResourceCount = sizeof DialogResources / sizeof DialogResources[0];
