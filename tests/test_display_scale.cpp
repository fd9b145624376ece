// The window at the device pixel ratio it is started at (QT_SCALE_FACTOR; ctest
// runs this program at 1, 1.5, 2 and 3): what reaches the screen is, pixel for
// pixel, the art drawn for that ratio (the tiles, the score bar's icons, the
// toolbar's pictures, the program's icon), with edges as sharp at its scale as
// the 1x art's at 1x and unlike a pixel-repeating enlargement; a player's tile
// image, which has only its own pixels, is grown smoothly; and whatever the
// ratio, the game's own surfaces hold its 1x pixels. With KAITEL_SHOT_FOLDER
// set, the window at the ratio is saved there as window-<percent>.png, to be
// looked at.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/board_geometry.h"
#include "engine/game_state.h"
#include "files/files_outward.h"
#include "platform/dib_decode.h"
#include "platform/platform.h"
#include "platform/qt/platform_internal.h"
#include "platform/test_hooks.h"
#include "platform/tile_file.h"
#include "resources/resources.h"
#include "sound/folder_dialog.h"
#include "tests/support/test_support.h"
#include "tests/support/window_test_support.h"
#include "window/board_view.h"
#include "window/tile_bitmap.h"
#include "window/toolbar_score_bar.h"

namespace {

int Percent()
{
    return DevicePixelPercent();
}

double Ratio()
{
    return Percent() / 100.0;
}

// A game pixel's coordinate in screen pixels, rounded as the backend rounds.
int Device(int logical)
{
    return (logical * Percent() + 50) / 100;
}

// Pixels as 0x00RRGGBB, row-major.
struct Picture {
    int Width = 0, Height = 0;
    std::vector<uint32_t> Pixels;
    uint32_t At(int x, int y) const { return Pixels[size_t(y) * size_t(Width) + size_t(x)]; }
};

// The rectangle (in 1x pixels) of a built-in bitmap, decoded from its drawing
// for the ratio (the 1x bitmap at 100) at exactly its size in screen pixels.
Picture ArtAtRatio(int number, int sx, int sy, int sw, int sh, int percent)
{
    const BitmapResource resource =
        percent == 100 ? FindBitmapResource(number) : FindScaledBitmapResource(number, percent);
    Picture picture;
    if (resource.Data == nullptr)
        return picture;
    const std::vector<uint8_t> block(resource.Data, resource.Data + resource.Size);
    const size_t offset = PixelOffset(block);
    auto scaled = [percent](int v) { return (v * percent + 50) / 100; };
    picture.Width = scaled(sx + sw) - scaled(sx);
    picture.Height = scaled(sy + sh) - scaled(sy);
    if (!DecodeDibStretched(block.data(), offset, block.data() + offset, block.size() - offset, scaled(sx), scaled(sy),
                            picture.Width, picture.Height, picture.Width, picture.Height, picture.Pixels))
        picture = Picture{};
    return picture;
}

// The 1x picture enlarged to the ratio by repeating its pixels.
Picture RepeatedPixels(const Picture& small, int width, int height)
{
    Picture big{width, height, std::vector<uint32_t>(size_t(width) * size_t(height))};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            big.Pixels[size_t(y) * size_t(width) + size_t(x)] =
                small.At(std::min(small.Width - 1, int(x / Ratio())), std::min(small.Height - 1, int(y / Ratio())));
    return big;
}

Picture FromImage(const QImage& shown, int x, int y, int w, int h)
{
    const QImage image = shown.convertToFormat(QImage::Format_RGB32);
    Picture picture{w, h, std::vector<uint32_t>(size_t(w) * size_t(h))};
    for (int dy = 0; dy < h; ++dy)
        for (int dx = 0; dx < w; ++dx)
            picture.Pixels[size_t(dy) * size_t(w) + size_t(dx)] = image.pixel(x + dx, y + dy) & 0xFFFFFFu;
    return picture;
}

int CountDifferent(const Picture& a, const Picture& b)
{
    if (a.Width != b.Width || a.Height != b.Height)
        return -1;
    int different = 0;
    for (size_t i = 0; i < a.Pixels.size(); ++i)
        different += a.Pixels[i] != b.Pixels[i];
    return different;
}

// The client area as it reaches the screen, in screen pixels.
QWidget* ClientWidget()
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        QWidget* menuBar = top->findChild<QWidget*>("Kaitel32MenuBar");
        if (!menuBar)
            continue;
        for (QWidget* child : top->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (child != menuBar && child->y() == menuBar->height() && child->width() == top->width())
                return child;
    }
    return nullptr;
}

