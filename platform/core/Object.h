#pragma once
// Scene objects, their transforms, and the component base classes.
//
// Ownership: a Scene owns its root objects, an object owns its children and its components.
// Everything else holds weak handles (Ref<T>), which read as missing once the target is gone.
#include <concepts>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/core/Reflect.h"
#include "platform/core/Sequence.h"

namespace sd {

class Engine;
class Scene;
class GameObject;
class Collider;
struct Collision;
class Behaviour;

// Anything a handle can point at. Copying an object gives the copy its own identity.
class Object {
public:
    Object();
    Object(const Object&);
    Object& operator=(const Object&) { return *this; }
    virtual ~Object();
    ObjectId id() const { return id_; }

private:
    ObjectId id_;
};

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}

    GameObject& gameObject() const { return *owner_; }
    Transform* parent() const;
    Transform& root();
    size_t childCount() const;
    Transform* getChild(size_t i) const;  // null beyond the last child
    // Child by name, or a '/'-separated path of names; inactive children included.
    Transform* find(std::string_view path) const;
    void setParent(Transform* parent, bool worldPositionStays = true);
    size_t siblingIndex() const;

    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    void setLocalPosition(Vec3 p) { localPosition_ = p, touch(); }
    void setLocalRotation(Quat q) { localRotation_ = q.normalized(), touch(); }
    void setLocalScale(Vec3 s) { localScale_ = s, touch(); }

    Vec3 position() const;
    Quat rotation() const;
    Vec3 lossyScale() const;
    void setPosition(Vec3 p);
    void setRotation(Quat q);
    void setPositionAndRotation(Vec3 p, Quat q);

    Vec3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(Vec3 deg) { setRotation(Quat::euler(deg)); }
    Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalEulerAngles(Vec3 deg) { setLocalRotation(Quat::euler(deg)); }

    Vec3 forward() const { return rotation() * Vec3::forward(); }
    Vec3 right() const { return rotation() * Vec3::right(); }
    Vec3 up() const { return rotation() * Vec3::up(); }

    enum class Space { Self, World };
    void translate(Vec3 delta, Space space = Space::Self);
    void rotate(Vec3 axis, float degrees, Space space = Space::Self);
    void rotate(Vec3 eulerDegrees, Space space = Space::Self);
    void rotateAround(Vec3 point, Vec3 axis, float degrees);
    void lookAt(Vec3 target, Vec3 worldUp = Vec3::up());

    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;
    Vec3 transformDirection(Vec3 local) const { return rotation() * local; }
    Vec3 inverseTransformDirection(Vec3 world) const { return rotation().inverse() * world; }

    // Bumped by every write to this transform; the physics layer uses it to notice placement.
    uint64_t version() const { return version_; }

    // Watches this transform and its ancestors: from now on a write to any of them, or moving
    // one under another parent, advances the engine's watchedWrites(). A component that caches
    // what it derives from objects that hardly ever move (a level's static colliders, a ramp's
    // height) compares that count instead of walking the chain every frame.
    void watch();

private:
    friend class Engine;
    void touch() {
        ++version_;
        if (watched_) noteWatchedWrite();
    }
    void noteWatchedWrite();
    GameObject* owner_;
    Vec3 localPosition_{};
    Quat localRotation_{};
    Vec3 localScale_{1, 1, 1};
    uint64_t version_ = 0;
    bool watched_ = false;  // set here implies set on every ancestor
};

class Component : public Object {
public:
    Component() = default;
    Component(const Component& o) : Object(o) {}
    Component& operator=(const Component&) = delete;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    Engine& engine() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool compareTag(std::string_view t) const;
    template <class T>
    T* getComponent() const;

    virtual const TypeInfo& type() const { return staticType(); }
    using SelfType = Component;
    static const TypeInfo& staticType();
    static void describe(Describe<Component>&) {}
    static Object* pickFrom(Object* o);
    // True until the end of the frame in which destruction was asked for.
    bool destroyPending() const { return destroyPending_; }

private:
    friend class GameObject;
    friend class Engine;
    GameObject* owner_ = nullptr;  // the owner outlives its components
    bool destroyPending_ = false;
};

// A component with an enabled flag and the engine's callbacks. The order of calls is
// documented in platform/README.md.
class Behaviour : public Component {
public:
    Behaviour() = default;
    Behaviour(const Behaviour& o) : Component(o), enabled_(o.enabled_) {}

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    // Enabled and its object active in the hierarchy (between onEnable and onDisable).
    bool isActiveAndEnabled() const { return enableCalled_; }

    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void fixedUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerStay(Collider&) {}
    virtual void onTriggerExit(Collider&) {}
    virtual void onCollisionEnter(const Collision&) {}
    virtual void onCollisionExit(const Collision&) {}

