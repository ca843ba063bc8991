/*
 * Builds scenes from a registered list and swaps them in, either at once or some ticks later. Both
 * paths end in Replace, which clears the loaded scenes and runs the builder for the new one.
 * Asynchronous requests wait in a queue that Tick advances. The keep-alive scene stays outside the
 * swap and is cleared only by Reset, while a fallback scene serves as the active one when nothing
 * is loaded.
 */
#include "engine/scene/SceneManager.h"

#include "engine/log/Log.h"
#include "engine/log/Trace.h"

namespace fb {

namespace {
struct Pending {
    int index;
    std::shared_ptr<AsyncOperation> op;
    int framesLeft;
};
struct State {
    std::vector<SceneEntry> buildList;
    std::unique_ptr<Scene> keepAlive;
    std::vector<std::unique_ptr<Scene>> loaded;
    std::unique_ptr<Scene> fallback;  // target when nothing is loaded yet
    Scene* building = nullptr;
    std::vector<Pending> pending;
    uint64_t builds = 0;  // kept across Reset: callers compare values taken before and after a frame
};
State& S() {
    static State s;
    return s;
}
}  // namespace

void SceneManager::SetBuildList(std::vector<SceneEntry> entries) { S().buildList = std::move(entries); }
const std::vector<SceneEntry>& SceneManager::BuildList() { return S().buildList; }

// The first entry wins when names repeat; -1 means not found.
int SceneManager::IndexOf(const std::string& name) {
    for (size_t i = 0; i < S().buildList.size(); ++i)
        if (S().buildList[i].name == name) return static_cast<int>(i);
    return -1;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    auto op = std::make_shared<AsyncOperation>();
    if (buildIndex < 0 || buildIndex >= sceneCountInBuildSettings()) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) +
                   " is not in the build list; add it to the build list first.");
        return op;  // never completes, like a load that cannot start
    }
    Trace::Emit("scene", {{"action", "load_start"}, {"name", S().buildList[buildIndex].name}, {"index", buildIndex}});
    // The work is spread over later frames: progress shows in one, the swap happens in the next.
    S().pending.push_back({buildIndex, op, 2});
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    int index = IndexOf(name);
    if (index < 0) {
        Log::Error("Scene '" + name + "' couldn't be loaded because it has not been added to the build list.");
        return std::make_shared<AsyncOperation>();
    }
    return LoadSceneAsync(index);
}

// Does no range check: index must be valid for the current build list.
static Scene* Replace(int index) {
    State& s = S();
    // Unload in reverse order of loading.
    while (!s.loaded.empty()) {
        s.loaded.back()->Clear();
        s.loaded.pop_back();
    }
    if (s.fallback) s.fallback->Clear();
    auto scene = std::make_unique<Scene>(s.buildList[index].name, index);
    Scene* raw = scene.get();
    // Listed before the build, so GetActiveScene already returns it when Awake runs. By then
    // building has been restored, because the batch closes last.
    s.loaded.push_back(std::move(scene));
    {
        ObjectLifecycle::Batch batch;  // Awake runs after the builder set every editor value
        Scene* saved = s.building;
        s.building = raw;
        s.buildList[index].build(*raw);
        s.building = saved;
    }
    // Counted after the batch closes, so Awake handlers of this scene still see the old value.
    ++s.builds;
    Trace::Emit("scene", {{"action", "loaded"}, {"name", raw->name()}, {"index", index}});
    return raw;
}

Scene* SceneManager::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= sceneCountInBuildSettings()) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) + " is not in the build list.");
        return nullptr;
    }
    Trace::Emit("scene", {{"action", "load_start"}, {"name", S().buildList[buildIndex].name}, {"index", buildIndex}});
    return Replace(buildIndex);
}

Scene* SceneManager::LoadScene(const std::string& name) {
    int index = IndexOf(name);
    if (index < 0) {
        Log::Error("Scene '" + name + "' is not in the build list.");
        return nullptr;
    }
    return LoadScene(index);
}

void SceneManager::Tick() {
    auto& pending = S().pending;
    for (size_t i = 0; i < pending.size();) {
        Pending& p = pending[i];
        if (--p.framesLeft > 0) {
            p.op->progress = 0.9f;
            ++i;
            continue;
        }
        // Taken out of the queue before Replace, since Awake or the completed handler may queue
        // another load and reallocate the vector. i stays put because the next entry has shifted
        // into its place.
        Pending done = std::move(p);
        pending.erase(pending.begin() + static_cast<long>(i));
        Replace(done.index);
        done.op->progress = 1.0f;
        done.op->isDone = true;
        if (done.op->completed) done.op->completed(*done.op);
    }
}

uint64_t SceneManager::BuildCount() { return S().builds; }

// The latest loaded scene, or a fallback created on first use with build index -1, so callers
// always get a scene.
Scene& SceneManager::GetActiveScene() {
    State& s = S();
    if (!s.loaded.empty()) return *s.loaded.back();
    if (!s.fallback) s.fallback = std::make_unique<Scene>("Untitled", -1);
    return *s.fallback;
}

Scene& SceneManager::KeepAliveScene() {
    if (!S().keepAlive) S().keepAlive = std::make_unique<Scene>("DontDestroyOnLoad", -1);
    return *S().keepAlive;
}

Scene& SceneManager::TargetScene() { return S().building ? *S().building : GetActiveScene(); }

// Keep-alive comes first, then the fallback, then loaded scenes in load order. The pointers are
// not owning and end with their scenes.
std::vector<Scene*> SceneManager::LoadedScenes() {
    std::vector<Scene*> out;
    if (S().keepAlive) out.push_back(S().keepAlive.get());
    if (S().fallback) out.push_back(S().fallback.get());
    for (auto& sc : S().loaded) out.push_back(sc.get());
    return out;
}

void SceneManager::Reset() {
    State& s = S();
    // Waiting operations are dropped: isDone stays false and their completed handlers are not
    // called.
    s.pending.clear();
    while (!s.loaded.empty()) {
        s.loaded.back()->Clear();
        s.loaded.pop_back();
    }
    if (s.fallback) s.fallback->Clear();
    s.fallback.reset();
    if (s.keepAlive) s.keepAlive->Clear();
    s.keepAlive.reset();
    s.buildList.clear();
}

}  // namespace fb
