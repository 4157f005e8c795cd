/*
 * Configures the engine's ad simulation service with the scene names that count as levels and five
 * house advertisements, each a title, a line of text and a mode picture.
 */
#include "content/front/HouseAds.h"

#include "content/front/Pictures.h"
#include "platform/ads/AdSimulation.h"
#include "platform/core/Engine.h"

namespace content {

void setUpAdNetworks(sd::Engine& engine) {
    auto& ads = engine.service<sd::ads::AdSimulation>();
    ads.setLevelScenes({"TK_Gameplay", "GamePlay", "EndlessMode", "Gameplay"});
    // Picture ids as the mode cards of the level selection use them.
    ads.setCreatives({
        {"Stunt levels", "31 roads in the sky: take the ramps, land the jumps, beat your ghost",
         modePictureTexture(1)},
        {"Drift tracks", "Three tracks to slide round: chain the drifts, raise the multiplier",
         modePictureTexture(5)},
        {"Car Attack", "Ram the traffic at 120 km/h and win the next car", modePictureTexture(2)},
        {"Endless road", "One road that never ends: how far can you go?", modePictureTexture(3)},
        {"Test drive", "Any car of the garage, against the clock", modePictureTexture(4)},
    });
}

}  // namespace content
