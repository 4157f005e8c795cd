#include "platform/physics/PhysicsWorld.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <LinearMath/btQuickprof.h>

#include <algorithm>
#include <cmath>

#include "platform/base/Log.h"
#include "platform/physics/InputChecks.h"

namespace sd::physics {

namespace {

// A new solid contact needs a point at most this far apart; an existing one lasts while Bullet
// keeps any point (its breaking threshold). The gap stops resting contacts from flickering.
constexpr float kContactStartDistance = 0.005f;
// A trigger overlap starts at true penetration and lasts while the gap stays below this.
constexpr float kTriggerKeepDistance = 0.005f;
constexpr float kMinMass = 1e-4f;

enum ObjectKind : int { KindBody = 1, KindCollider = 2 };

// Bullet times every stage of its step into a profile tree nobody reads here; at a few
// microseconds a step that bookkeeping is a noticeable share of it.
void noProfileEnter(const char*) {}
void noProfileLeave() {}

btTransform translation(const btVector3& v) { return btTransform(btQuaternion::getIdentity(), v); }

btVector3 absVec(const btVector3& v) {
    return btVector3(std::fabs(v.x()), std::fabs(v.y()), std::fabs(v.z()));
}

btVector3 factorFromFreeze(std::uint8_t freeze, int firstBit) {
    return btVector3((freeze & (1 << firstBit)) ? 0.0f : 1.0f,
                     (freeze & (1 << (firstBit + 1))) ? 0.0f : 1.0f,
                     (freeze & (1 << (firstBit + 2))) ? 0.0f : 1.0f);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
struct ColliderData {
    std::uint32_t generation = 0;
    bool alive = false;
    ColliderDesc desc;
    std::uint32_t body = Handle<BodyTag>::kNone;  // owning body's index, or none when static
    btTransform local = btTransform::getIdentity();
    bool hullForDynamic = false;  // shape was built as a hull because the body is dynamic
    std::unique_ptr<btTriangleMesh> triangles;  // must outlive `shape`
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;  // static colliders and triggers
    bool inWorld = false;
    bool queued = false;  // a static collider waiting to enter the broadphase (see flushStatics)
    int broadphasePairs = 0;  // Bullet pairs its object is in (see CountingPairCache)
};

struct BodyData {
    std::uint32_t generation = 0;
    bool alive = false;
    bool enabled = true;
    bool inWorld = false;
    BodyDesc desc;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    std::vector<std::uint32_t> colliders;  // every attached collider, in attach order
    std::vector<std::uint32_t> children;   // compound child index -> collider index
    btVector3 pendingAngularDelta{0, 0, 0};
    btVector3 preStepLinear{0, 0, 0};
    btVector3 preStepAngular{0, 0, 0};
    btTransform kinematicTarget = btTransform::getIdentity();
    bool hasKinematicTarget = false;
};

namespace {

// Bullet's world with three of its per-step passes cut to what they do here. Bullet walks every
// collision object (a whole level's) to find kinematic bodies to save the pose of; they are
// among this world's own bodies. It predicts every body's motion for continuous collision,
// which no body asks for (none has a motion threshold): the pass then only resets hit fractions.
// And it damps every body by powers of one minus its damping, which is zero here (drag has its
// own rule in step(), and no body is made with Bullet's additional damping): a factor of one.
class StepWorld final : public btDiscreteDynamicsWorld {
  public:
    StepWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
              btCollisionConfiguration* config, const std::vector<BodyData>& bodies)
        : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config), bodies_(bodies) {}

  protected:
    void predictUnconstraintMotion(btScalar dt) override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody& body = *m_nonStaticRigidBodies[i];
            if (body.isStaticOrKinematicObject()) continue;
            if (body.getLinearDamping() != btScalar(0) || body.getAngularDamping() != btScalar(0))
                body.applyDamping(dt);
            body.predictIntegratedTransform(dt, body.getInterpolationWorldTransform());
        }
    }
    void saveKinematicState(btScalar dt) override {
        for (const BodyData& b : bodies_) {
            if (!b.alive || !b.inWorld) continue;
            btRigidBody& rb = *b.body;
            if (rb.getActivationState() != ISLAND_SLEEPING && rb.isKinematicObject()) rb.saveKinematicState(dt);
        }
    }
    void createPredictiveContacts(btScalar dt) override {
        bool continuous = false;
        if (getDispatchInfo().m_useContinuous)
            for (int i = 0; i < m_nonStaticRigidBodies.size() && !continuous; ++i)
                continuous = m_nonStaticRigidBodies[i]->getCcdSquareMotionThreshold() != btScalar(0);
        if (continuous) {
            btDiscreteDynamicsWorld::createPredictiveContacts(dt);
            return;
        }
        releasePredictiveContacts();
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) m_nonStaticRigidBodies[i]->setHitFraction(1);
    }

  private:
    const std::vector<BodyData>& bodies_;
};

// Bullet's pair cache, counting how many pairs each collider with its own Bullet object (a
// static one or a trigger) is in. Removing an object from the broadphase makes Bullet scan every
// pair twice, for pairs to clean and to drop; for a collider in none, both scans would find
// nothing and are skipped. So a level torn down while bodies rest on it (each in a few pairs)
// costs its number of pieces plus the number of pairs, not their product. Bodies are not
// counted: their removal scans as before.
class CountingPairCache final : public btHashedOverlappingPairCache {
  public:
    explicit CountingPairCache(std::vector<ColliderData>& colliders) : colliders_(colliders) {}

    btBroadphasePair* addOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b) override {
        const int before = getNumOverlappingPairs();
        btBroadphasePair* pair = btHashedOverlappingPairCache::addOverlappingPair(a, b);
        if (getNumOverlappingPairs() != before) count(a, 1), count(b, 1);
        return pair;
    }
    void* removeOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b, btDispatcher* d) override {
        const int before = getNumOverlappingPairs();
        void* info = btHashedOverlappingPairCache::removeOverlappingPair(a, b, d);
        if (getNumOverlappingPairs() != before) count(a, -1), count(b, -1);
        return info;
    }
    void removeOverlappingPairsContainingProxy(btBroadphaseProxy* p, btDispatcher* d) override {
        if (!unpaired(p)) btHashedOverlappingPairCache::removeOverlappingPairsContainingProxy(p, d);
    }
    void cleanProxyFromPairs(btBroadphaseProxy* p, btDispatcher* d) override {
        if (!unpaired(p)) btHashedOverlappingPairCache::cleanProxyFromPairs(p, d);
    }

  private:
    ColliderData* collider(const btBroadphaseProxy* p) const {
        const auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
        if (!o || o->getUserIndex2() != KindCollider) return nullptr;
        const auto i = static_cast<std::size_t>(o->getUserIndex());
        return i < colliders_.size() && colliders_[i].object.get() == o ? &colliders_[i] : nullptr;
    }
    void count(const btBroadphaseProxy* p, int delta) {
        if (ColliderData* c = collider(p)) c->broadphasePairs += delta;
    }
    bool unpaired(const btBroadphaseProxy* p) const {
        const ColliderData* c = collider(p);
        return c && c->broadphasePairs == 0;
    }
    std::vector<ColliderData>& colliders_;
};

}  // namespace

// One overlapping pair as seen after a step.
struct PairRecord {
    ColliderId a, b;
    BodyId bodyA, bodyB;
    std::uint64_t userA = 0, userB = 0;
    bool trigger = false;
    float distance = 0;  // smallest point distance
    btVector3 point{0, 0, 0};
    btVector3 normal{0, 0, 0};  // from b towards a
    float relativeSpeed = 0;

    bool sameKey(const PairRecord& o) const { return a == o.a && b == o.b; }
    bool operator<(const PairRecord& o) const {
        if (a != o.a) return a < o.a;
        return b < o.b;
    }
};

struct PhysicsWorld::Impl {
    explicit Impl(PhysicsWorld& owner) : owner(owner), filter(*this) {}

