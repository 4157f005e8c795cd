#pragma once
// The runtime: owns the scenes, the clocks, the deferred work, the services, and runs the
// frame. One Engine exists at a time in a process (the game, or one per test); code that is
// not a component reaches it through Engine::current(). The order of calls in a frame is
// documented in platform/README.md; tests rely on it.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/base/Clock.h"
#include "platform/base/Random.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/core/Sequence.h"
#include "platform/core/Time.h"

namespace sd {

class PreferenceStore;

// A service that also takes part in the frame. Hooks run in the order services were created.
class System {
public:
    virtual ~System() = default;
    // After the fixed-update callbacks of one 0.02 s step (physics simulates and dispatches here).
    virtual void fixedStep(float) {}
    // Input for the frame: touches, pointer and keys; UI clicks are handled here.
    virtual void inputPhase() {}
    // After late update: the window draws here.
    virtual void draw() {}
    // A scene was loaded and its objects awoke.
    virtual void sceneLoaded(Scene&) {}
    // True while something covers the whole game (a full-screen ad): frames then only advance
    // the unscaled clock and call whileSuspended, and no component runs, as on a phone where
    // the covering app has the screen.
    virtual bool suspendsGame() const { return false; }
    virtual void whileSuspended(float) {}
};

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine of this process; an error to call while none exists.
    static Engine& current();
    static bool exists();

    // ---- Frame -----------------------------------------------------------------------
    // Runs one frame of UNSCALED seconds (headless: 1 / fps exactly).
    void frame(float unscaledSeconds);
    void frame() { frame(1.0f / static_cast<float>(fps_)); }
    void runFrames(long n);
    // Advances S seconds of unscaled time at the frame rate (works while time scale is 0).
    void runSeconds(double s);
    // True when the last frame was suspended by a System (see System::suspendsGame).
    bool suspended() const { return suspended_; }
    // True while a System covers the game right now (its buttons cannot be reached).
    bool covered() const;
    // Whether a frame is running (false between frames, where a front end or script acts).
    bool inFrame() const { return inFrame_; }
    void setFps(int fps) { fps_ = fps > 0 ? fps : 60; }
    int fps() const { return fps_; }
    // Whether frames are drawn (a window is attached). Behaviours whose work is only looks,
    // such as the chase camera, skip it when nothing draws; the game plays the same either way.
    void setRendering(bool on) { rendering_ = on; }
    bool rendering() const { return rendering_; }
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Random& random() { return random_; }
    Clock& clock() { return clock_; }

    // A fresh start, as if the game were launched again (outside a frame): both scenes are
    // disabled and destroyed at once, deferred work and services are dropped, the clocks and
    // the time scale start over. The preference store, the build list, the clock and the
    // random generator are kept.
    void reset();
    // Starts the clocks and the phase of the fixed steps over, keeping everything else (a
    // replay starts here, so its steps fall on the same frames as the recorded run's).
    void restartClocks();
    // Seconds of scaled time gathered towards the next fixed step (a replay starts its steps
    // in the recorded run's phase).
    double fixedPhase() const { return fixedAccumulator_; }
    void setFixedPhase(double seconds) { fixedAccumulator_ = seconds; }

    // Advances whenever a watched transform (Transform::watch) or one of its ancestors is
    // written or moved under another parent.
    uint64_t watchedWrites() const { return watchedWrites_; }

    // ---- Preference store ------------------------------------------------------------
    PreferenceStore& prefs();
    void setPrefs(std::unique_ptr<PreferenceStore> store);

