// The splash picture and the window icon, drawn pixel by pixel: no system
// font and no file is involved, so the pictures are the same on every
// machine. The splash: a ship under sail against a setting sun, with the
// program's name in a small block letter face.
#include "art.h"

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QPointF>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

#include "toolkit.h"

namespace platform {

namespace {

struct Rgb {
    int r, g, b;
};

Rgb mix(Rgb a, Rgb b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    auto channel = [t](int x, int y) { return int(std::lround(x + (y - x) * t)); };
    return {channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b)};
}

// A canvas of 24-bit pixels.
class Canvas {
public:
    // The pixels start undefined. The scene relies on sky and sea together covering the whole
    // picture before something is blended over it.
    Canvas(int w, int h) : img_(w, h, QImage::Format_RGB888) {}
    int width() const { return img_.width(); }
    int height() const { return img_.height(); }
    // Does no bounds check; blend tests the position before it reads.
    Rgb at(int x, int y) const {
        const uchar* p = img_.constScanLine(y) + 3 * x;
        return {p[0], p[1], p[2]};
    }
    // Pixels outside the canvas are dropped, so rect, text and the shapes may run over an edge.
    // Channels must be 0 to 255, as the cast would wrap others.
    void set(int x, int y, Rgb c) {
        if (x < 0 || y < 0 || x >= width() || y >= height()) return;
        uchar* p = img_.scanLine(y) + 3 * x;
        p[0] = uchar(c.r);
        p[1] = uchar(c.g);
        p[2] = uchar(c.b);
    }
    void blend(int x, int y, Rgb c, double t) {
        if (x < 0 || y < 0 || x >= width() || y >= height()) return;
        set(x, y, mix(at(x, y), c, t));
    }
    void rect(int x, int y, int w, int h, Rgb c) {
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i) set(i, j, c);
    }
    // Moves the picture out, so this has to be the last use of the canvas.
    QImage take() { return std::move(img_); }

private:
    QImage img_;
};

// Even-odd test of a pixel centre against a polygon.
bool inside(const std::vector<QPointF>& poly, double x, double y) {
    // Counts the edges crossed to one side of the point; an odd count means inside. j trails i by
    // one and begins at the last corner, which closes the outline. An empty polygon skips the loop
    // and contains nothing.
    bool in = false;
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const QPointF& a = poly[i];
        const QPointF& b = poly[j];
        // The edge must have one end above the row and the other not. A corner exactly on the row
        // is therefore counted consistently, and horizontal edges drop out before the division by
        // their zero height.
        if ((a.y() > y) != (b.y() > y) &&
            x < (b.x() - a.x()) * (y - a.y()) / (b.y() - a.y()) + a.x())
            in = !in;
    }
    return in;
}

// Calls plot for each pixel whose centre lies in the polygon. The search is limited to the
// polygon's bounding box cut to w by h, so plot gets no position outside the picture and needs no
// clipping of its own. Corners (15, 5), (15, 19) and (6, 19) fill rows 5 to 18, because the centre
// of row 19 lies at 19.5.
template <typename Plot>
void fillPolygon(const std::vector<QPointF>& poly, int w, int h, Plot plot) {
    double top = h, bottom = 0, left = w, right = 0;
    for (const QPointF& p : poly) {
        top = std::min(top, p.y());
        bottom = std::max(bottom, p.y());
        left = std::min(left, p.x());
        right = std::max(right, p.x());
    }
    for (int y = std::max(0, int(top)); y <= std::min(h - 1, int(bottom)); ++y)
        for (int x = std::max(0, int(left)); x <= std::min(w - 1, int(right)); ++x)
            if (inside(poly, x + 0.5, y + 0.5)) plot(x, y);
}

// --- A 5 × 7 block letter face, only the letters the splash needs ---------

struct Glyph {
    char ch;
    // Top row first; '#' is a painted cell.
    std::array<std::string_view, 7> rows;
};

