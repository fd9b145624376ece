/*
 * Drives the main window for tests by calling its procedure, setting options and clicking the
 * board, and reads back list rows and scroll bar positions. It also writes sample data as a WAV
 * file.
 */
#include "tests/support/window_test_support.h"

#include <gtest/gtest.h>

#include <QScrollBar>
#include <QStyleOptionSlider>

#include <fstream>

#include "engine/game_state.h"
#include "engine/marking.h"
#include "tests/support/test_support.h"
#include "resources/resources.h"
#include "window/option_ticks.h"
#include "window/shell.h"

void SendCommand(int id)
{
    WindowMessage message{};
    message.Kind = MessageKind::Command;
    message.Id = id;
    // The procedure is called directly, so the command has been handled before the events it left
    // pending are run.
    MainWindowProcedure(message);
    ProcessPendingEvents();
}

void SetOptionTick(int command, bool ticked)
{
    // For a choice held as one number, 0 means nothing is ticked. Unticking 4 while 5 is held
    // leaves 5.
    const auto pick = [ticked](int& ticks, int value) {
        if (ticked)
            ticks = value;
        else if (ticks == value)
            ticks = 0;
    };
    switch (command) {
    case CmdToolBar: Options.ToolBar = ticked; break;
    case CmdScoreBar: Options.ScoreBar = ticked; break;
    case CmdScoreOption: Options.ScoreOption = ticked; break;
    case CmdAuto: Options.BarAuto = ticked; break;
    case CmdShift: Options.BarShift = ticked; break;
    case CmdSound: Options.Sound = ticked; break;
    case CmdBgm: Options.Bgm = ticked; break;
    case CmdCampaign: Options.Campaign = ticked; break;
    case CmdKinds3:
    case CmdKinds4:
    // The three commands must have consecutive ids: CmdKinds4 gives 3 + 1 = 4.
    case CmdKinds5: pick(Options.Kinds, 3 + command - CmdKinds3); break;
    default:
        // The sheet size option holds the command id itself, while the cell size option holds the
        // Size of the matching table entry.
        if (command >= CmdSheetSmall && command <= CmdSheetCustomize)
            pick(Options.SheetSizeItem, command);
        for (const CellSizeItem& item : CellSizeItems)
            if (item.Command == command)
                pick(Options.CellSize, item.Size);
        break;
    }
    ShowOptionTicks();
}

void PlayLargestGroup()
{
    // Starting best at 1 means that only a group of two or more can win. The strict comparison
    // below keeps the first of equal groups, scanning column by column from the left.
    int bestX = -1, bestY = -1, best = 1;
    for (int x = 0; x < Game.SheetSizeX; ++x)
        for (int y = 0; y < Game.SheetSizeY; ++y) {
            // A cell still marked belongs to a group that has been marked and measured already, so
            // it is skipped.
            if (Game.Cells[x][y] == 0 || IsMarked(Game.Cells[x][y]))
                continue;
            MarkGroup(x, y);
            if (GroupSize() > best) {
                best = GroupSize();
                bestX = x;
                bestY = y;
            }
        }
    // A failed assertion returns from this function, so the click is never sent to cell (-1, -1).
    ASSERT_GE(bestX, 0) << "no group left";
    ClickCell(bestX, bestY);
}

std::vector<std::string> Rows(DialogId dialog, int id)
{
    std::vector<std::string> rows;
    for (int i = 0; i < ListRowCount(dialog, id); ++i)
        rows.push_back(ListRow(dialog, id, i));
    return rows;
}

QPoint ScrollBarPart(QScrollBar* bar, QStyle::SubControl part)
{
    // The style works out its parts from this option alone, so range, position and page step are
    // copied from the bar; they decide where the slider lies. The resulting point is in the bar's
    // own coordinates.
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.subControls = QStyle::SC_All;
    option.orientation = Qt::Horizontal;
    option.state |= QStyle::State_Horizontal;
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->value();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    return bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, part, bar).center();
}

void WriteMonoWave(const std::string& path, const std::vector<int16_t>& samples)
{
    const uint32_t frames = uint32_t(samples.size());
    std::ofstream out(path, std::ios::binary);
    // Integers are written in the machine's byte order, which has to be little-endian to match
    // RIFF.
    auto u32 = [&out](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&out](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The size counts what follows this field: 4 for "WAVE", 24 for the format chunk, 8 for the
    // data header, then two bytes a sample. 100 samples give 236.
    u32(36 + frames * 2);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(44100);
    // Bytes per second: 44100 frames of 2 bytes each.
    u32(88200);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(frames * 2);
    for (int16_t sample : samples)
        u16(uint16_t(sample));
}
