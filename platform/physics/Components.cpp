/*
 * Connects the rigidbody and collider components to the physics world. Enabling a component
 * registers it with PhysicsSystem, which creates its counterpart in the world and keeps a raw
 * pointer to it, so components unregister before they die. Each fixed step pushes changed settings
 * and transforms into the world, advances it, copies the resulting poses back to the transforms
 * and then delivers the events. Stamps over the transform chain tell outside movement from the
 * system's own writes, and removal can deliver exit events at once, outside a step.
 */
#include "platform/physics/Components.h"

#include <algorithm>

#include "platform/base/Log.h"

namespace sd {

SD_REGISTER(Rigidbody)
SD_REGISTER(Collider)
SD_REGISTER(BoxCollider)
SD_REGISTER(SphereCollider)
SD_REGISTER(CapsuleCollider)
SD_REGISTER(MeshCollider)

btVector3 toBt(Vec3 v) { return btVector3(v.x, v.y, v.z); }
btQuaternion toBt(Quat q) { return btQuaternion(q.x, q.y, q.z, q.w); }
Vec3 fromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
Quat fromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

namespace {

// The world carries this number as user data in place of a pointer. The index fills the upper 32
// bits and the generation the lower: index 5, generation 2 becomes 0x500000002.
std::uint64_t pack(ObjectId id) { return (std::uint64_t(id.index) << 32) | id.generation; }

Object* unpack(std::uint64_t user) {
    ObjectId id{static_cast<std::uint32_t>(user >> 32), static_cast<std::uint32_t>(user)};
    return RefBase(id).object();
}

// Changes whenever a transform on the chain from G up to (not including) STOP is written or
// the chain itself changes; the physics system compares it to notice placement.
std::uint64_t chainStamp(const GameObject& g, const GameObject* stop) {
    std::uint64_t h = 1469598103934665603ull;
    // A null STOP walks to the root. For a collider two levels below its body, only the collider's
    // object and the one between are hashed, so movement of the body itself leaves the stamp
    // unchanged. The address is mixed in so that a new parent with the same version still alters
    // it.
    for (const GameObject* p = &g; p && p != stop; p = p->parent()) {
        h = (h ^ p->transform().version()) * 1099511628211ull;
        h = (h ^ reinterpret_cast<std::uintptr_t>(p)) * 1099511628211ull;
    }
    return h;
}

btTransform worldPose(const Transform& t) {
    // Only rotation and position go into the pose; scale reaches the world separately, through the
    // shape description.
    return btTransform(toBt(t.rotation()), toBt(t.position()));
}

bool sameShape(const physics::ShapeDesc& a, const physics::ShapeDesc& b) {
    return a.type == b.type && a.halfExtents == b.halfExtents && a.radius == b.radius &&
           a.height == b.height && a.axis == b.axis && a.mesh == b.mesh && a.convex == b.convex &&
           a.scale == b.scale;
}

// Mirrored objects have negative scale, which would turn a shape's extents negative.
btVector3 absScale(Vec3 s) { return btVector3(std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)); }

}  // namespace

// ---- Rigidbody --------------------------------------------------------------------------------
Rigidbody::Rigidbody(const Rigidbody& o)
    : Behaviour(o),
      mass_(o.mass_),
      drag_(o.drag_),
      angularDrag_(o.angularDrag_),
      useGravity_(o.useGravity_),
      isKinematic_(o.isKinematic_),
      constraints_(o.constraints_),
      centerOfMass_(o.centerOfMass_) {}

Rigidbody::~Rigidbody() {
    // The system's list holds a raw pointer to this body. When onDestroy has run already, system_
    // is null and nothing happens here.
    if (system_) system_->remove(*this, true);
}

void Rigidbody::describe(Describe<Rigidbody>& d) {
    d.field("mass", &Rigidbody::mass_)
        .field("drag", &Rigidbody::drag_)
        .field("angularDrag", &Rigidbody::angularDrag_)
        .field("useGravity", &Rigidbody::useGravity_)
        .field("isKinematic", &Rigidbody::isKinematic_)
        .field("constraints", &Rigidbody::constraints_)
        .field("centerOfMass", &Rigidbody::centerOfMass_)
        .op("setKinematic", &Rigidbody::setKinematic);
}

