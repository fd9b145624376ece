// Every name of engine/outward.h, quietly: nothing is drawn, played or
// stored. The message boxes keep the hooks' behaviour: their texts come
// from the string table and are logged, a queued answer is taken, and an
// unanswered box gives its escape answer.
#include "tests/support/quiet_outward.h"

#include <cstdio>
#include <deque>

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

void Note(const std::string& call)
{
    if (LogEnabled)
        CallLog.push_back(call);
}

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
    Note("DrawCell(" + std::to_string(column) + "," + std::to_string(row) + ")");
}

void DrawAllCells(int)
{
    Note("DrawAllCells");
}

void RedrawChangedCells(const SheetSnapshot&, int firstColumn, int lastColumn)
{
    Note("RedrawChangedCells(" + std::to_string(firstColumn) + ".." + std::to_string(lastColumn) + ")");
}

// The bars.
void SetRedoButton(bool enabled)
{
    Note(enabled ? "SetRedoButton(true)" : "SetRedoButton(false)");
}

void UpdateScoreTexts()
{
    Note("UpdateScoreTexts");
}

void DrawScoreIcons(int)
{
    Note("DrawScoreIcons");
}

void UpdateMoveCounter()
{
    Note("UpdateMoveCounter");
}

void ShowGroupSizePart(int groupSize)
{
    Note("ShowGroupSizePart(" + std::to_string(groupSize) + ")");
}

bool BarAutoShow(int, int, unsigned)
{
    Note("BarAutoShow");
    return false;
}

// The animation timer: only its flag, which the rules read.
void StartAnimTimer()
{
    Note("StartAnimTimer");
    Game.AnimTimerOn = 1;
}

void StopAnimTimer()
{
    if (!Game.AnimTimerOn)
        return;
    Note("StopAnimTimer");
    Game.AnimTimerOn = 0;
}

void SelectionStep()
{
    Note("SelectionStep");
}

int DisappearStep()
{
    Note("DisappearStep");
    return 2;
}

// Records and saved games.
void LoadRecordTables()
{
    Note("LoadRecordTables");
}

void CheckRecords()
{
    Note("CheckRecords");
}

void CheckCampaignRecords()
{
    Note("CheckCampaignRecords");
    CampaignTicked = false;
}

void HideRecordDialogs()
{
    Note("HideRecordDialogs");
}

void LoadGame()
{
    Note("LoadGame");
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
    Note("ToggleCampaign");
    CampaignTicked = !CampaignTicked;
}

void AddRecentNumber(const std::string& number)
{
    Note("AddRecentNumber(" + number + ")");
    RecentNumber = number;
    ++RecentNumbers;
}

// Sound.
void PlaySoundFile(SoundEvent event)
{
    Note(std::string("PlaySoundFile(") + SoundName(event) + ")");
}

// Messages.
bool ShowGameMessage(GameMessage message, int stage, int stages)
{
    switch (message) {
    case GameMessage::SheetNotCleared:
        Note("ShowGameMessage(SheetNotCleared)");
        Answer(FindString(SheetNotClearedString), false);
        return false;
    case GameMessage::StageCleared: {
        Note("ShowGameMessage(StageCleared)");
        char text[96];
        std::snprintf(text, sizeof text, FindString(StageClearedString), stage, stages);
        Answer(text, false);
        return false;
    }
    case GameMessage::SameSheetAgain:
        Note("ShowGameMessage(SameSheetAgain)");
        return Answer(FindString(SameSheetAgainString), true) == AnswerYes;
    }
    return false;
}

// Platform services.
void SetMainCaption(const std::string& caption)
{
    Note("SetMainCaption(" + caption + ")");
}
