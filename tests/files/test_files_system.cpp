// The system calls under the file code, the same on every system the game
// is built for: the one rewrite of a file, reading only files, the file
// search with its patterns, the drives, the program's own place and the
// code page of old files. Paths are UTF-8 with "/" as the game has them;
// Japanese names show a build that hands them to the system in another
// form. (Links and FIFOs, which neither the Windows build's library nor
// Wine can make, are tested in the window tier: tests/test_settings_file.cpp.)
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/hook_seams.h"
#include "platform/platform.h"
#include "platform/program_folders.h"

namespace {

// A game path as the standard library's, whatever the system's own form of
// names is.
std::filesystem::path Native(const std::string& path)
{
    // A path made from plain char text is read in the system's narrow code page on Windows, while
    // char8_t text is taken as UTF-8 on each system. The bytes are copied unchanged; only their
    // type differs.
    return std::filesystem::path(std::u8string(path.begin(), path.end()));
}

// The standard library's path in the game's form.
std::string GameForm(const std::filesystem::path& path)
{
    // The generic form has "/" between the parts on Windows too, so the result can be compared
    // with the game's paths.
    const std::u8string text = path.generic_u8string();
    return std::string(text.begin(), text.end());
}

// Binary mode keeps "\n" and "\r\n" as given, which Windows would otherwise change. An existing
// file is emptied first, and the unnamed stream closes at the end of the statement, so the bytes
// can be read back once this returns.
void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream(Native(path), std::ios::binary) << bytes;
}

