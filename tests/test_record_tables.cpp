// The record tables: loading them from Kaitel.ini, ranking a finished sheet
// and a finished campaign, and writing them back, on real files in the
// program's folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/game_flow.h"
#include "engine/game_state.h"
#include "dialogs/record_dialogs.h"
#include "files/record_tables.h"
#include "platform/platform.h"
#include "platform/test_hooks.h"
#include "resources/resources.h"
#include "tests/support/sheet_fixtures.h"
#include "tests/support/test_support.h"
#include "tests/support/window_test_support.h"
#include "window/board_view.h"
#include "window/shell.h"
#include "window/presenter.h"

namespace {

const char* const HighScorePrompt = "High Score!  Input Your Name";
const char* const RestPrompt = "Rest Record!  Input Your Name";

// Notes the prompt of every modal name dialog as it comes up; the queued
// answer then types the name and presses OK. Where no name is expected, the
// log presses OK itself, so that a wrong question fails instead of hanging.
class NameDialogLog : public QObject {
public:
    // The log has to exist before the sheet is finished, since it sees only dialogs that come up
    // while its filter is installed. With pressOk left false the test must queue an answer itself.
    explicit NameDialogLog(bool pressOk = false) : PressOk(pressOk) { qApp->installEventFilter(this); }
    ~NameDialogLog() override { qApp->removeEventFilter(this); }
    std::vector<std::string> Prompts;

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == QEvent::Show && object->isWidgetType() && static_cast<QWidget*>(object)->isWindow()) {
            const DialogId dialog = RunningModalDialog();
            // A dialog that causes several Show events is noted once, so the length of Prompts is
            // the number of questions asked.
            if (dialog && dialog != Last) {
                Prompts.push_back(DialogItemText(dialog, StaticTextItem));
                if (PressOk)
                    QTimer::singleShot(0, [] {
                        // The button is looked for when the timer fires, not when the dialog
                        // shows. By then the dialog's event loop is running and can be ended; if
                        // the dialog has gone already there is no modal widget and nothing is
                        // pressed.
                        if (QWidget* modal = QApplication::activeModalWidget())
                            for (QPushButton* button : modal->findChildren<QPushButton*>())
                                if (button->text() == "OK")
                                    button->click();
                    });
            }
            // Set on each Show of a window, also to 0 when no modal dialog runs. A later dialog
            // that gets the same id is thus logged again once another window has shown in between.
            Last = dialog;
        }
        return false;
    }

private:
    const bool PressOk;
    DialogId Last = 0;
};

// These three columns are what the program must give a table whose section is not in the file.
// Scores fall and rests rise, since fewer tiles left is better; the pairs of equal values let the
// tests see where a tie is entered.
const char* const DefaultNames[10] = {"AAA", "BBB", "CCC", "DDD", "EEE", "FFF", "GGG", "HHH", "III", "JJJ"};
const char* const DefaultScores[10] = {"100", "90", "80", "80", "70", "70", "60", "60", "50", "50"};
const char* const DefaultRests[10] = {"5", "5", "10", "10", "15", "15", "20", "20", "30", "30"};

std::string SettingsPath()
{
    // The file name is appended directly, so ProgramDirectory has to end with its separator.
    return ProgramDirectory + "Kaitel.ini";
}

// Writes Kaitel.ini as it stands on disk; "\n" becomes CR LF.
void WriteSettingsFile(const std::string& lines)
{
    std::string bytes;
    for (char c : lines) {
        if (c == '\n')
            bytes += '\r';
        bytes += c;
    }
    // Binary mode keeps the bytes as built; a text stream could turn each LF into CR LF once more
    // on Windows. The temporary stream closes at the end of the statement, so the file is complete
    // before anything loads it.
    std::ofstream(SettingsPath(), std::ios::binary) << bytes;
}

