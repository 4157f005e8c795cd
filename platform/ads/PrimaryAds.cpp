/*
 * Answers ad requests out of a simulation: a call is announced to the shared AdSimulation by
 * operation name, then its outcome is queued with after() and reaches the caller through function
 * slots. Full-screen ads follow a state machine in which show succeeds only after a filled load,
 * and a shown ad needs another load. Queued steps for interstitials, rewarded ads and banners hold
 * weak pointers, so dropping the object silences them; a native load holds a shared one and
 * produces a new ad object per fill.
 */
#include "platform/ads/PrimaryAds.h"

#include <vector>

#include "platform/core/Engine.h"

namespace sd::ads {

namespace {

constexpr const char* kNoFill = "No fill.";

// The stand-in network's creative: a small picture of a car leaping off a ramp into an evening
// sky, so a filled slot looks like an ad rather than a blank tile.
TexturePtr nativeCreative() {
    constexpr int kSide = 64;
    std::vector<std::uint8_t> px(kSide * kSide * 4);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const float t = float(y) / (kSide - 1);
            // Later tests paint over earlier ones, so their order is the drawing order. The
            // gradient runs from (0.2, 0.35, 0.75) at y = 0 to (0.95, 0.6, 0.3) at y = 63.
            Color c(0.2f + 0.75f * t, 0.35f + 0.25f * t, 0.75f - 0.45f * t);  // dusk gradient
            const float sx = x - 16.f, sy = y - 14.f;
            if (sx * sx + sy * sy < 64.f) c = Color(1.f, 0.85f, 0.35f);                // the sun
            // The edge climbs one row every four columns: x = 0 gives y > 52, which the grass then
            // covers, while x = 39 gives y > 43 and leaves rows 44 to 52 visible.
            if (y > 52 - (x * 16) / kSide && x < 40) c = Color(0.18f, 0.18f, 0.22f);   // ramp
            if (y > 52) c = Color(0.25f, 0.55f, 0.25f);                                // grass
            if (x >= 40 && x < 54 && y >= 26 && y < 33) c = Color(0.9f, 0.15f, 0.1f);  // car
            if ((x == 43 || x == 51) && y == 33) c = Color(0.05f, 0.05f, 0.05f);       // wheels
            std::uint8_t* o = &px[(y * kSide + x) * 4];
            o[0] = std::uint8_t(c.r * 255.f);
            o[1] = std::uint8_t(c.g * 255.f);
            o[2] = std::uint8_t(c.b * 255.f);
            o[3] = 255;
        }
    }
    return std::make_shared<const Texture>(kSide, kSide, std::move(px), "native-ad-icon");
}

// Drawn once; every filled slot shares the immutable picture.
TexturePtr creative() {
    static const TexturePtr picture = nativeCreative();
    return picture;
}

// Calls a copy of the slot, so a callback may replace its own slot (or the ad) safely.
template <class F, class... A>
void fire(const F& slot, A&&... args) {
    // The copy is also the test for an unset slot, which is skipped. It keeps the captures alive
    // until the call returns, even if the slot is reassigned meanwhile.
    if (F fn = slot) fn(std::forward<A>(args)...);
}

}  // namespace

// The argument only selects the overload. Names stand in enumerator order, so index 2 is TopLeft,
// and static storage keeps the returned span valid.
std::span<const std::string_view> enumNames(AdPosition) {
    static constexpr std::string_view names[] = {"Top",        "Bottom",      "TopLeft", "TopRight",
                                                 "BottomLeft", "BottomRight", "Center"};
    return names;
}

// ---- The network ---------------------------------------------------------------------------

PrimaryAds::PrimaryAds(Engine& engine) : sim_(&engine.service<AdSimulation>()) {}

