/*
 * Drives HttpRequest against a loopback server with canned replies and checks the result, status
 * code, body and error text that come out. The fixture registers its routes before it starts the
 * server, and allows plain http to loopback for the length of a test. Most tests go through Fetch,
 * which runs frames until the request reports done; those about timing, refusal or dropping hold
 * the request themselves, because when the outcome appears is the very thing they check.
 */
#include <gtest/gtest.h>

#include "engine/http/HttpRequest.h"
#include "support/EngineFixture.h"
#include "support/LoopbackServer.h"

namespace fb {
namespace {

using test::HttpReply;

HttpReply Body(std::string body, int status = 200) {
    HttpReply r;
    r.status = status;
    r.body = std::move(body);
    return r;
}

class HttpRequestTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        HttpRequest::SetLoopbackHttpAllowed(true);
        net.Route("/ok", [](const std::string&) { return Body("{\"a\":\"1\"}"); });
        net.Route("/missing", [](const std::string&) { return Body("nope", 404); });
        // One byte over the body limit, while /exact sits right on it: 65536 bytes succeed and
        // 65537 give TooLarge, so the pair pins down the boundary.
        net.Route("/big", [](const std::string&) { return Body(std::string(64 * 1024 + 1, 'x')); });
        net.Route("/exact", [](const std::string&) { return Body(std::string(64 * 1024, 'x')); });
        net.Route("/big-chunked", [](const std::string&) {
            // No length up front: the cap has to catch it while the body streams in.
            HttpReply r;
            r.raw = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n";
            // Ten chunks of 0x2000 = 8192 bytes make 81920. The first eight add up to exactly
            // 65536, so the ninth is the one that crosses the limit.
            for (int i = 0; i < 10; ++i) r.raw += "2000\r\n" + std::string(0x2000, 'y') + "\r\n";
            r.raw += "0\r\n\r\n";
            return r;
        });
        net.Route("/truncated", [](const std::string&) {
            HttpReply r;
            // The header promises 100 bytes, but only 19 follow before the connection closes.
            r.raw = "HTTP/1.1 200 OK\r\nContent-Length: 100\r\nConnection: close\r\n\r\n{\"version_code\":\"2\"";
            return r;
        });
        net.Route("/truncated-chunked", [](const std::string&) {
            HttpReply r;
            // The chunk announces hex 10 = 16 bytes and delivers 11, and the closing zero-size
            // chunk never comes. This is the chunked counterpart of a short Content-Length.
            r.raw = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n10\r\n{\"version\":";
            return r;
        });
        net.Route("/slow", [](const std::string&) {
            HttpReply r = Body("late");
            // Long enough to outlast the 0.25 s timeout and to keep a request in flight while it
            // is aborted or dropped.
            r.delayMs = 900;
            return r;
        });
        net.Route("/hop/*", [](const std::string& path) {
            // Skips the five characters of "/hop/". A request for /hop/3 is sent on to 2, 1 and 0,
            // so the number in the path is the count of redirects before the body.
            int n = std::stoi(path.substr(5));
            return n == 0 ? Body("arrived") : HttpReply::Redirect("/hop/" + std::to_string(n - 1));
        });
        net.Route("/to-elsewhere", [](const std::string&) { return HttpReply::Redirect("http://example.org/x.json"); });
        net.Start();
    }
    void TearDown() override {
        net.Stop();
        // The permission is a static switch that would otherwise carry over into the next test.
        HttpRequest::SetLoopbackHttpAllowed(false);
        EngineTest::TearDown();
    }
    std::shared_ptr<HttpRequest> Fetch(const std::string& path, HttpOptions options = {}) {
        auto req = HttpRequest::Get(net.Url(path), options);
        // A request that does not finish in time is recorded as a failure but still returned, so
        // callers must not take a finished request for granted.
        EXPECT_TRUE(test::PumpUntil([&] { return req->isDone(); })) << path;
        return req;
    }

