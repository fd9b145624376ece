// Draws the program's built-in images and the tile sets it ships:
//
//   103  the Plain tiles, 192 x 64, 256 colours: a stone cell and five shaded
//        balls, normal and marked
//   106  the score bar icons, 60 x 20, 16 colours: a pointing hand and SCORE
//   128  the toolbar images, 96 x 16, 16 colours: New, High Score, Again,
//        Undo, Redo and a blank
//   icon 128  the program's icon, 32 x 32 and 16 x 16, 32 bits with opacity:
//        four balls on a rounded stone slab
//   <generated>/icons/kaitel32-<n>.png  the same icon at 16 to 256 pixels,
//        for the desktop
//   133-141  the folder tree, 16 x 16, 16 colours: a compact disc, a floppy
//        drive with a blue and with a red lamp, a hard disk with a dark and
//        with a green lamp, a memory chip, a closed and an open folder
//   <data_dir>/tiles/plain.bmp     image 103 as a file, to choose it again
//   <data_dir>/tiles/michi.bmp     256 x 128 path tiles
//   <data_dir>/tiles/animated.bmp  640 x 352 animated balls, 20 frames of 32
//   <data_dir>/tiles/colour-blind.bmp  192 x 64 Plain tiles told apart by
//        shape as well as colour
//
// Usage: make_images <output.cpp> <data_dir>
//
// The first three are written as C++ arrays (information header, colour
// table, pixels) with FindBitmapResource to find them, the icon images beside
// them; the tile sets as BMP files, the desktop icons as PNG files into an
// icons/ folder beside the output source (tools/image_writers writes the
// files). Everything is drawn here from shapes, analytic shading and a small
// hand-made pixel font.
//
// The game shrinks tiles for the smaller cell sizes by ANDing together all
// source pixels that fall on one screen pixel. AND never gives more than the
// smallest value, and values on either side of a power of two AND to far
// less (127 & 128 is 0), so smooth shading would shrink into dark specks.
// Two rules keep the small sizes clean:
// - inside one region (the stone, one ball, the pipes, the paper) every
//   channel takes its values from a chain of values that nest bitwise, so
//   that ANDing them gives their minimum (see SnapCanvasToChains);
// - across regions, the channels that should stay bright (all of the stone,
//   the strong channels of each ball) stay at 128 or more, and shapes that
//   must survive are darker than what surrounds them (the pipes).
// Each ball then shrinks to its own mix of bright and dark channels, which
// keeps the five kinds and their marked images apart even at 4 pixels.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>
#include <future>
#include <string>
#include <vector>

#include "tools/image_writers.h"

