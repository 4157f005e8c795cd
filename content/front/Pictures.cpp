#include "content/front/Pictures.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

namespace content {

namespace {

using sd::Color;

struct P {
    float x, y;
};

// A small RGBA canvas with anti-aliased shapes (four samples a pixel), y pointing down. It
// starts clear; shapes are laid over what is there.
class Canvas {
  public:
    explicit Canvas(int w = 340, int h = 190)
        : w_(w), h_(h), px_(static_cast<size_t>(w * h), Color(0, 0, 0, 0)) {}

    void gradient(Color top, Color bottom) {
        for (int y = 0; y < h_; ++y) {
            const float t = float(y) / (h_ - 1);
            const Color c(top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t,
                          top.b + (bottom.b - top.b) * t, 1);
            for (int x = 0; x < w_; ++x) px_[y * w_ + x] = c;
        }
    }

    // A filled polygon (even-odd rule), any number of corners.
    void poly(std::initializer_list<P> pts, Color c) {
        const std::vector<P> v(pts);
        fill(bounds(v), c, [&](float x, float y) {
            bool in = false;
            for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++)
                if ((v[i].y > y) != (v[j].y > y) &&
                    x < (v[j].x - v[i].x) * (y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
                    in = !in;
            return in;
        });
    }
    void circle(P c, float r, Color col) {
        fill({c.x - r, c.y - r, c.x + r, c.y + r}, col, [&](float x, float y) {
            return (x - c.x) * (x - c.x) + (y - c.y) * (y - c.y) <= r * r;
        });
    }
    void rect(float x0, float y0, float x1, float y1, Color c) {
        poly({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, c);
    }

    // A car seen from the side, LENGTH long, its wheels' contact at (X, Y), tilted ANGLE
    // radians (nose up when negative), facing right unless FLIP.
    void car(float x, float y, float length, float angle, Color paint, bool flip = false) {
        const float s = length / 100.0f, ca = std::cos(angle), sa = std::sin(angle);
        auto at = [&](float lx, float ly) {
            if (flip) lx = -lx;
            return P{x + (lx * ca - ly * sa) * s, y + (lx * sa + ly * ca) * s};
        };
        const Color glass(0.55f, 0.75f, 0.9f), dark(0.08f, 0.08f, 0.1f);
        poly({at(-50, -10), at(50, -10), at(50, -24), at(44, -30), at(-46, -30), at(-50, -24)},
             paint);
        poly({at(-30, -29), at(22, -29), at(10, -46), at(-22, -46)}, paint);
        poly({at(-25, -30), at(-4, -30), at(-4, -43), at(-19, -43)}, glass);
        poly({at(0, -30), at(17, -30), at(8, -43), at(0, -43)}, glass);
        poly({at(44, -26), at(50, -26), at(50, -20), at(44, -20)}, Color(1, 0.95f, 0.7f));
        for (float wx : {-30.0f, 30.0f}) {
            const P w = at(wx, -10);
            circle(w, 11 * s, dark);
            circle(w, 5 * s, Color(0.7f, 0.72f, 0.75f));
        }
    }

    sd::TexturePtr texture(const char* name) const {
        std::vector<std::uint8_t> bytes(static_cast<size_t>(w_ * h_ * 4));
        auto byte = [](float v) {
            return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
        };
        for (int i = 0; i < w_ * h_; ++i) {
            bytes[i * 4 + 0] = byte(px_[i].r);
            bytes[i * 4 + 1] = byte(px_[i].g);
            bytes[i * 4 + 2] = byte(px_[i].b);
            bytes[i * 4 + 3] = byte(px_[i].a);
        }
        return std::make_shared<const sd::Texture>(w_, h_, std::move(bytes), name);
    }

  private:
    struct Box {
        float x0, y0, x1, y1;
    };
    static Box bounds(const std::vector<P>& v) {
        Box b{1e9f, 1e9f, -1e9f, -1e9f};
        for (const P& p : v) {
            b.x0 = std::min(b.x0, p.x);
            b.y0 = std::min(b.y0, p.y);
            b.x1 = std::max(b.x1, p.x);
            b.y1 = std::max(b.y1, p.y);
        }
        return b;
    }
    template <class Inside>
    void fill(Box b, Color c, Inside inside) {
        const int x0 = std::max(0, int(std::floor(b.x0))), x1 = std::min(w_ - 1, int(b.x1));
        const int y0 = std::max(0, int(std::floor(b.y0))), y1 = std::min(h_ - 1, int(b.y1));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                int n = 0;
                for (float oy : {0.25f, 0.75f})
                    for (float ox : {0.25f, 0.75f}) n += inside(x + ox, y + oy);
                if (n == 0) continue;
                Color& d = px_[y * w_ + x];
                const float a = c.a * float(n) / 4;      // this shape's cover of the pixel
                const float out = a + d.a * (1 - a);     // laid over what is there
                auto mix = [&](float src, float dst) { return (src * a + dst * d.a * (1 - a)) / out; };
                d = Color(mix(c.r, d.r), mix(c.g, d.g), mix(c.b, d.b), out);
            }
    }

    int w_, h_;
    std::vector<Color> px_;
};

const Color kRed(0.88f, 0.14f, 0.12f), kAsphalt(0.2f, 0.21f, 0.25f), kWhite(0.96f, 0.96f, 0.96f);

// A road deck from the left edge to FOOT, then a ramp up to LIP, both down to BOTTOM; the
// ramp's edge in STRIPES red and white bands, the deck's centre line dashed.
void roadAndRamp(Canvas& c, P foot, P lip, float bottom, int stripes) {
    c.rect(0, foot.y, foot.x, bottom, kAsphalt);
    c.poly({foot, lip, {lip.x, bottom}, {foot.x, bottom}}, kAsphalt);
    const float edge = (bottom - foot.y) * 0.4f;
    for (int i = 0; i < stripes; ++i) {
        const float t0 = float(i) / stripes, t1 = float(i + 1) / stripes;
        const P a{foot.x + (lip.x - foot.x) * t0, foot.y + (lip.y - foot.y) * t0};
        const P b{foot.x + (lip.x - foot.x) * t1, foot.y + (lip.y - foot.y) * t1};
        c.poly({a, b, {b.x, b.y + edge}, {a.x, a.y + edge}}, i % 2 ? kWhite : kRed);
    }
    const float dash = foot.x / 6, line = foot.y + edge + 1;
    for (float x = 8; x + dash * 0.5f < foot.x; x += dash)
        c.rect(x, line, x + dash * 0.55f, line + 3, kWhite);
}

sd::TexturePtr stunt() {
    Canvas c;
    c.gradient(Color(0.25f, 0.5f, 0.92f), Color(0.7f, 0.85f, 1));
    c.circle({290, 40}, 20, Color(1, 0.92f, 0.6f));
    c.poly({{0, 150}, {150, 150}, {120, 190}, {10, 190}}, Color(0.45f, 0.33f, 0.24f));  // island
    c.rect(0, 144, 150, 152, Color(0.3f, 0.62f, 0.3f));
    roadAndRamp(c, {110, 128}, {172, 90}, 144, 4);
    c.car(245, 70, 90, -0.3f, kRed);
    return c.texture("mode-stunt");
}

sd::TexturePtr carAttack() {
    Canvas c;
    c.gradient(Color(0.95f, 0.55f, 0.3f), Color(0.98f, 0.8f, 0.55f));
    for (int i = 0; i < 6; ++i)  // a skyline in the evening light
        c.rect(10 + i * 56.0f, 70 + (i * 37 % 50), 52 + i * 56.0f, 140, Color(0.55f, 0.3f, 0.3f));
    c.rect(0, 130, 340, 190, kAsphalt);
    for (int i = 0; i < 6; ++i) c.rect(10 + i * 60.0f, 168, 40 + i * 60.0f, 173, kWhite);
    c.car(225, 158, 110, 0, Color(0.96f, 0.8f, 0.2f));
    c.car(118, 158, 110, -0.08f, kRed);
    // The spark of the ram.
    c.poly({{172, 105}, {180, 125}, {198, 118}, {186, 133}, {200, 148}, {180, 142}, {172, 160},
            {166, 142}, {146, 148}, {160, 133}, {148, 118}, {166, 125}},
           Color(1, 0.97f, 0.75f));
    return c.texture("mode-car-attack");
}

sd::TexturePtr endless() {
    Canvas c;
    c.gradient(Color(0.25f, 0.18f, 0.5f), Color(0.9f, 0.5f, 0.55f));
    c.circle({170, 92}, 26, Color(1, 0.8f, 0.5f));
    c.rect(0, 92, 340, 190, Color(0.2f, 0.35f, 0.3f));
    c.poly({{160, 92}, {180, 92}, {300, 190}, {40, 190}}, kAsphalt);
    for (int i = 0; i < 5; ++i) {  // the centre dashes, closer together toward the horizon
        const float t0 = 0.15f + 0.18f * i, t1 = t0 + 0.09f;
        const float y0 = 92 + 98 * t0 * t0, y1 = 92 + 98 * t1 * t1;
        c.poly({{170 - 1.5f * t0 * 4, y0}, {170 + 1.5f * t0 * 4, y0}, {170 + 1.5f * t1 * 4, y1},
                {170 - 1.5f * t1 * 4, y1}},
               kWhite);
    }
    // The car from behind: body, rear window, lamps, tyres.
    c.rect(140, 150, 200, 178, kRed);
    c.poly({{148, 150}, {192, 150}, {186, 136}, {154, 136}}, kRed);
    c.poly({{152, 149}, {188, 149}, {184, 139}, {156, 139}}, Color(0.4f, 0.5f, 0.6f));
    c.rect(143, 155, 155, 161, Color(1, 0.35f, 0.3f));
    c.rect(185, 155, 197, 161, Color(1, 0.35f, 0.3f));
    c.rect(142, 176, 154, 186, Color(0.08f, 0.08f, 0.1f));
    c.rect(186, 176, 198, 186, Color(0.08f, 0.08f, 0.1f));
    return c.texture("mode-endless");
}

sd::TexturePtr testDrive() {
    Canvas c;
    c.gradient(Color(0.3f, 0.65f, 0.75f), Color(0.75f, 0.9f, 0.9f));
    c.rect(0, 135, 340, 190, kAsphalt);
    c.rect(0, 130, 340, 136, Color(0.75f, 0.75f, 0.72f));
    c.car(110, 172, 130, 0, kRed);
    // A stopwatch: crown, face, the hand at a quarter past.
    const P o{262, 70};
    c.rect(o.x - 7, o.y - 52, o.x + 7, o.y - 40, Color(0.25f, 0.25f, 0.3f));
    c.circle(o, 42, Color(0.25f, 0.25f, 0.3f));
    c.circle(o, 35, kWhite);
    c.poly({{o.x - 3, o.y}, {o.x - 3, o.y - 28}, {o.x + 3, o.y - 28}, {o.x + 3, o.y}}, kRed);
    c.poly({{o.x, o.y - 3}, {o.x + 22, o.y - 3}, {o.x + 22, o.y + 3}, {o.x, o.y + 3}},
           Color(0.15f, 0.15f, 0.18f));
    c.circle(o, 4, Color(0.15f, 0.15f, 0.18f));
    return c.texture("mode-test-drive");
}

sd::TexturePtr drift() {
    Canvas c;
    c.gradient(Color(0.35f, 0.62f, 0.32f), Color(0.28f, 0.52f, 0.26f));
    // The loop of the track round its island, and the kerb on its inside.
    c.circle({120, 95}, 80, kAsphalt);
    c.circle({220, 95}, 80, kAsphalt);
    c.rect(120, 15, 220, 175, kAsphalt);
    c.circle({120, 95}, 42, kRed);
    c.circle({220, 95}, 42, kRed);
    c.rect(120, 53, 220, 137, kRed);
    c.circle({120, 95}, 37, Color(0.35f, 0.62f, 0.32f));
    c.circle({220, 95}, 37, Color(0.35f, 0.62f, 0.32f));
    c.rect(120, 58, 220, 132, Color(0.35f, 0.62f, 0.32f));
    // Smoke behind a car sliding sideways round the bend.
    for (int i = 0; i < 4; ++i)
        c.circle({60.0f + 14 * i, 150.0f - 6 * i}, 10.0f + 3 * i, Color(0.92f, 0.92f, 0.95f, 0.75f));
    c.car(150, 166, 80, 0.12f, kRed);
    return c.texture("mode-drift");
}

sd::TexturePtr titleArt() {
    Canvas c(750, 210);
    for (const P& cl : {P{80, 40}, P{250, 22}, P{430, 48}, P{640, 30}}) {  // clouds
        c.circle(cl, 18, Color(1, 1, 1, 0.45f));
        c.circle({cl.x + 22, cl.y + 4}, 14, Color(1, 1, 1, 0.45f));
        c.circle({cl.x - 22, cl.y + 5}, 12, Color(1, 1, 1, 0.45f));
    }
    // The floating island under the road, grass on its top.
    c.poly({{20, 170}, {330, 170}, {290, 205}, {210, 210}, {70, 200}}, Color(0.45f, 0.33f, 0.24f));
    c.rect(20, 164, 330, 172, Color(0.3f, 0.62f, 0.3f));
    // The ramp's support, then the road: a deck and the ramp rising to its lip.
    c.poly({{300, 164}, {380, 164}, {370, 200}, {318, 200}}, Color(0.4f, 0.3f, 0.22f));
    roadAndRamp(c, {250, 146}, {380, 92}, 164, 8);
    // Streaks behind the car in the air.
    for (int i = 0; i < 3; ++i)
        c.poly({{420.0f - 10 * i, 100.0f + 12 * i}, {505.0f, 82.0f + 12 * i},
                {505.0f, 85.0f + 12 * i}, {420.0f - 10 * i, 102.0f + 12 * i}},
               Color(1, 1, 1, 0.6f));
    c.car(590, 102, 160, -0.22f, kRed);
    return c.texture("title-art");
}

}  // namespace

sd::TexturePtr carPictureTexture(sd::Color paint) {
    Canvas c(200, 100);
    c.car(100, 92, 180, 0, Color(paint.r, paint.g, paint.b, 1));
    return c.texture("car-picture");
}

sd::TexturePtr titleArtTexture() {
    static const sd::TexturePtr art = titleArt();  // immutable once drawn
    return art;
}

sd::TexturePtr modePictureTexture(int id) {
    // Drawn once and shared by every build of the screen; the textures are immutable.
    static const std::array<sd::TexturePtr, 5> pictures{stunt(), carAttack(), endless(),
                                                         testDrive(), drift()};
    return pictures[static_cast<size_t>(id >= 1 && id <= 5 ? id - 1 : 0)];
}

}  // namespace content
