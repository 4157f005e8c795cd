// The interface's motion as a model, without a display: a panel slides and fades in and comes
// to rest, and comes in afresh after being hidden; buttons ease to their hovered and pressed
// sizes and back; bars ease to their amount; nothing drawn moves while no time passes.
#include <gtest/gtest.h>

#include "platform/window/UiMotion.h"

using namespace sd;
using gfx::UiMotion;

namespace {

constexpr ObjectId kPanel{7, 1}, kButton{8, 1}, kBar{9, 1};
constexpr float kFrame = 1.0f / 60.0f;

}  // namespace

TEST(UiMotion, APanelComesInEasedAndRestsThenComesInAfreshAfterBeingHidden) {
    UiMotion m;
    std::vector<float> seen;
    for (int i = 0; i < 30; ++i) {
        m.beginFrame(kFrame);
        seen.push_back(UiMotion::eased(m.appear(kPanel)));
        m.appear(kPanel);  // a second graphic of the same panel: no extra step
        m.endFrame();
    }
    EXPECT_EQ(seen.front(), 0) << "shown the first frame from its start";
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i], seen[i - 1]);
    const int frames = static_cast<int>(std::ceil(UiMotion::kAppear / kFrame));
    EXPECT_LT(seen[static_cast<size_t>(frames / 2)], 1.0f);
    EXPECT_EQ(seen[static_cast<size_t>(frames + 1)], 1.0f) << "at rest after its time";
    EXPECT_TRUE(m.settled());

    // A frame without it (hidden, not drawn): it is forgotten, and shown again it slides in.
    m.beginFrame(kFrame);
    m.endFrame();
    EXPECT_EQ(m.tracked(), 0u);
    m.beginFrame(kFrame);
    EXPECT_EQ(m.appear(kPanel), 0);
    m.endFrame();
    // While no time passes (the drawing repeated), it stays where it is.
    for (int i = 0; i < 5; ++i) {
        m.beginFrame(0);
        EXPECT_EQ(m.appear(kPanel), 0);
        m.endFrame();
    }
}

TEST(UiMotion, ButtonsEaseToTheirHoverAndPressSizesAndBack) {
    struct Case {
        const char* what;
        bool hovered, pressed;
        float rest;
    };
    for (const Case& k : {Case{"hovered", true, false, UiMotion::kHoverScale},
                          Case{"pressed", true, true, UiMotion::kPressScale},
                          Case{"left alone", false, false, 1.0f}}) {
        SCOPED_TRACE(k.what);
        UiMotion m;
        m.beginFrame(kFrame);
        EXPECT_EQ(m.buttonScale(kButton, k.hovered, k.pressed) == 1.0f, k.rest == 1.0f)
            << "the first frame eases from rest";
        m.endFrame();
        float s = 1;
        for (int i = 0; i < 30; ++i) {
            m.beginFrame(kFrame);
            s = m.buttonScale(kButton, k.hovered, k.pressed);
            m.endFrame();
        }
        EXPECT_FLOAT_EQ(s, k.rest);
        EXPECT_TRUE(m.settled());
        for (int i = 0; i < 30; ++i) {
            m.beginFrame(kFrame);
            s = m.buttonScale(kButton, false, false);
            m.endFrame();
        }
        EXPECT_FLOAT_EQ(s, 1.0f) << "back when the pointer leaves";
    }
}

TEST(UiMotion, BarsEaseToTheirAmount) {
    UiMotion m;
    m.beginFrame(kFrame);
    EXPECT_EQ(m.fill(kBar, 0.25f), 0.25f) << "first seen: as it is";
    m.endFrame();
    m.beginFrame(kFrame);
    const float step = m.fill(kBar, 1.0f);
    m.endFrame();
    EXPECT_GT(step, 0.25f);
    EXPECT_LT(step, 0.6f) << "eased, not a jump";
    EXPECT_FALSE(m.settled());
    float f = step;
    for (int i = 0; i < 60; ++i) {
        m.beginFrame(kFrame);
        f = m.fill(kBar, 1.0f);
        m.endFrame();
    }
    EXPECT_EQ(f, 1.0f);
    EXPECT_TRUE(m.settled());
}