namespace {

// ---------------------------------------------------------------------------
// Colours, canvases and a little maths

struct Rgb {
    double R, G, B;  // 0..255
};

Rgb operator+(Rgb a, Rgb b) { return {a.R + b.R, a.G + b.G, a.B + b.B}; }
Rgb operator-(Rgb a, Rgb b) { return {a.R - b.R, a.G - b.G, a.B - b.B}; }
Rgb operator*(Rgb a, double k) { return {a.R * k, a.G * k, a.B * k}; }
Rgb Mix(Rgb a, Rgb b, double t) { return a + (b - a) * t; }

double Clamp(double v, double lo, double hi) { return std::min(hi, std::max(lo, v)); }

double SmoothStep(double edge0, double edge1, double x)
{
    double t = Clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

// A drawing in full colour, with the region (stone, one ball, a pipe...)
// that each pixel mostly belongs to.
struct Canvas {
    int Width = 0, Height = 0;
    std::vector<Rgb> Pixels;
    std::vector<int> Regions;
    std::vector<int> Edges;  // the other region of a pixel on a border, else -1
};

Canvas MakeCanvas(int width, int height, Rgb fill)
{
    Canvas canvas;
    canvas.Width = width;
    canvas.Height = height;
    canvas.Pixels.assign(size_t(width) * size_t(height), fill);
    canvas.Regions.assign(size_t(width) * size_t(height), 0);
    canvas.Edges.assign(size_t(width) * size_t(height), -1);
    return canvas;
}

struct Sample {
    Rgb Colour;
    int Region;
};

Rgb& At(Canvas& canvas, int x, int y) { return canvas.Pixels[size_t(y) * size_t(canvas.Width) + size_t(x)]; }

struct Vec3 {
    double X, Y, Z;
};

Vec3 Normalize(Vec3 v)
{
    double length = std::sqrt(v.X * v.X + v.Y * v.Y + v.Z * v.Z);
    return {v.X / length, v.Y / length, v.Z / length};
}

double Dot(Vec3 a, Vec3 b) { return a.X * b.X + a.Y * b.Y + a.Z * b.Z; }

// Fills the square (ox, oy, size) with the average of sample(u, v) over a
// grid of sub-pixel points; u and v run over 0..size inside the square. The
// pixel belongs to the region most of its samples fell in.
template <typename Sampler>
void RenderSquare(Canvas& canvas, int ox, int oy, int size, int samples, Sampler sample)
{
    std::vector<int> votes;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            Rgb sum{0, 0, 0};
            votes.assign(64, 0);
            for (int j = 0; j < samples; ++j)
                for (int i = 0; i < samples; ++i) {
                    Sample s = sample(x + (i + 0.5) / samples, y + (j + 0.5) / samples);
                    sum = sum + s.Colour;
                    ++votes[size_t(s.Region)];
                }
            At(canvas, ox + x, oy + y) = sum * (1.0 / (samples * samples));
            size_t at = size_t(oy + y) * size_t(canvas.Width) + size_t(ox + x);
            int first = int(std::max_element(votes.begin(), votes.end()) - votes.begin());
            canvas.Regions[at] = first;
            votes[size_t(first)] = 0;
            int second = int(std::max_element(votes.begin(), votes.end()) - votes.begin());
            canvas.Edges[at] = votes[size_t(second)] > 0 ? second : -1;
        }
}

// ---------------------------------------------------------------------------
// Noise for the stone

uint32_t Hash(int x, int y, int seed)
{
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + uint32_t(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

double HashUnit(int x, int y, int seed) { return (Hash(x, y, seed) & 0xFFFFFF) / double(0xFFFFFF); }

double ValueNoise(double x, double y, int seed)
{
    int xi = int(std::floor(x)), yi = int(std::floor(y));
    double fx = x - xi, fy = y - yi;
    double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    double a = HashUnit(xi, yi, seed), b = HashUnit(xi + 1, yi, seed);
    double c = HashUnit(xi, yi + 1, seed), d = HashUnit(xi + 1, yi + 1, seed);
    return (a + (b - a) * sx) * (1 - sy) + (c + (d - c) * sx) * sy;
}

double Fbm(double x, double y, int seed)
{
    double sum = 0, amplitude = 0.5, total = 0;
    for (int octave = 0; octave < 4; ++octave) {
        sum += amplitude * ValueNoise(x, y, seed + octave * 31);
        total += amplitude;
        x *= 2.03;
        y *= 2.03;
        amplitude *= 0.5;
    }
    return sum / total;
}

// A grey stone slab, size pixels square, with a soft bevel. Every channel
// stays between about 175 and 230 so that shrinking leaves a plain grey.
// scale is how many pixels stand for one of a 32-pixel cell: the grain and
// the bevel keep their size on the screen at every scale.
Rgb Stone(double u, double v, double size, int seed, double scale = 1)
{
    double x = u / size, y = v / size;
    double cloud = Fbm(x * 3.1 + 7.3, y * 3.1 + 1.9, seed);
    double vein = std::fabs(Fbm(x * 2.2 + 3.0, y * 2.2 + 11.0, seed + 100) - 0.5);
    double grain = HashUnit(int(u * 2 / scale), int(v * 2 / scale), seed + 7);
    double g = 0.805 + 0.075 * (cloud - 0.5) - 0.03 * SmoothStep(0.06, 0.0, vein) + 0.02 * (grain - 0.5);
    // bevel: lit from the top left
    double edge = 1.8 * scale / size;
    double top = SmoothStep(edge, 0.0, std::min(x, y));
    double bottom = SmoothStep(edge, 0.0, std::min(1 - x, 1 - y));
    g += 0.05 * top - 0.07 * bottom;
    double level = Clamp(g, 0.69, 0.9) * 255;
    return {level * 0.985, level, level * 1.02};
}

// ---------------------------------------------------------------------------
// Shaded balls

// A ball's lit colour, and for each channel the value it keeps on its dark
// side. The bright channels of each colour never drop below 128, nor does
// the stone: where shrinking ANDs a ball's edge with the stone, the top bit
// of those channels survives and the ball keeps its hue.
struct BallPaint {
    Rgb Base;
    double Floor[3];
};

const BallPaint Balls[5] = {
    {{95, 190, 250}, {0, 150, 160}},  // light blue
    {{255, 160, 10}, {170, 128, 0}},  // orange
    {{228, 36, 36}, {150, 0, 0}},     // red
    {{60, 200, 60}, {0, 140, 0}},     // green
    {{40, 62, 215}, {0, 0, 150}},     // dark blue
};

const Vec3 LightDirection = Normalize({-0.55, -0.7, 0.8});
const Vec3 MarkedLightDirection = Normalize({-0.8, -0.8, 0.35});

// The colour of a ball at unit normal n; brightness scales the light (the
// disappearing balls glow).
Rgb ShadeBall(Vec3 n, const BallPaint& paint, double brightness, bool marked)
{
    // A marked ball is lit from low at the upper left: its lit side keeps
    // its full colour, while its far side and its core, all of it that a
    // 4-pixel cell shows, fall into the dark of the marked ground.
    double diffuse = std::max(0.0, Dot(n, marked ? MarkedLightDirection : LightDirection));
    double bounce = 0.22 * std::pow(std::max(0.0, Dot(n, Normalize({0.5, 0.8, 0.3}))), 2.0);
    double light = (marked ? 1.05 * diffuse + 0.5 * bounce : 0.12 + 0.9 * diffuse + bounce) * brightness;
    Vec3 half = Normalize({LightDirection.X, LightDirection.Y, LightDirection.Z + 1});
    double highlight = Dot(n, half);
    double specular = std::pow(std::max(0.0, highlight), 70.0) * 0.95 + std::pow(std::max(0.0, highlight), 9.0) * 0.12;
    double base[3] = {paint.Base.R, paint.Base.G, paint.Base.B};
    double channels[3];
    for (int c = 0; c < 3; ++c) {
        // a marked ball's dark side sinks halfway to the least that still
        // keeps the hue
        double floor = marked && paint.Floor[c] > 0 ? (paint.Floor[c] + 128) / 2 : paint.Floor[c];
        double value = floor + (base[c] - floor) * light;
        value = Clamp(value, floor, 255.0);
        channels[c] = value + (255 - value) * Clamp(specular, 0.0, 1.0);
    }
    return {channels[0], channels[1], channels[2]};
}

// The ball centred at (cx, cy) with radius r: its colour at (u, v), or the
// background when (u, v) is outside it.
Rgb BallOver(double u, double v, double cx, double cy, double r, const BallPaint& paint, double brightness,
             bool marked, Rgb background)
{
    double dx = (u - cx) / r, dy = (v - cy) / r;
    double d2 = dx * dx + dy * dy;
    if (d2 >= 1)
        return background;
    Vec3 n{dx, dy, std::sqrt(1 - d2)};
    return ShadeBall(n, paint, brightness, marked);
}

// How much the soft shadow under a ball darkens the stone at (u, v).
double ContactShadow(double u, double v, double cx, double cy, double r)
{
    double dx = u - (cx + r * 0.16), dy = v - (cy + r * 0.2);
    double d = std::sqrt(dx * dx + dy * dy) / r;
    return 0.22 * SmoothStep(1.12, 0.85, d);
}

// The ground of a marked tile: the stone sunk to a dark slate of the same
// grain. Shrinking ANDs pixels, so dark wins: a dark ground keeps a marked
// group one dark patch at every cell size, where a darker ball on light
// stone shrank into a barely darker speck. The slate is grey, three equal
// channels on one chain, so no pixel of it snaps or shrinks into a tint.
constexpr double MarkedGroundShade = 0.25;

Rgb MarkedGround(double u, double v, double size, int seed, double scale = 1)
{
    const double level = Stone(u, v, size, seed, scale).G * MarkedGroundShade;
    return {level, level, level};
}

Rgb Darken(Rgb colour, double amount) { return colour * (1 - amount); }

// ---------------------------------------------------------------------------
// Colours as the files store them

uint8_t ToByte(double v) { return uint8_t(Clamp(std::lround(v), 0, 255)); }

ImageColour ToImageColour(const Rgb& colour) { return {ToByte(colour.R), ToByte(colour.G), ToByte(colour.B)}; }

std::vector<ImageColour> ToImageColours(const std::vector<Rgb>& colours)
{
    std::vector<ImageColour> out;
    out.reserve(colours.size());
    for (const Rgb& colour : colours)
        out.push_back(ToImageColour(colour));
    return out;
}

std::vector<uint8_t> Make24BitDib(const Canvas& canvas)
{
    return EncodeTrueColourDib(canvas.Width, canvas.Height, ToImageColours(canvas.Pixels));
}

// ---------------------------------------------------------------------------
// Making drawings survive the AND shrinking
//
// Within one region every channel takes its values from a chain: a few
// values each of which holds all the bits of the smaller ones (say 144, 176,
// 184, 248, 255). ANDing values of one chain gives their minimum, so a
// shrunk region is simply its darkest pixels, with no stray dark specks.
// The chain of each region and channel is chosen to fit that channel's values
// best (least squared error).

std::vector<int> BestChain(const std::vector<double>& histogram)
{
    std::vector<double> s0(257, 0), s1(257, 0), s2(257, 0);
    for (int x = 0; x < 256; ++x) {
        s0[size_t(x) + 1] = s0[size_t(x)] + histogram[size_t(x)];
        s1[size_t(x) + 1] = s1[size_t(x)] + histogram[size_t(x)] * x;
        s2[size_t(x) + 1] = s2[size_t(x)] + histogram[size_t(x)] * x * x;
    }
    // squared error of giving every value in lo..hi the level c
    auto cost = [&](int lo, int hi, int c) {
        if (hi < lo)
            return 0.0;
        double n = s0[size_t(hi) + 1] - s0[size_t(lo)], sum = s1[size_t(hi) + 1] - s1[size_t(lo)];
        double squares = s2[size_t(hi) + 1] - s2[size_t(lo)];
        return squares - 2 * c * sum + double(c) * c * n;
    };
    std::vector<double> best(256);
    std::vector<int> previous(256, -1);
    for (int w = 0; w < 256; ++w) {
        best[size_t(w)] = cost(0, w, w);
        for (int u = 0; u < w; ++u) {
            if ((u & w) != u)
                continue;
            int middle = (u + w) / 2;
            double candidate = best[size_t(u)] + cost(u + 1, middle, u) + cost(middle + 1, w, w);
            if (candidate < best[size_t(w)]) {
                best[size_t(w)] = candidate;
                previous[size_t(w)] = u;
            }
        }
    }
    int top = 0;
    double total = 1e300;
    for (int w = 0; w < 256; ++w) {
        double candidate = best[size_t(w)] + cost(w + 1, 255, w);
        if (candidate < total) {
            total = candidate;
            top = w;
        }
    }
    std::vector<int> chain;
    for (int level = top; level >= 0; level = previous[size_t(level)])
        chain.insert(chain.begin(), level);
    return chain;
}

int NearestLevel(const std::vector<int>& chain, double value)
{
    int best = chain.front();
    for (int level : chain)
        if (std::fabs(level - value) < std::fabs(best - value))
            best = level;
    return best;
}

// The chains of every region, per channel.
struct RegionChains {
    std::vector<int> Channel[3];
};

double ChannelOf(const Rgb& c, int k) { return k == 0 ? c.R : k == 1 ? c.G : c.B; }

Rgb SnapToChains(const RegionChains& chains, const Rgb& colour)
{
    return {double(NearestLevel(chains.Channel[0], colour.R)), double(NearestLevel(chains.Channel[1], colour.G)),
            double(NearestLevel(chains.Channel[2], colour.B))};
}

// Ordered dither thresholds: smooths the steps between chain levels at full
// size, while a shrunk 2 x 2 block still ANDs to the lower level.
const double Bayer4[16] = {0.5 / 16,  8.5 / 16, 2.5 / 16,  10.5 / 16, 12.5 / 16, 4.5 / 16, 14.5 / 16, 6.5 / 16,
                           3.5 / 16, 11.5 / 16, 1.5 / 16,  9.5 / 16,  15.5 / 16, 7.5 / 16, 13.5 / 16, 5.5 / 16};

int DitheredLevel(const std::vector<int>& chain, double value, double threshold)
{
    int below = chain.front(), above = chain.back();
    for (int level : chain) {
        if (level <= value)
            below = level;
        if (level >= value) {
            above = level;
            break;
        }
    }
    if (above <= below)
        return value <= below ? below : above;
    return (value - below) / (above - below) > threshold ? above : below;
}

std::vector<RegionChains> SnapCanvasToChains(Canvas& canvas, bool dither)
{
    int regions = *std::max_element(canvas.Regions.begin(), canvas.Regions.end()) + 1;
    std::vector<RegionChains> chains(static_cast<size_t>(regions));
    for (int region = 0; region < regions; ++region)
        for (int k = 0; k < 3; ++k) {
            std::vector<double> histogram(256, 0);
            bool any = false;
            for (size_t i = 0; i < canvas.Pixels.size(); ++i)
                if (canvas.Regions[i] == region) {
                    histogram[size_t(ToByte(ChannelOf(canvas.Pixels[i], k)))] += 1;
                    any = true;
                }
            chains[size_t(region)].Channel[k] = any ? BestChain(histogram) : std::vector<int>{0};
        }
    for (size_t i = 0; i < canvas.Pixels.size(); ++i) {
        const RegionChains& own = chains[size_t(canvas.Regions[i])];
        if (canvas.Edges[i] < 0) {
            if (dither) {
                size_t x = i % size_t(canvas.Width), y = i / size_t(canvas.Width);
                double threshold = Bayer4[(y % 4) * 4 + x % 4];
                const Rgb& c = canvas.Pixels[i];
                canvas.Pixels[i] = {double(DitheredLevel(own.Channel[0], c.R, threshold)),
                                    double(DitheredLevel(own.Channel[1], c.G, threshold)),
                                    double(DitheredLevel(own.Channel[2], c.B, threshold))};
            } else {
                canvas.Pixels[i] = SnapToChains(own, canvas.Pixels[i]);
            }
            continue;
        }
        // A pixel on a border blends two regions and is ANDed with both when
        // shrunk; no chain helps it, so it keeps its smooth colour.
        const Rgb& c = canvas.Pixels[i];
        canvas.Pixels[i] = {double(ToByte(c.R)), double(ToByte(c.G)), double(ToByte(c.B))};
    }
    return chains;
}

double Distance2(const Rgb& a, const Rgb& b)
{
    double dr = a.R - b.R, dg = a.G - b.G, db = a.B - b.B;
    return dr * dr * 0.9 + dg * dg * 1.2 + db * db * 0.7;
}

size_t Nearest(const std::vector<Rgb>& palette, const Rgb& colour)
{
    size_t best = 0;
    double bestDistance = 1e18;
    for (size_t i = 0; i < palette.size(); ++i) {
        double d = Distance2(palette[i], colour);
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

// Reduces a drawing already on its chains to 256 colours: every region gets
// its share of the table, and its colours are merged (k-means) only into
// colours whose channels lie on its own chains, so that they still nest.
void ReduceTo256(const Canvas& canvas, const std::vector<RegionChains>& chains, std::vector<Rgb>& palette,
                 std::vector<uint8_t>& indices)
{
    // The pixels on borders form one more group of their own; their colours
    // need not lie on any one region's chains.
    const size_t regions = chains.size() + 1;
    const size_t borders = chains.size();
    std::vector<std::vector<size_t>> members(regions);
    for (size_t i = 0; i < canvas.Pixels.size(); ++i)
        members[canvas.Edges[i] < 0 ? size_t(canvas.Regions[i]) : borders].push_back(i);
    // shares in proportion to the square root of each region's distinct colours
    std::vector<size_t> distinct(regions, 0);
    double weightSum = 0;
    for (size_t r = 0; r < regions; ++r) {
        std::vector<uint32_t> seen;
        for (size_t i : members[r]) {
            const Rgb& c = canvas.Pixels[i];
            seen.push_back((uint32_t(ToByte(c.R)) << 16) | (uint32_t(ToByte(c.G)) << 8) | ToByte(c.B));
        }
        std::sort(seen.begin(), seen.end());
        distinct[r] = size_t(std::unique(seen.begin(), seen.end()) - seen.begin());
        weightSum += std::sqrt(double(distinct[r]));
    }
    palette.clear();
    indices.assign(canvas.Pixels.size(), 0);
    size_t left = 256;
    for (size_t r = 0; r < regions; ++r) {
        if (members[r].empty())
            continue;
        size_t share = std::max<size_t>(4, size_t(256 * std::sqrt(double(distinct[r])) / weightSum));
        share = std::min({share, distinct[r], left - (regions - 1 - r)});
        // start from the most frequent colours
        std::vector<std::pair<int, uint32_t>> counts;
        {
            std::vector<uint32_t> keys;
            for (size_t i : members[r]) {
                const Rgb& c = canvas.Pixels[i];
                keys.push_back((uint32_t(ToByte(c.R)) << 16) | (uint32_t(ToByte(c.G)) << 8) | ToByte(c.B));
            }
            std::sort(keys.begin(), keys.end());
            for (size_t i = 0; i < keys.size();) {
                size_t j = i;
                while (j < keys.size() && keys[j] == keys[i])
                    ++j;
                counts.push_back({int(j - i), keys[i]});
                i = j;
            }
            std::stable_sort(counts.begin(), counts.end(),
                             [](const auto& a, const auto& b) { return a.first > b.first; });
        }
        std::vector<Rgb> centres;
        for (size_t i = 0; i < share; ++i) {
            uint32_t key = counts[i].second;
            centres.push_back({double(key >> 16), double((key >> 8) & 255), double(key & 255)});
        }
        for (int round = 0; round < 6; ++round) {
            std::vector<Rgb> sums(centres.size(), Rgb{0, 0, 0});
            std::vector<int> n(centres.size(), 0);
            for (size_t i : members[r]) {
                size_t k = Nearest(centres, canvas.Pixels[i]);
                sums[k] = sums[k] + canvas.Pixels[i];
                ++n[k];
            }
            for (size_t k = 0; k < centres.size(); ++k) {
                if (n[k] == 0)
                    continue;
                Rgb mean = sums[k] * (1.0 / n[k]);
                centres[k] = r == borders ? Rgb{double(ToByte(mean.R)), double(ToByte(mean.G)), double(ToByte(mean.B))}
                                          : SnapToChains(chains[r], mean);
            }
        }
        for (size_t i : members[r])
            indices[i] = uint8_t(palette.size() + Nearest(centres, canvas.Pixels[i]));
        palette.insert(palette.end(), centres.begin(), centres.end());
        left -= centres.size();
    }
    palette.resize(256, Rgb{0, 0, 0});
}

// ---------------------------------------------------------------------------
// Image 103: the Plain tiles

// Regions of the Plain and Animated drawings: the stone, then the balls,
// then the dark ground of the marked tiles (after the Animated set's shadow).
constexpr int StoneRegion = 0;
constexpr int BallRegion(int kind, bool marked) { return kind + (marked ? 5 : 0); }
constexpr int MarkedGroundRegion = BallRegion(5, true) + 2;

// scale: 1 for image 103, 1.5, 2 or 3 for its drawings at those device
// pixel ratios, the same shapes in more pixels.
Canvas DrawPlainTiles(double scale = 1)
{
    const int cell = int(std::lround(32 * scale));
    const double radius = 13.3 * scale, centre = 15.6 * scale;
    Canvas canvas = MakeCanvas(6 * cell, 2 * cell, {0, 0, 0});
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 6; ++column) {
            bool marked = row == 1;
            RenderSquare(canvas, column * cell, row * cell, cell, 6, [&](double u, double v) {
                Rgb stone = Stone(u, v, cell, 11, scale);
                if (column == 0)
                    return Sample{stone, StoneRegion};
                const int groundRegion = marked ? MarkedGroundRegion : StoneRegion;
                if (marked)
                    stone = MarkedGround(u, v, cell, 11, scale);
                const BallPaint& paint = Balls[column - 1];
                Rgb ground = Darken(stone, ContactShadow(u, v, centre, centre, radius));
                double dx = u - centre, dy = v - centre;
                if (dx * dx + dy * dy >= radius * radius)
                    return Sample{ground, groundRegion};
                Rgb ball = BallOver(u, v, centre, centre, radius, paint, 1.0, marked, ground);
                return Sample{ball, BallRegion(column, marked)};
            });
        }
    return canvas;
}

// ---------------------------------------------------------------------------
// The Michi path tiles

// Distance from p to the segment a-b.
double SegmentDistance(double px, double py, double ax, double ay, double bx, double by)
{
    double vx = bx - ax, vy = by - ay;
    double t = Clamp(((px - ax) * vx + (py - ay) * vy) / (vx * vx + vy * vy), 0.0, 1.0);
    double dx = px - (ax + t * vx), dy = py - (ay + t * vy);
    return std::sqrt(dx * dx + dy * dy);
}

Rgb PaperGround(double u, double v, double size, bool marked, double scale = 1)
{
    double x = u / size, y = v / size;
    double cloud = Fbm(x * 2.7 + 4.0, y * 2.7 + 9.0, 29);
    double edge = 1.6 * scale / size;
    double top = SmoothStep(edge, 0.0, std::min(x, y));
    double bottom = SmoothStep(edge, 0.0, std::min(1 - x, 1 - y));
    double shade = 1 + 0.035 * (cloud - 0.5) + 0.03 * top - 0.06 * bottom;
    Rgb base = marked ? Rgb{255, 236, 150} : Rgb{232, 226, 212};
    Rgb colour = base * shade;
    return {Clamp(colour.R, 0, 255), Clamp(colour.G, 0, 255), Clamp(colour.B, 0, 255)};
}

// A pipe lit from the upper left. offset runs across the pipe from -1 to 1
// (toward the left for an upright pipe, toward the top for a level one).
Rgb PipeColour(double offset, bool upright, Rgb body, Rgb shine)
{
    double t = Clamp(offset, -1.0, 1.0);
    double z = std::sqrt(1 - t * t);
    Vec3 n = upright ? Vec3{t, 0, z} : Vec3{0, t, z};
    double diffuse = std::max(0.0, Dot(n, LightDirection));
    Vec3 half = Normalize({LightDirection.X, LightDirection.Y, LightDirection.Z + 1});
    double specular = std::pow(std::max(0.0, Dot(n, half)), 24.0);
    return Mix(body * (0.45 + 0.7 * diffuse), shine, 0.8 * specular);
}

// The joint in the middle: a dome of the pipe's colour.
Rgb JointColour(double dx, double dy, Rgb body, Rgb shine)
{
    double d2 = std::min(1.0, dx * dx + dy * dy);
    Vec3 n{dx, dy, std::sqrt(1 - d2)};
    double diffuse = std::max(0.0, Dot(n, LightDirection));
    Vec3 half = Normalize({LightDirection.X, LightDirection.Y, LightDirection.Z + 1});
    double specular = std::pow(std::max(0.0, Dot(n, half)), 30.0);
    return Mix(body * (0.4 + 0.75 * diffuse), shine, 0.85 * specular);
}

// Regions of the Michi drawing.
int PaperRegion(bool marked) { return marked ? 1 : 0; }
int PipeRegion(bool marked) { return marked ? 3 : 2; }

Canvas DrawMichiTiles(double scale = 1)
{
    const int cell = int(std::lround(32 * scale));
    const double c = 15.5 * scale, halfWidth = 4.6 * scale, hubRadius = 7.0 * scale;
    const double reach = 2 * scale, rimWidth = scale, shadowShift = 1.6 * scale, shadowSpread = 2.2 * scale;
    Canvas canvas = MakeCanvas(8 * cell, 4 * cell, {0, 0, 0});
    for (int mask = 0; mask < 16; ++mask)
        for (int marked = 0; marked < 2; ++marked) {
            int ox = (mask & 7) * cell, oy = ((mask >> 3) + 2 * marked) * cell;
            Rgb body = marked ? Rgb{225, 75, 20} : Rgb{60, 96, 146};
            Rgb shine = marked ? Rgb{255, 222, 160} : Rgb{200, 225, 250};
            Rgb rim = marked ? Rgb{110, 28, 0} : Rgb{20, 32, 56};
            // The nearest arm to (u, v): its distance and the signed offset
            // across it. Arms reach past the edge so that neighbouring
            // tiles join seamlessly.
            auto nearestArm = [&](double u, double v, double& offset, bool& upright) {
                double d = 1e9;
                auto consider = [&](bool present, double bx, double by, bool isUpright) {
                    if (!present)
                        return;
                    double distance = SegmentDistance(u, v, c, c, bx, by);
                    if (distance < d) {
                        d = distance;
                        upright = isUpright;
                        offset = isUpright ? u - c : v - c;
                    }
                };
                consider(mask & 1, c, -reach, true);
                consider(mask & 2, c, cell + reach, true);
                consider(mask & 4, cell + reach, c, false);
                consider(mask & 8, -reach, c, false);
                return d;
            };
            RenderSquare(canvas, ox, oy, cell, 6, [&](double u, double v) {
                Rgb ground = PaperGround(u, v, cell, marked != 0, scale);
                if (mask == 0)
                    return Sample{ground, PaperRegion(marked != 0)};
                double offset = 0, shadowOffset = 0;
                bool upright = false, shadowUpright = false;
                double d = nearestArm(u, v, offset, upright);
                double hub = std::hypot(u - c, v - c);
                if (hub < hubRadius) {
                    Rgb joint = hub > hubRadius - 1.1 * rimWidth ? rim : JointColour((u - c) / hubRadius, (v - c) / hubRadius, body, shine);
                    return Sample{joint, PipeRegion(marked != 0)};
                }
                if (d < halfWidth) {
                    Rgb pipe = d > halfWidth - rimWidth ? rim : PipeColour(offset / (halfWidth - rimWidth), upright, body, shine);
                    return Sample{pipe, PipeRegion(marked != 0)};
                }
                // a soft drop shadow to the lower right
                double shadow = std::max(
                    SmoothStep(halfWidth + shadowSpread, halfWidth,
                               nearestArm(u - shadowShift, v - shadowShift, shadowOffset, shadowUpright)),
                    SmoothStep(hubRadius + shadowSpread, hubRadius, std::hypot(u - shadowShift - c, v - shadowShift - c)));
                return Sample{Darken(ground, 0.2 * shadow), PaperRegion(marked != 0)};
            });
        }
    return canvas;
}

// ---------------------------------------------------------------------------
// The Animated tiles: 32-pixel cells, 20 frames, 640 x 352
//
// Row 0 holds the empty cell; kind k has its selection frames in row 2k - 1,
// the first of which is also its still image, and its disappear frames in
// row 2k. Drawn at the largest cell size, they are shown without stretching
// and shrink by exact halves. The stone, the shadows on it, the dark ground
// of the selection frames and the light ring over the disappearing balls are
// plain grey: three equal channels fit one chain and AND to one value, so no
// pixel can snap or shrink into a coloured speck.

constexpr int AnimatedFrames = 20;
constexpr int ShadowRegion = BallRegion(5, true) + 1;
constexpr int GleamRegion = MarkedGroundRegion + 1;

Rgb GreyStone(double u, double v, double size, int seed, double scale = 1)
{
    const double level = Stone(u, v, size, seed, scale).G;
    return {level, level, level};
}

// Puts the Animated drawing on its chains: the balls as in every drawing; the
// stone, its shadows and the dark ground each on one chain shared by the three
// channels, so that a grey pixel stays grey whatever the coloured border
// pixels counted in its region would make of each channel alone.
void SnapAnimated32Tiles(Canvas& canvas)
{
    const Canvas drawn = canvas;
    SnapCanvasToChains(canvas, false);
    for (int region : {StoneRegion, ShadowRegion, MarkedGroundRegion}) {
        std::vector<double> histogram(256, 0);
        for (size_t i = 0; i < drawn.Pixels.size(); ++i)
            if (drawn.Regions[i] == region)
                for (int k = 0; k < 3; ++k)
                    histogram[size_t(ToByte(ChannelOf(drawn.Pixels[i], k)))] += 1;
        const std::vector<int> chain = BestChain(histogram);
        for (size_t i = 0; i < drawn.Pixels.size(); ++i) {
            if (drawn.Regions[i] != region || drawn.Edges[i] >= 0)
                continue;
            const Rgb& c = drawn.Pixels[i];
            canvas.Pixels[i] = {double(NearestLevel(chain, c.R)), double(NearestLevel(chain, c.G)),
                                double(NearestLevel(chain, c.B))};
        }
    }
}

Canvas DrawAnimated32Tiles(double scale = 1)
{
    const int cell = int(std::lround(32 * scale));
    const double radius = 13.3 * scale, centre = 15.6 * scale;
    Canvas canvas = MakeCanvas(AnimatedFrames * cell, 11 * cell, {0, 0, 0});
    for (int column = 0; column < AnimatedFrames; ++column)
        RenderSquare(canvas, column * cell, 0, cell, 6,
                     [&](double u, double v) { return Sample{GreyStone(u, v, cell, 23, scale), StoneRegion}; });
    for (int kind = 1; kind <= 5; ++kind) {
        const BallPaint& paint = Balls[kind - 1];
        const double pixels = scale;  // of the drawing, for one of the 1x image
        // spark: where a gleam on a marked ball stands (radians, clockwise
        // from the top), none when negative
        auto ballCell = [&](int ox, int oy, double scale, double brightness, double sparkle, bool marked,
                            double spark) {
            RenderSquare(canvas, ox, oy, cell, 6, [&](double u, double v) {
                Rgb stone = marked ? MarkedGround(u, v, cell, 23, pixels) : GreyStone(u, v, cell, 23, pixels);
                double r = radius * scale;
                double shadow = r < 0.05 * pixels ? 0 : ContactShadow(u, v, centre, centre, r) * std::min(1.0, scale);
                Rgb ground = Darken(stone, shadow);
                double d = std::hypot(u - centre, v - centre);
                // The shadow takes levels of its own, so that its few
                // darker values do not snap to the stone's far ones.
                Sample sample{ground, marked ? MarkedGroundRegion : shadow > 0.03 ? ShadowRegion : StoneRegion};
                if (d < r) {
                    sample = Sample{BallOver(u, v, centre, centre, r, paint, brightness, marked, ground),
                                    BallRegion(kind, marked)};
                    // the gleam, with a tail that fades behind it; its light
                    // takes levels of its own, or it would snap into the ball's
                    double gleam = 0;
                    for (int trail = 0; spark >= 0 && trail < 4; ++trail) {
                        const double angle = spark - 0.28 * trail;
                        const double sx = centre + 0.7 * r * std::sin(angle), sy = centre - 0.7 * r * std::cos(angle);
                        gleam = std::max(gleam, (0.9 - 0.2 * trail) *
                                                    SmoothStep((4.2 - 0.6 * trail) * pixels, 0.8 * pixels,
                                                               std::hypot(u - sx, v - sy)));
                    }
                    if (gleam > 0.15)
                        sample = Sample{Mix(sample.Colour, Rgb{255, 255, 255}, gleam), GleamRegion};
                }
                if (sparkle > 0) {
                    // a thin ring of light that widens while the ball goes
                    double ringRadius = radius * (1.05 - 0.55 * scale);
                    double ring = SmoothStep(1.6 * pixels, 0.0, std::fabs(d - ringRadius)) * sparkle;
                    sample.Colour = Mix(sample.Colour, Rgb{252, 252, 252}, Clamp(ring, 0.0, 1.0) * 0.8);
                }
                return sample;
            });
        };
        // selection: frame 0 is the ball at rest, the set's still image; in
        // the others the ball stands on the dark ground of a marked tile and
        // breathes, shrinking a little and growing back at an even pace,
        // while a gleam runs once round it, so that every frame moves on
        // from the last.
        ballCell(0, (2 * kind - 1) * cell, 1.0, 1.0, 0, false, -1);
        for (int frame = 1; frame < AnimatedFrames; ++frame) {
            const double phase = 1 - std::fabs(2.0 * frame / AnimatedFrames - 1);
            ballCell(frame * cell, (2 * kind - 1) * cell, 1.0 - 0.06 * phase, 1.0, 0, true,
                     2 * std::numbers::pi * frame / AnimatedFrames);
        }
        // disappearing: the ball shrinks to nothing inside a fading ring
        for (int frame = 0; frame < AnimatedFrames; ++frame) {
            double t = double(frame + 1) / AnimatedFrames;
            double scale = frame == AnimatedFrames - 1 ? 0 : std::pow(1 - t, 0.8);
            ballCell(frame * cell, 2 * kind * cell, scale, 1.0 + 0.4 * t, frame < AnimatedFrames - 1 ? 1 - t : 0, false,
                     -1);
        }
    }
    return canvas;
}

// ---------------------------------------------------------------------------
// The colour-blind Plain tiles: five kinds that differ by shape as well as by
// colour, in colours that stay apart under the common colour-vision
// deficiencies, 192 x 64 like image 103. The colours come from the Okabe-Ito
// palette, lightened or darkened and with its yellow for its bluish green,
// so that they differ in lightness too: at 4-pixel cells the shapes are gone,
// and a kind, the empty cell and a marked kind are told by colour and
// lightness alone, also in green-, red- and blue-blind sight.
//
// Each cell is one region, so shrinking gives each channel the least value
// of the pixels it combines. The normal images stand on white, which any
// shape colour beats, so a shrunk tile keeps its colour; the marked ones
// stand on a dark ground whose channels hold only the top bit of the shape's
// own (a bitwise part of it), so a shrunk marked tile turns into a dark
// version of its colour. Light accents (the white rim of a marked shape)
// never win a shrink and cost nothing at the small sizes.

struct ColourBlindKind {
    Rgb Colour;
    enum Shape { Circle, Triangle, Square, Diamond, Star } Form;
};

const ColourBlindKind ColourBlindKinds[5] = {
    {{120, 195, 237}, ColourBlindKind::Circle},   // light sky blue
    {{230, 159, 0}, ColourBlindKind::Triangle},   // orange
    {{176, 72, 64}, ColourBlindKind::Square},     // brick red
    {{240, 228, 66}, ColourBlindKind::Diamond},   // yellow
    {{0, 114, 178}, ColourBlindKind::Star},       // blue
};

// Even-odd test of the point against a closed polygon.
bool InsidePolygon(const std::vector<std::pair<double, double>>& corners, double x, double y)
{
    bool inside = false;
    for (size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
        const auto& [xi, yi] = corners[i];
        const auto& [xj, yj] = corners[j];
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi)
            inside = !inside;
    }
    return inside;
}

// Whether (u, v) of a 32-pixel cell lies inside the kind's shape, grown by
// grow pixels (for the rim around it). The shapes are of about equal weight
// and centred on the cell.
bool InsideColourBlindShape(ColourBlindKind::Shape shape, double u, double v, double grow)
{
    // u, v and grow in pixels of the 1x image
    const double c = 16.0;
    const double dx = u - c, dy = v - c;
    switch (shape) {
    case ColourBlindKind::Circle:
        return dx * dx + dy * dy < (11.5 + grow) * (11.5 + grow);
    case ColourBlindKind::Square:
        return std::fabs(dx) < 9.6 + grow && std::fabs(dy) < 9.6 + grow;
    case ColourBlindKind::Diamond:
        return std::fabs(dx) + std::fabs(dy) < 13.6 + grow * std::sqrt(2.0);
    case ColourBlindKind::Triangle: {
        // pointing up, grown about its centroid
        const double cy = 19.0, k = 1 + grow / 7.5;
        return InsidePolygon({{c, cy - 14.5 * k}, {c + 13.0 * k, cy + 7.0 * k}, {c - 13.0 * k, cy + 7.0 * k}}, u, v);
    }
    case ColourBlindKind::Star: {
        std::vector<std::pair<double, double>> corners;
        for (int i = 0; i < 10; ++i) {
            const double radius = (i % 2 == 0 ? 14.2 : 6.2) + grow * (i % 2 == 0 ? 1.8 : 1.0);
            const double angle = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
            corners.push_back({c + radius * std::cos(angle), c + 0.6 + radius * std::sin(angle)});
        }
        return InsidePolygon(corners, u, v);
    }
    }
    return false;
}

// The channels' top bits only: the dark ground of a marked tile.
Rgb TopBitsOf(const Rgb& colour)
{
    return {colour.R >= 128 ? 128.0 : 0.0, colour.G >= 128 ? 128.0 : 0.0, colour.B >= 128 ? 128.0 : 0.0};
}

// Regions: the empty cell, then each kind normal and marked.
int ColourBlindRegion(int kind, bool marked) { return kind + (marked ? 5 : 0); }

Canvas DrawColourBlindTiles(double scale = 1)
{
    const int cell = int(std::lround(32 * scale));
    const Rgb empty{150, 150, 150};
    const Rgb white{255, 255, 255};
    const Rgb seam{236, 236, 236};
    Canvas canvas = MakeCanvas(6 * cell, 2 * cell, empty);
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 6; ++column) {
            const bool marked = row == 1;
            RenderSquare(canvas, column * cell, row * cell, cell, 6, [&](double du, double dv) {
                const double u = du / scale, v = dv / scale;
                if (column == 0)
                    return Sample{empty, 0};
                const ColourBlindKind& kind = ColourBlindKinds[column - 1];
                const int region = ColourBlindRegion(column, marked);
                if (InsideColourBlindShape(kind.Form, u, v, 0))
                    return Sample{kind.Colour, region};
                if (marked)
                    return Sample{InsideColourBlindShape(kind.Form, u, v, 1.6) ? white : TopBitsOf(kind.Colour), region};
                // a light seam between neighbouring tiles
                const bool edge = u < 1 || v < 1 || u > 32 - 1 || v > 32 - 1;
                return Sample{edge ? seam : white, region};
            });
        }
    return canvas;
}

// ---------------------------------------------------------------------------
// 16-colour images: the score bar icons and the toolbar

const Rgb StandardColours[16] = {
    {0, 0, 0},     {128, 0, 0},     {0, 128, 0},   {128, 128, 0},   {0, 0, 128},   {128, 0, 128},
    {0, 128, 128}, {192, 192, 192}, {128, 128, 128}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
    {0, 0, 255},   {255, 0, 255},   {0, 255, 255}, {255, 255, 255},
};
enum Standard : uint8_t {
    Black = 0, Maroon, DarkGreen, Olive, Navy, Purple, Teal, Silver, Grey, Red, Lime, Yellow, Blue, Fuchsia, Aqua, White
};

// An image of the 16 colours. Its drawing functions take the coordinates of
// the 1x image; Scale is how many pixels stand for one of them, so that the
// same function draws every size.
struct IndexedImage {
    int Width, Height;
    std::vector<uint8_t> Pixels;
    double Scale = 1;
};

// width and height of the 1x image.
IndexedImage MakeIndexed(int width, int height, uint8_t fill, double scale = 1)
{
    const int w = int(std::lround(width * scale)), h = int(std::lround(height * scale));
    return {w, h, std::vector<uint8_t>(size_t(w) * size_t(h), fill), scale};
}

uint8_t PixelAt(const IndexedImage& image, int x, int y)
{
    x = std::clamp(x, 0, image.Width - 1);
    y = std::clamp(y, 0, image.Height - 1);
    return image.Pixels[size_t(y) * size_t(image.Width) + size_t(x)];
}

void SetPixel(IndexedImage& image, int x, int y, uint8_t colour)
{
    if (x >= 0 && y >= 0 && x < image.Width && y < image.Height)
        image.Pixels[size_t(y) * size_t(image.Width) + size_t(x)] = colour;
}

// Pixel art drawn again at 2 and 3 pixels for one: a pixel whose neighbours
// meet along a diagonal takes their colour in the corner between them
// (the Scale2x and Scale3x rules), so that diagonals and rounds stay smooth
// where repeating every pixel would make steps of the new size.
IndexedImage Scale2x(const IndexedImage& in)
{
    IndexedImage out = MakeIndexed(in.Width * 2, in.Height * 2, 0);
    for (int y = 0; y < in.Height; ++y)
        for (int x = 0; x < in.Width; ++x) {
            const uint8_t b = PixelAt(in, x, y - 1), d = PixelAt(in, x - 1, y), e = PixelAt(in, x, y);
            const uint8_t f = PixelAt(in, x + 1, y), h = PixelAt(in, x, y + 1);
            const bool apart = b != h && d != f;
            SetPixel(out, 2 * x, 2 * y, apart && d == b ? d : e);
            SetPixel(out, 2 * x + 1, 2 * y, apart && b == f ? f : e);
            SetPixel(out, 2 * x, 2 * y + 1, apart && d == h ? d : e);
            SetPixel(out, 2 * x + 1, 2 * y + 1, apart && h == f ? f : e);
        }
    return out;
}

IndexedImage Scale3x(const IndexedImage& in)
{
    IndexedImage out = MakeIndexed(in.Width * 3, in.Height * 3, 0);
    for (int y = 0; y < in.Height; ++y)
        for (int x = 0; x < in.Width; ++x) {
            const uint8_t a = PixelAt(in, x - 1, y - 1), b = PixelAt(in, x, y - 1), c = PixelAt(in, x + 1, y - 1);
            const uint8_t d = PixelAt(in, x - 1, y), e = PixelAt(in, x, y), f = PixelAt(in, x + 1, y);
            const uint8_t g = PixelAt(in, x - 1, y + 1), h = PixelAt(in, x, y + 1), i = PixelAt(in, x + 1, y + 1);
            uint8_t cell[9] = {e, e, e, e, e, e, e, e, e};
            if (b != h && d != f) {
                cell[0] = d == b ? d : e;
                cell[1] = (d == b && e != c) || (b == f && e != a) ? b : e;
                cell[2] = b == f ? f : e;
                cell[3] = (d == b && e != g) || (d == h && e != a) ? d : e;
                cell[5] = (b == f && e != i) || (h == f && e != c) ? f : e;
                cell[6] = d == h ? d : e;
                cell[7] = (d == h && e != i) || (h == f && e != g) ? h : e;
                cell[8] = h == f ? f : e;
            }
            for (int k = 0; k < 9; ++k)
                SetPixel(out, 3 * x + k % 3, 3 * y + k / 3, cell[k]);
        }
    return out;
}

// Halves an image: each 2 x 2 block takes its most frequent colour (the
// first of them in a tie), so that the colours stay the 16.
IndexedImage HalveByMajority(const IndexedImage& in)
{
    IndexedImage out = MakeIndexed((in.Width + 1) / 2, (in.Height + 1) / 2, 0);
    for (int y = 0; y < out.Height; ++y)
        for (int x = 0; x < out.Width; ++x) {
            const uint8_t block[4] = {PixelAt(in, 2 * x, 2 * y), PixelAt(in, 2 * x + 1, 2 * y),
                                      PixelAt(in, 2 * x, 2 * y + 1), PixelAt(in, 2 * x + 1, 2 * y + 1)};
            uint8_t best = block[0];
            int bestCount = 0;
            for (uint8_t candidate : block) {
                const int count = int(std::count(block, block + 4, candidate));
                if (count > bestCount) {
                    best = candidate;
                    bestCount = count;
                }
            }
            SetPixel(out, x, y, best);
        }
    return out;
}

// Pixel art for a scale of 1.5, 2 or 3.
IndexedImage ScalePixelArt(const IndexedImage& art, double scale)
{
    if (scale == 2)
        return Scale2x(art);
    if (scale == 3)
        return Scale3x(art);
    return HalveByMajority(Scale3x(art));
}

// Marks the pixels that a piece of art leaves alone while it is scaled.
constexpr uint8_t Untouched = 255;

// Pixel art: one character per pixel; characters missing from the key are
// left alone.
void DrawArt(IndexedImage& image, int ox, int oy, const std::vector<std::string>& rows,
             const std::string& keys, const std::vector<uint8_t>& colours)
{
    if (image.Scale != 1) {
        size_t width = 0;
        for (const std::string& row : rows)
            width = std::max(width, row.size());
        IndexedImage art = MakeIndexed(int(width), int(rows.size()), Untouched);
        DrawArt(art, 0, 0, rows, keys, colours);
        const IndexedImage scaled = ScalePixelArt(art, image.Scale);
        const int left = int(std::lround(ox * image.Scale)), top = int(std::lround(oy * image.Scale));
        for (int y = 0; y < scaled.Height; ++y)
            for (int x = 0; x < scaled.Width; ++x)
                if (uint8_t colour = PixelAt(scaled, x, y); colour != Untouched)
                    SetPixel(image, left + x, top + y, colour);
        return;
    }
    for (size_t y = 0; y < rows.size(); ++y)
        for (size_t x = 0; x < rows[y].size(); ++x) {
            size_t k = keys.find(rows[y][x]);
            if (k != std::string::npos)
                SetPixel(image, ox + int(x), oy + int(y), colours[k]);
        }
}

// A small ball for the toolbar in three of the 16 colours: a dark rim and
// shadow toward the lower right, a white spot of light at the upper left.
void DrawSmallBall(IndexedImage& image, double cx, double cy, double r, uint8_t light, uint8_t dark)
{
    const double s = image.Scale;
    for (int y = int((cy - r - 1) * s); y <= int((cy + r + 1) * s); ++y)
        for (int x = int((cx - r - 1) * s); x <= int((cx + r + 1) * s); ++x) {
            double dx = (x + 0.5) / s - cx, dy = (y + 0.5) / s - cy;
            double d = std::hypot(dx, dy);
            if (d > r)
                continue;
            uint8_t colour = light;
            if (d > r - 0.95 || (dx + dy) / r > 0.85)
                colour = dark;
            if (std::hypot(dx + r * 0.38, dy + r * 0.38) < r * 0.28)
                colour = White;
            SetPixel(image, x, y, colour);
        }
}

void FillTriangle(IndexedImage& image, int ox, double x0, double y0, double x1, double y1, double x2, double y2,
                  uint8_t fill, uint8_t outline)
{
    auto edge = [](double ax, double ay, double bx, double by, double px, double py) {
        return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
    };
    double area = edge(x0, y0, x1, y1, x2, y2);
    const double s = image.Scale;
    const int edgePixels = int(std::lround(16 * s));
    for (int y = 0; y < edgePixels; ++y)
        for (int x = 0; x < edgePixels; ++x) {
            double px = (x + 0.5) / s, py = (y + 0.5) / s;
            double w0 = edge(x1, y1, x2, y2, px, py) / area;
            double w1 = edge(x2, y2, x0, y0, px, py) / area;
            double w2 = edge(x0, y0, x1, y1, px, py) / area;
            if (w0 < 0 || w1 < 0 || w2 < 0)
                continue;
            // distance to the nearest edge, roughly, in pixels
            double m = std::min({w0, w1, w2}) * std::fabs(area) /
                       std::max({std::hypot(x1 - x2, y1 - y2), std::hypot(x2 - x0, y2 - y0),
                                 std::hypot(x0 - x1, y0 - y1)});
            SetPixel(image, int(std::lround(ox * s)) + x, y, m < 0.55 ? outline : fill);
        }
}

IndexedImage DrawToolbarImages(double scale = 1)
{
    IndexedImage image = MakeIndexed(96, 16, Silver, scale);
    // 0 New: a cluster of coloured balls
    DrawSmallBall(image, 8.0, 5.2, 4.1, Blue, Navy);
    DrawSmallBall(image, 4.5, 11.0, 4.1, Red, Maroon);
    DrawSmallBall(image, 11.5, 11.0, 4.1, Yellow, Olive);
    // 1 High Score: a flag on its pole with the figure 1
    DrawArt(image, 16, 0,
            {
                "                ",
                "  ##            ",
                "  #K#######     ",
                "  #KRRRRRRRR##  ",
                "  #KRRRWWRRRRR# ",
                "  #KRRWWWRRRRR# ",
                "  #KRRRWWRRRRR# ",
                "  #KRRRWWRRRRR# ",
                "  #KRRRWWRRRRR# ",
                "  #KRRWWWWRR##  ",
                "  #K#######     ",
                "  #K            ",
                "  #K            ",
                "  #K            ",
                " ####           ",
                "                ",
            },
            "#KRW", {Black, Grey, Red, White});
    // 2 Again: two triangles pointing left; 3 Undo: one; 4 Redo: one to the right
    FillTriangle(image, 32, 1.0, 8.0, 8.5, 2.0, 8.5, 14.0, Blue, Navy);
    FillTriangle(image, 32, 7.5, 8.0, 15.0, 2.0, 15.0, 14.0, Blue, Navy);
    FillTriangle(image, 48, 3.5, 8.0, 12.0, 2.0, 12.0, 14.0, Blue, Navy);
    FillTriangle(image, 64, 12.5, 8.0, 4.0, 2.0, 4.0, 14.0, Blue, Navy);
    // 5 stays blank
    return image;
}

// Bold 6 x 9 capitals for the SCORE label.
const std::vector<std::string> LetterS = {".####.", "##..##", "##....", "###...", ".####.",
                                          "...###", "....##", "##..##", ".####."};
const std::vector<std::string> LetterC = {".####.", "##..##", "##....", "##....", "##....",
                                          "##....", "##....", "##..##", ".####."};
const std::vector<std::string> LetterO = {".####.", "##..##", "##..##", "##..##", "##..##",
                                          "##..##", "##..##", "##..##", ".####."};
const std::vector<std::string> LetterR = {"#####.", "##..##", "##..##", "##..##", "#####.",
                                          "##.##.", "##..##", "##..##", "##..##"};
const std::vector<std::string> LetterE = {"######", "##....", "##....", "##....", "#####.",
                                          "##....", "##....", "##....", "######"};

IndexedImage DrawScoreIcons(double scale = 1)
{
    IndexedImage image = MakeIndexed(60, 20, Silver, scale);
    // A pointing hand: the pieces under the pointer.
    DrawArt(image, 0, 0,
            {
                "                    ",
                "       ##           ",
                "      #ww#          ",
                "      #ww#          ",
                "      #ww#          ",
                "      #ww#          ",
                "      #ww###        ",
                "      #ww#ww###     ",
                "   ## #ww#ww#ww##   ",
                "  #ww##ww#ww#ww#w#  ",
                "  #www#wwwwwwwwww#  ",
                "   #wwwwwwwwwwwwg#  ",
                "    #wwwwwwwwwwwg#  ",
                "    #wwwwwwwwwwg#   ",
                "     #wwwwwwwwwg#   ",
                "     #wwwwwwwwg#    ",
                "      #wwwwwwwg#    ",
                "      #########     ",
                "                    ",
                "                    ",
            },
            "#wg", {Black, White, Grey});
    // SCORE in navy with a white edge below and to the right.
    const std::vector<std::string>* letters[5] = {&LetterS, &LetterC, &LetterO, &LetterR, &LetterE};
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < 5; ++i)
            DrawArt(image, 20 + 3 + i * 7 + (pass == 0 ? 1 : 0), 5 + (pass == 0 ? 1 : 0), *letters[i], "#",
                    {pass == 0 ? White : Navy});
    return image;
}

std::vector<uint8_t> MakeIndexedDib(const IndexedImage& image)
{
    std::vector<Rgb> table(StandardColours, StandardColours + 16);
    return EncodeIndexedDib(image.Width, image.Height, 4, ToImageColours(table), image.Pixels);
}

// ---------------------------------------------------------------------------
// The program's icon: four balls of the Plain tiles, two by two, on a stone
// slab with rounded corners. It is drawn in unit coordinates, so that every
// size is rendered from the shapes themselves rather than scaled.

struct IconPicture {
    int Size = 0;
    std::vector<Rgb> Pixels;     // top row first
    std::vector<double> Opacity;  // 0..1
};

// Inside the slab: the distance past its rounded edge, negative inside.
double SlabDistance(double u, double v)
{
    const double radius = 0.2, half = 0.5 - 0.02;
    double qx = std::fabs(u - 0.5) - (half - radius), qy = std::fabs(v - 0.5) - (half - radius);
    double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
    return outside + std::min(std::max(qx, qy), 0.0) - radius;
}

IconPicture DrawProgramIcon(int size)
{
    IconPicture icon;
    icon.Size = size;
    icon.Pixels.assign(size_t(size) * size_t(size), Rgb{0, 0, 0});
    icon.Opacity.assign(size_t(size) * size_t(size), 0);
    struct Placed {
        double X, Y;
        int Ball;
    };
    // red, orange, green and dark blue, as on the sheet
    const Placed balls[4] = {{0.29, 0.29, 2}, {0.71, 0.29, 1}, {0.29, 0.71, 3}, {0.71, 0.71, 4}};
    const double radius = 0.205;
    const int samples = size <= 32 ? 8 : 4;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            Rgb sum{0, 0, 0};
            double covered = 0;
            for (int j = 0; j < samples; ++j)
                for (int i = 0; i < samples; ++i) {
                    double u = (x + (i + 0.5) / samples) / size, v = (y + (j + 0.5) / samples) / size;
                    double distance = SlabDistance(u, v);
                    if (distance > 0)
                        continue;
                    Rgb colour = Stone(u * 32, v * 32, 32, 5);
                    // a bevel along the rounded edge, lit from the top left
                    double rim = SmoothStep(0.07, 0.0, -distance);
                    double lit = (0.5 - u) + (0.5 - v);
                    colour = colour * (1 + rim * Clamp(lit, -1.0, 1.0) * 0.25);
                    for (const Placed& ball : balls)
                        colour = Darken(colour, ContactShadow(u, v, ball.X, ball.Y, radius));
                    for (const Placed& ball : balls)
                        colour = BallOver(u, v, ball.X, ball.Y, radius, Balls[ball.Ball], 1.0, false, colour);
                    // a thin dark outline keeps the slab apart from any desktop
                    colour = Darken(colour, 0.55 * SmoothStep(-1.3 / size, 0.0, distance));
                    sum = sum + colour;
                    covered += 1;
                }
            size_t at = size_t(y) * size_t(size) + size_t(x);
            if (covered > 0)
                icon.Pixels[at] = sum * (1.0 / covered);
            icon.Opacity[at] = covered / (samples * samples);
        }
    return icon;
}

