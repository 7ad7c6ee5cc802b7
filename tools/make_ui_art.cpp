// Draws the UI's sprites (buttons, panels, joystick, bars, check marks, small icons) from signed
// distance functions and writes them as PNGs under assets/MyGame/Textures/UI/common/.
// Most are white so that the UI tints them; nine-slice borders are listed in the page templates.
// Usage: make_ui_art [output folder]
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/gfx/Image.h"
#include "engine/math/Vec.h"

using engine::Color;
using engine::Image;
using engine::Vec2;

namespace {

// Turns a signed distance in pixels, negative inside, into opacity over a ramp one pixel wide. A
// pixel centre on the edge gets 0.5, half a pixel inside gets 1 and half a pixel outside 0, so
// shapes must return distances in pixel units or their edges blur or turn jagged.
float Coverage(float distance) { return std::clamp(0.5f - distance, 0.0f, 1.0f); }

// Folds the point into one quadrant and measures from the centre of that corner's arc. With half
// size 46, radius 22 and p = (46, 0), q is (22, -24), so the result is 22 + 0 - 22 = 0, on the
// edge. The min term is what gives depth inside the box, where `outside` is zero.
float RoundedBox(Vec2 p, Vec2 halfSize, float radius) {
    Vec2 q{std::fabs(p.x) - halfSize.x + radius, std::fabs(p.y) - halfSize.y + radius};
    Vec2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
    return outside.Magnitude() + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

float Segment(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 pa = p - a, ba = b - a;
    // Clamping keeps the nearest point between the ends, so subtracting a radius from the result
    // gives a stroke with round caps. The ends must differ, or this divides zero by zero.
    float h = std::clamp(Vec2::Dot(pa, ba) / Vec2::Dot(ba, ba), 0.0f, 1.0f);
    return (pa - ba * h).Magnitude();
}

float Star(Vec2 p, float outer, float inner) {
    // Distance to a five-pointed star outline, negative inside, by the nearest of its ten edges.
    Vec2 pts[10];
    // Corners run counter-clockwise from straight up in steps of 36 degrees, outer on even indices
    // and inner on odd ones.
    for (int i = 0; i < 10; ++i) {
        float a = engine::Mathf::PI / 2 + i * engine::Mathf::PI / 5;
        float r = i % 2 ? inner : outer;
        pts[i] = {std::cos(a) * r, std::sin(a) * r};
    }
    float d = 1e9f;
    bool inside = false;
    // j trails i by one and starts at 9, so the first edge closes the outline.
    for (int i = 0, j = 9; i < 10; j = i++) {
        d = std::min(d, Segment(p, pts[j], pts[i]));
        // Even-odd test: each edge crossed to the right of p flips `inside`. The first condition
        // also skips horizontal edges, which keeps the division below from dividing by zero.
        if ((pts[i].y > p.y) != (pts[j].y > p.y) &&
            p.x < (pts[j].x - pts[i].x) * (p.y - pts[i].y) / (pts[j].y - pts[i].y) + pts[i].x)
            inside = !inside;
    }
    return inside ? -d : d;
}

// Paints every pixel from a function of its centre (origin in the middle, y up) to a colour.
Image Paint(int w, int h, const std::function<Color(Vec2)>& shade) {
    Image img = Image::Solid(w, h, 0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Rows are stored top down, so y is flipped. In a 96 by 96 image the first pixel's
            // centre is (-47.5, 47.5).
            Color c = shade({x + 0.5f - w * 0.5f, h * 0.5f - (y + 0.5f)});
            std::uint8_t* px = &img.rgba[(std::size_t(y) * w + x) * 4];
            // Clamped before the conversion, since a value above 255 would wrap round in a byte.
            px[0] = std::uint8_t(std::lround(std::clamp(c.r, 0.0f, 1.0f) * 255));
            px[1] = std::uint8_t(std::lround(std::clamp(c.g, 0.0f, 1.0f) * 255));
            px[2] = std::uint8_t(std::lround(std::clamp(c.b, 0.0f, 1.0f) * 255));
            px[3] = std::uint8_t(std::lround(std::clamp(c.a, 0.0f, 1.0f) * 255));
        }
    }
    return img;
}

Color Gray(float v, float a) { return {v, v, v, a}; }

// Layers `top` over `bottom`.
Color Over(Color top, Color bottom) {
    // Colours are not premultiplied, so each is weighted by its own alpha and the sum divided by
    // the combined one. Half-opaque white over half-opaque black gives alpha 0.75 and grey 0.5 /
    // 0.75 = 0.67. The early return avoids dividing by zero where both are clear.
    float a = top.a + bottom.a * (1 - top.a);
    if (a <= 0) return {0, 0, 0, 0};
    auto mix = [&](float t, float b) { return (t * top.a + b * bottom.a * (1 - top.a)) / a; };
    return {mix(top.r, bottom.r), mix(top.g, bottom.g), mix(top.b, bottom.b), a};
}

// A raised button: light top, darker lip along the bottom, soft drop shadow.
Image Button() {
    const float half = 46, radius = 26;
    return Paint(96, 96, [&](Vec2 p) {
        // The body spans y -42 to 46 and the lip -46 to 42, so 4 pixels of the darker lip show
        // beneath it.
        float body = RoundedBox(p - Vec2{0, 2}, {half, half - 2}, radius);
        float lip = RoundedBox(p + Vec2{0, 2}, {half, half - 2}, radius);
        float shine = 0.93f + 0.07f * std::clamp(p.y / half, -1.0f, 1.0f);
        Color c = Gray(0.62f, Coverage(lip));
        c = Over(Gray(shine, Coverage(body)), c);
        float highlight = RoundedBox(p - Vec2{0, half * 0.45f}, {half - 10, half * 0.28f}, radius * 0.6f);
        return Over({1, 1, 1, 0.25f * Coverage(highlight)}, c);
    });
}

Image Panel() {
    return Paint(96, 96, [](Vec2 p) {
        float outer = RoundedBox(p, {46, 46}, 22);
        float inner = RoundedBox(p, {40, 40}, 17);
        Color rim = Gray(0.78f, Coverage(outer));
        return Over(Gray(1.0f, Coverage(inner)), rim);
    });
}

// The radius equals the half height, which makes the ends half circles when w is at least h. The
// one-pixel margin leaves room for the soft edge.
Image Pill(int w, int h) {
    return Paint(w, h, [&](Vec2 p) { return Gray(1, Coverage(RoundedBox(p, {w * 0.5f - 1, h * 0.5f - 1}, h * 0.5f - 1))); });
}

Image Disc(int size, bool shaded) {
    float r = size * 0.5f - 1;
    return Paint(size, size, [&](Vec2 p) {
        float d = p.Magnitude() - r;
        // Brightest at the upper left, 0.9 in the centre and 0.8 at the lower right.
        float light = shaded ? 0.8f + 0.2f * std::clamp((p.y - p.x) / (2 * r) + 0.5f, 0.0f, 1.0f) : 1.0f;
        return Gray(light, Coverage(d));
    });
}

Image Ring(int size, float width) {
    float r = size * 0.5f - 2;
    return Paint(size, size, [&](Vec2 p) {
        float m = p.Magnitude();
        // Distance to a band whose outer edge is r: size 256 and width 10 give a band from 116 to
        // 126. The quarter-opaque fill shares that outer edge.
        float ring = std::fabs(m - (r - width * 0.5f)) - width * 0.5f;
        float fill = m - r;
        return Over(Gray(1, Coverage(ring)), Gray(1, 0.25f * Coverage(fill)));
    });
}

Image Check() {
    return Paint(64, 64, [](Vec2 p) {
        // The smaller of two distances joins the shapes. Subtracting 5 makes the strokes 10 pixels
        // thick, with a rounded corner where they meet.
        float d = std::min(Segment(p, {-18, 2}, {-5, -12}), Segment(p, {-5, -12}, {20, 16})) - 5;
        return Gray(1, Coverage(d));
    });
}

Image Cross() {
    return Paint(64, 64, [](Vec2 p) {
        float d = std::min(Segment(p, {-16, -16}, {16, 16}), Segment(p, {-16, 16}, {16, -16})) - 5;
        return Gray(1, Coverage(d));
    });
}

Image Arrow() {
    return Paint(64, 64, [](Vec2 p) {
        float d = std::min(Segment(p, {-8, 18}, {12, 0}), Segment(p, {12, 0}, {-8, -18})) - 6;
        return Gray(1, Coverage(d));
    });
}

Image StarIcon() {
    return Paint(96, 96, [](Vec2 p) {
        float d = Star(p, 44, 19);
        // Shifting one distance both ways gives the outline: the edge grows 3 pixels and the body
        // shrinks 3, leaving a 6-pixel band.
        Color edge{0.8f, 0.45f, 0.05f, Coverage(d - 3)};
        Color body{1.0f, 0.82f + 0.12f * std::clamp(p.y / 44, -1.0f, 1.0f), 0.2f, Coverage(d + 3)};
        return Over(body, edge);
    });
}

Image Coin() {
    return Paint(96, 96, [](Vec2 p) {
        float m = p.Magnitude();
        Color rim{0.78f, 0.5f, 0.08f, Coverage(m - 46)};
        Color face{1.0f, 0.8f + 0.12f * std::clamp(p.y / 40, -1.0f, 1.0f), 0.18f, Coverage(m - 38)};
        float mark = RoundedBox(p, {9, 22}, 6);
        Color emboss{0.86f, 0.58f, 0.1f, Coverage(mark)};
        return Over(emboss, Over(face, rim));
    });
}

Image Glow() {
    return Paint(128, 128, [](Vec2 p) {
        // Reaches zero at radius 63, just inside the 64-pixel half width, so the glow isn't cut
        // off at the sides. Squaring softens it: halfway out the alpha is 0.25.
        float t = std::clamp(1 - p.Magnitude() / 63, 0.0f, 1.0f);
        return Gray(1, t * t);
    });
}

// A pointing hand, finger up, white with a dark outline; the fingertip is the top centre.
Image Hand() {
    return Paint(96, 128, [](Vec2 p) {
        float finger = Segment(p, {-4, 10}, {-4, 50}) - 10;
        float palm = RoundedBox(p - Vec2{2, -22}, {26, 30}, 14);
        float thumb = Segment(p, {-22, -12}, {-36, 6}) - 8;
        // The parts are joined before the outline is drawn, so no dark line runs between finger,
        // palm and thumb.
        float d = std::min({finger, palm, thumb});
        return Over(Gray(1, Coverage(d + 4)), Gray(0.15f, Coverage(d)));
    });
}

// The selection offer's skill pictures, white so that the page tints them: a heart (health), a
// fist (hand damage), a burst (critical chance), a bolt (critical damage), a head (headbutt) and
// a boot (kick).
Image SkillIcon(const std::function<float(Vec2)>& shape) {
    // `shape` must return a distance in pixels, negative inside. The grey rim reaches 2 pixels
    // beyond the shape, so a shape has to stay within 62 of the centre to keep its outline whole.
    return Paint(128, 128, [&](Vec2 p) {
        float d = shape(p);
        return Over(Gray(1, Coverage(d + 3)), Gray(0.55f, Coverage(d - 2)));
    });
}

// Two circles joined to a triangle with its apex at (0, -50). Its sides widen 0.7 per unit of
// height, and 0.82 is 1 / sqrt(1 + 0.7 * 0.7), which turns the sideways offset into a true
// distance.
float Heart(Vec2 p) {
    float lobes = std::min((p - Vec2{-20, 14}).Magnitude(), (p - Vec2{20, 14}).Magnitude()) - 26;
    // The point: a triangle under the lobes, its sides' distances scaled to about a pixel per unit.
    float tip = std::max((std::fabs(p.x) - (p.y + 50) * 0.7f) * 0.82f, std::max(p.y - 12, -50 - p.y));
    return std::min(lobes, tip);
}

float Fist(Vec2 p) {
    float palm = RoundedBox(p - Vec2{4, -8}, {38, 30}, 14);
    float thumb = RoundedBox(p - Vec2{-30, -16}, {14, 22}, 10);
    float knuckles = 1e9f;
    // Centres are 18 apart with radius 11, so neighbouring knuckles overlap and form one scalloped
    // edge above the palm.
    for (int i = 0; i < 4; ++i) knuckles = std::min(knuckles, (p - Vec2{-24.0f + i * 18, 26}).Magnitude() - 11);
    return std::min({palm, thumb, knuckles});
}

float Burst(Vec2 p) { return Star(p, 54, 26); }

// Three strokes joined end to end, 18 pixels thick. The round ends reach y = 61 and -61, which
// with the rim nearly fills the icon's height.
float Bolt(Vec2 p) {
    return std::min({Segment(p, {18, 52}, {-14, 4}), Segment(p, {-14, 4}, {14, 0}), Segment(p, {14, 0}, {-16, -52})}) - 9;
}

float Head(Vec2 p) {
    float skull = (p - Vec2{0, 4}).Magnitude() - 40;
    // The neck's top, at y = -32, overlaps the skull's bottom at -36, so the two merge without a
    // rim between them.
    float neck = RoundedBox(p - Vec2{0, -44}, {16, 12}, 6);
    return std::min(skull, neck);
}

float Boot(Vec2 p) {
    // The shaft ends at y = -18 and the foot starts at -14; that overlap makes them one outline,
    // with the toe to the right.
    float shaft = RoundedBox(p - Vec2{-12, 16}, {18, 34}, 8);
    float foot = RoundedBox(p - Vec2{8, -28}, {40, 14}, 10);
    return std::min(shaft, foot);
}

}  // namespace

