#pragma once
#include "app/data/DataAPIController.h"
#include "app/data/DataTrigger.h"
#include "app/settings/GameSettingMgr.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/GameObject.h"
#include "support/EngineFixture.h"

namespace fb::test {

/// An engine with the preference store open and the data store and settings managers in place.
class ShellTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        DataTrigger::Reset();
        Prefs::Open(dataDir);
    }
    void TearDown() override {
        DataTrigger::Reset();
        EngineTest::TearDown();
    }
    /// Makes the managers; with init, runs InitData and Initilize as the boot chain does.
    void MakeManagers(bool init = true) {
        GameObject& go = GameObject::Create("Managers");
        model = &go.AddComponent<DataBaseModel>();
        data = &go.AddComponentWith<DataAPIController>([&](DataAPIController& c) { c.model = model; });
        settings = &go.AddComponent<GameSettingMgr>();
        if (init) data->InitData([this] { settings->Initilize(nullptr); });
    }
    std::string Stored() { return Prefs::GetString("DataPlayer"); }

    DataBaseModel* model = nullptr;
    DataAPIController* data = nullptr;
    GameSettingMgr* settings = nullptr;
};

}  // namespace fb::test
