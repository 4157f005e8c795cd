// The frame contract that the game's components rely on.
#include <gtest/gtest.h>

#include "platform/base/Log.h"
#include "platform/core/Engine.h"

using namespace sd;

namespace {

std::vector<std::string>* journal = nullptr;

class Probe : public Behaviour {
    SD_COMPONENT(Probe, Behaviour)
public:
    std::string label = "p";
    int ticks = 0;
    Ref<GameObject> target;
    Ref<Probe> other;
    std::vector<Ref<GameObject>> list;

    static void describe(Describe<Probe>& d) {
        d.field("label", &Probe::label)
            .field("ticks", &Probe::ticks)
            .field("target", &Probe::target)
            .field("other", &Probe::other)
            .field("list", &Probe::list)
            .op("Tick", &Probe::Tick)
            .op("Add", &Probe::Add);
    }
    void Tick() {
        ++ticks;
        note("Tick");
    }
    void Add(int n) { ticks += n; }
    void note(const std::string& what) {
        if (journal) journal->push_back(label + "." + what);
    }
    void awake() override { note("awake"); }
    void onEnable() override { note("onEnable"); }
    void start() override { note("start"); }
    void update() override { note("update"); }
    void lateUpdate() override { note("lateUpdate"); }
    void onDisable() override { note("onDisable"); }
    void onDestroy() override { note("onDestroy"); }
};
SD_REGISTER(Probe)

class Idle : public Behaviour {
    SD_COMPONENT(Idle, Behaviour)
public:
    static void describe(Describe<Idle>&) {}
};
SD_REGISTER(Idle)

class Fixture : public ::testing::Test {
protected:
    void SetUp() override { journal = &log; }
    void TearDown() override { journal = nullptr; }
    std::vector<std::string> log;
    Engine engine;
};

}  // namespace

TEST_F(Fixture, CallbackOrderFromLoadToDestroy) {
    engine.registerScene("A", [](Scene& s) {
        auto& a = s.create("A");
        a.addComponent<Probe>().label = "a";
        auto& b = s.create("B", a);
        b.addComponent<Probe>().label = "b";
        auto& off = s.create("Off");
        off.setActive(false);
        off.addComponent<Probe>().label = "off";
    });
    engine.loadScene("A");
    EXPECT_EQ(log, (std::vector<std::string>{"a.awake", "a.onEnable", "b.awake", "b.onEnable"}));
    log.clear();
    engine.frame();
    EXPECT_EQ(log, (std::vector<std::string>{"a.start", "b.start", "a.update", "b.update", "a.lateUpdate",
                                             "b.lateUpdate"}));
    log.clear();
    GameObject* a = engine.find("A");
    ASSERT_NE(a, nullptr);
    engine.destroy(*a);
    EXPECT_NE(engine.find("A"), nullptr) << "a destroyed object answers until the end of the frame";
    engine.frame();
    EXPECT_EQ(engine.find("A"), nullptr);
    std::vector<std::string> tail(log.end() - 4, log.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"a.onDisable", "b.onDisable", "a.onDestroy", "b.onDestroy"}));
}

TEST_F(Fixture, AwakeRunsForDisabledComponentAndStartWaitsForEnable) {
    auto& s = engine.emptyScene();
    auto& g = s.create("G");
    auto& p = g.addComponent<Probe>();
    p.setEnabled(false);
    log.clear();
    auto& q = g.addComponent<Probe>();
    (void)q;
    p.setEnabled(false);
    engine.frame();
    auto& r = s.create("H").addComponent<Probe>();
    r.label = "r";
    r.setEnabled(false);
    log.clear();
    engine.frame();
    EXPECT_TRUE(std::find(log.begin(), log.end(), "r.start") == log.end());
    r.setEnabled(true);
    engine.frame();
    EXPECT_EQ(std::count(log.begin(), log.end(), "r.start"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "r.onEnable"), 1);
}

