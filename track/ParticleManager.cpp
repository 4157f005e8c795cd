/*
 * Only registers the component type; its behaviour is in the header.
 */
#include "track/ParticleManager.h"

SD_REGISTER(ParticleManager)
