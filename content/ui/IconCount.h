#pragma once
// A count with its icon before it (a coin before "150"), kept centred as one group about the
// point it was placed on, however many digits the count shows. It sits on the count's label,
// whose text is left-aligned in its rectangle; the icon is a sibling the group moves with it.
#include <string_view>

#include "platform/core/Object.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace content::ui {

class IconCount : public sd::Behaviour {
    SD_COMPONENT(IconCount, sd::Behaviour)
  public:
    sd::Ref<sd::RectTransform> icon;
    float centreX = 0;  // where the group is centred, from the parent's centre
    float gap = 16;     // between the icon and the first digit

    static void describe(sd::Describe<IconCount>& d) {
        d.field("icon", &IconCount::icon)
            .field("centreX", &IconCount::centreX)
            .field("gap", &IconCount::gap);
    }
    // After the frame's updates and timed sequences, so a count written this frame is laid
    // out before it is drawn.
    void lateUpdate() override { layOut(); }
    void layOut();

    // The width TEXT takes at PX pixels in the game's font (DejaVu Sans), from its advances;
    // counts are digits, whose advances are all the same in that font.
    static float textWidth(std::string_view text, float px);
};

}  // namespace content::ui
