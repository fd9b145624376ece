// The sound selection dialog and its folder dialog, driven with real clicks
// on a folder tree the test makes.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QFontMetrics>
#include <QImage>
#include <QListWidget>
#include <QScrollBar>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest/QTest>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/qt/platform_internal.h"
#include "platform/test_hooks.h"
#include "resources/resources.h"
#include "sound/folder_dialog.h"
#include "sound/sound_dialog.h"
#include "sound/sound_events.h"
#include "tests/support/test_support.h"
#include "tests/support/window_test_support.h"
#include "window/shell.h"

namespace fs = std::filesystem;

namespace {

// Indexed like SoundFiles. The tests build whole row texts from these, so the padding counts: 16
// characters and then a tab, as in "Start" with 11 spaces. An event without a file shows its label
// alone, tab included.
const char* const Labels[SoundEventCount] = {
    "Start           \t", "Click           \t", "High Score      \t", "Score Check     \t",
    "Campaign Clear  \t", "Message         \t", "Select          \t", "Disappear       \t",
};

// Sends a real click to the middle of the button. For Change Folder the call returns once the
// folder dialog has closed again, so whatever must happen inside that dialog is queued beforehand
// with InFolderDialog. A failed assertion here leaves this helper, not the test that called it.
void ClickButton(DialogId dialog, int id)
{
    QWidget* button = PlatformInternal::DialogItemWidget(dialog, id);
    ASSERT_NE(button, nullptr) << id;
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
    ProcessPendingEvents();
}

// Takes the whole row text, tab included for the event list, and insists on exactly one match.
// Three or more events may share tada.wav, yet their labels keep the rows apart.
void ClickListRow(DialogId dialog, int id, const std::string& text)
{
    auto* list = qobject_cast<QListWidget*>(PlatformInternal::DialogItemWidget(dialog, id));
    ASSERT_NE(list, nullptr);
    const QList<QListWidgetItem*> found = list->findItems(QString::fromStdString(text), Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << text;
    // Scrolling has to come before the rectangle is taken: visualItemRect is relative to the
    // viewport, and the centre of a row out of sight would lie outside the area that gets the
    // click.
    list->scrollToItem(found.front());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(found.front()).center());
    ProcessPendingEvents();
}

QTreeWidget* Tree(DialogId dialog)
{
    return qobject_cast<QTreeWidget*>(PlatformInternal::DialogItemWidget(dialog, FolderTreeItem));
}

// The item at a path below a top-level item, following the texts.
TreeItem FindItem(DialogId dialog, const std::vector<std::string>& texts)
{
    // Goes down one level for each text, looking among the children the tree holds at that moment.
    TreeItem at = TreeTopLevel;
    for (const std::string& text : texts) {
        TreeItem next = 0;
        for (TreeItem child : TreeItemChildren(dialog, FolderTreeItem, at))
            if (TreeItemText(dialog, FolderTreeItem, child) == text)
                next = child;
        // 0 means that a text is missing among the children, be it absent from the disk, left out
        // by the dialog or not read yet. Callers assert on it where the item matters.
        if (next == 0)
            return 0;
        at = next;
    }
    return at;
}

// Turns a folder path into the item texts FindItem follows, the root first.
std::vector<std::string> PathTexts(const std::string& folder)
{
    std::vector<std::string> texts = {"/"};
    // For "/a/snd/" the path yields "/", "a", "snd" and an empty part for the trailing slash. The
    // first and the last are skipped, which leaves {"/", "a", "snd"}, the same as without the
    // trailing slash.
    for (const auto& part : fs::path(folder))
        if (part != "/" && !part.empty())
            texts.push_back(part.string());
    return texts;
}

void ClickTreeItem(DialogId dialog, TreeItem item)
{
    QTreeWidget* tree = Tree(dialog);
    // The click goes a fixed 12 pixels in from the left edge, at half height, so the width of the
    // name plays no part in where it lands.
    const PlatformRect area = TreeItemRect(dialog, FolderTreeItem, item);
    // On the item's image and text, which the tree has scrolled into sight.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(area.Left + 12, (area.Top + area.Bottom) / 2));
}

// Runs the action inside the folder dialog once Change Folder has opened it.
void InFolderDialog(std::function<void(DialogId)> action)
{
    // A timer of zero fires once an event loop runs, here the folder dialog's own, so this is
    // called before the click on Change Folder. The action is copied into the timer because this
    // function has returned by then; what the action captures by reference must live until that
    // click returns. The action also has to close the dialog, or the click would go on waiting.
    QTimer::singleShot(0, [action] {
        const DialogId dialog = RunningModalDialog();
        ASSERT_NE(dialog, 0);
        action(dialog);
    });
}

// A short, quiet WAV: the files the dialog lists and plays.
void WriteWave(const std::string& path)
{
    // A square wave with a period of 100 samples, so about 22 periods, at 1000 out of a possible
    // 32767.
    std::vector<int16_t> samples(2205);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = int16_t(i % 100 < 50 ? 1000 : -1000);
    WriteMonoWave(path, samples);
}

// Does nothing unless KAITEL_SHOT_DIR is set. The folder must exist already, and the result of
// saving is ignored, so a picture that can't be written fails no test.
void SaveShot(QWidget* widget, const char* name)
{
    if (const char* folder = std::getenv("KAITEL_SHOT_DIR"))
        widget->grab().save(QString::fromUtf8(folder) + "/" + name);
}

// The folder tree is made once and shared by the tests, while the stored folder, the file names
// and the open dialog are set up afresh for each. A test may therefore leave SoundFolder and
// SoundFiles changed, but must remove what it adds to the tree.
class SoundDialogs : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        StartProgramForTest();
        Root = CurrentDirectoryPath() + "/";
        // The names cover what the folder tree must show and what it must leave out: .hidden and
        // readonly are expected to be missing, empty has nothing below it, and deep/one/two gives
        // three levels to open.
        for (const char* folder : {"snd", "other", ".hidden", "readonly", "deep/one/two", "deep/three", "empty"})
            fs::create_directories(Root + folder);
        // All of these get wave data, even notes.txt, so its name alone keeps it out of the list.
        // Upper and lower case are mixed to test the sorting, and the long name forces a
        // horizontal scroll bar.
        for (const char* file : {"snd/b.wav", "snd/A.wav", "snd/c.WAV", "snd/notes.txt", "other/ding.wav",
                                 "snd/a rather long name of a sound file that needs scrolling.wav"})
            WriteWave(Root + file);
        // A folder with a wave file's name: it must be missing from the wave list, yet appear in
        // the folder tree.
        fs::create_directory(Root + "snd/folder.wav");
        fs::create_directory_symlink(Root + "snd", Root + "link");
        // Mode 0555, without a write bit for anyone. It replaces the mode the folder was made
        // with.
        fs::permissions(Root + "readonly", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                               fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    }
    void SetUp() override
    {
        // Stored before the dialog is opened below. A test that wants another folder in the dialog
        // sets it, cancels this dialog and opens a new one.
        SoundFolder = Root + "snd/";
        // Of these names none exists in snd/. ding.wav is in other/ and in media/, which lets the
        // tests tell from the played path where it was found; the last two events have no file.
        const char* files[SoundEventCount] = {"tada.wav", "pin.wav", "tada.wav", "tada.wav", "tada.wav", "ding.wav", "", ""};
        for (int i = 0; i < SoundEventCount; ++i)
            SoundFiles[i] = files[i];
        // Throws away waves recorded earlier, because the tests compare the record with exact
        // lists.
        TakePlayedWaves();
        SendCommand(CmdSelectSound);
        ASSERT_NE(SoundDialog, 0);
    }
    void TearDown() override
    {
        // After a test that ended with OK the dialog is gone and the id is 0.
        if (SoundDialog != 0)
            ClickButton(SoundDialog, CancelButtonItem);
        // The key toggles the tick, so it is sent only when Sound is off, as the TEST cases leave
        // it. The next test then starts with Sound on again.
        if (!IsMenuCommandChecked(CmdSound))
            SendKey('M', true);
    }
    // Absolute, with a trailing slash, so that names are appended directly.
    static std::string Root;
};
std::string SoundDialogs::Root;

