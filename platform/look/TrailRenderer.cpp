#include "platform/look/TrailRenderer.h"

namespace sd {

SD_REGISTER(TrailRenderer)

}  // namespace sd
