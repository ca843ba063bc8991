#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Scene.h"

namespace fb {

/// Builds the objects of one scene; runs with the new scene as the target of GameObject::Create.
using SceneBuilder = std::function<void(Scene&)>;

struct SceneEntry {
    std::string name;
    SceneBuilder build;
};

/// Progress of an asynchronous scene load.
struct AsyncOperation {
    float progress = 0.0f;
    bool isDone = false;
    /// Runs once, in the frame the new scene is in place.
    std::function<void(AsyncOperation&)> completed;
};

/// The build list and the loaded scenes. Index 0 of the build list is the boot scene.
class SceneManager {
public:
    static void SetBuildList(std::vector<SceneEntry> entries);
    static const std::vector<SceneEntry>& BuildList();
    static int sceneCountInBuildSettings() { return static_cast<int>(BuildList().size()); }
    /// Build index of a scene name, or -1.
    static int IndexOf(const std::string& name);

    /// Replaces every loaded scene (but the keep-alive one) with this one on a later frame.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    /// Replaces the loaded scenes now (start-up and tests).
    static Scene* LoadScene(int buildIndex);
    static Scene* LoadScene(const std::string& name);

    /// The scene loaded last; new objects go there.
    static Scene& GetActiveScene();
    /// The scene objects marked DontDestroyOnLoad live in.
    static Scene& KeepAliveScene();
    /// Where GameObject::Create puts a root object: the scene being built, else the active one.
    static Scene& TargetScene();
    static std::vector<Scene*> LoadedScenes();

    /// How many scenes have been built since start-up; a frame across which it changes built one.
    static uint64_t BuildCount();

    /// Frame hook: advances pending loads.
    static void Tick();
    /// Unloads everything, keep-alive scene included.
    static void Reset();
};

}  // namespace fb
