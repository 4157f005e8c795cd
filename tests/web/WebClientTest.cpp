// The web client against a real HTTP server on the loopback interface, started by the test:
// text and images arrive, and every kind of failure completes the request with a reason
// instead of hanging, crashing or growing without bound.
#include <gtest/gtest.h>
#include <httplib.h>
#include <jpeglib.h>
#include <png.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/web/AddressCheck.h"
#include "platform/web/ImageDecode.h"
#include "platform/web/WebClient.h"

using sd::web::WebClient;
using sd::web::WebRequestPtr;
using sd::web::WebResult;

namespace {

// Encodes a w by h RGBA image; both sizes must be positive. The bytes step by 7 and wrap at 256,
// so the content varies but is the same on each run.
std::string pngBytes(int w, int h) {
    std::vector<std::uint8_t> rgba(static_cast<size_t>(w * h * 4));
    for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<std::uint8_t>(i * 7);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(w);
    image.height = static_cast<png_uint_32>(h);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // With no output buffer libpng only reports the size needed; the second call writes, and the
    // string is then cut to the size really used.
    png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr);
    std::string out(size, '\0');
    png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr);
    out.resize(size);
    return out;
}

// PNG chunk checksum (CRC-32 over chunk type and data), to forge a header that still reads.
std::uint32_t crc32(const std::string& b, size_t from, size_t to) {
    // Starting from all ones and inverting at the end are part of the PNG checksum's definition;
    // leaving out either gives a value the decoder rejects.
    std::uint32_t c = 0xFFFFFFFFu;
    for (size_t i = from; i < to; ++i) {
        // The cast keeps a byte above 127 from being sign-extended and flipping the upper bits.
        c ^= static_cast<std::uint8_t>(b[i]);
        // 0 - (c & 1) is all ones when the low bit is set and zero otherwise, so the polynomial is
        // mixed in without a branch.
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return c ^ 0xFFFFFFFFu;
}

// Encodes a plain grey image in memory, as a baseline or a progressive file.
std::string jpegBytes(int w, int h, bool progressive = false) {
    jpeg_compress_struct info{};
    jpeg_error_mgr err{};
    // The error handler must be in place before the compressor is created. The standard one ends
    // the process on a fatal error, so no call below returns a failure to check.
    info.err = jpeg_std_error(&err);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // Given a null buffer, libjpeg allocates its own and grows it as needed; freeing it is left to
    // this function.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(w);
    info.image_height = static_cast<JDIMENSION>(h);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    // Has to follow jpeg_set_defaults, which would otherwise reset the scan script to a single
    // baseline pass.
    if (progressive) jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    // One row serves the whole image, since every sample is 200.
    std::vector<unsigned char> row(static_cast<size_t>(w * 3), 200);
    // jpeg_write_scanlines moves next_scanline on by the rows it took, which is what ends the
    // loop.
    while (info.next_scanline < info.image_height) {
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&info, &r, 1);
    }
    // Flushes the last data and sets the final buffer address and size, so the copy can only be
    // made after it.
    jpeg_finish_compress(&info);
    std::string out(reinterpret_cast<char*>(buffer), size);
    jpeg_destroy_compress(&info);
    // Destroying the compressor does not release the output buffer.
    std::free(buffer);
    return out;
}

// A progressive JPEG whose last scan comes EXTRA more times: a file of thousands of scans
// that libjpeg reads one after the other (warning of the odd progression, which is quiet).
std::string manyScans(int w, int h, int extra) {
    std::string b = jpegBytes(w, h, true);
    // FF DA starts a scan and FF D9 ends the image. Compressed data cannot hold either pair,
    // because an FF there is followed by a zero byte, so searching from the back finds the real
    // markers.
    const std::size_t lastScan = b.rfind("\xFF\xDA");
    const std::size_t end = b.rfind("\xFF\xD9");
    // Scan header and data together, without the end marker. The Huffman tables defined before the
    // scan stay in force, so each copy can be decoded again.
    const std::string scan = b.substr(lastScan, end - lastScan);
    std::string copies;
    for (int i = 0; i < extra; ++i) copies += scan;
    // The copies go in before the end marker, so the file remains complete and decoders keep
    // reading through all of them.
    b.insert(end, copies);
    return b;
}