TEST_F(SoundDialogs, OpensWithTheEventsAndTheSortedWaveFilesOfTheFolder)
{
    EXPECT_TRUE(IsSoundDialogVisible());
    const std::vector<std::string> entries = Rows(SoundDialog, SoundEventListItem);
    // Stops the test here on a wrong count, since the loop below indexes the rows.
    ASSERT_EQ(entries.size(), size_t(SoundEventCount));
    for (int i = 0; i < SoundEventCount; ++i)
        EXPECT_EQ(entries[i], Labels[i] + SoundFiles[i]);
    EXPECT_EQ(SelectedListRow(SoundDialog, SoundEventListItem), 0) << "Start is selected";
    EXPECT_EQ(DialogItemText(SoundDialog, SoundFolderFieldItem), Root + "snd/");
    EXPECT_EQ(Rows(SoundDialog, WaveListItem),
              (std::vector<std::string>{"a rather long name of a sound file that needs scrolling.wav", "A.wav",
                                        "b.wav", "c.WAV"}))
        << "sorted without regard to case; neither other files nor folders";
    auto* waves = qobject_cast<QListWidget*>(PlatformInternal::DialogItemWidget(SoundDialog, WaveListItem));
    EXPECT_GT(waves->horizontalScrollBar()->maximum(), 0) << "the long name scrolls sideways";

    // The command again, with the dialog already open; what is checked is that no wave was played
    // up to here.
    SendCommand(CmdSelectSound);
    EXPECT_EQ(TakePlayedWaves().size(), 0u);
    SaveShot(PlatformInternal::DialogWidget(SoundDialog), "sound_dialog.png");
}

