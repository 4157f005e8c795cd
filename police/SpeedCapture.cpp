/*
 * Turns the sign each frame according to where the selected car stands, and writes the two speeds
 * to their labels when asked.
 */
#include "police/SpeedCapture.h"

#include <cmath>

#include "platform/base/ToInt.h"
#include "platform/prefs/PreferenceStore.h"
#include "play/Gamplay.h"
#include "play/Show.h"
#include "police/SpeedCamera.h"

SD_REGISTER(SpeedCapture)

void SpeedCapture::awake() {
    // The sign faces the car actually played ("selectedCar").
    x = engine().prefs().getInt("selectedCar");
    gp1 = sd::Ref<Gamplay>(engine().findObjectOfType<Gamplay>(true));
}

sd::Transform* SpeedCapture::target() const {
    if (!gp1) return nullptr;
    const auto& cars = gp1->police_cars;
    // An index outside the list falls back to car 0; with an empty list, the check below then
    // returns null.
    const int i = (x >= 0 && x < static_cast<int>(cars.size())) ? x : 0;
    return i < static_cast<int>(cars.size()) && cars[i] ? &cars[i]->transform() : nullptr;
}

void SpeedCapture::update() {
    if (!rotateIt) return;
    sd::Transform* car = target();
    if (!car) return;
    // Points from the car to the sign, so the sign's forward axis faces away from the car.
    // Dropping y keeps it upright.
    sd::Vec3 away = transform().position() - car->position();
    away.y = 0;
    if (away.length() < 1e-3f) return;
    transform().setRotation(sd::Quat::lookRotation(away, sd::Vec3::up()));
}

void SpeedCapture::UpdateSpeedValue() {
    tk::setLabel(RequiredSpeedText, generalFormat(RequiredSpeed));
    tk::setLabel(CapturedSpeedText, std::to_string(sd::toInt(CapturedSpeed)));
}
