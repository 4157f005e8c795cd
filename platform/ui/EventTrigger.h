#pragma once
// Scene-wired pointer events of an element: calls listed for pointer down, up and click
// (a held boost button, a pressed look). They run whatever the element's other components
// say, and also while a button on the same object is not interactable.
#include "platform/ui/CallbackList.h"
#include "platform/ui/PointerHandler.h"

namespace sd {

class EventTrigger : public Behaviour, public PointerHandler {
    SD_COMPONENT(EventTrigger, Behaviour)
  public:
    CallbackList pointerDown;
    CallbackList pointerUp;
    CallbackList pointerClick;

    void onPointerDown() override { pointerDown.invoke(); }
    void onPointerUp() override { pointerUp.invoke(); }
    void onPointerClick() override { pointerClick.invoke(); }

    static void describe(Describe<EventTrigger>& d) {
        d.field("pointerDown", &EventTrigger::pointerDown)
            .field("pointerUp", &EventTrigger::pointerUp)
            .field("pointerClick", &EventTrigger::pointerClick);
    }
};

}  // namespace sd