std::vector<uint8_t> IconOpacity(const IconPicture& icon)
{
    std::vector<uint8_t> opacity;
    opacity.reserve(icon.Opacity.size());
    for (double value : icon.Opacity)
        opacity.push_back(ToByte(value * 255));
    return opacity;
}

std::vector<uint8_t> MakeIconDib(const IconPicture& icon)
{
    return EncodeIconDib(icon.Size, ToImageColours(icon.Pixels), IconOpacity(icon));
}

bool WriteIconPng(const std::string& path, const IconPicture& icon)
{
    return WritePngFile(path, icon.Size, ToImageColours(icon.Pixels), IconOpacity(icon));
}

// ---------------------------------------------------------------------------
// The folder tree's images, 16 x 16 on the silver background that the tree
// shows in its own colour: the drives with their lamps and the folders.

struct NumberedImage {
    const char* Name;    // of the array in the generated source
    const char* Number;  // the resource number's constant
    IndexedImage Image;
};

IndexedImage DrawArtImage(const std::vector<std::string>& rows, const std::string& keys,
                          const std::vector<uint8_t>& colours, double scale)
{
    IndexedImage image = MakeIndexed(16, 16, Silver, scale);
    DrawArt(image, 0, 0, rows, keys, colours);
    return image;
}

// A 3.5-inch drive with a disk half in; the lamp is blue while idle and red
// while the drive is chosen.
IndexedImage DrawRemovableDrive(uint8_t lamp, double scale)
{
    return DrawArtImage(
        {
            "                ",
            "                ",
            "    ########    ",
            "    #nnwwwn#    ",
            "    #nnwwwn#    ",
            "    #nnnnnn#    ",
            " ############## ",
            " #wwwwwwwwwwwg# ",
            " #w#########wg# ",
            " #wwwwwwwwwwwg# ",
            " #wwwwwwwwLLwg# ",
            " #ggggggggggggg#",
            " ############## ",
            "                ",
            "                ",
            "                ",
        },
        "#nwgL", {Black, Navy, White, Grey, lamp}, scale);
}

