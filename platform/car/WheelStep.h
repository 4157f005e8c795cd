#pragma once
// One fixed step of a raycast vehicle's wheels: the suspension rays, the spring and damper
// forces, the tyre friction and the wheels' spin, applied to the chassis body.
//
// It computes what Bullet's btRaycastVehicle::updateVehicle computes, operation for operation,
// so a car drives bit for bit as it does with the library's update. It leaves out what only
// serves the library's own drawing of the wheels (the full wheel transform, of which friction
// needs one axis), casting each wheel's frame a second time before its ray, and re-initialising
// a shared fixed body for every wheel that touches ground. The vehicle's stored speed, which
// only the library's own debug output reads, is not updated.
class btRaycastVehicle;
class btVehicleRaycaster;

namespace sd::car {

// Vehicles with more wheels than this fall back to the library's update.
inline constexpr int kMaxStepWheels = 8;

void stepWheels(btRaycastVehicle& vehicle, btVehicleRaycaster& rays, float step);

}  // namespace sd::car
