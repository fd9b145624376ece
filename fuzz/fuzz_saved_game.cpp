// The Open command on any .ktl file, in the whole program. What the file
// is decides the outcome, and each outcome keeps its rules: a file that
// cannot be read changes nothing at all; a refused one brings its message
// and a new game of the generator's, with the tiles, the cell size and the
// sheet size as they were; a good one loads exactly its rows, its counters
// and its score. A loaded sheet saved and opened again is the same sheet,
// and Again after the file has been damaged brings back the sheet as it was
// opened.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "dialogs/sheet_size_dialog.h"
#include "engine/game_flow.h"
#include "engine/game_state.h"
#include "engine/marking.h"
#include "engine/moves.h"
#include "fuzz/fuzz_support.h"
#include "platform/test_hooks.h"
#include "resources/resources.h"
#include "tests/support/test_support.h"
#include "window/board_view.h"
#include "window/presenter.h"
#include "window/shell.h"
#include "window/tile_bitmap.h"

namespace {

const std::string BadFile = "Kaitel32-Error: 不正なKTLファイルです";
const std::string NoPathTiles = "Kaitel32-Error: 正しいBitmapファイルがありません";
const std::string SaveDone = "Kaitel32: Save終了";

// What the file holds, read by the rules of the format on their own: lines
// end in LF (a CR before it is not part of the line) and keep their first
// 1023 bytes; the rows follow the three head lines.
struct Expected {
    enum Kind { Unreadable, Refused, Good } Outcome;
    std::string BitmapLine;
    std::string ScoreLine;
    int CellSize = 0;
    std::vector<std::string> Rows;  // the first Width digits of each
    int Largest = 0;
};

std::vector<std::string> LinesOf(std::string_view bytes)
{
    std::vector<std::string> lines;
    while (!bytes.empty()) {
        const size_t end = std::min(bytes.find('\n'), bytes.size());
        std::string_view line = bytes.substr(0, end);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.emplace_back(line.substr(0, 1023));
        bytes.remove_prefix(std::min(end + 1, bytes.size()));
    }
    return lines;
}

int CellSizeOf(const std::string& line)
{
    size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos)
        return 4;
    bool negative = false;
    if (line[i] == '+' || line[i] == '-')
        negative = line[i++] == '-';
    long long value = 0;
    while (i < line.size() && line[i] >= '0' && line[i] <= '9' && value < 1000)
        value = value * 10 + (line[i++] - '0');
    if (negative)
        value = -value;
    return value > 16 ? 32 : value > 8 ? 16 : value > 4 ? 8 : 4;
}

Expected Read(std::string_view bytes)
{
    Expected expected;
    if (bytes.size() > 256 * 1024) {
        expected.Outcome = Expected::Refused;
        return expected;
    }
    const std::vector<std::string> lines = LinesOf(bytes);
    if (lines.size() < 3) {
        expected.Outcome = Expected::Unreadable;
        return expected;
    }
    expected.BitmapLine = lines[0];
    expected.CellSize = CellSizeOf(lines[1]);
    expected.ScoreLine = lines[2];
    expected.Outcome = Expected::Refused;
    const size_t width = lines.size() > 3 ? lines[3].size() : 0;
    const size_t height = lines.size() - 3;
    const int cell = expected.CellSize;
    if (cell * width < 256 || cell * width > 800 || cell * height < 192 || cell * height > 640)
        return expected;
    for (size_t y = 3; y < lines.size(); ++y) {
        if (lines[y].size() < width)
            return expected;
        std::string row = lines[y].substr(0, width);
        for (char c : row) {
            const bool digit = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
            if (!digit)
                return expected;
            expected.Largest = std::max(expected.Largest, c <= '9' ? c - '0' : c - 'a' + 10);
        }
        expected.Rows.push_back(row);
    }
    expected.Outcome = Expected::Good;
    return expected;
}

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

std::string Joined(const std::vector<std::string>& rows)
{
    std::string text;
    for (const std::string& row : rows)
        text += row + "\n";
    return text;
}

std::vector<std::string> Messages()
{
    std::vector<std::string> texts;
    for (const MessageBoxRecord& box : TakeMessageBoxLog())
        texts.push_back(box.Caption + ": " + box.Text);
    return texts;
}

void Command(int id)
{
    WindowMessage message{};
    message.Kind = MessageKind::Command;
    message.Id = id;
    MainWindowProcedure(message);
    ProcessPendingEvents();
}

void Open(const std::string& path)
{
    QueueFileDialogAnswer(path);
    Command(CmdOpen);
}

