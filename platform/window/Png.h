#pragma once
// PNG files of RGBA8 images (rows from the top), through libpng.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace sd::gfx {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width × height × 4, rows from the top
};

// Writes IMAGE to FILE (through a temporary file, so a failed write never leaves half a
// picture under the name). On failure returns the reason.
std::optional<std::string> writePng(const std::filesystem::path& file, const Image& image);

// Reads a PNG as RGBA8; the reason in ERROR when it cannot.
std::optional<Image> readPng(const std::filesystem::path& file, std::string* error = nullptr);

}  // namespace sd::gfx