void Rigidbody::onEnable() { engine().service<PhysicsSystem>().add(*this); }
void Rigidbody::onDisable() {
    // False keeps the world body, merely disabled, so add() can switch the same one on again;
    // system_ stays set meanwhile, and setters still reach it.
    if (system_) system_->remove(*this, false);
}
void Rigidbody::onDestroy() {
    if (system_) system_->remove(*this, true);
}

void Rigidbody::setMass(float m) {
    // The floor keeps mass above zero: setMass(0) stores 0.0001.
    mass_ = std::max(m, 1e-4f);
    // Before registration the value just waits in the field, and add() copies it into the new
    // body. The other setters follow the same pattern.
    if (system_) system_->applySettings(*this);
}
void Rigidbody::setDrag(float d) {
    drag_ = std::max(d, 0.0f);
    if (system_) system_->applySettings(*this);
}
void Rigidbody::setAngularDrag(float d) {
    angularDrag_ = std::max(d, 0.0f);
    if (system_) system_->applySettings(*this);
}
void Rigidbody::setUseGravity(bool on) {
    useGravity_ = on;
    if (system_) system_->applySettings(*this);
}
void Rigidbody::setKinematic(bool on) {
    isKinematic_ = on;
    if (system_) system_->applySettings(*this);
}
void Rigidbody::setConstraints(std::uint8_t freeze) {
    constraints_ = freeze;
    if (system_) system_->applySettings(*this);
}

void Rigidbody::setCenterOfMass(Vec3 local) {
    centerOfMass_ = local;
    // The centre of mass has no entry in the applied_ snapshot that applySettings() compares, so
    // it is sent to the world directly.
    if (system_) system_->world().setCenterOfMass(body_, toBt(local));
}

Vec3 Rigidbody::velocity() const {
    // A body that is not registered has no motion to report and reads as zero.
    return system_ ? fromBt(system_->world().linearVelocity(body_)) : Vec3{};
}
void Rigidbody::setVelocity(Vec3 v) {
    // Unlike the settings, a velocity has no field to wait in: before registration the call has no
    // effect.
    if (system_) system_->world().setLinearVelocity(body_, toBt(v));
}
Vec3 Rigidbody::angularVelocity() const {
    return system_ ? fromBt(system_->world().angularVelocity(body_)) : Vec3{};
}
void Rigidbody::setAngularVelocity(Vec3 w) {
    if (system_) system_->world().setAngularVelocity(body_, toBt(w));
}
Vec3 Rigidbody::position() const {
    // Read from the world, so during a step's callbacks and after setPose this is the simulated
    // position; the transform stands in until a world body exists.
    return system_ ? fromBt(system_->world().pose(body_).getOrigin()) : transform().position();
}
Quat Rigidbody::rotation() const {
    return system_ ? fromBt(system_->world().pose(body_).getRotation()) : transform().rotation();
}

void Rigidbody::addForce(Vec3 f, ForceMode mode) {
    // Forces are not queued: without a world body this call, and the other force and torque calls
    // below, do nothing.
    if (system_) system_->world().addForce(body_, toBt(f), mode);
}
void Rigidbody::addRelativeForce(Vec3 f, ForceMode mode) {
    if (system_) system_->world().addRelativeForce(body_, toBt(f), mode);
}
void Rigidbody::addForceAtPosition(Vec3 f, Vec3 p, ForceMode mode) {
    if (system_) system_->world().addForceAtPosition(body_, toBt(f), toBt(p), mode);
}
void Rigidbody::addTorque(Vec3 t, ForceMode mode) {
    if (system_) system_->world().addTorque(body_, toBt(t), mode);
}
void Rigidbody::addRelativeTorque(Vec3 t, ForceMode mode) {
    if (system_) system_->world().addRelativeTorque(body_, toBt(t), mode);
}
void Rigidbody::movePosition(Vec3 p) {
    if (!system_) return;
    // Starting from the current pose keeps the rotation while the origin is replaced;
    // moveRotation() does the reverse.
    btTransform t = system_->world().pose(body_);
    t.setOrigin(toBt(p));
    system_->world().moveKinematic(body_, t);
}
void Rigidbody::moveRotation(Quat q) {
    if (!system_) return;
    btTransform t = system_->world().pose(body_);
    t.setRotation(toBt(q));
    system_->world().moveKinematic(body_, t);
}

