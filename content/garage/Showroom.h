#pragma once
// The showroom the TK cars stand in: a dark floor with a lit turntable at the origin, walls
// with light strips, a key, rim and lamp lights, and a dim sky. The garage builds its screens
// on it; the main menu shows the player's car in it behind its panel.
#include "content/Names.h"

class CameraRotate;

namespace sd {
class Scene;
}

namespace content {

void buildShowroom(sd::Scene& s);

// Makes CAM, standing at CAMPOS, the orbit camera round TARGET: dragged it turns round the car
// and up to YMAXLIMIT degrees above it, and the wheel zooms between MINDISTANCE and MAXDISTANCE.
CameraRotate& orbitCamera(GameObject& cam, GameObject& target, Vec3 camPos, float minDistance,
                          float maxDistance, int yMaxLimit);

// The main menu's backdrop: the showroom with the player's chosen car on the turntable and the
// orbit camera turning round it (the scene's main camera).
void addMenuShowroom(sd::Scene& s);

}  // namespace content
