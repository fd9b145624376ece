// Saved games: the Save and Open commands through the real file dialog
// hooks, the file written byte for byte, the default names and extensions,
// damaged and refused files, Michi sheets, restarts of an opened game, and
// saves that cannot be written.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <string>
#include <vector>

#include "engine/game_flow.h"
#include "engine/game_state.h"
#include "engine/marking.h"
#include "engine/moves.h"
#include "engine/options.h"
#include "files/file_dialog_record.h"
#include "files/saved_game.h"
#include "window/saved_game_commands.h"
#include "files/text_helpers.h"
#include "platform/platform.h"
#include "platform/test_hooks.h"
#include "resources/resources.h"
#include "sound/sound_events.h"
#include "tests/support/sheet_fixtures.h"
#include "tests/support/test_support.h"
#include "tests/support/window_test_support.h"
#include "window/board_view.h"
#include "window/shell.h"
#include "window/tile_bitmap.h"
#include "window/presenter.h"

namespace {

void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> FolderNames(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The temporary files in a folder: none once a save is over.
std::vector<std::string> TemporaryNames(const std::string& folder)
{
    std::vector<std::string> names;
    for (const std::string& name : FolderNames(folder))
        if (name.ends_with(".tmp"))
            names.push_back(name);
    return names;
}

// The sheet as rows of digits, top row first.
std::vector<std::string> SheetRows()
{
    std::vector<std::string> rows;
    for (int y = 0; y < Game.SheetSizeY; ++y) {
        std::string row;
        for (int x = 0; x < Game.SheetSizeX; ++x)
            row += "0123456789abcdef"[Game.Cells[x][y] & KindMask];
        rows.push_back(row);
    }
    return rows;
}

// A saved game: the three head lines, then the rows, all ending in CR LF.
std::string KtlText(const std::string& bitmap, const std::string& cellSize, const std::string& score,
                    const std::vector<std::string>& rows, const char* lineEnd = "\r\n")
{
    std::string text = bitmap + lineEnd + cellSize + lineEnd + score + lineEnd;
    for (const std::string& row : rows)
        text += row + lineEnd;
    return text;
}

// n rows of w digits 1..3 in a pattern, so that a load is recognisable.
std::vector<std::string> PlainRows(int w, int n)
{
    std::vector<std::string> rows;
    for (int y = 0; y < n; ++y) {
        std::string row;
        for (int x = 0; x < w; ++x)
            row += char('1' + (x / 2 + y) % 3);
        rows.push_back(row);
    }
    return rows;
}

// The bytes this process has read from files so far (the kernel's count).
uint64_t BytesReadByThisProcess()
{
    std::ifstream io("/proc/self/io");
    std::string key;
    uint64_t value = 0;
    while (io >> key >> value)
        if (key == "rchar:")
            return value;
    ADD_FAILURE() << "no read count in /proc/self/io";
    return 0;
}

class SavedGame : public testing::Test {
protected:
    static void SetUpTestSuite() { StartProgramForTest(); }
    void SetUp() override
    {
        TakeMessageBoxLog();
        for (const auto& entry : std::filesystem::directory_iterator(ProgramDirectory))
            if (entry.path().extension() == ".ktl" || entry.path().extension() == ".tmp")
                std::filesystem::remove_all(entry.path());
        UseBuiltInTiles();
        NewNumberedGame(4711);
    }
    void TearDown() override
    {
        UseBuiltInTiles();
        NewNumberedGame(1);
        TakeMessageBoxLog();
    }

    static void UseBuiltInTiles()
    {
        if (Game.TileSetType == PlainTiles && BitmapPath.empty())
            return;
        FileDialogRecord.FileName.clear();
        ApplyTileBitmap();
    }

    // The sheet of a game number at 16 x 12 cells of 32, as choosing the
    // number gives it.
    static void NewNumberedGame(int32_t tane)
    {
        if (Game.CellSize != 32)
            SetCellSize(32);
        SetSheetSize(16, 12);
        Game.HasLoadedGame = false;
        Game.LoadedGamePath.clear();
        Game.Tane = tane;
        Game.MovePos = 0;
        Game.MoveCount = 0;
        ShowHappenings(StartGame(1));
        ProcessPendingEvents();
    }

    static std::string Path(const std::string& name) { return ProgramDirectory + name; }

    // The Save command with its dialog answered, and the message boxes
    // expected after it.
    static void SaveAs(const std::string& path, int boxes = 1)
    {
        QueueFileDialogAnswer(path);
        for (int i = 0; i < boxes; ++i)
            QueueMessageBoxAnswer(AnswerOk);
        SendKey('S', true);
        ProcessPendingEvents();
    }

    static void OpenFile(const std::string& path, int boxes = 0)
    {
        QueueFileDialogAnswer(path);
        for (int i = 0; i < boxes; ++i)
            QueueMessageBoxAnswer(AnswerOk);
        SendKey('O', true);
        ProcessPendingEvents();
    }

    static std::vector<std::string> MessageTexts()
    {
        std::vector<std::string> texts;
        for (const MessageBoxRecord& box : TakeMessageBoxLog())
            texts.push_back(box.Caption + ": " + box.Text);
        return texts;
    }
};

TEST_F(SavedGame, SaveWritesTheSheetLineByLine)
{
    const std::vector<std::string> rows = {
        "1234512345123451", "2345123451234512", "3451234512345123", "4512345123451234",
        "5123451234512345", "1111122222333334", "0000000000000000", "5432154321543215",
        "1010101010101010", "2222222222222222", "3333333333333333", "0000000000000005",
    };
    SetSheet(PlainTiles, rows);
    Game.CellSize = 32;
    Game.Score = 17.5;                  // saved rounded to a whole number
    Game.Cells[3][0] |= MarkFlag;       // the mark is not kept
    const std::string expected = KtlText("(null)", "32", "18", rows);

    SaveAs(Path("first.ktl"));
    EXPECT_EQ(ReadBytes(Path("first.ktl")), expected);
    std::string lines = expected;
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 15);
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Kaitel32: Save終了"});
    EXPECT_EQ(FolderNames(ProgramDirectory), (std::vector<std::string>{"first.ktl"})) << "no temporary file left";

    const FileDialogRequest asked = LastFileDialogRequest();
    EXPECT_TRUE(asked.Save);
    EXPECT_EQ(asked.FilterName, "KTL file");
    EXPECT_EQ(asked.FilterPattern, "*.ktl");
    EXPECT_EQ(asked.InitialFolder, ProgramDirectory);
    EXPECT_EQ(asked.FileName, "save1.ktl");

    // Saved again over the same name: replaced whole.
    Game.Score = 4;
    SaveAs(Path("first.ktl"));
    EXPECT_EQ(ReadBytes(Path("first.ktl")), KtlText("(null)", "32", "4", rows));
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Kaitel32: Save終了"});
}

TEST_F(SavedGame, DefaultNamesAndExtensions)
{
    struct NameCase {
        std::vector<std::string> present;
        std::string proposed;
    };
    for (const NameCase& c : {NameCase{{}, "save1.ktl"}, NameCase{{"save1.ktl", "save2.ktl"}, "save3.ktl"},
                              NameCase{{"save1.ktl", "save2.ktl", "save5.ktl"}, "save3.ktl"},
                              NameCase{{"save2.ktl"}, "save1.ktl"}}) {
        for (const auto& entry : std::filesystem::directory_iterator(ProgramDirectory))
            if (entry.path().extension() == ".ktl")
                std::filesystem::remove(entry.path());
        for (const std::string& name : c.present)
            WriteBytes(Path(name), "x");
        QueueFileDialogAnswer("");  // Cancel
        SendKey('S', true);
        ProcessPendingEvents();
        EXPECT_EQ(LastFileDialogRequest().FileName, c.proposed) << c.present.size();
        EXPECT_EQ(LastFileDialogRequest().InitialFolder, ProgramDirectory);
    }
    EXPECT_TRUE(MessageTexts().empty()) << "a cancelled save says nothing";

    std::filesystem::create_directory(Path("old.v2"));
    struct ExtensionCase {
        std::string chosen, written;
    };
    for (const ExtensionCase& c :
         {ExtensionCase{"game.dat", "game.ktl"}, ExtensionCase{"plain", "plain.ktl"},
          ExtensionCase{"old.v2/inside", "old.v2/inside.ktl"}, ExtensionCase{"two.dots.txt", "two.dots.ktl"},
          ExtensionCase{"kept.ktl", "kept.ktl"}}) {
        SaveAs(Path(c.chosen));
        EXPECT_TRUE(std::filesystem::exists(Path(c.written))) << c.chosen;
        if (c.chosen != c.written) {
            EXPECT_FALSE(std::filesystem::exists(Path(c.chosen))) << c.chosen;
        }
        EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Kaitel32: Save終了"});
    }
    std::filesystem::remove_all(Path("old.v2"));
}

TEST_F(SavedGame, OpenLoadsAPlainSheetOnTheBuiltInTiles)
{
    const std::vector<std::string> rows = PlainRows(8, 6);
    // Written by hand with LF line ends only, and a score with decimals.
    WriteBytes(Path("small.ktl"), KtlText("(null)", "32", "123.4", rows, "\n"));
    PlayLargestGroup();
    ASSERT_GT(Game.MovePos, 0);

    OpenFile(Path("small.ktl"));
    EXPECT_TRUE(MessageTexts().empty());
    const FileDialogRequest asked = LastFileDialogRequest();
    EXPECT_FALSE(asked.Save);
    EXPECT_EQ(asked.FilterName, "KTL File");
    EXPECT_EQ(asked.FilterPattern, "*.ktl");
    EXPECT_EQ(asked.InitialFolder, ProgramDirectory);
    EXPECT_EQ(asked.FileName, "");

    EXPECT_EQ(Game.SheetSizeX, 8);
    EXPECT_EQ(Game.SheetSizeY, 6);
    EXPECT_EQ(SheetRows(), rows);
    EXPECT_EQ(Game.TileSetType, PlainTiles);
    EXPECT_EQ(BitmapPath, "(null)");
    EXPECT_EQ(Game.Score, 123.4);
    EXPECT_EQ(KindCount(1) + KindCount(2) + KindCount(3), 48);
    EXPECT_EQ(KindCount(1), 16);
    EXPECT_EQ(Game.MovePos, 0);
    EXPECT_EQ(Game.MoveCount, 0);
    EXPECT_EQ(MoveCounterText(), "0(0) Click") << "an empty move history";
    EXPECT_FALSE(IsToolbarButtonEnabled(CmdRedo));
    EXPECT_EQ(MainCaption(), "Irodama small.ktl");
    EXPECT_EQ(ClientSize().Width, 4 + 8 * 32) << "the window fits the sheet";
    EXPECT_TRUE(IsMenuCommandChecked(CmdCellNormal));
    EXPECT_TRUE(IsMenuCommandChecked(CmdSheetSmall));

    // Redo finds nothing; a move is recorded from move 1.
    SendKey('R', true);
    ProcessPendingEvents();
    EXPECT_EQ(SheetRows(), rows);
    PlayLargestGroup();
    EXPECT_EQ(Game.MovePos, 1);
    EXPECT_EQ(MainCaption(), "Irodama small.ktl");

    // A new game forgets the file.
    SendKey('N', true);
    ProcessPendingEvents();
    EXPECT_FALSE(Game.HasLoadedGame);
    EXPECT_EQ(MainCaption(), "Irodama #" + std::to_string(Game.Tane));
}

TEST_F(SavedGame, CellSizesOfTheFile)
{
    struct SizeCase {
        std::string line;
        int cellSize, columns, rows;
    };
    // Each sheet 512 x 384 pixels in its cell size.
    for (const SizeCase& c : {SizeCase{"40", 32, 16, 12}, SizeCase{"16", 16, 32, 24}, SizeCase{"9", 16, 32, 24},
                              SizeCase{"8", 8, 64, 48}, SizeCase{" 5 cells", 8, 64, 48}, SizeCase{"4", 4, 128, 96},
                              SizeCase{"-3", 4, 128, 96}, SizeCase{"x", 4, 128, 96}}) {
        WriteBytes(Path("sized.ktl"), KtlText("(null)", c.line, "0", PlainRows(c.columns, c.rows)));
        OpenFile(Path("sized.ktl"));
        EXPECT_TRUE(MessageTexts().empty()) << c.line;
        EXPECT_EQ(Game.CellSize, c.cellSize) << c.line;
        EXPECT_EQ(Game.SheetSizeX, c.columns) << c.line;
        EXPECT_EQ(Game.SheetSizeY, c.rows) << c.line;
        EXPECT_TRUE(IsMenuCommandChecked(CmdSheetNormal)) << c.line;
        EXPECT_EQ(IsMenuCommandChecked(CmdCellNormal), c.cellSize == 32) << c.line;
        EXPECT_EQ(IsMenuCommandChecked(CmdCellMicro), c.cellSize == 4) << c.line;
    }
}

TEST_F(SavedGame, RefusedFilesStartANewGame)
{
    const std::vector<std::string> good = PlainRows(8, 6);
    std::vector<std::string> upper = good;
    upper[2][3] = 'A';
    std::vector<std::string> shortRow = good;
    shortRow[4].pop_back();
    std::vector<std::string> blank = good;
    blank[1][0] = ' ';
    std::vector<std::string> michiDigit = good;
    michiDigit[5][7] = '9';
    struct RefusalCase {
        const char* what;
        std::string text;
        std::string message;
    };
    const std::string badFile = "Kaitel32-Error: 不正なKTLファイルです";
    const std::string badBitmap = "Kaitel32-Error: 正しいBitmapファイルがありません";
    const RefusalCase cases[] = {
        {"a first row of 7 digits (224 pixels)", KtlText("(null)", "32", "0", PlainRows(7, 6)), badFile},
        {"26 columns (832 pixels)", KtlText("(null)", "32", "0", PlainRows(26, 6)), badFile},
        {"5 rows (160 pixels)", KtlText("(null)", "32", "0", PlainRows(8, 5)), badFile},
        {"21 rows (672 pixels)", KtlText("(null)", "32", "0", PlainRows(8, 21)), badFile},
        {"161 rows of cell size 4", KtlText("(null)", "4", "0", PlainRows(64, 161)), badFile},
        {"no rows at all", KtlText("(null)", "32", "0", {}), badFile},
        {"an empty first row", KtlText("(null)", "32", "0", {""}), badFile},
        {"a capital digit", KtlText("(null)", "32", "0", upper), badFile},
        {"a blank in a row", KtlText("(null)", "32", "0", blank), badFile},
        {"a row shorter than the first", KtlText("(null)", "32", "0", shortRow), badFile},
        {"a first row longer than a line (cut at 1023)", KtlText("(null)", "4", "0", PlainRows(1500, 48)), badFile},
        {"a path digit on the built-in tiles", KtlText("(null)", "32", "0", michiDigit), badBitmap},
    };
    for (const RefusalCase& c : cases) {
        NewNumberedGame(4711);
        const int32_t oldTane = Game.Tane;
        WriteBytes(Path("bad.ktl"), c.text);
        OpenFile(Path("bad.ktl"), 1);
        EXPECT_EQ(MessageTexts(), std::vector<std::string>{c.message}) << c.what;
        EXPECT_FALSE(Game.HasLoadedGame) << c.what;
        EXPECT_NE(Game.Tane, oldTane) << c.what << ": a new game";
        EXPECT_EQ(MainCaption(), "Irodama #" + std::to_string(Game.Tane)) << c.what;
        EXPECT_EQ(Game.TileSetType, PlainTiles) << c.what;
        for (int x = 0; x < Game.SheetSizeX; ++x)
            for (int y = 0; y < Game.SheetSizeY; ++y)
                ASSERT_LE(Game.Cells[x][y] & KindMask, Game.CellNo) << c.what;
    }
    EXPECT_EQ(BitmapPath, "dummyfile") << "the path-tile refusal leaves the built-in tiles under that name";
}

// Opening reads the file first and starts the game once, from what was
// read: every cell is drawn once and Start sounds once, for a file that
// opens and for one refused, which gives a new game instead.
TEST_F(SavedGame, OpeningDrawsTheSheetOnceAndSoundsStartOnce)
{
    const std::string folder = ProgramDirectory + "opening_sounds/";
    std::filesystem::create_directories(folder);
    WriteMonoWave(folder + "start.wav", std::vector<int16_t>(4410, 1000));
    const std::string oldFolder = SoundFolder;
    const std::string oldStart = SoundFiles[int(SoundEvent::Start)];
    SoundFolder = folder;
    SoundFiles[int(SoundEvent::Start)] = "start.wav";
    if (!IsMenuCommandChecked(CmdSound))
        SendKey('M', true);
    ProcessPendingEvents();
    ASSERT_TRUE(IsMenuCommandChecked(CmdSound));

    struct OpeningCase {
        const char* what;
        std::string text;
        int boxes;
    };
    const OpeningCase cases[] = {
        {"a saved game", KtlText("(null)", "32", "7", PlainRows(16, 12)), 0},
        {"a refused file", KtlText("(null)", "32", "0", PlainRows(7, 6)), 1},
    };
    for (const OpeningCase& c : cases) {
        WriteBytes(Path("once.ktl"), c.text);
        TakePlayedWaves();
        EnableCopyLog(true);
        TakeCopyLog();
        OpenFile(Path("once.ktl"), c.boxes);
        const std::vector<SurfaceCopyRecord> copies = TakeCopyLog();
        EnableCopyLog(false);
        EXPECT_EQ(MessageTexts().size(), size_t(c.boxes)) << c.what;
        EXPECT_EQ(Game.HasLoadedGame, c.boxes == 0) << c.what;
        size_t cellCopies = 0;
        for (const SurfaceCopyRecord& copy : copies)
            cellCopies += copy.Source == TileBitmap && copy.Width == Game.CellSize &&
                          copy.DestinationY < TopOffset() + Game.CellSize * Game.SheetSizeY;
        EXPECT_EQ(cellCopies, size_t(Game.SheetSizeX * Game.SheetSizeY)) << c.what << ": every cell drawn once";
        const std::vector<std::string> played = TakePlayedWaves();
        EXPECT_EQ(std::count(played.begin(), played.end(), folder + "start.wav"), 1) << c.what;
    }

    SendKey('M', true);
    ProcessPendingEvents();
    SoundFolder = oldFolder;
    SoundFiles[int(SoundEvent::Start)] = oldStart;
}

TEST_F(SavedGame, PathDigitsOnEveryColourSetAreRefused)
{
    // Whatever colour set the file names, and whatever set is chosen when
    // it is opened: the message, the built-in tiles under "dummyfile", and a
    // new game on them.
    std::vector<std::string> rows = PlainRows(8, 6);
    rows[3][5] = 'c';
    const std::string data = DataDirectory() + "tiles/";
    const std::string chosenSets[] = {"", data + "animated.bmp"};
    const std::string fileSets[] = {"(null)", data + "plain.bmp", data + "colour-blind.bmp", data + "animated.bmp"};
    for (const std::string& chosen : chosenSets)
        for (const std::string& named : fileSets) {
            const std::string what = "named " + named + ", chosen " + (chosen.empty() ? "built-in" : chosen);
            FileDialogRecord.FileName = chosen;
            ApplyTileBitmap();
            ASSERT_EQ(Game.TileSetType, chosen.empty() ? PlainTiles : AnimatedTiles) << what;
            NewNumberedGame(4711);
            WriteBytes(Path("path.ktl"), KtlText(named, "32", "0", rows));
            OpenFile(Path("path.ktl"), 1);
            EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Kaitel32-Error: 正しいBitmapファイルがありません"})
                << what;
            EXPECT_EQ(Game.TileSetType, PlainTiles) << what;
            EXPECT_EQ(BitmapPath, "dummyfile") << what;
            EXPECT_FALSE(Game.HasLoadedGame) << what;
            EXPECT_NE(Game.Tane, 4711) << what << ": a new game";
            EXPECT_EQ(MainCaption(), "Irodama #" + std::to_string(Game.Tane)) << what;
            EXPECT_EQ(Game.CellNo, 5) << what;
            EXPECT_TRUE(IsMenuCommandChecked(CmdKinds5)) << what;
            EXPECT_EQ(Game.MovePos, 0) << what;
            for (int x = 0; x < Game.SheetSizeX; ++x)
                for (int y = 0; y < Game.SheetSizeY; ++y)
                    ASSERT_LE(Game.Cells[x][y] & KindMask, 5) << what;
            // The new game is played on the built-in tiles: a click removes
            // at once, with no disappear frames to wait for.
            PlayLargestGroup();
            EXPECT_EQ(Game.MovePos, 1) << what;
        }
}

TEST_F(SavedGame, HugeFilesAreRefusedWithoutBeingRead)
{
    const std::string good = KtlText("(null)", "32", "0", PlainRows(8, 6));
    // A bitmap line as long as makes the whole file this many bytes; the
    // line is cut on reading, so the sheet loads while the file is not too
    // large for a saved game.
    const auto padded = [&](size_t total) {
        return KtlText(std::string(total - good.size() + 6, 'x'), "32", "0", PlainRows(8, 6));
    };
    struct HugeCase {
        const char* what;
        std::string bytes;
        uintmax_t sparseSize;  // grown to this size with nothing written, when not 0
        bool loads;
    };
    const HugeCase cases[] = {
        {"4 GB of nothing", "", uintmax_t(4) << 30, false},
        {"a good sheet followed by 2 GB of nothing", good, uintmax_t(2) << 30, false},
        {"a good sheet of 256 KB with a long bitmap line", padded(256 * 1024), 0, true},
        {"the same one byte larger", padded(256 * 1024 + 1), 0, false},
    };
    for (const HugeCase& c : cases) {
        NewNumberedGame(4711);
        WriteBytes(Path("huge.ktl"), c.bytes);
        if (c.sparseSize != 0)
            std::filesystem::resize_file(Path("huge.ktl"), c.sparseSize);
        ASSERT_EQ(std::filesystem::file_size(Path("huge.ktl")), c.sparseSize ? c.sparseSize : c.bytes.size());
        const uint64_t readBefore = BytesReadByThisProcess();
        OpenFile(Path("huge.ktl"), c.loads ? 0 : 1);
        const uint64_t read = BytesReadByThisProcess() - readBefore;
        EXPECT_LT(read, uint64_t(4) << 20) << c.what << ": at most a few times the largest saved game is read";
        if (c.loads) {
            EXPECT_TRUE(MessageTexts().empty()) << c.what;
            EXPECT_EQ(SheetRows(), PlainRows(8, 6)) << c.what;
            EXPECT_EQ(BitmapPath, std::string(1023, 'x')) << c.what;
        } else {
            EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Kaitel32-Error: 不正なKTLファイルです"}) << c.what;
            EXPECT_FALSE(Game.HasLoadedGame) << c.what;
            EXPECT_NE(Game.Tane, 4711) << c.what << ": a new game";
        }
    }
    std::filesystem::remove(Path("huge.ktl"));
}

TEST_F(SavedGame, UnreadableFilesLeaveTheGameAsItWas)
{
    PlayLargestGroup();
    PlayLargestGroup();
    const std::vector<std::string> before = SheetRows();
    const std::string caption = MainCaption();
    const int32_t tane = Game.Tane;
    std::filesystem::create_directory(Path("folder.ktl"));
    mkfifo(Path("pipe.ktl").c_str(), 0600);
    WriteBytes(Path("two.ktl"), "(null)\r\n32\r\n");
    WriteBytes(Path("empty.ktl"), "");
    for (const char* name : {"missing.ktl", "two.ktl", "empty.ktl", "folder.ktl", "pipe.ktl"}) {
        OpenFile(Path(name));
        EXPECT_TRUE(MessageTexts().empty()) << name;
        EXPECT_EQ(SheetRows(), before) << name;
        EXPECT_EQ(Game.MovePos, 2) << name << ": the moves are kept";
        EXPECT_EQ(Game.Tane, tane) << name;
        EXPECT_EQ(MainCaption(), caption) << name;
        EXPECT_FALSE(Game.HasLoadedGame) << name;
    }
    // The game goes on: Undo still takes back its own move.
    SendKey('U', true);
    ProcessPendingEvents();
    EXPECT_EQ(Game.MovePos, 1);
    std::filesystem::remove(Path("pipe.ktl"));
    std::filesystem::remove(Path("folder.ktl"));
}

TEST_F(SavedGame, AnyBytesNeverCrashOrHang)
{
    // Bytes of every value, long lines without an end, a NUL in a row.
    std::string noise;
    uint32_t state = 12345;
    for (int i = 0; i < 3 * 1024 * 1024; ++i) {
        state = state * 1103515245u + 12345u;
        noise.push_back(char(state >> 24));
    }
    std::string nul = KtlText("(null)", "32", "0", PlainRows(8, 6));
    nul[nul.size() - 4] = '\0';
    struct NoiseCase {
        std::string bytes;
        size_t messages;  // a refusal, or nothing for a file of fewer than three lines
    };
    const NoiseCase cases[] = {{noise, 1},
                               {std::string(200 * 1024, '1'), 0},
                               {std::string(2 * 1024 * 1024, '1'), 1},
                               {"a\nb\nc\n" + std::string(1 << 20, '\n'), 1},
                               {nul, 1},
                               {"\r\n\r\n\r\n\r\n", 1}};
    for (const NoiseCase& c : cases) {
        WriteBytes(Path("noise.ktl"), c.bytes);
        OpenFile(Path("noise.ktl"), int(c.messages));
        EXPECT_EQ(MessageTexts().size(), c.messages);
        EXPECT_GE(Game.SheetSizeX * Game.CellSize, 256);
        EXPECT_LE(Game.SheetSizeX * Game.CellSize, 800);
        EXPECT_LE(Game.SheetSizeY * Game.CellSize, 640);
        for (int x = 0; x < Game.SheetSizeX; ++x)
            for (int y = 0; y < Game.SheetSizeY; ++y)
                ASSERT_LE(Game.Cells[x][y] & KindMask, 5);
    }
}

TEST_F(SavedGame, BitmapPathFromTheOriginalPlatformIsConverted)
{
    // "タイル.bmp" in CP932, in a folder of that name that does not exist
    // here: the built-in tiles, under the converted name.
    const std::string cp932 = "/nowhere/\x83\x5e\x83\x43\x83\x8b.bmp";
    WriteBytes(Path("windows.ktl"), KtlText(cp932, "32", "0", PlainRows(8, 6)));
    OpenFile(Path("windows.ktl"));
    EXPECT_TRUE(MessageTexts().empty());
    EXPECT_EQ(BitmapPath, "/nowhere/タイル.bmp");
    EXPECT_EQ(Game.TileSetType, PlainTiles);
    EXPECT_EQ(SheetRows(), PlainRows(8, 6));
}

TEST_F(SavedGame, MichiSheetSavedAndOpenedWithTheShippedSet)
{
    const std::string michi = DataDirectory() + "tiles/michi.bmp";
    FileDialogRecord.FileName = michi;
    ApplyTileBitmap();
    ASSERT_EQ(Game.TileSetType, MichiTiles);
    PlayLargestGroup();
    const std::vector<std::string> saved = SheetRows();
    const double score = Game.Score;
    SaveAs(Path("michi.ktl"));
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Kaitel32: Save終了"});
    EXPECT_EQ(ReadBytes(Path("michi.ktl")).substr(0, michi.size() + 6), michi + "\r\n32\r\n");

    // Opened again from a game on the built-in tiles.
    UseBuiltInTiles();
    NewNumberedGame(99);
    OpenFile(Path("michi.ktl"));
    EXPECT_TRUE(MessageTexts().empty());
    EXPECT_EQ(Game.TileSetType, MichiTiles);
    EXPECT_EQ(BitmapPath, michi);
    EXPECT_EQ(SheetRows(), saved);
    EXPECT_EQ(Game.Score, score);
    EXPECT_EQ(MainCaption(), "MichiGame michi.ktl");
    int tiles = 0;
    for (const std::string& row : saved)
        tiles += int(row.size()) - int(std::count(row.begin(), row.end(), '0'));
    EXPECT_EQ(KindCount(1), tiles);
    ProcessPendingEvents();
    ASSERT_TRUE(SaveWindowScreenshot(ProgramDirectory + "michi-loaded.png"));
    if (const char* keep = std::getenv("KAITEL_SCREENSHOTS"))
        std::filesystem::copy_file(ProgramDirectory + "michi-loaded.png", std::string(keep) + "/michi-loaded.png",
                                   std::filesystem::copy_options::overwrite_existing);
    // The board shows tiles from the Michi set: not one face-coloured board.
    PlayLargestGroup();
    EXPECT_EQ(Game.MovePos, 1);
}

TEST_F(SavedGame, RestartsOfAnOpenedGameStartFromTheOpenedSheet)
{
    SaveAs(Path("restart.ktl"));
    TakeMessageBoxLog();
    OpenFile(Path("restart.ktl"));
    const std::vector<std::string> opened = SheetRows();
    PlayLargestGroup();
    const std::vector<std::string> afterOne = SheetRows();
    const double scoreAfterOne = Game.Score;
    PlayLargestGroup();
    PlayLargestGroup();
    ASSERT_EQ(Game.MovePos, 3);

    // Undo reads the file again and replays.
    SendKey('U', true);
    ProcessPendingEvents();
    EXPECT_EQ(Game.MovePos, 2);
    SendKey('U', true);
    ProcessPendingEvents();
    EXPECT_EQ(SheetRows(), afterOne);
    EXPECT_EQ(Game.Score, scoreAfterOne);
    EXPECT_EQ(MoveCounterText(), "1(3) Click");
    EXPECT_TRUE(IsToolbarButtonEnabled(CmdRedo));

    // Saved over the opened file, then taken back: still the opened sheet.
    SaveAs(Path("restart.ktl"));
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Kaitel32: Save終了"});
    SendKey('U', true);
    ProcessPendingEvents();
    EXPECT_EQ(Game.MovePos, 0);
    EXPECT_EQ(SheetRows(), opened);
    // Again, with the file gone: the opened sheet, Redo reaching every move.
    std::filesystem::remove(Path("restart.ktl"));
    SendKey('R', true);
    SendKey('A', true);
    ProcessPendingEvents();
    EXPECT_EQ(SheetRows(), opened);
    EXPECT_EQ(MainCaption(), "Irodama restart.ktl");
    EXPECT_EQ(MoveCounterText(), "0(3) Click");
    SendKey('R', true);
    ProcessPendingEvents();
    EXPECT_EQ(SheetRows(), afterOne);
    EXPECT_TRUE(MessageTexts().empty());
}

// The opened file damaged since it was opened, so that it would be refused
// now: Undo takes back the move on the sheet that was opened, without a
// message (the rules' own answer to a refusal, a new game, is tested with
// the rules).
TEST_F(SavedGame, UndoOnAFileDamagedSinceItWasOpenedKeepsTheOpenedSheet)
{
    SaveAs(Path("changed.ktl"));
    TakeMessageBoxLog();
    OpenFile(Path("changed.ktl"));
    PlayLargestGroup();
    const std::vector<std::string> afterOne = SheetRows();
    PlayLargestGroup();
    ASSERT_EQ(Game.MovePos, 2);
    WriteBytes(Path("changed.ktl"), KtlText("(null)", "32", "0", PlainRows(7, 6)));
    SendKey('U', true);
    ProcessPendingEvents();
    EXPECT_TRUE(MessageTexts().empty());
    EXPECT_EQ(Game.MovePos, 1);
    EXPECT_EQ(SheetRows(), afterOne);
    EXPECT_EQ(MainCaption(), "Irodama changed.ktl");
    EXPECT_EQ(MoveCounterText().substr(0, 5), "1(2) ");
    EXPECT_TRUE(IsToolbarButtonEnabled(CmdRedo));
}

// A sheet of path digits refused for want of path tiles leaves the file's
// size and cell size to the new game: the window and the ticks fit them as
// they fit the same sheet opened without the digit.
TEST_F(SavedGame, ASheetRefusedForItsTilesStillFitsTheWindow)
{
    const struct {
        const char* cellSize;
        int columns, rows, cellCommand;
    } cases[] = {
        {"32", 8, 6, CmdCellNormal},       // smaller than the window
        {"8", 100, 80, CmdCellVerySmall},  // larger
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cellSize);
        std::vector<std::string> rows = PlainRows(c.columns, c.rows);
        NewNumberedGame(4711);
        WriteBytes(Path("fits.ktl"), KtlText("(null)", c.cellSize, "0", rows));
        OpenFile(Path("fits.ktl"));
        ASSERT_TRUE(Game.HasLoadedGame);
        const PlatformSize window = MainWindowSize(), client = ClientSize();

        NewNumberedGame(4711);
        rows[1][2] = 'c';
        WriteBytes(Path("fits.ktl"), KtlText("(null)", c.cellSize, "0", rows));
        OpenFile(Path("fits.ktl"), 1);
        EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Kaitel32-Error: 正しいBitmapファイルがありません"});
        EXPECT_FALSE(Game.HasLoadedGame);
        EXPECT_EQ(Game.SheetSizeX, c.columns);
        EXPECT_EQ(Game.SheetSizeY, c.rows);
        EXPECT_EQ(MainWindowSize().Width, window.Width);
        EXPECT_EQ(MainWindowSize().Height, window.Height);
        EXPECT_EQ(ClientSize().Width, client.Width);
        EXPECT_EQ(ClientSize().Height, client.Height);
        EXPECT_EQ(Options.CellSize, Game.CellSize);
        EXPECT_TRUE(IsMenuCommandChecked(c.cellCommand));
    }
}

