#include "platform/ui/EventTrigger.h"

namespace sd {

SD_REGISTER(EventTrigger)

}  // namespace sd
