#pragma once
// Shows the on-screen controls of the chosen control scheme while driving: the steer buttons
// for touch buttons, the steering wheel (dragged with a finger or the mouse anywhere
// off the buttons; its knob shows the wheel's turn) for the wheel, and for tilt a bar whose
// marker follows the tilt (the mouse's horizontal position on a desktop). Gas and boost stay
// on screen in every scheme, and the keyboard and gamepad always drive.
#include <vector>

#include "platform/core/Engine.h"
#include "platform/ui/RectTransform.h"

class ControlSchemeView : public sd::Behaviour {
    SD_COMPONENT(ControlSchemeView, sd::Behaviour)
  public:
    std::vector<sd::Ref<sd::GameObject>> touchButtons;
    sd::Ref<sd::GameObject> wheel;
    sd::Ref<sd::RectTransform> wheelKnob;
    float wheelRadius = 110;
    sd::Ref<sd::GameObject> tiltBar;
    sd::Ref<sd::RectTransform> tiltMarker;
    float tiltHalfWidth = 260;

    void update() override;

    static void describe(sd::Describe<ControlSchemeView>& d) {
        d.field("touchButtons", &ControlSchemeView::touchButtons)
            .field("wheel", &ControlSchemeView::wheel)
            .field("wheelKnob", &ControlSchemeView::wheelKnob)
            .field("wheelRadius", &ControlSchemeView::wheelRadius)
            .field("tiltBar", &ControlSchemeView::tiltBar)
            .field("tiltMarker", &ControlSchemeView::tiltMarker)
            .field("tiltHalfWidth", &ControlSchemeView::tiltHalfWidth);
    }
};
