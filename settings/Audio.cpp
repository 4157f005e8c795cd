/*
 * Only registers the component; its one field is declared in the header.
 */
#include "settings/Audio.h"

SD_REGISTER(Audio)
