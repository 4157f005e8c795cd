#pragma once
// The physics world: a Bullet discrete dynamics world stepped at a fixed 0.02 s, with bodies
// and colliders addressed by generation-checked handles, a 32-layer collision matrix,
// per-step drag (v /= 1 + drag * dt), four force modes, and per-step bookkeeping that turns
// Bullet's contact manifolds into ordered trigger enter/stay/exit and contact enter/exit events.
//
// Event order within one step (see README.md): trigger exits, trigger enters, trigger stays,
// contact enters, contact exits; each group sorted by (a, b) collider index. A stay is
// reported on every step a pair overlaps, the step of its enter included.
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "platform/physics/PhysicsTypes.h"

namespace sd::physics {

// Called by the world around every fixed step, in the order of registration.
class StepListener {
  public:
    virtual ~StepListener() = default;
    virtual void beforeStep(float dt) = 0;
    virtual void afterStep(float /*dt*/) {}
};

class PhysicsWorld {
  public:
    static constexpr float kFixedStep = 0.02f;

    explicit PhysicsWorld(btVector3 gravity = btVector3(0, -9.81f, 0));
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // ---- bodies
    BodyId createBody(const BodyDesc& desc, const btTransform& pose);
    // Removes the body; its colliders stay where they are as static colliders.
    void destroyBody(BodyId id);
    bool valid(BodyId id) const;
    // A disabled body (its object inactive) leaves the simulation with all its colliders.
    void setBodyEnabled(BodyId id, bool enabled);
    bool bodyEnabled(BodyId id) const;

    // The pose of the body's own frame (not its centre of mass). Setting it teleports: the
    // body does not sweep through what lies between, and a kinematic body gets no velocity.
    btTransform pose(BodyId id) const;
    void setPose(BodyId id, const btTransform& pose);
    // Kinematic bodies only: reach POSE at the end of the next step, pushing what is in the way.
    void moveKinematic(BodyId id, const btTransform& pose);

    bool kinematic(BodyId id) const;
    // Making a body kinematic stops it where it is; making it dynamic again starts it at rest.
    void setKinematic(BodyId id, bool kinematic);
    float mass(BodyId id) const;
    void setMass(BodyId id, float mass);
    bool useGravity(BodyId id) const;
    void setUseGravity(BodyId id, bool use);
    float drag(BodyId id) const;
    void setDrag(BodyId id, float drag);
    float angularDrag(BodyId id) const;
    void setAngularDrag(BodyId id, float drag);
    std::uint8_t freeze(BodyId id) const;
    void setFreeze(BodyId id, std::uint8_t freeze);
    int bodyLayer(BodyId id) const;
    void setBodyLayer(BodyId id, int layer);
    std::uint64_t bodyUser(BodyId id) const;
    btVector3 centerOfMass(BodyId id) const;
    // Moves the centre of mass within the body; the body's frame stays where it is.
    void setCenterOfMass(BodyId id, const btVector3& local);

    btVector3 linearVelocity(BodyId id) const;
    void setLinearVelocity(BodyId id, const btVector3& v);
    btVector3 angularVelocity(BodyId id) const;
    void setAngularVelocity(BodyId id, const btVector3& w);

