// The background music with a real, very short MIDI file on the sequencer:
// the loop, the pauses of minimising and of the sound dialog, switching it
// off, a cancelled choice and a file that cannot be played.
#include <gtest/gtest.h>

#include <QApplication>
#include <QtTest/QTest>

#include <algorithm>
#include <chrono>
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
#include "tests/support/test_support.h"
#include "window/shell.h"

namespace {

// One short note: the sequencer reports its end soon after.
void WriteShortMidi(const std::string& path)
{
    const unsigned char bytes[] = {
        'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96,  // format 0, one track, 96 ticks a beat
        'M', 'T', 'r', 'k', 0, 0, 0, 13,
        0x00, 0x90, 60, 100,  // note on
        0x18, 0x80, 60, 0,    // a quarter of a beat later, note off
        0x00, 0xFF, 0x2F, 0x00,  // end of track
        0x00,
    };
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes), sizeof bytes - 1);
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
        Tune = Folder + "tune.mid";
        WriteShortMidi(Tune);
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
