// Runner commands of the simulated ad networks and the analytics record.
#include <vector>

#include "app/Commands.h"
#include "app/ScriptValue.h"
#include "platform/ads/AdScript.h"
#include "platform/base/Log.h"

namespace app {

namespace {

namespace ads = sd::ads::script;
using std::optional;
using std::string;

// The count must be confirmed first, because the next line indexes a[0] to a[2]. runFill() indexes
// the same words without a test of its own and relies on this check having passed during parsing.
optional<string> checkFill(Args a) {
    if (auto err = check::count(a, 3, 3, "primary|secondary FORMAT on|off")) return err;
    return ads::checkFill(a[0].text, a[1].text, a[2].text);
}
Outcome runFill(RunContext& ctx, Args a) {
    ads::fill(ctx.engine, a[0].text, a[1].text, a[2].text);
    return Outcome::pass();
}

optional<string> checkNext(Args a) {
    if (auto err = check::count(a, 2, 2, "primary|secondary finished|skipped|failed")) return err;
    return ads::checkNext(a[0].text, a[1].text);
}
Outcome runNext(RunContext& ctx, Args a) {
    ads::next(ctx.engine, a[0].text, a[1].text);
    return Outcome::pass();
}

optional<string> checkError(Args a) {
    if (auto err = check::count(a, 2, 2, "OPERATION \"MESSAGE\"")) return err;
    // Only the operation is checked; the message is free text and passes as it is.
    return ads::checkError(a[0].text);
}
Outcome runError(RunContext& ctx, Args a) {
    ads::error(ctx.engine, a[0].text, a[1].text);
    return Outcome::pass();
}

// The result holds views, not copies of the characters, so it should not outlive the arguments it
// was made from.
std::vector<std::string_view> words(Args a) {
    std::vector<std::string_view> out;
    for (const auto& t : a) out.push_back(t.text);
    return out;
}
// No count() here, as the command takes one or two words; the whole list goes to the ad script to
// judge.
optional<string> checkCap(Args a) { return ads::checkCap(words(a)); }
Outcome runCap(RunContext& ctx, Args a) {
    ads::cap(ctx.engine, words(a));
    return Outcome::pass();
}

optional<string> checkShown(Args a) {
    if (auto err = check::count(a, 2, 2, "FORMAT N")) return err;
    if (auto err = ads::checkFormat(a[0].text)) return err;
    return check::integer(a[1], "N");
}
Outcome runShown(RunContext& ctx, Args a) {
    int n = ads::shown(ctx.engine, a[0].text);
    // parseInt() is dereferenced untested because checkShown() has already required an integer.
    // The match is exact: with 2 ads shown, an N of 1 fails as expected 1, found 2.
    return n == *parseInt(a[1].text) ? Outcome::pass() : Outcome::mismatch(a[1].text, sd::cat(n));
}

optional<string> checkEvent(Args a) { return check::count(a, 1, 1, "NAME"); }
Outcome runEvent(RunContext& ctx, Args a) {
    if (ads::eventReported(ctx.engine, a[0].text)) return Outcome::pass();
    // A miss lists the recent events, so a misspelled name can be told from an event that was not
    // reported.
    std::string recent = ads::recentEvents(ctx.engine);
    return Outcome::mismatch(sd::cat("event \"", a[0].text, "\""),
                             recent.empty() ? "no events" : "events " + recent);
}
Outcome runNoEvent(RunContext& ctx, Args a) {
    if (!ads::eventReported(ctx.engine, a[0].text)) return Outcome::pass();
    return Outcome::mismatch(sd::cat("no event \"", a[0].text, "\""), "it was reported");
}

// Each run function trusts the check in its own row, so the two must stay paired. The `true` rows
// are expectations, counted in the summary; both event rows share checkEvent() because they take
// the same single name.
const Command kAds[] = {
    {"ad fill", "primary|secondary FORMAT on|off", false, checkFill, runFill},
    {"ad next", "primary|secondary finished|skipped|failed", false, checkNext, runNext},
    {"ad error", "OPERATION \"MESSAGE\"", false, checkError, runError},
    {"ad cap", "SECONDS [first-level] | off", false, checkCap, runCap},
    {"expect ad shown", "FORMAT N", true, checkShown, runShown},
    {"expect event", "NAME", true, checkEvent, runEvent},
    {"expect no-event", "NAME", true, checkEvent, runNoEvent},
};

}  // namespace

// The span stays valid after the return because kAds has static storage.
std::span<const Command> adCommands() { return kAds; }

}  // namespace app
