// The background music with real, very short MIDI files on the sequencer:
// the loop and its timing, as reported and as heard, the pauses of
// minimising and of the sound dialog, switching it off, a cancelled choice
// and files that cannot be played.
//
// SDL's disk audio driver writes what reaches the device into a file. It is
// paced at 40 ms for every 512-frame buffer (11.6 ms of sound), so that the
// recording, which counts in frames, shows the loop as the player would hear
// it even when the game's own thread is slowed by a loaded machine.
#include <gtest/gtest.h>

#include <QApplication>
#include <QtTest/QTest>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/platform.h"
#include "platform/test_hooks.h"
#include "platform/qt/platform_internal.h"
#include "resources/resources.h"
#include "sound/background_music.h"
#include "sound/sound_dialog.h"
#include "tests/support/midi_bytes.h"
#include "tests/support/test_support.h"
#include "window/shell.h"

namespace {

using namespace MidiBytes;

// One short note, a quarter of a beat at 120 beats a minute: 125 ms.
const Bytes ShortTune = Join({Header(0, 1, 96), Track(Join({Event(0, {0x90, 60, 100}), Event(24, {0x80, 60, 0}),
                                                              EndOfTrack(0)}))});

std::string DiskAudioFile;

size_t DiskFileSize()
{
    std::error_code error;
    auto size = std::filesystem::file_size(DiskAudioFile, error);
    return error ? 0 : size_t(size);
}

// The left channel of what reached the device from a byte offset on.
std::vector<int16_t> HeardSince(size_t offset)
{
    std::ifstream in(DiskAudioFile, std::ios::binary);
    in.seekg(std::streamoff(offset & ~size_t(3)));
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int16_t> left;
    for (size_t i = 0; i + 3 < bytes.size(); i += 4)
        left.push_back(int16_t(uint8_t(bytes[i]) | uint8_t(bytes[i + 1]) << 8));
    return left;
}

// The frames at which a note starts after at least 100 ms of near silence.
std::vector<size_t> Onsets(const std::vector<int16_t>& samples)
{
    constexpr int Loud = 200;
    constexpr size_t QuietFrames = 4410;
    std::vector<size_t> onsets;
    size_t quiet = QuietFrames;
    for (size_t i = 0; i < samples.size(); ++i) {
        if (std::abs(int(samples[i])) <= Loud) {
            ++quiet;
            continue;
        }
        if (quiet >= QuietFrames)
            onsets.push_back(i);
        quiet = 0;
    }
    return onsets;
}

int Count(const std::vector<std::string>& log, const std::string& entry)
{
    return int(std::count(log.begin(), log.end(), entry));
}

bool WaitFor(const std::function<bool()>& condition, int milliseconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < end) {
        ProcessPendingEvents();
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return condition();
}

class BackgroundMusic : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        StartProgramForTest();
        Folder = CurrentDirectoryPath() + "/";
        // Before anything loads the audio library.
        DiskAudioFile = Folder + "device.raw";
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", DiskAudioFile.c_str(), 1);
        setenv("SDL_DISKAUDIODELAY", "40", 1);
        // The onsets are read from one device file, which a reopened device
        // would start again.
        SetAudioIdleClose(-1);
        Tune = Folder + "tune.mid";
        WriteFile(Tune, ShortTune);
        std::ofstream(Folder + "broken.mid") << "this is no MIDI file";
    }
    void SetUp() override
    {
        TakeMessageBoxLog();
        EnableMusicLog(true);
    }
    void TearDown() override
    {
        if (IsMenuCommandChecked(CmdBgm))
            SendKey('B', true);
        ProcessPendingEvents();
        EnableMusicLog(false);
    }
    // BGM through its accelerator, choosing the file (or cancelling).
    static void StartBgm(const std::string& file)
    {
        QueueFileDialogAnswer(file);
        SendKey('B', true);
        ProcessPendingEvents();
    }
    static void SendCommand(int id)
    {
        WindowMessage message{};
        message.Kind = MessageKind::Command;
        message.Id = id;
        MainWindowProcedure(message);
        ProcessPendingEvents();
    }
    static void ClickButton(DialogId dialog, int id)
    {
        QWidget* button = PlatformInternal::DialogItemWidget(dialog, id);
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
        ProcessPendingEvents();
    }
    // Plays the file until the sequencer has reported its end the given
    // number of times; the log of it all.
    static std::vector<std::string> PlayEnds(const std::string& file, int ends)
    {
        StartBgm(file);
        std::vector<std::string> log;
        WaitFor(
            [&] {
                for (const std::string& entry : TakeMusicLog())
                    log.push_back(entry);
                return Count(log, "notify 1") >= ends;
            },
            30000);
        return log;
    }
    static std::string Folder, Tune;
};
std::string BackgroundMusic::Folder;
std::string BackgroundMusic::Tune;

