// Cross-promotion against a real HTTP server on the loopback interface: the table fetches
// every entry, a slot shows its image as soon as it arrives (fetching it itself when it starts
// first), a link is kept exactly as the document holds it and opened only when it is a clean
// http(s) address, and every broken answer leaves the slot hidden and the game running.
#include <gtest/gtest.h>
#include <httplib.h>
#include <png.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "ads/CrossPromotion.h"
#include "ads/LoadCp.h"
#include "ads/PromoFeed.h"
#include "ads/cpManager.h"
#include "platform/analytics/Analytics.h"
#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/input/Device.h"
#include "platform/ui/Button.h"
#include "platform/ui/RawImage.h"
#include "platform/web/WebClient.h"

using namespace sd;

namespace {

// Encodes a picture whose bytes are all 180. One flat colour keeps even the 1600 by 1200 version a
// small file.
std::string pngBytes(int w = 4, int h = 4) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4,
                                   180);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(w);
    image.height = static_cast<png_uint_32>(h);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // With no buffer, libpng only reports the size needed. The second call writes the picture, and
    // the string is then cut to the bytes really written.
    png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr);
    std::string out(size, '\0');
    png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr);
    out.resize(size);
    return out;
}

// The server answers on its own thread while the test thread runs the engine's frames, so results
// arrive some frames after a request and tests wait for them with until(). A test calls table()
// first and slot() after it, since slot() finds its scene through the table's object.
class Promo : public ::testing::Test {
  protected:
    void SetUp() override {
        const std::string png = pngBytes();
        server_.Get("/a.txt", [](const httplib::Request&, httplib::Response& r) {
            r.set_content("https://example.org/racer", "text/plain");
        });
        server_.Get("/nl.txt", [](const httplib::Request&, httplib::Response& r) {
            r.set_content("https://example.org/drifter\n", "text/plain");
        });
        // The handler holds its own copy of the picture, because it runs long after SetUp() and
        // its locals are gone.
        server_.Get("/a.png", [png](const httplib::Request&, httplib::Response& r) {
            r.set_content(png, "image/png");
        });
        // The delay keeps this picture on its way while the other answers arrive, so a test can
        // look at a slot before its image is there.
        server_.Get("/slow.png", [png](const httplib::Request&, httplib::Response& r) {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            r.set_content(png, "image/png");
        });
        // The closing chunk of a PNG takes 12 bytes, so losing 20 also damages the image data
        // before it. The answer itself is still a complete HTTP 200.
        server_.Get("/cut.png", [png](const httplib::Request&, httplib::Response& r) {
            r.set_content(png.substr(0, png.size() - 20), "image/png");
        });
        const std::string large = pngBytes(1600, 1200);
        server_.Get("/large.png", [large](const httplib::Request&, httplib::Response& r) {
            r.set_content(large, "image/png");
        });
        // 3 MB of text, far beyond the 4096 bytes at which a link text is refused.
        server_.Get("/long.txt", [](const httplib::Request&, httplib::Response& r) {
            r.set_content(std::string(3u << 20, 'h'), "text/plain");
        });
        server_.set_keep_alive_max_count(1);  // no idle connection holds up the server's stop
        // Any free port lets test runs share a machine. It is bound before the thread starts, so
        // url() can use the number at once.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // A stop() before the accept loop runs would be lost and leave join() waiting for ever.
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // Shorter than the five seconds until() waits, so a request that hangs ends as a failed
        // one while the test is still watching.
        engine_.service<web::WebClient>().setLimits({.timeoutMs = 2000});
    }
    void TearDown() override {
        // stop() makes the listening call return, which lets join() finish. Destroying a thread
        // that was not joined would end the whole program.
        server_.stop();
        thread_.join();
    }
    std::string url(const std::string& p) const {
        return "http://127.0.0.1:" + std::to_string(port_) + p;
    }

