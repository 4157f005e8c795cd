// Downloaded text bodies and the promotion list: the body of a promotion's text address becomes
// the address its slot opens, so it goes through the browser check; a promo.ini of any bytes
// parses into entries whose addresses all passed that check.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "ads/PromoFeed.h"
#include "platform/base/Log.h"
#include "platform/input/Device.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (sd::log::setStderrLevel(sd::LogLevel::Off), true);
    (void)quiet;
    std::string_view body(reinterpret_cast<const char*>(data), size);
    if (sd::Device::isOpenableAddress(body)) {
        // An openable address has an http(s) scheme and no spaces or control characters.
        if (!(body.size() > 7)) __builtin_trap();
        for (char c : body)
            if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) __builtin_trap();
    }
    for (const Links& entry : promo::parsePromoIni(body, "fuzz promo.ini")) {
        if (!sd::Device::isOpenableAddress(entry.TextUrl) ||
            !sd::Device::isOpenableAddress(entry.ImageUrl))
            __builtin_trap();
    }
    return 0;
}