constexpr std::array<Glyph, 15> kGlyphs{{
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'D', {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'G', {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".###."}},
    {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'I', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "#####"}},
    {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
    {'W', {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "##.##", "#...#"}},
    {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
    {' ', {".....", ".....", ".....", ".....", ".....", ".....", "....."}},
}};

constexpr int kGlyphWidth = 5;
// Five cells of letter and one of gap.
constexpr int kGlyphAdvance = 6;

// Paints each '#' as a square of `scale` pixels. A character without a glyph paints nothing but
// still advances, so it shows as a gap. Ten letters at scale 4 and twenty at scale 2 both advance
// 240 pixels, which makes the splash's two lines about equally long.
void text(Canvas& c, int x, int y, int scale, std::string_view s, Rgb colour) {
    for (char ch : s) {
        const auto g = std::find_if(kGlyphs.begin(), kGlyphs.end(),
                                    [ch](const Glyph& gl) { return gl.ch == ch; });
        if (g != kGlyphs.end()) {
            for (int row = 0; row < int(g->rows.size()); ++row)
                for (int col = 0; col < kGlyphWidth; ++col)
                    if (g->rows[row][col] == '#')
                        c.rect(x + col * scale, y + row * scale, scale, scale, colour);
        }
        x += kGlyphAdvance * scale;
    }
}

// --- Splash scene --------------------------------------------------------

constexpr int kHorizon = 156;
// Shared by the disc, its glow and the reflection on the water; the sun's centre lies on the
// horizon line.
constexpr double kSunX = 392;
constexpr double kSunRadius = 38;
constexpr Rgb kSkyTop{16, 26, 62};
constexpr Rgb kSkyMiddle{92, 60, 108};
constexpr Rgb kSkyLow{240, 150, 78};
constexpr Rgb kSunCore{255, 222, 132};
constexpr Rgb kSunRim{250, 172, 72};
constexpr Rgb kSeaNear{8, 20, 40};
constexpr Rgb kSeaFar{44, 62, 98};
constexpr Rgb kHull{20, 18, 30};
constexpr Rgb kSail{50, 40, 60};
constexpr Rgb kPennant{176, 44, 44};
constexpr Rgb kTitle{252, 240, 212};
constexpr Rgb kShadow{18, 18, 40};
constexpr Rgb kSubtitle{242, 202, 150};
constexpr Rgb kFrame{204, 162, 82};

// Two colour ramps meet at 0.55 of the sky's height: rows 0 to 85 run from top to middle colour,
// the rest on to the low one. Each ramp rescales t to 0 to 1.
void sky(Canvas& c) {
    for (int y = 0; y < kHorizon; ++y) {
        const double t = double(y) / kHorizon;
        const Rgb row = t < 0.55 ? mix(kSkyTop, kSkyMiddle, t / 0.55)
                                 : mix(kSkyMiddle, kSkyLow, (t - 0.55) / 0.45);
        for (int x = 0; x < c.width(); ++x) c.set(x, y, row);
    }
    // A few stars high up, placed by a fixed sequence.
    std::uint32_t seed = 2024;
    // A linear congruential generator whose unsigned overflow wraps by definition, so the sequence
    // is the same on all machines. The lowest eight bits are dropped because they repeat after
    // short periods.
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) & 0xFFFF;
    };
    for (int i = 0; i < 48; ++i) {
        // Each star takes three numbers in the order column, row, strength. Changing the seed, the
        // order or the number of draws moves the stars. Rows stay below 70 and strengths run from
        // 0.35 to 0.84.
        const int x = int(next() % c.width());
        const int y = int(next() % 70);
        c.blend(x, y, {255, 255, 255}, 0.35 + (next() % 50) / 100.0);
    }
}

// Needs the sky underneath, because the glow blends with it. Beyond the disc's radius of 38 the
// glow fades from 0.45 to nothing at 83.6, which is 2.2 radii; the 1.2 in the formula is the width
// of that ring in radii.
void sun(Canvas& c) {
    for (int y = 0; y < kHorizon; ++y)
        for (int x = 0; x < c.width(); ++x) {
            const double d = std::hypot(x + 0.5 - kSunX, y + 0.5 - kHorizon);
            if (d < kSunRadius)
                c.set(x, y, mix(kSunCore, kSunRim, d / kSunRadius));
            else if (d < kSunRadius * 2.2)
                c.blend(x, y, kSunRim, 0.45 * (1.0 - (d - kSunRadius) / (kSunRadius * 1.2)));
        }
}

