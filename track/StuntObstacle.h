#pragma once
// A moving obstacle of the stunt roads: a heavy kinematic block that slides to and fro along
// its local x (a pusher from the road's edge), or an arm that turns about its vertical axis (a
// sweeper). It moves on the game clock from the moment the level starts, so a level plays the
// same on every run, and it pushes
// the car aside rather than ending the run: the danger is the edge it pushes the car towards.
#include "platform/core/Engine.h"

class StuntObstacle : public sd::Behaviour {
    SD_COMPONENT(StuntObstacle, sd::Behaviour)
  public:
    bool spin = false;     // turn about the vertical instead of sliding
    float amplitude = 2;   // metres each way along local x (slide)
    float period = 3;      // seconds for one full swing, or one turn (spin)
    float phase = 0;       // share of a period, 0..1

    void start() override;
    void fixedUpdate() override;

    static void describe(sd::Describe<StuntObstacle>& d) {
        d.field("spin", &StuntObstacle::spin)
            .field("amplitude", &StuntObstacle::amplitude)
            .field("period", &StuntObstacle::period)
            .field("phase", &StuntObstacle::phase);
    }

  private:
    sd::Vec3 home_{};
    sd::Quat homeRotation_{};
    double started_ = 0;
};
