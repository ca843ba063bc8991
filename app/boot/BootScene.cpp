/*
 * Assembles the managers as one tree: the root carries BootMgr, its children the player data and
 * the settings. Model and facade share one object, and the facade gets its model reference here.
 */
#include "app/boot/BootScene.h"

#include "app/boot/BootMgr.h"
#include "app/data/DataAPIController.h"
#include "app/settings/GameSettingMgr.h"
#include "engine/scene/Scene.h"

namespace fb {

void BuildBootScene(Scene&) {
    GameObject& root = GameObject::Create("Managers");
    GameObject& data = GameObject::Create("DataAPIController", &root.transform());
    auto& model = data.AddComponent<DataBaseModel>();
    data.AddComponentWith<DataAPIController>([&](DataAPIController& c) { c.model = &model; });
    GameObject::Create("GameSettingMgr", &root.transform()).AddComponent<GameSettingMgr>();
    root.AddComponent<BootMgr>();
}

}  // namespace fb