TEST_F(BackgroundMusic, LoopsFromTheStartWhileTicked)
{
    StartBgm(Tune);
    ASSERT_TRUE(IsMenuCommandChecked(CmdBgm));
    EXPECT_EQ(MidiPath, Tune);
    EXPECT_EQ(MusicMode(), "playing");
    const std::string restart = "play " + Tune + " from 0 notify";
    // Two ends, each followed by a start from the beginning.
    std::vector<std::string> log;
    ASSERT_TRUE(WaitFor(
        [&] {
            for (const std::string& entry : TakeMusicLog())
                log.push_back(entry);
            return Count(log, restart) >= 2;
        },
        60000));
    EXPECT_EQ(log.front(), "open " + Tune + " type sequencer ");
    EXPECT_EQ(log[1], "play " + Tune + "  notify");
    const auto firstEnd = std::find(log.begin(), log.end(), "notify 1");
    ASSERT_NE(firstEnd, log.end());
    EXPECT_EQ(*(firstEnd + 1), "status " + Tune + " mode");
    EXPECT_EQ(*(firstEnd + 2), restart);
    EXPECT_GE(Count(log, "notify 1"), 2);
    EXPECT_TRUE(IsMenuCommandChecked(CmdBgm));

    // BGM while ticked: stopped at once, nothing starts again.
    SendKey('B', true);
    ProcessPendingEvents();
    EXPECT_FALSE(IsMenuCommandChecked(CmdBgm));
    EXPECT_EQ(MusicMode(), "") << "the sequencer is closed";
    EXPECT_EQ(MidiPath, Tune) << "the file is kept for the next time";
    WaitFor([] { return false; }, 300);
    log = TakeMusicLog();
    EXPECT_EQ(Count(log, restart), 0);
}

// The end is reported as the file's last event has been played, not when
// the synthesizer's voices have died away: the mixer's own count of the
// music it rendered, which a loaded machine cannot change.
TEST_F(BackgroundMusic, EachEndIsReportedAtTheFilesLastEvent)
{
    const struct {
        const char* What;
        Bytes File;
        double Milliseconds;
    } cases[] = {
        {"format 0, running status, a closing rest",
         Join({Header(0, 1, 96), Track(Join({Event(0, {0x90, 60, 100}), Event(24, {64, 100}), Event(24, {67, 100}),
                                             Event(24, {60, 0}), Event(0, {64, 0}), Event(0, {67, 0}),
                                             EndOfTrack(24)}))}),
         500},
        {"format 1, the tempo doubled half-way in the tempo track",
         Join({Header(1, 2, 96), Track(Join({Tempo(0, 500000), Tempo(48, 250000), EndOfTrack(0)})),
               Track(Join({Event(0, {0x90, 64, 100}), Event(48, {0x90, 67, 100}), Event(48, {0x80, 64, 0}),
                           Event(0, {0x80, 67, 0}), EndOfTrack(0)}))}),
         375},
    };
    for (const auto& c : cases) {
        const std::string file = Folder + "piece.mid";
        WriteFile(file, c.File);
        TakeMusicEndPositions();
        const std::vector<std::string> log = PlayEnds(file, 3);
        EXPECT_NEAR(MusicPieceMilliseconds(), c.Milliseconds, 0.03) << c.What;
        const std::vector<double> ends = TakeMusicEndPositions();
        ASSERT_GE(ends.size(), 3u) << c.What;
        for (double end : ends) {
            EXPECT_GE(end, c.Milliseconds) << c.What << ": not before the last event";
            EXPECT_LT(end, c.Milliseconds + 100) << c.What << ": at most 100 ms after it";
        }
        // Each end starts the piece again from the beginning.
        for (auto end = std::find(log.begin(), log.end(), "notify 1"); end != log.end();
             end = std::find(end + 1, log.end(), "notify 1")) {
            ASSERT_LT(end + 2, log.end()) << c.What;
            EXPECT_EQ(*(end + 1), "status " + file + " mode") << c.What;
            EXPECT_EQ(*(end + 2), "play " + file + " from 0 notify") << c.What;
        }
        SendKey('B', true);
        ProcessPendingEvents();
        EXPECT_EQ(MusicPieceMilliseconds(), -1) << "closed";
    }
}

