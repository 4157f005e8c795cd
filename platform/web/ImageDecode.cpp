/*
 * Recognizes an image by its leading bytes, not by its name, and decodes it to four-byte RGBA
 * pixels that become a Texture. Both decoders keep one order: read the header, let sideOk() judge
 * the dimensions, then allocate and decode. A failure gives a null texture, with the reason
 * written to ERROR when the caller passed one.
 */
#include "platform/web/ImageDecode.h"

#include <jpeglib.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <vector>

namespace sd::web {

namespace {

// The length test comes first because png_sig_cmp reads eight bytes.
bool isPng(std::span<const std::uint8_t> b) {
    return b.size() >= 8 && png_sig_cmp(b.data(), 0, 8) == 0;
}
bool isJpeg(std::span<const std::uint8_t> b) {
    return b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF;
}

// Both bounds are inclusive: 4096x1 passes, 4097x1 and 0x10 fail. At the largest size the RGBA
// buffer takes 4096 * 4096 * 4 = 67108864 bytes.
bool sideOk(std::uint32_t w, std::uint32_t h, std::string* error) {
    if (w == 0 || h == 0 || w > kMaxImageSide || h > kMaxImageSide) {
        if (error)
            *error = "image of " + std::to_string(w) + "x" + std::to_string(h) +
                     " pixels is outside 1.." + std::to_string(kMaxImageSide);
        return false;
    }
    return true;
}

TexturePtr decodePng(std::span<const std::uint8_t> bytes, const std::string& name,
                     std::string* error) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        if (error) *error = std::string("broken PNG: ") + image.message;
        png_image_free(&image);
        return nullptr;
    }
    if (!sideOk(image.width, image.height, error)) {
        png_image_free(&image);
        return nullptr;
    }
    // Set after the header read, which fills in the file's own format. libpng then converts grey
    // or palette images to RGBA, and PNG_IMAGE_SIZE counts four bytes per pixel.
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        if (error) *error = std::string("broken PNG: ") + image.message;
        png_image_free(&image);
        return nullptr;
    }
    const int w = static_cast<int>(image.width), h = static_cast<int>(image.height);
    png_image_free(&image);
    return std::make_shared<const Texture>(w, h, std::move(pixels), name);
}

// libjpeg reports fatal errors through a callback that must not return; it jumps back here.
struct JpegError {
    // Must stay the first member: jpegFail() casts the pointer to it back to a JpegError.
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// Saves the message in JpegError before jumping, because the jump itself carries only the value 1.
void jpegFail(j_common_ptr info) {
    auto* err = reinterpret_cast<JpegError*>(info->err);
    (*info->err->format_message)(info, err->message);
    std::longjmp(err->jump, 1);
}
// Drops warnings and trace messages, so damage that libjpeg can recover from neither prints nor
// fails the decode.
void jpegQuiet(j_common_ptr, int) {}

// Only plain data crosses the jump: the pixel buffer is owned by the caller, so nothing with
// a destructor is skipped when libjpeg bails out.
bool decodeJpegInto(std::span<const std::uint8_t> bytes, std::vector<std::uint8_t>& pixels, int& w,
                    int& h, std::string* error) {
    jpeg_decompress_struct info{};
    JpegError err{};
    info.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = jpegFail;
    err.mgr.emit_message = jpegQuiet;
    // Returns 0 when first called; a fatal error in a libjpeg call below comes back here with 1,
    // so this has to precede those calls.
    if (setjmp(err.jump)) {
        if (error) *error = std::string("broken JPEG: ") + err.message;
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    if (!sideOk(info.image_width, info.image_height, error)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    // Gives four bytes per pixel with alpha 255, as the PNG path does for opaque images. It
    // belongs between jpeg_read_header, which sets a default, and jpeg_start_decompress, which
    // uses it.
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    w = static_cast<int>(info.output_width);
    h = static_cast<int>(info.output_height);
    pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    // jpeg_read_scanlines advances output_scanline, which both ends the loop and places the row:
    // at width 100, scanline 3 starts at byte 1200.
    while (info.output_scanline < info.output_height) {
        JSAMPROW row =
            pixels.data() + static_cast<size_t>(info.output_scanline) * static_cast<size_t>(w) * 4;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

}  // namespace

TexturePtr decodeImage(std::span<const std::uint8_t> bytes, const std::string& name,
                       std::string* error) {
    if (isPng(bytes)) return decodePng(bytes, name, error);
    if (isJpeg(bytes)) {
        std::vector<std::uint8_t> pixels;
        int w = 0, h = 0;
        if (!decodeJpegInto(bytes, pixels, w, h, error)) return nullptr;
        return std::make_shared<const Texture>(w, h, std::move(pixels), name);
    }
    if (error) *error = bytes.empty() ? "empty body" : "not a PNG or JPEG image";
    return nullptr;
}

}  // namespace sd::web
