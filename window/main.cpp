/*
 * Hands GameMain to the platform layer, whose result becomes the exit code.
 */
#include "platform/platform.h"
#include "window/shell.h"

int main(int argc, char** argv)
{
    return RunPlatformProgram(argc, argv, GameMain);
}
