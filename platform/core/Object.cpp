/*
 * Gives scene objects their identity, their place in the hierarchy and their calls into the
 * engine. Constructing an object takes a slot in the shared handle table and destroying it frees
 * the slot, which is what empties the weak handles. A transform stores only local values, so world
 * values are recomputed on each read by walking up the parent links. Creating or reparenting an
 * object moves it between owning lists, counts as a hierarchy edit and then has the engine refresh
 * its active state; a new template root skips the last two steps.
 */
#include "platform/core/Object.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_map>

#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

namespace sd {

// ---- Handle table ---------------------------------------------------------------------------

ObjectId detail::HandleTable::acquire(Object* target) {
    uint32_t index;
    if (!free_.empty()) {
        // A reused slot keeps the generation that release() advanced. If slot 5 was handed out as
        // {5, 0} and freed, the next object gets {5, 1}, and old {5, 0} handles still resolve to
        // null.
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.push_back({});
    }
    slots_[index].target = target;
    ++live_;
    return {index, slots_[index].generation};
}

void detail::HandleTable::release(ObjectId id) {
    if (id.index == 0 || id.index >= slots_.size()) return;
    Slot& s = slots_[id.index];
    // A stale id is ignored. Releasing the same id twice would otherwise put its index on the free
    // list twice and give two live objects one slot.
    if (s.generation != id.generation) return;
    s.target = nullptr;
    ++s.generation;
    free_.push_back(id.index);
    --live_;
}

Object::Object() : id_(detail::HandleTable::get().acquire(this)) {}
// Delegates to the default constructor so that the copy takes its own slot; with a copied id, the
// first of the two to be destroyed would empty the handles to both.
Object::Object(const Object&) : Object() {}
Object::~Object() { detail::HandleTable::get().release(id_); }

// ---- Reflection ------------------------------------------------------------------------------

namespace {
std::unordered_map<std::string_view, const TypeInfo*>& typeRegistry() {
    // A local static is built on first use, so SD_REGISTER can run during static initialisation in
    // any order of source files.
    static std::unordered_map<std::string_view, const TypeInfo*> r;
    return r;
}
}  // namespace

void TypeInfo::registerType(const TypeInfo& t) { typeRegistry()[t.name] = &t; }

const TypeInfo* TypeInfo::byName(std::string_view n) {
    auto it = typeRegistry().find(n);
    return it == typeRegistry().end() ? nullptr : it->second;
}

const FieldInfo* TypeInfo::findField(std::string_view n) const {
    // The type's own fields are searched before its base's, so a field redeclared in a derived
    // type hides the inherited one.
    for (const TypeInfo* t = this; t; t = t->base)
        for (auto& f : t->fields)
            if (f.name == n) return &f;
    return nullptr;
}

const OpInfo* TypeInfo::findOp(std::string_view n) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (auto& o : t->ops)
            if (o.name == n) return &o;
    return nullptr;
}

bool TypeInfo::isA(const TypeInfo& other) const {
    // Records are compared by address, which relies on one record per type. The walk starts at
    // this type, so a type is also its own kind.
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == &other) return true;
    return false;
}

// An empty or dead VALUE clears the field and counts as success. A live target of the wrong kind
// goes through PICK, which may find a fitting object near it, such as a component on a given
// GameObject. If that finds nothing, the result is false and the field keeps its old handle.
bool detail::assignRef(RefBase& field, const RefBase& value, bool (*fits)(Object*), Object* (*pick)(Object*)) {
    Object* o = value.object();
    if (!o) {
        field.reset();
        return true;
    }
    if (!fits(o)) o = pick(o);
    if (!o) return false;
    field.reset(o->id());
    return true;
}

