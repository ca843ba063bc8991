/*
 * Fits user-interface roots to the screen and keeps a list of the enabled canvases. CanvasScaler
 * turns the screen size into a factor, and Canvas::Drive uses it to centre and scale the object
 * and to size its RectTransform in canvas units. OnEnable and OnDisable keep the list in enable
 * order, and GetAll hands it out.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace fb {

namespace {
std::vector<Ref<Canvas>>& Registry() {
    static std::vector<Ref<Canvas>> all;
    return all;
}
bool Same(Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
}  // namespace

float Canvas::scaleFactor() const {
    auto* scaler = GetComponent<CanvasScaler>();
    float f = scaler && scaler->enabled() ? scaler->scaleFactor() : 1.0f;
    // size() divides by this, so zero, negative and non-finite factors fall back to 1.
    return f > 1e-6f && std::isfinite(f) ? f : 1.0f;
}

Vector2 Canvas::size() const {
    float f = scaleFactor();
    return {static_cast<float>(Screen::width()) / f, static_cast<float>(Screen::height()) / f};
}

// Only an enabled canvas above counts; plain objects and disabled canvases are stepped over.
bool Canvas::isRootCanvas() const {
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (auto* c = t->gameObject().GetComponent<Canvas>(); c && c->enabled()) return false;
    return true;
}

void Canvas::Drive() {
    float f = scaleFactor();
    Transform& t = transform();
    Vector3 centre{Screen::width() * 0.5f, Screen::height() * 0.5f, 0.0f};
    if (!t.parent()) {
        // Each value is compared first, so a canvas already in place makes no setter calls.
        if (!Same(t.localPosition(), centre)) t.SetLocalPosition(centre);
        if (!(t.localRotation() == Quaternion::identity())) t.SetLocalRotation(Quaternion::identity());
        if (!Same(t.localScale(), {f, f, f})) t.SetLocalScale({f, f, f});
    } else {
        // Under a plain object: undo the parents so the canvas still covers the screen.
        if (!Same(t.position(), centre)) t.SetPosition(centre);
        if (!(t.rotation() == Quaternion::identity())) t.SetRotation(Quaternion::identity());
        Vector3 ps = t.parent()->lossyScale();
        // The local scale times the parents' scale should give f: with f of 2 under a parent scale
        // of 4 it is 0.5. A zero parent scale cannot be undone, so f is then used as it is.
        auto div = [](float a, float b) { return b == 0.0f ? a : a / b; };
        Vector3 want{div(f, ps.x), div(f, ps.y), div(f, ps.z)};
        if (!Same(t.localScale(), want)) t.SetLocalScale(want);
    }
    if (auto* rt = GetComponent<RectTransform>()) {
        rt->drivenByCanvas_ = true;
        rt->anchorMin_ = rt->anchorMax_ = Vector2::zero();
        rt->pivot_ = {0.5f, 0.5f};
        rt->sizeDelta_ = size();
        rt->anchoredPosition_ = Vector2::zero();
    }
}

void Canvas::GetAll(std::vector<Canvas*>& out) {
    out.clear();
    auto& all = Registry();
    // Drops references whose canvas is gone, so out holds no null pointers.
    all.erase(std::remove_if(all.begin(), all.end(), [](const Ref<Canvas>& r) { return !r; }), all.end());
    for (auto& r : all) out.push_back(r.get());
}

void Canvas::OnEnable() {
    if (auto* rt = GetComponent<RectTransform>()) rt->drivenByCanvas_ = isRootCanvas();
    // Added at the end, so a canvas switched off and on again moves behind the others.
    Registry().emplace_back(this);
}

void Canvas::OnDisable() {
    auto& all = Registry();
    all.erase(std::remove_if(all.begin(), all.end(), [this](const Ref<Canvas>& r) { return !r || r.get() == this; }),
              all.end());
    if (auto* rt = GetComponent<RectTransform>()) rt->drivenByCanvas_ = false;
}

float CanvasScaler::ScaleFactorFor(int w, int h) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return constantScaleFactor;
    // Keeps zero and negative sizes out of the divisions and logarithms below.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || w <= 0 || h <= 0) return 1.0f;
    // Blending on a log scale makes a match of 0.5 treat doubling width and height alike.
    float logW = std::log2(static_cast<float>(w) / referenceResolution.x);
    float logH = std::log2(static_cast<float>(h) / referenceResolution.y);
    // A 2160 x 1920 screen against a 1080 x 1920 reference gives logs of 1 and 0; a match of 0.5
    // blends them to 0.5, a factor of about 1.41.
    return std::exp2(Mathf::Lerp(logW, logH, matchWidthOrHeight));
}

float CanvasScaler::scaleFactor() const { return ScaleFactorFor(Screen::width(), Screen::height()); }

GameObject& CreateCanvasObject(std::string name, int sortingOrder, float matchWidthOrHeight) {
    GameObject& go = GameObject::Create(std::move(name));
    go.AddComponent<RectTransform>();
    go.AddComponentWith<CanvasScaler>([&](CanvasScaler& s) { s.matchWidthOrHeight = matchWidthOrHeight; });
    go.AddComponentWith<Canvas>([&](Canvas& c) { c.sortingOrder = sortingOrder; });
    // Places the object right away, with the scaler already on it, so the caller gets a canvas
    // that fits the current screen.
    go.GetComponent<Canvas>()->Drive();
    return go;
}

}  // namespace fb
