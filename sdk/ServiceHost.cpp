/*
 * Keeps one-shot timers on a persistent object and fires the due ones from Update, by due time and
 * then by id. After only appends to the list, so its callback runs from Update and not within the
 * call. Cancel and IsPending find a timer by its id, which stops matching once the timer has been
 * taken out to run.
 */
#include "sdk/ServiceHost.h"

#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace fb::sdk {

ServiceHost& ServiceHost::Get() {
    if (ServiceHost* h = instance_.get(); h && !h->IsDestroying()) return *h;
    GameObject& go = GameObject::Create("[services]");
    GameObject::DontDestroyOnLoad(go);
    ServiceHost& host = go.AddComponent<ServiceHost>();
    instance_ = &host;
    return host;
}

ServiceHost* ServiceHost::Find() { return instance_.get(); }

uint64_t ServiceHost::After(double seconds, std::function<void()> fn) {
    uint64_t id = nextId_++;
    timers_.push_back({id, Time::unscaledTimeAsDouble() + (seconds > 0 ? seconds : 0), std::move(fn)});
    return id;
}

void ServiceHost::Cancel(uint64_t id) {
    for (auto it = timers_.begin(); it != timers_.end(); ++it)
        if (it->id == id) {
            timers_.erase(it);
            return;
        }
}

bool ServiceHost::IsPending(uint64_t id) const {
    for (auto& t : timers_)
        if (t.id == id) return true;
    return false;
}

void ServiceHost::Update() {
    const double now = Time::unscaledTimeAsDouble() + 1e-9;
    // Timers added while these run wait for the next update, so a chain of 0 s timers cannot spin.
    const uint64_t limit = nextId_;
    // Checked after each callback, since one may destroy the host and timers_ with it.
    Ref<ServiceHost> self(this);
    while (self) {
        auto best = timers_.end();
        for (auto it = timers_.begin(); it != timers_.end(); ++it)
            if (it->id < limit && it->due <= now &&
                (best == timers_.end() || it->due < best->due || (it->due == best->due && it->id < best->id)))
                best = it;
        if (best == timers_.end()) break;
        // Moved out and erased before the call: fn may add or cancel timers, which would
        // invalidate best.
        std::function<void()> fn = std::move(best->fn);
        timers_.erase(best);
        fn();
    }
}

}  // namespace fb::sdk
