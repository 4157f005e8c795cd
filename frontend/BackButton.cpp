#include "frontend/BackButton.h"

#include "frontend/BackKey.h"

SD_REGISTER(BackButton)

// The back key is read once a frame by a service; the first button of a run creates it.
void BackButton::awake() { engine().service<BackKey>(); }
