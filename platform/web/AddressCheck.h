#pragma once
// Which numeric addresses are inside a network rather than on the internet: a redirect from
// a web server may not send the game there (to a router's page, a cloud's metadata service,
// a service on the player's own machine).
#include <string_view>

namespace sd::web {

// True for IPv4 "this network" (0/8), private (10/8, 172.16/12, 192.168/16), shared (100.64/10),
// loopback (127/8), link-local (169.254/16), multicast, reserved and broadcast addresses, and
// for IPv6 unspecified, loopback, unique-local (fc00::/7), link-local (fe80::/10) and multicast
// addresses, and IPv4 ones mapped into IPv6 by the same rules. False for public addresses;
// true for text that is no address at all (what cannot be judged is not trusted).
bool isPrivateAddress(std::string_view ip);

}  // namespace sd::web
