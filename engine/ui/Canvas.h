#pragma once
// Root of a user-interface tree, drawn over the 3D picture. A root canvas places its object at the
// screen centre with the scale factor of its CanvasScaler, so one canvas unit is scaleFactor pixels
// and world positions under it are screen pixels (origin bottom-left).
#include <string>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/ui/UIBehaviour.h"

namespace fb {

class GameObject;

enum class RenderMode { ScreenSpaceOverlay };

class Canvas : public UIBehaviour {
public:
    Canvas() : UIBehaviour(Kind::Canvas) {}

    /// Canvases draw in ascending order (higher on top); equal orders keep their enable order.
    int sortingOrder = 0;
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;

    /// Pixels per canvas unit: the CanvasScaler's factor on this object, else 1.
    float scaleFactor() const;
    /// The canvas rectangle's size in canvas units (the screen divided by the scale factor).
    Vector2 size() const;
    /// A canvas without a canvas above it; only those are drawn (nested ones draw with their root).
    bool isRootCanvas() const;

    /// Places the object at the screen centre with the scale factor (the UI system does it every frame).
    void Drive();

    /// Enabled canvases in enable order.
    static void GetAll(std::vector<Canvas*>& out);

    void OnEnable() override;
    void OnDisable() override;
};

/// How a canvas's scale factor follows the screen.
class CanvasScaler : public UIBehaviour {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    CanvasScaler() : UIBehaviour(Kind::CanvasScaler) {}

    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    /// The design resolution in pixels (portrait phone).
    Vector2 referenceResolution{1080.0f, 1920.0f};
    /// 0 fits the width, 1 the height; in between blends the two on a log scale.
    float matchWidthOrHeight = 0.0f;
    /// Factor used by ConstantPixelSize.
    float constantScaleFactor = 1.0f;

    /// Scale factor for a screen of w × h pixels.
    float ScaleFactorFor(int w, int h) const;
    /// Scale factor for the current screen.
    float scaleFactor() const;
};

/// A root object with a Canvas, a CanvasScaler (reference 1080 × 1920) and a RectTransform.
GameObject& CreateCanvasObject(std::string name, int sortingOrder = 0, float matchWidthOrHeight = 0.0f);

}  // namespace fb