// A hard disk box; its lamp is dark while idle and green while chosen.
IndexedImage DrawFixedDrive(uint8_t lamp, double scale)
{
    return DrawArtImage(
        {
            "                ",
            "                ",
            "                ",
            "                ",
            "    ##########  ",
            "   #wwwwwwwww## ",
            "  #wwwwwwwww#g# ",
            " ###########gg# ",
            " #wwwwwwwwww#g# ",
            " #wLLwwwwggw#g# ",
            " #wwwwwwwwww##  ",
            " ############   ",
            "                ",
            "                ",
            "                ",
            "                ",
        },
        "#wgL", {Black, White, Grey, lamp}, scale);
}

// A compact disc with a rainbow sheen and its hole.
IndexedImage DrawCompactDisc(double scale)
{
    IndexedImage image = MakeIndexed(16, 16, Silver, scale);
    for (int y = 0; y < image.Height; ++y)
        for (int x = 0; x < image.Width; ++x) {
            double dx = (x + 0.5) / scale - 8, dy = (y + 0.5) / scale - 8;
            double d = std::hypot(dx, dy);
            if (d > 7.5)
                continue;
            uint8_t colour = White;
            if (d > 6.6)
                colour = Grey;
            else if (d < 1.6)
                colour = Silver;
            else if (d < 2.6)
                colour = Grey;
            else if (dx < 0 && dy < 0 && std::fabs(dx - dy) < 3.2)
                colour = Aqua;
            else if (dx > 0 && dy > 0 && std::fabs(dx - dy) < 3.2)
                colour = Fuchsia;
            SetPixel(image, x, y, colour);
        }
    return image;
}