// Everything of the game an Open that reads nothing must leave alone.
struct Snapshot {
    std::vector<std::string> Rows;
    double Score;
    int32_t Tane, MovePos, MoveCount, CellSize, SheetSizeX, SheetSizeY, TileSetType;
    std::string BitmapPath;
};

Snapshot Take()
{
    return {SheetRows(),     Game.Score,     Game.Tane,       Game.MovePos,      Game.MoveCount, Game.CellSize,
            Game.SheetSizeX, Game.SheetSizeY, Game.TileSetType, BitmapPath};
}

bool Same(const Snapshot& a, const Snapshot& b)
{
    return a.Rows == b.Rows && a.Score == b.Score && a.Tane == b.Tane && a.MovePos == b.MovePos &&
           a.MoveCount == b.MoveCount && a.CellSize == b.CellSize && a.SheetSizeX == b.SheetSizeX &&
           a.SheetSizeY == b.SheetSizeY && a.TileSetType == b.TileSetType && a.BitmapPath == b.BitmapPath;
}

// Each run starts from the same game: the built-in tiles, 16 x 12 cells of
// 32 in five kinds, game number 4711 (the caller makes one move).
void StartFromTheSameGame()
{
    if (Game.TileSetType != PlainTiles || !BitmapPath.empty()) {
        FileDialogRecord.FileName.clear();
        ApplyTileBitmap();
    }
    if (Game.CellSize != 32)
        SetCellSize(32);
    SetSheetSize(16, 12);
    SetKindCount(5);
    Game.HasLoadedGame = false;
    Game.LoadedGamePath.clear();
    Game.Tane = 4711;
    Game.MovePos = 0;
    Game.MoveCount = 0;
    ShowHappenings(StartGame(1));
    ProcessPendingEvents();
}

// A move on the sheet, when one of the first cells of the bottom row is in
// a group (not on the Animated set, whose removal waits for its frames).
void MakeAMove()
{
    if (Game.TileSetType == AnimatedTiles)
        return;
    const int y = Game.SheetSizeY - 1;
    for (int x = 0; x < std::min(Game.SheetSizeX, 24); ++x) {
        const int px = x * Game.CellSize + 1, py = y * Game.CellSize + 1;
        PointerMoved(px, py, 0);
        if (GroupSize() >= 2) {
            BoardClicked(px, py);
            return;
        }
    }
}

