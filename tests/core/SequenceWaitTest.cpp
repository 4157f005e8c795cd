// Waits that hold a reference across the suspension: the engine and the sequence must see one
// reference each, never a freed operation (the compiler used to destroy the wait twice).
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Engine.h"

namespace {

class Waiter : public sd::Behaviour {
    SD_COMPONENT(Waiter, sd::Behaviour)
  public:
    int loops = 0;
    std::weak_ptr<int> token;
    sd::Sequence waitForLoad() {
        auto op = engine().loadSceneAsync("Next");
        op->allowSceneActivation = false;
        co_await sd::WaitFor{op};  // never done while activation is held back
    }
    sd::Sequence waitOnCondition() {
        for (int i = 0; i < 3; ++i) {
            auto held = std::make_shared<int>(i);
            token = held;
            auto ready = [held] { return *held >= 0; };
            co_await sd::WaitUntil{ready};
            ++loops;
        }
    }
    static void describe(sd::Describe<Waiter>&) {}
};
SD_REGISTER(Waiter)

TEST(SequenceWaits, HeldReferencesSurviveTheWaitAndLeaveWithTheSequence) {
    sd::Engine engine;
    engine.registerScene("Here", [](sd::Scene& s) { s.create("Waiter").addComponent<Waiter>(); });
    engine.registerScene("Next", [](sd::Scene& s) { s.create("There"); });
    engine.loadScene("Here");
    engine.frame();
    auto* w = engine.findObjectOfType<Waiter>();
    ASSERT_TRUE(w);
    w->startSequence(w->waitForLoad());
    w->startSequence(w->waitOnCondition());
    engine.runFrames(10);
    EXPECT_EQ(w->loops, 3);
    EXPECT_TRUE(w->token.expired()) << "the last loop's value went with its iteration";
    // The scene that the pending load replaces takes the waiting sequence with it.
    engine.loadScene("Next");
    engine.runFrames(3);
    EXPECT_TRUE(engine.find("There"));
}

}  // namespace
