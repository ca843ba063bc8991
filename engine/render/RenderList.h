#pragma once
// Live lists of enabled render components, so the renderer and Camera::main() never scan every
// component of every scene. Components join in OnEnable and leave in OnDisable (and when freed).
#include <algorithm>
#include <vector>

namespace fb {

template <class T>
class RenderList {
public:
    /// In the order the components were enabled.
    static const std::vector<T*>& items() { return items_; }
    static void Add(T* c) {
        if (std::find(items_.begin(), items_.end(), c) == items_.end()) items_.push_back(c);
    }
    static void Remove(T* c) {
        auto it = std::find(items_.begin(), items_.end(), c);
        if (it != items_.end()) items_.erase(it);
    }

private:
    static inline std::vector<T*> items_;
};

}  // namespace fb