// The x of the rightmost dark pixel in a band of an image, -1 if none.
int LastInk(const QImage& image, QRect band)
{
    // Reading a pixel outside the image is invalid, so the band is clipped first. A band wholly
    // outside becomes empty, the loops don't run and the result is -1.
    band &= image.rect();
    // Column by column from the right, so the first dark pixel found is the answer. Grey values of
    // 128 and up, such as the faint edge of a smoothed letter, don't count.
    for (int x = band.right(); x >= band.left(); --x)
        for (int y = band.top(); y <= band.bottom(); ++y)
            if (qGray(image.pixel(x, y)) < 128)
                return x;
    return -1;
}

TEST_F(SoundDialogs, EveryFileNameStartsInTheSameColumnAndShowsWhole)
{
    auto* list = qobject_cast<QListWidget*>(PlatformInternal::DialogItemWidget(SoundDialog, SoundEventListItem));
    ASSERT_NE(list, nullptr);
    // The labels are padded alike; in this font Campaign Clear's is the
    // widest, as long as two tab stops.
    const std::vector<int> first = PlatformInternal::ListRowColumnStarts(SoundDialog, SoundEventListItem, 0);
    // One start for the label and one for the file name.
    ASSERT_EQ(first.size(), 2u);
    for (int row = 1; row < SoundEventCount; ++row)
        EXPECT_EQ(PlatformInternal::ListRowColumnStarts(SoundDialog, SoundEventListItem, row), first)
            << Labels[row];

    // Drawn: the whole of each name lies inside the list, clear of the
    // scroll bar; the selection is moved off the rows looked at.
    const QFontMetrics metrics(list->font());
    // Row 6 has no file, so its text is the label alone, and it isn't among the rows measured
    // below. Row 0 is selected on opening, and a dark selection bar there would be taken for ink.
    ClickListRow(SoundDialog, SoundEventListItem, std::string(Labels[6]));
    // The click may have scrolled the list down to row 6; the rows measured must be in sight when
    // the picture is taken.
    list->scrollToTop();
    ProcessPendingEvents();
    const QImage image = list->viewport()->grab().toImage();
    // Rows that have a file name, row 4 with the widest label among them.
    for (int row : {0, 1, 4, 5}) {
        SCOPED_TRACE(Labels[row]);
        const QRect band = list->visualItemRect(list->item(row));
        ASSERT_LE(band.bottom(), image.height()) << "the row shows";
        const int start = PlatformInternal::ListRowColumnStarts(SoundDialog, SoundEventListItem, row).back();
        // Where the name ends if drawn whole. With a start of 100 and a name 40 wide the end is
        // 140; if a "v" is 6 wide, the last ink must lie from 135 to 139, inside the final letter
        // of ".wav".
        const int end = start + metrics.horizontalAdvance(QString::fromStdString(SoundFiles[row]));
        EXPECT_LE(end, image.width());
        const int ink = LastInk(image, band);
        EXPECT_GT(ink, end - metrics.horizontalAdvance("v")) << "the last letter is drawn";
        EXPECT_LT(ink, end);
    }
    SaveShot(PlatformInternal::DialogWidget(SoundDialog), "sound_dialog_columns.png");
}

