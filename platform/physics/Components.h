#pragma once
// The physics components of scene objects and the physics system that runs them.
//
// A Rigidbody makes its object (and the colliders on it and below it) one simulated body;
// colliders without a Rigidbody above them are static. The system keeps transforms and bodies
// in step both ways: a transform written by game code teleports its body at the next fixed
// step, and after every step the dynamic bodies write their poses back. Trigger and contact
// events reach the behaviours of both objects (and of the Rigidbody's object when a collider
// sits on a child) through Engine::sendTrigger / sendCollision.
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"

namespace sd {

class Rigidbody;
class PhysicsSystem;

using ForceMode = physics::ForceMode;

// What a behaviour's contact callbacks receive; valid during the callback only.
struct Collision {
    Collider* collider = nullptr;      // the other collider
    GameObject* gameObject = nullptr;  // the other collider's object
    Rigidbody* rigidbody = nullptr;    // the other side's body, if any
    Vec3 point;
    Vec3 normal;  // pointing from the other collider towards this object
    float relativeSpeed = 0;
    Transform& transform() const { return gameObject->transform(); }
};

struct RaycastHit {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    GameObject* gameObject = nullptr;
    Vec3 point;
    Vec3 normal;
    float distance = 0;
};

// Conversions between the runtime's math types and Bullet's.
btVector3 toBt(Vec3 v);
btQuaternion toBt(Quat q);
Vec3 fromBt(const btVector3& v);
Quat fromBt(const btQuaternion& q);

class Rigidbody : public Behaviour {
    SD_COMPONENT(Rigidbody, Behaviour)
  public:
    Rigidbody() = default;
    Rigidbody(const Rigidbody& o);
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void setMass(float m);
    float drag() const { return drag_; }
    void setDrag(float d);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float d);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool on);
    bool isKinematic() const { return isKinematic_; }
    // Kinematic: held where it is (moved only by its transform); dynamic again: starts at rest.
    void setKinematic(bool on);
    std::uint8_t constraints() const { return constraints_; }
    void setConstraints(std::uint8_t freeze);  // physics::Freeze bits
    Vec3 centerOfMass() const { return centerOfMass_; }
    void setCenterOfMass(Vec3 local);

    Vec3 velocity() const;
    void setVelocity(Vec3 v);
    Vec3 angularVelocity() const;  // radians per second
    void setAngularVelocity(Vec3 w);
    Vec3 position() const;
    Quat rotation() const;

    void addForce(Vec3 f, ForceMode mode = ForceMode::Force);
    void addRelativeForce(Vec3 f, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(Vec3 f, Vec3 worldPoint, ForceMode mode = ForceMode::Force);
    void addTorque(Vec3 t, ForceMode mode = ForceMode::Force);
    void addRelativeTorque(Vec3 t, ForceMode mode = ForceMode::Force);
    // Kinematic bodies: reach the pose at the next step, pushing what is in the way.
    void movePosition(Vec3 p);
    void moveRotation(Quat q);

    physics::BodyId bodyId() const { return body_; }

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    static void describe(Describe<Rigidbody>& d);

  private:
    friend class PhysicsSystem;
    float mass_ = 1;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    std::uint8_t constraints_ = 0;
    Vec3 centerOfMass_{};

    // Runtime state, not copied.
    PhysicsSystem* system_ = nullptr;
    physics::BodyId body_;
    struct Applied {
        float mass = -1, drag = -1, angularDrag = -1;
        bool useGravity = true, isKinematic = false;
        std::uint8_t constraints = 0;
        int layer = 0;
    } applied_;
    std::uint64_t stamp_ = 0;  // transform chain stamp at the last sync
    btTransform written_ = btTransform::getIdentity();
};

// Shape parameters shared by the collider kinds; each kind fills in its own.
class Collider : public Behaviour {
    SD_COMPONENT(Collider, Behaviour)
  public:
    Collider() = default;
    Collider(const Collider& o);
    ~Collider() override;

    bool isTrigger = false;
    Vec3 center{};

    void setTrigger(bool on);
    // Applies field changes now. Without it, changes apply at the next fixed step when the
    // collider sits on a body, or was added since the last step; a static collider's later
    // changes (its fields or its object's layer) need refresh(). Moving it needs nothing.
    void refresh();
    Rigidbody* attachedRigidbody() const;
    physics::ColliderId colliderId() const { return id_; }

    void onEnable() override;
    void onDisable() override;

    static void describe(Describe<Collider>& d);

    // The shape in the object's own frame, unscaled.
    virtual physics::ShapeDesc shape() const = 0;
    // Whether shape() differs from APPLIED (ignoring scale); kinds override it with a cheap
    // comparison because the system asks every step.
    virtual bool shapeDiffers(const physics::ShapeDesc& applied) const;

