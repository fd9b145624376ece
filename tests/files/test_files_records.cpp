// The record tables as values, without a window or a file: reading the
// sections of the settings text, ranking a finished sheet and a finished
// campaign, the rows of the lists, and writing the sections back byte for
// byte.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "files/record_tables.h"
#include "files/text_helpers.h"

namespace {

// The tables a missing section gives. The names run in place order, so a list of names shows which
// row moved or dropped out.
const char* const DefaultNames[10] = {"AAA", "BBB", "CCC", "DDD", "EEE", "FFF", "GGG", "HHH", "III", "JJJ"};
// Scores fall from the best place down; the equal pairs let the tests show where a tie ranks.
const char* const DefaultScores[10] = {"100", "90", "80", "80", "70", "70", "60", "60", "50", "50"};
// Rests rise from the best place down, because a smaller rest ranks higher.
const char* const DefaultRests[10] = {"5", "5", "10", "10", "15", "15", "20", "20", "30", "30"};

std::vector<std::string> Names(const std::vector<RecordRow>& rows)
{
    std::vector<std::string> names;
    for (const RecordRow& row : rows)
        names.push_back(row.Name);
    return names;
}

std::vector<std::string> Values(const std::vector<RecordRow>& rows)
{
    std::vector<std::string> values;
    for (const RecordRow& row : rows)
        values.push_back(row.Value);
    return values;
}

// One row of a table as name|date|value.
std::vector<std::string> Fields(const std::vector<RecordRow>& rows)
{
    std::vector<std::string> fields;
    for (const RecordRow& row : rows)
        fields.push_back(row.Name + "|" + row.Date + "|" + row.Value);
    return fields;
}

// A default column with a new entry at place, the last one dropped.
std::vector<std::string> WithEntry(const char* const (&column)[10], std::optional<size_t> place,
                                   const std::string& entry)
{
    // Works on a copy, with the place counted from 0. Place 8 puts the entry ninth, moves III to
    // tenth and drops JJJ; an absent place returns the defaults unchanged.
    std::vector<std::string> table(std::begin(column), std::end(column));
    if (place) {
        table.insert(table.begin() + static_cast<std::ptrdiff_t>(*place), entry);
        table.pop_back();
    }
    return table;
}

TEST(RecordTables, MissingSectionsGiveTheDefaultTables)
{
    // The text has a section, but neither of the two for this Matrix, so both tables fall back to
    // the defaults.
    const RecordTables sheet = ReadRecordTables("[system]\nCellSize=32\n\n", "16x12(5)");
    EXPECT_EQ(sheet.Matrix, "16x12(5)");
    EXPECT_EQ(Names(sheet.HighScores), WithEntry(DefaultNames, std::nullopt, ""));
    EXPECT_EQ(Values(sheet.HighScores), WithEntry(DefaultScores, std::nullopt, ""));
    EXPECT_EQ(Values(sheet.Rests), WithEntry(DefaultRests, std::nullopt, ""));
    for (const RecordRow& row : sheet.Rests)
        EXPECT_EQ(row.Date, "(96/03/20 00:00:00)");
    // Falling back to the defaults does not count as a change to the tables.
    EXPECT_FALSE(sheet.Dirty);
    EXPECT_FALSE(sheet.NewHighScore);

    // The campaigns' rests have two decimals.
    const RecordTables campaign = ReadRecordTables("", CampaignMatrix);
    EXPECT_EQ(Values(campaign.HighScores), WithEntry(DefaultScores, std::nullopt, ""));
    EXPECT_EQ(campaign.Rests.front().Value, "5.00");
    EXPECT_EQ(campaign.Rests.back().Value, "30.00");
}

TEST(RecordTables, SectionsReadAsWritten)
{
    // A section that is present but holds no records gives an empty table, while a missing one
    // gives the defaults. An empty line or a line that is no record ends the table: in the case
    // with B=2, the row of A is kept and C is not read.
    const struct {
        const char* name;
        // Numbers are rounded to the table's format: 12.7 becomes 13 and 2.6 becomes 3 on a sheet,
        // and 2.456 becomes 2.46 for a campaign rest.
        std::string text;
        const char* matrix;
        // Names are cut to 14 columns with a kanji counting two, so eight kanji keep seven. A date
        // of 21 characters is cut to 20 by losing its last digit while its closing bracket stays:
        // 03:04:05) becomes 03:04:0).
        std::vector<std::string> high;  // name|date|value
        // Where a header does not match, the expected rows come from reading an empty text, which
        // gives the default tables.
        std::vector<std::string> rest;
    } cases[] = {
        {"the empty line closes a section; values in the table's format",
         "[S16x12(5)]\nA (24/01/02 03:04:05)=300\nB (24/01/02 03:04:06)=12.7\n\nC (24/01/02 03:04:07)=1\n"
         "[C16x12(5)]\nA (24/01/02 03:04:05)=2.6\n\n",
         "16x12(5)",
         {"A|(24/01/02 03:04:05)|300", "B|(24/01/02 03:04:06)|13"},
         {"A|(24/01/02 03:04:05)|3"}},
        {"campaign rests with two decimals", "[CampaignScore]\nA (x)=180.2\n\n[CampaignClear]\nB (x)=2.456\n\n",
         CampaignMatrix, {"A|(x)|180"}, {"B|(x)|2.46"}},
        {"an empty section stays empty", "[S8x6(3)]\n\n[C8x6(3)]\n\n", "8x6(3)", {}, {}},
        {"at most ten lines",
         "[S8x6(3)]\n1 (x)=1\n2 (x)=2\n3 (x)=3\n4 (x)=4\n5 (x)=5\n6 (x)=6\n7 (x)=7\n8 (x)=8\n9 (x)=9\n10 (x)=10\n"
         "11 (x)=11\n[C8x6(3)]\n\n",
         "8x6(3)",
         {"1|(x)|1", "2|(x)|2", "3|(x)|3", "4|(x)|4", "5|(x)|5", "6|(x)|6", "7|(x)|7", "8|(x)|8", "9|(x)|9",
          "10|(x)|10"},
         {}},
        {"a line that is no record ends the table", "[S8x6(3)]\nA (x)=1\nB=2\nC (x)=3\n[C8x6(3)]\nA (x) 1\n",
         "8x6(3)", {"A|(x)|1"}, {}},
        {"another Matrix's header is not this one's", "[S18x6(3)]\nA (x)=1\n\n[C8x6(30)]\nB (x)=2\n\n", "8x6(3)",
         Fields(ReadRecordTables("", "8x6(3)").HighScores), Fields(ReadRecordTables("", "8x6(3)").Rests)},
        {"a header only at the start of a line", "x[S8x6(3)]\nA (x)=1\n\n[C8x6(3)]\n\n", "8x6(3)",
         Fields(ReadRecordTables("", "8x6(3)").HighScores), {}},
        {"a name holding \" (\" and \")=\" with the program's own date",
         "[S8x6(3)]\na (b)=c (24/01/02 03:04:05)=9\n\n[C8x6(3)]\n\n", "8x6(3)", {"a (b)=c|(24/01/02 03:04:05)|9"},
         {}},
        {"a hand-edited date with an inner \")\"", "[S8x6(3)]\nA (24/01/02) 03:04)=7\n\n[C8x6(3)]\n\n", "8x6(3)",
         {"A|(24/01/02) 03:04)|7"}, {}},
        {"trailing blanks of a name are not kept", "[S8x6(3)]\nAB   (x)=7\n\n[C8x6(3)]\n\n", "8x6(3)",
         {"AB|(x)|7"}, {}},
        {"a long name is cut to 14 as the original counted it",
         "[S8x6(3)]\nABCDEFGHIJKLMNOPQRST (x)=9\n一二三四五六七八 (x)=8\n\n[C8x6(3)]\n\n", "8x6(3)",
         {"ABCDEFGHIJKLMN|(x)|9", "一二三四五六七|(x)|8"}, {}},
        {"a name written on the original platform is converted", "[S8x6(3)]\n\x8e\x52\x93\x63 (x)=9\n\n[C8x6(3)]\n\n",
         "8x6(3)", {"山田|(x)|9"}, {}},
        {"a long date keeps its column", "[S8x6(3)]\nA (2024/01/02 03:04:05)=9\n\n[C8x6(3)]\n\n", "8x6(3)",
         {"A|(2024/01/02 03:04:0)|9"}, {}},
        {"control characters become blanks", std::string("[S8x6(3)]\nA\tB (x)=9\n\n[C8x6(3)]\n\n"), "8x6(3)",
         {"A B|(x)|9"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const RecordTables tables = ReadRecordTables(c.text, c.matrix);
        EXPECT_EQ(Fields(tables.HighScores), c.high);
        EXPECT_EQ(Fields(tables.Rests), c.rest);
    }
}

TEST(RecordTables, SectionsAreWrittenBackByteForByte)
{
    // The rows hold names that are easy to lose on the way: kana filling all 14 columns, a leading
    // blank before a bracket, an empty name, and a name and a date with brackets inside. Reading
    // and writing must leave every byte as it was.
    const std::string sections =
        "[S16x12(5)]\n"
        "Taro (24/01/02 03:04:05)=300\n"
        "山田太郎 (24/01/02 03:04:06)=200\n"
        "ｱｲｳｴｵｶｷｸｹｺｻｼｽｾ (24/01/02 03:04:07)=100\n"
        " [Boss] (24/01/02 03:04:08)=90\n"
        " (24/01/02 03:04:09)=80\n"
        "a (b)=c (24/01/02 03:04:10)=70\n"
        "Bob (24/01/02) 03:04)=60\n"
        "\n"
        "[C16x12(5)]\n"
        "Taro (24/01/02 03:04:05)=0\n"
        "\n";
    // Campaign sections have fixed headers without a size, and their rests keep two decimals, so
    // 2.40 must not come back as 2.4.
    const std::string campaign =
        "[CampaignScore]\nHanako (24/01/02 03:04:05)=180\n\n[CampaignClear]\nHanako (24/01/02 03:04:05)=2.40\n\n";
    const struct {
        const char* matrix;
        std::string file;
        std::string written;
    } cases[] = {
        {"16x12(5)", "[system]\nCellSize=32\n\n" + sections + "[Sound]\nSound=0\n", sections},
        {CampaignMatrix, campaign, campaign},
        {"16x12(5)", "[S16x12(5)]\n\n[C16x12(5)]\n\n", "[S16x12(5)]\n\n[C16x12(5)]\n\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        const RecordTables tables = ReadRecordTables(c.file, c.matrix);
        // Only the two sections of this Matrix are written; [system] and [Sound] around them are
        // not part of the tables.
        EXPECT_EQ(RecordSectionsText(tables), c.written);
        // What is written reads back as the same tables.
        const RecordTables again = ReadRecordTables(RecordSectionsText(tables), c.matrix);
        EXPECT_EQ(again.HighScores, tables.HighScores);
        EXPECT_EQ(again.Rests, tables.Rests);
    }
    // The default tables, written, are the sections the original wrote.
    EXPECT_TRUE(RecordSectionsText(ReadRecordTables("", "8x6(3)"))
                    .starts_with("[S8x6(3)]\nAAA (96/03/20 00:00:00)=100\nBBB (96/03/20 00:00:00)=90\n"));
}

TEST(RecordTables, OnlyThePairsOwnHeadersStartItsSections)
{
    const RecordTables sheet = ReadRecordTables("", "16x12(5)");
    const RecordTables campaign = ReadRecordTables("", CampaignMatrix);
    // A header counts only at the start of the line and up to its closing brackets: 16x12(50) and
    // 116x12(5) are other sizes and a leading blank spoils the match, but text after the header is
    // allowed.
    const struct {
        const char* line;
        bool sheet;
        bool campaign;
    } cases[] = {
        {"[S16x12(5)]", true, false},   {"[C16x12(5)] tail", true, false}, {"[S16x12(50)]", false, false},
        {"[S116x12(5)]", false, false}, {" [S16x12(5)]", false, false},    {"[CampaignScore]", false, true},
        {"[CampaignClear]", false, true}, {"[system]", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(StartsRecordSection(sheet, c.line), c.sheet);
        EXPECT_EQ(StartsRecordSection(campaign, c.line), c.campaign);
    }
}

TEST(RecordTables, AFinishedSheetRanksInTheDefaultTables)
{
    // Places count from 0 and an equal value goes above the older ones. A score of 80 takes place
    // 2, before both 80s. A score of 50 takes place 8, which pushes the old ninth row to tenth and
    // the old tenth out. A rest of 31 is worse than the last 30 and gets no place.
    const struct {
        const char* name;
        double score;
        int32_t rest;
        std::optional<size_t> scorePlace;
        std::optional<size_t> restPlace;
    } cases[] = {
        {"75 and 12 enter place 5 of both", 75, 12, 4, 4},
        {"equal values rank above the older ones", 80, 10, 2, 2},
        {"best of both", 120, 0, 0, 0},
        {"equal to the last row: the old last row goes", 50, 30, 8, 8},
        {"a high score alone", 101, 31, 0, std::nullopt},
        {"a rest record alone", 10, 4, std::nullopt, 0},
        {"nothing in the full tables", 40, 31, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordTables tables = ReadRecordTables("", "16x12(5)");
        // Ranking and entering are two steps: the places are found first, and EnterNewRecords then
        // puts the name and date in at those places.
        const NewRecords records = PlaceSheetRecords(tables, c.score, c.rest);
        EXPECT_EQ(records.HighScorePlace, c.scorePlace);
        EXPECT_EQ(records.RestPlace, c.restPlace);
        EXPECT_EQ(records.Any(), c.scorePlace || c.restPlace);

        EnterNewRecords(tables, records, "Taro  ", "(24/01/02 03:04:05)");
        // Dirty follows the entry: a result that ranks nowhere leaves the tables unmarked.
        EXPECT_EQ(tables.Dirty, records.Any());
        EXPECT_EQ(Names(tables.HighScores), WithEntry(DefaultNames, c.scorePlace, "Taro"))
            << "the name without its trailing blanks";
        EXPECT_EQ(Names(tables.Rests), WithEntry(DefaultNames, c.restPlace, "Taro"));
        EXPECT_EQ(Values(tables.HighScores), WithEntry(DefaultScores, c.scorePlace, FormatText("%.0f", c.score)));
        EXPECT_EQ(Values(tables.Rests), WithEntry(DefaultRests, c.restPlace, std::to_string(c.rest)));
        // The place of the new row is kept in the tables, or none when that table took nothing.
        EXPECT_EQ(tables.NewHighScore, c.scorePlace);
        EXPECT_EQ(tables.NewRest, c.restPlace);
        if (c.scorePlace) {
            EXPECT_EQ(tables.HighScores[*c.scorePlace].Date, "(24/01/02 03:04:05)");
        }
        if (c.restPlace) {
            EXPECT_EQ(tables.Rests[*c.restPlace].Date, "(24/01/02 03:04:05)");
        }
    }
}

TEST(RecordTables, ATableWithRoomTakesAWorseValueAtItsEnd)
{
    // Headers without rows give two empty tables, so the first result has nothing to beat.
    RecordTables tables = ReadRecordTables("[S8x6(3)]\n\n[C8x6(3)]\n\n", "8x6(3)");
    NewRecords records = PlaceSheetRecords(tables, 3, 150);
    EXPECT_EQ(records.HighScorePlace, 0u);
    EXPECT_EQ(records.RestPlace, 0u);
    EnterNewRecords(tables, records, "First", "(d)");
    // Worse in both tables, yet entered, because a table with fewer than ten rows takes a worse
    // value at its end.
    records = PlaceSheetRecords(tables, 2, 151);
    EXPECT_EQ(records.HighScorePlace, 1u) << "appended below the better one";
    EXPECT_EQ(records.RestPlace, 1u);
    EnterNewRecords(tables, records, "Second", "(d)");
    EXPECT_EQ(Names(tables.HighScores), (std::vector<std::string>{"First", "Second"}));
    EXPECT_EQ(Values(tables.Rests), (std::vector<std::string>{"150", "151"}));

    // Ten rows: a worse value no longer enters, a better one pushes the last out.
    for (int i = 0; i < 8; ++i)
        EnterNewRecords(tables, PlaceSheetRecords(tables, 1, 200), "Filler", "(d)");
    ASSERT_EQ(tables.HighScores.size(), RecordTablePlaces);
    EXPECT_FALSE(PlaceSheetRecords(tables, 0, 201).Any());
    // Best goes in at the front of both tables and the oldest Filler drops off the end, since
    // equal values rank above older ones.
    EnterNewRecords(tables, PlaceSheetRecords(tables, 1000, 0), "Best", "(d)");
    EXPECT_EQ(tables.HighScores.size(), RecordTablePlaces);
    EXPECT_EQ(tables.HighScores.front().Name, "Best");
    EXPECT_EQ(tables.HighScores.back().Name, "Filler");
    EXPECT_EQ(tables.Rests.front().Name, "Best");
}

TEST(RecordTables, CampaignAveragesRankAsTheyAre)
{
    // Ranking uses the full value, not the rounded text. 5.001 is shown as 5.00 but goes below
    // both default 5.00 rows, to place 2; 49.9 is shown as 50 but does not tie with the last 50,
    // so it gets no place.
    const struct {
        const char* name;
        double score;
        double rest;
        std::optional<size_t> scorePlace;
        std::optional<size_t> restPlace;
        const char* scoreText;
        const char* restText;
    } cases[] = {
        {"180.2 and 2.4 best of both", 180.2, 2.4, 0, 0, "180", "2.40"},
        {"a rest just above a default ranks below it", 95, 5.001, 1, 2, "95", "5.00"},
        {"equal to a default ranks above it", 90, 10, 1, 2, "90", "10.00"},
        {"nothing", 49.9, 30.5, std::nullopt, std::nullopt, "50", "30.50"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const RecordTables tables = ReadRecordTables("", CampaignMatrix);
        const NewRecords records = PlaceCampaignAverages(tables, c.score, c.rest);
        EXPECT_EQ(records.HighScorePlace, c.scorePlace);
        EXPECT_EQ(records.RestPlace, c.restPlace);
        // The texts are filled in even when neither value ranks.
        EXPECT_EQ(records.HighScoreText, c.scoreText);
        EXPECT_EQ(records.RestText, c.restText);
    }
}

// The name column is 14 wide and the date column 20 as the original counted
// bytes: kanji two, ASCII and half-width kana one.
TEST(RecordTables, RowsPadNamesAsTheOriginalCountedThem)
{
    // Blanks fill the name to 14 columns, not bytes: Taro gets ten, the two kanji count four and
    // also get ten, the three half-width kana get eleven, and seven kanji need none. The date has
    // 19 characters and one blank, then come a tab and the value.
    const struct {
        const char* name;
        std::string expected;
    } cases[] = {
        {"Taro", "Taro          \t(96/03/20 00:00:00) \t75"},
        {"一二三四五六七", "一二三四五六七\t(96/03/20 00:00:00) \t75"},
        {"山田", "山田          \t(96/03/20 00:00:00) \t75"},
        {"ｱｲｳ", "ｱｲｳ           \t(96/03/20 00:00:00) \t75"},
        {"", "              \t(96/03/20 00:00:00) \t75"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RecordRowText({c.name, "(96/03/20 00:00:00)", "75"}), c.expected);
    }
    // With an ASCII name the date stands at byte 15 and the value at byte 36.
    const std::string row = RecordRowText({"Taro", "(24/01/02 03:04:05)", "75"});
    // 14 for the name and a tab put the date at 15; 20 for the date and another tab put the value
    // at 36. These are byte offsets, and a kanji or kana takes three bytes in this text, so they
    // hold for ASCII names.
    EXPECT_EQ(row.substr(RecordDateColumn, 19), "(24/01/02 03:04:05)");
    EXPECT_EQ(row.substr(RecordValueColumn), "75");
}

TEST(RecordTables, TypedNamesAreMadeFitForTheirLine)
{
    const std::string a = "あ";  // three bytes here, two in the original
    // A character is kept whole or dropped. Twelve letters and あ fill exactly 14, so the Z goes;
    // thirteen letters and あ would need 15, so あ goes and 13 remain. A name starting with a square
    // bracket gets a blank in front, since its line would otherwise look like a section header.
    const struct {
        const char* name;
        std::string typed;
        std::string stored;
    } cases[] = {
        {"short", "Taro", "Taro"},
        {"twenty characters", "ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMN"},
        {"a character ending at byte 14", "ABCDEFGHIJKL" + a + "Z", "ABCDEFGHIJKL" + a},
        {"a character across byte 14", "ABCDEFGHIJKLM" + a, "ABCDEFGHIJKLM"},
        {"the eighth kanji does not fit", "一二三四五六七八", "一二三四五六七"},
        {"line breaks and tabs", "A\nB\tC\r", "A B C "},
        {"a name that would begin like a section", "[Boss]", " [Boss]"},
        {"blanks stay blanks until the row is entered", "   ", "   "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RecordNameForFile(c.typed), c.stored);
        EXPECT_LE(Cp932Width(RecordNameForFile(c.typed)), RecordNameBytes);
    }
    // A name entered with its blanks is written without them and reads back so.
    RecordTables tables = ReadRecordTables("[S8x6(3)]\n\n[C8x6(3)]\n\n", "8x6(3)");
    // The blanks of the name are dropped on entering, so the written line begins with the one
    // blank that separates the empty name from the date.
    EnterNewRecords(tables, PlaceSheetRecords(tables, 5, 5), RecordNameForFile("    "), "(d)");
    EXPECT_EQ(RecordSectionsText(tables), "[S8x6(3)]\n (d)=5\n\n[C8x6(3)]\n (d)=5\n\n");
    EXPECT_EQ(ReadRecordTables(RecordSectionsText(tables), "8x6(3)").HighScores, tables.HighScores);
}

}  // namespace