QImage ClientShot()
{
    QWidget* client = ClientWidget();
    return client ? client->grab().toImage() : QImage();
}

double Distance(uint32_t a, uint32_t b)
{
    double sum = 0;
    for (int k = 0; k < 3; ++k) {
        const double d = double((a >> (8 * k)) & 0xFF) - double((b >> (8 * k)) & 0xFF);
        sum += d * d;
    }
    return std::sqrt(sum);
}

// How sharp the rim of a ball tile is: walking across it on each of its four
// sides along lines near the ball's centre (15.6, 15.6 in the 1x cell;
// radius 13.3), from 1.5 pixels of the 1x art outside the rim to 1.5 inside,
// the largest step between two neighbouring pixels of the picture as a share
// of the whole change, averaged over the walks (whose rims fall at every
// phase of the pixels). A rim drawn for the picture's scale keeps its sharp
// step; one enlarged by blending spreads it over several pixels.
double RimSharpness(const Picture& cell, double scale)
{
    const double centre = 15.6, radius = 13.3;
    const int reach = int(std::ceil(1.5 * scale));
    double total = 0;
    int walks = 0;
    for (double offset = -4; offset <= 4; offset += 0.5) {
        const int across = int((centre + offset) * scale);
        const double half = std::sqrt(radius * radius - offset * offset);
        for (int side = 0; side < 4; ++side) {
            const bool before = side < 2;  // the top or left rim
            const int rim = int(std::floor((before ? centre - half : centre + half) * scale));
            std::vector<uint32_t> line;
            for (int step = -reach; step <= reach; ++step) {
                const int i = before ? rim + step : rim - step;
                line.push_back(side % 2 == 0 ? cell.At(i, across) : cell.At(across, i));
            }
            double largest = 0;
            for (size_t i = 1; i < line.size(); ++i)
                largest = std::max(largest, Distance(line[i - 1], line[i]));
            total += largest / std::max(1.0, Distance(line.front(), line.back()));
            ++walks;
        }
    }
    return total / walks;
}

// The 1x picture enlarged to w x h by blending, as a toolkit enlarges.
Picture Blended(const Picture& small, int width, int height)
{
    QImage image(small.Width, small.Height, QImage::Format_RGB32);
    for (int y = 0; y < small.Height; ++y)
        for (int x = 0; x < small.Width; ++x)
            image.setPixel(x, y, 0xFF000000u | small.At(x, y));
    return FromImage(image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation), 0, 0, width,
                     height);
}

class DisplayScale : public ::testing::Test {
protected:
    static void SetUpTestSuite() { StartProgramForTest(); }

    void SetUp() override
    {
        SetOptionTick(CmdToolBar, true);
        SetOptionTick(CmdScoreBar, true);
        ApplyBarOptionRule(false, false);
        UseTiles("");
        SetCellSize(32);
        RedrawBoard();
        SendPointerLeave();
        ProcessPendingEvents();
    }

    static void UseTiles(const std::string& path)
    {
        FileDialogRecord.FileName = path;
        ApplyTileBitmap();
        ProcessPendingEvents();
    }

    // Cell (column, row) as it reaches the screen.
    static Picture CellOnScreen(const QImage& shot, int column, int row)
    {
        const int size = Game.CellSize;
        const int x = BoardLeft + column * size, y = TopOffset() + row * size;
        return FromImage(shot, Device(x), Device(y), Device(x + size) - Device(x), Device(y + size) - Device(y));
    }
};

TEST_F(DisplayScale, RunsAtTheRatioAsked)
{
    const char* asked = std::getenv("QT_SCALE_FACTOR");
    const int expected = asked ? int(std::lround(std::atof(asked) * 100)) : 100;
    EXPECT_EQ(Percent(), expected);
}

