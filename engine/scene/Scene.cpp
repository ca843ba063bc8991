/*
 * Owns the objects of a scene and drives component callbacks from waking to destruction.
 * Registered components sit in one list that the per-frame passes walk in order, while queues of
 * weak references hold pending refreshes, starts and destroys. Refresh compares a component's
 * flags with its object's state, fires Awake, OnEnable or OnDisable, and queues Start for
 * RunStarts. Marking for destruction only sets flags and queues; FlushDestroys later runs the
 * callbacks, frees the memory and compacts the list. The lifecycle state is shared by all scenes.
 */
#include "engine/scene/Scene.h"

#include <algorithm>
#include <unordered_map>

#include "engine/log/Log.h"
#include "engine/routine/Routine.h"
#include "engine/scene/SceneManager.h"

namespace fb {

namespace {
struct LifecycleState {
    std::vector<Component*> all;  // creation order; null where freed, compacted at frame end
    std::vector<Ref<Component>> startQueue;
    std::vector<Ref<Component>> pendingRefresh;
    std::vector<Ref<GameObject>> destroyObjects;
    std::vector<Ref<Component>> destroyComponents;
    int batchDepth = 0;
    bool needsCompact = false;
};
LifecycleState& S() {
    static LifecycleState s;
    return s;
}
// Position of each registered component in the all list, so Unregister needs no search. Compact
// rewrites it as entries move.
std::unordered_map<const Component*, size_t>& IndexOf() {
    static std::unordered_map<const Component*, size_t> m;
    return m;
}
}  // namespace

Scene::~Scene() { Clear(); }

void Scene::Clear() {
    // Roots first, children with them; copy because destruction edits the list.
    auto roots = roots_;
    for (GameObject* go : roots) ObjectLifecycle::DestroyNow(*go);
    // DestroyNow has already released what the roots reached; this frees anything left over.
    objects_.clear();
    roots_.clear();
}

GameObject& Scene::Adopt(std::unique_ptr<GameObject> obj) {
    GameObject* raw = obj.get();
    raw->scene_ = this;
    objects_.push_back(std::move(obj));
    return *raw;
}

void Scene::RemoveRoot(GameObject* go) { roots_.erase(std::remove(roots_.begin(), roots_.end(), go), roots_.end()); }

// Returns the number of roots when go is not among them.
int Scene::RootIndex(const GameObject* go) const {
    auto it = std::find(roots_.begin(), roots_.end(), go);
    return static_cast<int>(it - roots_.begin());
}

// The index counts positions among the other roots, because go is removed before clamping. With
// roots A, B, C, moving A to 2 leaves B, C, and inserting at 2 gives B, C, A.
void Scene::SetRootIndex(GameObject* go, int index) {
    RemoveRoot(go);
    index = std::clamp(index, 0, static_cast<int>(roots_.size()));
    roots_.insert(roots_.begin() + index, go);
}

// Hands ownership to the caller, or null if this scene does not own go. Neither roots_ nor the
// object's scene_ is changed.
std::unique_ptr<GameObject> Scene::Release(GameObject* go) {
    auto it = std::find_if(objects_.begin(), objects_.end(), [&](auto& p) { return p.get() == go; });
    if (it == objects_.end()) return nullptr;
    auto owned = std::move(*it);
    objects_.erase(it);
    return owned;
}

// Moves ownership only: the root lists of both scenes stay as they are, so the caller must update
// them.
void Scene::MoveSubtreeTo(GameObject& go, Scene& target) {
    std::vector<GameObject*> subtree;
    go.CollectSubtree(subtree);
    for (GameObject* g : subtree) {
        if (g->scene_ != this) continue;
        auto owned = Release(g);
        if (owned) target.Adopt(std::move(owned));
    }
}

// ---- lifecycle ----

ObjectLifecycle::Batch::Batch() { ++S().batchDepth; }

ObjectLifecycle::Batch::~Batch() {
    if (--S().batchDepth > 0) return;
    // Refresh may open new batches (Awake creating objects); drain until quiet.
    while (!S().pendingRefresh.empty()) {
        // Taken out before the walk, since callbacks run by Refresh can queue more entries.
        auto pending = std::move(S().pendingRefresh);
        S().pendingRefresh.clear();
        for (auto& r : pending)
            if (Component* c = r.get()) Refresh(*c);
    }
}

void ObjectLifecycle::Register(Component& c) {
    if (dynamic_cast<Transform*>(&c)) return;  // transforms have no per-frame work
    IndexOf()[&c] = S().all.size();
    S().all.push_back(&c);
}

void ObjectLifecycle::Unregister(Component& c) {
    auto it = IndexOf().find(&c);
    if (it == IndexOf().end()) return;
    // The slot is nulled rather than erased, so a pass that is walking the list by index keeps its
    // place.
    S().all[it->second] = nullptr;
    IndexOf().erase(it);
    S().needsCompact = true;
}

void ObjectLifecycle::Refresh(Component& c) {
    if (S().batchDepth > 0) {
        // The same component may be queued twice; the second Refresh finds its flags already set
        // and fires nothing new.
        S().pendingRefresh.emplace_back(&c);
        return;
    }
    GameObject& go = c.gameObject();
    bool active = go.activeInHierarchy() && !c.destroying_;
    if (active && !c.awoken_) {
        // Set before the call, so a nested Refresh from inside Awake does not wake the component
        // again. Awake runs even when the component itself is disabled, as long as its object is
        // active.
        c.awoken_ = true;
        c.Awake();
        if (!ObjectRegistry::Get(c.handle())) return;
    }
    // The hierarchy is asked again because Awake may have deactivated the object.
    bool on = active && c.enabled_ && go.activeInHierarchy();
    if (on && !c.enableCalled_) {
        c.enableCalled_ = true;
        c.OnEnable();
        if (!c.started_) S().startQueue.emplace_back(&c);
    } else if (!on && c.enableCalled_) {
        c.enableCalled_ = false;
        c.OnDisable();
        // Disabling only the component leaves its routines running; they stop when the object is
        // inactive in the hierarchy.
        if (!go.activeInHierarchy()) RoutineScheduler::StopAll(c);
    }
}

void ObjectLifecycle::HierarchyActiveChanged(GameObject& root) {
    std::vector<GameObject*> subtree;
    root.CollectSubtree(subtree);
    for (GameObject* g : subtree) {
        // Copy: a handler may add components.
        std::vector<Component*> comps;
        for (auto& c : g->components_) comps.push_back(c.get());
        for (Component* c : comps) Refresh(*c);
    }
}

void ObjectLifecycle::MarkDestroy(GameObject& go) {
    if (go.destroying_) return;
    std::vector<GameObject*> subtree;
    go.CollectSubtree(subtree);
    for (GameObject* g : subtree) {
        g->destroying_ = true;
        for (auto& c : g->components_) c->destroying_ = true;
    }
    // Only the top object is queued. DestroyNow collects the subtree afresh, so children attached
    // before the flush go with it.
    S().destroyObjects.emplace_back(&go);
}

void ObjectLifecycle::MarkDestroy(Component& c) {
    if (c.destroying_) return;
    if (dynamic_cast<Transform*>(&c)) {
        Log::Error("Destroying a Transform is not allowed; destroy its GameObject instead.");
        return;
    }
    c.destroying_ = true;
    S().destroyComponents.emplace_back(&c);
}

void ObjectLifecycle::DestroyNow(GameObject& go) {
    std::vector<GameObject*> subtree;
    go.CollectSubtree(subtree);
    // Weak references, because a callback may free objects later in the walk; those then read as
    // null and are skipped.
    std::vector<Ref<GameObject>> refs(subtree.begin(), subtree.end());
    // Disable and destroy callbacks first, children after parents, while the tree is intact.
    for (auto& r : refs) {
        GameObject* g = r.get();
        if (!g) continue;
        g->destroying_ = true;
        std::vector<Ref<Component>> comps;
        for (auto& c : g->components_) comps.emplace_back(c.get());
        for (auto& rc : comps) {
            Component* c = rc.get();
            if (!c) continue;
            c->destroying_ = true;
            RoutineScheduler::StopAll(*c);
            if (c->enableCalled_) {
                c->enableCalled_ = false;
                c->OnDisable();
            }
        }
        // A second pass, so each component of this object has had its OnDisable before the first
        // OnDestroy. Components that never woke get no OnDestroy.
        for (auto& rc : comps)
            if (Component* c = rc.get(); c && c->awoken_) c->OnDestroy();
    }
    GameObject* target = go.transform_ ? &go : nullptr;
    if (!target) return;
    if (Transform* p = go.transform_->parent_) p->RemoveChild(go.transform_);
    else if (go.scene_) go.scene_->RemoveRoot(&go);
    go.transform_->parent_ = nullptr;
    // Free leaves first so no child outlives its parent's bookkeeping.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        GameObject* g = *it;
        if (g->scene_) {
            // Leaves objects_ before it is freed, so its destructor does not run in the middle of
            // a list erase.
            auto owned = g->scene_->Release(g);
            owned.reset();
        }
    }
}