std::string toString(const Value& v) {
    struct V {
        std::string operator()(std::monostate) const { return "none"; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(int i) const { return std::to_string(i); }
        std::string operator()(float f) const { return cat(f); }
        std::string operator()(const std::string& s) const { return "\"" + s + "\""; }
        std::string operator()(Vec3 p) const { return cat("(", p.x, ", ", p.y, ", ", p.z, ")"); }
        std::string operator()(Vec2 p) const { return cat("(", p.x, ", ", p.y, ")"); }
        std::string operator()(Color c) const { return cat("RGBA(", c.r, ", ", c.g, ", ", c.b, ", ", c.a, ")"); }
        std::string operator()(const RefBase& r) const {
            Object* o = r.object();
            if (!o) return "none";
            if (auto* g = dynamic_cast<GameObject*>(o)) return g->path();
            if (auto* c = dynamic_cast<Component*>(o)) return c->gameObject().path() + ":" + c->type().name;
            return "object";
        }
    };
    return std::visit(V{}, v);
}

// ---- Component -------------------------------------------------------------------------------

const TypeInfo& Component::staticType() {
    static const TypeInfo info = [] {
        TypeInfo t;
        t.name = "Component";
        return t;
    }();
    return info;
}

Object* Component::pickFrom(Object* o) { return detail::pickComponent<Component>(o); }

const TypeInfo& Behaviour::staticType() {
    static const TypeInfo info = [] {
        TypeInfo t;
        t.name = "Behaviour";
        // Asking for the base record here builds it first, so the chain is complete whichever type
        // is requested first.
        t.base = &Component::staticType();
        t.isBehaviour = true;
        return t;
    }();
    return info;
}

Object* Behaviour::pickFrom(Object* o) { return detail::pickComponent<Behaviour>(o); }

Transform& Component::transform() const { return owner_->transform(); }
Engine& Component::engine() const { return owner_->engine(); }
const std::string& Component::name() const { return owner_->name; }
const std::string& Component::tag() const { return owner_->tag; }
bool Component::compareTag(std::string_view t) const { return owner_->tag == t; }

void Behaviour::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    GameObject& g = gameObject();
    // On an inactive object, or on a component about to be destroyed, only the flag changes and no
    // engine call is made.
    if (!g.activeInHierarchy() || destroyPending()) return;
    Engine& e = g.engine();
    if (on) {
        e.activateComponent(*this);
    } else {
        e.deactivateBehaviour(*this);
    }
}

SequenceId Behaviour::startSequence(Sequence seq) { return engine().startSequence(*this, std::move(seq)); }
void Behaviour::stopSequence(SequenceId id) { engine().stopSequence(id); }
void Behaviour::stopAllSequences() { engine().stopSequences(*this); }

void Behaviour::invoke(std::string_view op, float delay) { engine().invoke(*this, op, delay); }
void Behaviour::invokeRepeating(std::string_view op, float delay, float period) {
    engine().invoke(*this, op, delay, period);
}
void Behaviour::cancelInvoke() { engine().cancelInvoke(*this); }
void Behaviour::cancelInvoke(std::string_view op) { engine().cancelInvoke(*this, op); }
bool Behaviour::isInvoking() const { return engine().isInvoking(*this); }
bool Behaviour::isInvoking(std::string_view op) const { return engine().isInvoking(*this, op); }

// ---- GameObject ------------------------------------------------------------------------------

GameObject::GameObject(std::string n, Engine& engine) : name(std::move(n)), engine_(&engine) {}
GameObject::~GameObject() {
    // Inactive from here on, for any destructor below that looks. Children and components go
    // first so that nothing outlives its owner.
    activeInHierarchy_ = false;
    // Cleared by hand because members are destroyed in reverse order of declaration: left to that,
    // the transform would go before the components, and the components before the children.
    children_.clear();
    components_.clear();
}

Object* GameObject::pickFrom(Object* o) {
    if (auto* g = dynamic_cast<GameObject*>(o)) return g;
    if (auto* c = dynamic_cast<Component*>(o)) return &c->gameObject();
    return nullptr;
}

void GameObject::setActive(bool on) {
    if (activeSelf_ == on) return;
    // This is only the object's own switch; whether it is really active also depends on its
    // ancestors, so the engine works that out.
    activeSelf_ = on;
    engine_->refreshActive(*this);
}