// A memory module: black chips on a green board with gold contacts.
IndexedImage DrawRamDisk(double scale)
{
    return DrawArtImage(
        {
            "                ",
            "                ",
            "                ",
            "                ",
            "################",
            "#dddddddddddddd#",
            "#d##d##d##d##dd#",
            "#d##d##d##d##dd#",
            "#d##d##d##d##dd#",
            "#dddddddddddddd#",
            "#yoyoyoyoyoyoyd#",
            "################",
            "                ",
            "                ",
            "                ",
            "                ",
        },
        "#doy", {Black, DarkGreen, Olive, Yellow}, scale);
}

IndexedImage DrawClosedFolder(double scale)
{
    return DrawArtImage(
        {
            "                ",
            "                ",
            "  #####         ",
            " #yyyyy#        ",
            "#yyyyyyy######  ",
            "#wwwwwwwwwwwww# ",
            "#wyyyyyyyyyyyo# ",
            "#wyyyyyyyyyyyo# ",
            "#wyyyyyyyyyyyo# ",
            "#wyyyyyyyyyyyo# ",
            "#wyyyyyyyyyyyo# ",
            "#wyyyyyyyyyyyo# ",
            "#ooooooooooooo# ",
            "###############g",
            "                ",
            "                ",
        },
        "#ywog", {Black, Yellow, White, Olive, Grey}, scale);
}

