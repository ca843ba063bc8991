/*
 * Computes a UI object's rectangle from its anchors, pivot and size, and writes the resulting
 * position into the Transform. Setters change their fields and then run SyncLayout, which finds
 * the parent's rectangle, folds in any outside move of the Transform and writes x and y. The last
 * written position is remembered, and a difference from it is how an outside move is noticed.
 * Rectangles are not stored: each query climbs through the parents to a root canvas or the top of
 * the hierarchy.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"

namespace fb {

namespace {
// Exact comparison: setters use it to skip the layout when a value is set again unchanged.
bool Same(Vector2 a, Vector2 b) { return a.x == b.x && a.y == b.y; }
Vector2 Mul(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
}  // namespace

void RectTransform::SetAnchorMin(Vector2 v) {
    if (Same(v, anchorMin_)) return;
    anchorMin_ = v;
    Changed();
}
void RectTransform::SetAnchorMax(Vector2 v) {
    if (Same(v, anchorMax_)) return;
    anchorMax_ = v;
    Changed();
}
void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    if (Same(min, anchorMin_) && Same(max, anchorMax_)) return;
    anchorMin_ = min;
    anchorMax_ = max;
    Changed();
}
void RectTransform::SetPivot(Vector2 v) {
    if (Same(v, pivot_)) return;
    pivot_ = v;
    Changed();
}
void RectTransform::SetSizeDelta(Vector2 v) {
    if (Same(v, sizeDelta_)) return;
    sizeDelta_ = v;
    Changed();
}

Vector2 RectTransform::anchoredPosition() const {
    TakeOverExternalMove();
    return anchoredPosition_;
}
void RectTransform::SetAnchoredPosition(Vector2 v) {
    // An outside move must be absorbed before the new value is stored, or the next layout would
    // add it on top.
    TakeOverExternalMove();
    if (Same(v, anchoredPosition_)) return;
    anchoredPosition_ = v;
    Changed();
}

Vector2 RectTransform::offsetMin() const { return anchoredPosition() - Mul(sizeDelta_, pivot_); }
Vector2 RectTransform::offsetMax() const { return anchoredPosition() + Mul(sizeDelta_, Vector2::one() - pivot_); }

void RectTransform::SetOffsetMin(Vector2 v) {
    // Moves the lower-left corner only: the size grows by what the corner moved outwards, and the
    // pivot follows by its share so the upper-right corner stays.
    Vector2 offset = v - offsetMin();
    // With size 100, pivot 0.5 and position 0, offsetMin is -50. Setting -70 gives offset -20,
    // size 120 and position -10, so the upper-right corner stays at 50.
    sizeDelta_ = sizeDelta_ - offset;
    anchoredPosition_ = anchoredPosition_ + Mul(offset, Vector2::one() - pivot_);
    Changed();
}
void RectTransform::SetOffsetMax(Vector2 v) {
    Vector2 offset = v - offsetMax();
    sizeDelta_ = sizeDelta_ + offset;
    // The mirror case: the pivot moves by its own fraction, which keeps the lower-left corner in
    // place.
    anchoredPosition_ = anchoredPosition_ + Mul(offset, pivot_);
    Changed();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    Vector2 parent = parentSize();
    Vector2 sd = sizeDelta_;
    // In a parent 400 wide with anchors at 0 and 1, a size of 300 stores a delta of -100.
    if (axis == Axis::Horizontal)
        sd.x = size - parent.x * (anchorMax_.x - anchorMin_.x);
    else
        sd.y = size - parent.y * (anchorMax_.y - anchorMin_.y);
    SetSizeDelta(sd);
}

void RectTransform::Stretch(Vector2 offMin, Vector2 offMax) {
    anchorMin_ = {0, 0};
    anchorMax_ = {1, 1};
    // anchoredPosition is overwritten below, but this also brings written_ up to date; otherwise
    // the layout in Changed would add an earlier outside move to the new position.
    TakeOverExternalMove();
    // With anchors at the corners, sizeDelta and anchoredPosition follow from the two offsets.
    sizeDelta_ = offMax - offMin;
    anchoredPosition_ = offMin + Mul(sizeDelta_, pivot_);
    Changed();
}

Rect RectTransform::RectIn(Vector2 parent) const {
    // The origin is the pivot: a width of 200 with pivot 0.5 runs from -100 to 100.
    Vector2 size = Mul(parent, anchorMax_ - anchorMin_) + sizeDelta_;
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Rect RectTransform::rect() const {
    // A root canvas takes its size from the canvas and is centred on the origin; its anchors,
    // pivot and sizeDelta play no part. This is also where the climb through the parents ends.
    if (auto* canvas = GetComponent<Canvas>(); canvas && canvas->isRootCanvas()) {
        Vector2 s = canvas->size();
        return {-0.5f * s.x, -0.5f * s.y, s.x, s.y};
    }
    return RectIn(parentSize());
}

Rect RectTransform::ParentRect() const {
    const Transform* p = transform().parent();
    if (!p) return {};
    if (auto* prt = p->gameObject().GetComponent<RectTransform>()) return prt->rect();
    // A plain object between UI objects passes its own parent's rectangle on.
    for (const Transform* q = p->parent(); q; q = q->parent())
        if (auto* qrt = q->gameObject().GetComponent<RectTransform>()) return qrt->rect();
    return {};
}

Vector2 RectTransform::parentSize() const { return ParentRect().size(); }

Vector2 RectTransform::LayoutPosition(const Rect& parentRect) const {
    // The anchors' reference point is where the pivot sits inside the anchor rectangle.
    Vector2 ref{Mathf::LerpUnclamped(anchorMin_.x, anchorMax_.x, pivot_.x),
                Mathf::LerpUnclamped(anchorMin_.y, anchorMax_.y, pivot_.y)};
    // The parent's rectangle is relative to its own pivot, so its corner comes first. For x from
    // -200, width 400 and a reference of 0.5, the sum is 0 plus anchoredPosition.
    return parentRect.position() + Mul(parentRect.size(), ref) + anchoredPosition_;
}

void RectTransform::TakeOverExternalMove() const {
    // Before the first write there is nothing to compare with, and a canvas-driven pose is not a
    // move to absorb.
    if (!hasWritten_ || drivenByCanvas_) return;
    Vector3 now = transform().localPosition();
    if (now.x == written_.x && now.y == written_.y) return;
    // Only the difference is added, so this works even after a setter has already changed the
    // anchors or the pivot.
    anchoredPosition_ += Vector2(now.x - written_.x, now.y - written_.y);
    written_.x = now.x;
    written_.y = now.y;
}

void RectTransform::SyncLayout() { SyncLayout(ParentRect()); }

Rect RectTransform::SyncLayout(const Rect& parentRect) {
    if (drivenByCanvas_) return rect();
    TakeOverExternalMove();
    Vector2 p = LayoutPosition(parentRect);
    Transform& t = transform();
    Vector3 now = t.localPosition();
    // After an outside move was absorbed, the layout normally lands where the Transform already
    // is, and nothing is written. z is passed through untouched.
    if (!hasWritten_ || now.x != p.x || now.y != p.y) t.SetLocalPosition({p.x, p.y, now.z});
    // Read back rather than copied from p, so the exact comparison in TakeOverExternalMove sees
    // what the Transform really holds.
    written_ = t.localPosition();
    hasWritten_ = true;
    return RectIn(parentRect.size());
}

void RectTransform::Changed() { SyncLayout(); }

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
    Rect r = rect();
    const Transform& t = transform();
    corners[0] = t.TransformPoint({r.xMin(), r.yMin(), 0});
    corners[1] = t.TransformPoint({r.xMin(), r.yMax(), 0});
    corners[2] = t.TransformPoint({r.xMax(), r.yMax(), 0});
    corners[3] = t.TransformPoint({r.xMax(), r.yMin(), 0});
}

Rect RectTransform::screenRect() const {
    Vector3 c[4];
    GetWorldCorners(c);
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    // Under rotation a different corner can be the extreme one on each side, so all four are
    // compared.
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, c[i].x);
        x1 = std::max(x1, c[i].x);
        y0 = std::min(y0, c[i].y);
        y1 = std::max(y1, c[i].y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool RectTransform::ScreenToLocal(Vector2 screen, Vector2& local) const {
    const Matrix4x4& m = transform().localToWorldMatrix();
    // The plane z = 0 of this object seen straight on: invert the 2D part of its matrix.
    float a = m(0, 0), b = m(1, 0), c = m(0, 1), d = m(1, 1);
    float det = a * d - b * c;
    // An object scaled to nothing on an axis has no inverse; local is then left unset, so callers
    // must check the result.
    if (std::fabs(det) < 1e-12f) return false;
    float x = screen.x - m(0, 3), y = screen.y - m(1, 3);
    local = {(d * x - c * y) / det, (-b * x + a * y) / det};
    return true;
}

Vector2 RectTransform::LocalToScreen(Vector2 local) const {
    Vector3 w = transform().TransformPoint({local.x, local.y, 0});
    return {w.x, w.y};
}

bool RectTransform::ContainsScreenPoint(Vector2 screen) const {
    Vector2 local;
    // Testing in local space lets a rotated rectangle be hit on its real shape, not on its screen
    // bounds.
    return ScreenToLocal(screen, local) && rect().Contains(local);
}

GameObject& CreateUIObject(std::string name, Transform* parent) {
    GameObject& go = GameObject::Create(std::move(name), parent);
    // The first write happens here, so a later move of the Transform is absorbed instead of being
    // overwritten by the first layout.
    go.AddComponent<RectTransform>().SyncLayout();
    return go;
}

}  // namespace fb
