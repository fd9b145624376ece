// Times the player's actions on a running game from outside, through the X
// server: each action is sent as real input (XTest) and timed on the
// monotonic clock from the moment the request left for the server to the
// DamageNotify of the repaint that shows it. Nothing of the game is linked
// or asked: what the probe knows of the sheet it reads off the screen.
//
// The board is found in the window's picture: at the right place, the cells
// of a fresh sheet show no more distinct pictures than there are kinds,
// where any other placing of the grid cuts tiles into many. A group is then a
// 4-connected run of cells showing the same picture, empty cells excepted
// (a marked group shows one picture of its own too, and touches no cell of
// its kind). The empty cell's picture is learnt from the first removal: the
// top cell of a column that lost tiles. Every move is checked against the
// picture (the empty cells grow by the group's size, Undo takes them back),
// so an action that did not happen is reported as such, not timed.
//
// Usage: action_probe [--floor] [--rounds N] [--moves M] [--columns C]
//                     [--rows R] [--cell S] [--kinds K] program [arguments...]
// --floor times tools/bare_window.cpp instead: a motion and the one small
// repaint it asks of the toolkit, the least any program pays.
// The game is to start on a sheet of C x R cells of S pixels (the caller's
// Kaitel.ini says so). Prints one line per action: the median, quartiles and
// range of "shown" (the first damage on the cells the action changes) and
// of "done" (the last damage of its repaint, the bars included). With
// ACTION_PROBE_TRACE set, every damage and move is written to stderr.
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using Milliseconds = std::chrono::duration<double, std::milli>;

struct Options {
    int Rounds = 40;
    int Moves = 2000;
    int Columns = 200;
    int Rows = 160;
    int Cell = 4;
    int Kinds = 5;
    bool Floor = false;
    char** Program = nullptr;
};

struct Box {
    int X = 0, Y = 0, W = 0, H = 0;
};

bool Overlaps(const Box& a, const Box& b)
{
    return a.X < b.X + b.W && b.X < a.X + a.W && a.Y < b.Y + b.H && b.Y < a.Y + a.H;
}

struct Connection {
    xcb_connection_t* X = nullptr;
    xcb_window_t Root = 0;
    xcb_window_t Window = XCB_WINDOW_NONE;
    uint8_t DamageNotify = 0;
    pid_t Child = -1;
};

// The damage one action caused, in window coordinates and milliseconds
// since its input was sent.
struct Repaint {
    int Events = 0;
    double Shown = -1;  // the first damage on the action's own cells
    double Done = -1;   // the last damage before the window fell quiet
};

// The board as last read: one picture id per cell, column by column.
struct Board {
    int Left = 0, Top = 0;  // the first cell's corner in the window
    std::vector<int> Picture;
};

struct Group {
    std::vector<int> Cells;
    Box Bounds;  // in cells
};

using CellPicture = std::array<uint32_t, 64>;  // up to 8 x 8 pixels

Options Settings;
std::map<CellPicture, int> PictureIds;
int EmptyPicture = -1;

double Since(Clock::time_point start)
{
    return Milliseconds(Clock::now() - start).count();
}

void RoundTrip(Connection& c)
{
    std::free(xcb_get_input_focus_reply(c.X, xcb_get_input_focus(c.X), nullptr));
}

// ---------------------------------------------------------------------------
// Input

void MovePointer(Connection& c, int rootX, int rootY)
{
    xcb_test_fake_input(c.X, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, c.Root, int16_t(rootX), int16_t(rootY), 0);
}

void PressAndRelease(Connection& c, uint8_t pressType, uint8_t detail)
{
    xcb_test_fake_input(c.X, pressType, detail, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0, 0);
    xcb_test_fake_input(c.X, uint8_t(pressType + 1), detail, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0, 0);
}

uint8_t KeycodeOf(Connection& c, uint32_t keysym)
{
    const xcb_setup_t* setup = xcb_get_setup(c.X);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t* map = xcb_get_keyboard_mapping_reply(
        c.X, xcb_get_keyboard_mapping(c.X, setup->min_keycode, uint8_t(count)), nullptr);
    uint8_t found = 0;
    if (map) {
        const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map);
        for (int k = 0; k < count && !found; ++k)
            if (syms[k * map->keysyms_per_keycode] == keysym)
                found = uint8_t(setup->min_keycode + k);
        std::free(map);
    }
    return found;
}

