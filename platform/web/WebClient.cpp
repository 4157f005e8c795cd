/*
 * Runs web requests on one worker thread over libcurl's multi interface and hands the results back
 * on the main thread. submit wraps a request in a Job and queues it; run takes the queue, gives
 * each job an easy handle, drives the transfers and turns a finished one into an Outcome;
 * inputPhase collects the outcomes and passes them to complete. The queue, the outcome list, the
 * limits, the in-flight count and the stop flag are shared between the threads under mutex_. A Job
 * taken from the queue belongs to the worker, so the curl callbacks use it without locking.
 */
#include "platform/web/WebClient.h"
#include "platform/web/WebOutcome.h"

#include <curl/curl.h>

#include <algorithm>
#include <map>
#include <mutex>

#include "platform/base/Log.h"
#include "platform/web/AddressCheck.h"
#include "platform/web/ImageDecode.h"

namespace sd::web {

// One transfer as the worker sees it. The request itself is only carried along: its fields
// are written on the main thread when the outcome is handed back.
struct WebClient::Job {
    WebRequestPtr request;
    std::string url;
    WebRequest::Kind kind;
    WebLimits limits;
    int fitSide = 0;
    CURL* easy = nullptr;
    std::string body;
    // Set by collect when it aborts the transfer, so that finish can tell an oversized body from
    // any other write error.
    bool tooLarge = false;
    // The address the request itself went to, and a redirect's address that was refused.
    std::string firstAddress;
    int firstPort = 0;
    std::string refusedAddress;
    // Starts as an empty string: finish falls back to curl's general text for the code when curl
    // has written nothing here.
    char errorText[CURL_ERROR_SIZE] = {};
};

namespace {

std::once_flag curlInit;

// Checks the size before appending, so the stored body stays within the limit even when the server
// declares no length. A body of exactly maxBodyBytes is still accepted.
size_t collect(char* data, size_t size, size_t count, void* user) {
    auto* job = static_cast<WebClient::Job*>(user);
    const size_t n = size * count;
    if (job->body.size() + n > job->limits.maxBodyBytes) {
        job->tooLarge = true;
        return 0;  // aborts the transfer with a write error
    }
    job->body.append(data, n);
    return n;
}

}  // namespace

WebClient::WebClient(Engine&) {
    // curl's global setup must happen once, before other curl calls, even when several clients are
    // made.
    std::call_once(curlInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    // The multi handle must exist before the thread starts, since run reads multi_ at once.
    multi_ = curl_multi_init();
    worker_ = std::thread([this] { run(); });
}

WebClient::~WebClient() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    // The worker looks at stopping_ only between rounds of its loop; cancel_ reaches into a decode
    // that is already running, which would otherwise hold up the join.
    cancel_ = true;
    curl_multi_wakeup(static_cast<CURLM*>(multi_));
    worker_.join();
    // Only after the join: until then the worker may still be using the multi handle.
    curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

void WebClient::setLimits(const WebLimits& limits) {
    std::lock_guard lock(mutex_);
    limits_ = limits;
}

WebLimits WebClient::limits() const {
    std::lock_guard lock(mutex_);
    return limits_;
}

std::size_t WebClient::inFlight() const {
    std::lock_guard lock(mutex_);
    return inFlight_;
}

WebRequestPtr WebClient::submit(std::string url, WebRequest::Kind kind,
                                const RequestOptions& options) {
    // Copies the address into the request before the move below empties it.
    auto request = std::make_shared<WebRequest>(url, kind);
    auto job = std::make_unique<Job>();
    job->request = request;
    job->url = std::move(url);
    job->kind = kind;
    {
        std::lock_guard lock(mutex_);
        // The job keeps its own copy of the limits, so a later setLimits doesn't affect it. A
        // request can only tighten the body limit: asking for 10 MB under a 4 MB client limit
        // still gives 4 MB.
        job->limits = limits_;
        if (options.maxBodyBytes > 0)
            job->limits.maxBodyBytes = std::min(job->limits.maxBodyBytes, options.maxBodyBytes);
        job->fitSide = options.fitSide;
        queued_.push_back(std::move(job));
        ++inFlight_;
    }
    // A wakeup sent while the worker is not polling makes its next poll return at once, so a job
    // queued at any moment is picked up without waiting out the poll time.
    curl_multi_wakeup(static_cast<CURLM*>(multi_));
    return request;
}

void WebClient::inputPhase() {
    std::vector<std::unique_ptr<Outcome>> done;
    {
        std::lock_guard lock(mutex_);
        done.swap(finished_);
        // A request counts as in flight until this hand-over, not merely until its transfer ends.
        inFlight_ -= done.size();
    }
    // Runs outside the lock, so the worker can add further outcomes while requests are filled in
    // and failures logged.
    complete(done);
}

namespace {

// Called once a connection is made for each request of a transfer, before it is sent: the
// first goes where the caller said; a redirect may not move to an address inside a network.
int beforeRequest(void* user, char* address, char*, int port, int) {
    auto* job = static_cast<WebClient::Job*>(user);
    long redirects = 0;
    curl_easy_getinfo(job->easy, CURLINFO_REDIRECT_COUNT, &redirects);
    if (redirects == 0) {
        job->firstAddress = address;
        job->firstPort = port;
        return CURL_PREREQFUNC_OK;
    }
    // If the request itself went to a private address on port 8080, a redirect to that address on
    // 8080 passes, but one to the same address on port 80 is refused.
    if (isPrivateAddress(address) && !(job->firstAddress == address && job->firstPort == port)) {
        job->refusedAddress = address;
        return CURL_PREREQFUNC_ABORT;
    }
    return CURL_PREREQFUNC_OK;
}

// The handle keeps raw pointers to the job for its callbacks and error buffer. They stay valid
// when run moves the job into its map, because the unique_ptr moves and the Job itself does not.
CURL* makeEasy(WebClient::Job& job) {
    CURL* easy = curl_easy_init();
    if (!easy) return nullptr;
    job.easy = easy;
    curl_easy_setopt(easy, CURLOPT_PREREQFUNCTION, beforeRequest);
    curl_easy_setopt(easy, CURLOPT_PREREQDATA, &job);
    curl_easy_setopt(easy, CURLOPT_URL, job.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PRIVATE, &job);
    // Keeps curl from using signals for timeouts, which don't mix with a threaded program.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // Only the web: no file://, no other scheme a feed could name, before or after a redirect.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, job.limits.maxRedirects);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, job.limits.timeoutMs);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, job.limits.connectTimeoutMs);
    // Refuses a body by its declared length before it is read; collect covers bodies whose length
    // isn't known in advance.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE,
                     static_cast<curl_off_t>(job.limits.maxBodyBytes));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &job);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, job.errorText);
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "stuntdrive");
    return easy;
}

}  // namespace

