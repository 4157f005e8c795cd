#pragma once
// Value types of the physics layer: handles, shape and body descriptions, events and hits.
// Positions and rotations are Bullet's own vector and transform types; x is right, y up and
// z forward, and a rotation about +y by a positive angle turns +z towards +x.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace sd::physics {

// A small index into one of the world's tables with a generation counter: a handle to a
// removed body or collider reads as invalid even after its slot is reused.
template <class Tag>
struct Handle {
    static constexpr std::uint32_t kNone = 0xffffffffu;
    std::uint32_t index = kNone;
    std::uint32_t generation = 0;

    bool isNone() const { return index == kNone; }
    friend bool operator==(const Handle&, const Handle&) = default;
    friend auto operator<=>(const Handle&, const Handle&) = default;
};

struct BodyTag;
struct ColliderTag;
using BodyId = Handle<BodyTag>;
using ColliderId = Handle<ColliderTag>;

inline constexpr int kLayerCount = 32;
inline constexpr std::uint32_t kAllLayers = 0xffffffffu;

enum class ForceMode : std::uint8_t {
    Force,           // newtons, over the next step (mass matters)
    Acceleration,    // metres per second squared, over the next step (mass ignored)
    Impulse,         // newton seconds, at once (mass matters)
    VelocityChange,  // metres per second, at once (mass ignored)
};

// Axes a body may not move along or turn about, in world space.
enum Freeze : std::uint8_t {
    FreezeNone = 0,
    FreezePositionX = 1 << 0,
    FreezePositionY = 1 << 1,
    FreezePositionZ = 1 << 2,
    FreezeRotationX = 1 << 3,
    FreezeRotationY = 1 << 4,
    FreezeRotationZ = 1 << 5,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};

struct BodyDesc {
    float mass = 1.0f;
    bool kinematic = false;
    bool useGravity = true;
    float drag = 0.0f;          // linear: v *= 1 / (1 + drag * dt) each step
    float angularDrag = 0.05f;  // the same rule for the angular velocity
    std::uint8_t freeze = FreezeNone;
    btVector3 centerOfMass{0, 0, 0};  // in the body's own frame
    int layer = 0;
    std::uint64_t user = 0;  // opaque value handed back in hits (the owning object)
};

// Triangle soup for mesh colliders; three indices per triangle.
struct MeshData {
    std::vector<btVector3> vertices;
    std::vector<std::uint32_t> indices;
};

enum class ShapeType : std::uint8_t { Box, Sphere, Capsule, Mesh };

struct ShapeDesc {
    ShapeType type = ShapeType::Box;
    btVector3 halfExtents{0.5f, 0.5f, 0.5f};  // box
    float radius = 0.5f;                      // sphere, capsule
    float height = 2.0f;                      // capsule: total length including both caps
    int axis = 1;                             // capsule: 0 x, 1 y, 2 z
    std::shared_ptr<const MeshData> mesh;     // mesh
    bool convex = false;                      // mesh: use its convex hull
    btVector3 scale{1, 1, 1};                 // the owner's scale, applied to the shape

    static ShapeDesc box(btVector3 halfExtents) {
        ShapeDesc s;
        s.halfExtents = halfExtents;
        return s;
    }
    static ShapeDesc sphere(float radius) {
        ShapeDesc s;
        s.type = ShapeType::Sphere;
        s.radius = radius;
        return s;
    }
    static ShapeDesc capsule(float radius, float height, int axis = 1) {
        ShapeDesc s;
        s.type = ShapeType::Capsule;
        s.radius = radius;
        s.height = height;
        s.axis = axis;
        return s;
    }
    static ShapeDesc meshShape(std::shared_ptr<const MeshData> mesh, bool convex) {
        ShapeDesc s;
        s.type = ShapeType::Mesh;
        s.mesh = std::move(mesh);
        s.convex = convex;
        return s;
    }
};

struct ColliderDesc {
    ShapeDesc shape;
    bool isTrigger = false;
    bool enabled = true;
    int layer = 0;
    std::uint64_t user = 0;  // opaque value handed back in events and hits
};

enum class EventType : std::uint8_t {
    TriggerEnter,
    TriggerStay,
    TriggerExit,
    ContactEnter,
    ContactExit
};

// One notification of a fixed step. For trigger events `a` is the trigger volume and `b` the
// collider overlapping it (when both are triggers, `a` is the one with the lower index). For
// contacts `a` has the lower index. The user values are copied so that an exit caused by a
// removal still tells who was involved.
struct Event {
    EventType type = EventType::TriggerEnter;
    ColliderId a, b;
    BodyId bodyA, bodyB;  // the bodies the colliders belong to (none for static ones)
    std::uint64_t userA = 0, userB = 0;
    btVector3 point{0, 0, 0};   // contacts: a world point of the deepest contact
    btVector3 normal{0, 0, 0};  // contacts: world normal pointing from b towards a
    float relativeSpeed = 0;    // contacts: speed of a relative to b at the point
};

struct RayHit {
    ColliderId collider;
    BodyId body;
    std::uint64_t user = 0;
    btVector3 point{0, 0, 0};
    btVector3 normal{0, 0, 0};
    float distance = 0;
};

// The broadphase's content within some bounds, in the order the broadphase reported it when
// gathered (see PhysicsWorld::gatherRayRegion). Each candidate keeps the bounds the broadphase
// tested it by.
struct RayRegion {
    struct Candidate {
        const btCollisionObject* object = nullptr;
        btVector3 lo{0, 0, 0}, hi{0, 0, 0};
    };
    btVector3 lo{0, 0, 0}, hi{0, 0, 0};
    std::vector<Candidate> candidates;  // only those the rays' settings below can hit
    std::uint32_t layerMask = 0;
    bool hitTriggers = false;
    std::uint32_t ignore = 0xffffffffu;  // the ignored body's index, or none
    bool ready = false;  // gathered for the rays being cast now
    // Kept for a later gather with the same settings, valid while the world's ray revision
    // (its statics) is the one it was gathered at; see PhysicsWorld::gatherRayRegion.
    bool kept = false;
    std::uint64_t revision = 0;
    // Whether the segment's bounds LO..HI lie within the region's.
    bool holds(const btVector3& segLo, const btVector3& segHi) const {
        return ready && segLo.x() >= lo.x() && segLo.y() >= lo.y() && segLo.z() >= lo.z() &&
               segHi.x() <= hi.x() && segHi.y() <= hi.y() && segHi.z() <= hi.z();
    }
};

}  // namespace sd::physics