    test::LoopbackServer net;
};

TEST_F(HttpRequestTest, OutcomesOfGets) {
    struct Case {
        const char* path;
        HttpResult result;
        long code;
        size_t bodySize;
    } cases[] = {
        {"/ok", HttpResult::Success, 200, 9},
        {"/exact", HttpResult::Success, 200, 64 * 1024},
        {"/missing", HttpResult::ProtocolError, 404, 0},
        {"/big", HttpResult::TooLarge, 200, 0},
        {"/big-chunked", HttpResult::TooLarge, 200, 0},
        {"/truncated", HttpResult::Truncated, 200, 0},
        {"/truncated-chunked", HttpResult::Truncated, 200, 0},
        {"/hop/3", HttpResult::Success, 200, 7},
        {"/hop/4", HttpResult::ProtocolError, 302, 0},
        {"/to-elsewhere", HttpResult::ProtocolError, 302, 0},
    };
    // Failed requests expose no body: /missing sends "nope" and /big sends 65537 bytes, yet text()
    // is empty for both. Three redirects are followed with the default options; a fourth ends the
    // request with the 302 itself as its code.
    for (const Case& c : cases) {
        auto req = Fetch(c.path);
        EXPECT_EQ(req->result(), c.result) << c.path << ": " << req->error();
        EXPECT_EQ(req->responseCode(), c.code) << c.path;
        EXPECT_EQ(req->text().size(), c.bodySize) << c.path;
        EXPECT_EQ(req->succeeded(), c.result == HttpResult::Success) << c.path;
        EXPECT_EQ(req->error().empty(), c.result == HttpResult::Success) << c.path;
    }
    EXPECT_EQ(Fetch("/ok")->text(), "{\"a\":\"1\"}");
    EXPECT_EQ(Fetch("/hop/1")->text(), "arrived");
    HttpOptions noRedirects;
    // With no redirects allowed the first 302 is final, although the same path arrives under the
    // default options.
    noRedirects.maxRedirects = 0;
    EXPECT_EQ(Fetch("/hop/1", noRedirects)->result(), HttpResult::ProtocolError);
    EXPECT_EQ(Log::Lines().size(), 0u);  // the caller decides what to log
}

TEST_F(HttpRequestTest, TotalTimeoutEndsASlowAnswer) {
    HttpOptions quick;
    quick.timeoutSeconds = 0.25f;
    auto req = Fetch("/slow", quick);
    EXPECT_EQ(req->result(), HttpResult::Timeout);
    EXPECT_TRUE(req->text().empty());
}

TEST_F(HttpRequestTest, OutcomeArrivesOnlyThroughTheFrameLoop) {
    auto req = HttpRequest::Get(net.Url("/ok"));
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Waits by sleeping alone and runs no frame, so the server can answer while the frame loop
    // stands still. The deadline keeps a dead server from hanging the test.
    while (net.served() == 0 && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(net.served(), 1);
    // Leaves time for the answer to travel back, so that a request still pending afterwards is
    // waiting for a frame and not for the network.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(req->isDone());  // answered, but no frame has run to take the outcome over
    ASSERT_TRUE(test::PumpUntil([&] { return req->isDone(); }));
    EXPECT_TRUE(req->succeeded());
}

TEST_F(HttpRequestTest, PlainHttpIsRefusedWithOneLogLine) {
    struct Case {
        const char* url;
        bool loopbackAllowed;
    } cases[] = {
        {"http://config.example.org/a.json", true},
        {"http://127.0.0.1:1/a.json", false},
        {"ftp://127.0.0.1/a.json", true},
        {"not a url", true},
        {"http://localhost:1/a.json", true},  // a name, not an address: it could resolve anywhere
        {"http://10.0.0.1/a.json", true},
        {"http://126.0.0.1/a.json", true},
        {"http://[::2]/a.json", true},
    };
    for (const Case& c : cases) {
        HttpRequest::SetLoopbackHttpAllowed(c.loopbackAllowed);
        Log::Clear();
        auto req = HttpRequest::Get(c.url);
        // Refusal is settled inside Get: the request is done before any frame has run.
        EXPECT_TRUE(req->isDone()) << c.url;
        EXPECT_EQ(req->result(), HttpResult::Refused) << c.url;
        EXPECT_EQ(Log::Count(LogLevel::Warning), 1) << c.url;
        EXPECT_EQ(Log::Lines().size(), 1u) << c.url;
    }
    EXPECT_TRUE(HttpRequest::IsAllowedUrl("https://config.example.org/a.json"));
    HttpRequest::SetLoopbackHttpAllowed(true);
    // The whole 127.x.x.x block and ::1 count as loopback, with or without a port. Only the URL
    // check is called here, so nothing is sent.
    for (const char* url : {"http://127.0.0.1:8080/a.json", "http://127.1.2.3/a.json", "http://[::1]:9/a.json"})
        EXPECT_TRUE(HttpRequest::IsAllowedUrl(url)) << url;
}

TEST_F(HttpRequestTest, HttpsIsSpokenEvenToTheLoopbackAddress) {
    // A plain-http server cannot complete a TLS handshake: https really is attempted.
    auto req = HttpRequest::Get("https://127.0.0.1:" + std::to_string(net.port()) + "/ok");
    ASSERT_TRUE(test::PumpUntil([&] { return req->isDone(); }));
    // ConnectionError rather than Refused shows that the URL passed the check and the attempt
    // itself failed.
    EXPECT_EQ(req->result(), HttpResult::ConnectionError);
    EXPECT_TRUE(req->text().empty());
}

TEST_F(HttpRequestTest, AbortAndDropMidTransferAreQuiet) {
    auto aborted = HttpRequest::Get(net.Url("/slow"));
    aborted->Abort();
    // Abort takes effect at once, without a frame in between.
    EXPECT_EQ(aborted->result(), HttpResult::Aborted);
    auto dropped = HttpRequest::Get(net.Url("/slow"));
    // A weak pointer observes the request without keeping it alive. If it expires on reset,
    // nothing else owned the pending request.
    std::weak_ptr<HttpRequest> watch = dropped;
    dropped.reset();
    EXPECT_TRUE(watch.expired());
    // The late outcomes land on nothing; the aborted request keeps its result.
    auto after = Fetch("/ok");
    // Longer than the 900 ms delay of /slow; the frames stepped next give any late outcome its
    // chance to be delivered.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    Step(3);
    EXPECT_EQ(aborted->result(), HttpResult::Aborted);
    EXPECT_TRUE(after->succeeded());
}

}  // namespace
}  // namespace fb
