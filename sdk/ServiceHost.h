#pragma once
// Home of the local service stand-ins (ads, analytics) for one engine run: a hidden object kept
// across scene loads. It runs their timers on unscaled time from its Update, so every service
// event reaches the app on the main thread, at a frame's update phase, never inside the call that
// caused it. Its state dies with it at engine shutdown, so each run starts clean.
#include <cstdint>
#include <functional>
#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace fb::sdk {

class ServiceHost : public Component {
public:
    /// The run's host, made on first use.
    static ServiceHost& Get();
    /// The run's host if there is one; never makes one (safe from destructors during shutdown).
    static ServiceHost* Find();

    /// Runs fn once, `seconds` of unscaled time from now (0: at the next update). Never 0.
    uint64_t After(double seconds, std::function<void()> fn);
    void Cancel(uint64_t id);
    bool IsPending(uint64_t id) const;
    size_t pendingCount() const { return timers_.size(); }

    /// The run's one instance of T, made on first use.
    template <class T>
    std::shared_ptr<T> State() {
        for (auto& [type, ptr] : states_)
            if (type == std::type_index(typeid(T))) return std::static_pointer_cast<T>(ptr);
        auto made = std::make_shared<T>();
        states_.emplace_back(std::type_index(typeid(T)), made);
        return made;
    }

    void Update() override;

private:
    struct Timer {
        uint64_t id;
        double due;
        std::function<void()> fn;
    };
    std::vector<Timer> timers_;
    uint64_t nextId_ = 1;
    std::vector<std::pair<std::type_index, std::shared_ptr<void>>> states_;
    static inline Ref<ServiceHost> instance_;
};

}  // namespace fb::sdk