void GameObject::attachComponent(std::unique_ptr<Component> c) {
    Component& ref = *c;
    // The owner must be set before the engine sees the component, since calls such as transform()
    // and engine() go through it without a null check.
    c->owner_ = this;
    components_.push_back(std::move(c));
    ++engine_->hierarchyEdits_;
    if (auto* b = dynamic_cast<Behaviour*>(&ref)) {
        // Behaviours inside templates are not registered with the engine.
        if (!template_) engine_->registerBehaviour(*b);
    }
    // Activation comes last, when the component is already in the list and registered, so code run
    // by it can find the component on its object.
    if (activeInHierarchy_) engine_->activateComponent(ref);
}

Component& GameObject::addComponent(const TypeInfo& type) {
    // Types that are abstract or lack a default constructor get no create function from
    // makeTypeInfo.
    if (!type.create) throw std::invalid_argument("component type " + type.name + " cannot be created by name");
    auto c = type.create();
    Component& ref = *c;
    attachComponent(std::move(c));
    return ref;
}

Component* GameObject::findComponent(const TypeInfo& type) const {
    // Components are tried in the order they were attached, and a derived type matches a request
    // for its base.
    for (auto& c : components_)
        if (c->type().isA(type)) return c.get();
    return nullptr;
}

Component* GameObject::getComponent(const TypeInfo& type) const { return findComponent(type); }

GameObject* GameObject::findChild(std::string_view path) const {
    Transform* t = transform_.find(path);
    return t ? &t->gameObject() : nullptr;
}

void GameObject::setScene(Scene* s) {
    scene_ = s;
    for (auto& c : children_) c->setScene(s);
}

bool GameObject::isDescendantOf(const GameObject& other) const {
    // The walk starts at this object, so it counts as its own descendant. setParent() relies on
    // that to refuse making an object its own parent.
    for (const GameObject* g = this; g; g = g->parent_)
        if (g == &other) return true;
    return false;
}

std::string GameObject::path() const {
    std::string p = name;
    for (const GameObject* g = parent_; g; g = g->parent_) p = g->name + "/" + p;
    return p;
}

GameObject* objectField(Component& c, std::string_view field) {
    const FieldInfo* info = c.type().findField(field);
    if (!info) return nullptr;
    // The value needs a named local because get_if returns a pointer into it. A field that holds
    // no handle gives null there and so a null result.
    const Value v = info->type->get(info->access(&c));
    const auto* ref = std::get_if<RefBase>(&v);
    Object* o = ref ? ref->object() : nullptr;
    if (auto* g = dynamic_cast<GameObject*>(o)) return g;
    if (auto* comp = dynamic_cast<Component*>(o)) return &comp->gameObject();
    return nullptr;
}

// ---- Transform -------------------------------------------------------------------------------

Transform* Transform::parent() const { return owner_->parent_ ? &owner_->parent_->transform_ : nullptr; }

Transform& Transform::root() {
    GameObject* g = owner_;
    while (g->parent_) g = g->parent_;
    return g->transform_;
}

size_t Transform::childCount() const { return owner_->children_.size(); }

Transform* Transform::getChild(size_t i) const {
    auto& ch = owner_->children_;
    return i < ch.size() ? &ch[i]->transform_ : nullptr;
}

// Consumes one name per pass: "A/B" looks for child A, then for B below it. The first child with a
// matching name is taken for good, so if two are called A and only the second has a B, the result
// is null. An empty path also gives null, never this transform itself.
Transform* Transform::find(std::string_view path) const {
    const GameObject* cur = owner_;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view seg = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const GameObject* next = nullptr;
        for (auto& c : cur->children_) {
            if (c->name == seg) {
                next = c.get();
                break;
            }
        }
        if (!next) return nullptr;
        cur = next;
    }
    return cur == owner_ ? nullptr : &const_cast<GameObject*>(cur)->transform_;
}

