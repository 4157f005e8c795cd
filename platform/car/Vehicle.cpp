#include "platform/car/Vehicle.h"

#include "platform/car/WheelStep.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <algorithm>
#include <cmath>

namespace sd::car {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kToRad = kPi / 180.0f;
constexpr float kMsToKmh = 3.6f;
// The drive force fades out over this many km/h below the top speed, so the car settles at
// its top speed instead of passing it.
constexpr float kTopSpeedBandKmh = 3.0f;
// The handling's brake force is for a car of this mass (kg) or lighter.
constexpr float kBrakeReferenceMass = 1200.0f;
// Holding a slide (profiles with a slide limit): the slide is held from this angle and speed
// on; on the throttle it settles at kSlideHoldDeg, up to kSlideSteerDeg wider or narrower by
// the steering, approaching it at kSlideSettleRate per second, while the tyres turn the
// travel round.
constexpr float kSlideHoldFromDeg = 12.0f;
constexpr float kSlideHoldMinKmh = 20.0f;
constexpr float kSlideHoldDeg = 35.0f;
constexpr float kSlideSteerDeg = 20.0f;
constexpr float kSlideSettleRate = 3.0f;
constexpr float kSlideGripG = 1.6f;  // sideways grip of a slide at 90 degrees, in g
// The stability aid of digital steering comes in between these forward speeds (below, the
// wheels alone steer: parking, reversing), pulls the yaw rate to the one asked for at
// kAidRate per second, and takes over again from a handbrake slide once the slide is down to
// kSlideCaughtDeg, the tail has stopped swinging and the steering is let go (until then the
// driver is catching it), or once the car has gripped for kCaughtGripSeconds.
constexpr float kAidFromKmh = 5.0f;
constexpr float kAidFullKmh = 15.0f;
constexpr float kAidRate = 10.0f;
constexpr float kSlideCaughtDeg = 8.0f;
constexpr float kCaughtYawRate = 0.5f;  // radians a second: the tail has stopped swinging
constexpr float kCaughtGripSeconds = 0.6f;  // or the car has gripped this long
// Kerbs: ground that slopes across the car by more than this (the sine of the angle) under a
// wheel is a kerb; travel up it is turned along it at kKerbRate per second and the nose turns
// back at kKerbTurn radians a second for each unit of its sine towards the edge.
constexpr float kKerbTilt = 0.09f;
constexpr float kKerbRate = 8.0f;
constexpr float kKerbTurn = 4.0f;

// Wheel rays against the physics world, skipping the car's own body and triggers and
// honouring the car's layer row of the collision matrix.
class WorldRaycaster final : public btVehicleRaycaster {
  public:
    WorldRaycaster(physics::PhysicsWorld& world, physics::BodyId chassis)
        : world_(world), chassis_(chassis) {}

    void* castRay(const btVector3& from, const btVector3& to,
                  btVehicleRaycasterResult& result) override {
        btVector3 dir = to - from;
        float length = dir.length();
        if (length <= 0) return nullptr;
        // Within a step the mask is the one the region was gathered with.
        const std::uint32_t mask =
            region_.ready ? region_.layerMask : world_.collisionMask(world_.bodyLayer(chassis_));
        auto hit = world_.raycast(from, dir, length, mask, false, chassis_, &region_);
        if (!hit) return nullptr;
        result.m_hitPointInWorld = hit->point;
        result.m_hitNormalInWorld = hit->normal;
        result.m_distFraction = hit->distance / length;
        return this;  // any non-null value: the vehicle treats every ground as fixed
    }

    // The four wheel rays of a step are cast within bounds gathered once for all of them (and
    // kept for the next steps while the world allows, see PhysicsWorld::gatherRayRegion).
    void gather(const btRaycastVehicle& vehicle, const btRigidBody& body) {
        const btTransform& chassis = body.getCenterOfMassTransform();
        btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi = -lo;
        for (int i = 0; i < vehicle.getNumWheels(); ++i) {
            const btWheelInfo& w = vehicle.m_wheelInfo[i];
            const btVector3 from = chassis(w.m_chassisConnectionPointCS);
            const btVector3 to = from + chassis.getBasis() * w.m_wheelDirectionCS *
                                            (w.getSuspensionRestLength() + w.m_wheelsRadius);
            lo.setMin(from);
            lo.setMin(to);
            hi.setMax(from);
            hi.setMax(to);
        }
        // A little slack for rounding: a ray outside the bounds just asks the broadphase itself.
        const btVector3 slack(0.05f, 0.05f, 0.05f);
        world_.gatherRayRegion(region_, lo - slack, hi + slack, world_.collisionMask(world_.bodyLayer(chassis_)),
                               false, chassis_);
    }
    void release() { region_.ready = false; }