    struct Filter : btOverlapFilterCallback {
        explicit Filter(Impl& impl) : impl(impl) {}
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
            return impl.pairAllowed(*static_cast<const btCollisionObject*>(p0->m_clientObject),
                                    *static_cast<const btCollisionObject*>(p1->m_clientObject));
        }
        Impl& impl;
    };

    // What the filter and the bookkeeping need to know about a Bullet object.
    struct ObjectInfo {
        int layer = 0;
        std::uint32_t body = Handle<BodyTag>::kNone;
        bool dynamic = false;  // part of a non-kinematic body
        bool trigger = false;
        bool empty = false;  // a body without solid colliders
    };

    ObjectInfo info(const btCollisionObject& o) const {
        ObjectInfo out;
        auto index = static_cast<std::uint32_t>(o.getUserIndex());
        if (o.getUserIndex2() == KindBody) {
            const BodyData& b = bodies[index];
            out.layer = b.desc.layer;
            out.body = index;
            out.dynamic = !b.desc.kinematic;
            out.empty = b.children.empty();
        } else {
            const ColliderData& c = colliders[index];
            out.layer = c.desc.layer;
            out.body = c.body;
            out.trigger = c.desc.isTrigger;
            out.dynamic = false;
        }
        return out;
    }

    bool pairAllowed(const btCollisionObject& o0, const btCollisionObject& o1) const {
        ObjectInfo i0 = info(o0), i1 = info(o1);
        if (i0.empty || i1.empty) return false;
        bool hasBody0 = i0.body != Handle<BodyTag>::kNone;
        bool hasBody1 = i1.body != Handle<BodyTag>::kNone;
        if (hasBody0 && i0.body == i1.body) return false;
        if (!owner.layersCollide(i0.layer, i1.layer)) return false;
        if (i0.trigger || i1.trigger) return hasBody0 || hasBody1;
        return i0.dynamic || i1.dynamic;
    }

    // ---- tables
    BodyData* body(BodyId id) {
        if (id.index >= bodies.size()) return nullptr;
        BodyData& b = bodies[id.index];
        return (b.alive && b.generation == id.generation) ? &b : nullptr;
    }
    const BodyData* body(BodyId id) const { return const_cast<Impl*>(this)->body(id); }
    ColliderData* collider(ColliderId id) {
        if (id.index >= colliders.size()) return nullptr;
        ColliderData& c = colliders[id.index];
        return (c.alive && c.generation == id.generation) ? &c : nullptr;
    }
    const ColliderData* collider(ColliderId id) const {
        return const_cast<Impl*>(this)->collider(id);
    }
    BodyId bodyHandle(std::uint32_t index) const {
        if (index == Handle<BodyTag>::kNone) return {};
        return {index, bodies[index].generation};
    }
    ColliderId colliderHandle(std::uint32_t index) const {
        return {index, colliders[index].generation};
    }

    // ---- shapes
    std::unique_ptr<btCollisionShape> buildShape(ColliderData& c, bool forceConvex) {
        const ShapeDesc& s = c.desc.shape;
        btVector3 scale = absVec(s.scale);
        c.triangles.reset();
        c.hullForDynamic = false;
        switch (s.type) {
            case ShapeType::Box: {
                btVector3 h = checks.size(absVec(s.halfExtents) * scale, "box collider");
                return std::make_unique<btBoxShape>(h);
            }
            case ShapeType::Sphere:
                return std::make_unique<btSphereShape>(
                    checks.size(std::fabs(s.radius) * std::max({scale.x(), scale.y(), scale.z()}),
                                "sphere collider"));
            case ShapeType::Capsule: {
                int axis = std::clamp(s.axis, 0, 2);
                float across = 0;
                for (int i = 0; i < 3; ++i)
                    if (i != axis) across = std::max(across, scale[i]);
                float radius = checks.size(std::fabs(s.radius) * across, "capsule collider");
                float cylinder = std::max(
                    0.0f, checks.size(std::fabs(s.height) * scale[axis], "capsule collider") -
                              2 * radius);
                if (axis == 0) return std::make_unique<btCapsuleShapeX>(radius, cylinder);
                if (axis == 2) return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
                return std::make_unique<btCapsuleShape>(radius, cylinder);
            }
            case ShapeType::Mesh: {
                if (!s.mesh || s.mesh->vertices.empty()) return nullptr;
                const auto& verts = s.mesh->vertices;
                if (s.convex || forceConvex) {
                    auto hull = std::make_unique<btConvexHullShape>();
                    for (const btVector3& v : verts) hull->addPoint(v * scale, false);
                    hull->recalcLocalAabb();
                    hull->optimizeConvexHull();
                    c.hullForDynamic = !s.convex;
                    return hull;
                }
                auto tris = std::make_unique<btTriangleMesh>(true, false);
                std::size_t skipped = 0;
                const auto& idx = s.mesh->indices;
                for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
                    if (idx[i] >= verts.size() || idx[i + 1] >= verts.size() ||
                        idx[i + 2] >= verts.size()) {
                        ++skipped;
                        continue;
                    }
                    tris->addTriangle(verts[idx[i]], verts[idx[i + 1]], verts[idx[i + 2]], false);
                }
                if (skipped)
                    logWarning(cat("mesh collider: skipped ", skipped,
                                   " triangles with out-of-range indices"));
                if (tris->getNumTriangles() == 0) return nullptr;
                auto shape = std::make_unique<btBvhTriangleMeshShape>(tris.get(), true);
                shape->setLocalScaling(scale);
                c.triangles = std::move(tris);
                return shape;
            }
        }
        return nullptr;
    }

    // A concave mesh cannot move dynamically; on a dynamic body it is replaced by its hull.
    bool needsHull(const ColliderData& c) const {
        if (c.desc.shape.type != ShapeType::Mesh || c.desc.shape.convex) return false;
        if (c.body == Handle<BodyTag>::kNone || c.desc.isTrigger) return false;
        return !bodies[c.body].desc.kinematic;
    }

    void ensureShape(ColliderData& c) {
        bool hull = needsHull(c);
        if (c.shape && hull == c.hullForDynamic) return;
        c.shape = buildShape(c, hull);
        if (c.object) c.object->setCollisionShape(c.shape.get());
    }

    // ---- world membership
    void addObject(ColliderData& c) {
        if (c.inWorld || c.queued || !c.object || !c.shape) return;
        if (c.body == Handle<BodyTag>::kNone) {
            c.queued = true;
            queuedStatics.push_back(static_cast<std::uint32_t>(&c - colliders.data()));
            return;
        }
        enterWorld(c);
    }
    // A static collider enters the broadphase only, not Bullet's list of collision objects:
    // every step walks that list several times (bounds, islands), and a level's statics never
    // take part (they sleep and are no island's). Pairs, contacts and rays come from the
    // broadphase, which holds them as Bullet's own add would.
    void enterWorld(ColliderData& c) {
        ++rayRevision;
        settleBroadphase();
        if (c.body == Handle<BodyTag>::kNone) {
            btCollisionObject& o = *c.object;
            btVector3 lo, hi;
            o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
            o.setBroadphaseHandle(dynamics->getBroadphase()->createProxy(
                lo, hi, o.getCollisionShape()->getShapeType(), &o, btBroadphaseProxy::DefaultFilter,
                btBroadphaseProxy::AllFilter, dynamics->getDispatcher()));
        } else {
            dynamics->addCollisionObject(c.object.get(), btBroadphaseProxy::DefaultFilter,
                                         btBroadphaseProxy::AllFilter);
        }
        c.inWorld = true;
    }
    void removeObject(ColliderData& c) {
        c.queued = false;  // its entry in queuedStatics is skipped
        if (!c.inWorld) return;
        btCollisionObject& o = *c.object;
        if (o.getWorldArrayIndex() < 0) {  // a static collider, in the broadphase only
            if (btBroadphaseProxy* proxy = o.getBroadphaseHandle()) {
                btOverlappingPairCache& pairs = *broadphase->getOverlappingPairCache();
                pairs.cleanProxyFromPairs(proxy, dynamics->getDispatcher());
                auto* leaf = static_cast<btDbvtProxy*>(proxy);
                if (leaf->stage == btDbvtBroadphase::STAGECOUNT) {
                    // In the fixed tree: what Bullet's removal does but for the leaf, which
                    // waits for settleBroadphase().
                    pairs.removeOverlappingPairsContainingProxy(proxy, dynamics->getDispatcher());
                    broadphase->m_needcleanup = true;
                    retiredStatics.push_back(leaf);
                } else {
                    broadphase->destroyProxy(proxy, dynamics->getDispatcher());
                }
                o.setBroadphaseHandle(nullptr);
            }
        } else {
            settleBroadphase();
            dynamics->removeCollisionObject(&o);
        }
        c.inWorld = false;
    }
    void addBody(BodyData& b) {
        if (b.inWorld) return;
        settleBroadphase();
        dynamics->addRigidBody(b.body.get(), btBroadphaseProxy::DefaultFilter,
                               btBroadphaseProxy::AllFilter);
        b.inWorld = true;
        ++bodiesInWorld;
    }
    void removeBody(BodyData& b) {
        if (!b.inWorld) return;
        settleBroadphase();
        dynamics->removeRigidBody(b.body.get());
        b.inWorld = false;
        --bodiesInWorld;
    }

    bool colliderActive(const ColliderData& c) const {
        if (!c.desc.enabled) return false;
        if (c.body != Handle<BodyTag>::kNone) return bodies[c.body].enabled;
        return true;
    }

    // Places a collider that has its own Bullet object (static, or a trigger) in or out of the
    // world according to its flags.
    void refreshObject(ColliderData& c) {
        bool ownObject = c.body == Handle<BodyTag>::kNone || c.desc.isTrigger;
        if (!ownObject) {
            removeObject(c);
            c.object.reset();
            return;
        }
        if (!c.object) {
            c.object = std::make_unique<btCollisionObject>();
            c.object->setUserIndex(static_cast<int>(&c - colliders.data()));
            c.object->setUserIndex2(KindCollider);
        }
        removeObject(c);
        ensureShape(c);
        c.object->setCollisionShape(c.shape.get());
        int flags = c.object->getCollisionFlags() &
                    ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                      btCollisionObject::CF_NO_CONTACT_RESPONSE);
        if (c.desc.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        if (c.body == Handle<BodyTag>::kNone) {
            flags |= btCollisionObject::CF_STATIC_OBJECT;
            c.object->setCollisionFlags(flags);
            c.object->setWorldTransform(c.local);
            // Static objects sleep: their bounds are refreshed only when they are moved.
            c.object->forceActivationState(ISLAND_SLEEPING);
        } else {
            flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
            c.object->setCollisionFlags(flags);
            c.object->setWorldTransform(framePose(bodies[c.body]) * c.local);
            c.object->forceActivationState(DISABLE_DEACTIVATION);
        }
        if (colliderActive(c)) addObject(c);
    }

    btTransform framePose(const BodyData& b) const {
        return b.body->getWorldTransform() * translation(-b.desc.centerOfMass);
    }

    // Rebuilds a body's compound from its enabled solid colliders, then re-enters the world so
    // that the broadphase pairs are found again with the new shape.
    void rebuildBody(BodyData& b) {
        bool wasIn = b.inWorld;
        removeBody(b);
        auto compound =
            std::make_unique<btCompoundShape>(true, static_cast<int>(b.colliders.size()));
        b.children.clear();
        for (std::uint32_t ci : b.colliders) {
            ColliderData& c = colliders[ci];
            if (c.desc.isTrigger || !c.desc.enabled) continue;
            ensureShape(c);
            if (!c.shape) continue;
            compound->addChildShape(translation(-b.desc.centerOfMass) * c.local, c.shape.get());
            b.children.push_back(ci);
        }
        b.body->setCollisionShape(compound.get());
        b.compound = std::move(compound);
        updateMass(b);
        if (wasIn || b.enabled) addBody(b);
        b.body->activate(true);
    }

    void updateMass(BodyData& b) {
        btRigidBody& rb = *b.body;
        if (b.desc.kinematic) {
            rb.setMassProps(0, btVector3(0, 0, 0));
        } else {
            float m = std::max(b.desc.mass, kMinMass);
            btVector3 inertia(0, 0, 0);
            if (!b.children.empty()) b.compound->calculateLocalInertia(m, inertia);
            if (inertia.x() <= 0 || inertia.y() <= 0 || inertia.z() <= 0)
                inertia = btVector3(m / 6, m / 6, m / 6);  // a unit cube's
            rb.setMassProps(m, inertia);
        }
        rb.updateInertiaTensor();
        applyFreeze(b);
    }

    void applyFreeze(BodyData& b) {
        b.body->setLinearFactor(factorFromFreeze(b.desc.freeze, 0));
        b.body->setAngularFactor(factorFromFreeze(b.desc.freeze, 3));
    }

    void applyGravityFlag(BodyData& b) {
        int flags = b.body->getFlags();
        if (b.desc.useGravity) {
            b.body->setFlags(flags & ~BT_DISABLE_WORLD_GRAVITY);
            b.body->setGravity(dynamics->getGravity());
        } else {
            b.body->setFlags(flags | BT_DISABLE_WORLD_GRAVITY);
            b.body->setGravity(btVector3(0, 0, 0));
        }
    }

    void syncAttachedTriggers(BodyData& b) {
        for (std::uint32_t ci : b.colliders) {
            ColliderData& c = colliders[ci];
            if (c.object) c.object->setWorldTransform(framePose(b) * c.local);
        }
    }

    // Static colliders enter the broadphase in batches, before anything next asks it (a step,
    // a ray). Bullet's tree grows one leaf at a time and degrades into a deep chain when a
    // level arrives in road order, which made loading and tearing down a large scene
    // quadratic; a batch enters in a spread order instead (sorted along a space-filling
    // curve, then the middle first and each half's middle after it), which keeps it shallow.
    void flushStatics() {
        settleBroadphase();
        if (queuedStatics.empty()) return;
        std::vector<std::uint32_t> batch;
        batch.reserve(queuedStatics.size());
        for (std::uint32_t ci : queuedStatics) {
            ColliderData& c = colliders[ci];
            if (!c.queued) continue;  // removed again, or listed twice
            c.queued = false;
            batch.push_back(ci);
        }
        queuedStatics.clear();
        constexpr std::size_t kSpreadFrom = 64;  // a few pieces go in as they came
        if (batch.size() < kSpreadFrom) {
            for (std::uint32_t ci : batch) enterWorld(colliders[ci]);
            return;
        }
        for (std::uint32_t ci : spreadOrder(batch)) enterWorld(colliders[ci]);
    }
    std::vector<std::uint32_t> spreadOrder(const std::vector<std::uint32_t>& batch) const {
        std::vector<std::pair<std::uint64_t, std::uint32_t>> keyed;
        keyed.reserve(batch.size());
        btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi = -lo;
        std::vector<btVector3> centres;
        centres.reserve(batch.size());
        for (std::uint32_t ci : batch) {
            const ColliderData& c = colliders[ci];
            btVector3 mn, mx;
            c.shape->getAabb(c.object->getWorldTransform(), mn, mx);
            centres.push_back((mn + mx) * 0.5f);
            lo.setMin(centres.back());
            hi.setMax(centres.back());
        }
        const btVector3 extent = hi - lo;
        for (std::size_t i = 0; i < batch.size(); ++i) {
            std::uint64_t key = 0;
            std::uint32_t q[3];
            for (int a = 0; a < 3; ++a) {
                const float t = extent[a] > 0 ? (centres[i][a] - lo[a]) / extent[a] : 0.0f;
                q[a] = static_cast<std::uint32_t>(std::clamp(t, 0.0f, 1.0f) * 1023.0f);
            }
            for (int bit = 9; bit >= 0; --bit)
                for (int a = 0; a < 3; ++a) key = (key << 1) | ((q[a] >> bit) & 1u);
            keyed.emplace_back(key, batch[i]);
        }
        std::sort(keyed.begin(), keyed.end());
        std::vector<std::uint32_t> out;
        out.reserve(keyed.size());
        std::vector<std::pair<std::size_t, std::size_t>> ranges{{0, keyed.size()}};
        for (std::size_t r = 0; r < ranges.size(); ++r) {
            const auto [first, last] = ranges[r];
            if (first >= last) continue;
            const std::size_t mid = first + (last - first) / 2;
            out.push_back(keyed[mid].second);
            ranges.emplace_back(first, mid);
            ranges.emplace_back(mid + 1, last);
        }
        return out;
    }

    // Static colliders leave the fixed tree of the broadphase in batches too. Their pairs go at
    // once, as Bullet's removal does it; their leaves stay, unseen by anything, until the next
    // thing that reads or changes the broadphase calls this first (the step, a ray or region
    // query, adding, removing or moving an object; a static still in the tree for moving objects
    // leaves at once). When a whole level goes, every leaf of the fixed tree does, and the tree
    // is dropped in one sweep: removing its leaves one at a time would walk up it for each, all
    // over memory, to end at the same empty tree. Otherwise they leave one at a time in the
    // order they were removed in, which gives the tree the shape it had before.
    std::vector<btDbvtProxy*> retiredStatics;
    void settleBroadphase() {
        if (retiredStatics.empty()) return;
        btDbvt& fixed = broadphase->m_sets[1];
        btDbvtProxy*& list = broadphase->m_stageRoots[btDbvtBroadphase::STAGECOUNT];
        if (static_cast<std::size_t>(fixed.m_leaves) == retiredStatics.size()) {
            // clear() also restarts the tree's own optimisation state, which removal keeps.
            const int lookahead = fixed.m_lkhd;
            const unsigned path = fixed.m_opath;
            fixed.clear();
            fixed.m_root = nullptr;
            fixed.m_leaves = 0;
            fixed.m_lkhd = lookahead;
            fixed.m_opath = path;
            list = nullptr;
        } else {
            for (btDbvtProxy* p : retiredStatics) {
                fixed.remove(p->leaf);
                if (p->links[0]) p->links[0]->links[1] = p->links[1];
                else list = p->links[1];
                if (p->links[1]) p->links[1]->links[0] = p->links[0];
            }
        }
        for (btDbvtProxy* p : retiredStatics) btAlignedFree(p);
        retiredStatics.clear();
    }

    // Re-enters every object so that the broadphase applies a changed collision matrix.
    void refilterAll() {
        flushStatics();
        ++rayRevision;
        for (BodyData& b : bodies)
            if (b.alive && b.inWorld) {
                removeBody(b);
                addBody(b);
            }
        for (ColliderData& c : colliders)
            if (c.alive && c.inWorld) {
                removeObject(c);
                addObject(c);
            }
    }

    void collectPairs(std::vector<PairRecord>& out) const;

    PhysicsWorld& owner;
    Filter filter;
    std::unique_ptr<btDefaultCollisionConfiguration> config;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<CountingPairCache> pairCache;  // outlives the broadphase that uses it
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> dynamics;

    InputChecks checks;  // refuses non-finite and absurd inputs
    std::vector<BodyData> bodies;
    std::vector<std::uint32_t> freeBodies;
    std::vector<ColliderData> colliders;
    std::vector<std::uint32_t> freeColliders;
    std::array<std::uint32_t, kLayerCount> matrix{};
    std::vector<StepListener*> listeners;
    std::vector<std::uint32_t> queuedStatics;  // collider indices, in the order they were added
    // Advances with every change to what a ray could hit other than bodies moving in a step:
    // a kept ray region is valid while it stands still.
    std::uint64_t rayRevision = 0;
    std::size_t bodiesInWorld = 0;

    std::vector<PairRecord> triggers;  // overlapping after the last step, sorted
    std::vector<PairRecord> contacts;  // touching after the last step, sorted
    std::vector<PairRecord> scratch;
    std::vector<PairRecord> spareTriggers, spareContacts;  // buffers for the next step's lists
    std::vector<StepListener*> listenerScratch;
    std::vector<Event> pending;  // exits caused by removals, not yet reported

    // Which colliders the trigger and contact lists name, worked out at most once a step (between
    // steps the lists only shrink): a collider in neither is removed without sweeping them, so
    // removing many colliders is not their number times the lists' length.
    std::vector<bool> inPairLists;
    std::uint64_t pairListsIndexed = ~std::uint64_t{0};  // the step count they were indexed at

    // Ends every overlap of collider CI now.
    void forgetPairs(std::uint32_t ci) {
        if (triggers.empty() && contacts.empty()) return;
        if (pairListsIndexed != owner.steps_) {
            inPairLists.assign(colliders.size(), false);
            for (const auto* list : {&triggers, &contacts})
                for (const PairRecord& r : *list)
                    for (std::uint32_t i : {r.a.index, r.b.index})
                        if (i < inPairLists.size()) inPairLists[i] = true;
            pairListsIndexed = owner.steps_;
        }
        if (ci < inPairLists.size() && !inPairLists[ci]) return;
        auto sweep = [&](std::vector<PairRecord>& pairs, EventType exit) {
            std::erase_if(pairs, [&](const PairRecord& r) {
                if (r.a.index != ci && r.b.index != ci) return false;
                pending.push_back(toEvent(exit, r));
                return true;
            });
        };
        sweep(triggers, EventType::TriggerExit);
        sweep(contacts, EventType::ContactExit);
    }
    void forgetBodyPairs(const BodyData& b) {
        for (std::uint32_t ci : b.colliders) forgetPairs(ci);
    }

    static Event toEvent(EventType type, const PairRecord& r) {
        Event e;
        e.type = type;
        e.a = r.a;
        e.b = r.b;
        e.bodyA = r.bodyA;
        e.bodyB = r.bodyB;
        e.userA = r.userA;
        e.userB = r.userB;
        e.point = r.point;
        e.normal = r.normal;
        e.relativeSpeed = r.relativeSpeed;
        return e;
    }
};