TEST_F(SavedGame, UndoOnAnOpenedGameKeepsTheCellSizeAndTiles)
{
    // A sheet of cell size 16 opened, then the tiles changed to the
    // Animated set (the same rules): Undo keeps both.
    WriteBytes(Path("sixteen.ktl"), KtlText("(null)", "16", "0", PlainRows(32, 24)));
    OpenFile(Path("sixteen.ktl"));
    ASSERT_EQ(Game.CellSize, 16);
    FileDialogRecord.FileName = DataDirectory() + "tiles/animated.bmp";
    ApplyTileBitmap();
    ASSERT_EQ(Game.TileSetType, AnimatedTiles);
    // A move: on the Animated set a click waits for its disappear frames.
    ClickCell(0, 23);
    // Its twenty frames take a second, longer on a busy machine.
    for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
         Game.AnimState != AnimIdle && std::chrono::steady_clock::now() < end;)
        ProcessPendingEvents(), std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(Game.MovePos, 1);
    SendKey('U', true);
    ProcessPendingEvents();
    EXPECT_EQ(Game.MovePos, 0);
    EXPECT_EQ(SheetRows(), PlainRows(32, 24));
    EXPECT_EQ(Game.CellSize, 16);
    EXPECT_EQ(Game.TileSetType, AnimatedTiles);
    EXPECT_EQ(BitmapPath, DataDirectory() + "tiles/animated.bmp");
    EXPECT_TRUE(MessageTexts().empty());
}