// The window's corner on the root, where XTest's pointer coordinates are.
void WindowOnRoot(Connection& c, int& x, int& y)
{
    xcb_translate_coordinates_reply_t* at =
        xcb_translate_coordinates_reply(c.X, xcb_translate_coordinates(c.X, c.Window, c.Root, 0, 0), nullptr);
    x = at ? at->dst_x : 0;
    y = at ? at->dst_y : 0;
    std::free(at);
}

// ---------------------------------------------------------------------------
// Damage

// Collects the damage after an input sent at `sent`: waits up to `patience`
// for the first, then until the window has been quiet for `quiet`. The
// action's cells (in window pixels) tell its own repaint from the bars'.
Repaint WaitForRepaint(Connection& c, Clock::time_point sent, const Box& cells, double patience, double quiet)
{
    Repaint seen;
    pollfd watch{xcb_get_file_descriptor(c.X), POLLIN, 0};
    for (;;) {
        xcb_generic_event_t* event = xcb_poll_for_event(c.X);
        if (!event) {
            const double now = Since(sent);
            const double until = seen.Events ? seen.Done + quiet : patience;
            if (now >= until || xcb_connection_has_error(c.X))
                return seen;
            poll(&watch, 1, std::max(1, int(until - now)));
            continue;
        }
        if ((event->response_type & 0x7F) == c.DamageNotify) {
            const double at = Since(sent);
            auto* damage = reinterpret_cast<xcb_damage_notify_event_t*>(event);
            const Box area{damage->area.x, damage->area.y, damage->area.width, damage->area.height};
            if (damage->drawable == c.Window) {
                if (std::getenv("ACTION_PROBE_TRACE"))
                    std::fprintf(stderr, "  damage %.3f ms: %d,%d %dx%d\n", at, area.X, area.Y, area.W, area.H);
                ++seen.Events;
                seen.Done = at;
                if (seen.Shown < 0 && Overlaps(area, cells))
                    seen.Shown = at;
            }
        }
        std::free(event);
    }
}

int LateDamage = 0;

// Takes in what the server still had for the window before an action's
// input goes out: a part of the last repaint that came late (the program
// was kept waiting by the load) would otherwise count as this one's.
void Settle(Connection& c)
{
    RoundTrip(c);
    while (xcb_generic_event_t* event = xcb_poll_for_event(c.X)) {
        LateDamage += (event->response_type & 0x7F) == c.DamageNotify;
        std::free(event);
    }
}

// Sends an action's input and times its repaint.
Repaint Timed(Connection& c, const std::function<void()>& input, const Box& cells, double quiet = 40,
              double patience = 3000)
{
    Settle(c);
    input();
    xcb_flush(c.X);
    return WaitForRepaint(c, Clock::now(), cells, patience, quiet);
}

// ---------------------------------------------------------------------------
// Reading the board

std::vector<uint32_t> WindowPixels(Connection& c, const Box& area)
{
    std::vector<uint32_t> pixels;
    xcb_get_image_reply_t* image = xcb_get_image_reply(
        c.X,
        xcb_get_image(c.X, XCB_IMAGE_FORMAT_Z_PIXMAP, c.Window, int16_t(area.X), int16_t(area.Y), uint16_t(area.W),
                      uint16_t(area.H), ~0u),
        nullptr);
    if (image && xcb_get_image_data_length(image) == area.W * area.H * 4) {
        pixels.resize(size_t(area.W) * area.H);
        std::memcpy(pixels.data(), xcb_get_image_data(image), pixels.size() * 4);
        for (uint32_t& pixel : pixels)
            pixel &= 0xFFFFFF;
    }
    std::free(image);
    return pixels;
}

CellPicture PictureAt(const std::vector<uint32_t>& pixels, int width, int x, int y)
{
    CellPicture picture{};
    for (int dy = 0; dy < Settings.Cell; ++dy)
        for (int dx = 0; dx < Settings.Cell; ++dx)
            picture[size_t(dy * Settings.Cell + dx)] = pixels[size_t(y + dy) * width + x + dx];
    return picture;
}