// Reads Bullet's manifolds into one record per (collider, collider) pair: its deepest point.
// A manifold's points nearly always belong to one pair; only its deepest point per pair is
// made into a record, which spares building, sorting and dropping one for every point.
void PhysicsWorld::Impl::collectPairs(std::vector<PairRecord>& out) const {
    out.clear();
    auto resolve = [&](const btCollisionObject* o, int childIndex, std::uint32_t& ci) {
        auto index = static_cast<std::uint32_t>(o->getUserIndex());
        if (o->getUserIndex2() == KindCollider) {
            ci = index;
            return true;
        }
        const BodyData& b = bodies[index];
        if (childIndex < 0 || static_cast<std::size_t>(childIndex) >= b.children.size()) return false;
        ci = b.children[static_cast<std::size_t>(childIndex)];
        return true;
    };
    struct Deepest {
        std::uint32_t c0, c1;
        int point;
    };
    std::array<Deepest, MANIFOLD_CACHE_SIZE> deepest;  // the pairs of one manifold
    int n = dispatcher->getNumManifolds();
    for (int m = 0; m < n; ++m) {
        const btPersistentManifold* manifold = dispatcher->getInternalManifoldPointer()[m];
        int points = manifold->getNumContacts();
        if (points == 0) continue;
        const btCollisionObject* o0 = manifold->getBody0();
        const btCollisionObject* o1 = manifold->getBody1();
        std::size_t pairs = 0;
        for (int p = 0; p < points && p < static_cast<int>(deepest.size()); ++p) {
            const btManifoldPoint& pt = manifold->getContactPoint(p);
            std::uint32_t c0, c1;
            if (!resolve(o0, pt.m_index0, c0) || !resolve(o1, pt.m_index1, c1)) continue;
            std::size_t k = 0;
            while (k < pairs && (deepest[k].c0 != c0 || deepest[k].c1 != c1)) ++k;
            if (k == pairs)
                deepest[pairs++] = {c0, c1, p};
            else if (pt.getDistance() < manifold->getContactPoint(deepest[k].point).getDistance())
                deepest[k].point = p;
        }
        for (std::size_t k = 0; k < pairs; ++k) {
            const btManifoldPoint& pt = manifold->getContactPoint(deepest[k].point);
            const std::uint32_t c0 = deepest[k].c0, c1 = deepest[k].c1;
            const ColliderData& col0 = colliders[c0];
            const ColliderData& col1 = colliders[c1];
            PairRecord r;
            r.trigger = col0.desc.isTrigger || col1.desc.isTrigger;
            bool swap;
            if (r.trigger && col0.desc.isTrigger != col1.desc.isTrigger)
                swap = col1.desc.isTrigger;  // the trigger goes first
            else
                swap = c1 < c0;
            std::uint32_t a = swap ? c1 : c0, b = swap ? c0 : c1;
            r.a = colliderHandle(a);
            r.b = colliderHandle(b);
            r.bodyA = bodyHandle(colliders[a].body);
            r.bodyB = bodyHandle(colliders[b].body);
            r.userA = colliders[a].desc.user;
            r.userB = colliders[b].desc.user;
            r.distance = pt.getDistance();
            // Bullet's normal points from object 1 towards object 0.
            r.normal = swap ? -pt.m_normalWorldOnB : pt.m_normalWorldOnB;
            r.point = pt.getPositionWorldOnB();
            if (!r.trigger) {
                auto velocityAt = [&](BodyId id, const btVector3& point) {
                    const BodyData* bd = body(id);
                    if (!bd) return btVector3(0, 0, 0);
                    btVector3 rel = point - bd->body->getCenterOfMassPosition();
                    return bd->preStepLinear + bd->preStepAngular.cross(rel);
                };
                r.relativeSpeed =
                    (velocityAt(r.bodyA, r.point) - velocityAt(r.bodyB, r.point)).length();
            }
            out.push_back(r);
        }
    }
    std::sort(out.begin(), out.end(), [](const PairRecord& x, const PairRecord& y) {
        if (x.trigger != y.trigger) return x.trigger < y.trigger;
        if (!x.sameKey(y)) return x < y;
        return x.distance < y.distance;  // deepest point first
    });
    out.erase(std::unique(out.begin(), out.end(),
                          [](const PairRecord& x, const PairRecord& y) {
                              return x.trigger == y.trigger && x.sameKey(y);
                          }),
              out.end());
}

