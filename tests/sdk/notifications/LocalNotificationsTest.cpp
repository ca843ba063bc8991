/*
 * Checks the notification service through its static calls: what stays scheduled as channels come
 * and go, how it starts when its stored file can't be used, and when a notification fires next.
 * The first two tests also handle the file at FilePath() themselves, and flush stored files first
 * so that no waiting write changes it behind them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/store/StoredFile.h"
#include "sdk/notifications/LocalNotifications.h"
#include "support/EngineFixture.h"

namespace fb {
namespace {

using sdk::LocalNotifications;
using LocalNotificationsTest = test::EngineTest;

// Repeats daily, as 86400 is 24 * 60 * 60 seconds; callers vary only the text and the first firing
// time.
sdk::LocalNotification Reminder(const std::string& text, std::time_t at) {
    sdk::LocalNotification n;
    n.title = "Fidget Box";
    n.text = text;
    n.fireTime = at;
    n.repeatIntervalSeconds = 86400;
    n.number = 11;
    return n;
}

TEST_F(LocalNotificationsTest, SameIdOnTheSameChannelReplacesTheScheduledOne) {
    sdk::NotificationChannel channel;
    channel.id = "daily_notify";
    channel.importance = sdk::Importance::High;
    EXPECT_FALSE(LocalNotifications::SendNotification("daily_notify", Reminder("a", 100), "daily_notify"));
    EXPECT_EQ(Log::Count(LogLevel::Warning), 1);  // no channel yet
    // Four rounds of delete, register and send with one id leave a single entry, the last: quit
    // ends at 3, so its time is 1000 + 3 = 1003.
    for (int quit = 0; quit < 4; ++quit) {
        LocalNotifications::DeleteChannel("daily_notify");
        LocalNotifications::RegisterChannel(channel);
        EXPECT_TRUE(LocalNotifications::SendNotification(
            "daily_notify", Reminder("text " + std::to_string(quit), 1000 + quit), "daily_notify"));
    }
    sdk::NotificationChannel other = channel;
    other.id = "other";
    LocalNotifications::RegisterChannel(other);
    // An entry is identified by id and channel together, so the same id on another channel adds a
    // second entry.
    LocalNotifications::SendNotification("daily_notify", Reminder("elsewhere", 5), "other");

    auto scheduled = LocalNotifications::Scheduled();
    ASSERT_EQ(scheduled.size(), 2u);
    EXPECT_EQ(scheduled[0].channelId, "daily_notify");
    EXPECT_EQ(scheduled[0].notification.text, "text 3");
    EXPECT_EQ(scheduled[0].notification.fireTime, 1003);
    EXPECT_EQ(scheduled[0].notification.number, 11);
    EXPECT_EQ(LocalNotifications::Channels().size(), 2u);
    EXPECT_EQ(LocalNotifications::Channels()[0].importance, sdk::Importance::High);

    // Deleting a channel keeps what was scheduled on it.
    LocalNotifications::DeleteChannel("other");
    EXPECT_FALSE(LocalNotifications::HasChannel("other"));
    EXPECT_EQ(LocalNotifications::Scheduled().size(), 2u);
    LocalNotifications::CancelNotification("daily_notify", "other");
    EXPECT_EQ(LocalNotifications::Scheduled().size(), 1u);

    FlushStoredFiles();
    auto j = nlohmann::json::parse(std::ifstream(LocalNotifications::FilePath()));
    EXPECT_EQ(j["notifications"].size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(LocalNotifications::FilePath() + ".tmp"));
}

TEST_F(LocalNotificationsTest, UnreadableFileIsKeptAsideAndTheServiceStartsEmpty) {
    // Valid, but far more channels than the app makes: reading it once made quitting take seconds.
    nlohmann::json many = {{"channels", nlohmann::json::array()}};
    // Each entry dumps to at least 29 characters, so 10000 of them pass 290000 and exceed the
    // 262144 limit.
    for (int i = 0; i < 10000; ++i) many["channels"].push_back({{"id", "channel-" + std::to_string(i)}, {"name", "x"}});
    struct Case {
        const char* what;
        std::string text;
        const char* why;
    } cases[] = {
        {"cut", "[1, 2", "not valid JSON"},
        {"too big", many.dump(), "more than the 262144 it may hold"},
        {"not the document", R"({"channels": 5})", "not the notifications document"},
    };
    for (const Case& c : cases) {
        FlushStoredFiles();
        for (auto& f : std::filesystem::directory_iterator(dataDir)) std::filesystem::remove(f.path());
        { std::ofstream(LocalNotifications::FilePath()) << c.text; }
        Log::Clear();
        EXPECT_TRUE(LocalNotifications::Scheduled().empty()) << c.what;
        // The log was cleared just before Scheduled(), so this error comes from that call reading
        // the bad file. ASSERT stops here on a mismatch, before Lines()[0] could index an empty
        // log.
        ASSERT_EQ(Log::Count(LogLevel::Error), 1) << c.what;
        EXPECT_NE(Log::Lines()[0].text.find(c.why), std::string::npos) << c.what;
        sdk::NotificationChannel channel;
        channel.id = "c";
        LocalNotifications::RegisterChannel(channel);
        EXPECT_TRUE(LocalNotifications::HasChannel("c")) << c.what;
        int aside = 0;
        for (auto& f : std::filesystem::directory_iterator(dataDir))
            aside += f.path().filename().string().rfind("notifications.json.bad-", 0) == 0;
        EXPECT_EQ(aside, 1) << c.what;
    }
}

// A firing time equal to now still counts as next; a second later the repeat moves it on by whole
// intervals. For now = 260201, three days and a second past 1000, the answer is 1000 + 4 * 86400 =
// 346600. Without a repeat, a past time gives -1.
TEST_F(LocalNotificationsTest, NextFiringOfRepeatingAndOneOffNotifications) {
    sdk::LocalNotification n = Reminder("x", 1000);
    struct Case {
        int64_t repeat;
        std::time_t now, next;
    } cases[] = {{86400, 500, 1000},
                 {86400, 1000, 1000},
                 {86400, 1001, 1000 + 86400},
                 {86400, 1000 + 86400 * 3 + 1, 1000 + 86400 * 4},
                 {0, 999, 1000},
                 {0, 1001, -1}};
    for (const Case& c : cases) {
        n.repeatIntervalSeconds = c.repeat;
        EXPECT_EQ(LocalNotifications::NextFireTime(n, c.now), c.next) << c.now;
    }
}

}  // namespace
}  // namespace fb