  private:
    physics::PhysicsWorld& world_;
    physics::BodyId chassis_;
    physics::RayRegion region_;
};

float planarAngleDeg(const btVector3& a, const btVector3& b) {
    btVector3 pa(a.x(), 0, a.z()), pb(b.x(), 0, b.z());
    float la = pa.length(), lb = pb.length();
    if (la < 1e-4f || lb < 1e-4f) return 0;
    float c = std::clamp(pa.dot(pb) / (la * lb), -1.0f, 1.0f);
    return std::acos(c) / kToRad;
}

}  // namespace

CarBody makeCarBody(physics::PhysicsWorld& world, const VehicleLayout& layout,
                    const btTransform& pose, int layer, std::uint64_t user) {
    physics::BodyDesc desc;
    desc.mass = layout.mass;
    desc.centerOfMass = layout.centerOfMass;
    desc.drag = 0.02f;
    desc.angularDrag = 0.1f;
    desc.layer = layer;
    desc.user = user;
    CarBody out;
    out.body = world.createBody(desc, pose);
    physics::ColliderDesc box;
    box.shape = physics::ShapeDesc::box(layout.chassisHalfExtents);
    box.layer = layer;
    box.user = user;
    out.chassis = world.createCollider(box, out.body, btTransform::getIdentity());
    return out;
}

Vehicle::Vehicle(physics::PhysicsWorld& world, physics::BodyId chassis, const VehicleLayout& layout,
                 const Handling& handling)
    : world_(world), chassis_(chassis), layout_(layout), handling_(handling) {
    btRigidBody* rb = world_.rigidBody(chassis_);
    raycaster_ = std::make_unique<WorldRaycaster>(world_, chassis_);
    btRaycastVehicle::btVehicleTuning tuning;
    tuning.m_suspensionStiffness = layout_.suspensionStiffness;
    tuning.m_suspensionCompression = layout_.dampingCompression;
    tuning.m_suspensionDamping = layout_.dampingRelaxation;
    tuning.m_maxSuspensionTravelCm = layout_.suspensionRest * 100.0f;
    tuning.m_frictionSlip = handling_.frontGrip;
    tuning.m_maxSuspensionForce = layout_.mass * 9.81f * 3.0f;
    if (!rb) return;  // an invalid chassis makes an inert vehicle
    vehicle_ = std::make_unique<btRaycastVehicle>(tuning, rb, raycaster_.get());
    vehicle_->setCoordinateSystem(0, 1, 2);
    const btVector3 down(0, -1, 0), axle(-1, 0, 0);
    const btVector3 com = world_.centerOfMass(chassis_);
    const float xs[4] = {-layout_.halfTrack, layout_.halfTrack, -layout_.halfTrack,
                         layout_.halfTrack};
    const float zs[4] = {layout_.frontAxleZ, layout_.frontAxleZ, layout_.rearAxleZ,
                         layout_.rearAxleZ};
    for (int i = 0; i < 4; ++i) {
        btVector3 mount = btVector3(xs[i], layout_.connectionY, zs[i]) - com;
        btWheelInfo& w = vehicle_->addWheel(mount, down, axle, layout_.suspensionRest,
                                            layout_.wheelRadius, tuning, i < 2);
        w.m_rollInfluence = handling_.rollInfluence;
    }
    rb->forceActivationState(DISABLE_DEACTIVATION);
    world_.addListener(this);
}

Vehicle::~Vehicle() { world_.removeListener(this); }

