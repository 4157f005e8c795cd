// The frame contract that the game's components rely on.
#include <gtest/gtest.h>

#include <functional>

#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/physics/Components.h"

using namespace sd;

namespace {

// Where Probe and Phased write their calls: the running Fixture's log, or null outside a Fixture
// test. The plain TEST cases also create Probes, so writers must check it before use.
std::vector<std::string>* journal = nullptr;

// The witness of most tests here: its callbacks append "label.callback" to the journal, so the
// order of engine calls can be compared as a list of strings. Two probes sharing a label cannot be
// told apart in the log.
class Probe : public Behaviour {
    SD_COMPONENT(Probe, Behaviour)
public:
    // On an active object outside a scene load, awake and onEnable run inside addComponent, before
    // the caller can set this, so they are logged under "p". Inside a scene's build function they
    // wait until the build is done, so the label is in place by then.
    std::string label = "p";
    int ticks = 0;
    Ref<GameObject> target;
    Ref<Probe> other;
    std::vector<Ref<GameObject>> list;

    // Registers what the engine may reach by name. Instantiate copies and remaps the fields listed
    // here, and findField sees them; the ops are what invoke, invokeRepeating and callOperation
    // look up. A method left out cannot be called by name.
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
    // Without a journal the entry is dropped, so a Probe also works in tests that have no Fixture.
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
    void onTriggerEnter(Collider&) override { note("trigger"); }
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
    // The engine member is already built when this runs, so nothing from its construction is
    // journaled.
    void SetUp() override { journal = &log; }
    // Runs before the members are destroyed, so the callbacks that the engine's destruction sets
    // off find no journal and leave no entries.
    void TearDown() override { journal = nullptr; }
    std::vector<std::string> log;
    Engine engine;
};

}  // namespace

