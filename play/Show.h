#pragma once
// Small null-safe helpers for the scene references the gameplay components hold: a missing
// (unset or destroyed) object or label is skipped, so a half-built scene keeps running.
#include <string>

#include "platform/core/Object.h"
#include "platform/ui/Text.h"

namespace tk {

inline void setActive(const sd::Ref<sd::GameObject>& obj, bool on) {
    if (sd::GameObject* g = obj.get()) g->setActive(on);
}

inline void setLabel(const sd::Ref<sd::Text>& label, std::string text) {
    if (sd::Text* t = label.get()) t->text = std::move(text);
}

// The text label on OBJ (or the first one below it), null when there is none.
inline sd::Text* labelOf(sd::GameObject* obj) {
    return obj ? obj->getComponentInChildren<sd::Text>(true) : nullptr;
}

}  // namespace tk