// Every tile of the Plain set on the screen is its image drawn for the ratio,
// while the window's surface keeps the 1x image of each cell.
TEST_F(DisplayScale, TilesAreTheArtDrawnForTheRatio)
{
    const QImage shot = ClientShot();
    ASSERT_FALSE(shot.isNull());
    if (const char* folder = std::getenv("KAITEL_SHOT_FOLDER"))
        SaveWindowScreenshot(std::string(folder) + "/window-" + std::to_string(Percent()) + ".png");
    EXPECT_EQ(shot.width(), Device(ClientWidget()->width()));
    std::set<int> kinds;
    for (int column = 0; column < Game.SheetSizeX; ++column)
        for (int row = 0; row < Game.SheetSizeY; ++row) {
            const int kind = CellAt(column, row) & KindMask;
            if (kind == 0 || !kinds.insert(kind).second)
                continue;
            SCOPED_TRACE(testing::Message() << "kind " << kind);
            const Picture art = ArtAtRatio(BuiltInTilesBitmap, kind * 32, 0, 32, 32, Percent());
            ASSERT_FALSE(art.Pixels.empty());
            EXPECT_EQ(CountDifferent(CellOnScreen(shot, column, row), art), 0);
            // The game's own pixels stay those of the 1x image.
            const Picture small = ArtAtRatio(BuiltInTilesBitmap, kind * 32, 0, 32, 32, 100);
            int wrong = 0;
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 32; ++x)
                    wrong += SurfacePixel(WindowSurface, BoardLeft + column * 32 + x, TopOffset() + row * 32 + y) !=
                             small.At(x, y);
            EXPECT_EQ(wrong, 0);
        }
    EXPECT_EQ(kinds.size(), size_t(Game.CellNo));
}

// The balls' rims on the screen are as sharp at the ratio as the 1x art's
// are at 1x, where enlarging the 1x art by blending would soften them; and
// the picture is not the 1x art's pixels repeated.
TEST_F(DisplayScale, TileEdgesAreAsSharpAsThe1xArtAtItsScale)
{
    if (Percent() == 100)
        GTEST_SKIP() << "at ratio 1 the screen is the 1x art itself (TilesAreTheArtDrawnForTheRatio)";
    const QImage shot = ClientShot();
    std::set<int> kinds;
    for (int column = 0; column < Game.SheetSizeX; ++column)
        for (int row = 0; row < Game.SheetSizeY; ++row) {
            const int kind = CellAt(column, row) & KindMask;
            if (kind == 0 || !kinds.insert(kind).second)
                continue;
            SCOPED_TRACE(testing::Message() << "kind " << kind);
            const Picture small = ArtAtRatio(BuiltInTilesBitmap, kind * 32, 0, 32, 32, 100);
            const Picture shown = CellOnScreen(shot, column, row);
            const double smallSharpness = RimSharpness(small, 1);
            const double shownSharpness = RimSharpness(shown, Ratio());
            const double blendedSharpness = RimSharpness(Blended(small, shown.Width, shown.Height), Ratio());
            EXPECT_GE(shownSharpness, smallSharpness * 0.9);
            EXPECT_GT(shownSharpness, blendedSharpness + 0.15);
            EXPECT_GT(CountDifferent(shown, RepeatedPixels(small, shown.Width, shown.Height)),
                      shown.Width * shown.Height / 10);
        }
    EXPECT_EQ(kinds.size(), size_t(Game.CellNo));
}

// At every cell size the screen shows each tile from the art with pixels
// enough for it: the drawing for the ratio at 32, the least drawing at
// least as large, shrunk by the game's own rule, below.
TEST_F(DisplayScale, SmallerCellsAreShrunkFromTheNearestLargerDrawing)
{
    for (int size : {16, 8, 4}) {
        SCOPED_TRACE(testing::Message() << "cell size " << size);
        SetCellSize(size);
        RedrawBoard();
        ProcessPendingEvents();
        const QImage shot = ClientShot();
        const int kind = CellAt(0, 0) & KindMask;
        ASSERT_NE(kind, 0);
        const int wanted = Device(size);
        int percent = 300;
        for (int candidate : {300, 200, 150, 100})
            if (32 * candidate >= wanted * 100)
                percent = candidate;
        const BitmapResource resource = percent == 100 ? FindBitmapResource(BuiltInTilesBitmap)
                                                       : FindScaledBitmapResource(BuiltInTilesBitmap, percent);
        const std::vector<uint8_t> block(resource.Data, resource.Data + resource.Size);
        const size_t offset = PixelOffset(block);
        const int edge = 32 * percent / 100;
        Picture expected{wanted, wanted, {}};
        ASSERT_TRUE(DecodeDibStretched(block.data(), offset, block.data() + offset, block.size() - offset, kind * edge,
                                       0, edge, edge, wanted, wanted, expected.Pixels));
        EXPECT_EQ(CountDifferent(CellOnScreen(shot, 0, 0), expected), 0);
    }
}

