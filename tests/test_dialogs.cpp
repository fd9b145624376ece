// The dialog services of the Qt layer on their own, offscreen: dialogs built
// from templates in dialog units, the messages their procedures hear, Enter,
// Escape and the close box, lists with tab-stop columns, scroll bars that only
// ask, modal dialogs in their nested loop with the answer hook, and dialogs
// destroyed from inside their own procedure. The procedures here only record
// what they hear, plus what each test asks of them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QtTest/QTest>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <climits>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/test_hooks.h"
#include "platform/qt/platform_internal.h"
#include "tests/support/window_test_support.h"

namespace {

using PlatformInternal::DialogItemWidget;
using PlatformInternal::DialogWidget;

// Control ids of the test templates.
constexpr int OkId = 1;
// Escape and the close box reach the procedure as a Command with this id, exactly as a click on
// the Cancel button does. The tests below compare against it in all three cases.
constexpr int CancelId = 2;
constexpr int LabelId = 10;
constexpr int NameId = 20;
constexpr int ListId = 30;
// A second list box without ControlNotify, so that the same click can be shown to notify from one
// list and to stay quiet in the other.
constexpr int PlainListId = 31;
constexpr int OtherButtonId = 40;
constexpr int ComboId = 50;
constexpr int BarId = 60;
constexpr int GroupId = 70;
constexpr int HiddenId = 80;
constexpr int DisabledId = 90;

// The command behind Ctrl+N in TestAccelerators. It must differ from the control ids above, so
// that a command kept by the main window cannot be taken for one from a dialog's button.
constexpr int CmdAlpha = 1001;

// One control of nearly each kind, with position and size in dialog units: a quarter of the
// average character width across and an eighth of the font height down. With a 7-pixel average the
// OK button at x 133 starts at 133 * 7 / 4 = 232.75, rounded to pixel 233. Tests look controls up
// by id, so an id may appear once.
const ControlTemplate FormControls[] = {
    {ControlKind::GroupBox, GroupId, "Group", 2, 2, 196, 116, 0},
    {ControlKind::Static, LabelId, "Name", 7, 7, 40, 10, 0},
    {ControlKind::Edit, NameId, "start", 50, 6, 100, 12, ControlBorder | ControlAutoHorizontalScroll},
    {ControlKind::ListBox, ListId, "", 7, 22, 180, 40, ControlBorder | ControlVerticalScroll | ControlTabStops | ControlNotify},
    {ControlKind::ListBox, PlainListId, "", 7, 64, 60, 20, ControlBorder},
    {ControlKind::ComboBox, ComboId, "", 70, 64, 60, 60, 0},
    {ControlKind::HorizontalScrollBar, BarId, "", 7, 88, 120, 10, 0},
    {ControlKind::Edit, HiddenId, "hidden", 140, 88, 40, 12, ControlHidden | ControlReadOnly},
    {ControlKind::Button, DisabledId, "Off", 140, 64, 40, 14, ControlDisabled},
    {ControlKind::Button, OtherButtonId, "Other", 7, 102, 50, 14, 0},
    {ControlKind::Button, CancelId, "Cancel", 70, 102, 50, 14, 0},
    {ControlKind::DefaultButton, OkId, "OK", 133, 102, 50, 14, 0},
};

// Builds the common test dialog, 200 x 120 dialog units, with font and style left to the test. The
// result holds plain pointers to FormControls and to the font name given, so the name must outlive
// the dialog's creation; string literals do.
DialogTemplate FormTemplate(const char* font = "ＭＳ ゴシック", int points = 10, unsigned style = DialogCaption | DialogSystemMenu)
{
    return {900, "Kaitel32-Test", font, points, 200, 120, style, FormControls, sizeof FormControls / sizeof FormControls[0]};
}

// ---------------------------------------------------------------------------
// What the procedures heard, and what a test wants them to do.

struct Heard {
    // The dialog is kept beside its message because some tests have two dialogs open at once and
    // must tell their messages apart.
    DialogId Dialog;
    DialogMessage Message;
};
// The log of everything RecordingProcedure received, in order of arrival. It is shared by all
// dialogs of a test, and SetUp empties it before the next one.
std::vector<Heard> HeardMessages;
// What the current test wants done on a message; its return value becomes the procedure's. The
// tests' closures refer to their local variables, so it must be cleared before a dialog can send
// anything after the test body has ended.
std::function<int(DialogId, const DialogMessage&)> Reaction;

int RecordingProcedure(DialogId dialog, const DialogMessage& message)
{
    // Recorded before the reaction runs, because a reaction may cause further messages or destroy
    // the dialog. Recorded afterwards, the nested ones would come first, and the test that expects
    // nothing after the destroying message would read a wrong order.
    HeardMessages.push_back({dialog, message});
    return Reaction ? Reaction(dialog, message) : 0;
}

// Takes the messages of one kind out of the log and leaves the others in their order. With
// Command, Scroll, Command in the log, taking Command returns two and leaves the Scroll. A second
// call therefore sees just what arrived since. Dialog 0 stands for any dialog.
std::vector<DialogMessage> TakeHeard(DialogMessageKind kind, DialogId dialog = 0)
{
    std::vector<DialogMessage> taken;
    std::vector<Heard> kept;
    for (const Heard& heard : HeardMessages) {
        if (heard.Message.Kind == kind && (dialog == 0 || heard.Dialog == dialog))
            taken.push_back(heard.Message);
        else
            kept.push_back(heard);
    }
    // The log is replaced by what was not taken, so a message is handed out once and checks of
    // another kind can still follow.
    HeardMessages = kept;
    return taken;
}

// Writes each message as (id,code,position), and nothing for an empty list. Mostly it explains a
// failure, but the test of the held arrow compares the text itself, so the format matters.
std::string Describe(const std::vector<DialogMessage>& messages)
{
    std::string text;
    for (const DialogMessage& message : messages) {
        text += '(';
        text += std::to_string(message.Id);
        text += ',';
        text += std::to_string(message.Code);
        text += ',';
        text += std::to_string(message.Position);
        text += ')';
    }
    return text;
}

// The main window's procedure counts timer messages and keeps commands.
int TimersDuringModal = 0;
// Runs inside the main window's timer message. Like Reaction it may refer to a test's locals, and
// TearDown clears it for the same reason.
std::function<void()> OnTimer;
std::vector<int> MainCommands;

// Stands in for the game's main window procedure. The accelerator tests read MainCommands to see
// which commands got through to it, and the modal test uses its timer branch to end a dialog from
// within the nested loop.
int MainProcedure(const WindowMessage& message)
{
    if (message.Kind == MessageKind::Timer) {
        // Ticks outside a modal dialog are not counted. The count goes up before OnTimer is
        // called, so a callback that waits for 5 acts during the fifth tick itself.
        if (RunningModalDialog() != 0)
            ++TimersDuringModal;
        if (OnTimer)
            OnTimer();
    } else if (message.Kind == MessageKind::Command) {
        MainCommands.push_back(message.Id);
    }
    return 0;
}

// The single accelerator, pressed as Ctrl+N by the tests. SetAccelerators is told a count of 1,
// which must grow with this table.
const AcceleratorEntry TestAccelerators[] = {
    {'N', true, CmdAlpha},
};

// Creates the main window on the first test that runs and keeps it for the rest of the process.
// Tests share it, so whatever a test changes on it, such as the program icon, has to be put back
// by that test.
void EnsureMainWindow()
{
    static bool created = false;
    if (created)
        return;
    created = true;
    UseIsolatedInstanceName();
    CreateMainWindow("Kaitel32", "Kaitel32", MainProcedure, nullptr, 0);
    SetAccelerators(TestAccelerators, 1);
    // Away from the corner of the screen, so that a dialog wrongly left at (0, 0) cannot pass for
    // one placed on the main window's client corner.
    MoveMainWindow(40, 30);
    ShowMainWindow();
    ProcessPendingEvents();
}

// Every test starts from a quiet state and leaves no dialog behind.
class Dialogs : public ::testing::Test {
protected:
    // The shared main window must exist before a dialog is created, since dialogs are owned by it.
    // The log and the callbacks are globals and would otherwise carry over from the test before;
    // the fixture object itself, with Created, is new for each test.
    void SetUp() override
    {
        EnsureMainWindow();
        HeardMessages.clear();
        MainCommands.clear();
        Reaction = nullptr;
        OnTimer = nullptr;
    }

    // Runs after the test body, when the locals captured by the callbacks are gone. The callbacks
    // are therefore dropped first, and only then are the dialogs destroyed, which may still send
    // messages.
    void TearDown() override
    {
        Reaction = nullptr;
        OnTimer = nullptr;
        // The modal test starts the timer and does not stop it itself; a tick left running would
        // reach MainProcedure during later tests.
        StopTimer1();
        // Some tests have already destroyed their dialog by now. Destroying an id that no longer
        // exists does nothing, so the list needs no upkeep.
        for (DialogId dialog : Created)
            DestroyDialog(dialog);
        // A destroyed dialog's window goes away once the event loop turns, so the loop is run here
        // to keep it out of the next test.
        ProcessPendingEvents();
    }

    // Creates a dialog that records what it hears and notes it for TearDown. Init is delivered
    // inside the creation call, so a reaction to it runs before the id is stored here or known to
    // the test. Modal dialogs do not pass through here; they are destroyed when their run returns.
    DialogId Create(const DialogTemplate& dialog)
    {
        DialogId id = CreateModelessDialog(dialog, RecordingProcedure);
        Created.push_back(id);
        return id;
    }

    std::vector<DialogId> Created;
};

// Finds the main window by its object name among the top-level widgets. The name is needed because
// the dialogs are top-level windows too. Gives null when no such window exists.
QWidget* MainFrame()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == "Kaitel32")
            return widget;
    return nullptr;
}

// Offscreen, activation needs both the request and the application's word.
bool Activate(QWidget* window)
{
    window->activateWindow();
    QApplication::setActiveWindow(window);
    // Waits for the activation to take effect, for 30 seconds at most, and goes on as soon as it
    // has. The outcome is returned, so that the caller decides whether a failure ends the test.
    bool active = QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }, 30000);
    // Lets the Activate messages of both windows arrive before returning, so that callers can read
    // the log at once.
    ProcessPendingEvents();
    return active;
}

