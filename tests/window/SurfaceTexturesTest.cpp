// The generated surface patterns and the sky's reading of a skybox material. The patterns
// keep a material's colour on average (they are multipliers round 1), vary enough to show,
// and repeat without a seam; the sky reads the theme fields a scene sets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/look/RenderSettings.h"
#include "platform/window/Sky.h"
#include "platform/window/Textures.h"

using namespace sd;
using namespace sd::gfx;

namespace {

constexpr int N = kSurfaceTexels;

double channelMean(const std::vector<uint8_t>& px, int c) {
    double sum = 0;
    for (size_t i = static_cast<size_t>(c); i < px.size(); i += 4) sum += px[i];
    return sum / static_cast<double>(px.size() / 4);
}

// The mean brightness step between neighbouring columns X and X + 1 (wrapping round).
double columnStep(const std::vector<uint8_t>& px, int x) {
    double sum = 0;
    for (int y = 0; y < N; ++y) {
        const uint8_t* a = &px[static_cast<size_t>((y * N + x) * 4)];
        const uint8_t* b = &px[static_cast<size_t>((y * N + (x + 1) % N) * 4)];
        sum += std::abs(int(a[1]) - int(b[1]));
    }
    return sum / N;
}

}  // namespace

TEST(SurfaceTextures, EveryLayerKeepsTheColourOnAverageShowsAndTilesWithoutASeam) {
    for (int l = 0; l < static_cast<int>(SurfaceLayer::Count); ++l) {
        SCOPED_TRACE(l);
        std::vector<uint8_t> px = surfacePixels(static_cast<SurfaceLayer>(l));
        ASSERT_EQ(px.size(), static_cast<size_t>(N * N * 4));
        EXPECT_EQ(px, surfacePixels(static_cast<SurfaceLayer>(l))) << "the same every start";
        // Every pattern but the windows (light frames round darker panes) averages one.
        if (l != static_cast<int>(SurfaceLayer::Windows))
            for (int c = 0; c < 3; ++c) {
                EXPECT_GT(channelMean(px, c), 112) << "channel " << c;
                EXPECT_LT(channelMean(px, c), 144) << "channel " << c;
            }
        double sq = 0, mean = channelMean(px, 1);
        for (size_t i = 1; i < px.size(); i += 4) sq += (px[i] - mean) * (px[i] - mean);
        EXPECT_GT(std::sqrt(sq / (N * N)), 3.0) << "a pattern that shows";
        // Across the tile's edge the pattern steps no harder than anywhere inside it (a
        // slab's joint, a window's frame).
        double hardest = 0;
        for (int x = 0; x < N - 1; ++x) hardest = std::max(hardest, columnStep(px, x));
        EXPECT_LE(columnStep(px, N - 1), hardest * 1.05 + 1);
    }
}

TEST(SurfaceTextures, SurfaceKindsMapToTheirLayers) {
    EXPECT_EQ(surfaceLayer(0), -1);
    EXPECT_EQ(surfaceLayer(1), static_cast<int>(SurfaceLayer::Asphalt));
    EXPECT_EQ(surfaceLayer(5), static_cast<int>(SurfaceLayer::Windows));
    EXPECT_EQ(surfaceLayer(6), static_cast<int>(SurfaceLayer::Dirt));
    EXPECT_EQ(surfaceLayer(7), -1);
    EXPECT_EQ(surfaceLayer(10), -1) << "paint has a finish, no pattern";
    EXPECT_EQ(surfaceLayer(-3), -1);
}

TEST(SkyLook, ReadsTheThemeFieldsOfTheSkybox) {
    Engine engine;
    auto& rs = engine.service<RenderSettings>();
    SkyLook none = skyLookOf(rs);
    EXPECT_EQ(none.clouds, 0) << "no skybox: a clear default sky";
    EXPECT_EQ(none.night(), 0);

    auto sky = std::make_shared<Material>("Sky");
    sky->setColor("_SkyTint", Color(0.1f, 0.2f, 0.4f));
    sky->setColor("_GroundColor", Color(0.3f, 0.3f, 0.3f));
    sky->setFloat("_Exposure", 2);
    rs.setSkybox(sky);
    SkyLook derived = skyLookOf(rs);
    EXPECT_FLOAT_EQ(derived.top.z, 0.8f);
    EXPECT_GT(derived.horizon.x, derived.top.x) << "a haze lighter than the sky";

    sky->setColor("_HorizonColor", Color(1, 0.5f, 0.25f));
    sky->setFloat("_TimeOfDay", 7);  // beyond night
    sky->setFloat("_Clouds", -1);
    SkyLook themed = skyLookOf(rs);
    EXPECT_FLOAT_EQ(themed.horizon.x, 2.0f);
    EXPECT_FLOAT_EQ(themed.horizon.z, 0.5f);
    EXPECT_FLOAT_EQ(themed.timeOfDay, 2);
    EXPECT_FLOAT_EQ(themed.night(), 1);
    EXPECT_FLOAT_EQ(themed.clouds, 0);
    // The sky light is tinted but not dimmed by the sky's colour.
    auto lum = [](Vec3 c) { return c.x * 0.3f + c.y * 0.59f + c.z * 0.11f; };
    EXPECT_NEAR(lum(themed.hemiSky), 1.1f, 0.01f);
    EXPECT_GT(themed.hemiSky.z, themed.hemiSky.x) << "a blue sky lights bluer from above";

    auto plain = std::make_shared<Material>("Plain", Color(0.5f, 0.5f, 0.5f));
    rs.setSkybox(plain);
    SkyLook flat = skyLookOf(rs);
    EXPECT_FLOAT_EQ(flat.top.x, flat.ground.x);
    EXPECT_FLOAT_EQ(flat.horizon.y, 0.5f);
}
