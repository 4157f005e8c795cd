#pragma once
// One-liners for the scenario runner's ad and analytics commands. Each check* runs while a
// script is parsed and returns the reason the words do not fit; the matching action then
// cannot fail.
//
//     ad fill primary|secondary FORMAT on|off       checkFill / fill
//     ad next primary|secondary finished|skipped|failed   checkNext / next
//     ad error OPERATION "MESSAGE"                  checkError / error
//     ad cap SECONDS [first-level], ad cap off      checkCap / cap
//     expect ad shown FORMAT N                      checkFormat / shown
//     expect event NAME, expect no-event NAME       eventReported / recentEvents
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace sd {
class Engine;
}

namespace sd::ads::script {

std::optional<std::string> checkFill(std::string_view network, std::string_view format,
                                     std::string_view onOff);
void fill(Engine& engine, std::string_view network, std::string_view format,
          std::string_view onOff);

std::optional<std::string> checkNext(std::string_view network, std::string_view result);
void next(Engine& engine, std::string_view network, std::string_view result);

std::optional<std::string> checkError(std::string_view operation);
void error(Engine& engine, std::string_view operation, std::string_view message);

// SECONDS 0..3600 between two interstitials, and with "first-level" none before the player's
// first level; "off" lifts the cap. WORDS are the command's arguments.
std::optional<std::string> checkCap(std::span<const std::string_view> words);
void cap(Engine& engine, std::span<const std::string_view> words);

// FORMAT is banner, interstitial, rewarded or native.
std::optional<std::string> checkFormat(std::string_view format);
// Ads of FORMAT shown so far on both networks.
int shown(Engine& engine, std::string_view format);

// True when the analytics service recorded an event of exactly NAME.
bool eventReported(Engine& engine, std::string_view name);
// The last few event names, for a failed expectation's "found" text.
std::string recentEvents(Engine& engine);

}  // namespace sd::ads::script
