/*
 * Keeps notification channels and scheduled notifications in one JSON document in the data folder.
 * No copy stays in memory: an operation loads the whole document into a Store, works on that and,
 * to change something, saves it whole again. A channel must be registered before SendNotification
 * accepts it, and a notification is identified by its id and channel together. NextFireTime is
 * plain arithmetic and touches no file.
 */
#include "sdk/notifications/LocalNotifications.h"

#include <nlohmann/json.hpp>

#include "engine/log/Log.h"
#include "engine/platform/Platform.h"
#include "engine/store/StoredFile.h"

namespace fb::sdk {

namespace {

using Json = nlohmann::ordered_json;

// These texts are part of the file format and must match the ones ImportanceFrom knows; a text it
// does not know is read back as Default.
const char* ImportanceName(Importance i) {
    switch (i) {
        case Importance::None:
            return "None";
        case Importance::Low:
            return "Low";
        case Importance::Default:
            return "Default";
        case Importance::High:
            return "High";
    }
    // Reached for a value that matches no case, such as one cast from an integer.
    return "Default";
}

Importance ImportanceFrom(const std::string& s) {
    if (s == "None") return Importance::None;
    if (s == "Low") return Importance::Low;
    if (s == "High") return Importance::High;
    return Importance::Default;
}

// Local time without a zone offset, for people reading the file; Load takes the numeric fire_time
// instead.
std::string LocalText(std::time_t t) {
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &tm);
    return buf;
}

struct Store {
    std::vector<NotificationChannel> channels;
    std::vector<ScheduledNotification> scheduled;
};

template <class T>
T Field(const Json& j, const char* key, T fallback) {
    // This test must come first, because operator[] on a const Json requires the key to exist.
    if (!j.is_object() || !j.contains(key)) return fallback;
    const Json& v = j[key];
    if constexpr (std::is_same_v<T, std::string>)
        return v.is_string() ? v.get<std::string>() : fallback;
    else if constexpr (std::is_same_v<T, bool>)
        return v.is_boolean() ? v.get<bool>() : fallback;
    else
        return v.is_number_integer() ? v.get<T>() : fallback;
}

// A missing file gives an empty Store without a log line. An unreadable one is set aside first, so
// that the next Save does not overwrite it. The check passed to ReadStoredJson covers only the
// outer shape; the members of each entry are left to Field.
Store Load() {
    Store s;
    std::string path = LocalNotifications::FilePath();
    StoredJson stored =
        ReadStoredJson(path, LocalNotifications::kMaxFileBytes, "the notifications document", [](const Json& j) {
            return j.is_object() && (!j.contains("channels") || j["channels"].is_array()) &&
                   (!j.contains("notifications") || j["notifications"].is_array());
        });
    if (stored.state == StoredState::Missing) return s;
    Json& j = stored.value;
    if (stored.state == StoredState::Unreadable) {
        std::string aside = KeepAside(path);
        Log::Error("Notifications: " + path + " was unreadable (" + stored.why + "); it was kept as " + aside +
                   " and the service starts empty.");
        return s;
    }
    if (j.contains("channels"))
        for (const Json& c : j["channels"]) {
            NotificationChannel ch;
            ch.id = Field<std::string>(c, "id", "");
            // A skipped entry is not in the Store, so it also disappears from the file at the next
            // Save. The same goes for notifications without an id or channel below.
            if (ch.id.empty()) continue;
            ch.name = Field<std::string>(c, "name", "");
            ch.description = Field<std::string>(c, "description", "");
            ch.importance = ImportanceFrom(Field<std::string>(c, "importance", "Default"));
            ch.canBypassDnd = Field<bool>(c, "can_bypass_dnd", false);
            ch.canShowBadge = Field<bool>(c, "can_show_badge", false);
            ch.enableLights = Field<bool>(c, "enable_lights", false);
            ch.enableVibration = Field<bool>(c, "enable_vibration", false);
            s.channels.push_back(ch);
        }
    if (j.contains("notifications"))
        for (const Json& n : j["notifications"]) {
            ScheduledNotification sn;
            sn.id = Field<std::string>(n, "id", "");
            sn.channelId = Field<std::string>(n, "channel", "");
            if (sn.id.empty() || sn.channelId.empty()) continue;
            sn.notification.title = Field<std::string>(n, "title", "");
            sn.notification.text = Field<std::string>(n, "text", "");
            sn.notification.smallIcon = Field<std::string>(n, "small_icon", "");
            sn.notification.largeIcon = Field<std::string>(n, "large_icon", "");
            sn.notification.fireTime = static_cast<std::time_t>(Field<int64_t>(n, "fire_time", 0));
            sn.notification.repeatIntervalSeconds = Field<int64_t>(n, "repeat_interval_seconds", 0);
            sn.notification.number = static_cast<int>(Field<int64_t>(n, "badge", -1));
            s.scheduled.push_back(sn);
        }
    return s;
}

// Writes the complete document from the Store, so anything in the file that Load does not read is
// lost. The keys must stay the same as those in Load.
void Save(const Store& s) {
    Json j = Json::object();
    j["channels"] = Json::array();
    for (const auto& c : s.channels)
        j["channels"].push_back({{"id", c.id},
                                 {"name", c.name},
                                 {"description", c.description},
                                 {"importance", ImportanceName(c.importance)},
                                 {"can_bypass_dnd", c.canBypassDnd},
                                 {"can_show_badge", c.canShowBadge},
                                 {"enable_lights", c.enableLights},
                                 {"enable_vibration", c.enableVibration}});
    j["notifications"] = Json::array();
    for (const auto& sn : s.scheduled) {
        const LocalNotification& n = sn.notification;
        j["notifications"].push_back({{"id", sn.id},
                                      {"channel", sn.channelId},
                                      {"title", n.title},
                                      {"text", n.text},
                                      {"small_icon", n.smallIcon},
                                      {"large_icon", n.largeIcon},
                                      {"fire_time", static_cast<int64_t>(n.fireTime)},
                                      {"fire_time_local", LocalText(n.fireTime)},
                                      {"repeat_interval_seconds", n.repeatIntervalSeconds},
                                      {"badge", n.number}});
    }
    // Indented by two spaces for reading. Invalid UTF-8 in a title or text is replaced instead of
    // making dump throw.
    WriteStoredFile(LocalNotifications::FilePath(), j.dump(2, ' ', false, Json::error_handler_t::replace) + "\n",
                    LocalNotifications::kMaxFileBytes);
}

}  // namespace