int main(int argc, char** argv) {
    // The default is relative to the working directory, so without an argument the program has to
    // run from the folder that holds assets/.
    std::filesystem::path out = argc > 1 ? argv[1] : "assets/MyGame/Textures/UI/common";
    std::filesystem::create_directories(out);
    // Every sprite is painted here, before the first is written. The names become the file names.
    const std::pair<const char*, Image> sprites[] = {
        {"button", Button()},           {"panel", Panel()},          {"pill", Pill(64, 32)},
        {"disc", Disc(128, false)},     {"knob", Disc(128, true)},   {"ring", Ring(256, 10)},
        {"check", Check()},             {"cross", Cross()},          {"arrow", Arrow()},
        {"star", StarIcon()},           {"coin", Coin()},            {"glow", Glow()},
        {"hand", Hand()},
        {"skill_heart", SkillIcon(Heart)}, {"skill_fist", SkillIcon(Fist)}, {"skill_burst", SkillIcon(Burst)},
        {"skill_bolt", SkillIcon(Bolt)},   {"skill_head", SkillIcon(Head)}, {"skill_boot", SkillIcon(Boot)},
    };
    int failures = 0;
    for (const auto& [name, image] : sprites) {
        auto path = out / (std::string(name) + ".png");
        // A failed write is counted and the loop goes on, so the other sprites are still written
        // and the exit code reports the failure.
        if (!image.SavePng(path.string())) {
            std::fprintf(stderr, "could not write %s\n", path.c_str());
            ++failures;
        }
    }
    std::printf("wrote %zu sprites to %s\n", std::size(sprites) - failures, out.c_str());
    return failures ? 1 : 0;
}
