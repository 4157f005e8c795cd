#include "Fixture.h"

namespace fixture {
SD_REGISTER(Garage)
SD_REGISTER(Door)
}  // namespace fixture
