// A stunt ring: the player's car flying through lifts the gate across the landing for a few
// seconds, then the gate stands again, so a car put back before the ring must fly through it
// once more; anything that is not the player's car leaves the gate standing.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/physics/Components.h"
#include "track/RingGate.h"

using namespace sd;

TEST(RingGate, ThePlayerFlyingThroughLiftsTheGateForAWhileAndNothingElseDoes) {
    Engine engine;
    Scene& s = engine.emptyScene("Ring");
    GameObject& gate = s.create("RingGate");
    gate.tag = "GameOver";
    gate.addComponent<BoxCollider>().isTrigger = true;
    GameObject& opening = s.create("RingOpening");
    auto& ringTrigger = opening.addComponent<BoxCollider>();
    ringTrigger.isTrigger = true;
    auto& ring = opening.addComponent<RingGate>();
    ring.gate = Ref<GameObject>(&gate);
    ring.openSeconds = 4;

    GameObject& crate = s.create("Crate");
    auto& crateBox = crate.addComponent<BoxCollider>();
    crate.addComponent<Rigidbody>();
    GameObject& car = s.create("Car");
    car.tag = "Player";
    car.addComponent<Rigidbody>();
    GameObject& body = s.create("Body", car);  // the car's collider sits below its body
    auto& carBox = body.addComponent<BoxCollider>();
    engine.frame();

    ring.onTriggerEnter(crateBox);
    EXPECT_TRUE(gate.activeSelf()) << "a loose crate lifts nothing";
    ring.onTriggerEnter(carBox);
    EXPECT_FALSE(gate.activeSelf());
    EXPECT_EQ(ring.passes, 1);
    engine.runSeconds(3.5);
    EXPECT_FALSE(gate.activeSelf()) << "still lifted while the car lands";
    engine.runSeconds(1.0);
    EXPECT_TRUE(gate.activeSelf()) << "standing again for the next attempt";
}
