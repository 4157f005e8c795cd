/*
 * Guards the numbers handed to the physics world before they reach Bullet. Checks that return bool
 * refuse a value by returning false, leaving the caller to skip the call or substitute a default;
 * oversized vectors, masses and drags are corrected in place through the reference. The size
 * checks return a usable number instead. Complaints go through one counter, so all kinds of bad
 * input share a single warning budget.
 */
#include "platform/physics/InputChecks.h"

#include <cmath>

#include "platform/base/Log.h"

namespace sd::physics {

bool InputChecks::finite(const btTransform& t) {
    const btMatrix3x3& m = t.getBasis();
    return finite(t.getOrigin()) && finite(m[0]) && finite(m[1]) && finite(m[2]);
}

// Counting goes on past the budget, so warnings() reports the full total. With a budget of 20, the
// 20th call logs its own message and the closing note; the 21st logs nothing.
void InputChecks::warn(std::string_view what, std::string_view problem) {
    ++warnings_;
    if (warnings_ <= kWarningBudget) logWarning(cat("physics: ", what, ": ", problem));
    if (warnings_ == kWarningBudget)
        logWarning("physics: further rejected or clamped inputs are not logged");
}

bool InputChecks::pose(const btTransform& t, std::string_view what) {
    // Must come first: comparisons with NaN are false, so a NaN coordinate would pass the range
    // test below.
    if (!finite(t)) {
        warn(what, "the pose is not finite; ignored");
        return false;
    }
    const btVector3& o = t.getOrigin();
    const float far = InputLimits::kMaxCoordinate;
    if (std::fabs(o.x()) > far || std::fabs(o.y()) > far || std::fabs(o.z()) > far) {
        warn(what, cat("the position (", o.x(), ", ", o.y(), ", ", o.z(), ") is more than ", far,
                       " m from the origin; ignored"));
        return false;
    }
    // A zero or scaled quaternion makes a basis that is not a rotation.
    if (std::fabs(t.getBasis().determinant() - 1.0f) > 0.1f) {
        warn(what, "the rotation is not a rotation (zero or unnormalised quaternion); ignored");
        return false;
    }
    return true;
}

bool InputChecks::vector(btVector3& v, float limit, std::string_view what) {
    if (!finite(v)) {
        warn(what, "not finite; ignored");
        return false;
    }
    // Compared squared in double: the float length of a huge vector overflows.
    double x = v.x(), y = v.y(), z = v.z();
    double length = std::sqrt(x * x + y * y + z * z);
    if (length > limit) {
        warn(what, cat("magnitude ", length, " held at ", limit));
        // Scaling all three components keeps the direction: (30000, 40000, 0) with limit 10000 has
        // length 50000, so k = 0.2 and the result is (6000, 8000, 0).
        double k = limit / length;
        v = btVector3(static_cast<float>(x * k), static_cast<float>(y * k),
                      static_cast<float>(z * k));
    }
    return true;
}

bool InputChecks::point(const btVector3& p, std::string_view what) {
    const float far = InputLimits::kMaxCoordinate;
    if (finite(p) && std::fabs(p.x()) <= far && std::fabs(p.y()) <= far && std::fabs(p.z()) <= far)
        return true;
    warn(what, "the point is not finite or too far from the origin; ignored");
    return false;
}

bool InputChecks::mass(float& m, float minMass, std::string_view what) {
    if (std::isnan(m)) {
        warn(what, "the mass is NaN; ignored");
        return false;
    }
    // Positive infinity is caught here and held too; only NaN is refused.
    if (m > InputLimits::kMaxMass) {
        warn(what, cat("the mass ", m, " held at ", InputLimits::kMaxMass));
        m = InputLimits::kMaxMass;
    }
    if (m < minMass) m = minMass;  // zero and negative masses: the lightest body
    return true;
}

bool InputChecks::drag(float& d, std::string_view what) {
    if (std::isnan(d)) {
        warn(what, "the drag is NaN; ignored");
        return false;
    }
    if (d > InputLimits::kMaxDrag) {
        warn(what, cat("the drag ", d, " held at ", InputLimits::kMaxDrag));
        d = InputLimits::kMaxDrag;
    }
    // Raised to zero without a warning, unlike the upper limit.
    if (d < 0) d = 0;
    return true;
}

float InputChecks::size(float s, std::string_view what) {
    if (std::isnan(s)) {
        warn(what, "a size is NaN; 0 used");
        return 0;
    }
    // Taken before the limit test so that -20000 is held at 10000 as well.
    s = std::fabs(s);
    if (s > InputLimits::kMaxSize) {
        warn(what, cat("a size of ", s, " m held at ", InputLimits::kMaxSize, " m"));
        return InputLimits::kMaxSize;
    }
    return s;
}

// Axes are judged separately: (1, NaN, -2) becomes (1, 0, 2), and one call can use up to three
// warnings.
btVector3 InputChecks::size(const btVector3& s, std::string_view what) {
    return btVector3(size(s.x(), what), size(s.y(), what), size(s.z(), what));
}

}  // namespace sd::physics
