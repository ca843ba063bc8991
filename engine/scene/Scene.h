#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"

namespace fb {

/// The first active component of type T in the loaded scenes, or null.
template <class T>
T* FindObjectOfType();

/// A set of objects loaded together. Owns its objects; root objects keep their order.
class Scene {
public:
    Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    const std::vector<GameObject*>& rootObjects() const { return roots_; }
    size_t objectCount() const { return objects_.size(); }

    /// Destroys every object now (OnDisable, OnDestroy), as an unload does.
    void Clear();

private:
    friend class GameObject;
    friend class Transform;
    friend class ObjectLifecycle;
    friend class SceneManager;
    GameObject& Adopt(std::unique_ptr<GameObject> obj);
    void AddRoot(GameObject* go) { roots_.push_back(go); }
    void RemoveRoot(GameObject* go);
    int RootIndex(const GameObject* go) const;
    void SetRootIndex(GameObject* go, int index);
    void MoveSubtreeTo(GameObject& go, Scene& target);
    std::unique_ptr<GameObject> Release(GameObject* go);

    std::string name_;
    int buildIndex_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> roots_;
};

/// Engine-internal bookkeeping of component lifecycles, destroys and the per-frame lists.
class ObjectLifecycle {
public:
    /// While a batch is open, Awake/OnEnable wait until it closes (scene builds, Instantiate),
    /// so that builders can set editor values before a component wakes.
    struct Batch {
        Batch();
        ~Batch();
    };
    static void Register(Component& c);
    static void Unregister(Component& c);
    /// Brings a component's Awake/OnEnable/OnDisable in line with its object's state.
    static void Refresh(Component& c);
    static void HierarchyActiveChanged(GameObject& root);
    static void MarkDestroy(GameObject& go);
    static void MarkDestroy(Component& c);
    /// End-of-frame: runs OnDisable/OnDestroy for what was marked and frees it.
    static void FlushDestroys();
    /// Frees an object and its subtree now.
    static void DestroyNow(GameObject& go);
    static void RunStarts();
    static void RunUpdates();
    static void RunLateUpdates();
    /// Calls f on every live component that is active and enabled (creation order).
    static void ForEachActive(const std::function<void(Component&)>& f);
    static size_t ComponentCount();
    /// First active, enabled component (creation order) for which pred holds.
    static Component* FindFirst(const std::function<bool(Component&)>& pred);
    /// Forgets every list; used when the engine shuts down.
    static void Reset();

private:
    static void Compact();
};

}  // namespace fb

namespace fb {
template <class T>
T* FindObjectOfType() {
    return static_cast<T*>(ObjectLifecycle::FindFirst([](Component& c) { return dynamic_cast<T*>(&c) != nullptr; }));
}
}  // namespace fb