    // ---- Scenes ----------------------------------------------------------------------
    // The build list: scenes by name, their index the order of registration.
    void registerScene(std::string name, SceneBuilder builder);
    int sceneCount() const { return static_cast<int>(buildList_.size()); }
    std::string sceneName(int buildIndex) const;
    int buildIndexOf(std::string_view name) const;
    // Loads at the end of the current frame. Called from outside any frame and outside
    // component code (a tool, a test, the start-up), it loads at once; asked by component
    // code between frames (a button the runner pressed), it waits for the next frame's end,
    // so the caller is never destroyed under its own feet.
    void loadScene(std::string_view name);
    void loadScene(int buildIndex);
    std::shared_ptr<AsyncOperation> loadSceneAsync(std::string_view name);
    // Runs just before a load asked for during a frame replaces the scenes at the frame's end,
    // with the old scenes still whole: the window draws that frame, so a loading overlay the
    // caller raised shows while the next scene is built. Null: nothing runs.
    void setBeforeLoad(std::function<void()> hook) { beforeLoad_ = std::move(hook); }
    const std::function<void()>& beforeLoad() const { return beforeLoad_; }
    Scene* activeScene() const { return active_.get(); }
    const std::string& activeSceneName() const;
    Scene& persistentScene() { return *persistent_; }
    // Moves a root object to the scene that survives loads.
    void dontDestroyOnLoad(GameObject& root);
    // A scratch scene for tests and tools that build objects by hand (not in the build list).
    Scene& emptyScene(std::string name = "Untitled");

    // ---- Objects ---------------------------------------------------------------------
    // A deep copy of TEMPLATE (or of a live object) placed at POS/ROT under PARENT, named
    // template name + "(Clone)". References inside the copied tree point into the copy;
    // references outside it are kept. The copy's components awake and enable inside the call.
    GameObject& instantiate(const GameObject& original, Vec3 pos, Quat rot, GameObject* parent = nullptr);
    GameObject& instantiate(const GameObject& original);
    GameObject& instantiate(const GameObject& original, GameObject& parent);
    void destroy(GameObject& obj, float delay = 0);
    void destroy(Component& c, float delay = 0);

    GameObject* find(std::string_view nameOrPath) const;
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findGameObjectsWithTag(std::string_view tag) const;
    template <class T>
    T* findObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) const;
    std::vector<Component*> findComponents(const TypeInfo& type, bool includeInactive) const;
    // Every root of the loaded scenes (active scene first, then the persistent one).
    std::vector<GameObject*> loadedRoots() const;

    // ---- Layers ----------------------------------------------------------------------
    // Layer index by name; unknown names get the next free index (up to 32).
    int layer(std::string_view name);
    int layerIndex(std::string_view name) const;  // -1 if unknown
    std::string layerName(int index) const;

    // ---- Deferred work ---------------------------------------------------------------
    void invoke(Behaviour& target, std::string_view op, float delay, float period = -1);
    void cancelInvoke(const Behaviour& target, std::optional<std::string_view> op = std::nullopt);
    bool isInvoking(const Behaviour& target, std::optional<std::string_view> op = std::nullopt) const;
    SequenceId startSequence(Behaviour& owner, Sequence seq);
    void stopSequence(SequenceId id);
    void stopSequences(const Behaviour& owner);
    size_t runningSequences() const;
    size_t pendingInvokes() const { return invokes_.size(); }

    // Calls an operation by name with an argument; logs an error when there is none.
    bool callOperation(Component& target, std::string_view op, const Value& arg = {});

    // ---- Services --------------------------------------------------------------------
    // One instance per engine of any type constructible from Engine&, created on first use
    // and destroyed after the scenes. A service that is a System takes part in the frame.
    template <class T>
    T& service();
    template <class T>
    T* findService() const;

    // ---- Callbacks (used by the physics layer) ---------------------------------------
    // Delivered to every behaviour of OBJ, even disabled ones, while OBJ is active.
    void sendTrigger(GameObject& obj, int phase, Collider& other);  // 0 enter, 1 stay, 2 exit
    void sendCollision(GameObject& obj, int phase, const Collision& c);  // 0 enter, 1 exit

