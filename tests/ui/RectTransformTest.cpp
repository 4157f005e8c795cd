// Screen rectangles: anchors, pivot, size and the canvas scaling to the screen.
#include "UiFixture.h"

using namespace sd;
using uitest::UiFixture;

namespace {

// Compares each side to within a thousandth of a pixel, since the wide-screen rows multiply by a
// scale of sqrt 2, which no float holds exactly.
void expectRect(const Rect& r, Rect want) {
    EXPECT_NEAR(r.x, want.x, 1e-3f);
    EXPECT_NEAR(r.y, want.y, 1e-3f);
    EXPECT_NEAR(r.width, want.width, 1e-3f);
    EXPECT_NEAR(r.height, want.height, 1e-3f);
}

// The screen size and the wanted rectangle are in pixels, while anchoredPosition and sizeDelta are
// in canvas units, so the two agree only where the scale is 1. In the half-size row, 100 units
// right of centre is 50 pixels: the centre lands at 530, and a width of 200 units (100 pixels)
// puts the left edge at 480.
struct RectCase {
    const char* what;
    Vec2 screen;
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect want;
};

}  // namespace

TEST_F(UiFixture, RectangleFromAnchorsPivotAndScreenScale) {
    // The origin is the bottom-left corner and y grows upward. sizeDelta is added to the span
    // between the anchors: the stretched row gives 1920 - 40 = 1880 wide, starting at 20 because
    // the centred pivot splits the margin evenly. With equal anchors the span is zero and
    // sizeDelta is the size itself.
    const RectCase cases[] = {
        {"centred fixed size at the reference size",
         {1920, 1080},
         {.5f, .5f},
         {.5f, .5f},
         {.5f, .5f},
         {0, 0},
         {200, 100},
         {860, 490, 200, 100}},
        {"bottom-left corner, pivot at its corner",
         {1920, 1080},
         {0, 0},
         {0, 0},
         {0, 0},
         {10, 20},
         {100, 50},
         {10, 20, 100, 50}},
        {"top-right corner, pivot top-right",
         {1920, 1080},
         {1, 1},
         {1, 1},
         {1, 1},
         {-10, -10},
         {100, 50},
         {1810, 1020, 100, 50}},
        {"stretched with margins",
         {1920, 1080},
         {0, 0},
         {1, 1},
         {.5f, .5f},
         {0, 0},
         {-40, -20},
         {20, 10, 1880, 1060}},
        {"horizontal band along the bottom",
         {1920, 1080},
         {0, 0},
         {1, 0},
         {.5f, 0},
         {0, 30},
         {0, 60},
         {0, 30, 1920, 60}},
        // Half the reference size: scale 0.5 on both axes.
        {"half-size screen",
         {960, 540},
         {.5f, .5f},
         {.5f, .5f},
         {.5f, .5f},
         {100, 0},
         {200, 100},
         {480, 245, 100, 50}},
        // 2x wider, same height: scale = 2^(0.5*1 + 0.5*0) = sqrt 2; canvas 2715.3 x 763.7 units.
        {"wide screen matches width and height half and half",
         {3840, 1080},
         {0, 0},
         {0, 0},
         {0, 0},
         {0, 0},
         {100, 100},
         {0, 0, 141.421f, 141.421f}},
        {"wide screen, right edge anchor stays on the right edge",
         {3840, 1080},
         {1, .5f},
         {1, .5f},
         {1, .5f},
         {0, 0},
         {100, 100},
         {3840 - 141.421f, 540 - 70.711f, 141.421f, 141.421f}},
    };
    // One element serves all the rows, so each row has to set every layout field or it would
    // inherit values from the row before.
    auto& g = scene.create("E", canvasObj);
    auto& rt = g.addComponent<RectTransform>();
    for (const RectCase& c : cases) {
        SCOPED_TRACE(c.what);
        ui.setScreenSize(c.screen);
        rt.anchorMin = c.anchorMin;
        rt.anchorMax = c.anchorMax;
        rt.pivot = c.pivot;
        rt.anchoredPosition = c.anchoredPosition;
        rt.sizeDelta = c.sizeDelta;
        // No frame runs between the writes and this read, so screenRect() must already reflect the
        // new fields and screen size.
        expectRect(rt.screenRect(), c.want);
    }
}

TEST_F(UiFixture, NestedElementsFollowTheirParentAndItsScale) {
    auto& panel = element("Panel", canvasObj, {0, 0}, {400, 200});  // 760..1160 x 440..640
    auto& child = scene.create("Child", panel);
    auto& rt = child.addComponent<RectTransform>();
    rt.anchorMin = {0, 0};
    // The anchors span the left half of the panel at full height, and a zero sizeDelta adds
    // nothing: 400 * 0.5 = 200 wide and 200 high.
    rt.anchorMax = {0.5f, 1};
    rt.pivot = {0, 0};
    rt.sizeDelta = {0, 0};
    expectRect(rt.screenRect(), {760, 440, 200, 200});

    // A plain object in between passes the panel's rectangle on.
    auto& holder = scene.create("Holder", panel);
    // The holder has no RectTransform, so the element is centred on the panel's centre at 960,
    // 540, and half of 50 taken off each way gives 935, 515.
    auto& deep = element("Deep", holder, {0, 0}, {50, 50});
    expectRect(deep.getComponent<RectTransform>()->screenRect(), {935, 515, 50, 50});

    // Scaling the panel scales it and its children about the panel's pivot.
    panel.transform().setLocalScale({0.5f, 0.5f, 1});
    // The pivot at 960, 540 stays put while the size halves to 200 x 100, which moves the corner
    // to 860, 490.
    expectRect(panel.getComponent<RectTransform>()->screenRect(), {860, 490, 200, 100});
    expectRect(rt.screenRect(), {860, 490, 100, 100});
    EXPECT_EQ(rt.rect(), Rect(0, 0, 200, 200));  // own units do not change
}

TEST_F(UiFixture, ElementOutsideAnyCanvasHasNoRectangle) {
    auto& loose = scene.create("Loose");
    auto& rt = loose.addComponent<RectTransform>();
    // With no canvas above it there is no scale or root rectangle to work from, so the result is
    // the default Rect rather than an error.
    EXPECT_EQ(rt.screenRect(), Rect{});
    EXPECT_EQ(rt.canvas(), nullptr);
    auto& img = image("Img", canvasObj, {0, 0}, {10, 10});
    EXPECT_EQ(img.getComponent<RectTransform>()->canvas(), canvasObj.getComponent<Canvas>());
}

TEST_F(UiFixture, FillAmountStaysBetweenZeroAndOne) {
    auto& img = image("Bar", canvasObj, {0, 0}, {10, 10});
    // NaN compares false with both bounds, so a clamp made of plain comparisons could let it
    // through; the last row requires 0 instead.
    const std::pair<float, float> cases[] = {
        {0.25f, 0.25f}, {-0.5f, 0}, {1.5f, 1}, {std::nanf(""), 0}};
    for (auto [in, want] : cases) {
        img.setFillAmount(in);
        EXPECT_FLOAT_EQ(img.fillAmount(), want) << in;
    }
    // A value written through the field reads clamped too.
    ASSERT_TRUE(img.type()
                    .findField("fillAmount")
                    ->type->set(img.type().findField("fillAmount")->access(&img), Value(3.0f)));
    // The 3 was written through the type's field access, not by calling setFillAmount() here, so
    // the bound must hold on that path as well.
    EXPECT_FLOAT_EQ(img.fillAmount(), 1);
}
