#pragma once
#include <any>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Object.h"

namespace fb {

class GameObject;
class Transform;
class Collider;
struct Collision;
class Routine;
struct RoutineHandle;

/// A field that a clone does not copy: it starts at its default value in every copy.
template <class T>
struct Transient {
    T value{};
    Transient() = default;
    Transient(const T& v) : value(v) {}
    Transient(const Transient&) : value{} {}
    Transient& operator=(const T& v) {
        value = v;
        return *this;
    }
    Transient& operator=(const Transient& o) {
        value = o.value;
        return *this;
    }
    operator T&() { return value; }
    operator const T&() const { return value; }
    T* operator->() { return &value; }
};

/// Behaviour attached to a GameObject. Engine-called moments, in the order of a frame:
///  Awake (at creation or instantiation, if active), OnEnable, Start (once, before the first
///  Update), Update, LateUpdate, OnDisable, OnDestroy; OnApplicationPause/Quit; physics contacts.
/// A clone copies every field except Transient ones; Refs into the copied hierarchy are remapped.
class Component : public Object {
public:
    Component() = default;
    Component(const Component& o);
    ~Component() override;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    /// Enabled flag of this component (Unity's Behaviour.enabled).
    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    /// Enabled and on an object active in the hierarchy.
    bool isActiveAndEnabled() const;

    // Convenience passthroughs.
    template <class T>
    T* GetComponent() const;
    const std::string& name() const;

    // Timed routines owned by this component; they end with it and stop when it is disabled.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle h);
    void StopAllRoutines();

    /// Registers a handler for messages of this name sent to this component's object.
    void OnMessage(std::string name, std::function<void(const std::any&)> handler);

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    /// Called on a fresh clone after its fields were copied, before its Awake.
    virtual void OnCloned() {}

private:
    friend class GameObject;
    friend class ObjectLifecycle;
    using Cloner = Component* (*)(const Component& src, GameObject& dst);
    GameObject* gameObject_ = nullptr;
    Cloner cloner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;  // OnEnable ran and OnDisable has not yet
    std::vector<std::pair<std::string, std::function<void(const std::any&)>>> messageHandlers_;
};

}  // namespace fb
