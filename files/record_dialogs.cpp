// The two record windows, which hold the record tables in their lists and
// show one table at a time, and the name entry after a new record.
#include "files/record_dialogs.h"

#include "engine/campaign.h"
#include "engine/game_state.h"
#include "files/record_tables.h"
#include "files/text_helpers.h"
#include "platform/platform.h"
#include "resources/resources.h"
#include "sound/sound_events.h"
#include "window/shell_shared.h"
#include "window/tile_animation.h"

DialogId RecordDialog = 0;
DialogId CampaignRecordDialog = 0;
std::string RecordName;

namespace {

// The longest name the entry field gives.
constexpr size_t NameFieldBytes = 1023;

// Which table each record window shows: its view lasts while it is hidden.
bool RecordDialogShowsRest = false;
bool CampaignDialogShowsRest = false;

bool& ShowsRest(DialogId dialog)
{
    return dialog == CampaignRecordDialog ? CampaignDialogShowsRest : RecordDialogShowsRest;
}

std::string HighScoreTitle(DialogId dialog, const std::string& matrix)
{
    if (dialog == CampaignRecordDialog)
        return "High Score Record - Campaign";
    return "High Score Record - Matrix " + matrix;
}

std::string RestTitle(DialogId dialog, const std::string& matrix)
{
    if (dialog == CampaignRecordDialog)
        return "Rest Record       - Campaign";
    return "Rest Record       - Matrix " + matrix;
}

// The Matrix of the tables the dialog holds. Switching the view keeps it,
// so that the lists are always written under their own headers.
std::string MatrixOfTitle(DialogId dialog)
{
    const std::string title = DialogItemText(dialog, RecordTitleItem);
    if (title.size() > TitleMatrixPosition)
        return title.substr(TitleMatrixPosition);
    return MatrixText();
}

void ShowView(DialogId dialog, bool rest)
{
    ShowsRest(dialog) = rest;
    WriteRecordTitle(dialog, MatrixOfTitle(dialog));
    ShowDialogItem(dialog, RestListItem, rest);
    ShowDialogItem(dialog, HighScoreListItem, !rest);
}

// The running campaign's stage and its averages over the stages cleared so
// far. After the last stage Tane stands one past it and is brought back.
void WriteCampaignLines(DialogId dialog)
{
    if (Game.Tane >= 2) {
        const double stages = static_cast<double>(Game.Tane) - 1;
        SetDialogItemText(dialog, AveragesLineItem,
                          FormatText("Your Score %.0f  Rest %.2f", Game.ScoreSum / stages, Game.RestSum / stages));
    } else {
        SetDialogItemText(dialog, AveragesLineItem, "");
    }
    const int32_t stage = CampaignStageShown();
    SetDialogItemText(dialog, StageLineItem,
                      FormatText("Stage No. %d/%d. 最大残りコマ数 %d. 乱数のタネ %d", static_cast<int>(stage),
                                 static_cast<int>(Game.CampaignStage), static_cast<int>(Game.CampaignRest),
                                 static_cast<int>(Game.CampaignTane)));
}

int RecordDialogProcedure(DialogId dialog, const DialogMessage& message)
{
    switch (message.Kind) {
    case DialogMessageKind::Activate:
        LoadRecordTables();
        if (dialog == CampaignRecordDialog)
            WriteCampaignLines(dialog);
        return 1;
    case DialogMessageKind::Command:
        if (message.Id == OkButtonItem) {
            // The next opening shows the high scores again.
            ShowDialog(dialog, false);
            ShowView(dialog, false);
            return 1;
        }
        if (message.Id == RestButtonItem) {
            ShowView(dialog, true);
            return 1;
        }
        if (message.Id == HighScoreButtonItem) {
            ShowView(dialog, false);
            return 1;
        }
        return 0;
    default:
        return 0;
    }
}

// Nothing but OK leaves the name entry: no close box, and Escape is ignored.
int NameDialogProcedure(DialogId dialog, const DialogMessage& message)
{
    switch (message.Kind) {
    case DialogMessageKind::Init:
        // Typing replaces the proposed name at once.
        SetDialogItemText(dialog, NameFieldItem, "No Name");
        FocusDialogItem(dialog, NameFieldItem);
        SelectAllDialogItemText(dialog, NameFieldItem);
        return 1;
    case DialogMessageKind::Command:
        if (message.Id != OkButtonItem)
            return 0;
        RecordName = CutToBytes(DialogItemText(dialog, NameFieldItem), NameFieldBytes);
        if (RecordName.empty())
            RecordName = "No Name";
        EndModalDialog(dialog, 1);
        return 1;
    default:
        return 0;
    }
}

// A name must read back as itself from its record line: a line break would
// split the line, so control characters become blanks, and a line that
// begins with "[" would end the table, so such a name gets a blank before it.
std::string NameForRecordLine(std::string name)
{
    for (char& c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = ' ';
    if (!name.empty() && name[0] == '[')
        name.insert(name.begin(), ' ');
    return name;
}

}  // namespace

void WriteRecordTitle(DialogId dialog, const std::string& matrix)
{
    SetDialogItemText(dialog, RecordTitleItem,
                      ShowsRest(dialog) ? RestTitle(dialog, matrix) : HighScoreTitle(dialog, matrix));
}

void CreateRecordDialogs()
{
    RecordDialog = CreateModelessDialog(RecordDialogResource, RecordDialogProcedure);
    CampaignRecordDialog = CreateModelessDialog(CampaignRecordDialogResource, RecordDialogProcedure);
}

void HideRecordDialogs()
{
    // Runs on every pointer movement over the board.
    if (IsDialogVisible(RecordDialog))
        ShowDialog(RecordDialog, false);
    if (IsDialogVisible(CampaignRecordDialog))
        ShowDialog(CampaignRecordDialog, false);
}

void ShowRecords()
{
    StopAnimTimer();
    const DialogId dialog = IsCampaignMode() ? CampaignRecordDialog : RecordDialog;
    PlaySoundFile(SoundEvent::Score);
    const PlatformPoint corner = MainWindowPosition();
    MoveDialog(dialog, corner.X, corner.Y, true);
    // Its activation loads the tables; the view is the one it was left in.
    ShowDialog(dialog, true);
}

void AskRecordName(int nameDialog)
{
    StopAnimTimer();
    PlaySoundFile(SoundEvent::Message);
    RecordName.clear();
    RunModalDialog(nameDialog == RestNameDialogId ? RestNameDialogResource : HighScoreNameDialogResource,
                   NameDialogProcedure);
    if (RecordName.empty())
        RecordName = "No Name";
    // Counted as the original counted it, so that the same names fit.
    RecordName = CutToCp932Width(NameForRecordLine(RecordName), RecordNameBytes);
}