// ---- Colliders --------------------------------------------------------------------------------
Collider::Collider(const Collider& o) : Behaviour(o), isTrigger(o.isTrigger), center(o.center) {}

Collider::~Collider() {
    // Clears the raw pointers held in the system's lists; harmless after onDisable, which leaves
    // system_ null.
    if (system_) system_->remove(*this);
}

void Collider::describe(Describe<Collider>& d) {
    d.field("isTrigger", &Collider::isTrigger).field("center", &Collider::center);
}

void Collider::setTrigger(bool on) {
    isTrigger = on;
    // Applied at once rather than at the next step, so exits caused by the switch can be delivered
    // inside this call.
    if (system_) system_->applySettings(*this);
}

void Collider::refresh() {
    // A static collider's fields are no longer polled after its first step, so later writes to
    // them need this call.
    if (system_) system_->applySettings(*this);
}

Rigidbody* Collider::attachedRigidbody() const { return body_; }

void Collider::onEnable() { engine().service<PhysicsSystem>().add(*this); }
void Collider::onDisable() {
    if (system_) system_->remove(*this);
}

bool Collider::shapeDiffers(const physics::ShapeDesc& applied) const {
    physics::ShapeDesc s = shape();
    // shape() knows nothing of the object's scale. Borrowing the applied scale keeps it out of the
    // comparison; syncCollider() handles scale changes.
    s.scale = applied.scale;
    return !sameShape(s, applied);
}

bool BoxCollider::shapeDiffers(const physics::ShapeDesc& applied) const {
    // Compares the two values a box depends on without building a description: size (2, 4, 2)
    // matches applied half extents (1, 2, 1).
    return applied.type != physics::ShapeType::Box ||
           applied.halfExtents != btVector3(size.x, size.y, size.z) * 0.5f;
}

physics::ShapeDesc BoxCollider::shape() const {
    return physics::ShapeDesc::box(btVector3(size.x, size.y, size.z) * 0.5f);
}
void BoxCollider::describe(Describe<BoxCollider>& d) { d.field("size", &BoxCollider::size); }

physics::ShapeDesc SphereCollider::shape() const { return physics::ShapeDesc::sphere(radius); }
void SphereCollider::describe(Describe<SphereCollider>& d) {
    d.field("radius", &SphereCollider::radius);
}

physics::ShapeDesc CapsuleCollider::shape() const {
    // The direction selects an axis and is held to 0..2, so 5 is treated as 2.
    return physics::ShapeDesc::capsule(radius, height, std::clamp(direction, 0, 2));
}
void CapsuleCollider::describe(Describe<CapsuleCollider>& d) {
    d.field("radius", &CapsuleCollider::radius)
        .field("height", &CapsuleCollider::height)
        .field("direction", &CapsuleCollider::direction);
}

void MeshCollider::setConvex(bool on) {
    convex = on;
    // Goes through the service rather than system_; applySettings() returns at once for a collider
    // that is not registered.
    engine().service<PhysicsSystem>().applySettings(*this);
}

physics::ShapeDesc MeshCollider::shape() const {
    // Without a mesh the collider borrows the shape of a box collider on the same object, and
    // failing that becomes a cube of side 1, given here as half extents of 0.5.
    if (sharedMesh) return physics::ShapeDesc::meshShape(sharedMesh, convex);
    if (auto* box = gameObject().getComponent<BoxCollider>()) return box->shape();
    return physics::ShapeDesc::box(btVector3(0.5f, 0.5f, 0.5f));
}
void MeshCollider::describe(Describe<MeshCollider>& d) { d.field("convex", &MeshCollider::convex); }

// ---- PhysicsSystem ----------------------------------------------------------------------------
PhysicsSystem::PhysicsSystem(Engine& engine) : engine_(engine) {}

PhysicsSystem::~PhysicsSystem() {
    // Components may outlive the system. Clearing their back pointers stops their destructors from
    // calling into it; null entries are holes left by removals.
    for (Collider* c : colliders_) {
        if (!c) continue;
        c->system_ = nullptr;
        c->body_ = nullptr;
    }
    for (Rigidbody* rb : bodies_) rb->system_ = nullptr;
}

