// Every name of engine/outward.h, quietly: nothing is shown, read or
// stored. The message boxes keep the hooks' behaviour: their texts come
// from the string table and are logged, a queued answer is taken, and an
// unanswered box gives its escape answer.
#include "tests/support/quiet_outward.h"

#include <cstdio>
#include <deque>

#include "engine/options.h"
#include "engine/outward.h"
#include "platform/platform.h"
#include "platform/test_hooks.h"
#include "resources/resources.h"
#include "tests/support/rule_support.h"

namespace {

bool LogEnabled = false;
bool LoadedSheetRefused = false;
std::vector<std::string> CallLog;
std::deque<int> MessageBoxAnswers;
std::vector<MessageBoxRecord> MessageBoxLog;

// The call's text is only built while the log is on, so that the
// benchmarks time the rules and not the log.
void Note(const std::string& call, Happenings& shownFirst)
{
    if (LogEnabled)
        CallLog.push_back(call + " after " + std::to_string(shownFirst.List.size()));
    // Shown: what the rules hand over is gone once the question is up.
    shownFirst.List.clear();
}

int Answer(const std::string& text, const char* caption, bool yesNo)
{
    MessageBoxLog.push_back({text, caption});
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
    Options = OptionRecord{};
    LogEnabled = false;
    CallLog.clear();
    MessageBoxAnswers.clear();
    MessageBoxLog.clear();
    LoadedSheetRefused = false;
}

void RefuseLoadedSheet(bool refused)
{
    LoadedSheetRefused = refused;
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

// Without a window the options have no ticks to show.
void TickCampaign(bool on)
{
    Options.Campaign = on;
}

void TickScoreOption(bool on)
{
    Options.ScoreOption = on;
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

bool AskPlayer(GameMessage message, Happenings& shownFirst, int stage, int stages)
{
    switch (message) {
    case GameMessage::SheetNotCleared:
        Note("AskPlayer(SheetNotCleared)", shownFirst);
        Answer(FindString(SheetNotClearedString), NoticeCaption, false);
        return false;
    case GameMessage::StageCleared: {
        Note("AskPlayer(StageCleared)", shownFirst);
        char text[96];
        std::snprintf(text, sizeof text, FindString(StageClearedString), stage, stages);
        Answer(text, NoticeCaption, false);
        return false;
    }
    case GameMessage::SameSheetAgain:
        Note("AskPlayer(SameSheetAgain)", shownFirst);
        return Answer(FindString(SameSheetAgainString), NoticeCaption, true) == AnswerYes;
    case GameMessage::SavedGameRefused:
        Note("AskPlayer(SavedGameRefused)", shownFirst);
        Answer(FindString(BadSavedGameString), ErrorCaption, false);
        return false;
    }
    return false;
}

void RankSheetRecords(double score, int32_t rest, Happenings& shownFirst)
{
    char text[64];
    std::snprintf(text, sizeof text, "RankSheetRecords(%.0f,%d)", score, static_cast<int>(rest));
    Note(text, shownFirst);
}

void RankCampaignRecords(double averageScore, double averageRest, Happenings& shownFirst)
{
    char text[64];
    std::snprintf(text, sizeof text, "RankCampaignRecords(%.0f,%.2f)", averageScore, averageRest);
    Note(text, shownFirst);
}

// No saved game is ever opened without the files; a test may have its file
// refused.
LoadedSheetRead ReadLoadedSheet()
{
    return LoadedSheetRefused ? LoadedSheetRead::Refused : LoadedSheetRead::Unreadable;
}

// The rules' lines as the game has them: the stand-in has no language.
std::string ShownFormat(const char* format)
{
    return format;
}
