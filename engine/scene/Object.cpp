/*
 * Hands out generation-checked slots so that handles can outlive their objects. Reserve picks a
 * slot, Add fills it at once and Bind fills it later; Remove empties it and puts it on the free
 * list for reuse.
 */
#include "engine/scene/Object.h"

namespace fb {

CloneContext* CloneContext::current = nullptr;

std::vector<ObjectRegistry::Slot>& ObjectRegistry::slots() {
    static std::vector<Slot> s(1);
    return s;
}

std::vector<uint32_t>& ObjectRegistry::freeList() {
    static std::vector<uint32_t> f;
    return f;
}

Handle ObjectRegistry::Reserve() {
    auto& s = slots();
    auto& f = freeList();
    uint32_t index;
    if (!f.empty()) {
        index = f.back();
        f.pop_back();
    } else {
        index = static_cast<uint32_t>(s.size());
        s.emplace_back();
    }
    return {index, s[index].generation};
}

Handle ObjectRegistry::Add(Object* obj) {
    Handle h = Reserve();
    slots()[h.index].object = obj;
    return h;
}

void ObjectRegistry::Bind(Handle h, Object* obj) {
    auto& s = slots();
    if (h.index != 0 && h.index < s.size() && s[h.index].generation == h.generation) s[h.index].object = obj;
}

// If {5, 1} is removed, slot 5 moves to generation 2. The next Reserve returns {5, 2}, while
// looking up {5, 1} yields null.
void ObjectRegistry::Remove(Handle h) {
    auto& s = slots();
    if (h.index == 0 || h.index >= s.size() || s[h.index].generation != h.generation) return;
    s[h.index].object = nullptr;
    // A new generation makes every outstanding handle to this slot stale.
    if (++s[h.index].generation == 0) s[h.index].generation = 1;
    freeList().push_back(h.index);
}

size_t ObjectRegistry::LiveCount() {
    size_t n = 0;
    for (auto& slot : slots())
        if (slot.object) ++n;
    return n;
}

Object::Object(const Object& other) {
    CloneContext* ctx = CloneContext::current;
    Handle reserved = ctx ? ctx->Lookup(other.handle_) : Handle{};
    // Lookup returns its argument when the map has no entry, so an equal handle means no slot was
    // reserved.
    if (ctx && reserved != other.handle_) {
        handle_ = reserved;
        ObjectRegistry::Bind(handle_, this);
    } else {
        handle_ = ObjectRegistry::Add(this);
    }
}

}  // namespace fb
