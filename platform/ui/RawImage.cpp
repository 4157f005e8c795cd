#include "platform/ui/RawImage.h"

namespace sd {

SD_REGISTER(RawImage)

}  // namespace sd
