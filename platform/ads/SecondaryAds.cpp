/*
 * Keeps a table of named placements that reload after each show, and tells listeners about
 * readiness, start, errors and results through notify. Readiness is not stored but worked out on
 * request from readyFrame, the simulation's fill and the frequency cap. Queued steps capture this
 * and look placements up by name, so the service has to outlive them.
 */
#include "platform/ads/SecondaryAds.h"

#include <algorithm>
#include <limits>

#include "platform/base/Log.h"
#include "platform/core/Engine.h"

namespace sd::ads {

std::string MetaData::get(std::string_view key) const {
    auto it = entries_.find(key);
    return it == entries_.end() ? std::string{} : it->second;
}

SecondaryAds::SecondaryAds(Engine& engine) : sim_(&engine.service<AdSimulation>()) {
    placements_.emplace(std::string(kDefaultPlacement), Placement{Format::Interstitial});
    placements_.emplace(std::string(kRewardedPlacement), Placement{Format::Rewarded});
    // The largest frame number stands for not loaded, so the frame test fails until scheduleLoad
    // sets a real one.
    for (auto& [name, p] : placements_) p.readyFrame = std::numeric_limits<long>::max();
}

void SecondaryAds::initialize(std::string gameId, bool testMode) {
    sim_->enter("secondary.initialize");
    // Repeated calls are counted too, but the first gameId and testMode stay.
    ++initializeCalls_;
    if (initialized_) return;
    initialized_ = true;
    gameId_ = std::move(gameId);
    testMode_ = testMode;
    for (auto& [name, p] : placements_) scheduleLoad(name);
}

std::string SecondaryAds::resolve(std::string_view placement) const {
    return std::string(placement.empty() ? kDefaultPlacement : placement);
}

SecondaryAds::Placement* SecondaryAds::find(std::string_view placement) {
    auto it = placements_.find(placement);
    return it == placements_.end() ? nullptr : &it->second;
}

void SecondaryAds::scheduleLoad(const std::string& placement) {
    Placement* p = find(placement);
    if (!p) return;
    // At frame 100 with a load time of 30, readyFrame becomes 130.
    p->readyFrame = sim_->frameCount() + sim_->loadFrames();
    p->reported = false;
    sim_->after(sim_->loadFrames(), [this, placement] {
        Placement* q = find(placement);
        // Two overlapping loads send one onReady, thanks to reported. If fill is missing or the
        // cap holds at this moment, onReady is not sent for this load, even if isReady turns true
        // later.
        if (!q || q->reported || !isReady(placement)) return;
        q->reported = true;
        notify([&](SecondaryListener& l) {
            if (auto fn = l.onReady) fn(placement);
        });
    });
}

bool SecondaryAds::isReady(std::string_view placement) {
    sim_->enter("secondary.isReady");
    const Placement* p = find(resolve(placement));
    return initialized_ && p && sim_->frameCount() >= p->readyFrame &&
           sim_->fill(Network::Secondary, p->format) && uncapped(*p);
}

bool SecondaryAds::uncapped(const Placement& p) const {
    return p.format != Format::Interstitial || sim_->interstitialAllowed();
}

void SecondaryAds::show(std::string_view placement) {
    sim_->enter("secondary.show");
    const std::string name = resolve(placement);
    Placement* p = find(name);
    // The same test as isReady, but without entering "secondary.isReady" in the simulation.
    const bool ready = initialized_ && p && sim_->frameCount() >= p->readyFrame &&
                       sim_->fill(Network::Secondary, p->format) && uncapped(*p);
    const auto failLater = [&](std::string message) {
        sim_->after(0, [this, name, message = std::move(message)] {
            notify([&](SecondaryListener& l) {
                if (auto fn = l.onError) fn(message);
            });
            // A separate round, so every listener's onError comes before the first onFinished.
            notify([&](SecondaryListener& l) {
                if (auto fn = l.onFinished) fn(name, ShowResult::Failed);
            });
        });
    };
    if (!ready) {
        failLater(cat("Placement \"", name, "\" is not ready."));
        return;
    }
    const ShowResult planned =
        sim_->present(Network::Secondary, p->format, name, [this, name](ShowResult r) {
            notify([&](SecondaryListener& l) {
                if (auto fn = l.onFinished) fn(name, r);
            });
            // Reloading follows the result, so the placement is still not ready while onFinished
            // runs.
            scheduleLoad(name);
        });
    if (planned == ShowResult::Failed) {
        // The video broke off before it could play: the failed result, and a fresh load.
        sim_->after(0, [this, name] {
            notify([&](SecondaryListener& l) {
                if (auto fn = l.onFinished) fn(name, ShowResult::Failed);
            });
        });
        scheduleLoad(name);
        return;
    }
    // Blocks another show of this placement until the closing callback schedules a new load.
    p->readyFrame = std::numeric_limits<long>::max();
    sim_->after(0, [this, name] {
        notify([&](SecondaryListener& l) {
            if (auto fn = l.onStarted) fn(name);
        });
    });
}

ListenerId SecondaryAds::addListener(RefBase owner, SecondaryListener listener) {
    sim_->enter("secondary.addListener");
    // Ids start at 1, leaving 0 to mean no listener.
    ListenerId id{++nextId_};
    // Recorded now because an owner that has gone and one that was never given would look alike
    // later. Unowned listeners stay until removed.
    const bool owned = static_cast<bool>(owner.id());
    listeners_.push_back({id, owner, owned, std::move(listener)});
    return id;
}

void SecondaryAds::removeListener(ListenerId id) {
    std::erase_if(listeners_, [&](const Entry& e) { return e.id.value == id.value; });
}

void SecondaryAds::setMetaData(const MetaData& record) {
    sim_->enter("secondary.setMetaData");
    metaData_.push_back(record);
}

template <class F>
void SecondaryAds::notify(F&& call) {
    // Listeners whose owner is gone are dropped; the rest are called from a snapshot, so a
    // callback may add or remove listeners.
    std::erase_if(listeners_, [](const Entry& e) { return e.owned && !e.owner; });
    // A listener removed during the round is still called from this copy, and one added waits for
    // the next round.
    std::vector<Entry> snapshot = listeners_;
    for (Entry& e : snapshot) {
        // Checked again because an earlier callback in this round may have destroyed the owner.
        if (e.owned && !e.owner) continue;
        call(e.listener);
    }
}

}  // namespace sd::ads
