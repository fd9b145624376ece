// The game number dialog: a field with the recent numbers below it, the
// special numbers with their comments, and the modal comment entry that
// registers one. The board stays playable while it is shown.
#include "dialogs/game_number_dialog.h"

#include <algorithm>

#include "dialogs/dialog_outward.h"
#include "engine/game_flow.h"
#include "engine/game_state.h"
#include "engine/moves.h"
#include "files/record_tables.h"
#include "resources/resources.h"

DialogId GameNumberDialog = 0;

namespace {

// The field and the comment are read with at most this many bytes, and an
// entry composed of both is cut to it as well, so that it always fits one
// line of the settings file.
constexpr size_t FieldBytes = 1023;
// The number text is padded to this many bytes before the tab; a double
// click takes back just as many.
constexpr size_t PaddedNumberBytes = 15;
constexpr int RecentNumbersKept = 10;

std::string Comment;

// Until the dialog is first opened its lists are these values; from then on
// the dialog's own lists are the only store.
std::vector<std::string> RecentNumbers;
std::vector<std::string> SpecialNumbers;

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::string PaddedNumber(const std::string& number)
{
    std::string padded = number;
    if (padded.size() < PaddedNumberBytes)
        padded.append(PaddedNumberBytes - padded.size(), ' ');
    return padded;
}

// Nothing but OK leaves the comment entry: Escape and the close box bring
// the cancel command, which is not heard.
int CommentDialogProcedure(DialogId dialog, const DialogMessage& message)
{
    switch (message.Kind) {
    case DialogMessageKind::Init:
        // Typing replaces the proposed comment at once.
        SetDialogItemText(dialog, CommentFieldItem, MatrixText());
        FocusDialogItem(dialog, CommentFieldItem);
        SelectAllDialogItemText(dialog, CommentFieldItem);
        return 1;
    case DialogMessageKind::Command:
        if (message.Id != OkButtonItem)
            return 0;
        Comment = CutToBytes(DialogItemText(dialog, CommentFieldItem), FieldBytes);
        if (Comment.empty())
            Comment = MatrixText();
        EndModalDialog(dialog, 1);
        return 1;
    default:
        return 0;
    }
}

void StartTypedGame(DialogId dialog)
{
    ShowDialog(dialog, false);
    ShowHappenings(StartNumberedGame(LeadingGameNumber(CutToBytes(DialogItemText(dialog, NumberFieldItem), FieldBytes))));
}

void RegisterSpecialNumber(DialogId dialog)
{
    RunModalDialog(CommentDialogResource, CommentDialogProcedure);
    const std::string number = CutToBytes(DialogItemText(dialog, NumberFieldItem), FieldBytes);
    const std::string entry = CutToBytes(PaddedNumber(number) + "\t" + Comment, FieldBytes);
    InsertListRow(dialog, SpecialNumberListItem, 0, entry);
}

void PickSpecialNumber(DialogId dialog)
{
    const std::string entry = ListRow(dialog, SpecialNumberListItem, SelectedListRow(dialog, SpecialNumberListItem));
    SelectListRow(dialog, SpecialNumberListItem, -1);
    SetDialogItemText(dialog, NumberFieldItem, CutToBytes(entry, PaddedNumberBytes));
}

int GameNumberDialogProcedure(DialogId dialog, const DialogMessage& message)
{
    if (message.Kind != DialogMessageKind::Command)
        return 0;
    switch (message.Id) {
    case OkButtonItem:
        StartTypedGame(dialog);
        return 1;
    case CancelButtonItem:
        ShowDialog(dialog, false);
        return 1;
    case SpecialNumberListItem:
        // A single click only selects an entry, for deletion.
        if (message.Code == ListDoubleClicked)
            PickSpecialNumber(dialog);
        return 1;
    case RegisterButtonItem:
        RegisterSpecialNumber(dialog);
        return 1;
    case DeleteButtonItem: {
        const int selected = SelectedListRow(dialog, SpecialNumberListItem);
        if (selected >= 0)
            DeleteListRow(dialog, SpecialNumberListItem, selected);
        return 1;
    }
    default:
        return 0;
    }
}

}  // namespace

int32_t LeadingGameNumber(const std::string& text)
{
    size_t at = 0;
    while (at < text.size() && IsBlank(text[at]))
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    uint32_t value = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
        value = value * 10u + uint32_t(text[at] - '0');
    if (negative)
        value = 0u - value;
    return static_cast<int32_t>(value);
}

void CreateGameNumberDialog()
{
    if (GameNumberDialog != 0 && DialogExists(GameNumberDialog))
        return;
    GameNumberDialog = CreateModelessDialog(GameNumberDialogResource, GameNumberDialogProcedure);
    for (const std::string& number : RecentNumbers)
        AppendListRow(GameNumberDialog, NumberFieldItem, number);
    // The newest number stands in the field, as if it had just been added.
    if (!RecentNumbers.empty())
        SelectListRow(GameNumberDialog, NumberFieldItem, 0);
    for (const std::string& entry : SpecialNumbers)
        AppendListRow(GameNumberDialog, SpecialNumberListItem, entry);
    RecentNumbers.clear();
    SpecialNumbers.clear();
}

void OpenGameNumberDialog()
{
    StopAnimTimer();
    DropDisappearing();
    CreateGameNumberDialog();
    // Over the top-left corner of the client area, toolbar included; the
    // contents are as they were left.
    const PlatformRect main = MainWindowRect();
    MoveDialog(GameNumberDialog, main.Left, main.Bottom - ClientSize().Height - 2, false);
    ShowDialog(GameNumberDialog, true);
    Game.Busy = 0;
}

void AddRecentNumber(const std::string& number)
{
    if (GameNumberDialog == 0) {
        RecentNumbers.insert(RecentNumbers.begin(), number);
        if (RecentNumbers.size() > size_t(RecentNumbersKept))
            RecentNumbers.resize(size_t(RecentNumbersKept));
        return;
    }
    InsertListRow(GameNumberDialog, NumberFieldItem, 0, number);
    SelectListRow(GameNumberDialog, NumberFieldItem, 0);
    if (ListRowCount(GameNumberDialog, NumberFieldItem) > RecentNumbersKept)
        DeleteListRow(GameNumberDialog, NumberFieldItem, RecentNumbersKept);
}

void AppendSpecialNumber(const std::string& entry)
{
    if (GameNumberDialog == 0) {
        SpecialNumbers.push_back(CutToBytes(entry, FieldBytes));
        return;
    }
    AppendListRow(GameNumberDialog, SpecialNumberListItem, CutToBytes(entry, FieldBytes));
}

std::vector<std::string> SpecialNumberEntries()
{
    if (GameNumberDialog == 0)
        return SpecialNumbers;
    std::vector<std::string> entries;
    const int count = ListRowCount(GameNumberDialog, SpecialNumberListItem);
    entries.reserve(size_t(std::max(count, 0)));
    for (int i = 0; i < count; ++i)
        entries.push_back(ListRow(GameNumberDialog, SpecialNumberListItem, i));
    return entries;
}
