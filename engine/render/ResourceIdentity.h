#pragma once
// Identity and change versions of CPU-side render resources (meshes, textures). A backend keys
// its GPU copies by id, re-uploads when the version moved, and frees the copies of resources
// whose ids come back from TakeReleased.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

namespace fb {

/// One per kind of resource; ids and versions are never reused within a kind.
class ResourceTracker {
public:
    uint64_t NewId() { return nextId_.fetch_add(1, std::memory_order_relaxed); }
    uint64_t NewVersion() { return nextVersion_.fetch_add(1, std::memory_order_relaxed); }
    /// While tracking is on, released ids are queued (from any thread) for the render thread.
    void SetTracking(bool on);
    void Released(uint64_t id);
    /// Moves the queued ids into out (appends).
    void TakeReleased(std::vector<uint64_t>& out);

private:
    std::atomic<uint64_t> nextId_{1};
    std::atomic<uint64_t> nextVersion_{1};
    std::atomic<bool> tracking_{false};
    std::mutex mutex_;
    std::vector<uint64_t> released_;
};

/// A member that gives its owner an id: stable for its life, a new one in a copy, and an assigned
/// owner stays itself.
class ResourceIdentity {
public:
    explicit ResourceIdentity(ResourceTracker& tracker) : tracker_(&tracker), value(tracker.NewId()) {}
    ResourceIdentity(const ResourceIdentity& o) : ResourceIdentity(*o.tracker_) {}
    ResourceIdentity& operator=(const ResourceIdentity&) { return *this; }
    ~ResourceIdentity() { tracker_->Released(value); }

private:
    ResourceTracker* tracker_;

public:
    const uint64_t value;
};

}  // namespace fb
