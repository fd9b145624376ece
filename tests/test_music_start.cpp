// A start whose settings ask for the music of a file that is gone.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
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
        // The folder exists but deleted.mid is never created in it. Binary mode writes the \r\n
        // line ends unchanged.
        out << "[Sound]\r\nBGM=1\r\nMIDI=" << folder << "/deleted.mid\r\n\r\n";
    }
    // Queued before the start, so the answer is ready whenever the box comes up.
    QueueMessageBoxAnswer(AnswerOk);
    ASSERT_TRUE(StartProgram());
    EXPECT_TRUE(IsMainWindowVisible());
    std::vector<MessageBoxRecord> boxes = TakeMessageBoxLog();
    EXPECT_TRUE(boxes.empty()) << "the error comes over the main window, once it is seen";
    // The error comes from event processing, so the loop pumps events until it appears. The 60
    // seconds only bound a failing run.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (boxes.empty() && std::chrono::steady_clock::now() < end) {
        ProcessPendingEvents();
        boxes = TakeMessageBoxLog();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // One more round collects a box that might follow the first, so that the count of one below
    // also rules out a repeated error.
    ProcessPendingEvents();
    for (const MessageBoxRecord& box : TakeMessageBoxLog())
        boxes.push_back(box);

    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].AfterFirstPaint);
    EXPECT_EQ(boxes[0].Text, "MIDIファイルを再生できません");
    EXPECT_EQ(boxes[0].Caption, "Kaitel32-Error");
    EXPECT_FALSE(IsMenuCommandChecked(CmdBgm));
    // Only the tick of BGM goes; the stored path stays as it was.
    EXPECT_EQ(MidiPath, folder + "/deleted.mid");
    EXPECT_FALSE(IsAudioLibraryLoaded()) << "a missing file is found out before any audio is loaded";
    EXPECT_TRUE(IsMainWindowVisible());
}

}  // namespace
