#pragma once
// HTTP GET on a worker thread. The transfer runs off the main thread; its outcome is posted to
// the main-thread queue (Engine::Post), so the request's state only ever changes at the start of
// a frame and a timed routine can wait on it:
//
//   auto req = HttpRequest::Get(url);
//   WaitUntil answered{[req] { return req->isDone(); }};
//   co_await std::move(answered);  // named: GCC 12 destroys co_await temporaries twice
//   if (req->succeeded()) Use(req->text());
//
// Only https:// addresses are fetched, with certificate checks on. Tests and --config-url may allow
// plain http to loopback addresses (127.0.0.0/8, [::1]; SetLoopbackHttpAllowed); any other http://
// address is refused.
#include <cstddef>
#include <memory>
#include <string>

namespace fb {

struct HttpOptions {
    /// Whole transfer, redirects included, in seconds of wall-clock time (> 0).
    float timeoutSeconds = 10.0f;
    /// Largest body accepted, in bytes; a bigger body fails the request and is discarded.
    size_t maxBodyBytes = 64 * 1024;
    /// Redirects followed before the request fails, 0..10.
    int maxRedirects = 3;
};

enum class HttpResult {
    InProgress,
    /// A 2xx answer whose whole body arrived.
    Success,
    /// The address is not allowed (not https, or not a URL at all); nothing was sent.
    Refused,
    /// No connection, a TLS or certificate error, a broken transfer.
    ConnectionError,
    /// An answer other than 2xx, or too many redirects.
    ProtocolError,
    /// The body was larger than maxBodyBytes.
    TooLarge,
    /// The body ended before its announced length.
    Truncated,
    Timeout,
    /// Aborted by the caller.
    Aborted,
};

class HttpRequest : public std::enable_shared_from_this<HttpRequest> {
public:
    /// Starts a GET at once. A refused address finishes the request immediately (one log line).
    static std::shared_ptr<HttpRequest> Get(const std::string& url, const HttpOptions& options = {});

    /// Lets plain http to loopback addresses through, for a local server. Off by default.
    static void SetLoopbackHttpAllowed(bool allowed);
    static bool LoopbackHttpAllowed();
    /// Whether an address may be fetched under the current policy.
    static bool IsAllowedUrl(const std::string& url);

    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;
    /// Aborts a transfer still running; its worker finishes on its own.
    ~HttpRequest();

    const std::string& url() const { return url_; }
    /// Finished, whatever the outcome.
    bool isDone() const { return result_ != HttpResult::InProgress; }
    bool succeeded() const { return result_ == HttpResult::Success; }
    HttpResult result() const { return result_; }
    /// The last HTTP status seen, 0 when none.
    long responseCode() const { return responseCode_; }
    /// The body of a successful request; empty otherwise.
    const std::string& text() const { return body_; }
    /// What went wrong, for the log; empty on success.
    const std::string& error() const { return error_; }

    /// Stops the transfer; the request finishes as Aborted at once.
    void Abort();

    static const char* ResultName(HttpResult r);

    struct Shared;

private:
    HttpRequest() = default;
    void Finish(HttpResult result, long code, std::string body, std::string error);

    std::string url_;
    HttpResult result_ = HttpResult::InProgress;
    long responseCode_ = 0;
    std::string body_, error_;
    std::shared_ptr<Shared> shared_;
};

}  // namespace fb