// Most tests of real keys and clicks begin with this. It leaves Show and Activate messages in the
// log, which is why callers clear HeardMessages before the action they want to observe.
void ShowAndActivate(DialogId dialog)
{
    ShowDialog(dialog, true);
    EXPECT_TRUE(Activate(DialogWidget(dialog)));
}

// The Qt widget behind a control, as the class asked for. The cast gives null both when the item
// does not exist and when it is of another class.
template <typename Widget>
Widget* Item(DialogId dialog, int id)
{
    return qobject_cast<Widget*>(DialogItemWidget(dialog, id));
}

// ---------------------------------------------------------------------------

TEST_F(Dialogs, ControlsArePlacedInDialogUnitsOfTheTemplateFont)
{
    // Pairs a template's font name with the installed family that must take its place.
    struct Case {
        const char* TemplateFont;
        int Points;
        const char* Family;
    };
    // The three IPA families have to be installed: QFontInfo reports the font really in use, so a
    // fallback font makes the family checks fail. The point sizes differ so that the same units
    // give different pixels in each round.
    const Case cases[] = {
        {"ＭＳ ゴシック", 10, "IPAGothic"},
        {"ＭＳ Ｐゴシック", 9, "IPAPGothic"},
        {"ＭＳ 明朝", 11, "IPAMincho"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Family);
        QFont font(c.Family);
        font.setPointSize(c.Points);
        const QFontMetrics metrics(font);
        const int charWidth = metrics.averageCharWidth(), charHeight = metrics.height();
        // The expected pixels, worked out apart from the code under test. Four units make one
        // average character, so 50 units at a width of 7 pixels give 87.5, which lround takes to
        // 88. Dividing by 4.0 and not by 4 is what keeps the half.
        auto x = [&](int units) { return int(std::lround(units * charWidth / 4.0)); };
        // The same down the screen: eight units make one font height, so 12 units at a height of
        // 14 pixels are exactly 21.
        auto y = [&](int units) { return int(std::lround(units * charHeight / 8.0)); };

        DialogId dialog = Create(FormTemplate(c.TemplateFont, c.Points));
        ASSERT_NE(dialog, 0);
        QWidget* window = DialogWidget(dialog);
        ASSERT_NE(window, nullptr);
        // The template's size is the area inside the frame, as QWidget::size leaves out the title
        // bar and borders.
        EXPECT_EQ(window->size(), QSize(x(200), y(120)));
        EXPECT_EQ(QFontInfo(window->font()).family(), c.Family);
        // Each id listed here must occur in FormControls, since control is used below without a
        // test for null.
        for (int id : {LabelId, NameId, ListId, OkId, BarId}) {
            const ControlTemplate* control = nullptr;
            for (const ControlTemplate& candidate : FormControls)
                if (candidate.Id == id)
                    control = &candidate;
            PlatformRect rect = DialogItemRect(dialog, id);
            EXPECT_EQ(rect.Left, x(control->X)) << "item " << id;
            EXPECT_EQ(rect.Top, y(control->Y)) << "item " << id;
            EXPECT_EQ(rect.Right - rect.Left, x(control->Width)) << "item " << id;
            EXPECT_EQ(rect.Bottom - rect.Top, y(control->Height)) << "item " << id;
            EXPECT_EQ(QFontInfo(DialogItemWidget(dialog, id)->font()).family(), c.Family) << "item " << id;
        }
    }
}

TEST_F(Dialogs, TemplateStylesGiveFramesCaptionsAndInitialControlStates)
{
    // A style and the frame parts it must give. The title bar depends on DialogCaption and the
    // close box on DialogSystemMenu; a style of 0 gives neither.
    struct Case {
        unsigned Style;
        bool TitleBar, CloseBox;
    };
    for (Case c : {Case{DialogCaption | DialogSystemMenu, true, true}, Case{DialogCaption, true, false},
                   Case{0, false, false}}) {
        SCOPED_TRACE(c.Style);
        DialogId dialog = Create(FormTemplate("ＭＳ ゴシック", 10, c.Style));
        QWidget* window = DialogWidget(dialog);
        Qt::WindowFlags flags = window->windowFlags();
        EXPECT_TRUE(window->isWindow());
        // A Qt widget can have a parent and still be a window of its own. Both checks together
        // show that the dialog belongs to the main window without being drawn inside it.
        EXPECT_EQ(window->parentWidget(), MainFrame()) << "owned by the main window";
        EXPECT_EQ(window->windowTitle(), "Kaitel32-Test");
        EXPECT_EQ(!(flags & Qt::FramelessWindowHint), c.TitleBar);
        EXPECT_EQ(bool(flags & Qt::WindowCloseButtonHint), c.CloseBox);
        EXPECT_NE(window->windowType(), Qt::Popup) << "a popup would grab the pointer";
        EXPECT_EQ(window->minimumSize(), window->maximumSize()) << "no sizing";
        EXPECT_FALSE(IsDialogVisible(dialog)) << "created hidden";
        EXPECT_FALSE(IsDialogItemVisible(dialog, HiddenId));
        // The item's own setting is asked for, not whether it can be seen. Qt's isVisible would be
        // false here, because the dialog around it is still hidden.
        EXPECT_TRUE(IsDialogItemVisible(dialog, NameId)) << "shown, though its dialog is not";
        EXPECT_FALSE(IsDialogItemEnabled(dialog, DisabledId));
        EXPECT_TRUE(IsDialogItemEnabled(dialog, OtherButtonId));
        EXPECT_EQ(DialogItemText(dialog, NameId), "start");
        EXPECT_EQ(DialogItemText(dialog, GroupId), "Group");
        EXPECT_TRUE(Item<QLineEdit>(dialog, HiddenId)->isReadOnly());
        // Visibility and enabling are reversed while the dialog is hidden, to show that the
        // settings are kept and take effect once it is shown.
        ShowDialogItem(dialog, HiddenId, true);
        ShowDialogItem(dialog, NameId, false);
        EnableDialogItem(dialog, DisabledId, true);
        EXPECT_TRUE(IsDialogItemVisible(dialog, HiddenId));
        EXPECT_FALSE(IsDialogItemVisible(dialog, NameId));
        EXPECT_TRUE(IsDialogItemEnabled(dialog, DisabledId));
        ShowDialog(dialog, true);
        // With the dialog on screen, Qt's own isVisible must agree with the settings made before.
        EXPECT_TRUE(DialogItemWidget(dialog, HiddenId)->isVisible());
        EXPECT_FALSE(DialogItemWidget(dialog, NameId)->isVisible()) << "hidden before, hidden when shown";
        ShowDialog(dialog, false);
    }
}

TEST_F(Dialogs, AOneLineTextTooWideForItsControlIsNotCut)
{
    // The name dialogs' prompt: laid out for a narrower font than ours.
    static const ControlTemplate prompt[] = {
        {ControlKind::Static, LabelId, "High Score!  Input Your Name", 7, 7, 104, 12, 0},
        {ControlKind::Static, OtherButtonId, "a short one", 7, 30, 104, 12, 0},
        {ControlKind::Static, GroupId, "two lines fit here, so this long text wraps inside its control", 7, 50, 104, 24, 0},
    };
    // The dialog is 167 units wide and the controls start at 7, so a control of 104 units has room
    // to grow to the right before it meets the edge.
    DialogId dialog = Create({152, "Kaitel32-Record", "ＭＳ Ｐゴシック", 10, 167, 80, DialogCaption, prompt, 3});
    const QFontMetrics metrics(DialogWidget(dialog)->font());
    const int dialogWidth = DialogWidget(dialog)->width();
    const int templateWidth = int(std::lround(104 * metrics.averageCharWidth() / 4.0));
    PlatformRect rect = DialogItemRect(dialog, LabelId);
    // Guards the test's premise: with a font in which the prompt fits its 104 units, the checks
    // that follow would pass without proving anything.
    ASSERT_GT(metrics.horizontalAdvance("High Score!  Input Your Name"), templateWidth) << "the case this is about";
    EXPECT_GE(rect.Right - rect.Left, metrics.horizontalAdvance("High Score!  Input Your Name"));
    EXPECT_LE(rect.Right, dialogWidth);
    // The control grows sideways and keeps its height of 12 units, which is a line and a half.
    EXPECT_EQ(rect.Bottom - rect.Top, int(std::lround(12 * metrics.height() / 8.0)));
    // Text that fits leaves the template's width alone. So does the long text in the control 24
    // units high, which has room to wrap.
    EXPECT_EQ(DialogItemRect(dialog, OtherButtonId).Right - DialogItemRect(dialog, OtherButtonId).Left, templateWidth);
    EXPECT_EQ(DialogItemRect(dialog, GroupId).Right - DialogItemRect(dialog, GroupId).Left, templateWidth);

    // Setting a text fits the control again. Two hundred letters would run far past the dialog, so
    // the width ends at its right edge.
    SetDialogItemText(dialog, LabelId, std::string(200, 'W'));
    EXPECT_EQ(DialogItemRect(dialog, LabelId).Right, dialogWidth) << "never past the dialog";
    // The width is worked out anew from the template and not from the last one, so a short text
    // brings back the 104 units.
    SetDialogItemText(dialog, LabelId, "short");
    EXPECT_EQ(DialogItemRect(dialog, LabelId).Right - DialogItemRect(dialog, LabelId).Left, templateWidth);
}