// ---------------------------------------------------------------------------------------------
PhysicsWorld::PhysicsWorld(btVector3 gravity) : impl_(std::make_unique<Impl>(*this)) {
    Impl& w = *impl_;
    [[maybe_unused]] static const bool profileOff = [] {
        btSetCustomEnterProfileZoneFunc(&noProfileEnter);
        btSetCustomLeaveProfileZoneFunc(&noProfileLeave);
        return true;
    }();
    // Bullet's default pools hold 4096 contact manifolds and collision algorithms each (some
    // 4 MB, every page written as the free lists are laid) for a world that keeps a few dozen
    // in contact; a pool that runs out takes more from the heap, one at a time.
    btDefaultCollisionConstructionInfo pools;
    pools.m_defaultMaxPersistentManifoldPoolSize = 256;
    pools.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    w.config = std::make_unique<btDefaultCollisionConfiguration>(pools);
    w.dispatcher = std::make_unique<btCollisionDispatcher>(w.config.get());
    w.pairCache = std::make_unique<CountingPairCache>(w.colliders);
    w.broadphase = std::make_unique<btDbvtBroadphase>(w.pairCache.get());
    w.solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    w.dynamics = std::make_unique<StepWorld>(w.dispatcher.get(), w.broadphase.get(), w.solver.get(),
                                             w.config.get(), w.bodies);
    w.dynamics->setGravity(gravity);
    w.dynamics->setForceUpdateAllAabbs(false);
    w.dynamics->getPairCache()->setOverlapFilterCallback(&w.filter);
    w.matrix.fill(kAllLayers);
}

PhysicsWorld::~PhysicsWorld() {
    Impl& w = *impl_;
    for (ColliderData& c : w.colliders)
        if (c.alive) w.removeObject(c);
    for (BodyData& b : w.bodies)
        if (b.alive) w.removeBody(b);
    w.settleBroadphase();
}

// ---- bodies
BodyId PhysicsWorld::createBody(const BodyDesc& descIn, const btTransform& poseIn) {
    Impl& w = *impl_;
    ++w.rayRevision;
    BodyDesc desc = descIn;
    if (!w.checks.mass(desc.mass, kMinMass, "new body")) desc.mass = BodyDesc{}.mass;
    if (!w.checks.drag(desc.drag, "new body")) desc.drag = BodyDesc{}.drag;
    if (!w.checks.drag(desc.angularDrag, "new body")) desc.angularDrag = BodyDesc{}.angularDrag;
    if (!w.checks.point(desc.centerOfMass, "new body's centre of mass"))
        desc.centerOfMass = btVector3(0, 0, 0);
    const btTransform pose =
        w.checks.pose(poseIn, "new body") ? poseIn : btTransform::getIdentity();
    std::uint32_t index;
    if (!w.freeBodies.empty()) {
        index = w.freeBodies.back();
        w.freeBodies.pop_back();
    } else {
        index = static_cast<std::uint32_t>(w.bodies.size());
        w.bodies.emplace_back();
    }
    BodyData& b = w.bodies[index];
    b.alive = true;
    b.enabled = true;
    b.desc = desc;
    b.desc.layer = std::clamp(desc.layer, 0, kLayerCount - 1);
    b.compound = std::make_unique<btCompoundShape>();
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, b.compound.get());
    info.m_startWorldTransform = pose * translation(desc.centerOfMass);
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserIndex(static_cast<int>(index));
    b.body->setUserIndex2(KindBody);
    b.body->setDamping(0, 0);  // drag is applied by step() with its own rule
    b.body->setSleepingThresholds(0.05f, 0.05f);
    if (desc.kinematic) {
        b.body->setCollisionFlags(b.body->getCollisionFlags() |
                                  btCollisionObject::CF_KINEMATIC_OBJECT);
        b.body->forceActivationState(DISABLE_DEACTIVATION);
    }
    b.colliders.clear();
    b.children.clear();
    b.pendingAngularDelta = btVector3(0, 0, 0);
    b.hasKinematicTarget = false;
    w.updateMass(b);
    w.addBody(b);
    w.applyGravityFlag(b);
    return {index, b.generation};
}

void PhysicsWorld::destroyBody(BodyId id) {
    Impl& w = *impl_;
    BodyData* b = w.body(id);
    if (!b) return;
    ++w.rayRevision;
    w.forgetBodyPairs(*b);
    btTransform frame = w.framePose(*b);
    std::vector<std::uint32_t> attached = b->colliders;
    w.removeBody(*b);
    for (std::uint32_t ci : attached) {
        ColliderData& c = w.colliders[ci];
        w.removeObject(c);
        c.body = Handle<BodyTag>::kNone;
        c.local = frame * c.local;
        w.ensureShape(c);
        w.refreshObject(c);
    }
    b->body.reset();
    b->compound.reset();
    b->colliders.clear();
    b->children.clear();
    b->alive = false;
    ++b->generation;
    w.freeBodies.push_back(id.index);
}

