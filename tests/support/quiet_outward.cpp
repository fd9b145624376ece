// Every name of engine/outward.h, quietly: nothing is drawn, played or
// stored. The message boxes keep the hooks' behaviour: their texts come
// from the string table and are logged, a queued answer is taken, and an
// unanswered box gives its escape answer.
#include "tests/support/quiet_outward.h"

#include <cstdio>
#include <deque>

#include "engine/move_dialog.h"
#include "engine/outward.h"
#include "platform/platform.h"
#include "platform/test_hooks.h"
#include "resources/resources.h"
#include "tests/support/rule_support.h"

namespace {

bool CampaignTicked = false;
bool ScoreOptionTicked = false;
bool LogEnabled = false;
std::vector<std::string> CallLog;
std::deque<int> MessageBoxAnswers;
std::vector<MessageBoxRecord> MessageBoxLog;
std::string RecentNumber;
int RecentNumbers = 0;
bool MoveDialogShown = false;
int32_t MoveBarLast = 0;
int32_t MoveBarPosition = 0;
std::string MoveText;

// The call's text is only built while the log is on, so that the
// benchmarks time the rules and not the log.
#define NOTE(call)               \
    do {                         \
        if (LogEnabled)          \
            CallLog.push_back(call); \
    } while (false)

const char* SoundName(SoundEvent event)
{
    switch (event) {
    case SoundEvent::Start: return "Start";
    case SoundEvent::Click: return "Click";
    case SoundEvent::HighScore: return "HighScore";
    case SoundEvent::Score: return "Score";
    case SoundEvent::CampaignClear: return "CampaignClear";
    case SoundEvent::Message: return "Message";
    case SoundEvent::Select: return "Select";
    case SoundEvent::Disappear: return "Disappear";
    }
    return "?";
}

int Answer(const std::string& text, bool yesNo)
{
    MessageBoxLog.push_back({text, NoticeCaption});
    int answer = yesNo ? AnswerNo : AnswerOk;
    if (!MessageBoxAnswers.empty()) {
        answer = MessageBoxAnswers.front();
        MessageBoxAnswers.pop_front();
    }
    if (!yesNo)
        return AnswerOk;
    return answer == AnswerYes ? AnswerYes : AnswerNo;
}

}  // namespace

void ResetQuietOutward()
{
    CampaignTicked = false;
    ScoreOptionTicked = false;
    LogEnabled = false;
    CallLog.clear();
    MessageBoxAnswers.clear();
    MessageBoxLog.clear();
    RecentNumber.clear();
    RecentNumbers = 0;
    MoveDialogShown = false;
    MoveBarLast = 0;
    MoveBarPosition = 0;
    MoveText.clear();
}

bool IsMoveDialogShown()
{
    return MoveDialogShown;
}

int32_t MoveBarLastMove()
{
    return MoveBarLast;
}

const std::string& MoveDialogLine()
{
    return MoveText;
}

void EnableOutwardLog(bool enabled)
{
    LogEnabled = enabled;
}

std::vector<std::string> TakeOutwardLog()
{
    std::vector<std::string> log;
    log.swap(CallLog);
    return log;
}

const std::string& LastRecentNumber()
{
    return RecentNumber;
}

int RecentNumberCount()
{
    return RecentNumbers;
}

void TickCampaign(bool on)
{
    CampaignTicked = on;
}

void TickScoreOption(bool on)
{
    ScoreOptionTicked = on;
}

// The test hooks the rule tests share with the whole game.
void QueueMessageBoxAnswer(int answer)
{
    MessageBoxAnswers.push_back(answer);
}

std::vector<MessageBoxRecord> TakeMessageBoxLog()
{
    std::vector<MessageBoxRecord> log;
    log.swap(MessageBoxLog);
    return log;
}

// Drawing the sheet.
int TopOffset()
{
    return 0;
}

void DrawCell(int column, int row, int)
{
    NOTE("DrawCell(" + std::to_string(column) + "," + std::to_string(row) + ")");
}

void DrawAllCells(int)
{
    NOTE("DrawAllCells");
}