Rigidbody* PhysicsSystem::rigidbodyOf(std::uint64_t user) {
    // The cast gives null when the id resolves to nothing or to an object of another type.
    return dynamic_cast<Rigidbody*>(unpack(user));
}
Collider* PhysicsSystem::colliderOf(std::uint64_t user) {
    return dynamic_cast<Collider*>(unpack(user));
}

void PhysicsSystem::setLayersCollide(std::string_view a, std::string_view b, bool collide) {
    world_.setLayersCollide(engine_.layer(a), engine_.layer(b), collide);
}

bool PhysicsSystem::layersCollide(std::string_view a, std::string_view b) {
    return world_.layersCollide(engine_.layer(a), engine_.layer(b));
}

std::optional<RaycastHit> PhysicsSystem::raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                                 std::uint32_t layerMask, bool hitTriggers) {
    auto hit = world_.raycast(toBt(origin), toBt(direction), maxDistance, layerMask, hitTriggers);
    if (!hit) return std::nullopt;
    RaycastHit out;
    out.collider = colliderOf(hit->user);
    // A hit without a live collider component counts as no hit; the ray is not continued to
    // whatever lies behind it.
    if (!out.collider) return std::nullopt;
    out.gameObject = &out.collider->gameObject();
    out.rigidbody = out.collider->attachedRigidbody();
    out.point = fromBt(hit->point);
    out.normal = fromBt(hit->normal);
    out.distance = hit->distance;
    return out;
}

btTransform PhysicsSystem::colliderPose(const Collider& c, const Rigidbody* body) const {
    const Transform& t = c.transform();
    // The centre offset passes through the object's transform, so it follows the object's
    // placement.
    btTransform world(toBt(t.rotation()), toBt(t.transformPoint(c.center)));
    if (!body) return world;
    // With a body the pose is relative to it: for an unrotated body at x = 10 and a collider
    // centre at x = 12, the result is x = 2. Bodies move their colliders, so this holds while the
    // body travels.
    return worldPose(body->transform()).inverse() * world;
}

void PhysicsSystem::add(Rigidbody& rb) {
    GameObject& go = rb.gameObject();
    btTransform pose = worldPose(go.transform());
    // A body disabled earlier is still in the world and in bodies_, so it is switched on again
    // instead of being created and listed twice.
    if (rb.system_ && world_.valid(rb.body_)) {
        world_.setBodyEnabled(rb.body_, true);
        world_.setPose(rb.body_, pose);  // it may have been moved while inactive
    } else {
        physics::BodyDesc d;
        d.mass = rb.mass_;
        d.drag = rb.drag_;
        d.angularDrag = rb.angularDrag_;
        d.useGravity = rb.useGravity_;
        d.kinematic = rb.isKinematic_;
        d.freeze = rb.constraints_;
        d.centerOfMass = toBt(rb.centerOfMass_);
        d.layer = go.layer;
        d.user = pack(rb.id());
        rb.body_ = world_.createBody(d, pose);
        rb.system_ = this;
        // The snapshot must equal what the description above carried, since applySettings() sends
        // only values that differ from it.
        rb.applied_ = {rb.mass_,        rb.drag_,        rb.angularDrag_, rb.useGravity_,
                       rb.isKinematic_, rb.constraints_, go.layer};
        bodies_.push_back(&rb);
    }
    // Recorded after the pose is set, so the next step does not take this placement for an outside
    // move.
    rb.stamp_ = chainStamp(go, nullptr);
    rb.written_ = world_.pose(rb.body_);
    // Colliders already registered below this body now move with it, in the order they were
    // registered. They are looked for below the body rather than among all registered
    // colliders: a level's bodies come to life among thousands of static pieces.
    std::vector<Collider*> adopt;
    // The nearest rigidbody must be this one: colliders under a nested body stay with that body.
    // Those already attached, as after a disable and enable, are left alone.
    for (Collider* c : go.getComponentsInChildren<Collider>(true))
        if (c->system_ == this && c->slot_ < colliders_.size() && colliders_[c->slot_] == c &&
            c->body_ != &rb && c->gameObject().getComponentInParent<Rigidbody>() == &rb)
            adopt.push_back(c);
    // Children come in hierarchy order; sorting by slot restores registration order.
    std::sort(adopt.begin(), adopt.end(), [](const Collider* x, const Collider* y) { return x->slot_ < y->slot_; });
    for (Collider* c : adopt) {
        // Attaching means creating the collider anew, because its pose changes from world space to
        // the body's space. add() now finds this body registered.
        remove(*c);
        add(*c);
    }
}