size_t Transform::siblingIndex() const {
    auto* p = owner_->parent_;
    if (!p) {
        if (!owner_->scene_) return 0;
        // Templates and ordinary roots sit in separate lists, so an index counts only within its
        // own list.
        auto& roots = owner_->template_ ? owner_->scene_->templates_ : owner_->scene_->roots_;
        for (size_t i = 0; i < roots.size(); ++i)
            if (roots[i].get() == owner_) return i;
        return 0;
    }
    for (size_t i = 0; i < p->children_.size(); ++i)
        if (p->children_[i].get() == owner_) return i;
    return 0;
}

void Transform::watch() {
    // The climb can stop at the first watched transform, because everything above it is watched
    // already.
    for (GameObject* g = owner_; g && !g->transform_.watched_; g = g->parent_) g->transform_.watched_ = true;
}

void Transform::noteWatchedWrite() { ++owner_->engine_->watchedWrites_; }

// Carries the point outwards one ancestor at a time: scale, rotate, then offset. A local (1, 0, 0)
// under an unrotated parent at (10, 0, 0) with scale 2 ends at (12, 0, 0).
Vec3 Transform::position() const {
    Vec3 p = localPosition_;
    for (const GameObject* g = owner_->parent_; g; g = g->parent_) {
        const Transform& t = g->transform_;
        p = t.localPosition_ + t.localRotation_ * scale(t.localScale_, p);
    }
    return p;
}

Quat Transform::rotation() const {
    Quat q = localRotation_;
    // The ancestor goes on the left because the rightmost rotation is applied first.
    for (const GameObject* g = owner_->parent_; g; g = g->parent_) q = g->transform_.localRotation_ * q;
    return q;
}

Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    // Scales are multiplied axis by axis, and rotations between the levels play no part.
    for (const GameObject* g = owner_->parent_; g; g = g->parent_) s = scale(g->transform_.localScale_, s);
    return s;
}

static Vec3 safeDiv(Vec3 a, Vec3 b) {
    // An axis with scale zero yields 0 instead of an infinity or NaN that would then be stored in
    // the transform.
    auto d = [](float x, float y) { return std::abs(y) < 1e-9f ? 0.0f : x / y; };
    return {d(a.x, b.x), d(a.y, b.y), d(a.z, b.z)};
}

void Transform::setPosition(Vec3 p) {
    if (Transform* par = parent()) {
        // Undoes the parent's steps in reverse: offset, rotation, then scale. For a parent at (10,
        // 0, 0) with scale 2, world (12, 0, 0) becomes local (1, 0, 0).
        setLocalPosition(safeDiv(par->rotation().inverse() * (p - par->position()), par->lossyScale()));
    } else {
        setLocalPosition(p);
    }
}

void Transform::setRotation(Quat q) {
    if (Transform* par = parent()) setLocalRotation(par->rotation().inverse() * q);
    else setLocalRotation(q);
}

void Transform::setPositionAndRotation(Vec3 p, Quat q) {
    // Each setter solves against the parent alone, so neither write disturbs the other.
    setPosition(p);
    setRotation(q);
}

Vec3 Transform::transformPoint(Vec3 local) const {
    return position() + rotation() * scale(lossyScale(), local);
}

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
    return safeDiv(rotation().inverse() * (world - position()), lossyScale());
}

