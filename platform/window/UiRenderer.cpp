#include "platform/window/UiRenderer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>

#include "platform/ads/AdSimulation.h"
#include "platform/base/Log.h"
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

namespace sd::gfx {

namespace {

const char* kUiVs = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aMode;
uniform mat4 uProj;
out vec2 vUv;
out vec4 vColor;
out float vMode;
void main() {
    vUv = aUv;
    vColor = aColor;
    vMode = aMode;
    gl_Position = uProj * vec4(aPos, 0.0, 1.0);
}
)";

const char* kUiFs = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in float vMode;
uniform sampler2D uTex;
out vec4 fragColor;
void main() {
    vec4 t = texture(uTex, vUv);
    // Mode 1: glyph coverage in the red channel.
    fragColor = vMode > 0.5 ? vec4(vColor.rgb, vColor.a * t.r) : vColor * t;
}
)";

struct UiVertex {
    float x, y, u, v;
    Color color;
    float mode;
};

constexpr int kAtlasSide = 1024;

Color operator*(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Glyphs packed in rows into one texture; when it is full it starts over.
class GlyphAtlas {
  public:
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
        auto key = std::make_pair(px, cp);
        if (auto it = entries_.find(key); it != entries_.end()) return &it->second;
        const GlyphBitmap& g = font.glyph(cp, px);
        if (g.width + 2 > kAtlasSide || g.height + 2 > kAtlasSide) return nullptr;
        if (x_ + g.width + 2 > kAtlasSide) {
            x_ = 1;
            y_ += rowH_ + 1;
            rowH_ = 0;
        }
        if (y_ + g.height + 2 > kAtlasSide) {
            // Full: forget everything; glyphs already queued this frame are redrawn next frame.
            entries_.clear();
            x_ = y_ = 1;
            rowH_ = 0;
            flushed = true;
        }
        glBindTexture(GL_TEXTURE_2D, tex_.get());
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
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

struct UiRenderer::Impl {
    std::unique_ptr<Font> font;
    GlProgram program;
    GLint projLoc = -1, texLoc = -1;
    GlVertexArray vao;
    GlBuffer vbo;
    GlTexture white;
    std::unique_ptr<GlyphAtlas> atlas;
    struct Uploaded {
        std::weak_ptr<const Texture> source;
        GlTexture tex;
    };
    std::unordered_map<const Texture*, Uploaded> textures;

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
        glBindVertexArray(0);
        white = makeTexture();
        glBindTexture(GL_TEXTURE_2D, white.get());
        const uint8_t px[4] = {255, 255, 255, 255};
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        if (font) atlas = std::make_unique<GlyphAtlas>();
    }

    void use(GLuint tex) {
        if (runs.empty() || runs.back().tex != tex) runs.push_back({tex, verts.size(), 0});
    }
    void push(const UiVertex& v) {
        verts.push_back(v);
        ++runs.back().count;
    }
    void quad(Rect r, Color c, GLuint tex, float u0 = 0, float v0 = 0, float u1 = 1, float v1 = 1,
              float mode = 0) {
        if (c.a <= 0.001f || r.width <= 0 || r.height <= 0) return;
        use(tex);
        UiVertex a{r.x, r.y, u0, v1, c, mode}, b{r.xMax(), r.y, u1, v1, c, mode},
            d{r.xMax(), r.yMax(), u1, v0, c, mode}, e{r.x, r.yMax(), u0, v0, c, mode};
        for (const UiVertex& v : {a, b, d, a, d, e}) push(v);
    }
    void outline(Rect r, Color c, float t) {
        quad({r.x, r.y, r.width, t}, c, white.get());
        quad({r.x, r.yMax() - t, r.width, t}, c, white.get());
        quad({r.x, r.y, t, r.height}, c, white.get());
        quad({r.xMax() - t, r.y, t, r.height}, c, white.get());
    }

    GLuint textureOf(const TexturePtr& t) {
        if (!t) return white.get();
        auto it = textures.find(t.get());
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
        GLuint id = up.tex.get();
        textures[t.get()] = std::move(up);
        return id;
    }
    void dropStaleTextures() {
        for (auto it = textures.begin(); it != textures.end();)
            it = it->second.source.expired() ? textures.erase(it) : std::next(it);
    }

    // A filled image: the part of R the fill amount covers, as the image's fill method says.
    void filled(const Image& img, Rect r, Color c) {
        float f = img.fillAmount();
        if (f <= 0) return;
        switch (img.fillMethod) {
            case FillMethod::Horizontal: {
                float w = r.width * f;
                quad(img.fillOrigin == 1 ? Rect{r.xMax() - w, r.y, w, r.height}
                                         : Rect{r.x, r.y, w, r.height},
                     c, white.get());
                return;
            }
            case FillMethod::Vertical: {
                float h = r.height * f;
                quad(img.fillOrigin == 1 ? Rect{r.x, r.yMax() - h, r.width, h}
                                         : Rect{r.x, r.y, r.width, h},
                     c, white.get());
                return;
            }
            default:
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
            static constexpr Vec2 corners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
            Vec2 k = corners[img.fillOrigin & 3];
            centre = {r.x + k.x * r.width, r.y + k.y * r.height};
        }
        float halfDiag = std::sqrt(r.width * r.width + r.height * r.height);
        const int steps = std::max(4, static_cast<int>(sweep * f / 6.0f));
        use(white.get());
        auto clampToRect = [&](Vec2 p) {
            return Vec2{std::clamp(p.x, r.x, r.xMax()), std::clamp(p.y, r.y, r.yMax())};
        };
        for (int i = 0; i < steps; ++i) {
            float a0 = (startDeg - sweep * f * static_cast<float>(i) / static_cast<float>(steps)) *
                       kDeg2Rad;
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

    void text(const Text& t, Rect r, Color c) {
        if (t.text.empty() || c.a <= 0.001f) return;
        // Pixels per canvas unit of this element (its scale and the canvas's together).
        float ppu = 1;
        if (RectTransform* rt = t.rectTransform()) {
            Rect local = rt->rect();
            if (local.height > 0.01f)
                ppu = r.height / local.height;
            else if (local.width > 0.01f)
                ppu = r.width / local.width;
        }
        text(t.text, static_cast<float>(std::max(t.fontSize, 1)) * ppu, t.alignment, r, c);
    }

    void text(const std::string& str, float px, TextAnchor alignment, Rect r, Color c) {
        if (str.empty() || c.a <= 0.001f || px < 1) return;
        TextLayout lay = layoutText(font.get(), str, px, r, alignment);
        if (!font) {
            for (const PlacedGlyph& g : lay.glyphs) {
                float s = static_cast<float>(lay.pixelSize);
                outline({g.x + s * 0.08f, g.y, s * 0.44f, s * 0.7f}, c, std::max(1.0f, s * 0.06f));
            }
            return;
        }
        for (int attempt = 0; attempt < 2; ++attempt) {
            bool flushed = false;
            size_t mark = verts.size(), runMark = runs.size();
            for (const PlacedGlyph& g : lay.glyphs) {
                const GlyphAtlas::Entry* e = atlas->get(*font, g.codepoint, lay.pixelSize, flushed);
                if (!e || e->width == 0) continue;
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

void UiRenderer::render(Engine& engine, const RenderTarget& out, Vec2 mouse) {
    Impl& I = *impl_;
    I.verts.clear();
    I.runs.clear();
    UISystem& ui = engine.service<UISystem>();

    // Which graphic shows which selectable's state, and which check marks are hidden.
    std::unordered_map<const Graphic*, const Selectable*> targets;
    std::unordered_map<const Graphic*, bool> checkHidden;
    for (Selectable* s : engine.findObjectsOfType<Selectable>()) {
        const Graphic* g = s->targetGraphic.get();
        if (!g) g = s->getComponent<Graphic>();
        if (g) targets[g] = s;
        if (auto* t = dynamic_cast<Toggle*>(s))
            if (const Graphic* check = t->graphic.get()) checkHidden[check] = !t->isOn();
    }
    GameObject* hovered = nullptr;
    if (auto hit = ui.hitTest(mouse)) hovered = hit->handler.get();

    for (Graphic* g : ui.drawOrder()) {
        if (auto it = checkHidden.find(g); it != checkHidden.end() && it->second) continue;
        Rect r = g->screenRect();
        if (r.width <= 0 || r.height <= 0) continue;
        Color c = g->color;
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
        } else if (auto* img = dynamic_cast<Image*>(g)) {
            if (img->imageType == ImageType::Filled)
                I.filled(*img, r, c);
            else
                I.quad(r, c, I.white.get());
        } else if (auto* raw = dynamic_cast<RawImage*>(g)) {
            I.quad(r, c, I.textureOf(raw->texture));
        } else {
            I.quad(r, c, I.white.get());
        }
    }

    // A full-screen ad covers everything while it is up.
    if (auto* ads = engine.findService<ads::AdSimulation>(); ads && ads->showing()) {
        Vec2 size = ui.screenSize();
        I.quad({0, 0, size.x, size.y}, Color(0.05f, 0.05f, 0.08f, 0.96f), I.white.get());
        const auto& s = *ads->showing();
        std::string label =
            cat("Advertisement (", s.unit, ")\n", static_cast<int>(std::ceil(s.remaining)), " s",
                s.skippable ? "\nclick or press Esc to skip" : "");
        I.text(label, std::max(14.0f, size.y / 24), TextAnchor::MiddleCenter,
               {0, 0, size.x, size.y}, Color(0.9f, 0.9f, 0.9f, 1));
    }

    drawCalls_ = 0;
    if (I.verts.empty()) {
        I.dropStaleTextures();
        return;
    }
    out.bind();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(I.program.get());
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
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    I.dropStaleTextures();
}

}  // namespace sd::gfx
