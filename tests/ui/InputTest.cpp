// Keys, mouse axes and touches as a frame's callbacks read them.
#include <gtest/gtest.h>

#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"

using namespace sd;

namespace {

// Counts what its update sees of the Escape key.
class BackWatcher : public Behaviour {
    SD_COMPONENT(BackWatcher, Behaviour)
  public:
    // Each counts the frames in which update saw that state, so a value of 1 for downs means
    // exactly one frame saw the press.
    int downs = 0, ups = 0, heldFrames = 0;
    // Each query returns a bool that is added as 0 or 1. The three calls name the key in different
    // ways, so both the text form in either case and the enum form are covered.
    void update() override {
        auto& in = engine().service<Input>();
        downs += in.getKeyDown("Escape");
        ups += in.getKeyUp(Key::Escape);
        heldFrames += in.getKey("escape");
    }
    static void describe(Describe<BackWatcher>&) {}
};
SD_REGISTER(BackWatcher)

class InputFixture : public ::testing::Test {
  protected:
    // The scene and input references below come from the engine, so it must be constructed first.
    Engine engine;
    Scene& scene = engine.emptyScene("Input");
    Input& input = engine.service<Input>();
};

}  // namespace

TEST_F(InputFixture, KeyEdgesAreSeenByExactlyOneFrame) {
    auto& w = scene.create("W").addComponent<BackWatcher>();
    // This frame gets the watcher running before any key changes.
    engine.frame();

    // Over three frames the key is held in all of them, but the press shows only in the first.
    input.pressKey("Escape");
    engine.runFrames(3);
    EXPECT_EQ(w.downs, 1);
    EXPECT_EQ(w.heldFrames, 3);
    // The frame that sees the release no longer counts the key as held, so heldFrames stays at 3.
    input.releaseKey("Escape");
    engine.runFrames(2);
    EXPECT_EQ(w.ups, 1);
    EXPECT_EQ(w.heldFrames, 3);

    // A tap (down and up before a frame) shows the press in one frame, the release in the next.
    input.tapKey("Escape");
    engine.frame();
    EXPECT_EQ(w.downs, 2);
    EXPECT_EQ(w.ups, 1);
    // The tap counts as held for the one frame that shows its press, taking the count from 3 to 4.
    EXPECT_EQ(w.heldFrames, 4);
    engine.frame();
    EXPECT_EQ(w.ups, 2);
    engine.runFrames(3);
    EXPECT_EQ(w.downs, 2);
    EXPECT_EQ(w.ups, 2);
    EXPECT_EQ(w.heldFrames, 4);
}

TEST_F(InputFixture, KeyNamesAndUnknownKeys) {
    // Lookup ignores case and spaces, and a digit stands for the key of the number row.
    EXPECT_EQ(keyByName("LeftShift"), Key::LeftShift);
    EXPECT_EQ(keyByName("left shift"), Key::LeftShift);
    EXPECT_EQ(keyByName("UPARROW"), Key::UpArrow);
    EXPECT_EQ(keyByName("a"), Key::A);
    EXPECT_EQ(keyByName("7"), Key::Alpha7);
    EXPECT_EQ(keyByName("Space"), Key::Space);
    EXPECT_EQ(keyName(Key::Return), "Return");
    EXPECT_FALSE(keyByName("Hyper"));

    LogCapture cap;
    // An unknown name is no error for the caller: the call returns false and the name goes to the
    // log.
    EXPECT_FALSE(input.pressKey("Hyper"));
    EXPECT_FALSE(input.getKey("Hyper"));
    EXPECT_TRUE(cap.contains("Hyper"));
}