class WebClientTest : public ::testing::Test {
  protected:
    // Sets up two servers on free loopback ports. Each is bound before its thread starts, so the
    // port number is known at once, and the routes are in place before the server answers.
    void SetUp() override {
        png_ = pngBytes(8, 4);
        server_.Get("/link.txt", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("https://example.org/game\n", "text/plain");
        });
        server_.Get("/img.png", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(png_, "image/png");
        });
        server_.Get("/img.jpg", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(jpegBytes(5, 3), "image/jpeg");
        });
        // Half the file: the signature and header are intact, and the data breaks off later.
        server_.Get("/truncated.png", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(png_.substr(0, png_.size() / 2), "image/png");
        });
        // The declared type says PNG, so only a look at the bytes themselves can tell that this is
        // no image.
        server_.Get("/garbage.png", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("<html>not an image</html>", "image/png");
        });
        server_.Get("/huge.png", [](const httplib::Request&, httplib::Response& res) {
            // A valid signature and header claiming 100000 × 100000 pixels.
            std::string b = pngBytes(1, 1);
            // Width starts at byte 16, after 8 bytes of signature, 4 of length and 4 of type;
            // height follows at 20. Both are big-endian: 00 01 86 A0 is 65536 + 34464 = 100000.
            b[16] = 0;
            b[17] = 1;
            b[18] = char(0x86);
            b[19] = char(0xA0);
            b[20] = 0;
            b[21] = 1;
            b[22] = char(0x86);
            b[23] = char(0xA0);
            const std::uint32_t crc = crc32(b, 12, 29);  // IHDR type and its 13 data bytes
            // The checksum sits right behind the header data, at bytes 29 to 32, highest byte
            // first. Without a matching one the file would be refused as damaged before its size
            // was ever judged.
            for (int i = 0; i < 4; ++i) b[29 + i] = static_cast<char>(crc >> (24 - 8 * i));
            res.set_content(b, "image/png");
        });
        server_.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            // 10 MiB with its length announced, so it can be refused from the header alone.
            res.set_content(std::string(10u << 20, 'x'), "text/plain");
        });
        server_.Get("/big-chunked", [](const httplib::Request&, httplib::Response& res) {
            // No length announced: the limit must hold while the body streams in.
            res.set_chunked_content_provider("text/plain", [](size_t, httplib::DataSink& sink) {
                static const std::string block(64 * 1024, 'y');
                // 160 blocks of 64 KiB also make 10 MiB. The writable check ends the loop once the
                // client has hung up, instead of producing the rest for nobody.
                for (int i = 0; i < 160 && sink.is_writable(); ++i)
                    sink.write(block.data(), block.size());
                sink.done();
                return true;
            });
        });
        server_.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
            // Far longer than the 400 ms timeout used below, yet short enough for the server to
            // finish its handler soon.
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            res.set_content("late", "text/plain");
        });
        server_.Get("/hop", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("/link.txt");
        });
        server_.Get("/loop", [](const httplib::Request&, httplib::Response& res) {
            // Points at itself, so only the client's own limit on redirects can end it.
            res.set_redirect("/loop");
        });
        server_.Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("file:///etc/passwd");
        });
        // A second server stands for a service inside the player's network.
        inner_.Get("/secret", [this](const httplib::Request&, httplib::Response& res) {
            // Counts requests that really arrive; the handler runs on a server thread while the
            // test reads the number.
            ++innerHits_;
            res.set_content("inside", "text/plain");
        });
        inner_.set_keep_alive_max_count(1);
        innerPort_ = inner_.bind_to_any_port("127.0.0.1");
        // Binding reports a failure as a negative port, and nothing below would work without a
        // real one.
        ASSERT_GT(innerPort_, 0);
        innerThread_ = std::thread([this] { inner_.listen_after_bind(); });
        while (!inner_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        server_.Get("/to-inside", [this](const httplib::Request&, httplib::Response& res) {
            // The port is read when the request comes in, by which time the inner server has its
            // number.
            res.set_redirect("http://127.0.0.1:" + std::to_string(innerPort_) + "/secret");
        });
        server_.Get("/many-scans.jpg", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(manyScans(64, 64, 5000), "image/jpeg");
        });
        server_.set_keep_alive_max_count(1);  // no idle connection holds up the server's stop
        port_ = server_.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port_, 0);
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // A stop() before the accept loop runs would be lost and leave join() waiting for ever.
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Each server is stopped before its thread is joined, since the thread only returns once
    // listening ends. Both are down before the members their handlers use are destroyed.
    void TearDown() override {
        server_.stop();
        thread_.join();
        inner_.stop();
        innerThread_.join();
    }

    // The path must begin with a slash, as it is placed straight after the port.
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

    // Hands back finished requests as frames would, until REQ is done or 10 s pass.
    void await(WebClient& web, const WebRequestPtr& req) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!req->isDone() && std::chrono::steady_clock::now() < deadline) {
            // Completion happens in this call on the test's own thread, so a loop that only slept
            // would wait until the deadline.
            web.deliver();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // A failed assertion in a helper returns from the helper only; the calling test goes on
        // and its own checks fail as well.
        ASSERT_TRUE(req->isDone()) << req->url();
    }

    sd::Engine engine_;
    httplib::Server server_;
    std::thread thread_;
    std::string png_;
    int port_ = 0;
    httplib::Server inner_;
    std::thread innerThread_;
    int innerPort_ = 0;
    // Atomic because the server thread writes it and the test thread reads it.
    std::atomic<int> innerHits_{0};
};

