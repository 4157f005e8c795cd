/*
 * Runs a button's calls if it can be clicked, and reports whether it did.
 */
#include "platform/ui/Button.h"

namespace sd {

bool Button::press() {
    if (!isInteractable()) return false;
    onClick.invoke();
    return true;
}

SD_REGISTER(Button)

}  // namespace sd
