#pragma once
#include <memory>

#include "app/data/DataBaseModel.h"
#include "core/Singleton.h"

namespace fb {

/// The facade through which the shell reads and writes the player data document.
class DataAPIController : public SceneSingleton<DataAPIController> {
public:
    /// The model of the boot scene (editor value).
    Ref<DataBaseModel> model;

    void InitData(Action callBack) { model->CreateData(std::move(callBack)); }
    void UpdateInfo(std::shared_ptr<PlayerInfo> playerInfo) { model->UpdateData(DataPath::INFO, playerInfo, nullptr); }
    void UpdateAppInfor(std::shared_ptr<AppInfor> appInfor) { model->UpdateData(DataPath::AppInfor, appInfor, nullptr); }
    bool IsRemoveAds() { return model->ReadData<bool>(DataPath::INFORemoveAds); }
    /// The document is loaded or created (false in a run stopped before the boot's first frame).
    bool HasData() const { return model && model->playerData; }
    /// The stored records themselves, not copies.
    std::shared_ptr<AppInfor> GetAppInfo() { return model->ReadData<std::shared_ptr<AppInfor>>(DataPath::AppInfor); }
    std::shared_ptr<PlayerInfo> GetPlayerInfo() { return model->ReadData<std::shared_ptr<PlayerInfo>>(DataPath::INFO); }

    void Start() override {
        if (model) model->CreateData(nullptr);
    }
};

/// Key helpers: ToKey(5) is "K_5"; FromKey("K_5") is 5 (0 when the text has no number after "_").
struct MethodExpension {
    template <class T>
    static std::string ToKey(const T& obj) {
        if constexpr (std::is_convertible_v<T, std::string>)
            return "K_" + std::string(obj);
        else
            return "K_" + std::to_string(obj);
    }
    static int FromKey(const std::string& text);
};

/// Writes a record to a file under the data folder and reads it back.
struct DataSystemScript {
    /// Largest file written or read.
    static constexpr size_t kMaxFileBytes = 1024 * 1024;
    static void Save(const RecordBase& record, const std::string& fileName);
    /// False (and "Save file not found" logged) when the file is missing.
    static bool Load(RecordBase& record, const std::string& fileName);
};

}  // namespace fb