void Vehicle::setInput(const DriverInput& in) {
    input_.throttle = std::clamp(std::isfinite(in.throttle) ? in.throttle : 0.0f, 0.0f, 1.0f);
    input_.brake = std::clamp(std::isfinite(in.brake) ? in.brake : 0.0f, 0.0f, 1.0f);
    input_.steer = std::clamp(std::isfinite(in.steer) ? in.steer : 0.0f, -1.0f, 1.0f);
    input_.handbrake = in.handbrake;
    input_.digital = in.digital;
}

void Vehicle::setTopSpeedKmh(float kmh) {
    if (std::isfinite(kmh)) layout_.topSpeedKmh = std::max(0.0f, kmh);
}

float Vehicle::speedKmh() const { return world_.linearVelocity(chassis_).length() * kMsToKmh; }

float Vehicle::forwardSpeedKmh() const {
    btVector3 fwd = world_.pose(chassis_).getBasis().getColumn(2);
    return world_.linearVelocity(chassis_).dot(fwd) * kMsToKmh;
}

float Vehicle::slideAngleDeg() const {
    btVector3 v = world_.linearVelocity(chassis_);
    if (btVector3(v.x(), 0, v.z()).length() < 0.5f) return 0;
    return planarAngleDeg(world_.pose(chassis_).getBasis().getColumn(2), v);
}

int Vehicle::wheelsOnGround() const {
    if (!vehicle_) return 0;
    int n = 0;
    for (int i = 0; i < vehicle_->getNumWheels(); ++i)
        n += vehicle_->m_wheelInfo[i].m_raycastInfo.m_isInContact ? 1 : 0;
    return n;
}

void Vehicle::resetWheels() {
    if (!vehicle_ || !world_.valid(chassis_)) return;
    vehicle_->resetSuspension();
    for (int i = 0; i < vehicle_->getNumWheels(); ++i) vehicle_->setSteeringValue(0, i);
    steerDeg_ = 0;
    easedSteer_ = 0;
    handbrakeSlide_ = false;
    gripSeconds_ = 0;
}

float Vehicle::digitalYawRate(float fwdKmh) const {
    const float v = std::max(fwdKmh / kMsToKmh, 0.0f);
    const float wheelbase = std::max(layout_.frontAxleZ - layout_.rearAxleZ, 0.5f);
    // Full lock turns no tighter than the wheels allow at walking pace and asks no more
    // sideways grip than digitalTurnG at speed, so the turn widens as the car goes faster.
    const float byWheels = v * std::tan(handling_.maxSteerDeg * kToRad) / wheelbase;
    const float byGrip = handling_.digitalTurnG * 9.81f / std::max(v, 1.0f);
    // Squared, so a short tap turns the car a little and a held key the whole way.
    return std::min(byWheels, byGrip) * easedSteer_ * std::fabs(easedSteer_);
}

float Vehicle::aidShare(float fwdKmh) const {
    return std::clamp((fwdKmh - kAidFromKmh) / (kAidFullKmh - kAidFromKmh), 0.0f, 1.0f) *
           std::clamp(handling_.stabilityAid, 0.0f, 1.0f);
}

