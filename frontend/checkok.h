#pragma once
// The consent tick box of the privacy panel (on the Toggle's own object): while it is ticked
// the continue button `button1` is usable and "accepted" is stored; unticking disables the
// button again but never clears "accepted".
#include "platform/core/Engine.h"

class checkok : public sd::Behaviour {
    SD_COMPONENT(checkok, sd::Behaviour)
  public:
    sd::Ref<sd::GameObject> button1;

    void start() override;
    void update() override;
    static void describe(sd::Describe<checkok>& d) { d.field("button1", &checkok::button1); }
};
