// The message boxes the rules show: texts from the string table, the
// "Kaitel32" caption, Yes and No only for the question.
#include <cstdio>

#include "engine/outward.h"
#include "platform/platform.h"
#include "resources/resources.h"

bool ShowGameMessage(GameMessage message, int stage, int stages)
{
    switch (message) {
    case GameMessage::SheetNotCleared:
        ShowMessageBox(FindString(SheetNotClearedString), NoticeCaption, MessageBoxButtons::Ok);
        return false;
    case GameMessage::StageCleared: {
        char text[96];
        std::snprintf(text, sizeof text, FindString(StageClearedString), stage, stages);
        ShowMessageBox(text, NoticeCaption, MessageBoxButtons::Ok);
        return false;
    }
    case GameMessage::SameSheetAgain:
        return ShowMessageBox(FindString(SameSheetAgainString), NoticeCaption, MessageBoxButtons::YesNo) == AnswerYes;
    }
    return false;
}
