// Memory of the promotion feed: the game's splash scene (which holds the promotion table) and
// the main menu after it, run until every fetch has ended, once with the built-in feed and
// once with a promo.ini of 30 hostile entries served on 127.0.0.1 -- each a small PNG (some
// 70 KB) that declares 4096 x 4096 pixels and a link text of 3 MB -- each in a fresh process.
// Prints the peak resident size of both and their difference; the goal is a few MB.
// Run: build/bench/bench_promo.
#include <httplib.h>
#include <png.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "ads/PromoFeed.h"
#include "content/Content.h"
#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/web/WebClient.h"

namespace {

// A PNG of SIDE x SIDE black pixels, written a row at a time (it never holds the image).
std::string blackPng(int side) {
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t n) {
            static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<char*>(data), n);
        },
        nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(side), static_cast<png_uint_32>(side), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 9);
    png_write_info(png, info);
    std::vector<png_byte> row(static_cast<std::size_t>(side) * 4, 0);
    for (int y = 0; y < side; ++y) png_write_row(png, row.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

long peakKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// One run of the game's first scenes with the feed; HOSTILE: the promo.ini of 30 entries.
long run(bool hostile, const std::string& picture) {
    sd::log::setStderrLevel(sd::LogLevel::Off);
    httplib::Server server;
    server.Get("/big.png", [&](const httplib::Request&, httplib::Response& r) {
        r.set_content(picture, "image/png");
    });
    server.Get("/long.txt", [](const httplib::Request&, httplib::Response& r) {
        // Made as it is sent, so the server itself holds no 3 MB.
        r.set_chunked_content_provider("text/plain", [](std::size_t, httplib::DataSink& sink) {
            static const std::string block(64 * 1024, 'h');
            for (int i = 0; i < 48 && sink.is_writable(); ++i)
                sink.write(block.data(), block.size());
            sink.done();
            return true;
        });
    });
    server.set_keep_alive_max_count(1);
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread thread([&] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    {
        sd::Engine engine;
        engine.setPrefs(sd::PreferenceStore::inMemory());
        if (hostile) {
            std::string ini;
            const std::string base = "http://127.0.0.1:" + std::to_string(port);
            for (int i = 0; i < 30; ++i)
                ini += "Game" + std::to_string(i) + " " + base + "/long.txt " + base + "/big.png\n";
            engine.service<promo::PromoOverride>().entries = promo::parsePromoIni(ini, "promo.ini");
        }
        content::registerScenes(engine);
        engine.loadScene(0);
        auto& web = engine.service<sd::web::WebClient>();
        // The splash hands over to the main menu after 3 s; then until no fetch is left.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        int quiet = 0;
        for (int frame = 0; std::chrono::steady_clock::now() < deadline; ++frame) {
            engine.frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            quiet = web.inFlight() == 0 ? quiet + 1 : 0;
            if (frame > 400 && quiet > 100) break;
        }
    }
    server.stop();
    thread.join();
    return peakKiB();
}

// RUN(HOSTILE) in a child process, so each peak is its own.
long inChild(bool hostile, const std::string& picture) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        const long kib = run(hostile, picture);
        if (write(fds[1], &kib, sizeof kib) != static_cast<ssize_t>(sizeof kib)) _exit(1);
        _exit(0);
    }
    close(fds[1]);
    long kib = -1;
    if (read(fds[0], &kib, sizeof kib) != static_cast<ssize_t>(sizeof kib)) kib = -1;
    close(fds[0]);
    waitpid(child, nullptr, 0);
    return kib;
}

}  // namespace

int main() {
    const std::string picture = blackPng(4096);
    const long builtIn = inChild(false, picture);
    const long hostile = inChild(true, picture);
    std::printf("picture served: %zu bytes declaring 4096 x 4096 pixels\n", picture.size());
    std::printf("peak RSS, built-in feed:            %ld KiB\n", builtIn);
    std::printf("peak RSS, 30 hostile promo entries: %ld KiB (%+ld KiB)\n", hostile,
                hostile - builtIn);
    return builtIn > 0 && hostile > 0 ? 0 : 1;
}
