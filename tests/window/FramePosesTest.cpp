// Frame interpolation: a body moving steadily under the 50 Hz physics is drawn moving evenly
// at a 60 Hz display, where its own pose jumps by a step on some frames and not on others;
// a body that jumped (a respawn) is drawn where it landed. Needs no display.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/Components.h"
#include "platform/window/FramePoses.h"

using namespace sd;

namespace {

struct Track {
    std::vector<float> drawn, raw;
};

// Runs FRAMES frames of 1/60 s and records the body's drawn and simulated x after each.
Track follow(Engine& engine, gfx::FramePoses& poses, GameObject& body, int frames) {
    Track t;
    for (int i = 0; i < frames; ++i) {
        engine.frame(1.0f / 60.0f);
        for (const auto& d : poses.drawnPoses())
            if (d.object == &body) t.drawn.push_back(d.pose.position.x);
        t.raw.push_back(body.transform().position().x);
    }
    return t;
}

std::vector<float> steps(const std::vector<float>& xs) {
    std::vector<float> out;
    for (size_t i = 1; i < xs.size(); ++i) out.push_back(xs[i] - xs[i - 1]);
    return out;
}

}  // namespace

TEST(FramePoses, ASteadyBodyIsDrawnMovingEvenlyAtSixtyHertzAndAJumpIsNotSmeared) {
    Engine engine;
    Scene& scene = engine.emptyScene("Test");
    GameObject& g = scene.create("Body");
    auto& body = g.addComponent<Rigidbody>();
    body.setUseGravity(false);
    body.setAngularDrag(0);
    engine.frame(1.0f / 60.0f);
    auto& poses = engine.service<gfx::FramePoses>();
    body.setVelocity({6, 0, 0});
    follow(engine, poses, g, 10);  // two steps recorded

    const Track t = follow(engine, poses, g, 60);
    ASSERT_EQ(t.drawn.size(), t.raw.size()) << "the body is drawn every frame";
    const float even = 6.0f / 60.0f;
    const std::vector<float> raw = steps(t.raw), drawn = steps(t.drawn);
    const auto [rawMin, rawMax] = std::minmax_element(raw.begin(), raw.end());
    EXPECT_LT(*rawMin, even * 0.5f) << "the simulation alone judders: some frames run no step";
    EXPECT_GT(*rawMax, even * 1.1f);
    for (float d : drawn) EXPECT_NEAR(d, even, even * 0.05f) << "drawn between the steps";

    // A respawn far away: drawn there at once, not swept across the level.
    g.transform().setPosition({200, 0, 0});
    body.setVelocity({0, 0, 0});
    const Track after = follow(engine, poses, g, 3);
    ASSERT_FALSE(after.drawn.empty());
    for (float x : after.drawn) EXPECT_NEAR(x, 200.0f, 0.5f);
}
