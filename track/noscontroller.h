#pragma once
// The on-screen boost (NOS) button and its gauge. Holding the button pushes the player car
// forward, holds the car package's gas pedal down and drains the gauge (a full gauge lasts
// 4 s of game time); it also dresses the screen with chromatic aberration, the trail effects
// and a cooler ambient light. Releasing the button, or emptying the gauge, undoes the dressing
// and zooms the driving camera out. While the button is not held the gauge refills (empty to
// full in 10 s). A press on an empty gauge only cools the light and holds the refill back
// until the button is released.
//
// The run controller Custom fills `trails` and `trails1` when it starts; the car pushed is
// Custom's player car, or the car package's current car in scenes without a Custom. The push
// follows this object's forward direction, taken in the car's frame, so the host object stays
// unrotated; it must not be `nos_button` or inside it, since hiding the button would stop the
// wait that shows it again.
#include <vector>

#include "platform/core/Engine.h"
#include "platform/input/BoostControl.h"
#include "platform/look/PostProcessVolume.h"
#include "play/BoostTrails.h"

namespace sd {
class Rigidbody;
class Image;
class GasPedal;
class Animator;
}  // namespace sd

class noscontroller : public sd::Behaviour, public BoostTrails, public sd::BoostControl {
    SD_COMPONENT(noscontroller, sd::Behaviour)
  public:
    using ObjRef = sd::Ref<sd::GameObject>;

    // The boost controller that woke last (also the scene's BoostTrails and BoostControl).
    static inline sd::Ref<noscontroller> instance;

    ObjRef _rccCam;               // driving camera; its Animator has the trigger "zoomOut"
    ObjRef _gas;                  // the package's on-screen gas pedal (GasPedal)
    ObjRef _img;                  // the gauge: an Image whose fill is the boost left
    std::vector<ObjRef> trails;   // objects tagged "trials", each with a TrailRenderer
    std::vector<ObjRef> trails1;  // objects tagged "trails", paired by index with `trails`
    sd::Ref<sd::PostProcessVolume> vol;
    ObjRef nos_button;

    // Pointer down and up of the boost button.
    void mouseDown();
    void mouseUp();

    void setTrails(std::vector<ObjRef> trials, std::vector<ObjRef> trails) override {
        this->trails = std::move(trials);
        trails1 = std::move(trails);
    }
    sd::GameObject* boostButton() const override { return nos_button.get(); }

    // Read-only views for the driving interface and the tests.
    bool held() const { return nos; }
    bool ranEmpty() const { return stop; }

    void awake() override;
    void update() override;
    void onDisable() override;

    static void describe(sd::Describe<noscontroller>& d);

  private:
    static constexpr float kDrainPerSecond = 0.25f;
    static constexpr float kRefillPerSecond = 0.1f;
    static constexpr float kPush = 0.1f;  // velocity change per boosting frame
    static constexpr float kButtonHiddenSeconds = 0.5f;

    // The chromatic aberration effect of `vol`'s profile, looked up at each press and
    // release; null when there is no volume or its profile lacks the effect.
    sd::ChromaticAberration* chromatic() const;
    sd::Image* gauge() const;
    sd::GasPedal* gasPedal() const;
    sd::Animator* cameraAnimator() const;
    sd::Rigidbody* pushedCar() const;

    static void setEmitting(const ObjRef& obj, bool on);
    void setGas(bool pressed);
    void zoomOut();
    sd::Sequence showButtonLater();

    bool nos = false;
    bool stop = false;
    bool warnedUnpairedTrails_ = false;
    bool warnedNoGauge_ = false;
    mutable sd::Ref<sd::Image> gauge_;  // _img's Image, looked up again when _img changes
};
