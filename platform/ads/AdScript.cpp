/*
 * Checks the words of the scenario runner's ad commands and, in the matching actions, passes them
 * on to the engine's AdSimulation. A check answers nullopt when the words fit and otherwise a
 * sentence about the word that does not. The actions parse the same words again and use the
 * results untested, so an action may run only on words its check has accepted. The queries behind
 * the expect commands just read the ad counters and the recorded analytics events.
 */
#include "platform/ads/AdScript.h"

#include <charconv>

#include "platform/ads/AdSimulation.h"
#include "platform/analytics/Analytics.h"
#include "platform/base/Log.h"
#include "platform/core/Engine.h"

namespace sd::ads::script {

namespace {

std::optional<std::string> checkNetwork(std::string_view network) {
    if (parseNetwork(network)) return std::nullopt;
    return cat("NETWORK must be primary or secondary, not \"", network, "\"");
}

}  // namespace

std::optional<std::string> checkFill(std::string_view network, std::string_view format,
                                     std::string_view onOff) {
    if (auto err = checkNetwork(network)) return err;
    if (auto err = checkFormat(format)) return err;
    // Both words are known to parse by now, which is what makes the two dereferences valid, so
    // this test must stay below the other two. "secondary" with "banner" passes word by word and
    // is refused here.
    if (!serves(*parseNetwork(network), *parseFormat(format)))
        return cat("the ", network, " network has no ", format, " ads");
    if (onOff != "on" && onOff != "off") return cat("fill is on or off, not \"", onOff, "\"");
    return std::nullopt;
}

void fill(Engine& engine, std::string_view network, std::string_view format,
          std::string_view onOff) {
    engine.service<AdSimulation>().setFill(*parseNetwork(network), *parseFormat(format),
                                           onOff == "on");
}

std::optional<std::string> checkNext(std::string_view network, std::string_view result) {
    if (auto err = checkNetwork(network)) return err;
    if (!parseShowResult(result))
        return cat("RESULT must be finished, skipped or failed, not \"", result, "\"");
    return std::nullopt;
}

void next(Engine& engine, std::string_view network, std::string_view result) {
    engine.service<AdSimulation>().setNextResult(*parseNetwork(network), *parseShowResult(result));
}

std::optional<std::string> checkError(std::string_view operation) {
    if (AdSimulation::isOperation(operation)) return std::nullopt;
    std::string known;
    for (auto op : AdSimulation::operations()) known += cat(known.empty() ? "" : ", ", op);
    return cat("unknown ad network operation \"", operation, "\" (one of: ", known, ")");
}

void error(Engine& engine, std::string_view operation, std::string_view message) {
    engine.service<AdSimulation>().failNextCall(operation, std::string(message));
}

std::optional<std::string> checkCap(std::span<const std::string_view> words) {
    if (words.size() == 1 && words[0] == "off") return std::nullopt;
    if (words.empty() || words.size() > 2) return "expected SECONDS [first-level] or off";
    float seconds = 0;
    auto [end, ec] = std::from_chars(words[0].data(), words[0].data() + words[0].size(), seconds);
    // from_chars stops at the first character it cannot use, so the end pointer must also reach
    // the end of the word: "60s" yields 60 but is refused. The range is a negated test because
    // "nan" parses too and fails every comparison.
    if (ec != std::errc{} || end != words[0].data() + words[0].size() ||
        !(seconds >= 0 && seconds <= 3600))
        return cat("SECONDS must be a number 0..3600, not \"", words[0], "\"");
    if (words.size() == 2 && words[1] != "first-level")
        return cat("expected first-level after SECONDS, not \"", words[1], "\"");
    return std::nullopt;
}

void cap(Engine& engine, std::span<const std::string_view> words) {
    InterstitialCap c;
    // A default InterstitialCap caps nothing, so "off" stores c as it is. The whole cap is
    // replaced: "60" after an earlier "30 first-level" also drops the first-level rule.
    if (words[0] != "off") {
        std::from_chars(words[0].data(), words[0].data() + words[0].size(), c.minSeconds);
        c.afterFirstLevel = words.size() == 2;
    }
    engine.service<AdSimulation>().setCap(c);
}

std::optional<std::string> checkFormat(std::string_view format) {
    if (parseFormat(format)) return std::nullopt;
    return cat("FORMAT must be banner, interstitial, rewarded or native, not \"", format, "\"");
}

int shown(Engine& engine, std::string_view format) {
    auto f = parseFormat(format);
    // An unknown format counts as 0 rather than dereferencing an empty optional.
    return f ? engine.service<AdSimulation>().shown(*f) : 0;
}

bool eventReported(Engine& engine, std::string_view name) {
    return engine.service<Analytics>().reported(name);
}

std::string recentEvents(Engine& engine) { return engine.service<Analytics>().recentNames(); }

}  // namespace sd::ads::script