void PhysicsSystem::remove(Rigidbody& rb, bool destroyBody) {
    if (!rb.system_) return;
    if (!destroyBody) {
        // The attached colliders keep their link to the disabled body, ready for it to return.
        world_.setBodyEnabled(rb.body_, false);
        dispatchPendingExits();
        return;
    }
    // Gathered first, because removing a collider clears its body_ and may compact colliders_
    // during the walk.
    std::vector<Collider*> attached;
    for (Collider* c : colliders_)
        if (c && c->body_ == &rb) attached.push_back(c);
    // The colliders leave the world before the body they are attached to is destroyed.
    for (Collider* c : attached) remove(*c);
    world_.destroyBody(rb.body_);
    std::erase(bodies_, &rb);
    rb.body_ = {};
    // Must be null before the colliders are added again: add() may still find this component on
    // the object and would otherwise attach them to the destroyed body.
    rb.system_ = nullptr;
    for (Collider* c : attached)
        if (c->isActiveAndEnabled()) add(*c);  // static now, or on a body further up
    dispatchPendingExits();
}

void PhysicsSystem::add(Collider& c) {
    // Adding a registered collider again is a no-op, which keeps it from being listed twice.
    if (c.system_) return;
    GameObject& go = c.gameObject();
    Rigidbody* rb = go.getComponentInParent<Rigidbody>();
    // A body that is not registered or not active cannot carry the collider yet. It starts as
    // static, and the body's own add() adopts it later.
    if (rb && (!rb->system_ || !rb->isActiveAndEnabled())) rb = nullptr;
    physics::ColliderDesc d;
    d.shape = c.shape();
    d.shape.scale = absScale(go.transform().lossyScale());
    d.isTrigger = c.isTrigger;
    d.layer = go.layer;
    d.user = pack(c.id());
    // A default body id means static, and colliderPose() then returns a world pose instead of a
    // relative one.
    c.id_ = world_.createCollider(d, rb ? rb->body_ : physics::BodyId{}, colliderPose(c, rb));
    c.system_ = this;
    c.body_ = rb;
    // The stamp stops below the body, matching the relative pose: when only the body moves, the
    // collider needs no update.
    c.stamp_ = chainStamp(go, rb ? &rb->gameObject() : nullptr);
    if (!rb) go.transform().watch();  // a static collider is looked at again only once moved
    c.appliedTrigger_ = c.isTrigger;
    c.appliedLayer_ = go.layer;
    c.appliedShape_ = d.shape;
    // Keeps a static collider in the step list until its first step has applied fields written
    // after this call.
    c.settingsPending_ = true;
    // Each collider remembers its place in both lists, so removal clears an entry without
    // searching.
    c.slot_ = colliders_.size();
    colliders_.push_back(&c);
    c.stepSlot_ = stepColliders_.size();
    stepColliders_.push_back(&c);
    // Events find the component through this table by world index; a collider without an index is
    // found by its user value instead.
    if (c.id_.index != physics::ColliderId::kNone) {
        if (c.id_.index >= byWorldIndex_.size()) byWorldIndex_.resize(c.id_.index + 1, nullptr);
        byWorldIndex_[c.id_.index] = &c;
    }
}

Collider* PhysicsSystem::colliderFor(physics::ColliderId id, std::uint64_t user) const {
    if (id.index < byWorldIndex_.size())
        if (Collider* c = byWorldIndex_[id.index]; c && c->id_ == id) return c;
    return colliderOf(user);  // one removed meanwhile, or made on the world directly
}

