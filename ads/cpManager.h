#pragma once
// The table of cross-promotion entries, kept for the whole run. When it starts it fetches
// every entry's image and link text, one request at a time in table order on each of two
// sequences that run side by side; entries fill in as the downloads complete. A failed
// request still moves the sequence on, leaving that entry without its image or link.
#include <vector>

#include "ads/Links.h"
#include "platform/core/Engine.h"

class cpManager : public sd::Behaviour {
    SD_COMPONENT(cpManager, sd::Behaviour)
  public:
    static inline sd::Ref<cpManager> instance;
    std::vector<Links> _links;

    void awake() override;
    void start() override;

    static void describe(sd::Describe<cpManager>& d) { d.field("_links", &cpManager::_links); }

  private:
    sd::Sequence images();
    sd::Sequence texts();
};
