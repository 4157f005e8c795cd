#pragma once
// Base of the elements a player operates (buttons, toggles, sliders). Only an interactable,
// enabled selectable on an active object reacts to the pointer.
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerHandler.h"

namespace sd {

class Selectable : public Behaviour, public PointerHandler {
    SD_COMPONENT(Selectable, Behaviour)
  public:
    bool interactable = true;
    // The graphic that shows the element's state (drawn dimmed while not interactable).
    Ref<Graphic> targetGraphic;

    // Interactable, enabled and on an active object.
    bool isInteractable() const { return interactable && isActiveAndEnabled(); }
    // True between a pointer going down on the element and being lifted.
    bool isPressed() const { return pressed_; }

    void onPointerDown() override;
    void onPointerUp() override;

    static void describe(Describe<Selectable>& d) {
        d.field("interactable", &Selectable::interactable)
            .field("targetGraphic", &Selectable::targetGraphic)
            .op("SetInteractable", &Selectable::setInteractable);
    }
    void setInteractable(bool on) { interactable = on; }

  protected:
    void onDisable() override { pressed_ = false; }

  private:
    bool pressed_ = false;
};

}  // namespace sd
