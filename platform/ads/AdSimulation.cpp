/*
 * Keeps the settings, the queue of delayed callbacks and the one full-screen ad that both
 * simulated networks share. Settings come from setters or from text lines, each checked before it
 * is stored. present() puts an ad up and plans its result, whileSuspended() runs its timer down,
 * and close() takes it away and queues the caller's callback through after(). inputPhase() then
 * runs whatever is due in the current frame. Armed errors wait in one queue per operation until
 * enter() throws them.
 */
#include "platform/ads/AdSimulation.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>

#include "platform/base/Log.h"
#include "platform/core/Scene.h"
#include "platform/prefs/PreferenceStore.h"

namespace sd::ads {

namespace {

// The position of each name is the numeric value of its enumerator, since toString and the parse
// functions cast between index and enum. A new enumerator needs its name at the same position
// here.
constexpr std::array<std::string_view, 2> kNetworks{"primary", "secondary"};
constexpr std::array<std::string_view, 4> kFormats{"banner", "interstitial", "rewarded", "native"};
constexpr std::array<std::string_view, 3> kResults{"failed", "skipped", "finished"};

constexpr std::array<std::string_view, 17> kOperations{
    "primary.initialize",
    "primary.interstitial.load",
    "primary.interstitial.isLoaded",
    "primary.interstitial.show",
    "primary.interstitial.destroy",
    "primary.rewarded.load",
    "primary.rewarded.isLoaded",
    "primary.rewarded.show",
    "primary.banner.load",
    "primary.banner.destroy",
    "primary.native.load",
    "primary.native.registerIcon",
    "secondary.initialize",
    "secondary.isReady",
    "secondary.show",
    "secondary.addListener",
    "secondary.setMetaData",
};

std::string_view trim(std::string_view s) {
    // '\r' counts as blank so that a file with CRLF line ends, which is split at '\n' only, leaves
    // no stray character on its values.
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

template <class T>
std::optional<T> parseNumber(std::string_view s) {
    T v{};
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole text must be used up: "3x" stops after the 3 and is refused, and empty text fails
    // with an error code.
    if (ec != std::errc{} || end != s.data() + s.size()) return std::nullopt;
    return v;
}

}  // namespace

std::string_view toString(Network n) { return kNetworks[static_cast<size_t>(n)]; }
std::string_view toString(Format f) { return kFormats[static_cast<size_t>(f)]; }
std::string_view toString(ShowResult r) { return kResults[static_cast<size_t>(r)]; }

std::optional<Network> parseNetwork(std::string_view text) {
    for (size_t i = 0; i < kNetworks.size(); ++i)
        if (kNetworks[i] == text) return static_cast<Network>(i);
    return std::nullopt;
}

std::optional<Format> parseFormat(std::string_view text) {
    for (size_t i = 0; i < kFormats.size(); ++i)
        if (kFormats[i] == text) return static_cast<Format>(i);
    return std::nullopt;
}

std::optional<ShowResult> parseShowResult(std::string_view text) {
    for (size_t i = 0; i < kResults.size(); ++i)
        if (kResults[i] == text) return static_cast<ShowResult>(i);
    return std::nullopt;
}

bool serves(Network n, Format f) {
    return n == Network::Primary || f == Format::Interstitial || f == Format::Rewarded;
}

// ---- Settings ------------------------------------------------------------------------------

bool AdSimulation::fill(Network n, Format f) const {
    return serves(n, f) && fill_[index(n)][static_cast<size_t>(f)];
}

void AdSimulation::setFill(Network n, Format f, bool on) {
    if (!serves(n, f)) {
        logWarning(cat("ads: the ", toString(n), " network has no ", toString(f), " ads"));
        return;
    }
    fill_[index(n)][static_cast<size_t>(f)] = on;
}

void AdSimulation::configure(const std::filesystem::path& dataDir) {
    // The cap goes in before the file is read, so a file can override either half of it. With only
    // "cap_seconds = 0" in the file, the first-level rule stays on.
    setCap(InterstitialCap::forPlay());
    const auto file = dataDir / "ads.ini";
    std::error_code ec;
    // With the error code overload a failed lookup does not throw; it counts as no file and gives
    // no warning.
    if (std::filesystem::exists(file, ec)) loadSettings(file);
}

bool AdSimulation::loadSettings(const std::filesystem::path& file) {
    // A settings file of a few lines: anything else (a folder, a pipe, a huge file) is refused
    // before it is read, as promo.ini is.
    std::error_code ec;
    const auto status = std::filesystem::status(file, ec);
    if (ec || !std::filesystem::is_regular_file(status)) {
        logWarning(cat("ads: \"", file.string(), "\" is not a regular file; keeping the defaults"));
        return false;
    }
    const auto size = std::filesystem::file_size(file, ec);
    if (ec || size > kMaxSettingsBytes) {
        logWarning(cat("ads: \"", file.string(), "\" is larger than ", kMaxSettingsBytes,
                       " bytes; keeping the defaults"));
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        logWarning(cat("ads: cannot read \"", file.string(), "\"; keeping the defaults"));
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    applySettings(text.str(), file.filename().string());
    return true;
}

void AdSimulation::applySettings(std::string_view text, std::string_view name) {
    int number = 0;
    std::size_t bad = 0;
    while (!text.empty()) {
        const size_t eol = text.find('\n');
        // On a last line without '\n', eol is npos and substr takes all the rest; the next
        // statement then empties text, which ends the loop.
        std::string_view line = trim(text.substr(0, eol));
        text = eol == std::string_view::npos ? std::string_view{} : text.substr(eol + 1);
        // Counted before blank and comment lines are skipped, so the number in a warning matches
        // the line in the file.
        ++number;
        if (line.empty() || line.front() == '#') continue;
        const size_t eq = line.find('=');
        std::string why;
        if (eq == std::string_view::npos) {
            why = "expected key = value";
        } else {
            const auto key = trim(line.substr(0, eq));
            const auto value = trim(line.substr(eq + 1));
            // The returned bool is not needed: why stays empty on success and is filled on each
            // refusal.
            applySetting(key, value, why);
        }
        if (why.empty()) continue;
        // The first few bad lines are named; the rest are counted in one line at the end.
        if (++bad <= kNamedBadLines)
            logWarning(cat(name, ":", number, ": ", why, "; line ignored"));
    }
    // With 13 bad lines, 10 have been named and this one says 3 more.
    if (bad > kNamedBadLines)
        logWarning(cat(name, ": ", bad - kNamedBadLines, " more bad lines ignored"));
}

bool AdSimulation::applySetting(std::string_view key, std::string_view value, std::string& why) {
    if (key == "load_frames") {
        auto v = parseNumber<int>(value);
        if (!v || *v < 1 || *v > 600)
            return why = "load_frames must be a whole number 1..600", false;
        setLoadFrames(*v);
        return true;
    }
    if (key == "ad_seconds") {
        auto v = parseNumber<float>(value);
        // Written as a negated range so that "nan", which from_chars accepts for a float, is
        // refused as well.
        if (!v || !(*v >= 0.1f && *v <= 60.0f)) return why = "ad_seconds must be 0.1..60", false;
        setAdSeconds(*v);
        return true;
    }
    if (key == "cap_first_level") {
        if (value != "on" && value != "off") return why = "cap_first_level is on or off", false;
        cap_.afterFirstLevel = value == "on";
        return true;
    }
    if (key == "cap_seconds") {
        auto v = parseNumber<float>(value);
        if (!v || !(*v >= 0.0f && *v <= 3600.0f)) return why = "cap_seconds must be 0..3600", false;
        cap_.minSeconds = *v;
        return true;
    }
    const size_t dot = key.find('.');
    const auto network = parseNetwork(key.substr(0, dot));
    // Without a dot, substr(0, npos) is the whole key, so a bare "primary" would pass as a
    // network; the second test refuses it.
    if (!network || dot == std::string_view::npos)
        return why = cat("unknown key \"", key, "\""), false;
    const auto what = key.substr(dot + 1);
    if (what == "result") {
        auto r = parseShowResult(value);
        if (!r) return why = "a result is finished, skipped or failed", false;
        setDefaultResult(*network, *r);
        return true;
    }
    const auto format = parseFormat(what);
    // "secondary.banner" is reported as an unknown key here, before setFill could give its own
    // warning.
    if (!format || !serves(*network, *format)) return why = cat("unknown key \"", key, "\""), false;
    if (value != "on" && value != "off") return why = "fill is on or off", false;
    setFill(*network, *format, value == "on");
    return true;
}

// ---- Frequency cap -------------------------------------------------------------------------

bool AdSimulation::levelPlayed() const { return engine_->prefs().getInt(kLevelPlayedKey) == 1; }

bool AdSimulation::interstitialAllowed() const {
    if (cap_.afterFirstLevel && !levelPlayed()) return false;
    // lastInterstitial_ is empty until one has been shown, so the first is never held back by the
    // spacing. With minSeconds 60 and one shown at 100, a request at 159 is refused and one at 160
    // allowed.
    if (cap_.minSeconds > 0 && lastInterstitial_ &&
        engine_->time().unscaledTime - *lastInterstitial_ < cap_.minSeconds)
        return false;
    return true;
}

void AdSimulation::sceneLoaded(Scene& scene) {
    const bool level =
        std::find(levelScenes_.begin(), levelScenes_.end(), scene.name()) != levelScenes_.end();
    // Only a capped game keeps the mark, so an uncapped run's saved game stays as it was. It is
    // written as the level's scene loads, before anything records the run, so a replay of the
    // run starts from it and ends with it alike.
    if (level && cap_.afterFirstLevel && !levelPlayed())
        engine_->prefs().setInt(kLevelPlayedKey, 1);
}

// ---- Failing calls -------------------------------------------------------------------------

std::span<const std::string_view> AdSimulation::operations() { return kOperations; }

bool AdSimulation::isOperation(std::string_view op) {
    return std::find(kOperations.begin(), kOperations.end(), op) != kOperations.end();
}

void AdSimulation::failNextCall(std::string_view op, std::string message) {
    if (!isOperation(op)) {
        logWarning(cat("ads: no network operation \"", op, "\" to fail"));
        return;
    }
    errors_[std::string(op)].push_back(std::move(message));
}

void AdSimulation::enter(std::string_view op) {
    auto it = errors_.find(op);
    if (it == errors_.end() || it->second.empty()) return;
    // The message is taken off the queue before the throw, so each armed error fails exactly one
    // call and the next call sees the following entry, if there is one.
    std::string message = std::move(it->second.front());
    it->second.pop_front();
    if (it->second.empty()) errors_.erase(it);
    throw AdNetworkError(message);
}

// ---- Showing -------------------------------------------------------------------------------

bool AdSimulation::skip() {
    if (!showing_ || !showing_->skippable) return false;
    close(ShowResult::Skipped);
    return true;
}

ShowResult AdSimulation::present(Network n, Format f, std::string unit,
                                 std::function<void(ShowResult)> done) {
    auto& next = nextResult_[index(n)];
    const ShowResult result = next.value_or(defaultResult_[index(n)]);
    // Cleared before the early return below, so a planned Failed fails one call and does not
    // stick. Neither fill nor the cap is consulted in this method.
    next.reset();
    if (result == ShowResult::Failed || showing_) return ShowResult::Failed;
    AdCreative creative;
    // Takes the creatives in turn: with three set, the indexes run 0, 1, 2, 0. The size test also
    // keeps the modulo from dividing by zero.
    if (!creatives_.empty()) creative = creatives_[nextCreative_++ % creatives_.size()];
    showing_ =
        Showing{n, f, std::move(unit), adSeconds_, f == Format::Rewarded, std::move(creative)};
    // One time stamp serves both networks, and it marks when the ad went up, not when it closed.
    if (f == Format::Interstitial) lastInterstitial_ = engine_->time().unscaledTime;
    planned_ = result;
    done_ = std::move(done);
    countShown(n, f);
    return result;
}

void AdSimulation::close(ShowResult r) {
    // Clearing showing_ ends the suspension, so frames run again and the queued callback can come
    // due. done_ is moved out and emptied so that it cannot be called for a later ad.
    showing_.reset();
    auto done = std::move(done_);
    done_ = nullptr;
    if (done) after(0, [done = std::move(done), r] { done(r); });
}

void AdSimulation::whileSuspended(float unscaledSeconds) {
    if (!showing_) return;
    showing_->remaining -= unscaledSeconds;
    // The small tolerance absorbs float rounding left by repeated subtraction, which could
    // otherwise keep the ad up for one more step.
    if (showing_->remaining <= 1e-6f) close(planned_);
}

long AdSimulation::frameCount() const { return engine_->time().frameCount; }

void AdSimulation::after(int frames, std::function<void()> fn) {
    // Requested in frame 10, both 0 and 1 give frame 11. order_ keeps callbacks for the same frame
    // in the order they were requested.
    pending_.push_back({frameCount() + std::max(frames, 1), order_++, std::move(fn)});
}

void AdSimulation::inputPhase() {
    const long now = frameCount();
    std::vector<Pending> due;
    // Due callbacks are moved to a list of their own before any runs, because a callback may call
    // after() and so grow pending_. What it adds is due in the next frame at the earliest and is
    // not run in this pass.
    auto split = std::stable_partition(pending_.begin(), pending_.end(),
                                       [&](const Pending& p) { return p.due > now; });
    std::move(split, pending_.end(), std::back_inserter(due));
    pending_.erase(split, pending_.end());
    std::sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    for (auto& p : due) {
        // Each callback has its own try block, so one that throws does not keep the remaining
        // ones, already removed from pending_, from running.
        try {
            p.fn();
        } catch (const std::exception& e) {
            logError(cat("ads: a network callback failed: ", e.what()));
        } catch (...) {
            logError("ads: a network callback failed");
        }
    }
}

}  // namespace sd::ads
