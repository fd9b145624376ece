// Event sounds played for real: SDL's disk audio driver writes what reaches
// the device into a file, and the tests read the samples back.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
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
#include "sound/sound_events.h"
#include "tests/support/sheet_fixtures.h"
#include "tests/support/test_support.h"
#include "tests/support/window_test_support.h"
#include "window/shell.h"

namespace {

std::string DiskAudioFile;

// What reached the device after some point: 16-bit stereo samples.
struct Heard {
    size_t Audible = 0;   // samples that are not silent
    int Peak = 0;
    double SpanSeconds = 0;  // from the first to the last audible sample
};

size_t DiskFileSize()
{
    std::error_code error;
    auto size = std::filesystem::file_size(DiskAudioFile, error);
    return error ? 0 : size_t(size);
}

constexpr size_t BytesPerSecond = 44100 * 4;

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

// Waits until the device has taken this long of sound since the file had
// the size given: the device's own clock, which a busy machine slows down
// together with what it plays.
void WaitForDevice(size_t since, int milliseconds)
{
    const size_t bytes = BytesPerSecond * size_t(milliseconds) / 1000;
    EXPECT_TRUE(WaitUntil([&] { return DiskFileSize() >= since + bytes; })) << "the device stands still";
}

Heard HeardSince(size_t offset)
{
    std::ifstream in(DiskAudioFile, std::ios::binary);
    in.seekg(std::streamoff(offset & ~size_t(3)));
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Heard heard;
    size_t first = 0, last = 0;
    const size_t count = bytes.size() / 2;
    for (size_t i = 0; i < count; ++i) {
        const int16_t sample = int16_t(uint8_t(bytes[2 * i]) | uint8_t(bytes[2 * i + 1]) << 8);
        if (sample == 0)
            continue;
        if (heard.Audible == 0)
            first = i;
        last = i;
        ++heard.Audible;
        heard.Peak = std::max(heard.Peak, std::abs(int(sample)));
    }
    if (heard.Audible > 0)
        heard.SpanSeconds = double(last - first) / 2 / 44100;
    return heard;
}

// Plays what the action raises and returns what the device got until it
// had taken so many milliseconds of sound after the action.
template <typename Action>
Heard Listen(Action action, int milliseconds = 400)
{
    WaitForDevice(DiskFileSize(), 60);
    const size_t offset = DiskFileSize();
    action();
    WaitForDevice(DiskFileSize(), milliseconds);
    return HeardSince(offset);
}

// A WAV of a steady tone, quieter than the media sounds so that the two
// tell apart by their peak.
constexpr int OwnPeak = 8000;
void WriteToneWave(const std::string& path, double seconds)
{
    std::vector<int16_t> samples(size_t(seconds * 44100));
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = int16_t(std::lround(OwnPeak * std::sin(2 * 3.14159265358979 * 440 * i / 44100.0)));
    WriteMonoWave(path, samples);
}

void RemoveAGroup()
{
    SetSheet(PlainTiles, {"1122", "1122", "3344"});
    ClickCell(0, 0);
}

class SoundEvents : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Before anything loads the audio library: what reaches the device
        // goes into a file of this test.
        const std::string folder = MakeProgramFolder();
        DiskAudioFile = folder + "/device.raw";
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", DiskAudioFile.c_str(), 1);
        StartProgramForTest();
        // These tests read the device's own clock, which runs only while
        // the device is open.
        SetAudioIdleClose(-1);
        SoundsFolder = folder + "/sounds/";
        std::filesystem::create_directory(SoundsFolder);
        WriteToneWave(SoundsFolder + "tada.wav", 0.3);
        WriteToneWave(SoundsFolder + "long.wav", 1.0);
        std::ofstream(SoundsFolder + "text.wav") << "not a sound";
    }
    void SetUp() override
    {
        SoundFolder = SoundsFolder;
        SoundFiles[int(SoundEvent::Click)] = "pin.wav";
        SoundFiles[int(SoundEvent::Start)] = "tada.wav";
        TakeMessageBoxLog();
    }
    void SetSound(bool on)
    {
        if (IsMenuCommandChecked(CmdSound) != on)
            SendKey('M', true);
        ProcessPendingEvents();
        ASSERT_EQ(IsMenuCommandChecked(CmdSound), on);
    }
    static std::string SoundsFolder;
};
std::string SoundEvents::SoundsFolder;

