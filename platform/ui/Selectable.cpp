/*
 * Tracks the pressed state: only an interactable element enters it, but lifting always clears it.
 */
#include "platform/ui/Selectable.h"

namespace sd {

void Selectable::onPointerDown() {
    if (isInteractable()) pressed_ = true;
}

void Selectable::onPointerUp() { pressed_ = false; }

SD_REGISTER(Selectable)

}  // namespace sd
