// The Qt layer on its own, offscreen: the main window's exact sizes, the menu
// as the store of ticks, accelerators, drawing into surfaces, the copy log,
// message boxes and file dialogs with their answer hooks, the bars, pointer
// and window messages, and the single-instance request. The window
// procedure here only records what it receives.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QFileDialog>
#include <QUrl>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPaintEvent>
#include <QRawFont>
#include <QScreen>
#include <QTextLayout>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QtTest/QTest>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/test_hooks.h"

namespace {

// Commands of the test menu and accelerators.
constexpr int CmdAlpha = 1001;
// The bars report under the ids they were created with, whatever they are.
constexpr int ToolbarId = 903;
// The counter is a text field inside the toolbar. Its focus message comes as a Command under this
// id, while right clicks on the toolbar or its buttons come as a Notify under ToolbarId.
constexpr int MoveCounterId = 905;
constexpr int ScoreBarId = 904;
constexpr int CmdBeta = 1002;
constexpr int CmdGamma = 1003;
constexpr int CmdAuto = 1004;
constexpr int CmdShift = 1005;
constexpr int CmdBarItem = 1006;
// This id and the two after it appear in the accelerator table but not in TestMenu. With no item
// to grey, their keys still send when menu commands are disabled.
constexpr int CmdEscape = 1010;
constexpr int CmdControlA = 1011;
constexpr int CmdControlX = 1012;

// Bar position 0: a plain popup; 1: items, a separator and a nested popup
// at item position 3; 2: a plain item on the bar itself.
const MenuEntry TestMenu[] = {
    {MenuEntryKind::PopupBegin, 0, "First(&F)"},
    {MenuEntryKind::Item, CmdAlpha, "Alpha(&A)\tCtrl+N"},
    {MenuEntryKind::PopupEnd, 0, nullptr},
    {MenuEntryKind::PopupBegin, 0, "Second(&S)"},
    {MenuEntryKind::Item, CmdBeta, "Beta"},
    {MenuEntryKind::Item, CmdGamma, "Gamma\t(8x6)"},
    {MenuEntryKind::Separator, 0, nullptr},
    {MenuEntryKind::PopupBegin, 0, "Nested"},
    {MenuEntryKind::Item, CmdAuto, "Auto"},
    {MenuEntryKind::Item, CmdShift, "Shift"},
    {MenuEntryKind::PopupEnd, 0, nullptr},
    {MenuEntryKind::PopupEnd, 0, nullptr},
    {MenuEntryKind::Item, CmdBarItem, "Bar Item(&B)"},
};

// Each entry is a key, whether Ctrl must be held, and the command to send. Ctrl+N shares CmdAlpha
// with the item Alpha, so greying that item also silences the key. The plain N is not in the table
// and sends nothing.
const AcceleratorEntry TestAccelerators[] = {
    {'N', true, CmdAlpha},
    {'A', true, CmdControlA},
    {'X', true, CmdControlX},
    {KeyEscape, false, CmdEscape},
};

// RecordMessage returns this id when a tooltip is asked for, and the text shown is then looked up
// in the string table. The toolbar test follows it from the id 4 to the shown text "Undo".
constexpr int TooltipStringId = 4;
const StringEntry TestStrings[] = {
    {TooltipStringId, "Undo"},
};

// One list for the whole test program. Messages that a test leaves here are still present in the
// next, so a test that counts messages clears it, or takes the kind it wants, just before the
// action it measures.
std::vector<WindowMessage> Received;
// The back buffer's pixel at the corner of each paint request, as the
// paint handler found it.
std::vector<Colour> PaintCorners;
// Timer messages that arrived while a modal widget was up. They show that timer 1 goes on ticking
// in the nested loop of a message box.
int TimersInsideBox = 0;
// Arrival time of each timer message, in order. The timer test empties it before starting timer 1,
// so that entry k - 1 belongs to tick k.
std::vector<std::chrono::steady_clock::time_point> TimerTimes;

// The window procedure handed to CreateMainWindow. It files each message for the tests to take
// later and does no drawing of its own, so what a surface holds after a paint request is what the
// layer or the test itself put there.
int RecordMessage(const WindowMessage& message)
{
    // Ticks go to their own list and return early. Mixed into Received they would upset the tests
    // that require it to be empty.
    if (message.Kind == MessageKind::Timer) {
        TimerTimes.push_back(std::chrono::steady_clock::now());
        if (QApplication::activeModalWidget())
            ++TimersInsideBox;
        return 0;
    }
    Received.push_back(message);
    // The pixel is read here, inside the handler, because that proves the erasing came before the
    // request. Read after the events have run, it could not tell erasing before from erasing
    // after.
    if (message.Kind == MessageKind::Paint)
        PaintCorners.push_back(SurfacePixel(WindowSurface, message.Rect.Left, message.Rect.Top));
    // For a tooltip request the return value is the answer, a string id. The other messages return
    // 0.
    if (message.Kind == MessageKind::Notify && message.Code == NotifyTooltip)
        return TooltipStringId;
    return 0;
}

// Removes the messages of one kind from Received and returns them in order of arrival. The other
// kinds stay, also in order, so a test can take paints first and sizes afterwards. A second call
// for the same kind returns nothing until new messages come.
std::vector<WindowMessage> TakeMessages(MessageKind kind)
{
    std::vector<WindowMessage> taken, kept;
    for (const WindowMessage& message : Received)
        (message.Kind == kind ? taken : kept).push_back(message);
    Received = kept;
    return taken;
}

// Set once and not reset: the window lives for the rest of the program, and the tests share it
// with its size, ticks, bars and focus. A test therefore sets up the state it depends on rather
// than counting on a fresh window.
bool WindowCreated = false;

// Creates the window at the first call and returns at once on later ones. Until it has run, Frame
// and the helpers built on it have no widget to work with, so tests that touch the window start
// with it.
void EnsureMainWindow()
{
    if (WindowCreated)
        return;
    WindowCreated = true;
    UseIsolatedInstanceName();
    CreateMainWindow("Kaitel32", "Kaitel32", RecordMessage, TestMenu, sizeof TestMenu / sizeof TestMenu[0]);
    SetStringTable(TestStrings, 1);
    SetAccelerators(TestAccelerators, sizeof TestAccelerators / sizeof TestAccelerators[0]);
}

// Finds the main window among the top-level widgets by its object name. It gives null before the
// window exists, and the callers use the result directly, so EnsureMainWindow has to come first.
QWidget* Frame()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == "Kaitel32")
            return widget;
    return nullptr;
}

// Searches depth first and returns the first action whose text starts with the given words,
// testing an action before the items of its popup. A popup's title matches too, so the text must
// be distinct: "Nested" finds the popup's own entry. The comparison respects case, and separators
// are passed over.
QAction* FindAction(const QList<QAction*>& actions, const QString& textStart)
{
    for (QAction* action : actions) {
        if (!action->isSeparator() && action->text().startsWith(textStart))
            return action;
        // A popup that holds no match does not end the search: the loop goes on to the next entry
        // at this level.
        if (action->menu())
            if (QAction* found = FindAction(action->menu()->actions(), textStart))
                return found;
    }
    return nullptr;
}

QWidget* MenuBarWidget()
{
    return Frame()->findChild<QWidget*>("Kaitel32MenuBar");
}

QAction* MenuAction(const QString& textStart)
{
    return FindAction(MenuBarWidget()->actions(), textStart);
}

// Sizes the window for a client size the way the game does: measure the
// non-client part, set, and set again if the menu took another height.
void SizeClient(int width, int height)
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        // Window minus client is what the menu takes now. Say it is 20 high and the client is to
        // be 60 x 150: the first pass sets a height of 170. If the narrower menu wraps to 40, the
        // client is left 130 high, and the second pass sets 170 - 130 + 150 = 190, which fits.
        PlatformSize window = MainWindowSize(), client = ClientSize();
        SetMainWindowSize(window.Width - client.Width + width, window.Height - client.Height + height);
    }
}

void ShowWindowAndSettle()
{
    ShowMainWindow();
    // Handling the first round of events can post more, such as those of layout and painting. The
    // second call takes these, so that they do not turn up inside the test's own measurement.
    ProcessPendingEvents();
    ProcessPendingEvents();
}

// Under X the window system activates windows in its own time.
void ActivateMainWindow()
{
    GiveFocusToMainWindow();
    // The wait ends as soon as the window is active; the 30 seconds are the limit. Tests that type
    // keys or check the focus need this, since a shown window need not be the active one.
    EXPECT_TRUE(QTest::qWaitForWindowActive(Frame(), 30000));
    ProcessPendingEvents();
}

// Answers the next modal widget once it is up, from inside its own loop; a
// busy machine may bring it up late, so it is looked for again for a while.
void WhenModalIsUp(std::function<void(QWidget*)> action, int delayMs = 0, int tries = 3000)
{
    // Call this before the function that opens the modal widget: that function blocks, and the
    // timer fires in its nested loop. The action is captured by value because this function has
    // returned by then. When no modal widget is up it tries again every 10 ms, and 3000 tries make
    // about 30 seconds.
    QTimer::singleShot(delayMs, [action, tries] {
        if (QWidget* modal = QApplication::activeModalWidget())
            action(modal);
        else if (tries > 0)
            WhenModalIsUp(action, 10, tries - 1);
    });
}

// ---------------------------------------------------------------------------

TEST(PlatformBeforeWindow, CallsBeforeTheMainWindowAreHarmless)
{
    // The checks hold only while no window exists, and the window is not taken down between tests.
    // In the order of definition this test comes first; under a shuffled or repeated run it may
    // not, and is then skipped.
    if (WindowCreated)
        GTEST_SKIP() << "the main window already exists";
    // Without a window the queries answer with an empty value of their type: size 0, false, an
    // empty text or colour 0. Callers can ask at start-up without first checking that the window
    // is there.
    EXPECT_EQ(ClientSize().Width, 0);
    EXPECT_EQ(MainWindowSize().Height, 0);
    EXPECT_FALSE(CheckMenuCommand(CmdAlpha, true));
    EXPECT_FALSE(IsMenuCommandChecked(CmdAlpha));
    EXPECT_FALSE(IsMenuCommandEnabled(CmdAlpha));
    EXPECT_FALSE(IsSubMenuEnabled(1, 3));
    EXPECT_FALSE(IsMainWindowVisible());
    EXPECT_EQ(MainCaption(), "");
    EXPECT_EQ(SurfacePixel(WindowSurface, 0, 0), 0u);
    EXPECT_EQ(ToolbarHeight(), 0);
    EXPECT_EQ(MenuLineHeight(), 0);
    EXPECT_EQ(MoveCounterText(), "");
    EXPECT_EQ(ScoreBarText(0), "");
    EXPECT_FALSE(IsToolbarVisible());
    EXPECT_FALSE(SaveWindowScreenshot("/nonexistent/x.png"));
    // None of these may crash.
    SetMainWindowSize(300, 200);
    FillSurfaceRect(WindowSurface, 0, 0, 10, 10, 0);
    CopySurfaceRect(WindowSurface, 0, 0, 4, 4, 5, 0, 0);
    InvalidateClient();
    EnableSubMenu(1, 3, false);
    // The tables are null with counts of 0. The move counter test uses the same arguments to get a
    // toolbar without buttons; here there is no window for it to stand in.
    CreateToolbar(ToolbarId, MoveCounterId, nullptr, 0, nullptr, 0, nullptr, 0);
    CreateScoreBar(ScoreBarId);
    SetScoreBarText(0, "x");
    PlaceMoveCounter(0, 0, 10, 10);
    SendMouseMove(1, 1);
    SendKey('N', true);
    ShowMainWindow();
    MinimizeMainWindow();
    // The earlier ShowMainWindow had nothing to show and is not remembered as a wish to be carried
    // out later.
    EXPECT_FALSE(IsMainWindowVisible());
    EXPECT_TRUE(Received.empty());
}