// Whether the grid placed at (left, top) of the picture shows at most as
// many distinct cells as there are kinds.
bool GridFits(const std::vector<uint32_t>& pixels, int width, int left, int top)
{
    std::vector<CellPicture> distinct;
    for (int column = 0; column < Settings.Columns; ++column)
        for (int row = 0; row < Settings.Rows; ++row) {
            const CellPicture picture =
                PictureAt(pixels, width, left + column * Settings.Cell, top + row * Settings.Cell);
            if (std::find(distinct.begin(), distinct.end(), picture) != distinct.end())
                continue;
            distinct.push_back(picture);
            if (int(distinct.size()) > Settings.Kinds)
                return false;
        }
    return distinct.size() >= 2;
}

bool FindBoard(Connection& c, Board& board)
{
    xcb_get_geometry_reply_t* shape = xcb_get_geometry_reply(c.X, xcb_get_geometry(c.X, c.Window), nullptr);
    if (!shape)
        return false;
    const Box whole{0, 0, shape->width, shape->height};
    std::free(shape);
    const std::vector<uint32_t> pixels = WindowPixels(c, whole);
    const int boardWidth = Settings.Columns * Settings.Cell, boardHeight = Settings.Rows * Settings.Cell;
    if (pixels.empty() || whole.W < boardWidth || whole.H < boardHeight)
        return false;
    for (int top = 0; top + boardHeight <= whole.H; ++top)
        for (int left = 0; left + boardWidth <= whole.W; ++left)
            if (GridFits(pixels, whole.W, left, top)) {
                board.Left = left;
                board.Top = top;
                return true;
            }
    return false;
}

bool ReadBoard(Connection& c, Board& board)
{
    const Box area{board.Left, board.Top, Settings.Columns * Settings.Cell, Settings.Rows * Settings.Cell};
    const std::vector<uint32_t> pixels = WindowPixels(c, area);
    if (pixels.empty())
        return false;
    board.Picture.assign(size_t(Settings.Columns) * Settings.Rows, 0);
    for (int column = 0; column < Settings.Columns; ++column)
        for (int row = 0; row < Settings.Rows; ++row) {
            const auto known =
                PictureIds.emplace(PictureAt(pixels, area.W, column * Settings.Cell, row * Settings.Cell),
                                   int(PictureIds.size()));
            board.Picture[size_t(column * Settings.Rows + row)] = known.first->second;
        }
    return true;
}

int EmptyCells(const Board& board)
{
    return int(std::count(board.Picture.begin(), board.Picture.end(), EmptyPicture));
}

// Every group of two or more cells, by a flood over equal pictures.
std::vector<Group> Groups(const Board& board)
{
    const int columns = Settings.Columns, rows = Settings.Rows;
    std::vector<char> taken(board.Picture.size(), 0);
    std::vector<Group> groups;
    for (int start = 0; start < columns * rows; ++start) {
        if (taken[size_t(start)] || board.Picture[size_t(start)] == EmptyPicture)
            continue;
        Group group;
        std::vector<int> stack{start};
        taken[size_t(start)] = 1;
        int minColumn = columns, maxColumn = -1, minRow = rows, maxRow = -1;
        while (!stack.empty()) {
            const int cell = stack.back();
            stack.pop_back();
            group.Cells.push_back(cell);
            const int column = cell / rows, row = cell % rows;
            minColumn = std::min(minColumn, column), maxColumn = std::max(maxColumn, column);
            minRow = std::min(minRow, row), maxRow = std::max(maxRow, row);
            const int next[4][2] = {{column - 1, row}, {column + 1, row}, {column, row - 1}, {column, row + 1}};
            for (const auto& n : next) {
                if (n[0] < 0 || n[0] >= columns || n[1] < 0 || n[1] >= rows)
                    continue;
                const int neighbour = n[0] * rows + n[1];
                if (!taken[size_t(neighbour)] && board.Picture[size_t(neighbour)] == board.Picture[size_t(start)]) {
                    taken[size_t(neighbour)] = 1;
                    stack.push_back(neighbour);
                }
            }
        }
        group.Bounds = {minColumn, minRow, maxColumn - minColumn + 1, maxRow - minRow + 1};
        if (group.Cells.size() >= 2)
            groups.push_back(std::move(group));
    }
    return groups;
}

