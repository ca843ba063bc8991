/*
 * Fetches a URL over HTTP GET with libcurl on one thread per transfer, and hands the outcome back
 * through Engine::Post. Get checks the address, spawns a worker that runs Run, and returns an
 * object still in progress; the posted callback later calls Finish, which accepts only the first
 * outcome. The worker never touches the request object itself: it works on copies of the URL and
 * options plus a small shared cancel flag. Redirects are followed by hand in Run, so that one
 * address check, one deadline and one hop count cover the whole chain.
 */
#include "engine/http/HttpRequest.h"

#include <arpa/inet.h>
#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/Engine.h"
#include "engine/log/Log.h"

namespace fb {

// Owned jointly by the request and its worker, so the flag stays valid whichever of them goes
// first.
struct HttpRequest::Shared {
    std::atomic<bool> cancel{false};
};

namespace {

// Atomic because workers read it too: Run checks the policy again on every hop.
std::atomic<bool> loopbackAllowed{false};
// Set while the process exits: every transfer still running gives up at its next progress call.
std::atomic<bool> shuttingDown{false};

// curl's global setup must run once before other curl use; call_once also makes a second thread
// wait until the first has finished it.
void EnsureCurl() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Worker threads, joined when the process exits so none outlives the statics it posts to.
class Workers {
public:
    // Finished threads are joined here, on the next Spawn, so the list doesn't grow with every
    // request ever made. A job must not call Spawn itself: the destructor holds the mutex while it
    // joins, and the two would deadlock.
    void Spawn(std::function<void()> job) {
        std::lock_guard<std::mutex> lock(m_);
        Reap();
        auto done = std::make_shared<std::atomic<bool>>(false);
        threads_.push_back({std::thread([job = std::move(job), done] {
                                job();
                                // Set as the thread's last act, so the join in Reap hardly waits.
                                done->store(true);
                            }),
                            done});
    }
    // The flag goes up before the joins, so running transfers stop at their next progress call
    // instead of holding up exit until their timeouts.
    ~Workers() {
        shuttingDown = true;
        std::lock_guard<std::mutex> lock(m_);
        for (auto& w : threads_)
            if (w.thread.joinable()) w.thread.join();
    }

private:
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    // The caller holds m_. Joining before erase is required: destroying or assigning over a
    // joinable std::thread ends the process.
    void Reap() {
        for (auto it = threads_.begin(); it != threads_.end();) {
            if (it->done->load()) {
                it->thread.join();
                it = threads_.erase(it);
            } else {
                ++it;
            }
        }
    }
    std::mutex m_;
    std::vector<Worker> threads_;
};

Workers& TheWorkers() {
    static Workers w;
    return w;
}

struct UrlParts {
    std::string scheme, host;
    bool ok = false;
};

// Uses curl's own parser, so the policy judges the address as curl reads it. With flags 0 no
// scheme is guessed: "example.com/a" fails and ok stays false.
UrlParts ParseUrl(const std::string& url) {
    UrlParts p;
    CURLU* h = curl_url();
    if (!h) return p;
    if (curl_url_set(h, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
        char* scheme = nullptr;
        char* host = nullptr;
        if (curl_url_get(h, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
            curl_url_get(h, CURLUPART_HOST, &host, 0) == CURLUE_OK) {
            p.scheme = scheme;
            p.host = host;
            std::transform(p.scheme.begin(), p.scheme.end(), p.scheme.begin(),
                           [](unsigned char c) { return std::tolower(c); });
            p.ok = !p.host.empty();
        }
        // Either pointer may still be null here, which curl_free accepts.
        curl_free(scheme);
        curl_free(host);
    }
    curl_url_cleanup(h);
    return p;
}

struct Outcome {
    HttpResult result = HttpResult::ConnectionError;
    long code = 0;
    std::string body, error;
};

// One per hop, passed to both callbacks by address, so it must outlive curl_easy_perform.
struct Transfer {
    std::string* body;
    size_t cap;
    bool tooLarge = false;
    HttpRequest::Shared* shared;
};

// Counts across chunks: with a cap of 65536 and 60000 bytes held, a chunk of 5536 fits and one of
// 5537 fails. This also covers bodies whose length wasn't announced, which
// CURLOPT_MAXFILESIZE_LARGE can't refuse up front.
size_t OnWrite(char* data, size_t size, size_t n, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t bytes = size * n;
    if (t->body->size() + bytes > t->cap) {
        t->tooLarge = true;
        return 0;  // makes curl stop with a write error
    }
    t->body->append(data, bytes);
    return bytes;
}

// A nonzero return makes curl stop with CURLE_ABORTED_BY_CALLBACK, which Run maps to Aborted.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    return (t->shared->cancel.load() || shuttingDown.load()) ? 1 : 0;
}

// Runs on the worker and blocks until the chain ends. Each pass of the loop is one request; only a
// followed redirect continues it.
Outcome Run(const std::string& url, const HttpOptions& options, HttpRequest::Shared& shared) {
    using Clock = std::chrono::steady_clock;
    // The deadline is fixed once for all hops: with 10 s allowed and 4 s spent on the first, the
    // second gets about 6000 ms. The floor keeps a zero or negative timeout at about 1 ms.
    const auto deadline =
        Clock::now() +
        std::chrono::milliseconds(static_cast<long long>(std::max(0.001f, options.timeoutSeconds) * 1000.0f));
    const int maxRedirects = std::clamp(options.maxRedirects, 0, 10);
    Outcome out;
    std::string current = url;
    CURL* curl = curl_easy_init();
    if (!curl) {
        out.error = "cannot start a transfer";
        return out;
    }
    char errbuf[CURL_ERROR_SIZE];
    for (int hop = 0;; ++hop) {
        // Every hop of a redirect chain passes the same address policy as the first.
        if (!HttpRequest::IsAllowedUrl(current)) {
            out.result = HttpResult::ProtocolError;
            out.error = "redirected to an address that is not https: " + current;
            break;
        }
        long long leftMs = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        // Must be caught before curl sees it, since a CURLOPT_TIMEOUT_MS of 0 means no limit.
        if (leftMs <= 0) {
            out.result = HttpResult::Timeout;
            out.error = "timed out";
            break;
        }
        out.body.clear();
        Transfer t{&out.body, options.maxBodyBytes, false, &shared};
        errbuf[0] = 0;
        // Clears the previous hop's options but keeps live connections, so a redirect on the same
        // host can reuse one.
        curl_easy_reset(curl);
        curl_easy_setopt(curl, CURLOPT_URL, current.c_str());
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, ParseUrl(current).scheme == "http" ? "http" : "https");
        // Were curl to follow redirects itself, the targets would bypass IsAllowedUrl.
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
        // Keeps curl from using signals for timeouts, which doesn't work with several threads.
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(leftMs));
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(leftMs));
        curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBodyBytes));
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnWrite);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
        // Without this curl never calls OnProgress, and cancelling would have no effect.
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
        curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errbuf);
        curl_easy_setopt(curl, CURLOPT_USERAGENT, "FidgetBox/1.0");

        CURLcode rc = curl_easy_perform(curl);
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &out.code);
        if (rc != CURLE_OK) {
            switch (rc) {
                case CURLE_OPERATION_TIMEDOUT:
                    out.result = HttpResult::Timeout;
                    break;
                case CURLE_FILESIZE_EXCEEDED:
                    out.result = HttpResult::TooLarge;
                    break;
                case CURLE_WRITE_ERROR:
                    // Only tooLarge tells a body stopped by the cap from another write failure.
                    out.result = t.tooLarge ? HttpResult::TooLarge : HttpResult::ConnectionError;
                    break;
                case CURLE_PARTIAL_FILE:
                    out.result = HttpResult::Truncated;
                    break;
                case CURLE_ABORTED_BY_CALLBACK:
                    out.result = HttpResult::Aborted;
                    break;
                default:
                    out.result = HttpResult::ConnectionError;
                    break;
            }
            if (out.result == HttpResult::TooLarge)
                out.error = "body larger than " + std::to_string(options.maxBodyBytes) + " bytes";
            else if (out.result == HttpResult::Truncated)
                out.error = "body ended before its announced length";
            else
                out.error = errbuf[0] ? errbuf : curl_easy_strerror(rc);
            break;
        }
        char* location = nullptr;
        // A 3xx without a redirect target, such as 304, falls through and ends as a ProtocolError.
        if (out.code >= 300 && out.code < 400 &&
            curl_easy_getinfo(curl, CURLINFO_REDIRECT_URL, &location) == CURLE_OK && location) {
            // hop counts from 0, so a limit of 3 permits four requests; a redirect answered by the
            // fourth fails.
            if (hop >= maxRedirects) {
                out.result = HttpResult::ProtocolError;
                out.error = "more than " + std::to_string(maxRedirects) + " redirects";
                break;
            }
            // Copied now because curl owns location and the next reset or cleanup may free it.
            current = location;
            continue;
        }
        if (out.code >= 200 && out.code < 300) {
            out.result = HttpResult::Success;
        } else {
            out.result = HttpResult::ProtocolError;
            out.error = "HTTP status " + std::to_string(out.code);
        }
        break;
    }
    curl_easy_cleanup(curl);
    // Drops partial data and error pages, so a body leaves here only with Success.
    if (out.result != HttpResult::Success) out.body.clear();
    return out;
}

}  // namespace

