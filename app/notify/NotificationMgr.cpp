/*
 * Builds one daily reminder with a random text and evening hour and hands it to the local
 * notification service. Constructing the object does all of it: the texts are filled first, the
 * reminder is built from them, then sent by looking up its id. That single id serves as map key,
 * channel id and notification id.
 */
#include "app/notify/NotificationMgr.h"

#include "app/BuildSettings.h"
#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "sdk/notifications/LocalNotifications.h"

namespace fb {

NotificationMgr::NotificationMgr() : NotificationMgr(std::time(nullptr)) {}

NotificationMgr::NotificationMgr(std::time_t now) {
    Content = {"Time to relax with Fidget Toys!!!",    "Relax with attractive Fidget Toys!",
               "Many Fidget Toys is waiting for you!", "Time to relax & twitch your finger!",
               "Antistress with new fidget!",          "Balance your mood with Fidget Toys!"};
    LoadContentNotify(now);
    SendNotify(ID_NOTIFICATION_DAILY);
}

// Keeps the local date of now and replaces the clock time, so the result can lie before now: at
// 22:00, asking for 19:00 gives a moment three hours earlier.
std::time_t NotificationMgr::TodayAt(std::time_t now, int hours, int minutes, int seconds) {
    std::tm tm{};
    localtime_r(&now, &tm);
    tm.tm_hour = hours;
    tm.tm_min = minutes;
    tm.tm_sec = seconds;
    tm.tm_isdst = -1;  // let the C library decide for that hour
    return std::mktime(&tm);
}

void NotificationMgr::LoadContentNotify(std::time_t now) {
    listnotifies.clear();
    ContentNotification n;
    n.id = ID_NOTIFICATION_DAILY;
    // The bound 6 matches the number of texts set in the constructor and has to change with it.
    n.content = Content[static_cast<size_t>(Random::Range(0, 6))];
    n.title = BuildSettings::Get().displayName;
    n.isRepeat = true;
    n.time_hours = Random::Range(18, 21);
    n.time_minutes = 0;
    n.time_seconds = 0;
    n.timePushAndroid = TodayAt(now, n.time_hours, n.time_minutes, n.time_seconds);
    // One day in seconds, 86400.
    n.intervalTime = 24 * 60 * 60;
    listnotifies[n.id] = n;
}

void NotificationMgr::RegisterAndroidNorification(const std::string& idChannel) {
    // An existing channel is deleted first so that the one registered below carries the settings
    // given here.
    if (sdk::LocalNotifications::HasChannel(idChannel)) sdk::LocalNotifications::DeleteChannel(idChannel);
    sdk::NotificationChannel channel;
    channel.id = idChannel;
    channel.importance = sdk::Importance::High;
    sdk::LocalNotifications::RegisterChannel(channel);
}

void NotificationMgr::SendNotify(const std::string& id_notify) { SendAndroidNotification(id_notify); }

void NotificationMgr::SendAndroidNotification(const std::string& id_notify) {
    RegisterAndroidNorification(id_notify);
    auto it = listnotifies.find(id_notify);
    if (it == listnotifies.end()) {
        Log::Warning("NotificationMgr: no notification '" + id_notify + "' was built; nothing was scheduled.");
        return;
    }
    const ContentNotification& c = it->second;
    sdk::LocalNotification n;
    n.title = c.title;
    n.text = c.content;
    n.smallIcon = "icon_0";
    n.largeIcon = "icon_1";
    n.fireTime = c.timePushAndroid;
    n.repeatIntervalSeconds = c.intervalTime;
    n.number = 11;
    // Sent under the reminder's id: the service replaces the one scheduled at the last quit.
    sdk::LocalNotifications::SendNotification(c.id, n, id_notify);
}

void NotificationMgr::SendIOSNotification(const std::string&) {}

}  // namespace fb
