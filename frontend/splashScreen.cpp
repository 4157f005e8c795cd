/*
 * Runs a one-shot timed sequence that swaps the overlay for the menu, showing the menu first.
 */
#include "frontend/splashScreen.h"

#include "play/Show.h"

SD_REGISTER(splashScreen)

void splashScreen::start() {
    if (start_) startSequence(waitforNextScreen());
}

sd::Sequence splashScreen::waitforNextScreen() {
    co_await sd::WaitSeconds{2.0f};
    tk::setActive(mainMenu, true);
    gameObject().setActive(false);
}