// As heard: the note of a piece that lasts 500 ms starts every 500 ms. The
// sequencer's own timing is held to 100 ms above; the margin here leaves the
// game's thread some 0.7 s to answer an end on a loaded machine, and still
// tells the seconds of silence the synthesizer's own end would leave.
TEST_F(BackgroundMusic, TheHeardLoopRestartsAsThePieceEnds)
{
    const std::string file = Folder + "beat.mid";
    // One short note, then a rest up to 96 ticks: half a second.
    WriteFile(file, Join({Header(0, 1, 96), Track(Join({Event(0, {0x90, 72, 110}), Event(10, {0x80, 72, 0}),
                                                        EndOfTrack(86)}))}));
    // The first start loads the audio: the recording begins with it.
    const size_t offset = DiskFileSize();
    PlayEnds(file, 3);
    SendKey('B', true);
    ProcessPendingEvents();
    const std::vector<size_t> onsets = Onsets(HeardSince(offset));
    ASSERT_GE(onsets.size(), 3u);
    for (size_t i = 1; i < onsets.size(); ++i) {
        const double period = double(onsets[i] - onsets[i - 1]) / 44.1;
        EXPECT_GE(period, 499.0) << "loop " << i << ": the piece is played whole";
        EXPECT_LE(period, 750.0) << "loop " << i;
    }
}

// A file with a good header whose track is damaged, one in which nothing
// sounds and one that is over at once would end at once, again and again:
// each is a file that cannot be played.
TEST_F(BackgroundMusic, DamagedSilentOrInstantFilesCannotBePlayed)
{
    const struct {
        const char* What;
        Bytes File;
    } cases[] = {
        {"a data byte with no status",
         Join({Header(0, 1, 96), Track(Join({Event(0, {60, 100}), Event(96, {0x80, 60, 0}), EndOfTrack(0)}))})},
        {"a track cut short", Join({Header(1, 2, 96), Track(Join({Event(0, {0x90, 60, 100}), Event(96, {0x80})}))})},
        {"no note sounds",
         Join({Header(0, 1, 96), Track(Join({Event(0, {0xC0, 5}), Event(0, {0x90, 60, 0}), EndOfTrack(960)}))})},
        {"over in 5 ms", Join({Header(0, 1, 96), Track(Join({Event(0, {0x90, 60, 100}), Event(1, {0x80, 60, 0}),
                                                              EndOfTrack(0)}))})},
    };
    for (const auto& c : cases) {
        const std::string file = Folder + "unplayable.mid";
        WriteFile(file, c.File);
        QueueMessageBoxAnswer(AnswerOk);
        StartBgm(file);
        EXPECT_FALSE(IsMenuCommandChecked(CmdBgm)) << c.What;
        const std::vector<MessageBoxRecord> boxes = TakeMessageBoxLog();
        ASSERT_EQ(boxes.size(), 1u) << c.What;
        EXPECT_EQ(boxes[0].Text, "MIDIファイルを再生できません") << c.What;
        EXPECT_EQ(boxes[0].Caption, "Kaitel32-Error") << c.What;
        WaitFor([] { return false; }, 300);
        const std::vector<std::string> log = TakeMusicLog();
        EXPECT_EQ(log.front(), "open " + file + " type sequencer ") << c.What;
        EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& e) { return e.rfind("play", 0) == 0; }),
                  0)
            << c.What << ": nothing plays, nothing starts again";
        EXPECT_EQ(Count(log, "notify 1"), 0) << c.What;
    }
}

