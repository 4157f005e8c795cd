#pragma once
// Shows the on-screen controls of the chosen control scheme while driving: the steer buttons
// for touch buttons, the steering wheel (dragged with a finger or the mouse anywhere
// off the buttons; its knob shows the wheel's turn) for the wheel, and for tilt a bar whose
// marker follows the tilt (the mouse's horizontal position on a desktop). Gas and boost stay
// on screen in every scheme, and the keyboard and gamepad always drive. Its label names the
// scheme in play as the settings screens do, and the wheel's size on screen sets how far a
// drag turns it (CarSystem::wheelSpanPixels).
#include <string_view>
#include <vector>

#include "platform/car/Handling.h"
#include "platform/core/Engine.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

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
    sd::Ref<sd::Text> schemeLabel;
    sd::Ref<sd::Text> autoGasLabel;  // "Auto gas: On" or "Auto gas: Off"

    // The scheme's name on the settings screens and the HUD: "Buttons", "Wheel", "Tilt".
    static std::string_view schemeName(sd::car::MobileControl mode);

    // Switches the mouse's automatic throttle on or off (until the game is closed, like the
    // control scheme).
    void autoGas();

    // Right from the first frame the controls show, and with both labels written afresh.
    void onEnable() override {
        shownMode_ = shownAutoGas_ = -1;
        update();
    }
    void update() override;
    void onDisable() override;

    static void describe(sd::Describe<ControlSchemeView>& d) {
        d.field("touchButtons", &ControlSchemeView::touchButtons)
            .field("wheel", &ControlSchemeView::wheel)
            .field("wheelKnob", &ControlSchemeView::wheelKnob)
            .field("wheelRadius", &ControlSchemeView::wheelRadius)
            .field("tiltBar", &ControlSchemeView::tiltBar)
            .field("tiltMarker", &ControlSchemeView::tiltMarker)
            .field("tiltHalfWidth", &ControlSchemeView::tiltHalfWidth)
            .field("schemeLabel", &ControlSchemeView::schemeLabel)
            .field("autoGasLabel", &ControlSchemeView::autoGasLabel)
            .op("autoGas", &ControlSchemeView::autoGas);
    }

  private:
    // What the two labels show, so they are written only when the choice changes rather than
    // built anew every frame (-1: not yet written).
    int shownMode_ = -1;
    int shownAutoGas_ = -1;
};
