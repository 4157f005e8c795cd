/*
 * Exercises PhysicsWorld directly with Bullet's vector and transform types, without an engine or
 * scene. A test builds its own world, creates bodies and colliders through handles, advances it
 * with step(), and then reads events, poses, velocities or ray hits. The events are those of the
 * latest step, so loops read them after each one and add up what they need. The user numbers given
 * to boxDesc() come back in events and ray hits and tell the colliders apart. The ray tests
 * compare a shortcut, a gathered region, with a plain cast through the whole world.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "platform/base/Log.h"
#include "platform/physics/PhysicsWorld.h"

namespace sd::physics {
namespace {

btTransform at(float x, float y, float z) {
    return btTransform(btQuaternion::getIdentity(), btVector3(x, y, z));
}

// Takes half extents, so {0.5, 0.5, 0.5} is a 1 m cube. The user number is returned as userA or
// userB in events and identifies the collider even when its handle is no longer valid.
ColliderDesc boxDesc(btVector3 half, std::uint64_t user, bool trigger = false, int layer = 0) {
    ColliderDesc d;
    d.shape = ShapeDesc::box(half);
    d.user = user;
    d.isTrigger = trigger;
    d.layer = layer;
    return d;
}

int countEvents(const std::vector<Event>& events, EventType type) {
    int n = 0;
    for (const Event& e : events) n += e.type == type ? 1 : 0;
    return n;
}

// A 1 m box moving along +x at 5 m/s without gravity, through a 2 m trigger box at x = 5.
struct Corridor {
    // The three ways an overlap can come about: a body moved by its velocity, a body placed by the
    // caller, and a moving body that carries the trigger itself past something solid.
    enum class Mover { Dynamic, Kinematic, AttachedTrigger };

    explicit Corridor(Mover kind) : kind(kind) {
        BodyDesc desc;
        desc.useGravity = false;
        desc.kinematic = kind == Mover::Kinematic;
        body = world.createBody(desc, at(0, 0, 0));
        bool moverIsTrigger = kind == Mover::AttachedTrigger;
        // In the third kind the roles are swapped: the moving box is the trigger and the box at x
        // = 5 is solid. An empty body handle, as used for the volume below, makes a collider that
        // stands still in the world.
        mover = world.createCollider(boxDesc({0.5f, 0.5f, 0.5f}, 1, moverIsTrigger), body,
                                     btTransform::getIdentity());
        if (moverIsTrigger) {
            // The body needs a solid part to move dynamically; keep it small and far from the
            // volume so only the attached trigger can touch the wall.
            world.createCollider(boxDesc({0.05f, 0.05f, 0.05f}, 3), body, at(0, 3, 0));
            volume = world.createCollider(boxDesc({1, 1, 1}, 2), {}, at(5, 0, 0));
        } else {
            volume = world.createCollider(boxDesc({1, 1, 1}, 2, true), {}, at(5, 0, 0));
        }
        // The kinematic mover gets no velocity, since step() moves it by setting its pose.
        if (kind != Mover::Kinematic) world.setLinearVelocity(body, btVector3(5, 0, 0));
    }
    void step() {
        if (kind == Mover::Kinematic) {
            // With a fixed step of 0.02 s this is 0.1 m, the same distance that the other two
            // kinds cover at 5 m/s, so all three can share one expected count.
            x += 5 * PhysicsWorld::kFixedStep;
            // The new pose is handed over before the world steps, so the overlap is judged at the
            // place the body reaches in this step.
            world.moveKinematic(body, at(x, 0, 0));
        }
        world.step();
    }

    Mover kind;
    PhysicsWorld world{btVector3(0, 0, 0)};
    BodyId body;
    ColliderId mover, volume;
    // Where the kinematic mover should be next; the other kinds leave it at 0.
    float x = 0;
};

TEST(PhysicsEvents, TriggerPassReportsOneEnterOneExitAndAStayPerStepInside) {
    for (auto kind :
         {Corridor::Mover::Dynamic, Corridor::Mover::Kinematic, Corridor::Mover::AttachedTrigger}) {
        SCOPED_TRACE(static_cast<int>(kind));
        Corridor c(kind);
        int enters = 0, exits = 0, stays = 0, stepsInside = 0;
        bool inside = false;
        // 150 steps carry the box 15 m. It touches the volume, which spans x = 4 to 6, while its
        // centre is between 3.5 and 6.5, so the pass starts and ends well within the loop.
        for (int i = 0; i < 150; ++i) {
            c.step();
            for (const Event& e : c.world.events()) {
                if (e.type == EventType::TriggerEnter) {
                    ++enters;
                    inside = true;
                    // The trigger volume is always `a`.
                    EXPECT_EQ(e.a, kind == Corridor::Mover::AttachedTrigger ? c.mover : c.volume);
                }
                if (e.type == EventType::TriggerExit) {
                    ++exits;
                    inside = false;
                }
                if (e.type == EventType::TriggerStay) ++stays;
                // A pair with a trigger in it must not be reported as a solid contact, including
                // the kind where the standing box is solid and the trigger moves.
                EXPECT_NE(e.type, EventType::ContactEnter);
            }
            // Evaluated after the step's events, so the entering step counts as inside and the
            // leaving step doesn't. Stays must follow the same rule to match: one in the entering
            // step, none in the leaving one.
            if (inside) ++stepsInside;
        }
        EXPECT_EQ(enters, 1);
        EXPECT_EQ(exits, 1);
        // 3 m of overlap travel (1 m box through a 2 m volume) at 0.1 m per step.
        EXPECT_NEAR(stepsInside, 30, 2);
        EXPECT_EQ(stays, stepsInside);
    }
}

TEST(PhysicsEvents, LeavingTheSimulationInsideATriggerSendsOneExit) {
    struct Case {
        const char* name;
        // Gets the world, the body, the body's own collider and the trigger, in that order; a case
        // uses the one it removes or disables.
        std::function<void(PhysicsWorld&, BodyId, ColliderId, ColliderId)> act;
    };
    const Case cases[] = {
        {"body disabled",
         [](PhysicsWorld& w, BodyId b, ColliderId, ColliderId) { w.setBodyEnabled(b, false); }},
        {"body destroyed",
         [](PhysicsWorld& w, BodyId b, ColliderId, ColliderId) { w.destroyBody(b); }},
        {"collider disabled",
         [](PhysicsWorld& w, BodyId, ColliderId c, ColliderId) { w.setColliderEnabled(c, false); }},
        {"collider destroyed",
         [](PhysicsWorld& w, BodyId, ColliderId c, ColliderId) { w.destroyCollider(c); }},
        {"trigger disabled",
         [](PhysicsWorld& w, BodyId, ColliderId, ColliderId t) { w.setColliderEnabled(t, false); }},
        {"trigger destroyed",
         [](PhysicsWorld& w, BodyId, ColliderId, ColliderId t) { w.destroyCollider(t); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        PhysicsWorld world(btVector3(0, 0, 0));
        BodyDesc desc;
        desc.useGravity = false;
        BodyId body = world.createBody(desc, at(0, 0, 0));
        ColliderId box =
            world.createCollider(boxDesc({0.5f, 0.5f, 0.5f}, 11), body, btTransform::getIdentity());
        // The trigger is a 4 m cube around the 1 m box and nothing moves, so without the case's
        // action the overlap would last for ever.
        ColliderId trigger = world.createCollider(boxDesc({2, 2, 2}, 22, true), {}, at(0, 0, 0));
        world.step();
        ASSERT_EQ(countEvents(world.events(), EventType::TriggerEnter), 1);
        // Applied between two steps. The exit is then expected among the events of the next step,
        // even if one of the two colliders is gone by then.
        k.act(world, body, box, trigger);
        world.step();
        ASSERT_EQ(countEvents(world.events(), EventType::TriggerExit), 1);
        // The assertion above guarantees that there is an event to refer to. The reference is used
        // only before the next step, which replaces the events.
        const Event& exit = world.events().front();
        EXPECT_EQ(exit.type, EventType::TriggerExit);
        EXPECT_EQ(exit.userA, 22u);  // still known after a removal
        EXPECT_EQ(exit.userB, 11u);
        for (int i = 0; i < 5; ++i) {
            world.step();
            // No second exit and no stays: once the exit was sent, the pair has to be forgotten.
            EXPECT_TRUE(world.events().empty());
        }
    }
}

TEST(PhysicsEvents, ReenablingInsideATriggerEntersAgain) {
    PhysicsWorld world(btVector3(0, 0, 0));
    BodyDesc desc;
    desc.useGravity = false;
    BodyId body = world.createBody(desc, at(0, 0, 0));
    world.createCollider(boxDesc({0.5f, 0.5f, 0.5f}, 1), body, btTransform::getIdentity());
    world.createCollider(boxDesc({2, 2, 2}, 2, true), {}, at(0, 0, 0));
    world.step();
    world.setBodyEnabled(body, false);
    world.step();
    world.setBodyEnabled(body, true);
    world.step();
    // These are the events of the third step alone. The first enter belongs to step one and the
    // exit to step two, so one enter and one stay show that entering again brings its stay in the
    // same step.
    EXPECT_EQ(countEvents(world.events(), EventType::TriggerEnter), 1);
    EXPECT_EQ(countEvents(world.events(), EventType::TriggerStay), 1);
}

TEST(PhysicsEvents, LandingReportsOneContactWithTheOtherColliderAndNoFlicker) {
    PhysicsWorld world;
    ColliderId ground = world.createCollider(boxDesc({50, 1, 50}, 100), {}, at(0, -1, 0));
    // The bottom of the box is at y = 1.5 and the ground's top at 0. After 1.5 m of fall it lands
    // at about 5.4 m/s, so the limit of 3 below leaves room for the step size and damping.
    BodyId body = world.createBody({}, at(0, 2, 0));
    ColliderId box =
        world.createCollider(boxDesc({0.5f, 0.5f, 0.5f}, 7), body, btTransform::getIdentity());
    int enters = 0, exits = 0;
    for (int i = 0; i < 300; ++i) {
        world.step();
        for (const Event& e : world.events()) {
            if (e.type == EventType::ContactEnter) {
                ++enters;
                // Lower index first: the ground was made first.
                EXPECT_EQ(e.a, ground);
                EXPECT_EQ(e.b, box);
                EXPECT_EQ(e.userA, 100u);
                EXPECT_EQ(e.bodyB, body);
                EXPECT_GT(e.relativeSpeed, 3.0f);  // fell about 1.5 m
                EXPECT_LT(e.normal.y(), -0.9f);    // from the box (b) towards the ground (a)
            }
            // Added up over 6 s, most of which the box spends at rest. A contact lost for a single
            // step while it settles would show here and as a second enter.
            exits += e.type == EventType::ContactExit ? 1 : 0;
        }
    }
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(exits, 0);
    EXPECT_NEAR(world.pose(body).getOrigin().y(), 0.5f, 0.05f);
}

TEST(PhysicsLayers, MatrixSeparatesLayersForContactsAndTriggers) {
    PhysicsWorld world;
    const int ghost = 9;
    // Set as (9, 0) and read back as (0, 9): the matrix is symmetric, so the order of the two
    // layers must not matter.
    world.setLayersCollide(ghost, 0, false);
    EXPECT_FALSE(world.layersCollide(0, ghost));
    world.createCollider(boxDesc({50, 1, 50}, 1), {}, at(0, -1, 0));
    world.createCollider(boxDesc({2, 0.2f, 2}, 2, true), {}, at(0, 3, 0));
    BodyDesc desc;
    // The layer is given to the body while its collider keeps layer 0 from boxDesc(). As the fall
    // below shows, the body's layer decides for the colliders attached to it.
    desc.layer = ghost;
    BodyId body = world.createBody(desc, at(0, 5, 0));
    world.createCollider(boxDesc({0.5f, 0.5f, 0.5f}, 3), body, btTransform::getIdentity());
    for (int i = 0; i < 100; ++i) {
        world.step();
        EXPECT_TRUE(world.events().empty());
    }
    EXPECT_LT(world.pose(body).getOrigin().y(), -2.0f);  // fell through the ground
    // Turning the pair back on catches the body again.
    world.setBodyLayer(body, 0);
    // Half a metre above resting height, on the right side of the ground again. The fall speed
    // gathered in the 2 s above, nearly 20 m/s, is cleared next, or the body would hit the ground
    // with it.
    world.setPose(body, at(0, 1, 0));
    world.setLinearVelocity(body, btVector3(0, 0, 0));
    for (int i = 0; i < 50; ++i) world.step();
    EXPECT_NEAR(world.pose(body).getOrigin().y(), 0.5f, 0.05f);
}

TEST(PhysicsBodies, ForceModesChangeVelocityByTheirRule) {
    struct Case {
        ForceMode mode;
        float expected;  // m/s after one step for 10 units on a 2 kg body
    };
    // For 10 units on 2 kg in one 0.02 s step: a force gives 10 / 2 * 0.02 = 0.1 m/s, an
    // acceleration leaves out the mass and gives 0.2, an impulse leaves out the time and gives 5,
    // and a velocity change uses neither and gives 10.
    const Case cases[] = {{ForceMode::Force, 10.0f / 2 * 0.02f},
                          {ForceMode::Acceleration, 10.0f * 0.02f},
                          {ForceMode::Impulse, 10.0f / 2},
                          {ForceMode::VelocityChange, 10.0f}};
    for (const Case& k : cases) {
        SCOPED_TRACE(static_cast<int>(k.mode));
        PhysicsWorld world(btVector3(0, 0, 0));
        BodyDesc desc;
        desc.mass = 2;
        desc.angularDrag = 0;
        // Turned 90 degrees about y: local +z is world +x.
        btTransform pose(btQuaternion(btVector3(0, 1, 0), 3.14159265f / 2), btVector3(0, 0, 0));
        BodyId body = world.createBody(desc, pose);
        world.createCollider(boxDesc({0.5f, 0.5f, 0.5f}, 1), body, btTransform::getIdentity());
        // The twin is not turned and gets the same vector in world axes. It should gain its speed
        // along z while the turned body gains it along x, which tells the relative call from the
        // absolute one.
        BodyId twin = world.createBody(desc, at(10, 0, 0));
        world.createCollider(boxDesc({0.5f, 0.5f, 0.5f}, 1), twin, btTransform::getIdentity());
        world.addRelativeForce(body, btVector3(0, 0, 10), k.mode);
        world.addForce(twin, btVector3(0, 0, 10), k.mode);
        world.step();
        btVector3 v = world.linearVelocity(body);
        EXPECT_NEAR(v.x(), k.expected, 1e-4f);
        EXPECT_NEAR(v.z(), 0.0f, 1e-4f);
        EXPECT_NEAR(world.linearVelocity(twin).z(), k.expected, 1e-4f);
        // A kinematic body ignores forces.
        world.setKinematic(twin, true);
        world.addForce(twin, btVector3(0, 0, 10), k.mode);
        world.step();
        // Exactly zero, so the speed gained in the step before is dropped as well when the body
        // becomes kinematic.
        EXPECT_EQ(world.linearVelocity(twin).length(), 0.0f);
    }
}

TEST(PhysicsBodies, DragFreezeAndTorque) {
    PhysicsWorld world;
    BodyDesc desc;
    desc.drag = 2;
    desc.useGravity = false;
    BodyId body = world.createBody(desc, at(0, 0, 0));
    world.createCollider(boxDesc({0.5f, 0.5f, 0.5f}, 1), body, btTransform::getIdentity());
    world.setLinearVelocity(body, btVector3(10, 0, 0));
    world.step();
    // The speed is divided by 1 + step * drag: 10 / 1.04 = 9.615. Multiplying by 1 - 0.04 would
    // give 9.6, which the tolerance of 1e-4 doesn't accept. Dividing also can't turn the speed
    // round when the drag is large.
    EXPECT_NEAR(world.linearVelocity(body).x(), 10 / (1 + 0.02f * 2), 1e-4f);

    // Frozen height and rotation: gravity and torque do nothing, sideways motion still works.
    BodyDesc frozen;
    frozen.freeze = FreezePositionY | FreezeRotation;
    BodyId f = world.createBody(frozen, at(0, 5, 5));
    world.createCollider(boxDesc({0.5f, 0.5f, 0.5f}, 2), f, btTransform::getIdentity());
    world.addTorque(f, btVector3(0, 100, 0), ForceMode::Impulse);
    // 1 m/s sideways for 50 steps of 0.02 s is the 1 m checked below. This body keeps gravity,
    // unlike the first, so its unchanged height is due to the freeze.
    world.addForce(f, btVector3(1, 0, 0), ForceMode::VelocityChange);
    for (int i = 0; i < 50; ++i) world.step();
    btTransform p = world.pose(f);
    EXPECT_FLOAT_EQ(p.getOrigin().y(), 5.0f);
    EXPECT_NEAR(p.getOrigin().x(), 1.0f, 1e-3f);
    EXPECT_NEAR(p.getRotation().getAngle(), 0.0f, 1e-5f);

    // Angular acceleration ignores inertia: 10 rad/s^2 for one step.
    BodyDesc spin;
    spin.useGravity = false;
    spin.angularDrag = 0;
    // Heavy on purpose. A 2 m cube of 50 kg has an inertia of about 33, so a plain torque of 10
    // would give only 0.006 rad/s in one step, while an acceleration gives 10 * 0.02 = 0.2.
    spin.mass = 50;
    BodyId s = world.createBody(spin, at(0, 0, 20));
    world.createCollider(boxDesc({1, 1, 1}, 3), s, btTransform::getIdentity());
    world.addTorque(s, btVector3(0, 10, 0), ForceMode::Acceleration);
    world.step();
    EXPECT_NEAR(world.angularVelocity(s).y(), 0.2f, 1e-4f);
}

TEST(PhysicsBodies, KinematicHoldsInPlaceAndDynamicReleases) {
    PhysicsWorld world;
    world.createCollider(boxDesc({50, 1, 50}, 1), {}, at(0, -1, 0));
    BodyId body = world.createBody({}, at(0, 10, 0));
    world.createCollider(boxDesc({0.5f, 0.5f, 0.5f}, 2), body, btTransform::getIdentity());
    // The sideways speed is there to show what the freeze does with it: were it kept and given
    // back on release, x would change during the fall.
    world.setLinearVelocity(body, btVector3(3, 0, 0));
    for (int i = 0; i < 10; ++i) world.step();
    btVector3 held = world.pose(body).getOrigin();
    world.setKinematic(body, true);
    EXPECT_TRUE(world.kinematic(body));
    for (int i = 0; i < 50; ++i) world.step();
    // Compared exactly, since a held body is not integrated and has no reason to drift even by a
    // rounding error.
    EXPECT_EQ(world.pose(body).getOrigin(), held);
    EXPECT_EQ(world.linearVelocity(body).length(), 0.0f);
    world.setKinematic(body, false);
    // 0.6 s of free fall from rest covers more than 1.7 m, so half a metre is reached with plenty
    // to spare.
    for (int i = 0; i < 30; ++i) world.step();
    EXPECT_LT(world.pose(body).getOrigin().y(), held.y() - 0.5f);
    EXPECT_NEAR(world.pose(body).getOrigin().x(), held.x(), 1e-4f);  // released at rest
}

TEST(PhysicsBodies, TeleportDoesNotSweepThroughWhatLiesBetween) {
    PhysicsWorld world(btVector3(0, 0, 0));
    world.createCollider(boxDesc({0.2f, 5, 5}, 1), {}, at(5, 0, 0));        // a wall
    world.createCollider(boxDesc({0.5f, 5, 5}, 2, true), {}, at(3, 0, 0));  // a trigger before it
    BodyId body = world.createBody({}, at(0, 0, 0));
    world.createCollider(boxDesc({0.5f, 0.5f, 0.5f}, 3), body, btTransform::getIdentity());
    // One step at the start makes the body take part in the simulation before it jumps; the jump
    // is then from a place the world has already worked with.
    world.step();
    // The line from x = 0 to 10 crosses the trigger at 2.5 to 3.5 and the wall at 4.8 to 5.2.
    // Neither may report anything, and the wall must not stop or push the body.
    world.setPose(body, at(10, 0, 0));
    for (int i = 0; i < 5; ++i) {
        world.step();
        EXPECT_TRUE(world.events().empty());
    }
    EXPECT_FLOAT_EQ(world.pose(body).getOrigin().x(), 10.0f);
}

TEST(PhysicsBodies, CentreOfMassOffsetKeepsTheBodyFrame) {
    PhysicsWorld world(btVector3(0, 0, 0));
    BodyDesc desc;
    // Bullet places a rigid body by its centre of mass, so the offset has to be added when a pose
    // goes in and taken off when it comes out. The turn about y in the pose below exposes an
    // offset applied in world axes instead of the body's own.
    desc.centerOfMass = btVector3(0, -0.5f, 1);
    btTransform pose(btQuaternion(btVector3(0, 1, 0), 1.0f), btVector3(1, 2, 3));
    BodyId body = world.createBody(desc, pose);
    ColliderId box = world.createCollider(boxDesc({0.5f, 0.5f, 0.5f}, 1), body, at(0, 0, 2));
    btTransform back = world.pose(body);
    EXPECT_NEAR((back.getOrigin() - pose.getOrigin()).length(), 0.0f, 1e-5f);
    btVector3 boxAt = world.colliderWorldPose(box).getOrigin();
    EXPECT_NEAR((boxAt - (pose.getOrigin() + pose.getBasis() * btVector3(0, 0, 2))).length(), 0.0f,
                1e-5f);
    // Starts straight above the box: the body's place plus the box's local offset of 2 m, turned
    // with the body. The turn is about y and leaves heights alone, so the top is at 2 + 0.5 = 2.5.
    // No step has run, so the ray must see colliders as soon as they exist.
    auto hit = world.raycast(btVector3(1, 10, 3) + pose.getBasis() * btVector3(0, 0, 2),
                             btVector3(0, -1, 0), 20);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.y(), 2.5f, 1e-3f);
}

TEST(PhysicsQueries, RaycastFindsTheNearestEligibleCollider) {
    PhysicsWorld world(btVector3(0, 0, 0));
    const int hidden = 8;
    // Along the ray from z = -5 the boxes begin at z = -0.5 (the body's own), 2 (the trigger), 5
    // (the hidden layer) and 9 (this one). Each query below rules out one more of them and expects
    // the next in line.
    ColliderId far = world.createCollider(boxDesc({1, 1, 1}, 1), {}, at(0, 0, 10));
    ColliderId hiddenBox =
        world.createCollider(boxDesc({1, 1, 1}, 2, false, hidden), {}, at(0, 0, 6));
    world.createCollider(boxDesc({1, 1, 1}, 3, true), {}, at(0, 0, 3));  // trigger
    BodyId body = world.createBody({}, at(0, 0, 0));
    ColliderId own =
        world.createCollider(boxDesc({0.5f, 0.5f, 0.5f}, 4), body, btTransform::getIdentity());

    auto fromOutside = world.raycast(btVector3(0, 0, -5), btVector3(0, 0, 1), 100);
    ASSERT_TRUE(fromOutside);
    EXPECT_EQ(fromOutside->collider, own);
    EXPECT_EQ(fromOutside->body, body);
    EXPECT_NEAR(fromOutside->distance, 4.5f, 1e-3f);
    EXPECT_NEAR(fromOutside->normal.z(), -1.0f, 1e-3f);

    // With the body left out, the trigger at z = 2 would be nearest, but triggers are not asked
    // for, so the box on the hidden layer is the answer.
    auto skipOwn =
        world.raycast(btVector3(0, 0, -5), btVector3(0, 0, 1), 100, kAllLayers, false, body);
    ASSERT_TRUE(skipOwn);
    EXPECT_EQ(skipOwn->collider, hiddenBox);
    auto withTrigger =
        world.raycast(btVector3(0, 0, -5), btVector3(0, 0, 1), 100, kAllLayers, true, body);
    ASSERT_TRUE(withTrigger);
    EXPECT_EQ(withTrigger->user, 3u);
    // Clearing bit 8 leaves out that layer, and only the farthest box is left.
    auto masked =
        world.raycast(btVector3(0, 0, -5), btVector3(0, 0, 1), 100, ~(1u << hidden), false, body);
    ASSERT_TRUE(masked);
    EXPECT_EQ(masked->collider, far);
    // 5 m from z = -5 ends at z = 0. The body there is ignored and the next solid box begins at z
    // = 5, so nothing is in reach.
    EXPECT_FALSE(
        world.raycast(btVector3(0, 0, -5), btVector3(0, 0, 1), 5, kAllLayers, false, body));
    EXPECT_FALSE(world.raycast(btVector3(0, 0, -5), btVector3(0, 0, 0), 100));  // no direction
}

// Rays cast within a gathered region hit exactly what the same rays hit through the broadphase:
// the same collider at the same distance with the same normal, on seams and edges too.
TEST(PhysicsQueries, RaysInAGatheredRegionHitWhatTheBroadphaseFinds) {
    PhysicsWorld world(btVector3(0, 0, 0));
    world.createCollider(boxDesc({2, 0.5f, 2}, 1), {}, at(-2, 0, 0));  // two slabs meeting at x = 0
    world.createCollider(boxDesc({2, 0.5f, 2}, 2), {}, at(2, 0, 0));
    btTransform tilted(btQuaternion(btVector3(0, 0, 1), 0.3f), btVector3(0, 1.2f, 3));
    world.createCollider(boxDesc({1, 0.2f, 1}, 3), {}, tilted);
    ColliderDesc ball;
    ball.shape = ShapeDesc::sphere(0.5f);
    ball.user = 4;
    world.createCollider(ball, {}, at(-3, 1, -3));  // not a box: Bullet's own cast
    world.createCollider(boxDesc({0.5f, 0.5f, 0.5f}, 5, true), {}, at(3, 1, -3));  // a trigger
    BodyId body = world.createBody({}, at(0, 3, 0));
    world.createCollider(boxDesc({0.5f, 0.5f, 0.5f}, 6), body, btTransform::getIdentity());

    const btVector3 down(0, -1, 0);
    struct Ray {
        btVector3 from;
        float length;
    };
    // The rays cover a hit on the seam at x = 0, a flat top, a ray that ends at y = 1 above the
    // slab, the tilted box, the sphere, the trigger, a start above the ignored body, and a miss
    // beyond the slab's edge at x = 4.
    const Ray rays[] = {{{0, 2, 0}, 3},   {{-1, 2, 1}, 3},     {{1.5f, 2, 0.5f}, 1},  {{0.3f, 2.5f, 3}, 3},
                        {{-3, 2.5f, -3}, 3}, {{3, 2.5f, -3}, 3}, {{0, 4, 0}, 5},        {{4.9f, 2, 1.9f}, 4}};
    RayRegion region;
    for (bool triggers : {false, true}) {
        // The layers, the trigger setting and the ignored body are the same as in the casts below;
        // a region answers only for rays with the settings it was gathered with.
        world.gatherRayRegion(region, btVector3(-5, -1, -5), btVector3(5, 5, 5), kAllLayers, triggers, body);
        for (const Ray& r : rays) {
            auto direct = world.raycast(r.from, down, r.length, kAllLayers, triggers, body);
            auto gathered = world.raycast(r.from, down, r.length, kAllLayers, triggers, body, &region);
            // Hit or miss has to agree first. The trigger's ray, for one, misses in the first
            // round and hits in the second, and both ways must say so.
            ASSERT_EQ(direct.has_value(), gathered.has_value()) << r.from.x() << " " << r.from.z();
            if (!direct) continue;
            EXPECT_EQ(direct->collider, gathered->collider);
            // No tolerance: a caller may switch between the two ways from one step to the next,
            // and the slightest difference in distance would then change the result of the
            // simulation.
            EXPECT_EQ(direct->distance, gathered->distance);
            EXPECT_EQ(direct->normal, gathered->normal);
        }
    }
    // A ray with other settings than the region's asks the broadphase: it sees the trigger.
    auto withTrigger = world.raycast(btVector3(3, 2.5f, -3), down, 3, kAllLayers, true, body, &region);
    // The loop left the region gathered with triggers, so the ray above could use it. Now it holds
    // none, and the same ray, still asking for triggers, has to get its answer elsewhere.
    world.gatherRayRegion(region, btVector3(-5, -1, -5), btVector3(5, 5, 5), kAllLayers, false, body);
    auto withoutTrigger = world.raycast(btVector3(3, 2.5f, -3), down, 3, kAllLayers, true, body, &region);
    ASSERT_TRUE(withTrigger && withoutTrigger);
    EXPECT_EQ(world.colliderUser(withoutTrigger->collider), 5u);
    // A ray leaving the region asks the broadphase itself and still finds what lies outside.
    world.createCollider(boxDesc({1, 1, 1}, 7), {}, at(0, 2, 20));
    // Starts inside the region, which ends at z = 5, and reaches to z = 34. The box spans z = 19
    // to 21 and was added after the region was gathered, so the region's own list can't contain
    // it.
    auto outside = world.raycast(btVector3(0, 2, 4), btVector3(0, 0, 1), 30, kAllLayers, false, {}, &region);
    ASSERT_TRUE(outside);
    EXPECT_EQ(world.colliderUser(outside->collider), 7u);
}

// A region gathered again into the same RayRegion is kept while nothing it lists changed; after
// each change below, rays through it still hit what the broadphase finds.
TEST(PhysicsQueries, AKeptRayRegionFollowsEveryChangeToTheWorld) {
    PhysicsWorld world(btVector3(0, 0, 0));
    // Plays the part of the body that casts the rays. It is ignored in the gathering and in the
    // casts, though it hangs at y = 2.5 to 3.5, just above where the rays start.
    const BodyId car = world.createBody({}, at(0, 3, 0));
    world.createCollider(boxDesc({0.5f, 0.5f, 0.5f}, 9), car, btTransform::getIdentity());
    world.createCollider(boxDesc({10, 0.5f, 10}, 1), {}, at(0, -0.5f, 0));  // the ground
    const ColliderId step = world.createCollider(boxDesc({0.5f, 0.2f, 0.5f}, 2), {}, at(1, 0.2f, 0));
    const BodyId crate = world.createBody({}, at(0, 0.5f, -8));  // outside the region, for now
    world.createCollider(boxDesc({0.5f, 0.5f, 0.5f}, 3), crate, btTransform::getIdentity());
    // 40 m/s is 0.8 m per step. The nine steps of a later change take the crate about 7.2 m, from
    // z = -8 to near -0.8, which is inside the region.
    world.setLinearVelocity(crate, btVector3(0, 0, 40));

    // Applied in this order to one world, each on top of the ones before. Enabling needs the
    // disabling before it, and the destruction comes last because the earlier changes still use
    // that handle.
    const struct Change {
        const char* what;
        std::function<void()> apply;
    } changes[] = {
        {"nothing", [] {}},
        {"a static box added", [&] { world.createCollider(boxDesc({0.5f, 0.3f, 0.5f}, 4), {}, at(-1, 0.3f, 0)); }},
        {"a static box moved", [&] { world.setColliderPose(step, at(0, 0.2f, 1)); }},
        {"a static box disabled", [&] { world.setColliderEnabled(step, false); }},
        {"a static box enabled", [&] { world.setColliderEnabled(step, true); }},
        {"a body moved in by the simulation", [&] {
             for (int i = 0; i < 9; ++i) world.step();
         }},
        {"a body put somewhere else", [&] { world.setPose(crate, at(-1, 0.5f, -1)); }},
        {"a static box destroyed", [&] { world.destroyCollider(step); }},
    };
    RayRegion region;
    const std::uint32_t mask = world.collisionMask(0);
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        c.apply();
        // Gathered once after each change, into the same region. This call has to notice whether
        // the list it holds is still good; were it kept wrongly, the rays below would hit boxes at
        // their old places or miss new ones.
        world.gatherRayRegion(region, btVector3(-1.5f, -0.5f, -1.5f), btVector3(1.5f, 2.5f, 1.5f), mask, false, car);
        // Six values from -1.25 to 1.25 in each direction, 36 rays in all. Steps of 0.5 are exact
        // in floating point, so the last value is not lost to rounding.
        for (float x = -1.25f; x <= 1.25f; x += 0.5f)
            for (float z = -1.25f; z <= 1.25f; z += 0.5f) {
                const btVector3 from(x, 2.4f, z), down(0, -1, 0);
                // From y = 2.4 down to -0.4: past the ground's top at 0 but still above the
                // region's lower bound of -0.5, so no ray leaves the region and has to ask the
                // broadphase.
                auto direct = world.raycast(from, down, 2.8f, mask, false, car);
                auto kept = world.raycast(from, down, 2.8f, mask, false, car, &region);
                ASSERT_EQ(direct.has_value(), kept.has_value()) << x << " " << z;
                if (!direct) continue;
                EXPECT_EQ(world.colliderUser(direct->collider), world.colliderUser(kept->collider)) << x << " " << z;
                EXPECT_EQ(direct->distance, kept->distance) << x << " " << z;
            }
        region.ready = false;  // as a car's rays do between steps
    }
}

// Static colliders added in a burst (a level) are all there for the next ray or step, in the
// state they were last given, whatever order they enter the broadphase in.
TEST(PhysicsQueries, AStaticBurstIsSeenWithItsLastChangesByTheNextRayAndStep) {
    PhysicsWorld world;
    std::vector<ColliderId> row;
    // 1 m cubes every 2 m, so there is a gap between neighbours and a ray down the middle of one
    // can't hit the next. Piece i is at x = 2 * i and carries i as its user number.
    for (int i = 0; i < 200; ++i)
        row.push_back(world.createCollider(boxDesc({0.5f, 0.5f, 0.5f}, static_cast<std::uint64_t>(i)), {},
                                           at(static_cast<float>(i) * 2, 0, 0)));
    // All four changes come before the first ray or step, while the new boxes may still be waiting
    // to enter the broadphase. The piece must then appear with its last state, or not at all.
    world.destroyCollider(row[10]);
    world.setColliderPose(row[20], at(40, 3, 0));  // raised by 3 m
    world.setColliderEnabled(row[30], false);
    world.setColliderLayer(row[40], 9);
    auto topAt = [&](int i, std::uint32_t mask = kAllLayers) {
        auto hit = world.raycast(btVector3(static_cast<float>(i) * 2, 10, 0), btVector3(0, -1, 0), 20, mask);
        return hit ? hit->point.y() : -100.0f;
    };
    // The first, the last and the neighbour of the destroyed piece must be untouched by what was
    // done to the others.
    for (int i : {0, 11, 199}) EXPECT_NEAR(topAt(i), 0.5f, 1e-4f) << i;
    EXPECT_EQ(topAt(10), -100.0f);
    EXPECT_NEAR(topAt(20), 3.5f, 1e-4f);
    EXPECT_EQ(topAt(30), -100.0f);
    // The mask leaves out layer 9, so a miss shows that the piece is filed under its new layer and
    // not under the one it was created with.
    EXPECT_EQ(topAt(40, ~(1u << 9)), -100.0f);
    // A body dropped onto the row lands on it.
    BodyId ball = world.createBody({}, at(100, 1.2f, 0));
    world.createCollider(boxDesc({0.5f, 0.5f, 0.5f}, 1000), ball, btTransform::getIdentity());
    int contacts = 0;
    for (int i = 0; i < 50; ++i) {
        world.step();
        contacts += countEvents(world.events(), EventType::ContactEnter);
    }
    // The body starts 0.2 m above piece 50, at x = 100, and rests with its centre at 0.5 + 0.5 =
    // 1. One contact means that it met one piece, once, and stayed on it.
    EXPECT_EQ(contacts, 1);
    EXPECT_NEAR(world.pose(ball).getOrigin().y(), 1.0f, 0.05f);
}

// Settled pieces (stepped, so Bullet keeps them with the things that do not move) leave the
// broadphase in a batch; whatever next reads or changes it must see them gone and the rest kept.
TEST(PhysicsQueries, SettledPiecesRemovedTogetherAreGoneForRaysAndBodies) {
    struct Case {
        const char* what;
        int every;  // every N-th piece is removed
    };
    for (const Case& c : {Case{"every piece", 1}, Case{"every other piece", 2}}) {
        SCOPED_TRACE(c.what);
        PhysicsWorld world;
        std::vector<ColliderId> row;
        for (int i = 0; i < 200; ++i)
            row.push_back(world.createCollider(boxDesc({0.5f, 0.5f, 0.5f}, static_cast<std::uint64_t>(i)), {},
                                               at(static_cast<float>(i) * 2, 0, 0)));
        BodyId ball = world.createBody({}, at(100, 1.0f, 0));  // resting on piece 50
        world.createCollider(boxDesc({0.5f, 0.5f, 0.5f}, 1000), ball, btTransform::getIdentity());
        for (int i = 0; i < 10; ++i) world.step();
        // Index 50 is removed in both cases, as it is a multiple of 1 and of 2, so the body
        // resting on it loses its support either way.
        for (int i = 0; i < 200; i += c.every) world.destroyCollider(row[i]);
        // The exit can be fetched right after the removal, without a step. It is the only one,
        // because the pieces stand still and have no contacts among themselves.
        EXPECT_EQ(countEvents(world.takePendingExits(), EventType::ContactExit), 1);
        auto topAt = [&](int i) {
            auto hit = world.raycast(btVector3(static_cast<float>(i) * 2, 10, 0), btVector3(0, -1, 0), 20);
            return hit ? hit->point.y() : -100.0f;
        };
        // For a spacing of 1 the remainder is 0 throughout and each ray must miss. For 2 the odd
        // pieces 1, 53 and 199 remain with their top at 0.5, while 0 and 52 are gone.
        for (int i : {0, 1, 52, 53, 199}) EXPECT_NEAR(topAt(i), i % c.every ? 0.5f : -100.0f, 1e-4f) << i;
        // A piece added afterwards is met, and the ball falls where its piece was.
        world.createCollider(boxDesc({0.5f, 0.5f, 0.5f}, 500), {}, at(0, 5, 0));
        EXPECT_NEAR(topAt(0), 5.5f, 1e-4f);
        for (int i = 0; i < 30; ++i) world.step();
        // 0.6 s of free fall take it from y = 1 to below 0. It is 1 m wide and the neighbours at x
        // = 98 and 102 leave 3 m between them, so nothing catches it in the second case either.
        EXPECT_LT(world.pose(ball).getOrigin().y(), 0.0f);
        // The body's own collider, the one added at y = 5, and the 100 odd pieces if only half
        // were removed. Colliders that were taken out of the world but still counted would show
        // here.
        EXPECT_EQ(world.counts().colliders, 1 + 1 + (c.every == 1 ? 0 : 100));
    }
}

TEST(PhysicsHandles, StaleHandlesStayInvalidAfterReuse) {
    PhysicsWorld world;
    BodyId a = world.createBody({}, at(0, 0, 0));
    ColliderId ca = world.createCollider(boxDesc({1, 1, 1}, 1), a, btTransform::getIdentity());
    world.destroyBody(a);
    // The handle is passed on although its body has just been destroyed; whatever became of the
    // collider, this call has to cope with it.
    world.destroyCollider(ca);
    BodyId b = world.createBody({}, at(0, 0, 0));
    ColliderId cb = world.createCollider(boxDesc({1, 1, 1}, 2), b, btTransform::getIdentity());
    // The new body takes the slot of the old one, so the index alone can't tell them apart.
    // Without this check the test would prove nothing, as stale handles would point at an empty
    // slot.
    EXPECT_EQ(a.index, b.index);
    EXPECT_FALSE(world.valid(a));
    EXPECT_FALSE(world.valid(ca));
    EXPECT_TRUE(world.valid(b));
    EXPECT_TRUE(world.valid(cb));
    // Operations on a stale handle do nothing to the new occupant.
    world.setKinematic(a, true);
    // The stale handle names the slot that now holds the second collider. Going by the index alone
    // would destroy that one.
    world.destroyCollider(ca);
    EXPECT_FALSE(world.kinematic(b));
    EXPECT_TRUE(world.valid(cb));
    EXPECT_EQ(world.counts().bodies, 1);
    EXPECT_EQ(world.counts().colliders, 1);
}

TEST(PhysicsShapes, MeshesCatchBodiesAndBadIndicesAreSkipped) {
    auto quad = std::make_shared<MeshData>();
    quad->vertices = {{-20, 0, -20}, {20, 0, -20}, {20, 0, 20}, {-20, 0, 20}};
    // The first two triangles make up the square. Index 99 doesn't exist among the four vertices
    // and would read past their end, so that triangle has to be dropped and the other two kept.
    quad->indices = {0, 2, 1, 0, 3, 2, 0, 1, 99};  // the last triangle is broken
    auto tetra = std::make_shared<MeshData>();
    tetra->vertices = {{0, 0.5f, 0}, {-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {0, -0.5f, 0.5f}};
    tetra->indices = {0, 1, 2, 0, 2, 3, 0, 3, 1, 1, 3, 2};

    // Made before the mesh is handed over, since the warning is written while the collider is
    // being created.
    LogCapture log;
    PhysicsWorld world;
    ColliderDesc ground;
    ground.shape = ShapeDesc::meshShape(quad, false);
    world.createCollider(ground, {}, btTransform::getIdentity());
    EXPECT_TRUE(log.contains("skipped 1 triangles"));

    // Each shape is expected to come to rest with its centre at half its height. For the capsule
    // that is 1.0, so its length of 2 includes the round ends; the tetrahedron reaches from -0.5
    // to 0.5 about its origin.
    struct Case {
        ShapeDesc shape;
        float restY;
    };
    const Case cases[] = {{ShapeDesc::sphere(0.5f), 0.5f},
                          {ShapeDesc::capsule(0.25f, 2.0f, 1), 1.0f},
                          {ShapeDesc::meshShape(tetra, true), 0.5f},
                          // A concave mesh on a dynamic body falls back to its hull.
                          {ShapeDesc::meshShape(tetra, false), 0.5f}};
    std::vector<BodyId> bodies;
    // The bodies stand at x = -15, -10, -5 and 0, all over the 40 m square and too far apart to
    // touch one another.
    float x = -15;
    for (const Case& k : cases) {
        BodyDesc d;
        // Without this the capsule could tip over and rest at its radius of 0.25 instead of
        // upright at 1.0.
        d.freeze = FreezeRotation;
        BodyId b = world.createBody(d, at(x, 2, 0));
        ColliderDesc cd;
        cd.shape = k.shape;
        world.createCollider(cd, b, btTransform::getIdentity());
        bodies.push_back(b);
        x += 5;
    }
    for (int i = 0; i < 150; ++i) world.step();
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        SCOPED_TRACE(i);
        // Hull margins add a few centimetres.
        EXPECT_NEAR(world.pose(bodies[i]).getOrigin().y(), cases[i].restY, 0.08f);
    }
}

TEST(PhysicsShapes, CollidersCanBeAddedAndSwappedOnALiveBody) {
    // A box resting on the ground gets a second collider and loses its first, as a prop
    // knocked loose does; it keeps resting without leaving the ground contact.
    PhysicsWorld world;
    world.createCollider(boxDesc({50, 1, 50}, 1), {}, at(0, -1, 0));
    BodyId body = world.createBody({}, at(0, 0.5f, 0));
    ColliderId first =
        world.createCollider(boxDesc({0.5f, 0.5f, 0.5f}, 2), body, btTransform::getIdentity());
    for (int i = 0; i < 20; ++i) world.step();
    ColliderDesc second;
    second.shape = ShapeDesc::sphere(0.5f);
    second.user = 3;
    // Added before the first collider is switched off, so the body is not left without a shape in
    // between and can't sink into the ground.
    world.createCollider(second, body, btTransform::getIdentity());
    world.setColliderEnabled(first, false);
    // Counting starts after the first box has landed, so its own enter is not included. What
    // remains is the change of colliders: one enter for the sphere, user 3, and one exit for the
    // box, user 2.
    int enters = 0, exits = 0;
    for (int i = 0; i < 50; ++i) {
        world.step();
        for (const Event& e : world.events()) {
            if (e.type == EventType::ContactEnter) {
                ++enters;
                EXPECT_EQ(e.userB, 3u);
            }
            if (e.type == EventType::ContactExit) {
                ++exits;
                EXPECT_EQ(e.userB, 2u);
            }
        }
    }
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(exits, 1);
    EXPECT_NEAR(world.pose(body).getOrigin().y(), 0.5f, 0.05f);
}

// Non-finite and absurd inputs never reach Bullet: a box resting on the ground, and a second
// one beside it, stay finite and where they were whatever one of them is handed.
TEST(PhysicsInput, NonFiniteAndAbsurdInputsNeverPoisonTheWorld) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        std::function<void(PhysicsWorld&, BodyId, ColliderId)> hand;
    };
    const Case cases[] = {
        {"teleport to infinity",
         [&](PhysicsWorld& w, BodyId b, ColliderId) { w.setPose(b, at(inf, 0, 0)); }},
        {"teleport far away",
         [](PhysicsWorld& w, BodyId b, ColliderId) { w.setPose(b, at(1e30f, 0, 0)); }},
        {"zero quaternion",
         [](PhysicsWorld& w, BodyId b, ColliderId) {
             // All four components are zero, so the length is zero and the rotation can't be
             // normalised; dividing by it would fill the pose with NaN. The position next to it is
             // an ordinary one.
             w.setPose(b, btTransform(btQuaternion(0, 0, 0, 0), btVector3(0, 0.5f, 0)));
         }},
        {"largest mass", [](PhysicsWorld& w, BodyId b, ColliderId) { w.setMass(b, 3.4e38f); }},
        {"NaN mass", [&](PhysicsWorld& w, BodyId b, ColliderId) { w.setMass(b, nan); }},
        {"NaN drag", [&](PhysicsWorld& w, BodyId b, ColliderId) { w.setDrag(b, nan); }},
        {"NaN velocity",
         [&](PhysicsWorld& w, BodyId b, ColliderId) {
             w.setLinearVelocity(b, {nan, 0, 0});
         }},
        {"infinite spin",
         [&](PhysicsWorld& w, BodyId b, ColliderId) {
             w.setAngularVelocity(b, {0, inf, 0});
         }},
        {"infinite force",
         [&](PhysicsWorld& w, BodyId b, ColliderId) {
             w.addForce(b, {inf, 0, 0});
         }},
        {"largest impulse",
         [](PhysicsWorld& w, BodyId b, ColliderId) {
             // Just below the largest float, so it passes a test for finite values. Squaring such
             // a number, as any length does, overflows to infinity, so the size has to be limited
             // as well.
             w.addForce(b, {3.4e38f, 0, 0}, ForceMode::Impulse);
         }},
        {"force at a NaN point",
         [&](PhysicsWorld& w, BodyId b, ColliderId) {
             // The force itself is ordinary. The point enters through the lever arm, so NaN would
             // reach the body's spin by way of the torque.
             w.addForceAtPosition(b, {0, 10, 0}, {nan, 0, 0});
         }},
        {"NaN torque",
         [&](PhysicsWorld& w, BodyId b, ColliderId) {
             w.addTorque(b, {nan, nan, nan});
         }},
        {"NaN centre of mass",
         [&](PhysicsWorld& w, BodyId b, ColliderId) {
             w.setCenterOfMass(b, {nan, 0, 0});
         }},
        {"absurd size",
         [](PhysicsWorld& w, BodyId, ColliderId c) {
             // One side is negative and another enormous, though all three are finite; a check for
             // NaN and infinity alone would let this through.
             w.setShape(c, ShapeDesc::box({2.5f, -2147483648.f / 2, 999999999.f / 2}));
         }},
        {"NaN size",
         [&](PhysicsWorld& w, BodyId, ColliderId c) { w.setShape(c, ShapeDesc::sphere(nan)); }},
        {"NaN collider pose",
         [&](PhysicsWorld& w, BodyId, ColliderId c) { w.setColliderPose(c, at(nan, 0, 0)); }},
        {"NaN gravity",
         [&](PhysicsWorld& w, BodyId, ColliderId) {
             // Concerns the world and not one body, so a bad value here would spoil both boxes at
             // the next step.
             w.setGravity({0, nan, 0});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One capture per case, so a warning from an earlier case can't satisfy the check below.
        LogCapture log;
        PhysicsWorld world;
        world.createCollider(boxDesc({50, 0.5f, 50}, 9), {}, at(0, -0.5f, 0));
        BodyId body = world.createBody({}, at(0, 0.5f, 0));
        ColliderId box =
            world.createCollider(boxDesc({0.5f, 0.5f, 0.5f}, 1), body, btTransform::getIdentity());
        BodyId other = world.createBody({}, at(5, 0.5f, 0));
        world.createCollider(boxDesc({0.5f, 0.5f, 0.5f}, 2), other, btTransform::getIdentity());
        for (int i = 0; i < 10; ++i) world.step();

        c.hand(world, body, box);
        // Two seconds of steps give a bad value time to spread, through contacts or the solver, to
        // the box that was not touched.
        for (int i = 0; i < 100; ++i) world.step();

        EXPECT_TRUE(log.contains("physics: ")) << "no warning";
        for (BodyId b : {body, other}) {
            const btVector3 p = world.pose(b).getOrigin();
            EXPECT_TRUE(std::isfinite(p.x()) && std::isfinite(p.y()) && std::isfinite(p.z()));
            // A body flung to 1e30 still has finite coordinates, so the distance is limited
            // separately.
            EXPECT_LT(p.length(), 1e6f);
            // One check for all three components: NaN or infinity in any of them makes the length
            // non-finite too.
            EXPECT_TRUE(std::isfinite(world.linearVelocity(b).length()));
            EXPECT_TRUE(std::isfinite(world.angularVelocity(b).length()));
        }
        EXPECT_NEAR(world.pose(other).getOrigin().x(), 5, 0.01f);
        // A ray with a NaN origin reports no hit instead of handing the value on to the
        // broadphase.
        EXPECT_FALSE(world.raycast({nan, 0, 0}, {0, -1, 0}, 10));
    }
}

}  // namespace
}  // namespace sd::physics