void WebClient::run() {
    auto* multi = static_cast<CURLM*>(multi_);
    std::map<CURL*, std::unique_ptr<Job>> active;
    // Turns an ended transfer into an Outcome. The order of the tests matters: a refused redirect
    // and an oversized body both reach curl as an aborted callback, so they are checked before the
    // general error branch, which would report them as connection errors.
    auto finish = [&](std::unique_ptr<Job> job, CURLcode code, CURL* easy) {
        auto out = std::make_unique<Outcome>();
        out->request = job->request;
        if (easy) curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &out->code);
        const std::string limitText =
            "the body is larger than " + std::to_string(job->limits.maxBodyBytes) + " bytes";
        if (!job->refusedAddress.empty()) {
            out->result = WebResult::ProtocolError;
            out->error =
                "a redirect to the private address " + job->refusedAddress + " was refused";
        } else if (job->tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
            out->result = WebResult::DataProcessingError;
            out->error = limitText;
        } else if (code == CURLE_OPERATION_TIMEDOUT) {
            out->result = WebResult::ConnectionError;
            out->error = "timed out after " + std::to_string(job->limits.timeoutMs) + " ms";
        } else if (code != CURLE_OK) {
            out->result = code == CURLE_TOO_MANY_REDIRECTS ? WebResult::ProtocolError
                                                           : WebResult::ConnectionError;
            out->error = job->errorText[0] ? job->errorText : curl_easy_strerror(code);
        } else if (out->code < 200 || out->code > 299) {
            out->result = WebResult::ProtocolError;
            out->error = "HTTP " + std::to_string(out->code);
        } else if (job->kind == WebRequest::Kind::Text) {
            out->result = WebResult::Success;
            out->text = std::move(job->body);
        } else {
            std::string why;
            const auto* bytes = reinterpret_cast<const std::uint8_t*>(job->body.data());
            DecodeLimits decode;
            decode.fitSide = job->fitSide;
            decode.cancel = &cancel_;
            // Decodes on this thread without holding mutex_, so the main thread is not blocked,
            // though no transfer is driven until the decode returns.
            out->texture = decodeImage({bytes, job->body.size()}, job->url, &why, decode);
            out->result = out->texture ? WebResult::Success : WebResult::DataProcessingError;
            out->error = std::move(why);
        }
        std::lock_guard lock(mutex_);
        finished_.push_back(std::move(out));
    };

    for (;;) {
        std::deque<std::unique_ptr<Job>> fresh;
        {
            std::lock_guard lock(mutex_);
            // Jobs still queued or active at this point get no Outcome, so their requests stay
            // InProgress.
            if (stopping_) break;
            fresh.swap(queued_);
        }
        for (auto& job : fresh) {
            CURL* easy = makeEasy(*job);
            if (!easy) {
                // With no handle there is no HTTP status and no curl message, so the outcome has
                // code 0 and the general out-of-memory text.
                finish(std::move(job), CURLE_OUT_OF_MEMORY, nullptr);
                continue;
            }
            curl_multi_add_handle(multi, easy);
            active.emplace(easy, std::move(job));
        }
        int running = 0;
        curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            // Copied out first, because the message is no longer valid once the handle is removed
            // from the multi handle.
            CURL* easy = msg->easy_handle;
            const CURLcode code = msg->data.result;
            auto it = active.find(easy);
            curl_multi_remove_handle(multi, easy);
            if (it != active.end()) {
                finish(std::move(it->second), code, easy);
                active.erase(it);
            }
            curl_easy_cleanup(easy);
        }
        // Sleeps until there is socket activity, a wakeup or the time limit: 50 ms with transfers
        // under way, a second when idle.
        curl_multi_poll(multi, nullptr, 0, active.empty() ? 1000 : 50, nullptr);
    }
    for (auto& [easy, job] : active) {
        curl_multi_remove_handle(multi, easy);
        curl_easy_cleanup(easy);
    }
}

}  // namespace sd::web
