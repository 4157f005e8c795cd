/*
 * Each frame, shows or hides a caption by its alpha alone, so its object stays active and keeps
 * updating.
 */
#include "content/ui/Caption.h"

namespace content::ui {

SD_REGISTER(Caption)

void Caption::update() {
    sd::Text* own = own_.get();
    if (!own || &own->gameObject() != &gameObject()) {  // a copy finds its own
        own = getComponent<sd::Text>();
        if (!own) return;
        own_ = sd::Ref<sd::Text>(own);
    }
    const sd::Text* v = value.get();
    // An unset, disabled or empty value hides the caption.
    bool shown = v && v->isActiveAndEnabled() && !v->text.empty();
    own->color.a = shown ? 0.72f : 0.0f;
}

}  // namespace content::ui
