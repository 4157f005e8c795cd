#pragma once
// The customization parts every TK car model carries: three alternative tyre sets, three
// spoilers, and the components that show the stored choice (PlayerCustomization, TyreManager).
//
// Layout on the car (what the garage and the gameplay car rely on):
//   - the stock wheels are the car's children named "Wheel FL", "Wheel FR", "Wheel RL",
//     "Wheel RR" (TyreManager.thisModelTyres); they stay visible under every tyre set.
//   - "Tyres 0" (empty: the stock set) and "Tyres 1" .. "Tyres 3", each a group holding one
//     wheel per stock wheel, with the same name and local pose and a Wheel renderer of its own
//     (so the window rolls and steers it too). Every alternative tyre is wider and taller than
//     the stock one and encloses it.
//   - "Spoiler 0" (empty: no spoiler) and "Spoiler 1" .. "Spoiler 3" on the boot lid.
#include "platform/core/Engine.h"

namespace content {

// Where the spoilers sit, in the car's local frame.
struct SpoilerMount {
    float deckY;  // height of the boot lid
    float rearZ;  // the rear end of the body
    float width;  // body width
};

// Adds the tyre sets and spoilers to car template CAR (its stock wheels already built) and the
// two components, for the car with PLAYER_ID whose own colour is OWN_COLOR.
void fitCarParts(sd::Scene& s, sd::GameObject& car, int playerID, sd::Color ownColor, const SpoilerMount& mount);

// Marks a car template as the gameplay scene's: its stored spoiler shows too, and enabling it
// does not force the stock wheels.
void markGameplayCar(sd::GameObject& car);

}  // namespace content
