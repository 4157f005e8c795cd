/*
 * Turns the interface's graphics into one list of coloured triangles and draws it with a single
 * shader program. render() walks the UISystem's draw order, works out each graphic's rectangle and
 * tint, and hands it to an Impl method that appends vertices; no draw call is made until the walk
 * is done. Vertices are grouped in runs that share a texture, drawn in the order they were queued,
 * so what comes later covers what came before. The glyph atlas, the uploaded pictures and the
 * motion values outlive a drawing, while vertices and runs are cleared at its start.
 */
#include "platform/window/UiRenderer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>

#include "platform/ads/AdSimulation.h"
#include "platform/base/Log.h"
#include "platform/car/CarComponents.h"
#include "platform/car/SpeedDisplay.h"
#include "platform/car/Vehicle.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UISystem.h"
#include "platform/window/Mat4.h"
#include "platform/window/UiMotion.h"

namespace sd::gfx {

namespace {

// The attribute locations 0 to 5 must agree with the glVertexAttribPointer calls in Impl's
// constructor. aLocal differs from corner to corner, so its interpolated value tells the fragment
// shader where each pixel lies within the shape.
const char* kUiVs = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aMode;
layout(location = 4) in vec4 aLocal;
layout(location = 5) in vec4 aShape;
uniform mat4 uProj;
out vec2 vUv;
out vec4 vColor;
out float vMode;
out vec4 vLocal;
out vec4 vShape;
void main() {
    vUv = aUv;
    vColor = aColor;
    vMode = aMode;
    vLocal = aLocal;
    vShape = aShape;
    gl_Position = uProj * vec4(aPos, 0.0, 1.0);
}
)";

// Modes: 0 a textured quad, 1 a glyph (coverage in red), 2 a rounded rectangle, 3 a star,
// 4 a coin, 5 a gem, 6 a padlock, 7 a circle. Shapes are distance fields in the quad's own
// pixels: vLocal is (position from the centre, half size), vShape (corner radius, edge
// softness, shading on/off).
const char* kUiFs = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in float vMode;
in vec4 vLocal;
in vec4 vShape;
uniform sampler2D uTex;
out vec4 fragColor;
float roundBox(vec2 p, vec2 b, float r) {
    vec2 q = abs(p) - b + r;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
float star(vec2 p, float r, float rf) {
    const vec2 k1 = vec2(0.809016994375, -0.587785252292);
    const vec2 k2 = vec2(-k1.x, k1.y);
    p.x = abs(p.x);
    p -= 2.0 * max(dot(k1, p), 0.0) * k1;
    p -= 2.0 * max(dot(k2, p), 0.0) * k2;
    p.x = abs(p.x);
    p.y -= r;
    vec2 ba = rf * vec2(-k1.y, k1.x) - vec2(0, 1);
    float h = clamp(dot(p, ba) / dot(ba, ba), 0.0, r);
    return length(p - ba * h) * sign(p.y * ba.x - p.x * ba.y);
}
float edge(vec2 p, vec2 a, vec2 b) {
    vec2 n = normalize(vec2(a.y - b.y, b.x - a.x));
    return dot(p - a, n);
}
void main() {
    int mode = int(vMode + 0.5);
    if (mode == 0) { fragColor = vColor * texture(uTex, vUv); return; }
    if (mode == 1) { fragColor = vec4(vColor.rgb, vColor.a * texture(uTex, vUv).r); return; }
    vec2 p = vLocal.xy;
    vec2 hs = vLocal.zw;
    float R = min(hs.x, hs.y);
    float aa = max(vShape.y, 0.75);
    vec3 c = vColor.rgb;
    float d;
    if (mode == 2) {
        d = roundBox(p, hs, min(vShape.x, R));
        // Lit from above: lighter at the top, a bright rim along the top edge.
        if (vShape.z > 0.5) {
            float t = p.y / max(hs.y, 1.0) * 0.5 + 0.5;
            c *= mix(0.82, 1.12, t);
            c = mix(c, vec3(1.0), 0.25 * smoothstep(-3.0, 0.0, d) * smoothstep(hs.y * 0.3, hs.y * 0.9, p.y));
        }
    } else if (mode == 3) {
        d = star(p * vec2(1.0, -1.0) + vec2(0.0, R * 0.08), R * 0.98, 0.46);
        c = mix(c * 0.62, c, smoothstep(R * 0.16, R * 0.1, -d));
        c *= mix(0.9, 1.12, p.y / R * 0.5 + 0.5);
    } else if (mode == 4) {
        float r = length(p);
        d = r - R * 0.96;
        c = mix(c * 0.7, c, smoothstep(R * 0.74, R * 0.7, r));
        c = mix(c, c * 1.2, smoothstep(R * 0.52, R * 0.48, r) * 0.6);
        c *= mix(0.85, 1.12, p.y / R * 0.5 + 0.5);
    } else if (mode == 5) {
        vec2 v0 = vec2(-0.5, 0.55) * R, v1 = vec2(0.5, 0.55) * R, v2 = vec2(0.85, 0.18) * R,
             v3 = vec2(0.0, -0.85) * R, v4 = vec2(-0.85, 0.18) * R;
        d = max(max(max(edge(p, v0, v1), edge(p, v1, v2)), max(edge(p, v2, v3), edge(p, v3, v4))),
                edge(p, v4, v0));
        c *= p.y > 0.18 * R ? 1.25 : (p.x < 0.0 ? 1.0 : 0.72);
    } else if (mode == 6) {
        float body = roundBox(p - vec2(0.0, -0.25 * R), vec2(0.7, 0.5) * R, 0.14 * R);
        vec2 q = p - vec2(0.0, 0.22 * R);
        float ring = abs(length(q) - 0.42 * R) - 0.11 * R;
        if (q.y < 0.0) ring = abs(abs(q.x) - 0.42 * R) - 0.11 * R;
        d = min(body, max(ring, -(p.y + 0.1 * R)));
        float hole = length(p - vec2(0.0, -0.2 * R)) - 0.13 * R;
        c = mix(c, c * 0.35, smoothstep(aa, -aa, hole) * step(body, 0.0));
    } else {
        d = length(p) - R;
        c *= mix(0.85, 1.1, p.y / max(R, 1.0) * 0.5 + 0.5);
    }
    float a = clamp(0.5 - d / aa, 0.0, 1.0);
    fragColor = vec4(c, vColor.a * a);
}
)";

// The GPU reads this struct by byte offset, so the order of the fields matters: lx to hh arrive as
// one vec4, and radius to pad as another, with pad there to fill the fourth component. The mode is
// the same at all corners of a triangle, and the shader rounds it back to an integer.
struct UiVertex {
    float x, y, u, v;
    Color color;
    float mode;
    float lx = 0, ly = 0, hw = 0, hh = 0;  // from the centre, and the half size
    float radius = 0, soft = 0, shade = 0, pad = 0;
};

// How a themed image is drawn; the sprite names the content uses.
enum class Look { Plain, Panel, Button, Bar, Round, Star, Coin, Gem, Lock };
// The whole name must match; a sprite that is not in the table comes out as Plain and is drawn as
// a flat rectangle.
Look lookOf(std::string_view sprite) {
    static const std::pair<std::string_view, Look> names[] = {
        {"ui/panel", Look::Panel}, {"ui/button", Look::Button}, {"ui/bar", Look::Bar},
        {"ui/round", Look::Round}, {"icon/star", Look::Star},   {"icon/coin", Look::Coin},
        {"icon/gem", Look::Gem},   {"icon/lock", Look::Lock}};
    for (const auto& [name, look] : names)
        if (sprite == name) return look;
    return Look::Plain;
}

constexpr int kAtlasSide = 1024;

Color operator*(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Glyphs packed in rows into one texture; when it is full it starts over.
class GlyphAtlas {
  public:
    // The u and v values are texture coordinates, v0 being the glyph's top row. The rest is in
    // pixels: left is the offset from the pen to the bitmap, and top the height of its upper edge
    // above the pen, as text() uses them.
    struct Entry {
        float u0, v0, u1, v1;
        int width, height, left, top;
    };
    GlyphAtlas() {
        tex_ = makeTexture();
        glBindTexture(GL_TEXTURE_2D, tex_.get());
        std::vector<uint8_t> zero(static_cast<size_t>(kAtlasSide) * kAtlasSide, 0);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kAtlasSide, kAtlasSide, 0, GL_RED, GL_UNSIGNED_BYTE,
                     zero.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    GLuint texture() const { return tex_.get(); }
    // Null when the glyph is too large to pack.
    const Entry* get(Font& font, char32_t cp, int px, bool& flushed) {
        // The pixel size is part of the key, so one character shown at two sizes takes two places
        // in the atlas.
        auto key = std::make_pair(px, cp);
        if (auto it = entries_.find(key); it != entries_.end()) return &it->second;
        const GlyphBitmap& g = font.glyph(cp, px);
        // Refused before the packing position changes, so an oversized glyph costs the others
        // nothing. The widest that passes has 1022 texels, which from x 1 still ends inside the
        // 1024.
        if (g.width + 2 > kAtlasSide || g.height + 2 > kAtlasSide) return nullptr;
        // Moves to a new row when the glyph would run over the right side: at x 1000 a width of 30
        // gives 1032, past 1024, so the next row starts one texel below the tallest glyph of this
        // one.
        if (x_ + g.width + 2 > kAtlasSide) {
            x_ = 1;
            y_ += rowH_ + 1;
            rowH_ = 0;
        }
        // Clearing the map ends the life of every Entry pointer handed out earlier, so a caller
        // has to be done with one before asking for the next, as text() is. The flag is only set
        // here and never reset; the caller clears it before it starts.
        if (y_ + g.height + 2 > kAtlasSide) {
            // Full: forget everything; glyphs already queued this frame are redrawn next frame.
            entries_.clear();
            x_ = y_ = 1;
            rowH_ = 0;
            flushed = true;
        }
        glBindTexture(GL_TEXTURE_2D, tex_.get());
        // Coverage rows are packed at one byte a pixel. With GL's default alignment of 4, a glyph
        // 13 pixels wide would be read as if its rows were 16 bytes long and come out slanted.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // A glyph without pixels, such as a space, uploads nothing but still gets an entry below,
        // so the font is not asked for it again.
        if (g.width > 0 && g.height > 0)
            glTexSubImage2D(GL_TEXTURE_2D, 0, x_, y_, g.width, g.height, GL_RED, GL_UNSIGNED_BYTE,
                            g.coverage.data());
        const float s = 1.0f / kAtlasSide;
        Entry e{static_cast<float>(x_) * s,
                static_cast<float>(y_) * s,
                static_cast<float>(x_ + g.width) * s,
                static_cast<float>(y_ + g.height) * s,
                g.width,
                g.height,
                g.left,
                g.top};
        x_ += g.width + 1;
        rowH_ = std::max(rowH_, g.height);
        return &entries_.emplace(key, e).first->second;
    }

  private:
    GlTexture tex_;
    std::map<std::pair<int, char32_t>, Entry> entries_;
    int x_ = 1, y_ = 1, rowH_ = 0;
};

}  // namespace

// Needs a current GL context when it is built, since the constructor creates the program, buffers
// and textures. The font may be null; the atlas then stays null too, and text() must not reach for
// it.
struct UiRenderer::Impl {
    std::unique_ptr<Font> font;
    GlProgram program;
    GLint projLoc = -1, texLoc = -1;
    GlVertexArray vao;
    GlBuffer vbo;
    GlTexture white;
    std::unique_ptr<GlyphAtlas> atlas;
    // The weak pointer leaves the picture's lifetime to its owners. It also guards the map's raw
    // pointer key: a new Texture allocated at a dead one's address finds the old entry, but the
    // weak pointer no longer yields it, so textureOf() uploads again.
    struct Uploaded {
        std::weak_ptr<const Texture> source;
        GlTexture tex;
    };
    std::unordered_map<const Texture*, Uploaded> textures;
    UiMotion motion;
    // Negative until the first drawing, which makes render() pass a step of 0 instead of the whole
    // time since the clock began.
    double lastDrawn = -1;  // the unscaled clock at the last drawing
    bool moving = true;     // panels slide, buttons and bars ease (off: drawn as they are)

    // The frame's quads, in runs of one texture.
    std::vector<UiVertex> verts;
    struct Run {
        GLuint tex;
        size_t first, count;
    };
    std::vector<Run> runs;

    Impl(std::unique_ptr<Font> f) : font(std::move(f)) {
        program = makeProgram("ui", kUiVs, kUiFs);
        projLoc = glGetUniformLocation(program.get(), "uProj");
        texLoc = glGetUniformLocation(program.get(), "uTex");
        vao = makeVertexArray();
        vbo = makeBuffer();
        // The vertex array records the layout set below together with the buffer bound at each
        // glVertexAttribPointer call, so the buffer has to be bound first. render() then needs
        // only to bind the vertex array to get all six attributes back.
        glBindVertexArray(vao.get());
        glBindBuffer(GL_ARRAY_BUFFER, vbo.get());
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                              reinterpret_cast<const void*>(offsetof(UiVertex, u)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                              reinterpret_cast<const void*>(offsetof(UiVertex, color)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                              reinterpret_cast<const void*>(offsetof(UiVertex, mode)));
        glEnableVertexAttribArray(4);
        glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                              reinterpret_cast<const void*>(offsetof(UiVertex, lx)));
        glEnableVertexAttribArray(5);
        glVertexAttribPointer(5, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                              reinterpret_cast<const void*>(offsetof(UiVertex, radius)));
        glBindVertexArray(0);
        white = makeTexture();
        glBindTexture(GL_TEXTURE_2D, white.get());
        // One white texel lets untextured rectangles go through the textured mode: the colour is
        // multiplied by 1 and stays as it is. It also gives plain quads and shader shapes a common
        // texture, so neighbours of both kinds share a run.
        const uint8_t px[4] = {255, 255, 255, 255};
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
        // The default minifying filter wants mipmaps, and a texture without them counts as
        // incomplete and would not sample as white.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        if (font) atlas = std::make_unique<GlyphAtlas>();
    }

    // Must come before push(), which counts onto the last run and needs one to exist. Only the
    // last run is extended, never an earlier one with the same texture: white, atlas, white makes
    // three runs, because merging the two white ones would change what covers what.
    void use(GLuint tex) {
        if (runs.empty() || runs.back().tex != tex) runs.push_back({tex, verts.size(), 0});
    }
    void push(const UiVertex& v) {
        verts.push_back(v);
        ++runs.back().count;
    }
    void quad(Rect r, Color c, GLuint tex, float u0 = 0, float v0 = 0, float u1 = 1, float v1 = 1,
              float mode = 0) {
        // Returning before use() keeps an invisible or empty rectangle from opening a run and
        // splitting its neighbours.
        if (c.a <= 0.001f || r.width <= 0 || r.height <= 0) return;
        use(tex);
        // Screen y grows upwards while texture rows start at the top, so the lower corners take v1
        // and the upper ones v0. The two triangles are a, b, d and a, d, e.
        UiVertex a{r.x, r.y, u0, v1, c, mode}, b{r.xMax(), r.y, u1, v1, c, mode},
            d{r.xMax(), r.yMax(), u1, v0, c, mode}, e{r.x, r.yMax(), u0, v0, c, mode};
        for (const UiVertex& v : {a, b, d, a, d, e}) push(v);
    }
    // A shape drawn by the fragment shader in R (MODE as in kUiFs), with a margin for its
    // soft edge.
    void shape(Rect r, Color c, float mode, float radius = 0, float soft = 1, bool shade = false) {
        if (c.a <= 0.001f || r.width <= 0 || r.height <= 0) return;
        use(white.get());
        // The shader fades from half the softness inside the edge to half of it outside, so the
        // quad must reach past R or the fade would be cut off. For a 100 by 40 rectangle with soft
        // 1 the margin is 2: the local corners lie at 52 and 22, while the half size stays 50 and
        // 20 and keeps the edge itself on R.
        float m = soft + 1;
        float hw = r.width * 0.5f, hh = r.height * 0.5f;
        Vec2 ctr = r.center();
        auto v = [&](float x, float y) {
            UiVertex u{x, y, 0, 0, c, mode};
            u.lx = x - ctr.x;
            u.ly = y - ctr.y;
            u.hw = hw;
            u.hh = hh;
            u.radius = radius;
            u.soft = soft;
            u.shade = shade ? 1.0f : 0.0f;
            return u;
        };
        UiVertex a = v(r.x - m, r.y - m), b = v(r.xMax() + m, r.y - m),
                 d = v(r.xMax() + m, r.yMax() + m), e = v(r.x - m, r.yMax() + m);
        for (const UiVertex& x : {a, b, d, a, d, e}) push(x);
    }

    // A themed image: rounded panels and buttons with a soft shadow, bars, icons.
    void themed(Look look, Rect r, Color c, float scale) {
        float small = std::min(r.width, r.height);
        // Shadows are queued before the body they belong to, so that the body covers them, and
        // their alpha is scaled by the image's own so both fade together. There is no default
        // case: a Look added to the enum without one here would draw nothing.
        switch (look) {
            case Look::Panel: {
                // The corner grows with the shorter side up to a cap. At scale 1 a panel 200 high
                // gets a radius of 24, and from about 283 upwards it stays at 34.
                float radius = std::min(small * 0.12f, 34 * scale);
                shape({r.x, r.y - 6 * scale, r.width, r.height}, Color(0, 0, 0, 0.35f * c.a), 2,
                      radius, 14 * scale);
                shape(r, c, 2, radius, 1);
                return;
            }
            case Look::Button: {
                // Buttons are rounder for their size than panels: at scale 1 a height of 60 gives
                // 18, and the cap of 26 takes over from about 87. The last argument of the second
                // shape() turns on the shader's lighting from above.
                float radius = std::min(small * 0.3f, 26 * scale);
                shape({r.x, r.y - 5 * scale, r.width, r.height}, Color(0, 0, 0, 0.3f * c.a), 2,
                      radius, 8 * scale);
                shape(r, c, 2, radius, 1, true);
                return;
            }
            case Look::Bar:
                // A radius of half the shorter side turns the ends into full half circles.
                shape(r, c, 2, small * 0.5f, 1);
                return;
            case Look::Round:
                shape(r, c, 7, 0, 1);
                return;
            case Look::Star:
                shape(r, c, 3, 0, 1);
                return;
            case Look::Coin:
                shape(r, c, 4, 0, 1);
                return;
            case Look::Gem:
                shape(r, c, 5, 0, 1);
                return;
            case Look::Lock:
                shape(r, c, 6, 0, 1);
                return;
            case Look::Plain:
                quad(r, c, white.get());
                return;
        }
    }

    // The four strips lie inside R, so the frame never grows beyond it.
    void outline(Rect r, Color c, float t) {
        quad({r.x, r.y, r.width, t}, c, white.get());
        quad({r.x, r.yMax() - t, r.width, t}, c, white.get());
        quad({r.x, r.y, t, r.height}, c, white.get());
        quad({r.xMax() - t, r.y, t, r.height}, c, white.get());
    }

    // A full-screen ad: its house advertisement (headline, picture, one line) on a dark card,
    // the "Ad" badge, the seconds left and, for a video, how to skip it.
    void adPanel(const ads::AdSimulation::Showing& ad, Vec2 size) {
        // Sizes here are written for a screen 1080 lines high and scaled by u: at 2160 lines u is
        // 2 and the headline is 168 pixels tall.
        const float u = size.y / 1080.0f;
        // Opaque and queued after the whole interface, so it hides everything drawn below it.
        quad({0, 0, size.x, size.y}, Color(0.03f, 0.04f, 0.09f, 1), white.get());
        const ads::AdCreative& c = ad.creative;
        const Color ink(0.95f, 0.95f, 0.97f, 1), soft(0.7f, 0.74f, 0.82f, 1);
        const std::string headline = c.headline.empty() ? "Advertisement" : c.headline;
        text(headline, 84 * u, TextAnchor::MiddleCenter, {0, size.y - 230 * u, size.x, 150 * u},
             ink);
        // The size check also keeps the aspect ratio below from dividing by zero.
        if (c.picture && c.picture->width() > 0 && c.picture->height() > 0) {
            // As large as fits between the headline and the line below, in its own proportions.
            const float maxW = size.x * 0.7f, maxH = size.y - 520 * u;
            const float aspect = float(c.picture->width()) / float(c.picture->height());
            // The tighter of the two limits wins. At 1920 by 1080 the room is 1344 by 560: a 16:9
            // picture would be 756 high at full width, so it is held to 560, while a 4:1 banner
            // takes the full width at 336 high and is centred 112 above the bottom of the room.
            const float h = std::min(maxH, maxW / aspect), w = h * aspect;
            const Rect pic{(size.x - w) * 0.5f, 260 * u + (maxH - h) * 0.5f, w, h};
            themed(Look::Panel, {pic.x - 12 * u, pic.y - 12 * u, w + 24 * u, h + 24 * u},
                   Color(0.16f, 0.19f, 0.3f, 1), u);
            quad(pic, Color(1, 1, 1, 1), textureOf(c.picture));
        }
        if (!c.line.empty())
            text(c.line, 44 * u, TextAnchor::MiddleCenter, {0, 150 * u, size.x, 90 * u}, soft);
        const Rect badge{40 * u, size.y - 100 * u, 110 * u, 60 * u};
        themed(Look::Button, badge, Color(0.95f, 0.6f, 0.12f, 1), u);
        text("Ad", 40 * u, TextAnchor::MiddleCenter, badge, ink);
        // Rounded up, so 4.2 seconds reads as 5 and the count reaches 0 only when no time is left.
        const int left = static_cast<int>(std::ceil(ad.remaining));
        text(cat(left, " s"), 40 * u, TextAnchor::MiddleRight,
             {size.x - 240 * u, size.y - 100 * u, 200 * u, 60 * u}, ink);
        if (ad.skippable)
            text("Click or press Esc to skip", 36 * u, TextAnchor::MiddleCenter,
                 {0, 40 * u, size.x, 70 * u}, soft);
    }

    GLuint textureOf(const TexturePtr& t) {
        // Without a picture the white texel stands in, and the caller's quad shows as its plain
        // colour.
        if (!t) return white.get();
        auto it = textures.find(t.get());
        // A hit returns what was uploaded at first use; the pixels are not read again while the
        // entry lives.
        if (it != textures.end() && it->second.source.lock() == t) return it->second.tex.get();
        Uploaded up{t, makeTexture()};
        glBindTexture(GL_TEXTURE_2D, up.tex.get());
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // The texture's rows run from the top; the quad's v runs from the top too.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width(), t->height(), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, t->pixels().data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // The name is read before the move, which hands ownership of the GL texture to the map. An
        // outdated entry under the same address is replaced by the assignment.
        GLuint id = up.tex.get();
        textures[t.get()] = std::move(up);
        return id;
    }
    // Must run after the draw calls: runs hold bare GL names, and a texture deleted earlier could
    // still be named by one of them.
    void dropStaleTextures() {
        for (auto it = textures.begin(); it != textures.end();)
            it = it->second.source.expired() ? textures.erase(it) : std::next(it);
    }

    // A filled image: the part of R the fill amount covers, as the image's fill method says.
    void filled(const Image& img, Rect r, Color c, float f) {
        if (f <= 0) return;
        switch (img.fillMethod) {
            case FillMethod::Horizontal: {
                // At 200 wide and a fill of 0.25 the part is 50 wide, on the left edge or, with
                // origin 1, against the right one.
                float w = r.width * f;
                Rect part = img.fillOrigin == 1 ? Rect{r.xMax() - w, r.y, w, r.height}
                                                : Rect{r.x, r.y, w, r.height};
                // The radius follows the part and not the whole bar, so a sliver 4 wide in a bar
                // 20 high gets a radius of 2.
                if (lookOf(img.sprite) == Look::Bar)
                    shape(part, c, 2, std::min(part.width, part.height) * 0.5f, 1, true);
                else
                    quad(part, c, white.get());
                return;
            }
            case FillMethod::Vertical: {
                float h = r.height * f;
                // Origin 1 hangs the part from the top edge, since y grows upwards.
                quad(img.fillOrigin == 1 ? Rect{r.x, r.yMax() - h, r.width, h}
                                         : Rect{r.x, r.y, r.width, h},
                     c, white.get());
                return;
            }
            default:
                // The radial methods have no case of their own; they leave the switch here and
                // share the fan below.
                break;
        }
        // Radial fills: a fan from the centre (Radial360), or from a corner or edge, sweeping
        // clockwise from the origin side.
        float sweep = img.fillMethod == FillMethod::Radial90    ? 90.0f
                      : img.fillMethod == FillMethod::Radial180 ? 180.0f
                                                                : 360.0f;
        Vec2 centre = r.center();
        float startDeg = 90.0f - 90.0f * static_cast<float>(img.fillOrigin %
                                                            4);  // 0 bottom, 1 right, 2 top, 3 left
        if (img.fillMethod == FillMethod::Radial360)
            startDeg = -90.0f - 90.0f * static_cast<float>(img.fillOrigin % 4);
        if (img.fillMethod == FillMethod::Radial90) {
            // In order: bottom left, top left, top right, bottom right. The start angle drops by
            // 90 degrees with each origin, so the quarter turn opens into the rectangle from every
            // corner: origin 1 starts at the top left pointing right (0 degrees) and sweeps down
            // to -90.
            static constexpr Vec2 corners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
            Vec2 k = corners[img.fillOrigin & 3];
            centre = {r.x + k.x * r.width, r.y + k.y * r.height};
        }
        // This is the whole diagonal in spite of its name. Radial90 fans out from a corner, and
        // half the diagonal would fall short of the far sides.
        float halfDiag = std::sqrt(r.width * r.width + r.height * r.height);
        // About one triangle for every 6 degrees, and at least 4: a full circle filled to one half
        // spans 180 degrees and takes 30 triangles.
        const int steps = std::max(4, static_cast<int>(sweep * f / 6.0f));
        use(white.get());
        auto clampToRect = [&](Vec2 p) {
            return Vec2{std::clamp(p.x, r.x, r.xMax()), std::clamp(p.y, r.y, r.yMax())};
        };
        for (int i = 0; i < steps; ++i) {
            float a0 = (startDeg - sweep * f * static_cast<float>(i) / static_cast<float>(steps)) *
                       kDeg2Rad;
            // The same formula with i + 1 gives exactly the next triangle's first angle, so
            // neighbours share an edge and leave no gap.
            float a1 =
                (startDeg - sweep * f * static_cast<float>(i + 1) / static_cast<float>(steps)) *
                kDeg2Rad;
            Vec2 p0 = clampToRect(centre + Vec2{std::cos(a0), std::sin(a0)} * halfDiag);
            Vec2 p1 = clampToRect(centre + Vec2{std::cos(a1), std::sin(a1)} * halfDiag);
            push({centre.x, centre.y, 0, 0, c, 0});
            push({p0.x, p0.y, 0, 0, c, 0});
            push({p1.x, p1.y, 0, 0, c, 0});
        }
    }

    // Under the speed readout: a bar that eases to the car's share of its top speed, green
    // turning to orange and red near the top.
    void speedBar(const Text& label, Rect r, Color c, float unit) {
        CarController* car = CarController::current();
        if (!car || c.a <= 0.01f) return;
        car::Vehicle* v = car->vehicle();
        // Without a vehicle the scale ends at 180 km/h; the floor of 1 keeps the division below
        // finite.
        const float top = std::max(v ? v->topSpeedKmh() : 180.0f, 1.0f);
        // The label's own id keys the eased value, in the same map that filled images use with
        // theirs.
        const float f = motion.fill(label.id(), std::clamp(car->speedKmh() / top, 0.0f, 1.0f));
        // With unit 1 and a label 300 wide the bar is 170 by 7. The minimum height of 4 pixels
        // keeps it visible on small windows, where unit 0.5 would leave 3.5.
        const float h = std::max(4.0f, 7 * unit), w = std::min(r.width * 0.8f, 170 * unit);
        const Rect track{r.center().x - w * 0.5f, r.y - h * 0.2f, w, h};
        shape(track, Color(0, 0, 0, 0.35f * c.a), 2, h * 0.5f, 1);
        if (f <= 0.005f) return;
        const Color cool(0.3f, 0.9f, 0.45f, c.a), warm(1, 0.62f, 0.15f, c.a),
            hot(1, 0.25f, 0.2f, c.a);
        auto mixc = [](Color a, Color b, float t) {
            return Color(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a);
        };
        // Two blends that meet at 0.6: a share of 0.3 lies halfway from green to orange, and 0.8
        // halfway from orange to red. All three colours carry the label's alpha, so the bar fades
        // with it.
        const Color fillColor =
            f < 0.6f ? mixc(cool, warm, f / 0.6f) : mixc(warm, hot, (f - 0.6f) / 0.4f);
        // Never narrower than it is high, so the lowest speeds show a full round dot: 2 % of 170
        // would be only 3.4 wide against a height of 7.
        shape({track.x, track.y, std::max(track.width * f, h), h}, fillColor, 2, h * 0.5f, 1, true);
    }

    void text(const Text& t, Rect r, Color c) {
        if (t.text.empty() || c.a <= 0.001f) return;
        // Pixels per canvas unit of this element (its scale and the canvas's together).
        float ppu = 1;
        // R is the rectangle on screen, already enlarged by a button's motion, while the local one
        // is in canvas units, so their ratio scales the font as well. Font size 40 with a local
        // height of 50 shown at 75 gives 60 pixels. The width serves when the height is close to
        // zero, and with neither the ratio stays 1.
        if (RectTransform* rt = t.rectTransform()) {
            Rect local = rt->rect();
            if (local.height > 0.01f)
                ppu = r.height / local.height;
            else if (local.width > 0.01f)
                ppu = r.width / local.width;
        }
        float px = static_cast<float>(std::max(t.fontSize, 1)) * ppu;
        // Light text gets a soft drop shadow so it reads over the picture.
        if (c.r * 0.3f + c.g * 0.59f + c.b * 0.11f > 0.55f) {
            // The shadow falls by 5 % of the text size, but at least one pixel, and half as far to
            // the right. It is queued first so that the label lies on top.
            float off = std::max(1.0f, px * 0.05f);
            Rect sr{r.x + off * 0.5f, r.y - off, r.width, r.height};
            text(t.text, px, t.alignment, sr, Color(0, 0, 0, 0.45f * c.a));
        }
        text(t.text, px, t.alignment, r, c);
    }

    void text(const std::string& str, float px, TextAnchor alignment, Rect r, Color c) {
        if (str.empty() || c.a <= 0.001f || px < 1) return;
        TextLayout lay = layoutText(font.get(), str, px, r, alignment);
        // With no font the layout still places glyphs, and each is drawn as an outlined box, so
        // the labels keep their position and approximate length.
        if (!font) {
            for (const PlacedGlyph& g : lay.glyphs) {
                float s = static_cast<float>(lay.pixelSize);
                outline({g.x + s * 0.08f, g.y, s * 0.44f, s * 0.7f}, c, std::max(1.0f, s * 0.06f));
            }
            return;
        }
        // The second pass runs only if the atlas started over during the first, because quads
        // queued before that moment hold coordinates of the old packing. It finds the glyphs
        // packed since then and adds the missing ones.
        for (int attempt = 0; attempt < 2; ++attempt) {
            bool flushed = false;
            size_t mark = verts.size(), runMark = runs.size();
            for (const PlacedGlyph& g : lay.glyphs) {
                const GlyphAtlas::Entry* e = atlas->get(*font, g.codepoint, lay.pixelSize, flushed);
                // A skipped glyph leaves its room in the line, as the positions come from the
                // layout and not from the glyphs drawn.
                if (!e || e->width == 0) continue;
                // The pen is rounded to whole pixels so that glyph texels fall one to one on
                // screen pixels and stay sharp. With y upwards, top - height is the lower edge: a
                // letter with top 20 and height 26 hangs 6 pixels below the pen.
                float x = std::round(g.x) + static_cast<float>(e->left);
                float y = std::round(g.y) + static_cast<float>(e->top - e->height);
                quad({x, y, static_cast<float>(e->width), static_cast<float>(e->height)}, c,
                     atlas->texture(), e->u0, e->v0, e->u1, e->v1, 1);
            }
            if (!flushed) return;
            // The atlas started over midway: lay this label out again on the fresh atlas.
            verts.resize(mark);
            runs.resize(runMark);
        }
    }
};

UiRenderer::UiRenderer(std::unique_ptr<Font> font)
    : impl_(std::make_unique<Impl>(std::move(font))) {}
UiRenderer::~UiRenderer() = default;
bool UiRenderer::hasFont() const { return impl_->font != nullptr; }
// While motion is off, render() requests no values and endFrame() forgets the old ones. After
// switching it on again, panels slide in anew and bars start at their present amount.
void UiRenderer::setMotion(bool on) { impl_->moving = on; }

// Call it once per drawing: each call moves the motion on by the time since the last one. MOUSE
// must be in the coordinates that UISystem::hitTest() takes.
void UiRenderer::render(Engine& engine, const RenderTarget& out, Vec2 mouse) {
    Impl& I = *impl_;
    I.verts.clear();
    I.runs.clear();
    UISystem& ui = engine.service<UISystem>();

    // Which graphic shows which selectable's state, and which check marks are hidden.
    std::unordered_map<const Graphic*, const Selectable*> targets;
    std::unordered_map<const Graphic*, bool> checkHidden;
    // A selectable without a target graphic tints the graphic on its own object. If two
    // selectables share a graphic, the one found later decides its tint.
    for (Selectable* s : engine.findObjectsOfType<Selectable>()) {
        const Graphic* g = s->targetGraphic.get();
        if (!g) g = s->getComponent<Graphic>();
        if (g) targets[g] = s;
        if (auto* t = dynamic_cast<Toggle*>(s))
            if (const Graphic* check = t->graphic.get()) checkHidden[check] = !t->isOn();
    }
    GameObject* hovered = nullptr;
    if (auto hit = ui.hitTest(mouse)) hovered = hit->handler.get();

    // The motion runs on the unscaled clock, so menus move while the game is paused.
    const double clock = engine.time().unscaledTime;
    I.motion.beginFrame(I.lastDrawn < 0 || !I.moving ? 0.0f
                                                     : static_cast<float>(clock - I.lastDrawn));
    // Kept up to date even with motion off, so that switching it on does not count the time in
    // between as one long step.
    I.lastDrawn = clock;
    const float unit = ui.screenSize().y / 1080.0f;
    // Each graphic moves with the outermost panel it is on and the button it belongs to.
    std::unordered_map<const GameObject*, const Button*> buttons;
    for (Button* b : engine.findObjectsOfType<Button>()) buttons[&b->gameObject()] = b;
    struct Moved {
        const GameObject* panel = nullptr;
        const Button* button = nullptr;
    };
    std::unordered_map<const GameObject*, Moved> movedBy;
    auto motionOf = [&](const GameObject* o) {
        // Remembered for this drawing only, since objects may be moved to another parent between
        // drawings.
        if (auto it = movedBy.find(o); it != movedBy.end()) return it->second;
        Moved m;
        // On the way up each panel found replaces the one before, while the first button found is
        // kept. A label on a button on a card inside a dialog, both with panel images, thus slides
        // with the dialog and scales with its own button.
        for (const GameObject* p = o; p; p = p->parent()) {
            if (const Image* img = p->getComponent<Image>();
                img && img->enabled() && lookOf(img->sprite) == Look::Panel)
                m.panel = p;
            if (!m.button)
                if (auto b = buttons.find(p); b != buttons.end()) m.button = b->second;
        }
        movedBy[o] = m;
        return m;
    };

    for (Graphic* g : ui.drawOrder()) {
        if (auto it = checkHidden.find(g); it != checkHidden.end() && it->second) continue;
        Rect r = g->screenRect();
        // Skipped before the motion is asked, so a graphic without area does not count as shown.
        if (r.width <= 0 || r.height <= 0) continue;
        Color c = g->color;
        if (I.moving) {
            const Moved m = motionOf(&g->gameObject());
            if (m.button && m.button->isInteractable()) {
                const float k = I.motion.buttonScale(
                    m.button->id(), hovered == &m.button->gameObject(), m.button->isPressed());
                // The label and the icon of a button scale around the centre of its face and not
                // around their own, so the parts keep their places: with the face centred at x 100
                // and k 1.05, a left edge at 80 moves to 79.
                const Graphic* face = m.button->targetGraphic.get();
                if (!face) face = m.button->getComponent<Graphic>();
                if (k != 1 && face) {
                    const Vec2 mid = face->screenRect().center();
                    r = {mid.x + (r.x - mid.x) * k, mid.y + (r.y - mid.y) * k, r.width * k,
                         r.height * k};
                }
            }
            if (m.panel) {
                // The panel's id is used for every graphic on it, so all of them move as one.
                // Halfway through, appear() gives 0.5 and the curve 0.875: the graphic has 87.5 %
                // of its alpha and sits 4.5 pixels low at 1080 lines.
                const float a = UiMotion::eased(I.motion.appear(m.panel->id()));
                c.a *= a;
                r.y -= (1 - a) * UiMotion::kSlide * unit;
            }
        }
        // The first state that applies wins: disabled before pressed, pressed before hovered. The
        // tint multiplies the colour already faded by the panel, so a button does not stand out
        // while its panel comes in.
        if (auto it = targets.find(g); it != targets.end()) {
            const Selectable* s = it->second;
            if (!s->isInteractable())
                c = c * SelectableTints::disabled;
            else if (s->isPressed())
                c = c * SelectableTints::pressed;
            else if (hovered == &s->gameObject())
                c = c * SelectableTints::highlighted;
        }
        if (auto* t = dynamic_cast<Text*>(g)) {
            I.text(*t, r, c);
            if (I.moving && t->getComponent<SpeedDisplay>()) I.speedBar(*t, r, c, unit);
        } else if (auto* img = dynamic_cast<Image*>(g)) {
            // The exception below leaves wide areas flat: on a screen 1920 wide, a plain target of
            // 1728 or more is not turned into a button.
            Look look = lookOf(img->sprite);
            // A button's plain background gets the button look.
            if (look == Look::Plain && targets.count(g) && img->imageType != ImageType::Filled &&
                r.width < ui.screenSize().x * 0.9f)
                look = Look::Button;
            // The fill type is tested before the look, so a filled image goes to filled() whatever
            // its sprite is.
            if (img->imageType == ImageType::Filled)
                I.filled(
                    *img, r, c,
                    I.moving ? I.motion.fill(img->id(), img->fillAmount()) : img->fillAmount());
            else
                I.themed(look, r, c, ui.screenSize().y / 1080.0f);
        } else if (auto* raw = dynamic_cast<RawImage*>(g)) {
            I.quad(r, c, I.textureOf(raw->texture));
        } else {
            // Any other kind of graphic becomes a flat rectangle in its colour.
            I.quad(r, c, I.white.get());
        }
    }

    // Has to follow the last motion request of the drawing, or values still in use would be
    // dropped. The ad below requests none.
    I.motion.endFrame();

    // A full-screen ad covers everything while it is up.
    if (auto* ads = engine.findService<ads::AdSimulation>(); ads && ads->showing())
        I.adPanel(*ads->showing(), ui.screenSize());

    drawCalls_ = 0;
    // With nothing queued the target is not even bound, but textures of destroyed pictures are
    // still released.
    if (I.verts.empty()) {
        I.dropStaleTextures();
        return;
    }
    out.bind();
    // The order of the runs alone decides what is in front; all vertices have the same depth.
    glDisable(GL_DEPTH_TEST);
    // Quads wind counter-clockwise and the radial fans clockwise, so culling would remove one of
    // the two.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that coverage adds up properly in the target: 0.5 drawn over an
    // empty 0 stores 0.5, where the colour factors would store 0.25.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(I.program.get());
    // One unit is one pixel of the target, with the origin at the bottom left, which is why every
    // y above grows upwards.
    Mat4 proj = Mat4::orthographic(0, static_cast<float>(out.width()), 0,
                                   static_cast<float>(out.height()), -1, 1);
    glUniformMatrix4fv(I.projLoc, 1, GL_FALSE, proj.data());
    glUniform1i(I.texLoc, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(I.vao.get());
    glBindBuffer(GL_ARRAY_BUFFER, I.vbo.get());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(I.verts.size() * sizeof(UiVertex)),
                 I.verts.data(), GL_STREAM_DRAW);
    for (const auto& run : I.runs) {
        if (!run.count) continue;
        glBindTexture(GL_TEXTURE_2D, run.tex);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(run.first), static_cast<GLsizei>(run.count));
        ++drawCalls_;
    }
    // The vertex array and blending are reset here, but depth testing and culling are still off
    // when this returns.
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    I.dropStaleTextures();
}

}  // namespace sd::gfx
