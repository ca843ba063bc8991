#include "engine/ui/UISystem.h"

#include <memory>

#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/DrawList2D.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiIcons.h"
#include "engine/ui/UiTree.h"

namespace fb {

namespace {

class DrawVisitor : public uitree::Visitor {
public:
    explicit DrawVisitor(DrawList2D& list) : list_(list) {}
    bool Visit(Graphic& g, const uitree::NodeState& s) override {
        UiDrawContext ctx;
        ctx.list = &list_;
        ctx.world = s.world;
        ctx.rect = s.rect;
        ctx.tint = s.tint.WithAlpha(s.tint.a * s.alpha);
        ctx.clip = s.clip;
        g.Populate(ctx);
        return true;
    }

private:
    DrawList2D& list_;
};

class UISystem : public EngineSystem {
public:
    ~UISystem() override { EventSystem::Reset(); }
    void Render() override {
        // Events first, so the picture of this frame already shows what a press changed.
        EventSystem::Process();
        DrawList2D& list = DrawList2D::Overlay();
        list.Clear();
        DrawVisitor v(list);
        uitree::Walk(uitree::Pass::Draw, v);
    }
};

}  // namespace

void InstallUI() {
    // The hook goes whenever Input resets, so it is set on every call; the system only once.
    Input::SetOverUIHook([](Vector2 p) { return EventSystem::IsOverUI(p); });
    if (Engine::GetSystem<UISystem>()) return;
    UiIcons::Generate();
    EventSystem::Reset();
    CanvasGroup::SetControlsHidden(false);
    Engine::AddSystem(std::make_unique<UISystem>());
}

}  // namespace fb
