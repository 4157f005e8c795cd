#pragma once
// The pressed look of a button: on pointer down its own image hides and child 0 (the pressed
// look) shows; on pointer up the other way round.
#include "platform/core/Engine.h"
#include "platform/ui/Image.h"

class buttonsanim : public sd::Behaviour {
    SD_COMPONENT(buttonsanim, sd::Behaviour)
  public:
    void mousedown() { look(false); }
    void mousup() { look(true); }
    static void describe(sd::Describe<buttonsanim>& d) {
        d.op("mousedown", &buttonsanim::mousedown).op("mousup", &buttonsanim::mousup);
    }

  private:
    void look(bool up);
};
