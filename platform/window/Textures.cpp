#include "platform/window/Textures.h"

#include <algorithm>
#include <cmath>

namespace sd::gfx {

namespace {

constexpr int N = kSurfaceTexels;

// A hash of a lattice point to 0..1.
float hash(int x, int y, int seed) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 static_cast<uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<float>(h & 0xffffffu) / static_cast<float>(0xffffff);
}

// Smooth value noise over a lattice of PERIOD cells across the tile, so it repeats at the
// tile's edge; X and Y in texels.
float noise(float x, float y, int period, int seed) {
    const float cell = static_cast<float>(N) / static_cast<float>(period);
    float fx = x / cell, fy = y / cell;
    int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    float tx = fx - static_cast<float>(x0), ty = fy - static_cast<float>(y0);
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    auto at = [&](int i, int j) {
        return hash(((i % period) + period) % period, ((j % period) + period) % period, seed);
    };
    float a = at(x0, y0), b = at(x0 + 1, y0), c = at(x0, y0 + 1), d = at(x0 + 1, y0 + 1);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

// Octaves of noise from PERIOD up, each twice as fine and half as strong; 0..1.
float fbm(float x, float y, int period, int octaves, int seed) {
    float sum = 0, weight = 0.5f, total = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += noise(x, y, period, seed + o * 17) * weight;
        total += weight;
        weight *= 0.5f;
        period *= 2;
    }
    return sum / total;
}

uint8_t byte(float v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }

struct Texel {
    float r = 1, g = 1, b = 1;  // multipliers
    float mask = 1;
};

Texel asphalt(int x, int y) {
    float fx = static_cast<float>(x), fy = static_cast<float>(y);
    float grain = hash(x, y, 1) - 0.5f;
    float stones = noise(fx, fy, 64, 2) - 0.5f;
    float wear = fbm(fx, fy, 3, 4, 3);
    float worn = std::clamp((wear - 0.55f) * 4, 0.0f, 1.0f);  // lighter, polished patches
    // Oil and tyre stains: darker, soft blotches.
    float stain = std::clamp((fbm(fx, fy, 4, 3, 9) - 0.6f) * 3, 0.0f, 1.0f);
    float v = 1 + grain * 0.2f + stones * 0.12f + worn * 0.14f - (1 - wear) * 0.06f - stain * 0.12f;
    return {v, v, v * 1.02f, 1 - worn * 0.7f};
}

Texel grass(int x, int y) {
    float fx = static_cast<float>(x), fy = static_cast<float>(y);
    float blade = hash(x, y / 3, 4) - 0.5f;  // short upright streaks
    float clump = noise(fx, fy, 16, 5) - 0.5f;
    float patch = fbm(fx, fy, 2, 4, 6);
    float dry = std::clamp((patch - 0.58f) * 3.5f, 0.0f, 1.0f);
    float v = 1 + blade * 0.3f + clump * 0.22f;
    return {v * (1 + dry * 0.45f), v * (1 + dry * 0.1f), v * (1 - dry * 0.3f), 1};
}

Texel concrete(int x, int y) {
    float fx = static_cast<float>(x), fy = static_cast<float>(y);
    // Two by two slabs a tile, each its own shade, with joints between them.
    const int slab = N / 2;
    int jx = x % slab, jy = y % slab;
    bool joint = jx < 2 || jy < 2;
    float shade = (hash(x / slab, y / slab, 7) - 0.5f) * 0.12f;
    float grain = (hash(x, y, 8) - 0.5f) * 0.12f;
    float stain = (fbm(fx, fy, 4, 3, 10) - 0.5f) * 0.18f;
    float v = joint ? 0.7f : 1 + shade + grain + stain;
    return {v, v, v * 0.98f, 1};
}

Texel wall(int x, int y) {
    float fx = static_cast<float>(x), fy = static_cast<float>(y);
    // Facade panels a metre high, their joints darker; plaster grain and weathering that runs
    // down from them.
    bool joint = y % (N / 4) < 2;
    bool seam = x % (N / 2) < 2;
    float grain = (hash(x, y, 11) - 0.5f) * 0.1f;
    float weather = (fbm(fx, fy * 0.25f, 4, 3, 12) - 0.5f) * 0.3f;
    float v = joint || seam ? 0.72f : 1 + grain + weather;
    return {v, v, v, 1};
}

Texel windows(int x, int y) {
    // Two windows a tile across, one floor high: a frame round each pane, a sill below, and
    // the pane lighter towards its top (the sky it mirrors).
    const int cell = N / 2;
    int cx = x % cell;
    bool frame = cx < 14 || cx >= cell - 14 || y < 40 || y >= N - 22;
    if (frame) {
        float v = 1.9f + (hash(x, y, 13) - 0.5f) * 0.1f;
        return {v, v, v, 0};
    }
    float up = static_cast<float>(y - 40) / static_cast<float>(N - 62);
    float v = 0.75f + up * 0.55f + (hash(x / 4, y / 4, 14) - 0.5f) * 0.04f;
    return {v, v, v * 1.05f, 1};
}

Texel dirt(int x, int y) {
    float fx = static_cast<float>(x), fy = static_cast<float>(y);
    float grain = hash(x, y, 15) - 0.5f;
    float pebble = noise(fx, fy, 48, 16) - 0.5f;
    float ruts = fbm(fx * 0.3f, fy, 4, 3, 17) - 0.5f;
    float v = 1 + grain * 0.2f + pebble * 0.22f + ruts * 0.25f;
    return {v * 1.02f, v, v * 0.95f, 1};
}

}  // namespace

