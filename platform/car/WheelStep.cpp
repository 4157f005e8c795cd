#include "platform/car/WheelStep.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <array>
#include <span>

// Every expression below keeps the library's operand order: float addition is not associative,
// and a car whose sums round differently drives a different line after a few seconds.

namespace sd::car {

namespace {

// What a wheel stands on: the library treats all ground as one static, massless body at the
// origin. Only read (a massless body ignores impulses), so one is shared.
btRigidBody& fixedGround() {
    static btRigidBody ground(0, nullptr, nullptr);
    return ground;
}

// The wheel's mount, suspension direction and axle in world space.
void placeWheel(btWheelInfo& wheel, const btTransform& chassis) {
    wheel.m_raycastInfo.m_isInContact = false;
    wheel.m_raycastInfo.m_hardPointWS = chassis(wheel.m_chassisConnectionPointCS);
    wheel.m_raycastInfo.m_wheelDirectionWS = chassis.getBasis() * wheel.m_wheelDirectionCS;
    wheel.m_raycastInfo.m_wheelAxleWS = chassis.getBasis() * wheel.m_wheelAxleCS;
}

// The axle of the wheel's turned and spun frame: the right-axis column of
// steering * spin * (wheel frame), the one column of the wheel transform friction reads. That
// column of the wheel frame is the negated axle, so the frame's other columns are not needed.
btVector3 turnedAxle(const btWheelInfo& wheel) {
    const btVector3 up = -wheel.m_raycastInfo.m_wheelDirectionWS;
    const btVector3& right = wheel.m_raycastInfo.m_wheelAxleWS;
    const btMatrix3x3 steering(btQuaternion(up, wheel.m_steering));
    const btMatrix3x3 spin(btQuaternion(right, -wheel.m_rotation));
    const btMatrix3x3 turned = steering * spin;
    const btVector3 frameColumn = -right;
    btVector3 column(0, 0, 0);
    for (int r = 0; r < 3; ++r)
        column[r] = frameColumn[0] * turned[r].x() + frameColumn[1] * turned[r].y() +
                    frameColumn[2] * turned[r].z();
    return column;
}

// The suspension ray: contact, spring length and how fast the chassis closes on the ground.
void castWheel(btWheelInfo& wheel, const btRigidBody& body, btVehicleRaycaster& rays) {
    const btScalar rest = wheel.m_suspensionRestLength1;
    const btScalar raylen = rest + wheel.m_wheelsRadius;
    const btVector3 rayvector = wheel.m_raycastInfo.m_wheelDirectionWS * raylen;
    const btVector3& source = wheel.m_raycastInfo.m_hardPointWS;
    wheel.m_raycastInfo.m_contactPointWS = source + rayvector;
    btVehicleRaycaster::btVehicleRaycasterResult hit;
    void* object = rays.castRay(source, wheel.m_raycastInfo.m_contactPointWS, hit);
    wheel.m_raycastInfo.m_groundObject = nullptr;
    if (!object) {
        // Hanging free: at rest length.
        wheel.m_raycastInfo.m_suspensionLength = rest;
        wheel.m_suspensionRelativeVelocity = btScalar(0.0);
        wheel.m_raycastInfo.m_contactNormalWS = -wheel.m_raycastInfo.m_wheelDirectionWS;
        wheel.m_clippedInvContactDotSuspension = btScalar(1.0);
        return;
    }
    wheel.m_raycastInfo.m_contactNormalWS = hit.m_hitNormalInWorld;
    wheel.m_raycastInfo.m_isInContact = true;
    wheel.m_raycastInfo.m_groundObject = &fixedGround();
    const btScalar hitDistance = hit.m_distFraction * raylen;
    wheel.m_raycastInfo.m_suspensionLength = hitDistance - wheel.m_wheelsRadius;
    const btScalar minLength = rest - wheel.m_maxSuspensionTravelCm * btScalar(0.01);
    const btScalar maxLength = rest + wheel.m_maxSuspensionTravelCm * btScalar(0.01);
    if (wheel.m_raycastInfo.m_suspensionLength < minLength) wheel.m_raycastInfo.m_suspensionLength = minLength;
    if (wheel.m_raycastInfo.m_suspensionLength > maxLength) wheel.m_raycastInfo.m_suspensionLength = maxLength;
    wheel.m_raycastInfo.m_contactPointWS = hit.m_hitPointInWorld;

    const btScalar denominator =
        wheel.m_raycastInfo.m_contactNormalWS.dot(wheel.m_raycastInfo.m_wheelDirectionWS);
    const btVector3 relpos = wheel.m_raycastInfo.m_contactPointWS - body.getCenterOfMassPosition();
    const btVector3 velocity = body.getVelocityInLocalPoint(relpos);
    const btScalar projVel = wheel.m_raycastInfo.m_contactNormalWS.dot(velocity);
    if (denominator >= btScalar(-0.1)) {
        wheel.m_suspensionRelativeVelocity = btScalar(0.0);
        wheel.m_clippedInvContactDotSuspension = btScalar(1.0) / btScalar(0.1);
    } else {
        const btScalar inv = btScalar(-1.) / denominator;
        wheel.m_suspensionRelativeVelocity = projVel * inv;
        wheel.m_clippedInvContactDotSuspension = inv;
    }
}

// Spring and damper force of every wheel on the ground.
void suspend(btRaycastVehicle& vehicle, const btRigidBody& body) {
    const btScalar chassisMass = btScalar(1.) / body.getInvMass();
    for (int i = 0; i < vehicle.getNumWheels(); ++i) {
        btWheelInfo& wheel = vehicle.m_wheelInfo[i];
        if (!wheel.m_raycastInfo.m_isInContact) {
            wheel.m_wheelsSuspensionForce = btScalar(0.0);
            continue;
        }
        const btScalar lengthDiff = wheel.m_suspensionRestLength1 - wheel.m_raycastInfo.m_suspensionLength;
        btScalar force = wheel.m_suspensionStiffness * lengthDiff * wheel.m_clippedInvContactDotSuspension;
        const btScalar closing = wheel.m_suspensionRelativeVelocity;
        const btScalar damping =
            closing < btScalar(0.0) ? wheel.m_wheelsDampingCompression : wheel.m_wheelsDampingRelaxation;
        force -= damping * closing;
        wheel.m_wheelsSuspensionForce = force * chassisMass;
        if (wheel.m_wheelsSuspensionForce < btScalar(0.)) wheel.m_wheelsSuspensionForce = btScalar(0.);
    }
}

// The ground is static and massless, at rest at the origin: its velocity at any point is +0,
// and its share of an impulse denominator is +0, so the terms the library adds for it leave
// every sum unchanged and are left out.

// The sideways impulse that stops the contact point sliding along AXLE (damped).
btScalar sideImpulse(const btRigidBody& body, const btVector3& pos, const btVector3& axle) {
    if (axle.length2() > btScalar(1.1)) return btScalar(0);
    const btVector3 relPos = pos - body.getCenterOfMassPosition();
    const btVector3 vel = body.getVelocityInLocalPoint(relPos);
    // v * basis is basis.transpose() * v with the same products summed in the same order.
    const btVector3 aJ = relPos.cross(axle) * body.getCenterOfMassTransform().getBasis();
    const btVector3 minvJt = body.getInvInertiaDiagLocal() * aJ;
    const btScalar jacDiagABInv = btScalar(1.) / (body.getInvMass() + minvJt.dot(aJ));
    const btScalar relVel = axle.dot(vel);
    const btScalar contactDamping = btScalar(0.2);
    return -contactDamping * relVel * jacDiagABInv;
}

// Rolling resistance or brake along FORWARD, shared out over the wheels on the ground.
btScalar rollingImpulse(const btRigidBody& body, const btVector3& pos, const btVector3& forward,
                        btScalar maxImpulse, int onGround) {
    const btScalar relaxation = 1.f;
    const btScalar jacDiagABInv = relaxation / body.computeImpulseDenominator(pos, forward);
    const btVector3 vel = body.getVelocityInLocalPoint(pos - body.getCenterOfMassPosition());
    const btScalar vrel = forward.dot(vel);
    btScalar j = -vrel * jacDiagABInv / btScalar(onGround);
    btSetMin(j, maxImpulse);
    btSetMax(j, -maxImpulse);
    return j;
}

// Tyre friction: sideways grip and drive or rolling resistance per wheel, scaled back together
// where a tyre asks for more than its load allows, then applied to the chassis.
void grip(btRaycastVehicle& vehicle, btRigidBody& body, std::span<const btVector3> turnedAxles,
          btScalar timeStep) {
    const int n = vehicle.getNumWheels();
    std::array<btVector3, kMaxStepWheels> forwardWS, axle;
    std::array<btScalar, kMaxStepWheels> forwardImpulse{}, sideImp{};
    int onGround = 0;
    for (int i = 0; i < n; ++i)
        if (vehicle.m_wheelInfo[i].m_raycastInfo.m_groundObject) ++onGround;

    for (int i = 0; i < n; ++i) {
        btWheelInfo& wheel = vehicle.m_wheelInfo[i];
        if (!wheel.m_raycastInfo.m_groundObject) continue;
        axle[i] = -turnedAxles[i];
        const btVector3& normal = wheel.m_raycastInfo.m_contactNormalWS;
        const btScalar proj = axle[i].dot(normal);
        axle[i] -= normal * proj;
        axle[i] = axle[i].normalize();
        forwardWS[i] = normal.cross(axle[i]);
        forwardWS[i].normalize();
        sideImp[i] = sideImpulse(body, wheel.m_raycastInfo.m_contactPointWS, axle[i]);
        const btScalar sideFrictionStiffness2 = btScalar(1.0);
        sideImp[i] *= sideFrictionStiffness2;
    }

    const btScalar sideFactor = btScalar(1.);
    const btScalar fwdFactor = 0.5;
    bool sliding = false;
    for (int i = 0; i < n; ++i) {
        btWheelInfo& wheel = vehicle.m_wheelInfo[i];
        const bool ground = wheel.m_raycastInfo.m_groundObject != nullptr;
        btScalar rolling = 0.f;
        if (ground) {
            if (wheel.m_engineForce != 0.f) {
                rolling = wheel.m_engineForce * timeStep;
            } else {
                const btScalar maxImpulse = wheel.m_brake ? wheel.m_brake : btScalar(0.f);
                rolling = rollingImpulse(body, wheel.m_raycastInfo.m_contactPointWS, forwardWS[i], maxImpulse,
                                         onGround);
            }
        }
        forwardImpulse[i] = btScalar(0.);
        wheel.m_skidInfo = btScalar(1.);
        if (!ground) continue;
        const btScalar maximp = wheel.m_wheelsSuspensionForce * timeStep * wheel.m_frictionSlip;
        const btScalar maximpSide = maximp;
        const btScalar maximpSquared = maximp * maximpSide;
        forwardImpulse[i] = rolling;
        const btScalar x = forwardImpulse[i] * fwdFactor;
        const btScalar y = sideImp[i] * sideFactor;
        const btScalar impulseSquared = x * x + y * y;
        if (impulseSquared > maximpSquared) {
            sliding = true;
            const btScalar factor = maximp / btSqrt(impulseSquared);
            wheel.m_skidInfo *= factor;
        }
    }

    if (sliding) {
        for (int i = 0; i < n; ++i) {
            if (sideImp[i] == btScalar(0.)) continue;
            const btScalar skid = vehicle.m_wheelInfo[i].m_skidInfo;
            if (skid < btScalar(1.)) {
                forwardImpulse[i] *= skid;
                sideImp[i] *= skid;
            }
        }
    }

    const int upAxis = vehicle.getUpAxis();
    for (int i = 0; i < n; ++i) {
        btWheelInfo& wheel = vehicle.m_wheelInfo[i];
        btVector3 relPos = wheel.m_raycastInfo.m_contactPointWS - body.getCenterOfMassPosition();
        if (forwardImpulse[i] != btScalar(0.)) body.applyImpulse(forwardWS[i] * forwardImpulse[i], relPos);
        if (sideImp[i] != btScalar(0.)) {
            const btVector3 impulse = axle[i] * sideImp[i];
            // Roll influence: the side force acts nearer the centre of mass's height, so the car
            // rolls less than the contact point would make it.
            const btVector3 chassisUp = body.getCenterOfMassTransform().getBasis().getColumn(upAxis);
            relPos -= chassisUp * (chassisUp.dot(relPos) * (1.f - wheel.m_rollInfluence));
            body.applyImpulse(impulse, relPos);
            // The ground is static: its share of the impulse goes nowhere.
        }
    }
}

}  // namespace

void stepWheels(btRaycastVehicle& vehicle, btVehicleRaycaster& rays, float step) {
    const int n = vehicle.getNumWheels();
    if (n > kMaxStepWheels) {
        vehicle.updateVehicle(step);
        return;
    }
    btRigidBody& body = *vehicle.getRigidBody();
    const btTransform& chassis = body.getCenterOfMassTransform();
    const int forwardAxis = vehicle.getForwardAxis();

    std::array<btVector3, kMaxStepWheels> turnedAxles;
    for (int i = 0; i < n; ++i) {
        placeWheel(vehicle.m_wheelInfo[i], chassis);
        turnedAxles[i] = turnedAxle(vehicle.m_wheelInfo[i]);
    }
    for (int i = 0; i < n; ++i) castWheel(vehicle.m_wheelInfo[i], body, rays);
    suspend(vehicle, body);

    for (int i = 0; i < n; ++i) {
        const btWheelInfo& wheel = vehicle.m_wheelInfo[i];
        btScalar force = wheel.m_wheelsSuspensionForce;
        if (force > wheel.m_maxSuspensionForce) force = wheel.m_maxSuspensionForce;
        const btVector3 impulse = wheel.m_raycastInfo.m_contactNormalWS * force * step;
        const btVector3 relpos = wheel.m_raycastInfo.m_contactPointWS - body.getCenterOfMassPosition();
        body.applyImpulse(impulse, relpos);
    }

    grip(vehicle, body, std::span<const btVector3>(turnedAxles.data(), static_cast<std::size_t>(n)), step);

    // Wheel spin: rolling with the ground under a wheel in contact, slowly running down in the air.
    for (int i = 0; i < n; ++i) {
        btWheelInfo& wheel = vehicle.m_wheelInfo[i];
        const btVector3 relpos = wheel.m_raycastInfo.m_hardPointWS - body.getCenterOfMassPosition();
        const btVector3 vel = body.getVelocityInLocalPoint(relpos);
        if (wheel.m_raycastInfo.m_isInContact) {
            const btMatrix3x3& basis = body.getCenterOfMassTransform().getBasis();
            btVector3 fwd(basis[0][forwardAxis], basis[1][forwardAxis], basis[2][forwardAxis]);
            const btScalar proj = fwd.dot(wheel.m_raycastInfo.m_contactNormalWS);
            fwd -= wheel.m_raycastInfo.m_contactNormalWS * proj;
            const btScalar proj2 = fwd.dot(vel);
            wheel.m_deltaRotation = (proj2 * step) / wheel.m_wheelsRadius;
        }
        wheel.m_rotation += wheel.m_deltaRotation;
        wheel.m_deltaRotation *= btScalar(0.99);
    }
}

}  // namespace sd::car
