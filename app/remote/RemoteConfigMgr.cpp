/*
 * Fetches a JSON record over HTTP and folds it into the stored AppInfor. Initilize starts the
 * Get_Json routine, which waits for the answer and passes the body to ParseRemote; a record that
 * parses goes on to Merge, which compares versions and writes through DataAPIController. A failure
 * at one of these steps ends in a log line and leaves the stored record alone, and the callback
 * runs all the same.
 */
#include "app/remote/RemoteConfigMgr.h"

#include <cctype>
#include <charconv>

#include "app/BuildSettings.h"
#include "app/data/DataAPIController.h"
#include "engine/http/HttpRequest.h"
#include "engine/json/JsonText.h"
#include "engine/json/RecordJson.h"
#include "engine/log/Log.h"

namespace fb {

RemoteConfigMgr::RemoteConfigMgr() : host(BuildSettings::Get().configHost) {}

std::string RemoteConfigMgr::AndroidUrl() const { return "https://" + host + Url_Str_Android; }

void RemoteConfigMgr::Initilize(Action callBack) {
    StartRoutine(Get_Json(url.empty() ? AndroidUrl() : url, std::move(callBack)));
}

std::optional<int32_t> RemoteConfigMgr::ParseInt(const std::string& text) {
    size_t b = 0, e = text.size();
    while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
    if (b < e && text[b] == '+') ++b;  // from_chars takes '-' but not '+'
    // Catches empty text, blanks only and a lone "+". With " +12 " the trimming leaves "+12", the
    // sign is skipped and "12" is parsed.
    if (b == e) return std::nullopt;
    int32_t value = 0;
    auto [end, ec] = std::from_chars(text.data() + b, text.data() + e, value);
    // The number must reach the end of the trimmed text, so "12a" and "1.5" give none, as does
    // 2147483648, which does not fit in 32 bits.
    if (ec != std::errc() || end != text.data() + e) return std::nullopt;
    return value;
}

std::shared_ptr<AppInfor> RemoteConfigMgr::ParseRemote(const std::string& body, std::string& why) {
    std::string parseWhy = "not an object";
    const nlohmann::json j = ParseJsonText(body, &parseWhy);
    if (!j.is_object()) {
        why = "the answer is not a JSON object (" + parseWhy + ")";
        return nullptr;
    }
    auto remote = std::make_shared<AppInfor>();
    bool typed = true;
    // The visit cannot be left early, so typed makes it skip the fields after the first bad one
    // and why names that one. A missing key passes; a null or a number does not.
    remote->VisitFields([&](const char* key, std::string&) {
        if (typed && j.contains(key) && !j[key].is_string()) {
            why = std::string("\"") + key + "\" is not a string";
            typed = false;
        }
    });
    if (!typed) return nullptr;
    FromJson(*remote, j);
    return remote;
}

// Copies without looking at the values, so an empty text in update replaces a filled one.
// version_code and update_mode stay as they were in current.
void RemoteConfigMgr::ChangeAppInfor(AppInfor& current, const AppInfor& update) {
    current.admob_account = update.admob_account;
    current.admob_banner = update.admob_banner;
    current.admob_inter = update.admob_inter;
    current.admob_native = update.admob_native;
    current.admob_reward = update.admob_reward;
    current.admob_show_banner = update.admob_show_banner;
    current.admob_show_inter = update.admob_show_inter;
    current.admob_show_native = update.admob_show_native;
    current.admob_show_reward = update.admob_show_reward;
    current.inter_delay = update.inter_delay;
    current.inter_start = update.inter_start;
}

bool RemoteConfigMgr::Merge(std::shared_ptr<AppInfor> remote) {
    DataAPIController* data = DataAPIController::Instance();
    std::shared_ptr<AppInfor> current = data ? data->GetAppInfo() : nullptr;
    // Also covers a missing data controller, so the uses of data below need no test of their own.
    if (!current) {
        Log::Error("Remote configuration: there is no stored configuration to merge into; nothing was changed.");
        return false;
    }
    auto remoteVersion = ParseInt(remote->version_code);
    auto currentVersion = ParseInt(current->version_code);
    auto remoteMode = ParseInt(remote->update_mode);
    if (!remoteVersion || !currentVersion || !remoteMode) {
        Log::Warning("Remote configuration ignored: version_code or update_mode is not an integer.");
        return false;
    }
    // Stored version 5 against fetched 7 with mode 1 replaces the record. The same versions with
    // mode 0, or equal versions, bring over the ad fields alone.
    if (*currentVersion < *remoteVersion && *remoteMode == 1) {
        data->UpdateAppInfor(remote);
    } else {
        ChangeAppInfor(*current, *remote);
        data->UpdateAppInfor(current);
    }
    return true;
}

// uri and callBack are taken by value because Initilize returns while the routine is still
// waiting; the routine needs its own copies.
Routine RemoteConfigMgr::Get_Json(std::string uri, Action callBack) {
    HttpOptions options;
    options.timeoutSeconds = timeoutSeconds;
    auto request = HttpRequest::Get(uri, options);
    // A named awaitable: GCC 12 destroys a temporary with a non-trivial destructor inside a
    // co_await expression twice.
    WaitUntil answered{[request] { return request->isDone(); }};
    co_await std::move(answered);
    if (request->succeeded()) {
        std::string why;
        if (auto remote = ParseRemote(request->text(), why))
            Merge(remote);
        else
            Log::Warning("Remote configuration ignored: " + why + ".");
    } else {
        Log::Warning(std::string("Remote configuration not fetched (") + HttpRequest::ResultName(request->result()) +
                     "): " + request->error() + ".");
    }
    if (callBack) callBack();
}

}  // namespace fb
