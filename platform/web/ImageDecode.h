#pragma once
// Decodes downloaded image bodies (PNG through libpng, JPEG through libjpeg-turbo) into
// textures. Bodies come from the network, so every size and header is checked before any
// pixel memory is allocated, and a broken image is a reported failure, never a crash.
//
// The cost of a decode is bounded whatever the body holds: images are read a row at a time
// and reduced as they stream in to what the caller shows (`fitSide`), so a small PNG that
// declares 4096x4096 pixels holds one row of them, not 64 MB; a progressive JPEG may have at
// most kMaxJpegScans scans and kMaxJpegMemory bytes of coefficients; an interlaced PNG is
// read whole only up to kMaxInterlacedBytes; and a decode stops when its caller cancels it
// (the game is closing) or after `budget`.
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "platform/look/Texture.h"

namespace sd::web {

// The largest side a downloaded image may have; a promotion picture is far smaller, and the
// bound keeps a hostile header from asking for gigabytes.
inline constexpr int kMaxImageSide = 4096;
inline constexpr int kMaxJpegScans = 100;
inline constexpr std::size_t kMaxJpegMemory = 24u << 20;
inline constexpr std::size_t kMaxInterlacedBytes = 4u << 20;

struct DecodeLimits {
    // The texture is reduced (by averaging) to fit within FITSIDE x FITSIDE pixels, keeping
    // its proportions; 0 keeps the image's own size.
    int fitSide = 0;
    // Set by another thread to stop the decode at its next row or scan.
    const std::atomic<bool>* cancel = nullptr;
    std::chrono::milliseconds budget{3000};
};

// The texture named NAME, or null with the reason in ERROR.
TexturePtr decodeImage(std::span<const std::uint8_t> bytes, const std::string& name,
                       std::string* error = nullptr, const DecodeLimits& limits = {});

}  // namespace sd::web
