#include "content/ui/Caption.h"

namespace content::ui {

SD_REGISTER(Caption)

void Caption::update() {
    auto* own = getComponent<sd::Text>();
    const sd::Text* v = value.get();
    if (!own) return;
    bool shown = v && v->isActiveAndEnabled() && !v->text.empty();
    own->color.a = shown ? 0.72f : 0.0f;
}

}  // namespace content::ui