TEST(PlatformSurfaces, InvalidSurfacesAndSizesAreRefused)
{
    // Neither side may be zero or negative. The INT_MAX case has two positive sides whose product
    // does not fit 32 bits, so checking the signs alone would let it through. Refusal is reported
    // as -1.
    EXPECT_EQ(CreateSurface(0, 10), -1);
    EXPECT_EQ(CreateSurface(10, -1), -1);
    EXPECT_EQ(CreateSurface(INT_MAX, INT_MAX), -1);
    EXPECT_EQ(SurfaceSize(12345).Width, 0);
    EXPECT_EQ(SurfacePixel(-7, 0, 0), 0u);
    SurfaceId surface = CreateSurface(3, 2);
    // A valid id is above 0, which keeps it apart from the -1 of a refusal.
    ASSERT_GT(surface, 0);
    EXPECT_EQ(SurfaceSize(surface).Width, 3);
    EXPECT_EQ(SurfaceSize(surface).Height, 2);
    EXPECT_EQ(SurfacePixel(surface, 2, 1), 0u) << "a new surface is black";
    // Valid columns are 0 to 2, so 3 is just outside and reads as 0. Black also reads as 0: a test
    // that must tell "black" from "outside" has to compare SurfaceSize as well.
    EXPECT_EQ(SurfacePixel(surface, 3, 0), 0u);
    DeleteSurface(surface);
    EXPECT_EQ(SurfaceSize(surface).Width, 0);
    CopySurfaceRect(surface, 0, 0, 1, 1, surface, 0, 0);  // deleted: nothing happens
}

// A surface whose every pixel is different: (x, y) holds MakeColour(x, y, 77).
SurfaceId PatternSurface(int width, int height)
{
    // The pixels differ from one another as long as both coordinates fit a colour channel; the
    // largest pattern used here is 70 x 40. The constant 77 keeps even pixel (0, 0) from being
    // black. The caller deletes the surface.
    SurfaceId surface = CreateSurface(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            FillSurfaceRect(surface, x, y, 1, 1, MakeColour(x, y, 77));
    return surface;
}

TEST(PlatformSurfaces, CopyIsExactAndClippedToBothSurfaces)
{
    struct Case {
        const char* Name;
        int Dx, Dy, W, H, Sx, Sy;
    };
    const Case cases[] = {
        {"inside", 2, 3, 3, 2, 1, 1},
        {"past the destination's left and top", -2, -1, 4, 3, 0, 0},
        {"past the destination's right and bottom", 8, 5, 4, 4, 0, 0},
        {"past the source's right and bottom", 0, 0, 6, 6, 9, 7},
        {"source starting before its origin", 3, 3, 4, 4, -2, -3},
        {"entirely outside", 20, 20, 4, 4, 0, 0},
        {"empty", 1, 1, 0, 5, 0, 0},
        {"absurd offsets", INT_MIN, INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MIN},
    };
    SurfaceId source = PatternSurface(10, 8);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        SurfaceId target = CreateSurface(10, 7);
        // The background has 3 in the channel where the pattern has 77, so a pixel left alone
        // cannot be mistaken for a copied one, whatever its coordinates.
        FillSurfaceRect(target, 0, 0, 10, 7, MakeColour(1, 2, 3));
        CopySurfaceRect(target, c.Dx, c.Dy, c.W, c.H, source, c.Sx, c.Sy);
        for (int y = 0; y < 7; ++y) {
            for (int x = 0; x < 10; ++x) {
                int64_t u = int64_t(x) - c.Dx, v = int64_t(y) - c.Dy;  // offset inside the rectangle
                // For the case that starts at (-2, -1), target pixel (0, 0) has the offset u = 2,
                // v = 1 and must hold source pixel (2, 1): clipping on the left and top moves the
                // source start along. The sums are in 64 bits since the absurd case would overflow
                // an int.
                int64_t sx = c.Sx + u, sy = c.Sy + v;
                // A pixel is copied when it lies inside the requested rectangle and its source
                // pixel lies inside the 10 x 8 source. The loops already keep the target pixel
                // inside the target.
                bool copied = u >= 0 && v >= 0 && u < c.W && v < c.H && sx >= 0 && sy >= 0 && sx < 10 && sy < 8;
                Colour expected = copied ? MakeColour(int(sx), int(sy), 77) : MakeColour(1, 2, 3);
                ASSERT_EQ(SurfacePixel(target, x, y), expected) << "at " << x << "," << y;
            }
        }
        DeleteSurface(target);
    }
    DeleteSurface(source);
}

TEST(PlatformSurfaces, OverlappingCopyWithinOneSurfaceMovesTheOriginalPixels)
{
    struct Case {
        int Dx, Dy;
    };
    // The four shifts need different orders of work. Moving down by 2, row 5 is written from row 3
    // but is also the source of row 7, so a plain top-down copy would read overwritten rows.
    // Moving up has the same trouble from the bottom, and the two sideways shifts add it for
    // columns.
    for (Case c : {Case{0, 2}, Case{0, -2}, Case{3, 1}, Case{-3, -1}}) {
        SCOPED_TRACE(::testing::Message() << c.Dx << "," << c.Dy);
        SurfaceId surface = PatternSurface(10, 10);
        CopySurfaceRect(surface, 3 + c.Dx, 3 + c.Dy, 4, 4, surface, 3, 3);
        // The expected colours come from the pattern formula and not from the surface, whose
        // source area may have been overwritten by the copy.
        for (int v = 0; v < 4; ++v)
            for (int u = 0; u < 4; ++u)
                ASSERT_EQ(SurfacePixel(surface, 3 + c.Dx + u, 3 + c.Dy + v), MakeColour(3 + u, 3 + v, 77));
        DeleteSurface(surface);
    }
}

// A batch of copies must leave exactly what the same copies one by one
// leave: every cell size the board uses and one it does not, square cells
// and taller ones, cells inside, cut by either surface's edges, and wholly
// outside, and columns of cells going down as the board sends them, one
// overlapping the cell above and one running off the bottom.
TEST(PlatformSurfaces, BatchedCellsCopyAsSingleCopiesDo)
{
    SurfaceId source = PatternSurface(70, 40);
    for (const int size : {4, 8, 16, 32, 5}) {
        // The second height, one more than the size, makes cells that are not square. A copy that
        // used the width for both sides would pass the square cells and fail these.
        for (const int height : {size, size + 1}) {
            SCOPED_TRACE(::testing::Message() << size << " x " << height);
            // Each entry is destination x, y, then source x, y. For cells of 8 x 9 the first
            // column starts at y = 0, 9, 18 and 22: the fourth lies over the lower rows of the
            // third, which covers 18 to 26, so the later cell must win. Starts are derived from
            // the size so that every size meets the same edges.
            const std::vector<CellCopy> copies = {
                {30, 0, 0, 0},                               // a column...
                {30, height, size, 0},
                {30, 2 * height, 0, 1},
                {30, 2 * height + height / 2, size, 2},      // ...over the cell above
                {30 + size, 1, 1, 0},                        // the next column...
                {30 + size, 1 + height, 2, 0},
                {30 + size, 30 - height / 2, 3, 0},          // ...off the bottom
                {30 + size, 30 + height, 0, 0},
                {0, 0, size, 0},
                {size, 2 * size > 40 - size ? 0 : size, 2 * size, 0},
                {-size / 2, 3, 0, size / 2},                 // past the destination's left
                {50 - size / 2, 30 - size / 2, 3, 4},        // past its right and bottom
                {7, 9, 70 - size / 2, 40 - size / 2},        // past the source's right and bottom
                {11, 1, -3, -2},                             // before the source's origin
                {100, 100, 0, 0},                            // outside
                {INT_MIN, INT_MAX, INT_MAX, INT_MIN},        // absurd
            };
            // Two targets with the same background: one takes the copies singly and serves as the
            // reference, the other takes the batch. The reference is itself checked by the test of
            // single copies above, so this one need only compare.
            SurfaceId one = CreateSurface(50, 30), batch = CreateSurface(50, 30);
            FillSurfaceRect(one, 0, 0, 50, 30, MakeColour(1, 2, 3));
            FillSurfaceRect(batch, 0, 0, 50, 30, MakeColour(1, 2, 3));
            for (const CellCopy& c : copies)
                CopySurfaceRect(one, c.DestinationX, c.DestinationY, size, height, source, c.SourceX, c.SourceY);
            CopySurfaceCells(batch, source, size, height, copies.data(), copies.size());
            for (int y = 0; y < 30; ++y)
                for (int x = 0; x < 50; ++x)
                    ASSERT_EQ(SurfacePixel(batch, x, y), SurfacePixel(one, x, y)) << "at " << x << "," << y;
            // Something was copied at all, so that the comparison means something.
            EXPECT_EQ(SurfacePixel(batch, 0, 0), MakeColour(size, 0, 77));
            DeleteSurface(one);
            DeleteSurface(batch);
        }
    }
    // The target id names no surface here. The list is null although the count says 3, so the call
    // must give up before it reads the list.
    CopySurfaceCells(WindowSurface + 12345, source, 4, 4, nullptr, 3);  // nothing to copy: harmless
    DeleteSurface(source);
}

// Within one surface the copies run in order: a later copy reads what an
// earlier one wrote.
TEST(PlatformSurfaces, BatchedCellsWithinOneSurfaceRunInOrder)
{
    SurfaceId one = PatternSurface(20, 20), batch = PatternSurface(20, 20);
    // The first cell takes (0, 0) to (4, 4), the second takes that on to (8, 8), and the third
    // takes it to (9, 6). The last one also overlaps its own source, rows 8 and 9, so order and
    // overlap are both tested.
    const CellCopy copies[] = {{4, 4, 0, 0}, {8, 8, 4, 4}, {9, 6, 8, 8}};
    for (const CellCopy& c : copies)
        CopySurfaceRect(one, c.DestinationX, c.DestinationY, 4, 4, one, c.SourceX, c.SourceY);
    CopySurfaceCells(batch, batch, 4, 4, copies, 3);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_EQ(SurfacePixel(batch, x, y), SurfacePixel(one, x, y)) << "at " << x << "," << y;
    EXPECT_EQ(SurfacePixel(batch, 9, 6), MakeColour(0, 0, 77)) << "the first cell travelled twice";
    DeleteSurface(one);
    DeleteSurface(batch);
}

TEST(PlatformSurfaces, FillIsClipped)
{
    struct Case {
        int X, Y, W, H;
    };
    // The fill at (-3, -3) of 5 x 5 must reach x and y of 0 and 1. A negative width fills nothing.
    // Starting at INT_MAX, position plus width overflows an int; from INT_MIN with a size of
    // INT_MAX the end is -1, just short of the surface.
    for (Case c : {Case{1, 1, 2, 3}, Case{-3, -3, 5, 5}, Case{4, 2, 100, 100}, Case{0, 0, -1, 4},
                   Case{INT_MAX, 0, INT_MAX, 1}, Case{INT_MIN, INT_MIN, INT_MAX, INT_MAX}}) {
        SCOPED_TRACE(::testing::Message() << c.X << "," << c.Y << " " << c.W << "x" << c.H);
        SurfaceId surface = CreateSurface(6, 5);
        FillSurfaceRect(surface, c.X, c.Y, c.W, c.H, MakeColour(200, 100, 50));
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 6; ++x) {
                // The right and bottom edges are exclusive: x = 1 and width 2 cover the columns 1
                // and 2. The additions are in 64 bits so that the expectation itself does not
                // overflow.
                bool inside = int64_t(x) >= c.X && int64_t(y) >= c.Y && int64_t(x) < int64_t(c.X) + c.W &&
                              int64_t(y) < int64_t(c.Y) + c.H;
                ASSERT_EQ(SurfacePixel(surface, x, y), inside ? MakeColour(200, 100, 50) : 0u) << x << "," << y;
            }
        DeleteSurface(surface);
    }
}

std::vector<std::pair<int, int>> LitPixels(SurfaceId surface)
{
    std::vector<std::pair<int, int>> lit;
    PlatformSize size = SurfaceSize(surface);
    // Walks the surface row by row, so the list does not depend on the direction in which a line
    // was drawn. Expected lists must be given in the same row order.
    for (int y = 0; y < size.Height; ++y)
        for (int x = 0; x < size.Width; ++x)
            if (SurfacePixel(surface, x, y) != 0)
                lit.push_back({x, y});
    return lit;
}

