/*
 * Creates UI objects and dresses them with one graphic each: Box or Stretched makes and places the
 * object, then Fill or Label adds its component and returns it for further changes.
 */
#include "engine/ui/UiBuilders.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace fb::uibuild {

// The object must already have a RectTransform, since the pointer is dereferenced unchecked.
RectTransform& Rt(GameObject& go) { return *go.GetComponent<RectTransform>(); }

GameObject& Box(const std::string& name, Transform& parent, Vector2 anchor, Vector2 pos, Vector2 size, Vector2 pivot) {
    GameObject& go = CreateUIObject(name, &parent);
    RectTransform& rt = Rt(go);
    // Both anchors are the same point, so the size stays fixed when the parent's changes.
    rt.SetAnchors(anchor, anchor);
    rt.SetPivot(pivot);
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(pos);
    return go;
}

GameObject& Stretched(const std::string& name, Transform& parent, Vector2 offsetMin, Vector2 offsetMax) {
    GameObject& go = CreateUIObject(name, &parent);
    Rt(go).Stretch(offsetMin, offsetMax);
    return go;
}

Image& Fill(GameObject& go, Color color, float radius) {
    Image& img = go.AddComponent<Image>();
    img.color = color;
    img.cornerRadius = radius;
    return img;
}

Text& Label(GameObject& go, const std::string& text, float size, Color color, bool bold, TextAnchor alignment) {
    Text& t = go.AddComponent<Text>();
    t.SetText(text);
    t.fontSize = size;
    t.color = color;
    t.alignment = alignment;
    t.fontStyle = bold ? FontStyle::Bold : FontStyle::Normal;
    // The tree's hit pass skips graphics with this flag off.
    t.raycastTarget = false;
    return t;
}

}  // namespace fb::uibuild