    // Forces act on dynamic bodies only; kinematic ones ignore them.
    void addForce(BodyId id, const btVector3& force, ForceMode mode = ForceMode::Force);
    void addRelativeForce(BodyId id, const btVector3& force, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(BodyId id, const btVector3& force, const btVector3& worldPoint,
                            ForceMode mode = ForceMode::Force);
    void addTorque(BodyId id, const btVector3& torque, ForceMode mode = ForceMode::Force);
    void addRelativeTorque(BodyId id, const btVector3& torque, ForceMode mode = ForceMode::Force);

    // ---- colliders
    // With a body, LOCALPOSE is relative to the body's frame; without one the collider is static
    // and LOCALPOSE is its world pose. A non-convex mesh on a dynamic body uses its convex hull.
    ColliderId createCollider(const ColliderDesc& desc, BodyId body, const btTransform& localPose);
    void destroyCollider(ColliderId id);
    bool valid(ColliderId id) const;
    bool colliderEnabled(ColliderId id) const;
    void setColliderEnabled(ColliderId id, bool enabled);
    bool isTrigger(ColliderId id) const;
    void setTrigger(ColliderId id, bool trigger);
    int colliderLayer(ColliderId id) const;
    void setColliderLayer(ColliderId id, int layer);
    std::uint64_t colliderUser(ColliderId id) const;
    BodyId colliderBody(ColliderId id) const;
    // Relative to the body for attached colliders, the world pose for static ones.
    void setColliderPose(ColliderId id, const btTransform& localPose);
    btTransform colliderWorldPose(ColliderId id) const;
    // Replaces the shape (for example when the owner's scale changes).
    void setShape(ColliderId id, const ShapeDesc& shape);

    // ---- layers (by index; the runtime's layer table names them)
    bool layersCollide(int a, int b) const;
    void setLayersCollide(int a, int b, bool collide);
    // The layers that layer LAYER collides with, as a bit mask.
    std::uint32_t collisionMask(int layer) const;

    // ---- queries
    // Closest hit along the segment FROM + DIR * [0, MAXDISTANCE] against enabled colliders in
    // LAYERMASK. Triggers are skipped unless HITTRIGGERS; IGNORE's colliders are skipped.
    // With REGION (gathered for bounds that hold the whole segment) the candidates come from it
    // instead of the broadphase; the hit is the same either way.
    std::optional<RayHit> raycast(const btVector3& from, const btVector3& dir, float maxDistance,
                                  std::uint32_t layerMask = kAllLayers, bool hitTriggers = false,
                                  BodyId ignore = {}, const RayRegion* region = nullptr) const;
    // Gathers into REGION what the broadphase holds within LO..HI (and a margin around it), for
    // several short rays cast there together with the same LAYERMASK, HITTRIGGERS and IGNORE (a
    // car's wheels): one tree walk instead of one a ray. Valid until anything in the world is
    // added, removed or moved; a ray with other settings, or outside the bounds, asks the
    // broadphase itself. Gathering again into the same REGION keeps what it holds while that is
    // still valid: the same settings, LO..HI inside it, no static collider changed since, and
    // no body but IGNORE reaching into it.
    void gatherRayRegion(RayRegion& region, const btVector3& lo, const btVector3& hi,
                         std::uint32_t layerMask = kAllLayers, bool hitTriggers = false,
                         BodyId ignore = {}) const;

    // Static colliders enter the broadphase in batches, just before it is next used (a step,
    // a ray); this puts the waiting ones in now (the end of a scene load).
    void enterQueuedStatics();

    // ---- stepping
    // One fixed step: listeners' beforeStep, drag, the Bullet step, event bookkeeping,
    // listeners' afterStep.
    void step();
    // The events of the last step, in the documented order.
    const std::vector<Event>& events() const { return events_; }
    // Disabling or removing a collider or body ends its overlaps at once: the exits are queued
    // here. The owner may take them straight away (to tell the other side while the removed
    // one still exists); whatever is left opens the next step's events.
    std::vector<Event> takePendingExits();
    std::uint64_t stepCount() const { return steps_; }
    btVector3 gravity() const;
    void setGravity(const btVector3& g);

    void addListener(StepListener* listener);
    void removeListener(StepListener* listener);

    // Access for the vehicle layer; null for an invalid handle.
    btRigidBody* rigidBody(BodyId id) const;
    btDiscreteDynamicsWorld& bulletWorld();

    struct Counts {
        int bodies = 0;
        int colliders = 0;
        int overlaps = 0;  // trigger and contact pairs alive after the last step
    };
    Counts counts() const;

    struct Impl;

  private:
    std::unique_ptr<Impl> impl_;
    std::vector<Event> events_;
    std::uint64_t steps_ = 0;
};

}  // namespace sd::physics
