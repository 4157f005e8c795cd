#pragma once
// Null-safe show and hide of the buttons and labels the garage screens hold by reference.
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace garage {

inline void show(const sd::Ref<sd::Button>& b, bool on) {
    if (sd::Button* button = b.get()) button->gameObject().setActive(on);
}
inline void show(const sd::Ref<sd::Text>& t, bool on) {
    if (sd::Text* text = t.get()) text->gameObject().setActive(on);
}
inline void setInteractable(const sd::Ref<sd::Button>& b, bool on) {
    if (sd::Button* button = b.get()) button->interactable = on;
}

}  // namespace garage