// The cells' area in window pixels.
Box Pixels(const Board& board, const Box& cells)
{
    return {board.Left + cells.X * Settings.Cell, board.Top + cells.Y * Settings.Cell, cells.W * Settings.Cell,
            cells.H * Settings.Cell};
}

Box WholeBoard(const Board& board)
{
    return Pixels(board, {0, 0, Settings.Columns, Settings.Rows});
}

// ---------------------------------------------------------------------------
// The game

struct Player {
    explicit Player(Connection& c) : C(c) {}
    Connection& C;
    Board Sheet;
    int RootX = 0, RootY = 0;  // the window's corner on the root
    std::vector<int> MoveSizes;
    std::map<std::string, std::vector<Repaint>> Samples;
    std::vector<std::string> Order;
    std::string Failure;

    void Record(const std::string& action, const Repaint& repaint)
    {
        if (!Samples.count(action))
            Order.push_back(action);
        Samples[action].push_back(repaint);
    }

    bool Fail(const std::string& why)
    {
        if (Failure.empty())
            Failure = why;
        return false;
    }

    // Each call lands on another pixel than the last, so that the server
    // reports a motion even onto the cell the pointer is on: the game marks
    // what lies under the pointer only when it moves.
    void PointAt(int cell)
    {
        const int column = cell / Settings.Rows, row = cell % Settings.Rows;
        Nudge = Settings.Cell > 1 ? 1 - Nudge : 0;
        const int inside = Settings.Cell / 2 - Nudge;
        MovePointer(C, RootX + Sheet.Left + column * Settings.Cell + inside,
                    RootY + Sheet.Top + row * Settings.Cell + inside);
    }
    int Nudge = 0;
};

bool Reread(Player& p)
{
    return ReadBoard(p.C, p.Sheet) || p.Fail("the board could not be read");
}

// Hovers from one group onto another and back: the mark moves each time.
bool MeasureHover(Player& p)
{
    std::vector<Group> groups = Groups(p.Sheet);
    if (groups.size() < 2)
        return p.Fail("the sheet has fewer than two groups");
    std::sort(groups.begin(), groups.end(),
              [](const Group& a, const Group& b) { return a.Cells.size() > b.Cells.size(); });
    const Group* pair[2] = {&groups[0], &groups[1]};
    if (Timed(p.C, [&] { p.PointAt(pair[0]->Cells.front()); }, WholeBoard(p.Sheet)).Events == 0)
        return p.Fail("hovering a group repainted nothing");
    for (int round = 0; round < Settings.Rounds; ++round) {
        const Group& onto = *pair[(round + 1) % 2];
        const Repaint repaint = Timed(p.C, [&] { p.PointAt(onto.Cells.front()); }, Pixels(p.Sheet, onto.Bounds));
        if (repaint.Shown < 0)
            return p.Fail("a hover onto another group repainted none of its cells");
        p.Record("hover onto another group", repaint);
    }
    // The pointer inside the group it marks: nothing is to change.
    const Group& last = *pair[Settings.Rounds % 2];
    int quiet = 0;
    for (int round = 0; round < std::min(Settings.Rounds, 10); ++round) {
        const int cell = last.Cells[size_t(round % 2 == 0 ? 1 : 0)];
        quiet += Timed(p.C, [&] { p.PointAt(cell); }, WholeBoard(p.Sheet), 40, 200).Events == 0;
    }
    std::printf("motion inside the marked group: %d of %d motions repainted nothing\n", quiet,
                std::min(Settings.Rounds, 10));
    return Reread(p);
}

// A cell whose right neighbour lies in the same group (same) or starts
// another group (!same); -1 when there is none.
int CursorPair(const Player& p, bool same)
{
    const std::vector<Group> groups = Groups(p.Sheet);
    std::vector<int> groupOf(p.Sheet.Picture.size(), -1);
    for (size_t g = 0; g < groups.size(); ++g)
        for (int cell : groups[g].Cells)
            groupOf[size_t(cell)] = int(g);
    for (size_t cell = 0; cell + size_t(Settings.Rows) < groupOf.size(); ++cell) {
        const int here = groupOf[cell], right = groupOf[cell + size_t(Settings.Rows)];
        if (here >= 0 && right >= 0 && (here == right) == same)
            return int(cell);
    }
    return -1;
}

