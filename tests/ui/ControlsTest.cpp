// Toggles, toggle groups and sliders as the player and the runner set them.
#include "UiFixture.h"
#include "platform/base/Log.h"
#include "platform/input/Input.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"

using namespace sd;
using uitest::UiFixture;

// Toggles and sliders are changed in two ways: directly through the UI system, as a runner does,
// and by pointer events, as a player does. Each change is checked by the control's value and by
// the events its listeners recorded, since setting the same value again must raise nothing.
// Pointer events are queued and take effect when processPending or a frame handles them. The last
// test adds a system that suspends the game and checks that input given meanwhile is refused or
// dropped, not kept for later.
TEST_F(UiFixture, ToggleRaisesOnlyOnChangeAndAGroupKeepsOneOn) {
    auto& groupObj = scene.create("Group", canvasObj);
    auto& group = groupObj.addComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    std::vector<std::vector<bool>> seen(3);
    // The toggles are 100 wide and 200 apart, so a tap on the centre of one cannot hit another.
    for (int i = 0; i < 3; ++i) {
        auto& img = image(cat("T", i), groupObj, {i * 200.0f, 0}, {100, 100});
        auto& t = img.gameObject().addComponent<Toggle>();
        // Setting the first state without an event keeps the recorded lists empty until the test
        // acts.
        t.setIsOnWithoutNotify(i == 0);
        t.group = Ref<ToggleGroup>(group);
        // The index is captured by value because the loop variable is gone when the listener runs.
        t.onValueChanged.addListener(
            [&seen, i](bool on) { seen[static_cast<size_t>(i)].push_back(on); });
        toggles.push_back(&t);
    }
    // Turning on toggle 1 makes the group turn off toggle 0, and each of the two raises exactly
    // one event.
    EXPECT_TRUE(ui.setToggle(*toggles[1], true));
    EXPECT_FALSE(toggles[0]->isOn());
    EXPECT_TRUE(toggles[1]->isOn());
    EXPECT_EQ(seen[0], std::vector<bool>{false});
    EXPECT_EQ(seen[1], std::vector<bool>{true});

    // A tap on the toggle that is on does not empty the group.
    ui.tap(centre(*toggles[1]));
    ui.processPending();
    EXPECT_TRUE(toggles[1]->isOn());
    EXPECT_EQ(seen[1].size(), 1u);
    ui.setToggle(*toggles[1], true);
    EXPECT_EQ(seen[1].size(), 1u) << "no change, no raise";

    // With this set, the same tap that was ignored above turns the last toggle off and leaves the
    // group empty.
    group.allowSwitchOff = true;
    ui.tap(centre(*toggles[1]));
    ui.processPending();
    EXPECT_FALSE(toggles[1]->isOn());

    toggles[2]->interactable = false;
    EXPECT_FALSE(ui.setToggle(*toggles[2], true));
    EXPECT_FALSE(toggles[2]->isOn());
}

TEST_F(UiFixture, SliderClampsRoundsAndFollowsThePointer) {
    auto& obj = element("Volume", canvasObj, {0, 0}, {1000, 40});  // 460..1460 wide
    // The image gives the slider a graphic that the pointer can hit.
    obj.addComponent<Image>();
    auto& s = obj.addComponent<Slider>();
    auto& fill = element("Fill", obj, {0, 0}, {0, 0});
    s.fillRect = Ref<RectTransform>(*fill.getComponent<RectTransform>());
    std::vector<float> seen;
    s.onValueChanged.addListener([&](float v) { seen.push_back(v); });

    struct Case {
        float min, max;
        bool whole;
        float in, want;
    };
    // Values are clamped, and whole-number sliders round 3.6 to 4. With the bounds reversed as 5
    // and 1, an input of 0 gives 1, the lower bound. Not-a-number gives 0 here.
    const Case cases[] = {{0, 1, false, 0.3f, 0.3f}, {0, 1, false, 1.7f, 1},
                          {0, 1, false, -2, 0},      {0, 10, true, 3.6f, 4},
                          {5, 1, false, 0, 1},       {0, 1, false, std::nanf(""), 0}};
    for (const Case& c : cases) {
        s.minValue = c.min, s.maxValue = c.max, s.wholeNumbers = c.whole;
        // Starting from a fresh value keeps the result of one case from passing as the result of
        // the next.
        s.setValueWithoutNotify(0.5f);
        EXPECT_TRUE(ui.setSlider(s, c.in));
        EXPECT_FLOAT_EQ(s.value(), c.want) << c.in;
    }
    s.minValue = 0, s.maxValue = 1, s.wholeNumbers = false;
    // The cases above raised events of their own, so the record is emptied before counting.
    seen.clear();
    s.setValue(0.8f);
    s.setValue(0.8f);
    EXPECT_EQ(seen, std::vector<float>{0.8f}) << "one raise per change";
    EXPECT_FLOAT_EQ(fill.getComponent<RectTransform>()->anchorMax.x, 0.8f);

    // The point lies 250 into a width of 1000, which is 0.25 of the range from 0 to 1.
    ui.pointerDown({460 + 250, 540});
    ui.pointerUp({460 + 250, 540});
    ui.processPending();
    EXPECT_NEAR(s.value(), 0.25f, 1e-5f);

    s.interactable = false;
    EXPECT_FALSE(ui.setSlider(s, 0.9f));
    EXPECT_NEAR(s.value(), 0.25f, 1e-5f);
}

TEST_F(UiFixture, HeldSliderFollowsTheMouse) {
    auto& obj = element("Volume", canvasObj, {0, 0}, {1000, 40});  // 460..1460 wide
    obj.addComponent<Image>();
    auto& s = obj.addComponent<Slider>();
    // This test goes through the input service and whole frames, so it also covers the path from
    // the mouse to the UI.
    auto& input = engine.service<Input>();
    input.moveMouse({460 + 100, 540});
    input.pressMouseButton(0);
    engine.frame();
    EXPECT_NEAR(s.value(), 0.1f, 1e-5f);
    // The slider is 40 high around y 540, so 700 is well outside; once held, only the horizontal
    // position counts.
    input.moveMouse({460 + 900, 700});  // off the slider vertically: still dragging
    engine.frame();
    EXPECT_NEAR(s.value(), 0.9f, 1e-5f);
    input.releaseMouseButton(0);
    // The move falls in the same frame as the release and would give 0.5 if the slider still
    // followed.
    input.moveMouse({460 + 500, 540});
    engine.runFrames(2);
    EXPECT_NEAR(s.value(), 0.9f, 1e-5f) << "released: the slider stays";
}

namespace {
// Stands in for something lying over the game; while up is true it reports the game as suspended.
struct Cover : sd::System {
    explicit Cover(sd::Engine&) {}
    bool up = false;
    bool suspendsGame() const override { return up; }
};
}  // namespace

TEST_F(UiFixture, ACoveredGameTakesNoClicksOrTaps) {
    int clicks = 0;
    auto& b = button("Play", canvasObj, {0, 0}, {200, 100}, clicks);
    auto& cover = engine.service<Cover>();
    cover.up = true;
    EXPECT_FALSE(ui.click(b));
    ui.tap(centre(b));
    ui.processPending();
    engine.frame();
    // Lowering the cover and running a frame would expose a tap that had been kept in the queue.
    cover.up = false;
    engine.frame();
    EXPECT_EQ(clicks, 0) << "a tap on the cover must not reach the game after it closes";
    EXPECT_TRUE(ui.click(b));
    EXPECT_EQ(clicks, 1);
}
