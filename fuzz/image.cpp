// Downloaded image bodies (PNG or JPEG, as the promotion slots fetch them): any bytes decode to
// a texture within the size limit or fail with a reason, and reduced to a slot's size they
// decode or fail alike.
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
    // Reduced to what a promotion slot shows: the same image or the same refusal, within the
    // side asked for and as many pixels as it says.
    sd::TexturePtr small = sd::web::decodeImage(std::span<const std::uint8_t>(data, size), "fuzz",
                                                &error, {.fitSide = 64});
    if (!t != !small) __builtin_trap();
    if (small &&
        (small->width() > 64 || small->height() > 64 ||
         small->pixels().size() != std::size_t(small->width()) * std::size_t(small->height()) * 4))
        __builtin_trap();
    return 0;
}
