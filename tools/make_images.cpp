// Draws the program's built-in images and the tile sets it ships:
//
//   103  the Plain tiles, 192 x 64, 256 colours: a stone cell and five shaded
//        balls, normal and marked
//   106  the score bar icons, 60 x 20, 16 colours: a pointing hand and SCORE
//   128  the toolbar images, 96 x 16, 16 colours: New, High Score, Again,
//        Undo, Redo and a blank
//   <data_dir>/tiles/michi.bmp     256 x 128 path tiles
//   <data_dir>/tiles/animated.bmp  480 x 384 animated balls, 20 frames of 24
//
// Usage: make_images <output.cpp> <data_dir>
//
// The first three are written as C++ arrays (information header, colour
// table, pixels) with FindBitmapResource to find them; the tile sets as BMP
// files. Everything is drawn here from shapes, analytic shading and a small
// hand-made pixel font.
//
// The game shrinks tiles for the smaller cell sizes by ANDing together all
// source pixels that fall on one screen pixel. AND never gives more than the
// smallest value, and values on either side of a power of two AND to far
// less (127 & 128 is 0). So the drawings keep every channel that should stay
// bright at or above 128 everywhere on a shape (the stone, the bright channels
// of each ball), and let shapes that must survive shrinking be darker than
// what surrounds them (the pipes of the path tiles). Each ball then shrinks
// to its own mix of bright and dark channels, which keeps the five kinds
// apart even at 4 pixels.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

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

struct Canvas {
    int Width = 0, Height = 0;
    std::vector<Rgb> Pixels;
};

