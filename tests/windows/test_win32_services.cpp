// The Win32 backend's own services under Wine, where the window tests
// cannot look from outside: timer 1 inside a modal loop, the surfaces'
// pixels, and the sequencer's answers to the game's command strings.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/dib_decode.h"
#include "platform/platform.h"
#include "platform/tile_file.h"

namespace {

int Ticks = 0;
int ClosedAtTick = 0;

BOOL CALLBACK CloseBox(HWND window, LPARAM)
{
    wchar_t type[16] = {};
    GetClassNameW(window, type, 16);
    if (std::wstring(type) == L"#32770" && IsWindowVisible(window)) {
        PostMessageW(window, WM_COMMAND, IDOK, 0);
        return FALSE;
    }
    return TRUE;
}

std::vector<int> MusicNotifications;

int Procedure(const WindowMessage& message)
{
    if (message.Kind == MessageKind::MusicNotify)
        MusicNotifications.push_back(message.Code);
    if (message.Kind == MessageKind::Timer && ++Ticks == 3) {
        // Still inside the box's own loop: it is closed from here.
        ClosedAtTick = Ticks;
        EnumThreadWindows(GetCurrentThreadId(), CloseBox, 0);
    }
    return 0;
}

TEST(Win32Timer, KeepsArrivingInsideAMessageBox)
{
    Ticks = 0;
    StartTimer1(10);
    const int answer = ShowMessageBox("timer 1 runs on", "Kaitel32", MessageBoxButtons::Ok);
    StopTimer1();
    EXPECT_EQ(answer, AnswerOk);
    EXPECT_EQ(ClosedAtTick, 3);
    EXPECT_FALSE(IsTimer1Running());
}

TEST(Win32Surfaces, StretchesAsTheSharedDecoderAndCopiesExactly)
{
    Dib tiles;
    ASSERT_TRUE(LoadDibFile(DataDirectory() + "tiles/plain.bmp", tiles));
    const DibHeader header = ReadHeaderFields(tiles);
    const size_t offset = PixelOffset(tiles);
    const int width = header.Width, height = header.Height < 0 ? -header.Height : header.Height;
    struct Stretch {
        int Width, Height;
    };
    // The same size, shrunk (AND of the dropped pixels) and grown.
    for (const Stretch& to : {Stretch{width, height}, Stretch{width / 2, height / 3}, Stretch{width * 2, height + 7}}) {
        SCOPED_TRACE(std::to_string(to.Width) + "x" + std::to_string(to.Height));
        const SurfaceId surface = CreateSurface(to.Width + 4, to.Height + 4);
        ASSERT_GT(surface, 0);
        EXPECT_EQ(SurfacePixel(surface, 0, 0), 0u);  // black when made
        ASSERT_TRUE(StretchDibToSurface(surface, 2, 2, to.Width, to.Height, 0, 0, width, height, tiles.Block.data(),
                                        offset, tiles.Block.data() + offset, tiles.Block.size() - offset));
        std::vector<uint32_t> decoded;
        ASSERT_TRUE(DecodeDibStretched(tiles.Block.data(), offset, tiles.Block.data() + offset,
                                       tiles.Block.size() - offset, 0, 0, width, height, to.Width, to.Height, decoded));
        int differing = 0;
        for (int y = 0; y < to.Height; ++y)
            for (int x = 0; x < to.Width; ++x)
                differing += SurfacePixel(surface, x + 2, y + 2) != (decoded[size_t(y) * to.Width + x] & 0xFFFFFFu);
        EXPECT_EQ(differing, 0);
        EXPECT_EQ(SurfacePixel(surface, 1, 1), 0u);  // nothing outside the rectangle
        DeleteSurface(surface);
    }
}

TEST(Win32Surfaces, CellCopiesEqualSingleCopiesAndLinesLeaveTheirEnd)
{
    const SurfaceId source = CreateSurface(64, 64);
    const SurfaceId one = CreateSurface(100, 100);
    const SurfaceId many = CreateSurface(100, 100);
    ASSERT_GT(source, 0);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            FillSurfaceRect(source, x, y, 1, 1, MakeColour(x * 4, y * 4, (x ^ y) & 255));
    // Inside, across an edge and wholly outside.
    const std::vector<CellCopy> copies = {{0, 0, 0, 0}, {40, 8, 16, 16}, {90, 90, 32, 32}, {-10, 50, 8, 8}, {200, 0, 0, 0}};
    for (const CellCopy& copy : copies)
        CopySurfaceRect(one, copy.DestinationX, copy.DestinationY, 16, 16, source, copy.SourceX, copy.SourceY);
    CopySurfaceCells(many, source, 16, 16, copies.data(), copies.size());
    int differing = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            differing += SurfacePixel(one, x, y) != SurfacePixel(many, x, y);
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(SurfacePixel(many, 45, 9), SurfacePixel(source, 21, 17));

    DrawSurfaceLine(many, 10, 95, 20, 95, MakeColour(255, 0, 0));
    EXPECT_EQ(SurfacePixel(many, 10, 95), MakeColour(255, 0, 0));
    EXPECT_EQ(SurfacePixel(many, 19, 95), MakeColour(255, 0, 0));
    EXPECT_NE(SurfacePixel(many, 20, 95), MakeColour(255, 0, 0));
    for (SurfaceId surface : {source, one, many})
        DeleteSurface(surface);
}

// The answers that hold whether or not Wine has a synthesizer: what the
// layer itself decides before it asks the system.
TEST(Win32Music, AnswersTheGamesCommandStrings)
{
    const std::string demo = DataDirectory() + "media/demo.mid";
    const std::string notMidi = DataDirectory() + "media/pin.wav";
    std::string reply = "left over";
    struct Case {
        std::string Command;
        int Error;
    };
    const Case refused[] = {
        {"fly " + demo, 1},                          // no such command
        {"open " + demo, 5},                         // not as a sequencer
        {"open " + notMidi + " type sequencer", 4},  // no MIDI file
        {"play " + demo + " notify", 2},             // not open
        {"status " + demo + " mode", 2},
        {"close " + demo, 2},
    };
    for (const Case& entry : refused) {
        SCOPED_TRACE(entry.Command);
        EXPECT_EQ(SendMusicCommand(entry.Command, &reply), entry.Error);
        EXPECT_EQ(reply, "");
    }
    const int opened = SendMusicCommand("open " + demo + " type sequencer ", nullptr);
    std::printf("the sequencer %s the demo tune (answer %d)\n", opened == 0 ? "opened" : "did not open", opened);
    if (opened != 0) {
        // Without a MIDI device there is nothing to play.
        EXPECT_EQ(opened, 2);
        return;
    }
    EXPECT_EQ(SendMusicCommand("open " + demo + " type sequencer", nullptr), 3);  // already open
    EXPECT_EQ(SendMusicCommand("status " + demo + " mode", &reply), 0);
    EXPECT_EQ(reply, "stopped");
    EXPECT_NE(SendMusicCommand("status " + notMidi + " mode", &reply), 0);  // another name
    const int played = SendMusicCommand("play " + demo + " from 0 notify", nullptr);
    std::printf("play answered %d\n", played);
    if (played == 0) {
        EXPECT_EQ(SendMusicCommand("status " + demo + " mode", &reply), 0);
        EXPECT_EQ(reply, "playing");
        // A later play request supersedes the first one's notification.
        MusicNotifications.clear();
        EXPECT_EQ(SendMusicCommand("play " + demo + " from 0 notify", nullptr), 0);
        for (int turn = 0; turn < 200 && MusicNotifications.empty(); ++turn) {
            ProcessPendingEvents();
            Sleep(5);
        }
        ASSERT_FALSE(MusicNotifications.empty());
        EXPECT_EQ(MusicNotifications.front(), MusicNotifySuperseded);
        // A pause aborts the second one; nothing more comes.
        MusicNotifications.clear();
        EXPECT_EQ(SendMusicCommand("pause " + demo, nullptr), 0);
        EXPECT_EQ(SendMusicCommand("status " + demo + " mode", &reply), 0);
        EXPECT_EQ(reply, "paused");
        for (int turn = 0; turn < 40; ++turn) {
            ProcessPendingEvents();
            Sleep(5);
        }
        EXPECT_EQ(MusicNotifications, std::vector<int>{MusicNotifyAborted});
    }
    EXPECT_EQ(SendMusicCommand("close " + demo, nullptr), 0);
    EXPECT_EQ(SendMusicCommand("status " + demo + " mode", &reply), 2);
}

int RunTests()
{
    static const MenuEntry menu[] = {{MenuEntryKind::PopupBegin, 0, "&File"}, {MenuEntryKind::Item, 100, "E&xit"},
                                     {MenuEntryKind::PopupEnd, 0, nullptr}};
    CreateMainWindow("Kaitel32ServicesTest", "Kaitel32 services", Procedure, menu, 3);
    ShowMainWindow();
    ProcessPendingEvents();
    return RUN_ALL_TESTS();
}

}  // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    return RunPlatformProgram(argc, argv, RunTests);
}