void HttpRequest::SetLoopbackHttpAllowed(bool allowed) { loopbackAllowed = allowed; }
bool HttpRequest::LoopbackHttpAllowed() { return loopbackAllowed.load(); }

bool HttpRequest::IsAllowedUrl(const std::string& url) {
    EnsureCurl();
    UrlParts p = ParseUrl(url);
    if (!p.ok) return false;
    if (p.scheme == "https") return true;
    // Only literal loopback addresses: a name such as "localhost" could resolve anywhere.
    in_addr v4{};
    bool loopback =
        p.host == "[::1]" || (inet_pton(AF_INET, p.host.c_str(), &v4) == 1 && (ntohl(v4.s_addr) >> 24) == 127);
    return p.scheme == "http" && loopbackAllowed.load() && loopback;
}

std::shared_ptr<HttpRequest> HttpRequest::Get(const std::string& url, const HttpOptions& options) {
    EnsureCurl();
    std::shared_ptr<HttpRequest> req(new HttpRequest());
    req->url_ = url;
    req->shared_ = std::make_shared<Shared>();
    if (!IsAllowedUrl(url)) {
        Log::Warning("HTTP GET refused for " + url + ": only https:// addresses are fetched.");
        // Finished before it is returned, so isDone() already holds and no thread is started.
        req->Finish(HttpResult::Refused, 0, {}, "only https:// addresses are fetched");
        return req;
    }
    // Weak, so a running transfer doesn't keep the request alive; once the caller drops it, the
    // destructor cancels and the posted callback finds nothing to finish.
    std::weak_ptr<HttpRequest> target = req;
    std::shared_ptr<Shared> shared = req->shared_;
    TheWorkers().Spawn([url, options, shared, target] {
        Outcome out = Run(url, options, *shared);
        // The request's state changes on the main thread only, at the start of a frame.
        Engine::Post([target, out = std::move(out)]() mutable {
            if (auto r = target.lock()) r->Finish(out.result, out.code, std::move(out.body), std::move(out.error));
        });
    });
    return req;
}