bool PhysicsWorld::valid(BodyId id) const { return impl_->body(id) != nullptr; }

void PhysicsWorld::setBodyEnabled(BodyId id, bool enabled) {
    Impl& w = *impl_;
    BodyData* b = w.body(id);
    if (!b || b->enabled == enabled) return;
    ++w.rayRevision;
    if (!enabled) w.forgetBodyPairs(*b);
    b->enabled = enabled;
    if (enabled) {
        w.addBody(*b);
        w.applyGravityFlag(*b);
        b->body->activate(true);
    } else {
        w.removeBody(*b);
    }
    for (std::uint32_t ci : b->colliders) w.refreshObject(w.colliders[ci]);
}

bool PhysicsWorld::bodyEnabled(BodyId id) const {
    const BodyData* b = impl_->body(id);
    return b && b->enabled;
}

btTransform PhysicsWorld::pose(BodyId id) const {
    const BodyData* b = impl_->body(id);
    return b ? impl_->framePose(*b) : btTransform::getIdentity();
}

void PhysicsWorld::setPose(BodyId id, const btTransform& pose) {
    Impl& w = *impl_;
    BodyData* b = w.body(id);
    if (!b || !w.checks.pose(pose, "body pose")) return;
    ++w.rayRevision;
    btTransform t = pose * translation(b->desc.centerOfMass);
    b->body->setWorldTransform(t);
    b->body->setInterpolationWorldTransform(t);
    b->body->setInterpolationLinearVelocity(btVector3(0, 0, 0));
    b->body->setInterpolationAngularVelocity(btVector3(0, 0, 0));
    b->hasKinematicTarget = false;
    b->body->activate(true);
    w.syncAttachedTriggers(*b);
    w.settleBroadphase();
    if (b->inWorld) w.dynamics->updateSingleAabb(b->body.get());
    for (std::uint32_t ci : b->colliders) {
        ColliderData& c = w.colliders[ci];
        if (c.inWorld) w.dynamics->updateSingleAabb(c.object.get());
    }
}

void PhysicsWorld::moveKinematic(BodyId id, const btTransform& pose) {
    BodyData* b = impl_->body(id);
    if (!b || !b->desc.kinematic || !impl_->checks.pose(pose, "kinematic move")) return;
    b->kinematicTarget = pose * translation(b->desc.centerOfMass);
    b->hasKinematicTarget = true;
}

bool PhysicsWorld::kinematic(BodyId id) const {
    const BodyData* b = impl_->body(id);
    return b && b->desc.kinematic;
}