TEST_F(Dialogs, InitArrivesBeforeCreationReturnsAndBeforeShowing)
{
    bool builtAtInit = false, hiddenAtInit = false;
    DialogId seen = 0;
    // Everything the test wants to know about Init is noted while the message is being handled:
    // that the controls exist, that the dialog is hidden, and that a text set now is still there
    // afterwards.
    Reaction = [&](DialogId dialog, const DialogMessage& message) {
        if (message.Kind == DialogMessageKind::Init) {
            seen = dialog;
            builtAtInit = DialogItemText(dialog, LabelId) == "Name";
            hiddenAtInit = !IsDialogVisible(dialog);
            SetDialogItemText(dialog, NameId, "from init");
        }
        return 1;
    };
    DialogId dialog = Create(FormTemplate());
    // The id given to the procedure is the one Create returns later, so a procedure may work on
    // its dialog before its creator knows the id.
    EXPECT_EQ(seen, dialog);
    EXPECT_TRUE(builtAtInit);
    EXPECT_TRUE(hiddenAtInit);
    EXPECT_EQ(TakeHeard(DialogMessageKind::Init).size(), 1u);
    EXPECT_EQ(DialogItemText(dialog, NameId), "from init");

    ShowDialog(dialog, true);
    EXPECT_TRUE(IsDialogVisible(dialog));
    std::vector<DialogMessage> shows = TakeHeard(DialogMessageKind::Show);
    ASSERT_EQ(shows.size(), 1u);
    // Show carries 1 when the dialog appears and 0 when it is hidden.
    EXPECT_EQ(shows[0].Code, 1);
    ShowDialog(dialog, false);
    EXPECT_FALSE(IsDialogVisible(dialog));
    shows = TakeHeard(DialogMessageKind::Show);
    ASSERT_EQ(shows.size(), 1u);
    EXPECT_EQ(shows[0].Code, 0);

    // The modal kind: Init first, while it is not shown yet.
    seen = 0;
    Reaction = [&](DialogId dialog, const DialogMessage& message) {
        if (message.Kind == DialogMessageKind::Init) {
            seen = dialog;
            // The dialog must already count as the running modal one during Init, so that code
            // called from there can find it.
            hiddenAtInit = !IsDialogVisible(dialog) && RunningModalDialog() == dialog;
        }
        // Ends the run with 7, a value that no control has as its id. The result can therefore
        // come from EndModalDialog alone and not from the button pressed.
        if (message.Kind == DialogMessageKind::Command && message.Id == OkId)
            EndModalDialog(dialog, 7);
        return 1;
    };
    // Without this the first entry of the log would be left over from the modeless dialog, and the
    // check at the end would look at the wrong one.
    HeardMessages.clear();
    // The answer has to be queued beforehand, because RunModalDialog does not return until the
    // dialog has ended.
    QueueModalDialogAnswer({}, OkId);
    EXPECT_EQ(RunModalDialog(FormTemplate(), RecordingProcedure), 7);
    EXPECT_NE(seen, 0);
    EXPECT_TRUE(hiddenAtInit);
    ASSERT_FALSE(HeardMessages.empty());
    EXPECT_EQ(HeardMessages.front().Message.Kind, DialogMessageKind::Init);
}

TEST_F(Dialogs, ButtonsEnterEscapeAndTheCloseBoxSendCommands)
{
    DialogId dialog = Create(FormTemplate());
    ShowAndActivate(dialog);
    // Drops Init, Show and Activate, leaving the log empty for the clicks.
    HeardMessages.clear();

    // A real click on each push button.
    for (int id : {OtherButtonId, CancelId, OkId}) {
        SCOPED_TRACE(id);
        QWidget* button = DialogItemWidget(dialog, id);
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
        std::vector<DialogMessage> commands = TakeHeard(DialogMessageKind::Command);
        // Exactly one command for a press and release together; a button that reported both would
        // give two.
        ASSERT_EQ(commands.size(), 1u);
        EXPECT_EQ(commands[0].Id, id);
        EXPECT_EQ(commands[0].Code, 0);
    }
    // A disabled button sends nothing.
    QWidget* off = DialogItemWidget(dialog, DisabledId);
    QTest::mouseClick(off, Qt::LeftButton, Qt::NoModifier, off->rect().center());
    EXPECT_TRUE(TakeHeard(DialogMessageKind::Command).empty());

    // One key press: the control that has the focus, the key, and the id the procedure must
    // receive.
    struct Case {
        const char* Name;
        int Focus;
        Qt::Key Key;
        int Command;
    };
    // Enter stands for the default button unless a push button has the focus, in which case that
    // button is pressed. Escape stands for Cancel wherever the focus is. The list and the combo
    // box have uses of their own for these keys, hence their rows here.
    const Case cases[] = {
        {"Enter in the edit field", NameId, Qt::Key_Return, OkId},
        {"keypad Enter in the list", ListId, Qt::Key_Enter, OkId},
        {"Enter in the combo box", ComboId, Qt::Key_Return, OkId},
        {"Enter on a focused push button presses that one", OtherButtonId, Qt::Key_Return, OtherButtonId},
        {"Escape in the edit field", NameId, Qt::Key_Escape, CancelId},
        {"Escape in the list", ListId, Qt::Key_Escape, CancelId},
        {"Escape in the combo box", ComboId, Qt::Key_Escape, CancelId},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        FocusDialogItem(dialog, c.Focus);
        // The key goes to whatever widget really holds the focus, as it would for a player; a
        // control made of several widgets need not hold it in its outermost one.
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        // Stops if the focus is in another window, where the key would test something else.
        ASSERT_EQ(focused->window(), DialogWidget(dialog));
        QTest::keyClick(focused, c.Key);
        std::vector<DialogMessage> commands = TakeHeard(DialogMessageKind::Command);
        ASSERT_EQ(commands.size(), 1u) << Describe(commands);
        EXPECT_EQ(commands[0].Id, c.Command);
        EXPECT_EQ(commands[0].Code, 0);
        EXPECT_TRUE(IsDialogVisible(dialog)) << "only the procedure closes the dialog";
    }

    // close() takes the same way as a click on the close box. The request turns into a Cancel
    // command, and since no reaction is set here the dialog has to stay open.
    DialogWidget(dialog)->close();
    std::vector<DialogMessage> commands = TakeHeard(DialogMessageKind::Command);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].Id, CancelId);
    EXPECT_TRUE(IsDialogVisible(dialog)) << "the close box only asks";
}

TEST_F(Dialogs, AcceleratorsAndTypingWorkInAModelessDialog)
{
    DialogId dialog = Create(FormTemplate());
    ShowAndActivate(dialog);
    FocusDialogItem(dialog, NameId);
    // Removes the template's text, start, so that the field afterwards holds just what was typed.
    SetDialogItemText(dialog, NameId, "");
    QLineEdit* edit = Item<QLineEdit>(dialog, NameId);
    ASSERT_EQ(QApplication::focusWidget(), edit);

    QTest::keyClicks(edit, "tarou");
    EXPECT_EQ(DialogItemText(dialog, NameId), "tarou") << "plain keys are typed";
    EXPECT_TRUE(MainCommands.empty());

    QTest::keyClick(edit, Qt::Key_N, Qt::ControlModifier);
    // Gives the command time to arrive at the main window's procedure before MainCommands is read.
    ProcessPendingEvents();
    ASSERT_EQ(MainCommands.size(), 1u) << "the main window's accelerator works from the dialog";
    EXPECT_EQ(MainCommands[0], CmdAlpha);
    // The accelerator uses the key up: no letter may land in the field as well.
    EXPECT_EQ(DialogItemText(dialog, NameId), "tarou");

    // Keys are not led through dialog navigation: Tab stays in the field.
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), edit);
}

TEST_F(Dialogs, ListRowsChangeOnlyAsTheGameSaysAndQuietly)
{
    DialogId dialog = Create(FormTemplate());
    HeardMessages.clear();
    // Appending returns the index of the new row. Traced through: b, d; then a, b, d; then a, b,
    // c, d; then e and f at the end. That makes six rows, so the last append returns 6.
    EXPECT_EQ(AppendListRow(dialog, ListId, "b"), 0);
    EXPECT_EQ(AppendListRow(dialog, ListId, "d"), 1);
    InsertListRow(dialog, ListId, 0, "a");
    InsertListRow(dialog, ListId, 2, "c");
    InsertListRow(dialog, ListId, 99, "e");  // past the end: appended
    InsertListRow(dialog, ListId, -1, "f");  // -1: appended
    EXPECT_EQ(AppendListRow(dialog, ListId, "日本語\t列"), 6);
    // Reads all rows back one by one, so a whole list can be compared in a single check.
    auto rows = [&](int id) {
        std::vector<std::string> texts;
        for (int i = 0; i < ListRowCount(dialog, id); ++i)
            texts.push_back(ListRow(dialog, id, i));
        return texts;
    };
    EXPECT_EQ(rows(ListId), (std::vector<std::string>{"a", "b", "c", "d", "e", "f", "日本語\t列"}));
    // An index past the end or below zero gives an empty text and no failure.
    EXPECT_EQ(ListRow(dialog, ListId, 7), "");
    EXPECT_EQ(ListRow(dialog, ListId, -1), "");

    EXPECT_EQ(SelectedListRow(dialog, ListId), -1) << "nothing selected at first";
    SelectListRow(dialog, ListId, 3);
    EXPECT_EQ(SelectedListRow(dialog, ListId), 3);
    // Row 3, d, is selected. Taking away row 0 moves it up to index 2, and the selection has to go
    // with it. The two deletions after that name rows that do not exist and change nothing.
    DeleteListRow(dialog, ListId, 0);
    DeleteListRow(dialog, ListId, 42);
    DeleteListRow(dialog, ListId, -3);
    EXPECT_EQ(rows(ListId), (std::vector<std::string>{"b", "c", "d", "e", "f", "日本語\t列"}));
    EXPECT_EQ(SelectedListRow(dialog, ListId), 2) << "the selection stays on its row";
    SelectListRow(dialog, ListId, -1);
    EXPECT_EQ(SelectedListRow(dialog, ListId), -1);
    SelectListRow(dialog, ListId, 1);
    SelectListRow(dialog, ListId, 6);  // no such row: nothing selected
    EXPECT_EQ(SelectedListRow(dialog, ListId), -1);
    ClearListRows(dialog, ListId);
    EXPECT_EQ(ListRowCount(dialog, ListId), 0);
    // Nothing has been taken from the log since the start of the test, so this covers each
    // insertion, deletion and selection above.
    EXPECT_TRUE(TakeHeard(DialogMessageKind::Command).empty()) << "the game's own changes notify nothing";

    // The combo box's list: rows come and go, and only a selection touches
    // its field.
    SetDialogItemText(dialog, ComboId, "typed");
    // Adding rows to a combo box leaves its field alone, so a typed text survives while the list
    // is filled.
    EXPECT_EQ(AppendListRow(dialog, ComboId, "10"), 0);
    InsertListRow(dialog, ComboId, 0, "20");
    EXPECT_EQ(DialogItemText(dialog, ComboId), "typed");
    SelectListRow(dialog, ComboId, 1);
    EXPECT_EQ(DialogItemText(dialog, ComboId), "10");
    EXPECT_EQ(SelectedListRow(dialog, ComboId), 1);
    // The rows are 20, 10 with 10 selected. Inserting 30 in front gives 30, 20, 10 and moves the
    // selected row to index 2, which is the one deleted next. The field still reads 10, although
    // no row does any more.
    InsertListRow(dialog, ComboId, 0, "30");
    DeleteListRow(dialog, ComboId, 2);
    EXPECT_EQ(DialogItemText(dialog, ComboId), "10") << "deleting the selected row keeps the field";
    EXPECT_EQ(ListRow(dialog, ComboId, 0), "30");
    EXPECT_EQ(ListRowCount(dialog, ComboId), 2);
    EXPECT_TRUE(TakeHeard(DialogMessageKind::Command).empty());
}