void CheckCounters()
{
    int counts[6] = {};
    for (int x = 0; x < Game.SheetSizeX; ++x)
        for (int y = 0; y < Game.SheetSizeY; ++y) {
            const int value = Game.Cells[x][y] & KindMask;
            if (value != 0)
                ++counts[Game.TileSetType == MichiTiles ? 1 : value];
        }
    for (int kind = 1; kind <= 5; ++kind)
        FUZZ_CHECK(KindCount(kind) == counts[kind]);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    StartProgramForTest();
    // Saved games in memory, and the shipped tile sets beside them under
    // short names, so that a file can name them.
    ProgramDirectory = FuzzFolder();
    std::filesystem::current_path(ProgramDirectory);
    for (const char* name : {"plain.bmp", "michi.bmp", "animated.bmp"})
        std::filesystem::copy_file(DataDirectory() + "tiles/" + name, ProgramDirectory + name,
                                   std::filesystem::copy_options::overwrite_existing);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string path = ProgramDirectory + "game.ktl";
    const Expected expected = Read(bytes);

    StartFromTheSameGame();
    MakeAMove();
    TakeMessageBoxLog();
    const Snapshot before = Take();
    WriteWholeFile(path, bytes);
    Open(path);
    const std::vector<std::string> messages = Messages();

    if (expected.Outcome == Expected::Unreadable) {
        FUZZ_CHECK(messages.empty());
        FUZZ_CHECK(!Game.HasLoadedGame);
        FUZZ_CHECK(Same(Take(), before));
        return 0;
    }
    if (expected.Outcome == Expected::Refused) {
        // Nothing of the file: the tiles, the cell size and the sheet size
        // as they were, and the generator's sheet of a new number.
        FUZZ_CHECK(messages == std::vector<std::string>{BadFile});
        FUZZ_CHECK(!Game.HasLoadedGame);
        FUZZ_CHECK(Game.CellSize == before.CellSize && Game.SheetSizeX == before.SheetSizeX &&
                   Game.SheetSizeY == before.SheetSizeY);
        FUZZ_CHECK(Game.TileSetType == before.TileSetType && BitmapPath == before.BitmapPath);
        FUZZ_CHECK(Game.MovePos == 0 && Game.Score == 0);
        const std::vector<std::string> rows = SheetRows();
        Command(CmdAgain);
        FUZZ_CHECK_SAME(Joined(SheetRows()), Joined(rows));
        return 0;
    }

    // A good sheet. Path digits need the path tiles; a colour sheet on the
    // path tiles is a new game of path tiles, as choosing that set gives.
    const bool pathDigits = expected.Largest > 5;
    if (pathDigits && Game.TileSetType != MichiTiles) {
        FUZZ_CHECK(messages == std::vector<std::string>{NoPathTiles});
        FUZZ_CHECK(expected.BitmapLine != "michi.bmp");
        FUZZ_CHECK(Game.TileSetType == PlainTiles && BitmapPath == "dummyfile");
        FUZZ_CHECK(!Game.HasLoadedGame && Game.CellNo == 5);
        for (const std::string& row : SheetRows())
            FUZZ_CHECK(row.find_first_not_of("012345") == std::string::npos);
        return 0;
    }
    FUZZ_CHECK(messages.empty());
    if (!pathDigits && Game.TileSetType == MichiTiles) {
        FUZZ_CHECK(!Game.HasLoadedGame);
        return 0;
    }
    FUZZ_CHECK(Game.HasLoadedGame);
    FUZZ_CHECK_SAME(Joined(SheetRows()), Joined(expected.Rows));
    FUZZ_CHECK(Game.CellSize == expected.CellSize);
    FUZZ_CHECK(Game.MovePos == 0 && Game.MoveCount == 0 && GroupSize() == 0);
    FUZZ_CHECK(Game.CellNo >= 3 && Game.CellNo <= Game.MaxKinds);
    FUZZ_CHECK(std::isfinite(Game.Score));
    if (!expected.ScoreLine.empty() && expected.ScoreLine.size() <= 15 &&
        expected.ScoreLine.find_first_not_of("0123456789") == std::string::npos)
        FUZZ_CHECK(Game.Score == std::strtod(expected.ScoreLine.c_str(), nullptr));
    CheckCounters();
    const std::vector<std::string> opened = SheetRows();
    const double openedScore = Game.Score;
    const int32_t openedTileSet = Game.TileSetType;

    // Saved and opened again: the same sheet, the score as a whole number.
    const std::string copy = ProgramDirectory + "copy.ktl";
    QueueFileDialogAnswer(copy);
    Command(CmdSave);
    const std::vector<std::string> saveMessages = Messages();
    if (saveMessages == std::vector<std::string>{SaveDone}) {
        Open(copy);
        FUZZ_CHECK(Messages().empty());
        FUZZ_CHECK(Game.HasLoadedGame && Game.LoadedGamePath == copy);
        FUZZ_CHECK_SAME(Joined(SheetRows()), Joined(opened));
        FUZZ_CHECK(Game.Score == std::nearbyint(openedScore));
        FUZZ_CHECK(Game.TileSetType == openedTileSet && Game.CellSize == expected.CellSize);
        CheckCounters();
    } else {
        // Only a name that cannot be written back keeps a sheet from being
        // saved here.
        FUZZ_CHECK(BitmapPath.find_first_of("\r\n") != std::string::npos);
        Open(path);
        FUZZ_CHECK(Messages().empty());
    }
    const std::vector<std::string> reopened = SheetRows();
    const double reopenedScore = Game.Score;

    // A move, then the file damaged in one of four ways: Again brings back
    // the sheet as it was opened, with its score.
    MakeAMove();
    const std::string openedPath = Game.LoadedGamePath;
    switch (size % 4) {
    case 0: std::filesystem::remove(openedPath); break;
    case 1: WriteWholeFile(openedPath, ""); break;
    case 2: WriteWholeFile(openedPath, bytes.substr(0, bytes.size() / 2)); break;
    case 3: {
        // Another good sheet in its place.
        std::string other = "(null)\r\n32\r\n0\r\n";
        for (int y = 0; y < 6; ++y)
            other += "11111111\r\n";
        WriteWholeFile(openedPath, other);
        break;
    }
    }
    TakeMessageBoxLog();
    Command(CmdAgain);
    FUZZ_CHECK(Messages().empty());
    FUZZ_CHECK(Game.HasLoadedGame);
    FUZZ_CHECK_SAME(Joined(SheetRows()), Joined(reopened));
    FUZZ_CHECK(Game.Score == reopenedScore && Game.MovePos == 0);
    FUZZ_CHECK(Game.TileSetType == openedTileSet && Game.CellSize == expected.CellSize);
    CheckCounters();
    return 0;
}