void sea(Canvas& c) {
    const int depth = c.height() - kHorizon;
    for (int y = kHorizon; y < c.height(); ++y) {
        // 0 at the horizon and almost 1 at the bottom row; colour, waves and reflection all depend
        // on it.
        const double t = double(y - kHorizon) / depth;
        const Rgb base = mix(kSeaFar, kSeaNear, t);
        const double spread = 46 + 60 * t;  // the sun's path widens towards us
        for (int x = 0; x < c.width(); ++x) {
            Rgb px = base;
            // The factor for x falls from 0.09 to about 0.04, so crests grow longer towards the
            // viewer, from roughly 70 to 157 pixels. The y term shifts each row against the one
            // above.
            const double wave = std::sin(x * (0.09 - 0.05 * t) + y * 1.7);
            if (wave > 0.86 - 0.1 * t) px = mix(px, {120, 140, 170}, 0.35);
            // Distance from the sun's column as a share of the path's half width. Below 1 the
            // pixel lies in the path; the second sine breaks the path into streaks, which weaken
            // towards its sides and towards the viewer.
            const double off = std::fabs(x + 0.5 - kSunX) / spread;
            if (off < 1.0 && std::sin(y * 2.3 + x * 0.05) > 0.1)
                px = mix(px, kSunRim, (1.0 - off) * (0.85 - 0.5 * t));
            c.set(x, y, px);
        }
    }
}

// Fixed coordinates for the 500 by 248 splash. Later shapes cover earlier ones, so the order of
// the calls is part of the picture.
void ship(Canvas& c) {
    const int w = c.width();
    const int h = c.height();
    auto paint = [&c](Rgb colour) { return [&c, colour](int x, int y) { c.set(x, y, colour); }; };
    auto poly = [&](std::vector<QPointF> pts, Rgb colour) { fillPolygon(pts, w, h, paint(colour)); };

    // Sails first, masts and hull over them.
    poly({{346, 104}, {374, 104}, {377, 124}, {343, 124}}, kSail);
    poly({{341, 128}, {379, 128}, {382, 150}, {338, 150}}, kSail);
    poly({{376, 92}, {408, 92}, {411, 114}, {373, 114}}, kSail);
    poly({{371, 118}, {413, 118}, {416, 146}, {368, 146}}, kSail);
    poly({{412, 108}, {436, 108}, {439, 126}, {409, 126}}, kSail);
    poly({{407, 130}, {441, 130}, {444, 150}, {404, 150}}, kSail);
    poly({{428, 102}, {474, 150}, {428, 152}}, kSail);  // jib
    // All three masts end at row 161, a few rows below the hull's top edge at 158, so no gap shows
    // between them.
    c.rect(359, 96, 3, 66, kHull);
    c.rect(391, 82, 3, 80, kHull);
    c.rect(423, 98, 3, 64, kHull);
    poly({{394, 82}, {408, 85}, {394, 88}}, kPennant);
    poly({{456, 160}, {480, 144}, {482, 146}, {458, 163}}, kHull);  // bowsprit
    poly({{326, 148}, {348, 148}, {348, 160}, {330, 160}}, kHull);  // stern castle
    poly({{328, 158}, {460, 158}, {448, 174}, {342, 174}}, kHull);
}

void frame(Canvas& c) {
    const int w = c.width();
    const int h = c.height();
    constexpr int kBorder = 3;
    c.rect(0, 0, w, kBorder, kFrame);
    c.rect(0, h - kBorder, w, kBorder, kFrame);
    c.rect(0, 0, kBorder, h, kFrame);
    c.rect(w - kBorder, 0, kBorder, h, kFrame);
}

// --- Icon ------------------------------------------------------------------