TEST_F(Dialogs, ThePlayersListAndComboChoicesNotify)
{
    DialogId dialog = Create(FormTemplate());
    // The same rows go to the list that notifies, to the plain one and to the combo box, so that
    // any difference in what is heard comes from the control.
    for (const char* row : {"one", "two", "three"}) {
        AppendListRow(dialog, ListId, row);
        AppendListRow(dialog, PlainListId, row);
        AppendListRow(dialog, ComboId, row);
    }
    ShowAndActivate(dialog);
    HeardMessages.clear();
    auto* list = Item<QListWidget>(dialog, ListId);
    // visualItemRect gives coordinates within the viewport, which is why the clicks below are sent
    // to the viewport and not to the list.
    QPoint second = list->visualItemRect(list->item(1)).center();

    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, second);
    EXPECT_EQ(SelectedListRow(dialog, ListId), 1);
    std::vector<DialogMessage> commands = TakeHeard(DialogMessageKind::Command);
    ASSERT_EQ(commands.size(), 1u) << Describe(commands);
    EXPECT_EQ(commands[0].Id, ListId);
    EXPECT_EQ(commands[0].Code, ListSelectionChanged);

    // A double click also contains ordinary presses, which may send commands of their own, so the
    // test asks only that the double click is heard last.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, second);
    commands = TakeHeard(DialogMessageKind::Command);
    ASSERT_FALSE(commands.empty());
    EXPECT_EQ(commands.back().Code, ListDoubleClicked) << Describe(commands);
    EXPECT_EQ(commands.back().Id, ListId);

    // The keyboard moves the selection from row 1 to row 2 and notifies just as the mouse does.
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(SelectedListRow(dialog, ListId), 2);
    commands = TakeHeard(DialogMessageKind::Command);
    ASSERT_EQ(commands.size(), 1u) << Describe(commands);
    EXPECT_EQ(commands[0].Code, ListSelectionChanged);

    // A list without the notify style keeps quiet.
    auto* plain = Item<QListWidget>(dialog, PlainListId);
    QTest::mouseClick(plain->viewport(), Qt::LeftButton, Qt::NoModifier, plain->visualItemRect(plain->item(0)).center());
    EXPECT_EQ(SelectedListRow(dialog, PlainListId), 0);
    EXPECT_TRUE(TakeHeard(DialogMessageKind::Command).empty());

    // The combo box: typing is an edit change, choosing a row a selection.
    auto* combo = Item<QComboBox>(dialog, ComboId);
    FocusDialogItem(dialog, ComboId);
    QTest::keyClicks(combo->lineEdit(), "12");
    commands = TakeHeard(DialogMessageKind::Command);
    // Two letters typed are two changes, one for each key.
    ASSERT_EQ(commands.size(), 2u) << Describe(commands);
    EXPECT_EQ(commands[0].Code, ComboEditChanged);
    EXPECT_EQ(DialogItemText(dialog, ComboId), "12");
    QTest::keyClick(combo->lineEdit(), Qt::Key_Down);
    commands = TakeHeard(DialogMessageKind::Command);
    // Choosing a row also rewrites the field, but that must not be reported as an edit change on
    // top: one command in all.
    ASSERT_EQ(commands.size(), 1u) << Describe(commands);
    EXPECT_EQ(commands[0].Id, ComboId);
    EXPECT_EQ(commands[0].Code, ComboSelectionChanged);
    EXPECT_EQ(ListRowCount(dialog, ComboId), 3) << "Enter and typing never add rows";
}

// A list box's tab stops: every 8 average letters of its font, the average
// taken over the 52 letters and rounded as the original platform does.
int TabStopWidth(const QFontMetrics& metrics)
{
    const int letters = metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // The width of 52 letters divided by 26 is twice the average; adding 1 and halving rounds it
    // to the nearest pixel, with halves going up. For 364 pixels: 14, then 15 / 2 = 7, a tab of
    // 56. For 390 pixels, an average of 7.5: 15, then 16 / 2 = 8, a tab of 64.
    return 8 * ((letters / 26 + 1) / 2);
}

// Record rows as the record tables make them: "%-14s\t%-20s\t%.0f".
std::string RecordRow(const char* name, const char* date, double value)
{
    char row[128];
    // The padding counts bytes and not characters. The four Japanese letters of a name take 12
    // bytes in UTF-8 and get two spaces, while Al gets twelve. The columns can still line up
    // because the tab after the padding moves on to the next stop.
    std::snprintf(row, sizeof row, "%-14s\t%-20s\t%.0f", name, date, value);
    return row;
}

TEST_F(Dialogs, TabSeparatedColumnsStartOnTheDefaultTabStops)
{
    // One fixed-pitch and one proportional font. In the second, padded names of equal length have
    // different widths, so lining up depends on the tab stops.
    for (const char* font : {"ＭＳ ゴシック", "ＭＳ Ｐゴシック"}) {
        SCOPED_TRACE(font);
        DialogId dialog = Create(FormTemplate(font, 10));
        const QFontMetrics metrics(DialogWidget(dialog)->font());
        const int tab = TabStopWidth(metrics);
        // Names of different lengths, ASCII and Japanese, padded as the rows
        // are: every column starts at the same place in every row.
        const std::vector<std::string> rows = {
            RecordRow("Al", "(96/03/20 00:00:00)", 1200),
            RecordRow("Bartholomew", "(96/03/20 00:00:00)", 35),
            RecordRow("山田太郎", "(00/01/02 03:04:05)", 987654),
        };
        for (const std::string& row : rows)
            AppendListRow(dialog, ListId, row);
        // The pixel at which each column of a row starts. The first is the list's inner margin,
        // which is subtracted below because tab stops are counted from the start of the text.
        std::vector<int> first = PlatformInternal::ListRowColumnStarts(dialog, ListId, 0);
        ASSERT_EQ(first.size(), 3u);
        // Stops are worked out for each row by itself, as the next test shows with rows that
        // differ. Here the rows agree because their padded texts end before the same stop.
        for (int row = 1; row < int(rows.size()); ++row)
            EXPECT_EQ(PlatformInternal::ListRowColumnStarts(dialog, ListId, row), first) << "row " << row;
        // Each column starts on the first tab stop past the widest text of
        // the column before it.
        const int margin = first[0];
        for (int column = 1; column < 3; ++column) {
            SCOPED_TRACE(column);
            int end = 0;
            for (const std::string& row : rows) {
                QString before = QString::fromUtf8(row).split('\t')[column - 1];
                // The right end of the widest text in the column before, measured from the margin.
                // The trailing spaces of the padding count, since they are part of the text.
                end = std::max(end, first[column - 1] - margin + metrics.horizontalAdvance(before));
            }
            // These three checks leave one possible place. With a tab of 56 and text ending at 100
            // the column must start at 112: a multiple of 56, past 100, and with the stop before
            // it, 56, not past 100. Text ending exactly at 112 moves it on to 168.
            EXPECT_EQ((first[column] - margin) % tab, 0) << "on a tab stop";
            EXPECT_GT(first[column] - margin, end);
            EXPECT_LE(first[column] - margin - tab, end) << "the first stop past it";
        }
        EXPECT_EQ(PlatformInternal::ListRowColumnStarts(dialog, PlainListId, 0), std::vector<int>{})
            << "no such row";
    }
}

// The x of the leftmost dark pixel in a band of an image from x on, -1 if none.
int FirstInk(const QImage& image, QRect band, int from = 0)
{
    // The row's rectangle may reach beyond the picture, and reading pixels there is not allowed,
    // so it is cut to the image first.
    band &= image.rect();
    // Goes column by column from the left, so the first dark pixel found is the leftmost, whatever
    // its height. Callers pass from to skip ink that belongs to an earlier column.
    for (int x = std::max(band.left(), from); x <= band.right(); ++x)
        for (int y = band.top(); y <= band.bottom(); ++y)
            if (qGray(image.pixel(x, y)) < 128)
                return x;
    return -1;
}

TEST_F(Dialogs, TabStopColumnsAreDrawnWhereTheyStart)
{
    DialogId dialog = Create(FormTemplate("ＭＳ Ｐゴシック", 10));
    const QFontMetrics metrics(DialogWidget(dialog)->font());
    const int tab = TabStopWidth(metrics);
    const int wide = metrics.horizontalAdvance("WWWWWWWW");
    // The wide text has to be wider than one tab, or its row would continue at the first stop like
    // the blank ones and show nothing new.
    ASSERT_GT(wide, tab);
    // Blank first columns draw nothing, so the first ink is the second column.
    for (const char* row : {"\tW", "       \tW", "WWWWWWWW\tW", "\t\tW"})
        AppendListRow(dialog, ListId, row);
    ShowDialog(dialog, true);
    auto* list = Item<QListWidget>(dialog, ListId);
    QImage image = list->viewport()->grab().toImage();
    // The leftmost ink of a row, searched for within that row's band of the picture.
    auto ink = [&](int row, int from = 0) { return FirstInk(image, list->visualItemRect(list->item(row)), from); };

    const int stop = ink(0);
    // The ink starts at the tab stop plus the margin and the letter's own side bearing, so its
    // exact place is not known here. Half a tab either way is enough to tell the first stop from
    // its neighbours.
    ASSERT_GT(stop, tab / 2);
    ASSERT_LT(stop, tab + tab / 2);
    EXPECT_EQ(ink(1), stop) << "a short blank column ends before the first stop";
    // Both rows draw the same letter, so margin and bearing cancel out and the difference is
    // exactly one tab.
    EXPECT_EQ(ink(3), stop + tab) << "an empty column still moves on to the next stop";
    // Past the wide column's own ink, its second column.
    int offset = ink(2, ink(2) + wide) - stop;
    // The second W is the same letter as in row 0, so the distance between the two is a whole
    // number of tabs.
    EXPECT_EQ(offset % tab, 0);
    // With a tab of 56 and a first column 72 wide, the next stop is at 112. That is one tab beyond
    // the stop at 56 used by row 0, and 72 / 56 is 1 as well.
    EXPECT_EQ(offset / tab, wide / tab) << "the first stop past the wide column";
}