// Awake and onEnable come as a pair for each object, parent before child, while start, update and
// lateUpdate each run over all components before the next phase begins.
TEST_F(Fixture, CallbackOrderFromLoadToDestroy) {
    engine.registerScene("A", [](Scene& s) {
        auto& a = s.create("A");
        a.addComponent<Probe>().label = "a";
        auto& b = s.create("B", a);
        b.addComponent<Probe>().label = "b";
        auto& off = s.create("Off");
        // Deactivated before the Probe is added, so it never wakes. That is why no "off." entry
        // appears in the lists below.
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
    // The frame still runs update and lateUpdate on the doomed objects first, so just the last
    // four entries are compared. The whole subtree is disabled before the first onDestroy, and
    // parents go before children in both passes.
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
    // This Probe wakes and enables inside addComponent while its label is still "p". The single
    // "r.onEnable" counted at the end therefore comes from the later setEnabled(true).
    auto& r = s.create("H").addComponent<Probe>();
    r.label = "r";
    r.setEnabled(false);
    log.clear();
    engine.frame();
    // A component disabled before its first frame is not started. The start is kept back rather
    // than lost, and comes once in the first frame after enabling.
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
    // Destruction is carried out at the end of a frame, so a handle still reads as present between
    // the request and the next frame.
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

// A reference that points inside the copied tree must point at the matching part of the copy,
// while one that points outside must stay as it is. The list holds one of each, and the wheel's
// Probe refers back up to its parent's Probe.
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
    // The wheel sits at (1, 0, 0) under the car. A yaw of 90 degrees turns right towards -z,
    // giving (0, 0, -1), and adding the car's (10, 0, 0) puts it at (10, 0, -1).
    Vec3 wpos = copyWheel->transform().position();
    EXPECT_NEAR(wpos.x, 10, 1e-4);
    EXPECT_NEAR(wpos.z, -1, 1e-4);
    // The label is copied too, so the car's and the wheel's copies both log "p.awake". The
    // template itself adds none.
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
    // Game time stood at about 2.6 while the scale was 0, so this second carries it to about 3.6
    // and passes the next due time of 3.5: one more tick.
    engine.runSeconds(1);
    EXPECT_EQ(p.ticks, 4) << "a disabled component's calls keep running";
    p.cancelInvoke("Tick");
    engine.runSeconds(2);
    EXPECT_EQ(p.ticks, 4);
    EXPECT_FALSE(p.isInvoking());

    LogCapture capture;
    // A name that was never described is reported in the log and does not throw. The capture must
    // exist before the call to catch the message.
    p.invoke("Missing", 0);
    EXPECT_TRUE(capture.contains("Missing"));
}

namespace {
// Passes through a game-time wait, a real-time wait and a one-frame wait in turn, recording a step
// after each. The last step therefore tells which wait the sequence is held at.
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
    // At scale 0 the WaitSeconds makes no headway, so three seconds of frames leave the sequence
    // at "begin". The full second is still owed when the scale returns to 1.
    engine.time().timeScale = 0;
    engine.runSeconds(3);
    EXPECT_EQ(q.steps.size(), 1u);
    engine.time().timeScale = 1;
    engine.runSeconds(1.0);
    EXPECT_EQ(q.steps.back(), "scaled");
    engine.time().timeScale = 0;
    // The scale is 0 again, so only a wait measured in real time can finish here.
    engine.runSeconds(1.0);
    EXPECT_EQ(q.steps.back(), "real") << "real-time waits ignore the time scale";
    engine.frame();
    EXPECT_EQ(q.steps.back(), "frame");
    // A sequence that runs off its end is removed from the engine's count without being stopped by
    // hand.
    EXPECT_EQ(engine.runningSequences(), 0u);

    engine.time().timeScale = 1;
    q.steps.clear();
    q.startSequence(q.run());
    // Switched off and on again with no frame between. The sequence has already logged "begin" and
    // must end at the deactivation itself, since reactivating the object does not resume it.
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
    // Holds the finished load back. Progress then rests at 0.9 and the old scene stays active for
    // as long as this is false, here well past the three frames the loading takes.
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
    // One frame is enough once activation is allowed: the scenes are swapped within it, so "One"
    // is gone and "Two" can be found afterwards.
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
        // Leaf is active itself but sits under an inactive parent. Both find and findWithTag judge
        // by the whole chain of parents, so it stays hidden from them until Hidden is activated.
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
    // The reload runs the build function again, which makes Hidden inactive anew. What was changed
    // in the old copy of the scene does not carry over, while Keeper lives outside it and stays.
    EXPECT_EQ(engine.find("Canvas/Hidden/Leaf"), nullptr);
}

TEST_F(Fixture, OperationsByNameAndFieldsByReflection) {
    auto& s = engine.emptyScene();
    auto& p = s.create("G").addComponent<Probe>();
    EXPECT_TRUE(engine.callOperation(p, "Add", Value{5}));
    EXPECT_EQ(p.ticks, 5);
    const FieldInfo* f = p.type().findField("ticks");
    ASSERT_NE(f, nullptr);
    // The field is an int and the value a float. A whole number such as 7.0 is converted; 7.5 is
    // refused with false, not rounded.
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
// Stands for something that covers the game, such as a full-screen panel. While time is left it
// suspends the game, and its own countdown runs in whileSuspended, because ordinary phases are not
// called during that time.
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
    // Of these two seconds the first is spent covered and the second runs the game. The call due
    // at 0.1 cannot fire until the cover closes, and game time grows by about 1.0 instead of 2.0.
    engine.runSeconds(2.0);
    EXPECT_EQ(p.ticks, 1) << "the call fell due while covered and ran once the cover closed";
    EXPECT_GT(engine.time().frameCount, frames);
    EXPECT_NEAR(engine.time().time - gameTime, 1.0, 0.05) << "covered frames add no game time";
}

// Reset goes further than a load: it also destroys persistent objects and puts the time scale back
// to 1 and the frame count to 0. Registered scenes are kept.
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
    // Loads by index the first registered scene, which works because the registrations outlive the
    // reset.
    engine.loadScene(0);
    EXPECT_NE(engine.find("Root"), nullptr);
}

namespace {
// Asks for a scene load from inside its own method. If the load ran at once, this component would
// be destroyed while Go is still executing and reading its name would touch freed memory.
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
    // The hook before a frame's load sees the old scene whole, once; a load from outside any
    // frame (the start-up's, a tool's) runs without it.
    std::vector<std::string> seenBefore;
    engine.setBeforeLoad([&] { seenBefore.push_back(engine.find("A") ? "A" : "-"); });
    // Called between frames, yet through the engine, so it counts as component code and the load
    // is put off. A direct loadScene from the test, as further down, takes effect immediately.
    ASSERT_TRUE(engine.callOperation(*loader, "Go"));
    EXPECT_EQ(loader->after, "A");
    EXPECT_EQ(engine.activeSceneName(), "A");
    engine.frame();
    EXPECT_EQ(engine.activeSceneName(), "B");
    engine.frame();
    engine.loadScene("A");
    // One entry although two loads happened: the load asked by Go ran the hook at the end of its
    // frame, while the direct load of "A" did not run it.
    EXPECT_EQ(seenBefore, std::vector<std::string>{"A"});
}

// ---- Callbacks that change the hierarchy, the frame order, and the rules components lean on ----

namespace {
// Runs whatever a test hands it from inside its callbacks.
class Hook : public Behaviour {
    SD_COMPONENT(Hook, Behaviour)
public:
    using Action = std::function<void(Hook&)>;
    // One slot for each callback; a test fills those it needs. As the actions are ordinary
    // members, a test can also pick a slot through a pointer to member.
    Action onAwake, onStarted, onFixed, onUpdated, onLate, onCalled, onDisabled, onDestroyed, onTriggered;
    static void describe(Describe<Hook>& d) { d.op("Call", &Hook::Call); }
    void Call() { run(onCalled); }
    void awake() override { run(onAwake); }
    void start() override { run(onStarted); }
    void fixedUpdate() override { run(onFixed); }
    void update() override { run(onUpdated); }
    void lateUpdate() override { run(onLate); }
    void onDisable() override { run(onDisabled); }
    void onDestroy() override { run(onDestroyed); }
    void onTriggerEnter(Collider&) override { run(onTriggered); }
    // Reuses onCalled, so the same action can be run from a delayed call or from a resumed
    // sequence.
    Sequence nextFrameThen() {
        co_await NextFrame{};
        run(onCalled);
    }

private:
    void run(const Action& a) {
        // Most slots stay empty, and calling an empty std::function throws std::bad_function_call.
        if (a) a(*this);
    }
};
SD_REGISTER(Hook)

long countOf(const std::vector<std::string>& log, const std::string& entry) {
    return std::count(log.begin(), log.end(), entry);
}

// A new object named LABEL with a Probe of that label; it wakes once the label is set.
void spawnProbe(Scene& s, GameObject* parent, const std::string& label) {
    auto& g = s.create(label, parent);
    g.setActive(false);
    g.addComponent<Probe>().label = label;
    g.setActive(true);
}
}  // namespace

// Waking walks a list of roots or children, and an awake that moves its own object takes it out of
// that list. The neighbour that slides into its place must still be woken, exactly once.
TEST_F(Fixture, ObjectsMovedWhileTheyWakeSkipNoSibling) {
    auto detach = [](Hook& h) { h.transform().setParent(nullptr); };
    auto keep = [](Hook& h) { h.engine().dontDestroyOnLoad(h.gameObject()); };
    struct Case {
        const char* what;
        std::function<void(Engine&)> run;
    };
    const Case cases[] = {
        {"a root moving to the persistent scene in awake, during a load",
         [&](Engine& e) {
             e.registerScene("S", [&](Scene& s) {
                 s.create("Keeper").addComponent<Hook>().onAwake = keep;
                 s.create("Next").addComponent<Probe>().label = "next";
             });
             e.loadScene("S");
         }},
        {"a child detaching itself in awake, during a load",
         [&](Engine& e) {
             e.registerScene("S", [&](Scene& s) {
                 auto& parent = s.create("Parent");
                 s.create("Loose", parent).addComponent<Hook>().onAwake = detach;
                 s.create("Next", parent).addComponent<Probe>().label = "next";
             });
             e.loadScene("S");
         }},
        {"a child detaching itself in awake, when its parent is activated",
         [&](Engine& e) {
             auto& s = e.emptyScene();
             auto& parent = s.create("Parent");
             parent.setActive(false);
             s.create("Loose", parent).addComponent<Hook>().onAwake = detach;
             s.create("Next", parent).addComponent<Probe>().label = "next";
             parent.setActive(true);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The first case leaves Keeper in the persistent scene, which an ordinary load would not
        // remove, so each case begins from a reset engine.
        engine.reset();
        log.clear();
        c.run(engine);
        EXPECT_EQ(countOf(log, "next.awake"), 1);
        EXPECT_EQ(countOf(log, "next.onEnable"), 1);
        EXPECT_NE(engine.find("Next"), nullptr);
    }
}

// The scene an object belongs to decides whether a load destroys it. Moving X under a persistent
// parent must therefore change the scene of Y as well, or Y would go with scene "A" while its
// parent lives on.
TEST_F(Fixture, ReparentingIntoAnotherSceneTakesTheWholeSubtree) {
    engine.registerScene("A", [](Scene& s) {
        auto& x = s.create("X");
        s.create("Y", x).addComponent<Probe>().label = "y";
    });
    engine.registerScene("B", [](Scene& s) { s.create("B"); });
    engine.loadScene("A");
    auto& keeper = engine.activeScene()->create("Keeper");
    engine.dontDestroyOnLoad(keeper);
    GameObject* y = engine.find("Y");
    ASSERT_NE(y, nullptr);
    engine.find("X")->transform().setParent(&keeper.transform());
    EXPECT_EQ(y->scene(), &engine.persistentScene());
    engine.loadScene("B");
    // Compares the pointer, not just the name: it is the same object, not one built again.
    ASSERT_EQ(engine.find("Keeper/X/Y"), y) << "the subtree survived the load with its new root";
    log.clear();
    y->setActive(false);
    EXPECT_EQ(log, (std::vector<std::string>{"y.onDisable"}));
}

// Requests can overlap, as a component goes with its object and an object with its parent.
// Whatever the mix and order, the component must get one onDisable and one onDestroy.
TEST_F(Fixture, DestroyAskedTwiceInOneFrameCallsBackOnce) {
    struct Case {
        const char* what;
        std::function<void(Engine&, GameObject& parent, GameObject& child, Probe& p)> ask;
    };
    const Case cases[] = {
        {"the object twice", [](Engine& e, GameObject&, GameObject& g, Probe&) { e.destroy(g), e.destroy(g); }},
        {"the component, then its object",
         [](Engine& e, GameObject&, GameObject& g, Probe& p) { e.destroy(p), e.destroy(g); }},
        {"the object, then the component", [](Engine& e, GameObject&, GameObject& g, Probe& p) { e.destroy(g), e.destroy(p); }},
        {"the component, then its parent",
         [](Engine& e, GameObject& parent, GameObject&, Probe& p) { e.destroy(p), e.destroy(parent); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto& s = engine.emptyScene();
        auto& parent = s.create("Parent");
        auto& child = s.create("Child", parent);
        auto& p = child.addComponent<Probe>();
        Ref<Probe> ref(p);
        log.clear();
        c.ask(engine, parent, child, p);
        engine.frame();
        EXPECT_FALSE(ref);
        EXPECT_EQ(countOf(log, "p.onDisable"), 1);
        EXPECT_EQ(countOf(log, "p.onDestroy"), 1);
    }
}

// Callbacks may create objects while their surroundings are being torn down. Such latecomers still
// get a full life, awake to onDestroy, but must not outlast what they were attached to.
TEST_F(Fixture, ObjectsMadeByDisableOrDestroyCallbacksGoWithWhatIsDestroyed) {
    auto spawnUnder = [](Hook& h) {
        // The check for an existing child limits it to one spawn, however often onDisable runs.
        if (h.gameObject().childCount() == 0) spawnProbe(*h.gameObject().scene(), &h.gameObject(), "spawn");
    };
    auto spawnAtRoot = [](Hook& h) { spawnProbe(*h.gameObject().scene(), nullptr, "spawn"); };
    struct Case {
        const char* what;
        std::function<void(Engine&)> run;
        // The prefix counted in the log. The added-component case overrides it with "p", because
        // that Probe wakes inside addComponent before any label could be set.
        std::string label = "spawn";
    };
    const Case cases[] = {
        {"a child made in onDisable of a destroyed object",
         [&](Engine& e) {
             auto& g = e.emptyScene().create("G");
             g.addComponent<Hook>().onDisabled = spawnUnder;
             e.destroy(g);
             e.frame();
         }},
        {"an object moved under the destroyed object in onDisable",
         [&](Engine& e) {
             auto& s = e.emptyScene();
             auto& g = s.create("G");
             spawnProbe(s, nullptr, "spawn");
             g.addComponent<Hook>().onDisabled = [](Hook& h) {
                 if (GameObject* o = h.engine().find("spawn")) o->transform().setParent(&h.transform());
             };
             e.destroy(g);
             e.frame();
         }},
        {"a component added in onDestroy to the destroyed object",
         [&](Engine& e) {
             auto& g = e.emptyScene().create("G");
             g.addComponent<Hook>().onDestroyed = [](Hook& h) { h.gameObject().addComponent<Probe>(); };
             e.destroy(g);
             e.frame();
         },
         "p"},
        {"a root made in onDestroy while its scene is unloaded",
         [&](Engine& e) {
             // The new root goes into the hook's own scene, which is the one being unloaded, so
             // the unload has to pick up a root that was not there when it began.
             e.registerScene("A", [&](Scene& s) { s.create("G").addComponent<Hook>().onDestroyed = spawnAtRoot; });
             e.registerScene("B", [](Scene& s) { s.create("B"); });
             e.loadScene("A");
             e.loadScene("B");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine.reset();
        log.clear();
        c.run(engine);
        EXPECT_EQ(countOf(log, c.label + ".awake"), 1);
        EXPECT_EQ(countOf(log, c.label + ".onDisable"), 1);
        EXPECT_EQ(countOf(log, c.label + ".onDestroy"), 1);
        // Passing true includes inactive objects, so a leftover that was merely switched off would
        // be found as well.
        EXPECT_EQ(engine.findObjectOfType<Probe>(true), nullptr);
        log.clear();
        // A dead component still listed for updates would show itself here, as the log has just
        // been emptied.
        engine.runFrames(2);
        EXPECT_TRUE(log.empty()) << "nothing of it is left in the frame";
    }
}

namespace {
// Records each phase of a frame it takes part in.
class Phased : public Behaviour {
    SD_COMPONENT(Phased, Behaviour)
public:
    static void describe(Describe<Phased>& d) { d.op("Due", &Phased::Due); }
    void Due() { note("invoke"); }
    void start() override { note("start"); }
    void fixedUpdate() override { note("fixedUpdate"); }
    void update() override { note("update"); }
    void lateUpdate() override { note("lateUpdate"); }
    void onDisable() override { note("onDisable"); }
    void onDestroy() override { note("onDestroy"); }
    // Has no end of its own and leaves a note each time it is resumed. It stops with the component
    // that started it.
    Sequence afterFrames() {
        for (;;) {
            co_await NextFrame{};
            note("sequence");
        }
    }
    Sequence afterFixedSteps() {
        for (;;) {
            co_await WaitFixedStep{};
            note("fixedSequence");
        }
    }
    // Static so that Phases, which is not a component, can write to the same journal.
    static void note(const char* what) {
        if (journal) journal->push_back(what);
    }
};
SD_REGISTER(Phased)

struct Phases : System {
    explicit Phases(Engine&) {}
    void fixedStep(float) override { Phased::note("fixedStep"); }
    void inputPhase() override { Phased::note("input"); }
    void draw() override { Phased::note("draw"); }
};
}  // namespace

// Component callbacks, system phases, delayed calls and both kinds of sequence share one log.
// Changing the order of the frame loop shifts an entry in the expected list.
TEST_F(Fixture, OneFrameRunsItsPhasesInTheDocumentedOrder) {
    engine.service<Phases>();
    auto& g = engine.emptyScene().create("G");
    auto& p = g.addComponent<Phased>();
    p.startSequence(p.afterFrames());
    p.startSequence(p.afterFixedSteps());
    p.invoke("Due", 0);
    // Asked before the frame begins, yet the object takes part in the whole frame. Its onDisable
    // and onDestroy come after draw.
    engine.destroy(g);
    log.clear();
    engine.frame(0.02f);  // exactly one fixed step
    EXPECT_EQ(log, (std::vector<std::string>{"start", "fixedUpdate", "fixedStep", "fixedSequence", "input",
                                             "update", "invoke", "sequence", "lateUpdate", "draw", "onDisable",
                                             "onDestroy"}));
}

TEST_F(Fixture, AComponentMadeMidFrameStartsOnceBeforeItsFirstUpdate) {
    auto make = [](Hook& h) {
        // The slots for update, fixed step and late update fire in each of the three frames; the
        // childCount check keeps them to a single new object.
        if (h.gameObject().childCount() == 0) spawnProbe(*h.gameObject().scene(), &h.gameObject(), "new");
    };
    struct Case {
        const char* what;
        // A pointer to one of Hook's Action members, so the table can say where the creation takes
        // place and the loop can fill that slot with h.*c.slot.
        Hook::Action Hook::*slot;
        long updatesInThreeFrames;  // 3 when made before the first frame's updates
    };
    const Case cases[] = {
        {"in another component's start", &Hook::onStarted, 3},
        {"in a fixed step", &Hook::onFixed, 3},
        {"in update", &Hook::onUpdated, 2},
        {"in late update", &Hook::onLate, 2},
        {"in a delayed call", &Hook::onCalled, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine.reset();
        auto& h = engine.emptyScene().create("Maker").addComponent<Hook>();
        h.*c.slot = make;
        // Scheduled in every case but without effect unless the slot under test is onCalled, since
        // an empty slot is skipped.
        h.invoke("Call", 0);
        log.clear();
        for (int i = 0; i < 3; ++i) engine.frame(0.02f);
        EXPECT_EQ(countOf(log, "new.start"), 1);
        // An object made in start or a fixed step is there before update and gets 3 updates in
        // three frames. Made in update or later it waits for the next frame's start, which leaves
        // 2.
        EXPECT_EQ(countOf(log, "new.update"), c.updatesInThreeFrames);
        ASSERT_FALSE(log.empty());
        // Hook writes nothing to the journal, so the new Probe's awake must be the very first
        // entry.
        EXPECT_EQ(log.front(), "new.awake");
        auto start = std::find(log.begin(), log.end(), "new.start");
        EXPECT_LT(start - log.begin(), std::find(log.begin(), log.end(), "new.update") - log.begin());
    }
    SCOPED_TRACE("in a sequence");
    engine.reset();
    auto& h = engine.emptyScene().create("Maker").addComponent<Hook>();
    h.onCalled = make;
    // The sequence resumes in the first of the three frames, after update has run, so the new
    // Probe is updated in the second and third.
    h.startSequence(h.nextFrameThen());
    log.clear();
    engine.runFrames(3);
    EXPECT_EQ(countOf(log, "new.start"), 1);
    EXPECT_EQ(countOf(log, "new.update"), 2);
}

// A component counts as enabled only when its own flag is set and its object is active in the
// hierarchy. Callbacks follow changes of that combined state, so onEnable and onDisable strictly
// take turns.
TEST_F(Fixture, EnableAndDisableAlternateOnEveryPath) {
    auto& s = engine.emptyScene();
    auto& parent = s.create("Parent");
    auto& g = s.create("G", parent);
    auto& p = g.addComponent<Probe>();
    engine.frame();
    p.setEnabled(false);
    p.setEnabled(true);
    parent.setActive(false);
    p.setEnabled(false);  // while inactive: nothing is called
    // Nothing is called here, because the component was switched off while its parent was
    // inactive. The onEnable comes with the setEnabled(true) that follows.
    parent.setActive(true);
    p.setEnabled(true);
    g.setActive(false);
    g.setActive(true);
    engine.frame();
    engine.destroy(parent);
    engine.frame();
    std::vector<std::string> calls;
    // Updates are left out, as their number depends on the frames run. "p.start" stays in to show
    // that re-enabling does not start the component again.
    for (auto& e : log)
        if (e != "p.update" && e != "p.lateUpdate") calls.push_back(e);
    EXPECT_EQ(calls, (std::vector<std::string>{"p.awake", "p.onEnable", "p.start", "p.onDisable", "p.onEnable",
                                               "p.onDisable", "p.onEnable", "p.onDisable", "p.onEnable",
                                               "p.onDisable", "p.onDestroy"}));
}

TEST_F(Fixture, DelayedCallsRunWhileTheObjectIsInactiveAndEndWithTheComponent) {
    auto& s = engine.emptyScene();
    auto& g = s.create("G");
    auto& p = g.addComponent<Probe>();
    // A second Probe on the same object with a repeating call of the same name. It shows that
    // calls belong to one component and are not keyed by object or name.
    auto& keeper = g.addComponent<Probe>();
    p.invokeRepeating("Tick", 0.1f, 0.1f);
    keeper.invokeRepeating("Tick", 0.1f, 0.1f);
    g.setActive(false);
    // Ticks fall due at 0.1, 0.2 and 0.3, with the next at 0.4, hence three.
    engine.runSeconds(0.35);
    EXPECT_EQ(p.ticks, 3) << "an inactive object's calls keep running";
    g.setActive(true);
    engine.destroy(p);
    engine.frame();
    int ticks = keeper.ticks;
    engine.runSeconds(0.5);
    EXPECT_TRUE(keeper.isInvoking("Tick")) << "the other component's calls go on";
    EXPECT_GT(keeper.ticks, ticks);
    EXPECT_EQ(engine.pendingInvokes(), 1u) << "the destroyed component's call is gone";
}

namespace {
class Scripted : public Behaviour {
    SD_COMPONENT(Scripted, Behaviour)
public:
    static void describe(Describe<Scripted>&) {}
    // The steps go to OUT, outside the component, which the middle step may destroy.
    static Sequence run(Scripted& self, std::function<void(Scripted&)> middle, std::vector<std::string>& out) {
        out.push_back("begin");
        co_await NextFrame{};
        // The action may ask for the component's destruction, so nothing after this line touches
        // self. "middle" is logged in every case, since a stop takes hold at the next wait and
        // does not cut off running code.
        middle(self);
        out.push_back("middle");
        co_await NextFrame{};
        out.push_back("end");
    }
};
SD_REGISTER(Scripted)
}  // namespace

TEST_F(Fixture, ASequenceActingOnItselfStopsAtItsNextWait) {
    using Steps = std::vector<std::string>;
    struct Case {
        const char* what;
        std::function<void(Scripted&)> middle;
        Steps expected;
    };
    // Disabling the component alone lets the sequence run to its end. Stopping, deactivating and
    // destroying all end it.
    const Case cases[] = {
        {"disables its component", [](Scripted& s) { s.setEnabled(false); }, {"begin", "middle", "end"}},
        {"stops its own sequences", [](Scripted& s) { s.stopAllSequences(); }, {"begin", "middle"}},
        {"deactivates its object", [](Scripted& s) { s.gameObject().setActive(false); }, {"begin", "middle"}},
        {"destroys its object", [](Scripted& s) { s.engine().destroy(s.gameObject()); }, {"begin", "middle"}},
        {"destroys its component", [](Scripted& s) { s.engine().destroy(s); }, {"begin", "middle"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto& sc = engine.emptyScene().create("G").addComponent<Scripted>();
        Steps seen;
        // The sequence keeps a reference to seen, so seen has to outlive it. The check that no
        // sequence is running at the end of each case confirms that none still holds it.
        sc.startSequence(Scripted::run(sc, c.middle, seen));
        engine.runFrames(4);
        EXPECT_EQ(seen, c.expected);
        EXPECT_EQ(engine.runningSequences(), 0u);
    }
}

namespace {
Ref<Probe> staticInstance;  // as a component's static `instance` field
}

TEST(Handles, AStaticInstanceFieldReadsMissingInTheNextEngine) {
    {
        Engine first;
        staticInstance = Ref<Probe>(first.emptyScene().create("G").addComponent<Probe>());
        EXPECT_TRUE(staticInstance);
    }
    // The handle outlives its engine here. It must answer without touching the freed component,
    // and must not mistake a Probe in a reused slot for the old one.
    EXPECT_FALSE(staticInstance);
    Engine second;
    auto& s = second.emptyScene();
    for (int i = 0; i < 8; ++i) s.create("G").addComponent<Probe>();  // reuses the freed slots
    EXPECT_FALSE(staticInstance);
    EXPECT_EQ(staticInstance.get(), nullptr);
}

TEST_F(Fixture, ACopyOfALiveObjectIsFreshAndRemapped) {
    auto& s = engine.emptyScene();
    auto& outside = s.create("Outside");
    auto& car = s.create("Car");
    auto& wheel = s.create("Wheel", car);
    auto& p = car.addComponent<Probe>();
    p.label = "car";
    p.target = Ref<GameObject>(wheel);
    p.list = {Ref<GameObject>(outside)};
    auto& off = car.addComponent<Probe>();
    off.label = "off";
    off.setEnabled(false);
    // Starts the original, so any "car.start" after the copy is made can only be the copy's.
    engine.frame();
    p.ticks = 5;
    log.clear();

    // No position is given here. The copy carries the label "car" as well, which is why the later
    // count of "car.update" is 2: one from the original and one from the copy.
    GameObject& copy = engine.instantiate(car);
    EXPECT_EQ(copy.name, "Car(Clone)");
    EXPECT_EQ(log, (std::vector<std::string>{"car.awake", "car.onEnable", "off.awake"}))
        << "awake and enable inside the call; a disabled copy only awakes";
    auto copies = copy.getComponents<Probe>();
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_EQ(copies[0]->ticks, 5) << "fields are copied";
    EXPECT_EQ(copies[0]->target.get(), copy.findChild("Wheel"));
    EXPECT_EQ(copies[0]->list[0].get(), &outside);
    EXPECT_FALSE(copies[1]->enabled());
    log.clear();
    engine.frame();
    EXPECT_EQ(countOf(log, "car.start"), 1) << "only the copy starts";
    EXPECT_EQ(log.front(), "car.start");
    EXPECT_EQ(countOf(log, "car.update"), 2);
}

TEST_F(Fixture, FindingRules) {
    auto& s = engine.emptyScene();
    auto& root = s.create("Root");
    auto& hidden = s.create("Hidden", root);
    hidden.tag = "Finish";
    hidden.addComponent<Probe>().label = "hidden";
    hidden.setActive(false);
    auto& shown = s.create("Shown", root);
    shown.tag = "Finish";
    auto& disabled = shown.addComponent<Probe>();
    disabled.setEnabled(false);
    // Shares its name and component type with the real object, so a search that looked into
    // templates would give a wrong pointer or a higher count below.
    s.createTemplate("Shown").addComponent<Probe>();

    EXPECT_EQ(engine.find("Hidden"), nullptr);
    EXPECT_EQ(engine.find("Root/Hidden"), nullptr);
    EXPECT_EQ(engine.find("Shown"), &shown) << "templates are never found";
    EXPECT_EQ(engine.find("Root/Shown"), &shown);
    EXPECT_EQ(engine.find("/Shown"), nullptr) << "a leading '/' names a root";
    EXPECT_EQ(engine.findGameObjectsWithTag("Finish"), (std::vector<GameObject*>{&shown}));
    // Being disabled does not hide a component from a search by type; an inactive object does,
    // unless the call asks for inactive ones too.
    EXPECT_EQ(engine.findObjectOfType<Probe>(), &disabled) << "a disabled component on an active object";
    EXPECT_EQ(engine.findObjectsOfType<Probe>().size(), 1u);
    EXPECT_EQ(engine.findObjectsOfType<Probe>(true).size(), 2u) << "inactive ones when asked, templates never";
    EXPECT_EQ(root.child(0), &hidden);
    EXPECT_EQ(root.findChild("Hidden"), &hidden);
}

TEST_F(Fixture, LayersByName) {
    EXPECT_EQ(engine.layerName(0), "Default");
    // layerIndex only looks a name up and gives -1 when it is unknown. layer creates the name on
    // first use and returns the same number from then on.
    EXPECT_EQ(engine.layerIndex("Traffic AI"), -1);
    int traffic = engine.layer("Traffic AI");
    EXPECT_GE(traffic, 8) << "content layers come after the built-in ones";
    EXPECT_EQ(engine.layer("Traffic AI"), traffic);
    EXPECT_EQ(engine.layerName(traffic), "Traffic AI");
    EXPECT_NE(engine.layer("Other"), traffic);
}

namespace {
// Separate from the journal because the services are no components and one pass reads the order
// after the engine is gone. It must be cleared before each pass.
std::vector<std::string> teardownOrder;
// Does not derive from System, showing that service accepts any class that can be built from an
// Engine and tears it down in the same order.
struct FirstService {
    explicit FirstService(Engine&) {}
    ~FirstService() { teardownOrder.push_back("first"); }
};
struct SecondService : System {
    explicit SecondService(Engine&) {}
    ~SecondService() override { teardownOrder.push_back("second"); }
};
class Goner : public Behaviour {
    SD_COMPONENT(Goner, Behaviour)
public:
    static void describe(Describe<Goner>&) {}
    void onDestroy() override {
        // findService gives null for a service that is not there and does not create one, so it
        // can tell whether the services still exist while components are being destroyed.
        teardownOrder.push_back(engine().findService<SecondService>() ? "component, services alive" : "component");
    }
};
SD_REGISTER(Goner)
}  // namespace

// Components may use services in onDestroy, so scenes go first, persistent objects included.
// Services follow in reverse order of creation, as a later one may depend on an earlier one.
TEST(Services, GoAfterTheScenesNewestFirst) {
    for (bool viaReset : {false, true}) {
        SCOPED_TRACE(viaReset ? "reset" : "engine destroyed");
        teardownOrder.clear();
        {
            Engine engine;
            engine.service<FirstService>();
            engine.service<SecondService>();
            auto& keeper = engine.emptyScene().create("Keeper");
            keeper.addComponent<Goner>();
            engine.dontDestroyOnLoad(keeper);
            if (viaReset) {
                engine.reset();
                EXPECT_EQ(engine.findService<FirstService>(), nullptr);
                EXPECT_EQ(teardownOrder, (std::vector<std::string>{"component, services alive", "second", "first"}));
                // Emptied so that the check after the block shows the engine's own destruction
                // tears nothing down a second time after a reset.
                teardownOrder.clear();
            }
        }
        if (!viaReset)
            EXPECT_EQ(teardownOrder, (std::vector<std::string>{"component, services alive", "second", "first"}));
        else
            EXPECT_TRUE(teardownOrder.empty());
    }
}

// Contact is delivered by whether the object is active, not by whether the component is enabled.
// Updates follow the opposite rule for a disabled component on an active object.
TEST_F(Fixture, TriggersReachDisabledBehavioursOfActiveObjectsOnly) {
    auto& s = engine.emptyScene();
    auto& other = s.create("Other").addComponent<BoxCollider>();
    auto& g = s.create("G");
    auto& p = g.addComponent<Probe>();
    p.setEnabled(false);
    log.clear();
    engine.sendTrigger(g, 0, other);
    EXPECT_EQ(log, (std::vector<std::string>{"p.trigger"}));
    g.setActive(false);
    log.clear();
    engine.sendTrigger(g, 0, other);
    EXPECT_TRUE(log.empty());

    // A behaviour that deactivates its object on contact cuts the delivery short.
    auto& h = s.create("H");
    // Added before the Probe, so it receives the contact first. Once it has deactivated the
    // object, the Probe behind it must not be told.
    h.addComponent<Hook>().onTriggered = [](Hook& self) { self.gameObject().setActive(false); };
    h.addComponent<Probe>().label = "after";
    log.clear();
    engine.sendTrigger(h, 0, other);
    EXPECT_EQ(countOf(log, "after.trigger"), 0);
}

TEST_F(Fixture, AsyncLoadProgressMovesInThirds) {
    engine.registerScene("One", [](Scene& s) { s.create("One"); });
    engine.registerScene("Two", [](Scene& s) { s.create("Two"); });
    engine.loadScene("One");
    auto op = engine.loadSceneAsync("Two");
    // Asking for the load does no visible work yet; progress starts to move with the next frame.
    EXPECT_FLOAT_EQ(op->progress, 0);
    std::vector<float> seen;
    for (int i = 0; i < 3; ++i) {
        engine.frame();
        seen.push_back(op->progress);
        EXPECT_FALSE(op->isDone);
    }
    const float expected[] = {0.3f, 0.6f, 0.9f};
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(seen[i], expected[i], 1e-6) << "after frame " << i + 1;
    // The fourth frame activates the scene, so an unhindered load takes three frames of progress
    // and one for the swap.
    engine.frame();
    EXPECT_TRUE(op->isDone) << "activation is allowed from the start";
    EXPECT_FLOAT_EQ(op->progress, 1);
    EXPECT_EQ(engine.activeSceneName(), "Two");
}

TEST_F(Fixture, ACoveredFrameRunsNoComponentAndCountsNoFrame) {
    engine.service<Phases>();
    auto& g = engine.emptyScene().create("G");
    g.addComponent<Phased>();
    // Lets the component start before the cover comes down, so the later log has no late start in
    // it.
    engine.frame();
    auto& cover = engine.service<Cover>();
    cover.left = 0.5f;
    engine.destroy(g);
    log.clear();
    long frames = engine.time().frameCount;
    double unscaled = engine.time().unscaledTime;
    // Ten frames of 1/60 s use about 0.17 of the 0.5 s, so the cover is still up at the checks.
    // Unscaled time does move on by that amount, although the frame count stands still.
    engine.runFrames(10);
    EXPECT_TRUE(engine.suspended());
    EXPECT_TRUE(log.empty()) << "no callback, no input, no drawing, no destruction";
    EXPECT_EQ(engine.time().frameCount, frames);
    EXPECT_NEAR(engine.time().unscaledTime - unscaled, 10.0 / 60, 1e-6);
    // More than the third of a second still to cover, so the game resumes within this call and the
    // waiting destruction is carried out.
    engine.runSeconds(1);
    EXPECT_FALSE(engine.suspended());
    EXPECT_EQ(countOf(log, "onDestroy"), 1) << "the destruction waited for the cover to close";
}

namespace {
// On its destruction it leaves a behaviour behind in the active scene (an effect on exit).
class LeavesSomething : public Behaviour {
    SD_COMPONENT(LeavesSomething, Behaviour)
public:
    static void describe(Describe<LeavesSomething>&) {}
    void onDestroy() override {
        // There may be no active scene when the object is destroyed, in which case nothing is left
        // behind.
        if (Scene* s = engine().activeScene()) s->create("Leftover").addComponent<Probe>().label = "leftover";
    }
};
SD_REGISTER(LeavesSomething)
}  // namespace

// The reset destroys Keeper, whose onDestroy puts a new behaviour into the active scene. That one
// has to be cleared as well, or the next frames would update a component of a scene that is gone.
TEST_F(Fixture, WhatAPersistentObjectLeavesBehindAtAFreshStartGoesToo) {
    engine.registerScene("S", [](Scene& s) { s.create("Root"); });
    engine.loadScene("S");
    auto& keeper = engine.activeScene()->create("Keeper");
    keeper.addComponent<LeavesSomething>();
    engine.dontDestroyOnLoad(keeper);
    engine.frame();
    log.clear();
    engine.reset();
    engine.loadScene(0);
    engine.runFrames(2);  // nothing left registered from before the reset (a freed behaviour)
    EXPECT_EQ(std::count(log.begin(), log.end(), "leftover.update"), 0);
    EXPECT_EQ(engine.find("Leftover"), nullptr);
}

namespace {
// A registered class, one derived from it without a record of its own, and a plain interface.
class Spinner : public Behaviour {
    SD_COMPONENT(Spinner, Behaviour)
public:
    static void describe(Describe<Spinner>&) {}
};
SD_REGISTER(Spinner)
struct Scored {
    virtual ~Scored() = default;
};
// Has no SD_COMPONENT or SD_REGISTER of its own, so its inherited type record says Spinner. Lookup
// by that record alone could not tell it from a plain Spinner.
class FastSpinner : public Spinner, public Scored {};
}  // namespace

// Components are added in the order Idle, FastSpinner, Spinner, and getComponent gives the first
// that fits. So asking for Behaviour yields the Idle, and asking for Spinner yields the
// FastSpinner.
TEST(ComponentLookup, FindsByClassBaseAndInterfaceTheWayACastWould) {
    Engine engine;
    GameObject& g = engine.emptyScene("S").create("Thing");
    auto& idle = g.addComponent<Idle>();
    auto& fast = g.addComponent<FastSpinner>();
    auto& plain = g.addComponent<Spinner>();
    EXPECT_EQ(g.getComponent<Idle>(), &idle);
    EXPECT_EQ(g.getComponent<Spinner>(), &fast) << "a subclass is one of its base class";
    EXPECT_EQ(g.getComponent<FastSpinner>(), &fast) << "the plain Spinner is not a FastSpinner";
    // Scored is a second base, so its part usually lies at another address than the component's
    // start. The lookup must return the adjusted pointer, as the cast does.
    EXPECT_EQ(g.getComponent<Scored>(), static_cast<Scored*>(&fast));
    EXPECT_EQ(g.getComponent<Behaviour>(), &idle);
    EXPECT_EQ(g.getComponent<Collider>(), nullptr);
    EXPECT_EQ(g.getComponents<Spinner>(), (std::vector<Spinner*>{&fast, &plain}));
    EXPECT_EQ(g.getComponents<FastSpinner>().size(), 1u);
}
