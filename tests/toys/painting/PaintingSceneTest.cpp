// The painting scene as the player meets it: the mug takes paint where the finger drags, the
// buttons choose colour, eraser and size, each with its ring.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "kits/paint/PaintCanvas.h"
#include "support/ShellFixture.h"
#include "toys/kit/ButtonBar.h"
#include "toys/painting/MousePainter.h"
#include "toys/painting/PaintingArt.h"
#include "toys/painting/PaintingScene.h"

namespace fb::test {
namespace {

namespace Art = Game_13::PaintingArt;
using Game_13::MousePainter;

class PaintingSceneTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        MakeManagers();
        GameObject::DontDestroyOnLoad(model->gameObject());  // as the boot scene keeps them
        SceneManager::SetBuildList({{"Painting", BuildPaintingScene}});
        SceneManager::LoadScene(0);
        Step();
        painter = FindObjectOfType<MousePainter>();
        canvas = FindObjectOfType<PaintCanvas>();
        ASSERT_TRUE(painter && canvas);
        for (GameObject* root : SceneManager::GetActiveScene().rootObjects())
            for (Button* b : root->GetComponentsInChildren<Button>()) buttons[b->gameObject().name] = b;
        for (GameObject* root : SceneManager::GetActiveScene().rootObjects())
            for (ButtonBar* bar : root->GetComponentsInChildren<ButtonBar>()) bars[bar->gameObject().name] = bar;
    }
    void Click(const std::string& name) {
        ASSERT_TRUE(buttons.count(name)) << name;
        Tap(buttons[name]->gameObject());
    }
    /// Screen pixel of a point on the front of the mug, h up its wall, turned by `degrees` from the
    /// middle of the front as seen.
    Vector2 OnMug(float h, float degrees = 0.0f) const {
        const Transform& mug = canvas->transform();
        const float a = Mathf::Deg2Rad * degrees;
        const Vector3 front = mug.position() + Vector3{std::sin(a), 0, -std::cos(a)} * Art::kMugRadius;
        Vector3 p = Camera::main()->WorldToScreenPoint(front + Vector3{0, h, 0});
        return {p.x, p.y};
    }
    void Drag(float h) {
        Input::FingerDown(0, OnMug(h, -40));
        Step();
        for (int i = -39; i <= 40; i += 4) {
            Input::FingerMove(0, OnMug(h, static_cast<float>(i)));
            Step();
        }
        Input::FingerUp(0, OnMug(h, 40));
        Step();
    }
    /// Texels of the canvas that differ from the original.
    int Changed() const {
        int n = 0;
        for (size_t i = 0; i < original.size(); i += 4)
            n += canvas->texture()->pixels()[i] != original[i] || canvas->texture()->pixels()[i + 2] != original[i + 2];
        return n;
    }

    MousePainter* painter = nullptr;
    PaintCanvas* canvas = nullptr;
    std::map<std::string, Button*> buttons;
    std::map<std::string, ButtonBar*> bars;
    std::vector<uint8_t> original;
};

TEST_F(PaintingSceneTest, TheMugIsReadyToPaint) {
    ASSERT_TRUE(canvas->texture());
    EXPECT_GE(canvas->texture()->width(), 1024);
    EXPECT_GE(canvas->texture()->height(), 1024);
    auto* collider = canvas->GetComponent<MeshCollider>();
    ASSERT_NE(collider, nullptr);
    EXPECT_FALSE(collider->convex());
    EXPECT_EQ(painter->useMethodType, Game_13::UseMethodType::RaycastHitInfo);
    ASSERT_TRUE(painter->_audioSource);
    EXPECT_TRUE(painter->_audioSource->loop);
    EXPECT_FALSE(painter->erase);
    EXPECT_EQ(buttons.size(), std::size(Art::kPalette) + 1 + std::size(Art::kBrushRadii));
    EXPECT_EQ(bars.at("PaletteButtons")->selected(), 0);
    EXPECT_EQ(bars.at("BrushSizeButtons")->selected(), 1);
    for (const Log::Line& line : Log::Lines()) EXPECT_TRUE(line.level != LogLevel::Warning) << line.text;
}

// Each button sets what it shows and takes the ring; a drag then paints with it, the eraser
// takes it off again, and the bigger brush covers more.
TEST_F(PaintingSceneTest, ButtonsChooseColourEraserAndSizeAndTheDragShowsThem) {
    original = canvas->texture()->pixels();
    Click("Color5");
    EXPECT_EQ(painter->brush.color, Color::Hex(Art::kPalette[4]));
    EXPECT_EQ(bars.at("PaletteButtons")->selected(), 4);
    EXPECT_EQ(original, canvas->texture()->pixels()) << "the buttons lie off the mug";
    Click("SmallBrush");
    EXPECT_EQ(painter->brush.radius, Art::kBrushRadii[0]);
    EXPECT_EQ(bars.at("BrushSizeButtons")->selected(), 0);
    Drag(1.0f);
    const int small = Changed();
    EXPECT_GT(small, 200);
    EXPECT_TRUE(painter->_audioSource->isPlaying() == false) << "paused on release";

    Click("Eraser");
    EXPECT_TRUE(painter->erase);
    EXPECT_EQ(bars.at("PaletteButtons")->selected(), static_cast<int>(std::size(Art::kPalette)));
    Click("LargeBrush");
    EXPECT_EQ(painter->brush.radius, Art::kBrushRadii[2]);
    Drag(1.0f);
    EXPECT_EQ(Changed(), 0) << "the eraser leaves the glaze as it was";

    Click("Color1");
    EXPECT_FALSE(painter->erase);
    EXPECT_EQ(painter->brush.color, Color::Hex(Art::kPalette[0]));
    Drag(1.0f);
    EXPECT_GT(Changed(), small * 3) << "the large brush covers more";
    EXPECT_EQ(Log::Count(LogLevel::Error), 0);
}

}  // namespace
}  // namespace fb::test
