#pragma once
// The table of cross-promotion entries, kept for the whole run. When it starts it fetches
// every entry's image and link text, one request at a time in table order on each of two
// sequences that run side by side; entries fill in as the downloads complete. A failed
// request still moves the sequence on, leaving that entry without its image or link.
//
// The feed comes from outside, so what it may hold is bounded: at most kMaxEntries entries
// (twice what the menus' slots show; the rest are dropped with one warning), each image
// reduced to fit kImageSide pixels a side (a slot shows 480 x 400) from a body of at most
// kMaxImageBytes, each link text at most kMaxLinkBytes (an address). All the images together
// stay under 2.3 MB.
#include <cstddef>
#include <vector>

#include "ads/Links.h"
#include "platform/core/Engine.h"
#include "platform/web/WebClient.h"

class cpManager : public sd::Behaviour {
    SD_COMPONENT(cpManager, sd::Behaviour)
  public:
    static constexpr std::size_t kMaxEntries = 4;
    static constexpr int kImageSide = 384;
    static constexpr std::size_t kMaxImageBytes = 2u << 20;
    static constexpr std::size_t kMaxLinkBytes = 4096;
    // The requests of an entry's image and link text, within those bounds.
    static sd::web::RequestOptions imageRequest() {
        return {.maxBodyBytes = kMaxImageBytes, .fitSide = kImageSide};
    }
    static sd::web::RequestOptions linkRequest() { return {.maxBodyBytes = kMaxLinkBytes}; }

    static inline sd::Ref<cpManager> instance;
    std::vector<Links> _links;

    void awake() override;
    void start() override;

    static void describe(sd::Describe<cpManager>& d) { d.field("_links", &cpManager::_links); }

  private:
    sd::Sequence images();
    sd::Sequence texts();
};
