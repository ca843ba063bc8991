/*
 * Collects ids of destroyed resources under a mutex until TakeReleased drains them; an atomic flag
 * lets Released skip the lock while tracking is off.
 */
#include "engine/render/ResourceIdentity.h"

namespace fb {

void ResourceTracker::SetTracking(bool on) {
    std::lock_guard<std::mutex> lock(mutex_);
    tracking_.store(on, std::memory_order_release);
    // Ids still queued are dropped, not delivered later.
    if (!on) released_.clear();
}

void ResourceTracker::Released(uint64_t id) {
    if (!tracking_.load(std::memory_order_acquire)) return;
    std::lock_guard<std::mutex> lock(mutex_);
    released_.push_back(id);
}

void ResourceTracker::TakeReleased(std::vector<uint64_t>& out) {
    std::lock_guard<std::mutex> lock(mutex_);
    out.insert(out.end(), released_.begin(), released_.end());
    released_.clear();
}

}  // namespace fb
