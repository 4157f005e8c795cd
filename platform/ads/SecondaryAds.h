#pragma once
// The secondary ad network, simulated (see AdSimulation.h): interstitials and rewarded videos
// by placement, results through listener callbacks, consent metadata. An engine service:
//
//     auto& net = engine.service<sd::ads::SecondaryAds>();
//     net.addListener(sd::RefBase(myRef), listener);   // [secondary.addListener]
//     net.initialize(gameId, testMode);                // [secondary.initialize]
//     if (net.isReady("rewardedVideo")) net.show("rewardedVideo");
//
// Placements: the default placement "video" serves interstitials, "rewardedVideo" rewarded
// videos. After initialisation (and after each show) a placement is ready once the load time
// has passed, while the simulation has fill for its format. Every shown ad ends with a result
// to each listener: failed, skipped or finished.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ads/AdSimulation.h"
#include "platform/core/Handle.h"

namespace sd::ads {

// A metadata record handed to the network, e.g. category "gdpr" with "consent" = "true".
class MetaData {
  public:
    explicit MetaData(std::string category) : category_(std::move(category)) {}
    void set(std::string key, std::string value) { entries_[std::move(key)] = std::move(value); }
    // The entry's value, empty when absent.
    std::string get(std::string_view key) const;
    const std::string& category() const { return category_; }
    const std::map<std::string, std::string, std::less<>>& entries() const { return entries_; }

  private:
    std::string category_;
    std::map<std::string, std::string, std::less<>> entries_;
};

struct SecondaryListener {
    std::function<void(const std::string& placement)> onReady;
    std::function<void(const std::string& placement)> onStarted;
    std::function<void(const std::string& message)> onError;
    std::function<void(const std::string& placement, ShowResult result)> onFinished;
};

struct ListenerId {
    uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
};

class SecondaryAds {
  public:
    static constexpr std::string_view kDefaultPlacement = "video";
    static constexpr std::string_view kRewardedPlacement = "rewardedVideo";

    explicit SecondaryAds(Engine& engine);
    SecondaryAds(const SecondaryAds&) = delete;
    SecondaryAds& operator=(const SecondaryAds&) = delete;

    // [secondary.initialize]. A second call changes nothing.
    void initialize(std::string gameId, bool testMode);
    bool isInitialized() const { return initialized_; }
    const std::string& gameId() const { return gameId_; }
    bool testMode() const { return testMode_; }
    int initializeCalls() const { return initializeCalls_; }

    // An empty placement is the default one. Not ready while the frequency cap holds
    // interstitials back (AdSimulation.h). [secondary.isReady]
    bool isReady(std::string_view placement = {});
    // Shows the placement's ad; a placement that is not ready ends at once (next frame) with an
    // error and the failed result. [secondary.show]
    void show(std::string_view placement = {});

    // OWNER (a component, or empty) holds the listener: it is never called once OWNER is gone.
    // [secondary.addListener]
    ListenerId addListener(RefBase owner, SecondaryListener listener);
    void removeListener(ListenerId id);
    size_t listenerCount() const { return listeners_.size(); }

    // [secondary.setMetaData]
    void setMetaData(const MetaData& record);
    // Every record received, in order.
    const std::vector<MetaData>& metaData() const { return metaData_; }

  private:
    struct Placement {
        Format format;
        long readyFrame = 0;    // simulation frame from which it counts as loaded
        bool reported = false;  // onReady sent for the current load
    };
    struct Entry {
        ListenerId id;
        RefBase owner;
        bool owned;
        SecondaryListener listener;
    };
    Placement* find(std::string_view placement);
    // False for the interstitial placement while the frequency cap holds it back.
    bool uncapped(const Placement& p) const;
    std::string resolve(std::string_view placement) const;
    template <class F>
    void notify(F&& call);
    void scheduleLoad(const std::string& placement);

    AdSimulation* sim_;
    bool initialized_ = false;
    bool testMode_ = false;
    int initializeCalls_ = 0;
    std::string gameId_;
    std::map<std::string, Placement, std::less<>> placements_;
    std::vector<Entry> listeners_;
    uint64_t nextId_ = 0;
    std::vector<MetaData> metaData_;
};

}  // namespace sd::ads
