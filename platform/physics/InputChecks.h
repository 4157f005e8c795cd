#pragma once
// What the physics world accepts from its callers. A NaN or infinite position, mass, size,
// velocity or force handed to Bullet spreads through the solver to every body it touches and
// ends in NaN poses and speeds (and, once converted to ints for labels, in crashes). The world
// therefore checks its inputs: a value that is not finite is refused (the call does nothing, or
// a default takes its place where something must be built) and an absurdly large one is held
// at its limit; either way with a warning. The limits are far beyond anything a game scene does.
#include <cmath>
#include <string_view>

#include "platform/physics/PhysicsTypes.h"

namespace sd::physics {

struct InputLimits {
    static constexpr float kMaxCoordinate = 1e6f;    // metres from the origin
    static constexpr float kMaxMass = 1e7f;          // kilograms
    static constexpr float kMaxSize = 1e4f;          // metres: half extent, radius, length
    static constexpr float kMaxSpeed = 1e4f;         // metres per second
    static constexpr float kMaxAngularSpeed = 1e3f;  // radians per second
    static constexpr float kMaxForce = 1e12f;        // newtons, newton seconds, torques
    static constexpr float kMaxDrag = 1e6f;
};

// The checks of one world, with its own budget of warnings: a caller that repeats a bad value
// every step logs a few lines, then one note that the rest are not logged.
class InputChecks {
  public:
    static constexpr int kWarningBudget = 20;

    static bool finite(const btVector3& v) {  // inline: every ray asks it twice
        return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
    }
    static bool finite(const btTransform& t);

    // A pose with a finite origin within kMaxCoordinate and a finite proper rotation.
    bool pose(const btTransform& t, std::string_view what);
    // A finite vector; its length held at LIMIT.
    bool vector(btVector3& v, float limit, std::string_view what);
    // A finite point within kMaxCoordinate.
    bool point(const btVector3& p, std::string_view what);
    // A finite mass, held within [MINMASS, kMaxMass]; false (keep the old one) for NaN.
    bool mass(float& m, float minMass, std::string_view what);
    // A finite, non-negative drag, held at kMaxDrag; false for NaN.
    bool drag(float& d, std::string_view what);
    // A shape extent after scaling (half extent, radius, length): NaN becomes 0, negative its
    // magnitude, anything beyond kMaxSize kMaxSize.
    float size(float s, std::string_view what);
    btVector3 size(const btVector3& s, std::string_view what);

    int warnings() const { return warnings_; }

  private:
    void warn(std::string_view what, std::string_view problem);
    int warnings_ = 0;
};

}  // namespace sd::physics