enum IconColour : uchar {
    kClear, kBlack, kMaroon, kOlive, kNavy, kTeal, kSilver, kGray,
    kRed, kYellow, kBlue, kAqua, kWhite, kGreen, kPurple, kFuchsia
};

constexpr std::array<QRgb, kIconColours> kIconPalette{
    qRgba(0, 0, 0, 0),     qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(128, 128, 0),
    qRgb(0, 0, 128),       qRgb(0, 128, 128),   qRgb(192, 192, 192), qRgb(128, 128, 128),
    qRgb(255, 0, 0),       qRgb(255, 255, 0),   qRgb(0, 0, 255),   qRgb(0, 255, 255),
    qRgb(255, 255, 255),   qRgb(0, 128, 0),     qRgb(128, 0, 128), qRgb(255, 0, 255),
};

}  // namespace

// Paints back to front: the sun blends over the sky, the ship stands on the finished sea, and the
// frame comes last so nothing covers it.
QImage splashPicture() {
    Canvas c(kSplashWidth, kSplashHeight);
    sky(c);
    sun(c);
    sea(c);
    ship(c);
    // The shadow is the same text 2 pixels right and down, drawn first; the smaller line uses an
    // offset of 1.
    text(c, 28, 38, 4, "TIDEWRIGHT", kShadow);
    text(c, 26, 36, 4, "TIDEWRIGHT", kTitle);
    text(c, 29, 81, 2, "VELTARO2 SAVE EDITOR", kShadow);
    text(c, 28, 80, 2, "VELTARO2 SAVE EDITOR", kSubtitle);
    frame(c);
    return c.take();
}

QImage iconPicture() {
    QImage img(kIconSize, kIconSize, QImage::Format_Indexed8);
    // The colour table has to be set before the drawing, because setPixel refuses an index the
    // table does not hold.
    img.setColorTable(QList<QRgb>(kIconPalette.begin(), kIconPalette.end()));
    img.fill(kClear);
    auto set = [&img](int x, int y, uchar colour) { img.setPixel(x, y, colour); };
    constexpr double kCentre = kIconSize / 2.0;
    // 15.5 for the 32-pixel icon. The corner pixel's centre is about 21.9 from the middle, so it
    // stays transparent.
    constexpr double kRadius = kCentre - 0.5;
    constexpr int kSeaTop = 21;
    for (int y = 0; y < kIconSize; ++y)
        for (int x = 0; x < kIconSize; ++x) {
            const double d = std::hypot(x + 0.5 - kCentre, y + 0.5 - kCentre);
            if (d > kRadius) continue;
            // The first matching case wins: rim, sea, sun, sky. In the sea (x + 2 * y) % 7 makes
            // slanting glints: row 21 has them at columns 7, 14, 21 and 28, and each further row
            // shifts them two to the left.
            if (d > kRadius - 1.2)
                set(x, y, kBlack);
            else if (y >= kSeaTop)
                set(x, y, ((x + 2 * y) % 7 == 0) ? kAqua : kTeal);
            else if (std::hypot(x + 0.5 - 23, y + 0.5 - 10) < 4.2)
                set(x, y, kYellow);
            else
                set(x, y, kNavy);
        }
    const auto plot = [&set](uchar colour) { return [&set, colour](int x, int y) { set(x, y, colour); }; };
    fillPolygon({{15, 5}, {15, 19}, {6, 19}}, kIconSize, kIconSize, plot(kWhite));
    fillPolygon({{17, 7}, {17, 19}, {24, 19}}, kIconSize, kIconSize, plot(kSilver));
    // Column 16 lies between the two sails; the hull is drawn afterwards and covers the mast's
    // foot.
    for (int y = 4; y <= 21; ++y) set(16, y, kBlack);
    fillPolygon({{5, 20}, {27, 20}, {23, 25}, {9, 25}}, kIconSize, kIconSize, plot(kMaroon));
    return img;
}

// Goes through QPixmap, so the GUI application object must exist before this is called.
QIcon appIcon() {
    return QIcon(QPixmap::fromImage(iconPicture()));
}

}  // namespace platform
