#pragma once
// The look of a toggle drawn as two faces: while the toggle on `button1` is on, the toggle's
// own image is hidden and its first child (the "on" face) shown; while it is off, the reverse.
#include "platform/core/Engine.h"

class togglebutton : public sd::Behaviour {
    SD_COMPONENT(togglebutton, sd::Behaviour)
  public:
    sd::Ref<sd::GameObject> button1;  // the toggle's object

    void update() override;

    static void describe(sd::Describe<togglebutton>& d) {
        d.field("button1", &togglebutton::button1);
    }
};
