// Kaitel.ini as text: reading it (line by line from whichever platform
// wrote it), the key lookups that the settings and the record tables share,
// and the rewriting in one step. Nothing here needs the window.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <system_error>

#include "files/settings_file.h"
#include "files/text_helpers.h"
#include "platform/platform.h"
#include "files/files_outward.h"

namespace {

const char* const SettingsFileName = "Kaitel.ini";

// A looked-up value must fit a 1024-byte buffer with its terminating zero.
constexpr size_t MaxValueBytes = 1023;
// The most of a settings file held in memory. A larger file is only looked
// at up to here, and copied as it stands when rewritten, so nothing in it is
// lost.
constexpr size_t MaxTextBytes = size_t(64) << 20;
// The run of a floating-point value that is converted; longer runs only add
// digits beyond a double's precision or range.
constexpr size_t MaxNumberRun = 1024;

// ---------------------------------------------------------------------------
// Reading the file

enum class FileRead { Unreadable, Whole, Beginning };

// Reads at most MaxTextBytes of a file; Beginning when the file is longer.
// Only a regular file is read: a FIFO or a device named Kaitel.ini would
// otherwise hold the start for ever.
FileRead ReadFileBytes(const std::string& path, std::string& bytes)
{
    bytes.clear();
    std::FILE* file = OpenRegularFileForReading(path);
    if (!file)
        return FileRead::Unreadable;
    char chunk[1 << 16];
    bool longer = false;
    bool failed = false;
    for (;;) {
        const size_t got = std::fread(chunk, 1, sizeof chunk, file);
        const size_t room = MaxTextBytes - bytes.size();
        if (got > room) {
            bytes.append(chunk, room);
            longer = true;
            break;
        }
        bytes.append(chunk, got);
        if (got < sizeof chunk) {
            failed = std::ferror(file) != 0;
            break;
        }
    }
    std::fclose(file);
    if (failed) {
        bytes.clear();
        return FileRead::Unreadable;
    }
    return longer ? FileRead::Beginning : FileRead::Whole;
}

// The program sees lines ending in LF, whether the disk has CR LF or LF.
void FoldLineEnds(std::string& text)
{
    size_t to = 0;
    for (size_t from = 0; from < text.size(); ++from) {
        if (text[from] == '\r' && from + 1 < text.size() && text[from + 1] == '\n')
            continue;
        text[to++] = text[from];
    }
    text.resize(to);
}

// ---------------------------------------------------------------------------
// Lookups

const char* SkipBlanks(const char* p)
{
    while (*p == ' ' || *p == '\t')
        ++p;
    return p;
}

// The first occurrence of a section header where the program writes one: at
// the start of a line. A record name holding "[system]" is no header.
const char* FindHeaderLine(const char* text, const std::string& header)
{
    for (const char* at = std::strstr(text, header.c_str()); at; at = std::strstr(at + 1, header.c_str()))
        if (at == text || at[-1] == '\n')
            return at;
    return nullptr;
}

// The first line of a section that begins with the key: the search starts
// at the section's header, where the program writes one (at the start of a
// line), and ends at the next section header, so that a record named
// "FormLeft=300" or "N1=7" is never taken for a setting. nullptr when the
// section or the key is missing.
const char* KeyLine(const char* text, const std::string& header, const std::string& key)
{
    if (!text || key.empty())
        return nullptr;
    const char* line = FindHeaderLine(text, header);
    if (!line)
        return nullptr;
    for (;;) {
        line = std::strchr(line, '\n');
        if (!line)
            return nullptr;
        ++line;
        if (*line == '[')
            return nullptr;
        if (std::strncmp(line, key.c_str(), key.size()) == 0)
            return line;
    }
}

// The value after the key: "=" between blanks. A longer key met first
// (CellNoX when looking for CellNo) decides, and then the key counts as
// missing: nullptr.
const char* ValueAfterKey(const char* line, const std::string& key)
{
    const char* p = SkipBlanks(line + key.size());
    if (*p != '=')
        return nullptr;
    return SkipBlanks(p + 1);
}

const char* NumberValue(const char* text, const std::string& section, const std::string& key)
{
    const char* line = KeyLine(text, "[" + section + "]", key);
    return line ? ValueAfterKey(line, key) : nullptr;
}

// The conversion of a run of digits, points and signs as a decimal number:
// one leading sign, then the longest number it begins with; nothing
// readable gives 0.
double ConvertDecimalRun(std::string_view run)
{
    bool negative = false;
    if (!run.empty() && (run.front() == '+' || run.front() == '-')) {
        negative = run.front() == '-';
        run.remove_prefix(1);
    }
    if (run.empty() || run.front() == '+' || run.front() == '-')
        return 0;
    double value = 0;
    const auto [end, error] = std::from_chars(run.data(), run.data() + run.size(), value, std::chars_format::fixed);
    (void)end;
    if (error == std::errc::invalid_argument)
        return 0;
    if (error == std::errc::result_out_of_range) {
        // Too large when a digit before the point is not 0, else too small.
        const size_t point = std::min(run.find('.'), run.size());
        const bool large = run.substr(0, point).find_first_not_of('0') != std::string_view::npos;
        value = large ? HUGE_VAL : 0.0;
    }
    return negative ? -value : value;
}

// Cuts a value to the lookup buffer without splitting a character.
std::string CutValue(std::string_view value)
{
    if (value.size() <= MaxValueBytes)
        return std::string(value);
    size_t cut = MaxValueBytes;
    // A continuation byte at the cut belongs to a character that began
    // before it; UTF-8 characters are at most four bytes.
    while (cut > MaxValueBytes - 3 && (static_cast<unsigned char>(value[cut]) & 0xC0) == 0x80)
        --cut;
    return std::string(value.substr(0, cut));
}

// ---------------------------------------------------------------------------
// Rewriting

// The old settings file, read line by line with its line ends folded to LF.
struct OldFileReader {
    std::string Text;  // the whole file, when it fits in memory
    size_t Offset = 0;
    std::FILE* Stream = nullptr;  // a longer file, read as it goes
    int Ahead = -2;               // a byte read ahead while folding; -2 none
    bool Failed = false;
};

bool OpenOldFile(const std::string& path, OldFileReader& reader)
{
    const FileRead read = ReadFileBytes(path, reader.Text);
    if (read == FileRead::Unreadable)
        return false;
    if (read == FileRead::Whole)
        return true;
    reader.Text.clear();
    reader.Stream = OpenRegularFileForReading(path);
    return reader.Stream != nullptr;
}

void CloseOldFile(OldFileReader& reader)
{
    if (reader.Stream)
        std::fclose(reader.Stream);
    reader.Stream = nullptr;
}

int ReadOldByte(OldFileReader& reader)
{
    if (reader.Stream) {
        const int c = std::getc(reader.Stream);
        if (c == EOF && std::ferror(reader.Stream))
            reader.Failed = true;
        return c;
    }
    if (reader.Offset >= reader.Text.size())
        return EOF;
    return static_cast<unsigned char>(reader.Text[reader.Offset++]);
}

int ReadFoldedByte(OldFileReader& reader)
{
    int c;
    if (reader.Ahead != -2) {
        c = reader.Ahead;
        reader.Ahead = -2;
    } else {
        c = ReadOldByte(reader);
    }
    if (c != '\r')
        return c;
    const int next = ReadOldByte(reader);
    if (next == '\n')
        return '\n';
    reader.Ahead = next;
    return c;
}

// The next line, whole however long, in UTF-8, with its LF; only the last
// line of a file cut off has none (ended false). False at the end of the
// file.
bool ReadLine(OldFileReader& reader, std::string& line, bool& ended)
{
    line.clear();
    ended = false;
    for (;;) {
        const int c = ReadFoldedByte(reader);
        if (c == EOF)
            break;
        line.push_back(static_cast<char>(c));
        if (c == '\n') {
            ended = true;
            break;
        }
    }
    if (line.empty())
        return false;
    // Each line tells its own encoding: a section from the original
    // platform beside sections of ours keeps both.
    if (!IsUtf8(line, ended ? Utf8Tail::MustBeWhole : Utf8Tail::CutTailAllowed))
        line = LineAsUtf8(line, Utf8Tail::CutTailAllowed);
    return true;
}

// A last line cut off by the end of the file, given its line end because
// more text follows it: a character the cut left incomplete can never be
// completed, and would make the line read as another code page's.
std::string EndCutLine(const std::string& line)
{
    return WithoutCutCharacter(line) + "\n";
}

// Writes text whose lines end in LF with CR LF line ends. A CR that stands
// before a line end is part of the line (the CR of a CR LF was folded away
// when it was read) and stays, so that it reads back as it was.
bool WriteLines(std::FILE* file, std::string_view text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 16 + 2);
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n')
            out.push_back('\r');
        out.push_back(text[i]);
    }
    return std::fwrite(out.data(), 1, out.size(), file) == out.size();
}

}  // namespace

