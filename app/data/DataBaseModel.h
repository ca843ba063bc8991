#pragma once
#include <any>
#include <memory>
#include <string>
#include <vector>

#include "app/data/PlayerData.h"
#include "core/Action.h"
#include "engine/log/Log.h"
#include "engine/scene/Component.h"

namespace fb {

/// Owns the in-memory player data document: load or create, path reads, path writes that
/// notify every path prefix (root first) and store the whole document at once.
class DataBaseModel : public Component {
public:
    /// None until CreateData has run.
    std::shared_ptr<PlayerData> playerData;

    /// Loads the stored document or creates the first-run one, then calls back.
    void CreateData(Action callBack);
    /// The value at a slash-separated path: records by shared pointer (the stored record itself),
    /// plain values by copy. A bad path or type logs an error and gives T's zero value.
    template <class T>
    T ReadData(const std::string& path) {
        std::any value;
        if (!ReadDataByPath(path, value)) return T{};
        if (const T* v = std::any_cast<T>(&value)) return *v;
        Log::Error("ReadData: the value at '" + path + "' has another type than the one asked for.");
        return T{};
    }
    /// Sets the field at path to dataNew (which must have the field's type), calls back, notifies
    /// the listeners of every prefix of the path from the root down, then saves. A bad path or a
    /// value of the wrong type changes nothing, notifies nobody, saves nothing and returns false.
    bool UpdateData(const std::string& path, const std::any& dataNew, Action callBack);

    /// Reads "DataPlayer" from the preference store into a fresh document; false when absent or
    /// unreadable (an unreadable text is logged and kept aside in the data folder).
    bool LoadData();
    /// Stores the whole document as JSON text under "DataPlayer".
    void SaveData();
    /// The first-run configuration record, with the build's ad units and product.
    static std::shared_ptr<AppInfor> CreateAppInfor();
    static std::shared_ptr<PlayerInfo> CreatePlayerInfo();

    void OnApplicationQuit() override { SaveData(); }

private:
    bool ReadDataByPath(const std::string& path, std::any& out);
    static std::vector<std::string> Split(const std::string& path);
};

}  // namespace fb