TEST(PlatformSurfaces, LinesDrawTheStartPointAndNotTheEndPoint)
{
    using Points = std::vector<std::pair<int, int>>;  // in row order
    struct Case {
        const char* Name;
        int X0, Y0, X1, Y1;
        Points Expected;
    };
    // Leftward from 5 to 1 lights 5 but not 1, so a line and its reverse differ by one pixel at
    // each end. The shallow line climbs half a pixel per step: at x = 1 the exact height 0.5 goes
    // to row 0, and at x = 3 the height 1.5 goes to row 1. The endless line's length, INT_MAX -
    // INT_MIN, does not fit an int.
    const Case cases[] = {
        {"rightward", 1, 2, 5, 2, {{1, 2}, {2, 2}, {3, 2}, {4, 2}}},
        {"leftward", 5, 2, 1, 2, {{2, 2}, {3, 2}, {4, 2}, {5, 2}}},
        {"downward", 3, 0, 3, 3, {{3, 0}, {3, 1}, {3, 2}}},
        {"upward", 3, 3, 3, 0, {{3, 1}, {3, 2}, {3, 3}}},
        {"diagonal", 0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}}},
        {"shallow", 0, 0, 4, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
        {"a single point", 2, 2, 2, 2, {}},
        {"clipped on both ends", -5, 1, 20, 1, {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}}},
        {"outside", -5, -1, 20, -1, {}},
        {"endless", INT_MIN, 4, INT_MAX, 4, {{0, 4}, {1, 4}, {2, 4}, {3, 4}, {4, 4}, {5, 4}, {6, 4}, {7, 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        SurfaceId surface = CreateSurface(8, 6);
        // A line is clipped before it is walked: the endless one costs a few
        // steps, where walking its four billion points would keep the
        // processor busy for seconds. Counted in the processor time of this
        // program, which a busy machine does not stretch.
        const std::clock_t start = std::clock();
        DrawSurfaceLine(surface, c.X0, c.Y0, c.X1, c.Y1, MakeColour(255, 255, 255));
        EXPECT_LT(double(std::clock() - start) / CLOCKS_PER_SEC, 0.5);
        EXPECT_EQ(LitPixels(surface), c.Expected);
        DeleteSurface(surface);
    }
}

TEST(PlatformSurfaces, CopyLogRecordsOnlyCopiesIntoTheWindow)
{
    EnsureMainWindow();
    SurfaceId source = PatternSurface(8, 8);
    SurfaceId other = CreateSurface(8, 8);
    // Only copies whose target is the window's surface are recorded, so the second of the three
    // copies below leaves no entry and the log has two.
    EnableCopyLog(true);
    CopySurfaceRect(WindowSurface, 10, 20, 4, 4, source, 4, 0);
    CopySurfaceRect(other, 0, 0, 4, 4, source, 0, 0);
    // This copy starts left of the window, and its 8 rows from source row 4 run past the 8 rows of
    // the source. The log must still give the figures of the request.
    CopySurfaceRect(WindowSurface, -2, 30, 8, 8, source, 0, 4);
    std::vector<SurfaceCopyRecord> log = TakeCopyLog();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].DestinationX, 10);
    EXPECT_EQ(log[0].DestinationY, 20);
    EXPECT_EQ(log[0].Width, 4);
    EXPECT_EQ(log[0].Source, source);
    EXPECT_EQ(log[0].SourceX, 4);
    EXPECT_EQ(log[1].DestinationX, -2) << "the copy as asked, before clipping";
    EXPECT_EQ(log[1].SourceY, 4);
    EXPECT_TRUE(TakeCopyLog().empty()) << "taking empties the log";
    // Recorded while the log is still on, since taking the log empties it without stopping it.
    // Switching off keeps what was recorded; switching on drops it. The log can therefore be taken
    // after recording has ended.
    CopySurfaceRect(WindowSurface, 1, 1, 4, 4, source, 0, 0);
    EnableCopyLog(false);
    CopySurfaceRect(WindowSurface, 0, 0, 4, 4, source, 0, 0);
    log = TakeCopyLog();
    ASSERT_EQ(log.size(), 1u) << "recorded before the log was switched off, and only that";
    EXPECT_EQ(log[0].DestinationX, 1);
    CopySurfaceRect(WindowSurface, 1, 1, 4, 4, source, 0, 0);
    EnableCopyLog(true);
    EXPECT_TRUE(TakeCopyLog().empty()) << "a new recording starts empty";
    EnableCopyLog(false);
    DeleteSurface(source);
    DeleteSurface(other);
}

// The log names every cell of a batch into the window, as asked and in
// order, so that the tests of what the board draws see each cell.
TEST(PlatformSurfaces, CopyLogRecordsEveryCellOfABatch)
{
    EnsureMainWindow();
    SurfaceId source = PatternSurface(8, 8);
    SurfaceId other = CreateSurface(8, 8);
    const CellCopy copies[] = {{10, 20, 4, 0}, {-2, 30, 0, 4}, {14, 20, 4, 4}};
    EnableCopyLog(true);
    CopySurfaceCells(WindowSurface, source, 4, 4, copies, 3);
    // The same batch into another surface must add nothing, otherwise the size checked below would
    // be 6.
    CopySurfaceCells(other, source, 4, 4, copies, 3);
    std::vector<SurfaceCopyRecord> log = TakeCopyLog();
    EnableCopyLog(false);
    ASSERT_EQ(log.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(log[i].DestinationX, copies[i].DestinationX);
        EXPECT_EQ(log[i].DestinationY, copies[i].DestinationY);
        EXPECT_EQ(log[i].Width, 4);
        EXPECT_EQ(log[i].Height, 4);
        EXPECT_EQ(log[i].Source, source);
        EXPECT_EQ(log[i].SourceX, copies[i].SourceX);
        EXPECT_EQ(log[i].SourceY, copies[i].SourceY);
    }
    DeleteSurface(source);
    DeleteSurface(other);
}

// A batch drawn into the back buffer reaches the screen without a paint
// request, like a single copy: the area it covered is shown.
TEST(PlatformSurfaces, BatchedCellsShowOnScreen)
{
    EnsureMainWindow();
    SizeClient(300, 200);
    ShowWindowAndSettle();
    // A background that differs from the pattern and from the face colour. The events it causes
    // are run before Received is cleared, so they do not count against the batches.
    FillSurfaceRect(WindowSurface, 0, 0, 300, 200, MakeColour(9, 9, 9));
    ProcessPendingEvents();
    SurfaceId source = PatternSurface(8, 8);
    const CellCopy copies[] = {{10, 10, 0, 0}, {250, 150, 4, 4}};
    // A column of cells, as the board sends them: its whole length is shown.
    const CellCopy column[] = {{100, 20, 0, 0}, {100, 24, 4, 4}};
    Received.clear();
    CopySurfaceCells(WindowSurface, source, 4, 4, copies, 2);
    // The events run between the two batches so that each has to bring its own area to the screen.
    // Run together, the update of one might cover for the other.
    ProcessPendingEvents();
    CopySurfaceCells(WindowSurface, source, 4, 4, column, 2);
    ProcessPendingEvents();
    EXPECT_TRUE(TakeMessages(MessageKind::Paint).empty());
    // What the screen holds, not a fresh rendering of the widgets.
    QImage screen = Frame()->screen()->grabWindow(Frame()->winId()).toImage();
    // The picture is of the whole window, with the menu above the client, so client rows are
    // shifted by the menu's height. There is no such shift for columns.
    const int menuHeight = MainWindowSize().Height - ClientSize().Height;
    EXPECT_EQ(screen.pixel(10, menuHeight + 10) & 0xFFFFFF, MakeColour(0, 0, 77));
    // The cell at (250, 150) was taken from source (4, 4), so its last pixel, (253, 153), shows
    // source (7, 7). The next check is one pixel further on and still finds the background: the
    // cell did not spill over.
    EXPECT_EQ(screen.pixel(253, menuHeight + 153) & 0xFFFFFF, MakeColour(7, 7, 77));
    EXPECT_EQ(screen.pixel(254, menuHeight + 154) & 0xFFFFFF, MakeColour(9, 9, 9));
    EXPECT_EQ(screen.pixel(100, menuHeight + 20) & 0xFFFFFF, MakeColour(0, 0, 77));
    EXPECT_EQ(screen.pixel(103, menuHeight + 27) & 0xFFFFFF, MakeColour(7, 7, 77));
    DeleteSurface(source);
}

// Its time is measured by kaitel_bench_window (BM_CopyEveryCellIntoTheWindow).
TEST(PlatformSurfaces, FullRedrawOfTheLargestSheetReachesEveryCell)
{
    EnsureMainWindow();
    SizeClient(804, 700);
    SurfaceId tiles = PatternSurface(24, 8);
    ShowWindowAndSettle();
    // 200 x 160 cells of 4 x 4 end at x = 2 + 800 = 802 and y = 30 + 640 = 670, just inside the
    // client of 804 x 700. No cell is clipped, so the last one can be checked like the first.
    for (int column = 0; column < 200; ++column)
        for (int row = 0; row < 160; ++row)
            CopySurfaceRect(WindowSurface, 2 + column * 4, 30 + row * 4, 4, 4, tiles, (column % 6) * 4, 4);
    ProcessPendingEvents();  // shows it
    EXPECT_EQ(SurfacePixel(WindowSurface, 2, 30), MakeColour(0, 4, 77));
    // The last column is 199, and 199 % 6 = 1 picks the second tile, which starts at source x = 4.
    // The fourth pixel of that cell is therefore source (7, 4).
    EXPECT_EQ(SurfacePixel(WindowSurface, 2 + 199 * 4 + 3, 30 + 159 * 4), MakeColour((199 % 6) * 4 + 3, 4, 77));
    DeleteSurface(tiles);
}

// ---------------------------------------------------------------------------

