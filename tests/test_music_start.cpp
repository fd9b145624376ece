// A start whose settings ask for the music of a file that is gone.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/test_hooks.h"
#include "resources/resources.h"
#include "sound/background_music.h"
#include "tests/support/test_support.h"
#include "window/shell.h"

namespace {

TEST(MusicStart, StoredMusicOfADeletedFileShowsTheErrorAtStart)
{
    UseIsolatedInstanceName();
    const std::string folder = MakeProgramFolder();
    {
        std::ofstream out(folder + "/Kaitel.ini", std::ios::binary);
        out << "[Sound]\r\nBGM=1\r\nMIDI=" << folder << "/deleted.mid\r\n\r\n";
    }
    QueueMessageBoxAnswer(AnswerOk);
    ASSERT_TRUE(StartProgram());
    ProcessPendingEvents();

    const std::vector<MessageBoxRecord> boxes = TakeMessageBoxLog();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Text, "MIDIファイルを再生できません");
    EXPECT_EQ(boxes[0].Caption, "Kaitel32-Error");
    EXPECT_FALSE(IsMenuCommandChecked(CmdBgm));
    EXPECT_EQ(MidiPath, folder + "/deleted.mid");
    EXPECT_FALSE(IsAudioLibraryLoaded()) << "a missing file is found out before any audio is loaded";
    EXPECT_TRUE(IsMainWindowVisible());
}

}  // namespace
