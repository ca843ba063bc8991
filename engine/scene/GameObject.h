#pragma once
#include <any>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace fb {

class Scene;

/// An entity of the scene graph: a transform, a name, a tag, a layer, an active flag and components.
/// Objects are owned by their scene; hold them through Ref<GameObject>.
class GameObject : public Object {
public:
    /// Makes an object in the active scene (or the scene being built), under parent if given.
    static GameObject& Create(std::string name = "GameObject", Transform* parent = nullptr);
    /// Clones an object with its children and components; the clone is named name + "(Clone)".
    static GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);
    static GameObject& Instantiate(const GameObject& original, Vector3 position, Quaternion rotation,
                                   Transform* parent = nullptr);
    /// Marks an object (and its children) to be destroyed at the end of this frame.
    static void Destroy(GameObject* obj);
    /// Destroys a component at the end of this frame.
    static void Destroy(Component* c);
    /// Keeps a root object alive across scene loads.
    static void DontDestroyOnLoad(GameObject& obj);

    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";
    /// Physics and render layer, 0..31.
    int layer = 0;

    Transform& transform() { return *transform_; }
    const Transform& transform() const { return *transform_; }
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);
    bool CompareTag(std::string_view t) const { return tag == t; }
    Scene* scene() const { return scene_; }

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        return *static_cast<T*>(Attach(std::make_unique<T>(std::forward<Args>(args)...), &CloneAs<T>, {}));
    }
    /// Adds a component and runs init on it before its Awake, as scene builders set editor values.
    template <class T, class F>
    T& AddComponentWith(F&& init) {
        auto c = std::make_unique<T>();
        T* raw = c.get();
        return *static_cast<T*>(Attach(std::move(c), &CloneAs<T>, [&] { init(*raw); }));
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    /// Depth-first search of this object and its children.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    /// Calls every handler of that name registered by this object's components. A missing receiver
    /// is logged as an error only when requireReceiver is set. Returns whether anyone received it.
    bool SendMessage(std::string_view message, const std::any& arg = {}, bool requireReceiver = false);

private:
    friend class Scene;
    friend class Transform;
    friend class ObjectLifecycle;
    friend class Component;
    GameObject() = default;
    GameObject(const GameObject& o)
        : Object(o), name(o.name), tag(o.tag), layer(o.layer), activeSelf_(o.activeSelf_) {}

    template <class T>
    static Component* CloneAs(const Component& src, GameObject& dst) {
        std::unique_ptr<Component> c;
        if constexpr (std::is_copy_constructible_v<T>)
            c = std::make_unique<T>(static_cast<const T&>(src));
        else
            c = std::make_unique<T>();
        return dst.AttachClone(std::move(c), &CloneAs<T>);
    }
    Component* Attach(std::unique_ptr<Component> c, Component::Cloner cloner, const std::function<void()>& init);
    Component* AttachClone(std::unique_ptr<Component> c, Component::Cloner cloner);
    void CollectSubtree(std::vector<GameObject*>& out);

    Transform* transform_ = nullptr;
    Scene* scene_ = nullptr;
    bool activeSelf_ = true;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (int i = 0; i < transform_->childCount(); ++i)
        if (T* t = transform_->GetChild(i).gameObject().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy()) return out;
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (int i = 0; i < transform_->childCount(); ++i)
        for (T* t : transform_->GetChild(i).gameObject().GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = transform_; t; t = t->parent())
        if (T* c = t->gameObject().GetComponent<T>()) return c;
    return nullptr;
}

}  // namespace fb
