/*
 * Moves a tile as two parts: the slot, which is the object standing in the row, and the face, its
 * child image, which LateUpdate eases after the slot. Beginning a drag leaves a placeholder at the
 * tile's index and hangs the tile on the interface's root; dragging moves both, and the end gives
 * the tile the placeholder's index. placeChange links these steps: dragging() reads it to choose
 * the lifted look.
 */
#include "toys/color_sort/ColorItem.h"

#include <algorithm>
#include <cmath>

#include "engine/log/Log.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "toys/color_sort/ColorController.h"

namespace fb::Game_18 {

namespace {
// How fast a face catches its slot (1/s): quick under the finger, a soft slide in the row.
constexpr float kFollowDragged = 32.0f, kFollowRow = 13.0f;
constexpr float kLiftScale = 0.1f;
constexpr float kHopTime = 0.42f;
}  // namespace

void ColorItem::TakeDefaults() {
    if (!thisTrans) thisTrans = &transform();
    if (!parentPlace && transform().parent()) parentPlace = transform().parent();
    if (!mainCamera) mainCamera = Camera::main();
}

void ColorItem::Start() { TakeDefaults(); }

void ColorItem::OnReset(Color color) {
    color.a = 1.0f;
    if (_imageColor) _imageColor->SetColor(color);
}

void ColorItem::OnBeginDrag(const PointerEventData&) {
    TakeDefaults();
    if (!parentPlace) {
        Log::Warning("ColorItem " + gameObject().name + " has no row to drag along.");
        return;
    }
    GameObject& place = CreateUIObject("placeChange", nullptr);
    place.transform().SetLocalScale(Vector3::one());
    placeChange = &place;
    // The index has to be read before the tile leaves the row; the placeholder then takes it, so
    // lifting tile 3 keeps a gap at index 3.
    const int index = thisTrans->GetSiblingIndex();
    // Above the row: the interface's root draws its later children on top.
    thisTrans->SetParent(&thisTrans->root());
    place.transform().SetParent(parentPlace.get(), false);
    place.transform().SetSiblingIndex(index);
    if (auto* c = ColorController::Instance()) c->OnTileLifted();
}

void ColorItem::OnDrag(const PointerEventData& e) {
    if (!placeChange || !parentPlace) return;
    // The overlay canvas draws world units as screen pixels: the pointer is the point on the row.
    const Vector3 at = thisTrans->position();
    thisTrans->SetPosition({e.position.x, e.position.y, at.z});
    const Transform& row = *parentPlace;
    // Finds the first child right of the pointer, which needs the children to stand left to right
    // in index order. With children at x 100, 200 and 300, a pointer at 250 gives 2; beyond 300
    // the child count, 3, remains.
    int drop = row.childCount();
    for (int i = 0; i < row.childCount(); ++i)
        if (row.GetChild(i).position().x > e.position.x) {
            drop = i;
            break;
        }
    if (drop != placeChange->transform().GetSiblingIndex()) {
        placeChange->transform().SetSiblingIndex(drop);
        if (auto* c = ColorController::Instance()) c->Relayout();
    }
}

void ColorItem::OnEndDrag(const PointerEventData&) {
    TakeDefaults();
    if (parentPlace && thisTrans->parent() != parentPlace.get()) thisTrans->SetParent(parentPlace.get());
    if (!placeChange) {
        Log::Info("asdasd");
        return;
    }
    Log::Info("ahihi");
    thisTrans->SetSiblingIndex(placeChange->transform().GetSiblingIndex());
    // Detached before Destroy, so the placeholder is out of the row when the controller checks it,
    // even if the object itself goes later.
    placeChange->transform().SetParent(nullptr);
    GameObject::Destroy(placeChange.get());
    placeChange = nullptr;
    if (auto* c = ColorController::Instance()) {
        c->OnTileDropped();
        c->CheckComplete();
    }
}

void ColorItem::HoldFace() {
    if (!face || !faceKnown_) return;
    // The face is a child and moves along with the slot, so its last eased place is written back.
    face->transform().SetPosition(faceAt_);
}

// A negative clock is the wait: Hop(0.3) counts from -0.3 up to 0. The delay must stay under 10 s,
// since LateUpdate takes -10 and below as parked.
void ColorItem::Hop(float delay) { hopClock_ = -delay; }

void ColorItem::LateUpdate() {
    if (!face) return;
    Transform& f = face->transform();
    const float dt = Time::deltaTime();
    const Vector3 slot = transform().position();
    if (!faceKnown_) {
        faceAt_ = slot;
        faceKnown_ = true;
        if (_imageColor) face->color = _imageColor->color();
    }
    const bool lifted = dragging();
    const Vector3 before = faceAt_;
    // The exponential keeps the ease independent of frame rate: at 60 frames a second a lifted
    // face closes about 41% of the gap per frame, one in the row about 19%.
    faceAt_ = Vector3::Lerp(faceAt_, slot, 1.0f - std::exp(-(lifted ? kFollowDragged : kFollowRow) * dt));
    f.SetPosition(faceAt_);

    lift_ += ((lifted ? 1.0f : 0.0f) - lift_) * (1.0f - std::exp(-18.0f * dt));
    // A lifted tile leans into its motion a little, like a card held at the top.
    const float vx = dt > 0 ? (faceAt_.x - before.x) / dt : 0.0f;
    const float lean = lifted ? std::clamp(-vx * 0.004f, -7.0f, 7.0f) : 0.0f;
    tilt_ += (lean - tilt_) * (1.0f - std::exp(-14.0f * dt));
    float hop = 0.0f;
    if (hopClock_ > -10.0f) {
        hopClock_ += dt;
        if (hopClock_ >= kHopTime) {
            hopClock_ = -100.0f;
        } else if (hopClock_ > 0.0f) {
            hop = std::sin(hopClock_ / kHopTime * 3.14159265f);
        }
    }
    f.SetLocalScale(Vector3::one() * (1.0f + kLiftScale * lift_ + 0.08f * hop));
    f.SetLocalEulerAngles({0, 0, tilt_});
    // The hop goes into the drawn position only; if faceAt_ held it, the next frame would ease
    // from the raised point.
    if (hop > 0) f.SetPosition(faceAt_ + Vector3{0, 26.0f * hop * f.lossyScale().y, 0});

    Image& img = *face;
    if (_imageColor) img.color = Color::Lerp(img.color, _imageColor->color(), 1.0f - std::exp(-9.0f * dt));
    // The shadow grows softer and falls further while the tile is held up.
    img.shadowColor = Color(0.16f, 0.12f, 0.3f, 0.2f + 0.1f * lift_);
    img.shadowOffset = {0.0f, -8.0f - 16.0f * lift_};
    img.shadowSoftness = 16.0f + 18.0f * lift_;
}

}  // namespace fb::Game_18
