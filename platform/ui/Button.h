#pragma once
// A push button: a click (pointer lifted over the button it went down on, or
// UISystem::click) runs onClick once, if the button is interactable, enabled and active.
#include "platform/ui/CallbackList.h"
#include "platform/ui/Selectable.h"

namespace sd {

class Button : public Selectable {
    SD_COMPONENT(Button, Selectable)
  public:
    CallbackList onClick;

    // Runs onClick when the button can be clicked; false (and nothing runs) otherwise.
    bool press();
    void onPointerClick() override { press(); }

    static void describe(Describe<Button>& d) {
        d.field("onClick", &Button::onClick).op("Press", &Button::pressOp);
    }

  private:
    void pressOp() { press(); }
};

}  // namespace sd