// The keyboard cursor stepping right and back: inside one group only its
// frame moves (the least a repaint costs), onto another group the mark
// moves with it.
bool MeasureCursor(Player& p, uint8_t right, uint8_t left)
{
    const char* names[2] = {"cursor step onto another group", "cursor step inside a group (frame only)"};
    for (int same = 0; same < 2; ++same) {
        const int cell = CursorPair(p, same != 0);
        if (cell < 0)
            continue;
        Timed(p.C, [&] { p.PointAt(cell); }, WholeBoard(p.Sheet));
        // The first key shows the cursor on the pointer's cell.
        if (Timed(p.C, [&] { PressAndRelease(p.C, XCB_KEY_PRESS, right); }, WholeBoard(p.Sheet)).Events == 0)
            return p.Fail("the first arrow key repainted nothing");
        for (int round = 0; round < Settings.Rounds; ++round) {
            const int to = round % 2 == 0 ? cell + Settings.Rows : cell;
            const Repaint repaint =
                Timed(p.C, [&] { PressAndRelease(p.C, XCB_KEY_PRESS, round % 2 == 0 ? right : left); },
                      Pixels(p.Sheet, {to / Settings.Rows, to % Settings.Rows, 1, 1}));
            if (repaint.Shown < 0)
                return p.Fail(std::string(names[same]) + ": its cell was not repainted");
            p.Record(names[same], repaint);
        }
        // The pointer takes over again, which hides the cursor's frame: the
        // board is read without it.
        Timed(p.C, [&] { p.PointAt(cell + 1); }, WholeBoard(p.Sheet));
    }
    return Reread(p);
}

// The empty cell's picture: the top of a column the first removal shortened.
bool LearnEmptyPicture(Player& p, const Group& removed)
{
    const int column = removed.Bounds.X;
    EmptyPicture = p.Sheet.Picture[size_t(column * Settings.Rows)];
    return EmptyCells(p.Sheet) == int(removed.Cells.size()) ||
           p.Fail("the first removal did not empty as many cells as its group held");
}

// One move: the pointer onto a group, then a click that removes it. A
// timed move (its name given) waits for the hover's repaint and times the
// click alone; the others send both at once.
bool MakeMove(Player& p, bool largest, const char* timedAs)
{
    const bool timed = timedAs != nullptr;
    std::vector<Group> groups = Groups(p.Sheet);
    if (groups.empty())
        return p.Fail("the sheet ran out of groups after " + std::to_string(p.MoveSizes.size()) + " moves");
    // The smallest groups keep the game going longest: the sheet has
    // groups left for thousands of moves.
    const auto smaller = [](const Group& a, const Group& b) { return a.Cells.size() < b.Cells.size(); };
    const Group& target = largest ? *std::max_element(groups.begin(), groups.end(), smaller)
                                  : *std::min_element(groups.begin(), groups.end(), smaller);
    const int emptyBefore = EmptyPicture >= 0 ? EmptyCells(p.Sheet) : 0;
    if (std::getenv("ACTION_PROBE_TRACE"))
        std::fprintf(stderr, "move %zu: %zu cells at %d,%d %dx%d, picture %d\n", p.MoveSizes.size() + 1,
                     target.Cells.size(), target.Bounds.X, target.Bounds.Y, target.Bounds.W, target.Bounds.H,
                     p.Sheet.Picture[size_t(target.Cells.front())]);
    const auto point = [&] { p.PointAt(target.Cells.front()); };
    const auto click = [&] { PressAndRelease(p.C, XCB_BUTTON_PRESS, 1); };
    // The group may be marked already (it fell under the pointer), so its
    // hover need not repaint; it is waited for, not timed.
    if (timed)
        Timed(p.C, point, WholeBoard(p.Sheet), 40, 200);
    const Repaint repaint = timed ? Timed(p.C, click, Pixels(p.Sheet, target.Bounds))
                                  : Timed(p.C, [&] { point(), click(); }, Pixels(p.Sheet, target.Bounds), 8);
    if (repaint.Shown < 0)
        return p.Fail("a click did not repaint its group's cells (move " + std::to_string(p.MoveSizes.size() + 1) +
                      ")");
    if (timed)
        p.Record(timedAs, repaint);
    if (!Reread(p))
        return false;
    p.MoveSizes.push_back(int(target.Cells.size()));
    if (EmptyPicture < 0)
        return LearnEmptyPicture(p, target);
    if (EmptyCells(p.Sheet) == emptyBefore + int(target.Cells.size()))
        return true;
    // A picture read while the repaint still came in: once more, later.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return (Reread(p) && EmptyCells(p.Sheet) == emptyBefore + int(target.Cells.size())) ||
           p.Fail("move " + std::to_string(p.MoveSizes.size()) + " did not empty its group's cells");
}

