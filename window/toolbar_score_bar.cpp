// The toolbar and the score bar: creating both, the move counter, the seven
// score-bar texts, the icon row above the score bar, the Redo and New
// buttons, and the Bar Option that pops a switched-off bar up over the board.
#include "window/toolbar_score_bar.h"

#include <cstdio>
#include <cstring>

#include "dialogs/dialog_outward.h"
#include "engine/game_flow.h"
#include "engine/game_state.h"
#include "platform/platform.h"
#include "resources/resources.h"
#include "engine/board_geometry.h"
#include "window/board_view.h"
#include "window/option_ticks.h"
#include "window/shell_shared.h"
#include "window/tile_bitmap.h"

int PartEdges[7];

namespace {

// The SCORE label is two icons wide.
constexpr int ScoreLabelWidth = 2 * IconSize;

// The move counter: right of the toolbar's buttons, centred on a menu-bar
// line within the toolbar's band.
constexpr int MoveCounterLeft = 142;
constexpr int MoveCounterWidth = 120;
constexpr int MoveCounterBand = 29;
constexpr int MoveCounterHeight = 27;

// The score bar's parts: seven, each a multiple of five pixels wide and at
// most MaxPartWidth; the last one reaches PartSlack further.
constexpr int ScoreBarPartCount = 7;
constexpr int MaxPartWidth = 60;
constexpr int PartSlack = 20;
// Each icon sits this far right of the left edge of the part it labels.
constexpr int IconIndent = 4;

// The text of an empty part: a single blank.
const char* const EmptyPart = " ";

// The toolbar's image strip lives until the program ends.
Dib ToolbarImages;

const ToolbarButton ToolbarButtons[] = {
    {0, 0},
    {CmdNew, 0},
    {0, 0},
    {CmdHighScore, 1},
    {0, 0},
    {CmdAgain, 2},
    {CmdUndo, 3},
    {CmdRedo, 4},
};

// The images are drawn on light grey; the first colour-table entry of that
// grey becomes the button-face colour so that they blend with the buttons.
void BlendImageBackground(Dib& dib)
{
    const DibHeader header = ReadHeaderFields(dib);
    const uint32_t entries = ColourTableEntries(header);
    const Colour face = ButtonFaceColour();
    for (uint32_t i = 0; i < entries; ++i) {
        uint8_t* entry = dib.Block.data() + 40 + size_t(i) * 4;
        if (entry + 4 > dib.Block.data() + dib.Block.size())
            return;
        if (entry[0] == 192 && entry[1] == 192 && entry[2] == 192) {
            entry[0] = face & 0xFF;
            entry[1] = (face >> 8) & 0xFF;
            entry[2] = (face >> 16) & 0xFF;
            return;
        }
    }
}

std::string NumberText(int value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    return text;
}

// A kind icon, the hand or the SCORE label, copied out of the TileBitmap with
// a raised bevel just outside it.
void DrawIcon(int x, int y, int width, int sourceX, int sourceY)
{
    CopySurfaceRect(WindowSurface, x, y, width, IconSize, TileBitmap, sourceX, sourceY);
    DrawBevel(x - 1, y - 1, width + 1, IconSize + 1, BevelRaised);
}

// The Bar Option: a switched-off bar pops up while the pointer is near its
// edge of the board (Auto) or while Shift alone is held (Shift), and hides
// again otherwise. True when the bar is shown now.
bool PopUpBar(bool nearEdge, unsigned keys, void (*show)(bool))
{
    const bool wanted = Options.BarAuto ? nearEdge : keys == KeyShift;
    show(wanted);
    return wanted;
}

}  // namespace

void CreateToolbarWindow()
{
    if (LoadDibResource(ToolbarBitmap, ToolbarImages)) {
        BlendImageBackground(ToolbarImages);
        for (ScaledDib& scaled : ToolbarImages.Scaled) {
            Dib drawing{std::move(scaled.Block), {}};
            BlendImageBackground(drawing);
            scaled.Block = std::move(drawing.Block);
        }
    }
    const size_t pixelOffset = ToolbarImages.Block.empty() ? 0 : PixelOffset(ToolbarImages);
    const uint8_t* data = ToolbarImages.Block.data();
    const size_t size = ToolbarImages.Block.size();
    CreateToolbar(ToolbarControlId, MoveCounterControlId, ToolbarButtons,
                  sizeof ToolbarButtons / sizeof ToolbarButtons[0], data, pixelOffset, data + pixelOffset,
                  size - pixelOffset, &ToolbarImages.Scaled);

    // The counter sits beside the buttons, centred on a menu-bar line.
    const int margin = (MoveCounterBand - MenuLineHeight()) / 2;
    PlaceMoveCounter(MoveCounterLeft, margin + 2, MoveCounterWidth, MoveCounterHeight - 2 * margin);
}

void CreateScoreBarWindow()
{
    CreateScoreBar(ScoreBarControlId);
}

