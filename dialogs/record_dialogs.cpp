// The two record windows, which show one table of a pair at a time, the
// record checks that ask a name and bring the window up, and the name
// entry. The tables themselves are values (files/record_tables.h); a window
// shows the pair it belongs to and holds nothing of it.
#include "dialogs/record_dialogs.h"

#include <optional>
#include <vector>

#include "engine/campaign.h"
#include "engine/options.h"
#include "engine/outward.h"
#include "files/record_tables.h"
#include "files/text_helpers.h"
#include "platform/platform.h"
#include "resources/resources.h"
#include "sound/sound_events.h"
#include "sound/sound_outward.h"

DialogId RecordDialog = 0;
DialogId CampaignRecordDialog = 0;

namespace {

// The longest name the entry field gives.
constexpr size_t NameFieldBytes = 1023;

// What one record window shows: which table, and the rows in its lists as
// they were last filled, so that a list is only filled again (losing the
// player's selection) when its table changed.
struct ShownLists {
    std::optional<std::string> Matrix;
    std::vector<RecordRow> HighScores;
    std::vector<RecordRow> Rests;
    std::optional<size_t> NewHighScore;
    std::optional<size_t> NewRest;
};

struct RecordWindow {
    DialogId& Dialog;
    const DialogTemplate& Resource;
    RecordTables& Tables;
    bool ShowsRest;
    ShownLists Shown;
};

RecordWindow SheetWindow{RecordDialog, RecordDialogResource, SheetRecords, false, {}};
RecordWindow CampaignWindow{CampaignRecordDialog, CampaignRecordDialogResource, CampaignRecords, false, {}};

RecordWindow& WindowOf(DialogId dialog)
{
    return dialog == CampaignRecordDialog ? CampaignWindow : SheetWindow;
}

RecordWindow& WindowOfCurrentMode()
{
    return Options.Campaign ? CampaignWindow : SheetWindow;
}

// The title of the view shown, for the pair's key; empty while the window's
// pair has not been read.
std::string TitleOf(const RecordWindow& window)
{
    const std::string& matrix = window.Tables.Matrix;
    if (matrix.empty())
        return std::string();
    const bool campaign = &window == &CampaignWindow;
    if (window.ShowsRest)
        return campaign ? TranslateText("Rest Record       - Campaign")
                        : FormatText(TranslateText("Rest Record       - Matrix %s").c_str(), matrix.c_str());
    return campaign ? TranslateText("High Score Record - Campaign")
                    : FormatText(TranslateText("High Score Record - Matrix %s").c_str(), matrix.c_str());
}

void FillList(DialogId dialog, int list, const std::vector<RecordRow>& rows, std::optional<size_t> newRecord)
{
    ClearListRows(dialog, list);
    for (const RecordRow& row : rows)
        AppendListRow(dialog, list, RecordRowText(row));
    if (newRecord)
        SelectListRow(dialog, list, static_cast<int>(*newRecord));
}

// Shows the window's pair: its title, and the lists whose table changed.
void ShowTables(RecordWindow& window)
{
    const DialogId dialog = window.Dialog;
    if (!dialog)
        return;
    SetDialogItemText(dialog, RecordTitleItem, TitleOf(window));
    const RecordTables& tables = window.Tables;
    // Tables read anew are lists filled anew, even with the same rows.
    if (tables.Matrix != window.Shown.Matrix) {
        window.Shown.Matrix = tables.Matrix;
        FillList(dialog, HighScoreListItem, tables.HighScores, tables.NewHighScore);
        FillList(dialog, RestListItem, tables.Rests, tables.NewRest);
        window.Shown.HighScores = tables.HighScores;
        window.Shown.Rests = tables.Rests;
        window.Shown.NewHighScore = tables.NewHighScore;
        window.Shown.NewRest = tables.NewRest;
        return;
    }
    if (tables.HighScores != window.Shown.HighScores || tables.NewHighScore != window.Shown.NewHighScore) {
        FillList(dialog, HighScoreListItem, tables.HighScores, tables.NewHighScore);
        window.Shown.HighScores = tables.HighScores;
        window.Shown.NewHighScore = tables.NewHighScore;
    }
    if (tables.Rests != window.Shown.Rests || tables.NewRest != window.Shown.NewRest) {
        FillList(dialog, RestListItem, tables.Rests, tables.NewRest);
        window.Shown.Rests = tables.Rests;
        window.Shown.NewRest = tables.NewRest;
    }
}

void ShowView(RecordWindow& window, bool rest)
{
    window.ShowsRest = rest;
    SetDialogItemText(window.Dialog, RecordTitleItem, TitleOf(window));
    ShowDialogItem(window.Dialog, RestListItem, rest);
    ShowDialogItem(window.Dialog, HighScoreListItem, !rest);
}

// The running campaign's stage and its averages over the stages cleared so
// far, as the rules reckon them.
void WriteCampaignLines(DialogId dialog)
{
    const CampaignStanding standing = TakeCampaignStanding();
    SetDialogItemText(dialog, AveragesLineItem,
                      standing.StagesCleared ? FormatText(TranslateText("Your Score %.0f  Rest %.2f").c_str(), standing.Averages.Score,
                                                          standing.Averages.Rest)
                                             : std::string());
    SetDialogItemText(dialog, StageLineItem,
                      FormatText(TranslateText("Stage No. %d/%d. 最大残りコマ数 %d. 乱数のタネ %d").c_str(), static_cast<int>(standing.Stage),
                                 static_cast<int>(standing.Stages), static_cast<int>(standing.Rest),
                                 static_cast<int>(standing.Seed)));
}

int RecordDialogProcedure(DialogId dialog, const DialogMessage& message)
{
    RecordWindow& window = WindowOf(dialog);
    switch (message.Kind) {
    case DialogMessageKind::Activate:
        LoadRecordTables();
        ShowRecordTables();
        if (dialog == CampaignRecordDialog)
            WriteCampaignLines(dialog);
        return 1;
    case DialogMessageKind::Command:
        if (message.Id == OkButtonItem) {
            // The next opening shows the high scores again.
            ShowDialog(dialog, false);
            ShowView(window, false);
            return 1;
        }
        if (message.Id == RestButtonItem) {
            ShowView(window, true);
            return 1;
        }
        if (message.Id == HighScoreButtonItem) {
            ShowView(window, false);
            return 1;
        }
        return 0;
    default:
        return 0;
    }
}

// Made on its first opening, hidden, showing its pair in the high-score view.
DialogId OpenedWindow(RecordWindow& window)
{
    if (!window.Dialog) {
        window.Dialog = CreateModelessDialog(window.Resource, RecordDialogProcedure);
        window.Shown.Matrix.reset();
        ShowTables(window);
    }
    return window.Dialog;
}

// A record window with a new record comes up over the main window's corner.
void ShowNewRecord(RecordWindow& window)
{
    const DialogId dialog = OpenedWindow(window);
    ShowTables(window);
    const PlatformPoint corner = MainWindowPosition();
    MoveDialog(dialog, corner.X, corner.Y, false);
    PlaySoundFile(SoundEvent::HighScore);
    ShowDialog(dialog, true);
}

// What the name entry's OK read from the field.
std::string TypedName;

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
        TypedName = CutToBytes(DialogItemText(dialog, NameFieldItem), NameFieldBytes);
        if (TypedName.empty())
            TypedName = "No Name";
        EndModalDialog(dialog, 1);
        return 1;
    default:
        return 0;
    }
}

}  // namespace