// The hand and the SCORE label under the board are their drawings for the
// ratio, where the game copies them out of the TileBitmap.
TEST_F(DisplayScale, ScoreIconsAreTheArtDrawnForTheRatio)
{
    EnableCopyLog(true);
    TakeCopyLog();
    InvalidateClient();
    ProcessPendingEvents();
    const std::vector<SurfaceCopyRecord> copies = TakeCopyLog();
    EnableCopyLog(false);
    const QImage shot = ClientShot();
    int found = 0;
    for (const SurfaceCopyRecord& copy : copies) {
        if (copy.Source != TileBitmap || copy.SourceY != LabelIconsTop)
            continue;
        SCOPED_TRACE(testing::Message() << "icon from " << copy.SourceX);
        ++found;
        const Picture art = ArtAtRatio(ScoreIconsBitmap, copy.SourceX, 0, copy.Width, copy.Height, Percent());
        const Picture shown = FromImage(shot, Device(copy.DestinationX), Device(copy.DestinationY), art.Width,
                                        art.Height);
        EXPECT_EQ(CountDifferent(shown, art), 0);
        if (Percent() != 100) {
            const Picture small = ArtAtRatio(ScoreIconsBitmap, copy.SourceX, 0, copy.Width, copy.Height, 100);
            EXPECT_GT(CountDifferent(shown, RepeatedPixels(small, art.Width, art.Height)), 0);
        }
    }
    EXPECT_EQ(found, 2);  // the hand and the label
}

// Each toolbar button shows, at the ratio, its picture drawn for it: the
// strip's image in screen pixels with its background left out.
TEST_F(DisplayScale, ToolbarPicturesAreTheArtDrawnForTheRatio)
{
    const uint32_t face = ButtonFaceColour() & 0xFFFFFFu;
    std::vector<Picture> strip;
    for (int image = 0; image < 5; ++image) {
        Picture art = ArtAtRatio(ToolbarBitmap, image * 16, 0, 16, 16, Percent());
        // the light grey of the drawing is the button face, left out
        for (uint32_t& pixel : art.Pixels)
            if (pixel == 0xC0C0C0u || pixel == face)
                pixel = 0;
        strip.push_back(art);
    }
    int buttons = 0;
    for (QWidget* top : QApplication::topLevelWidgets())
        for (QToolButton* button : top->findChildren<QToolButton*>()) {
            if (button->icon().isNull() || !button->isVisible())
                continue;
            ++buttons;
            const QImage shown =
                button->icon().pixmap(QSize(16, 16), Ratio()).toImage().convertToFormat(QImage::Format_ARGB32);
            ASSERT_EQ(shown.width(), Device(16));
            Picture picture{shown.width(), shown.height(), {}};
            for (int y = 0; y < shown.height(); ++y)
                for (int x = 0; x < shown.width(); ++x) {
                    const QRgb pixel = shown.pixel(x, y);
                    picture.Pixels.push_back(qAlpha(pixel) == 0 ? 0u : pixel & 0xFFFFFFu);
                }
            EXPECT_TRUE(std::any_of(strip.begin(), strip.end(),
                                    [&](const Picture& art) { return CountDifferent(picture, art) == 0; }))
                << "button " << buttons;
        }
    EXPECT_EQ(buttons, 5);
}

