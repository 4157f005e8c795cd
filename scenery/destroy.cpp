/*
 * Schedules the delayed removal once, from start, with no per-frame work.
 */
#include "scenery/destroy.h"

SD_REGISTER(destroy)

void destroy::start() { engine().destroy(gameObject(), 10.0f); }
