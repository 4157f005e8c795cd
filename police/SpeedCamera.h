#pragma once
// On the mode scene's player car: judges the car's speed at every speed camera it drives
// through. Faster than required freezes the game on a photo from the front camera, and
// Continue pays 150 "GoldAmount"; otherwise the too-slow panel tells the required speed and
// the camera stays open for another try.
#include "platform/car/CarComponents.h"
#include "platform/core/Engine.h"
#include "platform/ui/Text.h"

class SpeedCamera : public sd::Behaviour {
    SD_COMPONENT(SpeedCamera, sd::Behaviour)
  public:
    sd::Ref<sd::CarController> car;
    sd::Ref<sd::Text> req_speed;
    sd::Ref<sd::GameObject> slow, high;
    sd::Ref<sd::Text> _currentspeed;
    sd::Ref<sd::GameObject> rc_canvas, main_cam, front_cam;

    void start() override;
    void onTriggerEnter(sd::Collider& other) override;
    void Continue();

    // The verdict on a capture of SPEED at a camera that requires REQUIRED.
    void judge(float speed, sd::GameObject& camera);

    static void describe(sd::Describe<SpeedCamera>& d) {
        d.field("requiredspeed", &SpeedCamera::requiredspeed)
            .field("car_speed", &SpeedCamera::car_speed)
            .field("car", &SpeedCamera::car)
            .field("req_speed", &SpeedCamera::req_speed)
            .field("slow", &SpeedCamera::slow)
            .field("high", &SpeedCamera::high)
            .field("_currentspeed", &SpeedCamera::_currentspeed)
            .field("rc_canvas", &SpeedCamera::rc_canvas)
            .field("main_cam", &SpeedCamera::main_cam)
            .field("front_cam", &SpeedCamera::front_cam)
            .op("Continue", &SpeedCamera::Continue);
    }

  private:
    float requiredspeed = 0;
    float car_speed = 0;
};

// A float in the general format: up to seven significant digits, no trailing zeros.
std::string generalFormat(float v);