// The folder tree's images at the ratio are their drawings for it, with
// their background left out, as the tree shows them.
TEST_F(DisplayScale, FolderTreeImagesAreTheArtDrawnForTheRatio)
{
    std::vector<Picture> images;
    for (int number : {CdRomBitmap, RemovableDriveBitmap, FixedDriveBitmap, FolderBitmap, RamDiskBitmap,
                       RemovableDriveSelectedBitmap, FixedDriveSelectedBitmap, OpenFolderBitmap}) {
        Picture art = ArtAtRatio(number, 0, 0, 16, 16, Percent());
        const uint32_t background = art.Pixels.front();
        for (uint32_t& pixel : art.Pixels)
            if (pixel == background)
                pixel = 0;
        images.push_back(art);
    }
    int shown = 0, matching = 0;
    QTimer::singleShot(0, [&] {
        const DialogId dialog = RunningModalDialog();
        ASSERT_NE(dialog, 0);
        auto* tree = qobject_cast<QTreeWidget*>(PlatformInternal::DialogItemWidget(dialog, FolderTreeItem));
        ASSERT_NE(tree, nullptr);
        for (QTreeWidgetItem* item : tree->findItems("*", Qt::MatchWildcard | Qt::MatchRecursive)) {
            const QIcon icon = item->icon(0);
            if (icon.isNull())
                continue;
            ++shown;
            const QImage image =
                icon.pixmap(QSize(16, 16), Ratio()).toImage().convertToFormat(QImage::Format_ARGB32);
            Picture picture{image.width(), image.height(), {}};
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    picture.Pixels.push_back(qAlpha(image.pixel(x, y)) == 0 ? 0u : image.pixel(x, y) & 0xFFFFFFu);
            matching += std::any_of(images.begin(), images.end(),
                                    [&](const Picture& art) { return CountDifferent(picture, art) == 0; });
        }
        if (auto* cancel = qobject_cast<QAbstractButton*>(PlatformInternal::DialogItemWidget(dialog, CancelButtonItem)))
            cancel->click();
    });
    RunFolderDialog();
    ProcessPendingEvents();
    EXPECT_GT(shown, 0);
    EXPECT_EQ(matching, shown);
}

// The program's icon has an image of exactly the size each ratio asks.
TEST_F(DisplayScale, ProgramIconHasAnImageForTheRatio)
{
    const QIcon icon = QApplication::windowIcon();
    for (int edge : {16, 32}) {
        const QList<QSize> sizes = icon.availableSizes();
        EXPECT_TRUE(sizes.contains(QSize(Device(edge), Device(edge)))) << edge;
        const QPixmap shown = icon.pixmap(QSize(edge, edge), Ratio());
        EXPECT_EQ(shown.width(), Device(edge)) << edge;
    }
}

// The name a drawing of a tile image for the ratio has beside it.
std::string ScaledName(const std::string& path)
{
    const std::string ratio = Percent() % 100 == 0 ? std::to_string(Percent() / 100) : "1.5";
    return path.substr(0, path.size() - 4) + "@" + ratio + "x.bmp";
}

Picture FileRect(const std::string& path, int sx, int sy, int sw, int sh, int w, int h)
{
    Dib file;
    Picture picture{w, h, {}};
    if (!LoadDibFile(path, file))
        return Picture{};
    const size_t offset = PixelOffset(file);
    if (!DecodeDibStretched(file.Block.data(), offset, file.Block.data() + offset, file.Block.size() - offset, sx, sy,
                            sw, sh, w, h, picture.Pixels))
        return Picture{};
    return picture;
}

