#pragma once
// The garage, scene "TK_PlayerSelection": ten cars to browse, buy, test-drive and choose, a
// paint, tyre and spoiler shop, and the orbit camera round the car on display.
namespace sd {
class Scene;
}

namespace content {
void buildGarage(sd::Scene& s);
// How long the paint shop's "Purchased!" box stays up before it hides itself.
inline constexpr float kPurchasedSeconds = 2.5f;
}
