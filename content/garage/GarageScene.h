#pragma once
// The garage, scene "TK_PlayerSelection": ten cars to browse, buy, test-drive and choose, a
// paint, tyre and spoiler shop, and the orbit camera round the car on display.
namespace sd {
class Scene;
}

namespace content {
void buildGarage(sd::Scene& s);
}
