// The web client of the browser build: the same WebClient (platform/web/WebClient.h) on the
// browser's fetch instead of libcurl. A request starts at once in the page; its answer comes
// back on the main thread between frames and is handed to the game in the next input phase,
// as on the desktop. Bounds: only http and https, the total timeout (an abort), the body
// limit (the declared length, then the bytes read), a non-2xx answer is a failure, and images
// are decoded with the same limits. Redirects are the browser's (it follows at most 20 and
// applies its own rules on where a page may send a request); the client sees only the end.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <map>

#include "platform/base/Log.h"
#include "platform/web/ImageDecode.h"
#include "platform/web/WebClient.h"
#include "platform/web/WebOutcome.h"

// Starts fetch ID in the page (web/pre.js, Module.sdFetch); the answer comes back through
// sd_fetch_done.
EM_JS(void, sd_fetch_start, (int id, const char* url, int timeoutMs, double maxBytes),
      { Module.sdFetch(id, UTF8ToString(url), timeoutMs, maxBytes); });

namespace sd::web {
WebClient* liveWebClient();

struct WebClient::Job {
    int id = 0;
    WebRequestPtr request;
    WebRequest::Kind kind = WebRequest::Kind::Text;
    WebLimits limits;
    int fitSide = 0;
};

namespace {

WebClient*& liveClient() {
    static WebClient* client = nullptr;
    return client;
}

int& nextId() {
    static int id = 0;
    return id;
}

}  // namespace

WebClient::WebClient(Engine&) { liveClient() = this; }

WebClient::~WebClient() {
    // Answers still on their way find no client and are dropped.
    if (liveClient() == this) liveClient() = nullptr;
    cancel_ = true;
}

void WebClient::setLimits(const WebLimits& limits) { limits_ = limits; }
WebLimits WebClient::limits() const { return limits_; }
std::size_t WebClient::inFlight() const { return inFlight_; }

WebRequestPtr WebClient::submit(std::string url, WebRequest::Kind kind,
                                const RequestOptions& options) {
    auto request = std::make_shared<WebRequest>(url, kind);
    auto job = std::make_unique<Job>();
    job->id = ++nextId();
    job->request = request;
    job->kind = kind;
    job->limits = limits_;
    if (options.maxBodyBytes > 0)
        job->limits.maxBodyBytes = std::min(job->limits.maxBodyBytes, options.maxBodyBytes);
    job->fitSide = options.fitSide;
    const int id = job->id;
    const WebLimits limits = job->limits;
    queued_.push_back(std::move(job));
    ++inFlight_;
    sd_fetch_start(id, url.c_str(), static_cast<int>(limits.timeoutMs),
                   static_cast<double>(limits.maxBodyBytes));
    return request;
}

void WebClient::inputPhase() {
    std::vector<std::unique_ptr<Outcome>> done;
    done.swap(finished_);
    inFlight_ -= done.size();
    complete(done);
}

// No worker in the browser: the page runs the transfers.
void WebClient::run() {}

// STATUS is the HTTP status, or -1 unreachable, -2 a refused address, -3 over the body limit,
// -4 timed out.
void WebClient::finishFetch(int id, int status, std::string body, std::string error) {
    auto it =
        std::find_if(queued_.begin(), queued_.end(), [&](const auto& j) { return j->id == id; });
    if (it == queued_.end()) return;
    std::unique_ptr<Job> job = std::move(*it);
    queued_.erase(it);
    auto out = std::make_unique<Outcome>();
    out->request = job->request;
    out->code = status > 0 ? status : 0;
    if (status == -2) {
        out->result = WebResult::ProtocolError;
        out->error = error;
    } else if (status == -3) {
        out->result = WebResult::DataProcessingError;
        out->error =
            "the body is larger than " + std::to_string(job->limits.maxBodyBytes) + " bytes";
    } else if (status == -4) {
        out->result = WebResult::ConnectionError;
        out->error = "timed out after " + std::to_string(job->limits.timeoutMs) + " ms";
    } else if (status < 0) {
        out->result = WebResult::ConnectionError;
        out->error = error.empty() ? "the request failed" : error;
    } else if (status < 200 || status > 299) {
        out->result = WebResult::ProtocolError;
        out->error = "HTTP " + std::to_string(status);
    } else if (job->kind == WebRequest::Kind::Text) {
        out->result = WebResult::Success;
        out->text = std::move(body);
    } else {
        std::string why;
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(body.data());
        DecodeLimits decode;
        decode.fitSide = job->fitSide;
        decode.cancel = &cancel_;
        out->texture = decodeImage({bytes, body.size()}, out->request->url(), &why, decode);
        out->result = out->texture ? WebResult::Success : WebResult::DataProcessingError;
        out->error = std::move(why);
    }
    finished_.push_back(std::move(out));
}

WebClient* liveWebClient() { return liveClient(); }

}  // namespace sd::web

extern "C" EMSCRIPTEN_KEEPALIVE void sd_fetch_done(int id, int status, std::uint8_t* body, int len,
                                                   char* error) {
    using namespace sd::web;
    std::string bytes(reinterpret_cast<const char*>(body),
                      body ? static_cast<std::size_t>(len) : 0);
    std::string why = error ? error : "";
    std::free(body);
    std::free(error);
    WebClient* client = liveWebClient();
    if (client) client->finishFetch(id, status, std::move(bytes), std::move(why));
}