TEST(PlatformWindow, ClientSizeHoldsExactly)
{
    EnsureMainWindow();
    struct Case {
        int Width, Height;
    };
    for (bool shown : {false, true}) {
        if (shown)
            ShowWindowAndSettle();
        // Neighbouring sizes change the width alone, the height alone or both, growing and
        // shrinking, so a height left over from the size before would show.
        for (Case c : {Case{260, 196}, Case{516, 462}, Case{804, 700}, Case{804, 92}, Case{260, 700}, Case{333, 211}}) {
            SCOPED_TRACE(::testing::Message() << c.Width << "x" << c.Height << (shown ? " shown" : " hidden"));
            SizeClient(c.Width, c.Height);
            ProcessPendingEvents();
            EXPECT_EQ(ClientSize().Width, c.Width);
            EXPECT_EQ(ClientSize().Height, c.Height);
            EXPECT_EQ(SurfaceSize(WindowSurface).Width, c.Width);
            EXPECT_EQ(SurfaceSize(WindowSurface).Height, c.Height);
            PlatformSize window = MainWindowSize();
            EXPECT_EQ(window.Width, c.Width) << "no frame is counted";
            // The window is exactly the client plus the menu bar, with nothing added for a title
            // bar or border. SizeClient and the screen checks rely on this difference.
            EXPECT_EQ(window.Height - c.Height, MenuBarWidget()->height());
            EXPECT_EQ(Frame()->size(), QSize(window.Width, window.Height));
            // Equal limits keep the user from resizing the window. They have to move with each new
            // size, or the window could not take it.
            EXPECT_EQ(Frame()->minimumSize(), Frame()->maximumSize()) << "no sizing border";
        }
    }
    EXPECT_FALSE(Frame()->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(Frame()->windowFlags() & Qt::WindowMinimizeButtonHint);
}

TEST(PlatformWindow, PositionAndCaption)
{
    EnsureMainWindow();
    MoveMainWindow(37, 41);
    ProcessPendingEvents();
    EXPECT_EQ(MainWindowPosition().X, 37);
    EXPECT_EQ(MainWindowPosition().Y, 41);
    // Texts cross the layer as UTF-8 bytes, while Qt keeps titles as QString. Reading back through
    // MainCaption alone would not notice a wrong decoding undone by the reverse one, so the
    // widget's own title is compared too.
    SetMainCaption("Irodama 16x12(4) ゲーム");
    EXPECT_EQ(MainCaption(), "Irodama 16x12(4) ゲーム");
    EXPECT_EQ(Frame()->windowTitle(), QString::fromUtf8("Irodama 16x12(4) ゲーム"));
}

TEST(PlatformWindow, PaintRequestsComeOnlyForDamageOnAnErasedBuffer)
{
    EnsureMainWindow();
    SizeClient(300, 200);
    ShowWindowAndSettle();
    // The colour differs from the button face, so an erase that went beyond the damaged rectangle
    // would show, as the check at (19, 30) looks for.
    FillSurfaceRect(WindowSurface, 0, 0, 300, 200, MakeColour(9, 9, 9));
    ProcessPendingEvents();
    Received.clear();
    PaintCorners.clear();

    // Drawing shows without asking the game to paint.
    FillSurfaceRect(WindowSurface, 5, 5, 10, 10, MakeColour(255, 0, 0));
    ProcessPendingEvents();
    EXPECT_TRUE(TakeMessages(MessageKind::Paint).empty());
    EXPECT_EQ(SurfacePixel(WindowSurface, 5, 5), MakeColour(255, 0, 0));

    // An invalidated rectangle is erased to the button face, then painted.
    InvalidateClientRect({20, 30, 60, 50});
    ProcessPendingEvents();
    std::vector<WindowMessage> paints = TakeMessages(MessageKind::Paint);
    ASSERT_EQ(paints.size(), 1u);
    EXPECT_EQ(paints[0].Rect.Left, 20);
    EXPECT_EQ(paints[0].Rect.Top, 30);
    EXPECT_EQ(paints[0].Rect.Right, 60);
    EXPECT_EQ(paints[0].Rect.Bottom, 50);
    ASSERT_EQ(PaintCorners.size(), 1u);
    EXPECT_EQ(PaintCorners[0], ButtonFaceColour());
    EXPECT_EQ(SurfacePixel(WindowSurface, 19, 30), MakeColour(9, 9, 9)) << "outside the damage stays";

    // A new size is a new buffer, painted in full.
    SizeClient(320, 210);
    ProcessPendingEvents();
    paints = TakeMessages(MessageKind::Paint);
    ASSERT_EQ(paints.size(), 1u);
    EXPECT_EQ(paints[0].Rect.Right, 320);
    EXPECT_EQ(paints[0].Rect.Bottom, 210);
    EXPECT_EQ(SurfacePixel(WindowSurface, 319, 209), ButtonFaceColour());

    // What the buffer holds is what the window shows.
    FillSurfaceRect(WindowSurface, 0, 0, 4, 4, MakeColour(0, 0, 255));
    ProcessPendingEvents();
    // The grab renders the widgets afresh, which shows that the client widget draws from the
    // buffer. The test of batched cells looks at the screen itself instead.
    QImage shot = Frame()->grab().toImage();
    int menuHeight = MainWindowSize().Height - ClientSize().Height;
    EXPECT_EQ(shot.pixel(1, menuHeight + 1) & 0xFFFFFF, MakeColour(0, 0, 255));
    EXPECT_TRUE(TakeMessages(MessageKind::Paint).empty());
}

// A new size's buffer is made at its first use; the face-coloured clear the
// game does before each resize must leave it as if it had been made then.
TEST(PlatformWindow, NewSizesBufferHoldsWhatWasDrawnSinceTheResize)
{
    EnsureMainWindow();
    ShowWindowAndSettle();
    const Colour face = ButtonFaceColour();
    const Colour red = MakeColour(255, 0, 0);
    struct Fill {
        int X, Y, W, H;
        Colour Paint;
    };
    struct Case {
        const char* Name;
        std::vector<Fill> Fills;
    };
    const Case cases[] = {
        {"nothing drawn", {}},
        {"a face clear alone", {{0, 0, 400, 300, face}}},
        {"a face clear, then a colour", {{0, 20, 400, 200, face}, {10, 30, 5, 5, red}}},
        {"a colour, then a face clear over part of it", {{10, 30, 5, 5, red}, {12, 0, 400, 300, face}}},
        {"a face clear reaching out of the client", {{-50, -50, 1000, 1000, face}, {10, 30, 5, 5, red}}},
    };
    int width = 300;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Until the events run, the resize's own paint request waits.
        SizeClient(++width, 200);
        // A plain model of the client: all face colour at first, then each fill applied in turn.
        // The size has to be spelt out since the surface is not read until the fills are done;
        // reading it earlier would count as a first use.
        std::vector<Colour> expected(size_t(width) * 200, face);
        for (const Fill& fill : c.Fills) {
            FillSurfaceRect(WindowSurface, fill.X, fill.Y, fill.W, fill.H, fill.Paint);
            // The model clips as the surface must: the fill at (-50, -50) of 1000 x 1000 becomes
            // all columns and rows 0 to 199. The bounds here are small enough for plain int
            // arithmetic.
            for (int y = std::max(fill.Y, 0); y < std::min(fill.Y + fill.H, 200); ++y)
                for (int x = std::max(fill.X, 0); x < std::min(fill.X + fill.W, width); ++x)
                    expected[size_t(y) * size_t(width) + size_t(x)] = fill.Paint;
        }
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < width; ++x)
                ASSERT_EQ(SurfacePixel(WindowSurface, x, y), expected[size_t(y) * size_t(width) + size_t(x)])
                    << "at " << x << "," << y;

        // Then the whole new buffer is erased and painted.
        Received.clear();
        PaintCorners.clear();
        ProcessPendingEvents();
        std::vector<WindowMessage> paints = TakeMessages(MessageKind::Paint);
        ASSERT_EQ(paints.size(), 1u);
        EXPECT_EQ(paints[0].Rect.Right, width);
        EXPECT_EQ(paints[0].Rect.Bottom, 200);
        EXPECT_EQ(PaintCorners[0], face);
    }
}

TEST(PlatformWindow, MinimisingAndRestoringSendSizeAndRestoringRepaints)
{
    EnsureMainWindow();
    ShowWindowAndSettle();
    Received.clear();
    MinimizeMainWindow();
    ProcessPendingEvents();
    EXPECT_TRUE(IsMainWindowMinimized());
    std::vector<WindowMessage> sizes = TakeMessages(MessageKind::Size);
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_EQ(sizes[0].Code, SizeMinimized);
    // Asked for while minimised, this damage must bring no paint now. After restoring there is
    // still exactly one paint request, for the full client, and not a second one for this call.
    InvalidateClient();
    ProcessPendingEvents();
    EXPECT_TRUE(TakeMessages(MessageKind::Paint).empty()) << "a minimised window does not paint";

    RestoreAndRaiseMainWindow();
    ProcessPendingEvents();
    EXPECT_FALSE(IsMainWindowMinimized());
    sizes = TakeMessages(MessageKind::Size);
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_EQ(sizes[0].Code, SizeRestored);
    std::vector<WindowMessage> paints = TakeMessages(MessageKind::Paint);
    ASSERT_EQ(paints.size(), 1u);
    EXPECT_EQ(paints[0].Rect.Right, ClientSize().Width);
}

TEST(PlatformWindow, CloseBoxAsksTheGameAndKeepsTheWindow)
{
    EnsureMainWindow();
    ShowWindowAndSettle();
    Received.clear();
    // close() returns false when the widget refuses the close event. The window passes the
    // question on as a Close message and stays open; whether the program ends is left to the
    // procedure, which here only records it.
    EXPECT_FALSE(Frame()->close());
    ProcessPendingEvents();
    EXPECT_EQ(TakeMessages(MessageKind::Close).size(), 1u);
    EXPECT_TRUE(IsMainWindowVisible());
}

TEST(PlatformWindow, PointerMessagesCarryPositionAndKeys)
{
    EnsureMainWindow();
    ShowWindowAndSettle();
    struct Case {
        const char* Name;
        std::function<void()> Send;
        bool Expected;
        MessageKind Kind;
        int X, Y;
        unsigned Keys;
    };
    // A press reports its own button among the keys, as the right press shows, while a release
    // reports only the buttons still held. A left press and a right release have no message of
    // their own; the kind and numbers in those two rows are placeholders and are not compared.
    const Case cases[] = {
        {"move", [] { SendMouseMove(10, 20); }, true, MessageKind::MouseMove, 10, 20, 0},
        {"move with Shift", [] { SendMouseMove(3, 4, KeyShift); }, true, MessageKind::MouseMove, 3, 4, KeyShift},
        {"move captured outside", [] { SendMouseMove(-5, -7, KeyLeftButton | KeyControl); }, true,
         MessageKind::MouseMove, -5, -7, KeyLeftButton | KeyControl},
        {"left release", [] { SendMouseButton(7, 8, false, false); }, true, MessageKind::LeftButtonUp, 7, 8, 0},
        {"left release, right held", [] { SendMouseButton(7, 8, false, false, KeyRightButton); }, true,
         MessageKind::LeftButtonUp, 7, 8, KeyRightButton},
        {"right press", [] { SendMouseButton(1, 2, true, true); }, true, MessageKind::RightButtonDown, 1, 2,
         KeyRightButton},
        {"left press", [] { SendMouseButton(1, 2, false, true); }, false, MessageKind::MouseMove, 0, 0, 0},
        {"right release", [] { SendMouseButton(1, 2, true, false); }, false, MessageKind::MouseMove, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Received.clear();
        c.Send();
        std::vector<WindowMessage> pointer;
        // Other kinds are ignored, so a paint request that happens to arrive in between does not
        // fail the case.
        for (const WindowMessage& message : Received)
            if (message.Kind == MessageKind::MouseMove || message.Kind == MessageKind::LeftButtonUp ||
                message.Kind == MessageKind::RightButtonDown)
                pointer.push_back(message);
        if (!c.Expected) {
            EXPECT_TRUE(pointer.empty());
            continue;
        }
        ASSERT_EQ(pointer.size(), 1u);
        EXPECT_EQ(pointer[0].Kind, c.Kind);
        EXPECT_EQ(pointer[0].X, c.X);
        EXPECT_EQ(pointer[0].Y, c.Y);
        EXPECT_EQ(pointer[0].Keys, c.Keys);
    }
}

// ---------------------------------------------------------------------------

TEST(PlatformMenu, TicksChangeOnlyThroughTheGame)
{
    EnsureMainWindow();
    QAction* beta = MenuAction("Beta");
    ASSERT_NE(beta, nullptr);
    EXPECT_FALSE(beta->isCheckable()) << "an unticked item shows no check box";

    // The result is the tick as it was before the call, not whether the call succeeded. An unknown
    // id therefore gives false as well, like an item that was not ticked.
    EXPECT_FALSE(CheckMenuCommand(CmdBeta, true)) << "was not ticked before";
    EXPECT_TRUE(CheckMenuCommand(CmdBeta, true)) << "was ticked before";
    EXPECT_TRUE(beta->isChecked());

    // Qt flips a checkable action when it is triggered. The layer has to undo that, since a tick
    // belongs to the program: the item must look the same after the click, whether it was ticked
    // or not.
    for (bool ticked : {true, false}) {
        SCOPED_TRACE(ticked ? "ticked" : "unticked");
        CheckMenuCommand(CmdBeta, ticked);
        Received.clear();
        // The command is not sent from within the trigger but through the event queue. A procedure
        // that opens a message box on it thus does so with the menu already gone.
        beta->trigger();
        EXPECT_TRUE(Received.empty()) << "the command comes after the menu has closed";
        ProcessPendingEvents();
        std::vector<WindowMessage> commands = TakeMessages(MessageKind::Command);
        ASSERT_EQ(commands.size(), 1u);
        EXPECT_EQ(commands[0].Id, CmdBeta);
        EXPECT_EQ(commands[0].Code, 0);
        EXPECT_EQ(IsMenuCommandChecked(CmdBeta), ticked);
        EXPECT_EQ(beta->isChecked(), ticked);
        EXPECT_EQ(beta->isCheckable(), ticked);
    }
    EXPECT_FALSE(CheckMenuCommand(12345, true)) << "an unknown id";
    EXPECT_FALSE(IsMenuCommandChecked(12345));
}

TEST(PlatformMenu, MenuTextsShowTheirNotesAndTheBarHoldsAPlainItem)
{
    EnsureMainWindow();
    QWidget* bar = MenuBarWidget();
    ASSERT_EQ(bar->actions().size(), 3);
    EXPECT_EQ(bar->actions()[0]->text(), "First(&F)");
    EXPECT_EQ(bar->actions()[2]->text(), "Bar Item(&B)");
    EXPECT_EQ(MenuAction("Gamma")->text(), "Gamma\t(8x6)");
    // The text names Ctrl+N, but to Qt it is only text. With a real shortcut on the action as
    // well, one key press would have two takers.
    EXPECT_TRUE(MenuAction("Alpha")->shortcut().isEmpty()) << "keys belong to the accelerators";
    Received.clear();
    bar->actions()[2]->trigger();
    ProcessPendingEvents();
    std::vector<WindowMessage> commands = TakeMessages(MessageKind::Command);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].Id, CmdBarItem);
}

