#pragma once
// Decodes downloaded image bodies (PNG through libpng, JPEG through libjpeg-turbo) into
// textures. Bodies come from the network, so every size and header is checked before any
// pixel memory is allocated, and a broken image is a reported failure, never a crash.
#include <cstdint>
#include <span>
#include <string>

#include "platform/look/Texture.h"

namespace sd::web {

// The largest side a downloaded image may have; a promotion picture is far smaller, and the
// bound keeps a hostile header from asking for gigabytes.
inline constexpr int kMaxImageSide = 4096;

// The texture named NAME, or null with the reason in ERROR.
TexturePtr decodeImage(std::span<const std::uint8_t> bytes, const std::string& name,
                       std::string* error = nullptr);

}  // namespace sd::web