// How a move is taken back or made again: the right button, or Control
// with a key (z or y).
struct StepInput {
    uint8_t Button = 0;
    uint8_t Control = 0, Key = 0;
};

void Send(Player& p, const StepInput& input)
{
    if (input.Button) {
        PressAndRelease(p.C, XCB_BUTTON_PRESS, input.Button);
        return;
    }
    xcb_test_fake_input(p.C.X, XCB_KEY_PRESS, input.Control, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0, 0);
    PressAndRelease(p.C, XCB_KEY_PRESS, input.Key);
    xcb_test_fake_input(p.C.X, XCB_KEY_RELEASE, input.Control, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0, 0);
}

// An undo (emptied < 0) or a redo, checked by the empty cells it gives back
// or takes again: the size of the move it steps over.
bool StepMove(Player& p, const StepInput& input, int emptied, const std::string& action)
{
    const int expected = EmptyCells(p.Sheet) + emptied;
    const Repaint repaint = Timed(p.C, [&] { Send(p, input); }, WholeBoard(p.Sheet));
    if (repaint.Shown < 0)
        return p.Fail(action + " repainted nothing on the board");
    if (!Reread(p) || EmptyCells(p.Sheet) != expected) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (!Reread(p) || EmptyCells(p.Sheet) != expected)
            return p.Fail(action + " did not change the board by its move");
    }
    p.Record(action, repaint);
    return true;
}

bool MeasureMoves(Player& p)
{
    for (int move = 0; move < Settings.Moves; ++move) {
        const bool largest = move < Settings.Rounds, pair = !largest && move < 2 * Settings.Rounds;
        const char* timedAs = largest ? "click removing the largest group"
                              : pair  ? "click removing a smallest group"
                                      : nullptr;
        if (!MakeMove(p, largest, timedAs))
            return false;
    }
    return true;
}

// Undo and Redo in turns on the last move, by the button and by the keys,
// then undos one after another.
bool MeasureUndoRedo(Player& p)
{
    const uint8_t control = KeycodeOf(p.C, 0xFFE3), z = KeycodeOf(p.C, 'z'), y = KeycodeOf(p.C, 'y');
    if (!control || !z || !y)
        return p.Fail("the keyboard has no Control, Z or Y key");
    const StepInput rightButton{3, 0, 0}, controlZ{0, control, z}, controlY{0, control, y};
    const std::string at = " after " + std::to_string(p.MoveSizes.size()) + " moves";
    const int last = p.MoveSizes.back();
    for (const StepInput* undo : {&rightButton, &controlZ})
        for (int round = 0; round < Settings.Rounds; ++round)
            if (!StepMove(p, *undo, -last, (undo->Button ? "Undo (right button)" : "Undo (Ctrl+Z)") + at) ||
                !StepMove(p, controlY, last, "Redo (Ctrl+Y)" + at))
                return false;
    const size_t inARow = std::min<size_t>(size_t(Settings.Rounds), p.MoveSizes.size());
    for (size_t round = 0; round < inARow; ++round)
        if (!StepMove(p, rightButton, -p.MoveSizes[p.MoveSizes.size() - 1 - round], "Undo, one after another"))
            return false;
    return true;
}

// ---------------------------------------------------------------------------
// Launch and report

