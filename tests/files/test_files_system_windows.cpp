// What only Windows does: a file another program holds open without
// letting it be deleted (an editor, a virus scanner) cannot be renamed
// over, so the one rewrite of a file fails then as a failed rename does,
// the old file whole and no temporary file left; and the file search
// reports the system's own attributes. (Built for Windows alone: other
// systems rename over an open file and have no such attributes.)
#include <windows.h>
// The system's macro, before the game's ReplaceFile is declared.
#undef ReplaceFile

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace {

std::filesystem::path Native(const std::string& path)
{
    return std::filesystem::path(std::u8string(path.begin(), path.end()));
}

TEST(SystemFilesOnWindows, FileHeldOpenIsNotReplaced)
{
    std::random_device random;
    std::filesystem::path folder;
    do
        folder = std::filesystem::temp_directory_path() / ("kaitel-held-" + std::to_string(random()));
    while (!std::filesystem::create_directory(folder));
    const std::u8string generic = (folder / "設定.ini").generic_u8string();
    const std::string path(generic.begin(), generic.end());
    std::ofstream(Native(path), std::ios::binary) << "old";
    {
        // The runtime's own open shares reading and writing, not deletion.
        std::ifstream held(Native(path), std::ios::binary);
        ASSERT_TRUE(held.is_open());
        EXPECT_EQ(ReplaceFile(path, [](std::FILE* file) { return std::fputs("new", file) >= 0; }),
                  FileReplacement::NotReplaced);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(held), {}), "old");
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1) << "no temporary file is left";
    EXPECT_EQ(ReplaceFile(path, [](std::FILE* file) { return std::fputs("new", file) >= 0; }),
              FileReplacement::Replaced)
        << "once it is closed";
    std::ifstream file(Native(path), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), "new");
    file.close();
    std::filesystem::remove_all(folder);
}

// The folder tree shows a folder whose attributes are FileDirectory alone:
// the bits must be the system's, and the ones it does not know dropped.
TEST(SystemFilesOnWindows, SearchReportsTheSystemsAttributes)
{
    std::random_device random;
    std::filesystem::path folder;
    do
        folder = std::filesystem::temp_directory_path() / ("kaitel-attributes-" + std::to_string(random()));
    while (!std::filesystem::create_directory(folder));
    const struct {
        const char* Name;
        bool Folder;
        DWORD Set;
        unsigned Expected;
    } cases[] = {
        {"plain", true, 0, FileDirectory},
        {"archived", true, FILE_ATTRIBUTE_ARCHIVE, FileDirectory},
        {"hidden", true, FILE_ATTRIBUTE_HIDDEN, FileDirectory | FileHidden},
        {"system", true, FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM, FileDirectory | FileHidden | FileSystem},
        {"file", false, FILE_ATTRIBUTE_ARCHIVE, 0},
        {"hidden file", false, FILE_ATTRIBUTE_HIDDEN, FileHidden},
        // (Wine keeps no read-only attribute on a folder: a file has it here.)
        {"read-only file", false, FILE_ATTRIBUTE_READONLY, FileReadOnly},
    };
    for (const auto& c : cases) {
        const std::filesystem::path path = folder / c.Name;
        if (c.Folder)
            std::filesystem::create_directory(path);
        else
            std::ofstream(path) << "x";
        if (c.Set) {
            ASSERT_TRUE(SetFileAttributesW(path.c_str(), c.Set)) << c.Name;
        }
    }
    const std::u8string generic = folder.generic_u8string();
    const std::vector<FoundFile> found = FindFiles(std::string(generic.begin(), generic.end()) + "/*.*");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const auto file = std::find_if(found.begin(), found.end(), [&c](const FoundFile& f) { return f.Name == c.Name; });
        ASSERT_NE(file, found.end());
        EXPECT_EQ(file->Attributes, c.Expected);
        SetFileAttributesW((folder / c.Name).c_str(), FILE_ATTRIBUTE_NORMAL);
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