TEST_F(SavedGame, SavesThatCannotBeWritten)
{
    const std::string before = KtlText("(null)", "32", "1", PlainRows(16, 12));
    WriteBytes(Path("old.ktl"), before);

    // A folder that does not exist: nothing, not even a message.
    SaveAs(Path("nowhere/game.ktl"), 0);
    EXPECT_TRUE(MessageTexts().empty());
    EXPECT_FALSE(std::filesystem::exists(Path("nowhere")));

    // A read-only file is left as it is, silently.
    std::filesystem::permissions(Path("old.ktl"), std::filesystem::perms::owner_read);
    SaveAs(Path("old.ktl"), 0);
    EXPECT_TRUE(MessageTexts().empty());
    EXPECT_EQ(ReadBytes(Path("old.ktl")), before);
    std::filesystem::permissions(Path("old.ktl"), std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    // The name taken by a folder: nothing can take its place.
    std::filesystem::create_directories(Path("taken.ktl/inside"));
    SaveAs(Path("taken.ktl"));
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Kaitel32-Error: Saveできませんでした"});
    EXPECT_TRUE(std::filesystem::is_directory(Path("taken.ktl/inside")));
    EXPECT_TRUE(TemporaryNames(ProgramDirectory).empty());

    // Each step of the file layer failing: a file that cannot be created
    // says nothing, one that cannot be written or put in place says so.
    const struct {
        FileReplaceFault fault;
        std::vector<std::string> messages;
    } faults[] = {
        {FileReplaceFault::NoTemporaryFile, {}},
        {FileReplaceFault::FlushFails, {"Kaitel32-Error: Saveできませんでした"}},
        {FileReplaceFault::RenameFails, {"Kaitel32-Error: Saveできませんでした"}},
    };
    for (const auto& c : faults) {
        SCOPED_TRACE(static_cast<int>(c.fault));
        InjectFileReplaceFault(c.fault);
        SaveAs(Path("old.ktl"), int(c.messages.size()));
        InjectFileReplaceFault(FileReplaceFault::None);
        EXPECT_EQ(MessageTexts(), c.messages);
        EXPECT_EQ(ReadBytes(Path("old.ktl")), before);
        EXPECT_TRUE(TemporaryNames(ProgramDirectory).empty());
    }

    // The disk full half-way (a file size limit): the old file stands.
    struct rlimit old;
    getrlimit(RLIMIT_FSIZE, &old);
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 100;
    setrlimit(RLIMIT_FSIZE, &small);
    SaveAs(Path("old.ktl"));
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Kaitel32-Error: Saveできませんでした"});
    EXPECT_EQ(ReadBytes(Path("old.ktl")), before);
    EXPECT_TRUE(TemporaryNames(ProgramDirectory).empty());
    std::filesystem::remove_all(Path("taken.ktl"));
}

// Names that stand in the folder already are never written through: a
// planted save1.ktl.tmp link stays a link, and what it names stays as it
// was. A save over a link rewrites the regular file it names, and leaves a
// link to anything else alone.
TEST_F(SavedGame, LinksAreFollowedOnlyToRegularFiles)
{
    const std::vector<std::string> rows = PlainRows(16, 12);
    SetSheet(PlainTiles, rows);
    Game.Score = 3;
    const std::string expected = KtlText("(null)", "32", "3", rows);
    WriteBytes(Path("victim.txt"), "kept");
    std::filesystem::create_symlink(Path("victim.txt"), Path("save1.ktl.tmp"));
    SaveAs(Path("save1.ktl"));
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Kaitel32: Save終了"});
    EXPECT_EQ(std::filesystem::symlink_status(Path("save1.ktl")).type(), std::filesystem::file_type::regular);
    EXPECT_EQ(ReadBytes(Path("save1.ktl")), expected);
    EXPECT_EQ(ReadBytes(Path("victim.txt")), "kept");
    EXPECT_TRUE(std::filesystem::is_symlink(Path("save1.ktl.tmp")));

    std::filesystem::create_directory(Path("elsewhere"));
    WriteBytes(Path("elsewhere/real.ktl"), "old");
    std::filesystem::create_symlink("elsewhere/real.ktl", Path("linked.ktl"));
    SaveAs(Path("linked.ktl"));
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Kaitel32: Save終了"});
    EXPECT_EQ(std::filesystem::read_symlink(Path("linked.ktl")), "elsewhere/real.ktl");
    EXPECT_EQ(ReadBytes(Path("elsewhere/real.ktl")), expected);
    EXPECT_EQ(FolderNames(Path("elsewhere")), std::vector<std::string>{"real.ktl"});

    ASSERT_EQ(mkfifo(Path("elsewhere/fifo").c_str(), 0600), 0);
    std::filesystem::create_symlink(Path("elsewhere/fifo"), Path("device.ktl"));
    SaveAs(Path("device.ktl"));
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Kaitel32-Error: Saveできませんでした"});
    EXPECT_TRUE(std::filesystem::is_symlink(Path("device.ktl")));
    EXPECT_EQ(std::filesystem::symlink_status(Path("elsewhere/fifo")).type(), std::filesystem::file_type::fifo);
    EXPECT_EQ(TemporaryNames(ProgramDirectory), std::vector<std::string>{"save1.ktl.tmp"});
    std::filesystem::remove_all(Path("elsewhere"));
    std::filesystem::remove(Path("victim.txt"));
}

// No line of a saved game holds a line end of its own: a tile path with a
// CR read from a saved game names no tile image, and a tile path that
// holds one makes Save fail rather than write a file it cannot read back.
TEST_F(SavedGame, TilePathsWithLineEndsAreNeverWritten)
{
    const std::string tiles = Path("cr\rtiles.bmp");
    std::filesystem::copy_file(DataDirectory() + "tiles/animated.bmp", tiles);
    WriteBytes(Path("cr.ktl"), KtlText(tiles, "32", "5", PlainRows(8, 6)));
    OpenFile(Path("cr.ktl"));
    EXPECT_TRUE(MessageTexts().empty());
    EXPECT_FALSE(HoldsLineEnd(BitmapPath)) << BitmapPath;
    SaveAs(Path("again.ktl"));
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Kaitel32: Save終了"});
    const std::string saved = ReadBytes(Path("again.ktl"));
    EXPECT_EQ(std::count(saved.begin(), saved.end(), '\r'), 9) << saved;
    EXPECT_EQ(std::count(saved.begin(), saved.end(), '\n'), 9) << saved;

    for (const std::string& path : {std::string("a\rb.bmp"), std::string("a\nb.bmp")}) {
        BitmapPath = path;
        SaveAs(Path("broken.ktl"));
        EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Kaitel32-Error: Saveできませんでした"});
        EXPECT_FALSE(std::filesystem::exists(Path("broken.ktl")));
    }
    UseBuiltInTiles();
    std::filesystem::remove(tiles);
}

TEST_F(SavedGame, ReadOnlyFoldersOpenAndRefuseSaves)
{
    const std::string folder = ProgramDirectory + "locked/";
    std::filesystem::create_directory(folder);
    WriteBytes(folder + "kept.ktl", KtlText("(null)", "32", "7", PlainRows(8, 6)));
    std::filesystem::permissions(folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    // A user whom the system lets write anyway (root) meets the folder as
    // everybody else does through the file layer's own failure.
    const bool writable = std::ofstream(folder + "probe").good();
    if (writable)
        std::filesystem::remove(folder + "probe");

    OpenFile(folder + "kept.ktl");
    EXPECT_TRUE(MessageTexts().empty());
    EXPECT_EQ(SheetRows(), PlainRows(8, 6));
    EXPECT_EQ(Game.Score, 7);

    InjectFileReplaceFault(writable ? FileReplaceFault::NoTemporaryFile : FileReplaceFault::None);
    SaveAs(folder + "kept.ktl", 0);
    InjectFileReplaceFault(FileReplaceFault::None);
    EXPECT_TRUE(MessageTexts().empty()) << "a file that cannot be created is not reported";
    EXPECT_EQ(ReadBytes(folder + "kept.ktl"), KtlText("(null)", "32", "7", PlainRows(8, 6)));
    EXPECT_EQ(FolderNames(folder), std::vector<std::string>{"kept.ktl"});
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
    std::filesystem::remove_all(folder);
}

TEST(PrepareFileDialog, FolderAndNameFromTheCurrentFile)
{
    StartProgramForTest();
    const std::string folder = ProgramDirectory + "tiles here/";
    std::filesystem::create_directories(folder);
    WriteBytes(folder + "mine.bmp", "x");
    WriteBytes(ProgramDirectory + "bare.bmp", "x");
    struct PrepareCase {
        std::string current, folder, name;
    };
    for (const PrepareCase& c : {PrepareCase{folder + "mine.bmp", folder, "mine.bmp"},
                                 PrepareCase{"(null)", ProgramDirectory, ""},
                                 PrepareCase{"", ProgramDirectory, ""},
                                 PrepareCase{folder + "gone.bmp", ProgramDirectory, ""},
                                 PrepareCase{"bare.bmp", ProgramDirectory, "bare.bmp"}}) {
        FileDialogRecord.FileName = "left over";
        FileDialogRecord.Save = true;
        PrepareFileDialog(c.current, "Bitmap", "*.bmp");
        EXPECT_EQ(FileDialogRecord.InitialFolder, c.folder) << c.current;
        EXPECT_EQ(FileDialogRecord.FileName, c.name) << c.current;
        EXPECT_EQ(FileDialogRecord.FilterName, "Bitmap");
        EXPECT_EQ(FileDialogRecord.FilterPattern, "*.bmp");
        EXPECT_FALSE(FileDialogRecord.Save);
    }
    std::filesystem::remove_all(folder);
    std::filesystem::remove(ProgramDirectory + "bare.bmp");
}

}  // namespace
