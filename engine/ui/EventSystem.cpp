/*
 * Turns touches into pointer events on user-interface objects. Process builds one list of hit
 * areas, then follows each finger through Press, Move and Release, which find the object on top,
 * look up its parents for a handler and call it. What a finger pressed, drags and hovers over is
 * kept in its Pointer between calls, as weak references, since handlers may destroy objects. The
 * raycast queries use a list of their own or walk the tree directly, so a handler can call them
 * during Process.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UiTree.h"

namespace fb {

namespace {

struct HitEntry {
    Ref<Graphic> graphic;
    UiAffine inverse;  // screen pixels to the graphic's local units
    Rect rect;
    Rect clip;
};

struct Pointer {
    PointerEventData data;
    // Whether this Process call has met the finger among the touches; if not, its press is
    // cancelled.
    bool seen = false;
    // Released entries are only marked, and stay in the list until the end of Process.
    bool done = false;
};

struct State {
    std::vector<HitEntry> frameHits;  // built once per Process
    std::vector<HitEntry> queryHits;  // for RaycastAll, which handlers may call mid-Process
    std::vector<Pointer> pointers;
};
State& S() {
    static State s;
    return s;
}

bool Inside(const Rect& rect, const Rect& clip, const UiAffine& inverse, Vector2 p) {
    // The clip is in screen pixels, so it is tested before p is mapped to local units. A clip of
    // zero width counts as no clip.
    if (clip.width > 0 && !clip.Contains(p)) return false;
    return rect.Contains(inverse.Apply(p));
}

class Collector : public uitree::Visitor {
public:
    explicit Collector(std::vector<HitEntry>& out) : out_(out) {}
    bool Visit(Graphic& g, const uitree::NodeState& s) override {
        UiAffine inv;
        // A graphic scaled flat (a dialog popping in from zero) cannot be hit.
        if (s.world.Inverse(inv)) out_.push_back({Ref<Graphic>(&g), inv, s.rect, s.clip});
        return true;
    }

private:
    std::vector<HitEntry>& out_;
};

class AnyHit : public uitree::Visitor {
public:
    explicit AnyHit(Vector2 p) : p_(p) {}
    bool Visit(Graphic&, const uitree::NodeState& s) override {
        UiAffine inv;
        if (s.world.Inverse(inv) && Inside(s.rect, s.clip, inv, p_)) {
            hit = true;
            return false;
        }
        return true;
    }
    bool hit = false;

private:
    Vector2 p_;
};

void Build(std::vector<HitEntry>& hits) {
    hits.clear();
    Collector c(hits);
    uitree::Walk(uitree::Pass::Hit, c);
}

// Searches from the back, so of overlapping graphics the one visited last wins. A graphic
// destroyed since the list was built is skipped.
GameObject* Top(const std::vector<HitEntry>& hits, Vector2 p) {
    for (auto it = hits.rbegin(); it != hits.rend(); ++it) {
        Graphic* g = it->graphic.get();
        if (g && Inside(it->rect, it->clip, it->inverse, p)) return &g->gameObject();
    }
    return nullptr;
}

// The nearest object, from start up through its parents, with an enabled handler of I.
template <class I>
GameObject* FindHandler(GameObject* start) {
    for (Transform* t = start ? &start->transform() : nullptr; t; t = t->parent()) {
        GameObject& go = t->gameObject();
        for (auto& c : go.components())
            if (dynamic_cast<I*>(c.get()) && c->isActiveAndEnabled()) return &go;
    }
    return nullptr;
}

// Calls f on every enabled handler of I on go. The handlers are taken first, by weak reference,
// since one may add, remove or destroy components.
template <class I, class F>
void Execute(GameObject* go, F f) {
    if (!go) return;
    // Matching components beyond the eighth are not called.
    constexpr int kMax = 8;
    Ref<Component> found[kMax];
    int n = 0;
    for (auto& c : go->components())
        if (n < kMax && dynamic_cast<I*>(c.get())) found[n++] = Ref<Component>(c.get());
    for (int i = 0; i < n; ++i) {
        Component* c = found[i].get();
        // An earlier handler may have destroyed or disabled this one.
        if (c && c->isActiveAndEnabled()) f(*dynamic_cast<I*>(c));
    }
}

bool IsSelfOrChildOf(const Transform* t, const Transform* ancestor) {
    for (; t; t = t->parent())
        if (t == ancestor) return true;
    return false;
}

// Exit the objects left behind and enter the new ones, up to the first parent they share.
void SetEnter(PointerEventData& e, GameObject* now) {
    GameObject* old = e.pointerEnter.get();
    if (old == now) return;
    // The nearest object that holds both old and now. Going from one child of a panel to its
    // sibling, the panel is common and gets neither exit nor enter. With now null it stays null,
    // and the exits run all the way up.
    const Transform* common = nullptr;
    for (const Transform* a = old ? &old->transform() : nullptr; a && now; a = a->parent())
        if (IsSelfOrChildOf(&now->transform(), a)) {
            common = a;
            break;
        }
    for (Transform* a = old ? &old->transform() : nullptr; a && a != common; a = a->parent())
        Execute<IPointerExitHandler>(&a->gameObject(), [&](IPointerExitHandler& h) { h.OnPointerExit(e); });
    // Changed between the two rounds, so exit handlers still see the old object and enter handlers
    // the new one.
    e.pointerEnter = now;
    for (Transform* a = now ? &now->transform() : nullptr; a && a != common; a = a->parent())
        Execute<IPointerEnterHandler>(&a->gameObject(), [&](IPointerEnterHandler& h) { h.OnPointerEnter(e); });
}

void Press(Pointer& p, const Touch& t, const std::vector<HitEntry>& hits) {
    PointerEventData& e = p.data;
    e.pointerId = t.fingerId;
    e.position = t.position;
    e.delta = t.deltaPosition;
    e.pressPosition = t.position;
    e.dragging = false;
    e.eligibleForClick = true;
    GameObject* hit = Top(hits, t.position);
    SetEnter(e, hit);
    GameObject* down = FindHandler<IPointerDownHandler>(hit);
    // Without a down handler the click handler's object is remembered instead, so that Release
    // still has something to compare for a click.
    e.pointerPress = down ? down : FindHandler<IPointerClickHandler>(hit);
    e.pointerDrag = FindHandler<IDragHandler>(hit);
    Execute<IPointerDownHandler>(down, [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
    Execute<IInitializePotentialDragHandler>(
        e.pointerDrag.get(), [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(e); });
}

void Move(Pointer& p, const Touch& t, const std::vector<HitEntry>& hits) {
    PointerEventData& e = p.data;
    e.position = t.position;
    e.delta = t.deltaPosition;
    SetEnter(e, Top(hits, t.position));
    GameObject* drag = e.pointerDrag.get();
    if (!drag) return;
    // Measured from the press position, not from the last move, so a slow drag adds up while small
    // jitter starts nothing.
    if (!e.dragging && Vector2::Distance(t.position, e.pressPosition) >= EventSystem::dragThreshold()) {
        Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(e); });
        e.dragging = true;
        // A drag taken by another object (a scroll view behind a button) ends the press unclicked.
        if (GameObject* press = e.pointerPress.get(); press != drag) {
            // Reached only when press differs from drag; an object that handles both keeps its
            // press and can still be clicked.
            Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
            e.eligibleForClick = false;
            e.pointerPress = nullptr;
        }
    }
    if (e.dragging && t.phase == TouchPhase::Moved) Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(e); });
}

// A null t means the finger vanished or its id began again. Then, as with a touch in any phase but
// Ended, the press gets its up event but no click.
void Release(Pointer& p, const Touch* t, const std::vector<HitEntry>& hits) {
    PointerEventData& e = p.data;
    bool ended = t && t->phase == TouchPhase::Ended;
    if (t) {
        e.position = t->position;
        e.delta = t->deltaPosition;
    }
    GameObject* hit = ended ? Top(hits, e.position) : nullptr;
    GameObject* press = e.pointerPress.get();
    Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
    // Only the object that took the press can be clicked: lifting the finger over another button,
    // or over nothing, finds a different handler or none. The order is up, click, end of drag,
    // exit.
    if (ended && press && e.eligibleForClick && FindHandler<IPointerClickHandler>(hit) == press)
        Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
    if (e.dragging) Execute<IEndDragHandler>(e.pointerDrag.get(), [&](IEndDragHandler& h) { h.OnEndDrag(e); });
    e.pointerPress = nullptr;
    e.pointerDrag = nullptr;
    e.dragging = false;
    e.eligibleForClick = false;
    SetEnter(e, nullptr);
    p.done = true;
}

// Skips released entries, which linger until Process removes them, so a finger id used again finds
// its new press.
Pointer* FindPointer(int id) {
    for (auto& p : S().pointers)
        if (p.data.pointerId == id && !p.done) return &p;
    return nullptr;
}

}  // namespace

// Grows with pixel density to keep the finger travel alike: at 320 dpi the threshold doubles, at
// 160 dpi or less it is used unscaled.
float EventSystem::dragThreshold() { return pixelDragThreshold * std::max(1.0f, Screen::dpi() / 160.0f); }

void EventSystem::RaycastAll(Vector2 screen, std::vector<GameObject*>& out) {
    out.clear();
    auto& hits = S().queryHits;
    Build(hits);
    // Reversed, so out begins with the graphic visited last, the one Raycast would return.
    for (auto it = hits.rbegin(); it != hits.rend(); ++it) {
        Graphic* g = it->graphic.get();
        if (g && Inside(it->rect, it->clip, it->inverse, screen)) out.push_back(&g->gameObject());
    }
}

GameObject* EventSystem::Raycast(Vector2 screen) {
    auto& hits = S().queryHits;
    Build(hits);
    return Top(hits, screen);
}

bool EventSystem::IsOverUI(Vector2 screen) {
    AnyHit any(screen);
    // Answers during the walk, without filling either hit list.
    uitree::Walk(uitree::Pass::Hit, any);
    return any.hit;
}

void EventSystem::Process() {
    State& st = S();
    // All touches of this call are tested against one list, built before any handler runs.
    Build(st.frameHits);
    for (auto& p : st.pointers) p.seen = false;
    for (const Touch& t : Input::touches()) {
        Pointer* p = FindPointer(t.fingerId);
        if (t.phase == TouchPhase::Began) {
            // A finger that begins again while still tracked is cancelled first, so no id has two
            // live presses.
            if (p) Release(*p, nullptr, st.frameHits);
            st.pointers.push_back({});
            // Taken after push_back, which may move the entries and leave p dangling; p is not
            // used again on this path.
            Pointer& fresh = st.pointers.back();
            fresh.seen = true;
            Press(fresh, t, st.frameHits);
            continue;
        }
        // A finger that went down before the UI system ran is not ours to follow.
        if (!p) continue;
        p->seen = true;
        if (t.phase == TouchPhase::Moved || t.phase == TouchPhase::Stationary)
            Move(*p, t, st.frameHits);
        else
            Release(*p, &t, st.frameHits);
    }
    // A finger that vanished without ending (input reset) is cancelled.
    for (auto& p : st.pointers)
        if (!p.seen && !p.done) Release(p, nullptr, st.frameHits);
    // Done after both loops, as erasing inside them would shift entries still to be visited.
    st.pointers.erase(std::remove_if(st.pointers.begin(), st.pointers.end(), [](const Pointer& p) { return p.done; }),
                      st.pointers.end());
}

void EventSystem::Reset() {
    // Forgets the presses without sending up or exit events.
    S().pointers.clear();
    S().frameHits.clear();
    S().queryHits.clear();
}

}  // namespace fb