// The shipped tile sets are files with their drawings for the ratio beside
// them: the screen shows those at 32 pixels a cell.
TEST_F(DisplayScale, ShippedTileSetsAreDrawnForTheRatio)
{
    struct Case {
        const char* Name;
        int Type;
        // where kind 1 (or the cell at 0, 0) stands in the 1x file
        bool Animated;
    };
    const Case cases[] = {{"michi", MichiTiles, false}, {"colour-blind", PlainTiles, false}, {"animated", AnimatedTiles, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string path = DataDirectory() + "tiles/" + c.Name + ".bmp";
        UseTiles(path);
        ASSERT_EQ(Game.TileSetType, c.Type);
        int sx = 0, sy = 0;
        const uint8_t value = CellAt(0, 0);
        if (c.Type == MichiTiles) {
            CellImageSource(value, sx, sy);
            sx *= 32, sy *= 32;
        } else if (c.Animated) {
            sy = (2 * (value & KindMask) - 1) * 32;  // the kind's first selection frame
        } else {
            sx = (value & KindMask) * 32;
        }
        const std::string drawing = Percent() == 100 ? path : ScaledName(path);
        const int edge = Device(32);
        const Picture expected = FileRect(drawing, Device(sx), Device(sy), edge, edge, edge, edge);
        ASSERT_FALSE(expected.Pixels.empty()) << drawing;
        EXPECT_EQ(CountDifferent(CellOnScreen(ClientShot(), 0, 0), expected), 0);
    }
}

// A player's tile image has only its own pixels (a drawing beside it of
// another size than the ratio's is not one of it): where the cell needs more
// it is grown smoothly (colours between its own, no repeated pixels), where
// it has enough they are used as they are.
TEST_F(DisplayScale, PlayersTileImageIsGrownSmoothlyWhereItMustBe)
{
    if (Percent() == 100)
        GTEST_SKIP() << "nothing is grown at ratio 1";
    const std::string folder = MakeProgramFolder();
    const std::string path = folder + "/paths.bmp";
    std::filesystem::copy_file(DataDirectory() + "tiles/michi.bmp", path);
    std::filesystem::copy_file(DataDirectory() + "tiles/plain@2x.bmp", ScaledName(path));
    UseTiles(path);
    ASSERT_EQ(Game.TileSetType, MichiTiles);
    int sourceColumn = 0, sourceRow = 0;
    CellImageSource(CellAt(0, 0), sourceColumn, sourceRow);
    const Picture small = FileRect(path, sourceColumn * 32, sourceRow * 32, 32, 32, 32, 32);
    ASSERT_FALSE(small.Pixels.empty());
    const Picture shown = CellOnScreen(ClientShot(), 0, 0);
    const Picture repeated = RepeatedPixels(small, shown.Width, shown.Height);
    EXPECT_GT(CountDifferent(shown, repeated), shown.Width * shown.Height / 10);
    const std::set<uint32_t> own(small.Pixels.begin(), small.Pixels.end());
    const std::set<uint32_t> seen(shown.Pixels.begin(), shown.Pixels.end());
    EXPECT_GT(seen.size(), own.size());
    // At 16 pixels the file's 32 are enough up to ratio 2.
    if (Device(16) <= 32) {
        SetCellSize(16);
        RedrawBoard();
        ProcessPendingEvents();
        CellImageSource(CellAt(0, 0), sourceColumn, sourceRow);
        const Picture exact =
            FileRect(path, sourceColumn * 32, sourceRow * 32, 32, 32, Device(16), Device(16));
        EXPECT_EQ(CountDifferent(CellOnScreen(ClientShot(), 0, 0), exact), 0);
    }
}

// The whole window as it reaches the screen shows the board where the client
// stands in it, to the screen pixel, as the client's own picture does: the
// client's paint lands whole at offsets the ratio leaves half pixels in.
TEST_F(DisplayScale, TheWindowShowsTheClientsPicturePixelForPixel)
{
    QWidget* client = ClientWidget();
    ASSERT_NE(client, nullptr);
    const QImage own = ClientShot();
    const QImage whole = client->window()->grab().toImage();
    ASSERT_FALSE(own.isNull());
    ASSERT_FALSE(whole.isNull());
    SCOPED_TRACE(testing::Message() << "client at y " << client->y());
    const int top = Device(TopOffset()), height = Device(TopOffset() + Game.CellSize * Game.SheetSizeY) - top;
    const int left = Device(client->x()), below = Device(client->y());
    ASSERT_LE(below + top + height, whole.height());
    const Picture expected = FromImage(own, 0, top, own.width(), height);
    EXPECT_EQ(CountDifferent(FromImage(whole, left, below + top, own.width(), height), expected), 0);
}

// At ratio 1 the screen is the window's surface itself, pixel for pixel.
TEST_F(DisplayScale, AtRatioOneTheScreenIsTheSurface)
{
    if (Percent() != 100)
        GTEST_SKIP() << "only at ratio 1";
    const QImage shot = ClientShot().convertToFormat(QImage::Format_RGB32);
    const PlatformSize size = SurfaceSize(WindowSurface);
    ASSERT_EQ(shot.width(), size.Width);
    int wrong = 0;
    for (int y = 0; y < TopOffset() + Game.CellSize * Game.SheetSizeY; ++y)
        for (int x = 0; x < size.Width; ++x)
            wrong += (shot.pixel(x, y) & 0xFFFFFFu) != SurfacePixel(WindowSurface, x, y) && y >= TopOffset();
    EXPECT_EQ(wrong, 0);
}

}  // namespace