    Links entry(const std::string& text, const std::string& image) {
        Links l;
        l.name = text;
        l.TextUrl = url(text);
        l.ImageUrl = url(image);
        return l;
    }
    // The list is replaced before the first frame, so the requests sent at start go to the test's
    // server and not to the built-in addresses.
    cpManager& table(std::vector<Links> links) {
        auto& m = engine_.emptyScene("Menu").create("cpManager").addComponent<cpManager>();
        m._links = std::move(links);
        return m;
    }
    LoadCp& slot(int id) {
        Scene& s = *engine_.find("cpManager")->scene();
        GameObject& g = s.create("Slot" + std::to_string(id));
        g.addComponent<Button>();
        s.create("Overlay", &g).setActive(false);
        // LoadCp sits on an object of its own, so hiding the slot's image does not switch off the
        // component that must show it later.
        auto& cp = s.create("Cp" + std::to_string(id)).addComponent<LoadCp>();
        cp.CpID = id;
        cp.YourRawImage = Ref<RawImage>(&g.addComponent<RawImage>());
        return cp;
    }
    // Runs frames until DONE holds or 5 s of real time pass (the network is real).
    template <class F>
    bool until(F done) {
        // Measured on the steady clock, which no change of the system time can shorten or stretch.
        // The condition is asked once more at the end, so success in the last frame still counts.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            engine_.runFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    // Also true before anything was requested, so tests run a frame first and mostly pair it with
    // a result they expect.
    bool idle() { return engine_.service<web::WebClient>().inFlight() == 0; }

    Engine engine_;
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
};

TEST_F(Promo, TheTableFetchesEveryEntryAndKeepsTheLinkAsWritten) {
    cpManager& m = table({entry("/a.txt", "/a.png"), entry("/nl.txt", "/slow.png")});
    // The table has already moved to the persistent scene here, before any frame has run.
    EXPECT_EQ(m.gameObject().scene(), &engine_.persistentScene());
    engine_.runFrames(1);
    ASSERT_TRUE(
        until([&] { return idle() && m._links[1].CpTexture && !m._links[1].Link.empty(); }));
    EXPECT_EQ(m._links[0].Link, "https://example.org/racer");
    EXPECT_EQ(m._links[1].Link, "https://example.org/drifter\n") << "the body is taken whole";
    EXPECT_EQ(m._links[0].CpTexture->width(), 4);
}

TEST_F(Promo, ASlotStartingFirstFetchesItselfAndOpensOnlyCleanLinks) {
    cpManager& m = table({entry("/a.txt", "/slow.png"), entry("/nl.txt", "/a.png")});
    LoadCp& first = slot(0);
    LoadCp& second = slot(1);
    engine_.runFrames(1);  // everything starts; nothing has arrived yet
    EXPECT_FALSE(first.YourRawImage->gameObject().activeSelf());
    ASSERT_TRUE(until([&] { return idle() && first.YourRawImage->gameObject().activeSelf(); }));
    GameObject& shown = first.YourRawImage->gameObject();
    EXPECT_TRUE(shown.getComponent<Button>()->interactable);
    EXPECT_TRUE(shown.child(0)->activeSelf()) << "the overlay comes with the image";
    ASSERT_TRUE(first.YourRawImage->texture);  // the slot's own copy or the table's: the last one wins
    EXPECT_EQ(first.YourRawImage->texture->width(), 4);
    EXPECT_TRUE(m._links[0].CpTexture);

    Device& device = engine_.service<Device>();
    // The address must reach both the device and the analytics, exactly as the document gave it.
    first.OpenLink();
    ASSERT_EQ(device.openedAddresses().size(), 1u);
    EXPECT_EQ(device.openedAddresses()[0], "https://example.org/racer");
    EXPECT_TRUE(engine_.service<Analytics>().reported("https://example.org/racer"));

    LogCapture log;
    second.OpenLink();  // its document ends in a newline: refused, not opened
    EXPECT_EQ(device.openedAddresses().size(), 1u);
    EXPECT_TRUE(log.contains("link is https://example.org/drifter"));
}

TEST_F(Promo, BrokenAnswersLeaveTheSlotHidden) {
    // Three ways to fail: both documents missing, a good link with a damaged picture, and a port
    // where nothing is expected to listen. The slot with id 7 adds a fourth, an id past the end of
    // the table.
    cpManager& m =
        table({entry("/missing.txt", "/missing.png"),
               entry("/a.txt", "/cut.png"),
               {"dead", "http://127.0.0.1:1/x.txt", "http://127.0.0.1:1/x.png", "", nullptr}});
    std::vector<LoadCp*> slots{&slot(0), &slot(1), &slot(2), &slot(7)};
    LogCapture log;
    engine_.runFrames(2);
    // Entry 1's link is the one good answer to wait for. Once nothing is in flight either, the
    // failures have arrived too, and the two frames after it give a slot the chance to show itself
    // wrongly.
    ASSERT_TRUE(until([&] { return idle() && !m._links[1].Link.empty(); }));
    engine_.runFrames(2);
    for (LoadCp* s : slots)
        EXPECT_FALSE(s->YourRawImage->gameObject().activeSelf()) << s->gameObject().name;
    EXPECT_TRUE(log.contains("HTTP 404"));
    EXPECT_TRUE(log.contains("broken PNG"));
    EXPECT_TRUE(log.contains("no promotion entry 7"));
    slots[0]->OpenLink();  // an empty link opens nothing
    EXPECT_TRUE(engine_.service<Device>().openedAddresses().empty());
}

// A feed written to cost memory: thirty entries, large pictures, megabyte link texts. The
// table keeps four entries, every picture reduced to a slot's size, no link text past a few
// KB and no log line longer than one.
TEST_F(Promo, AHostileFeedStaysWithinItsBudget) {
    std::string ini;
    // Even entries point to the short link and odd ones to the 3 MB text, so the four that are
    // kept hold two of each.
    for (int i = 0; i < 30; ++i)
        ini += "Entry" + std::to_string(i) + " " + url(i % 2 ? "/long.txt" : "/a.txt") + " " +
               url("/large.png") + "\n";
    LogCapture log;
    auto entries = promo::parsePromoIni(ini, "promo.ini");
    EXPECT_EQ(entries.size(), cpManager::kMaxEntries);
    EXPECT_TRUE(log.contains("promo.ini: 26 entries past the first 4 skipped"));
    // Set before the table is created, because the table takes its list as soon as it is added:
    // the size check below passes without a frame.
    engine_.service<promo::PromoOverride>().entries = entries;
    auto& m = engine_.emptyScene("Menu").create("cpManager").addComponent<cpManager>();
    EXPECT_EQ(m._links.size(), cpManager::kMaxEntries);
    // This entry's link text is refused, yet its picture must still show: the two downloads
    // succeed or fail apart.
    LoadCp& s = slot(1);
    engine_.runFrames(1);
    ASSERT_TRUE(until([&] {
        return idle() && m._links.back().CpTexture && !m._links[2].Link.empty() &&
               s.YourRawImage->gameObject().activeSelf();
    }));
    std::size_t imageBytes = 0;
    for (const Links& l : m._links) {
        ASSERT_TRUE(l.CpTexture) << l.name;
        EXPECT_EQ(l.CpTexture->width(), cpManager::kImageSide) << l.name;
        // The shape is kept: 1600 by 1200 shrinks to 384 by 288.
        EXPECT_EQ(l.CpTexture->height(), 288) << l.name;
        imageBytes += l.CpTexture->pixels().size();
    }
    // The budget equals four full squares, 4 × 384 × 384 × 4 = 2,359,296 bytes. These four
    // pictures need 1,769,472 at four bytes a pixel.
    EXPECT_LE(imageBytes, 2304u * 1024u);
    EXPECT_EQ(m._links[0].Link, "https://example.org/racer");
    EXPECT_TRUE(m._links[1].Link.empty()) << "a 3 MB link text is refused";
    EXPECT_TRUE(log.contains("larger than 4096 bytes"));
    // A refused text must not come back through the log either.
    for (const LogLine& l : log.lines()) EXPECT_LT(l.text.size(), 8192u);
}

// A redirect from the feed's host into the player's network is not followed; the address a
// promo.ini names itself is used as written.
TEST_F(Promo, TheFeedIsNotRedirectedIntoThePlayersNetwork) {
    httplib::Server inner;
    // Atomic because the inner server's thread counts while the test thread reads.
    std::atomic<int> hits{0};
    inner.Get("/a.png", [&](const httplib::Request&, httplib::Response& r) {
        ++hits;
        r.set_content(pngBytes(), "image/png");
    });
    inner.set_keep_alive_max_count(1);
    const int innerPort = inner.bind_to_any_port("127.0.0.1");
    std::thread innerThread([&] { inner.listen_after_bind(); });
    while (!inner.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const std::string inside = "http://127.0.0.1:" + std::to_string(innerPort) + "/a.png";
    server_.Get("/moved.png", [inside](const httplib::Request&, httplib::Response& r) {
        r.set_redirect(inside);
    });
    LogCapture log;
    // Both entries lead to the same inner picture, the first through a redirect and the second by
    // naming it, so the outcome depends only on how the address was reached.
    cpManager& m =
        table({entry("/a.txt", "/moved.png"), {"direct", url("/a.txt"), inside, "", nullptr}});
    engine_.runFrames(1);
    // Waiting for idle as well makes sure the redirected request is over before its missing
    // texture is checked.
    ASSERT_TRUE(until([&] { return idle() && m._links[1].CpTexture; }));
    EXPECT_FALSE(m._links[0].CpTexture);
    EXPECT_TRUE(log.contains("a redirect to the private address 127.0.0.1 was refused"));
    EXPECT_EQ(hits, 1) << "only the entry naming the address itself reached it";
    inner.stop();
    innerThread.join();
}

TEST(PromoIni, EntriesOverrideTheBuiltInListAndBadLinesAreNamed) {
    LogCapture log;
    const auto entries = promo::parsePromoIni(
        "# promoted games\n"
        "\n"
        "Racer https://promo.example/racer.txt https://promo.example/racer.png\n"
        "  Drifter   http://promo.example/d.txt\thttp://promo.example/d.jpg  \r\n"
        "Broken https://promo.example/only-one.txt\n"
        "Files file:///etc/passwd https://promo.example/x.png\n"
        "Extra https://a.example/t https://a.example/i trailing\n",
        "promo.ini");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].name, "Racer");
    EXPECT_EQ(entries[0].TextUrl, "https://promo.example/racer.txt");
    EXPECT_EQ(entries[1].ImageUrl, "http://promo.example/d.jpg");
    for (const char* bad : {"promo.ini:5:", "promo.ini:6:", "promo.ini:7:"})
        EXPECT_TRUE(log.contains(bad)) << bad;

    // The process id keeps test runs going on at the same time out of each other's folder.
    const auto dir =
        std::filesystem::temp_directory_path() / ("promo-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    EXPECT_FALSE(promo::readPromoIni(dir / "promo.ini")) << "no file, no override";
    std::ofstream(dir / "promo.ini") << "# nothing promoted\n";
    const auto none = promo::readPromoIni(dir / "promo.ini");
    // No result and an empty result differ: the first leaves the built-in list in use, the second
    // replaces it with nothing.
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty()) << "a file without entries turns promotion off";
    EXPECT_FALSE(promo::readPromoIni(dir)) << "a folder is not a promo.ini";
    std::filesystem::remove_all(dir);

    Engine engine;
    engine.service<promo::PromoOverride>().entries = entries;
    auto& m = engine.emptyScene().create("cpManager").addComponent<cpManager>();
    EXPECT_EQ(m._links.size(), 2u);
    // The table registers itself while being added, since no frame has run in this engine.
    EXPECT_EQ(cpManager::instance.get(), &m);
}

}  // namespace
