// A start with Sound and BGM on and no audio device: the main window comes
// first, then the error that the music cannot be played.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/platform.h"
#include "platform/test_hooks.h"
#include "resources/resources.h"
#include "tests/support/test_support.h"
#include "window/shell.h"

namespace {

TEST(MusicStartWithoutDevice, TheErrorComesOverTheShownWindow)
{
    UseIsolatedInstanceName();
    const std::string folder = MakeProgramFolder();
    // A driver that does not exist: no device can be opened.
    setenv("SDL_AUDIODRIVER", "kaitel-no-such-driver", 1);
    {
        std::ofstream out(folder + "/Kaitel.ini", std::ios::binary);
        out << "[Sound]\r\nSound=1\r\nBGM=1\r\nMIDI=" << DataDirectory() << "media/demo.mid\r\n\r\n";
    }
    QueueMessageBoxAnswer(AnswerOk);
    ASSERT_TRUE(StartProgram());
    EXPECT_TRUE(IsMainWindowVisible());
    EXPECT_TRUE(TakeMessageBoxLog().empty()) << "no error before the main window";
    EXPECT_FALSE(IsAudioLibraryLoaded());

    std::vector<MessageBoxRecord> boxes;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (boxes.empty() && std::chrono::steady_clock::now() < end) {
        ProcessPendingEvents();
        boxes = TakeMessageBoxLog();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ProcessPendingEvents();
    for (const MessageBoxRecord& box : TakeMessageBoxLog())
        boxes.push_back(box);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Text, "MIDIファイルを再生できません");
    EXPECT_EQ(boxes[0].Caption, "Kaitel32-Error");
    EXPECT_TRUE(boxes[0].AfterFirstPaint) << "the main window was painted before the box";
    EXPECT_FALSE(IsMenuCommandChecked(CmdBgm));
    EXPECT_TRUE(AudioLoadedAfterFirstPaint()) << "the device was looked for after the window was seen";
    EXPECT_FALSE(IsAudioDeviceOpen());
    EXPECT_TRUE(IsMenuCommandChecked(CmdSound)) << "Sound stays ticked, silent";
}

}  // namespace