void Vehicle::holdSlide(const btTransform& pose, const btVector3& velocityBefore, const btVector3& up,
                        btVector3& v, btVector3& w, float dt) const {
    const float speedBefore = velocityBefore.length();
    const btVector3 fwd = pose.getBasis().getColumn(2);
    const btVector3 flatV = v - up * v.dot(up), flatF = fwd - up * fwd.dot(up);
    // Travel behind the nose is reversing, not a slide: left alone (clamping it to the slide
    // limit would throw a reversing car forwards).
    if (flatV.length() < 1.0f || flatF.length() < 1e-3f || flatV.dot(flatF) < 0) return;
    const float slide = planarAngleDeg(flatF, flatV);
    // The way the travel turns to come round towards the heading (+1: a positive yaw).
    const float towards = up.dot(flatV.cross(flatF)) >= 0 ? 1.0f : -1.0f;
    const float limit = handling_.slideLimitDeg;
    if (limit > 0 && !input_.handbrake && slide > kSlideHoldFromDeg &&
        flatV.length() * kMsToKmh > kSlideHoldMinKmh) {
        // A held slide: on the throttle the angle settles where the steering asks (wider when
        // steering into the slide, narrower when counter-steering); off the throttle the car
        // straightens. The travel follows the nose round the corner meanwhile.
        const float into = input_.steer * towards;
        const float target =
            input_.throttle > 0.1f ? std::clamp(kSlideHoldDeg + kSlideSteerDeg * into, 0.0f, limit) : 0.0f;
        // How fast the tyres turn the travel round, towards the heading (radians a second).
        float travel = 0;
        const btVector3 before = velocityBefore - up * velocityBefore.dot(up);
        if (before.length() > 1.0f && dt > 0)
            travel = towards * (up.dot(before.cross(flatV)) >= 0 ? 1.0f : -1.0f) *
                     planarAngleDeg(before, flatV) * kToRad / dt;
        // The grip a slide has: the travel turns no faster than the slide angle allows, so a
        // wider angle takes a tighter line.
        const float maxTravel =
            kSlideGripG * 9.81f * std::sin(slide * kToRad) / std::max(1.0f, flatV.length());
        if (travel > maxTravel) {
            v = v.rotate(up, -towards * (travel - maxTravel) * dt);
            travel = maxTravel;
        }
        const float wanted = towards * (travel + kSlideSettleRate * (target - slide) * kToRad);
        const float yawRate = w.dot(up);
        w += up * ((wanted - yawRate) * std::min(1.0f, 8.0f * dt));
    } else if (limit > 0 && slide > limit) {
        // On the handbrake: the slide may open up to the limit, no further.
        v = v.rotate(up, towards * (slide - limit) * kToRad);
        const float yawRate = w.dot(up);
        w -= up * (yawRate * std::min(1.0f, 10.0f * dt));
    }
    if (handling_.slideSpeedKeep > 0 && input_.throttle > 0 && slide > 10.0f) {
        const float now = v.length();
        const float lost = speedBefore - now;
        if (lost > 0 && now > 1e-3f) v *= (now + lost * std::min(1.0f, handling_.slideSpeedKeep)) / now;
    }
}

void Vehicle::glanceOffKerbs(const btTransform& pose, btVector3& v, btVector3& w, float dt) const {
    const btVector3 right = pose.getBasis().getColumn(0), up = pose.getBasis().getColumn(1);
    const btVector3 fwd = pose.getBasis().getColumn(2);
    // A wheel on ground that slopes across the car, against the body: the kerb's slope.
    btVector3 slope(0, 0, 0);
    for (int i = 0; i < vehicle_->getNumWheels(); ++i) {
        const btWheelInfo::RaycastInfo& ray = vehicle_->m_wheelInfo[i].m_raycastInfo;
        if (ray.m_isInContact && std::fabs(ray.m_contactNormalWS.dot(right)) > kKerbTilt)
            slope += ray.m_contactNormalWS;
    }
    btVector3 back = slope - up * slope.dot(up);
    if (back.length2() < 1e-6f) return;
    // Back to the road is down the slope: travel up it is turned along the kerb, and a nose
    // pointing at the edge is turned back.
    back.normalize();
    const float climbing = -v.dot(back);
    if (climbing > 0) v += back * (climbing * std::min(1.0f, kKerbRate * dt));
    const float noseOut = -fwd.dot(back);
    if (noseOut <= 0) return;
    const float turnBack = (up.cross(fwd).dot(back) >= 0 ? 1.0f : -1.0f) * kKerbTurn * noseOut;
    const float yawRate = w.dot(up);
    if (turnBack * yawRate < turnBack * turnBack) w += up * (turnBack - yawRate);
}

