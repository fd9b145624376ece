// The message boxes of the rules: texts from the string table, the
// "Kaitel32" caption ("Kaitel32-Error" for a refused file), Yes and No only
// for the question, each after its sound.
#include <cstdio>

#include "engine/outward.h"
#include "platform/platform.h"
#include "resources/resources.h"
#include "sound/sound_events.h"
#include "window/presenter.h"

bool AskPlayer(GameMessage message, Happenings& shownFirst, int stage, int stages)
{
    ShowHappenings(shownFirst);
    switch (message) {
    case GameMessage::SheetNotCleared:
        PlaySoundFile(SoundEvent::Message);
        ShowMessageBox(FindString(SheetNotClearedString), NoticeCaption, MessageBoxButtons::Ok);
        return false;
    case GameMessage::StageCleared: {
        PlaySoundFile(SoundEvent::CampaignClear);
        char text[160];
        std::snprintf(text, sizeof text, TranslateText(FindString(StageClearedString)).c_str(), stage, stages);
        ShowMessageBox(text, NoticeCaption, MessageBoxButtons::Ok);
        return false;
    }
    case GameMessage::SameSheetAgain:
        PlaySoundFile(SoundEvent::Message);
        return ShowMessageBox(FindString(SameSheetAgainString), NoticeCaption, MessageBoxButtons::YesNo) == AnswerYes;
    case GameMessage::SavedGameRefused:
        PlaySoundFile(SoundEvent::Message);
        ShowMessageBox(FindString(BadSavedGameString), ErrorCaption, MessageBoxButtons::Ok);
        return false;
    }
    return false;
}