void PhysicsWorld::setKinematic(BodyId id, bool kinematic) {
    Impl& w = *impl_;
    BodyData* b = w.body(id);
    if (!b || b->desc.kinematic == kinematic) return;
    ++w.rayRevision;
    bool wasIn = b->inWorld;
    w.removeBody(*b);
    b->desc.kinematic = kinematic;
    btRigidBody& rb = *b->body;
    int flags = rb.getCollisionFlags();
    rb.setLinearVelocity(btVector3(0, 0, 0));
    rb.setAngularVelocity(btVector3(0, 0, 0));
    rb.clearForces();
    b->pendingAngularDelta = btVector3(0, 0, 0);
    b->hasKinematicTarget = false;
    rb.setInterpolationWorldTransform(rb.getWorldTransform());
    if (kinematic) {
        rb.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        rb.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        rb.setCollisionFlags(flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        rb.forceActivationState(ACTIVE_TAG);
        rb.setDeactivationTime(0);
    }
    w.rebuildBody(*b);  // hull substitution may change, mass and inertia do
    if (!wasIn) w.removeBody(*b);
    w.applyGravityFlag(*b);
}

float PhysicsWorld::mass(BodyId id) const {
    const BodyData* b = impl_->body(id);
    return b ? b->desc.mass : 0.0f;
}

void PhysicsWorld::setMass(BodyId id, float mass) {
    BodyData* b = impl_->body(id);
    if (!b || !impl_->checks.mass(mass, kMinMass, "body mass")) return;
    b->desc.mass = mass;
    impl_->updateMass(*b);
}

bool PhysicsWorld::useGravity(BodyId id) const {
    const BodyData* b = impl_->body(id);
    return b && b->desc.useGravity;
}

void PhysicsWorld::setUseGravity(BodyId id, bool use) {
    BodyData* b = impl_->body(id);
    if (!b) return;
    b->desc.useGravity = use;
    impl_->applyGravityFlag(*b);
    b->body->activate(true);
}

float PhysicsWorld::drag(BodyId id) const {
    const BodyData* b = impl_->body(id);
    return b ? b->desc.drag : 0.0f;
}
void PhysicsWorld::setDrag(BodyId id, float drag) {
    if (!impl_->checks.drag(drag, "body drag")) return;
    if (BodyData* b = impl_->body(id)) b->desc.drag = drag;
}
float PhysicsWorld::angularDrag(BodyId id) const {
    const BodyData* b = impl_->body(id);
    return b ? b->desc.angularDrag : 0.0f;
}
void PhysicsWorld::setAngularDrag(BodyId id, float drag) {
    if (!impl_->checks.drag(drag, "body angular drag")) return;
    if (BodyData* b = impl_->body(id)) b->desc.angularDrag = drag;
}

std::uint8_t PhysicsWorld::freeze(BodyId id) const {
    const BodyData* b = impl_->body(id);
    return b ? b->desc.freeze : 0;
}

void PhysicsWorld::setFreeze(BodyId id, std::uint8_t freeze) {
    BodyData* b = impl_->body(id);
    if (!b) return;
    b->desc.freeze = freeze;
    impl_->applyFreeze(*b);
    btRigidBody& rb = *b->body;
    rb.setLinearVelocity(rb.getLinearVelocity() * rb.getLinearFactor());
    rb.setAngularVelocity(rb.getAngularVelocity() * rb.getAngularFactor());
}

int PhysicsWorld::bodyLayer(BodyId id) const {
    const BodyData* b = impl_->body(id);
    return b ? b->desc.layer : 0;
}

void PhysicsWorld::setBodyLayer(BodyId id, int layer) {
    Impl& w = *impl_;
    BodyData* b = w.body(id);
    if (!b) return;
    layer = std::clamp(layer, 0, kLayerCount - 1);
    if (b->desc.layer == layer) return;
    ++w.rayRevision;
    b->desc.layer = layer;
    if (b->inWorld) {
        w.removeBody(*b);
        w.addBody(*b);
        w.applyGravityFlag(*b);
    }
}

std::uint64_t PhysicsWorld::bodyUser(BodyId id) const {
    const BodyData* b = impl_->body(id);
    return b ? b->desc.user : 0;
}

btVector3 PhysicsWorld::centerOfMass(BodyId id) const {
    const BodyData* b = impl_->body(id);
    return b ? b->desc.centerOfMass : btVector3(0, 0, 0);
}

void PhysicsWorld::setCenterOfMass(BodyId id, const btVector3& local) {
    Impl& w = *impl_;
    BodyData* b = w.body(id);
    if (!b || b->desc.centerOfMass == local || !w.checks.point(local, "centre of mass")) return;
    ++w.rayRevision;
    btTransform frame = w.framePose(*b);
    b->desc.centerOfMass = local;
    btTransform t = frame * translation(local);
    b->body->setWorldTransform(t);
    b->body->setInterpolationWorldTransform(t);
    w.rebuildBody(*b);
    w.syncAttachedTriggers(*b);
}

btVector3 PhysicsWorld::linearVelocity(BodyId id) const {
    const BodyData* b = impl_->body(id);
    return b ? b->body->getLinearVelocity() : btVector3(0, 0, 0);
}

void PhysicsWorld::setLinearVelocity(BodyId id, const btVector3& velocity) {
    BodyData* b = impl_->body(id);
    btVector3 v = velocity;
    if (!b || b->desc.kinematic ||
        !impl_->checks.vector(v, InputLimits::kMaxSpeed, "linear velocity"))
        return;
    b->body->setLinearVelocity(v * b->body->getLinearFactor());
    b->body->activate(true);
}

btVector3 PhysicsWorld::angularVelocity(BodyId id) const {
    const BodyData* b = impl_->body(id);
    return b ? b->body->getAngularVelocity() : btVector3(0, 0, 0);
}

void PhysicsWorld::setAngularVelocity(BodyId id, const btVector3& velocity) {
    BodyData* b = impl_->body(id);
    btVector3 v = velocity;
    if (!b || b->desc.kinematic ||
        !impl_->checks.vector(v, InputLimits::kMaxAngularSpeed, "angular velocity"))
        return;
    b->body->setAngularVelocity(v * b->body->getAngularFactor());
    b->body->activate(true);
}

void PhysicsWorld::addForce(BodyId id, const btVector3& forceIn, ForceMode mode) {
    BodyData* b = impl_->body(id);
    btVector3 force = forceIn;
    if (!b || b->desc.kinematic || !impl_->checks.vector(force, InputLimits::kMaxForce, "force"))
        return;
    btRigidBody& rb = *b->body;
    switch (mode) {
        case ForceMode::Force:
            rb.applyCentralForce(force);
            break;
        case ForceMode::Acceleration:
            rb.applyCentralForce(force * b->desc.mass);
            break;
        case ForceMode::Impulse:
            rb.applyCentralImpulse(force);
            break;
        case ForceMode::VelocityChange:
            rb.setLinearVelocity(rb.getLinearVelocity() + force * rb.getLinearFactor());
            break;
    }
    rb.activate(true);
}

void PhysicsWorld::addRelativeForce(BodyId id, const btVector3& force, ForceMode mode) {
    const BodyData* b = impl_->body(id);
    if (!b) return;
    addForce(id, b->body->getWorldTransform().getBasis() * force, mode);
}

void PhysicsWorld::addForceAtPosition(BodyId id, const btVector3& forceIn, const btVector3& point,
                                      ForceMode mode) {
    BodyData* b = impl_->body(id);
    btVector3 force = forceIn;
    if (!b || b->desc.kinematic || !impl_->checks.vector(force, InputLimits::kMaxForce, "force") ||
        !impl_->checks.point(point, "force position"))
        return;
    btRigidBody& rb = *b->body;
    btVector3 rel = point - rb.getCenterOfMassPosition();
    switch (mode) {
        case ForceMode::Force:
            rb.applyForce(force, rel);
            break;
        case ForceMode::Acceleration:
            rb.applyForce(force * b->desc.mass, rel);
            break;
        case ForceMode::Impulse:
            rb.applyImpulse(force, rel);
            break;
        case ForceMode::VelocityChange:
            rb.applyImpulse(force * b->desc.mass, rel);
            break;
    }
    rb.activate(true);
}

void PhysicsWorld::addTorque(BodyId id, const btVector3& torqueIn, ForceMode mode) {
    BodyData* b = impl_->body(id);
    btVector3 torque = torqueIn;
    if (!b || b->desc.kinematic || !impl_->checks.vector(torque, InputLimits::kMaxForce, "torque"))
        return;
    btRigidBody& rb = *b->body;
    switch (mode) {
        case ForceMode::Force:
            rb.applyTorque(torque);
            break;
        case ForceMode::Impulse:
            rb.applyTorqueImpulse(torque);
            break;
        // Angular acceleration regardless of inertia: a velocity change spread over the step.
        case ForceMode::Acceleration:
            b->pendingAngularDelta += torque * PhysicsWorld::kFixedStep;
            break;
        case ForceMode::VelocityChange:
            rb.setAngularVelocity(rb.getAngularVelocity() + torque * rb.getAngularFactor());
            break;
    }
    rb.activate(true);
}

void PhysicsWorld::addRelativeTorque(BodyId id, const btVector3& torque, ForceMode mode) {
    const BodyData* b = impl_->body(id);
    if (!b) return;
    addTorque(id, b->body->getWorldTransform().getBasis() * torque, mode);
}

// ---- colliders
ColliderId PhysicsWorld::createCollider(const ColliderDesc& desc, BodyId bodyId,
                                        const btTransform& localPose) {
    Impl& w = *impl_;
    if (!bodyId.isNone() && !w.body(bodyId)) return {};
    ++w.rayRevision;
    std::uint32_t index;
    if (!w.freeColliders.empty()) {
        index = w.freeColliders.back();
        w.freeColliders.pop_back();
    } else {
        index = static_cast<std::uint32_t>(w.colliders.size());
        w.colliders.emplace_back();
    }
    ColliderData& c = w.colliders[index];
    c.alive = true;
    c.desc = desc;
    c.desc.layer = std::clamp(desc.layer, 0, kLayerCount - 1);
    c.local = w.checks.pose(localPose, "new collider") ? localPose : btTransform::getIdentity();
    c.body = bodyId.isNone() ? Handle<BodyTag>::kNone : bodyId.index;
    c.inWorld = false;
    c.queued = false;
    c.broadphasePairs = 0;
    c.shape.reset();
    c.object.reset();
    w.ensureShape(c);
    if (c.body != Handle<BodyTag>::kNone) {
        BodyData& b = w.bodies[c.body];
        b.colliders.push_back(index);
        if (!desc.isTrigger) w.rebuildBody(b);
    }
    w.refreshObject(c);
    return {index, c.generation};
}

void PhysicsWorld::destroyCollider(ColliderId id) {
    Impl& w = *impl_;
    ColliderData* c = w.collider(id);
    if (!c) return;
    ++w.rayRevision;
    w.forgetPairs(id.index);
    w.removeObject(*c);
    if (c->body != Handle<BodyTag>::kNone) {
        BodyData& b = w.bodies[c->body];
        std::erase(b.colliders, id.index);
        c->body = Handle<BodyTag>::kNone;
        if (!c->desc.isTrigger) w.rebuildBody(b);
    }
    c->object.reset();
    c->shape.reset();
    c->triangles.reset();
    c->alive = false;
    ++c->generation;
    w.freeColliders.push_back(id.index);
}

bool PhysicsWorld::valid(ColliderId id) const { return impl_->collider(id) != nullptr; }

bool PhysicsWorld::colliderEnabled(ColliderId id) const {
    const ColliderData* c = impl_->collider(id);
    return c && c->desc.enabled;
}

void PhysicsWorld::setColliderEnabled(ColliderId id, bool enabled) {
    Impl& w = *impl_;
    ColliderData* c = w.collider(id);
    if (!c || c->desc.enabled == enabled) return;
    ++w.rayRevision;
    if (!enabled) w.forgetPairs(id.index);
    c->desc.enabled = enabled;
    if (c->body != Handle<BodyTag>::kNone && !c->desc.isTrigger) w.rebuildBody(w.bodies[c->body]);
    w.refreshObject(*c);
}

bool PhysicsWorld::isTrigger(ColliderId id) const {
    const ColliderData* c = impl_->collider(id);
    return c && c->desc.isTrigger;
}

void PhysicsWorld::setTrigger(ColliderId id, bool trigger) {
    Impl& w = *impl_;
    ColliderData* c = w.collider(id);
    if (!c || c->desc.isTrigger == trigger) return;
    ++w.rayRevision;
    w.forgetPairs(id.index);
    w.removeObject(*c);
    c->desc.isTrigger = trigger;
    if (c->body != Handle<BodyTag>::kNone) w.rebuildBody(w.bodies[c->body]);
    w.refreshObject(*c);
}

int PhysicsWorld::colliderLayer(ColliderId id) const {
    const ColliderData* c = impl_->collider(id);
    return c ? c->desc.layer : 0;
}

void PhysicsWorld::setColliderLayer(ColliderId id, int layer) {
    Impl& w = *impl_;
    ColliderData* c = w.collider(id);
    if (!c) return;
    layer = std::clamp(layer, 0, kLayerCount - 1);
    if (c->desc.layer == layer) return;
    ++w.rayRevision;
    c->desc.layer = layer;
    if (c->inWorld) {
        w.removeObject(*c);
        w.addObject(*c);
    }
}

std::uint64_t PhysicsWorld::colliderUser(ColliderId id) const {
    const ColliderData* c = impl_->collider(id);
    return c ? c->desc.user : 0;
}

BodyId PhysicsWorld::colliderBody(ColliderId id) const {
    const ColliderData* c = impl_->collider(id);
    return c ? impl_->bodyHandle(c->body) : BodyId{};
}

void PhysicsWorld::setColliderPose(ColliderId id, const btTransform& localPose) {
    Impl& w = *impl_;
    ColliderData* c = w.collider(id);
    if (!c || !w.checks.pose(localPose, "collider pose")) return;
    ++w.rayRevision;
    c->local = localPose;
    if (c->body != Handle<BodyTag>::kNone) {
        BodyData& b = w.bodies[c->body];
        if (!c->desc.isTrigger) {
            w.rebuildBody(b);
        } else if (c->object) {
            c->object->setWorldTransform(w.framePose(b) * c->local);
            w.settleBroadphase();
            if (c->inWorld) w.dynamics->updateSingleAabb(c->object.get());
        }
    } else if (c->object) {
        c->object->setWorldTransform(localPose);
        w.settleBroadphase();
        if (c->inWorld) w.dynamics->updateSingleAabb(c->object.get());
    }
}

btTransform PhysicsWorld::colliderWorldPose(ColliderId id) const {
    const ColliderData* c = impl_->collider(id);
    if (!c) return btTransform::getIdentity();
    if (c->body == Handle<BodyTag>::kNone) return c->local;
    return impl_->framePose(impl_->bodies[c->body]) * c->local;
}

void PhysicsWorld::setShape(ColliderId id, const ShapeDesc& shape) {
    Impl& w = *impl_;
    ColliderData* c = w.collider(id);
    if (!c) return;
    ++w.rayRevision;
    w.removeObject(*c);
    if (c->body != Handle<BodyTag>::kNone && !c->desc.isTrigger) w.removeBody(w.bodies[c->body]);
    c->desc.shape = shape;
    c->shape.reset();
    if (c->object) c->object->setCollisionShape(nullptr);
    w.ensureShape(*c);
    if (c->body != Handle<BodyTag>::kNone && !c->desc.isTrigger) w.rebuildBody(w.bodies[c->body]);
    w.refreshObject(*c);
}

// ---- layers
bool PhysicsWorld::layersCollide(int a, int b) const {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return false;
    return (impl_->matrix[static_cast<std::size_t>(a)] >> b) & 1u;
}

void PhysicsWorld::setLayersCollide(int a, int b, bool collide) {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return;
    auto& m = impl_->matrix;
    std::uint32_t before = m[static_cast<std::size_t>(a)];
    auto set = [&](int x, int y) {
        if (collide)
            m[static_cast<std::size_t>(x)] |= (1u << y);
        else
            m[static_cast<std::size_t>(x)] &= ~(1u << y);
    };
    set(a, b);
    set(b, a);
    if (m[static_cast<std::size_t>(a)] != before) impl_->refilterAll();
}

std::uint32_t PhysicsWorld::collisionMask(int layer) const {
    if (layer < 0 || layer >= kLayerCount) return 0;
    return impl_->matrix[static_cast<std::size_t>(layer)];
}

// ---- queries
namespace {

// A stable order of the world's objects (kind, then index): two boxes hit at exactly the same
// distance, as where road pieces meet, go to the first in this order, whatever order the
// broadphase or a kept ray region offers them in.
std::uint64_t keyOf(const btCollisionObject& o) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(o.getUserIndex2())) << 32) |
           static_cast<std::uint32_t>(o.getUserIndex());
}

