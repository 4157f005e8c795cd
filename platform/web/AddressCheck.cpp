/*
 * Tries the text as IPv4, then as IPv6, and compares leading bits with fixed ranges; IPv4 mapped
 * into IPv6 goes through the same IPv4 test.
 */
#include "platform/web/AddressCheck.h"

#include <arpa/inet.h>

#include <cstdint>
#include <string>

namespace sd::web {

namespace {

bool privateV4(std::uint32_t a) {
    // Takes host byte order and BITS from 1 to 32, as a shift by 32 is undefined. 0xAC140101 with
    // 12 bits leaves 0xAC1 on both sides, a match.
    auto in = [a](std::uint32_t net, int bits) {
        return (a >> (32 - bits)) == (net >> (32 - bits));
    };
    return in(0x00000000u, 8) || in(0x0A000000u, 8) || in(0x64400000u, 10) || in(0x7F000000u, 8) ||
           in(0xA9FE0000u, 16) || in(0xAC100000u, 12) || in(0xC0A80000u, 16) ||
           in(0xE0000000u, 4) || in(0xF0000000u, 4);
}

}  // namespace

bool isPrivateAddress(std::string_view ip) {
    // inet_pton needs a terminated string, which a string_view does not promise.
    const std::string text(ip);
    in_addr v4{};
    if (inet_pton(AF_INET, text.c_str(), &v4) == 1) return privateV4(ntohl(v4.s_addr));
    in6_addr v6{};
    if (inet_pton(AF_INET6, text.c_str(), &v6) != 1) return true;
    const std::uint8_t* b = v6.s6_addr;
    bool zeroPrefix = true;  // the first 80 bits
    for (int i = 0; i < 10; ++i) zeroPrefix = zeroPrefix && b[i] == 0;
    if (zeroPrefix && b[10] == 0xFF && b[11] == 0xFF)  // ::ffff:a.b.c.d
        return privateV4(std::uint32_t{b[12]} << 24 | std::uint32_t{b[13]} << 16 |
                         std::uint32_t{b[14]} << 8 | b[15]);
    bool zero = zeroPrefix && b[10] == 0 && b[11] == 0 && b[12] == 0 && b[13] == 0 && b[14] == 0;
    if (zero && (b[15] == 0 || b[15] == 1)) return true;  // :: and ::1
    // Masks drop the bits below each prefix: 0xFD becomes 0xFC, 0xBF becomes 0x80.
    return (b[0] & 0xFE) == 0xFC || (b[0] == 0xFE && (b[1] & 0xC0) == 0x80) || b[0] == 0xFF;
}

}  // namespace sd::web