// Starts the program and waits for its window's first paint, then for the
// window to fall quiet (what follows the first paint is not an action's).
bool Launch(Connection& c)
{
    const uint32_t rootEvents = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c.X, c.Root, XCB_CW_EVENT_MASK, &rootEvents);
    RoundTrip(c);
    c.Child = fork();
    if (c.Child < 0)
        return false;
    if (c.Child == 0) {
        execvp(Settings.Program[0], Settings.Program);
        _exit(127);
    }
    std::set<xcb_window_t> created;
    const Clock::time_point giveUp = Clock::now() + std::chrono::seconds(20);
    pollfd watch{xcb_get_file_descriptor(c.X), POLLIN, 0};
    while (c.Window == XCB_WINDOW_NONE && Clock::now() < giveUp && !xcb_connection_has_error(c.X)) {
        xcb_generic_event_t* event = xcb_poll_for_event(c.X);
        if (!event) {
            int status = 0;
            if (waitpid(c.Child, &status, WNOHANG) == c.Child) {
                c.Child = -1;
                return false;
            }
            poll(&watch, 1, 50);
            continue;
        }
        const uint8_t kind = event->response_type & 0x7F;
        if (kind == XCB_CREATE_NOTIFY) {
            auto* made = reinterpret_cast<xcb_create_notify_event_t*>(event);
            if (made->parent == c.Root && !made->override_redirect) {
                created.insert(made->window);
                xcb_damage_create(c.X, xcb_generate_id(c.X), made->window, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
                xcb_flush(c.X);
            }
        } else if (kind == XCB_MAP_NOTIFY) {
            auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
            if (created.count(map->window) && !map->override_redirect)
                c.Window = map->window;
        }
        std::free(event);
    }
    if (c.Window == XCB_WINDOW_NONE)
        return false;
    return WaitForRepaint(c, Clock::now(), {}, 20000, 500).Events > 0;
}

void AskToClose(Connection& c)
{
    auto atom = [&c](const char* name) {
        xcb_intern_atom_reply_t* reply =
            xcb_intern_atom_reply(c.X, xcb_intern_atom(c.X, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t found = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return found;
    };
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = c.Window;
    message.type = atom("WM_PROTOCOLS");
    message.data.data32[0] = atom("WM_DELETE_WINDOW");
    message.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(c.X, 0, c.Window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
    xcb_flush(c.X);
}

bool EndChild(pid_t child)
{
    int status = 0;
    for (int i = 0; i < 2000; ++i) {
        if (waitpid(child, &status, WNOHANG) == child)
            return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    return false;
}

double Quantile(std::vector<double> values, double q)
{
    std::sort(values.begin(), values.end());
    const double at = q * double(values.size() - 1);
    const size_t below = size_t(at);
    const double part = at - double(below);
    return below + 1 < values.size() ? values[below] * (1 - part) + values[below + 1] * part : values[below];
}

void Report(const Player& p)
{
    std::printf("%-40s %5s  %-36s  %s\n", "action (ms from input)", "n", "shown: median [q1-q3] (min-max)",
                "done: median (max)");
    for (const std::string& action : p.Order) {
        std::vector<double> shown, done;
        for (const Repaint& r : p.Samples.at(action)) {
            shown.push_back(r.Shown);
            done.push_back(r.Done);
        }
        char line[64];
        std::snprintf(line, sizeof line, "%.3f [%.3f-%.3f] (%.3f-%.3f)", Quantile(shown, 0.5), Quantile(shown, 0.25),
                      Quantile(shown, 0.75), Quantile(shown, 0), Quantile(shown, 1));
        std::printf("%-40s %5zu  %-36s  %.3f (%.3f)\n", action.c_str(), shown.size(), line, Quantile(done, 0.5),
                    Quantile(done, 1));
    }
}

bool ReadOptions(int argc, char** argv)
{
    struct Flag {
        const char* Name;
        int* Value;
    };
    const Flag flags[] = {{"--rounds", &Settings.Rounds}, {"--moves", &Settings.Moves},
                          {"--columns", &Settings.Columns}, {"--rows", &Settings.Rows},
                          {"--cell", &Settings.Cell},     {"--kinds", &Settings.Kinds}};
    int i = 1;
    for (; i < argc && std::strcmp(argv[i], "--floor") == 0; ++i)
        Settings.Floor = true;
    for (; i + 1 < argc && argv[i][0] == '-'; i += 2) {
        const Flag* flag = std::find_if(std::begin(flags), std::end(flags),
                                        [&](const Flag& f) { return std::strcmp(f.Name, argv[i]) == 0; });
        if (flag == std::end(flags))
            return false;
        *flag->Value = std::atoi(argv[i + 1]);
    }
    Settings.Program = argv + i;
    return i < argc && Settings.Rounds > 0 && Settings.Moves > 0 && Settings.Cell >= 1 && Settings.Cell <= 8 &&
           Settings.Kinds >= 2;
}

bool Connect(Connection& c)
{
    int screenNumber = 0;
    c.X = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(c.X))
        return false;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c.X));
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i)
        xcb_screen_next(&screens);
    c.Root = screens.data->root;
    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(c.X, &xcb_damage_id);
    const xcb_query_extension_reply_t* test = xcb_get_extension_data(c.X, &xcb_test_id);
    if (!damage || !damage->present || !test || !test->present)
        return false;
    std::free(xcb_damage_query_version_reply(c.X, xcb_damage_query_version(c.X, 1, 1), nullptr));
    c.DamageNotify = uint8_t(damage->first_event + XCB_DAMAGE_NOTIFY);
    // The pointer starts off any window the program may open, so that the
    // first sheet is read with nothing marked.
    MovePointer(c, screens.data->width_in_pixels - 1, screens.data->height_in_pixels - 1);
    RoundTrip(c);
    return true;
}