std::string ReadSettingsBytes()
{
    // A file that does not exist gives an empty string, not an error, so a search in the result
    // then finds nothing.
    std::ifstream in(SettingsPath(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A table's rows as its list shows them.
std::vector<std::string> Rows(const std::vector<RecordRow>& table)
{
    std::vector<std::string> rows;
    for (const RecordRow& row : table)
        rows.push_back(RecordRowText(row));
    return rows;
}

// What a record dialog's list shows.
std::vector<std::string> ListRows(DialogId dialog, int list)
{
    // Reads the rows back from the widget, so that a test can compare what is displayed with what
    // Rows makes of the tables in memory.
    std::vector<std::string> rows;
    for (int i = 0; i < ListRowCount(dialog, list); ++i)
        rows.push_back(ListRow(dialog, list, i));
    return rows;
}

// The fields of a row between its tabs: the name column is 14 wide as the
// original counted it (ASCII names put the date at byte 15 and the value at
// byte 36), the date column 20.
std::string Field(const std::string& row, int index)
{
    size_t start = 0;
    // Each round moves start just behind the next tab. In "Taro          \t(date) \t75" index 0
    // gives the padded name, index 1 the padded date and index 2 "75". A row with too few tabs
    // gives a text that matches no expected value.
    for (int i = 0; i < index; ++i) {
        start = row.find('\t', start);
        if (start == std::string::npos)
            return "<no field>";
        ++start;
    }
    // The value is the last field and runs to the end of the row, so a stray third tab would stay
    // visible in it.
    const size_t end = index < 2 ? row.find('\t', start) : std::string::npos;
    return row.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

std::string Trimmed(std::string text)
{
    // Only blanks at the end are padding. A leading blank belongs to the name, as in " [Boss]",
    // and has to survive; a name made of blanks alone becomes empty.
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

std::string NameOf(const std::string& row)
{
    return Trimmed(Field(row, 0));
}

std::string DateOf(const std::string& row)
{
    return Trimmed(Field(row, 1));
}

std::string ValueOf(const std::string& row)
{
    // Not trimmed, because the value column has no padding: a blank too many has to show up as a
    // difference.
    return Field(row, 2);
}

// The columns of a row line up: the name and date fields fill their widths.
testing::AssertionResult KeepsColumns(const std::string& row)
{
    // Exactly two tabs are allowed. A tab that got into a name or a date from the file would push
    // the later columns along.
    if (std::count(row.begin(), row.end(), '\t') != 2)
        return testing::AssertionFailure() << "not three fields: " << row;
    // Widths are compared in CP932 bytes, not in UTF-8 length, which would let a padded name of
    // kanji pass although its column is too narrow.
    if (Cp932Width(Field(row, 0)) < RecordNameBytes || Cp932Width(Field(row, 1)) < RecordDateBytes)
        return testing::AssertionFailure() << "a field narrower than its column: " << row;
    if (Cp932Width(NameOf(row)) > RecordNameBytes)
        return testing::AssertionFailure() << "a name wider than its column: " << row;
    return testing::AssertionSuccess();
}

std::vector<std::string> Names(const std::vector<RecordRow>& table)
{
    std::vector<std::string> names;
    for (const std::string& row : Rows(table))
        names.push_back(NameOf(row));
    return names;
}

std::vector<std::string> Values(const std::vector<RecordRow>& table)
{
    std::vector<std::string> values;
    for (const std::string& row : Rows(table))
        values.push_back(ValueOf(row));
    return values;
}

// The default table with a new row at place, the last row dropped.
std::vector<std::string> WithEntry(const char* const (&column)[10], int place, const std::string& entry)
{
    // Place 4 with "Taro" gives AAA to DDD, Taro, then EEE to III, and JJJ drops out. Place -1
    // leaves the defaults as they are, and the entry is then ignored.
    std::vector<std::string> table(std::begin(column), std::end(column));
    if (place >= 0) {
        table.insert(table.begin() + place, entry);
        table.pop_back();
    }
    return table;
}

bool LooksLikeRecordDate(const std::string& date)
{
    // A 9 stands for any digit and the other characters for themselves. Only the shape is tested,
    // not whether the date exists; RecordDate is compared with the clock in a test of its own.
    const std::string shape = "(99/99/99 99:99:99)";
    if (date.size() != shape.size())
        return false;
    for (size_t i = 0; i < shape.size(); ++i)
        if (shape[i] == '9' ? !(date[i] >= '0' && date[i] <= '9') : date[i] != shape[i])
            return false;
    return true;
}

// A sheet of the current size on which one click on the pair of 3s at the
// bottom left ends the game, leaving `rest` tiles in a chequered pattern
// that holds no pair; the click itself scores nothing, so the final score
// is `score`.
void FinishSheet(double score, int rest)
{
    // Sizes are read from Game, so the sheet fits whatever UseSheetSize set. At least two columns
    // are needed for the pair, and rest may be no more than (w - 2) * h, as the two left columns
    // stay free of leftover tiles.
    const int w = Game.SheetSizeX;
    const int h = Game.SheetSizeY;
    std::vector<std::string> rows(h, std::string(w, '.'));
    rows[h - 1][0] = rows[h - 1][1] = '3';
    for (int i = 0; i < rest; ++i) {
        // Fills columns from the third one on, each from the bottom up. With h = 12 and rest = 31,
        // columns 2 and 3 are full and column 4 holds the last 7. There are no holes beneath a
        // tile, and neighbours differ because x + y changes by one between them.
        const int x = 2 + i / h;
        const int y = h - 1 - i % h;
        rows[y][x] = char('1' + (x + y) % 2);
    }
    // CellNo is kept across SetSheet because it is the number in parentheses of the Matrix: with
    // another value the score would be ranked in the tables of a different Matrix.
    const int8_t kinds = Game.CellNo;
    SetSheet(PlainTiles, rows);
    Game.CellNo = kinds;
    // The score is set after the sheet has been laid out and before the click, because the click
    // ends the game and ranks whatever Score holds then.
    Game.Score = score;
    ClickCell(0, h - 1);
    // These confirm that the click really ended the game with the wanted remainder; otherwise a
    // missing record could be put down to the tables when the sheet was at fault.
    ASSERT_EQ(Game.GameOver, 1);
    ASSERT_EQ(Rest(), rest);
}

// The tests work on the real settings file and on the global Game, SheetRecords and
// CampaignRecords. SetUp therefore brings all of them to one start: no file, no tables held over,
// normal play, 16x12 with 5 kinds.
class RecordFiles : public testing::Test {
protected:
    static void SetUpTestSuite() { StartProgramForTest(); }

    void SetUp() override
    {
        // The order matters. A change of the sheet writes tables that hold new records, so
        // leftovers are forgotten before UseSheetSize runs; the file is removed before it as well,
        // so that loading finds no section and takes the default rows.
        ForgetTables();
        // Removing a file that is not there is no error, so the first test needs no special case.
        std::filesystem::remove(SettingsPath());
        std::filesystem::remove(ProgramDirectory + "Kaitel.tmp");
        SetOptionTick(CmdCampaign, false);
        SetOptionTick(CmdScoreOption, false);
        UseSheetSize(16, 12, 5);
        TakeMessageBoxLog();
    }

    void TearDown() override
    {
        SetOptionTick(CmdCampaign, false);
        SetOptionTick(CmdScoreOption, false);
        Game.CampaignTane = 0;
        HideRecordDialogs();
        // Again before UseSheetSize, so that the records of the finished test are not written on
        // the way back to the standard sheet.
        ForgetTables();
        UseSheetSize(16, 12, 5);
        TakeMessageBoxLog();
    }

    // No tables held, as at start: the next load reads the file again.
    static void ForgetTables()
    {
        // Fresh objects also drop the Matrix name and any rows not yet saved, without writing
        // them. A test that wants its rows on disk has to see them saved before it calls this.
        SheetRecords = RecordTables{};
        CampaignRecords = RecordTables{};
    }

    // A real change of the sheet size, as the size commands make it.
    static void UseSheetSize(int columns, int rows, int kinds)
    {
        // Kinds, tile set and size are all set before StartGame, because the Matrix is made of
        // columns, rows and kinds together, as in "8x6(5)".
        Game.CellNo = static_cast<int8_t>(kinds);
        Game.TileSetType = PlainTiles;
        SetSheetSize(columns, rows);
        // Clears the mark left by a sheet finished earlier in the test, so that the new game does
        // not start from a game already over.
        Game.GameOver = 0;
        ShowHappenings(StartGame(0));
        ASSERT_EQ(Game.SheetSizeX, columns);
        ASSERT_EQ(Game.SheetSizeY, rows);
    }

    // Finishes a sheet; when a name is expected, the dialog gets it.
    static void FinishWithName(double score, int rest, const std::string& name)
    {
        // Queued first, because the click inside FinishSheet opens the dialog and waits for it.
        // One answer is enough even when both tables take the result, as the name is asked for
        // once.
        QueueModalDialogAnswer({{NameFieldItem, name}}, OkButtonItem);
        FinishSheet(score, rest);
    }
};

TEST_F(RecordFiles, FinishedSheetRanksScoreAndRestInTheDefaultTables)
{
    // Places count from 0 in the default columns. 75 comes after 100, 90, 80, 80 and so takes
    // place 4, as 12 does after 5, 5, 10, 10. 80 goes above both older 80s, to place 2. 50 goes
    // above both 50s, to place 8, and pushes out the last row. A rest of 31 is worse than 30 and
    // is not entered.
    const struct {
        const char* name;
        double score;
        int rest;
        int scorePlace;  // -1: not entered
        int restPlace;
        // Null where no score is entered; it is read only under the scorePlace check below.
        const char* scoreText;
    } cases[] = {
        {"75 and 12 enter place 5 of both", 75, 12, 4, 4, "75"},
        {"equal values rank above the older ones", 80, 10, 2, 2, "80"},
        {"best of both", 120, 0, 0, 0, "120"},
        {"equal to the last row, the old last row goes", 50, 30, 8, 8, "50"},
        {"a high score alone", 101, 31, 0, -1, "101"},
        {"a rest record alone", 10, 4, -1, 0, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case from the default rows again; a "Taro" left from the case before would
        // shift the places and add equal values.
        ForgetTables();
        LoadRecordTables();
        NameDialogLog asked;
        FinishWithName(c.score, c.rest, "Taro");
        // One name for both tables, asked for the high score when there is one.
        EXPECT_EQ(asked.Prompts, std::vector<std::string>{c.scorePlace >= 0 ? HighScorePrompt : RestPrompt});

        const std::vector<std::string> high = Rows(SheetRecords.HighScores);
        const std::vector<std::string> rest = Rows(SheetRecords.Rests);
        EXPECT_EQ(Names(SheetRecords.HighScores), WithEntry(DefaultNames, c.scorePlace, "Taro"));
        EXPECT_EQ(Names(SheetRecords.Rests), WithEntry(DefaultNames, c.restPlace, "Taro"));
        if (c.scorePlace >= 0) {
            EXPECT_EQ(ValueOf(high[c.scorePlace]), c.scoreText);
            // The new row is also the selected one in its list, which is how the player finds it.
            // A table the result did not enter has no selection to check.
            EXPECT_EQ(SelectedListRow(RecordDialog, HighScoreListItem), c.scorePlace);
        }
        if (c.restPlace >= 0) {
            EXPECT_EQ(ValueOf(rest[c.restPlace]), std::to_string(c.rest));
            EXPECT_EQ(SelectedListRow(RecordDialog, RestListItem), c.restPlace);
        }
        if (c.scorePlace >= 0 && c.restPlace >= 0) {
            EXPECT_EQ(DateOf(high[c.scorePlace]), DateOf(rest[c.restPlace])) << "one date for both records";
            EXPECT_TRUE(LooksLikeRecordDate(DateOf(high[c.scorePlace]))) << high[c.scorePlace];
        }
        EXPECT_TRUE(IsDialogVisible(RecordDialog));
        EXPECT_EQ(ListRows(RecordDialog, HighScoreListItem), high) << "the dialog shows the tables";
        EXPECT_EQ(ListRows(RecordDialog, RestListItem), rest);
        EXPECT_EQ(DialogPosition(RecordDialog).X, MainWindowPosition().X);
        EXPECT_EQ(DialogPosition(RecordDialog).Y, MainWindowPosition().Y);
        EXPECT_EQ(RunningModalDialog(), 0);
        HideRecordDialogs();
    }
}

TEST_F(RecordFiles, SheetWithoutRecordAsksNothingAndShowsNothing)
{
    NameDialogLog asked(true);
    // Just outside both tables: 40 is below the last score of 50, and 31 is more than the last
    // rest of 30. Both tables have ten rows, so there is no free place either.
    FinishSheet(40, 31);
    EXPECT_TRUE(asked.Prompts.empty());
    EXPECT_EQ(Names(SheetRecords.HighScores), WithEntry(DefaultNames, -1, ""));
    EXPECT_EQ(Values(SheetRecords.Rests), WithEntry(DefaultRests, -1, ""));
    EXPECT_FALSE(IsDialogVisible(RecordDialog));
    // Dirty marks tables with something to write. Loading and a result that was not entered must
    // leave it false.
    EXPECT_FALSE(SheetRecords.Dirty);
}

TEST_F(RecordFiles, ScoreOptionTakesTheRestOffTheScoreForGood)
{
    SetOptionTick(CmdScoreOption, true);
    // 80 less the 12 tiles left is 68. Game.Score itself is changed, not just the value put in the
    // table, and 68 falls behind 100, 90, 80, 80, 70, 70 to place 6.
    FinishWithName(80, 12, "Jiro");
    EXPECT_EQ(Game.Score, 68);
    EXPECT_EQ(Values(SheetRecords.HighScores),
              WithEntry(DefaultScores, 6, "68")) << "68 ranks below the 70s";
}

TEST_F(RecordFiles, RecordRowsKeepFixedColumns)
{
    FinishWithName(75, 12, "Taro");
    // Index 4 is where 75 ranks among the defaults. "Taro" and ten blanks fill bytes 0 to 13 with
    // a tab at 14; the date of 19 characters and one blank fill 15 to 34 with a tab at 35; the
    // value starts at 36.
    const std::string row = Rows(SheetRecords.HighScores)[4];
    EXPECT_EQ(row.substr(0, 15), "Taro          \t");
    EXPECT_EQ(row[35], '\t');
    EXPECT_EQ(row.substr(36), "75");
    EXPECT_EQ(Rows(SheetRecords.HighScores)[0], "AAA           \t(96/03/20 00:00:00) \t100");
}

TEST_F(RecordFiles, EmptySectionStaysEmptyUntilTheFirstRecord)
{
    // Both headers are present but have no lines under them. That is an empty table, unlike a
    // missing section, which gives the ten default rows.
    WriteSettingsFile("[S16x12(5)]\n\n[C16x12(5)]\n\n");
    ForgetTables();
    LoadRecordTables();
    EXPECT_TRUE(SheetRecords.HighScores.empty());
    EXPECT_TRUE(SheetRecords.Rests.empty());

    FinishWithName(3, 150, "First");
    EXPECT_EQ(Names(SheetRecords.HighScores), std::vector<std::string>{"First"});
    EXPECT_EQ(Values(SheetRecords.Rests), std::vector<std::string>{"150"});

    // A table with room takes a worse value at its end.
    HideRecordDialogs();
    // 2 is lower than 3 and 151 tiles are more than 150, yet both are entered, because a table
    // with fewer than ten rows always has a place left at the end.
    FinishWithName(2, 151, "Second");
    EXPECT_EQ(Names(SheetRecords.HighScores), (std::vector<std::string>{"First", "Second"}));
    EXPECT_EQ(Values(SheetRecords.Rests), (std::vector<std::string>{"150", "151"}));
}

// The default high-score table as LoadingReadsSectionsAsWritten shows rows.
std::vector<std::string> DefaultRows()
{
    std::vector<std::string> rows;
    for (int i = 0; i < 10; ++i)
        rows.push_back(std::string(DefaultNames[i]) + "|(96/03/20 00:00:00)|" + DefaultScores[i]);
    return rows;
}

TEST_F(RecordFiles, LoadingReadsSectionsAsWritten)
{
    // Two bytes a kanji in the CP932 count: these four make 8, the X makes 9, and two more kanji
    // make 13. The next one would make 15, so the cut name below ends after 山田, one byte short of
    // the limit.
    const std::string japanese = "山田太郎";  // 12 bytes
    // The expected rows are name, date and value without padding, joined by bars. A score of 12.7
    // is shown rounded as 13. The date of 21 characters is cut to the column's 20 by dropping its
    // last digit, so the closing parenthesis is kept.
    const struct {
        const char* name;
        std::string file;
        std::vector<std::string> rows;  // of the high-score list, name|date|value
    } cases[] = {
        {"three lines, closed by the empty line",
         "[system]\nCellSize=32\n\n[S16x12(5)]\nA (24/01/02 03:04:05)=300\nB (24/01/02 03:04:06)=200\n"
         "C (24/01/02 03:04:07)=12.7\n\nD (24/01/02 03:04:08)=1\n",
         {"A|(24/01/02 03:04:05)|300", "B|(24/01/02 03:04:06)|200", "C|(24/01/02 03:04:07)|13"}},
        {"a line without \" (\" ends the table",
         "[S16x12(5)]\nA (24/01/02 03:04:05)=300\nB=200\nC (24/01/02 03:04:07)=100\n",
         {"A|(24/01/02 03:04:05)|300"}},
        {"a line without \")=\" ends the table",
         "[S16x12(5)]\nA (24/01/02 03:04:05)=300\nB (24/01/02 03:04:06) 200\n", {"A|(24/01/02 03:04:05)|300"}},
        {"the next section header ends the table",
         "[S16x12(5)]\nA (24/01/02 03:04:05)=300\n[C16x12(5)]\nB (24/01/02 03:04:06)=3\n",
         {"A|(24/01/02 03:04:05)|300"}},
        {"at most ten lines",
         "[S16x12(5)]\n1 (x)=1\n2 (x)=2\n3 (x)=3\n4 (x)=4\n5 (x)=5\n6 (x)=6\n7 (x)=7\n8 (x)=8\n9 (x)=9\n"
         "10 (x)=10\n11 (x)=11\n",
         {"1|(x)|1", "2|(x)|2", "3|(x)|3", "4|(x)|4", "5|(x)|5", "6|(x)|6", "7|(x)|7", "8|(x)|8", "9|(x)|9",
          "10|(x)|10"}},
        {"LF alone, no line end at the end of the file",
         std::string("[S16x12(5)]\nA (24/01/02 03:04:05)=300"), {"A|(24/01/02 03:04:05)|300"}},
        {"the rest of the header line skipped, the date up to the first \")=\"",
         "[S16x12(5)] tail\n (a)b)=7\n", {"|(a)b)|7"}},
        {"a header only at the start of a line", "junk[S16x12(5)] tail\n (a)b)=7\n", DefaultRows()},
        {"a hand-edited date with an inner \")\"", "[S16x12(5)]\nA (24/01/02) 03:04)=7\n",
         {"A|(24/01/02) 03:04)|7"}},
        {"the date from the last \" (\" before \")=\"", "[S16x12(5)]\nA (B (24/01/02)=7\n",
         {"A (B|(24/01/02)|7"}},
        {"a header of another Matrix is not this one: the defaults",
         "[S116x12(5)]\nA (x)=1\n\n[S16x12(50)]\nB (x)=2\n[S16x12(5)\n", DefaultRows()},
        {"a long hand-edited name is cut to 14 bytes",
         "[S16x12(5)]\nABCDEFGHIJKLMNOPQRST (24/01/02 03:04:05)=9\n", {"ABCDEFGHIJKLMN|(24/01/02 03:04:05)|9"}},
        {"a UTF-8 name is cut to 14 as the original counts, before the character that would split",
         "[S16x12(5)]\n" + japanese + "X" + japanese + " (24/01/02 03:04:05)=9\n",
         {japanese + "X山田|(24/01/02 03:04:05)|9"}},
        {"seven kanji are 14 bytes in the original and stay whole",
         "[S16x12(5)]\n一二三四五六七 (24/01/02 03:04:05)=9\n", {"一二三四五六七|(24/01/02 03:04:05)|9"}},
        {"a name from the original platform is converted",
         "[S16x12(5)]\n\x8e\x52\x93\x63 (24/01/02 03:04:05)=9\n", {"山田|(24/01/02 03:04:05)|9"}},
        {"a long date keeps the value column",
         "[S16x12(5)]\nA (2024/01/02 03:04:05)=9\n", {"A|(2024/01/02 03:04:0)|9"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the tables are written here; the lines are given with LF.
        std::ofstream(SettingsPath(), std::ios::binary) << c.file;
        // The loader must go to the file in each case. Tables still held for this Matrix would
        // otherwise hide what the new file contains.
        ForgetTables();
        LoadRecordTables();
        std::vector<std::string> rows;
        for (const std::string& row : Rows(SheetRecords.HighScores)) {
            // The padded row is checked before its padding is trimmed away; a wrong column width
            // would not show in the joined text below.
            EXPECT_TRUE(KeepsColumns(row));
            rows.push_back(NameOf(row) + "|" + DateOf(row) + "|" + ValueOf(row));
        }
        EXPECT_EQ(rows, c.rows);
    }
}

TEST_F(RecordFiles, DamagedFilesNeverBreakTheColumns)
{
    std::string binary = "[S16x12(5)]\n";
    // 131 is odd, so any 256 successive steps give all 256 byte values once. The 4096 bytes
    // therefore hold each value 16 times, among them NUL, tab, CR and LF.
    for (int i = 0; i < 4096; ++i)
        binary += static_cast<char>((i * 131 + 7) & 0xFF);
    // The length is given because a string built from the literal alone would end at the NUL. It
    // counts 3 bytes for the name, a blank, 19 for the date, then the equals sign, the digit and
    // the line end: 26.
    const std::string nul("N\0L (24/01/02 03:04:05)=4\n", 26);
    // A header without its closing bracket is no header, so the ten defaults appear; a complete
    // header with nothing after it gives an empty table. A record line counts only when it is
    // whole, so the file cut off inside its second line gives one row.
    const struct {
        const char* name;
        std::string file;
        int rows;  // -1: whatever the bytes make of it
    } cases[] = {
        {"cut off in the header", "[S16x12(5)", 10},
        {"cut off after the header", "[S16x12(5)]", 0},
        {"cut off inside a record line", "[S16x12(5)]\nA (24/01/02 03:04:05)=9\nB (24/01/0", 1},
        {"binary after the header", binary, -1},
        {"a NUL byte inside a name", "[S16x12(5)]\n" + nul, 1},
        {"a name of two megabytes", "[S16x12(5)]\n" + std::string(2 << 20, 'x') + " (24/01/02 03:04:05)=9\n", 1},
        {"a tab inside a hand-edited date", "[S16x12(5)]\nBob (24/01/0\t(2) )=7\n", 1},
        {"a value of three hundred digits", "[S16x12(5)]\nA (24/01/02 03:04:05)=" + std::string(300, '9') + "\n", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(SettingsPath(), std::ios::binary) << c.file;
        ForgetTables();
        LoadRecordTables();
        const std::vector<std::string> rows = Rows(SheetRecords.HighScores);
        // Ten rows are the limit whatever the file holds; for the binary case this and the column
        // check are all that can be said of the loaded rows.
        EXPECT_LE(rows.size(), 10u);
        if (c.rows >= 0) {
            EXPECT_EQ(rows.size(), static_cast<size_t>(c.rows));
        }
        for (const std::string& row : rows)
            EXPECT_TRUE(KeepsColumns(row));
        // A record made now still ranks and is written and read back.
        FinishWithName(1e300, 0, "Taro");
        HideRecordDialogs();
        // 1e300 is greater than a number of three hundred nines, and an equal value would still
        // rank above an older row, so the new record is first in all these cases.
        EXPECT_EQ(Names(SheetRecords.HighScores)[0], "Taro");
        SaveRecordTables();
        const std::vector<std::string> saved = Rows(SheetRecords.HighScores);
        ForgetTables();
        LoadRecordTables();
        // Whole rows are compared, so names, dates and values taken from a damaged file must come
        // out of saving and loading unchanged.
        EXPECT_EQ(Rows(SheetRecords.HighScores), saved);
    }
}

TEST_F(RecordFiles, RestTableFormatsAndDefaults)
{
    // The rest of a sheet is shown as a whole number, 2.6 as 3, and the campaign's average rest
    // with two decimals, 2.456 as 2.46. Each section counts for itself: both files of scores are
    // missing here, and only those tables get the defaults.
    WriteSettingsFile("[C16x12(5)]\nA (24/01/02 03:04:05)=2.6\n\n[CampaignClear]\nB (24/01/02 03:04:05)=2.456\n\n");
    ForgetTables();
    LoadRecordTables();
    EXPECT_EQ(Values(SheetRecords.Rests), std::vector<std::string>{"3"});
    EXPECT_EQ(Values(SheetRecords.HighScores), WithEntry(DefaultScores, -1, "")) << "no [S...] section";

    SetOptionTick(CmdCampaign, true);
    // LoadRecordTables fills the tables of the current mode, so the option has to be set before
    // the call for the campaign's to be read.
    LoadRecordTables();
    EXPECT_EQ(CampaignRecords.Matrix, "Campaign");
    EXPECT_EQ(Values(CampaignRecords.Rests), std::vector<std::string>{"2.46"});
    EXPECT_EQ(Values(CampaignRecords.HighScores), WithEntry(DefaultScores, -1, ""));
}

TEST_F(RecordFiles, SavingMovesTheSectionsOfTheMatrixToTheEnd)
{
    WriteSettingsFile("[system]\nCellSize=32\n\n[S16x12(5)]\nOld (24/01/02 03:04:05)=500\n\n[S8x6(5)]\n"
                      "Other (24/01/02 03:04:05)=1\n\n[C16x12(5)]\nOld (24/01/02 03:04:05)=1\n\n[Sound]\nSound=0\n\n");
    ForgetTables();
    LoadRecordTables();
    FinishWithName(75, 12, "Taro");
    // 75 ranks second after the 500 from the file. The date is the time of the run, so it is taken
    // from the row and put into the expected text.
    const std::string date = DateOf(Rows(SheetRecords.HighScores)[1]);
    EXPECT_EQ(ReadSettingsBytes().find("Taro"), std::string::npos) << "not written before it is asked for";

    SaveRecordTables();
    // The two sections of 16x12(5) are taken out of their places and appended, scores first, while
    // the others keep their order and their text. In the rest table the old 1 stays ahead of the
    // new 12.
    const std::string expected =
        "[system]\r\nCellSize=32\r\n\r\n[S8x6(5)]\r\nOther (24/01/02 03:04:05)=1\r\n\r\n[Sound]\r\nSound=0\r\n\r\n"
        "[S16x12(5)]\r\nOld (24/01/02 03:04:05)=500\r\nTaro " +
        date + "=75\r\n\r\n[C16x12(5)]\r\nOld (24/01/02 03:04:05)=1\r\nTaro " + date + "=12\r\n\r\n";
    EXPECT_EQ(ReadSettingsBytes(), expected);
    EXPECT_FALSE(SheetRecords.Dirty);

    // Written once, the tables are not written again until a new record.
    WriteSettingsFile("[system]\n\n");
    // Dirty was cleared by the first writing, so this call must leave the replaced file alone.
    // Were the tables written again, their sections would turn up in it.
    SaveRecordTables();
    EXPECT_EQ(ReadSettingsBytes(), "[system]\r\n\r\n");
}

TEST_F(RecordFiles, SavedTablesReadBackTheSame)
{
    // Some of these names contain the marks by which the loader splits a line, " (" in "Taro
    // (2nd)" and ")=" in "a)=b". The name must still come back whole and not be cut at its own
    // marks.
    const struct {
        const char* name;
        const char* stored;  // in the list and in the file
    } cases[] = {
        {"    ", ""},  // a name of blanks is written as an empty name
        {"Taro (2nd)", "Taro (2nd)"},
        {"a)=b", "a)=b"},
        {"[Boss]", " [Boss]"},  // a line of the table must not begin like a section
        {"山田花子", "山田花子"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteSettingsFile("[system]\n\n");
        ForgetTables();
        LoadRecordTables();
        FinishWithName(75, 12, c.name);
        HideRecordDialogs();
        const std::vector<std::string> high = Rows(SheetRecords.HighScores);
        const std::vector<std::string> rest = Rows(SheetRecords.Rests);
        EXPECT_EQ(NameOf(high[4]), c.stored);
        SaveRecordTables();
        // 75 stands between the default 80 and 70, so both neighbours are part of the expected
        // text. They fix the place of the line as well as its form: one blank before the date and
        // none of the padding of the list.
        const std::string line = "\r\nDDD (96/03/20 00:00:00)=80\r\n" + std::string(c.stored) + " " + DateOf(high[4]) +
                                 "=75\r\nEEE (96/03/20 00:00:00)=70\r\n";
        EXPECT_NE(ReadSettingsBytes().find(line), std::string::npos) << ReadSettingsBytes();

        ForgetTables();
        LoadRecordTables();
        // Compares complete rows with those held before saving, padding and dates included, so
        // nothing may be lost on the way through the file.
        EXPECT_EQ(Rows(SheetRecords.HighScores), high);
        EXPECT_EQ(Rows(SheetRecords.Rests), rest);
    }
}

TEST_F(RecordFiles, EachMatrixHasItsOwnTables)
{
    WriteSettingsFile("[system]\n\n");
    // The change of size makes another Matrix current, and with it other tables. Nothing was
    // entered in the old ones, so there is nothing of theirs to write.
    UseSheetSize(8, 6, 5);
    EXPECT_EQ(SheetRecords.Matrix, "8x6(5)");
    FinishWithName(500, 2, "Small");
    EXPECT_EQ(Names(SheetRecords.HighScores)[0], "Small");

    // Changing the sheet writes the old lists and loads the new Matrix's.
    UseSheetSize(18, 6, 5);
    // "18x6(5)" ends in "8x6(5)". The tables must be told apart by the whole header, and the
    // search below includes its opening bracket for the same reason.
    EXPECT_EQ(SheetRecords.Matrix, "18x6(5)");
    EXPECT_EQ(Names(SheetRecords.HighScores), WithEntry(DefaultNames, -1, ""));
    EXPECT_NE(ReadSettingsBytes().find("[S8x6(5)]\r\nSmall ("), std::string::npos);
    EXPECT_EQ(ReadSettingsBytes().find("[S18x6(5)]"), std::string::npos) << "untouched tables are not written";

    // Coming back loads the small sheet's tables from the file, where the change of size before
    // had written them. The rest of 2 beats the default 5, so "Small" leads that table too.
    UseSheetSize(8, 6, 5);
    EXPECT_EQ(Names(SheetRecords.HighScores)[0], "Small");
    EXPECT_EQ(Names(SheetRecords.Rests)[0], "Small");

    // The kinds are part of the Matrix.
    UseSheetSize(8, 6, 4);
    EXPECT_EQ(Names(SheetRecords.HighScores), WithEntry(DefaultNames, -1, ""));
}

TEST_F(RecordFiles, RecordIsKeptWhenThereIsNoSettingsFileYet)
{
    // SetUp removed the file, so the record exists only in memory until the change of size writes
    // the tables and creates the file.
    FinishWithName(500, 2, "Early");
    UseSheetSize(8, 6, 5);
    EXPECT_NE(ReadSettingsBytes().find("[S16x12(5)]\r\nEarly ("), std::string::npos);
    // Loads from the file just made; 500 is above the default 100 and so comes first.
    UseSheetSize(16, 12, 5);
    EXPECT_EQ(Names(SheetRecords.HighScores)[0], "Early");
}

// ---------------------------------------------------------------------------
// Files that lost records before

// A name holding a table header (a leading blank keeps it from starting a
// line) is no header: neither the loader nor the writer of another table
// takes it for one.
TEST_F(RecordFiles, NameHoldingAHeaderNeverWipesATable)
{
    const std::string tables =
        "[S16x12(5)]\n"
        "AAA (96/03/20 00:00:00)=100\n"
        " [S20x15(3)] (24/01/02 03:04:05)=95\n"
        "CCC (96/03/20 00:00:00)=80\n"
        "DDD (96/03/20 00:00:00)=70\n"
        "EEE (96/03/20 00:00:00)=60\n"
        "\n"
        "[C16x12(5)]\n"
        "AAA (96/03/20 00:00:00)=5\n"
        " [C20x15(3)] (24/01/02 03:04:05)=6\n"
        "CCC (96/03/20 00:00:00)=7\n"
        "\n";
    WriteSettingsFile("[system]\nCellSize=32\n\n" + tables);
    // The names in the file hold headers of exactly this Matrix, so it must be the current one.
    // The tables are then forgotten and loaded again to make sure that they come from this file.
    UseSheetSize(20, 15, 3);
    ForgetTables();
    LoadRecordTables();
    EXPECT_EQ(Names(SheetRecords.HighScores), WithEntry(DefaultNames, -1, "")) << "no table of 20x15(3) yet";
    EXPECT_EQ(Names(SheetRecords.Rests), WithEntry(DefaultNames, -1, ""));
    // A new best record gives the tables of 20x15(3) something to save. Saving first looks for the
    // old sections of that Matrix, which is where a header inside a name could be mistaken for
    // one.
    FinishWithName(500, 0, "Taro");
    HideRecordDialogs();
    SaveRecordTables();

    // Every row of the other Matrix is still in the file and reads back.
    std::string onDisk;
    for (char c : tables) {
        if (c == '\n')
            onDisk += '\r';
        onDisk += c;
    }
    // The other Matrix's block must be found in one piece with its CR LF line ends, so no row,
    // empty line or header in it may have moved.
    EXPECT_NE(ReadSettingsBytes().find(onDisk), std::string::npos) << ReadSettingsBytes();
    UseSheetSize(16, 12, 5);
    ForgetTables();
    LoadRecordTables();
    // Five and three rows come back, as many as the file holds: a section that exists is not
    // filled up to ten with defaults.
    EXPECT_EQ(Names(SheetRecords.HighScores),
              (std::vector<std::string>{"AAA", " [S20x15(3)]", "CCC", "DDD", "EEE"}));
    EXPECT_EQ(Names(SheetRecords.Rests), (std::vector<std::string>{"AAA", " [C20x15(3)]", "CCC"}));
}

// A hand-edited file whose last line has no line end: the records written
// after it start on a line of their own, and the cut-off section survives
// this and every later writing.
TEST_F(RecordFiles, CutOffLastLineKeepsItsSection)
{
    // The first ending is a complete record that merely lacks its line end; the second breaks off
    // inside the date and is no record at all. The text of both has to be kept.
    for (const std::string& end : {std::string("Keep (96/03/20 00:00:00)=500"), std::string("Keep (96/03/20 00:0")}) {
        SCOPED_TRACE(end);
        WriteSettingsFile("[system]\nCellSize=32\n\n[S8x6(3)]\nFirst (96/03/20 00:00:00)=600\n" + end);
        UseSheetSize(16, 12, 5);
        ForgetTables();
        LoadRecordTables();
        // The second round finds the section that the first one wrote. Its score, 201 after 200,
        // is a new record again, so the tables are written a second time instead of being skipped.
        for (int round = 0; round < 2; ++round) {
            FinishWithName(200 + round, 0, "Taro");
            HideRecordDialogs();
            SaveRecordTables();
        }
        // The cut-off line gets its CR LF and the new section starts right below it. Without that
        // line end the header would stand in the middle of a line, where it is not recognised.
        EXPECT_NE(ReadSettingsBytes().find("\r\nFirst (96/03/20 00:00:00)=600\r\n" + end + "\r\n[S16x12(5)]\r\n"),
                  std::string::npos)
            << ReadSettingsBytes();

        UseSheetSize(8, 6, 3);
        ForgetTables();
        LoadRecordTables();
        std::vector<std::string> expected{"First"};
        // Only the complete ending can be read as a row. The broken one has no ")=", so the table
        // ends after "First", though its text is still in the file.
        if (end.ends_with("=500"))
            expected.push_back("Keep");
        EXPECT_EQ(Names(SheetRecords.HighScores), expected);
        UseSheetSize(16, 12, 5);
        ForgetTables();
        LoadRecordTables();
        EXPECT_EQ(Names(SheetRecords.HighScores)[0], "Taro");
    }
}

// A date edited by hand with a ")" inside is written back whole.
TEST_F(RecordFiles, HandEditedDateIsWrittenBackWhole)
{
    // The date starts at the last " (" before ")=". For Amy that leaves "Amy (fri" as the name and
    // "(late))" as the date. Joined with a blank at the next writing, the two give the original
    // line again.
    WriteSettingsFile("[S16x12(5)]\nBob (24/01/02) 03:04)=300\nAmy (fri (late))=250\n\n");
    ForgetTables();
    LoadRecordTables();
    EXPECT_EQ(DateOf(Rows(SheetRecords.HighScores)[0]), "(24/01/02) 03:04)");
    // 275 falls between 300 and 250, so Amy moves from index 1 to 2 and is written after the new
    // row.
    FinishWithName(275, 0, "Taro");
    HideRecordDialogs();
    SaveRecordTables();
    const std::string file = ReadSettingsBytes();
    EXPECT_NE(file.find("[S16x12(5)]\r\nBob (24/01/02) 03:04)=300\r\nTaro "), std::string::npos) << file;
    EXPECT_NE(file.find("=275\r\nAmy (fri (late))=250\r\n"), std::string::npos) << file;
    ForgetTables();
    LoadRecordTables();
    EXPECT_EQ(Names(SheetRecords.HighScores)[0], "Bob");
    EXPECT_EQ(Names(SheetRecords.HighScores)[2], "Amy (fri");
}

// Names are as wide as the original counted them: seven kanji from an
// original file stay seven at the next writing, and rows of half-width kana
// or kanji keep their columns.
TEST_F(RecordFiles, NamesFromTheOriginalKeepTheirLength)
{
    // 一二三四五六七 and ｱｲｳｴｵｶｷｸｹｺｻｼｽｾ in CP932: 14 bytes each.
    const std::string kanji = "\x88\xea\x93\xf1\x8e\x4f\x8e\x6c\x8c\xdc\x98\x5a\x8e\xb5";
    // One byte each here but three in UTF-8: after loading, the name is 42 bytes long and still 14
    // wide. A limit on the UTF-8 length would cut it.
    const std::string kana = "\xb1\xb2\xb3\xb4\xb5\xb6\xb7\xb8\xb9\xba\xbb\xbc\xbd\xbe";
    WriteSettingsFile("[S16x12(5)]\n" + kanji + " (96/03/20 00:00:00)=100\n" + kana + " (96/03/20 00:00:00)=90\n\n");
    ForgetTables();
    LoadRecordTables();
    const std::vector<std::string> wanted{"一二三四五六七", "ｱｲｳｴｵｶｷｸｹｺｻｼｽｾ"};
    EXPECT_EQ(Names(SheetRecords.HighScores), wanted);
    for (const std::string& row : Rows(SheetRecords.HighScores))
        EXPECT_TRUE(KeepsColumns(row));

    // 80 ranks below the 100 and 90 from the file, so the new row is at index 2. Eight kanji would
    // be 16 wide, which is why one is cut.
    FinishWithName(80, 0, "一二三四五六七八");
    HideRecordDialogs();
    EXPECT_EQ(Names(SheetRecords.HighScores)[2], "一二三四五六七") << "the eighth kanji does not fit";
    SaveRecordTables();
    const std::string file = ReadSettingsBytes();
    // The names came in as CP932 and are written back as UTF-8, at their full length. The reload
    // below shows that the new form is read as the same names.
    EXPECT_NE(file.find("[S16x12(5)]\r\n一二三四五六七 (96/03/20 00:00:00)=100\r\nｱｲｳｴｵｶｷｸｹｺｻｼｽｾ (96/03/20 00:00:00)=90\r\n"
                        "一二三四五六七 ("),
              std::string::npos)
        << file;
    ForgetTables();
    LoadRecordTables();
    EXPECT_EQ(Names(SheetRecords.HighScores)[0], wanted[0]);
    EXPECT_EQ(Names(SheetRecords.HighScores)[1], wanted[1]);
}

// Takes over the clean start of RecordFiles and adds the end of a campaign; normal records can be
// made in the same test with FinishWithName.
class CampaignRecordFiles : public RecordFiles {
protected:
    // The last stage of a campaign, cleared with this score and rest; the
    // sums before it are chosen so that they end as given.
    static void FinishCampaign(int stages, double scoreSum, int32_t restSum, const std::string& name)
    {
        // The option is set before loading, so that the campaign's tables are the ones loaded and
        // the finished sheet counts as a stage.
        SetOptionTick(CmdCampaign, true);
        LoadRecordTables();
        Game.CampaignStage = stages;
        // The allowed remainder of the stage; the two tiles left below stay well within it, so the
        // stage counts as cleared.
        Game.CampaignRest = 44;
        Game.Tane = stages;
        // The sheet finished below adds its score of 1 and its rest of 2. For sums of 901 and 12
        // the campaign therefore stands at 900 and 10 before it.
        Game.ScoreSum = scoreSum - 1;
        Game.RestSum = restSum - 2;
        // An empty name means that no question is expected and no answer is queued. Such a test
        // should hold a NameDialogLog that presses OK, or a wrong question would wait for an
        // answer.
        if (!name.empty())
            QueueModalDialogAnswer({{NameFieldItem, name}}, OkButtonItem);
        FinishSheet(1, 2);
        // Confirms that the last stage was added once to both sums before the caller relies on the
        // averages.
        EXPECT_EQ(Game.ScoreSum, scoreSum);
        EXPECT_EQ(Game.RestSum, restSum);
    }
};

TEST_F(CampaignRecordFiles, AveragesEnterTheCampaignTablesAndTheFileAtOnce)
{
    WriteSettingsFile("[system]\n\n");
    FinishCampaign(5, 901, 12, "Hanako");
    // Shown, the dialog took the averages over all five stages (Tane one
    // past the last) and brought Tane back to the last stage.
    ProcessPendingEvents();
    EXPECT_EQ(DialogItemText(CampaignRecordDialog, AveragesLineItem), "Your Score 180  Rest 2.40");
    EXPECT_EQ(Game.Tane, 5);
    const std::vector<std::string> high = Rows(CampaignRecords.HighScores);
    const std::vector<std::string> rest = Rows(CampaignRecords.Rests);
    // 901 / 5 = 180.2 is entered as 180 and beats the default 100; 12 / 5 = 2.40 beats 5.00. One
    // name and one date go into both tables.
    EXPECT_EQ(Names(CampaignRecords.HighScores), WithEntry(DefaultNames, 0, "Hanako"));
    EXPECT_EQ(ValueOf(high[0]), "180");
    EXPECT_EQ(Names(CampaignRecords.Rests), WithEntry(DefaultNames, 0, "Hanako"));
    EXPECT_EQ(ValueOf(rest[0]), "2.40");
    EXPECT_EQ(ValueOf(rest[1]), "5.00") << "the default rests of campaigns have two decimals";
    EXPECT_TRUE(IsDialogVisible(CampaignRecordDialog));
    EXPECT_FALSE(IsDialogVisible(RecordDialog));

    // No SaveRecordTables was called here: the end of a campaign with a record writes the file by
    // itself, unlike a normal sheet, whose record waits for a save or a change of the sheet.
    const std::string file = ReadSettingsBytes();
    const std::string date = DateOf(high[0]);
    EXPECT_NE(file.find("[CampaignScore]\r\nHanako " + date + "=180\r\nAAA (96/03/20 00:00:00)=100\r\n"),
              std::string::npos)
        << file;
    EXPECT_NE(file.find("[CampaignClear]\r\nHanako " + date + "=2.40\r\nAAA (96/03/20 00:00:00)=5.00\r\n"),
              std::string::npos)
        << file;
    EXPECT_FALSE(CampaignRecords.Dirty);
}

TEST_F(CampaignRecordFiles, CampaignWithoutRecordWritesNothing)
{
    WriteSettingsFile("[system]\n\n");
    NameDialogLog asked(true);
    // The averages are 4 / 5 = 0.8 and 1000 / 5 = 200, worse than the last default rows of 50 and
    // 30, so neither table takes them.
    FinishCampaign(5, 4, 1000, "");
    EXPECT_TRUE(asked.Prompts.empty());
    EXPECT_EQ(Names(CampaignRecords.HighScores), WithEntry(DefaultNames, -1, ""));
    EXPECT_FALSE(IsDialogVisible(CampaignRecordDialog));
    EXPECT_EQ(ReadSettingsBytes(), "[system]\r\n\r\n");
}

TEST_F(CampaignRecordFiles, NormalRecordSurvivesTheCampaignsWriting)
{
    WriteSettingsFile("[system]\n\n");
    // This record is in memory only when the campaign starts. The writing at the campaign's end
    // has to take it along.
    FinishWithName(75, 12, "Taro");
    HideRecordDialogs();
    FinishCampaign(5, 901, 12, "Hanako");

    const std::string file = ReadSettingsBytes();
    EXPECT_NE(file.find("[S16x12(5)]\r\n"), std::string::npos) << file;
    EXPECT_NE(file.find("\r\nTaro ("), std::string::npos) << file;
    EXPECT_NE(file.find("[CampaignScore]\r\nHanako ("), std::string::npos) << file;
    // False because the rows really went to the file; a mark cleared without writing would have
    // failed the searches above.
    EXPECT_FALSE(SheetRecords.Dirty);

    // Both are read back from the file.
    ForgetTables();
    SetOptionTick(CmdCampaign, true);
    LoadRecordTables();
    EXPECT_EQ(Names(CampaignRecords.HighScores)[0], "Hanako");
    // The option decides which tables are loaded, so the two modes are read one after the other.
    // Index 4 is where 75 ranks among the default scores.
    SetOptionTick(CmdCampaign, false);
    LoadRecordTables();
    EXPECT_EQ(Names(SheetRecords.HighScores)[4], "Taro");
}

TEST(RecordDate, IsTheLocalTimeInTwoDigitFields)
{
    // The clock is read on both sides of the call because the second may change in between. Any
    // second from before to after is accepted, so the test does not depend on timing.
    const std::time_t before = std::time(nullptr);
    const std::string date = RecordDate();
    const std::time_t after = std::time(nullptr);
    ASSERT_TRUE(LooksLikeRecordDate(date)) << date;
    std::vector<std::string> allowed;
    for (std::time_t t = before; t <= after; ++t) {
        char text[32];
        // The text has 19 characters and its end mark, which fit into the 32 bytes. The result of
        // localtime is used up at once, since the next call may overwrite it.
        std::strftime(text, sizeof text, "(%y/%m/%d %H:%M:%S)", std::localtime(&t));
        allowed.push_back(text);
    }
    EXPECT_NE(std::find(allowed.begin(), allowed.end(), date), allowed.end()) << date;
}

}  // namespace