TEST_F(Fixture, HandlesReadMissingAfterDestroy) {
    auto& s = engine.emptyScene();
    auto& g = s.create("G");
    Ref<GameObject> obj(g);
    Ref<Probe> comp(g.addComponent<Probe>());
    engine.destroy(g);
    EXPECT_TRUE(obj);
    engine.frame();
    EXPECT_FALSE(obj);
    EXPECT_FALSE(comp);
    EXPECT_EQ(comp.get(), nullptr);
    // The slot is reused by a new object; the old handle still reads missing.
    auto& h = s.create("H");
    (void)h;
    EXPECT_FALSE(obj);
}

TEST_F(Fixture, InstantiateCopiesTreeAndRemapsInnerReferences) {
    auto& s = engine.emptyScene();
    auto& outside = s.create("Outside");
    auto& tmpl = s.createTemplate("Car");
    auto& wheel = s.create("Wheel", tmpl);
    wheel.transform().setLocalPosition({1, 0, 0});
    auto& p = tmpl.addComponent<Probe>();
    p.target = Ref<GameObject>(wheel);
    p.list = {Ref<GameObject>(outside), Ref<GameObject>(wheel)};
    auto& wp = wheel.addComponent<Probe>();
    wp.other = Ref<Probe>(p);
    EXPECT_TRUE(log.empty()) << "templates never awake";
    EXPECT_EQ(engine.find("Car"), nullptr);

    GameObject& copy = engine.instantiate(tmpl, {10, 0, 0}, Quat::euler(0, 90, 0));
    EXPECT_EQ(copy.name, "Car(Clone)");
    EXPECT_EQ(engine.find("Car(Clone)"), &copy);
    GameObject* copyWheel = copy.findChild("Wheel");
    ASSERT_NE(copyWheel, nullptr);
    auto* cp = copy.getComponent<Probe>();
    EXPECT_EQ(cp->target.get(), copyWheel);
    EXPECT_EQ(cp->list[0].get(), &outside);
    EXPECT_EQ(cp->list[1].get(), copyWheel);
    EXPECT_EQ(copyWheel->getComponent<Probe>()->other.get(), cp);
    EXPECT_EQ(p.target.get(), &wheel) << "the template keeps its own references";
    Vec3 wpos = copyWheel->transform().position();
    EXPECT_NEAR(wpos.x, 10, 1e-4);
    EXPECT_NEAR(wpos.z, -1, 1e-4);
    EXPECT_EQ(std::count(log.begin(), log.end(), "p.awake"), 2) << "awake runs inside instantiate";
}

TEST_F(Fixture, DelayedAndRepeatingCallsFollowGameTime) {
    auto& s = engine.emptyScene();
    auto& p = s.create("G").addComponent<Probe>();
    p.invokeRepeating("Tick", 0.5f, 1.0f);
    EXPECT_TRUE(p.isInvoking("Tick"));
    engine.runSeconds(2.6);  // due at 0.5, 1.5, 2.5
    EXPECT_EQ(p.ticks, 3);
    engine.time().timeScale = 0;
    engine.runSeconds(5);
    EXPECT_EQ(p.ticks, 3) << "nothing scaled advances at time scale 0";
    engine.time().timeScale = 1;
    p.setEnabled(false);
    engine.runSeconds(1);
    EXPECT_EQ(p.ticks, 4) << "a disabled component's calls keep running";
    p.cancelInvoke("Tick");
    engine.runSeconds(2);
    EXPECT_EQ(p.ticks, 4);
    EXPECT_FALSE(p.isInvoking());

    LogCapture capture;
    p.invoke("Missing", 0);
    EXPECT_TRUE(capture.contains("Missing"));
}

namespace {
class Sequencer : public Behaviour {
    SD_COMPONENT(Sequencer, Behaviour)
public:
    std::vector<std::string> steps;
    static void describe(Describe<Sequencer>&) {}
    Sequence run() {
        steps.push_back("begin");
        co_await WaitSeconds{1.0f};
        steps.push_back("scaled");
        co_await WaitRealtime{1.0f};
        steps.push_back("real");
        co_await NextFrame{};
        steps.push_back("frame");
    }
};
SD_REGISTER(Sequencer)
}  // namespace