void PhysicsSystem::compactColliders() {
    std::erase(colliders_, nullptr);
    // Erasing shifts entries down, so each stored slot must be renumbered. The order of
    // registration is kept.
    for (std::size_t i = 0; i < colliders_.size(); ++i) colliders_[i]->slot_ = i;
    colliderHoles_ = 0;
}

void PhysicsSystem::compactStepColliders() {
    // Besides the holes, static colliders with nothing pending leave. Their stepSlot_ is not
    // reset, which is why remove() checks that the slot still holds the collider.
    std::erase_if(stepColliders_, [](const Collider* c) { return !c || !(c->body_ || c->settingsPending_); });
    for (std::size_t i = 0; i < stepColliders_.size(); ++i) stepColliders_[i]->stepSlot_ = i;
    stepHoles_ = 0;
}

void PhysicsSystem::remove(Collider& c) {
    if (!c.system_) return;
    // A static collider may have left the step list long ago, and its old slot may now belong to
    // another.
    if (c.stepSlot_ < stepColliders_.size() && stepColliders_[c.stepSlot_] == &c) {
        stepColliders_[c.stepSlot_] = nullptr;
        // Compaction waits until more than half the entries are holes, which spreads its cost over
        // many removals: of 4 entries, 2 holes stay (4 > 4 is false) and the third triggers it.
        // During a walk it would shift entries under the loop, so it is put off.
        if (++stepHoles_ * 2 > stepColliders_.size() && !walkingColliders_) compactStepColliders();
    }
    if (c.id_.index < byWorldIndex_.size() && byWorldIndex_[c.id_.index] == &c)
        byWorldIndex_[c.id_.index] = nullptr;
    world_.destroyCollider(c.id_);
    if (c.slot_ < colliders_.size() && colliders_[c.slot_] == &c) {
        colliders_[c.slot_] = nullptr;
        if (++colliderHoles_ * 2 > colliders_.size() && !walkingColliders_) compactColliders();
    } else {
        std::erase(colliders_, &c);  // never expected; keeps the list right if it happens
    }
    // Reset before the exits go out, so a callback sees the collider as unregistered and a second
    // remove() returns at once.
    c.id_ = {};
    c.system_ = nullptr;
    c.body_ = nullptr;
    dispatchPendingExits();
}

void PhysicsSystem::applySettings(Rigidbody& rb) {
    if (!rb.system_) return;
    auto& a = rb.applied_;
    const physics::BodyId id = rb.body_;
    // Each value is compared with what the world last received, so calling this every step costs
    // only comparisons when nothing changed.
    if (rb.isKinematic_ != a.isKinematic) {
        world_.setKinematic(id, rb.isKinematic_);
        a.isKinematic = rb.isKinematic_;
    }
    // The assignment inside the argument updates the snapshot and passes the new value in one go;
    // the lines below do the same.
    if (rb.mass_ != a.mass) world_.setMass(id, a.mass = rb.mass_);
    if (rb.drag_ != a.drag) world_.setDrag(id, a.drag = rb.drag_);
    if (rb.angularDrag_ != a.angularDrag)
        world_.setAngularDrag(id, a.angularDrag = rb.angularDrag_);
    if (rb.useGravity_ != a.useGravity) world_.setUseGravity(id, a.useGravity = rb.useGravity_);
    if (rb.constraints_ != a.constraints) world_.setFreeze(id, a.constraints = rb.constraints_);
    // The layer belongs to the game object, so a change to it is noticed only by this comparison.
    int layer = rb.gameObject().layer;
    if (layer != a.layer) world_.setBodyLayer(id, a.layer = layer);
}

void PhysicsSystem::applySettings(Collider& c) {
    if (!c.system_) return;
    if (c.isTrigger != c.appliedTrigger_) {
        world_.setTrigger(c.id_, c.appliedTrigger_ = c.isTrigger);
        // Changing the trigger flag can end current overlaps, whose exits are delivered now.
        dispatchPendingExits();
    }
    int layer = c.gameObject().layer;
    if (layer != c.appliedLayer_) world_.setColliderLayer(c.id_, c.appliedLayer_ = layer);
    if (c.shapeDiffers(c.appliedShape_)) {
        physics::ShapeDesc s = c.shape();
        // A fresh shape() carries no object scale; the applied one is kept, or a scaled collider
        // would change size on any field edit.
        s.scale = c.appliedShape_.scale;
        world_.setShape(c.id_, s);
        c.appliedShape_ = s;
    }
}

