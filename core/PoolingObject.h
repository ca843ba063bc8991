#pragma once
#include <deque>
#include <map>
#include <string>

#include "core/Singleton.h"

namespace fb {

/// Deactivated components kept for reuse, first in first out, in lists keyed by the simple type
/// name (so same-named types of two namespaces share a list). The pool owns nothing: the
/// components stay scene objects, inactive while they wait.
class PoolingObject : public Singleton<PoolingObject> {
public:
    /// A waiting component of Obj's type, still inactive, or none (the caller makes a new one).
    /// The first request for a type enrols it in the pool.
    template <class Obj>
    Obj* CreatePooling(Obj* object) {
        (void)object;  // names the type only
        auto it = dic_PoolingObjet().find(SimpleTypeName<Obj>());
        if (it == dic_PoolingObjet().end()) {
            dic_PoolingObjet()[SimpleTypeName<Obj>()];
            return nullptr;
        }
        // Entries of unloaded scenes read as none; hand out the first live one.
        while (!it->second.empty()) {
            Ref<Component> r = it->second.front();
            it->second.pop_front();
            if (Component* c = r.get()) return dynamic_cast<Obj*>(c);
        }
        return nullptr;
    }

    /// Hands a component back: pooled types are deactivated and queued, others destroyed.
    template <class Obj>
    static void DestroyPooling(Obj* object) {
        if (!object) return;
        auto it = dic_PoolingObjet().find(SimpleTypeName<Obj>());
        if (it == dic_PoolingObjet().end()) {
            GameObject::Destroy(&object->gameObject());
            return;
        }
        object->gameObject().SetActive(false);
        it->second.emplace_back(object);
    }

    /// The whole run's map, shared by every PoolingObject.
    static std::map<std::string, std::deque<Ref<Component>>>& dic_PoolingObjet() {
        static std::map<std::string, std::deque<Ref<Component>>> map;
        return map;
    }
};

}  // namespace fb