int DarkPixels(const QImage& image)
{
    // Adds up the comparisons, each 0 or 1. The limit is lighter than the one in FirstInk, so that
    // softened edges of thin strokes and arrows count too.
    int dark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            dark += qGray(image.pixel(x, y)) < 160;
    return dark;
}

TEST_F(Dialogs, ScrollBarsAskAndMoveOnlyWhenTheGameSetsThem)
{
    DialogId dialog = Create(FormTemplate());
    // The range starts at 5 and not at 0, so a bar that mixes up its lowest position with zero is
    // noticed. Position 40 has room on both sides for each request.
    SetScrollRange(dialog, BarId, 5, 150);
    SetScrollPosition(dialog, BarId, 40);
    ShowAndActivate(dialog);
    HeardMessages.clear();
    auto* bar = Item<QScrollBar>(dialog, BarId);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(ScrollPosition(dialog, BarId), 40);

    struct Case {
        const char* Name;
        QStyle::SubControl Part;
        int Request;
    };
    const Case cases[] = {
        {"left arrow", QStyle::SC_ScrollBarSubLine, ScrollLineLeft},
        {"right arrow", QStyle::SC_ScrollBarAddLine, ScrollLineRight},
        {"left of the thumb", QStyle::SC_ScrollBarSubPage, ScrollPageLeft},
        {"right of the thumb", QStyle::SC_ScrollBarAddPage, ScrollPageRight},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each part is clicked where the style draws it, since the layout of a scroll bar differs
        // between styles.
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, ScrollBarPart(bar, c.Part));
        std::vector<DialogMessage> scrolls = TakeHeard(DialogMessageKind::Scroll);
        // A press and release give the request and then the end of scrolling. The reaction is
        // empty in this test, so nobody sets a new position and the bar must stay at 40.
        ASSERT_EQ(scrolls.size(), 2u) << Describe(scrolls);
        EXPECT_EQ(scrolls[0].Id, BarId);
        EXPECT_EQ(scrolls[0].Code, c.Request);
        EXPECT_EQ(scrolls[1].Code, ScrollEnd);
        EXPECT_EQ(ScrollPosition(dialog, BarId), 40) << "the bar waits for the game";
    }

    // Dragging the thumb tracks without moving; the release tells where.
    // The thumb is drawn under the pointer meanwhile, and where the game has
    // it afterwards.
    const QImage before = bar->grab().toImage();
    EXPECT_GT(DarkPixels(before), 20) << "the arrows and the thumb are drawn";
    QPoint thumb = ScrollBarPart(bar, QStyle::SC_ScrollBarSlider);
    // The drag is done in separate steps, so that the state in the middle of it can be looked at:
    // the position asked for stays 40 while the picture changes.
    QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, thumb);
    QTest::mouseMove(bar, thumb + QPoint(30, 0));
    QTest::mouseMove(bar, thumb + QPoint(60, 0));
    EXPECT_EQ(ScrollPosition(dialog, BarId), 40);
    EXPECT_NE(bar->grab().toImage(), before) << "the dragged thumb follows the pointer";
    QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, thumb + QPoint(60, 0));
    EXPECT_EQ(bar->grab().toImage(), before) << "released, it is back where the game has it";
    std::vector<DialogMessage> scrolls = TakeHeard(DialogMessageKind::Scroll);
    // Two movements give at least two tracking messages; the release adds the final position and
    // the end of scrolling, which makes four.
    ASSERT_GE(scrolls.size(), 4u) << Describe(scrolls);
    // The messages are counted from the back, because the number of tracking messages may vary.
    // With four, last is 3: entry 0 is checked in the loop, entry 1 is the last tracking, entry 2
    // the released position and entry 3 the end.
    size_t last = scrolls.size() - 1;
    for (size_t i = 0; i + 2 < last; ++i)
        EXPECT_EQ(scrolls[i].Code, ScrollThumbTrack) << i;
    EXPECT_GT(scrolls[0].Position, 40);
    EXPECT_GT(scrolls[last - 2].Position, scrolls[0].Position) << "tracking follows the pointer";
    EXPECT_EQ(scrolls[last - 1].Code, ScrollThumbPosition);
    // The release reports the place where the tracking stopped and not a fresh one, so the player
    // gets the value last seen.
    EXPECT_EQ(scrolls[last - 1].Position, scrolls[last - 2].Position);
    EXPECT_LE(scrolls[last - 1].Position, 150);
    EXPECT_EQ(scrolls[last].Code, ScrollEnd);
    EXPECT_EQ(ScrollPosition(dialog, BarId), 40);

    // Keys map to the same requests whatever way the style turns them.
    FocusDialogItem(dialog, BarId);
    struct KeyCase {
        Qt::Key Key;
        int Request;
    };
    // A table of its own because the keys go to the focused bar and not to a part of it. Home and
    // End have requests that no click produces.
    for (KeyCase c : {KeyCase{Qt::Key_Left, ScrollLineLeft}, KeyCase{Qt::Key_Right, ScrollLineRight},
                      KeyCase{Qt::Key_PageUp, ScrollPageLeft}, KeyCase{Qt::Key_PageDown, ScrollPageRight},
                      KeyCase{Qt::Key_Home, ScrollLeftEnd}, KeyCase{Qt::Key_End, ScrollRightEnd}}) {
        SCOPED_TRACE(c.Key);
        QTest::keyClick(bar, c.Key);
        scrolls = TakeHeard(DialogMessageKind::Scroll);
        ASSERT_EQ(scrolls.size(), 2u) << Describe(scrolls);
        EXPECT_EQ(scrolls[0].Code, c.Request);
        EXPECT_EQ(scrolls[1].Code, ScrollEnd);
    }
    // One notch of the wheel towards the player, as an angle of -120, built by hand and sent
    // directly, so it has been handled when sendEvent returns.
    QWheelEvent wheel(QPointF(5, 5), bar->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(bar, &wheel);
    EXPECT_EQ(ScrollPosition(dialog, BarId), 40) << "the wheel does not move it either";

    // Only the game moves it, within its range, and quietly.
    SetScrollPosition(dialog, BarId, 41);
    EXPECT_EQ(ScrollPosition(dialog, BarId), 41);
    EXPECT_NE(bar->grab().toImage(), before);
    // The range is 5 to 150: 151 is held at 150, and -4 at 5.
    SetScrollPosition(dialog, BarId, 151);
    EXPECT_EQ(ScrollPosition(dialog, BarId), 150);
    SetScrollPosition(dialog, BarId, -4);
    EXPECT_EQ(ScrollPosition(dialog, BarId), 5);
    // The position was 5, which lies below the new range of 10 to 20, so it moves up to 10.
    SetScrollRange(dialog, BarId, 10, 20);
    EXPECT_EQ(ScrollPosition(dialog, BarId), 10) << "a new range holds the position";
    // The log was last emptied in the loop over the keys, so this covers the wheel as well as the
    // positions and ranges set by the program.
    EXPECT_TRUE(TakeHeard(DialogMessageKind::Scroll).empty());
}

// Lets a timer of the period given tick so many times. Timers of one thread
// fire in the order they fall due, so a timer of that period still running
// beside it fires in between, however late a busy machine runs them both.
void LetTimerTick(int ticks, int periodMs)
{
    QTimer reference;
    // A coarse timer may fire up to 5 % early and could overtake the timer it is meant to measure.
    reference.setTimerType(Qt::PreciseTimer);
    int count = 0;
    QObject::connect(&reference, &QTimer::timeout, [&count] { ++count; });
    reference.start(periodMs);
    // Processes events until the count is reached, so the other timers of this thread run in
    // between. The 60 seconds are a limit for a stuck loop and not the expected duration.
    EXPECT_TRUE(QTest::qWaitFor([&count, ticks] { return count >= ticks; }, 60000));
}