    // Delayed and repeating calls of one of this component's operations, in game time.
    void invoke(std::string_view op, float delay);
    void invokeRepeating(std::string_view op, float delay, float period);
    void cancelInvoke();
    void cancelInvoke(std::string_view op);
    bool isInvoking() const;
    bool isInvoking(std::string_view op) const;

    // Starts a timed sequence owned by this behaviour; it runs at once until its first wait.
    SequenceId startSequence(Sequence seq);
    void stopSequence(SequenceId id);
    void stopAllSequences();

    const TypeInfo& type() const override { return staticType(); }
    using SelfType = Behaviour;
    static const TypeInfo& staticType();
    static void describe(Describe<Behaviour>&) {}
    static Object* pickFrom(Object* o);

private:
    friend class Engine;
    friend class GameObject;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableCalled_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool dead_ = false;  // being destroyed: cannot be enabled again, then unregistered and freed
};

class GameObject final : public Object {
public:
    GameObject(std::string name, Engine& engine);
    GameObject(const GameObject&) = delete;
    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Engine& engine() const { return *engine_; }
    Scene* scene() const { return scene_; }
    bool isTemplate() const { return template_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool on);
    bool compareTag(std::string_view t) const { return tag == t; }

    template <class T>
    T& addComponent();
    Component& addComponent(const TypeInfo& type);
    template <class T>
    T* getComponent() const;
    Component* getComponent(const TypeInfo& type) const;
    template <class T>
    std::vector<T*> getComponents() const;
    // This object first, then its descendants depth first; inactive ones only when asked.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* getComponentInParent() const;
    std::span<const std::unique_ptr<Component>> components() const { return components_; }

    GameObject* parent() const { return parent_; }
    std::span<const std::unique_ptr<GameObject>> children() const { return children_; }
    size_t childCount() const { return children_.size(); }
    GameObject* child(size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
    GameObject* findChild(std::string_view path) const;
    bool isDescendantOf(const GameObject& other) const;
    // "Root/Child/Leaf" for messages.
    std::string path() const;

    bool destroyPending() const { return destroyPending_; }
    static Object* pickFrom(Object* o);

private:
    friend class Engine;
    friend class Scene;
    friend class Transform;
    void attachComponent(std::unique_ptr<Component> c);
    // Moves this object and its descendants to scene S.
    void setScene(Scene* s);
    Component* findComponent(const TypeInfo& type) const;
    template <class T>
    void collect(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;

    Engine* engine_;
    Scene* scene_ = nullptr;
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Transform transform_{*this};
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool template_ = false;
    bool destroyPending_ = false;
    bool destroyListed_ = false;  // named in the destruction running now
    bool childrenListed_ = false;  // its children's list is swept by that destruction
};

// The object that C's declared handle field FIELD refers to (for a handle to a component, that
// component's object). Null when C declares no such field or the field is empty. Used to reach
// into components of other libraries by name.
GameObject* objectField(Component& c, std::string_view field);

// ---- Type registration -------------------------------------------------------------------

namespace detail {
template <class T, class Base>
TypeInfo makeTypeInfo(std::string_view name) {
    TypeInfo t;
    t.name = std::string(name);
    t.base = &Base::staticType();
    Describe<T> d(t.fields, &t.ops);
    T::describe(d);
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
        t.create = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
    }
    if constexpr (std::is_copy_constructible_v<T> && !std::is_abstract_v<T>) {
        t.clone = [](const Component& c) -> std::unique_ptr<Component> {
            return std::make_unique<T>(static_cast<const T&>(c));
        };
    }
    if constexpr (std::is_base_of_v<Behaviour, T>) {
        t.isBehaviour = true;
        t.hasUpdate = !std::is_same_v<decltype(&T::update), void (Behaviour::*)()> || Base::staticType().hasUpdate;
        t.hasLateUpdate =
            !std::is_same_v<decltype(&T::lateUpdate), void (Behaviour::*)()> || Base::staticType().hasLateUpdate;
        t.hasFixedUpdate =
            !std::is_same_v<decltype(&T::fixedUpdate), void (Behaviour::*)()> || Base::staticType().hasFixedUpdate;
        t.hasPhysicsCallbacks =
            !std::is_same_v<decltype(&T::onTriggerEnter), void (Behaviour::*)(Collider&)> ||
            !std::is_same_v<decltype(&T::onTriggerStay), void (Behaviour::*)(Collider&)> ||
            !std::is_same_v<decltype(&T::onTriggerExit), void (Behaviour::*)(Collider&)> ||
            !std::is_same_v<decltype(&T::onCollisionEnter), void (Behaviour::*)(const Collision&)> ||
            !std::is_same_v<decltype(&T::onCollisionExit), void (Behaviour::*)(const Collision&)> ||
            Base::staticType().hasPhysicsCallbacks;
    }
    TypeInfo::registerType(t);
    return t;
}
}  // namespace detail

}  // namespace sd

