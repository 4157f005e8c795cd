/*
 * Settles the list in awake(), then fills it from start() through two sequences that share _links
 * but write different fields, CpTexture and Link. Slots reach the same entries through `instance`
 * and may fetch a field that is still empty themselves.
 */
#include "ads/cpManager.h"

#include "ads/PromoFeed.h"
#include "platform/base/Log.h"
#include "platform/web/WebClient.h"

SD_REGISTER(cpManager)

void cpManager::awake() {
    instance = sd::Ref<cpManager>(this);
    // The player's promo.ini, when the game was started with one, replaces the built-in list.
    if (auto* feed = engine().findService<promo::PromoOverride>(); feed && feed->entries)
        _links = *feed->entries;
    // Applied after the override, so the cap binds the built-in list as well: 6 entries log 2 as
    // skipped and keep the first 4.
    if (_links.size() > kMaxEntries) {
        sd::logWarning(sd::cat("cpManager: ", _links.size() - kMaxEntries,
                               " promotion entries past the first ", kMaxEntries, " are skipped"));
        _links.resize(kMaxEntries);
    }
    engine().dontDestroyOnLoad(transform().root().gameObject());
}

void cpManager::start() {
    startSequence(images());
    startSequence(texts());
}

sd::Sequence cpManager::images() {
    auto& web = engine().service<sd::web::WebClient>();
    for (size_t i = 0; i < _links.size(); ++i) {
        auto req = web.getTexture(_links[i].ImageUrl, imageRequest());
        while (!req->isDone()) co_await sd::NextFrame{};
        // The list is public and could shrink during the wait, so the index is tested again before
        // the write.
        if (i < _links.size()) _links[i].CpTexture = req->texture();
    }
}

sd::Sequence cpManager::texts() {
    auto& web = engine().service<sd::web::WebClient>();
    for (size_t i = 0; i < _links.size(); ++i) {
        auto req = web.getText(_links[i].TextUrl, linkRequest());
        while (!req->isDone()) co_await sd::NextFrame{};
        sd::logInfo(req->text());
        if (i < _links.size()) _links[i].Link = req->text();
    }
}