void RedrawChangedCells(const SheetSnapshot&, int firstColumn, int lastColumn)
{
    NOTE("RedrawChangedCells(" + std::to_string(firstColumn) + ".." + std::to_string(lastColumn) + ")");
}

// The bars.
void SetRedoButton(bool enabled)
{
    NOTE(enabled ? "SetRedoButton(true)" : "SetRedoButton(false)");
}

void UpdateScoreTexts()
{
    NOTE("UpdateScoreTexts");
}

void DrawScoreIcons(int)
{
    NOTE("DrawScoreIcons");
}

void UpdateMoveCounter()
{
    NOTE("UpdateMoveCounter");
}

void ShowGroupSizePart(int groupSize)
{
    NOTE("ShowGroupSizePart(" + std::to_string(groupSize) + ")");
}

bool BarAutoShow(int, int, unsigned)
{
    NOTE("BarAutoShow");
    return false;
}

// The animation timer: only its flag, which the rules read.
void StartAnimTimer()
{
    NOTE("StartAnimTimer");
    Game.AnimTimerOn = 1;
}

void StopAnimTimer()
{
    if (!Game.AnimTimerOn)
        return;
    NOTE("StopAnimTimer");
    Game.AnimTimerOn = 0;
}

void SelectionStep()
{
    NOTE("SelectionStep");
}

int DisappearStep()
{
    NOTE("DisappearStep");
    return 2;
}

// Records and saved games.
void LoadRecordTables()
{
    NOTE("LoadRecordTables");
}

void CheckRecords()
{
    NOTE("CheckRecords");
}

void CheckCampaignRecords()
{
    NOTE("CheckCampaignRecords");
    CampaignTicked = false;
}

void HideRecordDialogs()
{
    NOTE("HideRecordDialogs");
}

void LoadGame()
{
    NOTE("LoadGame");
}

// Options and dialogs.
bool IsCampaignMode()
{
    return CampaignTicked;
}

bool IsScoreOptionOn()
{
    return ScoreOptionTicked;
}

void ToggleCampaign()
{
    NOTE("ToggleCampaign");
    CampaignTicked = !CampaignTicked;
}

void AddRecentNumber(const std::string& number)
{
    NOTE("AddRecentNumber(" + number + ")");
    RecentNumber = number;
    ++RecentNumbers;
}

// The move history dialog's window: its bar and text line, held as a
// window would hold them.
void OpenMoveDialogWindow()
{
    if (MoveDialogShown)
        return;
    NOTE("OpenMoveDialogWindow");
    MoveDialogShown = true;
    MoveDialogInit();
}

void CloseMoveDialogWindow()
{
    if (!MoveDialogShown)
        return;
    NOTE("CloseMoveDialogWindow");
    MoveDialogShown = false;
}

void SetMoveDialogBar(int32_t last, int32_t position)
{
    // A bar keeps its position within its range.
    MoveBarLast = last < 0 ? 0 : last;
    MoveBarPosition = position < 0 ? 0 : position > MoveBarLast ? MoveBarLast : position;
}

int32_t MoveDialogBarPosition()
{
    return MoveBarPosition;
}

void SetMoveDialogText(const std::string& text)
{
    MoveText = text;
}

// Sound.
void PlaySoundFile(SoundEvent event)
{
    NOTE(std::string("PlaySoundFile(") + SoundName(event) + ")");
}

// Messages.
bool ShowGameMessage(GameMessage message, int stage, int stages)
{
    switch (message) {
    case GameMessage::SheetNotCleared:
        NOTE("ShowGameMessage(SheetNotCleared)");
        Answer(FindString(SheetNotClearedString), false);
        return false;
    case GameMessage::StageCleared: {
        NOTE("ShowGameMessage(StageCleared)");
        char text[96];
        std::snprintf(text, sizeof text, FindString(StageClearedString), stage, stages);
        Answer(text, false);
        return false;
    }
    case GameMessage::SameSheetAgain:
        NOTE("ShowGameMessage(SameSheetAgain)");
        return Answer(FindString(SameSheetAgainString), true) == AnswerYes;
    }
    return false;
}

// Platform services.
void SetMainCaption(const std::string& caption)
{
    NOTE("SetMainCaption(" + caption + ")");
}
