/*
 * Checks how a fetched configuration document changes the stored app record. A loopback server
 * plays the remote host: Serve sets its next answer, Fetch runs the request as a coroutine until
 * the callback comes, and the test then reads the record, the saved text and the log. A newer
 * version with update mode 1 replaces the record, other valid documents only update the ad fields,
 * and a bad answer changes nothing. In each case the callback runs exactly once.
 */
#include <gtest/gtest.h>

#include <mutex>

#include "app/remote/RemoteConfigMgr.h"
#include "engine/http/HttpRequest.h"
#include "support/LoopbackServer.h"
#include "support/ShellFixture.h"

namespace fb {
namespace {

// The route handler may run on the server's thread, so body, status and delayMs are read and
// written under the mutex m.
class RemoteConfigTest : public test::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // Requests over plain http are refused unless this is set. It is a global switch, so
        // TearDown turns it off again for the tests that follow.
        HttpRequest::SetLoopbackHttpAllowed(true);
        MakeManagers();
        remote = &GameObject::Create("Remote").AddComponent<RemoteConfigMgr>();
        remote->timeoutSeconds = 2.0f;
        net.Route(RemoteConfigMgr::Url_Str_Android, [this](const std::string&) {
            std::lock_guard<std::mutex> lock(m);
            test::HttpReply r;
            r.status = status;
            r.body = body;
            r.delayMs = delayMs;
            return r;
        });
        net.Start();
    }
    void TearDown() override {
        // The server stops first because its handler reads members of this fixture.
        net.Stop();
        HttpRequest::SetLoopbackHttpAllowed(false);
        ShellTest::TearDown();
    }
    void Serve(std::string b, int s = 200, int delay = 0) {
        std::lock_guard<std::mutex> lock(m);
        body = std::move(b);
        status = s;
        delayMs = delay;
    }
    /// Fetches from the loopback server and waits for the callback; returns how often it ran.
    int Fetch(const std::string& url) {
        int calls = 0;
        // The callback comes after failures as well as successes, so this wait also ends for the
        // bad answers below.
        remote->StartRoutine(remote->Get_Json(url, [&] { ++calls; }));
        EXPECT_TRUE(test::PumpUntil([&] { return calls > 0; }));
        // The two extra frames give a wrongly repeated callback the chance to be counted.
        Step(2);
        return calls;
    }
    int Fetch() { return Fetch(net.Url(RemoteConfigMgr::Url_Str_Android)); }
    // Values are JSON values rather than strings, so a test can put a number where the record
    // expects text.
    static std::string Doc(std::initializer_list<std::pair<const char*, nlohmann::json>> fields) {
        nlohmann::json j = nlohmann::json::object();
        for (auto& [k, v] : fields) j[k] = v;
        return j.dump();
    }
    std::shared_ptr<AppInfor> App() { return data->GetAppInfo(); }

    test::LoopbackServer net;
    RemoteConfigMgr* remote = nullptr;
    std::mutex m;
    std::string body = "{}";
    int status = 200;
    int delayMs = 0;
};

// Version 2 is above the stored 1 and the mode is 1, the pair that allows a full replacement.
// Nothing of the old record is merged in, so version_name goes from 1.0.0 to empty.
TEST_F(RemoteConfigTest, NewerForcedVersionReplacesTheWholeRecord) {
    Serve(Doc({{"version_code", "2"},
               {"update_mode", "1"},
               {"inter_delay", "45"},
               {"update_tile", "Big update"},
               {"update_link", "market://x"}}));
    EXPECT_EQ(Fetch(), 1);
    EXPECT_EQ(App()->version_code, "2");
    EXPECT_EQ(App()->update_tile, "Big update");
    EXPECT_EQ(App()->inter_delay, "45");
    EXPECT_EQ(App()->version_name, "");  // a key the document lacks is empty in the new record
    EXPECT_NE(Stored().find("\"update_tile\":\"Big update\""), std::string::npos);
}