void HideRecordDialogs()
{
    // Runs on every pointer movement over the board.
    for (const DialogId dialog : {RecordDialog, CampaignRecordDialog})
        if (dialog && IsDialogVisible(dialog))
            ShowDialog(dialog, false);
}

void ShowRecordTables()
{
    ShowTables(SheetWindow);
    ShowTables(CampaignWindow);
}

void ShowRecords()
{
    StopAnimTimer();
    const DialogId dialog = OpenedWindow(WindowOfCurrentMode());
    PlaySoundFile(SoundEvent::Score);
    const PlatformPoint corner = MainWindowPosition();
    MoveDialog(dialog, corner.X, corner.Y, true);
    // Its activation reads the tables; the view is the one it was left in.
    ShowDialog(dialog, true);
}

std::string AskRecordName(int nameDialog)
{
    StopAnimTimer();
    PlaySoundFile(SoundEvent::Message);
    TypedName.clear();
    RunModalDialog(nameDialog == RestNameDialogId ? RestNameDialogResource : HighScoreNameDialogResource,
                   NameDialogProcedure);
    if (TypedName.empty())
        TypedName = "No Name";
    return RecordNameForFile(TypedName);
}

void CheckRecords(double score, int32_t rest)
{
    // The tables compared against are those of the sheet just finished.
    LoadRecordTables();
    const NewRecords records = PlaceSheetRecords(SheetRecords, score, rest);
    if (!records.Any())
        return;
    // One name for both tables, asked for the high score when there is one.
    const std::string name = AskRecordName(records.HighScorePlace ? HighScoreNameDialogId : RestNameDialogId);
    EnterNewRecords(SheetRecords, records, name, RecordDate());
    ShowNewRecord(SheetWindow);
}

void CheckCampaignRecords(double averageScore, double averageRest)
{
    LoadRecordTables();
    const NewRecords records = PlaceCampaignAverages(CampaignRecords, averageScore, averageRest);
    if (!records.Any())
        return;
    const std::string name = AskRecordName(records.HighScorePlace ? HighScoreNameDialogId : RestNameDialogId);
    EnterNewRecords(CampaignRecords, records, name, RecordDate());
    // A campaign is not played again: its record is written at once.
    SaveRecordTables();
    ShowNewRecord(CampaignWindow);
}
