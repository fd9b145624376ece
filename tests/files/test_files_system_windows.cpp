// What only Windows does to the one rewrite of a file: a file another
// program holds open without letting it be deleted (an editor, a virus
// scanner) cannot be renamed over. The rewrite fails then as a failed
// rename does: the old file stays whole and no temporary file is left.
// (Built for Windows alone: other systems rename over an open file.)
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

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

}  // namespace
