// Downloaded image bodies (PNG or JPEG, as the promotion slots fetch them): any bytes decode to
// a texture within the size limit or fail with a reason.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "platform/base/Log.h"
#include "platform/web/ImageDecode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (sd::log::setStderrLevel(sd::LogLevel::Off), true);
    (void)quiet;
    std::string error;
    sd::TexturePtr t =
        sd::web::decodeImage(std::span<const std::uint8_t>(data, size), "fuzz", &error);
    if (!t && error.empty()) __builtin_trap();  // a failure always says why
    if (t && (t->width() > sd::web::kMaxImageSide || t->height() > sd::web::kMaxImageSide))
        __builtin_trap();
    return 0;
}
