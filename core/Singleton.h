#pragma once
// Three ways of reaching one live object by its class.
#include <memory>

#include "core/TypeName.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace fb {

/// A plain object (not a component), created on first use and kept for the whole run.
template <class T>
class Singleton {
public:
    static T& Instance() {
        if (!instance) instance = std::make_unique<T>();
        return *instance;
    }

protected:
    static inline std::unique_ptr<T> instance;
};

/// A component of which one live instance per type is reached through the class; looked up
/// among the loaded scenes' active objects on first use, or again once the stored one is gone.
/// There is no duplicate check: a second T is never returned while the first lives.
template <class T>
class SceneSingleton : public Component {
public:
    static T* Instance() {
        if (!instance) instance = FindObjectOfType<T>();
        return instance.get();
    }

    /// Clears the stored instance, whichever T was destroyed. A subclass with its own OnDestroy
    /// replaces this; its stale reference reads as none anyway, so Instance still finds a new T.
    void OnDestroy() override { instance = nullptr; }

protected:
    static inline Ref<T> instance;
};

/// A component that keeps its first instance alive across scene loads and destroys the
/// objects of later duplicates as they are created.
template <class T>
class PersistentSingleton : public Component {
public:
    static T* Instance() {
        if (!instance) instance = FindObjectOfType<T>();
        if (!instance) Log::Error(SimpleTypeName<T>() + "== null.");
        return instance.get();
    }

protected:
    /// Subclasses that override Awake call this first.
    void Awake() override {
        if (instance) {
            GameObject::Destroy(&gameObject());
            return;
        }
        instance = gameObject().template GetComponent<T>();
        GameObject::DontDestroyOnLoad(gameObject());
    }

    static inline Ref<T> instance;
};

}  // namespace fb