TEST(PlatformMenu, KeysAndPointerReachEveryItemOfTheBar)
{
    EnsureMainWindow();
    SizeClient(400, 300);
    ShowWindowAndSettle();
    ActivateMainWindow();
    QWidget* bar = MenuBarWidget();
    ASSERT_NE(bar, nullptr);
    QMenu* first = bar->actions()[0]->menu();
    QMenu* second = bar->actions()[1]->menu();
    // The widget that holds the focus while the game is played. The menus borrow the focus, and
    // each way out of them must give it back to this widget.
    QWidget* client = QApplication::focusWidget();
    ASSERT_NE(client, nullptr);
    auto popup = [] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); };
    // An open popup takes the keyboard, as it would for a user, so the key goes to it and
    // otherwise to the focused widget. The target is looked up anew for each key because the one
    // before may have opened or closed a menu.
    auto key = [](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* target = QApplication::activePopupWidget();
        if (!target)
            target = QApplication::focusWidget();
        QTest::keyClick(target, key, modifiers);
        ProcessPendingEvents();
    };
    // Takes the commands out, so each check sees what came since the last one. An empty result
    // also proves that the keys before it sent nothing.
    auto commands = [] {
        std::vector<int> ids;
        for (const WindowMessage& message : TakeMessages(MessageKind::Command))
            ids.push_back(message.Id);
        return ids;
    };
    Received.clear();

    // Alt and a mnemonic open a menu; its mnemonics choose.
    key(Qt::Key_F, Qt::AltModifier);
    ASSERT_EQ(popup(), first);
    EXPECT_EQ(first->activeAction()->text(), "Alpha(&A)\tCtrl+N");
    key(Qt::Key_A);
    EXPECT_EQ(popup(), nullptr);
    EXPECT_EQ(commands(), std::vector<int>{CmdAlpha});
    EXPECT_EQ(QApplication::focusWidget(), client);

    // Right goes along the bar, also out of a submenu; a plain item on the
    // bar is only highlighted until Enter.
    key(Qt::Key_F, Qt::AltModifier);
    key(Qt::Key_Right);
    ASSERT_EQ(popup(), second);
    // The popup opens with its first item, Beta, highlighted. The first Down goes to Gamma and the
    // second to Nested, passing over the separator between them.
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    EXPECT_EQ(second->activeAction()->text(), "Nested");
    // On an item with a submenu Right opens it. Inside Nested, where the item has none, the next
    // Right leaves both popups and goes to the next title, the plain Bar Item, so the bar itself
    // holds the focus.
    key(Qt::Key_Right);
    ASSERT_NE(popup(), nullptr);
    EXPECT_EQ(popup()->title(), "Nested");
    key(Qt::Key_Right);
    EXPECT_EQ(popup(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), bar);
    EXPECT_TRUE(commands().empty());
    key(Qt::Key_Return);
    EXPECT_EQ(commands(), std::vector<int>{CmdBarItem});
    EXPECT_EQ(QApplication::focusWidget(), client);

    // Left wraps round; Escape goes back to the title, then to the game,
    // and only then is the game's own Escape again.
    key(Qt::Key_S, Qt::AltModifier);
    // With three entries on the bar the way is Second, First, then round the end to Bar Item,
    // which has no popup to show, and on to Second again.
    key(Qt::Key_Left);
    EXPECT_EQ(popup(), first);
    key(Qt::Key_Left);
    EXPECT_EQ(popup(), nullptr) << "the plain item at the end";
    key(Qt::Key_Left);
    EXPECT_EQ(popup(), second);
    key(Qt::Key_Escape);
    EXPECT_EQ(popup(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), bar);
    key(Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), client);
    EXPECT_TRUE(commands().empty()) << "Escape in the menus is not the accelerator";
    key(Qt::Key_Escape);
    EXPECT_EQ(commands(), std::vector<int>{CmdEscape});

    // Alt alone hands the keys to the bar: Down opens the highlighted menu.
    QTest::keyPress(client, Qt::Key_Alt, Qt::AltModifier);
    QTest::keyRelease(client, Qt::Key_Alt, Qt::NoModifier);
    ProcessPendingEvents();
    EXPECT_EQ(QApplication::focusWidget(), bar);
    key(Qt::Key_Down);
    EXPECT_EQ(popup(), first);
    // The first Escape closes the popup and leaves its title highlighted; the second gives the
    // focus back to the client.
    key(Qt::Key_Escape);
    key(Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), client);
    key(Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(commands(), std::vector<int>{CmdAlpha}) << "the accelerators are unchanged";

    // The pointer: a title opens its menu, sliding to another title opens
    // that one, clicking the open title closes it, a plain item acts.
    std::vector<PlatformRect> items = MenuBarItemRects();
    ASSERT_EQ(items.size(), 3u);
    // The rectangles are in the window's coordinates, and QTest wants a point in the bar's own, so
    // the bar's position is taken off.
    auto centre = [&](int i) {
        return QPoint((items[size_t(i)].Left + items[size_t(i)].Right) / 2,
                      (items[size_t(i)].Top + items[size_t(i)].Bottom) / 2) - bar->pos();
    };
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, centre(1));
    ProcessPendingEvents();
    ASSERT_EQ(popup(), second);
    EXPECT_GE(second->pos().y(), bar->mapToGlobal(QPoint(0, items[1].Bottom)).y() - 1) << "below its title";
    // While a popup is open it receives the pointer events, also those outside it. The move is
    // therefore sent to the open menu, at the place of the other title expressed in the popup's
    // own coordinates, and the menu has to notice that it lies on the bar.
    QMouseEvent slide(QEvent::MouseMove, second->mapFromGlobal(bar->mapToGlobal(centre(0))),
                      bar->mapToGlobal(centre(0)), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(second, &slide);
    ProcessPendingEvents();
    ASSERT_EQ(popup(), first);
    QTest::mousePress(first, Qt::LeftButton, Qt::NoModifier, first->mapFromGlobal(bar->mapToGlobal(centre(0))));
    ProcessPendingEvents();
    EXPECT_EQ(popup(), nullptr);
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, centre(2));
    ProcessPendingEvents();
    EXPECT_EQ(commands(), std::vector<int>{CmdBarItem});
}

TEST(PlatformMenu, TheBarWrapsAtANarrowWindowAndTheClientStillHolds)
{
    EnsureMainWindow();
    for (int width : {60, 120, 400}) {
        SCOPED_TRACE(width);
        SizeClient(width, 150);
        EXPECT_EQ(ClientSize().Width, width);
        EXPECT_EQ(ClientSize().Height, 150);
        std::vector<PlatformRect> items = MenuBarItemRects();
        ASSERT_EQ(items.size(), 3u);
        int barHeight = MainWindowSize().Height - ClientSize().Height;
        for (const PlatformRect& item : items) {
            EXPECT_LE(item.Bottom, barHeight);
            EXPECT_GT(item.Right, item.Left);
        }
        // Both checks are equalities between conditions, so they test the two directions: at 60
        // and 120 the third title lies on a lower line and the bar is higher than one line, and at
        // 400 neither may be so.
        EXPECT_EQ(items[2].Top > items[0].Top, width < 200);
        EXPECT_EQ(barHeight > MenuLineHeight(), width < 200);
    }
    // Leaves a width at which the bar fits on one line, so that later tests do not start with a
    // wrapped menu.
    SizeClient(400, 300);
}

TEST(PlatformMenu, GreyingByCommandAndBySubMenuPosition)
{
    EnsureMainWindow();
    EnableMenuCommand(CmdGamma, false);
    EXPECT_FALSE(IsMenuCommandEnabled(CmdGamma));
    EXPECT_FALSE(MenuAction("Gamma")->isEnabled());
    EnableMenuCommand(CmdGamma, true);
    EXPECT_TRUE(IsMenuCommandEnabled(CmdGamma));

    QMenu* second = MenuBarWidget()->actions()[1]->menu();
    // Positions count the separator: Beta is 0, Gamma 1, the separator 2 and Nested 3.
    // EnableSubMenu uses the same counting.
    QAction* nested = second->actions()[3];
    ASSERT_EQ(nested->text(), "Nested");
    EnableSubMenu(1, 3, false);
    EXPECT_FALSE(IsSubMenuEnabled(1, 3));
    EXPECT_FALSE(nested->isEnabled());
    EXPECT_TRUE(second->actions()[0]->isEnabled()) << "the other items keep their state";
    // An item position of -1 stands for the popup on the bar itself. Greying Nested must not grey
    // the title above it.
    EXPECT_TRUE(IsSubMenuEnabled(1, -1));
    EnableSubMenu(1, 3, true);
    EXPECT_TRUE(nested->isEnabled());

    EnableSubMenu(0, -1, false);
    EXPECT_FALSE(IsSubMenuEnabled(0, -1));
    EXPECT_FALSE(MenuBarWidget()->actions()[0]->isEnabled());
    EnableSubMenu(0, -1, true);

    // In turn: no such bar position, no such item in the popup, a negative bar position, and the
    // plain item on the bar, which has no popup to look into. The query answers false for these as
    // it does for a greyed popup.
    for (auto [bar, item] : {std::pair{9, 0}, std::pair{1, 9}, std::pair{-1, 0}, std::pair{2, 0}}) {
        EnableSubMenu(bar, item, false);  // harmless
        EXPECT_FALSE(IsSubMenuEnabled(bar, item));
    }
}

// ---------------------------------------------------------------------------

TEST(PlatformAccelerators, ReachTheProcedureAsCommands)
{
    EnsureMainWindow();
    ShowWindowAndSettle();
    ActivateMainWindow();
    struct Case {
        int Key;
        bool Control;
        int Command;  // 0 for none
    };
    // The two last rows are keys without an entry: the letter N alone, since its entry asks for
    // Ctrl, and Ctrl with a letter that is not in the table.
    for (Case c : {Case{'N', true, CmdAlpha}, Case{KeyEscape, false, CmdEscape}, Case{'N', false, 0},
                   Case{'Q', true, 0}}) {
        SCOPED_TRACE(::testing::Message() << c.Key << (c.Control ? " with Ctrl" : ""));
        Received.clear();
        SendKey(c.Key, c.Control);
        ProcessPendingEvents();
        std::vector<WindowMessage> commands = TakeMessages(MessageKind::Command);
        if (c.Command == 0) {
            EXPECT_TRUE(commands.empty());
        } else {
            ASSERT_EQ(commands.size(), 1u);
            EXPECT_EQ(commands[0].Id, c.Command);
        }
    }
}

TEST(PlatformAccelerators, AGreyedItemsAcceleratorSendsNothing)
{
    EnsureMainWindow();
    ShowWindowAndSettle();
    ActivateMainWindow();
    // Greyed first and enabled last, so the item is left enabled for the later tests that send
    // Ctrl+N.
    for (bool enabled : {false, true}) {
        SCOPED_TRACE(enabled ? "enabled" : "greyed");
        EnableMenuCommand(CmdAlpha, enabled);
        Received.clear();
        SendKey('N', true);
        ProcessPendingEvents();
        EXPECT_EQ(TakeMessages(MessageKind::Command).size(), enabled ? 1u : 0u);
    }
    Received.clear();
    SendKey(KeyEscape, false);
    ProcessPendingEvents();
    EXPECT_EQ(TakeMessages(MessageKind::Command).size(), 1u) << "a key without an item always sends";
}

TEST(PlatformAccelerators, WorkWhileAnotherWindowHasTheFocus)
{
    EnsureMainWindow();
    ShowWindowAndSettle();
    // A modeless dialog of the main window, as the game's own are.
    QDialog other(Frame());
    QLineEdit field(&other);
    field.setText("some text");
    other.show();
    // Activation reaches the window system in its own time, and a request
    // still on its way may take the activation back.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // The request is repeated every 20 ms until the field has the focus, because a single one can
    // be undone by an activation still under way. After 30 seconds the loop gives up and the
    // assertion reports it.
    while (QApplication::focusWidget() != &field && std::chrono::steady_clock::now() < deadline) {
        other.activateWindow();
        field.setFocus();
        QTest::qWait(20);
    }
    ASSERT_EQ(QApplication::focusWidget(), &field);
    struct Case {
        Qt::Key Key;
        Qt::KeyboardModifiers Modifiers;
        int Command;
    };
    // Ctrl+A and Ctrl+X are also the text field's own keys: the
    // accelerators come first.
    for (Case c : {Case{Qt::Key_N, Qt::ControlModifier, CmdAlpha}, Case{Qt::Key_A, Qt::ControlModifier, CmdControlA},
                   Case{Qt::Key_X, Qt::ControlModifier, CmdControlX}, Case{Qt::Key_Escape, Qt::NoModifier, CmdEscape}}) {
        SCOPED_TRACE(c.Command);
        Received.clear();
        QTest::keyClick(&field, c.Key, c.Modifiers);
        ProcessPendingEvents();
        std::vector<WindowMessage> commands = TakeMessages(MessageKind::Command);
        ASSERT_EQ(commands.size(), 1u);
        EXPECT_EQ(commands[0].Id, c.Command);
    }
    // The order of the cases gives this check its force. Had Ctrl+A reached the field it would
    // have selected the whole text, and Ctrl+X would then have removed it.
    EXPECT_EQ(field.text(), "some text") << "Ctrl+X did not cut";
    EXPECT_TRUE(other.isVisible()) << "Esc went to the accelerator, not to the dialog";
    Received.clear();
    SendKey('N', true);  // the hook types into the focused field too
    EXPECT_EQ(TakeMessages(MessageKind::Command).size(), 1u);
}