IndexedImage DrawOpenFolder(double scale)
{
    return DrawArtImage(
        {
            "                ",
            "                ",
            "  #####         ",
            " #wwwww#        ",
            "#wyyyyyy######  ",
            "#wyyyyyyyyyyyy# ",
            "#wyy############",
            "#wy#yyyyyyyyyyy#",
            "#wy#yyyyyyyyyyo#",
            "#w#yyyyyyyyyyyo#",
            "#w#yyyyyyyyyyo# ",
            "##yyyyyyyyyyyo# ",
            "##ooooooooooo#  ",
            "#############   ",
            "                ",
            "                ",
        },
        "#ywo", {Black, Yellow, White, Olive}, scale);
}

std::vector<NumberedImage> DrawFolderTreeImages(double scale = 1)
{
    return {
        {"CdRomImage", "CdRomBitmap", DrawCompactDisc(scale)},
        {"RemovableDriveImage", "RemovableDriveBitmap", DrawRemovableDrive(Blue, scale)},
        {"FixedDriveImage", "FixedDriveBitmap", DrawFixedDrive(DarkGreen, scale)},
        {"FolderImage", "FolderBitmap", DrawClosedFolder(scale)},
        {"RamDiskImage", "RamDiskBitmap", DrawRamDisk(scale)},
        {"RemovableDriveSelectedImage", "RemovableDriveSelectedBitmap", DrawRemovableDrive(Red, scale)},
        {"FixedDriveSelectedImage", "FixedDriveSelectedBitmap", DrawFixedDrive(Lime, scale)},
        {"OpenFolderImage", "OpenFolderBitmap", DrawOpenFolder(scale)},
    };
}