struct ClosestRay : btCollisionWorld::RayResultCallback {
    ClosestRay(const PhysicsWorld::Impl& w, std::uint32_t mask, bool triggers, std::uint32_t ignore)
        : world(w), mask(mask), triggers(triggers), ignore(ignore) {
        // The GJK cast stays accurate against large boxes (a whole level's ground), where
        // the default sub-simplex cast misses.
        m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        key = keyOf(*r.m_collisionObject);
        child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        normal = normalInWorld
                     ? r.m_hitNormalLocal
                     : m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }

    const PhysicsWorld::Impl& world;
    std::uint32_t mask;
    bool triggers;
    std::uint32_t ignore;
    int child = -1;
    btVector3 normal{0, 0, 0};
    std::uint64_t key = ~std::uint64_t{0};  // the hit object's, see keyOf
};

// The exact entry of the segment FROM..TO into a box of half extents HALF centred at the
// origin (slab method): the fraction along the segment and the outward normal of the face it
// enters. False when it misses, or starts inside (the caller then asks Bullet's general cast).
bool segmentEntersBox(const btVector3& from, const btVector3& to, const btVector3& half,
                      btScalar& fraction, btVector3& normal) {
    const btVector3 d = to - from;
    btScalar enter = 0, leave = 1;
    int axis = -1;
    btScalar sign = 0;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(d[i]) < btScalar(1e-12)) {
            if (from[i] < -half[i] || from[i] > half[i]) return false;
            continue;
        }
        const btScalar inv = btScalar(1) / d[i];
        btScalar t0 = (-half[i] - from[i]) * inv, t1 = (half[i] - from[i]) * inv;
        btScalar s = -1;  // entering through the face on the negative side
        if (t0 > t1) {
            std::swap(t0, t1);
            s = 1;
        }
        if (t0 > enter) {
            enter = t0;
            axis = i;
            sign = s;
        }
        leave = std::min(leave, t1);
        if (enter > leave) return false;
    }
    if (axis < 0) return false;  // starts inside
    fraction = enter;
    normal = btVector3(0, 0, 0);
    normal[axis] = sign;
    return true;
}

// Walks the broadphase along the ray and tests each candidate the way Bullet's own ray test
// does, except that boxes (nearly everything a level is built of, and the wheels' ground)
// are met exactly by the slab test instead of an iterative convex cast, which was most of
// the cost of every wheel's suspension ray.
struct BoxFirstRay : btBroadphaseAabbCallback {
    BoxFirstRay(const btVector3& from, const btVector3& to, ClosestRay& result)
        : from(from), to(to), result(result) {}

    // Bullet's general cast, for what the exact box test does not decide.
    void general(btCollisionObject* object, const btCollisionShape* shape, const btTransform& pose) {
        const btTransform fromT(btQuaternion::getIdentity(), from), toT(btQuaternion::getIdentity(), to);
        btCollisionWorld::rayTestSingle(fromT, toT, object, shape, pose, result);
    }

    bool process(const btBroadphaseProxy* proxy) override {
        if (result.m_closestHitFraction == btScalar(0)) return true;
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!result.needsCollision(object->getBroadphaseHandle())) return true;
        return test(object);
    }
    // A candidate the ray's filter has passed already (a region's).
    bool processFiltered(btCollisionObject* object) {
        if (result.m_closestHitFraction == btScalar(0)) return true;
        return test(object);
    }
    bool test(btCollisionObject* object) {
        const btCollisionShape* shape = object->getCollisionShape();
        const btTransform& pose = object->getWorldTransform();
        if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
            if (!box(*object, pose, static_cast<const btBoxShape&>(*shape), -1))
                general(object, shape, pose);
            return true;
        }
        if (shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
            const auto& compound = static_cast<const btCompoundShape&>(*shape);
            bool allBoxes = true;
            for (int i = 0; i < compound.getNumChildShapes() && allBoxes; ++i)
                allBoxes = compound.getChildShape(i)->getShapeType() == BOX_SHAPE_PROXYTYPE;
            if (allBoxes) {
                bool exact = true;
                for (int i = 0; i < compound.getNumChildShapes(); ++i)
                    exact = box(*object, pose * compound.getChildTransform(i),
                                static_cast<const btBoxShape&>(*compound.getChildShape(i)), i) && exact;
                if (exact) return true;
            }
        }
        general(object, shape, pose);
        return true;
    }

    // False only when the ray starts inside the box, where the general cast decides.
    bool box(const btCollisionObject& object, const btTransform& pose, const btBoxShape& shape, int child) {
        const btVector3 localFrom = pose.invXform(from), localTo = pose.invXform(to);
        // Bullet's getHalfExtentsWithMargin, asking the (virtual) margin once instead of thrice.
        const btScalar m = shape.getMargin();
        const btVector3 half = shape.getHalfExtentsWithoutMargin() + btVector3(m, m, m);
        if (std::fabs(localFrom.x()) <= half.x() && std::fabs(localFrom.y()) <= half.y() &&
            std::fabs(localFrom.z()) <= half.z())
            return false;
        btScalar fraction = 1;
        btVector3 normal;
        if (!segmentEntersBox(localFrom, localTo, half, fraction, normal)) return true;
        if (fraction > result.m_closestHitFraction) return true;
        if (fraction == result.m_closestHitFraction && (!result.hasHit() || keyOf(object) >= result.key))
            return true;
        btCollisionWorld::LocalShapeInfo info;
        info.m_shapePart = 0;
        info.m_triangleIndex = child;
        btCollisionWorld::LocalRayResult hit(&object, child >= 0 ? &info : nullptr, pose.getBasis() * normal,
                                             fraction);
        result.addSingleResult(hit, true);
        return true;
    }

    btVector3 from, to;
    ClosestRay& result;
};

}  // namespace

// Collects the broadphase's leaves within some bounds, with the bounds each leaf is kept by.
struct RegionGather : btBroadphaseAabbCallback {
    RegionGather(RayRegion& region, const ClosestRay& filter) : region(region), filter(filter) {}
    bool process(const btBroadphaseProxy* proxy) override {
        // What the rays would skip anyway (the car's own body, triggers, other layers) is left out.
        if (!filter.needsCollision(const_cast<btBroadphaseProxy*>(proxy))) return true;
        RayRegion::Candidate c;
        c.object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const btDbvtVolume& v = static_cast<const btDbvtProxy*>(proxy)->leaf->volume;
        c.lo = v.Mins();
        c.hi = v.Maxs();
        region.candidates.push_back(c);
        return true;
    }
    RayRegion& region;
    const ClosestRay& filter;
};

// The broadphase's own overlap test of a leaf's bounds with a query's.
bool boundsMeet(const btVector3& aLo, const btVector3& aHi, const btVector3& bLo, const btVector3& bHi) {
    return aLo.x() <= bHi.x() && aHi.x() >= bLo.x() && aLo.y() <= bHi.y() && aHi.y() >= bLo.y() &&
           aLo.z() <= bHi.z() && aHi.z() >= bLo.z();
}

// Whether a body other than IGNORE sits in the broadphase with bounds meeting LO..HI.
bool bodyReaches(const PhysicsWorld::Impl& w, const btVector3& lo, const btVector3& hi, std::uint32_t ignore) {
    for (std::uint32_t i = 0; i < w.bodies.size(); ++i) {
        const BodyData& b = w.bodies[i];
        if (!b.alive || !b.inWorld || i == ignore) continue;
        const btBroadphaseProxy* proxy = b.body->getBroadphaseHandle();
        if (!proxy) continue;
        const btDbvtVolume& v = static_cast<const btDbvtProxy*>(proxy)->leaf->volume;
        if (boundsMeet(v.Mins(), v.Maxs(), lo, hi)) return true;
    }
    return false;
}

bool ClosestRay::needsCollision(btBroadphaseProxy* proxy) const {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    auto info = world.info(*o);
    if (info.empty) return false;
    if (info.trigger && !triggers) return false;
    if (ignore != Handle<BodyTag>::kNone && info.body == ignore) return false;
    return (mask >> info.layer) & 1u;
}

// A region is gathered this much larger than asked, so that the wheels of a moving car stay
// inside it for a few steps and it is kept instead of gathered again.
constexpr btScalar kRegionMargin = 1.5f;
// Keeping a region means looking at every other body each step; in a world of more bodies
// than this (traffic) a fresh gather costs no more, and regions are not kept.
constexpr std::size_t kKeepRegionBodies = 4;

void PhysicsWorld::gatherRayRegion(RayRegion& region, const btVector3& lo, const btVector3& hi,
                                   std::uint32_t layerMask, bool hitTriggers, BodyId ignore) const {
    Impl& w = *impl_;
    w.flushStatics();
    region.ready = InputChecks::finite(lo) && InputChecks::finite(hi);
    if (!region.ready) {
        region.kept = false;
        region.candidates.clear();
        return;
    }
    const std::uint32_t ignoreIndex = w.body(ignore) ? ignore.index : Handle<BodyTag>::kNone;
    // Kept from an earlier gather: the statics it lists have not changed since (a static
    // collider's bounds change only when it is changed), and no body but the ignored one
    // reaches into it now; bodies move every step, so a region a body reaches is never kept.
    if (region.kept && region.revision == w.rayRevision && w.bodiesInWorld <= kKeepRegionBodies &&
        region.layerMask == layerMask &&
        region.hitTriggers == hitTriggers && region.ignore == ignoreIndex && region.holds(lo, hi) &&
        !bodyReaches(w, region.lo, region.hi, ignoreIndex))
        return;
    // Triggers ride on bodies, so a region that lists them is not kept either. Only a region
    // that may be kept is gathered with a margin.
    region.kept = !hitTriggers && w.bodiesInWorld <= kKeepRegionBodies;
    const btScalar m = region.kept ? kRegionMargin : btScalar(0);
    const btVector3 margin(m, m, m);
    region.candidates.clear();
    region.lo = lo - margin;
    region.hi = hi + margin;
    region.layerMask = layerMask;
    region.hitTriggers = hitTriggers;
    region.ignore = ignoreIndex;
    region.revision = w.rayRevision;
    const ClosestRay filter(w, layerMask, hitTriggers, region.ignore);
    RegionGather gather(region, filter);
    w.dynamics->getBroadphase()->aabbTest(region.lo, region.hi, gather);
}

