#pragma once
// The device's local notification service, as a local stand-in: channels and scheduled
// notifications kept in notifications.json in the data folder, rewritten atomically on every
// change. A notification sent with the id of one already scheduled on the same channel replaces
// it, so re-scheduling a reminder never piles up copies. Deleting a channel keeps the
// notifications scheduled on it (they post again once the channel is registered again).
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace fb::sdk {

enum class Importance { None, Low, Default, High };

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    Importance importance = Importance::Default;
    bool canBypassDnd = false;
    bool canShowBadge = false;
    bool enableLights = false;
    bool enableVibration = false;
};

struct LocalNotification {
    std::string title;
    std::string text;
    std::string smallIcon;
    std::string largeIcon;
    /// First firing moment (Unix seconds; written to the file as local time too).
    std::time_t fireTime = 0;
    /// Seconds between firings; 0 fires once.
    int64_t repeatIntervalSeconds = 0;
    /// Badge number; -1 leaves the badge alone.
    int number = -1;
};

struct ScheduledNotification {
    std::string id;
    std::string channelId;
    LocalNotification notification;
};

class LocalNotifications {
public:
    /// Largest notifications.json read or written: room for hundreds of channels and
    /// notifications; the app keeps one of each (under 1 kB). A bigger file is kept aside like an
    /// unreadable one, so quitting never works through a huge file.
    static constexpr size_t kMaxFileBytes = 256 * 1024;

    static bool HasChannel(const std::string& channelId);
    /// Removes the channel if it exists.
    static void DeleteChannel(const std::string& channelId);
    /// Adds the channel, or updates it when its id is known.
    static void RegisterChannel(const NotificationChannel& channel);
    static std::vector<NotificationChannel> Channels();

    /// Schedules a notification on a registered channel under this id, replacing one of the same
    /// id on that channel. False (and one log line) when the channel is not registered.
    static bool SendNotification(const std::string& id, const LocalNotification& notification,
                                 const std::string& channelId);
    static void CancelNotification(const std::string& id, const std::string& channelId);
    static std::vector<ScheduledNotification> Scheduled();

    /// The first firing at or after `now`: the fire time, or for a repeating notification the
    /// next repetition; -1 when a one-off has passed.
    static std::time_t NextFireTime(const LocalNotification& n, std::time_t now);

    /// notifications.json in the data folder.
    static std::string FilePath();
};

}  // namespace fb::sdk