TEST_F(RemoteConfigTest, OtherwiseOnlyTheElevenAdFieldsAreTakenOver) {
    struct Case {
        const char* version;
        const char* mode;
    } cases[] = {{"2", "0"}, {"1", "1"}, {"0", "1"}, {" 3 ", "7"}};
    for (const Case& c : cases) {
        Serve(Doc({{"version_code", c.version},
                   {"update_mode", c.mode},
                   {"version_name", "9.9"},
                   {"inter_delay", "45"},
                   {"admob_inter", "remote-inter"},
                   {"admob_show_banner", "0"},
                   {"update_tile", "ignored"},
                   {"extra", 5}}));
        EXPECT_EQ(Fetch(), 1) << c.version;
        EXPECT_EQ(App()->version_code, "1") << c.version;
        EXPECT_EQ(App()->version_name, "1.0.0") << c.version;
        EXPECT_EQ(App()->update_tile, "New Version Available") << c.version;
        // The update mode is not taken over either, so it stays 0 even where the document says 1
        // or 7.
        EXPECT_EQ(App()->update_mode, "0") << c.version;
        EXPECT_EQ(App()->inter_delay, "45") << c.version;
        EXPECT_EQ(App()->admob_inter, "remote-inter") << c.version;
        EXPECT_EQ(App()->admob_show_banner, "0") << c.version;
        EXPECT_EQ(App()->admob_account, "") << c.version;  // merged from the document, which lacks it
    }
    EXPECT_NE(Stored().find("\"inter_delay\":\"45\""), std::string::npos);
}

TEST_F(RemoteConfigTest, BadAnswersLeaveTheStoredRecordAsItWas) {
    // This document would replace the record if it were accepted. Paired with a bad status or a
    // delay, it leaves the transport as the sole reason for refusal, and a wrong acceptance would
    // show as an inter_delay of 45.
    const std::string good = Doc({{"version_code", "2"}, {"update_mode", "1"}, {"inter_delay", "45"}});
    net.Route("/loop.json", [](const std::string&) { return test::HttpReply::Redirect("/loop.json"); });
    // The time limit covers the whole transfer: data that keeps arriving at 20 ms intervals must
    // not hold the fetch open beyond 0.3 seconds.
    net.Route("/trickle.json", [good](const std::string&) {
        test::HttpReply r;
        r.body = good;
        r.trickleMs = 20;
        return r;
    });
    test::LoopbackServer silent;  // listens, never answers
    struct SpecialCase {
        const char* what;
        std::string url;
        float timeoutSeconds;
    } specials[] = {
        {"no answer", silent.Url("/x.json"), 0.3f},
        {"a trickle", net.Url("/trickle.json"), 0.3f},
        {"a redirect loop", net.Url("/loop.json"), 2.0f},
    };
    const std::string unchanged = Stored();
    for (const SpecialCase& c : specials) {
        remote->timeoutSeconds = c.timeoutSeconds;
        Log::Clear();
        EXPECT_EQ(Fetch(c.url), 1) << c.what;
        EXPECT_EQ(Stored(), unchanged) << c.what;
        // One failure gives one log line, whichever step refused the answer.
        EXPECT_EQ(Log::Lines().size(), 1u) << c.what;
    }
    // The first four rows fail in transfer and the rest by their content. One field of the wrong
    // type rejects the whole document: an inter_delay of 45 as a number also keeps the valid
    // version and mode from being applied.
    struct Case {
        const char* what;
        std::string body;
        int status;
        int delayMs;
    } cases[] = {
        {"server error", good, 500, 0},
        {"not found", good, 404, 0},
        {"timeout", good, 200, 700},
        {"oversized", "{\"version_code\":\"2\",\"pad\":\"" + std::string(70 * 1024, 'x') + "\"}", 200, 0},
        {"not json", "<html>maintenance</html>", 200, 0},
        {"nested too deep", "{\"version_code\":" + std::string(9000, '[') + std::string(9000, ']') + "}", 200, 0},
        {"not an object", "[\"2\", \"1\"]", 200, 0},
        {"number where a string belongs", Doc({{"version_code", 2}, {"update_mode", "1"}, {"inter_delay", "45"}}), 200,
         0},
        {"non-string ad field", Doc({{"version_code", "2"}, {"update_mode", "1"}, {"inter_delay", 45}}), 200, 0},
        {"empty update mode", Doc({{"version_code", "2"}, {"update_mode", ""}, {"inter_delay", "45"}}), 200, 0},
        {"version not a number", Doc({{"version_code", "2a"}, {"update_mode", "1"}, {"inter_delay", "45"}}), 200, 0},
        {"missing keys", "{}", 200, 0},
    };
    const std::string before = Stored();
    for (const Case& c : cases) {
        Serve(c.body, c.status, c.delayMs);
        // The delayed row waits 700 ms against a limit of 0.3 seconds; the others get 2 seconds,
        // so that slowness does not hide the failure they are about.
        remote->timeoutSeconds = c.delayMs ? 0.3f : 2.0f;
        Log::Clear();
        EXPECT_EQ(Fetch(), 1) << c.what;
        EXPECT_EQ(Stored(), before) << c.what;
        EXPECT_EQ(App()->inter_delay, "30") << c.what;
        EXPECT_EQ(Log::Lines().size(), 1u) << c.what;
    }
}

