#pragma once
// Fetches the application configuration from the maker's server and merges it into the stored
// AppInfor: normally only the ad settings are taken over; a newer version marked as a forced
// update replaces the whole record. Nothing in the start-up chain calls it at present.
#include <optional>
#include <string>

#include "app/data/DataBaseModel.h"
#include "app/data/PlayerData.h"
#include "core/Singleton.h"
#include "engine/routine/Routine.h"

namespace fb {

class RemoteConfigMgr : public SceneSingleton<RemoteConfigMgr> {
public:
    /// Paths of the configuration documents on the configuration host, one per platform.
    static inline const std::string Url_Str_Android = "/Adc/zorvane_android.json";
    static inline const std::string Url_Str_IOS = "/Adc/zorvane_ios.json";

    /// Configuration host (editor value): the build's config_host.
    std::string host;
    /// The address Initilize fetches instead of AndroidUrl() when set (--config-url).
    std::string url;
    /// Whole fetch, in seconds of wall-clock time.
    float timeoutSeconds = 10.0f;

    RemoteConfigMgr();

    /// "https://" + host + the Android path.
    std::string AndroidUrl() const;
    /// Starts the fetch of url, or of AndroidUrl() when url is empty, and returns at once;
    /// callBack (may be none) runs once the fetch and merge are over, whatever the outcome.
    void Initilize(Action callBack);
    /// The fetch routine: GET uri, wait for the answer, merge or leave the record as it was.
    Routine Get_Json(std::string uri, Action callBack);

    /// Copies the eleven ad fields from update into current.
    static void ChangeAppInfor(AppInfor& current, const AppInfor& update);
    /// A 32-bit integer after trimming white space (a leading + or - allowed), or none.
    static std::optional<int32_t> ParseInt(const std::string& text);
    /// Parses a fetched body into a record: null (and why) when it is not a JSON object or when
    /// one of the record's keys holds something other than a string.
    static std::shared_ptr<AppInfor> ParseRemote(const std::string& body, std::string& why);
    /// Merges a fetched record into the stored one; false (and one log line) when the version or
    /// mode texts are not integers and nothing was stored.
    static bool Merge(std::shared_ptr<AppInfor> remote);
};

/// An empty component kept with the remote configuration (no fields, no behaviour).
class RemoteConfigManager : public Component {};

}  // namespace fb