void Transform::translate(Vec3 delta, Space space) {
    // In Self space the delta is turned by the rotation but not scaled, so its length stays in
    // world units.
    setPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

void Transform::rotate(Vec3 axis, float degrees, Space space) {
    Quat r = Quat::angleAxis(degrees, axis);
    // Multiplying on the right turns about the object's own axes; the World case multiplies the
    // world rotation on the left to turn about the world's axes.
    if (space == Space::Self) setLocalRotation(localRotation_ * r);
    else setRotation(r * rotation());
}

void Transform::rotate(Vec3 e, Space space) {
    Quat r = Quat::euler(e);
    if (space == Space::Self) setLocalRotation(localRotation_ * r);
    else setRotation(r * rotation());
}

void Transform::rotateAround(Vec3 point, Vec3 axis, float degrees) {
    Quat r = Quat::angleAxis(degrees, axis);
    // The offset from the pivot is turned first, then the object itself by the same amount. Around
    // the origin, 90 degrees about Y takes (0, 0, 1) to (1, 0, 0).
    setPosition(point + r * (position() - point));
    setRotation(r * rotation());
}

void Transform::lookAt(Vec3 target, Vec3 worldUp) {
    Vec3 d = target - position();
    // A target at this very position gives no direction, so the rotation stays as it is;
    // lookRotation() would return identity.
    if (d.sqrLength() < 1e-12f) return;
    setRotation(Quat::lookRotation(d, worldUp));
}

void Transform::setParent(Transform* newParentT, bool worldPositionStays) {
    GameObject& self = *owner_;
    GameObject* newParent = newParentT ? newParentT->owner_ : nullptr;
    // Setting the same parent again does nothing, so the object also keeps its place among its
    // siblings.
    if (newParent == self.parent_) return;
    if (newParent && newParent->isDescendantOf(self)) {
        logError(cat("cannot parent ", self.path(), " under its own descendant ", newParent->path()));
        return;
    }
    // World values must be read before parent_ changes, since they are computed by walking the
    // parent links.
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossyScale();
    // Take ownership out of the old place.
    std::unique_ptr<GameObject> owned;
    auto take = [&](std::vector<std::unique_ptr<GameObject>>& v) {
        for (auto it = v.begin(); it != v.end(); ++it)
            if (it->get() == &self) {
                // The pointer is moved out before the erase, which would otherwise destroy the
                // object being moved.
                owned = std::move(*it);
                v.erase(it);
                return;
            }
    };
    if (self.parent_) take(self.parent_->children_);
    else if (self.scene_) take(self.template_ ? self.scene_->templates_ : self.scene_->roots_);
    // Nothing has been changed yet if the object was not found in its owning list.
    if (!owned) return;
    ++self.engine_->hierarchyEdits_;
    self.parent_ = newParent;
    if (watched_) {
        // The chain above a watched transform changed: its new ancestors are watched too.
        noteWatchedWrite();
        if (newParent) newParent->transform_.watch();
    }
    if (newParent) {
        // The whole subtree moves to the new parent's scene, so none of it is left pointing at
        // a scene that a later load frees.
        self.setScene(newParent->scene_);
        newParent->children_.push_back(std::move(owned));
    } else {
        self.scene_->roots_.push_back(std::move(owned));
    }
    // When this is false the local values are kept, so the object moves to the same offset
    // relative to its new parent.
    if (worldPositionStays) {
        setPosition(wp);
        setRotation(wr);
        // The old world scale is divided by the new parent's: 2 under a parent of scale 4 is
        // stored as 0.5.
        if (Transform* p = parent()) setLocalScale(safeDiv(ws, p->lossyScale()));
        else setLocalScale(ws);
    }
    // Runs last, so whatever the engine does in response sees the new parent and the final
    // placement.
    self.engine_->refreshActive(self);
}

// ---- Scene -----------------------------------------------------------------------------------

GameObject& Scene::create(std::string name, GameObject* parent) {
    auto obj = std::make_unique<GameObject>(std::move(name), *engine_);
    GameObject& ref = *obj;
    ref.scene_ = this;
    ++engine_->hierarchyEdits_;
    if (parent) {
        ref.parent_ = parent;
        // Descendants of a template are templates too, which keeps their behaviours out of the
        // engine's registration.
        ref.template_ = parent->template_;
        parent->children_.push_back(std::move(obj));
    } else {
        roots_.push_back(std::move(obj));
    }
    // A new object starts inactive; the refresh waits until its scene, parent and owning list are
    // in place.
    engine_->refreshActive(ref);
    return ref;
}

// With no refresh here activeInHierarchy_ stays false, so components attached to the template are
// not activated.
GameObject& Scene::createTemplate(std::string name) {
    auto obj = std::make_unique<GameObject>(std::move(name), *engine_);
    GameObject& ref = *obj;
    ref.scene_ = this;
    ref.template_ = true;
    templates_.push_back(std::move(obj));
    return ref;
}

}  // namespace sd