// The toolkit's own floor, timed on the bare window of tools/bare_window.cpp:
// the pointer moves between two cells of its board, and the one cell it
// enters is repainted.
bool MeasureFloor(Player& p)
{
    xcb_get_geometry_reply_t* shape = xcb_get_geometry_reply(p.C.X, xcb_get_geometry(p.C.X, p.C.Window), nullptr);
    if (!shape)
        return p.Fail("the window has no size");
    const int middleX = shape->width / 2, middleY = shape->height / 2;
    std::free(shape);
    WindowOnRoot(p.C, p.RootX, p.RootY);
    for (int round = 0; round <= Settings.Rounds; ++round) {
        const int x = middleX + (round % 2) * 8;
        const Repaint repaint = Timed(p.C, [&] { MovePointer(p.C, p.RootX + x, p.RootY + middleY); },
                                      {x - 6, middleY - 6, 12, 12});
        if (repaint.Shown < 0)
            return p.Fail("a motion over the bare window repainted nothing where the pointer went");
        // The first motion enters the window, which is more than a step.
        if (round > 0)
            p.Record("motion, one cell repainted (bare Qt window)", repaint);
    }
    return true;
}

bool Play(Player& p)
{
    WindowOnRoot(p.C, p.RootX, p.RootY);
    if (!FindBoard(p.C, p.Sheet))
        return p.Fail("no board of the given size was found in the window");
    std::printf("board at (%d, %d) of the window\n", p.Sheet.Left, p.Sheet.Top);
    const uint8_t right = KeycodeOf(p.C, 0xFF53), left = KeycodeOf(p.C, 0xFF51);
    return Reread(p) && MeasureHover(p) && (!right || !left || MeasureCursor(p, right, left)) && MeasureMoves(p) &&
           MeasureUndoRedo(p);
}

}  // namespace

int main(int argc, char** argv)
{
    if (!ReadOptions(argc, argv)) {
        std::fprintf(stderr,
                     "usage: action_probe [--floor] [--rounds N] [--moves M] [--columns C] [--rows R] [--cell S] "
                     "[--kinds K] program [arguments...]\n");
        return 2;
    }
    Connection c;
    if (!Connect(c)) {
        std::fprintf(stderr, "action_probe: no X server with the DAMAGE and XTEST extensions\n");
        return 1;
    }
    if (!Launch(c)) {
        std::fprintf(stderr, "action_probe: the program ended or showed no painted window within 20 s\n");
        if (c.Child > 0) {
            kill(c.Child, SIGKILL);
            waitpid(c.Child, nullptr, 0);
        }
        return 1;
    }
    Player player(c);
    const bool played = Settings.Floor ? MeasureFloor(player) : Play(player);
    Report(player);
    std::printf("damage that came after its repaint had fallen quiet: %d events\n", LateDamage);
    if (!played)
        std::fprintf(stderr, "action_probe: stopped: %s\n", player.Failure.c_str());
    AskToClose(c);
    const bool ended = EndChild(c.Child);
    xcb_disconnect(c.X);
    return played && ended ? 0 : 1;
}
