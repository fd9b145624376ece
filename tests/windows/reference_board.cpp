// The board as the game draws it, for the Windows window tests: the whole
// game on the null backend, started in the current folder as the program
// starts, then put on a given game number and driven by the same pointer
// and key messages the test gives the Windows program. After each step the
// client area is written as a PPM image (the pixels the Windows build must
// show); "exit" ends the game as its close box does, writing Kaitel.ini.
//
//   reference_board <game number> <image prefix> [step...]
//   steps: move:X:Y  left:X:Y  right:X:Y  key:CODE (a board key)
//          ctrl:K  ctrlshift:K (an accelerator)
//          ctrl:LETTER (an accelerator)  save:PATH  open:PATH (Ctrl+S and
//          Ctrl+O with the file dialog answered by PATH)  bitmap:PATH (the
//          Bitmap command, its dialog answered by PATH)  exit
//   reference_board <game number> plan [step...]
//     after the steps, prints the board's rectangle, the cell size and the
//     client position of a cell whose group has two or more tiles
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/board_geometry.h"
#include "engine/game_flow.h"
#include "engine/game_state.h"
#include "platform/platform.h"
#include "platform/test_hooks.h"
#include "resources/resources.h"
#include "window/board_view.h"
#include "window/presenter.h"
#include "window/shell.h"

namespace {

int Number = 0;
std::vector<std::string> Arguments;

WindowMessage Message(MessageKind kind, int x = 0, int y = 0, int id = 0)
{
    WindowMessage message{};
    message.Kind = kind;
    message.X = x;
    message.Y = y;
    message.Id = id;
    return message;
}

// What the desktop delivers between the player's events: the paints, and
// timer 1 until an animation has run its course.
void Settle()
{
    for (int round = 0; round < 10000; ++round) {
        ProcessPendingEvents();
        if (!IsTimer1Running() || Game.AnimState == AnimIdle)
            break;
        MainWindowProcedure(Message(MessageKind::Timer));
    }
    ProcessPendingEvents();
}

bool WriteClient(const std::string& path)
{
    const PlatformSize size = SurfaceSize(WindowSurface);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    std::fprintf(file, "P6\n%d %d\n255\n", size.Width, size.Height);
    for (int y = 0; y < size.Height; ++y)
        for (int x = 0; x < size.Width; ++x) {
            const Colour pixel = SurfacePixel(WindowSurface, x, y);
            const unsigned char rgb[3] = {static_cast<unsigned char>(pixel >> 16), static_cast<unsigned char>(pixel >> 8),
                                          static_cast<unsigned char>(pixel)};
            std::fwrite(rgb, 1, 3, file);
        }
    return std::fclose(file) == 0;
}

void Centre(int column, int row, int& x, int& y)
{
    x = BoardLeft + column * Game.CellSize + Game.CellSize / 2;
    y = TopOffset() + row * Game.CellSize + Game.CellSize / 2;
}

int Plan()
{
    std::printf("board %d %d %d %d\ncell %d\n", BoardLeft, TopOffset(), Game.SheetSizeX * Game.CellSize,
                Game.SheetSizeY * Game.CellSize, Game.CellSize);
    for (int row = Game.SheetSizeY - 1; row >= 0; --row)
        for (int column = 0; column < Game.SheetSizeX; ++column) {
            int x, y;
            Centre(column, row, x, y);
            MainWindowProcedure(Message(MessageKind::MouseMove, x, y));
            if (GroupSize() >= 2) {
                std::printf("group %d %d %d\n", x, y, GroupSize());
                return 0;
            }
        }
    return 1;
}

// One step of the player's; false for a step it does not know.
bool RunStep(const std::string& step)
{
    int x = 0, y = 0;
    if (std::sscanf(step.c_str(), "move:%d:%d", &x, &y) == 2) {
        MainWindowProcedure(Message(MessageKind::MouseMove, x, y));
    } else if (std::sscanf(step.c_str(), "left:%d:%d", &x, &y) == 2) {
        MainWindowProcedure(Message(MessageKind::LeftButtonUp, x, y));
    } else if (std::sscanf(step.c_str(), "right:%d:%d", &x, &y) == 2) {
        MainWindowProcedure(Message(MessageKind::RightButtonDown, x, y));
    } else if (std::sscanf(step.c_str(), "key:%d", &x) == 1) {
        MainWindowProcedure(Message(MessageKind::KeyPress, 0, 0, x));
    } else if (step.rfind("ctrl:", 0) == 0 && step.size() == 6) {
        SendKey(step[5], true);
    } else if (step.rfind("ctrlshift:", 0) == 0 && step.size() == 11) {
        SendKey(step[10], true, true);
    } else if (step.rfind("save:", 0) == 0 || step.rfind("open:", 0) == 0) {
        QueueFileDialogAnswer(step.substr(5));
        SendKey(step[0] == 's' ? 'S' : 'O', true);
    } else if (step.rfind("bitmap:", 0) == 0) {
        QueueFileDialogAnswer(step.substr(7));
        WindowMessage command = Message(MessageKind::Command);
        command.Id = CmdBitmap;
        MainWindowProcedure(command);
    } else {
        return false;
    }
    Settle();
    if (std::getenv("REFERENCE_TRACE"))
        std::fprintf(stderr, "%s: group %d anim %d timer %d busy %d moves %d\n", step.c_str(), GroupSize(),
                     Game.AnimState, IsTimer1Running(), Game.Busy, Game.MovePos);
    return true;
}

int Run()
{
    if (!StartProgram())
        return 1;
    Game.Tane = Number;
    ShowHappenings(StartGame(1));
    Settle();
    const bool planning = Arguments[0] == "plan";
    const std::string prefix = Arguments[0];
    if (!planning && !WriteClient(prefix + "-0.ppm"))
        return 1;
    for (size_t i = 1; i < Arguments.size(); ++i) {
        if (Arguments[i] == "exit") {
            ExitProgram();
            return 0;
        }
        if (!RunStep(Arguments[i]))
            return 2;
        if (!planning && !WriteClient(prefix + "-" + std::to_string(i) + ".ppm"))
            return 1;
    }
    return planning ? Plan() : 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: reference_board <game number> <image prefix>|plan [step...]\n");
        return 2;
    }
    Number = std::atoi(argv[1]);
    Arguments.assign(argv + 2, argv + argc);
    return RunPlatformProgram(argc, argv, Run);
}
