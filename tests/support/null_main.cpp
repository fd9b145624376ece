// The rule tests inside the whole game on the null backend: the program is
// started as a player would start it, in a fresh folder, and the tests run
// inside its platform program with no toolkit at all.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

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

int RunTests()
{
    UseIsolatedInstanceName();
    std::string folder = (std::filesystem::temp_directory_path() / "kaitel-null-XXXXXX").string();
    std::filesystem::current_path(mkdtemp(folder.data()));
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
