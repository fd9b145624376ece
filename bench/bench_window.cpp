// Timings of the same moves inside the program, run offscreen with the
// window sized to the largest sheet: the times include drawing the changed
// cells into the window's back buffer. Also drawing every cell, saving,
// reading and opening a saved game of the full sheet, refusing a huge one,
// a step of the keyboard cursor; the desktop layer's own copies of every
// cell into the window, a dialog made and filled, and the option dialogs
// opened; and the player's actions through real events with the repaint
// that shows them: hover, click, Undo by the right button, Redo, the move
// history's jumps, a full redraw.
//
//   kaitel_bench_window --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
//   QT_SCALE_FACTOR=1.5 kaitel_bench_window ...   (the same at a device pixel ratio)
#include <QApplication>
#include <QScrollBar>
#include <QTimer>
#include <QtTest/QTest>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/bench_moves.h"
#include "dialogs/campaign_dialog.h"
#include "dialogs/game_number_dialog.h"
#include "dialogs/about_dialog.h"
#include "dialogs/sheet_size_dialog.h"
#include "engine/outward.h"
#include "files/saved_game.h"
#include "window/saved_game_commands.h"
#include "platform/platform.h"
#include "platform/qt/platform_internal.h"
#include "platform/test_hooks.h"
#include "resources/resources.h"
#include "tests/support/test_support.h"
#include "window/board_view.h"
#include "window/keyboard_cursor.h"
#include "window/shell_shared.h"
#include "window/presenter.h"
#include "window/tile_bitmap.h"

void Present(Happenings&& happened)
{
    ShowHappenings(happened);
}

