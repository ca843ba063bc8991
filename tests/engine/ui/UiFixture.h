#pragma once
// A headless engine with the UI system and one canvas on a 1080 × 1920 screen, so one canvas
// unit is one pixel unless a test changes the screen.
#include <algorithm>
#include <string>

#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/render/DrawList2D.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "support/EngineFixture.h"

namespace fb::test {

class EngineUiTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Screen::SetSize(1080, 1920);
        Screen::SetDpi(160);  // the engine keeps the last density across restarts
        InstallUI();
        canvas = &CreateCanvasObject("Canvas");
    }

    /// An object with a RectTransform: anchors and pivot at the centre unless given.
    static RectTransform& Rt(GameObject& go) { return *go.GetComponent<RectTransform>(); }
    GameObject& Node(const std::string& name, Transform* parent, Vector2 pos, Vector2 size) {
        GameObject& go = CreateUIObject(name, parent ? parent : &canvas->transform());
        Rt(go).SetSizeDelta(size);
        Rt(go).SetAnchoredPosition(pos);
        return go;
    }
    /// A plain image centred at pos (canvas units from the parent's centre).
    Image& Img(const std::string& name, Transform* parent, Vector2 pos, Vector2 size, Color c = Color::white()) {
        Image& img = Node(name, parent, pos, size).AddComponent<Image>();
        img.color = c;
        return img;
    }
    /// Screen point of a canvas position measured from the screen centre.
    static Vector2 Px(Vector2 fromCentre) { return Vector2{540, 960} + fromCentre; }

    void Down(Vector2 p, int finger = 0) {
        Input::FingerDown(finger, p);
        Step();
    }
    void MoveTo(Vector2 p, int finger = 0) {
        Input::FingerMove(finger, p);
        Step();
    }
    void Up(Vector2 p, int finger = 0) {
        Input::FingerUp(finger, p);
        Step();
    }

    /// Bounds of every vertex drawn this frame.
    static Rect DrawnBounds() {
        auto& v = DrawList2D::Overlay().vertices;
        if (v.empty()) return {};
        float x0 = v[0].position.x, x1 = x0, y0 = v[0].position.y, y1 = y0;
        for (auto& p : v) {
            x0 = std::min(x0, p.position.x);
            x1 = std::max(x1, p.position.x);
            y0 = std::min(y0, p.position.y);
            y1 = std::max(y1, p.position.y);
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }

    GameObject* canvas = nullptr;
};

inline void ExpectRectNear(const Rect& got, const Rect& want, float tol = 1e-3f) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.width, want.width, tol);
    EXPECT_NEAR(got.height, want.height, tol);
}

}  // namespace fb::test
