/*
 * Fills one slot from the shared table and writes whatever it downloads back there, where other
 * slots can find it. start() hides the slot, then treats image and link separately: what the entry
 * already holds is used at once, the rest is fetched by a sequence that polls its request once a
 * frame. No entry pointer is kept across a wait; code that resumes calls entry() again.
 */
#include "ads/LoadCp.h"

#include "ads/cpManager.h"
#include "platform/analytics/Analytics.h"
#include "platform/base/Log.h"
#include "platform/input/Device.h"
#include "platform/ui/Button.h"
#include "platform/web/WebClient.h"

SD_REGISTER(LoadCp)

Links* LoadCp::entry() {
    cpManager* table = cpManager::instance.get();
    // The pointer returned points into the table's vector, so it is good only until that vector
    // changes size or its owner goes. With 4 entries, CpID 3 is found, while 4 and -1 fall through
    // to the warning.
    if (table && CpID >= 0 && static_cast<size_t>(CpID) < table->_links.size())
        return &table->_links[static_cast<size_t>(CpID)];
    if (!warned_) {
        warned_ = true;
        sd::logWarning(sd::cat("LoadCp on ", gameObject().name, ": no promotion entry ", CpID,
                               table ? "" : " (no promotion table)", "; the slot stays hidden"));
    }
    return nullptr;
}

void LoadCp::start() {
    sd::RawImage* image = YourRawImage.get();
    if (image) image->gameObject().setActive(false);
    Links* e = entry();
    if (!e) return;
    if (e->CpTexture)
        showSlot();
    else
        startSequence(fetchImage());
    // The copy in `link` is made only when the address is already known; fetchText() writes to the
    // table alone.
    if (e->Link.empty())
        startSequence(fetchText());
    else
        link = e->Link;
}

void LoadCp::showSlot() {
    sd::RawImage* image = YourRawImage.get();
    Links* e = entry();
    // A download that brought no texture ends here, leaving the slot hidden as start() left it.
    if (!image || !e || !e->CpTexture) return;
    image->texture = e->CpTexture;
    image->setEnabled(true);
    sd::GameObject& slot = image->gameObject();
    slot.setActive(true);
    if (auto* b = slot.getComponent<sd::Button>()) b->interactable = true;
    if (sd::GameObject* overlay = slot.child(0)) overlay->setActive(true);
}

sd::Sequence LoadCp::fetchImage() {
    Links* e = entry();
    if (!e) co_return;
    auto req =
        engine().service<sd::web::WebClient>().getTexture(e->ImageUrl, cpManager::imageRequest());
    while (!req->isDone()) co_await sd::NextFrame{};
    // Looked up again: the table may have gone while the request was out.
    if (Links* now = entry()) {
        now->CpTexture = req->texture();
        showSlot();
    }
}

sd::Sequence LoadCp::fetchText() {
    Links* e = entry();
    if (!e) co_return;
    auto req = engine().service<sd::web::WebClient>().getText(e->TextUrl, cpManager::linkRequest());
    while (!req->isDone()) co_await sd::NextFrame{};
    sd::logInfo(req->text());
    if (Links* now = entry()) now->Link = req->text();
}

void LoadCp::OpenLink() {
    Links* e = entry();
    // A live entry wins even while its Link is still empty; the copy from start() serves only when
    // no entry is found.
    const std::string target = e ? e->Link : link;
    sd::logInfo("link is " + target);
    // Only a checked http(s) address reaches the browser; a link with a stray newline or any
    // other scheme is refused there with a warning.
    engine().service<sd::Device>().openURL(target);
    engine().service<sd::Analytics>().report(target);
}
