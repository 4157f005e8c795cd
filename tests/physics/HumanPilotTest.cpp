// The human-model pilot on its own, fed what it sees frame by frame: how late it reacts, how
// often it may change the keys, which way it steers, when it brakes for a bend and when it
// does not. Driving real levels with it is tests/content's and tests/classic's job.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/car/HumanPilot.h"

using namespace sd;

namespace {

struct Recorder : PilotInput {
    struct Press {
        double time;
        PilotKeys keys;
    };
    std::vector<Press> presses;
    std::vector<float> aims;
    double now = 0;
    void press(const PilotKeys& keys) override { presses.push_back({now, keys}); }
    void aim(float steer) override { aims.push_back(steer); }
};

// A straight road north along z, with a point every 20 m, at SPEED.
std::vector<PilotWaypoint> straight(float speed, int points = 20) {
    std::vector<PilotWaypoint> r;
    for (int i = 0; i < points; ++i) r.push_back({{0, 0, 20.0f * static_cast<float>(i)}, speed});
    return r;
}

// Drives PILOT for SECONDS at 60 frames a second, showing it VIEW(t) each frame.
template <class View>
void run(HumanPilot& pilot, Recorder& rec, double from, double seconds, View view) {
    for (int f = 0; f < static_cast<int>(seconds * 60); ++f) {
        rec.now = from + f / 60.0;
        pilot.drive(rec.now, view(rec.now));
    }
}

}  // namespace

TEST(HumanPilot, SteersBackToTheRoadOnlyAfterItsReactionTime) {
    // The car sits 3 m right of the road's middle, heading along it, at the speed asked for.
    for (float side : {1.0f, -1.0f}) {
        Recorder rec;
        HumanPilot pilot(rec);
        pilot.follow(straight(50), false);
        run(pilot, rec, 0, 1.0, [&](double) { return PilotView{{3 * side, 0, 30}, Quat{}, 50}; });
        ASSERT_FALSE(rec.presses.empty()) << side;
        EXPECT_GE(rec.presses.front().time, 0.2 - 1e-9)
            << "it acted before it could have seen the car";
        bool steered = false;
        for (const auto& p : rec.presses) {
            EXPECT_NE(p.keys.steer(), static_cast<int>(side))
                << "steered away from the road at " << p.time;
            steered = steered || p.keys.steer() == -static_cast<int>(side);
        }
        EXPECT_TRUE(steered) << side;
        // What a pointer scheme would steer by points the same way, and no further than full lock.
        ASSERT_FALSE(rec.aims.empty());
        EXPECT_LT(rec.aims.front() * side, 0);
        for (float a : rec.aims) EXPECT_LE(std::fabs(a), 1.0f);
    }
}

TEST(HumanPilot, ChangesWhatItHoldsAtMostTenTimesASecondWhateverItSees) {
    Recorder rec;
    HumanPilot pilot(rec);
    pilot.follow(straight(60), false);
    // A view that jumps from one side of the road to the other every frame, and a speed well
    // below and then well above what is asked.
    run(pilot, rec, 0, 5.0, [](double t) {
        const int frame = static_cast<int>(std::lround(t * 60));
        return PilotView{{frame % 2 ? 4.0f : -4.0f, 0, 40}, Quat{}, frame % 7 < 3 ? 20.0f : 120.0f};
    });
    ASSERT_GT(rec.presses.size(), 10u);
    for (size_t i = 1; i < rec.presses.size(); ++i)
        EXPECT_GE(rec.presses[i].time - rec.presses[i - 1].time, 0.1 - 1e-6)
            << "at " << rec.presses[i].time;
    EXPECT_LE(pilot.changes(), 51);
}

// A hairpin 60 m ahead of a car doing the 100 km/h the straight asks for: it brakes for it,
// unless a ramp's lip comes first (it needs its speed for the jump and cannot see past it).
TEST(HumanPilot, BrakesForABendItSeesButNotOverARampsLip) {
    for (bool ramp : {false, true}) {
        std::vector<PilotWaypoint> route = straight(100, 6);  // to z = 100
        if (ramp) route[3].at.y = 3;                          // the lip at z = 60
        for (int i = 1; i <= 9; ++i) {
            const float a = static_cast<float>(i) * 20 * kDeg2Rad;
            route.push_back({{-10 + 10 * std::cos(a), 0, 100 + 10 * std::sin(a)}, 100});
        }
        Recorder rec;
        HumanPilot pilot(rec);
        pilot.follow(route, false);
        run(pilot, rec, 0, 1.0, [](double) { return PilotView{{0, 0, 30}, Quat{}, 100}; });
        bool braked = false;
        for (const auto& p : rec.presses) braked = braked || p.keys.down;
        EXPECT_EQ(braked, !ramp) << (ramp ? "braked before a jump"
                                          : "ran into the hairpin at 100 km/h");
    }
}

TEST(HumanPilot, LetsGoOfTheSteeringInTheAir) {
    Recorder rec;
    HumanPilot pilot(rec);
    pilot.follow(straight(60), false);
    PilotView flying{{4, 5, 40}, Quat{}, 60};
    flying.onGround = false;
    run(pilot, rec, 0, 1.0, [&](double) { return flying; });
    for (const auto& p : rec.presses)
        EXPECT_EQ(p.keys.steer(), 0) << "steered in the air at " << p.time;
}
