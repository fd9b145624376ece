// A start with Sound on: nothing of the audio library is loaded before the
// main window is seen, the first game's Start sound still reaches the
// device, and the device is closed while nothing plays and opened again by
// the next sound.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/game_state.h"
#include "platform/platform.h"
#include "platform/test_hooks.h"
#include "resources/resources.h"
#include "tests/support/sheet_fixtures.h"
#include "tests/support/test_support.h"
#include "window/shell.h"

namespace {

// Runs the event loop until the condition holds, for a minute at most.
template <typename Condition>
bool WaitUntil(Condition condition)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        ProcessPendingEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// The threads of this process that feed an audio device.
int AudioThreads()
{
    int count = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream in(task.path() / "comm");
        std::string name;
        std::getline(in, name);
        if (name.rfind("SDLAudio", 0) == 0)
            ++count;
    }
    return count;
}

// Waits until a sound has reached the device: a mixed buffer that is not
// silent, after the play request.
bool SoundReachedDevice()
{
    return WaitUntil([] { return !TakeSoundLatencies().empty(); });
}

std::vector<std::string> Played;
bool WasPlayed(const std::string& path)
{
    for (const std::string& wave : TakePlayedWaves())
        Played.push_back(wave);
    return std::find(Played.begin(), Played.end(), path) != Played.end();
}

TEST(SoundStart, StartSoundAfterTheFirstPaintAndNoDeviceWhileIdle)
{
    UseIsolatedInstanceName();
    const std::string folder = MakeProgramFolder();
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", (folder + "/device.raw").c_str(), 1);
    {
        std::ofstream out(folder + "/Kaitel.ini", std::ios::binary);
        out << "[Sound]\r\nSound=1\r\n\r\n";
    }
    MeasureSoundLatency(true);
    ASSERT_TRUE(StartProgram());
    EXPECT_FALSE(IsAudioLibraryLoaded()) << "nothing of the audio before the window is seen";
    EXPECT_TRUE(IsMenuCommandChecked(CmdSound));

    // The first game's Start sound, from the data folder's media/.
    EXPECT_TRUE(SoundReachedDevice()) << "the Start sound of the first game";
    EXPECT_TRUE(WasPlayed(DataDirectory() + "media/tada.wav"));
    EXPECT_TRUE(IsMainWindowPainted());
    EXPECT_TRUE(AudioLoadedAfterFirstPaint());
    EXPECT_TRUE(IsAudioDeviceOpen());
    EXPECT_GE(AudioThreads(), 1);

    // Once the sound is over and a while passed, no device and no thread.
    SetAudioIdleClose(100);
    EXPECT_TRUE(WaitUntil([] { return !IsAudioDeviceOpen(); })) << "the device stays open while idle";
    EXPECT_EQ(AudioThreads(), 0);

    // The next sound opens it again and plays.
    SetSheet(PlainTiles, {"1122", "1122", "3344"});
    ClickCell(0, 0);
    EXPECT_TRUE(IsAudioDeviceOpen());
    EXPECT_TRUE(SoundReachedDevice()) << "the Click after the idle time";
    EXPECT_TRUE(WasPlayed(DataDirectory() + "media/pin.wav"));
    EXPECT_TRUE(WaitUntil([] { return !IsAudioDeviceOpen(); })) << "closed again after the Click";
    MeasureSoundLatency(false);
}

}  // namespace