  private:
    friend class PhysicsSystem;
    PhysicsSystem* system_ = nullptr;
    physics::ColliderId id_;
    Rigidbody* body_ = nullptr;  // the body it is attached to (non-owning)
    std::size_t slot_ = 0;       // its place in the system's list while registered
    std::size_t stepSlot_ = 0;   // and in its list of those looked at every step
    std::uint64_t stamp_ = 0;
    bool settingsPending_ = false;  // a static collider's fields are checked at the next step
    bool appliedTrigger_ = false;
    int appliedLayer_ = 0;
    physics::ShapeDesc appliedShape_;
};

class BoxCollider : public Collider {
    SD_COMPONENT(BoxCollider, Collider)
  public:
    Vec3 size{1, 1, 1};
    physics::ShapeDesc shape() const override;
    bool shapeDiffers(const physics::ShapeDesc& applied) const override;
    static void describe(Describe<BoxCollider>& d);
};

class SphereCollider : public Collider {
    SD_COMPONENT(SphereCollider, Collider)
  public:
    float radius = 0.5f;
    physics::ShapeDesc shape() const override;
    static void describe(Describe<SphereCollider>& d);
};

class CapsuleCollider : public Collider {
    SD_COMPONENT(CapsuleCollider, Collider)
  public:
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;  // 0 x, 1 y, 2 z
    physics::ShapeDesc shape() const override;
    static void describe(Describe<CapsuleCollider>& d);
};

// A triangle mesh, or its convex hull when `convex` is set (needed on a dynamic body). With no
// mesh data it stands in with the box of a BoxCollider on the same object (a prop's), or a 1 m
// box, until the object's look provides a mesh.
class MeshCollider : public Collider {
    SD_COMPONENT(MeshCollider, Collider)
  public:
    bool convex = false;
    std::shared_ptr<const physics::MeshData> sharedMesh;
    void setConvex(bool on);
    physics::ShapeDesc shape() const override;
    static void describe(Describe<MeshCollider>& d);
};

// The engine's physics: a service that steps the world in the fixed step and dispatches.
class PhysicsSystem : public System {
  public:
    explicit PhysicsSystem(Engine& engine);
    ~PhysicsSystem() override;
    PhysicsSystem(const PhysicsSystem&) = delete;
    PhysicsSystem& operator=(const PhysicsSystem&) = delete;

    physics::PhysicsWorld& world() { return world_; }
    Engine& engine() { return engine_; }

    void fixedStep(float dt) override;
    // A loaded scene's static colliders enter the broadphase together, before its first frame.
    void sceneLoaded(Scene&) override { world_.enterQueuedStatics(); }

    // Collision matrix by layer name (names unknown to the engine are given an index).
    void setLayersCollide(std::string_view a, std::string_view b, bool collide);
    bool layersCollide(std::string_view a, std::string_view b);

    // Closest collider along the ray; LAYERMASK is a bit per layer index.
    std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                      std::uint32_t layerMask = physics::kAllLayers,
                                      bool hitTriggers = false);

    // Pushes a transform written this frame to its body now (placement outside the step).
    void syncNow(Rigidbody& rb);

    // Component registration.
    void add(Rigidbody& rb);
    void remove(Rigidbody& rb, bool destroyBody);
    void add(Collider& c);
    void remove(Collider& c);
    void applySettings(Rigidbody& rb);
    void applySettings(Collider& c);

    static Rigidbody* rigidbodyOf(std::uint64_t user);
    static Collider* colliderOf(std::uint64_t user);

    // Writes the simulated poses of moving bodies back to their transforms. The fixed step does
    // it after each Bullet step; a tool that steps the world by hand calls it itself.
    void writeBack();

  private:
    void syncBeforeStep();
    void dispatch(const std::vector<physics::Event>& events, bool checkLive);
    void dispatchPendingExits();
    btTransform colliderPose(const Collider& c, const Rigidbody* body) const;
    // The registered collider of a world collider, found by its index.
    Collider* colliderFor(physics::ColliderId id, std::uint64_t user) const;

    Engine& engine_;
    physics::PhysicsWorld world_;
    std::vector<Rigidbody*> bodies_;    // registered, non-owning
    // Registered colliders in registration order (non-owning). A removed one leaves a hole,
    // filled in by compaction once holes are half the list, so removing many colliders (a
    // scene's teardown) is linear and the order the others are synchronised in never changes.
    std::vector<Collider*> colliders_;
    std::size_t colliderHoles_ = 0;
    std::vector<Collider*> byWorldIndex_;  // registered colliders by their world index

    std::uint64_t staticWritesSeen_ = ~std::uint64_t{0};  // Engine::watchedWrites at the last step
    // The colliders each step looks at while no static one may have moved, in registration
    // order: those on bodies, and static ones until their first step. Holes as above.
    std::vector<Collider*> stepColliders_;
    std::size_t stepHoles_ = 0;
    void compactStepColliders();
    void syncCollider(Collider& c, bool staticsMayHaveMoved);
    bool walkingColliders_ = false;  // compaction waits while the list is being walked
    void compactColliders();
    bool dispatching_ = false;
};

}  // namespace sd