// The body is complete JSON of 38 bytes with a newer version and mode 1, while the header promises
// 400. Only the length shows that something is missing, so a check of the content alone would
// accept it.
TEST_F(RemoteConfigTest, TruncatedBodyIsAFailure) {
    net.Route("/cut.json", [](const std::string&) {
        test::HttpReply r;
        r.raw =
            "HTTP/1.1 200 OK\r\nContent-Length: 400\r\nConnection: close\r\n\r\n"
            R"({"version_code":"2","update_mode":"1"})";
        return r;
    });
    const std::string before = Stored();
    EXPECT_EQ(Fetch(net.Url("/cut.json")), 1);
    EXPECT_EQ(Stored(), before);
    EXPECT_EQ(Log::Count(LogLevel::Warning), 1);
}

TEST_F(RemoteConfigTest, ConfigurationIsFetchedOverHttpsOnly) {
    EXPECT_EQ(remote->AndroidUrl(), "https://config.fidgetbox.app/Adc/zorvane_android.json");
    // Initilize speaks https to the configured host: a plain-http server cannot answer it.
    Serve(Doc({{"version_code", "2"}, {"update_mode", "1"}}));
    // Points Initilize at the loopback server, which speaks no TLS. The request must fail rather
    // than fall back to plain http, and the callback still has to come.
    remote->host = "127.0.0.1:" + std::to_string(net.port());
    const std::string before = Stored();
    int calls = 0;
    remote->Initilize([&] { ++calls; });
    ASSERT_TRUE(test::PumpUntil([&] { return calls > 0; }));
    EXPECT_EQ(Stored(), before);
    // Plain http outside the loopback allowance is refused before anything is sent.
    HttpRequest::SetLoopbackHttpAllowed(false);
    // Drops the lines logged by the failed https attempt, so that the count below covers the
    // refused request alone.
    Log::Clear();
    EXPECT_EQ(Fetch(), 1);
    EXPECT_EQ(Stored(), before);
    EXPECT_EQ(Log::Count(LogLevel::Warning), 2);  // the refusal, and the fetch that did not happen
}

// White space around the number is dropped, but what remains must be a whole number that fits 32
// bits. 2147483647 is the largest such value, and one more gives no value instead of wrapping
// round. The empty result also keeps bad text distinct from a real 0.
TEST_F(RemoteConfigTest, IntegersParseAfterTrimming) {
    struct Case {
        const char* text;
        std::optional<int32_t> value;
    } cases[] = {{" 3 ", 3},
                 {"\t-4\n", -4},
                 {"+5", 5},
                 {"", std::nullopt},
                 {"  ", std::nullopt},
                 {"1.5", std::nullopt},
                 {"2147483647", 2147483647},
                 {"2147483648", std::nullopt},
                 {"7x", std::nullopt}};
    for (const Case& c : cases) EXPECT_EQ(RemoteConfigMgr::ParseInt(c.text), c.value) << "'" << c.text << "'";
}

}  // namespace
}  // namespace fb
