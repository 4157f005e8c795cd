/*
 * Keeps an angle about the current car, advances it each frame and rebuilds the camera's position
 * from it, so the orbit follows a car that still moves.
 */
#include "track/LevelEndCamera.h"

#include <cmath>

#include "platform/car/CarComponents.h"

SD_REGISTER(LevelEndCamera)

void LevelEndCamera::onEnable() { placed_ = false; }

void LevelEndCamera::lateUpdate() {
    sd::CarController* car = sd::CarController::current();
    if (!car) return;
    const sd::Transform& target = car->transform();
    if (!placed_) {
        // Start behind the car, where the chase camera was, so the cut is soft.
        const sd::Vec3 back = target.forward() * -1.0f;
        // The x, z argument order matches the sine and cosine below: a car facing +x gives -90
        // degrees, placing the camera at x - radius.
        angle_ = std::atan2(back.x, back.z) * sd::kRad2Deg;
        placed_ = true;
    }
    angle_ += degreesPerSecond * engine().time().unscaledDeltaTime;
    const float a = angle_ * sd::kDeg2Rad;
    const sd::Vec3 centre = target.position();
    transform().setPosition(centre + sd::Vec3{std::sin(a) * radius, height, std::cos(a) * radius});
    transform().lookAt(centre + sd::Vec3{0, 1.0f, 0});
}