TEST_F(SoundDialogs, EditsTestAndOkOrCancel)
{
    // Choices are only names, kept in the entries until OK.
    ClickListRow(SoundDialog, WaveListItem, "b.wav");
    // The click on a wave changed the selected event, which is row 0 after opening.
    EXPECT_EQ(ListRow(SoundDialog, SoundEventListItem, 0), std::string(Labels[0]) + "b.wav");
    EXPECT_EQ(SelectedListRow(SoundDialog, SoundEventListItem), 0);

    ClickListRow(SoundDialog, SoundEventListItem, std::string(Labels[1]) + "pin.wav");
    ClickButton(SoundDialog, NoSoundButtonItem);
    EXPECT_EQ(ListRow(SoundDialog, SoundEventListItem, 1), Labels[1]);
    EXPECT_EQ(SoundFiles[1], "pin.wav") << "nothing changes before OK";

    // TEST plays from the folder shown, then from media/, only while Sound is ticked.
    struct TestCase {
        const char* What;
        int Event;
        bool Sound;
        std::string Played;  // empty: nothing
    };
    // These build on the edits above: event 0 now has b.wav and event 1 has none. Event 5 keeps
    // ding.wav, which the folder shown lacks, so media/ is tried.
    const TestCase cases[] = {
        {"a file of the folder shown", 0, true, Root + "snd/b.wav"},
        {"a file only in media/", 5, true, DataDirectory() + "media/ding.wav"},
        {"an event without a file", 1, true, ""},
        {"Sound unticked", 0, false, ""},
    };
    for (const TestCase& c : cases) {
        // The key toggles, so it is sent only when the tick differs from what the case wants.
        if (IsMenuCommandChecked(CmdSound) != c.Sound)
            SendKey('M', true);
        SelectListRow(SoundDialog, SoundEventListItem, c.Event);
        ClickButton(SoundDialog, TestButtonItem);
        const std::vector<std::string> played = TakePlayedWaves();
        if (c.Played.empty())
            EXPECT_TRUE(played.empty()) << c.What;
        else
            EXPECT_EQ(played, std::vector<std::string>{c.Played}) << c.What;
    }

    ClickButton(SoundDialog, OkButtonItem);
    EXPECT_EQ(SoundDialog, 0);
    EXPECT_EQ(SoundFiles[0], "b.wav");
    EXPECT_EQ(SoundFiles[1], "") << "設定なし makes it silent";
    EXPECT_EQ(SoundFiles[5], "ding.wav");
    EXPECT_EQ(SoundFolder, Root + "snd/");
}