namespace {

int BenchArgc;
char** BenchArgv;

void BM_DrawAllCells(benchmark::State& state)
{
    UseLargestSheet(TileSetOf(state));
    for (auto _ : state)
        DrawAllCells(TopOffset());
}

std::string FullSheetSavePath()
{
    return ProgramDirectory + "full.ktl";
}

// Writing the file through its temporary file, flushed to the disk.
void BM_SaveGameWriting(benchmark::State& state)
{
    UseLargestSheet(TileSetOf(state));
    for (auto _ : state)
        if (WriteSavedGame(FullSheetSavePath()) != SaveResult::Saved)
            state.SkipWithError("the file was not written");
}

// Reading it back as a restart of the opened game reads it (on a Michi
// sheet the file holds path digits).
void BM_LoadGameReading(benchmark::State& state)
{
    UseLargestSheet(TileSetOf(state));
    if (WriteSavedGame(FullSheetSavePath()) != SaveResult::Saved) {
        state.SkipWithError("the file was not written");
        return;
    }
    Game.HasLoadedGame = true;
    Game.LoadedGamePath = FullSheetSavePath();
    for (auto _ : state) {
        Game.ReplayFlag = 1;
        ReadLoadedSheet();
    }
    Game.ReplayFlag = 0;
    if (Game.SheetSizeX != Columns || Game.SheetSizeY != Rows)
        state.SkipWithError("the sheet was not read");
    Game.HasLoadedGame = false;
    Game.LoadedGamePath.clear();
}

// The whole Open of that file once it is chosen: reading, the tile set, the
// window and every cell drawn (Plain: a Michi sheet needs the Michi set).
void BM_OpenSavedGame(benchmark::State& state)
{
    UseLargestSheet(TileSetOf(state));
    if (WriteSavedGame(FullSheetSavePath()) != SaveResult::Saved) {
        state.SkipWithError("the file was not written");
        return;
    }
    for (auto _ : state) {
        if (OpenSavedGame(FullSheetSavePath()) != OpenedGame::Opened) {
            state.SkipWithError("the file was not opened");
            break;
        }
        ShowHappenings(StartGame(1));
    }
    if (Game.SheetSizeX != Columns || Game.SheetSizeY != Rows || !Game.HasLoadedGame)
        state.SkipWithError("the sheet was not opened");
    Game.HasLoadedGame = false;
    Game.LoadedGamePath.clear();
}

// The Open of a 2 GB file (nothing written in it), as a player chooses it:
// refused with its message, answered at once, and a new game started.
void BM_OpenRefusedHugeFile(benchmark::State& state)
{
    UseLargestSheet(PlainTiles);
    const std::string path = ProgramDirectory + "huge.ktl";
    std::filesystem::remove(path);
    std::ofstream(path).close();
    std::filesystem::resize_file(path, uintmax_t(2) << 30);
    for (auto _ : state) {
        QueueFileDialogAnswer(path);
        QueueMessageBoxAnswer(AnswerOk);
        // As the Open command goes on from the refusal: a new game.
        if (OpenGameFile() == OpenedGame::NewGame)
            ShowHappenings(StartGameInsteadOfOpened());
    }
    if (Game.HasLoadedGame || !TakeMessageBoxLog().size())
        state.SkipWithError("the file was not refused");
    std::filesystem::remove(path);
    UseLargestSheet(PlainTiles);
}

// A step of the keyboard cursor, back and forth across the middle of the
// sheet. Argument 0: inside one group covering the whole sheet, where only the
// two cells are drawn. Argument 1: between the two halves of the sheet, 16000
// tiles of one kind and 16000 of another, so that every step unmarks one
// half and marks the other.
void BM_KeyboardCursorStep(benchmark::State& state)
{
    UseUniformSheet(PlainTiles);
    if (state.range(0) == 1) {
        for (int x = Columns / 2; x < Columns; ++x)
            std::memset(Game.Cells[x], 2, Rows);
        KindCount(1) = KindCount(2) = Columns * Rows / 2;
    }
    DrawAllCells(TopOffset());
    // The pointer leaves the cursor left of the middle; the first arrow
    // shows it there.
    KeyboardCursorFollowPointer((Columns / 2 - 1) * Game.CellSize, Rows / 2 * Game.CellSize);
    KeyboardCursorKey(KeyLeft);
    int key = KeyRight;
    for (auto _ : state) {
        KeyboardCursorKey(key);
        key = key == KeyLeft ? KeyRight : KeyLeft;
    }
    state.counters["group"] = GroupSize();
    KeyboardCursorFollowPointer(-1, -1);
}

// What a player's action costs as the player sees it: the real pointer or
// button event through the window procedure, then the turn of the event loop
// that shows what it drew (the board, the score bar and the move counter).

// A cell outside the largest group, of another group.
CellRef OtherGroup(const CellRef& largest)
{
    MarkGroup(largest.X, largest.Y);
    CellRef other = {-1, -1, 0};
    for (int x = 0; x < Game.SheetSizeX && other.X < 0; ++x)
        for (int y = 0; y < Game.SheetSizeY; ++y)
            if (Game.Cells[x][y] != 0 && !IsMarked(Game.Cells[x][y])) {
                other = {x, y, 0};
                break;
            }
    return other;
}

// The pointer moving back and forth between the largest group and another:
// each movement unmarks one group, marks the other and shows its size.
void BM_HoverBetweenGroups(benchmark::State& state)
{
    UseLargestSheet(TileSetOf(state));
    const CellRef largest = FindLargestGroup();
    const CellRef other = OtherGroup(largest);
    ProcessPendingEvents();
    bool there = false;
    for (auto _ : state) {
        const CellRef& to = there ? largest : other;
        MoveToCell(to.X, to.Y);
        there = !there;
    }
    state.counters["group"] = largest.Size;
}

// A left click removing the largest group, the pointer already over it.
void BM_ClickLargestGroup(benchmark::State& state)
{
    UseLargestSheet(TileSetOf(state));
    const CellRef cell = FindLargestGroup();
    static uint8_t saved[Columns][Rows];
    int32_t savedCounts[6];
    std::memcpy(saved, Game.Cells, sizeof saved);
    std::memcpy(savedCounts, Game.Counts, sizeof savedCounts);
    const int x = CellCentreX(cell.X), y = CellCentreY(cell.Y);
    for (auto _ : state) {
        state.PauseTiming();
        std::memcpy(Game.Cells, saved, sizeof saved);
        std::memcpy(Game.Counts, savedCounts, sizeof savedCounts);
        Game.MarkBox = {0, 0, 0, 0};
        Game.MovePos = Game.MoveCount = 0;
        Game.Score = 0;
        DrawAllCells(TopOffset());
        MoveToCell(cell.X, cell.Y);
        state.ResumeTiming();
        SendMouseButton(x, y, false, true);
        SendMouseButton(x, y, false, false);
        ProcessPendingEvents();
    }
    state.counters["group"] = cell.Size;
    if (Game.MovePos != 1)
        state.SkipWithError("the group was not removed");
}

// Undo by the right button and Redo after the given number of moves (the
// second argument; 0: the last move of a game played to its end).
int PlayTo(benchmark::State& state)
{
    UseLargestSheet(TileSetOf(state));
    const int wanted = int(state.range(1));
    const int made = PlayLargestGroups(wanted == 0 ? MoveHistoryCapacity : wanted);
    if (wanted != 0 && made != wanted)
        state.SkipWithError("the game ended before its moves");
    DrawAllCells(TopOffset());
    ProcessPendingEvents();
    state.counters["moves"] = made;
    return made;
}

void BM_UndoByRightButton(benchmark::State& state)
{
    const int moves = PlayTo(state);
    const int x = CellCentreX(0), y = CellCentreY(0);
    for (auto _ : state) {
        SendMouseButton(x, y, true, true);
        ProcessPendingEvents();
        state.PauseTiming();
        SendMouseButton(x, y, true, false);
        RedoMove();
        ProcessPendingEvents();
        state.ResumeTiming();
    }
    if (Game.MovePos != moves)
        state.SkipWithError("the move was not taken back and redone");
}

void BM_Redo(benchmark::State& state)
{
    const int moves = PlayTo(state);
    for (auto _ : state) {
        state.PauseTiming();
        UndoMove();
        ProcessPendingEvents();
        state.ResumeTiming();
        RedoMove();
        ProcessPendingEvents();
    }
    if (Game.MovePos != moves)
        state.SkipWithError("the move was not redone");
}

// The move history's jumps, shown: back to move 0 and forward to the last.
void BM_MoveDialogJumpShown(benchmark::State& state)
{
    const int moves = PlayTo(state);
    const bool forward = state.range(2) == 1;
    for (auto _ : state) {
        state.PauseTiming();
        GoToMove(forward ? 0 : moves);
        ProcessPendingEvents();
        state.ResumeTiming();
        GoToMove(forward ? moves : 0);
        ProcessPendingEvents();
    }
}

// A full redraw, shown.
void BM_DrawAllCellsShown(benchmark::State& state)
{
    UseLargestSheet(TileSetOf(state));
    for (auto _ : state) {
        DrawAllCells(TopOffset());
        ProcessPendingEvents();
    }
}

// 32000 cells of 4 pixels copied into the window and shown, through the
// desktop layer alone: the largest sheet's full redraw.
void BM_CopyEveryCellIntoTheWindow(benchmark::State& state)
{
    SurfaceId tiles = CreateSurface(24, 8);
    for (int x = 0; x < 24; ++x)
        FillSurfaceRect(tiles, x, 0, 1, 8, MakeColour(x * 10, 4, 77));
    for (auto _ : state) {
        for (int column = 0; column < Columns; ++column)
            for (int row = 0; row < Rows; ++row)
                CopySurfaceRect(WindowSurface, column * 4, TopOffset() + row * 4, 4, 4, tiles, (column % 6) * 4, 4);
        ProcessPendingEvents();  // shows it
    }
    DeleteSurface(tiles);
}

// The record dialog made, its list filled with ten rows, and destroyed.
int QuietProcedure(DialogId, const DialogMessage&)
{
    return 0;
}

void BM_CreateAndFillRecordDialog(benchmark::State& state)
{
    char row[128];
    for (auto _ : state) {
        DialogId dialog = CreateModelessDialog(RecordDialogResource, QuietProcedure);
        for (int place = 0; place < 10; ++place) {
            std::snprintf(row, sizeof row, "%-14s\t%-20s\t%d", "No Name", "(96/03/20 00:00:00)", 1000 - place);
            AppendListRow(dialog, HighScoreListItem, row);
        }
        state.PauseTiming();
        if (ListRowCount(dialog, HighScoreListItem) != 10)
            state.SkipWithError("the rows were not added");
        DestroyDialog(dialog);
        ProcessPendingEvents();
        state.ResumeTiming();
    }
}

void ClickItem(DialogId dialog, int id)
{
    if (QWidget* item = PlatformInternal::DialogItemWidget(dialog, id))
        QTest::mouseClick(item, Qt::LeftButton);
    ProcessPendingEvents();
}

// Drawn once more into an image, so that the painting happens whatever the
// display does.
void Paint(DialogId dialog)
{
    if (QWidget* window = PlatformInternal::DialogWidget(dialog))
        (void)window->grab();
}

// Each option dialog from its command to its first painting; the About box
// from its building to its end by OK, painted on the way. Argument 3 is a
// step of the custom size bar, its size line repainted.
void BM_OptionDialog(benchmark::State& state)
{
    const int which = int(state.range(0));
    const char* const names[] = {"game number dialog", "campaign dialog", "sheet size dialog", "About box",
                                 "sheet size step"};
    state.SetLabel(names[which]);
    if (which == 4)
        OpenSheetSizeDialog();
    bool right = true;
    for (auto _ : state) {
        switch (which) {
        case 0:
            OpenGameNumberDialog();
            Paint(GameNumberDialog);
            break;
        case 1:
            ToggleCampaign();
            Paint(CampaignDialog);
            break;
        case 2:
            OpenSheetSizeDialog();
            Paint(SheetSizeDialog);
            break;
        case 3:
            QueueModalDialogAnswer({}, OkButtonItem);
            QTimer::singleShot(0, [] { Paint(RunningModalDialog()); });
            ShowAboutDialog();
            break;
        case 4: {
            auto* bar = qobject_cast<QScrollBar*>(PlatformInternal::DialogItemWidget(SheetSizeDialog, ColumnsBarItem));
            if (!bar) {
                state.SkipWithError("no size bar");
                break;
            }
            // The arrows at the two ends of the bar.
            const QPoint arrow(right ? bar->width() - 4 : 4, bar->height() / 2);
            QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, arrow);
            Paint(SheetSizeDialog);
            right = !right;
            break;
        }
        }
        state.PauseTiming();
        switch (which) {
        case 0: ShowDialog(GameNumberDialog, false); break;
        case 1: ClickItem(CampaignDialog, CancelButtonItem); break;
        case 2: ClickItem(SheetSizeDialog, CancelButtonItem); break;
        }
        ProcessPendingEvents();
        state.ResumeTiming();
    }
    if (which == 4)
        ClickItem(SheetSizeDialog, CancelButtonItem);
}

