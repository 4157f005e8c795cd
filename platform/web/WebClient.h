#pragma once
// Web requests: GET of a body as text, and GET of an image decoded into a texture. Transfers
// run on one worker thread (libcurl's multi interface), so a frame never waits on the
// network; finished requests are handed to the game in the input phase of a frame, on the
// main thread, so component code sees a request change state only between its callbacks.
//
//     auto req = engine.service<sd::web::WebClient>().getText(url);
//     co_await sd::WaitUntil{[req] { return req->isDone(); }};
//
// Every transfer is bounded: a total and a connect timeout, a few redirects (http and https
// only, on the first request and on every redirect), and a body size limit. A redirect may
// not lead to a private, loopback or link-local address (AddressCheck) unless it stays on the
// address and port the request itself went to: an address the caller names is used as given,
// one a server names is not trusted with the player's network. A failure of any kind
// (unreachable host, timeout, a non-2xx answer, an oversized body, a refused redirect, a
// broken or too costly image) still completes the request, with the reason, and logs one
// warning line. Images are decoded on the worker within the bounds of DecodeLimits; closing
// the client cancels a decode under way, so it never waits on one.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/look/Texture.h"

namespace sd::web {

struct WebLimits {
    long timeoutMs = 15000;
    long connectTimeoutMs = 5000;
    long maxRedirects = 5;
    std::size_t maxBodyBytes = 4u << 20;
};

// What one request may bring, beyond the client's limits.
struct RequestOptions {
    std::size_t maxBodyBytes = 0;  // a smaller body limit for this request; 0: the client's
    int fitSide = 0;               // images: reduced to fit FITSIDE x FITSIDE; 0: as they are
};

enum class WebResult { InProgress, Success, ConnectionError, ProtocolError, DataProcessingError };

class WebRequest {
  public:
    enum class Kind { Text, Image };
    WebRequest(std::string url, Kind kind) : url_(std::move(url)), kind_(kind) {}

    const std::string& url() const { return url_; }
    Kind kind() const { return kind_; }
    bool isDone() const { return result_ != WebResult::InProgress; }
    WebResult result() const { return result_; }
    bool succeeded() const { return result_ == WebResult::Success; }
    // The HTTP status of the last answer; 0 when none came.
    long responseCode() const { return code_; }
    // Why the request failed; empty on success.
    const std::string& error() const { return error_; }
    // The body as text (text requests; empty on failure).
    const std::string& text() const { return text_; }
    // The decoded image (image requests); null on failure.
    const TexturePtr& texture() const { return texture_; }

  private:
    friend class WebClient;
    std::string url_;
    Kind kind_;
    WebResult result_ = WebResult::InProgress;
    long code_ = 0;
    std::string error_;
    std::string text_;
    TexturePtr texture_;
};

using WebRequestPtr = std::shared_ptr<WebRequest>;

class WebClient : public System {
  public:
    explicit WebClient(Engine& engine);
    ~WebClient() override;
    WebClient(const WebClient&) = delete;
    WebClient& operator=(const WebClient&) = delete;

    WebRequestPtr getText(std::string url, const RequestOptions& options = {});
    WebRequestPtr getTexture(std::string url, const RequestOptions& options = {});

    // Applies to requests made from now on.
    void setLimits(const WebLimits& limits);
    WebLimits limits() const;

    // Requests sent and not yet handed back.
    std::size_t inFlight() const;

    // Hands finished requests to the game (the frame's input phase).
    void inputPhase() override;
    // For tools and tests without a frame loop: hands back what has finished.
    void deliver() { inputPhase(); }

#ifdef __EMSCRIPTEN__
    // The browser build: the page's answer to fetch ID (platform/browser/FetchWebClient.cpp).
    void finishFetch(int id, int status, std::string body, std::string error);
#endif

    // The worker's records of a transfer (defined in the source).
    struct Job;
    struct Outcome;

  private:
    WebRequestPtr submit(std::string url, WebRequest::Kind kind, const RequestOptions& options);
    // Hands finished transfers to their requests (WebClientCommon.cpp).
    static void complete(std::vector<std::unique_ptr<Outcome>>& done);
    void run();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::unique_ptr<Job>> queued_;
    std::vector<std::unique_ptr<Outcome>> finished_;
    WebLimits limits_;
    std::size_t inFlight_ = 0;
    bool stopping_ = false;
    std::atomic<bool> cancel_{false};  // set when closing: stops a decode under way
    void* multi_ = nullptr;            // CURLM*, used only by the worker after construction
    std::thread worker_;
};

}  // namespace sd::web