void PrimaryAds::initialize(std::function<void()> onComplete) {
    sim_->enter("primary.initialize");
    ++initializeCalls_;
    // The step captures this, so the object has to live until it has run. The flag is set first so
    // that onComplete already sees initialized() as true.
    sim_->after(1, [this, onComplete = std::move(onComplete)] {
        initialized_ = true;
        fire(onComplete);
    });
}

// ---- Interstitials and rewarded ads --------------------------------------------------------

void FullScreenAd::load(std::weak_ptr<FullScreenAd> self, std::string_view op) {
    sim_->enter(op);
    // A load in these states is dropped without a callback. From the others it starts over, so
    // reloading a Loaded ad makes it unavailable until the new answer.
    if (state_ == State::Destroyed || state_ == State::Showing) return;
    state_ = State::Loading;
    // The queued step uses this copy because the ad itself may be gone by then.
    AdSimulation* sim = sim_;
    sim_->after(sim_->loadFrames(), [self = std::move(self), sim] {
        auto ad = self.lock();
        // Two loads in a row queue two answers. The first moves the state out of Loading, so the
        // second stops here unless another load has begun.
        if (!ad || ad->state_ != State::Loading) return;
        // Fill is asked when the answer is due, not when the load was requested. The state changes
        // before the callback, so onAdLoaded may call show() directly.
        if (sim->fill(Network::Primary, ad->format_)) {
            ad->state_ = State::Loaded;
            fire(ad->onAdLoaded);
        } else {
            ad->state_ = State::Idle;
            fire(ad->onAdFailedToLoad, std::string(kNoFill));
        }
    });
}

bool FullScreenAd::loaded(std::string_view op) {
    sim_->enter(op);
    return state_ == State::Loaded;
}

// Each refusal is queued rather than reported inside the call, so the caller's code after show()
// runs before onAdFailedToShow.
void FullScreenAd::showAd(std::weak_ptr<FullScreenAd> self, std::string_view op) {
    sim_->enter(op);
    const auto failLater = [&](std::string message) {
        sim_->after(0, [self, message = std::move(message)] {
            if (auto ad = self.lock()) fire(ad->onAdFailedToShow, message);
        });
    };
    // The state is left alone here: a second show() during a showing queues a failure while the
    // first ad carries on.
    if (state_ != State::Loaded) {
        failLater("The ad is not loaded.");
        return;
    }
    // A capped interstitial stays loaded for a later show.
    if (format_ == Format::Interstitial && !sim_->interstitialAllowed()) {
        failLater("Frequency cap reached.");
        return;
    }
    const ShowResult planned =
        sim_->present(Network::Primary, format_, unit_, [self](ShowResult result) {
            auto ad = self.lock();
            if (!ad) return;
            // Spent is set before the callbacks so that an onAdClosed handler can load the same
            // object again; while Showing, that load would be ignored.
            ad->state_ = State::Spent;
            ad->finished(result);
            fire(ad->onAdClosed);
        });
    if (planned == ShowResult::Failed) {
        // Unlike the two refusals above, this one uses up the ad, and a new load is needed before
        // the next show.
        state_ = State::Spent;
        failLater("The ad could not be shown.");
        return;
    }
    state_ = State::Showing;
    sim_->after(0, [self] {
        if (auto ad = self.lock()) fire(ad->onAdOpening);
    });
}

// The constructor is not public, so make_shared cannot reach it. Ownership by a shared_ptr is
// required, since weak_from_this() would otherwise be empty and the queued steps would do nothing.
std::shared_ptr<InterstitialAd> InterstitialAd::create(Engine& engine, std::string unitId) {
    return std::shared_ptr<InterstitialAd>(new InterstitialAd(
        engine.service<AdSimulation>(), std::move(unitId), Format::Interstitial));
}

void InterstitialAd::loadAd(const AdRequest&) {
    load(weak_from_this(), "primary.interstitial.load");
}
bool InterstitialAd::isLoaded() { return loaded("primary.interstitial.isLoaded"); }
void InterstitialAd::show() { showAd(weak_from_this(), "primary.interstitial.show"); }

