// The rule tests inside the whole game on the null backend: the program is
// started as a player would start it, in a fresh folder, and the tests run
// inside its platform program with no toolkit at all.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "platform/platform.h"
#include "platform/test_hooks.h"
#include "tests/support/rule_support.h"
#include "window/option_ticks.h"
#include "window/shell.h"

void TickCampaign(bool on)
{
    Options.Campaign = on;
    ShowOptionTicks();
}

void TickScoreOption(bool on)
{
    Options.ScoreOption = on;
    ShowOptionTicks();
}

namespace {

// A new folder of its own in the system's temporary folder, made with the
// standard library alone so that the Windows build makes it the same way.
std::filesystem::path MakeFreshFolder()
{
    std::random_device random;
    const std::filesystem::path temporary = std::filesystem::temp_directory_path();
    for (;;) {
        const std::filesystem::path folder = temporary / ("kaitel-null-" + std::to_string(random()));
        std::error_code error;
        if (std::filesystem::create_directory(folder, error))
            return folder;
        if (error)
            std::abort();
    }
}

int RunTests()
{
    UseIsolatedInstanceName();
    std::filesystem::current_path(MakeFreshFolder());
    if (!StartProgram())
        return 1;
    return RUN_ALL_TESTS();
}

}  // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    return RunPlatformProgram(argc, argv, RunTests);
}
