#include "shell/loading/LoadingScreen.h"

#include "app/loading/LoadingSceneMgr.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "sdk/ads/HouseAdNetwork.h"
#include "ui/UiBuild.h"

namespace fb {

using namespace uibuild;

void LoadingTips::OnEnable() {
    if (!label || tips.empty()) return;
    label->SetText(tips[next_.value % tips.size()]);
    next_.value = (next_.value + 1) % tips.size();
}

namespace {

// Over every canvas of the app (views, dialogs, a toy's buttons, whatever order the toy gave its
// canvas) and over the banner; under the full-screen ad cards, since the app-open ad is meant to
// come up over the first loading bar.
constexpr int kLoadingSortingOrder = sdk::kBannerSortingOrder + 500;

void Bubble(Transform& parent, Vector2 anchor, Vector2 pos, float size, Color color) {
    GameObject& go = Box("Bubble", parent, anchor, pos, {size, size});
    Fill(go, color, size * 0.5f).raycastTarget = false;
}

// The app's mark: a little pop-it board of nine pastel cells on a white tile.
void Logo(Transform& parent, Vector2 pos) {
    GameObject& tile = Box("Logo", parent, {0.5f, 0.5f}, pos, {300, 300});
    WithShadow(Fill(tile, palette::card, 78.0f), 14.0f, 36.0f).raycastTarget = false;
    const Color cells[] = {palette::pink,   palette::butter, palette::mint,     palette::lavender, palette::pink,
                           palette::butter, palette::mint,   palette::lavender, palette::pink};
    for (int i = 0; i < 9; ++i) {
        Vector2 c{(i % 3 - 1) * 84.0f, (1 - i / 3) * 84.0f};
        GameObject& cell = Box("Cell", tile.transform(), {0.5f, 0.5f}, c, {70, 70});
        Fill(cell, cells[i], 35.0f).raycastTarget = false;
        // A highlight makes each cell read as a dome.
        GameObject& shine = Box("Shine", cell.transform(), {0.5f, 0.5f}, {-12, 12}, {22, 22});
        Fill(shine, Color(1, 1, 1, 0.7f), 11.0f).raycastTarget = false;
    }
}

}  // namespace

GameObject& BuildLoadingScreen(Transform& parent, LoadingSceneMgr& manager) {
    // A canvas of its own: under the shell's canvas it would share that canvas's place among the
    // toys' canvases, and a toy's canvas made later at the same order would draw over it.
    GameObject& root = CreateCanvasObject("LoadingScreen", kLoadingSortingOrder);
    root.transform().SetParent(&parent, false);
    // The backdrop takes every tap: nothing beneath reacts while a scene loads.
    Fill(root, Color::Hex(0xFCE6F1));
    Bubble(root.transform(), {1, 1}, {-60, -180}, 720, Color::Hex(0xE9E1FF, 0.9f));
    Bubble(root.transform(), {0, 0}, {40, 260}, 640, Color::Hex(0xDDF4EC, 0.9f));
    Bubble(root.transform(), {0, 1}, {160, -420}, 120, Color::Hex(0xFFFFFF, 0.55f));
    Bubble(root.transform(), {1, 0}, {-190, 520}, 90, Color::Hex(0xFFFFFF, 0.6f));
    Bubble(root.transform(), {0, 0.5f}, {110, -40}, 56, Color::Hex(0xFFD7E6));
    Bubble(root.transform(), {1, 0.5f}, {-130, 260}, 70, Color::Hex(0xFFF0C2));

    Logo(root.transform(), {0, 330});
    GameObject& title = Box("Title", root.transform(), {0.5f, 0.5f}, {0, 60}, {960, 160});
    Label(title, "Fidget Box", 136, palette::ink, true);
    GameObject& sub = Box("Subtitle", root.transform(), {0.5f, 0.5f}, {0, -50}, {960, 70});
    Label(sub, "Pop, squish and relax", 48, palette::inkSoft);

    GameObject& percent = Box("Percent", root.transform(), {0.5f, 0.5f}, {0, -420}, {400, 80});
    Text& percentText = Label(percent, "10%", 58, palette::ink, true);

    GameObject& track = Box("Bar", root.transform(), {0.5f, 0.5f}, {0, -510}, {780, 68});
    WithShadow(Fill(track, Color(1, 1, 1, 0.92f), 34.0f), 6.0f, 18.0f).raycastTarget = false;
    GameObject& fill = Stretched("Fill", track.transform(), {9, 9}, {-9, -9});
    Image& bar = Fill(fill, palette::pink, 25.0f);
    bar.type = Image::Type::Filled;
    bar.fillAmount = 0.1f;
    bar.raycastTarget = false;

    GameObject& tip = Box("Tip", root.transform(), {0.5f, 0.5f}, {0, -650}, {860, 150}, {0.5f, 1});
    Text& tipText = Label(tip, "", 42, palette::inkSoft, false, TextAnchor::UpperCenter);
    tipText.lineSpacing = 1.15f;
    root.AddComponentWith<LoadingTips>([&](LoadingTips& t) {
        t.label = &tipText;
        t.tips = {
            "Tip: swipe across the table to turn the view.",
            "Tip: the gear in the corner turns sound and vibration on or off.",
            "Tip: every toy renews itself, so the fun never runs out.",
            "Tip: the camera button hides the buttons for a clear view.",
            "Tip: take a slow breath and pop one cell at a time.",
            "Tip: the house button takes you back to all the toys.",
        };
    });

    manager.uiObject = &root;
    manager.loadingProgressImage = &bar;
    manager.progressLB = &percentText;
    manager.tipLB = &tipText;
    root.SetActive(false);
    return root;
}

}  // namespace fb
