#include "platform/car/HumanPilot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/car/CarComponents.h"

namespace sd {

namespace {

// The wheelbase and the lock it reckons with when it turns the bend it sees into steering.
constexpr float kWheelbase = 2.7f;
constexpr float kLockDeg = 35.0f;
constexpr float kG = 9.81f;
// Where it looks: the road's middle this many seconds ahead (and 6 m more).
constexpr float kAimSeconds = 0.9f;
// How much of the turn the car is already making beyond what the bend ahead needs it steers
// out again, as a share of a full turn.
constexpr float kYawDamping = 0.3f;
// How far ahead along the road it looks for bends to slow for, metres; the share of the car's
// full turn it takes a bend with (the rest is room for corrections); how hard it reckons it
// brakes for one, m/s².
constexpr float kBendLookAhead = 250.0f;
constexpr float kBendGrip = 0.73f;
constexpr float kBraking = 4.0f;
// Over how long it judges how fast the car turns, seconds.
constexpr double kTurnWindow = 0.1;

float wrapDeg(float a) {
    while (a > 180) a -= 360;
    while (a < -180) a += 360;
    return a;
}

float yawOf(Vec3 v) { return std::atan2(v.x, v.z) * kRad2Deg; }

Vec3 flat(Vec3 v) { return {v.x, 0, v.z}; }

}  // namespace

KeyboardPilotInput::KeyboardPilotInput(RawCarControls& controls, std::function<void(bool)> boost)
    : controls_(controls), boost_(std::move(boost)) {}

void KeyboardPilotInput::press(const PilotKeys& keys) {
    controls_.keyThrottle = keys.up ? 1.0f : 0.0f;
    controls_.keyBrake = keys.down ? 1.0f : 0.0f;
    controls_.keySteer = static_cast<float>(keys.steer());
    if (boost_ && keys.boost != boosting_) boost_(keys.boost);
    boosting_ = keys.boost;
}

PilotView viewOf(CarController& car) {
    const car::Vehicle* v = car.vehicle();
    return {car.transform().position(), car.transform().rotation(), car.speedKmh(),
            !v || v->wheelsOnGround() > 0};
}

HumanPilot::HumanPilot(PilotInput& input, HumanPilotSettings settings)
    : input_(input), settings_(settings) {}

void HumanPilot::follow(std::vector<PilotWaypoint> route, bool loop) {
    route_ = std::move(route);
    loop_ = loop;
    segment_ = 0;
    next_ = 0;
    finished_ = route_.size() < 2;
    seen_.clear();
    steerSum_ = 0;
}

int HumanPilot::wrap(int i) const {
    const int n = static_cast<int>(route_.size());
    if (loop_) return ((i % n) + n) % n;
    return std::clamp(i, 0, n - 1);
}

void HumanPilot::resumeNear(Vec3 position) {
    placeNear(position);
    seen_.clear();
    steerSum_ = 0;
}

void HumanPilot::reroute(std::vector<PilotWaypoint> route, Vec3 position) {
    route_ = std::move(route);
    placeNear(position);
}

// Puts it on the stretch of the route nearest to POSITION.
void HumanPilot::placeNear(Vec3 position) {
    finished_ = route_.size() < 2;
    if (finished_) return;
    float best = std::numeric_limits<float>::max();
    const int segments = static_cast<int>(route_.size()) - (loop_ ? 0 : 1);
    for (int i = 0; i < segments; ++i) {
        const Vec3 a = route_[static_cast<size_t>(i)].at,
                   b = route_[static_cast<size_t>(wrap(i + 1))].at;
        const Vec3 ab = b - a;
        const float t =
            std::clamp(dot(position - a, ab) / std::max(dot(ab, ab), 1e-6f), 0.0f, 1.0f);
        const float d = distance(a + ab * t, position);
        if (d < best) best = d, segment_ = i;
    }
    next_ = wrap(segment_ + 1);
}

// The point AHEAD metres further along the road than the point T of the way along SEGMENT.
Vec3 HumanPilot::pointAlong(int segment, float t, float ahead) const {
    const int last = static_cast<int>(route_.size()) - 1;
    Vec3 at = route_[static_cast<size_t>(segment)].at;
    at = at + (route_[static_cast<size_t>(wrap(segment + 1))].at - at) * t;
    for (int i = segment; ahead > 0;) {
        if (!loop_ && i >= last) break;
        const Vec3 end = route_[static_cast<size_t>(wrap(i + 1))].at;
        const float left = distance(flat(end), flat(at));
        if (left >= ahead) return at + (end - at) * (ahead / std::max(left, 1e-6f));
        ahead -= left;
        at = end;
        i = wrap(i + 1);
        if (loop_ && i == segment) break;
    }
    // Past the end of an open route: straight on along its last stretch.
    const Vec3 dir = flat(route_[static_cast<size_t>(last)].at -
                          route_[static_cast<size_t>(std::max(last - 1, 0))].at);
    return at + dir * (ahead / std::max(dir.length(), 1e-6f));
}

// The radius of the road's bend at route point I (the circle through it and its neighbours),
// seen from above; very large on a straight.
float HumanPilot::bendRadius(int i) const {
    const int n = static_cast<int>(route_.size());
    if (!loop_ && (i <= 0 || i >= n - 1)) return 1e6f;
    const Vec3 a = flat(route_[static_cast<size_t>(wrap(i - 1))].at),
               b = flat(route_[static_cast<size_t>(i)].at),
               c = flat(route_[static_cast<size_t>(wrap(i + 1))].at);
    const float area2 = std::fabs((b.x - a.x) * (c.z - a.z) - (b.z - a.z) * (c.x - a.x));
    if (area2 < 1e-4f) return 1e6f;
    return distance(a, b) * distance(b, c) * distance(c, a) / (2 * area2);
}

// Whether route point I is the lip of a ramp: the road climbs to it and falls away after it.
bool HumanPilot::rampLip(int i) const {
    const int n = static_cast<int>(route_.size());
    if (!loop_ && (i <= 0 || i >= n - 1)) return false;
    const float y = route_[static_cast<size_t>(i)].at.y;
    return y - route_[static_cast<size_t>(wrap(i - 1))].at.y > 1.0f &&
           route_[static_cast<size_t>(wrap(i + 1))].at.y < y;
}

HumanPilot::Seen HumanPilot::look(double time, const PilotView& car) {
    Seen s;
    s.time = time;
    s.speedKmh = car.speedKmh;
    s.flying = !car.onGround;
    const Vec3 forward = flat(car.rotation * Vec3{0, 0, 1});
    const float yaw = yawOf(forward);
    s.yawDeg = yaw;

    // Where along the road the car is: the nearest of the stretches about the one it was on.
    const int n = static_cast<int>(route_.size());
    const int lastSegment = loop_ ? n - 1 : n - 2;
    float best = std::numeric_limits<float>::max(), bestT = 0;
    int bestSegment = segment_;
    for (int k = -1; k <= 4; ++k) {
        const int i = loop_ ? wrap(segment_ + k) : segment_ + k;
        if (i < 0 || i > lastSegment) continue;
        const Vec3 a = route_[static_cast<size_t>(i)].at,
                   b = route_[static_cast<size_t>(wrap(i + 1))].at;
        const Vec3 ab = b - a;
        const float t =
            std::clamp(dot(car.position - a, ab) / std::max(dot(ab, ab), 1e-6f), 0.0f, 1.0f);
        const float d = distance(a + ab * t, car.position);
        if (d < best) best = d, bestT = t, bestSegment = i;
    }
    // Past the end of the last stretch only once the car has crossed its end line.
    const Vec3 a = route_[static_cast<size_t>(bestSegment)].at,
               b = route_[static_cast<size_t>(wrap(bestSegment + 1))].at;
    const Vec3 ab = flat(b - a);
    const float along = dot(flat(car.position - a), ab) / std::max(dot(ab, ab), 1e-6f);
    if (bestT >= 1 && along >= 1 && bestSegment < lastSegment)
        bestSegment = bestSegment + 1, bestT = 0;
    segment_ = bestSegment;
    next_ = wrap(segment_ + 1);
    if (!loop_ && segment_ == lastSegment && along >= 1) finished_ = true;
    s.done = finished_;

    const Vec3 dir = ab * (1.0f / std::max(ab.length(), 1e-6f));
    const Vec3 right{dir.z, 0, -dir.x};
    s.offset = dot(flat(car.position - a), right);

    // The road ahead: the point on its middle a little more than a second away.
    const float v = car.speedKmh / 3.6f;
    const float reach = std::clamp(6.0f + v * kAimSeconds, 10.0f, 45.0f);
    const Vec3 aim = pointAlong(segment_, std::clamp(along, 0.0f, 1.0f), reach);
    s.aimDeg = wrapDeg(yawOf(flat(aim - car.position)) - yaw);

    // The speed to drive at: what the stretch it is on asks for, and no faster than the bends
    // it sees coming let it take them, braking for them in time.
    s.wantKmh = route_[static_cast<size_t>(next_)].speedKmh * settings_.speedScale;
    float ahead = distance(flat(route_[static_cast<size_t>(next_)].at), flat(car.position));
    for (int k = 0; k < n && ahead < kBendLookAhead; ++k) {
        const int j = loop_ ? wrap(next_ + k) : next_ + k;
        if (j + 1 >= n && !loop_) break;
        // Over a ramp's lip it cannot see, and it does not brake for what lies beyond a jump.
        if (k > 0 && rampLip(j)) break;
        const float r = bendRadius(j);
        const float bend = std::sqrt(kBendGrip * settings_.turnG * kG * r);
        s.wantKmh = std::min(s.wantKmh, std::sqrt(bend * bend + 2 * kBraking * ahead) * 3.6f);
        ahead += distance(flat(route_[static_cast<size_t>(wrap(j + 1))].at),
                          flat(route_[static_cast<size_t>(j)].at));
    }
    s.boost = route_[static_cast<size_t>(next_)].boost;
    return s;
}

PilotKeys HumanPilot::decide(const Seen& s) {
    PilotKeys k;
    if (s.done) {
        // Over the line: off the throttle, brake down to a roll, hands off.
        k.down = s.speedKmh > 10;
        steerSum_ = 0;
        return k;
    }
    // Steering: the bend that would carry the car to the point ahead, as a share of the
    // tightest turn the car makes at this speed, less the turn it already has on it beyond
    // what that bend needs.
    const float v = std::max(s.speedKmh / 3.6f, 1.0f);
    const float reach = std::clamp(6.0f + v * kAimSeconds, 10.0f, 45.0f);
    const float curvature = 2 * std::sin(s.aimDeg * kDeg2Rad) / reach;
    const float tightest =
        std::min(std::tan(kLockDeg * kDeg2Rad) / kWheelbase, settings_.turnG * kG / (v * v));
    const float fullTurn = tightest * v * kRad2Deg;  // degrees a second at full steering
    float ask =
        curvature / tightest - kYawDamping * (s.yawRateDeg - v * curvature * kRad2Deg) / fullTurn;
    ask = std::clamp(ask, -1.0f, 1.0f);
    // In the air the wheels steer nothing: it lets go and lands straight.
    if (s.flying) ask = 0, steerSum_ = 0;
    input_.aim(ask);
    // Taps: steering held for a share of the time that matches what it asks for.
    steerSum_ = std::clamp(steerSum_ + ask, -1.5f, 1.5f);
    if (steerSum_ >= 0.5f) {
        k.right = true;
        steerSum_ -= 1;
    } else if (steerSum_ <= -0.5f) {
        k.left = true;
        steerSum_ += 1;
    }
    // Throttle on below the speed it wants, off above it, the brake when well above.
    k.up = s.speedKmh < s.wantKmh - (keys_.up ? -0.5f : 1.5f);
    k.down = s.speedKmh > s.wantKmh + 6 && s.speedKmh > 5;
    k.boost = settings_.useBoost && s.boost && k.up;
    return k;
}

void HumanPilot::press(const PilotKeys& keys) {
    if (keys == keys_) return;
    keys_ = keys;
    ++changes_;
    input_.press(keys_);
}

void HumanPilot::letGo() {
    press({});
    steerSum_ = 0;
}

void HumanPilot::letGo(double time) {
    steerSum_ = 0;
    if (keys_ == PilotKeys{} || time < nextDecision_) return;
    nextDecision_ = time + settings_.keyInterval - 1e-6;
    press({});
}

void HumanPilot::drive(double time, const PilotView& car) {
    if (route_.size() < 2) return;
    seen_.push_back(look(time, car));
    if (time < nextDecision_) return;
    // What it acts on: the latest look at least its reaction time old, and how fast the
    // heading turned over the tenth of a second before it.
    const double seenBy = time - settings_.reactionSeconds + 1e-6;
    size_t now = 0;
    while (now + 1 < seen_.size() && seen_[now + 1].time <= seenBy) ++now;
    if (seen_[now].time > seenBy) return;  // it has not looked long enough yet
    size_t then = 0;
    while (then + 1 < now && seen_[then + 1].time <= seen_[now].time - kTurnWindow) ++then;
    seen_.erase(seen_.begin(), seen_.begin() + static_cast<std::ptrdiff_t>(then));
    now -= then;
    Seen& s = seen_[now];
    if (now > 0)
        s.yawRateDeg =
            wrapDeg(s.yawDeg - seen_[0].yawDeg) / static_cast<float>(s.time - seen_[0].time);
    // It makes up its mind once a key interval, so what it holds changes no more often.
    nextDecision_ = time + settings_.keyInterval - 1e-6;
    press(decide(s));
}

}  // namespace sd
