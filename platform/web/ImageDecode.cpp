#include "platform/web/ImageDecode.h"

#include <jpeglib.h>
// After jpeglib.h, which it needs.
#include <jerror.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

namespace sd::web {

namespace {

using Clock = std::chrono::steady_clock;

// What a decode may still spend, asked between rows and scans.
struct Budget {
    const std::atomic<bool>* cancel = nullptr;
    Clock::time_point deadline;
    // Why the decode has to stop now; null while it may go on.
    const char* stop() const {
        if (cancel && cancel->load(std::memory_order_relaxed)) return "cancelled";
        if (Clock::now() > deadline) return "it took too long";
        return nullptr;
    }
};

// Averages the rows of a W x H RGBA image, as they come, into an image of OW x OH (each
// output pixel the mean of the block of input pixels it covers); one output row of sums is
// all it holds besides its result.
class Shrink {
  public:
    void begin(int w, int h, int ow, int oh) {
        w_ = w;
        h_ = h;
        ow_ = ow;
        oh_ = oh;
        y_ = 0;
        oy_ = 0;
        rows_ = 0;
        column_.resize(static_cast<std::size_t>(w));
        count_.assign(static_cast<std::size_t>(ow), 0);
        for (int x = 0; x < w; ++x) {
            column_[static_cast<std::size_t>(x)] =
                static_cast<int>(static_cast<std::int64_t>(x) * ow / w);
            ++count_[static_cast<std::size_t>(column_[static_cast<std::size_t>(x)])];
        }
        sums_.assign(static_cast<std::size_t>(ow) * 4, 0);
        out_.assign(static_cast<std::size_t>(ow) * static_cast<std::size_t>(oh) * 4, 0);
    }
    void row(const std::uint8_t* rgba) {
        if (y_ >= h_) return;
        const int oy = static_cast<int>(static_cast<std::int64_t>(y_) * oh_ / h_);
        if (oy != oy_) flush(oy);
        for (int x = 0; x < w_; ++x) {
            const std::size_t o =
                static_cast<std::size_t>(column_[static_cast<std::size_t>(x)]) * 4;
            for (std::size_t c = 0; c < 4; ++c)
                sums_[o + c] += rgba[static_cast<std::size_t>(x) * 4 + c];
        }
        ++rows_;
        if (++y_ == h_) flush(oy_ + 1);
    }
    int width() const { return ow_; }
    int height() const { return oh_; }
    std::vector<std::uint8_t> take() { return std::move(out_); }

