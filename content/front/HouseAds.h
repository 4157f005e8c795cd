#pragma once
// What the simulated ad networks need from the game's content: the scenes levels are played
// in (their frequency cap waits for a new player's first level) and the house advertisements
// their full-screen ads show, one for each of the game's modes.
namespace sd {
class Engine;
}

namespace content {
void setUpAdNetworks(sd::Engine& engine);
}