// A file that cannot be opened gives an empty string, just as an empty file does. Tests that must
// tell the two apart also look at NamesIn.
std::string ReadBytes(const std::string& path)
{
    std::ifstream file(Native(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// Directory iteration has no set order, so a sorted set is returned that tests can compare
// directly. Folders are listed too, but not what lies in them; a temporary file left behind would
// show up as an extra name.
std::set<std::string> NamesIn(const std::string& folder)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(Native(folder)))
        names.insert(GameForm(entry.path().filename()));
    return names;
}

// A fresh folder for each test, with a Japanese name on its way: every
// path of the tests passes through it.
class SystemFiles : public testing::Test {
protected:
    void SetUp() override
    {
        // A folder no other run uses: made new, never taken over.
        std::random_device random;
        // create_directory gives false when the folder is already there, and the loop then draws
        // another number. Other failures throw, so they end the test's set-up instead of looping
        // for ever.
        std::filesystem::path base;
        do
            base = std::filesystem::temp_directory_path() / ("kaitel-system-" + std::to_string(random()));
        while (!std::filesystem::create_directory(base));
        Base = GameForm(base);
        Folder = Base + "/遊び場/";
        std::filesystem::create_directory(Native(Folder));
    }
    // The hook is global and would outlast the test, so it is taken off here. Write permission is
    // given back before the removal, because Windows does not delete a read-only file. The calls
    // with an error code do not throw, so a test that made no Kaitel.ini passes through as well.
    void TearDown() override
    {
        HookSeams::FileReplaceFails = nullptr;
        std::error_code error;
        std::filesystem::permissions(Native(Folder + "Kaitel.ini"), std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::add, error);
        std::filesystem::remove_all(Native(Base), error);
    }

    std::string Base;
    std::string Folder;  // ends with "/"
};

// The callback reports success only if the whole text was taken. For empty text fwrite returns 0,
// which equals the size, so writing an empty file counts as success.
FileReplacement Write(const std::string& path, const std::string& bytes)
{
    return ReplaceFile(path, [&bytes](std::FILE* file) {
        return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    });
}

// FailAtStep gets nothing but the step it is asked about, so the test passes its choice through
// this variable. It must be set before ReplaceFile is called.
FileReplaceFault FailingStep = FileReplaceFault::None;
bool FailAtStep(FileReplaceFault step)
{
    return step == FailingStep;
}

TEST_F(SystemFiles, RewriteReplacesTheOldFileWholly)
{
    const struct {
        const char* Name;
        std::string File;
        bool There;
    } cases[] = {
        {"over the settings file", "Kaitel.ini", true},
        {"a saved game of a Japanese name", "対局 その1.ktl", true},
        {"a new file", "新しい.ktl", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string path = Folder + c.File;
        // 5000 bytes stand against the 23 of the new text, so a rewrite in place without cutting
        // the file would leave a long tail of "o".
        if (c.There)
            WriteBytes(path, std::string(5000, 'o'));
        // Shorter than the old file: nothing of the old may be left at its end.
        ASSERT_EQ(Write(path, "[system]\r\nCellSize=16\r\n"), FileReplacement::Replaced);
        EXPECT_EQ(ReadBytes(path), "[system]\r\nCellSize=16\r\n");
        EXPECT_EQ(NamesIn(Folder).count(c.File), 1u) << "under its own name, not a mangled one";
        ASSERT_EQ(Write(path, ""), FileReplacement::Replaced) << "and again over the new file";
        EXPECT_EQ(ReadBytes(path), "");
        // Each case removes its own file, so the folder must then be empty whatever the case
        // before it did.
        std::filesystem::remove(Native(path));
        EXPECT_TRUE(NamesIn(Folder).empty()) << "no temporary file is left";
    }
}

TEST_F(SystemFiles, RewriteThatFailsLeavesTheOldFile)
{
    const std::string path = Folder + "Kaitel.ini";
    const std::string old = "[system]\r\nSheetSizeX=20\r\n";
    // The returned function holds its own copy of the bytes, because it is kept in the table and
    // called long after the argument is gone.
    const auto writes = [](const std::string& bytes) {
        return [bytes](std::FILE* file) { return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size(); };
    };
    // The expected value tells how far the rewrite came: NotCreated when there was no temporary
    // file to write to, NotWritten when the writer or the flush failed, NotReplaced when only the
    // last step did. The first writer puts "[sys" into the file and then returns false, so there
    // is half a text to throw away.
    const struct {
        const char* Name;
        std::string Path;
        FileReplaceFault Fault;
        std::function<bool(std::FILE*)> Writer;
        FileReplacement Expected;
    } cases[] = {
        {"the writer gives up half way", path, FileReplaceFault::None,
         [](std::FILE* file) { return std::fputs("[sys", file) >= 0 && false; }, FileReplacement::NotWritten},
        {"no temporary file", path, FileReplaceFault::NoTemporaryFile, writes("new"), FileReplacement::NotCreated},
        {"the flush fails", path, FileReplaceFault::FlushFails, writes("new"), FileReplacement::NotWritten},
        {"the rename fails", path, FileReplaceFault::RenameFails, writes("new"), FileReplacement::NotReplaced},
        {"a folder stands at the path", Folder + "セーブ", FileReplaceFault::None, writes("new"),
         FileReplacement::NotReplaced},
        {"no such folder", Folder + "無い/Kaitel.ini", FileReplaceFault::None, writes("new"),
         FileReplacement::NotCreated},
        {"an empty path", "", FileReplaceFault::None, writes("new"), FileReplacement::NotCreated},
    };
    // Made before the loop, so it belongs to the names expected after each case, not only after
    // the one that aims at it.
    std::filesystem::create_directory(Native(Folder + "セーブ"));
    HookSeams::FileReplaceFails = FailAtStep;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // The old text is put back before the fault is set, so a case does not depend on what the
        // one before it left.
        WriteBytes(path, old);
        FailingStep = c.Fault;
        EXPECT_EQ(ReplaceFile(c.Path, c.Writer), c.Expected);
        FailingStep = FileReplaceFault::None;
        // Checked even when the case aims at another path: a rewrite that goes wrong elsewhere
        // must not touch Kaitel.ini either.
        EXPECT_EQ(ReadBytes(path), old);
        EXPECT_EQ(NamesIn(Folder), (std::set<std::string>{"Kaitel.ini", "セーブ"})) << "no temporary file is left";
        EXPECT_TRUE(IsRegularFile(path));
    }
}

// Taken away on Windows as its read-only attribute, elsewhere as every write
// permission (which counts even for a user the system lets write anyway).
TEST_F(SystemFiles, ReadOnlyFileIsLeftAsItIs)
{
    const std::string path = Folder + "Kaitel.ini";
    WriteBytes(path, "old");
    std::filesystem::permissions(Native(path),
                                 std::filesystem::perms::owner_write | std::filesystem::perms::group_write |
                                     std::filesystem::perms::others_write,
                                 std::filesystem::perm_options::remove);
    // A rewrite by renaming could succeed here, since on POSIX systems a rename asks for write
    // permission on the folder and not on the file. The permission therefore has to be looked at
    // on its own.
    EXPECT_EQ(Write(path, "new"), FileReplacement::ReadOnly);
    EXPECT_EQ(ReadBytes(path), "old");
    EXPECT_EQ(NamesIn(Folder), std::set<std::string>{"Kaitel.ini"});
    std::filesystem::permissions(Native(path), std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
    EXPECT_EQ(Write(path, "new"), FileReplacement::Replaced) << "writable again";
    EXPECT_EQ(ReadBytes(path), "new");
}

TEST_F(SystemFiles, OnlyFilesAreRead)
{
    // Eight bytes, the count that the reading below expects.
    WriteBytes(Folder + "牌.bmp", "BM tiles");
    // What a name that is no UTF-8 would become if its bytes were replaced.
    WriteBytes(Folder + "\xef\xbf\xbd.bmp", "BM tiles");
    std::filesystem::create_directory(Native(Folder + "tiles"));
    // The last row must find nothing: the byte 0xFF is not valid UTF-8, and turning it into the
    // replacement character would lead to the file made above.
    const struct {
        const char* Name;
        std::string Path;
        bool Exists;
        bool Regular;
    } cases[] = {
        {"a file of a Japanese name", Folder + "牌.bmp", true, true},
        {"a folder", Folder + "tiles", true, false},
        {"a folder with its slash", Folder + "tiles/", true, false},
        {"nothing", Folder + "無い.bmp", false, false},
        {"an empty path", "", false, false},
        {"not UTF-8", Folder + "\xff.bmp", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(PathExists(c.Path), c.Exists);
        EXPECT_EQ(IsRegularFile(c.Path), c.Regular);
        EXPECT_EQ(FileExists(c.Path), c.Regular);
        // Gives null for a folder as well as for a missing file, so the caller need not test the
        // path first. An opened file is the caller's to close.
        std::FILE* file = OpenRegularFileForReading(c.Path);
        EXPECT_EQ(file != nullptr, c.Regular);
        if (file) {
            // Zero-filled and longer than the content, so the bytes read are followed by a
            // terminator and can be compared as a string.
            char bytes[16] = {};
            EXPECT_EQ(std::fread(bytes, 1, sizeof bytes, file), 8u);
            EXPECT_EQ(std::string(bytes), "BM tiles");
            std::fclose(file);
        }
    }
}

TEST_F(SystemFiles, SearchMatchesItsOwnPatterns)
{
    for (const char* name : {"tada.wav", "PIN.WAV", "ding.wave", "鐘.wav", "README", "a.b.wav"})
        WriteBytes(Folder + name, "RIFF");
    std::filesystem::create_directory(Native(Folder + "効果音"));
    const struct {
        const char* Pattern;
        std::vector<std::string> Expected;
    } cases[] = {
        {"*.wav", {"PIN.WAV", "a.b.wav", "tada.wav", "鐘.wav"}},
        {"*.*", {"PIN.WAV", "README", "a.b.wav", "ding.wave", "tada.wav", "効果音", "鐘.wav"}},
        {"*", {"PIN.WAV", "README", "a.b.wav", "ding.wave", "tada.wav", "効果音", "鐘.wav"}},
        {"????.wav", {"tada.wav"}},
        {"P*", {"PIN.WAV"}},
        {"*.mid", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Pattern);
        std::vector<std::string> names;
        for (const FoundFile& file : FindFiles(Folder + c.Pattern))
            names.push_back(file.Name);
        // The order in which the search hands out names is not tested. Sorting goes by bytes, so
        // capitals come before small letters and Japanese names last, as the expected lists are
        // written.
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, c.Expected);
    }
    unsigned folderAttributes = 0, fileAttributes = 0;
    for (const FoundFile& file : FindFiles(Folder + "*.*")) {
        if (file.Name == "効果音")
            folderAttributes = file.Attributes;
        if (file.Name == "tada.wav")
            fileAttributes = file.Attributes;
    }
    // Compared as a whole, so no other attribute may be set on the folder; for the file only the
    // folder bit is looked at.
    EXPECT_EQ(folderAttributes, FileDirectory) << "a plain folder, as the folder tree shows";
    EXPECT_EQ(fileAttributes & FileDirectory, 0u);
    EXPECT_TRUE(FindFiles(Folder + "無い/*.*").empty());

    int handed = 0;
    // Returning true asks for the next file. The first call gives 1 < 2 and goes on, the second 2
    // < 2 and stops; without the stop the four matching files would bring the count to 4.
    SearchFiles(Folder + "*.wav", [&handed](const FoundFile&) { return ++handed < 2; });
    EXPECT_EQ(handed, 2) << "the search stops when told";
}

TEST_F(SystemFiles, DrivesAndTheProgramsOwnPlace)
{
    const std::vector<DriveInfo> drives = LogicalDrives();
    ASSERT_FALSE(drives.empty());
    for (const DriveInfo& drive : drives) {
        SCOPED_TRACE(drive.Root);
        EXPECT_EQ(drive.Root.back(), '/');
        // Only a fixed drive has to be reachable, as a drive for removable media may be empty.
        EXPECT_TRUE(PathExists(drive.Root) || drive.Type != DriveType::Fixed);
    }
    // Root ends in "/", so comparing the first characters cannot match half a folder name.
    EXPECT_TRUE(std::any_of(drives.begin(), drives.end(), [this](const DriveInfo& drive) {
        return Folder.compare(0, drive.Root.size(), drive.Root) == 0;
    })) << "the temporary folder lies on one of them";

    const std::string program = RunningProgramFile();
    EXPECT_TRUE(IsRegularFile(program)) << program;
    // Looks for the name inside the path, since the folder depends on the build and Windows adds
    // an ending to the name.
    EXPECT_NE(program.find("test_files_system"), std::string::npos) << program;
    EXPECT_EQ(program.find('\\'), std::string::npos) << "in the game's form";

    // The current folder, Japanese name and all, comes back as the game can
    // use it.
    const std::filesystem::path was = std::filesystem::current_path();
    std::filesystem::current_path(Native(Folder));
    const std::string working = WorkingFolder();
    // The current folder belongs to the whole process. It is put back before the check, so that
    // TearDown does not remove the folder the process stands in.
    std::filesystem::current_path(was);
    // WorkingFolder gives no closing slash, while Folder has one.
    EXPECT_EQ(working + "/", Folder);
}

TEST(SystemText, Cp932ConvertsAsTheCodePageHasIt)
{
    // A trail byte is judged apart from a lone one: 0x80 is refused alone but valid after 0x81.
    // The user-defined area begins at U+E000, which is EE 80 80 in UTF-8. In "ab\x81" the first
    // two letters would convert, yet the expected result is empty: bad text gives no partial
    // output.
    const struct {
        const char* Name;
        std::string Text;
        bool Valid;
        std::string Utf8;
    } cases[] = {
        {"empty", "", true, ""},
        {"ASCII, backslash and tilde kept", "Name \\~", true, "Name \\~"},
        {"kanji", "\x93\xfa\x96\x7b", true, "日本"},
        {"half-width kana", "\xb1\xdd", true, "ｱﾝ"},
        {"full-width signs of the code page", "\x81\x5f\x81\x60\x81\x91\x81\xca", true, "＼～￠￢"},
        {"its own circled numbers", "\x87\x40", true, "①"},
        {"its own roman numerals", "\xfa\x40", true, "ⅰ"},
        {"its extra kanji", "\xed\x40", true, "纊"},
        {"the user-defined area", "\xf0\x40", true, "\xee\x80\x80"},
        {"a trail byte below 0x40", "\x81\x20", false, ""},
        {"a lead byte at the end", "ab\x81", false, ""},
        {"an empty row", "\x85\x40", false, ""},
        {"past the extra kanji", "\xeb\x40", false, ""},
        {"0x80 alone", "a\x80", false, ""},
        {"0xA0 alone", "\xa0", false, ""},
        {"0xFD alone", "\xfd", false, ""},
        {"0xFE alone", "\xfe", false, ""},
        {"0xFF alone", "\xff", false, ""},
        {"0x80 as a trail byte", "\x81\x80", true, "÷"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Starts with other text, so a conversion that fails or has nothing to convert must be
        // seen to clear it.
        std::string converted = "left over";
        EXPECT_EQ(ConvertCp932ToUtf8(c.Text, converted), c.Valid);
        EXPECT_EQ(converted, c.Utf8);
    }
}

}  // namespace