// First of all: a player with Sound off never loads the audio library.
TEST_F(SoundEvents, SoundOffLoadsNothingAndSoundOnPlaysTheClick)
{
    ASSERT_FALSE(IsMenuCommandChecked(CmdSound)) << "off on a first start";
    RemoveAGroup();
    SendCommand(CmdNew);
    EXPECT_FALSE(IsAudioLibraryLoaded());

    SetSound(true);
    EXPECT_TRUE(IsAudioLibraryLoaded()) << "ticking Sound gets the player ready";
    Heard heard = Listen(RemoveAGroup);
    EXPECT_GT(heard.Audible, 1000u) << "the Click of the removal";

    SetSound(false);
    heard = Listen(RemoveAGroup);
    EXPECT_EQ(heard.Audible, 0u) << "nothing while Sound is unticked";
}

TEST_F(SoundEvents, StartSoundIsLookedUpInTheFolderThenInMedia)
{
    SetSound(true);
    const int mediaPeak = int(0.708 * 32767);
    const std::string deep = "/" + std::string(1100, 'x') + "/";
    const struct {
        const char* What;
        std::string Folder, Name;
        int Peak;  // 0: silent
    } cases[] = {
        {"the folder's own file", SoundsFolder, "tada.wav", OwnPeak},
        {"only in media/", SoundsFolder, "ding.wav", mediaPeak},
        {"folder without its trailing slash", SoundsFolder.substr(0, SoundsFolder.size() - 1), "tada.wav", mediaPeak},
        {"a full path as the name", SoundsFolder, SoundsFolder + "tada.wav", 0},
        {"a file found nowhere", SoundsFolder, "missing.wav", 0},
        {"no file", SoundsFolder, "", 0},
        {"a file that is no WAV", SoundsFolder, "text.wav", 0},
        {"folder and name beyond 1023 bytes", deep, "tada.wav", 0},
    };
    for (const auto& c : cases) {
        SoundFolder = c.Folder;
        SoundFiles[int(SoundEvent::Start)] = c.Name;
        const Heard heard = Listen([] { SendKey('N', true); }, 1400);
        if (c.Peak == 0) {
            EXPECT_EQ(heard.Audible, 0u) << c.What;
        } else {
            EXPECT_GT(heard.Audible, 1000u) << c.What;
            EXPECT_NEAR(heard.Peak, c.Peak, c.Peak / 20) << c.What;
        }
    }
    EXPECT_TRUE(TakeMessageBoxLog().empty()) << "no message for a missing sound";
}

TEST_F(SoundEvents, AQuickSecondClickCutsOffTheFirst)
{
    SetSound(true);
    SoundFiles[int(SoundEvent::Click)] = "long.wav";
    // Where the device stood at each click, in seconds after the first.
    double secondFrom = 0, secondTo = 0;
    const Heard heard = Listen(
        [&] {
            const size_t start = DiskFileSize();
            RemoveAGroup();  // the removal's Click
            WaitForDevice(start, 200);
            secondFrom = double(DiskFileSize() - start) / BytesPerSecond;
            RightClickCell(0, 0);  // Undo's Click
            secondTo = double(DiskFileSize() - start) / BytesPerSecond;
        },
        1400);
    // One second of tone started again about 0.2 s in: heard from the first
    // click to one second after the second, and never two at once.
    EXPECT_GE(secondFrom, 0.2);
    EXPECT_GE(heard.SpanSeconds, 1.0 + secondFrom - 0.08);
    EXPECT_LE(heard.SpanSeconds, 1.0 + secondTo + 0.08);
    EXPECT_LE(heard.Peak, OwnPeak + OwnPeak / 20);
}

// Each Click reaches the device; how soon depends on the machine's load, so
// the figure is printed and not judged here.
TEST_F(SoundEvents, EveryClickReachesTheDevice)
{
    SetSound(true);
    MeasureSoundLatency(true);
    std::vector<double> latencies;
    for (size_t i = 1; i <= 5; ++i) {
        RemoveAGroup();
        EXPECT_TRUE(WaitUntil([&] {
            for (double latency : TakeSoundLatencies())
                latencies.push_back(latency);
            return latencies.size() >= i;
        })) << "click " << i;
    }
    MeasureSoundLatency(false);
    ASSERT_EQ(latencies.size(), 5u);
    std::sort(latencies.begin(), latencies.end());
    std::printf("Click to the first audible buffer: median %.1f ms (min %.1f, max %.1f)\n", latencies[2],
                latencies.front(), latencies.back());
}

}  // namespace
