/*
 * Walks the active root canvases in sorting order and hands their graphics to a visitor, for
 * drawing or for hit tests. Node goes depth first, copying its parent's NodeState and changing the
 * copy, so position, alpha, tint and clip pass down but never leak to siblings. Both passes share
 * this path and its order; a visitor that returns false ends the whole walk.
 */
#include "engine/ui/UiTree.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace fb::uitree {

namespace {

// The Transform's local pose seen from the front: translation, z rotation and x/y scale.
UiAffine LocalAffine(const Transform& t) {
    Vector3 p = t.localPosition(), s = t.localScale();
    Quaternion q = t.localRotation();
    float r00 = 1 - 2 * (q.y * q.y + q.z * q.z), r01 = 2 * (q.x * q.y - q.w * q.z);
    float r10 = 2 * (q.x * q.y + q.w * q.z), r11 = 1 - 2 * (q.x * q.x + q.z * q.z);
    // The x scale goes with the first column and the y scale with the second. A quarter turn about
    // z with scale {2, 3} gives {0, 2, -3, 0}. The formulas expect a unit quaternion.
    return {r00 * s.x, r10 * s.x, r01 * s.y, r11 * s.y, p.x, p.y};
}

Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    // Rectangles that don't meet get size 0: spans 0..10 and 20..30 give 10 - 20 = -10, clamped to
    // 0.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

struct Walker {
    Pass pass;
    Visitor& visitor;

    // False means the visitor asked to stop. A skipped subtree returns true, so its siblings are
    // still walked.
    bool Node(Transform& t, const NodeState& parent, bool root) {
        GameObject& go = t.gameObject();
        if (!go.activeSelf() || go.IsDestroying()) return true;
        RectTransform* rt = nullptr;
        CanvasGroup* group = nullptr;
        Button* button = nullptr;
        GridLayout* grid = nullptr;
        ScrollRect* scroll = nullptr;
        bool mask = false, hasGraphic = false;
        for (auto& c : go.components()) {
            auto* ui = dynamic_cast<UIBehaviour*>(c.get());
            if (!ui) continue;
            // Taken before the enabled test, so a disabled RectTransform still lays out its
            // object.
            if (ui->uiKind() == UIBehaviour::Kind::RectTransform) rt = static_cast<RectTransform*>(ui);
            if (!ui->enabled()) continue;
            switch (ui->uiKind()) {
                case UIBehaviour::Kind::CanvasGroup:
                    group = static_cast<CanvasGroup*>(ui);
                    break;
                case UIBehaviour::Kind::Button:
                    button = static_cast<Button*>(ui);
                    break;
                case UIBehaviour::Kind::GridLayout:
                    grid = static_cast<GridLayout*>(ui);
                    break;
                case UIBehaviour::Kind::ScrollRect:
                    scroll = static_cast<ScrollRect*>(ui);
                    break;
                case UIBehaviour::Kind::RectMask2D:
                    mask = true;
                    break;
                case UIBehaviour::Kind::Graphic:
                    hasGraphic = true;
                    break;
                default:
                    break;
            }
        }

        if (group && group->isControl && CanvasGroup::ControlsHidden()) return true;

        NodeState s = parent;
        if (grid) grid->Apply();
        // Walk has already put the root's rectangle and world transform in the state; applying
        // them here would count them twice.
        if (!root) {
            // Objects without a RectTransform pass their parent's rectangle on.
            if (rt) s.rect = rt->SyncLayout(parent.rect);
            s.world = parent.world * LocalAffine(t);
        }
        if (group) {
            // Nested groups multiply, so 0.5 inside 0.5 shows at 0.25, unless this one drops what
            // it inherited.
            if (group->ignoreParentGroups) {
                s.alpha = group->alpha;
                s.blocksRaycasts = group->blocksRaycasts;
            } else {
                s.alpha *= group->alpha;
                s.blocksRaycasts = s.blocksRaycasts && group->blocksRaycasts;
            }
        }
        // Only drawing sees the press effect. Hit tests keep the full-size area, so a shrinking
        // button doesn't slip away from a pointer at its edge.
        if (button && pass == Pass::Draw) {
            float k = button->CurrentScale();
            // The rectangle has its pivot at the origin, so this shrinks about the pivot.
            if (k != 1.0f) s.world = s.world * UiAffine{k, 0, 0, k, 0, 0};
            s.tint = s.tint * button->CurrentTint();
        }
        // A ScrollRect clips at its viewport, which may lie further down the tree. clipAt carries
        // that object along in the state until the walk reaches it.
        bool clipHere = mask || &go == parent.clipAt;
        if (scroll) {
            RectTransform* view = scroll->viewport.get();
            if (!view || view == rt)
                clipHere = true;
            else
                s.clipAt = &view->gameObject();
        }
        if (clipHere) {
            Rect b = s.world.Bounds(s.rect);
            // A clip width of 0 means no clip yet. An empty result must therefore end the subtree
            // below, or its children would be taken as unclipped.
            if (s.clip.width > 0) b = Intersect(b, s.clip);
            // Nothing inside an empty window can show or be hit.
            if (b.width <= 0 || b.height <= 0) return true;
            s.clip = b;
        }

        // A second loop, because groups, buttons and masks may come after a graphic in the
        // component list and the state must be complete before any visit.
        if (hasGraphic) {
            for (auto& c : go.components()) {
                auto* ui = dynamic_cast<UIBehaviour*>(c.get());
                if (!ui || ui->uiKind() != UIBehaviour::Kind::Graphic || !ui->enabled()) continue;
                auto* g = static_cast<Graphic*>(ui);
                // Hit tests ignore alpha, so a fully transparent graphic can still catch the
                // pointer.
                bool visit = pass == Pass::Hit ? g->raycastTarget && s.blocksRaycasts : s.alpha > 0.002f;
                if (visit && !visitor.Visit(*g, s)) return false;
            }
        }
        for (int i = 0; i < t.childCount(); ++i)
            if (!Node(t.GetChild(i), s, false)) return false;
        return true;
    }
};

}  // namespace

