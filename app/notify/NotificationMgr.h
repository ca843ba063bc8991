#pragma once
// The daily reminder: built and scheduled when the app quits, through the local notification
// service. One repeating reminder in the evening with one of six texts.
#include <array>
#include <cstdint>
#include <ctime>
#include <map>
#include <string>

namespace fb {

struct ContentNotification {
    std::string id;
    std::string title;
    std::string subtitle;
    std::string content;
    bool isRepeat = false;
    int32_t time_hours = 0, time_minutes = 0, time_seconds = 0;
    /// First firing moment, local time (Unix seconds).
    std::time_t timePushAndroid = 0;
    /// Repeat interval in seconds.
    int64_t intervalTime = 0;
};

class NotificationMgr {
public:
    static inline const std::string ID_NOTIFICATION_DAILY = "daily_notify";

    std::array<std::string, 6> Content;
    std::map<std::string, ContentNotification> listnotifies;

    /// Builds the reminder for today (local time) and schedules it.
    NotificationMgr();
    /// The same with "now" given, so the day is known (tests).
    explicit NotificationMgr(std::time_t now);

    /// Fills listnotifies with the reminder: random text, random hour 18..20, today at that hour.
    void LoadContentNotify(std::time_t now);
    /// Deletes the channel if it exists, then registers it (no name, no description, importance High).
    void RegisterAndroidNorification(const std::string& idChannel);
    void SendNotify(const std::string& id_notify);
    void SendAndroidNotification(const std::string& id_notify);
    /// Nothing in this build.
    void SendIOSNotification(const std::string& id_notify);

    /// Local midnight of now's day plus the given hour, minute and second (daylight saving honoured).
    static std::time_t TodayAt(std::time_t now, int hours, int minutes, int seconds);
};

}  // namespace fb