TEST_F(SoundDialogs, ChangeFolderThenTestOkOrCancel)
{
    // The first round uses the dialog SetUp opened. OK closes it, so the second round opens its
    // own.
    for (int button : {OkButtonItem, CancelButtonItem}) {
        if (SoundDialog == 0)
            SendCommand(CmdSelectSound);
        InFolderDialog([](DialogId dialog) {
            const TreeItem other = FindItem(dialog, PathTexts(Root + "other"));
            ASSERT_NE(other, 0) << "a sibling of the stored folder is read";
            ClickTreeItem(dialog, other);
            ClickButton(dialog, OkButtonItem);
        });
        ClickButton(SoundDialog, ChangeFolderButtonItem);
        EXPECT_EQ(ChosenFolder, Root + "other/");
        EXPECT_EQ(DialogItemText(SoundDialog, SoundFolderFieldItem), Root + "other/");
        EXPECT_EQ(Rows(SoundDialog, WaveListItem), std::vector<std::string>{"ding.wav"});
        EXPECT_EQ(ListRow(SoundDialog, SoundEventListItem, 0), std::string(Labels[0]) + "tada.wav")
            << "the entries keep their names";

        // ding.wav is in media/ too, so the full path in the check below proves that the folder
        // shown comes first.
        ClickListRow(SoundDialog, WaveListItem, "ding.wav");
        ClickButton(SoundDialog, TestButtonItem);
        EXPECT_EQ(TakePlayedWaves(), std::vector<std::string>{Root + "other/ding.wav"})
            << "TEST plays from the folder shown before OK";

        ClickButton(SoundDialog, button);
        if (button == OkButtonItem) {
            EXPECT_EQ(SoundFolder, Root + "other/") << "stored with its trailing slash";
            EXPECT_EQ(SoundFiles[0], "ding.wav");
            // Puts back what OK stored: the Cancel round expects tada.wav in the first entry and
            // snd/ as the old folder.
            SoundFolder = Root + "snd/";
            SoundFiles[0] = "tada.wav";
        } else {
            EXPECT_EQ(SoundFolder, Root + "snd/") << "Cancel keeps the old folder";
        }
    }
}

TEST_F(SoundDialogs, FolderTreeOpensAtTheStoredFolderAndLeavesOutWhatIsNoSoundFolder)
{
    // The dialog from SetUp was opened with snd/, so it is closed and opened again with the new
    // folder stored.
    SoundFolder = Root + "deep/one/";
    ClickButton(SoundDialog, CancelButtonItem);
    SendCommand(CmdSelectSound);
    std::map<std::string, std::vector<std::string>> tree;
    std::string selected, chosen;
    // Both start as the opposite of what is expected at the end, so the checks fail if the action
    // below doesn't get to set them.
    bool twoHasButton = true, deepHasButton = false;
    double openMs = 0;
    const auto before = std::chrono::steady_clock::now();
    InFolderDialog([&](DialogId dialog) {
        openMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before).count();
        const TreeItem top = TreeItemChildren(dialog, FolderTreeItem, TreeTopLevel).front();
        EXPECT_EQ(TreeItemText(dialog, FolderTreeItem, top), "/");
        selected = BuildFolderPath(dialog, SelectedTreeItem(dialog, FolderTreeItem));
        const TreeItem root = FindItem(dialog, PathTexts(Root));
        ASSERT_NE(root, 0);
        SaveShot(PlatformInternal::DialogWidget(dialog), "folder_dialog.png");
        // Expanding every folder reads the rest of the test's tree.
        QTreeWidget* widget = Tree(dialog);
        // Expanding a folder can bring in items that were not in the list just searched, so each
        // round reaches about one level deeper. The test's tree is three levels deep below Root,
        // and five rounds cover that.
        for (int round = 0; round < 5; ++round)
            for (QTreeWidgetItem* item : widget->findItems("*", Qt::MatchWildcard | Qt::MatchRecursive)) {
                QString path;
                // Puts the path together from the item up to the root: "snd" gives "snd/", and the
                // top item "/" already ends in a slash, giving "/snd/".
                for (QTreeWidgetItem* at = item; at; at = at->parent())
                    path = at->text(0) + (at->text(0).endsWith('/') ? "" : "/") + path;
                // Folders outside Root stay as they are, or the rest of the machine's disk would
                // be read as well.
                if (path.startsWith(QString::fromStdString(Root)))
                    item->setExpanded(true);
            }
        // Records the children under the path relative to Root. A key comes into being with its
        // first child, so a folder without folders, such as empty or deep/one/two, has no entry in
        // the map.
        std::function<void(TreeItem, const std::string&)> collect = [&](TreeItem item, const std::string& path) {
            for (TreeItem child : TreeItemChildren(dialog, FolderTreeItem, item)) {
                tree[path].push_back(TreeItemText(dialog, FolderTreeItem, child));
                collect(child, path + TreeItemText(dialog, FolderTreeItem, child) + "/");
            }
        };
        collect(root, "");
        auto* two = reinterpret_cast<QTreeWidgetItem*>(0);
        for (QTreeWidgetItem* item : widget->findItems("two", Qt::MatchExactly | Qt::MatchRecursive))
            two = item;
        ASSERT_NE(two, nullptr);
        twoHasButton = two->childIndicatorPolicy() == QTreeWidgetItem::ShowIndicator;
        for (QTreeWidgetItem* item : widget->findItems("deep", Qt::MatchExactly | Qt::MatchRecursive))
            deepHasButton = item->childCount() > 0;
        // Chooses a folder other than the selected one, so that the result can't be mistaken for
        // the stored folder; OK then lets the waiting click return.
        ClickTreeItem(dialog, FindItem(dialog, PathTexts(Root + "deep/three")));
        ClickButton(dialog, OkButtonItem);
    });
    ClickButton(SoundDialog, ChangeFolderButtonItem);
    chosen = ChosenFolder;

    EXPECT_EQ(selected, Root + "deep/one/") << "the stored folder is selected on opening";
    EXPECT_EQ(chosen, Root + "deep/three/");
    // The keys are relative to Root, which is itself the empty key. The lists are compared in
    // order, so this checks the sorting too.
    const std::map<std::string, std::vector<std::string>> expected = {
        {"", {"deep", "empty", "other", "snd"}},
        {"deep/", {"one", "three"}},
        {"deep/one/", {"two"}},
        {"snd/", {"folder.wav"}},
    };
    EXPECT_EQ(tree, expected) << "no hidden, read-only or linked folder, sorted";
    EXPECT_FALSE(twoHasButton) << "a folder without folders has no expand button";
    EXPECT_TRUE(deepHasButton);
    std::printf("folder dialog on the test tree opened in %.1f ms\n", openMs);
}