// ---------------------------------------------------------------------------
// The generated source

void WriteArray(std::FILE* out, const char* name, const std::vector<uint8_t>& bytes)
{
    std::fprintf(out, "const uint8_t %s[%zu] = {", name, bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i % 16 == 0)
            std::fprintf(out, "\n   ");
        std::fprintf(out, " 0x%02x,", bytes[i]);
    }
    std::fprintf(out, "\n};\n\n");
}

// The images of one scale: 100 for the 1x images the game's rules and
// tests know, 150, 200 and 300 for their drawings at those device pixel
// ratios.
struct ScaleImages {
    int Percent = 100;
    std::vector<uint8_t> Tiles, ScoreIcons, Toolbar;
    std::vector<NumberedImage> TreeImages;
};

// The array name of an image at a scale: the 1x name as it always was, the
// others with the percentage after it.
std::string ScaledName(const char* name, int percent)
{
    return percent == 100 ? std::string(name) : std::string(name) + std::to_string(percent);
}

bool WriteResourceSource(const std::string& path, const std::vector<ScaleImages>& scales,
                         const std::vector<std::pair<int, std::vector<uint8_t>>>& icons)
{
    // Binary, so that a build on any system writes the same bytes (no
    // CR before each line end).
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr)
        return false;
    std::fprintf(out,
                 "// Generated by tools/make_images.cpp at build time; edit that program instead.\n"
                 "#include \"resources/resources.h\"\n\n"
                 "namespace {\n\n");
    for (const ScaleImages& scale : scales) {
        WriteArray(out, ScaledName("BuiltInTiles", scale.Percent).c_str(), scale.Tiles);
        WriteArray(out, ScaledName("ScoreIcons", scale.Percent).c_str(), scale.ScoreIcons);
        WriteArray(out, ScaledName("ToolbarImages", scale.Percent).c_str(), scale.Toolbar);
        if (scale.Percent == 100)
            for (const auto& [size, icon] : icons)
                WriteArray(out, ("ProgramIcon" + std::to_string(size)).c_str(), icon);
        for (const NumberedImage& image : scale.TreeImages)
            WriteArray(out, ScaledName(image.Name, scale.Percent).c_str(), MakeIndexedDib(image.Image));
    }
    std::fprintf(out,
                 "struct ScaledEntry {\n"
                 "    int Number, Percent;\n"
                 "    BitmapResource Resource;\n"
                 "};\n\n"
                 "const ScaledEntry ScaledBitmaps[] = {\n");
    for (const ScaleImages& scale : scales) {
        if (scale.Percent == 100)
            continue;
        auto entry = [&](const char* number, const std::string& name) {
            std::fprintf(out, "    {%s, %d, {%s, sizeof %s}},\n", number, scale.Percent, name.c_str(), name.c_str());
        };
        entry("BuiltInTilesBitmap", ScaledName("BuiltInTiles", scale.Percent));
        entry("ScoreIconsBitmap", ScaledName("ScoreIcons", scale.Percent));
        entry("ToolbarBitmap", ScaledName("ToolbarImages", scale.Percent));
        for (const NumberedImage& image : scale.TreeImages)
            entry(image.Number, ScaledName(image.Name, scale.Percent));
    }
    std::fprintf(out, "};\n\n}  // namespace\n\nconst IconImage ProgramIconImages[] = {\n");
    for (const auto& [size, icon] : icons)
        std::fprintf(out, "    {ProgramIcon%d, sizeof ProgramIcon%d},\n", size, size);
    std::fprintf(out,
                 "};\n"
                 "const size_t ProgramIconImageCount = %zu;\n\n"
                 "BitmapResource FindBitmapResource(int number)\n"
                 "{\n"
                 "    switch (number) {\n"
                 "    case BuiltInTilesBitmap:\n"
                 "        return {BuiltInTiles, sizeof BuiltInTiles};\n"
                 "    case ScoreIconsBitmap:\n"
                 "        return {ScoreIcons, sizeof ScoreIcons};\n"
                 "    case ToolbarBitmap:\n"
                 "        return {ToolbarImages, sizeof ToolbarImages};\n",
                 icons.size());
    for (const NumberedImage& image : scales.front().TreeImages)
        std::fprintf(out, "    case %s:\n        return {%s, sizeof %s};\n", image.Number, image.Name, image.Name);
    std::fprintf(out,
                 "    default:\n"
                 "        return {nullptr, 0};\n"
                 "    }\n"
                 "}\n\n"
                 "BitmapResource FindScaledBitmapResource(int number, int percent)\n"
                 "{\n"
                 "    for (const ScaledEntry& entry : ScaledBitmaps)\n"
                 "        if (entry.Number == number && entry.Percent == percent)\n"
                 "            return entry.Resource;\n"
                 "    return {nullptr, 0};\n"
                 "}\n");
    return std::fclose(out) == 0;
}