// ---------------------------------------------------------------------------

bool ReadSettingsText(std::string& text)
{
    const FileRead read = ReadFileBytes(ProgramDirectory + SettingsFileName, text);
    if (read == FileRead::Unreadable)
        return false;
    FoldLineEnds(text);
    // Beyond the memory limit the beginning is looked at as it stands: its
    // last line is cut off anyway.
    if (read == FileRead::Whole)
        text = TextAsUtf8(text);
    return true;
}

int32_t GetIniInt(const char* text, const std::string& section, const std::string& key, int32_t fallback)
{
    const char* p = NumberValue(text, section, key);
    if (!p)
        return fallback;
    // Digits only: a value beginning with a minus sign reads as 0. Too many
    // digits give the largest value, never an overflow.
    int64_t value = 0;
    for (; *p >= '0' && *p <= '9'; ++p)
        value = std::min<int64_t>(value * 10 + (*p - '0'), INT32_MAX);
    return static_cast<int32_t>(value);
}

double GetIniDouble(const char* text, const std::string& section, const std::string& key, double fallback)
{
    const char* p = NumberValue(text, section, key);
    if (!p)
        return fallback;
    const size_t run = std::strspn(p, "0123456789.+-");
    return ConvertDecimalRun(std::string_view(p, std::min(run, MaxNumberRun)));
}

