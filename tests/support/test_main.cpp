// Every test program runs inside the real platform layer (offscreen), so
// that the game's drawing, menus and message boxes are the real ones.
#include <gtest/gtest.h>

#include "platform/platform.h"

namespace {
int RunTests()
{
    return RUN_ALL_TESTS();
}
}  // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    return RunPlatformProgram(argc, argv, RunTests);
}