std::string LocalNotifications::FilePath() { return Platform::DataDir() + "/notifications.json"; }

bool LocalNotifications::HasChannel(const std::string& id) {
    for (const auto& c : Load().channels)
        if (c.id == id) return true;
    return false;
}

// Removes only the channel: notifications already scheduled on it stay in the document, while
// SendNotification refuses new ones. An unknown id causes no write.
void LocalNotifications::DeleteChannel(const std::string& id) {
    Store s = Load();
    size_t before = s.channels.size();
    std::erase_if(s.channels, [&](const NotificationChannel& c) { return c.id == id; });
    if (s.channels.size() != before) Save(s);
}

// A known id is overwritten in place and keeps its position in the list; a new one goes to the
// end.
void LocalNotifications::RegisterChannel(const NotificationChannel& channel) {
    if (channel.id.empty()) {
        Log::Warning("Notifications: a channel needs an id; nothing was registered.");
        return;
    }
    Store s = Load();
    bool found = false;
    for (auto& c : s.channels)
        if (c.id == channel.id) {
            c = channel;
            found = true;
        }
    if (!found) s.channels.push_back(channel);
    Save(s);
}

std::vector<NotificationChannel> LocalNotifications::Channels() { return Load().channels; }

// Sending the same id on the same channel again replaces the earlier notification, while the same
// id on another channel is a separate one. An unregistered channel returns false with nothing
// written.
bool LocalNotifications::SendNotification(const std::string& id, const LocalNotification& n,
                                          const std::string& channelId) {
    Store s = Load();
    bool channel = false;
    for (const auto& c : s.channels) channel = channel || c.id == channelId;
    if (!channel) {
        Log::Warning("Notifications: channel '" + channelId + "' is not registered; register it before sending.");
        return false;
    }
    bool replaced = false;
    for (auto& sn : s.scheduled)
        if (sn.id == id && sn.channelId == channelId) {
            sn.notification = n;
            replaced = true;
        }
    if (!replaced) s.scheduled.push_back({id, channelId, n});
    Save(s);
    return true;
}

// Both id and channel must match; when nothing does, the file is not rewritten.
void LocalNotifications::CancelNotification(const std::string& id, const std::string& channelId) {
    Store s = Load();
    size_t before = s.scheduled.size();
    std::erase_if(s.scheduled,
                  [&](const ScheduledNotification& sn) { return sn.id == id && sn.channelId == channelId; });
    if (s.scheduled.size() != before) Save(s);
}

std::vector<ScheduledNotification> LocalNotifications::Scheduled() { return Load().scheduled; }

// Gives the first firing that is not before now, or -1 when the time has passed and the
// notification does not repeat.
std::time_t LocalNotifications::NextFireTime(const LocalNotification& n, std::time_t now) {
    if (n.fireTime >= now) return n.fireTime;
    if (n.repeatIntervalSeconds <= 0) return -1;
    // Division rounded up to whole intervals. With fireTime 100, interval 60 and now 230, (130 +
    // 59) / 60 = 3, so the result is 280. With now 220, (120 + 59) / 60 = 2 gives 220, a firing
    // due exactly now.
    int64_t periods = (static_cast<int64_t>(now - n.fireTime) + n.repeatIntervalSeconds - 1) / n.repeatIntervalSeconds;
    return n.fireTime + static_cast<std::time_t>(periods * n.repeatIntervalSeconds);
}

}  // namespace fb::sdk
