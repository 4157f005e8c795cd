/*
 * Writes and reads RGBA8 images as PNG files through libpng. writePng checks the pixel count, lets
 * writeRaw encode into a sibling file ending in ".part", and renames that over the target once the
 * data is out. readPng opens a file and has readRaw bring its colour layout to four bytes a pixel.
 * Both raw functions return false on failure, whether a struct could not be made or onError jumped
 * back to their setjmp, and the callers build the reason from the text left in PngError.
 */
#include "platform/window/Png.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <system_error>

#include "platform/base/Log.h"

namespace sd::gfx {

namespace {

struct FileCloser {
    void operator()(FILE* f) const {
        if (f) std::fclose(f);
    }
};
using File = std::unique_ptr<FILE, FileCloser>;

// libpng reports errors by longjmp; these handlers turn them into a C++ flag and message
// on the calling side instead, so no jump crosses C++ frames with destructors.
struct PngError {
    std::string message;
};

// libpng requires that an error handler does not return, hence the jump to the setjmp in writeRaw
// or readRaw. The message goes into the caller's PngError, which outlives that jump.
void onError(png_structp png, png_const_charp msg) {
    auto* e = static_cast<PngError*>(png_get_error_ptr(png));
    if (e) e->message = msg ? msg : "libpng error";
    png_longjmp(png, 1);
}
void onWarning(png_structp, png_const_charp) {}

// Runs the libpng calls of one write; kept free of C++ objects with destructors so the
// error jump back into it is safe.
bool writeRaw(FILE* f, const Image& img, PngError& err) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &err, onError, onWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    // Control comes back here with a non-zero value when a later libpng call fails, so one branch
    // frees the structs for every such error.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, static_cast<png_uint_32>(img.width),
                 static_cast<png_uint_32>(img.height), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Widened before multiplying, so the product is not an int. A picture 1920 wide has rows of
    // 7680 bytes, and row y starts at 7680 * y.
    const size_t stride = static_cast<size_t>(img.width) * 4;
    for (int y = 0; y < img.height; ++y)
        png_write_row(png,
                      const_cast<png_bytep>(img.pixels.data() + stride * static_cast<size_t>(y)));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

bool readRaw(FILE* f, Image& img, PngError& err) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &err, onError, onWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        return false;
    }
    png_init_io(png, f);
    png_read_info(png, info);
    png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
    // Jumps to the cleanup above through onError. It stands before the resize, so a header cannot
    // ask for more than 16384 * 16384 * 4 bytes, which is 1 GiB.
    if (w == 0 || h == 0 || w > 16384 || h > 16384) png_error(png, "image size out of range");
    // Together these turn palette, grey, 16-bit and alpha-less pictures into RGBA8, which the row
    // offsets below rely on. A picture without transparency gets alpha 255.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    // Has to follow the png_set calls, as it puts them into effect for the rows read next.
    png_read_update_info(png, info);
    img.width = static_cast<int>(w);
    img.height = static_cast<int>(h);
    img.pixels.resize(static_cast<size_t>(w) * h * 4);
    for (png_uint_32 y = 0; y < h; ++y)
        png_read_row(png, img.pixels.data() + static_cast<size_t>(y) * w * 4, nullptr);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

}  // namespace

std::optional<std::string> writePng(const std::filesystem::path& file, const Image& image) {
    // The signs are tested first because a negative size would turn into a huge size_t. A 2 by 3
    // image must have 24 bytes.
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() !=
            static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4)
        return std::string("the image has no pixels or the wrong number of them");
    // Lies beside the target, so the rename stays within one directory.
    std::filesystem::path tmp = file;
    tmp += ".part";
    PngError err;
    {
        // The inner block closes the file before the rename.
        File f(std::fopen(tmp.c_str(), "wb"));
        if (!f)
            return cat("cannot create \"", tmp.string(),
                       "\": ", std::generic_category().message(errno));
        if (!writeRaw(f.get(), image, err)) {
            f.reset();
            std::error_code ec;
            std::filesystem::remove(tmp, ec);
            return cat("cannot write \"", file.string(),
                       "\": ", err.message.empty() ? "libpng failed" : err.message);
        }
        if (std::fflush(f.get()) != 0) {
            f.reset();
            std::error_code ec;
            std::filesystem::remove(tmp, ec);
            return cat("cannot write \"", file.string(),
                       "\": ", std::generic_category().message(errno));
        }
    }
    std::error_code ec;
    std::filesystem::rename(tmp, file, ec);
    if (ec) {
        std::filesystem::remove(tmp, ec);
        return cat("cannot write \"", file.string(), "\": ", ec.message());
    }
    return std::nullopt;
}

std::optional<Image> readPng(const std::filesystem::path& file, std::string* error) {
    File f(std::fopen(file.c_str(), "rb"));
    if (!f) {
        if (error) *error = cat("cannot open \"", file.string(), "\"");
        return std::nullopt;
    }
    // The image and the error text live in this frame, so the jump inside readRaw skips no
    // destructor of theirs.
    Image img;
    PngError err;
    if (!readRaw(f.get(), img, err)) {
        if (error) *error = cat("\"", file.string(), "\" is not a readable PNG: ", err.message);
        return std::nullopt;
    }
    return img;
}

}  // namespace sd::gfx
