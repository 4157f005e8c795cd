#pragma once
// The simulation behind both ad networks. No ad network can be reached from here, so the two
// networks (PrimaryAds.h, SecondaryAds.h) answer from this service: whether a format has fill,
// how many frames a load takes, how the next shown video ends, and which network call should
// fail next. Tests and the scenario runner set it; for play, "ads.ini" in the data folder
// chooses the defaults (everything filled, videos finish).
//
// Network callbacks arrive on the main thread at the start of a frame's input phase, never
// inside the call that caused them. While a full-screen ad (interstitial or video) is shown the
// service covers the game (System::suspendsGame): frames only advance the unscaled clock and the
// ad's own timer. Headless, the ad closes by itself after adSeconds() of unscaled time; its
// callbacks (reward, closed, finished) come in the first frame after it closed. The window
// draws showing() as a full-screen panel and may end a rewarded one early with skip().
//
// Like a real network with a frequency cap, the simulation may hold interstitials back: none
// before the player's first level (kept in the saved game, so it holds for a new player only)
// and at most one in a given time. A capped interstitial is not shown: the
// primary network reports that it could not be shown and keeps the ad loaded, the secondary
// network's interstitial placement reads as not ready. Rewarded videos are never capped; the
// player asked for them. Out of the box nothing is capped; play takes its cap from "ads.ini".
#include <array>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/look/Texture.h"

namespace sd::ads {

enum class Network { Primary = 0, Secondary = 1 };
enum class Format { Banner = 0, Interstitial = 1, Rewarded = 2, Native = 3 };
// How a shown video ended, with the secondary network's platform values.
enum class ShowResult { Failed = 0, Skipped = 1, Finished = 2 };

std::string_view toString(Network n);
std::string_view toString(Format f);
std::string_view toString(ShowResult r);
std::optional<Network> parseNetwork(std::string_view text);
std::optional<Format> parseFormat(std::string_view text);
std::optional<ShowResult> parseShowResult(std::string_view text);
// Formats a network serves: the secondary one has interstitials and rewarded videos only.
bool serves(Network n, Format f);

// What a simulated network call raises when the simulation was told to fail it.
class AdNetworkError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// How often the networks may show an interstitial, both networks counted together.
struct InterstitialCap {
    bool afterFirstLevel = false;  // none until the player has played a level
    float minSeconds = 0;          // unscaled seconds from one shown interstitial to the next
    bool operator==(const InterstitialCap&) const = default;
    bool capped() const { return afterFirstLevel || minSeconds > 0; }
    // What a player gets: nothing before the first level, then at most one a minute.
    static InterstitialCap forPlay() { return {true, 60}; }
};

// What a full-screen ad shows: the house advertisement of one of the game's modes.
struct AdCreative {
    std::string headline;  // "Stunt levels"
    std::string line;      // one line under the picture
    TexturePtr picture;    // may be null
};

class AdSimulation : public System {
  public:
    explicit AdSimulation(Engine& engine) : engine_(&engine) {}
    AdSimulation(const AdSimulation&) = delete;
    AdSimulation& operator=(const AdSimulation&) = delete;

    Engine& engine() const { return *engine_; }

    // ---- Settings ----------------------------------------------------------------------
    bool fill(Network n, Format f) const;
    // Ignored (with a warning) for a format the network does not serve.
    void setFill(Network n, Format f, bool on);
    // Frames between a load request and its loaded / failed callback (at least 1).
    int loadFrames() const { return loadFrames_; }
    void setLoadFrames(int frames) { loadFrames_ = frames < 1 ? 1 : frames; }
    // Unscaled seconds a shown full-screen ad stays up headless.
    float adSeconds() const { return adSeconds_; }
    void setAdSeconds(float s) { adSeconds_ = s > 0 ? s : 0.1f; }
    // How every shown video of the network ends unless setNextResult says otherwise.
    ShowResult defaultResult(Network n) const { return defaultResult_[index(n)]; }
    void setDefaultResult(Network n, ShowResult r) { defaultResult_[index(n)] = r; }
    // How the next full-screen ad shown on the network ends (once; then the default again).
    void setNextResult(Network n, ShowResult r) { nextResult_[index(n)] = r; }

    // ---- Frequency cap --------------------------------------------------------------------
    const InterstitialCap& cap() const { return cap_; }
    void setCap(InterstitialCap cap) { cap_ = cap; }
    // The scenes levels are played in: once one has loaded, the player has played a level (the
    // interstitials a level asks for at its end may show).
    void setLevelScenes(std::vector<std::string> names) { levelScenes_ = std::move(names); }
    // Whether the player has played a level, as the saved game remembers it.
    bool levelPlayed() const;
    static constexpr std::string_view kLevelPlayedKey = "AdsFirstLevelPlayed";
    // Whether the cap lets an interstitial be shown now.
    bool interstitialAllowed() const;