void ApplyBarOptionRule(bool shiftWanted, bool clearTicks)
{
    FollowBarOptionRule(Options, shiftWanted, clearTicks);
    ShowOptionTicks();
    EnableSubMenu(OptionMenuPosition, BarOptionMenuPosition, !BarOptionGreyed(Options));
}

void LayOutScoreBarParts(int windowWidth)
{
    // Seven parts of five-pixel steps share the width left after the slack.
    int part = ((windowWidth - PartSlack) / (ScoreBarPartCount * 5)) * 5;
    if (part > MaxPartWidth)
        part = MaxPartWidth;
    for (int i = 0; i < ScoreBarPartCount - 1; ++i)
        PartEdges[i] = part * (i + 1);
    PartEdges[ScoreBarPartCount - 1] = ScoreBarPartCount * part + PartSlack;
    SetScoreBarParts(PartEdges, ScoreBarPartCount);
}

void UpdateMoveCounter()
{
    char text[64];
    std::snprintf(text, sizeof text, "%d(%d) %s", Game.MovePos, Game.MoveCount,
                  (Game.MovePos < 2 ? TranslateText("Click") : TranslateText("Clicks")).c_str());
    SetMoveCounterText(text);
}

void UpdateScoreTexts()
{
    UpdateScoreTexts(Game.Score);
}

void UpdateScoreTexts(double score)
{
    // Colour tiles count each kind in the part under its icon; path tiles
    // have no kinds, so part 0 counts every piece left.
    for (int part = 0; part < 5; ++part) {
        const int kind = part + 1;
        const bool shown = Game.TileSetType == MichiTiles ? kind == 1 : kind <= Game.CellNo;
        SetScoreBarText(part, shown ? NumberText(KindCount(kind)) : EmptyPart);
    }
    SetScoreBarText(5, GroupSize() > 1 ? NumberText(GroupSize()) : EmptyPart);

    // With Score Option the score is shown as it would stand if the sheet
    // ended now.
    score = FinalScore(score);
    // Room for the widest double (309 digits and a sign), so that even a
    // score read from a damaged file is shown whole.
    char text[400];
    std::snprintf(text, sizeof text, "%.0f", score);
    SetScoreBarText(6, text);
}

void DrawScoreIcons(int topOffset)
{
    if (!Options.ScoreBar)
        return;
    Game.Busy = 1;
    const int boardBottom = Game.CellSize * Game.SheetSizeY + topOffset;
    FillSurfaceRect(WindowSurface, 0, boardBottom + 3, ClientSize().Width, IconRowHeight, FaceBrush);

    const int y = boardBottom + 4;
    if (Game.TileSetType == MichiTiles) {
        // One icon, the crossing, over the part that counts every piece.
        DrawIcon(IconIndent, y, IconSize, 0, KindIconsTop);
    } else {
        // The kinds above parts 0 to 4; a sheet of fewer kinds has fewer icons.
        const int kinds = Game.CellNo < 5 ? Game.CellNo : 5;
        for (int i = 0; i < kinds; ++i) {
            const int x = i == 0 ? IconIndent : PartEdges[i - 1] + IconIndent;
            DrawIcon(x, y, IconSize, IconSize * i, KindIconsTop);
        }
    }
    // The hand over the group size, SCORE over the score.
    DrawIcon(PartEdges[4] + IconIndent, y, IconSize, 0, LabelIconsTop);
    DrawIcon(PartEdges[5] + IconIndent, y, ScoreLabelWidth, IconSize, LabelIconsTop);
    Game.Busy = 0;
}

// Only the buttons change; the menu items and accelerators stay enabled.
void SetRedoButton(bool enabled)
{
    EnableToolbarButton(CmdRedo, enabled);
}

void SetNewButton(bool enabled)
{
    EnableToolbarButton(CmdNew, enabled);
}

void RefreshAutoToolbar()
{
    // A popped-up toolbar lies over the board, which has just been drawn over
    // it: bring it back on top at once.
    if (Options.ToolBar || !IsToolbarVisible())
        return;
    ShowToolbar(false);
    ShowToolbar(true);
    RepaintToolbar();
    UpdateMoveCounter();
}

void ShowGroupSizePart(int groupSize)
{
    SetScoreBarText(5, groupSize > 0 ? NumberText(groupSize) : EmptyPart);
}

bool BarAutoShow(int, int y, unsigned keys)
{
    // A quarter of a cell from the top or bottom edge of the board counts as
    // near; with both bars off and Shift held only the toolbar shows, since
    // the movement ends as soon as a bar is up.
    const int band = Game.CellSize / 4;
    if (!Options.ToolBar && PopUpBar(y < band, keys, ShowToolbar))
        return true;
    if (!Options.ScoreBar &&
        PopUpBar(y > Game.CellSize * Game.SheetSizeY - band, keys, ShowScoreBar))
        return true;
    return false;
}