// ---------------------------------------------------------------------------

TEST(PlatformMessageBoxes, QueuedAnswersPressTheButtonsInOrder)
{
    EnsureMainWindow();
    // Drops the records that earlier tests left, as the count of four is checked below.
    TakeMessageBoxLog();
    struct Case {
        MessageBoxButtons Buttons;
        int Queued, Expected;
    };
    const Case cases[] = {
        {MessageBoxButtons::YesNo, AnswerYes, AnswerYes},
        {MessageBoxButtons::YesNo, AnswerNo, AnswerNo},
        {MessageBoxButtons::Ok, AnswerOk, AnswerOk},
        {MessageBoxButtons::Ok, AnswerYes, AnswerOk},  // no such button: the box's escape answer
    };
    // All answers are queued before the first box opens, and each box takes the next one. An order
    // other than first in, first out would give the second box the wrong button.
    for (const Case& c : cases)
        QueueMessageBoxAnswer(c.Queued);
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(index);
        std::string text = "Question " + std::to_string(index++) + " を続けますか";
        EXPECT_EQ(ShowMessageBox(text, "Kaitel32", c.Buttons, MessageBoxIcon::Question), c.Expected);
    }
    std::vector<MessageBoxRecord> log = TakeMessageBoxLog();
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[0].Text, "Question 0 を続けますか");
    EXPECT_EQ(log[3].Caption, "Kaitel32");
    EXPECT_TRUE(TakeMessageBoxLog().empty());
}

std::vector<QTimer*> RunningApplicationTimers()
{
    std::vector<QTimer*> running;
    // Only direct children of the application object are looked at, so timers that belong to
    // widgets or to a test's own stack do not appear.
    for (QTimer* timer : qApp->findChildren<QTimer*>(Qt::FindDirectChildrenOnly))
        if (timer->isActive())
            running.push_back(timer);
    return running;
}

// How late a timer fires depends on the machine's load, so the period is
// checked where load cannot move it: the toolkit is asked for a precise timer
// of the very period (a coarse one may fire 5 % late, a clamped one not
// under 10 ms), the ticks come, and none comes before its time.
TEST(PlatformTimer, TimerOneHoldsShortPeriods)
{
    EnsureMainWindow();
    for (int period : {5, 7, 16}) {
        SCOPED_TRACE(::testing::Message() << period << " ms");
        // A timer 1 still running would be in the list taken next, and the search for the one that
        // started would then pass over it.
        StopTimer1();
        const std::vector<QTimer*> before = RunningApplicationTimers();
        TimerTimes.clear();
        const auto start = std::chrono::steady_clock::now();
        // The start time is taken before this call, so it cannot lie after the moment from which
        // the timer counts. Each tick's distance from it is then, if anything, too long, and the
        // check for early ticks stays fair.
        StartTimer1(period);
        // The toolkit's timer behind it: the one of the application's that
        // started.
        QTimer* timer = nullptr;
        for (QTimer* running : RunningApplicationTimers())
            if (std::find(before.begin(), before.end(), running) == before.end())
                timer = running;
        ASSERT_NE(timer, nullptr);
        EXPECT_EQ(timer->interval(), period);
        EXPECT_EQ(timer->timerType(), Qt::PreciseTimer);
        // A loop of its own that waits for each event: QTest::qWait sleeps
        // in steps of 10 ms.
        constexpr size_t Ticks = 30;
        const auto deadline = start + std::chrono::seconds(60);
        // Each turn sleeps until an event comes, so the loop does not keep the processor busy. It
        // ends after 30 ticks or at the deadline, and the assertion after it tells the two apart.
        while (TimerTimes.size() < Ticks && std::chrono::steady_clock::now() < deadline)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        StopTimer1();
        ASSERT_GE(TimerTimes.size(), Ticks);
        // Tick k comes k periods after the start at the earliest (the
        // toolkit counts whole milliseconds).
        for (size_t k = 1; k <= TimerTimes.size(); ++k)
            EXPECT_GE(TimerTimes[k - 1] - start, std::chrono::milliseconds(int(k) * period - 1)) << "tick " << k;
        const size_t ticks = TimerTimes.size();
        ProcessPendingEvents();
        EXPECT_EQ(TimerTimes.size(), ticks) << "stopped, it ticks no more";
    }
}

TEST(PlatformMessageBoxes, TimerKeepsFiringInsideTheNestedLoopAndEscapeAnswers)
{
    EnsureMainWindow();
    ShowWindowAndSettle();
    struct Case {
        MessageBoxButtons Buttons;
        bool PressEscape;  // else the close box
        int Expected;
    };
    // Escape and the close box must give the same answer: No where there is a choice, and Ok where
    // that is the only button.
    for (Case c : {Case{MessageBoxButtons::YesNo, true, AnswerNo}, Case{MessageBoxButtons::Ok, true, AnswerOk},
                   Case{MessageBoxButtons::YesNo, false, AnswerNo}, Case{MessageBoxButtons::Ok, false, AnswerOk}}) {
        SCOPED_TRACE(::testing::Message() << (c.PressEscape ? "Esc" : "close box"));
        TimersInsideBox = 0;
        Received.clear();
        StartTimer1(10);
        EXPECT_TRUE(IsTimer1Running());
        // Once the box is up, an accelerator typed into it does nothing (the
        // box runs its own loop); the box is answered once timer 1 has
        // ticked three times inside it, however late a busy machine runs
        // it, or after a long wait.
        bool typed = false;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        QTimer watcher;
        // The watcher fires inside the nested loop of ShowMessageBox, which blocks until the box
        // is answered. It types the accelerator at its first sight of the box and answers on a
        // later tick, so the key has been dealt with before the box goes.
        QObject::connect(&watcher, &QTimer::timeout, [&] {
            QWidget* box = QApplication::activeModalWidget();
            if (!box)
                return;
            if (!typed) {
                QTest::keyClick(box, Qt::Key_N, Qt::ControlModifier);
                typed = true;
                return;
            }
            // Past the deadline the box is answered even without three ticks. The test then fails
            // at the count below instead of waiting for ever.
            if (TimersInsideBox < 3 && std::chrono::steady_clock::now() < deadline)
                return;
            watcher.stop();
            if (c.PressEscape)
                QTest::keyClick(box, Qt::Key_Escape);
            else
                box->close();
        });
        watcher.start(5);
        int answer = ShowMessageBox("Wait", "Kaitel32", c.Buttons);
        watcher.stop();
        EXPECT_TRUE(typed);
        StopTimer1();
        EXPECT_FALSE(IsTimer1Running());
        EXPECT_EQ(answer, c.Expected);
        EXPECT_GE(TimersInsideBox, 3);
        // Any command here would come from the Ctrl+N typed into the box, since nothing else was
        // pressed. It is looked for after the box has closed, so a command merely held back would
        // be found too.
        for (const WindowMessage& message : TakeMessages(MessageKind::Command))
            ADD_FAILURE() << "command " << message.Id << " reached the procedure";
    }
    TakeMessageBoxLog();
}

TEST(PlatformMessageBoxes, JapaneseTextsFindTheIpaFonts)
{
    // A layout is made because Qt picks substitute fonts while shaping a text: the application
    // font's name alone would not tell which font really draws these characters. One line yields
    // one glyph run for each font used.
    QTextLayout layout(QString::fromUtf8("記録を更新しました"), QApplication::font());
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QList<QGlyphRun> runs = layout.glyphRuns();
    ASSERT_FALSE(runs.isEmpty());
    for (const QGlyphRun& run : runs) {
        EXPECT_TRUE(run.rawFont().familyName().startsWith("IPA", Qt::CaseInsensitive)) << run.rawFont().familyName().toStdString();
        // Index 0 is a font's missing-glyph shape, so a run could name the right font and still
        // show empty boxes.
        for (quint32 glyph : run.glyphIndexes())
            EXPECT_NE(glyph, 0u) << "no missing-glyph boxes";
    }
}

// ---------------------------------------------------------------------------

TEST(PlatformFileDialogs, QueuedAnswersReplaceTheDialog)
{
    FileDialogRequest request{"Bitmap", "*.bmp", "/tmp", "old.bmp", false};
    QueueFileDialogAnswer("/tmp/tiles/new.bmp");
    // The two answers are used in the order queued. On the second the call returns false and
    // leaves FileName as the first one set it, so a caller can keep its request after a Cancel.
    QueueFileDialogAnswer("");
    EXPECT_TRUE(ShowFileDialog(request));
    EXPECT_EQ(request.FileName, "/tmp/tiles/new.bmp");
    EXPECT_FALSE(ShowFileDialog(request)) << "an empty answer is Cancel";
    EXPECT_EQ(request.FileName, "/tmp/tiles/new.bmp");
}

TEST(PlatformFileDialogs, TheRealDialogShowsFilterFolderAndName)
{
    EnsureMainWindow();
    // The process id in the name keeps two runs at the same time from using, and at the end
    // removing, each other's folder.
    std::filesystem::path folder = std::filesystem::temp_directory_path() / ("kaitel-dialog-" + std::to_string(QCoreApplication::applicationPid()));
    std::filesystem::create_directories(folder);
    // The file must be there before the dialog is accepted, because an open dialog does not accept
    // a name that does not exist. The unnamed stream is closed at the end of this statement, so
    // the contents are written out.
    std::ofstream(folder / "song.mid") << "MThd";
    FileDialogRequest request{"MIDI File", "*.mid;*.rmi", folder.string(), "song.mid", false};
    QStringList filters;
    QString directory;
    // Set up before ShowFileDialog, which blocks. The captured references stay valid because the
    // action runs inside that call, while this function is still active.
    WhenModalIsUp([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (!dialog)
            return;
        filters = dialog->nameFilters();
        directory = dialog->directory().absolutePath();
        // QFileDialog makes accept protected, so it is called by name through the meta-object
        // system. It stands for pressing Open with the name already filled in.
        QMetaObject::invokeMethod(dialog, "accept");
    }, 50);
    EXPECT_TRUE(ShowFileDialog(request));
    // The request separates patterns with semicolons, and Qt wants them in brackets after the
    // name, separated by spaces.
    EXPECT_EQ(filters, QStringList{"MIDI File (*.mid *.rmi)"});
    EXPECT_EQ(directory.toStdString(), folder.string());
    EXPECT_EQ(request.FileName, (folder / "song.mid").string());

    WhenModalIsUp([](QWidget* modal) {
        if (auto* dialog = qobject_cast<QFileDialog*>(modal))
            dialog->reject();
    }, 50);
    request.FileName = "";
    EXPECT_FALSE(ShowFileDialog(request));

    // Places join the side panel; the dialog still starts in its folder.
    const std::filesystem::path place = folder / "tiles";
    std::filesystem::create_directories(place);
    // The place is given with a slash at its end, and the side panel is expected to hold it
    // without one: the layer has to tidy it before making the address.
    request.Places = {place.string() + "/"};
    QList<QUrl> sidebar;
    WhenModalIsUp([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (!dialog)
            return;
        sidebar = dialog->sidebarUrls();
        directory = dialog->directory().absolutePath();
        dialog->reject();
    }, 50);
    EXPECT_FALSE(ShowFileDialog(request));
    EXPECT_TRUE(sidebar.contains(QUrl::fromLocalFile(QString::fromStdString(place.string()))));
    EXPECT_GE(sidebar.size(), 2) << "the usual places stay";
    EXPECT_EQ(directory.toStdString(), folder.string());
    // Only for that dialog: the toolkit keeps no trace of the place.
    request.Places.clear();
    // The list read from this third dialog replaces the one read before. Since Qt can remember
    // side panel entries between dialogs, the place has to be taken out again after use.
    WhenModalIsUp([&](QWidget* modal) {
        if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
            sidebar = dialog->sidebarUrls();
            dialog->reject();
        }
    }, 50);
    EXPECT_FALSE(ShowFileDialog(request));
    EXPECT_FALSE(sidebar.contains(QUrl::fromLocalFile(QString::fromStdString(place.string()))));
    std::filesystem::remove_all(folder);
}