std::optional<RayHit> PhysicsWorld::raycast(const btVector3& from, const btVector3& dir,
                                            float maxDistance, std::uint32_t layerMask,
                                            bool hitTriggers, BodyId ignore,
                                            const RayRegion* region) const {
    const Impl& w = *impl_;
    // A ray from or along a non-finite vector hits nothing (and would upset the broadphase).
    if (!InputChecks::finite(from) || !InputChecks::finite(dir) || !std::isfinite(maxDistance))
        return std::nullopt;
    float len = dir.length();
    if (len <= 0 || !(maxDistance > 0)) return std::nullopt;
    btVector3 to = from + dir * (maxDistance / len);
    impl_->flushStatics();
    std::uint32_t ignoreIndex = w.body(ignore) ? ignore.index : Handle<BodyTag>::kNone;
    ClosestRay cb(w, layerMask, hitTriggers, ignoreIndex);
    // The candidates are the objects whose bounds overlap the segment's: for the short wheel
    // rays that is a handful, found faster than by walking the tree along the ray.
    BoxFirstRay walk(from, to, cb);
    btVector3 lo = from, hi = from;
    lo.setMin(to);
    hi.setMax(to);
    if (region && region->holds(lo, hi) && region->layerMask == layerMask &&
        region->hitTriggers == hitTriggers && region->ignore == ignoreIndex) {
        // The candidates the broadphase reported when the region was gathered, in its order
        // then, passed by the same filter; exact ties between boxes do not depend on that order.
        for (const RayRegion::Candidate& c : region->candidates)
            if (boundsMeet(c.lo, c.hi, lo, hi)) walk.processFiltered(const_cast<btCollisionObject*>(c.object));
    } else {
        w.dynamics->getBroadphase()->aabbTest(lo, hi, static_cast<btBroadphaseAabbCallback&>(walk));
    }
    if (!cb.hasHit()) return std::nullopt;
    const btCollisionObject* o = cb.m_collisionObject;
    auto index = static_cast<std::uint32_t>(o->getUserIndex());
    std::uint32_t ci;
    if (o->getUserIndex2() == KindCollider) {
        ci = index;
    } else {
        const BodyData& b = w.bodies[index];
        if (cb.child < 0 || static_cast<std::size_t>(cb.child) >= b.children.size())
            return std::nullopt;
        ci = b.children[static_cast<std::size_t>(cb.child)];
    }
    RayHit hit;
    hit.collider = w.colliderHandle(ci);
    hit.body = w.bodyHandle(w.colliders[ci].body);
    hit.user = w.colliders[ci].desc.user;
    hit.point = from.lerp(to, cb.m_closestHitFraction);
    hit.normal = cb.normal.safeNormalize();
    hit.distance = cb.m_closestHitFraction * maxDistance;
    return hit;
}

// ---- stepping
void PhysicsWorld::step() {
    Impl& w = *impl_;
    w.flushStatics();
    const float dt = kFixedStep;
    // The step's lists reuse the buffers of the last step's: no allocation in a steady step.
    std::vector<StepListener*> listeners = std::move(w.listenerScratch);
    listeners = w.listeners;
    for (StepListener* l : listeners)
        if (std::find(w.listeners.begin(), w.listeners.end(), l) != w.listeners.end())
            l->beforeStep(dt);

    for (BodyData& b : w.bodies) {
        if (!b.alive || !b.inWorld) continue;
        btRigidBody& rb = *b.body;
        if (b.desc.kinematic) {
            if (b.hasKinematicTarget) {
                rb.setWorldTransform(b.kinematicTarget);  // velocity follows from the move
                b.hasKinematicTarget = false;
            }
            b.preStepLinear = btVector3(0, 0, 0);
            b.preStepAngular = btVector3(0, 0, 0);
        } else {
            if (!b.pendingAngularDelta.isZero()) {
                rb.setAngularVelocity(rb.getAngularVelocity() +
                                      b.pendingAngularDelta * rb.getAngularFactor());
                b.pendingAngularDelta = btVector3(0, 0, 0);
            }
            if (b.desc.drag > 0)
                rb.setLinearVelocity(rb.getLinearVelocity() / (1 + dt * b.desc.drag));
            if (b.desc.angularDrag > 0)
                rb.setAngularVelocity(rb.getAngularVelocity() / (1 + dt * b.desc.angularDrag));
            b.preStepLinear = rb.getLinearVelocity();
            b.preStepAngular = rb.getAngularVelocity();
        }
        w.syncAttachedTriggers(b);
    }

    // One step of exactly dt: no sub-stepping and no interpolation, so runs repeat exactly.
    w.dynamics->stepSimulation(dt, 0);
    ++steps_;

    // Kinematic velocities computed by Bullet stand for the move just made.
    for (BodyData& b : w.bodies)
        if (b.alive && b.inWorld && b.desc.kinematic) {
            b.preStepLinear = b.body->getLinearVelocity();
            b.preStepAngular = b.body->getAngularVelocity();
        }

    // ---- events
    w.collectPairs(w.scratch);
    std::vector<PairRecord> triggersNow = std::move(w.spareTriggers);
    std::vector<PairRecord> contactsNow = std::move(w.spareContacts);
    triggersNow.clear();
    contactsNow.clear();
    for (const PairRecord& r : w.scratch) (r.trigger ? triggersNow : contactsNow).push_back(r);

    events_.clear();
    events_.swap(w.pending);
    auto toEvent = &Impl::toEvent;
    auto contains = [](const std::vector<PairRecord>& v, const PairRecord& r) {
        auto it = std::lower_bound(v.begin(), v.end(), r);
        return it != v.end() && it->sameKey(r);
    };
    // A pair continues with a small gap but only starts at (near) penetration.
    auto keep = [&](std::vector<PairRecord>& now, const std::vector<PairRecord>& before,
                    float startDistance, float keepDistance) {
        std::erase_if(now, [&](const PairRecord& r) {
            float limit = contains(before, r) ? keepDistance : startDistance;
            return r.distance > limit;
        });
    };
    keep(triggersNow, w.triggers, 0.0f, kTriggerKeepDistance);
    keep(contactsNow, w.contacts, kContactStartDistance, BT_LARGE_FLOAT);

    for (const PairRecord& r : w.triggers)
        if (!contains(triggersNow, r)) events_.push_back(toEvent(EventType::TriggerExit, r));
    for (const PairRecord& r : triggersNow)
        if (!contains(w.triggers, r)) events_.push_back(toEvent(EventType::TriggerEnter, r));
    for (const PairRecord& r : triggersNow) events_.push_back(toEvent(EventType::TriggerStay, r));
    for (const PairRecord& r : contactsNow)
        if (!contains(w.contacts, r)) events_.push_back(toEvent(EventType::ContactEnter, r));
    for (const PairRecord& r : w.contacts)
        if (!contains(contactsNow, r)) events_.push_back(toEvent(EventType::ContactExit, r));
    w.spareTriggers = std::move(w.triggers);
    w.spareContacts = std::move(w.contacts);
    w.triggers = std::move(triggersNow);
    w.contacts = std::move(contactsNow);

    listeners = w.listeners;
    for (StepListener* l : listeners)
        if (std::find(w.listeners.begin(), w.listeners.end(), l) != w.listeners.end())
            l->afterStep(dt);
    w.listenerScratch = std::move(listeners);
}

std::vector<Event> PhysicsWorld::takePendingExits() {
    std::vector<Event> out;
    out.swap(impl_->pending);
    return out;
}

btVector3 PhysicsWorld::gravity() const { return impl_->dynamics->getGravity(); }

void PhysicsWorld::setGravity(const btVector3& gravity) {
    Impl& w = *impl_;
    btVector3 g = gravity;
    if (!w.checks.vector(g, InputLimits::kMaxForce, "gravity")) return;
    w.dynamics->setGravity(g);
    for (BodyData& b : w.bodies)
        if (b.alive) {
            w.applyGravityFlag(b);
            b.body->activate(true);
        }
}

void PhysicsWorld::addListener(StepListener* listener) {
    if (listener && std::find(impl_->listeners.begin(), impl_->listeners.end(), listener) ==
                        impl_->listeners.end())
        impl_->listeners.push_back(listener);
}

void PhysicsWorld::removeListener(StepListener* listener) {
    std::erase(impl_->listeners, listener);
}

btRigidBody* PhysicsWorld::rigidBody(BodyId id) const {
    const BodyData* b = impl_->body(id);
    return b ? b->body.get() : nullptr;
}

void PhysicsWorld::enterQueuedStatics() { impl_->flushStatics(); }

btDiscreteDynamicsWorld& PhysicsWorld::bulletWorld() {
    impl_->flushStatics();
    ++impl_->rayRevision;  // whoever holds the raw world may change anything
    return *impl_->dynamics;
}

PhysicsWorld::Counts PhysicsWorld::counts() const {
    Counts c;
    for (const BodyData& b : impl_->bodies) c.bodies += b.alive ? 1 : 0;
    for (const ColliderData& col : impl_->colliders) c.colliders += col.alive ? 1 : 0;
    c.overlaps = static_cast<int>(impl_->triggers.size() + impl_->contacts.size());
    return c;
}

}  // namespace sd::physics