void ObjectLifecycle::FlushDestroys() {
    // Destroy handlers may destroy more: loop until nothing is pending.
    while (!S().destroyObjects.empty() || !S().destroyComponents.empty()) {
        // Moved out first, so destroys requested by the callbacks land in a new queue for the next
        // round.
        auto comps = std::move(S().destroyComponents);
        S().destroyComponents.clear();
        for (auto& r : comps) {
            Component* c = r.get();
            if (!c) continue;
            RoutineScheduler::StopAll(*c);
            if (c->enableCalled_) {
                c->enableCalled_ = false;
                c->OnDisable();
            }
            if (c->awoken_) c->OnDestroy();
            auto& list = c->gameObject_->components_;
            auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; });
            if (it != list.end()) list.erase(it);
        }
        auto objs = std::move(S().destroyObjects);
        S().destroyObjects.clear();
        for (auto& r : objs)
            if (GameObject* g = r.get()) DestroyNow(*g);
    }
    Compact();
}

// Closes the gaps while keeping order: A, null, B becomes A, B, and B's index changes from 2 to 1.
// It must not run during a pass over the list, as entries would shift under the loop.
void ObjectLifecycle::Compact() {
    if (!S().needsCompact) return;
    auto& all = S().all;
    size_t w = 0;
    for (size_t i = 0; i < all.size(); ++i) {
        if (!all[i]) continue;
        all[w] = all[i];
        IndexOf()[all[w]] = w;
        ++w;
    }
    all.resize(w);
    S().needsCompact = false;
}