  private:
    void flush(int next) {
        if (rows_ > 0 && oy_ < oh_) {
            std::uint8_t* line =
                out_.data() + static_cast<std::size_t>(oy_) * static_cast<std::size_t>(ow_) * 4;
            for (std::size_t ox = 0; ox < static_cast<std::size_t>(ow_); ++ox) {
                const std::uint64_t n =
                    std::uint64_t{count_[ox]} * static_cast<std::uint64_t>(rows_);
                for (std::size_t c = 0; c < 4; ++c)
                    line[ox * 4 + c] = static_cast<std::uint8_t>((sums_[ox * 4 + c] + n / 2) / n);
            }
        }
        std::fill(sums_.begin(), sums_.end(), 0);
        rows_ = 0;
        oy_ = next;
    }
    int w_ = 0, h_ = 0, ow_ = 0, oh_ = 0, y_ = 0, oy_ = 0, rows_ = 0;
    std::vector<int> column_;           // the output column of each input column
    std::vector<std::uint32_t> count_;  // input columns in each output column
    std::vector<std::uint64_t> sums_;   // the current output row's sums
    std::vector<std::uint8_t> out_;
};

// The size W x H reduced to fit within SIDE x SIDE, in proportion; as it is when it fits or
// SIDE is 0.
std::pair<int, int> fitted(int w, int h, int side) {
    if (side <= 0 || (w <= side && h <= side)) return {w, h};
    const double scale = std::min(static_cast<double>(side) / w, static_cast<double>(side) / h);
    auto along = [&](int n) {
        return std::clamp(static_cast<int>(std::lround(n * scale)), 1, side);
    };
    return {along(w), along(h)};
}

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

// ---- PNG -------------------------------------------------------------------------------------

// libpng reports errors through a callback that must not return; it jumps back to the
// setjmp in decodePng. Only plain data lives in the frames it jumps over: the buffers are
// the caller's.
struct PngState {
    std::span<const std::uint8_t> bytes;
    std::size_t pos = 0;
    const Budget* budget = nullptr;
    bool stopped = false;  // the budget ended it (not a broken file)
    bool tooLarge = false;
    char message[160] = {};
};

void pngRead(png_structp png, png_bytep out, png_size_t n) {
    auto* s = static_cast<PngState*>(png_get_io_ptr(png));
    if (s->bytes.size() - s->pos < n) png_error(png, "the data ends early");
    std::memcpy(out, s->bytes.data() + s->pos, n);
    s->pos += n;
}
void pngFail(png_structp png, png_const_charp message) {
    auto* s = static_cast<PngState*>(png_get_error_ptr(png));
    std::snprintf(s->message, sizeof s->message, "%s", message);
    png_longjmp(png, 1);
}
void pngQuiet(png_structp, png_const_charp) {}

void pngCheckBudget(png_structp png, PngState& s) {
    if (const char* why = s.budget->stop()) {
        s.stopped = true;
        png_error(png, why);
    }
}

// Reads the image row by row into SHRINK (called with the error jump set).
void readPng(png_structp png, png_infop info, PngState& s, Shrink& shrink,
             std::vector<std::uint8_t>& buffer, int fitSide, std::string* error, bool& sized) {
    png_set_read_fn(png, &s, pngRead);
    png_read_info(png, info);
    const png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
    // The size is checked before a row is read.
    if (!sideOk(w, h, error)) return;
    sized = true;
    const int type = png_get_color_type(png, info);
    // Every layout becomes 8-bit RGBA.
    png_set_expand(png);
    if (png_get_bit_depth(png, info) == 16) png_set_strip_16(png);
    if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    if (!(type & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const std::size_t rowBytes = static_cast<std::size_t>(w) * 4;
    if (png_get_rowbytes(png, info) != rowBytes) png_error(png, "an unexpected row layout");
    const auto [ow, oh] = fitted(static_cast<int>(w), static_cast<int>(h), fitSide);
    shrink.begin(static_cast<int>(w), static_cast<int>(h), ow, oh);
    if (passes > 1) {
        // The passes of an interlaced image fill the whole image before any row is final.
        if (rowBytes * h > kMaxInterlacedBytes) {
            s.tooLarge = true;
            png_error(png, "an interlaced image this large is not read");
        }
        buffer.assign(rowBytes * h, 0);
        for (int p = 0; p < passes; ++p) {
            for (png_uint_32 y = 0; y < h; ++y) {
                png_read_row(png, buffer.data() + rowBytes * y, nullptr);
                if ((y & 63) == 0) pngCheckBudget(png, s);
            }
        }
        for (png_uint_32 y = 0; y < h; ++y) shrink.row(buffer.data() + rowBytes * y);
    } else {
        buffer.resize(rowBytes);
        for (png_uint_32 y = 0; y < h; ++y) {
            png_read_row(png, buffer.data(), nullptr);
            shrink.row(buffer.data());
            if ((y & 63) == 0) pngCheckBudget(png, s);
        }
    }
}

bool decodePng(std::span<const std::uint8_t> bytes, Shrink& shrink,
               std::vector<std::uint8_t>& buffer, const Budget& budget, int fitSide,
               std::string* error) {
    PngState state;
    state.bytes = bytes;
    state.budget = &budget;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &state, pngFail, pngQuiet);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        if (error) *error = "broken PNG: out of memory";
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        if (error) {
            *error = state.stopped    ? "PNG decode stopped: "
                     : state.tooLarge ? "PNG refused: "
                                      : "broken PNG: ";
            *error += state.message;
        }
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    bool sized = false;
    readPng(png, info, state, shrink, buffer, fitSide, error, sized);
    png_destroy_read_struct(&png, &info, nullptr);
    return sized;
}

// ---- JPEG ------------------------------------------------------------------------------------

// libjpeg reports fatal errors through a callback that must not return; it jumps back here.
struct JpegError {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    bool stopped;  // the budget ended it (not a broken file)
    char message[JMSG_LENGTH_MAX];
};

// Called by libjpeg as it works through the rows and scans.
struct JpegProgress {
    jpeg_progress_mgr mgr;
    JpegError* err;
    const Budget* budget;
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

void jpegProgress(j_common_ptr info) {
    auto* p = reinterpret_cast<JpegProgress*>(info->progress);
    const auto* d = reinterpret_cast<j_decompress_ptr>(info);
    char why[64] = {};
    if (d->input_scan_number > kMaxJpegScans)
        std::snprintf(why, sizeof why, "more than %d scans", kMaxJpegScans);
    else if (const char* stop = p->budget->stop())
        std::snprintf(why, sizeof why, "%s", stop);
    if (!why[0]) return;
    std::snprintf(p->err->message, sizeof p->err->message, "%s", why);
    p->err->stopped = true;
    std::longjmp(p->err->jump, 1);
}

// Decodes the image into SHRINK (called with the error jump set). libjpeg's own scaling takes
// it most of the way down to the fitted size, at a fraction of the work.
void readJpeg(jpeg_decompress_struct& info, Shrink& shrink, std::vector<std::uint8_t>& row,
              int fitSide, std::string* error, bool& sized) {
    jpeg_read_header(&info, TRUE);
    if (!sideOk(info.image_width, info.image_height, error)) return;
    sized = true;
    const int w = static_cast<int>(info.image_width), h = static_cast<int>(info.image_height);
    const auto [ow, oh] = fitted(w, h, fitSide);
    unsigned denom = 8;
    auto scaled = [&](int n) {
        return (n + static_cast<int>(denom) - 1) / static_cast<int>(denom);
    };
    while (denom > 1 && (scaled(w) < ow || scaled(h) < oh)) denom /= 2;
    info.scale_num = 1;
    info.scale_denom = denom;
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    const int outW = static_cast<int>(info.output_width),
              outH = static_cast<int>(info.output_height);
    shrink.begin(outW, outH, std::min(ow, outW), std::min(oh, outH));
    row.resize(static_cast<std::size_t>(outW) * 4);
    while (info.output_scanline < info.output_height) {
        JSAMPROW r = row.data();
        jpeg_read_scanlines(&info, &r, 1);
        shrink.row(row.data());
    }
    jpeg_finish_decompress(&info);
}

bool decodeJpeg(std::span<const std::uint8_t> bytes, Shrink& shrink, std::vector<std::uint8_t>& row,
                const Budget& budget, int fitSide, std::string* error) {
    jpeg_decompress_struct info{};
    JpegError err{};
    JpegProgress progress{};
    info.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = jpegFail;
    err.mgr.emit_message = jpegQuiet;
    bool sized = false;
    if (setjmp(err.jump)) {
        if (error && err.mgr.msg_code == JERR_NO_BACKING_STORE)
            *error = "JPEG refused: a progressive image this large needs more than " +
                     std::to_string(kMaxJpegMemory >> 20) + " MB";
        else if (error)
            *error =
                std::string(err.stopped ? "JPEG decode stopped: " : "broken JPEG: ") + err.message;
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    // A progressive image keeps all its coefficients while its scans come in; past this the
    // decoder fails (it has no backing store) instead of allocating more.
    info.mem->max_memory_to_use = static_cast<long>(kMaxJpegMemory);
    progress.mgr.progress_monitor = jpegProgress;
    progress.err = &err;
    progress.budget = &budget;
    info.progress = &progress.mgr;
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    readJpeg(info, shrink, row, fitSide, error, sized);
    jpeg_destroy_decompress(&info);
    return sized;
}

}  // namespace

TexturePtr decodeImage(std::span<const std::uint8_t> bytes, const std::string& name,
                       std::string* error, const DecodeLimits& limits) {
    const Budget budget{limits.cancel, Clock::now() + limits.budget};
    Shrink shrink;
    std::vector<std::uint8_t> buffer;
    bool ok = false;
    if (isPng(bytes))
        ok = decodePng(bytes, shrink, buffer, budget, limits.fitSide, error);
    else if (isJpeg(bytes))
        ok = decodeJpeg(bytes, shrink, buffer, budget, limits.fitSide, error);
    else if (error)
        *error = bytes.empty() ? "empty body" : "not a PNG or JPEG image";
    if (!ok) return nullptr;
    const int w = shrink.width(), h = shrink.height();
    return std::make_shared<const Texture>(w, h, shrink.take(), name);
}

}  // namespace sd::web