TEST_F(Dialogs, AHeldArrowRepeatsUntilReleasedOrUntilTheBarCannotSeeTheRelease)
{
    // Counts the messages with one code, so the test can ask for repeats without fixing how many
    // there are.
    auto requests = [](const std::vector<DialogMessage>& scrolls, int request) {
        return std::count_if(scrolls.begin(), scrolls.end(), [request](const DialogMessage& m) { return m.Code == request; });
    };
    struct Case {
        const char* Name;
        // Releasing is the ordinary end. When the dialog is hidden or the bar disabled, no release
        // will reach the bar, and it has to stop repeating and report the end by itself.
        std::function<void(DialogId)> End;  // ends the hold
    };
    const Case cases[] = {
        {"released", [](DialogId dialog) {
             auto* bar = Item<QScrollBar>(dialog, BarId);
             QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, ScrollBarPart(bar, QStyle::SC_ScrollBarAddLine));
         }},
        {"dialog hidden", [](DialogId dialog) { ShowDialog(dialog, false); }},
        {"bar disabled", [](DialogId dialog) { EnableDialogItem(dialog, BarId, false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        DialogId dialog = Create(FormTemplate());
        SetScrollRange(dialog, BarId, 0, 100);
        ShowAndActivate(dialog);
        HeardMessages.clear();
        auto* bar = Item<QScrollBar>(dialog, BarId);
        // Taken before the press, so the delay measured later can come out too long but not too
        // short.
        const auto pressed = std::chrono::steady_clock::now();
        // A press without a release: the arrow stays held until the case ends it.
        QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, ScrollBarPart(bar, QStyle::SC_ScrollBarAddLine));
        std::vector<DialogMessage> scrolls = TakeHeard(DialogMessageKind::Scroll);
        EXPECT_EQ(requests(scrolls, ScrollLineRight), 1) << "the press asks at once";
        // However late a busy machine runs the repeat, it comes; and not
        // before its delay of 400 ms (a wait can only make it later; the
        // toolkit's coarse timer may come 5 % early).
        std::chrono::steady_clock::duration firstRepeat{};
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                // Each look empties the log into scrolls, so the counts cover everything since the
                // press.
                for (const DialogMessage& m : TakeHeard(DialogMessageKind::Scroll))
                    scrolls.push_back(m);
                // A duration of zero means not noted yet. The press itself made the first request,
                // so the second one is the first repeat, and its time is kept.
                if (firstRepeat == std::chrono::steady_clock::duration{} && requests(scrolls, ScrollLineRight) >= 2)
                    firstRepeat = std::chrono::steady_clock::now() - pressed;
                return requests(scrolls, ScrollLineRight) >= 3;
            },
            60000))
            << "held, it repeats";
        // Five percent off 400 ms is 380, and the limit lies a little below that.
        EXPECT_GE(firstRepeat, std::chrono::milliseconds(370)) << "the repeat waits before it starts";
        EXPECT_EQ(requests(scrolls, ScrollEnd), 0);
        c.End(dialog);
        // Five ticks of 50 ms give a repeat that is still running the chance to show itself;
        // without the wait, the check after it would prove little.
        LetTimerTick(5, 50);
        scrolls = TakeHeard(DialogMessageKind::Scroll);
        // Bar 60, code 8 for ScrollEnd, position 0. Comparing the whole text excludes a second end
        // as well as a late request.
        EXPECT_EQ(Describe(scrolls), "(60,8,0)") << "one end of scrolling and nothing after it";
    }
}

TEST_F(Dialogs, ActivationIsReportedInBothDirections)
{
    DialogId first = Create(FormTemplate());
    DialogId second = Create(FormTemplate());
    // Takes the Activate codes of one dialog and leaves the other's in the log, so the two can be
    // checked in turn: 1 for gaining the activation, 0 for losing it.
    auto activations = [&](DialogId dialog) {
        std::vector<int> codes;
        for (const DialogMessage& message : TakeHeard(DialogMessageKind::Activate, dialog))
            codes.push_back(message.Code);
        return codes;
    };
    // Starts with the main window active, so that the first change belongs to the dialog under
    // test.
    ASSERT_TRUE(Activate(MainFrame()));
    HeardMessages.clear();

    ShowAndActivate(first);
    EXPECT_EQ(activations(first), std::vector<int>{1});
    ShowAndActivate(second);
    EXPECT_EQ(activations(first), std::vector<int>{0});
    EXPECT_EQ(activations(second), std::vector<int>{1});
    ASSERT_TRUE(Activate(DialogWidget(first)));
    EXPECT_EQ(activations(second), std::vector<int>{0});
    EXPECT_EQ(activations(first), std::vector<int>{1});
    ASSERT_TRUE(Activate(MainFrame()));
    EXPECT_EQ(activations(first), std::vector<int>{0});
    // Going from the first dialog to the main window does not concern the second, which has been
    // inactive for a while and must not be told again.
    EXPECT_TRUE(activations(second).empty());

    // Hiding the active dialog gives the activation back to the main window.
    ASSERT_TRUE(Activate(DialogWidget(second)));
    EXPECT_EQ(activations(second), std::vector<int>{1});
    ShowDialog(second, false);
    // The main window becomes active some time after the hiding, so the test waits for it and then
    // lets the messages arrive.
    EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::activeWindow() == MainFrame(); }, 30000));
    ProcessPendingEvents();
    EXPECT_EQ(activations(second), std::vector<int>{0});
    EXPECT_TRUE(activations(first).empty());
}

TEST_F(Dialogs, MovingPlacesTheFrameOnTheScreen)
{
    // Style 0 has no frame, so the corner of the frame and the corner of the dialog's content are
    // the same point.
    DialogId dialog = Create(FormTemplate("ＭＳ ゴシック", 10, 0));
    // A point five pixels from the lower left corner finds the widget of the client area; near the
    // top the menu bar would be hit.
    QWidget* client = MainFrame()->childAt(5, MainFrame()->height() - 5);
    ASSERT_NE(client, nullptr);
    PlatformPoint start = DialogPosition(dialog);
    QPoint origin = client->mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(start.X, origin.x()) << "a new dialog sits on the main window's client corner";
    EXPECT_EQ(start.Y, origin.y());
    // The first round shows the dialog and moves it, the second hides it and moves it, so both
    // states are covered. The bool counts as 1 or 0 in 123 + repaint: first 124, then 123, which
    // makes the second call a real move too.
    for (bool repaint : {true, false}) {
        ShowDialog(dialog, repaint);
        MoveDialog(dialog, 123 + repaint, 45, repaint);
        EXPECT_EQ(DialogPosition(dialog).X, 123 + repaint);
        EXPECT_EQ(DialogPosition(dialog).Y, 45);
        EXPECT_EQ(DialogWidget(dialog)->frameGeometry().topLeft(), QPoint(123 + repaint, 45));
    }
}

TEST_F(Dialogs, ModalDialogRunsANestedLoopInWhichTimer1KeepsFiring)
{
    // SetUp does not reset this count, so it is done here.
    TimersDuringModal = 0;
    std::vector<int> nested;  // what the procedure saw while running
    // The fifth tick ends the dialog from the timer, outside the dialog's own procedure. The exact
    // comparison does it once, even if another tick arrives before the loop has ended.
    OnTimer = [&] {
        if (TimersDuringModal == 5)
            EndModalDialog(RunningModalDialog(), 42);
    };
    Reaction = [&](DialogId dialog, const DialogMessage& message) {
        // The first moment at which the dialog is up and has the activation, and so the place from
        // which real keys can be sent into the running loop.
        if (message.Kind == DialogMessageKind::Activate && message.Code == 1) {
            nested.push_back(RunningModalDialog() == dialog);
            // The main window's accelerators do not reach into a modal
            // dialog, and its Escape asks the procedure, which keeps it open.
            QWidget* edit = DialogItemWidget(dialog, NameId);
            QTest::keyClick(edit, Qt::Key_N, Qt::ControlModifier);
            // Arrives as a Cancel command. The reaction does not end the dialog on it, so the loop
            // goes on until the fifth tick.
            QTest::keyClick(edit, Qt::Key_Escape);
        }
        return 1;
    };
    // Started before the dialog, because RunModalDialog keeps control until it has ended. If the
    // nested loop did not deliver the timer, nothing here would end it.
    StartTimer1(10);
    int result = RunModalDialog(FormTemplate("ＭＳ Ｐゴシック", 9, DialogCaption | DialogSystemModal), RecordingProcedure);
    EXPECT_EQ(result, 42);
    EXPECT_GE(TimersDuringModal, 5);
    EXPECT_EQ(RunningModalDialog(), 0);
    // One entry with the value 1: the dialog was activated once and was the running modal one at
    // that time.
    EXPECT_EQ(nested, std::vector<int>{1});
    ASSERT_FALSE(HeardMessages.empty());
    DialogId modal = HeardMessages.front().Dialog;
    EXPECT_FALSE(DialogExists(modal)) << "destroyed when it returns";
    // Events still waiting are handled before MainCommands is looked at, so an accelerator that
    // got through late would be seen.
    ProcessPendingEvents();
    EXPECT_TRUE(MainCommands.empty());
    std::vector<DialogMessage> commands = TakeHeard(DialogMessageKind::Command);
    ASSERT_EQ(commands.size(), 1u) << Describe(commands);
    EXPECT_EQ(commands[0].Id, CancelId);
}

TEST_F(Dialogs, QueuedAnswerTypesIntoTheFieldsAndPressesTheButton)
{
    // A name entry as the game has it: "No Name" proposed and selected, OK
    // takes the field.
    std::string name, combo;
    Reaction = [&](DialogId dialog, const DialogMessage& message) {
        if (message.Kind == DialogMessageKind::Init) {
            SetDialogItemText(dialog, NameId, "No Name");
            FocusDialogItem(dialog, NameId);
            SelectAllDialogItemText(dialog, NameId);
        } else if (message.Kind == DialogMessageKind::Command && (message.Id == OkId || message.Id == CancelId)) {
            // The fields are read before the dialog ends, because it no longer exists once
            // RunModalDialog has returned.
            name = DialogItemText(dialog, NameId);
            combo = DialogItemText(dialog, ComboId);
            EndModalDialog(dialog, message.Id);
        }
        return 1;
    };
    // Once up, the field has the focus with all its text selected, so that
    // typing replaces it; Enter then presses OK.
    bool focusedAndSelected = false;
    // Queued before the run and carried out by the nested loop, which is how the test can type
    // while the call below is still busy.
    QTimer::singleShot(0, [&] {
        auto* edit = Item<QLineEdit>(RunningModalDialog(), NameId);
        ASSERT_NE(edit, nullptr);
        focusedAndSelected = QTest::qWaitFor([edit] { return edit->hasFocus(); }, 30000) &&
                             edit->selectedText() == "No Name";
        QTest::keyClicks(edit, "Hanako");
        QTest::keyClick(edit, Qt::Key_Return);
    });
    EXPECT_EQ(RunModalDialog(FormTemplate(), RecordingProcedure), OkId);
    EXPECT_TRUE(focusedAndSelected);
    EXPECT_EQ(name, "Hanako");
    HeardMessages.clear();

    // The answers wait in a queue, one for each modal run in the order they were given: the first
    // run gets the texts and OK, the second gets no texts and Cancel.
    QueueModalDialogAnswer({{NameId, "山田 Tarou"}, {ComboId, "123"}}, OkId);
    QueueModalDialogAnswer({}, CancelId);
    EXPECT_EQ(RunModalDialog(FormTemplate(), RecordingProcedure), OkId);
    EXPECT_EQ(name, "山田 Tarou");
    EXPECT_EQ(combo, "123");
    std::vector<DialogMessage> commands = TakeHeard(DialogMessageKind::Command);
    // Two commands for three actions: the plain edit field sends nothing, the combo box reports
    // its new text once, and the button sends its id.
    ASSERT_EQ(commands.size(), 2u) << Describe(commands);
    EXPECT_EQ(commands[0].Id, ComboId) << "typing into the combo box is an edit change";
    EXPECT_EQ(commands[0].Code, ComboEditChanged);
    EXPECT_EQ(commands[1].Id, OkId);

    EXPECT_EQ(RunModalDialog(FormTemplate(), RecordingProcedure), CancelId);
    EXPECT_EQ(name, "No Name") << "untouched, the proposal stays";

    // A dialog without the asked-for button still hears its command.
    static const ControlTemplate okOnly[] = {
        {ControlKind::Edit, NameId, "", 8, 30, 148, 16, ControlBorder | ControlAutoHorizontalScroll},
        {ControlKind::DefaultButton, OkId, "OK", 106, 56, 50, 14, 0},
    };
    DialogTemplate small = {152, "Kaitel32-Record", "ＭＳ Ｐゴシック", 10, 167, 80, DialogCaption | DialogSystemModal,
                            okOnly, 2};
    // There is no Cancel button in this template, yet the run has to end with CancelId, so the
    // command must reach the procedure without a button.
    QueueModalDialogAnswer({}, CancelId);
    EXPECT_EQ(RunModalDialog(small, RecordingProcedure), CancelId);
}