TEST_F(WebClientTest, TextArrivesWholeAndRedirectsAreFollowed) {
    auto& web = engine_.service<WebClient>();
    for (const char* path : {"/link.txt", "/hop"}) {
        auto req = web.getText(url(path));
        EXPECT_FALSE(req->isDone());  // never completes inside the call
        await(web, req);
        EXPECT_EQ(req->result(), WebResult::Success) << path << ": " << req->error();
        // For /hop this is the code of the page finally reached, not that of the redirect on the
        // way.
        EXPECT_EQ(req->responseCode(), 200);
        EXPECT_EQ(req->text(), "https://example.org/game\n") << path;  // kept untrimmed
    }
    // Finished requests must leave the client's count, or it would grow with each one.
    EXPECT_EQ(web.inFlight(), 0u);
}

TEST_F(WebClientTest, PngAndJpegDecodeIntoTextures) {
    auto& web = engine_.service<WebClient>();
    // Neither image is square, so swapped width and height would show.
    struct Case {
        const char* path;
        int w, h;
    } cases[] = {{"/img.png", 8, 4}, {"/img.jpg", 5, 3}};
    for (const auto& c : cases) {
        auto req = web.getTexture(url(c.path));
        await(web, req);
        // Stops the test before the texture of a failed request is used.
        ASSERT_TRUE(req->succeeded()) << c.path << ": " << req->error();
        ASSERT_TRUE(req->texture());
        EXPECT_EQ(req->texture()->width(), c.w) << c.path;
        EXPECT_EQ(req->texture()->height(), c.h) << c.path;
    }
}

TEST_F(WebClientTest, EveryFailureCompletesWithAReasonAndOneLogLine) {
    auto& web = engine_.service<WebClient>();
    sd::web::WebLimits limits;
    // The limits are small so that the test is quick: 400 ms against a page that takes 1500, and 1
    // MiB against bodies of 10.
    limits.timeoutMs = 400;
    limits.maxBodyBytes = 1u << 20;
    web.setLimits(limits);
    using Kind = sd::web::WebRequest::Kind;
    struct Case {
        std::string address;
        Kind kind;
        WebResult result;
        const char* reason;  // part of the error text
    } cases[] = {
        {url("/missing"), Kind::Text, WebResult::ProtocolError, "HTTP 404"},
        {url("/slow"), Kind::Text, WebResult::ConnectionError, "timed out after 400 ms"},
        {url("/big"), Kind::Text, WebResult::DataProcessingError, "larger than 1048576 bytes"},
        {url("/big-chunked"), Kind::Text, WebResult::DataProcessingError,
         "larger than 1048576 bytes"},
        {url("/loop"), Kind::Text, WebResult::ProtocolError, "edirect"},
        {url("/to-file"), Kind::Text, WebResult::ConnectionError, ""},
        {url("/truncated.png"), Kind::Image, WebResult::DataProcessingError, "broken PNG"},
        {url("/garbage.png"), Kind::Image, WebResult::DataProcessingError, "not a PNG or JPEG"},
        {url("/huge.png"), Kind::Image, WebResult::DataProcessingError, "outside 1..4096"},
        {url("/many-scans.jpg"), Kind::Image, WebResult::DataProcessingError,
         "JPEG decode stopped: more than 100 scans"},
        {url("/to-inside"), Kind::Text, WebResult::ProtocolError,
         "a redirect to the private address 127.0.0.1 was refused"},
        {"http://127.0.0.1:1/nothing-listens", Kind::Text, WebResult::ConnectionError, ""},
        {"file:///etc/passwd", Kind::Text, WebResult::ConnectionError, ""},
        {"not a url at all", Kind::Image, WebResult::ConnectionError, ""},
    };
    for (const auto& c : cases) {
        // A fresh capture for each case, so the count below covers this request alone.
        sd::LogCapture log;
        auto req = c.kind == Kind::Text ? web.getText(c.address) : web.getTexture(c.address);
        await(web, req);
        EXPECT_EQ(req->result(), c.result) << c.address << ": " << req->error();
        // Only part of the message is compared, so the rest can be reworded. "edirect" matches
        // with either a capital or a small first letter.
        EXPECT_NE(req->error().find(c.reason), std::string::npos)
            << c.address << ": " << req->error();
        // The part of an oversized body that had already arrived must not be handed out as a
        // result.
        EXPECT_TRUE(req->text().empty()) << c.address;
        EXPECT_FALSE(req->texture()) << c.address;
        size_t lines = 0;
        for (const auto& line : log.lines())
            lines += line.text.find("web: GET") != std::string::npos;
        // Exactly one line, including for /loop: the hops of a redirect chain are not logged as
        // requests of their own.
        EXPECT_EQ(lines, 1u) << c.address;
    }
}

