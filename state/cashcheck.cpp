/*
 * Registers the cashcheck behaviour with the engine and does nothing else.
 */
#include "state/cashcheck.h"

SD_REGISTER(cashcheck)