BENCHMARK(BM_DrawAllCells)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawAllCellsShown)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HoverBetweenGroups)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ClickLargestGroup)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
// Arguments: tile set (0 Plain, 1 Michi), moves made (0: a whole game).
BENCHMARK(BM_UndoByRightButton)->Args({0, 1000})->Args({1, 1000})->Args({1, 2000})->Args({0, 0})->Args({1, 0})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Redo)->Args({0, 1000})->Args({1, 1000})->Args({1, 2000})->Args({0, 0})->Args({1, 0})
    ->Unit(benchmark::kMicrosecond);
// The third argument: 0 back to move 0, 1 forward to the last move.
BENCHMARK(BM_MoveDialogJumpShown)->Args({0, 0, 0})->Args({0, 0, 1})->Args({1, 0, 0})->Args({1, 0, 1})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveGameWriting)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadGameReading)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenSavedGame)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenRefusedHugeFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeyboardCursorStep)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CopyEveryCellIntoTheWindow)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CreateAndFillRecordDialog)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OptionDialog)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

int RunBenchmarks()
{
    StartProgramForTest();
    // The largest sheet, with the window sized to it.
    SetCellSize(4);
    SetSheetSize(Columns, Rows);
    ProcessPendingEvents();
    benchmark::Initialize(&BenchArgc, BenchArgv);
    // Above ratio 1 every drawing is done again on the screen's twin; the
    // header says which ratio the figures are for.
    benchmark::AddCustomContext("device_pixel_percent", std::to_string(DevicePixelPercent()));
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    BenchArgc = argc;
    BenchArgv = argv;
    return RunPlatformProgram(argc, argv, RunBenchmarks);
}