TEST_F(Fixture, SequencesWaitAndStopWithTheirObject) {
    auto& s = engine.emptyScene();
    auto& g = s.create("G");
    auto& q = g.addComponent<Sequencer>();
    q.startSequence(q.run());
    EXPECT_EQ(q.steps, (std::vector<std::string>{"begin"})) << "runs at once until the first wait";
    engine.time().timeScale = 0;
    engine.runSeconds(3);
    EXPECT_EQ(q.steps.size(), 1u);
    engine.time().timeScale = 1;
    engine.runSeconds(1.0);
    EXPECT_EQ(q.steps.back(), "scaled");
    engine.time().timeScale = 0;
    engine.runSeconds(1.0);
    EXPECT_EQ(q.steps.back(), "real") << "real-time waits ignore the time scale";
    engine.frame();
    EXPECT_EQ(q.steps.back(), "frame");
    EXPECT_EQ(engine.runningSequences(), 0u);

    engine.time().timeScale = 1;
    q.steps.clear();
    q.startSequence(q.run());
    g.setActive(false);
    g.setActive(true);
    engine.runSeconds(3);
    EXPECT_EQ(q.steps, (std::vector<std::string>{"begin"})) << "deactivation stops the sequence for good";
}

TEST_F(Fixture, AsyncLoadProgressStopsAtNinetyPercentUntilActivation) {
    engine.registerScene("One", [](Scene& s) { s.create("One"); });
    engine.registerScene("Two", [](Scene& s) { s.create("Two"); });
    engine.loadScene("One");
    auto op = engine.loadSceneAsync("Two");
    op->allowSceneActivation = false;
    std::vector<float> seen;
    for (int i = 0; i < 6; ++i) {
        engine.frame();
        seen.push_back(op->progress);
    }
    EXPECT_LT(seen.front(), 0.9f);
    EXPECT_FLOAT_EQ(seen.back(), 0.9f);
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(engine.activeSceneName(), "One");
    op->allowSceneActivation = true;
    engine.frame();
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(engine.activeSceneName(), "Two");
    EXPECT_NE(engine.find("Two"), nullptr);
    EXPECT_EQ(engine.find("One"), nullptr);
}

TEST_F(Fixture, PersistentObjectsSurviveLoadsAndFindSeesActiveOnly) {
    engine.registerScene("S", [](Scene& s) {
        auto& root = s.create("Canvas");
        auto& hidden = s.create("Hidden", root);
        hidden.setActive(false);
        s.create("Leaf", hidden).tag = "Finish";
    });
    engine.loadScene("S");
    auto& keeper = engine.activeScene()->create("Keeper");
    engine.dontDestroyOnLoad(keeper);
    EXPECT_EQ(engine.find("Leaf"), nullptr);
    EXPECT_EQ(engine.findWithTag("Finish"), nullptr);
    GameObject* canvas = engine.find("Canvas");
    ASSERT_NE(canvas, nullptr);
    EXPECT_NE(canvas->findChild("Hidden/Leaf"), nullptr) << "child lookup sees inactive children";
    canvas->findChild("Hidden")->setActive(true);
    EXPECT_NE(engine.find("Canvas/Hidden/Leaf"), nullptr);
    EXPECT_NE(engine.findWithTag("Finish"), nullptr);
    engine.loadScene("S");
    EXPECT_NE(engine.find("Keeper"), nullptr);
    EXPECT_EQ(engine.find("Canvas/Hidden/Leaf"), nullptr);
}