Canvas MakeCanvas(int width, int height, Rgb fill)
{
    Canvas canvas;
    canvas.Width = width;
    canvas.Height = height;
    canvas.Pixels.assign(size_t(width) * size_t(height), fill);
    return canvas;
}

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
// grid of sub-pixel points; u and v run over 0..size inside the square.
template <typename Sampler>
void RenderSquare(Canvas& canvas, int ox, int oy, int size, int samples, Sampler sample)
{
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            Rgb sum{0, 0, 0};
            for (int j = 0; j < samples; ++j)
                for (int i = 0; i < samples; ++i)
                    sum = sum + sample(x + (i + 0.5) / samples, y + (j + 0.5) / samples);
            At(canvas, ox + x, oy + y) = sum * (1.0 / (samples * samples));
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
Rgb Stone(double u, double v, double size, int seed)
{
    double x = u / size, y = v / size;
    double cloud = Fbm(x * 3.1 + 7.3, y * 3.1 + 1.9, seed);
    double vein = std::fabs(Fbm(x * 2.2 + 3.0, y * 2.2 + 11.0, seed + 100) - 0.5);
    double grain = HashUnit(int(u * 2), int(v * 2), seed + 7);
    double g = 0.805 + 0.075 * (cloud - 0.5) - 0.03 * SmoothStep(0.06, 0.0, vein) + 0.02 * (grain - 0.5);
    // bevel: lit from the top left
    double edge = 1.8 / size;
    double top = SmoothStep(edge, 0.0, std::min(x, y));
    double bottom = SmoothStep(edge, 0.0, std::min(1 - x, 1 - y));
    g += 0.05 * top - 0.07 * bottom;
    double level = Clamp(g, 0.69, 0.9) * 255;
    return {level * 0.985, level, level * 1.02};
}

// ---------------------------------------------------------------------------
// Shaded balls

// Which channels of a ball's colour are bright: they are kept at 128 or
// more over the whole ball, so that shrinking cannot wipe them out.
struct BallPaint {
    Rgb Base;
    bool Bright[3];
};

const BallPaint Balls[5] = {
    {{95, 185, 250}, {false, true, true}},   // light blue
    {{250, 150, 35}, {true, true, false}},   // orange
    {{225, 38, 38}, {true, false, false}},   // red
    {{55, 190, 60}, {false, true, false}},   // green
    {{40, 62, 205}, {false, false, true}},   // dark blue
};

const Vec3 LightDirection = Normalize({-0.55, -0.7, 0.8});

// The colour of a ball at unit normal n. brightness scales the lit colour;
// floor is the least value a bright channel may take.
Rgb ShadeBall(Vec3 n, const BallPaint& paint, double brightness, double floor)
{
    double diffuse = std::max(0.0, Dot(n, LightDirection));
    double bounce = 0.22 * std::pow(std::max(0.0, Dot(n, Normalize({0.5, 0.8, 0.3}))), 2.0);
    double light = (0.28 + 0.78 * diffuse + bounce) * brightness;
    Vec3 half = Normalize({LightDirection.X, LightDirection.Y, LightDirection.Z + 1});
    double highlight = Dot(n, half);
    double specular = std::pow(std::max(0.0, highlight), 70.0) * 0.95 + std::pow(std::max(0.0, highlight), 9.0) * 0.12;
    double channels[3] = {paint.Base.R, paint.Base.G, paint.Base.B};
    for (int c = 0; c < 3; ++c) {
        double value = channels[c] * light;
        value = value + (255 - value) * Clamp(specular, 0.0, 1.0);
        value = Clamp(value, 0.0, 255.0);
        if (paint.Bright[c])
            value = floor + value * (255 - floor) / 255;
        else
            value = value * 0.92;
        channels[c] = value;
    }
    return {channels[0], channels[1], channels[2]};
}

// The ball centred at (cx, cy) with radius r: its colour at (u, v), or the
// background when (u, v) is outside it.
Rgb BallOver(double u, double v, double cx, double cy, double r, const BallPaint& paint, double brightness,
             double floor, Rgb background)
{
    double dx = (u - cx) / r, dy = (v - cy) / r;
    double d2 = dx * dx + dy * dy;
    if (d2 >= 1)
        return background;
    Vec3 n{dx, dy, std::sqrt(1 - d2)};
    return ShadeBall(n, paint, brightness, floor);
}

// How much the soft shadow under a ball darkens the stone at (u, v).
double ContactShadow(double u, double v, double cx, double cy, double r)
{
    double dx = u - (cx + r * 0.16), dy = v - (cy + r * 0.2);
    double d = std::sqrt(dx * dx + dy * dy) / r;
    return 0.22 * SmoothStep(1.12, 0.85, d);
}

// The shadow cone of a marked ball: a wedge from the ball toward the lower
// right corner, as if a light stood low at the upper left.
double ConeShadow(double u, double v, double cx, double cy, double r)
{
    double dx = u - cx, dy = v - cy;
    double along = (dx + dy) / std::sqrt(2.0);
    double across = std::fabs(dx - dy) / std::sqrt(2.0);
    if (along <= 0)
        return ContactShadow(u, v, cx, cy, r) * 1.4;
    double halfWidth = r * 0.98 + along * 0.35;
    double inside = SmoothStep(halfWidth + 1.2, halfWidth - 1.2, across);
    double fade = 1 - 0.35 * SmoothStep(0, r * 2.4, along);
    return std::max(0.3 * inside * fade, ContactShadow(u, v, cx, cy, r) * 1.4);
}

Rgb Darken(Rgb colour, double amount) { return colour * (1 - amount); }

// ---------------------------------------------------------------------------
// Writing bitmaps

void PutU16(std::vector<uint8_t>& out, uint32_t value)
{
    out.push_back(uint8_t(value));
    out.push_back(uint8_t(value >> 8));
}

void PutU32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(value >> (8 * i)));
}

uint8_t ToByte(double v) { return uint8_t(Clamp(std::lround(v), 0, 255)); }

