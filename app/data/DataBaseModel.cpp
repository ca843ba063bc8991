/*
 * Keeps the player data as a tree of records and stores it as one JSON text in the preferences.
 * CreateData must run first: it loads the stored document or builds and saves a first-run one.
 * Reads and writes then split a slash path, walk down record by record and touch the field named
 * last. A write changes the document, calls back, triggers DataTrigger for each prefix and saves,
 * in that order, so listeners already see the new value.
 */
#include "app/data/DataBaseModel.h"

#include "app/BuildSettings.h"
#include "app/data/DataTrigger.h"
#include "engine/json/JsonText.h"
#include "engine/json/RecordJson.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/Prefs.h"
#include "engine/store/StoredFile.h"

namespace fb {

// "info/removead" gives {"info", "removead"}. Even an empty path gives one name, the empty text,
// so names.back() is valid for the callers.
std::vector<std::string> DataBaseModel::Split(const std::string& path) {
    std::vector<std::string> names;
    size_t start = 0;
    while (true) {
        size_t slash = path.find('/', start);
        // Without a further slash the count is huge, and substr clamps it to the end of the path.
        names.push_back(path.substr(start, slash - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return names;
}

std::shared_ptr<PlayerInfo> DataBaseModel::CreatePlayerInfo() {
    auto info = std::make_shared<PlayerInfo>();
    info->isfirstplay = true;
    info->removead = false;
    info->vibrate = true;
    info->sound = true;
    info->israte = false;
    info->musicnumber = 1.0;
    info->seasonumber = 0;
    return info;
}

std::shared_ptr<AppInfor> DataBaseModel::CreateAppInfor() {
    // The ad units are copied into the document at first run; loading a stored document does not
    // refresh them from the build settings.
    const BuildSettings& b = BuildSettings::Get();
    auto a = std::make_shared<AppInfor>();
    a->version_name = "1.0.0";
    a->version_code = "1";
    a->admob_show_banner = "1";
    a->admob_show_inter = "1";
    a->admob_show_native = "0";
    a->admob_show_reward = "0";
    a->inter_start = "0";
    a->inter_delay = "30";
    a->admob_banner = b.bannerUnit;
    a->admob_inter = b.interstitialUnit;
    a->admob_native = b.nativeUnit;
    a->admob_reward = b.rewardUnit;
    a->admob_account = b.adAccount;
    a->product = "android_" + b.productName;
    a->update_mode = "0";
    a->update_tile = "New Version Available";
    a->update_message = "not-have";
    a->update_action = "Update Now!";
    a->update_link = "not-have";
    return a;
}

bool DataBaseModel::LoadData() {
    if (!Prefs::HasKey(DataPath::DataKey)) return false;
    std::string text = Prefs::GetString(DataPath::DataKey);
    std::string why = "not the player data document";
    const nlohmann::json j = ParseJsonText(text, &why);
    // The expected shape: an object with "info" and/or "appinfor", each an object when present.
    bool shaped = j.is_object() && (j.contains("info") || j.contains("appinfor"));
    if (shaped)
        for (const char* key : {"info", "appinfor"})
            if (j.contains(key) && !j[key].is_object()) shaped = false;
    if (!shaped) {
        // The text must be set aside here, because CreateData reacts to false by saving a
        // first-run document over the same key.
        std::string aside = KeepTextAside(Platform::DataDir() + "/" + DataPath::DataKey, text);
        Log::Error("The stored player data is unreadable (" + why + "); it was kept as " + aside +
                   " and the app starts from first-run settings.");
        return false;
    }
    auto doc = std::make_shared<PlayerData>();
    std::vector<std::string> mistyped;
    FromJson(*doc, j, &mistyped);
    if (!mistyped.empty()) {
        std::string paths;
        for (const auto& p : mistyped) paths += (paths.empty() ? "" : ", ") + p;
        // Stored documents may rely on the zero, so it stays; the log says where it came from.
        Log::Warning("The stored player data has values of the wrong type at " + paths +
                     "; they read as false, 0 or empty text.");
    }
    // Assigned only once the new document is filled, so a failed load leaves playerData as it was.
    playerData = doc;
    return true;
}

void DataBaseModel::SaveData() {
    // Quitting can come before CreateData has run; there is nothing to store then.
    if (!playerData) return;
    Prefs::SetString(DataPath::DataKey, playerData->Serialize());
}

void DataBaseModel::CreateData(Action callBack) {
    if (!LoadData()) {
        auto doc = std::make_shared<PlayerData>();
        doc->info = CreatePlayerInfo();
        doc->appinfor = CreateAppInfor();
        playerData = doc;
        SaveData();
    }
    if (callBack) callBack();
}

bool DataBaseModel::ReadDataByPath(const std::string& path, std::any& out) {
    if (!playerData) {
        Log::Error("ReadData before the player data was created: '" + path + "'.");
        return false;
    }
    auto names = Split(path);
    RecordBase* current = playerData.get();
    // Stops before the last name, which is looked up as a field and not entered; a path like
    // "info" skips the loop and reads from the root.
    for (size_t i = 0; i + 1 < names.size(); ++i) {
        current = current->ChildRecord(names[i]);
        if (!current) {
            Log::Error("ReadData: '" + path + "' names no record of the player data.");
            return false;
        }
    }
    if (!current->GetField(names.back(), out)) {
        Log::Error("ReadData: '" + path + "' names no field of the player data.");
        return false;
    }
    return true;
}

bool DataBaseModel::UpdateData(const std::string& path, const std::any& dataNew, Action callBack) {
    if (!playerData) {
        Log::Error("UpdateData before the player data was created: '" + path + "'.");
        return false;
    }
    auto names = Split(path);
    // Holds one value per path prefix: the records passed on the way, then the new value.
    std::vector<std::any> changes;
    RecordBase* current = playerData.get();
    for (size_t i = 0; i + 1 < names.size(); ++i) {
        std::any child;
        RecordBase* next = current->ChildRecord(names[i]);
        if (!next || !current->GetField(names[i], child)) {
            Log::Error("UpdateData: '" + path + "' names no record of the player data; nothing was changed.");
            return false;
        }
        changes.push_back(std::move(child));
        current = next;
    }
    // The one step that modifies the document; the checks before it return with nothing changed.
    if (!current->SetField(names.back(), dataNew)) {
        Log::Error("UpdateData: '" + path + "' names no field of that type; nothing was changed.");
        return false;
    }
    changes.push_back(dataNew);
    if (callBack) callBack();
    std::string prefix;
    // For "info/removead" this triggers "info" with the player record, then "info/removead" with
    // the new value.
    for (size_t i = 0; i < names.size(); ++i) {
        prefix = i == 0 ? names[0] : prefix + "/" + names[i];
        DataTrigger::TriggerEventData(changes[i], prefix);
    }
    SaveData();
    return true;
}

}  // namespace fb