TEST(PlatformHelp, TheViewerShowsTheDocumentOrNamesTheMissingFile)
{
    EnsureMainWindow();
    ShowWindowAndSettle();
    std::filesystem::path file = std::filesystem::temp_directory_path() / ("kaitel-help-" + std::to_string(QCoreApplication::applicationPid()) + ".html");
    std::ofstream(file) << "<html><body><h1>How to play</h1><p>Clear the tiles.</p></body></html>";
    ShowHelpDocument(file.string());
    EXPECT_NE(HelpViewerText().find("Clear the tiles."), std::string::npos);
    QWidget* viewer = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->windowTitle() == "Kaitel32 Help" && widget->isVisible())
            viewer = widget;
    ASSERT_NE(viewer, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(viewer, 30000));
    ProcessPendingEvents();
    Received.clear();
    // The viewer is the active window now, so Ctrl+N goes to it. It must send nothing, in contrast
    // to the modeless dialog above, which belongs to the main window.
    SendKey('N', true);
    ProcessPendingEvents();
    EXPECT_TRUE(TakeMessages(MessageKind::Command).empty()) << "the viewer is not the game's window";

    // Escape and Ctrl+W close the viewer; Escape does not minimise the game.
    for (bool control : {false, true}) {
        SCOPED_TRACE(control ? "Ctrl+W" : "Escape");
        // The key closes the viewer in each pass, so it is opened again here. The widget is looked
        // up again as well, because the one found earlier may be gone.
        ShowHelpDocument(file.string());
        ASSERT_FALSE(HelpViewerText().empty());
        QWidget* shown = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->windowTitle() == "Kaitel32 Help" && widget->isVisible())
                shown = widget;
        ASSERT_NE(shown, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowActive(shown, 30000));
        SendKey(control ? 'W' : KeyEscape, control);
        ProcessPendingEvents();
        // An empty text is how HelpViewerText tells that no viewer is open.
        EXPECT_EQ(HelpViewerText(), "");
        EXPECT_FALSE(IsMainWindowMinimized());
        EXPECT_TRUE(TakeMessages(MessageKind::Command).empty());
    }
    std::filesystem::remove(file);

    ShowHelpDocument("/nonexistent/folder/NoSuchHelp.hlp");
    // For a missing document the viewer still opens and holds the message, with the full path, so
    // the user can see which file was expected.
    std::string text = HelpViewerText();
    EXPECT_NE(text.find("cannot be found"), std::string::npos) << text;
    EXPECT_NE(text.find("/nonexistent/folder/NoSuchHelp.hlp"), std::string::npos) << text;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->windowTitle() == "Kaitel32 Help")
            widget->close();
    EXPECT_EQ(HelpViewerText(), "");
}

// ---------------------------------------------------------------------------

// A 4-bit DIB strip of two 16 x 16 images: image 0 is colour 1 (red),
// image 1 colour 2 (green).
std::vector<uint8_t> StripInfo()
{
    // 40 bytes of header followed by 16 colours of 4 bytes each. All bytes start as 0, so only the
    // fields that matter are set, and the colours after the first three stay black.
    std::vector<uint8_t> info(40 + 16 * 4, 0);
    // Writes four bytes at any offset in the machine's own byte order. A DIB wants the lowest byte
    // first, so this fits little-endian machines. The planes and the depth are 16-bit fields, of
    // which setting the low byte is enough.
    auto put32 = [&](size_t at, uint32_t value) { std::memcpy(&info[at], &value, 4); };
    put32(0, 40);
    put32(4, 32);
    put32(8, 16);
    info[12] = 1;
    info[14] = 4;
    put32(32, 16);
    const uint8_t table[3][4] = {{192, 192, 192, 0}, {0, 0, 255, 0}, {0, 255, 0, 0}};  // blue, green, red
    std::memcpy(&info[40], table, sizeof table);
    return info;
}

std::vector<uint8_t> StripPixels()
{
    std::vector<uint8_t> pixels;
    for (int row = 0; row < 16; ++row)
        for (int byte = 0; byte < 16; ++byte)  // 32 pixels, two a byte: rows are 16 bytes
            pixels.push_back(byte < 8 ? 0x11 : 0x22);
    return pixels;
}

TEST(PlatformBars, ToolbarButtonsCommandsTooltipsAndMoveCounter)
{
    EnsureMainWindow();
    SizeClient(516, 462);
    ShowWindowAndSettle();
    std::vector<uint8_t> info = StripInfo(), pixels = StripPixels();
    // An entry is a command and an image number; a command of 0 makes a separator. Four entries
    // therefore give two buttons, with a gap before each of them.
    const ToolbarButton buttons[] = {{0, 0}, {CmdAlpha, 0}, {0, 0}, {CmdBeta, 1}};
    CreateToolbar(ToolbarId, MoveCounterId, buttons, 4, info.data(), info.size(), pixels.data(), pixels.size());
    EXPECT_FALSE(IsToolbarVisible()) << "created hidden";
    ShowToolbar(true);
    ProcessPendingEvents();
    EXPECT_TRUE(IsToolbarVisible());
    EXPECT_GE(ToolbarHeight(), 24);
    EXPECT_LE(ToolbarHeight(), 32);
    EXPECT_GT(MenuLineHeight(), 10);

    QList<QToolButton*> found;
    for (QToolButton* button : Frame()->findChildren<QToolButton*>())
        if (!qobject_cast<QMenuBar*>(button->parentWidget()))  // not the menu's overflow button
            found.push_back(button);
    ASSERT_EQ(found.size(), 2);
    // The order in which findChildren returns widgets need not be their order on the bar, so the
    // two are sorted by position.
    QToolButton* first = found[0]->x() < found[1]->x() ? found[0] : found[1];
    QToolButton* second = first == found[0] ? found[1] : found[0];
    EXPECT_EQ(first->size(), QSize(20, 20));
    EXPECT_EQ(second->x() - first->x(), 20 + 8) << "a separator lies between";
    QImage image = second->icon().pixmap(16, 16).toImage();
    EXPECT_EQ(image.pixel(5, 5) & 0xFFFFFF, MakeColour(0, 255, 0)) << "image 1 of the strip";
    QWidget* toolbar = first->parentWidget();
    // The geometry is relative to the client, not the window: the toolbar lies at the client's top
    // edge, below the menu, over the full width of 516.
    EXPECT_EQ(toolbar->geometry(), QRect(0, 0, 516, ToolbarHeight()));

    Received.clear();
    QTest::mouseClick(second, Qt::LeftButton);
    ProcessPendingEvents();
    std::vector<WindowMessage> commands = TakeMessages(MessageKind::Command);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].Id, CmdBeta);

    EnableToolbarButton(CmdBeta, false);
    EXPECT_FALSE(IsToolbarButtonEnabled(CmdBeta));
    EXPECT_TRUE(IsToolbarButtonEnabled(CmdAlpha));
    EnableToolbarButton(CmdBeta, true);
    EXPECT_TRUE(IsToolbarButtonEnabled(CmdBeta));

    // The event is sent straight to the button, since hovering would depend on the tooltip delay.
    // The procedure is asked under the button's command id, answers with the string id 4, and the
    // text from the string table is shown, all before sendEvent returns.
    QHelpEvent tooltip(QEvent::ToolTip, QPoint(5, 5), first->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(first, &tooltip);
    std::vector<WindowMessage> notes = TakeMessages(MessageKind::Notify);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].Id, CmdAlpha);
    EXPECT_EQ(notes[0].Code, NotifyTooltip);
    EXPECT_EQ(QToolTip::text(), "Undo");
    QToolTip::hideText();

    // The first click lands on the bar to the right of the buttons, the second on a button. Both
    // must be reported, and under the toolbar's id, not the button's command.
    QTest::mouseClick(toolbar, Qt::RightButton, Qt::NoModifier, QPoint(300, 10));
    QTest::mouseClick(first, Qt::RightButton);
    notes = TakeMessages(MessageKind::Notify);
    ASSERT_EQ(notes.size(), 2u);
    for (const WindowMessage& note : notes) {
        EXPECT_EQ(note.Id, ToolbarId);
        EXPECT_EQ(note.Code, NotifyRightClick);
    }

    PlaceMoveCounter(142, 5, 120, 19);
    SetMoveCounterText("2(4) Clicks");
    EXPECT_EQ(MoveCounterText(), "2(4) Clicks");
    QLineEdit* counter = toolbar->findChild<QLineEdit*>();
    ASSERT_NE(counter, nullptr);
    // The place is given in the toolbar's coordinates and taken as it stands, with no margin
    // added.
    EXPECT_EQ(counter->geometry(), QRect(142, 5, 120, 19));
    EXPECT_TRUE(counter->isReadOnly());
    // A widget gets the focus only in an active window, and the message tested next is the one
    // sent when the counter receives it.
    ActivateMainWindow();
    Received.clear();
    QTest::mouseClick(counter, Qt::LeftButton);
    ProcessPendingEvents();
    commands = TakeMessages(MessageKind::Command);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].Id, MoveCounterId);
    // The code tells this apart from a menu command, which comes with the code 0. The program can
    // then hand the focus back, as GiveFocusToMainWindow does here.
    EXPECT_EQ(commands[0].Code, EditSetFocus);
    GiveFocusToMainWindow();
    ProcessPendingEvents();
    EXPECT_FALSE(counter->hasFocus());

    RepaintToolbar();
    ShowToolbar(false);
    EXPECT_FALSE(IsToolbarVisible());
}

TEST(PlatformBars, ScoreBarPartsTextsAndPlace)
{
    EnsureMainWindow();
    SizeClient(516, 462);
    ShowWindowAndSettle();
    CreateScoreBar(ScoreBarId);
    EXPECT_FALSE(IsScoreBarVisible());
    ShowScoreBar(true);
    EXPECT_TRUE(IsScoreBarVisible());
    EXPECT_GE(ScoreBarHeight(), 18);
    EXPECT_LE(ScoreBarHeight(), 26);
    // The numbers are the parts' right edges, not their widths: part 0 goes from 0 to 60 and part
    // 6 from 360 to 440.
    const int edges[7] = {60, 120, 180, 240, 300, 360, 440};
    SetScoreBarParts(edges, 7);
    SetScoreBarText(0, "12");
    SetScoreBarText(5, " ");
    SetScoreBarText(6, "1234");
    EXPECT_EQ(ScoreBarText(0), "12");
    EXPECT_EQ(ScoreBarText(5), " ");
    EXPECT_EQ(ScoreBarText(6), "1234");
    EXPECT_EQ(ScoreBarText(7), "");
    EXPECT_EQ(ScoreBarText(-1), "");
    // An index far outside the parts must be dropped. It must not make the bar store a hundred
    // thousand texts.
    SetScoreBarText(100000, "ignored");

    // The bar follows the client's bottom edge through a resize.
    SizeClient(400, 300);
    ProcessPendingEvents();
    QWidget* bar = nullptr;
    // The bar is a child of the client and not of the frame, so y = 300 less its height is
    // measured from the client's top. The test for the height and the full width of 400 picks it
    // out.
    for (QWidget* child : Frame()->findChildren<QWidget*>())
        if (child->y() > 0 && child->height() == ScoreBarHeight() && child->parentWidget() != Frame() &&
            child->width() == 400)
            bar = child;
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->geometry(), QRect(0, 300 - ScoreBarHeight(), 400, ScoreBarHeight()));

    Received.clear();
    QTest::mouseClick(bar, Qt::RightButton, Qt::NoModifier, QPoint(30, 5));
    std::vector<WindowMessage> notes = TakeMessages(MessageKind::Notify);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].Id, ScoreBarId);
    EXPECT_EQ(notes[0].Code, NotifyRightClick);

    // The screenshot holds the whole window: menu, client and bars.
    std::filesystem::path shot = std::filesystem::temp_directory_path() /
                                 ("kaitel-shot-" + std::to_string(QCoreApplication::applicationPid()) + ".png");
    // The picture is written to a file and read back, so the comparison covers the saving as well
    // as the size.
    ASSERT_TRUE(SaveWindowScreenshot(shot.string()));
    QImage image(QString::fromStdString(shot.string()));
    std::filesystem::remove(shot);
    EXPECT_EQ(image.size(), QSize(MainWindowSize().Width, MainWindowSize().Height));
    ShowScoreBar(false);
}