TEST_F(Dialogs, DestroyedFromInsideItsOwnProcedure)
{
    // The procedure destroys its dialog on the first message of a player's
    // action; the control that sent it is still in its own handler then.
    struct Case {
        // Act performs the player's action; the first message with this kind and code is the one
        // on which the dialog destroys itself.
        const char* Name;
        DialogMessageKind Kind;
        int Code;  // the message that destroys
        std::function<void(DialogId)> Act;
    };
    const Case cases[] = {
        {"OK pressed", DialogMessageKind::Command, 0,
         [](DialogId dialog) {
             QWidget* ok = DialogItemWidget(dialog, OkId);
             QTest::mouseClick(ok, Qt::LeftButton, Qt::NoModifier, ok->rect().center());
         }},
        {"thumb released, before the end of scrolling", DialogMessageKind::Scroll, ScrollThumbPosition,
         [](DialogId dialog) {
             auto* bar = Item<QScrollBar>(dialog, BarId);
             QPoint thumb = ScrollBarPart(bar, QStyle::SC_ScrollBarSlider);
             QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, thumb);
             QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, thumb);
         }},
        {"list row double-clicked", DialogMessageKind::Command, ListDoubleClicked,
         [](DialogId dialog) {
             auto* list = Item<QListWidget>(dialog, ListId);
             QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                                list->visualItemRect(list->item(0)).center());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        bool existedAfter = true;
        int destroyingMessages = 0;
        // Set anew before the round's dialog is created, since the closure refers to variables of
        // this round and those of the round before are gone.
        Reaction = [&](DialogId dialog, const DialogMessage& message) {
            // The count is the last condition, so it rises for matching messages alone. The dialog
            // is destroyed on the first; a second would still be counted and fail the check for 1.
            if (message.Kind == c.Kind && message.Code == c.Code && destroyingMessages++ == 0) {
                DestroyDialog(dialog);
                existedAfter = DialogExists(dialog);
                // Working on it now is harmless.
                SetDialogItemText(dialog, NameId, "gone");
                // The id is unknown from the moment of destruction, so the text just set went
                // nowhere and reading gives an empty one.
                EXPECT_EQ(DialogItemText(dialog, NameId), "");
                ShowDialog(dialog, true);
            }
            return 1;
        };
        DialogId dialog = Create(FormTemplate());
        SetScrollRange(dialog, BarId, 0, 10);
        AppendListRow(dialog, ListId, "row");
        ShowAndActivate(dialog);
        // A QPointer turns null when Qt deletes the widget, so it can be asked afterwards where a
        // plain pointer could not.
        QPointer<QWidget> window = DialogWidget(dialog);
        HeardMessages.clear();
        c.Act(dialog);
        EXPECT_EQ(destroyingMessages, 1);
        EXPECT_FALSE(existedAfter) << "gone at once for the game";
        EXPECT_FALSE(DialogExists(dialog));
        EXPECT_FALSE(IsDialogVisible(dialog));
        ASSERT_FALSE(HeardMessages.empty());
        // For the thumb this means that no ScrollEnd follows, although an ordinary release sends
        // one right after the position.
        EXPECT_EQ(HeardMessages.back().Message.Kind, c.Kind) << "nothing after the message that destroyed it";
        EXPECT_EQ(HeardMessages.back().Message.Code, c.Code);
        // The widget cannot be deleted at once, because the control that sent the message is still
        // in its own event handler. For the program the dialog is gone immediately; its window
        // follows later.
        EXPECT_TRUE(QTest::qWaitFor([&] { return window.isNull(); }, 30000)) << "the window goes once the loop turns";
        HeardMessages.clear();
        ProcessPendingEvents();
        EXPECT_TRUE(HeardMessages.empty());
    }
}

TEST_F(Dialogs, UnknownDialogsAndItemsAreHarmless)
{
    DialogId dialog = Create(FormTemplate());
    // Three ways to miss: no dialog, a number that was not given out, and a real dialog asked for
    // an item it does not have.
    for (DialogId target : {DialogId(0), DialogId(123456), dialog}) {
        SCOPED_TRACE(target);
        int id = target == dialog ? 4242 : NameId;  // an id the dialog lacks
        SetDialogItemText(target, id, "x");
        EXPECT_EQ(DialogItemText(target, id), "");
        ShowDialogItem(target, id, true);
        EXPECT_FALSE(IsDialogItemVisible(target, id));
        EnableDialogItem(target, id, true);
        EXPECT_FALSE(IsDialogItemEnabled(target, id));
        FocusDialogItem(target, id);
        SelectAllDialogItemText(target, id);
        PlatformRect rect = DialogItemRect(target, id);
        EXPECT_EQ(rect.Right - rect.Left, 0);
        ClearListRows(target, id);
        // No row was added, so there is no index to return, and -1 says so. The other queries
        // answer with false, an empty text, 0 or -1.
        EXPECT_EQ(AppendListRow(target, id, "row"), -1);
        InsertListRow(target, id, 0, "row");
        DeleteListRow(target, id, 0);
        EXPECT_EQ(ListRowCount(target, id), 0);
        EXPECT_EQ(ListRow(target, id, 0), "");
        SelectListRow(target, id, 0);
        EXPECT_EQ(SelectedListRow(target, id), -1);
        SetScrollRange(target, id, 0, 10);
        SetScrollPosition(target, id, 3);
        EXPECT_EQ(ScrollPosition(target, id), 0);
    }
    // The real dialog is left out here, because these calls act on a whole dialog and would show,
    // move or destroy it.
    for (DialogId target : {DialogId(0), DialogId(123456)}) {
        EXPECT_FALSE(DialogExists(target));
        ShowDialog(target, true);
        EXPECT_FALSE(IsDialogVisible(target));
        MoveDialog(target, 1, 1, true);
        EXPECT_EQ(DialogPosition(target).X, 0);
        EndModalDialog(target, 3);
        DestroyDialog(target);
    }
    // Kinds that have no text or rows take none.
    SetDialogItemText(dialog, ListId, "not a row");
    // Setting a text on a list must not turn into a row; a list has rows but no text, and an edit
    // field has a text but no rows.
    EXPECT_EQ(ListRowCount(dialog, ListId), 0);
    EXPECT_EQ(DialogItemText(dialog, ListId), "");
    EXPECT_EQ(AppendListRow(dialog, NameId, "row"), -1);
    EXPECT_EQ(ScrollPosition(dialog, NameId), 0);
    EndModalDialog(dialog, 1);  // not modal: nothing
    EXPECT_TRUE(DialogExists(dialog));
    EXPECT_EQ(RunningModalDialog(), 0);

    // A template with nothing in it still makes a dialog.
    DialogTemplate empty = {1, nullptr, nullptr, 0, -5, 0, 0, nullptr, 7};
    DialogId bare = Create(empty);
    EXPECT_TRUE(DialogExists(bare));
    EXPECT_EQ(DialogItemText(bare, 1), "");
}

}  // namespace

// ---------------------------------------------------------------------------
// What the option dialogs add: scroll requests turned into positions, a face
// the procedure draws on, centred and sunken texts, the program's icon, and
// the rectangles that place a dialog over the main window.

