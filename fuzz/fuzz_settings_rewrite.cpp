// The rewrite of Kaitel.ini on any old file: the settings sections are
// replaced, every other line is carried over byte for byte (converted only
// when it came from the original platform), lines before the first section
// keep their place, the program's own output rewrites to itself, no
// temporary file outlives a rewrite, and the exit's one rewrite of settings
// and records leaves the very bytes that two rewrites, one after the other,
// would leave.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "files/settings_file.h"
#include "files/text_helpers.h"
#include "fuzz/fuzz_support.h"
#include "window/shell_shared.h"

namespace {

const std::string Head = "[system]\nCellNo=4\nBitmap=/tiles/山田.bmp\n\n[Special Number]\nN1=7 lucky\n\n[Sound]\nSound=0\n\n";
const std::string Tail = "[S8x6(3)]\nTaro (24/01/02 03:04:05)=9\n\n";

bool IsSettingsHeader(const std::string& line)
{
    return line.starts_with("[system]") || line.starts_with("[Special Number]") || line.starts_with("[Sound]");
}

bool IsRecordHeader(const std::string& line)
{
    return line.starts_with("[S8x6(3)]");
}

bool IsSettingsOrRecordHeader(const std::string& line)
{
    return IsSettingsHeader(line) || IsRecordHeader(line);
}

// The folder holds Kaitel.ini alone.
bool NothingBesidesTheSettings()
{
    for (const auto& entry : std::filesystem::directory_iterator(ProgramDirectory))
        if (entry.path().filename() != "Kaitel.ini")
            return false;
    return true;
}

// What the rewrite must make of the old file, worked out line by line.
std::string Expected(const std::string& old, bool (*skipStarts)(const std::string&), const std::string& head,
                     const std::string& tail)
{
    std::string folded;
    for (size_t i = 0; i < old.size(); ++i)
        if (!(old[i] == '\r' && i + 1 < old.size() && old[i + 1] == '\n'))
            folded += old[i];
    std::vector<std::string> lines;
    bool lastEnded = true;
    for (size_t start = 0; start < folded.size();) {
        size_t end = folded.find('\n', start);
        const bool ended = end != std::string::npos;
        end = ended ? end + 1 : folded.size();
        std::string line = folded.substr(start, end - start);
        if (!IsUtf8(line, ended ? Utf8Tail::MustBeWhole : Utf8Tail::CutTailAllowed))
            line = LineAsUtf8(line, Utf8Tail::CutTailAllowed);
        lines.push_back(line);
        lastEnded = ended;
        start = end;
    }
    // A cut-off last line gets its line end only when more text follows,
    // and loses the character the cut left incomplete.
    const auto ending = [&](size_t i, bool followed) {
        std::string line = lines[i];
        if (i + 1 < lines.size() || lastEnded || !followed)
            return line;
        if (!IsUtf8(line, Utf8Tail::MustBeWhole) && IsUtf8(line, Utf8Tail::CutTailAllowed)) {
            while (!line.empty() && (static_cast<unsigned char>(line.back()) & 0xC0) == 0x80)
                line.pop_back();
            line.pop_back();
        }
        return line + "\n";
    };
    std::string result;
    size_t i = 0;
    for (; i < lines.size() && lines[i][0] != '['; ++i)
        result += ending(i, !head.empty() || !tail.empty());
    result += head;
    bool skipping = false;
    for (; i < lines.size(); ++i) {
        if (skipStarts(lines[i]))
            skipping = true;
        else if (lines[i][0] == '[')
            skipping = false;
        if (!skipping)
            result += ending(i, !tail.empty());
    }
    result += tail;
    std::string disk;
    for (size_t k = 0; k < result.size(); ++k) {
        if (result[k] == '\n')
            disk += '\r';
        disk += result[k];
    }
    return disk;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ProgramDirectory = FuzzFolder();
    const std::string path = ProgramDirectory + "Kaitel.ini";
    const std::string old(reinterpret_cast<const char*>(data), size);

    // The settings, as at exit: the settings sections go first.
    WriteWholeFile(path, old);
    FUZZ_CHECK(RewriteSettingsFile(Head, IsSettingsHeader, "", true) == SettingsRewrite::Done);
    const std::string settings = ReadWholeFile(path);
    FUZZ_CHECK_SAME(settings, Expected(old, IsSettingsHeader, Head, ""));
    FUZZ_CHECK(NothingBesidesTheSettings());

    // The records, as the record writer does it: the section goes last.
    FUZZ_CHECK(RewriteSettingsFile("", IsRecordHeader, Tail, false) == SettingsRewrite::Done);
    const std::string records = ReadWholeFile(path);
    FUZZ_CHECK_SAME(records, Expected(settings, IsRecordHeader, "", Tail));

    // Both in one rewrite, as at exit: the same bytes.
    WriteWholeFile(path, old);
    FUZZ_CHECK(RewriteSettingsFile(Head, IsSettingsOrRecordHeader, Tail, true) == SettingsRewrite::Done);
    FUZZ_CHECK_SAME(ReadWholeFile(path), records);
    FUZZ_CHECK(NothingBesidesTheSettings());

    // Written again, the program's own file stays exactly as it is.
    FUZZ_CHECK(RewriteSettingsFile(Head, IsSettingsHeader, "", true) == SettingsRewrite::Done);
    FUZZ_CHECK(RewriteSettingsFile("", IsRecordHeader, Tail, false) == SettingsRewrite::Done);
    FUZZ_CHECK_SAME(ReadWholeFile(path), records);
    return 0;
}
