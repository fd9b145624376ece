// The record tables on any Kaitel.ini: loaded, a finished sheet checked
// against them, written and loaded again. A table holds at most ten rows
// in their columns, a table written reads back as the same table, and no
// line of any other section (another Matrix's records among them) is lost.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/game_flow.h"
#include "engine/game_state.h"
#include "dialogs/record_dialogs.h"
#include "files/record_tables.h"
#include "files/settings_file.h"
#include "files/text_helpers.h"
#include "fuzz/fuzz_support.h"
#include "platform/test_hooks.h"
#include "resources/resources.h"
#include "tests/support/test_support.h"
#include "window/board_view.h"
#include "window/shell.h"

namespace {

// The rows of a table as its list shows them.
std::vector<std::string> Rows(const std::vector<RecordRow>& table)
{
    std::vector<std::string> rows;
    for (const RecordRow& row : table)
        rows.push_back(RecordRowText(row));
    return rows;
}

void ForgetTables()
{
    SheetRecords = RecordTables{};
    CampaignRecords = RecordTables{};
}

void CheckColumns(const std::vector<std::string>& rows)
{
    FUZZ_CHECK(rows.size() <= 10);
    for (const std::string& row : rows) {
        const size_t first = row.find('\t');
        FUZZ_CHECK(first != std::string::npos);
        const size_t second = row.find('\t', first + 1);
        FUZZ_CHECK(second != std::string::npos && row.find('\t', second + 1) == std::string::npos);
        FUZZ_CHECK(Cp932Width(row.substr(0, first)) == RecordNameBytes);
        FUZZ_CHECK(Cp932Width(row.substr(first + 1, second - first - 1)) >= RecordDateBytes);
        FUZZ_CHECK(IsUtf8(row, Utf8Tail::MustBeWhole));
    }
}

// The lines of the file outside the two sections of this Matrix, in order,
// as the settings text gives them.
std::vector<std::string> ForeignLines(const std::string& text, const std::string& matrix)
{
    std::vector<std::string> lines;
    bool skipping = false;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        end = end == std::string::npos ? text.size() : end + 1;
        std::string line = text.substr(start, end - start);
        start = end;
        if (line.back() != '\n') {
            // A cut-off last line gets its line end when the records follow
            // it; a character the cut left incomplete goes.
            if (!IsUtf8(line, Utf8Tail::MustBeWhole) && IsUtf8(line, Utf8Tail::CutTailAllowed)) {
                while (!line.empty() && (static_cast<unsigned char>(line.back()) & 0xC0) == 0x80)
                    line.pop_back();
                line.pop_back();
            }
            line += '\n';
        }
        if (line.starts_with("[S" + matrix + "]") || line.starts_with("[C" + matrix + "]"))
            skipping = true;
        else if (line[0] == '[')
            skipping = false;
        if (!skipping)
            lines.push_back(line);
    }
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    StartProgramForTest();
    // Kaitel.ini in memory: every writing flushes it to the disk, which on
    // a real disk would take most of each run.
    ProgramDirectory = FuzzFolder();
    Game.CellNo = 3;
    Game.TileSetType = PlainTiles;
    SetSheetSize(8, 6);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const std::string path = ProgramDirectory + "Kaitel.ini";
    WriteWholeFile(path, std::string(reinterpret_cast<const char*>(data + 2), size - 2));
    std::string before;
    ReadSettingsText(before);
    const std::string matrix = MatrixText();

    ForgetTables();
    LoadRecordTables();
    CheckColumns(Rows(SheetRecords.HighScores));
    CheckColumns(Rows(SheetRecords.Rests));

    // A finished sheet with a name of the input's choosing.
    Game.Score = data[0] * 3;
    for (int kind = 1; kind <= 5; ++kind)
        KindCount(kind) = 0;
    KindCount(1) = data[1] % 40;
    const char* const names[] = {"Taro", "一二三四五六七", "[S8x6(3)]", "ｱｲｳｴｵｶｷｸｹｺｻｼｽｾ", " (x)=1", "FormLeft=300"};
    QueueModalDialogAnswer({{NameFieldItem, names[data[1] % 6]}}, OkButtonItem);
    CheckRecords(Game.Score, Rest());
    HideRecordDialogs();
    const std::vector<std::string> high = Rows(SheetRecords.HighScores);
    const std::vector<std::string> rest = Rows(SheetRecords.Rests);
    CheckColumns(high);
    CheckColumns(rest);

    SheetRecords.Dirty = true;
    SaveRecordTables();
    std::string after;
    FUZZ_CHECK(ReadSettingsText(after));
    // Every other line is still there, in its order, and the two sections
    // stand last.
    const std::vector<std::string> foreignBefore = ForeignLines(before, matrix);
    const std::vector<std::string> foreignAfter = ForeignLines(after, matrix);
    FUZZ_CHECK(foreignAfter.size() >= foreignBefore.size());
    for (size_t i = 0; i < foreignBefore.size(); ++i)
        FUZZ_CHECK_SAME(foreignAfter[i], foreignBefore[i]);

    // Read back, the tables are the same rows.
    ForgetTables();
    LoadRecordTables();
    const auto joined = [](const std::vector<std::string>& rows) {
        std::string text;
        for (const std::string& row : rows)
            text += row + "\n";
        return text;
    };
    FUZZ_CHECK_SAME(joined(Rows(SheetRecords.HighScores)), joined(high));
    FUZZ_CHECK_SAME(joined(Rows(SheetRecords.Rests)), joined(rest));
    return 0;
}