TEST_F(SoundDialogs, FolderDialogCancelAndCloseBoxGiveTheStoredFolder)
{
    // A value different from the stored folder, to show that Cancel writes ChosenFolder rather
    // than leaving it alone.
    ChosenFolder = "/elsewhere/";
    InFolderDialog([](DialogId dialog) {
        // Another folder is selected first, so Cancel has a choice to discard.
        ClickTreeItem(dialog, FindItem(dialog, PathTexts(Root + "other")));
        ClickButton(dialog, CancelButtonItem);
    });
    ClickButton(SoundDialog, ChangeFolderButtonItem);
    EXPECT_EQ(ChosenFolder, SoundFolder);
    EXPECT_EQ(DialogItemText(SoundDialog, SoundFolderFieldItem), SoundFolder);
}

// A folder or a file whose name holds a line end cannot be kept in
// Kaitel.ini: choosing one brings the message, and the choice before it
// stays, up to OK.
TEST_F(SoundDialogs, NamesWithLineEndsAreRefused)
{
    ClickButton(SoundDialog, CancelButtonItem);
    const std::string folder = Root + "lines/";
    fs::create_directories(folder + "kept");
    // Linux allows any byte but a slash and a zero in a name, so such folders and files can really
    // exist.
    fs::create_directories(folder + "with\nbreak");
    WriteWave(folder + "kept/bad\nname.wav");
    WriteWave(folder + "kept/cr\rname.wav");
    WriteWave(folder + "kept/good.wav");
    SoundFolder = folder + "kept/";
    SendCommand(CmdSelectSound);
    ASSERT_NE(SoundDialog, 0);
    // Empties the log, so that the counts below take in just the messages of this test.
    TakeMessageBoxLog();

    InFolderDialog([folder](DialogId dialog) {
        const TreeItem broken = FindItem(dialog, PathTexts(folder + "with\nbreak"));
        ASSERT_NE(broken, 0);
        ClickTreeItem(dialog, broken);
        ClickButton(dialog, OkButtonItem);
    });
    // Queued before the click, since the message box comes up while the click is still being
    // handled.
    QueueMessageBoxAnswer(AnswerOk);
    ClickButton(SoundDialog, ChangeFolderButtonItem);
    std::vector<MessageBoxRecord> log = TakeMessageBoxLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].Text, "改行を含むファイル名は使用できません");
    EXPECT_EQ(log[0].Caption, "Kaitel32-Error");
    EXPECT_EQ(DialogItemText(SoundDialog, SoundFolderFieldItem), folder + "kept/");
    EXPECT_EQ(ChosenFolder, folder + "kept/");

    for (const std::string name : {"bad\nname.wav", "cr\rname.wav"}) {
        SCOPED_TRACE(name);
        QueueMessageBoxAnswer(AnswerOk);
        ClickListRow(SoundDialog, WaveListItem, name);
        log = TakeMessageBoxLog();
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0].Text, "改行を含むファイル名は使用できません");
        // The entry keeps the name from SetUp, even though the folder shown has no such file.
        EXPECT_EQ(ListRow(SoundDialog, SoundEventListItem, 0), std::string(Labels[0]) + "tada.wav");
    }
    ClickListRow(SoundDialog, WaveListItem, "good.wav");
    EXPECT_TRUE(TakeMessageBoxLog().empty());
    ClickButton(SoundDialog, OkButtonItem);
    EXPECT_EQ(SoundFolder, folder + "kept/");
    EXPECT_EQ(SoundFiles[0], "good.wav");
    // The tests share Root, and the folder tree test compares its listing exactly; a lines folder
    // left behind would turn up there.
    fs::remove_all(folder);
}

