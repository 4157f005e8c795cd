/*
 * Registers a component that holds one object reference and no behaviour.
 */
#include "play/Gameplay.h"

SD_REGISTER(Gameplay)