private:
    friend class GameObject;
    friend class Behaviour;
    friend class Scene;
    friend class Transform;
    struct Invocation;
    struct Running;
    struct PendingDestroy {
        RefBase target;
        double due;
    };
    struct BuildEntry {
        std::string name;
        SceneBuilder builder;
    };

    void runPendingStarts();
    void runFixedSteps();
    void runInvokes();
    void resumeSequences(bool fixedPhase);
    void resume(Running& r);
    void armWait(Running& r);
    void sweepSequences();
    void endOfFrame();
    void applyLoad(int buildIndex);
    void destroyNow(std::vector<GameObject*> objs, std::vector<Component*> comps);
    void teardown(Scene& s);
    void refreshActive(GameObject& obj);
    void activateComponent(Component& c);
    void deactivateBehaviour(Behaviour& b);
    void registerBehaviour(Behaviour& b);
    void queueStart(Behaviour& b);
    void stopSequencesOn(const GameObject& obj);
    template <class F>
    void guarded(const Behaviour& b, const char* what, F&& f);
    void registerSystem(System& s) { systems_.push_back(&s); }

    static Engine* current_;

    Time time_;
    int fps_ = 60;
    bool rendering_ = false;
    double fixedAccumulator_ = 0;
    long fixedStepCount_ = 0;
    Random random_;
    Clock clock_;
    std::unique_ptr<PreferenceStore> prefs_;

    std::vector<BuildEntry> buildList_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    std::vector<std::unique_ptr<Scene>> scratch_;
    std::optional<int> pendingLoad_;
    std::function<void()> beforeLoad_;
    std::vector<std::shared_ptr<AsyncOperation>> asyncLoads_;
    bool inFrame_ = false;
    bool suspended_ = false;
    int callbackDepth_ = 0;  // > 0 while component code runs (callbacks, operations)

    std::vector<Behaviour*> behaviours_;  // all registered, creation order
    std::vector<Behaviour*> updaters_, lateUpdaters_, fixedUpdaters_;
    std::vector<Ref<Behaviour>> pendingStart_;
    std::vector<PendingDestroy> pendingDestroy_;

    std::vector<std::unique_ptr<Invocation>> invokes_;
    uint64_t invokeSeq_ = 0;
    std::vector<std::unique_ptr<Running>> sequences_;
    uint64_t sequenceSeq_ = 0;
    uint64_t resumingSequence_ = 0;
    uint64_t watchedWrites_ = 0;
    uint64_t hierarchyEdits_ = 0;  // objects created or moved, components added

    std::vector<std::string> layers_;

    struct ServiceHolder {
        explicit ServiceHolder(size_t s) : slot(s) {}
        virtual ~ServiceHolder() = default;
        size_t slot;
    };
    template <class T>
    struct ServiceBox : ServiceHolder {
        explicit ServiceBox(Engine& e) : ServiceHolder(serviceSlot<T>()), value(e) {}
        T value;
    };
    // Services are found by a dense per-type slot rather than a hash of the type: game code
    // asks for them many times a frame (the current car, the physics, the device).
    static size_t nextServiceSlot();
    template <class T>
    static size_t serviceSlot() {
        static const size_t slot = nextServiceSlot();
        return slot;
    }
    void teardownScenes();
    void clearWorld();
    void dropServices();
    std::vector<ServiceHolder*> serviceSlots_;  // by serviceSlot<T>(); null where none lives
    std::vector<std::unique_ptr<ServiceHolder>> services_;  // creation order
    std::vector<System*> systems_;
};

template <class T>
T& Engine::service() {
    const size_t slot = serviceSlot<T>();
    if (slot < serviceSlots_.size() && serviceSlots_[slot])
        return static_cast<ServiceBox<T>*>(serviceSlots_[slot])->value;
    auto box = std::make_unique<ServiceBox<T>>(*this);
    T& value = box->value;
    if (slot >= serviceSlots_.size()) serviceSlots_.resize(slot + 1, nullptr);
    serviceSlots_[slot] = box.get();
    services_.push_back(std::move(box));
    if constexpr (std::is_base_of_v<System, T>) registerSystem(value);
    return value;
}

template <class T>
T* Engine::findService() const {
    const size_t slot = serviceSlot<T>();
    if (slot >= serviceSlots_.size() || !serviceSlots_[slot]) return nullptr;
    return &static_cast<ServiceBox<T>*>(serviceSlots_[slot])->value;
}

template <class T>
T* Engine::findObjectOfType(bool includeInactive) const {
    for (GameObject* root : loadedRoots())
        if (auto* t = root->getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> Engine::findObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (GameObject* root : loadedRoots()) {
        auto part = root->getComponentsInChildren<T>(includeInactive);
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

}  // namespace sd