bool Walk(Pass pass, Visitor& visitor) {
    // A visitor that walks again (a hit test from inside a handler) gets its own list.
    static std::vector<Canvas*> shared;
    static int depth = 0;
    std::vector<Canvas*> own;
    std::vector<Canvas*>& canvases = depth == 0 ? shared : own;
    ++depth;
    Canvas::GetAll(canvases);
    // Nested canvases are dropped here because the walk meets them as ordinary nodes below their
    // root.
    canvases.erase(std::remove_if(canvases.begin(), canvases.end(),
                                  [](Canvas* c) { return !c->isActiveAndEnabled() || !c->isRootCanvas(); }),
                   canvases.end());
    // Insertion sort: stable, and unlike std::stable_sort it needs no buffer for the few canvases.
    for (size_t i = 1; i < canvases.size(); ++i)
        for (size_t j = i; j > 0 && canvases[j - 1]->sortingOrder > canvases[j]->sortingOrder; --j)
            std::swap(canvases[j - 1], canvases[j]);
    Walker walker{pass, visitor};
    bool finished = true;
    for (Canvas* c : canvases) {
        // Drive comes before the matrix and size are read, so both reflect what it sets for this
        // walk.
        c->Drive();
        Transform& t = c->transform();
        const Matrix4x4& m = t.localToWorldMatrix();
        NodeState s;
        s.world = {m(0, 0), m(1, 0), m(0, 1), m(1, 1), m(0, 3), m(1, 3)};
        Vector2 size = c->size();
        // Centred on the origin: a 1920 by 1080 canvas gives {-960, -540, 1920, 1080}.
        s.rect = {-0.5f * size.x, -0.5f * size.y, size.x, size.y};
        if (!walker.Node(t, s, true)) {
            finished = false;
            // Leaves by break, not return, so that depth is lowered again; otherwise later walks
            // would never use the shared list.
            break;
        }
    }
    --depth;
    return finished;
}

}  // namespace fb::uitree
