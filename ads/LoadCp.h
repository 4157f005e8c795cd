#pragma once
// One cross-promotion slot on a menu: an image button showing entry CpID of the promotion
// table, opening that entry's link when pressed. It shows as soon as the entry's image is
// there, fetching what the table has not fetched yet itself; without an image it stays hidden.
#include <string>

#include "platform/core/Engine.h"
#include "platform/ui/RawImage.h"

struct Links;

class LoadCp : public sd::Behaviour {
    SD_COMPONENT(LoadCp, sd::Behaviour)
  public:
    int CpID = 0;
    sd::Ref<sd::RawImage> YourRawImage;  // its object carries the button; child 0 is an overlay

    void start() override;
    void OpenLink();

    static void describe(sd::Describe<LoadCp>& d) {
        d.field("CpID", &LoadCp::CpID)
            .field("YourRawImage", &LoadCp::YourRawImage)
            .op("OpenLink", &LoadCp::OpenLink);
    }

  private:
    // The slot's entry in the live table; null (with one warning) when there is none.
    Links* entry();
    void showSlot();
    sd::Sequence fetchImage();
    sd::Sequence fetchText();
    std::string link;
    bool warned_ = false;
};
