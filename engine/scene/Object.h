#pragma once
// Identity of engine objects and weak references to them.
//
// Every GameObject and Component has a handle {index, generation} in one registry. A Ref<T> stores
// only the handle, so a reference to a destroyed object reads as none instead of dangling.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace fb {

class Object;

/// A slot index and the slot's generation when the handle was taken; {0, 0} is none.
struct Handle {
    uint32_t index = 0;
    uint32_t generation = 0;
    bool operator==(const Handle&) const = default;
    explicit operator bool() const { return index != 0; }
};

/// Maps handles to live objects. Slot 0 is never used.
class ObjectRegistry {
public:
    static Handle Add(Object* obj);
    /// Takes a slot without an object yet; Bind fills it (used while cloning).
    static Handle Reserve();
    static void Bind(Handle h, Object* obj);
    static void Remove(Handle h);
    static Object* Get(Handle h) {
        auto& s = slots();
        if (h.index == 0 || h.index >= s.size()) return nullptr;
        const Slot& slot = s[h.index];
        return slot.generation == h.generation ? slot.object : nullptr;
    }
    static size_t LiveCount();

private:
    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 1;
    };
    static std::vector<Slot>& slots();
    static std::vector<uint32_t>& freeList();
};

/// Maps template objects to their clones while Instantiate copies components, so that references
/// inside the copied hierarchy point at the copy.
class CloneContext {
public:
    static CloneContext* current;
    std::vector<std::pair<Handle, Handle>> map;  // template handle -> clone handle
    const Object* pendingSource = nullptr;        // object being copy-constructed
    Handle Lookup(Handle h) const {
        for (auto& [from, to] : map)
            if (from == h) return to;
        return h;
    }
};

/// Base of GameObject and Component.
class Object {
public:
    Object() : handle_(ObjectRegistry::Add(this)) {}
    /// A copy is a new object; inside Instantiate it takes the slot reserved for it.
    Object(const Object& other);
    Object& operator=(const Object&) = delete;
    virtual ~Object() { ObjectRegistry::Remove(handle_); }

    Handle handle() const { return handle_; }
    /// True once Destroy was called (the object is removed at the end of the frame).
    bool IsDestroying() const { return destroying_; }

protected:
    friend class ObjectLifecycle;
    bool destroying_ = false;

private:
    Handle handle_;
};

/// A weak reference: reads as none once the target is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : handle_(p ? static_cast<const Object*>(p)->handle() : Handle{}) {}
    Ref(T& p) : handle_(static_cast<const Object&>(p).handle()) {}
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& o) : handle_(o.handle()) {}
    Ref(const Ref& o) : handle_(Remapped(o.handle_)) {}
    Ref& operator=(const Ref& o) = default;

    T* get() const { return static_cast<T*>(ObjectRegistry::Get(handle_)); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    operator T*() const { return get(); }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const T* p) const { return get() == p; }
    Handle handle() const { return handle_; }

private:
    static Handle Remapped(Handle h) { return CloneContext::current ? CloneContext::current->Lookup(h) : h; }
    Handle handle_;
};

}  // namespace fb
