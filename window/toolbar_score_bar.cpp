// The toolbar and the score bar. The bars are created and laid out here, the
// Redo and New buttons are enabled and disabled, and the score bar shows the
// size of the group under the pointer; the move counter, the other texts of
// the score bar, the icon row and the Bar Option's pop-up are not maintained
// yet.
#include "window/toolbar_score_bar.h"

#include <cstring>

#include "platform/platform.h"
#include "resources/resources.h"
#include "window/tile_bitmap.h"

int PartEdges[7];

namespace {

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
        uint8_t* entry = dib.Block.data() + 40 + 4 * i;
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

}  // namespace

void CreateToolbarWindow()
{
    if (LoadDibResource(ToolbarBitmap, ToolbarImages))
        BlendImageBackground(ToolbarImages);
    const size_t pixelOffset = ToolbarImages.Block.empty() ? 0 : PixelOffset(ToolbarImages);
    const uint8_t* data = ToolbarImages.Block.data();
    const size_t size = ToolbarImages.Block.size();
    CreateToolbar(ToolbarButtons, sizeof ToolbarButtons / sizeof ToolbarButtons[0], data, pixelOffset,
                  data + pixelOffset, size - pixelOffset);

    // The counter sits beside the buttons, centred on a menu-bar line.
    const int margin = (29 - MenuLineHeight()) / 2;
    PlaceMoveCounter(142, margin + 2, 120, 27 - 2 * margin);
}

void CreateScoreBarWindow()
{
    CreateScoreBar();
}

void LayOutScoreBarParts(int windowWidth)
{
    int part = ((windowWidth - 20) / 35) * 5;
    if (part > 60)
        part = 60;
    for (int i = 0; i < 6; ++i)
        PartEdges[i] = part * (i + 1);
    PartEdges[6] = 7 * part + 20;
    SetScoreBarParts(PartEdges, 7);
}

void UpdateMoveCounter() {}
void UpdateScoreTexts() {}
void DrawScoreIcons(int) {}
// Only the buttons change; the menu items and accelerators stay enabled.
void SetRedoButton(bool enabled)
{
    EnableToolbarButton(CmdRedo, enabled);
}

void SetNewButton(bool enabled)
{
    EnableToolbarButton(CmdNew, enabled);
}

void RefreshAutoToolbar() {}
void ShowGroupSizePart(int groupSize)
{
    SetScoreBarText(5, groupSize > 0 ? std::to_string(groupSize) : std::string(" "));
}
bool BarAutoShow(int, int, unsigned) { return false; }
