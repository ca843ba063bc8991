/*
 * Scrolls a content rectangle inside a view by dragging, gliding and springing back from the
 * edges. The drag handlers place the content from the point where the drag began, while LateUpdate
 * measures its speed and, after release, moves it on. Both share the motion state in run_ and ask
 * CalculateOffset how far the content would have to shift to cover the view again. That answer
 * rests on the stored bounds, so UpdateBounds must run before it whenever the content may have
 * moved.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"

namespace fb {

namespace {
// How far content follows a finger that pulls it past an edge: less and less the further it goes.
float RubberDelta(float overStretching, float viewSize) {
    // Pulling 100 past the edge of a 1000-unit view gives (1 - 1 / 1.055) * 1000, about 52; the
    // result never exceeds the view size.
    if (viewSize <= 0) return 0;
    return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize * Mathf::Sign(overStretching);
}

// A critically damped spring towards target that takes about smoothTime to settle.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // The lower limit keeps the division below from failing when smoothTime is zero.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    // Approximates exp(-x), which keeps the spring stable on long frames. The velocity is updated
    // in place and must be handed back on the next call.
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // No overshoot past the target.
    if ((target - current > 0.0f) == (out > target)) {
        out = target;
        velocity = 0;
    }
    return out;
}

// Bounds of rt's rectangle in space's local units.
Rect BoundsIn(const RectTransform& space, const RectTransform& rt) {
    Vector3 c[4];
    rt.GetWorldCorners(c);
    Matrix4x4 inv = space.transform().worldToLocalMatrix();
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    // Going through world space includes the scale and rotation of both objects, so the result can
    // be compared directly with the view's own rect.
    for (auto& w : c) {
        Vector3 p = inv.MultiplyPoint3x4(w);
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}
}  // namespace

// Falls back to this object's own rectangle, which may be missing too, so callers check for null.
RectTransform* ScrollRect::viewRect() const {
    if (RectTransform* v = viewport.get()) return v;
    return GetComponent<RectTransform>();
}

void ScrollRect::UpdateBounds() {
    Motion& m = run_.value;
    RectTransform* view = viewRect();
    RectTransform* c = content.get();
    if (!view || !c) return;
    m.viewBounds = view->rect();
    m.contentBounds = BoundsIn(*view, *c);
    // Content smaller than the view counts as view-sized, placed by its pivot, so it rests at the
    // top (pivot 1) instead of bouncing between both edges.
    Vector2 pivot = c->pivot();
    if (m.contentBounds.width < m.viewBounds.width) {
        float excess = m.viewBounds.width - m.contentBounds.width;
        m.contentBounds.x -= excess * pivot.x;
        m.contentBounds.width = m.viewBounds.width;
    }
    if (m.contentBounds.height < m.viewBounds.height) {
        float excess = m.viewBounds.height - m.contentBounds.height;
        // A view 600 high with content 400 high has an excess of 200. Pivot 1 adds it all below,
        // keeping the top edge; pivot 0 adds it all above.
        m.contentBounds.y -= excess * pivot.y;
        m.contentBounds.height = m.viewBounds.height;
    }
}

// Returns the shift that brings the content back over the view after a move by delta, or zero if
// no edge is uncovered. Because UpdateBounds makes the content at least view-sized, only one side
// per axis can be uncovered.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    const Motion& m = run_.value;
    Vector2 offset;
    if (movementType == MovementType::Unrestricted) return offset;
    float minX = m.contentBounds.xMin() + delta.x, maxX = m.contentBounds.xMax() + delta.x;
    float minY = m.contentBounds.yMin() + delta.y, maxY = m.contentBounds.yMax() + delta.y;
    if (horizontal) {
        if (minX > m.viewBounds.xMin())
            offset.x = m.viewBounds.xMin() - minX;
        else if (maxX < m.viewBounds.xMax())
            offset.x = m.viewBounds.xMax() - maxX;
    }
    if (vertical) {
        if (maxY < m.viewBounds.yMax())
            offset.y = m.viewBounds.yMax() - maxY;
        else if (minY > m.viewBounds.yMin())
            offset.y = m.viewBounds.yMin() - minY;
    }
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 p) {
    RectTransform* c = content.get();
    if (!c) return;
    Vector2 now = c->anchoredPosition();
    // An axis that is switched off keeps its present position whatever the caller computed.
    if (!horizontal) p.x = now.x;
    if (!vertical) p.y = now.y;
    c->SetAnchoredPosition(p);
}

float ScrollRect::verticalNormalizedPosition() {
    Motion& m = run_.value;
    UpdateBounds();
    float hidden = m.contentBounds.height - m.viewBounds.height;
    // With nothing hidden there is no range to divide by, so the answer is just 1 or 0.
    if (hidden <= 0) return m.contentBounds.yMin() > m.viewBounds.yMin() ? 1.0f : 0.0f;
    // 1 is the top and 0 the bottom: with 400 hidden, content reaching 400 below the view's lower
    // edge gives 1.
    return (m.viewBounds.yMin() - m.contentBounds.yMin()) / hidden;
}

void ScrollRect::SetVerticalNormalizedPosition(float value) {
    Motion& m = run_.value;
    UpdateBounds();
    RectTransform* c = content.get();
    if (!c) return;
    float hidden = m.contentBounds.height - m.viewBounds.height;
    // With 400 hidden, a value of 0.5 puts the content's lower edge 200 below the view's.
    float wantMin = m.viewBounds.yMin() - Mathf::Clamp01(value) * std::max(hidden, 0.0f);
    float delta = wantMin - m.contentBounds.yMin();
    Vector2 p = c->anchoredPosition();
    c->SetAnchoredPosition({p.x, p.y + delta});
    // Without this, a glide still running would carry the content away from the requested place.
    m.velocity = {};
}

// Stops a glide without marking a drag, so LateUpdate can still spring content back from beyond an
// edge.
void ScrollRect::OnInitializePotentialDrag(const PointerEventData&) { run_.value.velocity = {}; }

void ScrollRect::OnBeginDrag(const PointerEventData& e) {
    Motion& m = run_.value;
    RectTransform* view = viewRect();
    if (!content || !view) return;
    UpdateBounds();
    if (!view->ScreenToLocal(e.position, m.pointerStartLocal)) return;
    m.contentStartPosition = content->anchoredPosition();
    // Set last, so OnDrag does nothing if the start point could not be found.
    m.dragging = true;
}

void ScrollRect::OnDrag(const PointerEventData& e) {
    Motion& m = run_.value;
    RectTransform* view = viewRect();
    if (!m.dragging || !content || !view) return;
    Vector2 local;
    if (!view->ScreenToLocal(e.position, local)) return;
    UpdateBounds();
    // Measured from the start of the drag, not added up per event, so the content follows the
    // finger back exactly after being held at an edge.
    Vector2 position = m.contentStartPosition + (local - m.pointerStartLocal);
    // The bounds were measured at the present position, so the offset needs the move relative to
    // that, not to the start.
    Vector2 offset = CalculateOffset(position - content->anchoredPosition());
    position += offset;
    if (movementType == MovementType::Elastic) {
        // The offset has already put the content on the edge; this gives part of the pull back. An
        // offset of -100 in a 1000-unit view leaves it about 52 past the edge.
        if (offset.x != 0) position.x -= RubberDelta(offset.x, m.viewBounds.width);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, m.viewBounds.height);
    }
    SetContentAnchoredPosition(position);
}

// The velocity is kept, and LateUpdate turns it into the glide.
void ScrollRect::OnEndDrag(const PointerEventData&) { run_.value.dragging = false; }

void ScrollRect::OnDisable() {
    Motion& m = run_.value;
    m.dragging = false;
    m.velocity = {};
}

void ScrollRect::LateUpdate() {
    Motion& m = run_.value;
    RectTransform* c = content.get();
    if (!c) return;
    float dt = Time::unscaledDeltaTime();
    // Also protects the division by dt in the speed measurement below.
    if (dt <= 0) return;
    UpdateBounds();
    Vector2 offset = CalculateOffset({});
    Vector2 position = c->anchoredPosition();
    if (!m.dragging && (offset.x != 0 || offset.y != 0 || m.velocity.x != 0 || m.velocity.y != 0)) {
        float* pos[2] = {&position.x, &position.y};
        float* vel[2] = {&m.velocity.x, &m.velocity.y};
        float off[2] = {offset.x, offset.y};
        bool on[2] = {horizontal, vertical};
        // The spring takes precedence over the glide while an edge is uncovered. The glide decays
        // by a power of dt, so it does not depend on frame rate: a decelerationRate of 0.1 leaves
        // a tenth of the speed after one second.
        for (int axis = 0; axis < 2; ++axis) {
            if (!on[axis]) {
                *vel[axis] = 0;
                continue;
            }
            if (movementType == MovementType::Elastic && off[axis] != 0) {
                float speed = *vel[axis];
                *pos[axis] = SmoothDamp(*pos[axis], *pos[axis] + off[axis], speed, elasticity, dt);
                // Speeds below one unit per second are dropped so that motion comes to rest; the
                // spring continues while an offset remains.
                if (std::fabs(speed) < 1) speed = 0;
                *vel[axis] = speed;
            } else if (inertia) {
                *vel[axis] *= std::pow(decelerationRate, dt);
                if (std::fabs(*vel[axis]) < 1) *vel[axis] = 0;
                *pos[axis] += *vel[axis] * dt;
            } else {
                *vel[axis] = 0;
            }
        }
        if (movementType == MovementType::Clamped) {
            Vector2 now = c->anchoredPosition();
            // The content has not moved since UpdateBounds, so the planned move can be checked
            // against those bounds and stopped at the edge before it is applied.
            offset = CalculateOffset(position - now);
            position += offset;
        }
        SetContentAnchoredPosition(position);
    }
    if (m.dragging && inertia && m.hasPrev) {
        // The finger's recent speed, smoothed over a few frames, becomes the glide on release.
        Vector2 now = c->anchoredPosition();
        // Units per second, taken from where the content went, so resistance at an edge also
        // lowers the release speed. At 60 frames per second each new sample weighs about 1/6.
        Vector2 fresh = (now - m.prevPosition) / dt;
        m.velocity = Vector2::Lerp(m.velocity, fresh, dt * 10);
    }
    // Recorded on frames without a drag too, so the first sample of a new drag does not span the
    // time since the last one.
    m.prevPosition = c->anchoredPosition();
    m.hasPrev = true;
}

}  // namespace fb
