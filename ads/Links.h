#pragma once
// One cross-promotion entry: where its target address and its image are fetched from, and
// what the fetches brought (the address as the text document's whole body, the image).
#include <string>

#include "platform/core/Reflect.h"
#include "platform/look/Texture.h"

struct Links {
    std::string name;          // label only
    std::string TextUrl;       // a text document whose whole body is the target address
    std::string ImageUrl;      // the entry's image
    std::string Link;          // filled from TextUrl
    sd::TexturePtr CpTexture;  // filled from ImageUrl

    static void describe(sd::Describe<Links>& d) {
        d.field("name", &Links::name)
            .field("TextUrl", &Links::TextUrl)
            .field("ImageUrl", &Links::ImageUrl)
            .field("Link", &Links::Link);
    }
};
