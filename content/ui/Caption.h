#pragma once
// A caption that names a value label ("cars to ram" under a count) and shows only while the
// value shows something, so an unused counter leaves no stray caption on screen.
#include "platform/core/Object.h"
#include "platform/ui/Text.h"

namespace content::ui {

class Caption : public sd::Behaviour {
    SD_COMPONENT(Caption, sd::Behaviour)
  public:
    sd::Ref<sd::Text> value;
    static void describe(sd::Describe<Caption>& d) { d.field("value", &Caption::value); }
    void update() override;

  private:
    sd::Ref<sd::Text> own_;  // the caption's own label, found once
};

}  // namespace content::ui