TEST_F(WebClientTest, ARedirectIntoThePlayersNetworkIsNeverSent) {
    auto& web = engine_.service<WebClient>();
    auto req = web.getText(url("/to-inside"));
    await(web, req);
    EXPECT_FALSE(req->succeeded());
    EXPECT_EQ(innerHits_, 0) << "the redirect's request never reached the inner service";
    // Named by the caller itself, the same address is used as given.
    auto direct = web.getText("http://127.0.0.1:" + std::to_string(innerPort_) + "/secret");
    // This second half shows that the inner server does answer, so the zero above means the
    // redirect was held back and not that nobody was listening. It also fixes the rule: the
    // address check applies to redirects, not to an address the caller gives.
    await(web, direct);
    EXPECT_EQ(direct->text(), "inside") << direct->error();
    EXPECT_EQ(innerHits_, 1);
}

TEST_F(WebClientTest, ARequestCanAskForLessThanTheClientsLimits) {
    auto& web = engine_.service<WebClient>();
    // Limits passed with a request apply to it alone; here 4096 bytes decide, and the error names
    // that number. The image request runs alongside with a limit of its own.
    auto text = web.getText(url("/big"), {.maxBodyBytes = 4096});
    auto image = web.getTexture(url("/img.png"), {.fitSide = 4});
    await(web, text);
    await(web, image);
    EXPECT_NE(text->error().find("larger than 4096 bytes"), std::string::npos) << text->error();
    ASSERT_TRUE(image->texture()) << image->error();
    // The 8 by 4 image is halved until its longer side fits 4, which makes it 4 by 2.
    EXPECT_EQ(image->texture()->width(), 4);
    EXPECT_EQ(image->texture()->height(), 2);
}