// In the class body: SD_COMPONENT(ClassName, BaseClass). In one source file: SD_REGISTER(ClassName).
#define SD_COMPONENT(Class, Base)                                                     \
public:                                                                               \
    using Super = Base;                                                               \
    using SelfType = Class;                                                           \
    static const ::sd::TypeInfo& staticType();                                        \
    const ::sd::TypeInfo& type() const override { return staticType(); }              \
    static ::sd::Object* pickFrom(::sd::Object* o) {                                  \
        return ::sd::detail::pickComponent<Class>(o);                                 \
    }                                                                                 \
                                                                                      \
private:

#define SD_REGISTER(Class)                                                                         \
    const ::sd::TypeInfo& Class::staticType() {                                                    \
        static const ::sd::TypeInfo info = ::sd::detail::makeTypeInfo<Class, Class::Super>(#Class); \
        return info;                                                                               \
    }                                                                                              \
    [[maybe_unused]] static const ::sd::TypeInfo& sd_registered_##Class = Class::staticType();

namespace sd {

// ---- Template definitions ------------------------------------------------------------------

template <class T>
Ref<T>::Ref(T* target) : RefBase(target ? static_cast<const Object*>(target)->id() : ObjectId{}) {}

template <class T>
T* Ref<T>::get() const {
    Object* o = object();
    if constexpr (std::is_same_v<T, GameObject> || std::is_same_v<T, Object>) return static_cast<T*>(o);
    else return static_cast<T*>(o);
}

template <class T>
template <class U>
Ref<U> Ref<T>::as() const {
    return Ref<U>(dynamic_cast<U*>(get()));
}

namespace detail {
template <class T>
Object* pickComponent(Object* o) {
    if (auto* t = dynamic_cast<T*>(o)) return t;
    if (auto* c = dynamic_cast<Component*>(o)) return c->gameObject().getComponent<T>();
    if (auto* g = dynamic_cast<GameObject*>(o)) return g->getComponent<T>();
    return nullptr;
}
}  // namespace detail

namespace detail {
// A class with its own type record (SD_COMPONENT): a component is one exactly when that record
// is on the chain of the component's type, which is much cheaper to walk than a dynamic_cast.
template <class T>
concept OwnTypeRecord = requires { typename T::SelfType; } && std::is_same_v<typename T::SelfType, T>;

template <class T>
T* componentAs(Component* c) {
    if constexpr (OwnTypeRecord<T>) {
        const TypeInfo* want = &T::staticType();
        for (const TypeInfo* t = &c->type(); t; t = t->base)
            if (t == want) return static_cast<T*>(c);
        return nullptr;
    } else {
        return dynamic_cast<T*>(c);
    }
}
}  // namespace detail

template <class T>
T* Component::getComponent() const {
    return owner_->getComponent<T>();
}

template <class T>
T& GameObject::addComponent() {
    auto c = std::make_unique<T>();
    T& ref = *c;
    attachComponent(std::move(c));
    return ref;
}

template <class T>
T* GameObject::getComponent() const {
    for (auto& c : components_)
        if (auto* t = detail::componentAs<T>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (auto* t = detail::componentAs<T>(c.get())) out.push_back(t);
    return out;
}

template <class T>
void GameObject::collect(std::vector<T*>& out, bool includeInactive, bool firstOnly) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto& c : components_) {
        if (auto* t = detail::componentAs<T>(c.get())) {
            out.push_back(t);
            if (firstOnly) return;
        }
    }
    for (auto& ch : children_) {
        ch->collect(out, includeInactive, firstOnly);
        if (firstOnly && !out.empty()) return;
    }
}

template <class T>
T* GameObject::getComponentInChildren(bool includeInactive) const {
    std::vector<T*> out;
    // Templates are never active; looking inside one always sees everything.
    collect(out, includeInactive || template_, true);
    return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> GameObject::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    collect(out, includeInactive || template_, false);
    return out;
}

template <class T>
T* GameObject::getComponentInParent() const {
    for (const GameObject* g = this; g; g = g->parent_)
        if (auto* t = g->getComponent<T>()) return t;
    return nullptr;
}

}  // namespace sd