std::string GetIniString(const char* text, const std::string& tag, const std::string& key, const char* fallback)
{
    const std::string_view fallbackValue = fallback ? fallback : "";
    // The tag names its section, bare ("Sound") or in brackets ("[Sound]"):
    // either way only the section's own header counts, not the word inside
    // a value or a record.
    std::string section = tag;
    if (section.size() >= 2 && section.front() == '[' && section.back() == ']')
        section = section.substr(1, section.size() - 2);
    const char* line = KeyLine(text, "[" + section + "]", key);
    const char* p = line ? ValueAfterKey(line, key) : nullptr;
    if (!p)
        return CutValue(fallbackValue);
    // Only as much as the buffer could take is looked at, however long the
    // line.
    size_t length = 0;
    while (length <= MaxValueBytes && p[length] != '\0' && p[length] != '\r' && p[length] != '\n')
        ++length;
    return CutValue(std::string_view(p, length));
}

SettingsRewrite RewriteSettingsFile(const std::string& head, const std::function<bool(const std::string&)>& skipStarts,
                                    const std::string& tail, bool writeWithoutOldFile)
{
    const std::string settingsPath = ProgramDirectory + SettingsFileName;
    SettingsRewrite result = SettingsRewrite::Done;
    const auto write = [&](std::FILE* out) {
        bool written = true;
        OldFileReader old;
        // A last line without its line end waits until it is known whether
        // anything follows it: then it gets one, so that nothing is glued to it.
        std::string cutLine;
        const auto writeCutLine = [&](bool followed) {
            if (!cutLine.empty())
                written = written && WriteLines(out, followed ? EndCutLine(cutLine) : cutLine);
            cutLine.clear();
        };
        if (OpenOldFile(settingsPath, old)) {
            std::string line;
            bool ended = true;
            bool skipping = false;
            bool headWritten = false;
            while (written && ReadLine(old, line, ended)) {
                // Lines before the first section keep their place ahead of it.
                if (!headWritten && line[0] == '[') {
                    written = WriteLines(out, head);
                    headWritten = true;
                }
                if (skipStarts(line))
                    skipping = true;
                else if (line[0] == '[')
                    skipping = false;
                if (!skipping && written) {
                    if (ended)
                        written = WriteLines(out, line);
                    else
                        cutLine = line;
                }
            }
            if (!headWritten && written && !head.empty()) {
                writeCutLine(true);
                written = written && WriteLines(out, head);
            }
            // A read error would cut the old file short: keep it instead.
            if (old.Failed)
                written = false;
            CloseOldFile(old);
        } else {
            result = SettingsRewrite::NoOldFile;
            if (!writeWithoutOldFile)
                return false;
            written = WriteLines(out, head);
        }
        writeCutLine(!tail.empty());
        return written && WriteLines(out, tail);
    };
    // A Kaitel.ini that is a link to a regular file stays one: the file it
    // names is rewritten. A read-only one, a folder or a link to anything
    // else is left as it is.
    const FileReplacement replacement = ReplaceFile(settingsPath, write);
    if (replacement == FileReplacement::Replaced)
        return result;
    if (result == SettingsRewrite::NoOldFile && !writeWithoutOldFile)
        return result;
    return SettingsRewrite::NoTemporaryFile;
}

bool FileExists(const std::string& path)
{
    return IsRegularFile(path);
}

bool SettingsFileExists()
{
    return PathExists(ProgramDirectory + SettingsFileName);
}
