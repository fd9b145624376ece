#include "window/tile_bitmap.h"

#include <algorithm>

#include "engine/game_flow.h"
#include "engine/game_state.h"
#include "engine/sheet_generator.h"
#include "files/files_outward.h"
#include "files/settings_file.h"
#include "files/text_helpers.h"
#include "resources/resources.h"
#include "engine/board_geometry.h"
#include "sound/sound_outward.h"
#include "window/board_view.h"
#include "window/option_ticks.h"
#include "window/presenter.h"
#include "window/shell_shared.h"
#include "window/tile_animation.h"
#include "window/toolbar_score_bar.h"

Dib TileDib;
std::string BitmapPath;
int AnimFrameCount = 0;
int AnimMaxNo = 20;
SurfaceId TileBitmap = -1;

namespace {

// Source rectangle (in image pixels) into destination rectangle (in TileBitmap pixels).
void StretchTileDib(const Dib& dib, int dx, int dy, int dw, int dh, int sx, int sy, int sw, int sh)
{
    size_t offset = PixelOffset(dib);
    if (dib.Block.size() < DibInfoHeaderSize || offset > dib.Block.size() || TileBitmap < 0)
        return;
    StretchDibToSurface(TileBitmap, dx, dy, dw, dh, sx, sy, sw, sh, dib.Block.data(), offset,
                        dib.Block.data() + offset, dib.Block.size() - offset, &dib.Scaled);
}

// What the TileBitmap holds: TileDib's tiles at this cell size, its kind
// icons and the score icons, in this surface (none: drawn from nothing
// known). Opening a saved game loads its tile image again, most often the
// one in use: drawing it again would write the pixels the surface holds,
// and at a finer screen decode every drawing of it once more.
struct TilesDrawn {
    SurfaceId Surface = -1;
    int CellSize = 0;
    int TileSetType = NoTileSet;
};
TilesDrawn Drawn;

bool SameDib(const Dib& a, const Dib& b)
{
    if (a.Block != b.Block || a.Scaled.size() != b.Scaled.size())
        return false;
    for (size_t i = 0; i < a.Scaled.size(); ++i)
        if (a.Scaled[i].Percent != b.Scaled[i].Percent || a.Scaled[i].Block != b.Scaled[i].Block)
            return false;
    return true;
}

// An Animated32 image keeps its own height after loading; it is told apart
// from a 24-pixel Animated image by that.
constexpr int32_t Animated32Height = 352;

// "1.5" for 150, "2" for 200.
std::string RatioText(int percent)
{
    std::string text = std::to_string(percent / 100);
    if (percent % 100 != 0)
        text += "." + std::to_string(percent % 100 / 10);
    return text;
}

// On a finer screen, the drawings of a tile image made for it lie beside the
// image as name@1.5x.bmp, name@2x.bmp and name@3x.bmp (the shipped sets have
// them); each is taken only when it is exactly that many times the image's
// size, so that its cells stand where the image's do.
void LoadScaledTileFiles(const std::string& path, Dib& dib)
{
    const size_t dot = path.rfind('.');
    const size_t slash = path.rfind('/');
    if (DevicePixelPercent() <= 100 || dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return;
    const DibHeader header = ReadHeaderFields(dib);
    const int64_t height = header.Height < 0 ? -int64_t(header.Height) : header.Height;
    for (int percent : ScaledBitmapPercents) {
        const std::string name = path.substr(0, dot) + "@" + RatioText(percent) + "x" + path.substr(dot);
        Dib drawing;
        if (!FileExists(name) || !LoadDibFile(name, drawing))
            continue;
        const DibHeader scaled = ReadHeaderFields(drawing);
        const int64_t scaledHeight = scaled.Height < 0 ? -int64_t(scaled.Height) : scaled.Height;
        if (scaled.Width != (int64_t(header.Width) * percent + 50) / 100 || scaledHeight != (height * percent + 50) / 100)
            continue;
        dib.Scaled.push_back({percent, std::move(drawing.Block)});
    }
}

}  // namespace

bool LoadDibResource(int number, Dib& dib)
{
    dib.Block.clear();
    dib.Scaled.clear();
    BitmapResource resource = FindBitmapResource(number);
    if (resource.Data == nullptr || resource.Size < DibInfoHeaderSize)
        return false;
    dib.Block.assign(resource.Data, resource.Data + resource.Size);
    // The drawings made for a finer screen, only where there is one.
    if (DevicePixelPercent() > 100)
        for (int percent : ScaledBitmapPercents) {
            const BitmapResource scaled = FindScaledBitmapResource(number, percent);
            if (scaled.Data != nullptr && scaled.Size >= DibInfoHeaderSize)
                dib.Scaled.push_back({percent, std::vector<uint8_t>(scaled.Data, scaled.Data + scaled.Size)});
        }
    return true;
}

TileLayout DetectTileSetType(const Dib& dib)
{
    DibHeader header = ReadHeaderFields(dib);
    const int32_t w = header.Width, h = header.Height;
    if (h == 64 && w == 192) {
        Game.MaxKinds = 5;
        Game.CellNo = std::min<int8_t>(Game.CellNo, 5);
        return PlainLayout;
    }
    if (h == 128 && w == 256) {
        Game.MaxKinds = 15;
        Game.CellNo = 15;
        return MichiLayout;
    }
    if (h == 384 && w > 0 && w % 24 == 0 && w / 24 <= AnimMaxNo) {
        Game.MaxKinds = 5;
        Game.CellNo = std::min<int8_t>(Game.CellNo, 5);
        AnimFrameCount = w / 24;
        return AnimatedLayout;
    }
    if (h == Animated32Height && w > 0 && w % 32 == 0 && w / 32 <= AnimMaxNo) {
        Game.MaxKinds = 5;
        Game.CellNo = std::min<int8_t>(Game.CellNo, 5);
        AnimFrameCount = w / 32;
        return Animated32Layout;
    }
    return NoLayout;
}

bool LoadTileBitmap(const std::string& path)
{
    Game.Busy = 1;
    const Dib previous = std::move(TileDib);
    const TilesDrawn drawnBefore = Drawn;
    Drawn = {};
    TileDib.Block.clear();
    TileDib.Scaled.clear();

    TileLayout layout = NoLayout;
    if (!path.empty() && LoadDibFile(path, TileDib))
        layout = DetectTileSetType(TileDib);
    if (layout != NoLayout)
        LoadScaledTileFiles(path, TileDib);
    if (layout == NoLayout) {
        // The built-in Plain tiles, without a word to the player. Detecting
        // them also brings MaxKinds and CellNo back to a Plain set.
        LoadDibResource(BuiltInTilesBitmap, TileDib);
        DetectTileSetType(TileDib);
        layout = PlainLayout;
    }
    Game.TileSetType = layout == MichiLayout ? MichiTiles : layout == PlainLayout ? PlainTiles : AnimatedTiles;

    if (TileBitmap >= 0 && drawnBefore.Surface == TileBitmap && drawnBefore.CellSize == Game.CellSize &&
        drawnBefore.TileSetType == Game.TileSetType && SameDib(previous, TileDib)) {
        Drawn = drawnBefore;
        Game.Busy = 0;
        return true;
    }
    ScaleTiles();
    DrawKindIcons();

    Dib scoreIcons;
    if (LoadDibResource(ScoreIconsBitmap, scoreIcons)) {
        DibHeader header = ReadHeaderFields(scoreIcons);
        size_t offset = PixelOffset(scoreIcons);
        if (TileBitmap >= 0 && offset <= scoreIcons.Block.size())
            StretchDibToSurface(TileBitmap, 0, LabelIconsTop, header.Width, header.Height, 0, 0, header.Width,
                                header.Height, scoreIcons.Block.data(), offset, scoreIcons.Block.data() + offset,
                                scoreIcons.Block.size() - offset, &scoreIcons.Scaled);
    }
    if (TileBitmap >= 0)
        Drawn = {TileBitmap, Game.CellSize, Game.TileSetType};
    Game.Busy = 0;
    return true;
}

void ScaleTiles()
{
    if (TileDib.Block.empty())
        return;
    DibHeader header = ReadHeaderFields(TileDib);
    const int w = header.Width, h = header.Height, cs = Game.CellSize;
    // The icons stay as they were drawn: the surface holds the same image at
    // the new size.
    if (Drawn.Surface == TileBitmap)
        Drawn.CellSize = cs;
    if (Game.TileSetType == PlainTiles || Game.TileSetType == MichiTiles) {
        StretchTileDib(TileDib, 0, 0, w * cs / 32, h * cs / 32, 0, 0, w, h);
    } else if (Game.TileSetType == AnimatedTiles && h != Animated32Height) {
        StretchTileDib(TileDib, 0, 0, w * cs / 24, h * cs / 24, 0, 0, w, h);
    } else if (Game.TileSetType == AnimatedTiles) {
        // 32-pixel frames come in two rows per kind; the still image of the
        // 24-pixel arrangement is taken from the first selection frame.
        StretchTileDib(TileDib, 0, 0, cs, cs, 0, 0, 32, 32);
        for (int kind = 1; kind <= 5; ++kind) {
            int imageRow = (2 * kind - 1) * 32;
            StretchTileDib(TileDib, 0, (3 * kind - 2) * cs, cs, cs, 0, imageRow, 32, 32);
            StretchTileDib(TileDib, 0, (3 * kind - 1) * cs, w * cs / 32, 2 * cs, 0, imageRow, w, 64);
        }
    }
}

void DrawKindIcons()
{
    if (TileDib.Block.empty())
        return;
    DibHeader header = ReadHeaderFields(TileDib);
    if (Game.TileSetType == PlainTiles) {
        StretchTileDib(TileDib, 0, KindIconsTop, 5 * IconSize, IconSize, 32, 0, header.Width - 32, 32);
    } else if (Game.TileSetType == MichiTiles) {
        // the crossing, mask 15
        StretchTileDib(TileDib, 0, KindIconsTop, IconSize, IconSize, 7 * 32, 32, 32, 32);
    } else if (Game.TileSetType == AnimatedTiles) {
        bool big = header.Height == Animated32Height;
        for (int kind = 1; kind <= 5; ++kind) {
            int x = IconSize * (kind - 1);
            if (big)
                StretchTileDib(TileDib, x, KindIconsTop, IconSize, IconSize, 0, (2 * kind - 1) * 32, 32, 32);
            else
                StretchTileDib(TileDib, x, KindIconsTop, IconSize, IconSize, 0, (3 * kind - 1) * 24, 24, 24);
        }
    }
}

TileChange LoadChosenTiles()
{
    StopAnimTimer();
    // A path with a line end (the first line of a saved game may hold a
    // CR) names no tile image the settings could keep: the built-in tiles.
    BitmapPath = HoldsLineEnd(FileDialogRecord.FileName) ? std::string() : FileDialogRecord.FileName;
    int oldType = Game.TileSetType;
    LoadTileBitmap(!BitmapPath.empty() && FileExists(BitmapPath) ? BitmapPath : std::string());
    int newType = Game.TileSetType;
    // Path tiles always use all fifteen masks: the kind count has no say.
    EnableSubMenu(SizeMenuPosition, NumberMenuPosition, newType != MichiTiles);

    if (oldType != NoTileSet && (newType == MichiTiles) == (oldType == MichiTiles)) {
        // The same rules (the same set, or Plain and Animated, which share
        // them): the game goes on in the new look.
        return TileChange::SameRules;
    }
    if (oldType == MichiTiles) {
        Options.Kinds = 5;
        ShowOptionTicks();
        Game.CellNo = 5;
    }
    return TileChange::NewGame;
}

void ApplyTileBitmap()
{
    if (LoadChosenTiles() == TileChange::NewGame) {
        DrawFrame(TopOffset());
        DrawScoreIcons(TopOffset());
        ShowHappenings(StartGame(0));
    } else {
        RedrawBoard();
        SetMainCaption(CaptionText());
    }
}

int SetCellSize(int size)
{
    if (size == Game.CellSize || CellSizeCommand(size) == 0)
        return 0;
    const int oldSize = Game.CellSize;
    bool misfit = (oldSize * Game.SheetSizeX) % size != 0 || (oldSize * Game.SheetSizeY) % size != 0;
    Game.SheetSizeX = oldSize * Game.SheetSizeX / size;
    Game.SheetSizeY = oldSize * Game.SheetSizeY / size;
    Options.CellSize = size;
    ShowOptionTicks();
    Game.CellSize = size;
    ScaleTiles();
    if (misfit)
        ResizeToSheet(Game.CellSize * Game.SheetSizeX, Game.CellSize * Game.SheetSizeY);
    return 1;
}

bool CreateTileBitmap()
{
    CreateDrawingTools();
    if (TileBitmap >= 0)
        DeleteSurface(TileBitmap);
    // Wide enough for AnimMaxNo frames of 32 pixels, and never narrower than
    // the Michi images (8 cells of 32), so that every layout fits.
    const int width = std::clamp(AnimMaxNo, 8, 32) * 32;
    TileBitmap = CreateSurface(width, TileBitmapHeight);
    Drawn = {};
    if (TileBitmap < 0)
        return false;
    FillSurfaceRect(TileBitmap, 0, 0, width, LabelIconsTop, FaceBrush);
    return true;
}