// The dialogs on this machine's own folders: the tree is read lazily, so
// that opening never waits for a whole disk.
TEST_F(SoundDialogs, OpenQuicklyOnTheRealRoot)
{
    ClickButton(SoundDialog, CancelButtonItem);
    for (const std::string& folder : {std::string("/"), Root + "Sound/", std::string("/usr/share/sounds/sf2/")}) {
        SoundFolder = folder;
        auto before = std::chrono::steady_clock::now();
        SendCommand(CmdSelectSound);
        const double soundMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before).count();
        double folderMs = 0;
        std::vector<std::string> drives, read;
        before = std::chrono::steady_clock::now();
        // The time is taken as soon as the action runs, before the walk over the items. It covers
        // the click and the opening of the dialog.
        InFolderDialog([&](DialogId dialog) {
            folderMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before).count();
            for (TreeItem drive : TreeItemChildren(dialog, FolderTreeItem, TreeTopLevel))
                drives.push_back(TreeItemText(dialog, FolderTreeItem, drive));
            // The folders whose folders were read.
            for (QTreeWidgetItem* item : Tree(dialog)->findItems("*", Qt::MatchWildcard | Qt::MatchRecursive)) {
                // An item without children was either not read or has no folders to show; the two
                // can't be told apart here, so neither is counted.
                if (item->childCount() == 0)
                    continue;
                QString path;
                for (QTreeWidgetItem* at = item; at; at = at->parent())
                    path = at->text(0) + (at->text(0).endsWith('/') ? "" : "/") + path;
                read.push_back(path.toStdString());
            }
            if (folder == "/")
                SaveShot(PlatformInternal::DialogWidget(dialog), "folder_dialog_root.png");
            ClickButton(dialog, CancelButtonItem);
        });
        ClickButton(SoundDialog, ChangeFolderButtonItem);
        ASSERT_FALSE(drives.empty());
        EXPECT_EQ(drives.front(), "/");
        // The times are printed for information and have no limit. What the test checks is which
        // folders were read.
        std::printf("%s: sound dialog %.1f ms, folder dialog %.1f ms\n", folder.c_str(), soundMs, folderMs);
        // Only the folders above the stored one, whatever the disk holds
        // beside them ("/" itself is shown closed).
        EXPECT_EQ(read.empty(), folder == "/") << folder;
        // rfind from position 0 is a test for a prefix: for /usr/share/sounds/sf2/ the path
        // /usr/share/ gives 0, while /etc/ isn't found and fails. Paths end in a slash, so
        // /usr/sh/ would not pass for /usr/share/.
        for (const std::string& path : read)
            EXPECT_EQ(folder.rfind(path, 0), 0u) << path << " was read for " << folder;
        ClickButton(SoundDialog, CancelButtonItem);
    }
    // Opens the dialog once more with the last folder still stored; TearDown closes it with
    // Cancel.
    SendCommand(CmdSelectSound);
}

}  // namespace
