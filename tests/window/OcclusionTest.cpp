// The occlusion grid: a big box in view hides what is wholly behind it, and nothing that
// shows round its edges, stands in front of or inside it, or reaches behind the eye.
#include <gtest/gtest.h>

#include "platform/window/Occlusion.h"

using namespace sd;
using namespace sd::gfx;

namespace {

// The eight corners of the box LO..HI.
std::array<Vec3, 8> boxCorners(Vec3 lo, Vec3 hi) {
    std::array<Vec3, 8> c;
    for (int i = 0; i < 8; ++i)
        c[static_cast<size_t>(i)] = {i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z};
    return c;
}

// The eye at the origin looking along +z, 60 degrees high, 16:9.
OcclusionGrid gridWithWall() {
    const float aspect = 16.0f / 9.0f;
    OcclusionGrid g;
    g.begin(Mat4::perspective(60, aspect, 0.3f, 1000) * Mat4::view({0, 0, 0}, Quat{}), aspect);
    // A wall 20 wide and 10 high, 19 to 21 ahead.
    g.addBox(boxCorners({-10, -5, 19}, {10, 5, 21}));
    return g;
}

}  // namespace

TEST(Occlusion, AWallHidesOnlyWhatIsWhollyBehindIt) {
    const OcclusionGrid g = gridWithWall();
    EXPECT_EQ(g.boxesAdded(), 1);
    struct Case {
        const char* what;
        Vec3 centre;
        float radius;
        bool hidden;
    } cases[] = {
        {"straight behind it", {0, 0, 40}, 1, true},
        {"far behind it, large", {0, 0, 200}, 20, true},
        {"beside it, clear of its edge", {25, 0, 40}, 1, false},
        {"behind its edge, peeking out", {22, 0, 40}, 1, false},
        {"behind it, close to its edge", {19, 0, 40}, 1, true},
        {"above it", {0, 12, 40}, 1, false},
        {"in front of it", {0, 0, 10}, 1, false},
        {"inside it", {0, 0, 20.5f}, 0.2f, false},
        {"reaching behind the eye", {0, 0, 0.5f}, 2, false},
        {"outside the view", {0, 0, -40}, 1, false},
    };
    for (const Case& c : cases) EXPECT_EQ(g.hidesSphere(c.centre, c.radius), c.hidden) << c.what;
}

TEST(Occlusion, ABoxReachingBehindTheEyeHidesNothing) {
    const float aspect = 16.0f / 9.0f;
    OcclusionGrid g;
    g.begin(Mat4::perspective(60, aspect, 0.3f, 1000) * Mat4::view({0, 0, 0}, Quat{}), aspect);
    g.addBox(boxCorners({-10, -5, -5}, {10, 5, 5}));
    EXPECT_EQ(g.boxesAdded(), 0);
    EXPECT_FALSE(g.hidesSphere({0, 0, 40}, 1));
    // Started afresh for the next view, the grid forgets the boxes of the last.
    OcclusionGrid h = gridWithWall();
    h.begin(Mat4::perspective(60, aspect, 0.3f, 1000) * Mat4::view({0, 0, 0}, Quat{}), aspect);
    EXPECT_FALSE(h.hidesSphere({0, 0, 40}, 1));
}
