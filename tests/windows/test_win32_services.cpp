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

// Runs the Win32 layer's timer, surface, dialog and music calls inside a live main window and
// checks what they leave behind. RunTests makes that window with Procedure as its handler before
// the tests start, so timer ticks and music notices raised during a test land there. Procedure and
// TestDialogProcedure pass what they see to the tests through the globals here, and the tests
// clear the ones that would carry over. A nonzero ModalDialog switches the ticks from closing the
// message box to ending the modal dialog.
int Ticks = 0;
// Kept apart from Ticks, which may go on counting between the posted answer and the end of the
// box's loop.
int ClosedAtTick = 0;

// Called by EnumThreadWindows for each top-level window of the thread; FALSE ends the search at
// the first match, TRUE goes on to the next.
BOOL CALLBACK CloseBox(HWND window, LPARAM)
{
    wchar_t type[16] = {};
    GetClassNameW(window, type, 16);
    // #32770 is the system's window class for dialogs, message boxes included. A longer class name
    // is cut to 15 characters and so cannot match by accident.
    if (std::wstring(type) == L"#32770" && IsWindowVisible(window)) {
        // Posted, not sent: the box's own loop takes the OK after this timer call has returned,
        // instead of being closed in the middle of it.
        PostMessageW(window, WM_COMMAND, IDOK, 0);
        return FALSE;
    }
    return TRUE;
}

std::vector<int> MusicNotifications;
// Set by TestDialogProcedure at Init and put back to 0 by the dialog tests. Left set, it would
// keep Procedure from counting ticks for the message box.
DialogId ModalDialog = 0;
int TicksWhileModal = 0;

