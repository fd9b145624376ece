// A rewritten Kaitel.ini reaches the disk before it replaces the old one:
// the temporary file is flushed before the rename and the folder after it,
// so that a crash just after an exit never leaves an empty settings file.
// The test program is linked with fsync wrapped, to see each flush and the
// files as they stand at that moment.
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
#include "tests/support/test_support.h"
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
    EXPECT_EQ(Flushes[0].Path, Folder() + "/Kaitel.tmp");
    EXPECT_EQ(Flushes[0].Flushed, saved) << "the whole new file is flushed";
    EXPECT_EQ(Flushes[0].Settings, old) << "before it replaces the old one";
    EXPECT_EQ(Flushes[1].Path, Folder());
    EXPECT_EQ(Flushes[1].Settings, saved) << "the folder after the rename";

    // The record tables are written the same way.
    Flushes.clear();
    RecordDialogDirty = 1;
    LoadRecordTables();
    RecordDialogDirty = 1;
    SaveRecordTables();
    ASSERT_EQ(Flushes.size(), 2u);
    EXPECT_EQ(Flushes[0].Path, Folder() + "/Kaitel.tmp");
    EXPECT_EQ(Flushes[0].Settings, saved);
    EXPECT_EQ(Flushes[1].Path, Folder());
    EXPECT_EQ(Flushes[1].Settings, Flushes[0].Flushed);
}

}  // namespace