void PhysicsSystem::syncNow(Rigidbody& rb) {
    if (!rb.system_) return;
    btTransform pose = worldPose(rb.transform());
    // Places the body immediately instead of at the next step. The new stamp then keeps
    // syncBeforeStep() from placing it a second time.
    world_.setPose(rb.body_, pose);
    rb.stamp_ = chainStamp(rb.gameObject(), nullptr);
    // Read back rather than copied from pose, so writeBack() compares against exactly what the
    // world holds.
    rb.written_ = world_.pose(rb.body_);
}

void PhysicsSystem::syncBeforeStep() {
    for (Rigidbody* rb : bodies_) {
        // A disabled body is skipped; add() takes its current transform when it is enabled.
        if (!world_.bodyEnabled(rb->body_)) continue;
        applySettings(*rb);
        // The chain runs to the root, so moving a parent object also counts as moving the body.
        std::uint64_t stamp = chainStamp(rb->gameObject(), nullptr);
        // Placing a body only when its stamp changed leaves undisturbed the ones the simulation
        // alone has moved.
        if (stamp != rb->stamp_) {
            world_.setPose(rb->body_, worldPose(rb->transform()));
            rb->stamp_ = stamp;
            rb->written_ = world_.pose(rb->body_);
        }
    }
    // Static colliders watch their transforms: while none of those was written, their poses
    // are known to hold and only the colliders on bodies, or with settings pending, are looked at.
    const std::uint64_t writes = engine_.watchedWrites();
    // One counter stands for the watched transforms, so a level at rest skips its static colliders
    // altogether. When it changes, the whole list is walked, and the stamps pick out those that
    // moved.
    const bool staticsMayHaveMoved = writes != staticWritesSeen_;
    staticWritesSeen_ = writes;
    // Settings applied here may run trigger exits, whose callbacks may remove colliders: the
    // lists are walked by index and compacted only afterwards.
    walkingColliders_ = true;
    if (staticsMayHaveMoved) {
        // The size is read on each pass, so colliders added by a callback are reached too, and the
        // null test skips those removed.
        for (std::size_t i = 0; i < colliders_.size(); ++i)
            if (colliders_[i]) syncCollider(*colliders_[i], true);
    } else {
        for (std::size_t i = 0; i < stepColliders_.size(); ++i)
            if (stepColliders_[i]) syncCollider(*stepColliders_[i], false);
    }
    walkingColliders_ = false;
    // Makes up for the compaction that remove() put off during the walk.
    if (colliderHoles_ * 2 > colliders_.size()) compactColliders();
    compactStepColliders();  // static colliders past their first step leave the list
}

void PhysicsSystem::syncCollider(Collider& c, bool staticsMayHaveMoved) {
    // A collider on a body follows its fields every step; a static one (most of a level)
    // on its first step, for fields written just after it was added, and on refresh().
    if (c.body_ || c.settingsPending_) {
        // Cleared before applying, so the collider can leave the step list when it is compacted
        // after the walk.
        c.settingsPending_ = false;
        applySettings(c);
    } else if (!staticsMayHaveMoved) {
        return;
    }
    const GameObject& go = c.gameObject();
    std::uint64_t stamp = chainStamp(go, c.body_ ? &c.body_->gameObject() : nullptr);
    // Unchanged placement ends the work here, before the costlier scale and pose calculations.
    if (stamp == c.stamp_) return;
    c.stamp_ = stamp;
    btVector3 scale = absScale(go.transform().lossyScale());
    // A new scale needs a new shape in the world, while a plain move needs only the pose below.
    if (scale != c.appliedShape_.scale) {
        c.appliedShape_.scale = scale;
        world_.setShape(c.id_, c.appliedShape_);
    }
    world_.setColliderPose(c.id_, colliderPose(c, c.body_));
}