// The 40-byte information header, the colour table and the pixel rows,
// bottom row first, each padded to 4 bytes. indices holds one entry per
// pixel (top row first) for indexed images; 24-bit images take canvas.
std::vector<uint8_t> MakeDib(int width, int height, int bitCount, const std::vector<Rgb>& table,
                             const std::vector<uint8_t>& indices, const Canvas* canvas)
{
    std::vector<uint8_t> out;
    size_t rowBytes = (size_t(bitCount) * size_t(width) + 31) / 32 * 4;
    PutU32(out, 40);
    PutU32(out, uint32_t(width));
    PutU32(out, uint32_t(height));
    PutU16(out, 1);
    PutU16(out, uint32_t(bitCount));
    PutU32(out, 0);
    PutU32(out, uint32_t(rowBytes * size_t(height)));
    PutU32(out, 2835);
    PutU32(out, 2835);
    PutU32(out, 0);
    PutU32(out, 0);
    for (const Rgb& colour : table) {
        out.push_back(ToByte(colour.B));
        out.push_back(ToByte(colour.G));
        out.push_back(ToByte(colour.R));
        out.push_back(0);
    }
    for (int y = height - 1; y >= 0; --y) {
        std::vector<uint8_t> row(rowBytes, 0);
        for (int x = 0; x < width; ++x) {
            size_t at = size_t(y) * size_t(width) + size_t(x);
            switch (bitCount) {
            case 4:
                row[size_t(x) / 2] |= uint8_t(x % 2 == 0 ? indices[at] << 4 : indices[at]);
                break;
            case 8:
                row[size_t(x)] = indices[at];
                break;
            default: {
                const Rgb& colour = canvas->Pixels[at];
                row[size_t(x) * 3] = ToByte(colour.B);
                row[size_t(x) * 3 + 1] = ToByte(colour.G);
                row[size_t(x) * 3 + 2] = ToByte(colour.R);
            }
            }
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

bool WriteBmpFile(const std::string& path, const std::vector<uint8_t>& dib, uint32_t tableBytes)
{
    std::vector<uint8_t> file{'B', 'M'};
    PutU32(file, uint32_t(14 + dib.size()));
    PutU32(file, 0);
    PutU32(file, 14 + 40 + tableBytes);
    file.insert(file.end(), dib.begin(), dib.end());
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr)
        return false;
    bool ok = std::fwrite(file.data(), 1, file.size(), out) == file.size();
    return std::fclose(out) == 0 && ok;
}

std::vector<uint8_t> Make24BitDib(const Canvas& canvas)
{
    return MakeDib(canvas.Width, canvas.Height, 24, {}, {}, &canvas);
}

// ---------------------------------------------------------------------------
// Reducing a drawing to 256 colours: median cut, then a few rounds of
// k-means. No dithering: dithered pixels would AND into noise when shrunk.

double Distance2(const Rgb& a, const Rgb& b)
{
    double dr = a.R - b.R, dg = a.G - b.G, db = a.B - b.B;
    return dr * dr * 0.9 + dg * dg * 1.2 + db * db * 0.7;
}

std::vector<Rgb> MedianCutPalette(const std::vector<Rgb>& pixels, size_t colours)
{
    std::vector<std::vector<Rgb>> boxes{pixels};
    auto channel = [](const Rgb& c, int k) { return k == 0 ? c.R : k == 1 ? c.G : c.B; };
    while (boxes.size() < colours) {
        size_t best = boxes.size();
        int bestChannel = 0;
        double bestRange = 0;
        for (size_t i = 0; i < boxes.size(); ++i) {
            if (boxes[i].size() < 2)
                continue;
            for (int k = 0; k < 3; ++k) {
                double lo = 1e9, hi = -1e9;
                for (const Rgb& c : boxes[i]) {
                    lo = std::min(lo, channel(c, k));
                    hi = std::max(hi, channel(c, k));
                }
                double range = (hi - lo) * std::sqrt(double(boxes[i].size()));
                if (range > bestRange) {
                    bestRange = range;
                    best = i;
                    bestChannel = k;
                }
            }
        }
        if (best == boxes.size() || bestRange <= 0)
            break;
        std::vector<Rgb>& box = boxes[best];
        std::sort(box.begin(), box.end(),
                  [&](const Rgb& a, const Rgb& b) { return channel(a, bestChannel) < channel(b, bestChannel); });
        std::vector<Rgb> upper(box.begin() + long(box.size() / 2), box.end());
        box.resize(box.size() / 2);
        boxes.push_back(upper);
    }
    std::vector<Rgb> palette;
    for (const std::vector<Rgb>& box : boxes) {
        Rgb sum{0, 0, 0};
        for (const Rgb& c : box)
            sum = sum + c;
        palette.push_back(sum * (1.0 / double(box.size())));
    }
    return palette;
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

void QuantizeTo256(const Canvas& canvas, std::vector<Rgb>& palette, std::vector<uint8_t>& indices)
{
    palette = MedianCutPalette(canvas.Pixels, 256);
    indices.assign(canvas.Pixels.size(), 0);
    for (int round = 0; round < 8; ++round) {
        std::vector<Rgb> sums(palette.size(), Rgb{0, 0, 0});
        std::vector<int> counts(palette.size(), 0);
        for (size_t i = 0; i < canvas.Pixels.size(); ++i) {
            size_t k = Nearest(palette, canvas.Pixels[i]);
            indices[i] = uint8_t(k);
            sums[k] = sums[k] + canvas.Pixels[i];
            ++counts[k];
        }
        for (size_t k = 0; k < palette.size(); ++k)
            if (counts[k] > 0)
                palette[k] = sums[k] * (1.0 / counts[k]);
    }
    for (size_t i = 0; i < canvas.Pixels.size(); ++i)
        indices[i] = uint8_t(Nearest(palette, canvas.Pixels[i]));
    // Palettes are written as bytes: round once here so that what the
    // nearest-colour search saw is what is stored.
    for (Rgb& colour : palette)
        colour = {double(ToByte(colour.R)), double(ToByte(colour.G)), double(ToByte(colour.B))};
    palette.resize(256, Rgb{0, 0, 0});
}

// ---------------------------------------------------------------------------
// Image 103: the Plain tiles

Canvas DrawPlainTiles()
{
    const int cell = 32;
    const double radius = 13.3, centre = 15.6;
    Canvas canvas = MakeCanvas(6 * cell, 2 * cell, {0, 0, 0});
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 6; ++column) {
            bool marked = row == 1;
            RenderSquare(canvas, column * cell, row * cell, cell, 6, [&](double u, double v) {
                Rgb stone = Stone(u, v, cell, 11);
                if (column == 0)
                    return stone;
                const BallPaint& paint = Balls[column - 1];
                double shadow = marked ? ConeShadow(u, v, centre, centre, radius)
                                       : ContactShadow(u, v, centre, centre, radius);
                Rgb ground = Darken(stone, shadow);
                return marked ? BallOver(u, v, centre, centre, radius, paint, 0.72, 128, ground)
                              : BallOver(u, v, centre, centre, radius, paint, 1.0, 140, ground);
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

Rgb PaperGround(double u, double v, double size, bool marked)
{
    double x = u / size, y = v / size;
    double cloud = Fbm(x * 2.7 + 4.0, y * 2.7 + 9.0, 29);
    double edge = 1.6 / size;
    double top = SmoothStep(edge, 0.0, std::min(x, y));
    double bottom = SmoothStep(edge, 0.0, std::min(1 - x, 1 - y));
    double shade = 1 + 0.035 * (cloud - 0.5) + 0.03 * top - 0.06 * bottom;
    Rgb base = marked ? Rgb{255, 236, 150} : Rgb{232, 226, 212};
    Rgb colour = base * shade;
    return {Clamp(colour.R, 0, 255), Clamp(colour.G, 0, 255), Clamp(colour.B, 0, 255)};
}

// A tube of the given half width whose centre line lies at distance d:
// rounder in the middle, darker toward its walls.
Rgb TubeColour(double d, double halfWidth, Rgb body, Rgb shine)
{
    double t = Clamp(d / halfWidth, 0.0, 1.0);
    double light = 0.55 + 0.5 * std::sqrt(1 - t * t);
    Rgb colour = body * light;
    double gleam = std::pow(std::max(0.0, 1 - std::fabs(t - 0.0) * 2.6), 2.0);
    return Mix(colour, shine, 0.55 * gleam);
}

Canvas DrawMichiTiles()
{
    const int cell = 32;
    const double c = 15.5, halfWidth = 4.6, hubRadius = 7.0;
    Canvas canvas = MakeCanvas(8 * cell, 4 * cell, {0, 0, 0});
    for (int mask = 0; mask < 16; ++mask)
        for (int marked = 0; marked < 2; ++marked) {
            int ox = (mask & 7) * cell, oy = ((mask >> 3) + 2 * marked) * cell;
            Rgb body = marked ? Rgb{215, 70, 20} : Rgb{52, 84, 128};
            Rgb shine = marked ? Rgb{255, 200, 120} : Rgb{150, 185, 220};
            Rgb rim = marked ? Rgb{120, 30, 0} : Rgb{22, 34, 58};
            RenderSquare(canvas, ox, oy, cell, 6, [&](double u, double v) {
                Rgb ground = PaperGround(u, v, cell, marked != 0);
                if (mask == 0)
                    return ground;
                // distance to the nearest arm (arms reach past the edge so that
                // neighbouring tiles join seamlessly)
                double d = 1e9;
                if (mask & 1)
                    d = std::min(d, SegmentDistance(u, v, c, c, c, -2));
                if (mask & 2)
                    d = std::min(d, SegmentDistance(u, v, c, c, c, cell + 2));
                if (mask & 4)
                    d = std::min(d, SegmentDistance(u, v, c, c, cell + 2, c));
                if (mask & 8)
                    d = std::min(d, SegmentDistance(u, v, c, c, -2, c));
                double hub = std::sqrt((u - c) * (u - c) + (v - c) * (v - c));
                // a soft drop shadow to the lower right
                double sd = 1e9;
                if (mask & 1)
                    sd = std::min(sd, SegmentDistance(u - 1.5, v - 1.5, c, c, c, -2));
                if (mask & 2)
                    sd = std::min(sd, SegmentDistance(u - 1.5, v - 1.5, c, c, c, cell + 2));
                if (mask & 4)
                    sd = std::min(sd, SegmentDistance(u - 1.5, v - 1.5, c, c, cell + 2, c));
                if (mask & 8)
                    sd = std::min(sd, SegmentDistance(u - 1.5, v - 1.5, c, c, -2, c));
                double shubs = std::sqrt((u - 1.5 - c) * (u - 1.5 - c) + (v - 1.5 - c) * (v - 1.5 - c));
                double shadow = std::max(SmoothStep(halfWidth + 2.0, halfWidth, sd),
                                         SmoothStep(hubRadius + 2.0, hubRadius, shubs));
                Rgb colour = Darken(ground, 0.18 * shadow);
                if (hub < hubRadius) {
                    // the joint: a flat ring with a round boss in the middle
                    if (hub > hubRadius - 1.2)
                        colour = rim;
                    else
                        colour = TubeColour(hub * 0.8, hubRadius, body, shine);
                } else if (d < halfWidth) {
                    colour = d > halfWidth - 1.0 ? rim : TubeColour(d, halfWidth, body, shine);
                }
                return colour;
            });
        }
    return canvas;
}

// ---------------------------------------------------------------------------
// The Animated tiles: 24-pixel cells, 20 frames

constexpr int AnimatedFrames = 20;

Canvas DrawAnimatedTiles()
{
    const int cell = 24;
    const double radius = 10.0, centre = 11.7;
    Canvas canvas = MakeCanvas(AnimatedFrames * cell, 16 * cell, {0, 0, 0});
    auto stoneCell = [&](int ox, int oy) {
        RenderSquare(canvas, ox, oy, cell, 6, [&](double u, double v) { return Stone(u, v, cell, 23); });
    };
    for (int column = 0; column < AnimatedFrames; ++column)
        stoneCell(column * cell, 0);
    for (int kind = 1; kind <= 5; ++kind) {
        const BallPaint& paint = Balls[kind - 1];
        auto ballCell = [&](int ox, int oy, double scale, double brightness, double sparkle) {
            RenderSquare(canvas, ox, oy, cell, 6, [&](double u, double v) {
                Rgb stone = Stone(u, v, cell, 23);
                double r = radius * scale;
                if (r < 0.05)
                    return stone;
                Rgb ground = Darken(stone, ContactShadow(u, v, centre, centre, r) * std::min(1.0, scale));
                Rgb colour = BallOver(u, v, centre, centre, r, paint, brightness, 140, ground);
                if (sparkle > 0) {
                    // a thin ring of light that widens while the ball goes
                    double d = std::sqrt((u - centre) * (u - centre) + (v - centre) * (v - centre));
                    double ringRadius = radius * (1.05 - 0.55 * scale);
                    double ring = SmoothStep(1.3, 0.0, std::fabs(d - ringRadius)) * sparkle;
                    colour = Mix(colour, Rgb{255, 255, 240}, Clamp(ring, 0.0, 1.0) * 0.8);
                }
                return colour;
            });
        };
        // the still image, repeated along its row
        for (int column = 0; column < AnimatedFrames; ++column)
            ballCell(column * cell, (3 * kind - 2) * cell, 1.0, 1.0, 0);
        // selection: the ball swells and glows, and settles back
        for (int frame = 0; frame < AnimatedFrames; ++frame) {
            double phase = (1 - std::cos(2 * M_PI * frame / AnimatedFrames)) / 2;
            ballCell(frame * cell, (3 * kind - 1) * cell, 1.0 + 0.14 * phase, 1.0 + 0.28 * phase, 0);
        }
        // disappearing: the ball shrinks to nothing inside a fading ring
        for (int frame = 0; frame < AnimatedFrames; ++frame) {
            double t = double(frame + 1) / AnimatedFrames;
            double scale = frame == AnimatedFrames - 1 ? 0 : std::pow(1 - t, 0.8);
            ballCell(frame * cell, 3 * kind * cell, scale, 1.0 + 0.4 * t, frame < AnimatedFrames - 1 ? 1 - t : 0);
        }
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

struct IndexedImage {
    int Width, Height;
    std::vector<uint8_t> Pixels;
};

IndexedImage MakeIndexed(int width, int height, uint8_t fill)
{
    return {width, height, std::vector<uint8_t>(size_t(width) * size_t(height), fill)};
}

void SetPixel(IndexedImage& image, int x, int y, uint8_t colour)
{
    if (x >= 0 && y >= 0 && x < image.Width && y < image.Height)
        image.Pixels[size_t(y) * size_t(image.Width) + size_t(x)] = colour;
}

// Pixel art: one character per pixel; characters missing from the key are
// left alone.
void DrawArt(IndexedImage& image, int ox, int oy, const std::vector<std::string>& rows,
             const std::string& keys, const std::vector<uint8_t>& colours)
{
    for (size_t y = 0; y < rows.size(); ++y)
        for (size_t x = 0; x < rows[y].size(); ++x) {
            size_t k = keys.find(rows[y][x]);
            if (k != std::string::npos)
                SetPixel(image, ox + int(x), oy + int(y), colours[k]);
        }
}

// A small ball for the toolbar: shaded, then snapped to the 16 colours.
void DrawSmallBall(IndexedImage& image, double cx, double cy, double r, uint8_t light, uint8_t dark)
{
    for (int y = int(cy - r - 1); y <= int(cy + r + 1); ++y)
        for (int x = int(cx - r - 1); x <= int(cx + r + 1); ++x) {
            double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            double d = std::sqrt(dx * dx + dy * dy);
            if (d > r)
                continue;
            double hx = dx + r * 0.35, hy = dy + r * 0.35;
            double highlight = std::sqrt(hx * hx + hy * hy);
            uint8_t colour = light;
            if (d > r - 1.0 || dx + dy > r * 0.75)
                colour = dark;
            if (highlight < r * 0.3)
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
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            double px = x + 0.5, py = y + 0.5;
            double w0 = edge(x1, y1, x2, y2, px, py) / area;
            double w1 = edge(x2, y2, x0, y0, px, py) / area;
            double w2 = edge(x0, y0, x1, y1, px, py) / area;
            if (w0 < 0 || w1 < 0 || w2 < 0)
                continue;
            // distance to the nearest edge, roughly, in pixels
            double m = std::min({w0, w1, w2}) * std::fabs(area) /
                       std::max({std::hypot(x1 - x2, y1 - y2), std::hypot(x2 - x0, y2 - y0),
                                 std::hypot(x0 - x1, y0 - y1)});
            SetPixel(image, ox + x, y, m < 0.55 ? outline : fill);
        }
}

IndexedImage DrawToolbarImages()
{
    IndexedImage image = MakeIndexed(96, 16, Silver);
    // 0 New: a cluster of coloured balls
    DrawSmallBall(image, 5.0, 10.6, 4.2, Red, Maroon);
    DrawSmallBall(image, 11.2, 10.6, 4.2, Lime, DarkGreen);
    DrawSmallBall(image, 8.1, 5.1, 4.2, Blue, Navy);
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
    FillTriangle(image, 48, 3.0, 8.0, 12.5, 1.5, 12.5, 14.5, DarkGreen, Black);
    FillTriangle(image, 48, 4.4, 8.0, 11.3, 3.3, 11.3, 12.7, Lime, DarkGreen);
    FillTriangle(image, 64, 13.0, 8.0, 3.5, 1.5, 3.5, 14.5, DarkGreen, Black);
    FillTriangle(image, 64, 11.6, 8.0, 4.7, 3.3, 4.7, 12.7, Lime, DarkGreen);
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

IndexedImage DrawScoreIcons()
{
    IndexedImage image = MakeIndexed(60, 20, Silver);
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
    return MakeDib(image.Width, image.Height, 4, table, image.Pixels, nullptr);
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

bool WriteResourceSource(const std::string& path, const std::vector<uint8_t>& tiles,
                         const std::vector<uint8_t>& scoreIcons, const std::vector<uint8_t>& toolbar)
{
    std::FILE* out = std::fopen(path.c_str(), "w");
    if (out == nullptr)
        return false;
    std::fprintf(out,
                 "// Generated by tools/make_images.cpp at build time; edit that program instead.\n"
                 "#include \"resources/resources.h\"\n\n"
                 "namespace {\n\n");
    WriteArray(out, "BuiltInTiles", tiles);
    WriteArray(out, "ScoreIcons", scoreIcons);
    WriteArray(out, "ToolbarImages", toolbar);
    std::fprintf(out,
                 "}  // namespace\n\n"
                 "BitmapResource FindBitmapResource(int number)\n"
                 "{\n"
                 "    switch (number) {\n"
                 "    case BuiltInTilesBitmap:\n"
                 "        return {BuiltInTiles, sizeof BuiltInTiles};\n"
                 "    case ScoreIconsBitmap:\n"
                 "        return {ScoreIcons, sizeof ScoreIcons};\n"
                 "    case ToolbarBitmap:\n"
                 "        return {ToolbarImages, sizeof ToolbarImages};\n"
                 "    default:\n"
                 "        return {nullptr, 0};\n"
                 "    }\n"
                 "}\n");
    return std::fclose(out) == 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_images <output.cpp> <data_dir>\n");
        return 2;
    }
    const std::string source = argv[1], dataDirectory = argv[2];

    Canvas plain = DrawPlainTiles();
    std::vector<Rgb> palette;
    std::vector<uint8_t> indices;
    QuantizeTo256(plain, palette, indices);
    std::vector<uint8_t> tiles = MakeDib(plain.Width, plain.Height, 8, palette, indices, nullptr);
    std::vector<uint8_t> scoreIcons = MakeIndexedDib(DrawScoreIcons());
    std::vector<uint8_t> toolbar = MakeIndexedDib(DrawToolbarImages());

    if (!WriteResourceSource(source, tiles, scoreIcons, toolbar)) {
        std::fprintf(stderr, "make_images: cannot write %s\n", source.c_str());
        return 1;
    }
    const std::string michiPath = dataDirectory + "/tiles/michi.bmp";
    const std::string animatedPath = dataDirectory + "/tiles/animated.bmp";
    if (!WriteBmpFile(michiPath, Make24BitDib(DrawMichiTiles()), 0) ||
        !WriteBmpFile(animatedPath, Make24BitDib(DrawAnimatedTiles()), 0)) {
        std::fprintf(stderr, "make_images: cannot write the tile sets into %s/tiles\n", dataDirectory.c_str());
        return 1;
    }
    return 0;
}
