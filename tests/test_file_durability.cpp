// A rewritten Kaitel.ini reaches the disk before it replaces the old one:
// the temporary file is flushed before the rename and the folder after it,
// so that a crash just after an exit never leaves an empty settings file;
// and the exit replaces it once, settings and records together, so that a
// kill at any moment leaves it wholly old or wholly new. The test program
// is linked with fsync wrapped, to see each flush and the files as they
// stand at that moment.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "files/record_tables.h"
#include "window/settings_apply.h"
#include "platform/platform.h"
#include "resources/resources.h"
#include "tests/support/test_support.h"
#include "tests/support/window_test_support.h"
#include "window/shell.h"

namespace {

struct Flush {
    std::string Path;      // what was flushed
    std::string Settings;  // Kaitel.ini at that moment
    std::string Flushed;   // the flushed file's text, when it is a file
};
std::vector<Flush> Flushes;

std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

extern "C" int __real_fsync(int descriptor);
extern "C" int __wrap_fsync(int descriptor)
{
    char target[4096];
    const ssize_t length =
        readlink(("/proc/self/fd/" + std::to_string(descriptor)).c_str(), target, sizeof target - 1);
    Flush flush;
    flush.Path = length > 0 ? std::string(target, size_t(length)) : std::string("?");
    flush.Settings = ReadBytes(ProgramDirectory + "Kaitel.ini");
    if (std::filesystem::is_regular_file(flush.Path))
        flush.Flushed = ReadBytes(flush.Path);
    Flushes.push_back(flush);
    return __real_fsync(descriptor);
}

namespace {

std::string Folder()
{
    return std::filesystem::canonical(ProgramDirectory).string();
}

// A temporary file of the settings: a name of its own beside Kaitel.ini.
bool IsTemporaryFileOfTheSettings(const std::string& path)
{
    const std::string prefix = Folder() + "/Kaitel.ini.";
    return path.starts_with(prefix) && path.ends_with(".tmp") && path.size() > prefix.size() + 4;
}

// What the folder holds besides Kaitel.ini: nothing once a rewrite is over.
std::vector<std::string> OtherFiles()
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(ProgramDirectory))
        if (entry.path().filename() != "Kaitel.ini")
            names.push_back(entry.path().filename().string());
    return names;
}

TEST(FileDurability, TemporaryFileBeforeTheRenameAndFolderAfterIt)
{
    StartProgramForTest();
    const std::string old = "[system]\r\nCellSize=16\r\n\r\n[S8x6(3)]\r\nA (x)=1\r\n\r\n";
    std::ofstream(ProgramDirectory + "Kaitel.ini", std::ios::binary) << old;
    Flushes.clear();
    SaveSettings();
    const std::string saved = ReadBytes(ProgramDirectory + "Kaitel.ini");
    ASSERT_NE(saved, old);
    ASSERT_EQ(Flushes.size(), 2u);
    EXPECT_TRUE(IsTemporaryFileOfTheSettings(Flushes[0].Path)) << Flushes[0].Path;
    EXPECT_EQ(Flushes[0].Flushed, saved) << "the whole new file is flushed";
    EXPECT_EQ(Flushes[0].Settings, old) << "before it replaces the old one";
    EXPECT_EQ(Flushes[1].Path, Folder());
    EXPECT_EQ(Flushes[1].Settings, saved) << "the folder after the rename";

    // The record tables are written the same way.
    Flushes.clear();
    SheetRecords.Dirty = true;
    LoadRecordTables();
    SheetRecords.Dirty = true;
    SaveRecordTables();
    ASSERT_EQ(Flushes.size(), 2u);
    EXPECT_TRUE(IsTemporaryFileOfTheSettings(Flushes[0].Path)) << Flushes[0].Path;
    EXPECT_EQ(Flushes[0].Settings, saved);
    EXPECT_EQ(Flushes[1].Path, Folder());
    EXPECT_EQ(Flushes[1].Settings, Flushes[0].Flushed);
    EXPECT_TRUE(OtherFiles().empty());
}

// The last test of this program: the exit ends the program's state.
TEST(FileDurability, ExitReplacesTheFileOnceWithSettingsAndRecords)
{
    StartProgramForTest();
    const std::string header = "[S" + MatrixText() + "]";
    const std::string old = "[system]\r\nCellSize=16\r\n\r\n" + header + "\r\nOld (96/03/20 00:00:00)=1\r\n\r\n";
    std::ofstream(ProgramDirectory + "Kaitel.ini", std::ios::binary) << old;
    LoadRecordTables();
    // A record entered this session, waiting for the exit.
    SheetRecords.HighScores.insert(SheetRecords.HighScores.begin(), {"New", "(24/01/02 03:04:05)", "999"});
    SheetRecords.Dirty = true;
    const std::string folder = ProgramDirectory;
    Flushes.clear();
    SendCommand(CmdExit);
    ProgramDirectory = folder;

    const std::string saved = ReadBytes(folder + "Kaitel.ini");
    EXPECT_EQ(saved.find("[system]\r\nSheetSizeX="), 0u) << saved;
    EXPECT_NE(saved.find(header + "\r\nNew (24/01/02 03:04:05)=999\r\n"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("Old"), std::string::npos) << saved;
    // One new file, flushed while the old one still stood whole, then the
    // folder: no moment holds the new settings with the old records.
    ASSERT_EQ(Flushes.size(), 2u);
    EXPECT_TRUE(IsTemporaryFileOfTheSettings(Flushes[0].Path)) << Flushes[0].Path;
    EXPECT_EQ(Flushes[0].Settings, old);
    EXPECT_EQ(Flushes[0].Flushed, saved);
    EXPECT_EQ(Flushes[1].Path, Folder());
    EXPECT_FALSE(SheetRecords.Dirty);
    EXPECT_TRUE(OtherFiles().empty());
}

}  // namespace