// The score bar's widget, found by where it lies.
QWidget* ScoreBarWidget()
{
    // Only a visible bar counts, so a bar that was replaced or hidden is not returned. The width
    // has to match the client, so pending layout must have been done before the call.
    for (QWidget* child : Frame()->findChildren<QWidget*>())
        if (child->isVisible() && child->y() > 0 && child->height() == ScoreBarHeight() &&
            child->parentWidget() != Frame() && child->width() == ClientSize().Width)
            return child;
    return nullptr;
}

// What the screen shows of a widget, not a fresh rendering of it.
QImage OnScreen(QWidget* widget)
{
    // The position is converted to the frame's coordinates, because the picture is of the whole
    // frame, menu included.
    const QPoint at = widget->mapTo(Frame(), QPoint(0, 0));
    return Frame()->screen()->grabWindow(Frame()->winId()).toImage().copy(QRect(at, widget->size()));
}

// Records the rectangle of each paint event that reaches one widget. It sits in front of the
// widget as an event filter and is made as a local variable: when it goes out of scope, Qt removes
// the filter, so each case counts only its own paints.
class PaintLog : public QObject {
public:
    explicit PaintLog(QWidget* widget) { widget->installEventFilter(this); }
    std::vector<QRect> Rects;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            Rects.push_back(static_cast<QPaintEvent*>(event)->rect());
        // False lets the event go on to the widget. Returning true would swallow the paint and
        // leave the old picture on the screen, which the comparison at the end would notice.
        return false;
    }
};

// A part whose text changes repaints alone; a text set again unchanged
// repaints nothing; and after a run of such changes, narrow parts and a new
// layout the bar shows exactly what a new bar given the same parts and texts
// shows.
TEST(PlatformBars, ScoreBarRepaintsOnlyThePartThatChanged)
{
    EnsureMainWindow();
    SizeClient(516, 462);
    ShowWindowAndSettle();
    CreateScoreBar(ScoreBarId);
    ShowScoreBar(true);
    const int edges[7] = {60, 120, 180, 240, 300, 360, 440};
    SetScoreBarParts(edges, 7);
    const char* const first[7] = {"12", "34", "56", " ", " ", "3", "1234"};
    for (int part = 0; part < 7; ++part)
        SetScoreBarText(part, first[part]);
    // The paints caused by the set-up are done before the first log is installed, otherwise the
    // case that expects none would see them.
    ProcessPendingEvents();
    QWidget* bar = ScoreBarWidget();
    ASSERT_NE(bar, nullptr);

    struct Case {
        const char* Name;
        int Part;
        const char* Text;
        bool Repaints;
    };
    // The cases build on one another: each starts from the texts the previous ones left. Part 5
    // goes from "3" to "17" to a blank, and the texts that remain are the ones given to the new
    // bar at the end.
    const Case cases[] = {
        {"the same group size again", 5, "3", false},
        {"a new group size", 5, "17", true},
        {"the same score again", 6, "1234", false},
        {"a new score", 6, "1523", true},
        {"a count too wide for its part", 0, "123456789012345678901234567890", true},
        {"a kind count falling", 1, "33", true},
        {"the group size cleared", 5, " ", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        PaintLog log(bar);
        SetScoreBarText(c.Part, c.Text);
        ProcessPendingEvents();
        EXPECT_EQ(ScoreBarText(c.Part), c.Text);
        if (!c.Repaints) {
            EXPECT_TRUE(log.Rects.empty());
            continue;
        }
        ASSERT_FALSE(log.Rects.empty());
        // Part 5 lies between the edges 300 and 360, so its rectangle is at x = 300 and 60 wide.
        // Part 0 has no edge before it and starts at 0.
        const QRect part(c.Part == 0 ? 0 : edges[c.Part - 1], 0, edges[c.Part] - (c.Part == 0 ? 0 : edges[c.Part - 1]),
                         bar->height());
        for (const QRect& rect : log.Rects)
            EXPECT_TRUE(part.contains(rect)) << rect.x() << "," << rect.y() << " " << rect.width() << "x"
                                             << rect.height();
    }
    // ScoreBarText returns the text as set, ScoreBarShownText what the part has room for. They
    // differ when even the smallest letters are too wide.
    EXPECT_NE(ScoreBarShownText(0), "123456789012345678901234567890") << "too wide even at the smallest size";
    SetScoreBarText(0, "12");
    EXPECT_EQ(ScoreBarShownText(0), "12") << "a text that fits again shows whole";
    SetScoreBarText(0, "1234567890123");
    EXPECT_EQ(ScoreBarShownText(0), "1234567890123") << "made smaller, it fits whole";
    // Only the first part becomes wider, from 60 to 200; the others move along. After this the old
    // edges are set again, so the bar has gone through a change of layout and back before it is
    // compared.
    const int wide[7] = {200, 220, 240, 260, 280, 300, 380};
    SetScoreBarParts(wide, 7);
    EXPECT_EQ(ScoreBarShownText(0), "1234567890123") << "a wider part shows it whole";
    SetScoreBarParts(edges, 7);
    ProcessPendingEvents();
    const QImage shown = OnScreen(bar);

    const char* const last[7] = {"1234567890123", "33", "56", " ", " ", " ", "1523"};
    CreateScoreBar(ScoreBarId);
    ShowScoreBar(true);
    SetScoreBarParts(edges, 7);
    for (int part = 0; part < 7; ++part)
        SetScoreBarText(part, last[part]);
    ProcessPendingEvents();
    QWidget* fresh = ScoreBarWidget();
    ASSERT_NE(fresh, nullptr);
    // The second CreateScoreBar must have made a new widget. Comparing the old bar with itself
    // would prove nothing about its history.
    ASSERT_NE(fresh, bar);
    EXPECT_TRUE(OnScreen(fresh) == shown);
    ShowScoreBar(false);
}

// The move counter set to the text it shows does nothing (every paint of
// the board sets it); a new text shows.
TEST(PlatformBars, MoveCounterSetToItsOwnTextRepaintsNothing)
{
    EnsureMainWindow();
    SizeClient(516, 462);
    ShowWindowAndSettle();
    CreateToolbar(ToolbarId, MoveCounterId, nullptr, 0, nullptr, 0, nullptr, 0);
    ShowToolbar(true);
    PlaceMoveCounter(142, 5, 120, 19);
    SetMoveCounterText("1(4) Click");
    ProcessPendingEvents();
    QLineEdit* counter = Frame()->findChild<QLineEdit*>();
    ASSERT_NE(counter, nullptr);
    struct Case {
        const char* Text;
        bool Repaints;
    };
    // The middle case changes the text and must repaint; the third sets that new text again. The
    // last row thus shows that the comparison is with the text now shown and not with the first
    // one.
    for (const Case& c : {Case{"1(4) Click", false}, Case{"2(4) Clicks", true}, Case{"2(4) Clicks", false}}) {
        SCOPED_TRACE(c.Text);
        PaintLog log(counter);
        SetMoveCounterText(c.Text);
        ProcessPendingEvents();
        EXPECT_EQ(MoveCounterText(), c.Text);
        EXPECT_EQ(counter->text().toStdString(), c.Text);
        EXPECT_EQ(log.Rects.empty(), !c.Repaints);
    }
    // A new toolbar's counter starts empty, whatever the old one showed.
    CreateToolbar(ToolbarId, MoveCounterId, nullptr, 0, nullptr, 0, nullptr, 0);
    ShowToolbar(true);
    SetMoveCounterText("2(4) Clicks");
    QLineEdit* renewed = Frame()->findChild<QLineEdit*>();
    ASSERT_NE(renewed, nullptr);
    EXPECT_EQ(renewed->text().toStdString(), "2(4) Clicks");
    ShowToolbar(false);
}

TEST(PlatformStretch, DibStretchesIntoSurfaceClipped)
{
    std::vector<uint8_t> info = StripInfo(), pixels = StripPixels();
    SurfaceId surface = CreateSurface(20, 10);
    // Source columns 8 to 23 (red then green) to an 8 x 4 rectangle partly
    // outside the surface on the right.
    ASSERT_TRUE(StretchDibToSurface(surface, 16, 2, 8, 4, 8, 0, 16, 16, info.data(), info.size(), pixels.data(),
                                    pixels.size()));
    // 16 source columns go into 8, so target x = 16 to 19 take source columns 8 to 15, which are
    // still the red image. The green half would start at x = 20, just outside the surface of width
    // 20.
    EXPECT_EQ(SurfacePixel(surface, 16, 2), MakeColour(255, 0, 0));
    EXPECT_EQ(SurfacePixel(surface, 19, 5), MakeColour(255, 0, 0));
    EXPECT_EQ(SurfacePixel(surface, 15, 2), 0u);
    EXPECT_EQ(SurfacePixel(surface, 16, 6), 0u);
    // Starting at source column 16 the whole strip part is the second image, so the 4 x 4 square
    // must be green throughout.
    ASSERT_TRUE(StretchDibToSurface(surface, 0, 0, 4, 4, 16, 0, 16, 16, info.data(), info.size(), pixels.data(),
                                    pixels.size()));
    EXPECT_EQ(SurfacePixel(surface, 3, 3), MakeColour(0, 255, 0));
    std::vector<uint8_t> broken(info);
    broken[14] = 7;  // no such depth
    EXPECT_FALSE(StretchDibToSurface(surface, 0, 0, 4, 4, 0, 0, 16, 16, broken.data(), broken.size(), pixels.data(),
                                     pixels.size()));
    // A width of 0 is refused with false, unlike CopySurfaceRect, which simply copies nothing for
    // it.
    EXPECT_FALSE(StretchDibToSurface(surface, 0, 0, 0, 4, 0, 0, 16, 16, info.data(), info.size(), pixels.data(),
                                     pixels.size()));
    EXPECT_FALSE(StretchDibToSurface(77, 0, 0, 4, 4, 0, 0, 16, 16, info.data(), info.size(), pixels.data(),
                                     pixels.size()));
    DeleteSurface(surface);
}

// ---------------------------------------------------------------------------

TEST(PlatformInstance, ASecondStartRestoresAndRaisesTheRunningWindow)
{
    EnsureMainWindow();
    ShowWindowAndSettle();
    MinimizeMainWindow();
    ProcessPendingEvents();
    ASSERT_TRUE(IsMainWindowMinimized());
    // The running instance is this very program, so the request has to be received while the
    // question is being asked or in the events that follow. The minimised window must come back
    // from it.
    EXPECT_TRUE(AskRunningInstanceToShow("Kaitel32"));
    ProcessPendingEvents();
    EXPECT_TRUE(IsMainWindowVisible());
    EXPECT_FALSE(IsMainWindowMinimized());

    // A name nobody holds is answered at once: no wait for an answer or for
    // a game that is starting, each of which turns the event loop. A timer
    // due at once fires in the first turn, so it must not have fired yet.
    bool turned = false;
    QTimer::singleShot(0, [&turned] { turned = true; });
    EXPECT_FALSE(AskRunningInstanceToShow("NoSuchWindowClass"));
    EXPECT_FALSE(turned) << "the answer waited";
    ProcessPendingEvents();
    EXPECT_TRUE(turned);
}

TEST(PlatformLoop, QuitEndsTheMessageLoopWithItsCode)
{
    QTimer::singleShot(10, [] { PostQuitRequest(3); });
    EXPECT_EQ(RunMessageLoop(), 3);
    // Posted with no loop running, so the request has to be kept until RunMessageLoop starts. It
    // must also replace the code 3 of the loop before.
    PostQuitRequest(5);
    EXPECT_EQ(RunMessageLoop(), 5) << "a quit posted before the loop ends it at once";
}

TEST(PlatformPaths, DataAndCurrentDirectories)
{
    std::string data = DataDirectory();
    ASSERT_FALSE(data.empty());
    // The two directions follow different rules: the data directory ends with a slash and a file
    // name can be appended directly, while the current directory needs one put in between.
    EXPECT_EQ(data.back(), '/');
    std::string current = CurrentDirectoryPath();
    EXPECT_EQ(current, std::filesystem::current_path().string());
    EXPECT_NE(current.back(), '/');
}

}  // namespace
