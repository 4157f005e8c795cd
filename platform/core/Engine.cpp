/*
 * Drives a tree of game objects and their components frame by frame. frame() moves the clock on,
 * then runs queued starts, fixed steps, input, updates, deferred calls, sequences, late updates
 * and drawing, and leaves due destruction and scene loads to endOfFrame(). Objects wake and go to
 * sleep through refreshActive(), which calls the lifecycle callbacks and queues starts. Those
 * callbacks run under guarded(), whose depth count, together with inFrame_, makes loadScene() wait
 * for the end of the frame. Removal ends in destroyNow(), which runs the last callbacks before it
 * frees anything and takes the dying behaviours out of the raw pointer lists that the loops walk.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <unordered_map>

#include "platform/base/Log.h"
#include "platform/prefs/PreferenceStore.h"

namespace sd {

Engine* Engine::current_ = nullptr;

// A deferred call by operation name. Cancelling only sets a mark: runInvokes() holds plain
// pointers to these records while callbacks run, and erases the marked ones after its loop.
struct Engine::Invocation {
    Ref<Behaviour> target;
    std::string op;
    double due = 0;
    float period = -1;  // < 0: once
    uint64_t seq = 0;
    bool cancelled = false;
};

// A started coroutine and what its current wait is measured from. armWait() fills in the last
// three fields each time it suspends, and resumeSequences() compares them with the clocks.
struct Engine::Running {
    SequenceId id;
    Ref<Behaviour> owner;
    Sequence::Handle handle;
    bool stopped = false;
    // Lies on the scaled clock for a Seconds wait and on the unscaled one for a Realtime wait; the
    // other kinds do not read it.
    double until = 0;
    long frame = 0;
    long fixedMark = 0;
};

namespace {
// Ends of frame an asynchronous load must pass before endOfFrame() may ask for its scene.
constexpr int kPreparationFrames = 3;
// Frame times are floats (1/50 is not exact): comparisons of due times allow their rounding.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

Engine::Engine() {
    if (current_) throw std::logic_error("only one Engine may exist at a time");
    current_ = this;
    persistent_ = std::make_unique<Scene>("DontDestroyOnLoad", -1, *this);
    persistent_->live_ = true;
    // Index 3 is blank, and the resize leaves every slot from 6 up blank too. layer() gives out
    // slots from 8 up only, so a new name never takes 3, 6 or 7.
    layers_ = {"Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI"};
    layers_.resize(32);
}

// Both scenes go; an object that a dying one creates in the other scene goes too.
void Engine::teardownScenes() {
    // The limit keeps callbacks that create an object for each one destroyed from looping forever.
    for (int pass = 0; pass < 16; ++pass) {
        if (active_) teardown(*active_);
        teardown(*persistent_);
        if ((!active_ || active_->roots_.empty()) && persistent_->roots_.empty()) break;
    }
}

// Newest first; each leaves the index before it goes, so a dying service that asks for an
// already destroyed one gets a fresh one rather than a dangling reference.
void Engine::dropServices() {
    // These are plain pointers, so they go before the services are destroyed.
    systems_.clear();
    while (!services_.empty()) {
        std::unique_ptr<ServiceHolder> last = std::move(services_.back());
        services_.pop_back();
        if (last->slot < serviceSlots_.size()) serviceSlots_[last->slot] = nullptr;
        last.reset();
    }
    // Cleared again because the destructors run above can bring services back, and those can
    // register anew.
    systems_.clear();
    serviceSlots_.clear();
}

// The counter belongs to the process, not to one Engine, so a slot number can lie beyond the end
// of serviceSlots_. That is why dropServices() checks the range.
size_t Engine::nextServiceSlot() {
    static std::atomic<size_t> next{0};
    return next++;
}

// Everything the running game holds goes: the scenes, deferred work, services.
void Engine::clearWorld() {
    // Scenes go first, while sequences, deferred calls and services still exist, because onDisable
    // and onDestroy may use them. Whatever those callbacks leave queued is dropped by the lines
    // that follow.
    teardownScenes();
    active_.reset();
    // startSequence() took these coroutine frames over from their Sequence, so they must be
    // destroyed by hand before the records go.
    for (auto& r : sequences_)
        if (r->handle) r->handle.destroy();
    sequences_.clear();
    invokes_.clear();
    pendingStart_.clear();
    pendingDestroy_.clear();
    pendingLoad_.reset();
    asyncLoads_.clear();
    dropServices();
}

Engine::~Engine() {
    // current_ is cleared only afterwards, so callbacks and service destructors can still call
    // Engine::current().
    clearWorld();
    current_ = nullptr;
}

// Returns to an empty world but keeps the build list, the layer names and the preferences. The
// persistent scene is made anew because teardown() left the old one not live.
void Engine::reset() {
    clearWorld();
    persistent_ = std::make_unique<Scene>("DontDestroyOnLoad", -1, *this);
    persistent_->live_ = true;
    time_ = Time{};
    fixedAccumulator_ = 0;
    suspended_ = false;
}

// Unlike reset(), this leaves scenes, sequences and services alone. The fixed time left over is
// dropped as well, so the next fixed step needs a full step of new time.
void Engine::restartClocks() {
    time_ = Time{};
    fixedAccumulator_ = 0;
}

// One system asking is enough. frame() reads this once at its start, so a system that begins to
// suspend during a frame takes effect in the next one.
bool Engine::covered() const {
    return std::any_of(systems_.begin(), systems_.end(),
                       [](System* s) { return s->suspendsGame(); });
}

Engine& Engine::current() {
    if (!current_) throw std::logic_error("no Engine exists");
    return *current_;
}

bool Engine::exists() { return current_ != nullptr; }

// Falls back to a store in memory on first use if setPrefs() gave none. A reference taken here
// ends when setPrefs() replaces the store.
PreferenceStore& Engine::prefs() {
    if (!prefs_) prefs_ = PreferenceStore::inMemory();
    return *prefs_;
}

void Engine::setPrefs(std::unique_ptr<PreferenceStore> store) { prefs_ = std::move(store); }

namespace {
// Counts nested component code. Being a destructor, the decrement also happens when a callback
// throws, so the depth cannot stay raised and hold back later loads.
struct DepthGuard {
    int& depth;
    explicit DepthGuard(int& d) : depth(d) { ++depth; }
    ~DepthGuard() { --depth; }
};
}  // namespace

// Runs one callback so that an exception ends that callback alone: it is logged with the type,
// callback and object path, and the caller's loop goes on to the next behaviour.
template <class F>
void Engine::guarded(const Behaviour& b, const char* what, F&& f) {
    DepthGuard depth(callbackDepth_);
    try {
        f();
    } catch (const std::exception& e) {
        logError(cat(b.type().name, ".", what, " on \"", b.gameObject().path(),
                     "\" failed: ", e.what()));
    } catch (...) {
        logError(cat(b.type().name, ".", what, " on \"", b.gameObject().path(), "\" failed"));
    }
}

// ---- Frame ---------------------------------------------------------------------------------

void Engine::frame(float dt) {
    // In a suspended frame only unscaled time advances and only whileSuspended() runs. Scaled time
    // and frameCount stand still, and starts, updates, deferred calls, sequences, destruction and
    // loads wait for the next frame that is not covered.
    suspended_ = covered();
    if (suspended_) {
        time_.unscaledDeltaTime = dt;
        time_.deltaTime = 0;
        time_.unscaledTime += dt;
        // Walked by index with the size read each time, so a call that adds a system cannot leave
        // the loop with a stale iterator.
        for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->whileSuspended(dt);
        return;
    }
    inFrame_ = true;
    time_.unscaledDeltaTime = dt;
    // The cap applies before the scale: with maximumDeltaTime 0.1 and timeScale 0.5, a dt of 0.25
    // gives 0.05. It also bounds how many fixed steps one slow frame can cause. Unscaled time
    // takes the whole dt.
    time_.deltaTime = std::min(dt, time_.maximumDeltaTime) * time_.timeScale;
    time_.time += time_.deltaTime;
    time_.unscaledTime += dt;
    ++time_.frameCount;

    // Runs before the fixed steps so that a behaviour enabled in the last frame has started before
    // its first fixedUpdate.
    runPendingStarts();
    runFixedSteps();
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->inputPhase();
    // Once more for what the fixed steps and the input phase enabled, so those behaviours start
    // before the update loop of this same frame.
    runPendingStarts();

    // The count is taken first. A behaviour registered during the loop joins at the end of the
    // list and has not started yet, so its first update comes in the next frame at the earliest.
    for (size_t i = 0, n = updaters_.size(); i < n; ++i) {
        Behaviour* b = updaters_[i];
        if (b->started_ && b->enableCalled_) guarded(*b, "update", [b] { b->update(); });
    }
    runInvokes();
    resumeSequences(false);
    sweepSequences();
    for (size_t i = 0, n = lateUpdaters_.size(); i < n; ++i) {
        Behaviour* b = lateUpdaters_[i];
        if (b->started_ && b->enableCalled_) guarded(*b, "lateUpdate", [b] { b->lateUpdate(); });
    }
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->draw();
    // inFrame_ is still set here, so a loadScene() from onDestroy or awake is stored rather than
    // run in the middle of a destruction or of another load.
    endOfFrame();
    inFrame_ = false;
}

void Engine::runFrames(long n) {
    for (long i = 0; i < n; ++i) frame();
}

void Engine::runSeconds(double s) {
    // Rounds to the nearest whole frame, halves away from zero: at 50 frames a second, 0.25 s is
    // 12.5 and runs 13 frames, while 0.009 s is 0.45 and runs none.
    long n = std::lround(s * fps_);
    runFrames(n);
}

void Engine::runPendingStarts() {
    // Starting can enable or create more components; they start in the same pass.
    for (int pass = 0; pass < 64 && !pendingStart_.empty(); ++pass) {
        std::vector<Ref<Behaviour>> batch;
        // Taking the queue out lets start() append to pendingStart_ without disturbing the loop;
        // the new entries form the next pass. If the passes run out, the rest waits for the next
        // call.
        batch.swap(pendingStart_);
        for (auto& ref : batch) {
            Behaviour* b = ref.get();
            if (!b) continue;
            // Cleared before the test below, so a behaviour disabled before its start can be
            // queued again when it is next enabled.
            b->startQueued_ = false;
            if (b->started_ || !b->enableCalled_) continue;
            // Set before the call, so a start that throws is not tried again, and one that
            // disables and enables itself is not queued twice.
            b->started_ = true;
            guarded(*b, "start", [b] { b->start(); });
        }
    }
}

void Engine::runFixedSteps() {
    const double step = time_.fixedDeltaTime;
    // Time that does not fill a step is carried over: with a step of 0.02 and a frame of 0.05, two
    // steps run and 0.01 remains for the next frame.
    fixedAccumulator_ += time_.deltaTime;
    const float frameDelta = time_.deltaTime;
    // The tolerance runs a step that rounding left a hair short. The accumulator may then fall
    // slightly below zero, and as that is carried along, no time is gained.
    while (fixedAccumulator_ + kTimeEpsilon >= step) {
        fixedAccumulator_ -= step;
        // Raised before any code of the step runs, so a sequence that begins to wait during step 7
        // records 7 and goes on in step 8.
        ++fixedStepCount_;
        time_.fixedTime += step;
        // Code that reads deltaTime during a fixed step must see the step's length; the frame's
        // own value is put back after the loop.
        time_.deltaTime = static_cast<float>(step);
        time_.inFixedStep = true;
        for (size_t i = 0, n = fixedUpdaters_.size(); i < n; ++i) {
            Behaviour* b = fixedUpdaters_[i];
            if (b->started_ && b->enableCalled_)
                guarded(*b, "fixedUpdate", [b] { b->fixedUpdate(); });
        }
        // Systems step after every fixedUpdate, so they work on what the behaviours just set, and
        // the sequences resumed below see the result.
        for (size_t i = 0; i < systems_.size(); ++i)
            systems_[i]->fixedStep(static_cast<float>(step));
        resumeSequences(true);
        time_.inFixedStep = false;
    }
    time_.deltaTime = frameDelta;
    sweepSequences();
}

// ---- Deferred calls --------------------------------------------------------------------------

void Engine::invoke(Behaviour& target, std::string_view op, float delay, float period) {
    // The name is checked now, so a misspelt operation is logged where it was requested and not
    // when it falls due.
    if (!target.type().findOp(op)) {
        logError(cat("cannot invoke ", target.type().name, ".", op, ": no such operation"));
        return;
    }
    if (period == 0) {
        logWarning(
            cat("repeating call of ", target.type().name, ".", op, " with period 0 runs once"));
        period = -1;
    }
    auto inv = std::make_unique<Invocation>();
    inv->target = Ref<Behaviour>(&target);
    inv->op = std::string(op);
    // Uses scaled time, so a timeScale of 0 holds the call back. A negative delay counts as 0. A
    // call with no delay made in update runs later in the same frame, while one made from another
    // deferred call waits for the next frame.
    inv->due = time_.time + std::max(0.0f, delay);
    inv->period = period;
    inv->seq = ++invokeSeq_;
    invokes_.push_back(std::move(inv));
}

// Without an operation name, every deferred call of the target is cancelled. Targets are compared
// by id, so the target behind a record need not exist any more.
void Engine::cancelInvoke(const Behaviour& target, std::optional<std::string_view> op) {
    for (auto& inv : invokes_)
        if (inv->target.id() == target.id() && (!op || inv->op == *op)) inv->cancelled = true;
}

bool Engine::isInvoking(const Behaviour& target, std::optional<std::string_view> op) const {
    for (auto& inv : invokes_)
        if (!inv->cancelled && inv->target.id() == target.id() && (!op || inv->op == *op))
            return true;
    return false;
}

void Engine::runInvokes() {
    // Gathered before the first call, because the calls may add to invokes_. That can move the
    // owning pointers, but not the records these point to.
    std::vector<Invocation*> due;
    for (auto& inv : invokes_)
        if (!inv->cancelled && inv->due <= time_.time + kTimeEpsilon) due.push_back(inv.get());
    // Calls due at the same time run in the order they were requested, so the result does not
    // depend on how the sort treats equal entries.
    std::sort(due.begin(), due.end(), [](auto* a, auto* b) {
        return a->due != b->due ? a->due < b->due : a->seq < b->seq;
    });
    for (Invocation* inv : due) {
        if (inv->cancelled) continue;
        Behaviour* b = inv->target.get();
        if (!b) {
            inv->cancelled = true;
            continue;
        }
        // Settled before the call, so a cancelInvoke() from inside it is not undone. The next time
        // counts from the last due time, not from now, so a repeat does not drift: due 1.0 with
        // period 0.5, run at 1.02, is next due at 1.5. A late repeat still runs once per frame and
        // catches up over the following frames.
        if (inv->period > 0)
            inv->due += inv->period;
        else
            inv->cancelled = true;
        std::string op = inv->op;  // the call may cancel and drop the record
        callOperation(*b, op);
    }
    // Also drops records whose target is gone, even those not yet due.
    std::erase_if(invokes_, [](auto& inv) { return inv->cancelled || !inv->target; });
}

// Returns false for an unknown operation and for one that threw, and logs both. An exception never
// reaches the caller.
bool Engine::callOperation(Component& target, std::string_view op, const Value& arg) {
    const OpInfo* info = target.type().findOp(op);
    if (!info) {
        logError(cat(target.type().name, " on \"", target.gameObject().path(),
                     "\" has no operation ", op));
        return false;
    }
    DepthGuard depth(callbackDepth_);
    try {
        info->call(target, arg);
    } catch (const std::exception& e) {
        logError(cat(target.type().name, ".", op, " on \"", target.gameObject().path(),
                     "\" failed: ", e.what()));
        return false;
    } catch (...) {
        logError(
            cat(target.type().name, ".", op, " on \"", target.gameObject().path(), "\" failed"));
        return false;
    }
    return true;
}

// ---- Sequences -------------------------------------------------------------------------------

SequenceId Engine::startSequence(Behaviour& owner, Sequence seq) {
    // An empty sequence or an inactive owner gives a default id, and nothing is stored.
    if (!seq) return {};
    if (!owner.gameObject().activeInHierarchy()) {
        logWarning(cat("a sequence of ", owner.type().name, " on \"", owner.gameObject().path(),
                       "\" could not start: the object is inactive"));
        return {};
    }
    auto r = std::make_unique<Running>();
    r->id = SequenceId{++sequenceSeq_};
    r->owner = Ref<Behaviour>(&owner);
    // The engine owns the coroutine frame from here on; sweepSequences() or clearWorld() destroys
    // it.
    r->handle = seq.release();
    Running& ref = *r;
    // Stored before it first runs, so the body can find and stop itself by its owner. The
    // reference outlasts growth of the list, as the record itself does not move.
    sequences_.push_back(std::move(r));
    // Runs the body up to its first wait at once, inside the caller. A body that never waits has
    // finished when this returns, and its id then names a stopped sequence.
    resume(ref);
    return ref.id;
}

void Engine::resume(Running& r) {
    // Saved because a sequence may start another from its body. Restoring the outer id, rather
    // than 0, keeps sweepSequences() held off until the outermost one has returned.
    uint64_t outer = resumingSequence_;
    resumingSequence_ = r.id.value;
    DepthGuard depth(callbackDepth_);  // a sequence is component code too
    r.handle.resume();
    resumingSequence_ = outer;
    auto& p = r.handle.promise();
    if (r.handle.done()) {
        // The exception was kept in the promise; it is thrown again only to read its message and
        // goes no further than this function.
        if (p.error) {
            try {
                std::rethrow_exception(p.error);
            } catch (const std::exception& e) {
                Behaviour* b = r.owner.get();
                logError(cat("a sequence of ",
                             b ? b->type().name : std::string("a destroyed component"),
                             " failed: ", e.what()));
            } catch (...) {
                logError("a sequence failed");
            }
        }
        // Only marked here: the caller may still be walking the list, so the frame is freed by a
        // later sweep.
        r.stopped = true;
        return;
    }
    armWait(r);
}

void Engine::armWait(Running& r) {
    auto& p = r.handle.promise();
    r.frame = time_.frameCount;
    r.fixedMark = fixedStepCount_;
    switch (p.kind) {
        case WaitKind::Seconds:
            // Scaled time, so timeScale 0 holds this wait. A Realtime wait is not held by it,
            // though its sequence still resumes only in a frame that is not suspended.
            r.until = time_.time + p.amount;
            break;
        case WaitKind::Realtime:
            r.until = time_.unscaledTime + p.amount;
            break;
        default:
            break;
    }
}

void Engine::resumeSequences(bool fixedPhase) {
    // The count is fixed first: a sequence started by one resumed here has already run to its
    // first wait in startSequence() and gets no turn in this pass.
    for (size_t i = 0, n = sequences_.size(); i < n; ++i) {
        Running& r = *sequences_[i];
        if (r.stopped) continue;
        if (!r.owner) {
            r.stopped = true;
            continue;
        }
        auto& p = r.handle.promise();
        bool ready = false;
        if (fixedPhase) {
            // A fixed step must have begun since the wait did, so one step cannot resume the same
            // sequence twice.
            ready = p.kind == WaitKind::FixedStep && fixedStepCount_ > r.fixedMark;
        } else {
            // Keeps a timed or one-frame wait from ending in the frame in which it began. A
            // sequence started in update would otherwise be resumed by this pass moments later.
            bool later = time_.frameCount > r.frame;
            switch (p.kind) {
                case WaitKind::Seconds:
                    ready = later && time_.time + kTimeEpsilon >= r.until;
                    break;
                case WaitKind::Realtime:
                    ready = later && time_.unscaledTime + kTimeEpsilon >= r.until;
                    break;
                case WaitKind::Frame:
                    ready = later;
                    break;
                case WaitKind::Until:
                    // No later frame is needed here, so a condition that already holds lets the
                    // sequence go on in the same frame. A missing condition counts as met, as does
                    // a missing operation below.
                    ready = !p.condition || p.condition();
                    break;
                case WaitKind::Operation:
                    ready = !p.operation || p.operation->isDone;
                    break;
                case WaitKind::None:
                    ready = later;
                    break;
                case WaitKind::FixedStep:
                    break;
            }
        }
        if (ready) resume(r);
    }
}

void Engine::sweepSequences() {
    // A coroutine frame must not be destroyed while its body is on the call stack, as when a
    // sequence stops itself. The stopped ones keep their mark until a sweep outside any sequence;
    // frame() makes one after each resume pass.
    if (resumingSequence_) return;
    std::erase_if(sequences_, [](auto& r) {
        if (!r->stopped) return false;
        r->handle.destroy();
        return true;
    });
}

void Engine::stopSequence(SequenceId id) {
    // An id that is unknown or already swept matches nothing and has no effect.
    for (auto& r : sequences_)
        if (r->id == id) r->stopped = true;
    sweepSequences();
}

void Engine::stopSequences(const Behaviour& owner) {
    for (auto& r : sequences_)
        if (r->owner.id() == owner.id()) r->stopped = true;
    sweepSequences();
}

void Engine::stopSequencesOn(const GameObject& obj) {
    // Also stops sequences whose owner no longer exists. It only marks them and leaves the freeing
    // to a later sweep.
    for (auto& r : sequences_) {
        Behaviour* b = r->owner.get();
        if (!b || &b->gameObject() == &obj) r->stopped = true;
    }
}

size_t Engine::runningSequences() const {
    // Stopped records can remain in the list until the next sweep, so its size would count too
    // many.
    return std::count_if(sequences_.begin(), sequences_.end(), [](auto& r) { return !r->stopped; });
}

// ---- Activation ------------------------------------------------------------------------------

void Engine::registerBehaviour(Behaviour& b) {
    // Registration order is the order of the callbacks. Nothing here checks for duplicates, so
    // each behaviour must be registered once or it would be updated twice a frame.
    behaviours_.push_back(&b);
    const TypeInfo& t = b.type();
    if (t.hasUpdate) updaters_.push_back(&b);
    if (t.hasLateUpdate) lateUpdaters_.push_back(&b);
    if (t.hasFixedUpdate) fixedUpdaters_.push_back(&b);
}

void Engine::queueStart(Behaviour& b) {
    // A behaviour starts once in its life, and the queued flag keeps one that is switched off and
    // on within a frame from being listed twice.
    if (b.started_ || b.startQueued_) return;
    b.startQueued_ = true;
    pendingStart_.emplace_back(&b);
}

void Engine::activateComponent(Component& c) {
    auto* b = detail::componentAs<Behaviour>(&c);
    if (!b || b->dead_) return;
    GameObject& g = c.gameObject();
    // awake waits until the object is first active, so a component on an object that never becomes
    // active gets no callbacks.
    if (!g.activeInHierarchy_) return;
    if (!b->awoken_) {
        // Set before the call, so an awake that switches its own object off and on does not run a
        // second time.
        b->awoken_ = true;
        guarded(*b, "awake", [b] { b->awake(); });
    }
    // Tested again because awake may have deactivated the object or disabled the behaviour, or a
    // nested activation may already have called onEnable.
    if (g.activeInHierarchy_ && b->enabled_ && !b->enableCalled_) {
        b->enableCalled_ = true;
        guarded(*b, "onEnable", [b] { b->onEnable(); });
        queueStart(*b);
    }
}

void Engine::deactivateBehaviour(Behaviour& b) {
    // Pairs each onDisable with an earlier onEnable: a behaviour that was never enabled, or is
    // already disabled, gets none.
    if (!b.enableCalled_) return;
    b.enableCalled_ = false;
    guarded(b, "onDisable", [&b] { b.onDisable(); });
}

void Engine::refreshActive(GameObject& obj) {
    // Active means the scene is live, the object is no template, its own switch is on and its
    // parent is active. One false term is enough to turn off the whole subtree below it.
    bool want = obj.scene_ && obj.scene_->live_ && !obj.template_ && obj.activeSelf_ &&
                (!obj.parent_ || obj.parent_->activeInHierarchy_);
    if (want == obj.activeInHierarchy_) return;
    // Must change before the callbacks and before the children: activateComponent() reads this
    // flag, and each child reads its parent's.
    obj.activeInHierarchy_ = want;
    if (want) {
        // The size is read on each turn, so a component that awake adds is visited too. Visiting
        // one that is already awake and enabled does nothing.
        for (size_t i = 0; i < obj.components_.size(); ++i) activateComponent(*obj.components_[i]);
    } else {
        for (size_t i = 0; i < obj.components_.size(); ++i)
            if (auto* b = detail::componentAs<Behaviour>(obj.components_[i].get()))
                deactivateBehaviour(*b);
        stopSequencesOn(obj);
    }
    if (obj.children_.empty()) return;
    // The callbacks above may move children away (one that detaches itself in awake) and so
    // shift the list; walking a snapshot makes sure no sibling is skipped.
    std::vector<GameObject*> children;
    children.reserve(obj.children_.size());
    for (auto& c : obj.children_) children.push_back(c.get());
    for (GameObject* c : children) refreshActive(*c);
}

// ---- Scenes ----------------------------------------------------------------------------------

void Engine::registerScene(std::string name, SceneBuilder builder) {
    // Registering a known name swaps the builder and keeps the index; a new name is appended, so
    // indices follow the order of first registration.
    for (auto& e : buildList_) {
        if (e.name == name) {
            e.builder = std::move(builder);
            return;
        }
    }
    buildList_.push_back({std::move(name), std::move(builder)});
}

std::string Engine::sceneName(int index) const {
    return index >= 0 && index < sceneCount() ? buildList_[index].name : std::string();
}

int Engine::buildIndexOf(std::string_view name) const {
    for (size_t i = 0; i < buildList_.size(); ++i)
        if (buildList_[i].name == name) return static_cast<int>(i);
    return -1;
}

const std::string& Engine::activeSceneName() const {
    // Gives the returned reference something lasting to refer to while no scene is active.
    static const std::string none;
    return active_ ? active_->name() : none;
}

void Engine::loadScene(std::string_view name) {
    int index = buildIndexOf(name);
    if (index < 0) {
        logError(cat("scene \"", name, "\" cannot be loaded: it is not in the build list"));
        return;
    }
    loadScene(index);
}

void Engine::loadScene(int index) {
    if (index < 0 || index >= sceneCount()) {
        logError(cat("scene index ", index, " cannot be loaded: the build list has ", sceneCount(),
                     " scenes"));
        return;
    }
    // Loading destroys the active scene, which must not happen under a running callback. The index
    // is kept for endOfFrame(), and a later request in the same frame replaces an earlier one.
    if (inFrame_ || callbackDepth_ > 0)
        pendingLoad_ = index;
    else
        applyLoad(index);
}

std::shared_ptr<AsyncOperation> Engine::loadSceneAsync(std::string_view name) {
    auto op = std::make_shared<AsyncOperation>();
    op->scene = std::string(name);
    if (buildIndexOf(name) < 0) {
        logError(cat("scene \"", name, "\" cannot be loaded: it is not in the build list"));
        return op;  // never completes, like a load of a missing scene
    }
    asyncLoads_.push_back(op);
    return op;
}

Scene& Engine::emptyScene(std::string name) {
    // The swap happens at once, not at the end of the frame as with loadScene(), and index -1
    // shows that the scene is not from the build list.
    if (active_) teardown(*active_);
    active_ = std::make_unique<Scene>(std::move(name), -1, *this);
    active_->live_ = true;
    return *active_;
}

void Engine::dontDestroyOnLoad(GameObject& obj) {
    // Templates, objects without a scene and objects already in the persistent scene are passed
    // over silently; only a child object earns a warning.
    if (obj.parent_ || obj.template_ || obj.scene_ == persistent_.get() || !obj.scene_) {
        if (obj.parent_)
            logWarning(cat("only root objects survive scene loads: \"", obj.path(), "\""));
        return;
    }
    auto& roots = obj.scene_->roots_;
    for (auto it = roots.begin(); it != roots.end(); ++it) {
        if (it->get() == &obj) {
            obj.setScene(persistent_.get());
            // Ownership moves but the object stays at its address, so pointers to it hold. The
            // check above ensures these are two different lists, so the push cannot invalidate the
            // iterator, and the erase removes an emptied slot.
            persistent_->roots_.push_back(std::move(*it));
            roots.erase(it);
            return;
        }
    }
}

void Engine::applyLoad(int index) {
    // Cleared first, so a load requested by a callback during this one is kept for the next end of
    // frame. The index was passed by value and is not affected.
    pendingLoad_.reset();
    if (active_) teardown(*active_);
    active_ = std::make_unique<Scene>(buildList_[index].name, index, *this);
    try {
        buildList_[index].builder(*active_);
    } catch (const std::exception& e) {
        logError(cat("building scene \"", active_->name(), "\" failed: ", e.what()));
    }
    // Set only after the builder returns: refreshActive() treats objects of a scene that is not
    // live as inactive, so no awake runs against a half-built scene. If the builder threw, what it
    // had built so far still goes live.
    active_->live_ = true;
    // A root may leave the list while it wakes (dontDestroyOnLoad in awake); walk a snapshot so
    // the root after it still wakes.
    std::vector<GameObject*> roots;
    for (auto& r : active_->roots_) roots.push_back(r.get());
    for (GameObject* r : roots) refreshActive(*r);
    // Completes every prepared and permitted operation for this scene, even if a plain loadScene()
    // brought it in. One that is still preparing stays in the list.
    for (auto& op : asyncLoads_) {
        if (op->scene == active_->name() && op->framesPrepared >= kPreparationFrames &&
            op->allowSceneActivation) {
            op->isDone = true;
            op->progress = 1;
        }
    }
    std::erase_if(asyncLoads_, [](auto& op) { return op->isDone; });
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->sceneLoaded(*active_);
}

void Engine::teardown(Scene& s) {
    // Disable and destroy callbacks may create objects in the scene being torn down (an
    // effect spawned in onDestroy); they go with it, so repeat until the scene is empty.
    for (int pass = 0; pass < 16 && !s.roots_.empty(); ++pass) {
        std::vector<GameObject*> roots;
        for (auto& r : s.roots_) roots.push_back(r.get());
        destroyNow(roots, {});
    }
    // The scene stays live during the passes, so an object that a callback creates can wake and
    // then gets its own last callbacks in the next pass.
    s.live_ = false;
    s.templates_.clear();
}

// ---- Destruction -----------------------------------------------------------------------------

void Engine::destroy(GameObject& obj, float delay) {
    if (obj.template_) {
        logWarning(cat("templates cannot be destroyed: \"", obj.name, "\""));
        return;
    }
    // Held by id until the end of the frame, so the object stays usable by the code that runs
    // before then. The delay counts in scaled time, and a negative one means 0.
    pendingDestroy_.push_back({RefBase(obj.id()), time_.time + std::max(0.0f, delay)});
}

void Engine::destroy(Component& c, float delay) {
    pendingDestroy_.push_back({RefBase(c.id()), time_.time + std::max(0.0f, delay)});
}

void Engine::endOfFrame() {
    for (auto& op : asyncLoads_) {
        // Progress goes 0.3, 0.6, 0.9 over three ends of frame, and the fourth asks for the scene.
        // It rests at 0.9 while activation is not allowed.
        if (op->framesPrepared < kPreparationFrames) {
            ++op->framesPrepared;
            op->progress = std::min(0.9f, 0.3f * static_cast<float>(op->framesPrepared));
        } else if (op->allowSceneActivation && !pendingLoad_) {
            // A load that was already requested goes first; the operation asks again at the next
            // end of frame.
            pendingLoad_ = buildIndexOf(op->scene);
        }
    }

    std::vector<GameObject*> objs;
    std::vector<Component*> comps;
    std::vector<PendingDestroy> later;
    for (auto& d : pendingDestroy_) {
        if (d.due > time_.time + kTimeEpsilon) {
            later.push_back(d);
            continue;
        }
        Object* o = d.target.object();
        if (auto* g = dynamic_cast<GameObject*>(o)) {
            // The flag drops repeats, so calling destroy several times on one object lists it
            // once.
            if (!g->destroyPending_) objs.push_back(g), g->destroyPending_ = true;
        } else if (auto* c = dynamic_cast<Component*>(o)) {
            if (!c->destroyPending_) comps.push_back(c), c->destroyPending_ = true;
        }
    }
    // Replaced before any callback runs, so a destroy requested from onDisable or onDestroy is
    // appended here and kept for the next frame.
    pendingDestroy_ = std::move(later);
    if (!objs.empty() || !comps.empty()) destroyNow(std::move(objs), std::move(comps));
    // Loads come after the destruction, so objects due this frame are gone before the old scene is
    // torn down.
    if (pendingLoad_) {
        if (beforeLoad_) beforeLoad_();
        applyLoad(*pendingLoad_);
    }
}

void Engine::destroyNow(std::vector<GameObject*> objs, std::vector<Component*> comps) {
    // Everything below is linear in what is destroyed: a whole scene, or thousands of objects
    // destroyed in one frame, must not cost the square of their number. It also allocates
    // nothing per object and walks the dying objects as few times as it can: a large scene
    // is far bigger than the caches, so every extra pass over it, and every allocation made
    // while the allocator is busy taking back what was freed, costs more the larger it is.
    // The listed objects are marked instead of kept in a set.
    for (GameObject* g : objs) g->destroyListed_ = true;
    // The test includes the object it is given. Callers therefore pass an object's parent, or its
    // own mark would count, but pass a component's owner itself.
    auto underListed = [](const GameObject* from) {
        for (const GameObject* p = from; p; p = p->parent_)
            if (p->destroyListed_) return true;
        return false;
    };
    // Drop objects inside another destroyed subtree: the outer one takes them with it (and
    // keeps its own mark, so the test holds for the objects after them).
    std::erase_if(objs, [&](GameObject* g) {
        // With A above B above C and all three listed, B is dropped and unmarked, and C still
        // finds A's mark further up. Only A remains.
        if (!underListed(g->parent_)) return false;
        g->destroyListed_ = false;
        return true;
    });
    // A component whose object goes too is taken with it (its callbacks run once).
    std::erase_if(comps, [&](Component* c) { return underListed(c->owner_); });
    // Marked dead as they are gathered: a dying component cannot be enabled again from a
    // callback, and no behaviour is gathered twice.
    std::vector<Behaviour*> dying;
    auto take = [&](Component& c) {
        auto* b = detail::componentAs<Behaviour>(&c);
        // Components that are not behaviours have no callbacks to run; they are freed along with
        // their object.
        if (!b || b->dead_) return;
        b->dead_ = true;
        dying.push_back(b);
    };
    std::function<void(GameObject&)> gather = [&](GameObject& g) {
        for (auto& c : g.components_) take(*c);
        for (auto& ch : g.children_) gather(*ch);
    };

    // Disable first, then destroy, as the lifecycle promises. The callbacks may add components
    // or children to a dying object; those woke under it and go with it, so gather again
    // until nothing new turns up. Nothing can turn up unless a callback changed the hierarchy
    // somewhere, which the edit count tells without walking the dying objects again.
    uint64_t gatheredAt = 0;
    // Entries before done have had their callbacks. If three behaviours die and one of them adds a
    // child holding a fourth, the first pass covers 0 to 2 and the second only 3. The third pass
    // sees no new edits and stops.
    for (size_t done = 0, pass = 0; pass < 16; ++pass) {
        if (pass > 0 && hierarchyEdits_ == gatheredAt) break;
        // Read before the callbacks, so an edit made by one of them shows as a difference at the
        // start of the next pass.
        gatheredAt = hierarchyEdits_;
        for (GameObject* g : objs) gather(*g);
        for (Component* c : comps) take(*c);
        const size_t end = dying.size();
        if (end == done) break;
        for (size_t i = done; i < end; ++i) {
            Behaviour* b = dying[i];
            if (b->enableCalled_) {
                b->enableCalled_ = false;
                guarded(*b, "onDisable", [b] { b->onDisable(); });
            }
        }
        // A second loop, so every onDisable of this pass comes before the first onDestroy. A
        // behaviour that never woke gets no onDestroy.
        for (size_t i = done; i < end; ++i)
            if (Behaviour* b = dying[i]; b->awoken_)
                guarded(*b, "onDestroy", [b] { b->onDestroy(); });
        done = end;
    }
    if (!dying.empty()) {
        // The dying behaviours are the live ones marked dead.
        auto dyingOwner = [](const Ref<Behaviour>& r) {
            const Behaviour* b = r.get();
            return b && b->dead_;
        };
        // Done after the callbacks, so sequences and deferred calls that they started on a dying
        // behaviour are stopped too.
        for (auto& r : sequences_)
            if (dyingOwner(r->owner)) r->stopped = true;
        for (auto& inv : invokes_)
            if (dyingOwner(inv->target)) inv->cancelled = true;
    }
    // Freeing coroutine frames destroys their local variables, which may refer to the owner, so
    // this comes before the owners are freed below.
    sweepSequences();
    if (!dying.empty()) {
        // These lists hold plain pointers, so the dead entries must leave before the memory goes.
        // One pass per list keeps the cost linear.
        auto dead = [](Behaviour* b) { return b->dead_; };
        std::erase_if(behaviours_, dead);
        std::erase_if(updaters_, dead);
        std::erase_if(lateUpdaters_, dead);
        std::erase_if(fixedUpdaters_, dead);
    }
    for (Component* c : comps) {
        auto& v = c->owner_->components_;
        std::erase_if(v, [c](auto& p) { return p.get() == c; });
    }
    // One pass over each list that loses objects (a scene's roots, a parent's children), in
    // the order they were first met, so the objects are freed in the same order every run.
    using Siblings = std::vector<std::unique_ptr<GameObject>>;
    std::vector<Siblings*> lists, sceneLists;
    std::vector<GameObject*> parents;  // marked while their children's list is in LISTS
    // (Each object reads as inactive from the start of its own destruction, see ~GameObject,
    // rather than through one more walk over all of them here.)
    for (GameObject* g : objs) {
        if (GameObject* p = g->parent_) {
            // The mark on the parent tells at once whether its list was already taken, without
            // searching LISTS for each object.
            if (!p->childrenListed_) {
                p->childrenListed_ = true;
                parents.push_back(p);
                lists.push_back(&p->children_);
            }
        } else if (std::find(sceneLists.begin(), sceneLists.end(), &g->scene_->roots_) == sceneLists.end()) {
            sceneLists.push_back(&g->scene_->roots_);
            lists.push_back(&g->scene_->roots_);
        }
    }
    // A parent here is not itself being destroyed, since an object under a listed one was dropped
    // above. Its mark must be cleared for the next call.
    for (GameObject* p : parents) p->childrenListed_ = false;
    // Erasing the owning pointers frees the objects, and each takes its whole subtree with it.
    for (Siblings* v : lists) std::erase_if(*v, [](auto& p) { return p->destroyListed_; });
}

// ---- Instantiation ---------------------------------------------------------------------------

GameObject& Engine::instantiate(const GameObject& original) {
    const Transform& t = original.transform();
    return instantiate(original, t.position(), t.rotation(), nullptr);
}

GameObject& Engine::instantiate(const GameObject& original, GameObject& parent) {
    // The inner call needs a pose, so it gets the parent's, which is then replaced by the
    // original's local one: a child at local (1, 0, 0) has the same local position under its new
    // parent.
    GameObject& g = instantiate(original, parent.transform().position(),
                                parent.transform().rotation(), &parent);
    g.transform().setLocalPosition(original.transform().localPosition());
    g.transform().setLocalRotation(original.transform().localRotation());
    return g;
}

GameObject& Engine::instantiate(const GameObject& original, Vec3 pos, Quat rot,
                                GameObject* parent) {
    Scene* target = parent ? parent->scene_ : active_.get();
    // With neither a parent nor an active scene, an empty scene is made to hold the copy.
    if (!target) target = &emptyScene();
    // Packs both halves of an id into one number: index 5 with generation 2 becomes 5 * 2^32 + 2.
    auto key = [](ObjectId id) { return (static_cast<uint64_t>(id.index) << 32) | id.generation; };
    // Leads from the id of each original object and component to the id of its copy, for the
    // remapping of references below.
    std::unordered_map<uint64_t, ObjectId> map;
    std::vector<Component*> copies;

    std::function<std::unique_ptr<GameObject>(const GameObject&, GameObject*)> copyTree =
        [&](const GameObject& src, GameObject* newParent) {
            // The fields are set directly and nothing wakes while the tree is half copied;
            // refreshActive() does that at the end.
            auto g = std::make_unique<GameObject>(src.name, *this);
            g->tag = src.tag;
            g->layer = src.layer;
            g->activeSelf_ = src.activeSelf_;
            g->scene_ = target;
            g->parent_ = newParent;
            g->transform_.localPosition_ = src.transform_.localPosition_;
            g->transform_.localRotation_ = src.transform_.localRotation_;
            g->transform_.localScale_ = src.transform_.localScale_;
            map[key(src.id())] = g->id();
            for (auto& c : src.components_) {
                if (!c->type().clone) {
                    // A component that cannot be copied is logged and left out, and the rest of
                    // the object is still copied.
                    logError(cat("component ", c->type().name, " on \"", src.path(),
                                 "\" cannot be copied"));
                    continue;
                }
                auto copy = c->type().clone(*c);
                copy->owner_ = g.get();
                map[key(c->id())] = copy->id();
                copies.push_back(copy.get());
                g->components_.push_back(std::move(copy));
            }
            for (auto& ch : src.children_) g->children_.push_back(copyTree(*ch, g.get()));
            return g;
        };
    auto root = copyTree(original, parent);
    root->name = original.name + "(Clone)";

    // Runs after the whole tree is copied, since a field may refer to an object copied later. A
    // reference to the original's own child now leads to the copied child; one to an object
    // outside the tree is not in the map and stays as it is.
    RefVisitor remap = [&](RefBase& r) {
        auto it = map.find(key(r.id()));
        if (it != map.end()) r.reset(it->second);
    };
    for (Component* c : copies)
        for (const TypeInfo* t = &c->type(); t; t = t->base)
            for (auto& f : t->fields) f.type->visitRefs(f.access(c), remap);

    GameObject& ref = *root;
    // Tells destroyNow() that a callback may have added something under a dying object, so it must
    // gather again.
    ++hierarchyEdits_;
    if (parent)
        parent->children_.push_back(std::move(root));
    else
        target->roots_.push_back(std::move(root));
    // The pose is set before anything wakes, so awake already sees the position and rotation that
    // were asked for.
    ref.transform_.setPosition(pos);
    ref.transform_.setRotation(rot);
    // Every copied behaviour is registered, even on an inactive object; the loops in frame() skip
    // it until it has been enabled and started.
    for (Component* c : copies)
        if (auto* b = detail::componentAs<Behaviour>(c)) registerBehaviour(*b);
    refreshActive(ref);
    return ref;
}

// ---- Finding ---------------------------------------------------------------------------------

std::vector<GameObject*> Engine::loadedRoots() const {
    // The active scene's roots come first, so a search that stops at its first match prefers them
    // to persistent objects.
    std::vector<GameObject*> out;
    if (active_)
        for (auto& r : active_->roots_) out.push_back(r.get());
    for (auto& r : persistent_->roots_) out.push_back(r.get());
    return out;
}

namespace {
GameObject* findDepthFirst(GameObject& g, const std::function<bool(GameObject&)>& pred) {
    // Nothing below an inactive object can be active, so the whole branch is skipped.
    if (!g.activeInHierarchy()) return nullptr;
    if (pred(g)) return &g;
    for (auto& c : g.children())
        if (auto* f = findDepthFirst(*c, pred)) return f;
    return nullptr;
}
}  // namespace

GameObject* Engine::find(std::string_view path) const {
    if (path.empty()) return nullptr;
    // A bare name matches at any depth, while a path is anchored at a root: "/Car/Wheel" and
    // "Car/Wheel" both look for a root Car and then for Wheel below it. "/Car" finds only a root.
    if (path.find('/') == std::string_view::npos) {
        for (GameObject* r : loadedRoots())
            if (auto* g = findDepthFirst(*r, [&](GameObject& o) { return o.name == path; }))
                return g;
        return nullptr;
    }
    if (path.front() == '/') path.remove_prefix(1);
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    std::string_view rest =
        slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (GameObject* r : loadedRoots()) {
        if (r->name != first || !r->activeInHierarchy()) continue;
        if (rest.empty()) return r;
        // If this root lacks the child, or the child is inactive, the search goes on to the next
        // root with the same name.
        GameObject* g = r->findChild(rest);
        if (g && g->activeInHierarchy()) return g;
    }
    return nullptr;
}

GameObject* Engine::findWithTag(std::string_view tag) const {
    for (GameObject* r : loadedRoots())
        if (auto* g = findDepthFirst(*r, [&](GameObject& o) { return o.tag == tag; })) return g;
    return nullptr;
}

std::vector<GameObject*> Engine::findGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    std::function<void(GameObject&)> walk = [&](GameObject& g) {
        if (!g.activeInHierarchy()) return;
        if (g.tag == tag) out.push_back(&g);
        for (auto& c : g.children()) walk(*c);
    };
    for (GameObject* r : loadedRoots()) walk(*r);
    return out;
}

std::vector<Component*> Engine::findComponents(const TypeInfo& type, bool includeInactive) const {
    std::vector<Component*> out;
    std::function<void(GameObject&)> walk = [&](GameObject& g) {
        // Without includeInactive, an inactive object hides its whole subtree.
        if (!includeInactive && !g.activeInHierarchy()) return;
        for (auto& c : g.components())
            if (c->type().isA(type)) out.push_back(c.get());
        for (auto& c : g.children()) walk(*c);
    };
    for (GameObject* r : loadedRoots()) walk(*r);
    return out;
}

// ---- Layers ----------------------------------------------------------------------------------

int Engine::layerIndex(std::string_view name) const {
    // Unused slots are blank, so without this test an empty name would match one of them.
    if (name.empty()) return -1;
    for (size_t i = 0; i < layers_.size(); ++i)
        if (layers_[i] == name) return static_cast<int>(i);
    return -1;
}

int Engine::layer(std::string_view name) {
    int i = layerIndex(name);
    if (i >= 0) return i;
    // Takes the first blank slot from 8 up, so the first new name gets 8 and the next 9. Once all
    // are taken, the result is 0, the index of "Default".
    for (size_t j = 8; j < layers_.size(); ++j) {
        if (layers_[j].empty()) {
            layers_[j] = std::string(name);
            return static_cast<int>(j);
        }
    }
    logError(cat("no free layer for \"", name, "\""));
    return 0;
}

std::string Engine::layerName(int index) const {
    return index >= 0 && index < static_cast<int>(layers_.size()) ? layers_[index] : std::string();
}

// ---- Physics callbacks -----------------------------------------------------------------------

namespace {
// Calls CALL on each behaviour OBJ has now that has a trigger or contact callback, skipping
// those a callback destroyed or whose object it deactivated. They are listed without an
// allocation for the usual few (this runs for every trigger stay of every step).
template <class F>
void forEachBehaviour(GameObject& obj, const std::vector<std::unique_ptr<Component>>& components, F&& call) {
    constexpr std::size_t kInline = 8;
    std::array<Ref<Behaviour>, kInline> first;
    std::vector<Ref<Behaviour>> more;
    std::size_t n = 0;
    for (auto& c : components) {
        const TypeInfo& type = c->type();
        if (!type.isBehaviour || !type.hasPhysicsCallbacks) continue;
        // The cast is unchecked and relies on the isBehaviour test above.
        auto* b = static_cast<Behaviour*>(c.get());
        if (n < kInline)
            first[n] = Ref<Behaviour>(b);
        else
            more.emplace_back(b);
        ++n;
    }
    // The calls begin only once the list is complete, as a callback may add or remove components
    // while they run. With ten behaviours, 0 to 7 come from the array, and 8 and 9 are entries 0
    // and 1 of the vector.
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour* b = (i < kInline ? first[i] : more[i - kInline]).get();
        if (!b || !obj.activeInHierarchy()) continue;
        call(*b);
    }
}
}  // namespace

void Engine::sendTrigger(GameObject& obj, int phase, Collider& other) {
    if (!obj.activeInHierarchy()) return;
    forEachBehaviour(obj, obj.components_, [&](Behaviour& b) {
        // Phase 0 is enter, 1 is stay, and every other value is taken as exit.
        switch (phase) {
            case 0:
                guarded(b, "onTriggerEnter", [&] { b.onTriggerEnter(other); });
                break;
            case 1:
                guarded(b, "onTriggerStay", [&] { b.onTriggerStay(other); });
                break;
            default:
                guarded(b, "onTriggerExit", [&] { b.onTriggerExit(other); });
                break;
        }
    });
}

void Engine::sendCollision(GameObject& obj, int phase, const Collision& c) {
    if (!obj.activeInHierarchy()) return;
    forEachBehaviour(obj, obj.components_, [&](Behaviour& b) {
        // Collisions have no stay phase here: 0 is enter and every other value is exit.
        if (phase == 0)
            guarded(b, "onCollisionEnter", [&] { b.onCollisionEnter(c); });
        else
            guarded(b, "onCollisionExit", [&] { b.onCollisionExit(c); });
    });
}

}  // namespace sd