void PhysicsSystem::writeBack() {
    for (Rigidbody* rb : bodies_) {
        // Poses flow back only from bodies the simulation drives; kinematic ones take theirs from
        // the transform in syncBeforeStep().
        if (!world_.bodyEnabled(rb->body_) || world_.kinematic(rb->body_)) continue;
        btTransform pose = world_.pose(rb->body_);
        // A body at rest keeps exactly the same pose, so its transform is not written and its
        // version does not change.
        if (!(pose == rb->written_)) {
            rb->transform().setPositionAndRotation(fromBt(pose.getOrigin()),
                                                   fromBt(pose.getRotation()));
            rb->written_ = pose;
        }
        // Writing the transform changes the stamp. Taking it afresh stops the next step from
        // reading the simulation's own result as an outside move and placing the body again.
        rb->stamp_ = chainStamp(rb->gameObject(), nullptr);
    }
}

void PhysicsSystem::fixedStep(float) {
    // The order matters: outside changes enter before the step, and callbacks run after
    // writeBack(), so they see transforms that match the new poses. What they change is picked up
    // by the next step.
    syncBeforeStep();
    world_.step();
    writeBack();
    dispatch(world_.events(), true);
}

void PhysicsSystem::dispatchPendingExits() {
    // Held in a local list, so a callback that removes another collider can start a dispatch of
    // its own while this one is still looping.
    std::vector<physics::Event> exits = world_.takePendingExits();
    if (!exits.empty()) dispatch(exits, false);
}

// Each event reaches the first collider's side, then the second's. A side is the collider's
// object and, when the collider sits below its body's object, that object too.
void PhysicsSystem::dispatch(const std::vector<physics::Event>& events, bool checkLive) {
    using physics::EventType;
    for (const physics::Event& e : events) {
        // The user value lets an exit still find a component whose world collider is already gone.
        Collider* a = colliderFor(e.a, e.userA);
        Collider* b = colliderFor(e.b, e.userB);
        // If either component no longer exists, neither side hears of the event.
        if (!a || !b) continue;
        bool ending = e.type == EventType::TriggerExit || e.type == EventType::ContactExit;
        // An overlap ended by a removal during this dispatch was already reported as an exit.
        if (checkLive && !ending && (a->colliderId() != e.a || b->colliderId() != e.b)) continue;
        // For a collider on the body's own object the second entry stays null, so that object is
        // not told twice.
        auto sides = [](Collider& c) {
            std::array<GameObject*, 2> out{&c.gameObject(), nullptr};
            if (Rigidbody* rb = c.attachedRigidbody(); rb && &rb->gameObject() != out[0])
                out[1] = &rb->gameObject();
            return out;
        };
        // Both sides are worked out before any callback runs, since a callback may detach a
        // collider from its body.
        auto aSides = sides(*a);
        auto bSides = sides(*b);
        switch (e.type) {
            case EventType::TriggerEnter:
            case EventType::TriggerStay:
            case EventType::TriggerExit: {
                int phase = e.type == EventType::TriggerEnter  ? 0
                            : e.type == EventType::TriggerStay ? 1
                                                               : 2;
                // Each side is handed the other side's collider.
                for (GameObject* g : aSides)
                    if (g) engine_.sendTrigger(*g, phase, *b);
                for (GameObject* g : bSides)
                    if (g) engine_.sendTrigger(*g, phase, *a);
                break;
            }
            case EventType::ContactEnter:
            case EventType::ContactExit: {
                // Contacts have no stay event here, so exit is phase 1, where for triggers it is
                // 2.
                int phase = e.type == EventType::ContactEnter ? 0 : 1;
                Collision forA{b,
                               &b->gameObject(),
                               b->attachedRigidbody(),
                               fromBt(e.point),
                               fromBt(e.normal),
                               e.relativeSpeed};
                // The second side gets the same point and speed with the normal reversed: (0, 1,
                // 0) for the first is (0, -1, 0) for the second.
                Collision forB{a,
                               &a->gameObject(),
                               a->attachedRigidbody(),
                               fromBt(e.point),
                               -fromBt(e.normal),
                               e.relativeSpeed};
                for (GameObject* g : aSides)
                    if (g) engine_.sendCollision(*g, phase, forA);
                for (GameObject* g : bSides)
                    if (g) engine_.sendCollision(*g, phase, forB);
                break;
            }
        }
    }
}

}  // namespace sd