    // ---- Creatives -----------------------------------------------------------------------
    // The house ads full-screen ads show, one after the other.
    void setCreatives(std::vector<AdCreative> creatives) { creatives_ = std::move(creatives); }
    const std::vector<AdCreative>& creatives() const { return creatives_; }

    // The largest ads.ini read, and how many bad lines of it are named in warnings (the rest
    // are counted in one).
    static constexpr std::uintmax_t kMaxSettingsBytes = 64 * 1024;
    static constexpr std::size_t kNamedBadLines = 10;
    // Play's defaults (the cap InterstitialCap::forPlay()), then "ads.ini" in DATADIR when it
    // exists (see loadSettings).
    void configure(const std::filesystem::path& dataDir);
    // key = value lines; '#' starts a comment line. Keys: primary.banner, primary.interstitial,
    // primary.rewarded, primary.native, secondary.interstitial, secondary.rewarded (on/off),
    // primary.result, secondary.result (finished/skipped/failed), load_frames (1..600),
    // ad_seconds (0.1..60), cap_first_level (on/off), cap_seconds (0..3600). A malformed line
    // is reported with its number and ignored (past kNamedBadLines, counted in one warning).
    // False when the file cannot be read, is not a regular file or is larger than
    // kMaxSettingsBytes (the defaults are kept).
    bool loadSettings(const std::filesystem::path& file);
    // The same from text; NAME is used in messages.
    void applySettings(std::string_view text, std::string_view name = "ads.ini");

    // ---- Failing calls -----------------------------------------------------------------
    // The operations that can be made to fail, e.g. "primary.interstitial.show".
    static std::span<const std::string_view> operations();
    static bool isOperation(std::string_view op);
    // The next call of OP raises AdNetworkError(MESSAGE). Several for one operation queue up.
    void failNextCall(std::string_view op, std::string message);
    // Called by the networks at the top of each operation: raises when one is armed.
    void enter(std::string_view op);

    // ---- What was shown ----------------------------------------------------------------
    // Full-screen ads when they appear; banners and native ads when loaded and displayed.
    int shown(Network n, Format f) const { return shown_[index(n)][static_cast<size_t>(f)]; }
    int shown(Format f) const { return shown(Network::Primary, f) + shown(Network::Secondary, f); }
    void countShown(Network n, Format f) { ++shown_[index(n)][static_cast<size_t>(f)]; }

    struct Showing {
        Network network;
        Format format;
        std::string unit;     // unit id or placement
        float remaining;      // unscaled seconds
        bool skippable;       // rewarded videos
        AdCreative creative;  // empty when no creatives are set
    };
    // The full-screen ad now covering the game, if any.
    const std::optional<Showing>& showing() const { return showing_; }
    // Ends a skippable ad now with the skipped result; false when none is up.
    bool skip();

    // ---- For the networks --------------------------------------------------------------
    // Runs FN at the start of the input phase of the frame FRAMES frames after the current
    // one (0 or 1: the next frame). Frames covered by an ad do not count. An error FN raises
    // is logged; the frame goes on.
    void after(int frames, std::function<void()> fn);
    // Puts a full-screen ad up. Returns the result it will end with; when that is Failed, or
    // another ad is already up, nothing is shown and Failed is returned. Otherwise DONE gets
    // the final result (the planned one, or Skipped after skip()) in the first frame after it
    // closed.
    ShowResult present(Network n, Format f, std::string unit, std::function<void(ShowResult)> done);
    // The engine's frame count (covered frames do not advance it).
    long frameCount() const;

    // ---- System ------------------------------------------------------------------------
    bool suspendsGame() const override { return showing_.has_value(); }
    void whileSuspended(float unscaledSeconds) override;
    void inputPhase() override;
    void sceneLoaded(Scene& scene) override;

  private:
    static size_t index(Network n) { return static_cast<size_t>(n); }
    void close(ShowResult r);
    bool applySetting(std::string_view key, std::string_view value, std::string& why);

    Engine* engine_;
    std::array<std::array<bool, 4>, 2> fill_{
        {{true, true, true, true}, {false, true, true, false}}};
    int loadFrames_ = 3;
    float adSeconds_ = 3.0f;
    std::array<ShowResult, 2> defaultResult_{ShowResult::Finished, ShowResult::Finished};
    std::array<std::optional<ShowResult>, 2> nextResult_;
    std::map<std::string, std::deque<std::string>, std::less<>> errors_;
    std::array<std::array<int, 4>, 2> shown_{};

    struct Pending {
        long due;
        uint64_t order;
        std::function<void()> fn;
    };
    std::vector<Pending> pending_;
    uint64_t order_ = 0;

    InterstitialCap cap_;
    std::vector<std::string> levelScenes_;
    std::optional<double> lastInterstitial_;  // unscaled time it was shown
    std::vector<AdCreative> creatives_;
    size_t nextCreative_ = 0;

    std::optional<Showing> showing_;
    ShowResult planned_ = ShowResult::Finished;
    std::function<void(ShowResult)> done_;
};

}  // namespace sd::ads
