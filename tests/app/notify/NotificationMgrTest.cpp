/*
 * Checks the daily reminder that is scheduled when the app quits. Constructing a NotificationMgr
 * with a quit time does the whole job: it draws a text and an hour, fills the daily_notify entry
 * and hands it to LocalNotifications with its channel. The tests then compare the entry with what
 * was scheduled, with the file on disk and with the expected spread of the draws.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "app/BuildSettings.h"
#include "app/notify/NotificationMgr.h"
#include "engine/random/Random.h"
#include "engine/store/StoredFile.h"
#include "sdk/notifications/LocalNotifications.h"
#include "support/EngineFixture.h"

namespace fb {
namespace {

using NotificationMgrTest = test::EngineTest;

// Builds a moment of the current day in local time, so the tests do not depend on the clock time
// at which they run.
std::time_t LocalTime(int hour, int minute) { return NotificationMgr::TodayAt(std::time(nullptr), hour, minute, 0); }

TEST_F(NotificationMgrTest, QuittingSchedulesTheDailyReminderForTodaysEvening) {
    // Half past five is before the earliest hour that can be drawn, 18, so the first reminder
    // still falls on the same day.
    const std::time_t quitAt = LocalTime(17, 30);
    NotificationMgr mgr(quitAt);
    const ContentNotification& n = mgr.listnotifies.at("daily_notify");
    std::tm fire{};
    localtime_r(&n.timePushAndroid, &fire);
    std::tm quit{};
    localtime_r(&quitAt, &quit);
    EXPECT_EQ(fire.tm_hour, n.time_hours);
    EXPECT_EQ(fire.tm_min, 0);
    EXPECT_EQ(fire.tm_sec, 0);
    EXPECT_EQ(fire.tm_yday, quit.tm_yday);  // today
    EXPECT_EQ(n.intervalTime, 86400);
    EXPECT_TRUE(n.isRepeat);
    EXPECT_EQ(n.title, BuildSettings::Get().displayName);

    auto scheduled = sdk::LocalNotifications::Scheduled();
    ASSERT_EQ(scheduled.size(), 1u);
    const sdk::LocalNotification& s = scheduled[0].notification;
    EXPECT_EQ(scheduled[0].id, "daily_notify");
    EXPECT_EQ(scheduled[0].channelId, "daily_notify");
    EXPECT_EQ(s.text, n.content);
    EXPECT_EQ(s.smallIcon, "icon_0");
    EXPECT_EQ(s.largeIcon, "icon_1");
    EXPECT_EQ(s.number, 11);
    // Fires today at the drawn hour, then every 24 hours.
    EXPECT_EQ(sdk::LocalNotifications::NextFireTime(s, quitAt), n.timePushAndroid);
    // Asked one second after a firing, the schedule must answer with the next day's, 86400 seconds
    // after the first.
    EXPECT_EQ(sdk::LocalNotifications::NextFireTime(s, n.timePushAndroid + 1), n.timePushAndroid + 86400);

    auto channels = sdk::LocalNotifications::Channels();
    ASSERT_EQ(channels.size(), 1u);
    EXPECT_EQ(channels[0].id, "daily_notify");
    EXPECT_EQ(channels[0].name, "");
    EXPECT_EQ(channels[0].importance, sdk::Importance::High);
    EXPECT_FALSE(channels[0].canShowBadge || channels[0].enableLights || channels[0].enableVibration ||
                 channels[0].canBypassDnd);
}

// Each pass builds and destroys its own manager, as separate runs of the app would. Reusing the
// same id replaces the earlier reminder and channel instead of adding to them.
TEST_F(NotificationMgrTest, EveryQuitLeavesExactlyOneReminderInTheFile) {
    for (int quit = 0; quit < 5; ++quit) NotificationMgr mgr(LocalTime(21, 15));  // after every drawn hour too
    // Writes may still be pending, so they are flushed before the file is read directly.
    FlushStoredFiles();
    auto j = nlohmann::json::parse(std::ifstream(sdk::LocalNotifications::FilePath()));
    int reminders = 0;
    for (auto& n : j["notifications"]) reminders += n["id"] == "daily_notify";
    EXPECT_EQ(reminders, 1);
    EXPECT_EQ(j["channels"].size(), 1u);
}

TEST_F(NotificationMgrTest, TextAndHourAreDrawnEvenly) {
    NotificationMgr mgr(LocalTime(12, 0));
    std::map<std::string, int> texts;
    std::map<int, int> hours;
    const int draws = 6000;
    for (int i = 0; i < draws; ++i) {
        // Each call draws again and refills the same entry, which is why it is looked up afresh.
        mgr.LoadContentNotify(LocalTime(12, 0));
        const ContentNotification& n = mgr.listnotifies.at("daily_notify");
        texts[n.content]++;
        hours[n.time_hours]++;
    }
    ASSERT_EQ(texts.size(), 6u);
    for (auto& [text, count] : texts) {
        EXPECT_NE(std::find(mgr.Content.begin(), mgr.Content.end(), text), mgr.Content.end());
        // With 6000 draws each text is due 1000 times, give or take 150. The standard deviation is
        // about 29, so chance alone hardly ever breaks this limit.
        EXPECT_NEAR(count, draws / 6, draws / 6 * 0.15) << text;
    }
    ASSERT_EQ(hours.size(), 3u);
    // Each hour is due 2000 times within 200, where the standard deviation is about 37.
    for (int h : {18, 19, 20}) EXPECT_NEAR(hours[h], draws / 3, draws / 3 * 0.1) << h;
}

}  // namespace
}  // namespace fb
