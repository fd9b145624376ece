// The player's language: the one the locale names, through real starts of
// this program under each locale; every dialog's texts fitting in each
// language; and the files the game writes, the same under every language.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QHelpEvent>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "dialogs/campaign_dialog.h"
#include "dialogs/game_number_dialog.h"
#include "dialogs/sheet_size_dialog.h"
#include "engine/game_state.h"
#include "engine/moves.h"
#include "sound/sound_dialog.h"
#include "sound/sound_events.h"
#include "platform/qt/menu_bar.h"
#include "platform/qt/platform_internal.h"
#include "platform/test_hooks.h"
#include "resources/resources.h"
#include "tests/support/test_support.h"
#include "tests/support/window_test_support.h"
#include "window/shell.h"

using PlatformInternal::DialogItemWidget;
using PlatformInternal::DialogWidget;

namespace {

// The child run: where it reports, set by the parent.
constexpr const char* ReportVariable = "KAITEL_LANGUAGE_REPORT";

// A file that is missing or can't be opened gives an empty string and no error, so callers that
// need the content must test for emptiness, as the parent test does for the settings and the saved
// game.
std::string ReadWhole(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The texts of a dialog's labels and buttons, in the order of its controls.
std::vector<std::string> FaceTexts(DialogId dialog)
{
    std::vector<std::string> texts;
    // Direct children only, so widgets that a control builds inside itself are not taken for
    // controls of the dialog. A label without text is left out; a push button is reported even
    // when its text is empty.
    for (QWidget* child : DialogWidget(dialog)->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (auto* label = qobject_cast<QLabel*>(child); label && !label->text().isEmpty())
            texts.push_back(label->text().toStdString());
        else if (auto* button = qobject_cast<QPushButton*>(child))
            texts.push_back(button->text().toStdString());
    }
    return texts;
}

// The player's start in the child: the menus, the game number dialog, a
// finished sheet with its record (its name entry keeps the name proposed),
// the saved game and its notice, and the exit that writes Kaitel.ini.
void ReportWhatThePlayerReads(const std::string& folder)
{
    // Every run plays in the same folder, whose path the settings hold.
    std::filesystem::create_directories(folder + "/game");
    // The working folder decides where the program's relative paths lead: the Kaitel.ini copied at
    // the end of this function is looked up here.
    std::filesystem::current_path(folder + "/game");
    UseIsolatedInstanceName();
    StartProgram();
    ProcessPendingEvents();
    std::ofstream report(folder + "/report.txt", std::ios::binary);
    QWidget* bar = PlatformInternal::MainWindow().MenuBar;
    // A failed ASSERT leaves this function at once. The report's destructor still writes out the
    // lines gathered so far, and the failure reaches the parent as a nonzero exit status.
    ASSERT_NE(bar, nullptr);
    for (QAction* action : bar->actions()) {
        report << "menu\t" << action->text().toStdString() << "\n";
        // Only the first menu's items are reported. An item's text may hold a tab of its own
        // before the shortcut, which is why the parent splits each line at its first tab and no
        // later one.
        if (QMenu* menu = action->menu(); menu && action == bar->actions().front())
            for (QAction* item : menu->actions())
                if (!item->isSeparator())
                    report << "file\t" << item->text().toStdString() << "\n";
    }
    // Two more dialogs as the player sees them, closed again with Cancel.
    for (const auto& [command, shot] : {std::pair{CmdSheetCustomize, "customize"}, std::pair{CmdCampaign, "campaign"}}) {
        SendCommand(command);
        // Chosen after the command has been sent, so that it names the dialog the command has just
        // opened.
        const DialogId dialog = command == CmdCampaign ? CampaignDialog : SheetSizeDialog;
        ASSERT_TRUE(IsDialogVisible(dialog));
        DialogWidget(dialog)->grab().save(QString::fromStdString(folder + "/" + shot + ".png"));
        auto* cancel = qobject_cast<QPushButton*>(DialogItemWidget(dialog, CancelButtonItem));
        ASSERT_NE(cancel, nullptr);
        cancel->click();
        ProcessPendingEvents();
    }
    // The sheet size is settled before the number is entered: the saved game is compared byte for
    // byte between runs, so both size and number have to be the same each time.
    SendCommand(CmdSheetSmall);
    SendCommand(CmdSelectGame);
    ASSERT_TRUE(DialogExists(GameNumberDialog));
    for (const std::string& text : FaceTexts(GameNumberDialog))
        report << "dialog\t" << text << "\n";
    // The same sheet in every run.
    SetDialogItemText(GameNumberDialog, NumberFieldItem, "1234");
    PlatformInternal::DeliverDialogCommand(GameNumberDialog, OkButtonItem, 0, 0);
    ProcessPendingEvents();
    // Shows that the number typed into the field reached the game; without it a start on some
    // other sheet would surface only later, as saved games that differ.
    ASSERT_EQ(Game.Tane, 1234);
    // Both answers are queued before play begins, because a modal dialog raised by the last move
    // holds up that call until it is answered.
    QueueModalDialogAnswer({}, OkButtonItem);
    QueueModalDialogAnswer({}, OkButtonItem);
    // The bound of 100 moves ends the loop even if the play stops making progress; the assertion
    // after it then reports a sheet that was not finished.
    for (int moves = 0; !IsGameOver() && moves < 100; ++moves)
        PlayLargestGroup();
    ASSERT_TRUE(IsGameOver());
    QueueFileDialogAnswer(folder + "/probe.ktl");
    QueueMessageBoxAnswer(AnswerOk);
    // The result is dropped on purpose: this empties the log, so that the records taken after the
    // save belong to the save alone. The parent expects exactly one box.
    TakeMessageBoxLog();
    // The box as the player sees it, taken before the queued answer closes it.
    QTimer::singleShot(0, [folder] {
        if (QWidget* box = QApplication::activeModalWidget())
            box->grab().save(QString::fromStdString(folder + "/box.png"));
    });
    SendCommand(CmdSave);
    for (const MessageBoxRecord& box : TakeMessageBoxLog()) {
        // A box becomes one line: the kind, the text, the caption, then each button, with tabs
        // between. A save notice arrives in the parent as "The game is saved.", "Kaitel32" and
        // "OK" joined by tabs.
        report << "box\t" << box.ShownText << "\t" << box.ShownCaption;
        for (const std::string& button : box.ShownButtons)
            report << "\t" << button;
        report << "\n";
    }
    SaveWindowScreenshot(folder + "/window.png");
    // The exit has to come before the copy, since it is what writes the settings. The copy throws
    // if Kaitel.ini is not there, which the test framework turns into a failure of the child.
    SendCommand(CmdExit);
    ProcessPendingEvents();
    std::filesystem::copy_file("Kaitel.ini", folder + "/Kaitel.ini");
}

// Runs this program again, only its child test, under the given locale
// variables and nothing else of the caller's locale.
struct ChildRun {
    // Each list keeps the order of the report's lines, with the kind and its tab removed. The two
    // strings below are whole files, and stay empty if the child ended before writing them.
    std::vector<std::string> Menus, FileMenu, Dialog, Boxes;
    std::string Settings, SavedGame;
};

// Forks, sets the locale variables in the child, and executes this same binary there, so the
// language is picked by a true program start and the parent's environment stays as it was. The
// parent waits, then reads back the files the child left in the folder.
ChildRun RunChild(const std::vector<std::string>& locale, const std::string& folder)
{
    ChildRun run;
    // Whatever an earlier run left is removed first. Otherwise a child that failed early could be
    // judged by the previous run's report, and the copy of Kaitel.ini would throw on finding its
    // target already there.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const pid_t child = fork();
    if (child == 0) {
        // All four are cleared before the case's own settings go in, so a variable the case does
        // not name is unset and not inherited from whoever runs the tests.
        for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"})
            unsetenv(name);
        // putenv keeps the pointer it is given instead of copying the text, so each setting gets a
        // heap copy that stays valid until the exec replaces the process.
        for (const std::string& setting : locale)
            putenv(strdup(setting.c_str()));
        setenv(ReportVariable, folder.c_str(), 1);
        const std::string output = folder + "/output.txt";
        // Standard output and error both go to one file. The redirection survives the exec, and
        // the parent quotes the file when the child fails.
        if (std::FILE* file = std::fopen(output.c_str(), "w")) {
            dup2(fileno(file), 1);
            dup2(fileno(file), 2);
        }
        // On success this call does not return. If it fails, the child leaves through _exit with
        // 127, which skips the exit handlers and buffered output inherited from the parent.
        execl("/proc/self/exe", "test_language", "--gtest_filter=LanguageChild.*", static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // An EXPECT, because the fatal form can't be used in a function that returns a value. The
    // reading goes on after a failure, and the caller's own assertions stop the test if the report
    // is empty.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child run failed:\n"
                                                               << ReadWhole(folder + "/output.txt");
    std::ifstream report(folder + "/report.txt");
    for (std::string line; std::getline(report, line);) {
        // Splits at the first tab: "file", tab, "New(&N)", tab, "Ctrl+N" gives the kind "file" and
        // keeps the shortcut in the text. A line without a tab is its own kind and text, and a
        // kind that is not recognised goes to Boxes, so a box text with a line break would raise
        // the count there.
        const std::string kind = line.substr(0, line.find('\t'));
        const std::string text = line.substr(line.find('\t') + 1);
        (kind == "menu" ? run.Menus : kind == "file" ? run.FileMenu : kind == "dialog" ? run.Dialog : run.Boxes)
            .push_back(text);
    }
    run.Settings = ReadWhole(folder + "/Kaitel.ini");
    run.SavedGame = ReadWhole(folder + "/probe.ktl");
    // The program's path up to its last slash is its folder: "/b/kaitel" gives
    // "/b/language-shots/". The pictures are copied there because the run's folder is wiped by the
    // next run.
    const std::string shots = std::string(KAITEL_PROGRAM).substr(0, std::string(KAITEL_PROGRAM).rfind('/')) +
                              "/language-shots/";
    std::filesystem::create_directories(shots);
    // The settings joined by dashes tell the cases apart in the file names, as in
    // "box-LC_ALL=C-LANG=ja_JP.UTF-8.png"; the case without settings is called "none".
    std::string name;
    for (const std::string& setting : locale)
        name += (name.empty() ? "" : "-") + setting;
    for (const char* shot : {"box", "window", "customize", "campaign"})
        if (std::filesystem::exists(folder + "/" + shot + ".png"))
            std::filesystem::copy_file(folder + "/" + shot + ".png",
                                       shots + shot + "-" + (name.empty() ? "none" : name) + ".png",
                                       std::filesystem::copy_options::overwrite_existing);
    return run;
}

// The record rows carry the time they were made.
std::string WithoutRecordTimes(const std::string& text)
{
    // Each stamp in parentheses becomes "(time)". Runs follow one another by seconds, so comparing
    // the settings with their stamps left in would fail for that reason alone. The expression is
    // static and so is built once.
    static const QRegularExpression time("\\(\\d\\d/\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d\\)");
    return QString::fromStdString(text).replace(time, "(time)").toStdString();
}

bool Contains(const std::vector<std::string>& texts, const std::string& text)
{
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

}  // namespace

// In an ordinary run of the tests the variable is unset and this test skips itself. It does its
// work only in the process RunChild starts, which sets the variable and filters for this test.
TEST(LanguageChild, ReportsWhatThePlayerReads)
{
    const char* folder = std::getenv(ReportVariable);
    if (!folder)
        GTEST_SKIP() << "the child of LanguageOfTheLocale.MenusDialogsAndMessagesFollowIt";
    ReportWhatThePlayerReads(folder);
}

TEST(LanguageOfTheLocale, MenusDialogsAndMessagesFollowIt)
{
    // These values index the table of expected texts further down, so its rows must keep this
    // order.
    enum Language { AsWritten, Japanese, English };
    const struct {
        std::vector<std::string> locale;
        Language expected;
    } cases[] = {
        {{}, AsWritten},
        {{"LANG=C"}, AsWritten},
        {{"LC_ALL=POSIX"}, AsWritten},
        {{"LANG=C.UTF-8"}, AsWritten},
        {{"LC_ALL=ja_JP.UTF-8"}, Japanese},
        {{"LANG=ja"}, Japanese},
        {{"LANG=en_US.UTF-8"}, English},
        {{"LC_MESSAGES=de_DE"}, English},
        // LANGUAGE chooses among the translations under a named locale, and
        // is not read under C or without one, as gettext does.
        {{"LANGUAGE=ja", "LANG=en_US.UTF-8"}, Japanese},
        {{"LANGUAGE=de:ja:en", "LANG=de_DE.UTF-8"}, Japanese},
        {{"LANGUAGE=ja"}, AsWritten},
        {{"LANGUAGE=ja", "LC_ALL=C"}, AsWritten},
        // LC_ALL before LC_MESSAGES before LANG.
        {{"LC_ALL=en_GB.UTF-8", "LC_MESSAGES=ja_JP.UTF-8", "LANG=ja_JP.UTF-8"}, English},
        {{"LC_MESSAGES=ja_JP.UTF-8", "LANG=en_US.UTF-8"}, Japanese},
        {{"LC_ALL=C", "LANG=ja_JP.UTF-8"}, AsWritten},
    };
    // One row for each Language value, in the same order. A locale that is named but is neither
    // Japanese nor C is expected to read English, as the de_DE case shows.
    const struct {
        const char* menu;
        const char* firstItem;
        const char* button;
        const char* box;
        const char* caption;
    } said[] = {
        {"File(&F)", "New(&N)\tCtrl+N", "数字登録", "Save終了", "Kaitel32"},
        {"ファイル(&F)", "新規(&N)\tCtrl+N", "番号を登録", "保存しました", "Kaitel32"},
        {"&File", "&New\tCtrl+N", "Save Number", "The game is saved.", "Kaitel32"},
    };
    std::string settings, savedGame;
    // mkdtemp replaces the six X in place, so the pattern has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/kaitel-language-XXXXXX";
    const std::string base = mkdtemp(pattern);
    for (const auto& c : cases) {
        std::string name;
        for (const std::string& setting : c.locale)
            name += setting + " ";
        SCOPED_TRACE(name.empty() ? "no locale" : name);
        // The same folder path is passed for each case, because the settings hold that path and
        // would otherwise differ between runs.
        const ChildRun run = RunChild(c.locale, base + "/run");
        const auto& expected = said[c.expected];
        // The emptiness checks are fatal because front() on an empty vector is undefined.
        ASSERT_FALSE(run.Menus.empty());
        EXPECT_EQ(run.Menus.front(), expected.menu);
        ASSERT_FALSE(run.FileMenu.empty());
        EXPECT_EQ(run.FileMenu.front(), expected.firstItem);
        EXPECT_TRUE(Contains(run.Dialog, expected.button)) << "the game number dialog";
        ASSERT_EQ(run.Boxes.size(), 1u);
        EXPECT_EQ(run.Boxes.front(), std::string(expected.box) + "\t" + expected.caption + "\tOK");
        // What the game writes is the same under every language.
        ASSERT_FALSE(run.Settings.empty());
        ASSERT_FALSE(run.SavedGame.empty());
        EXPECT_NE(run.Settings.find("No Name"), std::string::npos) << "the record's name as proposed";
        // The first case, the one without a locale, becomes the reference for all later ones. Its
        // settings were just asserted not to be empty, so this branch is taken once.
        if (settings.empty()) {
            settings = WithoutRecordTimes(run.Settings);
            savedGame = run.SavedGame;
        }
        EXPECT_EQ(WithoutRecordTimes(run.Settings), settings);
        EXPECT_EQ(run.SavedGame, savedGame);
    }
    // Reached only when no fatal assertion has ended the test, so after such a failure the last
    // run's folder remains for inspection.
    std::filesystem::remove_all(base);
}

namespace {

// Stands in for the dialogs' own procedures, so none of the game's code runs when the test opens a
// template: what shows is the template's texts and whatever the test sets itself.
int NoProcedure(DialogId, const DialogMessage&)
{
    return 0;
}

// The room a push button's caption needs, as the style draws it.
int ButtonRoom(QPushButton* button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    // The style's margin and frame are each counted twice, once for either side of the caption.
    const int margins = 2 * (button->style()->pixelMetric(QStyle::PM_ButtonMargin, &option, button) +
                             button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, button));
    QString caption = button->text();
    // Removes an ampersand that is not followed by another, since the mnemonic mark takes no room:
    // "&Yes" is measured as "Yes". Of a doubled one the second goes and the first stays, which is
    // the single ampersand drawn.
    caption.remove(QRegularExpression("&(?!&)"));
    return button->fontMetrics().horizontalAdvance(caption) + margins;
}

// What does not fit of a control's text; empty when all of it shows.
std::string CutOff(QWidget* control)
{
    if (auto* label = qobject_cast<QLabel*>(control); label && !label->text().isEmpty()) {
        const int room = label->contentsRect().width();
        // A wrapping label is judged by the height its text needs at the present width, any other
        // by the width of its text on one line.
        if (label->wordWrap() ? label->heightForWidth(label->width()) > label->height()
                              : label->fontMetrics().horizontalAdvance(label->text()) > room)
            return label->text().toStdString();
    }
    if (auto* button = qobject_cast<QPushButton*>(control); button && ButtonRoom(button) > button->width())
        return button->text().toStdString();
    if (auto* group = qobject_cast<QGroupBox*>(control);
        group && group->fontMetrics().horizontalAdvance(group->title()) > group->width())
        return group->title().toStdString();
    if (auto* edit = qobject_cast<QLineEdit*>(control);
        edit && edit->fontMetrics().horizontalAdvance(edit->text()) > edit->contentsRect().width() - 4)
        return edit->text().toStdString();
    return std::string();
}

// The dialog's rectangle starts at (0, 0) and the controls' are relative to the dialog, so they
// can be compared without conversion.
struct Face {
    QRect Dialog;
    std::vector<QRect> Controls;
};

Face FaceOf(DialogId dialog)
{
    Face face{DialogWidget(dialog)->rect(), {}};
    // The same search as in the test that uses these rectangles, so index i there means the same
    // control in both lists.
    for (QWidget* child : DialogWidget(dialog)->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        face.Controls.push_back(child->geometry());
    return face;
}

// The longest lines the game sets into the read-out fields, in the
// language in use: the widest sheet, the longest campaign, a long history.
std::vector<std::pair<int, std::string>> LongestLines(int dialogId)
{
    // The text is translated first and filled in afterwards, so a translation must keep the same
    // conversions in the same order as the written text. A line beyond 255 bytes would be cut.
    auto format = [](const char* text, auto... figures) {
        char line[256];
        std::snprintf(line, sizeof line, TranslateText(text).c_str(), figures...);
        return std::string(line);
    };
    // Chosen by the template's number, not by the id of an open dialog. A template without
    // read-out fields here gets an empty list and keeps its own texts.
    switch (dialogId) {
    case RecordDialogId:
        return {{RecordTitleItem, format("High Score Record - Matrix %s", "200x160(5)")},
                {RecordTitleItem, format("Rest Record       - Matrix %s", "200x160(5)")}};
    case CampaignRecordDialogId:
        return {{RecordTitleItem, TranslateText("High Score Record - Campaign")},
                {RecordTitleItem, TranslateText("Rest Record       - Campaign")},
                {AveragesLineItem, format("Your Score %.0f  Rest %.2f", 12345.0, 99.99)},
                {StageLineItem, format("Stage No. %d/%d. 最大残りコマ数 %d. 乱数のタネ %d", 99, 99, 99, 999)}};
    case MoveDialogId:
        return {{MoveTextItem, format("現在%d手です。%d手まで戻ります。", 9999, 9998)},
                {MoveTextItem, format("現在%d手です。%d手まで進めます", 9998, 9999)}};
    default: return {};
    }
}

}  // namespace

// Every control of every dialog shows the whole of its text in each
// language, inside the dialog and over no other control it did not cover
// already in the templates' own texts; screenshots of each dialog in each
// language go to language-shots/ of the build folder.
TEST(LanguageOfTheDialogs, EveryTextFitsInEachLanguage)
{
    StartProgramForTest();
    const std::string shots = std::string(KAITEL_PROGRAM).substr(0, std::string(KAITEL_PROGRAM).rfind('/')) +
                              "/language-shots/";
    std::filesystem::create_directories(shots);
    // Keyed by template number and filled in the pass for "", which must therefore stay first: in
    // any other order the lookup would create an empty Face, and indexing its controls would run
    // out of range.
    std::map<int, Face> asWritten;
    for (const char* language : {"", "ja", "en"}) {
        SCOPED_TRACE(*language ? language : "as written");
        PlatformInternal::UseLanguage(language);
        ASSERT_EQ(PlatformInternal::PlayerLanguage().toStdString(), language);
        for (size_t d = 0; d < DialogResourceCount; ++d) {
            const DialogTemplate& resource = *DialogResources[d];
            SCOPED_TRACE("dialog " + std::to_string(resource.Id));
            // Created anew in each pass, after the language has been set, so its texts are those
            // of that language.
            const DialogId dialog = CreateModelessDialog(resource, NoProcedure);
            ASSERT_NE(dialog, 0);
            for (const auto& [item, line] : LongestLines(resource.Id))
                SetDialogItemText(dialog, item, line);
            ShowDialog(dialog, true);
            ProcessPendingEvents();
            const Face face = FaceOf(dialog);
            if (!*language)
                asWritten[resource.Id] = face;
            const Face& before = asWritten[resource.Id];
            const auto controls = DialogWidget(dialog)->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
            for (size_t i = 0; i < size_t(controls.size()); ++i) {
                // The texts as written are not measured for fit; that pass serves as the reference
                // for overlaps.
                if (*language) {
                    EXPECT_EQ(CutOff(controls[qsizetype(i)]), "");
                }
                EXPECT_TRUE(face.Dialog.contains(face.Controls[i])) << "control " << i << " leaves the dialog";
                // Starting at i + 1 takes each pair once. An overlap passes if the same two
                // controls already overlap in the as-written layout, as a group box does with the
                // controls inside it.
                for (size_t j = i + 1; j < size_t(controls.size()); ++j) {
                    if (face.Controls[i].intersects(face.Controls[j])) {
                        EXPECT_TRUE(before.Controls[i].intersects(before.Controls[j]))
                            << "controls " << i << " and " << j << " overlap";
                    }
                }
            }
            // This line is painted by the dialog and is not a control's text, so CutOff can't see
            // it and its width is worked out here: the left offset of 20 plus the text must stay
            // within the dialog.
            if (resource.Id == SheetSizeDialogId) {
                // The line the dialog draws at (20, 20) with its widest counts.
                char line[128];
                std::snprintf(line, sizeof line, TranslateText(" 横 ｘ 縦 : %3d ｘ %3d ").c_str(), 200, 160);
                const QFontMetrics metrics(DialogWidget(dialog)->font());
                EXPECT_LE(20 + metrics.horizontalAdvance(QString::fromUtf8(line)), face.Dialog.width());
            }
            DialogWidget(dialog)->grab().save(
                QString::fromStdString(shots + std::to_string(resource.Id) + "-" + (*language ? language : "C") + ".png"));
            DestroyDialog(dialog);
        }
    }
    // The language belongs to the whole process, so it is put back for the tests that run after
    // this one.
    PlatformInternal::UseLanguage("");
}

// Without a locale, and under C, the templates keep their own geometry.
TEST(LanguageOfTheDialogs, TheTextsAsWrittenKeepTheTemplatesGeometry)
{
    StartProgramForTest();
    PlatformInternal::UseLanguage("");
    for (size_t d = 0; d < DialogResourceCount; ++d) {
        const DialogTemplate& resource = *DialogResources[d];
        SCOPED_TRACE("dialog " + std::to_string(resource.Id));
        const DialogId dialog = CreateModelessDialog(resource, NoProcedure);
        const QFontMetrics metrics(DialogWidget(dialog)->font());
        const int charWidth = std::max(metrics.averageCharWidth(), 1);
        // Template widths are counted in quarters of the average character width, and the 2 rounds
        // to the nearest pixel: 150 units at 7 pixels give (1050 + 2) / 4 = 263. The outer bound
        // keeps the width at 1 or more.
        EXPECT_EQ(DialogWidget(dialog)->width(), std::max((resource.Width * charWidth + 2) / 4, 1));
        DestroyDialog(dialog);
    }
}

// The choice itself, value by value, without a start.
TEST(LanguageOfTheLocale, ChoiceReadsTheVariablesAsGettextDoes)
{
    StartProgramForTest();
    // An empty string stands for a variable that is not set. A list in the first column gives its
    // first language that has a translation, so "fr:en:ja" yields "en"; when it offers none, as
    // "fr:de" or "::", the locale decides. An encoding or modifier after the locale's name does
    // not change the choice.
    const struct {
        const char *language, *lcAll, *lcMessages, *lang, *chosen;
    } cases[] = {
        {"", "", "", "", ""},
        {"ja", "", "", "", ""},
        {"", "", "", "C", ""},
        {"", "POSIX", "", "ja_JP.UTF-8", ""},
        {"", "", "", "C.UTF-8", ""},
        {"", "", "", "ja_JP.eucJP@mod", "ja"},
        {"", "", "ja_JP", "en_US.UTF-8", "ja"},
        {"", "de_DE.UTF-8", "ja_JP", "ja_JP", "en"},
        {"fr:de", "", "", "de_DE", "en"},
        {"fr:en:ja", "", "", "ja_JP", "en"},
        {"ja_JP:en", "", "", "en_US", "ja"},
        {"::", "", "", "ja_JP.UTF-8", "ja"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.language) + "|" + c.lcAll + "|" + c.lcMessages + "|" + c.lang);
        EXPECT_EQ(PlatformInternal::ChooseLanguage(c.language, c.lcAll, c.lcMessages, c.lang).toStdString(), c.chosen);
    }
}

// The help in the player's language: its own document where the language
// has one, the English one otherwise.
TEST(LanguageOfTheHelp, TheHelpIsThePlayersLanguages)
{
    StartProgramForTest();
    // Each row names a heading that must be found and one that must not, so a help text holding
    // both languages would fail too.
    const struct {
        const char* language;
        const char* heading;
        const char* notThere;
    } cases[] = {
        {"", "Playing", "遊び方"},
        {"ja", "遊び方", "Playing"},
        {"en", "Playing", "遊び方"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(*c.language ? c.language : "as written");
        PlatformInternal::UseLanguage(c.language);
        // Sent after the language is set, in each pass, so that the text read next is the one
        // opened for that language.
        SendCommand(CmdHelp);
        const std::string help = HelpViewerText();
        EXPECT_NE(help.find(c.heading), std::string::npos);
        EXPECT_EQ(help.find(c.notThere), std::string::npos);
    }
    PlatformInternal::UseLanguage("");
}

// The toolkit's own texts come in the same language: a question's buttons.
TEST(LanguageOfTheToolkit, QuestionButtonsFollowTheLanguage)
{
    StartProgramForTest();
    const struct {
        const char* language;
        std::vector<std::string> buttons;
    } cases[] = {
        {"", {"&Yes", "&No"}},
        {"ja", {"はい(&Y)", "いいえ(&N)"}},
        {"en", {"&Yes", "&No"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(*c.language ? c.language : "as written");
        PlatformInternal::UseLanguage(c.language);
        // Clears the log, so the single record asserted below is this question's.
        TakeMessageBoxLog();
        // Queued beforehand, because the question is modal and the next call returns only once it
        // has an answer.
        QueueMessageBoxAnswer(AnswerNo);
        EXPECT_EQ(ShowMessageBox(FindString(SameSheetAgainString), NoticeCaption, MessageBoxButtons::YesNo), AnswerNo);
        const auto log = TakeMessageBoxLog();
        ASSERT_EQ(log.size(), 1u);
        std::vector<std::string> buttons = log.front().ShownButtons;
        // Both lists are sorted because the order of a message box's buttons depends on the
        // platform's style; only the texts are under test.
        std::sort(buttons.begin(), buttons.end());
        std::vector<std::string> expected = c.buttons;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(buttons, expected);
    }
    PlatformInternal::UseLanguage("");
}

// The sound events' labels are translated, and the files chosen for them,
// read back from the rows, are the files' names in every language.
TEST(LanguageOfTheDialogs, SoundEventRowsGiveBackTheirFiles)
{
    StartProgramForTest();
    const struct {
        const char* language;
        const char* clickLabel;
    } cases[] = {
        {"", "Click           \t"},
        {"ja", "クリック"},
        {"en", "Click           \t"},
    };
    // The ASSERT inside returns from the lambda alone, so after a missing button the failure is
    // recorded but the test itself carries on.
    auto click = [](int id) {
        auto* button = qobject_cast<QPushButton*>(DialogItemWidget(SoundDialog, id));
        ASSERT_NE(button, nullptr);
        button->click();
        ProcessPendingEvents();
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(*c.language ? c.language : "as written");
        PlatformInternal::UseLanguage(c.language);
        // The names are set before the dialog opens, as its rows are built from them. Each one
        // differs, so a file given back to the wrong event would show.
        for (int event = 0; event < SoundEventCount; ++event)
            SoundFiles[event] = "sound " + std::to_string(event) + ".wav";
        SendCommand(CmdSelectSound);
        ASSERT_NE(SoundDialog, 0);
        const std::vector<std::string> rows = Rows(SoundDialog, SoundEventListItem);
        ASSERT_EQ(rows.size(), size_t(SoundEventCount));
        // rfind with position 0 matches only at the start of the row, so this asks whether the row
        // begins with the label.
        EXPECT_EQ(rows[1].rfind(c.clickLabel, 0), 0u) << rows[1];
        // From the first tab to the end is the file's part of the row; it must be the plain name
        // whatever language the label is in.
        EXPECT_EQ(rows[1].substr(rows[1].find('\t')), "\tsound 1.wav");
        // One event loses its sound and OK then takes over the rows. Event 2 must end up empty
        // while the others return unchanged, event 1 as "sound 1.wav", which shows that no
        // translated label slips into a file name.
        SelectListRow(SoundDialog, SoundEventListItem, 2);
        click(NoSoundButtonItem);
        click(OkButtonItem);
        for (int event = 0; event < SoundEventCount; ++event)
            EXPECT_EQ(SoundFiles[event], event == 2 ? "" : "sound " + std::to_string(event) + ".wav");
    }
    PlatformInternal::UseLanguage("");
}

// The toolbar's tooltips, as the pointer resting on each button shows them.
TEST(LanguageOfTheMenus, ToolbarTooltipsFollowTheLanguage)
{
    StartProgramForTest();
    const struct {
        const char* language;
        std::vector<std::string> tips;
    } cases[] = {
        {"", {"Again", "High Score", "New", "Redo", "Undo"}},
        {"ja", {"ハイスコア", "やり直し", "元に戻す", "新規", "最初から"}},
        {"en", {"Again", "High Score", "New", "Redo", "Undo"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(*c.language ? c.language : "as written");
        PlatformInternal::UseLanguage(c.language);
        std::vector<std::string> tips;
        for (QToolButton* button : PlatformInternal::MainWindow().Frame->findChildren<QToolButton*>()) {
            // The event is sent straight to the button at a point inside it, so the test needs
            // neither a real pointer nor the toolkit's delay before a tip appears.
            QHelpEvent rest(QEvent::ToolTip, QPoint(5, 5), button->mapToGlobal(QPoint(5, 5)));
            QCoreApplication::sendEvent(button, &rest);
            if (QToolTip::isVisible())
                tips.push_back(QToolTip::text().toStdString());
            QToolTip::hideText();
        }
        // Sorting both lists leaves the buttons' order in the window out of the comparison, but
        // the number of tips still has to match.
        std::sort(tips.begin(), tips.end());
        std::vector<std::string> expected = c.tips;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(tips, expected);
    }
    PlatformInternal::UseLanguage("");
}