// 150 as "1.5", 200 as "2".
std::string RatioName(int percent)
{
    // snprintf, not string sums: GCC 12's -Wrestrict misreads those at -O2.
    char name[16];
    if (percent % 100 != 0)
        std::snprintf(name, sizeof name, "%d.%d", percent / 100, percent % 100 / 10);
    else
        std::snprintf(name, sizeof name, "%d", percent / 100);
    return name;
}

// The colour-table entries of an 8-bit bitmap block (its ClrUsed, or 256).
size_t ColourCount(const std::vector<uint8_t>& dib)
{
    const uint32_t used = uint32_t(dib[32]) | uint32_t(dib[33]) << 8 | uint32_t(dib[34]) << 16 | uint32_t(dib[35]) << 24;
    return used != 0 ? used : 256;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_images <output.cpp> <data_dir>\n");
        return 2;
    }
    const std::string source = argv[1], dataDirectory = argv[2];

    // Every image at 1x and drawn again for the device pixel ratios 1.5, 2
    // and 3 (the 1x Plain tiles' colour count is what plain.bmp keeps).
    std::vector<ScaleImages> scales;
    size_t plainColours = 0;
    for (int percent : {100, 150, 200, 300}) {
        const double scale = percent / 100.0;
        ScaleImages images;
        images.Percent = percent;
        Canvas plain = DrawPlainTiles(scale);
        std::vector<RegionChains> chains = SnapCanvasToChains(plain, false);
        std::vector<Rgb> palette;
        std::vector<uint8_t> indices;
        ReduceTo256(plain, chains, palette, indices);
        images.Tiles = EncodeIndexedDib(plain.Width, plain.Height, 8, ToImageColours(palette), indices);
        if (percent == 100)
            plainColours = palette.size();
        images.ScoreIcons = MakeIndexedDib(DrawScoreIcons(scale));
        images.Toolbar = MakeIndexedDib(DrawToolbarImages(scale));
        images.TreeImages = DrawFolderTreeImages(scale);
        scales.push_back(std::move(images));
    }
    const std::vector<uint8_t>& tiles = scales.front().Tiles;
    // 32 and 16 first, as icon 128 holds them; then the sizes they take at
    // the device pixel ratios 1.5, 2 and 3.
    std::vector<std::pair<int, std::vector<uint8_t>>> icons;
    for (int size : {32, 16, 24, 48, 64, 96})
        icons.push_back({size, MakeIconDib(DrawProgramIcon(size))});
    if (!WriteResourceSource(source, scales, icons)) {
        std::fprintf(stderr, "make_images: cannot write %s\n", source.c_str());
        return 1;
    }
    const size_t slash = source.find_last_of('/');
    const std::string iconFolder = (slash == std::string::npos ? std::string(".") : source.substr(0, slash)) + "/icons";
    for (int size : {16, 32, 48, 64, 128, 256}) {
        const std::string path = iconFolder + "/kaitel32-" + std::to_string(size) + ".png";
        if (!WriteIconPng(path, DrawProgramIcon(size))) {
            std::fprintf(stderr, "make_images: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    const std::string plainPath = dataDirectory + "/tiles/plain.bmp";
    const std::string michiPath = dataDirectory + "/tiles/michi.bmp";
    const std::string animatedPath = dataDirectory + "/tiles/animated.bmp";
    const std::string colourBlindPath = dataDirectory + "/tiles/colour-blind.bmp";
    Canvas michi = DrawMichiTiles();
    SnapCanvasToChains(michi, false);
    Canvas animated = DrawAnimated32Tiles();
    SnapAnimated32Tiles(animated);
    Canvas colourBlind = DrawColourBlindTiles();
    SnapCanvasToChains(colourBlind, false);
    // The built-in tiles as a file too, so that a player can choose them
    // again after another set.
    if (!WriteBmpFile(plainPath, tiles, uint32_t(plainColours * 4)) ||
        !WriteBmpFile(michiPath, Make24BitDib(michi), 0) || !WriteBmpFile(animatedPath, Make24BitDib(animated), 0) ||
        !WriteBmpFile(colourBlindPath, Make24BitDib(colourBlind), 0)) {
        std::fprintf(stderr, "make_images: cannot write the tile sets into %s/tiles\n", dataDirectory.c_str());
        return 1;
    }
    // The shipped sets drawn again for the higher device pixel ratios, each
    // beside its file as name@<ratio>x.bmp, where the game looks for them;
    // the large drawings take most of the build's time, so each ratio is
    // drawn on a thread of its own.
    struct ScaledSets {
        Canvas Michi, Animated, ColourBlind;
    };
    std::vector<std::future<ScaledSets>> drawn;
    for (const ScaleImages& images : scales) {
        if (images.Percent == 100)
            continue;
        const double scale = images.Percent / 100.0;
        drawn.push_back(std::async(std::launch::async, [scale] {
            ScaledSets sets{DrawMichiTiles(scale), DrawAnimated32Tiles(scale), DrawColourBlindTiles(scale)};
            SnapCanvasToChains(sets.Michi, false);
            SnapAnimated32Tiles(sets.Animated);
            SnapCanvasToChains(sets.ColourBlind, false);
            return sets;
        }));
    }
    for (size_t i = 0; i < drawn.size(); ++i) {
        const ScaleImages& images = scales[i + 1];
        const ScaledSets sets = drawn[i].get();
        std::string suffix = "@";
        suffix.append(RatioName(images.Percent)).append("x.bmp");
        const std::string tiles = dataDirectory + "/tiles/";
        if (!WriteBmpFile(tiles + "plain" + suffix, images.Tiles, uint32_t(ColourCount(images.Tiles) * 4)) ||
            !WriteBmpFile(tiles + "michi" + suffix, Make24BitDib(sets.Michi), 0) ||
            !WriteBmpFile(tiles + "animated" + suffix, Make24BitDib(sets.Animated), 0) ||
            !WriteBmpFile(tiles + "colour-blind" + suffix, Make24BitDib(sets.ColourBlind), 0)) {
            std::fprintf(stderr, "make_images: cannot write the scaled tile sets into %s/tiles\n",
                         dataDirectory.c_str());
            return 1;
        }
    }
    return 0;
}