void InterstitialAd::destroy() {
    sim_->enter("primary.interstitial.destroy");
    // Ends Loading or Loaded: a load answer still queued sees the change and calls nothing, and
    // show() reports that the ad is not loaded.
    state_ = State::Destroyed;
}

std::shared_ptr<RewardedAd> RewardedAd::create(Engine& engine, std::string unitId) {
    return std::shared_ptr<RewardedAd>(
        new RewardedAd(engine.service<AdSimulation>(), std::move(unitId), Format::Rewarded));
}

void RewardedAd::loadAd(const AdRequest&) { load(weak_from_this(), "primary.rewarded.load"); }
bool RewardedAd::isLoaded() { return loaded("primary.rewarded.isLoaded"); }
void RewardedAd::show() { showAd(weak_from_this(), "primary.rewarded.show"); }

void RewardedAd::finished(ShowResult r) {
    // A skipped or failed showing pays nothing; a finished one passes the default Reward, an
    // amount of 1.
    if (r == ShowResult::Finished) fire(onUserEarnedReward, Reward{});
}

// ---- Banners -------------------------------------------------------------------------------

std::shared_ptr<BannerView> BannerView::create(Engine& engine, std::string unitId, AdSize size,
                                               AdPosition position) {
    return std::shared_ptr<BannerView>(
        new BannerView(engine.service<AdSimulation>(), std::move(unitId), size, position));
}

void BannerView::loadAd(const AdRequest&) {
    sim_->enter("primary.banner.load");
    if (destroyed_) return;
    AdSimulation* sim = sim_;
    sim_->after(sim_->loadFrames(), [self = weak_from_this(), sim] {
        auto banner = self.lock();
        if (!banner || banner->destroyed_) return;
        if (sim->fill(Network::Primary, Format::Banner)) {
            // Only the change from hidden to displayed counts as shown: two filled loads in a row
            // count once. A failed reload leaves a displayed banner as it is.
            if (!banner->displayed_) sim->countShown(Network::Primary, Format::Banner);
            banner->displayed_ = true;
            fire(banner->onAdLoaded);
        } else {
            fire(banner->onAdFailedToLoad, std::string(kNoFill));
        }
    });
}

void BannerView::destroy() {
    sim_->enter("primary.banner.destroy");
    // The flag is not reset, so later loads return silently and an answer already queued is
    // dropped.
    destroyed_ = true;
    displayed_ = false;
}

// ---- Native ads ----------------------------------------------------------------------------

bool UnifiedNativeAd::registerIconImageGameObject(GameObject& obj) {
    Engine::current().service<AdSimulation>().enter("primary.native.registerIcon");
    // Only the latest object is kept. If enter raises an error, the earlier registration stays.
    iconObject_ = Ref<GameObject>(obj);
    return true;
}

std::shared_ptr<NativeAdLoader> NativeAdLoader::create(Engine& engine, std::string unitId) {
    return std::shared_ptr<NativeAdLoader>(
        new NativeAdLoader(engine.service<AdSimulation>(), std::move(unitId)));
}

void NativeAdLoader::loadAd(const AdRequest&) {
    sim_->enter("primary.native.load");
    AdSimulation* sim = sim_;
    // The network keeps a loader alive until it has answered, as callers often drop theirs.
    sim_->after(sim_->loadFrames(), [self = shared_from_this(), sim] {
        if (sim->fill(Network::Primary, Format::Native)) {
            // Counted at each fill, because each makes its own ad: three filled loads count three
            // and give three ads sharing one texture.
            sim->countShown(Network::Primary, Format::Native);
            fire(self->onNativeAdLoaded,
                 std::make_shared<UnifiedNativeAd>(self->unit_, creative()));
        } else {
            fire(self->onAdFailedToLoad, std::string(kNoFill));
        }
    });
}

}  // namespace sd::ads
