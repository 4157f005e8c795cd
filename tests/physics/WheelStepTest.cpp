#include <gtest/gtest.h>

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/car/WheelStep.h"
#include "platform/physics/PhysicsWorld.h"

namespace sd::car {
namespace {

using physics::PhysicsWorld;

class Rays final : public btVehicleRaycaster {
  public:
    Rays(PhysicsWorld& world, physics::BodyId self) : world_(world), self_(self) {}
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        const btVector3 dir = to - from;
        const float length = dir.length();
        auto hit = world_.raycast(from, dir, length, physics::kAllLayers, false, self_);
        if (!hit) return nullptr;
        result.m_hitPointInWorld = hit->point;
        result.m_hitNormalInWorld = hit->normal;
        result.m_distFraction = hit->distance / length;
        return this;
    }

  private:
    PhysicsWorld& world_;
    physics::BodyId self_;
};

bool same(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }
bool same(const btVector3& a, const btVector3& b) {
    return same(a.x(), b.x()) && same(a.y(), b.y()) && same(a.z(), b.z());
}

// What one step leaves behind: the chassis velocities and each wheel's state.
struct After {
    btVector3 linear, angular;
    std::vector<btWheelInfo> wheels;
};

After state(btRaycastVehicle& v) {
    After a{v.getRigidBody()->getLinearVelocity(), v.getRigidBody()->getAngularVelocity(), {}};
    for (int i = 0; i < v.getNumWheels(); ++i) a.wheels.push_back(v.m_wheelInfo[i]);
    return a;
}

// The first field where A and B differ, or "" when they match to the bit.
std::string difference(const After& a, const After& b) {
    if (!same(a.linear, b.linear)) return "linear velocity";
    if (!same(a.angular, b.angular)) return "angular velocity";
    for (std::size_t i = 0; i < a.wheels.size(); ++i) {
        const btWheelInfo& x = a.wheels[i];
        const btWheelInfo& y = b.wheels[i];
        const auto& rx = x.m_raycastInfo;
        const auto& ry = y.m_raycastInfo;
        const std::string w = "wheel " + std::to_string(i) + ": ";
        if (rx.m_isInContact != ry.m_isInContact) return w + "contact";
        if ((rx.m_groundObject != nullptr) != (ry.m_groundObject != nullptr)) return w + "ground";
        if (!same(rx.m_contactPointWS, ry.m_contactPointWS)) return w + "contact point";
        if (!same(rx.m_contactNormalWS, ry.m_contactNormalWS)) return w + "contact normal";
        if (!same(rx.m_hardPointWS, ry.m_hardPointWS)) return w + "mount";
        if (!same(rx.m_wheelDirectionWS, ry.m_wheelDirectionWS)) return w + "direction";
        if (!same(rx.m_wheelAxleWS, ry.m_wheelAxleWS)) return w + "axle";
        if (!same(rx.m_suspensionLength, ry.m_suspensionLength)) return w + "suspension length";
        if (!same(x.m_suspensionRelativeVelocity, y.m_suspensionRelativeVelocity)) return w + "closing speed";
        if (!same(x.m_clippedInvContactDotSuspension, y.m_clippedInvContactDotSuspension))
            return w + "contact angle";
        if (!same(x.m_wheelsSuspensionForce, y.m_wheelsSuspensionForce)) return w + "suspension force";
        if (!same(x.m_skidInfo, y.m_skidInfo)) return w + "skid";
        if (!same(x.m_rotation, y.m_rotation)) return w + "rotation";
        if (!same(x.m_deltaRotation, y.m_deltaRotation)) return w + "spin";
    }
    return "";
}

// A drive over a bumpy ground and off a ramp, with every step's wheel update done twice from
// the same state: once by Bullet's vehicle, once by stepWheels. The world then steps on from
// stepWheels' result. Throttle, steering at speed on a slippery rear (slides), braking to a
// stop and reversing, the handbrake, and the ramp's air time all come up.
TEST(WheelStep, MatchesBulletsVehicleUpdateToTheBitThroughoutADrive) {
    PhysicsWorld world;
    auto box = [&](btVector3 half, btVector3 at, btQuaternion turn = btQuaternion::getIdentity()) {
        physics::ColliderDesc d;
        d.shape = physics::ShapeDesc::box(half);
        world.createCollider(d, {}, btTransform(turn, at));
    };
    box({500, 1, 500}, {0, -1, 0});
    for (int i = 0; i < 12; ++i)  // low bumps across the way
        box({3, 0.06f, 0.4f}, {0, 0.0f, 20.0f + 9.0f * static_cast<float>(i)},
            btQuaternion(btVector3(0, 0, 1), 0.05f * static_cast<float>(i % 3)));
    box({4, 0.5f, 8}, {0, 0.9f, 150}, btQuaternion(btVector3(1, 0, 0), -0.25f));  // a ramp

    physics::BodyDesc body;
    body.mass = 1200;
    body.centerOfMass = {0, -0.3f, 0.05f};
    const physics::BodyId chassis =
        world.createBody(body, btTransform(btQuaternion::getIdentity(), btVector3(0, 0.9f, 0)));
    physics::ColliderDesc shell;
    shell.shape = physics::ShapeDesc::box({0.9f, 0.35f, 2.1f});
    world.createCollider(shell, chassis, btTransform::getIdentity());
    btRigidBody& rb = *world.rigidBody(chassis);
    rb.forceActivationState(DISABLE_DEACTIVATION);

    Rays rays(world, chassis);
    btRaycastVehicle::btVehicleTuning tuning;
    tuning.m_suspensionStiffness = 30;
    tuning.m_suspensionCompression = 2.7f;
    tuning.m_suspensionDamping = 3.8f;
    tuning.m_maxSuspensionTravelCm = 30;
    tuning.m_maxSuspensionForce = 1200 * 9.81f * 3;
    btRaycastVehicle vehicle(tuning, &rb, &rays);
    vehicle.setCoordinateSystem(0, 1, 2);
    const btVector3 com = world.centerOfMass(chassis);
    for (int i = 0; i < 4; ++i) {
        const btVector3 mount(i % 2 ? 0.8f : -0.8f, -0.1f, i < 2 ? 1.35f : -1.35f);
        btWheelInfo& w = vehicle.addWheel(mount - com, {0, -1, 0}, {-1, 0, 0}, 0.3f, 0.34f, tuning, i < 2);
        w.m_rollInfluence = 0.1f;
    }

    const float dt = PhysicsWorld::kFixedStep;
    int sliding = 0, airborne = 0, rolling = 0;
    for (int step = 0; step < 1500; ++step) {
        const float t = static_cast<float>(step) * dt;
        // 0-9 s: full throttle, weaving from 4 s; 9-13 s: braking to a stop, then reversing;
        // 13-17 s: throttle and the handbrake in a turn; then on to the ramp.
        const bool weave = t > 4 && t < 9, reverse = t >= 11 && t < 13, handbrake = t >= 15 && t < 17;
        for (int i = 0; i < 4; ++i) {
            btWheelInfo& w = vehicle.m_wheelInfo[i];
            const bool front = i < 2;
            w.m_steering = front ? (weave ? 0.3f * std::sin(t * 2.5f) : handbrake ? 0.5f : 0.0f) : 0.0f;
            w.m_engineForce = (t < 9 || t >= 13) ? (front ? 0.0f : 2500.0f) : reverse ? -1200.0f : 0.0f;
            w.m_brake = (t >= 9 && t < 11) ? 15.0f * dt : (handbrake && !front ? 60.0f * dt : 0.0f);
            if (handbrake && !front) w.m_engineForce = 0;
            w.m_frictionSlip = front ? 2.2f : (weave || handbrake ? 1.1f : 2.0f);
        }
        if (t >= 17) {  // back on course for the ramp
            for (int i = 0; i < 2; ++i) vehicle.m_wheelInfo[i].m_steering = 0;
        }

        const After before = state(vehicle);
        vehicle.updateVehicle(dt);
        const After library = state(vehicle);
        rb.setLinearVelocity(before.linear);
        rb.setAngularVelocity(before.angular);
        for (int i = 0; i < 4; ++i) vehicle.m_wheelInfo[i] = before.wheels[static_cast<std::size_t>(i)];
        stepWheels(vehicle, rays, dt);
        const After ours = state(vehicle);
        const std::string diff = difference(library, ours);
        ASSERT_EQ(diff, "") << "step " << step << " (t = " << t << " s)";

        for (int i = 0; i < 4; ++i) {
            const btWheelInfo& w = vehicle.m_wheelInfo[i];
            sliding += w.m_skidInfo < 1.0f ? 1 : 0;
            airborne += w.m_raycastInfo.m_isInContact ? 0 : 1;
            rolling += w.m_raycastInfo.m_isInContact && w.m_engineForce == 0 && w.m_brake > 0 ? 1 : 0;
        }
        world.step();
    }
    // The drive did what it set out to: tyres past their grip, wheels in the air, brakes on.
    EXPECT_GT(sliding, 50);
    EXPECT_GT(airborne, 20);
    EXPECT_GT(rolling, 100);
}

}  // namespace
}  // namespace sd::car
