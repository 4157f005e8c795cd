#pragma once
// The primary ad network, simulated (see AdSimulation.h): banners, interstitials, rewarded
// ads and native ads by unit id. Ads are shared objects the caller keeps; callbacks are plain
// function slots the caller sets, called at the start of a later frame and never once the ad
// object is gone. Every operation may raise AdNetworkError when the simulation was told to
// fail it (operation names in brackets).
//
//     auto ad = sd::ads::InterstitialAd::create(engine, unitId);
//     ad->onAdClosed = [self] { ... };
//     ad->loadAd(sd::ads::AdRequest{});       // [primary.interstitial.load]
//     if (ad->isLoaded()) ad->show();          // [primary.interstitial.isLoaded], [..show]
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/ads/AdSimulation.h"
#include "platform/core/Handle.h"
#include "platform/look/Texture.h"

namespace sd {
class Engine;
class GameObject;
}  // namespace sd

namespace sd::ads {

// The project's stand-in test unit ids, one per format. They load like any unit here; they
// mark a build that must only ever request test ads.
namespace testUnits {
inline constexpr std::string_view kBanner = "sd-test-banner";
inline constexpr std::string_view kInterstitial = "sd-test-interstitial";
inline constexpr std::string_view kRewarded = "sd-test-rewarded";
inline constexpr std::string_view kNative = "sd-test-native";
}  // namespace testUnits

// A default ad request (targeting options are not simulated).
struct AdRequest {};

enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };
std::span<const std::string_view> enumNames(AdPosition);

struct AdSize {
    int width = 320;  // -1: the full width of the screen
    int height = 50;
    static AdSize banner() { return {320, 50}; }
    static AdSize smartBanner() { return {-1, 50}; }
    bool operator==(const AdSize&) const = default;
};

struct Reward {
    std::string type = "coins";
    double amount = 1;
};

// The network itself.
class PrimaryAds {
  public:
    explicit PrimaryAds(Engine& engine);
    PrimaryAds(const PrimaryAds&) = delete;
    PrimaryAds& operator=(const PrimaryAds&) = delete;

    // Starts the network; ON_COMPLETE runs in a later frame. [primary.initialize]
    void initialize(std::function<void()> onComplete);
    bool initialized() const { return initialized_; }
    int initializeCalls() const { return initializeCalls_; }

  private:
    AdSimulation* sim_;
    bool initialized_ = false;
    int initializeCalls_ = 0;
};

// What interstitials and rewarded ads share: one load, one show, then the object is spent.
class FullScreenAd {
  public:
    FullScreenAd(const FullScreenAd&) = delete;
    FullScreenAd& operator=(const FullScreenAd&) = delete;
    virtual ~FullScreenAd() = default;

    std::function<void()> onAdLoaded;
    std::function<void(const std::string& message)> onAdFailedToLoad;
    std::function<void()> onAdOpening;
    std::function<void(const std::string& message)> onAdFailedToShow;
    std::function<void()> onAdClosed;

    const std::string& unitId() const { return unit_; }
    bool loading() const { return state_ == State::Loading; }
    bool showingNow() const { return state_ == State::Showing; }
    bool destroyed() const { return state_ == State::Destroyed; }

  protected:
    enum class State { Idle, Loading, Loaded, Showing, Spent, Destroyed };
    FullScreenAd(AdSimulation& sim, std::string unit, Format format)
        : sim_(&sim), unit_(std::move(unit)), format_(format) {}
    void load(std::weak_ptr<FullScreenAd> self, std::string_view op);
    bool loaded(std::string_view op);
    void showAd(std::weak_ptr<FullScreenAd> self, std::string_view op);
    // Called when the shown ad closed with R, before onAdClosed.
    virtual void finished(ShowResult) {}

    AdSimulation* sim_;
    std::string unit_;
    Format format_;
    State state_ = State::Idle;
};

class InterstitialAd final : public FullScreenAd,
                             public std::enable_shared_from_this<InterstitialAd> {
  public:
    static std::shared_ptr<InterstitialAd> create(Engine& engine, std::string unitId);
    void loadAd(const AdRequest&);  // [primary.interstitial.load]
    bool isLoaded();                // [primary.interstitial.isLoaded]
    void show();                    // [primary.interstitial.show]
    void destroy();                 // [primary.interstitial.destroy]

  private:
    using FullScreenAd::FullScreenAd;
};

class RewardedAd final : public FullScreenAd, public std::enable_shared_from_this<RewardedAd> {
  public:
    static std::shared_ptr<RewardedAd> create(Engine& engine, std::string unitId);
    // Before onAdClosed when the video was watched to the end.
    std::function<void(const Reward&)> onUserEarnedReward;
    void loadAd(const AdRequest&);  // [primary.rewarded.load]
    bool isLoaded();                // [primary.rewarded.isLoaded]
    void show();                    // [primary.rewarded.show]

  private:
    using FullScreenAd::FullScreenAd;
    void finished(ShowResult r) override;
};

// A banner: displayed by the network as soon as it has loaded, until destroyed.
class BannerView : public std::enable_shared_from_this<BannerView> {
  public:
    static std::shared_ptr<BannerView> create(Engine& engine, std::string unitId, AdSize size,
                                              AdPosition position);
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;

    std::function<void()> onAdLoaded;
    std::function<void(const std::string& message)> onAdFailedToLoad;

    void loadAd(const AdRequest&);  // [primary.banner.load]
    void destroy();                 // [primary.banner.destroy]
    bool displayed() const { return displayed_; }
    bool destroyed() const { return destroyed_; }
    const std::string& unitId() const { return unit_; }
    AdSize size() const { return size_; }
    AdPosition position() const { return position_; }

  private:
    BannerView(AdSimulation& sim, std::string unit, AdSize size, AdPosition position)
        : sim_(&sim), unit_(std::move(unit)), size_(size), position_(position) {}
    AdSimulation* sim_;
    std::string unit_;
    AdSize size_;
    AdPosition position_;
    bool displayed_ = false;
    bool destroyed_ = false;
};

// A loaded native ad: an icon to place in the game's own layout.
class UnifiedNativeAd {
  public:
    UnifiedNativeAd(std::string unitId, TexturePtr icon)
        : unit_(std::move(unitId)), icon_(std::move(icon)) {}
    const std::string& unitId() const { return unit_; }
    TexturePtr iconTexture() const { return icon_; }
    std::string headline() const { return "Stunt Drive Extreme"; }
    // Taps on OBJ count as clicks on this ad from now on. [primary.native.registerIcon]
    bool registerIconImageGameObject(GameObject& obj);
    Ref<GameObject> iconObject() const { return iconObject_; }

  private:
    std::string unit_;
    TexturePtr icon_;
    Ref<GameObject> iconObject_;
};

class NativeAdLoader : public std::enable_shared_from_this<NativeAdLoader> {
  public:
    static std::shared_ptr<NativeAdLoader> create(Engine& engine, std::string unitId);
    NativeAdLoader(const NativeAdLoader&) = delete;
    NativeAdLoader& operator=(const NativeAdLoader&) = delete;

    std::function<void(std::shared_ptr<UnifiedNativeAd>)> onNativeAdLoaded;
    std::function<void(const std::string& message)> onAdFailedToLoad;

    void loadAd(const AdRequest&);  // [primary.native.load]
    const std::string& unitId() const { return unit_; }

  private:
    NativeAdLoader(AdSimulation& sim, std::string unit) : sim_(&sim), unit_(std::move(unit)) {}
    AdSimulation* sim_;
    std::string unit_;
};

}  // namespace sd::ads