TEST(AddressCheck, InsideANetworkOrNot) {
    const struct {
        const char* address;
        bool inside;
    } cases[] = {
        {"10.1.2.3", true},
        {"172.16.0.1", true},
        {"172.31.255.255", true},
        {"172.32.0.1", false},
        {"192.168.1.1", true},
        {"127.0.0.1", true},
        {"127.9.9.9", true},
        {"169.254.169.254", true},
        {"100.64.0.1", true},
        {"0.0.0.0", true},
        {"224.0.0.1", true},
        {"255.255.255.255", true},
        {"8.8.8.8", false},
        {"93.184.216.34", false},
        {"::1", true},
        {"::", true},
        {"fe80::1", true},
        {"fd00::5", true},
        {"ff02::1", true},
        {"::ffff:10.0.0.1", true},
        {"::ffff:8.8.8.8", false},
        {"2606:4700::1111", false},
        {"not an address", true},
        {"", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sd::web::isPrivateAddress(c.address), c.inside) << c.address;
}

// Decoding costs what the caller shows, whatever the image claims: a small PNG declaring
// 4096x4096 pixels holds one row of them, never the 64 MB of the whole.
TEST(ImageDecode, ImagesAreReducedAsTheyStreamAndHostileOnesStopEarly) {
    // The source image takes 64 MiB here; the decoder must not need as much.
    std::vector<std::uint8_t> rgba(4096u * 4096u * 4u);
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = 200;
        // i / 4 is the pixel number, and as the width is even its parity is also that of the
        // column: even columns get 100, odd ones 0.
        rgba[i + 1] = static_cast<std::uint8_t>((i / 4) % 2 ? 0 : 100);  // alternate columns
        rgba[i + 2] = 10;
        rgba[i + 3] = 255;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = image.height = 4096;
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr);
    std::vector<std::uint8_t> big(size);
    ASSERT_TRUE(png_image_write_to_memory(&image, big.data(), &size, 0, rgba.data(), 0, nullptr));
    big.resize(size);
    rgba = {};
    std::string error;
    // 4096 / 256 = 16, so each texture pixel stands for a block of 16 by 16 source pixels.
    sd::TexturePtr t = sd::web::decodeImage(big, "big", &error, {.fitSide = 256});
    ASSERT_TRUE(t) << error;
    EXPECT_EQ(t->width(), 256);
    EXPECT_EQ(t->height(), 256);
    // Each pixel is the mean of the block it covers.
    const std::uint8_t* px = t->pixels().data() + (100 * 256 + 100) * 4;
    EXPECT_EQ(px[0], 200);
    // Eight columns of 100 and eight of 0 average to 50. A decoder that merely picked one source
    // pixel would give 0 or 100.
    EXPECT_EQ(px[1], 50);
    EXPECT_EQ(px[2], 10);
    EXPECT_EQ(px[3], 255);

    // Four times as wide as high: fitted to 100, the height must follow to 25.
    const std::string wide = jpegBytes(1000, 250);
    const std::string scans = manyScans(64, 64, 5000);
    // Already set before the decode starts, so a decoder that looks at the flag while working has
    // to give up.
    const std::atomic<bool> closing{true};
    struct Case {
        const char* what;
        std::string bytes;
        // Fields not named in a case keep their defaults, so a case without a fit side or a cancel
        // flag tests the built-in limits.
        sd::web::DecodeLimits limits;
        int w, h;            // the texture's size; 0: refused
        const char* reason;  // part of the error
    } cases[] = {
        {"a JPEG reduced in proportion", wide, {.fitSide = 100}, 100, 25, ""},
        {"a small JPEG kept as it is", jpegBytes(5, 3), {.fitSide = 100}, 5, 3, ""},
        {"thousands of scans", scans, {}, 0, 0, "JPEG decode stopped: more than 100 scans"},
        // Its coefficients (some 50 MB) would all be held while its scans come in.
        {"a large progressive JPEG",
         jpegBytes(4096, 4096, true),
         {.fitSide = 256},
         0,
         0,
         "JPEG refused: a progressive image this large needs more than 24 MB"},
        {"a decode cancelled", jpegBytes(64, 64, true), {.cancel = &closing}, 0, 0, "cancelled"},
        {"a PNG decode cancelled", pngBytes(80, 80), {.cancel = &closing}, 0, 0, "cancelled"},
    };
    for (const Case& c : cases) {
        std::string why;
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(c.bytes.data());
        sd::TexturePtr out = sd::web::decodeImage({bytes, c.bytes.size()}, c.what, &why, c.limits);
        // A refusal has to give both no texture and a reason; an accepted image is checked for its
        // size.
        if (c.w == 0) {
            EXPECT_FALSE(out) << c.what;
            EXPECT_NE(why.find(c.reason), std::string::npos) << c.what << ": " << why;
        } else {
            ASSERT_TRUE(out) << c.what << ": " << why;
            EXPECT_EQ(out->width(), c.w) << c.what;
            EXPECT_EQ(out->height(), c.h) << c.what;
        }
    }
}

TEST_F(WebClientTest, ShuttingDownWithATransferInFlightLeavesItUnfinished) {
    // A client of the test's own and not the engine's service, so that it can be destroyed while
    // the engine lives on.
    auto web = std::make_unique<WebClient>(engine_);
    auto slow = web->getText(url("/slow"));
    web.reset();  // stops the worker and drops the transfer
    // The request is still held here after its client is gone, so reading it must work, and it
    // must not claim an end it never reached.
    EXPECT_FALSE(slow->isDone());
}

}  // namespace
