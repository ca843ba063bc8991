/*
 * Defines the stored document as plain records whose VisitFields hands a visitor each field's name
 * with a reference to the field. That one listing ties a field to its text name, so a field left
 * out of it is unknown to code that works through the visitor. The names also form the slash paths
 * in DataPath, which DataBaseModel walks from PlayerData down.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/json/Record.h"

namespace fb {

/// Player settings and counters. Fields start at their zero values; first-run values are set by
/// the data store when it creates the document.
struct PlayerInfo : Record<PlayerInfo> {
    bool isfirstplay = false;
    bool removead = false;
    bool vibrate = false;
    bool sound = false;
    bool israte = false;
    double musicnumber = 0.0;
    int32_t seasonumber = 0;

    template <class V>
    void VisitFields(V&& v) {
        // DataPath spells some of these names out again; renaming one here means changing its path
        // too.
        v("isfirstplay", isfirstplay);
        v("removead", removead);
        v("vibrate", vibrate);
        v("sound", sound);
        v("israte", israte);
        v("musicnumber", musicnumber);
        v("seasonumber", seasonumber);
    }
};

/// Application configuration; every value is text, numbers as decimal text.
struct AppInfor : Record<AppInfor> {
    // A new value must reach UpdateData as a std::string: a bare literal would arrive in the
    // std::any as const char*, which is another type.
    std::string version_name, version_code, admob_show_banner, admob_show_inter, admob_show_native,
        admob_show_reward, inter_start, inter_delay, admob_banner, admob_inter, admob_native, admob_reward,
        admob_account, product, update_mode, update_tile, update_message, update_action, update_link;

    template <class V>
    void VisitFields(V&& v) {
        v("version_name", version_name);
        v("version_code", version_code);
        v("admob_show_banner", admob_show_banner);
        v("admob_show_inter", admob_show_inter);
        v("admob_show_native", admob_show_native);
        v("admob_show_reward", admob_show_reward);
        v("inter_start", inter_start);
        v("inter_delay", inter_delay);
        v("admob_banner", admob_banner);
        v("admob_inter", admob_inter);
        v("admob_native", admob_native);
        v("admob_reward", admob_reward);
        v("admob_account", admob_account);
        v("product", product);
        v("update_mode", update_mode);
        v("update_tile", update_tile);
        v("update_message", update_message);
        v("update_action", update_action);
        v("update_link", update_link);
    }
};

/// The player data document, stored as one JSON text under "DataPlayer".
struct PlayerData : Record<PlayerData> {
    // Both records exist from construction, so a path can descend into them before any value is
    // set.
    std::shared_ptr<PlayerInfo> info = std::make_shared<PlayerInfo>();
    std::shared_ptr<AppInfor> appinfor = std::make_shared<AppInfor>();

    template <class V>
    void VisitFields(V&& v) {
        // DataBaseModel::LoadData looks for these two keys in the stored JSON and rejects a text
        // with neither.
        v("info", info);
        v("appinfor", appinfor);
    }
};

/// The document's key and paths.
struct DataPath {
    // A preference key and not a path; the constants below are paths from the document root.
    static inline const std::string DataKey = "DataPlayer";
    static inline const std::string INFO = "info";
    static inline const std::string AppInfor = "appinfor";
    static inline const std::string INFORemoveAds = "info/removead";
    static inline const std::string INFOMusic = "info/musicnumber";
    static inline const std::string INFOVibration = "info/vibrate";
    static inline const std::string INFOIsFirstPlay = "info/isfirstplay";
};

}  // namespace fb