TEST_F(InputFixture, AxesFromMouseWheelAndKeys) {
    // The first position is absorbed by a frame of its own, so the deltas below are measured from
    // (100, 100).
    input.moveMouse({100, 100});
    engine.frame();
    // Two moves in one frame add up to (30, -10), and the axes report a tenth of that: 3 and -1.
    // The wheel is scaled the same way, from 2 to 0.2.
    input.moveMouse({110, 95});
    input.moveMouse({130, 90});
    input.scroll(2);
    engine.frame();
    EXPECT_FLOAT_EQ(input.getAxis("Mouse X"), 3.0f);
    EXPECT_FLOAT_EQ(input.getAxis("Mouse Y"), -1.0f);
    EXPECT_FLOAT_EQ(input.getAxis("Mouse ScrollWheel"), 0.2f);
    EXPECT_EQ(input.mousePosition(), Vec2(130, 90));
    engine.frame();
    EXPECT_FLOAT_EQ(input.getAxis("Mouse X"), 0) << "deltas are per frame";
    EXPECT_FLOAT_EQ(input.getAxis("Mouse ScrollWheel"), 0);

    input.pressKey(Key::D);
    engine.runFrames(10);  // 10 frames of 1/60 s at 3 per second: 0.5
    EXPECT_FLOAT_EQ(input.getAxisRaw("Horizontal"), 1);
    EXPECT_NEAR(input.getAxis("Horizontal"), 0.5f, 1e-4f);
    // Thirty frames at 0.05 each would reach 1.5, so this also shows that the axis stops at 1.
    engine.runFrames(20);
    EXPECT_FLOAT_EQ(input.getAxis("Horizontal"), 1);
    // Both changes fall in one frame. The axis drops from 1 to 0 and then takes one step of 3/60,
    // giving -0.05, where easing back from 1 would give 0.95.
    input.releaseKey(Key::D);
    input.pressKey(Key::LeftArrow);
    engine.frame();
    EXPECT_NEAR(input.getAxis("Horizontal"), -0.05f, 1e-4f) << "reversing snaps through zero";
    EXPECT_FLOAT_EQ(input.getAxisRaw("Vertical"), 0);
}

TEST_F(InputFixture, TouchPhasesOverFrames) {
    // The whole touch happens before any frame, yet it is spread over two so that callbacks see
    // both its start and its end.
    input.beginTouch(7, {10, 10});
    input.moveTouch(7, {12, 10});
    input.endTouch(7, {20, 10});
    std::vector<std::pair<TouchPhase, Vec2>> seen;
    for (int f = 0; f < 3; ++f) {
        engine.frame();
        if (input.touchCount() == 1)
            seen.emplace_back(input.getTouch(0).phase, input.getTouch(0).deltaPosition);
    }
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].first, TouchPhase::Began);
    EXPECT_EQ(seen[1].first, TouchPhase::Ended);
    // The first frame already took in the move to 12, so only 20 - 12 = 8 is left for the second.
    EXPECT_EQ(seen[1].second, Vec2(8, 0));
    EXPECT_EQ(input.touchCount(), 0);

    input.beginTouch(1, {0, 0});
    engine.frame();
    EXPECT_TRUE(input.getMouseButtonDown(0)) << "the first touch acts as the mouse";
    engine.frame();
    // getTouch takes a position in the list, not the finger id: finger 1 is at index 0, and finger
    // 2 will be at index 1.
    EXPECT_EQ(input.getTouch(0).phase, TouchPhase::Stationary);
    input.beginTouch(2, {50, 50});
    input.moveTouch(1, {5, 0});
    engine.frame();
    ASSERT_EQ(input.touchCount(), 2);
    EXPECT_EQ(input.getTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(input.getTouch(1).phase, TouchPhase::Began);
    // The first finger still drives the mouse axis, and its 5 pixels give 0.5.
    EXPECT_FLOAT_EQ(input.getAxis("Mouse X"), 0.5f);

    LogCapture cap;
    // An index past the end returns a touch marked Canceled and logs the index.
    EXPECT_EQ(input.getTouch(5).phase, TouchPhase::Canceled);
    EXPECT_TRUE(cap.contains("touch 5"));

    // Letting go of everything shows for one frame, as canceled touches and a mouse release,
    // before the touches disappear.
    input.releaseAll();
    engine.frame();
    EXPECT_EQ(input.getTouch(0).phase, TouchPhase::Canceled);
    EXPECT_TRUE(input.getMouseButtonUp(0));
    engine.frame();
    EXPECT_EQ(input.touchCount(), 0);
}