void Vehicle::beforeStep(float dt) {
    btRigidBody* rb = world_.rigidBody(chassis_);
    if (source_) setInput(source_());
    bool boost = boostPending_;
    boostPending_ = false;
    boostedLastStep_ = false;
    if (!vehicle_ || !rb || !world_.bodyEnabled(chassis_) || world_.kinematic(chassis_)) return;
    if (rb->getActivationState() != DISABLE_DEACTIVATION)
        rb->forceActivationState(DISABLE_DEACTIVATION);
    boostedLastStep_ = boost;

    const btTransform pose = rb->getWorldTransform();
    const btVector3 up = pose.getBasis().getColumn(1);
    const btVector3 velocity = rb->getLinearVelocity();
    const float fwdKmh = velocity.dot(pose.getBasis().getColumn(2)) * kMsToKmh;
    const float top = layout_.topSpeedKmh * (boost ? layout_.boostTopSpeedFactor : 1.0f);
    const float speedShare = top > 0 ? std::clamp(std::fabs(fwdKmh) / top, 0.0f, 1.0f) : 1.0f;

    // On/off steering eases in and is back at the centre as soon as the key is let go or the
    // other one pressed, so a tap to each side is the same ramp and equal opposite taps cancel;
    // analog steering is taken as it comes. A handbrake slide is the driver's until caught.
    if (input_.digital) {
        const float tau = std::max(handling_.digitalSteerTime, 1e-3f);
        if (input_.steer * easedSteer_ <= 0 || std::fabs(input_.steer) < std::fabs(easedSteer_))
            easedSteer_ = input_.steer * easedSteer_ > 0 ? input_.steer : 0.0f;
        easedSteer_ += (input_.steer - easedSteer_) * (1.0f - std::exp(-dt / tau));
    } else {
        easedSteer_ = input_.steer;
    }
    // Gripping again for a while counts as caught too, even with the steering still held.
    const bool gripping = slideAngleDeg() < kSlideCaughtDeg;
    gripSeconds_ = gripping ? gripSeconds_ + dt : 0.0f;
    if (input_.handbrake)
        handbrakeSlide_ = true;
    else if (handbrakeSlide_ &&
             ((gripping && input_.steer == 0 &&
               std::fabs(rb->getAngularVelocity().dot(up)) < kCaughtYawRate) ||
              gripSeconds_ > kCaughtGripSeconds || std::fabs(fwdKmh) < kAidFromKmh))
        handbrakeSlide_ = false;
    const bool eased = input_.digital && !handbrakeSlide_;
    const float aid = eased ? aidShare(fwdKmh) : 0.0f;

    // Steering: less lock at speed, turned at a limited rate. Digital steering at speed turns
    // the wheels to the angle that gives the yaw rate asked for.
    float lock =
        handling_.maxSteerDeg + (handling_.highSpeedSteerDeg - handling_.maxSteerDeg) * speedShare;
    float target = (eased ? easedSteer_ : input_.steer) * lock;
    if (aid > 0) {
        const float wheelbase = std::max(layout_.frontAxleZ - layout_.rearAxleZ, 0.5f);
        const float kinematic =
            std::atan(digitalYawRate(fwdKmh) * wheelbase / (fwdKmh / kMsToKmh)) / kToRad;
        target += (kinematic - target) * aid;
    }
    float maxTurn = handling_.steerRateDeg * dt;
    steerDeg_ += std::clamp(target - steerDeg_, -maxTurn, maxTurn);

    // Drive and brakes. Brake at a standstill (or rolling back) means reverse.
    float drive = 0, brake = 0;
    if (input_.brake > 0 && fwdKmh < 1.0f) {
        float gap = layout_.reverseTopSpeedKmh + fwdKmh;  // fwdKmh is negative when reversing
        drive = -input_.brake * handling_.engineForce * 0.5f *
                std::clamp(gap / kTopSpeedBandKmh, 0.0f, 1.0f);
    } else {
        // The brakes grow with a heavy car's mass, so a heavy car stops as well as the others.
        brake = input_.brake * handling_.brakeForce * std::max(1.0f, layout_.mass / kBrakeReferenceMass);
    }
    if (input_.throttle > 0 && drive == 0) {
        float force =
            handling_.engineForce * (1.0f - (1.0f - handling_.topSpeedForceShare) * speedShare);
        if (boost) force *= layout_.boostForceFactor;
        drive = input_.throttle * force * std::clamp((top - fwdKmh) / kTopSpeedBandKmh, 0.0f, 1.0f);
    }

    const bool front = handling_.frontDrive, rear = handling_.rearDrive || !handling_.frontDrive;
    const int driven = (front ? 2 : 0) + (rear ? 2 : 0);
    for (int i = 0; i < 4; ++i) {
        bool isFront = i < 2;
        // Bullet's setters for these fields are calls into its library; the fields are public.
        btWheelInfo& w = vehicle_->m_wheelInfo[i];
        bool powered = (isFront && front) || (!isFront && rear);
        float wheelDrive = powered ? drive / static_cast<float>(driven) : 0.0f;
        float wheelBrake = brake / 4.0f;
        w.m_frictionSlip = isFront ? handling_.frontGrip : handling_.rearGrip;
        if (!isFront && input_.handbrake) {
            wheelDrive = 0;  // the handbrake locks the rear axle
            wheelBrake += handling_.handbrakeForce / 2.0f;
            w.m_frictionSlip = handling_.handbrakeRearGrip;
        }
        w.m_rollInfluence = handling_.rollInfluence;
        w.m_engineForce = wheelDrive;
        w.m_brake = wheelBrake * dt;  // Bullet takes the brake as an impulse per step
        w.m_steering = isFront ? steerDeg_ * kToRad : 0.0f;
    }

    auto& rays = static_cast<WorldRaycaster&>(*raycaster_);
    rays.gather(*vehicle_, *rb);
    stepWheels(*vehicle_, rays, dt);
    rays.release();

    const int grounded = wheelsOnGround();
    if (grounded >= 2) {
        btVector3 v = rb->getLinearVelocity();
        btVector3 w = rb->getAngularVelocity();
        float yawRate = w.dot(up);
        // Steering helper: the velocity turns with the body's yaw, which keeps a gripping car
        // on its line instead of drifting wide.
        if (handling_.steerHelper > 0) {
            float turn = yawRate * dt * handling_.steerHelper;
            v = v.rotate(up, turn);
        }
        // Stability aid of digital steering: the yaw follows what the steering asks for, so a
        // tap turns the car a little and it runs straight again once released.
        if (aid > 0) {
            const float wanted = digitalYawRate(fwdKmh);
            w += up * ((wanted - yawRate) * std::min(1.0f, kAidRate * dt) * aid);
            // A hard turn scrubs speed, as tyres working sideways do: a car held flat out
            // into a bend slows to where it can take it.
            const float speed = v.length();
            const float shed = handling_.turnScrub * std::fabs(wanted) * (fwdKmh / kMsToKmh) * aid * dt;
            if (shed > 0 && speed > shed) v *= (speed - shed) / speed;
        }
        // Traction helper: damps yaw spin (the aid's job where it holds the yaw).
        if (handling_.tractionHelper > 0)
            w -= up * (yawRate * std::min(1.0f, handling_.tractionHelper * 2.0f * dt) * (1.0f - aid));
        // Drift assist: while sliding or on the handbrake, steering swings the tail.
        if (handling_.driftAssist > 0 && (input_.handbrake || slideAngleDeg() > 10.0f) &&
            std::fabs(fwdKmh) > 10.0f)
            w += up * (input_.steer * handling_.driftAssist * 2.5f * dt);
        if (handling_.slideLimitDeg > 0 || handling_.slideSpeedKeep > 0)
            holdSlide(pose, velocity, up, v, w, dt);
        glanceOffKerbs(pose, v, w, dt);
        rb->setLinearVelocity(v);
        rb->setAngularVelocity(w);
    }

    if (antiRoll_ > 0) {
        for (int axle = 0; axle < 2; ++axle) {
            btWheelInfo& l = vehicle_->m_wheelInfo[axle * 2];
            btWheelInfo& r = vehicle_->m_wheelInfo[axle * 2 + 1];
            float travelL = l.m_raycastInfo.m_isInContact
                                ? l.m_raycastInfo.m_suspensionLength / layout_.suspensionRest
                                : 1.0f;
            float travelR = r.m_raycastInfo.m_isInContact
                                ? r.m_raycastInfo.m_suspensionLength / layout_.suspensionRest
                                : 1.0f;
            float force = (travelL - travelR) * antiRoll_;
            if (l.m_raycastInfo.m_isInContact)
                world_.addForceAtPosition(chassis_, up * -force, l.m_raycastInfo.m_hardPointWS);
            if (r.m_raycastInfo.m_isInContact)
                world_.addForceAtPosition(chassis_, up * force, r.m_raycastInfo.m_hardPointWS);
        }
    }
}

}  // namespace sd::car