TEST_F(Fixture, OperationsByNameAndFieldsByReflection) {
    auto& s = engine.emptyScene();
    auto& p = s.create("G").addComponent<Probe>();
    EXPECT_TRUE(engine.callOperation(p, "Add", Value{5}));
    EXPECT_EQ(p.ticks, 5);
    const FieldInfo* f = p.type().findField("ticks");
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->type->set(f->access(&p), Value{7.0f}));
    EXPECT_EQ(p.ticks, 7);
    EXPECT_FALSE(f->type->set(f->access(&p), Value{7.5f})) << "a fraction is not an int";
    EXPECT_EQ(TypeInfo::byName("Probe"), &Probe::staticType());
}

TEST(Math, EulerRoundTripAndYawDirection) {
    Quat q = Quat::euler(10, 90, 0);
    Vec3 e = q.eulerAngles();
    EXPECT_NEAR(e.x, 10, 1e-3);
    EXPECT_NEAR(e.y, 90, 1e-3);
    Vec3 f = Quat::euler(0, 90, 0) * Vec3::forward();
    EXPECT_NEAR(f.x, 1, 1e-5) << "a positive yaw turns forward towards right";
}

namespace {
struct Cover : System {
    explicit Cover(Engine&) {}
    float left = 0;
    bool suspendsGame() const override { return left > 0; }
    void whileSuspended(float dt) override { left -= dt; }
};
}  // namespace

TEST_F(Fixture, ACoveringSystemHoldsTheGameUntilItCloses) {
    auto& s = engine.emptyScene();
    auto& p = s.create("G").addComponent<Probe>();
    p.invoke("Tick", 0.1f);
    engine.frame();
    auto& cover = engine.service<Cover>();
    cover.left = 1.0f;
    long frames = engine.time().frameCount;
    double gameTime = engine.time().time;
    engine.runSeconds(2.0);
    EXPECT_EQ(p.ticks, 1) << "the call fell due while covered and ran once the cover closed";
    EXPECT_GT(engine.time().frameCount, frames);
    EXPECT_NEAR(engine.time().time - gameTime, 1.0, 0.05) << "covered frames add no game time";
}

TEST_F(Fixture, ResetDestroysPersistentObjectsAndStartsTheClockOver) {
    engine.registerScene("S", [](Scene& s) { s.create("Root").addComponent<Probe>().label = "root"; });
    engine.loadScene("S");
    auto& keeper = engine.activeScene()->create("Keeper");
    keeper.addComponent<Probe>().label = "keeper";
    engine.dontDestroyOnLoad(keeper);
    engine.runFrames(3);
    engine.time().timeScale = 0;
    log.clear();
    engine.reset();
    EXPECT_EQ(engine.find("Keeper"), nullptr);
    EXPECT_EQ(std::count(log.begin(), log.end(), "keeper.onDestroy"), 1);
    EXPECT_EQ(engine.time().timeScale, 1.0f);
    EXPECT_EQ(engine.time().frameCount, 0);
    engine.loadScene(0);
    EXPECT_NE(engine.find("Root"), nullptr);
}

namespace {
class Loader : public Behaviour {
    SD_COMPONENT(Loader, Behaviour)
public:
    std::string after;
    static void describe(Describe<Loader>& d) { d.op("Go", &Loader::Go); }
    void Go() {
        engine().loadScene("B");
        after = name();  // still safe: the load waits for the end of a frame
    }
};
SD_REGISTER(Loader)
}  // namespace

TEST_F(Fixture, ALoadAskedByComponentCodeBetweenFramesWaitsForTheNextFrameEnd) {
    engine.registerScene("A", [](Scene& s) { s.create("A").addComponent<Loader>(); });
    engine.registerScene("B", [](Scene& s) { s.create("B"); });
    engine.loadScene("A");
    auto* loader = engine.findObjectOfType<Loader>();
    ASSERT_TRUE(engine.callOperation(*loader, "Go"));
    EXPECT_EQ(loader->after, "A");
    EXPECT_EQ(engine.activeSceneName(), "A");
    engine.frame();
    EXPECT_EQ(engine.activeSceneName(), "B");
}