TEST_F(BackgroundMusic, MinimisingAndTheSoundDialogPauseAndResume)
{
    StartBgm(Tune);
    ASSERT_EQ(MusicMode(), "playing");

    MinimizeMainWindow();
    ASSERT_TRUE(WaitFor([] { return MusicMode() == "paused"; }, 30000));
    RestoreAndRaiseMainWindow();
    ASSERT_TRUE(WaitFor([] { return MusicMode() == "playing"; }, 30000));
    std::vector<std::string> log = TakeMusicLog();
    EXPECT_EQ(Count(log, "pause  " + Tune), 1);
    EXPECT_EQ(Count(log, "play  " + Tune + " notify"), 1) << "resumed where it was, not from the start";
    EXPECT_EQ(Count(log, "play " + Tune + " from 0 notify"), 0) << "a pause does not restart it";

    // The sound dialog pauses it; both of its buttons resume it.
    for (int button : {OkButtonItem, CancelButtonItem}) {
        SendCommand(CmdSelectSound);
        ASSERT_NE(SoundDialog, 0);
        EXPECT_EQ(MusicMode(), "paused") << button;
        // Restoring the window while the dialog is open goes on playing.
        if (button == CancelButtonItem) {
            MinimizeMainWindow();
            ProcessPendingEvents();
            RestoreAndRaiseMainWindow();
            EXPECT_TRUE(WaitFor([] { return MusicMode() == "playing"; }, 30000));
        }
        ClickButton(SoundDialog, button);
        EXPECT_EQ(SoundDialog, 0);
        EXPECT_EQ(MusicMode(), "playing") << button;
    }
}

TEST_F(BackgroundMusic, CancelledChoiceAndUnplayableFile)
{
    StartBgm("");
    EXPECT_FALSE(IsMenuCommandChecked(CmdBgm)) << "cancelled";
    EXPECT_TRUE(TakeMusicLog().empty()) << "nothing was sent to the sequencer";

    // The next choice starts in the folder of the file set before.
    MidiPath = Tune;
    StartBgm("");
    EXPECT_EQ(FileDialogRecord.InitialFolder, Folder);
    EXPECT_EQ(FileDialogRecord.FileName, "tune.mid");
    EXPECT_EQ(FileDialogRecord.FilterName, "MIDI File");
    EXPECT_EQ(FileDialogRecord.FilterPattern, "*.mid;*.rmi");

    QueueMessageBoxAnswer(AnswerOk);
    StartBgm(Folder + "broken.mid");
    EXPECT_FALSE(IsMenuCommandChecked(CmdBgm));
    EXPECT_EQ(MidiPath, Folder + "broken.mid") << "the chosen path is kept";
    const std::vector<MessageBoxRecord> boxes = TakeMessageBoxLog();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Text, "MIDIファイルを再生できません");
    EXPECT_EQ(boxes[0].Caption, "Kaitel32-Error");

    // Minimising with the music off asks the sequencer, which knows no such
    // device, and nothing changes.
    TakeMusicLog();
    std::vector<std::string> log;
    const auto queries = [&log] {
        for (const std::string& entry : TakeMusicLog())
            log.push_back(entry);
        return Count(log, "status  " + Folder + "broken.mid mode");
    };
    MinimizeMainWindow();
    WaitFor([&] { return queries() >= 1; }, 30000);
    RestoreAndRaiseMainWindow();
    WaitFor([&] { return queries() >= 2; }, 30000);
    WaitFor([] { return false; }, 200);
    EXPECT_EQ(queries(), 2);
    EXPECT_EQ(Count(log, "pause  " + Folder + "broken.mid"), 0);
    EXPECT_FALSE(IsMenuCommandChecked(CmdBgm));
}

}  // namespace