TEST(ScrollRequests, EachRequestGivesItsPosition)
{
    struct Case {
        const char* Name;
        int Request;
        int ThumbPosition;
        int Expected;
    };
    // Each request is applied to position 40 with a page of 10. Lines move by 1 and pages by 10. A
    // released thumb takes the position in the message, while a dragged one leaves 40 standing.
    // The remaining codes, known or not, also change nothing.
    const Case cases[] = {
        {"line left", ScrollLineLeft, 0, 39},
        {"line right", ScrollLineRight, 0, 41},
        {"page left", ScrollPageLeft, 0, 30},
        {"page right", ScrollPageRight, 0, 50},
        {"thumb released", ScrollThumbPosition, 77, 77},
        {"thumb dragged", ScrollThumbTrack, 77, 40},
        {"left end", ScrollLeftEnd, 0, 40},
        {"right end", ScrollRightEnd, 0, 40},
        {"end of scrolling", ScrollEnd, 99, 40},
        {"unknown", 42, 99, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        DialogMessage request{DialogMessageKind::Scroll, 1, c.Request, c.ThumbPosition};
        EXPECT_EQ(RequestedScrollPosition(request, 40, 10), c.Expected);
    }
    DialogMessage far{DialogMessageKind::Scroll, 1, ScrollPageRight, 0};
    // Adding 10 to a value 2 below the largest would overflow, so the result stops at the largest.
    EXPECT_EQ(RequestedScrollPosition(far, INT32_MAX - 2, 10), INT32_MAX) << "no overflow";
}

TEST_F(Dialogs, RealScrollBarRequestsMoveABarOnlyAsTheProcedureSays)
{
    DialogId dialog = Create(FormTemplate());
    SetScrollRange(dialog, BarId, 0, 100);
    SetScrollPosition(dialog, BarId, 50);
    std::vector<int> seen;  // the position after each request
    // The whole task of a procedure with a scroll bar: turn the request into a position and set
    // it. ScrollEnd comes through here too and sets the position already there.
    Reaction = [&](DialogId d, const DialogMessage& message) {
        if (message.Kind != DialogMessageKind::Scroll)
            return 0;
        SetScrollPosition(d, message.Id, RequestedScrollPosition(message, ScrollPosition(d, message.Id), 10));
        seen.push_back(ScrollPosition(d, message.Id));
        return 1;
    };
    ShowAndActivate(dialog);
    auto* bar = Item<QScrollBar>(dialog, BarId);
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, ScrollBarPart(bar, QStyle::SC_ScrollBarAddLine));
    // From 50 one line to the right gives 51; the click left of the thumb then takes a page of 10
    // off, giving 41.
    EXPECT_EQ(ScrollPosition(dialog, BarId), 51);
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, ScrollBarPart(bar, QStyle::SC_ScrollBarSubPage));
    EXPECT_EQ(ScrollPosition(dialog, BarId), 41);
    seen.clear();
    QPoint thumb = ScrollBarPart(bar, QStyle::SC_ScrollBarSlider);
    QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, thumb);
    QTest::mouseMove(bar, thumb + QPoint(25, 0));
    EXPECT_EQ(ScrollPosition(dialog, BarId), 41) << "dragging moves nothing";
    QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, thumb + QPoint(25, 0));
    EXPECT_GT(ScrollPosition(dialog, BarId), 41) << "the release does";
    // The last two entries are the release and the end of scrolling, after the move. Those before
    // them come from dragging and must still read 41.
    for (size_t i = 0; i + 2 < seen.size(); ++i)
        EXPECT_EQ(seen[i], 41) << i;
}

TEST_F(Dialogs, APaintingProcedureDrawsTextOnTheErasedFace)
{
    // No controls at all, so what appears on the dialog comes from the procedure alone.
    const DialogTemplate bare = {158, "", "ＭＳ Ｐゴシック", 9, 155, 85, 0, nullptr, 0};
    DialogId dialog = Create(bare);
    std::string line = "横 ｘ 縦 :  16 ｘ  12";
    int paints = 0;
    // Draws whatever line holds at the time of painting, as the variable is captured by reference.
    // Changing it has no effect on the screen until the next paint request.
    Reaction = [&](DialogId d, const DialogMessage& message) {
        if (message.Kind != DialogMessageKind::Paint)
            return 0;
        ++paints;
        DrawDialogText(d, 20, 20, line);
        return 1;
    };
    // Called outside a Paint message, where it must do nothing.
    DrawDialogText(dialog, 20, 20, "outside a paint request nothing is drawn");
    QWidget* window = DialogWidget(dialog);
    ShowAndActivate(dialog);
    // Grabbing renders the dialog at once, which by itself sends a Paint message to the procedure.
    QImage face = window->grab().toImage();
    EXPECT_GT(paints, 0);
    const QRect band(20, 20, 150, QFontMetrics(window->font()).height());
    const QImage drawn = face.copy(band);
    EXPECT_GT(DarkPixels(drawn), 20) << "the text is drawn at (20, 20)";
    // A point below the line of text, where just the bare face shows.
    const QColor faceColour = face.pixelColor(60, 80);
    int facePixels = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            facePixels += drawn.pixelColor(x, y) == faceColour;
    // Letters cover a small part of their band, so more than half of it must keep the colour of
    // the face. A box filled with another colour behind the text would fail here.
    EXPECT_GT(facePixels, drawn.width() * drawn.height() / 2) << "on the face, with no background box";

    // Invalidating the band repaints it with the new text, erased first.
    line = "横 ｘ 縦 :  21 ｘ  12";
    // Set back to 0, so that the wait below ends with a paint caused by the invalidation and not
    // by an earlier one.
    paints = 0;
    InvalidateDialogRect(dialog, {20, 20, window->width() - 22, 60});
    EXPECT_TRUE(QTest::qWaitFor([&] { return paints > 0; }, 30000));
    EXPECT_NE(window->grab().toImage().copy(band), drawn);
    line = "横 ｘ 縦 :  16 ｘ  12";
    // Back to the first text, the picture must match the first one pixel for pixel. Strokes of the
    // 21 left behind the 16 would show up as a difference.
    EXPECT_EQ(window->grab().toImage().copy(band), drawn) << "nothing of the old text stays";
}

// The icon's size in the template, 18 x 20 units, is not what it is drawn at: the test expects its
// own 32 x 32 pixels. Its id is -1, so it is looked up by its picture.
const ControlTemplate AboutLikeControls[] = {
    {ControlKind::Icon, -1, "128", 22, 16, 18, 20, 0},
    {ControlKind::Static, 10, "Kaitel32 For Windows95", 62, 14, 70, 18, ControlCentered | ControlSunken},
    {ControlKind::Static, 11, "Version 0.65", 62, 33, 70, 10, ControlCentered | ControlSunken},
    {ControlKind::DefaultButton, OkId, "OK", 52, 82, 44, 11, 0},
};

TEST_F(Dialogs, IconCentredAndSunkenStatics)
{
    // A 32 x 32 icon: opaque red inside, transparent at the corners.
    std::vector<uint8_t> icon(40 + 32 * 32 * 4, 0);
    // Stores a number in four bytes with the lowest first, so 40 becomes 40, 0, 0, 0 whatever the
    // byte order of the machine.
    auto put32 = [&](size_t at, uint32_t value) {
        for (int i = 0; i < 4; ++i)
            icon[at + size_t(i)] = uint8_t(value >> (8 * i));
    };
    put32(0, 40);
    put32(4, 32);
    put32(8, 32);
    icon[12] = 1;
    icon[14] = 32;
    // Pixels 4 to 27 are filled in both directions, leaving a border of four zero bytes per pixel,
    // which is transparent. The square lies in the middle, so the result is the same whether rows
    // are stored from the top or from the bottom.
    for (int y = 4; y < 28; ++y)
        for (int x = 4; x < 28; ++x) {
            // Past the first 40 bytes, four for each pixel: pixel (4, 4) is at 40 + (4 * 32 + 4) *
            // 4 = 568. Byte 2 holds the red and byte 3 the opacity.
            size_t at = 40 + (size_t(y) * 32 + size_t(x)) * 4;
            icon[at + 2] = 220;
            icon[at + 3] = 255;
        }
    // One good image, one that is empty and one cut off after 30 bytes, which is shorter than the
    // 40 before the pixels. The latter two must not keep the good one from being used.
    const IconImage images[] = {{icon.data(), icon.size()}, {nullptr, 0}, {icon.data(), 30}};
    SetProgramIcon(images, 3);
    EXPECT_FALSE(MainFrame()->windowIcon().isNull()) << "the main window shows it";

    const DialogTemplate about = {105, "Kaitel32-Version情報", "ＭＳ 明朝", 11, 144, 98, DialogCaption,
                                  AboutLikeControls, 4};
    DialogId dialog = Create(about);
    QWidget* window = DialogWidget(dialog);
    window->resize(window->size());
    const QImage face = window->grab().toImage();
    QWidget* iconLabel = nullptr;
    // Text labels have no pixmap, so the one label with a picture is the icon.
    for (auto* label : window->findChildren<QLabel*>())
        if (!label->pixmap().isNull())
            iconLabel = label;
    ASSERT_NE(iconLabel, nullptr);
    EXPECT_EQ(iconLabel->size(), QSize(32, 32));
    const QPoint corner = iconLabel->pos();
    EXPECT_EQ(face.pixelColor(corner + QPoint(16, 16)), QColor(220, 0, 0)) << "the icon's inside";
    // Pixel (1, 1) lies in the transparent border and must have the colour of the dialog at (40,
    // 60), which is outside the 32 x 32 icon.
    EXPECT_EQ(face.pixelColor(corner + QPoint(1, 1)), face.pixelColor(corner + QPoint(40, 60)))
        << "its transparent corner shows the face";

    auto* title = Item<QLabel>(dialog, 10);
    auto* version = Item<QLabel>(dialog, 11);
    for (QLabel* label : {title, version}) {
        EXPECT_TRUE(label->alignment() & Qt::AlignHCenter);
        EXPECT_EQ(label->frameShadow(), QFrame::Sunken);
        EXPECT_EQ(label->frameShape(), QFrame::Panel);
        // Centred and within its control, however the lines fall.
        EXPECT_LE(label->heightForWidth(label->width()), label->height() + 2) << label->text().toStdString();
    }
    // Takes the icon away again, since the main window is shared with the tests that follow.
    SetProgramIcon(nullptr, 0);
}

TEST_F(Dialogs, RectanglesOfTheMainWindowAndOfADialogAreOnTheScreen)
{
    DialogId dialog = Create(FormTemplate("ＭＳ ゴシック", 10, 0));
    // The dialog has not been shown; its rectangle must be right even so.
    MoveDialog(dialog, 70, 80, false);
    PlatformRect rect = DialogRect(dialog);
    QWidget* window = DialogWidget(dialog);
    EXPECT_EQ(rect.Left, 70);
    EXPECT_EQ(rect.Top, 80);
    // Right and Bottom lie one past the last pixel, so a plain difference gives the size.
    EXPECT_EQ(rect.Right - rect.Left, window->frameGeometry().width());
    EXPECT_EQ(rect.Bottom - rect.Top, window->frameGeometry().height());
    PlatformRect main = MainWindowRect();
    QRect frame = MainFrame()->frameGeometry();
    EXPECT_EQ(main.Left, frame.left());
    EXPECT_EQ(main.Top, frame.top());
    // Written as left plus width because QRect::right() is one less than that, for historical
    // reasons within Qt.
    EXPECT_EQ(main.Right, frame.left() + frame.width());
    EXPECT_EQ(main.Bottom, frame.top() + frame.height());
    // A dialog that does not exist has an empty rectangle at zero.
    EXPECT_EQ(DialogRect(0).Right, 0);
}