int Procedure(const WindowMessage& message)
{
    if (message.Kind == MessageKind::MusicNotify)
        MusicNotifications.push_back(message.Code);
    // A modal dialog running: ended as soon as it shows, or given up.
    if (message.Kind == MessageKind::Timer && ModalDialog != 0) {
        // Bounds the wait: if the dialog is still not visible at tick 2001 it is ended with -1, so
        // the test fails on its result instead of hanging.
        ++TicksWhileModal;
        if (IsDialogVisible(ModalDialog))
            EndModalDialog(ModalDialog, 7);
        else if (TicksWhileModal > 2000)
            EndModalDialog(ModalDialog, -1);
        // Leaves before Ticks is touched, so a dialog's ticks do not count towards the message
        // box's three.
        return 0;
    }
    // The kind is tested first, so other messages do not advance Ticks. Equality makes this happen
    // at the third tick alone, not at the later ones.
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
    // Blocks until the box is answered, which here is left to the third tick. The timer therefore
    // has to be started before this call.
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
    // Splits the block in two: the header part lies before this offset, and the pixels run from it
    // to the block's end, hence the size minus offset below.
    const size_t offset = PixelOffset(tiles);
    // A DIB with a negative height stores its rows top-down; the number of rows is the absolute
    // value.
    const int width = header.Width, height = header.Height < 0 ? -header.Height : header.Height;
    struct Stretch {
        int Width, Height;
    };
    // The same size, shrunk (AND of the dropped pixels) and grown.
    for (const Stretch& to : {Stretch{width, height}, Stretch{width / 2, height / 3}, Stretch{width * 2, height + 7}}) {
        SCOPED_TRACE(std::to_string(to.Width) + "x" + std::to_string(to.Height));
        // Four pixels larger each way and drawn at (2, 2), which leaves a black frame two pixels
        // wide to show any drawing outside the rectangle.
        const SurfaceId surface = CreateSurface(to.Width + 4, to.Height + 4);
        ASSERT_GT(surface, 0);
        EXPECT_EQ(SurfacePixel(surface, 0, 0), 0u);  // black when made
        ASSERT_TRUE(StretchDibToSurface(surface, 2, 2, to.Width, to.Height, 0, 0, width, height, tiles.Block.data(),
                                        offset, tiles.Block.data() + offset, tiles.Block.size() - offset));
        std::vector<uint32_t> decoded;
        // Decodes the same source rectangle to the same size, as the reference for the surface.
        ASSERT_TRUE(DecodeDibStretched(tiles.Block.data(), offset, tiles.Block.data() + offset,
                                       tiles.Block.size() - offset, 0, 0, width, height, to.Width, to.Height, decoded));
        // Counted over the whole picture, so that a mismatch gives one failure with its extent and
        // not one per pixel. The decoder's top byte is masked off before comparing.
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
    // Each pixel gets its own colour: x * 4 and y * 4 reach at most 252 and so do not wrap. A copy
    // shifted by one pixel shows up.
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
    // Has to give what the single copies gave, clipping included: the cell at (90, 90) keeps 10 of
    // its 16 pixels each way, and the one at x -10 keeps its last 6 columns.
    CopySurfaceCells(many, source, 16, 16, copies.data(), copies.size());
    int differing = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            differing += SurfacePixel(one, x, y) != SurfacePixel(many, x, y);
    EXPECT_EQ(differing, 0);
    // Ties the result to the source, as two equally wrong surfaces would pass the comparison. The
    // second cell goes from (16, 16) to (40, 8), so (45, 9) is 5 right and 1 down in it: (21, 17).
    EXPECT_EQ(SurfacePixel(many, 45, 9), SurfacePixel(source, 21, 17));

    // The end point is left out: x 10 to 19 are red and 20 keeps its black, as no cell was copied
    // there.
    DrawSurfaceLine(many, 10, 95, 20, 95, MakeColour(255, 0, 0));
    EXPECT_EQ(SurfacePixel(many, 10, 95), MakeColour(255, 0, 0));
    EXPECT_EQ(SurfacePixel(many, 19, 95), MakeColour(255, 0, 0));
    EXPECT_NE(SurfacePixel(many, 20, 95), MakeColour(255, 0, 0));
    for (SurfaceId surface : {source, one, many})
        DeleteSurface(surface);
}

constexpr int NameField = 10, Rows = 11, Sorted = 12, Choices = 13, Bar = 14, Tree = 15, Hidden = 16;
// Both dialog tests build from this table and address the controls by the numbers above, so a
// changed text, style or number shows in their expectations.
const ControlTemplate TestControls[] = {
    {ControlKind::Edit, NameField, "first", 4, 4, 80, 12, ControlBorder | ControlAutoHorizontalScroll},
    {ControlKind::ListBox, Rows, "", 4, 20, 80, 40, ControlBorder | ControlTabStops | ControlNotify},
    {ControlKind::ListBox, Sorted, "", 90, 20, 80, 40, ControlBorder | ControlSorted},
    {ControlKind::ComboBox, Choices, "", 4, 64, 80, 60, ControlVerticalScroll},
    {ControlKind::HorizontalScrollBar, Bar, "", 4, 80, 80, 10, 0},
    {ControlKind::TreeView, Tree, "", 90, 64, 80, 40, ControlBorder},
    {ControlKind::Static, Hidden, "hidden", 4, 96, 40, 10, ControlHidden},
    {ControlKind::DefaultButton, 1, "OK", 4, 110, 40, 14, 0},
    {ControlKind::Button, 2, "Cancel", 50, 110, 40, 14, 0},
};
// The control count is computed from the table, so a control can be added there without a change
// here.
const DialogTemplate TestDialog = {900, "Controls", "ＭＳ Ｐゴシック", 9, 180, 130, DialogCaption | DialogSystemMenu,
                                   TestControls, sizeof TestControls / sizeof TestControls[0]};
// Two entries per Init: the name field's text, then whether the dialog was visible.
std::vector<std::string> InitSaw;

int TestDialogProcedure(DialogId dialog, const DialogMessage& message)
{
    if (message.Kind == DialogMessageKind::Init) {
        ModalDialog = dialog;
        // Reading the field here shows that the controls and their texts exist by the time Init
        // arrives.
        InitSaw.push_back(DialogItemText(dialog, NameField));
        InitSaw.push_back(IsDialogVisible(dialog) ? "shown" : "not shown");
    }
    return 0;
}

TEST(Win32Dialogs, AModalDialogShowsWhileTimer1Runs)
{
    InitSaw.clear();
    TicksWhileModal = 0;
    // Started before the dialog, since RunModalDialog holds this function until a tick in
    // Procedure ends it.
    StartTimer1(1);
    const int result = RunModalDialog(TestDialog, TestDialogProcedure);
    StopTimer1();
    ModalDialog = 0;
    // The 7 that Procedure passes once it sees the dialog; giving up would bring -1.
    EXPECT_EQ(result, 7);
    // Built, then shown after its Init.
    EXPECT_EQ(InitSaw, (std::vector<std::string>{"first", "not shown"}));
}

TEST(Win32Dialogs, ControlsKeepWhatTheGameGaveThem)
{
    const DialogId dialog = CreateModelessDialog(TestDialog, TestDialogProcedure);
    // TestDialogProcedure notes any dialog that gets an Init. Cleared, or a later tick would try
    // to end this modeless one as a modal dialog.
    ModalDialog = 0;
    ASSERT_NE(dialog, 0);
    EXPECT_FALSE(IsDialogVisible(dialog));  // made hidden
    EXPECT_FALSE(IsDialogItemVisible(dialog, Hidden));
    EXPECT_TRUE(IsDialogItemVisible(dialog, NameField));  // while its dialog is hidden
    SetDialogItemText(dialog, NameField, "名前 name");
    EXPECT_EQ(DialogItemText(dialog, NameField), "名前 name");

    for (const char* row : {"b\t2", "a\t1"})
        AppendListRow(dialog, Rows, row);
    InsertListRow(dialog, Rows, 0, "c\t3");
    EXPECT_EQ(ListRowCount(dialog, Rows), 3);
    EXPECT_EQ(ListRow(dialog, Rows, 0), "c\t3");
    // The rows are c, b, a at this point, so removing index 1 takes b and moves a up to 1.
    DeleteListRow(dialog, Rows, 1);
    EXPECT_EQ(ListRow(dialog, Rows, 1), "a\t1");
    SelectListRow(dialog, Rows, 1);
    EXPECT_EQ(SelectedListRow(dialog, Rows), 1);
    // Index -1 clears the selection, and reads back as -1.
    SelectListRow(dialog, Rows, -1);
    EXPECT_EQ(SelectedListRow(dialog, Rows), -1);

    // A sorted list puts each row at its place, whatever index is asked.
    for (const char* row : {"Mango", "apple", "Banana"})
        InsertListRow(dialog, Sorted, 0, row);
    // The order ignores case: by character codes "apple" would come last, after both capitals.
    EXPECT_EQ((std::vector<std::string>{ListRow(dialog, Sorted, 0), ListRow(dialog, Sorted, 1), ListRow(dialog, Sorted, 2)}),
              (std::vector<std::string>{"apple", "Banana", "Mango"}));

    AppendListRow(dialog, Choices, "123");
    AppendListRow(dialog, Choices, "-45");
    SelectListRow(dialog, Choices, 1);
    EXPECT_EQ(SelectedListRow(dialog, Choices), 1);
    EXPECT_EQ(DialogItemText(dialog, Choices), "-45");
    ClearListRows(dialog, Choices);
    EXPECT_EQ(ListRowCount(dialog, Choices), 0);

    SetScrollRange(dialog, Bar, 0, 50);
    SetScrollPosition(dialog, Bar, 70);
    EXPECT_EQ(ScrollPosition(dialog, Bar), 50);  // held within the range
    SetScrollPosition(dialog, Bar, 20);
    EXPECT_EQ(ScrollPosition(dialog, Bar), 20);

    const TreeItem c = InsertTreeItem(dialog, Tree, TreeTopLevel, "C:", 0, 0);
    const TreeItem z = InsertTreeItem(dialog, Tree, TreeTopLevel, "Z:", 0, 0);
    const TreeItem games = InsertTreeItem(dialog, Tree, c, "games", 0, 0);
    const TreeItem apps = InsertTreeItem(dialog, Tree, c, "Apps", 0, 0);
    // 99 stands for a parent that is not in the tree; the insertion is refused with 0.
    EXPECT_EQ(InsertTreeItem(dialog, Tree, 99, "none", 0, 0), 0);
    EXPECT_EQ(TreeItemChildren(dialog, Tree, TreeTopLevel), (std::vector<TreeItem>{c, z}));
    // Children come back sorted by text, not in order of insertion: "games" went in before "Apps".
    EXPECT_EQ(TreeItemChildren(dialog, Tree, c), (std::vector<TreeItem>{apps, games}));
    EXPECT_EQ(TreeItemParent(dialog, Tree, games), c);
    EXPECT_EQ(TreeItemParent(dialog, Tree, c), TreeTopLevel);
    EXPECT_EQ(TreeItemText(dialog, Tree, apps), "Apps");
    SelectTreeItem(dialog, Tree, games);
    EXPECT_EQ(SelectedTreeItem(dialog, Tree), games);

    ShowDialog(dialog, true);
    EXPECT_TRUE(IsDialogVisible(dialog));
    DestroyDialog(dialog);
    EXPECT_FALSE(DialogExists(dialog));
    // Asking a destroyed dialog for a text gives an empty string.
    EXPECT_EQ(DialogItemText(dialog, NameField), "");
}

// The answers that hold whether or not Wine has a synthesizer: what the
// layer itself decides before it asks the system.
TEST(Win32Music, AnswersTheGamesCommandStrings)
{
    const std::string demo = DataDirectory() + "media/demo.mid";
    const std::string notMidi = DataDirectory() + "media/pin.wav";
    // Filled beforehand, so the loop also shows that a refused command empties the reply.
    std::string reply = "left over";
    struct Case {
        std::string Command;
        int Error;
    };
    // The last three expect 2 because the tune is not open yet, so these cases have to run before
    // the open below.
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
    // Opening the same name twice is refused with 3 and leaves the first one open, as the status
    // after it shows.
    EXPECT_EQ(SendMusicCommand("open " + demo + " type sequencer", nullptr), 3);  // already open
    EXPECT_EQ(SendMusicCommand("status " + demo + " mode", &reply), 0);
    EXPECT_EQ(reply, "stopped");
    EXPECT_NE(SendMusicCommand("status " + notMidi + " mode", &reply), 0);  // another name
    const int played = SendMusicCommand("play " + demo + " from 0 notify", nullptr);
    std::printf("play answered %d\n", played);
    // Opening may succeed where playing does not; the playback checks are then skipped, but the
    // close below is still checked.
    if (played == 0) {
        EXPECT_EQ(SendMusicCommand("status " + demo + " mode", &reply), 0);
        EXPECT_EQ(reply, "playing");
        // A later play request supersedes the first one's notification.
        MusicNotifications.clear();
        EXPECT_EQ(SendMusicCommand("play " + demo + " from 0 notify", nullptr), 0);
        // Waits up to 200 turns of 5 ms, about a second. Notices reach Procedure while events are
        // processed, so sleeping alone would not fill the list.
        for (int turn = 0; turn < 200 && MusicNotifications.empty(); ++turn) {
            ProcessPendingEvents();
            Sleep(5);
        }
        // Stops the test here, since front() on an empty vector is undefined.
        ASSERT_FALSE(MusicNotifications.empty());
        EXPECT_EQ(MusicNotifications.front(), MusicNotifySuperseded);
        // A pause aborts the second one; nothing more comes.
        MusicNotifications.clear();
        EXPECT_EQ(SendMusicCommand("pause " + demo, nullptr), 0);
        EXPECT_EQ(SendMusicCommand("status " + demo + " mode", &reply), 0);
        EXPECT_EQ(reply, "paused");
        // Runs all 40 turns, about 200 ms, without leaving early: a surplus notice has to have
        // time to arrive and spoil the exact comparison below.
        for (int turn = 0; turn < 40; ++turn) {
            ProcessPendingEvents();
            Sleep(5);
        }
        EXPECT_EQ(MusicNotifications, std::vector<int>{MusicNotifyAborted});
    }
    EXPECT_EQ(SendMusicCommand("close " + demo, nullptr), 0);
    // Back to the answer for a tune that is not open, which shows that the close took effect.
    EXPECT_EQ(SendMusicCommand("status " + demo + " mode", &reply), 2);
}

int RunTests()
{
    static const MenuEntry menu[] = {{MenuEntryKind::PopupBegin, 0, "&File"}, {MenuEntryKind::Item, 100, "E&xit"},
                                     {MenuEntryKind::PopupEnd, 0, nullptr}};
    // The last argument is the number of menu entries and has to follow the table above.
    CreateMainWindow("Kaitel32ServicesTest", "Kaitel32 services", Procedure, menu, 3);
    ShowMainWindow();
    ProcessPendingEvents();
    return RUN_ALL_TESTS();
}

}  // namespace

int main(int argc, char** argv)
{
    // Takes Google Test's own flags out of argc and argv before the platform layer gets them.
    testing::InitGoogleTest(&argc, argv);
    return RunPlatformProgram(argc, argv, RunTests);
}
