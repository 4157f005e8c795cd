// The 64-bit date-time stamp reader: parse the decimal text, then turn it into a date-time.
// Anything that parses formats back to the same number.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/base/DateTime.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    if (auto v = sd::parseStamp(text)) {
        if (sd::parseStamp(sd::formatStamp(*v)) != v) __builtin_trap();
    }
    if (auto when = sd::readStamp(text)) {
        if (!sd::readStamp(sd::writeStamp(*when))) __builtin_trap();
    }
    return 0;
}
