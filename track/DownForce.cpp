/*
 * Registers the down-force zone component, which only holds data.
 */
#include "track/DownForce.h"

SD_REGISTER(DownForce)