int surfaceLayer(int surface) {
    return surface >= 1 && surface <= static_cast<int>(SurfaceLayer::Count) ? surface - 1 : -1;
}

std::vector<uint8_t> surfacePixels(SurfaceLayer layer) {
    std::vector<uint8_t> px(static_cast<size_t>(N * N * 4));
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            Texel t;
            switch (layer) {
                case SurfaceLayer::Asphalt:
                    t = asphalt(x, y);
                    break;
                case SurfaceLayer::Grass:
                    t = grass(x, y);
                    break;
                case SurfaceLayer::Concrete:
                    t = concrete(x, y);
                    break;
                case SurfaceLayer::Wall:
                    t = wall(x, y);
                    break;
                case SurfaceLayer::Windows:
                    t = windows(x, y);
                    break;
                case SurfaceLayer::Dirt:
                    t = dirt(x, y);
                    break;
                case SurfaceLayer::Count:
                    break;
            }
            uint8_t* p = &px[static_cast<size_t>((y * N + x) * 4)];
            p[0] = byte(t.r * 128);
            p[1] = byte(t.g * 128);
            p[2] = byte(t.b * 128);
            p[3] = byte(t.mask * 255);
        }
    return px;
}

std::vector<uint8_t> skyPixels() {
    std::vector<uint8_t> px(static_cast<size_t>(N * N * 2));
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            float fx = static_cast<float>(x), fy = static_cast<float>(y);
            float cloud = fbm(fx, fy, 4, 5, 20);
            // Stars: one texel in a few hundred, of varied brightness.
            float h = hash(x, y, 21);
            float star = h > 0.996f ? (h - 0.996f) / 0.004f : 0;
            uint8_t* p = &px[static_cast<size_t>((y * N + x) * 2)];
            p[0] = byte(cloud * 255);
            p[1] = byte(star * 255);
        }
    return px;
}

namespace {

void repeat(GLenum target, GLint minFilter) {
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, minFilter);
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(target, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(target, GL_TEXTURE_WRAP_T, GL_REPEAT);
}

}  // namespace

std::vector<GlTexture> makeSurfaceTextures() {
    std::vector<GlTexture> out;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (int l = 0; l < static_cast<int>(SurfaceLayer::Count); ++l) {
        GlTexture t = makeTexture();
        glBindTexture(GL_TEXTURE_2D, t.get());
        std::vector<uint8_t> px = surfacePixels(static_cast<SurfaceLayer>(l));
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, N, N, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        // The nearest mip level: one level's lookups, which a software rasteriser pays for per
        // pixel; without mipmaps the fine patterns would shimmer in the distance.
        repeat(GL_TEXTURE_2D, GL_LINEAR_MIPMAP_NEAREST);
        glGenerateMipmap(GL_TEXTURE_2D);
        out.push_back(std::move(t));
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    return out;
}

GlTexture makeSkyTexture() {
    GlTexture t = makeTexture();
    glBindTexture(GL_TEXTURE_2D, t.get());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    std::vector<uint8_t> px = skyPixels();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RG8, N, N, 0, GL_RG, GL_UNSIGNED_BYTE, px.data());
    // Clouds are soft and the stars sit high in the sky, where it is seen close to straight:
    // no mipmaps, which saves a software rasteriser the level's choice on every sky pixel.
    repeat(GL_TEXTURE_2D, GL_LINEAR);
    glBindTexture(GL_TEXTURE_2D, 0);
    return t;
}

}  // namespace sd::gfx