HttpRequest::~HttpRequest() {
    if (shared_) shared_->cancel = true;
}

// Finishes without waiting for the worker, whose own outcome arrives later and is ignored. Call it
// on the thread that runs posted callbacks, as result_ isn't synchronized.
void HttpRequest::Abort() {
    if (isDone()) return;
    shared_->cancel = true;
    Finish(HttpResult::Aborted, 0, {}, "aborted");
}

// The one place a request leaves InProgress, and it does so at most once.
void HttpRequest::Finish(HttpResult result, long code, std::string body, std::string error) {
    if (isDone()) return;  // an abort wins over a late outcome
    result_ = result;
    responseCode_ = code;
    body_ = result == HttpResult::Success ? std::move(body) : std::string();
    error_ = std::move(error);
}

const char* HttpRequest::ResultName(HttpResult r) {
    switch (r) {
        case HttpResult::InProgress:
            return "in progress";
        case HttpResult::Success:
            return "success";
        case HttpResult::Refused:
            return "refused";
        case HttpResult::ConnectionError:
            return "connection error";
        case HttpResult::ProtocolError:
            return "protocol error";
        case HttpResult::TooLarge:
            return "too large";
        case HttpResult::Truncated:
            return "truncated";
        case HttpResult::Timeout:
            return "timeout";
        case HttpResult::Aborted:
            return "aborted";
    }
    // Reached only by a value outside the enum; with no default case, compilers can warn when a
    // new enumerator lacks a name.
    return "unknown";
}

}  // namespace fb
