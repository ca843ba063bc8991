/*
 * Builds, clones, activates and destroys scene objects, and forwards component calls to the
 * lifecycle and the routine scheduler. A Scene adopts each object, and the object owns its
 * components. Create and Attach set up one object at a time, while Instantiate copies a whole
 * subtree, links the copies and only then lets the lifecycle refresh them. Activation and enabling
 * are stored here as flags, and changes are passed on to ObjectLifecycle.
 */
#include "engine/scene/GameObject.h"

#include "engine/log/Log.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

namespace fb {

GameObject& GameObject::Create(std::string name, Transform* parent) {
    Scene& scene = parent ? *parent->gameObject().scene() : SceneManager::TargetScene();
    // Adopt comes first because the scene then owns the object and go.scene_ can be used below.
    GameObject& go = scene.Adopt(std::unique_ptr<GameObject>(new GameObject()));
    go.name = std::move(name);
    go.scene_->AddRoot(&go);
    Transform& t = go.AddComponent<Transform>();
    (void)t;
    if (parent) go.transform_->SetParent(parent, false);
    return go;
}

GameObject::~GameObject() {
    // Components go before the object; the transform last since others may read it.
    for (auto it = components_.rbegin(); it != components_.rend(); ++it)
        if (it->get() != transform_) it->reset();
    components_.clear();
}

// Walks up the parents, so an object whose own flag is set still counts as inactive under an
// inactive ancestor.
bool GameObject::activeInHierarchy() const {
    for (const Transform* t = transform_; t; t = t->parent())
        if (!t->gameObject().activeSelf_) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    // Setting the same value again returns early, so the lifecycle hears only of real changes.
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    ObjectLifecycle::HierarchyActiveChanged(*this);
}

Component* GameObject::Attach(std::unique_ptr<Component> c, Component::Cloner cloner, const std::function<void()>& init) {
    Component* raw = c.get();
    raw->gameObject_ = this;
    raw->cloner_ = cloner;
    if (auto* t = dynamic_cast<Transform*>(raw)) {
        if (transform_) {
            Log::Error("An object has one Transform; AddComponent<Transform> was ignored.");
            // The rejected Transform is still held by c and is deleted on return; the caller gets
            // the existing one.
            return transform_;
        }
        transform_ = t;
    }
    components_.push_back(std::move(c));
    // init runs before Register and Refresh, so the values it sets are in place when the lifecycle
    // first sees the component.
    if (init) init();
    ObjectLifecycle::Register(*raw);
    ObjectLifecycle::Refresh(*raw);
    return raw;
}

// Unlike Attach, this leaves out Refresh: the clone's hierarchy is not linked yet, and Instantiate
// refreshes all the components at the end.
Component* GameObject::AttachClone(std::unique_ptr<Component> c, Component::Cloner cloner) {
    Component* raw = c.get();
    raw->gameObject_ = this;
    raw->cloner_ = cloner;
    if (auto* t = dynamic_cast<Transform*>(raw)) transform_ = t;
    components_.push_back(std::move(c));
    ObjectLifecycle::Register(*raw);
    return raw;
}

// Lists parents before their children: A with children B and D, where B has child C, gives A, B,
// C, D. Instantiate relies on this order.
void GameObject::CollectSubtree(std::vector<GameObject*>& out) {
    out.push_back(this);
    if (!transform_) return;
    for (int i = 0; i < transform_->childCount(); ++i) transform_->GetChild(i).gameObject().CollectSubtree(out);
}

GameObject& GameObject::Instantiate(const GameObject& original, Transform* parent) {
    ObjectLifecycle::Batch batch;
    std::vector<GameObject*> sources;
    const_cast<GameObject&>(original).CollectSubtree(sources);

    // Every source handle is paired with a reserved one before anything is copied, so a reference
    // to an object later in the list already has its target. An object with two components adds
    // three pairs.
    CloneContext ctx;
    for (GameObject* g : sources) {
        ctx.map.emplace_back(g->handle(), ObjectRegistry::Reserve());
        for (auto& c : g->components_) ctx.map.emplace_back(c->handle(), ObjectRegistry::Reserve());
    }
    Scene& scene = parent ? *parent->gameObject().scene() : SceneManager::TargetScene();
    std::vector<GameObject*> clones;
    // The previous context is put back after copying, so an enclosing clone would keep its own
    // map.
    CloneContext* saved = CloneContext::current;
    CloneContext::current = &ctx;
    for (GameObject* src : sources) {
        GameObject& dst = scene.Adopt(std::unique_ptr<GameObject>(new GameObject(*src)));
        dst.components_.reserve(src->components_.size());
        for (auto& c : src->components_) c->cloner_(*c, dst);
        clones.push_back(&dst);
    }
    CloneContext::current = saved;

    // Rebuild the hierarchy among the clones, keeping the children's order.
    // Every clone is unlinked first: a child comes after its parent in the list, so unlinking it
    // while linking would undo its parent's link to it.
    for (GameObject* c : clones) {
        c->transform_->parent_ = nullptr;
        c->transform_->children_.clear();
    }
    for (size_t i = 0; i < sources.size(); ++i) {
        Transform& st = *sources[i]->transform_;
        Transform& dt = *clones[i]->transform_;
        for (Transform* child : st.children_) {
            auto it = std::find(sources.begin(), sources.end(), &child->gameObject());
            // sources and clones run in parallel, so a child found at index 3 of sources has its
            // copy at clones[3]. The search succeeds because CollectSubtree listed every child.
            Transform* cc = clones[it - sources.begin()]->transform_;
            cc->parent_ = &dt;
            dt.children_.push_back(cc);
        }
    }
    // The original is first in sources, so the first clone is the new root. Cloning "Box" gives
    // "Box(Clone)".
    GameObject& root = *clones.front();
    root.name = original.name + "(Clone)";
    scene.AddRoot(&root);
    if (parent) root.transform_->SetParent(parent, false);
    root.transform_->MarkDirty();

    // Two separate passes: each component's OnCloned has run before any of them is refreshed, so
    // none wakes beside a copy that is not yet set up.
    for (GameObject* g : clones)
        for (auto& c : g->components_) c->OnCloned();
    for (GameObject* g : clones)
        for (auto& c : g->components_) ObjectLifecycle::Refresh(*c);
    return root;
}

GameObject& GameObject::Instantiate(const GameObject& original, Vector3 position, Quaternion rotation, Transform* parent) {
    GameObject& go = Instantiate(original, parent);
    go.transform().SetPositionAndRotation(position, rotation);
    return go;
}

void GameObject::Destroy(GameObject* obj) {
    if (obj) ObjectLifecycle::MarkDestroy(*obj);
}

void GameObject::Destroy(Component* c) {
    if (c) ObjectLifecycle::MarkDestroy(*c);
}

void GameObject::DontDestroyOnLoad(GameObject& obj) {
    // The whole tree moves, even when obj is a child deep inside it.
    GameObject& root = obj.transform().root().gameObject();
    Scene& keep = SceneManager::KeepAliveScene();
    // Returning here keeps an object that was already moved from being added as a root twice.
    if (root.scene_ == &keep) return;
    // The old scene must drop the root before the subtree moves, while root.scene_ still refers to
    // it.
    root.scene_->RemoveRoot(&root);
    root.scene_->MoveSubtreeTo(root, keep);
    keep.AddRoot(&root);
}

// Runs every handler registered under the name, component by component, and returns whether there
// was one. An inactive object receives nothing, which counts as no receiver; a disabled component
// on an active object still gets the message.
bool GameObject::SendMessage(std::string_view message, const std::any& arg, bool requireReceiver) {
    bool received = false;
    if (activeInHierarchy()) {
        // Held as Refs because a handler may add or destroy components; those gone by their turn
        // are skipped.
        std::vector<Ref<Component>> comps;
        for (auto& c : components_) comps.emplace_back(c.get());
        for (auto& r : comps) {
            Component* c = r.get();
            if (!c) continue;
            // Copy the handlers: one may register more.
            auto handlers = c->messageHandlers_;
            for (auto& [name, fn] : handlers)
                if (name == message) {
                    fn(arg);
                    received = true;
                }
        }
    }
    if (!received && requireReceiver) Log::Error("SendMessage " + std::string(message) + " has no receiver!");
    return received;
}

// ---- Component ----

Component::Component(const Component& o) : Object(o), enabled_(o.enabled_) {}

// The derived part is already gone here, so virtual calls made from Unregister would reach only
// Component's own versions.
Component::~Component() { ObjectLifecycle::Unregister(*this); }

Transform& Component::transform() const { return gameObject_->transform(); }

const std::string& Component::name() const { return gameObject_->name; }

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // Before the component is attached only the flag is stored; Attach refreshes it later.
    if (gameObject_) ObjectLifecycle::Refresh(*this);
}

bool Component::isActiveAndEnabled() const { return enabled_ && gameObject_ && gameObject_->activeInHierarchy(); }

void Component::OnMessage(std::string name, std::function<void(const std::any&)> handler) {
    // Handlers of the same name add up, and SendMessage runs them in the order they were
    // registered.
    messageHandlers_.emplace_back(std::move(name), std::move(handler));
}

RoutineHandle Component::StartRoutine(Routine routine) { return RoutineScheduler::Start(*this, std::move(routine)); }

void Component::StopRoutine(RoutineHandle h) { RoutineScheduler::Stop(h); }

void Component::StopAllRoutines() { RoutineScheduler::StopAll(*this); }

}  // namespace fb
