#pragma once
#include <functional>
#include <utility>
#include <vector>

namespace fb::sdk {

/// An event of a service: handlers keyed by their owner, called in the order first added. An owner
/// that adds again replaces its earlier handler, so registering twice never doubles a call.
template <class... A>
class SdkEvent {
public:
    void Add(const void* owner, std::function<void(A...)> fn) {
        for (auto& h : handlers_)
            if (h.owner == owner) {
                h.fn = std::move(fn);
                return;
            }
        handlers_.push_back({owner, std::move(fn)});
    }
    void Remove(const void* owner) {
        std::erase_if(handlers_, [owner](const Handler& h) { return h.owner == owner; });
    }
    /// A handler added while it runs waits for the next raise; one removed is not called.
    void Raise(const std::decay_t<A>&... args) const {
        std::vector<const void*> owners;
        owners.reserve(handlers_.size());
        for (auto& h : handlers_) owners.push_back(h.owner);
        for (const void* owner : owners)
            for (auto& h : handlers_)
                if (h.owner == owner) {
                    auto fn = h.fn;  // the handler may replace or remove itself
                    if (fn) fn(args...);
                    break;
                }
    }
    size_t count() const { return handlers_.size(); }

private:
    struct Handler {
        const void* owner;
        std::function<void(A...)> fn;
    };
    std::vector<Handler> handlers_;
};

}  // namespace fb::sdk