void ObjectLifecycle::RunStarts() {
    // Starts may enable more components; those start in the same pass.
    for (size_t i = 0; i < S().startQueue.size(); ++i) {
        Component* c = S().startQueue[i].get();
        // An entry disabled before its turn is dropped; with started_ still false, Refresh queues
        // it again on the next enable.
        if (!c || c->started_ || !c->enableCalled_) continue;
        c->started_ = true;
        c->Start();
    }
    S().startQueue.clear();
}

void ObjectLifecycle::RunUpdates() {
    auto& all = S().all;
    // The size is fixed up front, so components registered during the pass wait for the next one.
    // Indexing stays valid if the list reallocates.
    size_t n = all.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = all[i];
        if (c && c->started_ && c->enableCalled_) c->Update();
    }
}

void ObjectLifecycle::RunLateUpdates() {
    auto& all = S().all;
    size_t n = all.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = all[i];
        if (c && c->started_ && c->enableCalled_) c->LateUpdate();
    }
}

void ObjectLifecycle::ForEachActive(const std::function<void(Component&)>& f) {
    auto& all = S().all;
    size_t n = all.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = all[i];
        if (c && c->enableCalled_) f(*c);
    }
}

// Unlike ForEachActive, this skips components marked for destruction. The predicate must not add
// components, since growing the list would invalidate the iteration.
Component* ObjectLifecycle::FindFirst(const std::function<bool(Component&)>& pred) {
    for (Component* c : S().all)
        if (c && c->enableCalled_ && !c->destroying_ && pred(*c)) return c;
    return nullptr;
}

size_t ObjectLifecycle::ComponentCount() {
    size_t n = 0;
    for (Component* c : S().all)
        if (c) ++n;
    return n;
}

// Drops the bookkeeping without destroying components; a later Unregister finds no index entry and
// returns.
void ObjectLifecycle::Reset() {
    S() = LifecycleState{};
    IndexOf().clear();
}

}  // namespace fb
