#include "ui/views/ViewTemplates.h"

#include "app/ToyCatalog.h"
#include "engine/jobs/Jobs.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiIcons.h"
#include "ui/UiBuild.h"
#include "ui/views/ShellViews.h"

namespace fb {

using namespace uibuild;

namespace {

// The root every view shares: a full-size panel whose opacity the view's animation fades.
template <class V>
V& ViewRoot(const char* name, Transform* parent, ViewIndex index, GameObject*& out) {
    GameObject& root = CreateUIObject(name, parent);
    Rt(root).Stretch();
    // Authored transparent: the first show fades the view in from nothing.
    CanvasGroup& group = root.AddComponentWith<CanvasGroup>([](CanvasGroup& g) { g.alpha = 0.0f; });
    auto& anim = root.AddComponentWith<BaseViewAnimation>([&](BaseViewAnimation& a) { a.canvasGroup = &group; });
    out = &root;
    return root.AddComponentWith<V>([&](V& v) {
        v.viewIndex = index;
        v.baseViewAnimation = &anim;
    });
}

// Pale backs for the toy pictures, in turn.
constexpr Color kPictureBacks[] = {Color::Hex(0xFFE3EE), Color::Hex(0xE9E4FF), Color::Hex(0xDDF5EC),
                                   Color::Hex(0xFFF1CF), Color::Hex(0xDDEEFF), Color::Hex(0xFFE6D8)};

constexpr int kIconPixels = 256;

// The toy's picture on its pale square, or its initial when it has none.
void ShowPicture(GameObject& picture, const std::shared_ptr<Texture>& art, const std::string& title) {
    if (!art) {
        GameObject& letter = Stretched("Initial", picture.transform());
        Label(letter, title.substr(0, 1), 150, palette::inkSoft, true);
        return;
    }
    GameObject& pic = Box("Art", picture.transform(), {0.5f, 0.5f}, {0, 0}, {236, 236});
    Image& img = pic.AddComponent<Image>();
    img.sprite.texture = art;
    img.preserveAspect = true;
    img.raycastTarget = false;
}

void ToyIcon(Transform& content, const ToyEntry& toy, int n) {
    GameObject& card = CreateUIObject(toy.sceneName, &content);
    WithShadow(Fill(card, palette::card, 44.0f), 10.0f, 28.0f);
    Button& button = card.AddComponent<Button>();
    button.pressedScale = 0.95f;

    GameObject& picture = Box("Picture", card.transform(), {0.5f, 1}, {0, -22}, {256, 256}, {0.5f, 1});
    Fill(picture, kPictureBacks[n % std::size(kPictureBacks)], 36.0f).raycastTarget = false;
    if (auto painted = ToyCatalog::Icon(toy.sceneName)) {
        ShowPicture(picture, painted, toy.title);
    } else if (toy.paintIcon) {
        // Painting every picture takes longer than a frame may: workers paint them while the
        // view fades in, and each appears on its square as it is done. The catalogue keeps them
        // for the house ads.
        Jobs::Run(
            picture, [paint = toy.paintIcon] { return paint(kIconPixels); },
            [title = toy.title, scene = toy.sceneName](GameObject& pic, std::shared_ptr<Texture> art) {
                ToyCatalog::KeepIcon(scene, art);
                ShowPicture(pic, art, title);
            });
    } else {
        ShowPicture(picture, nullptr, toy.title);
    }
    GameObject& title = Box("Title", card.transform(), {0.5f, 0}, {0, 46}, {280, 64});
    Text& t = Label(title, toy.title, 40, palette::ink, true);
    t.resizeTextForBestFit = true;
    t.resizeTextMinSize = 26;
    t.resizeTextMaxSize = 40;
    t.horizontalOverflow = HorizontalWrapMode::Overflow;

    card.AddComponentWith<ButtonIcon>([&](ButtonIcon& b) {
        // By name: the build index of a toy moves as toys are added, its name does not.
        b.numberSceneChange = -1;
        b.nameSceneChange = toy.sceneName;
        b.btn_Scene = &button;
    });
}

}  // namespace

GameObject& BuildEmptyView(Transform* parent) {
    GameObject* root = nullptr;
    ViewRoot<EmptyView>("EmptyView", parent, ViewIndex::EmptyView, root);
    root->AddComponent<HomeViewAnimation>();
    return *root;
}

GameObject& BuildStartView(Transform* parent) {
    GameObject* rootPtr = nullptr;
    ViewRoot<StartView>("StartView", parent, ViewIndex::StartView, rootPtr);
    GameObject& root = *rootPtr;

    // Title card over the home scene.
    GameObject& header = Box("Header", root.transform(), {0.5f, 1}, {0, -48}, {780, 224}, {0.5f, 1});
    WithShadow(Fill(header, Color(1, 1, 1, 0.94f), 60.0f), 10.0f, 30.0f).raycastTarget = false;
    GameObject& title = Box("Title", header.transform(), {0.5f, 1}, {0, -28}, {740, 120}, {0.5f, 1});
    Label(title, "Fidget Box", 100, palette::ink, true);
    GameObject& sub = Box("Subtitle", header.transform(), {0.5f, 0}, {0, 30}, {740, 56}, {0.5f, 0});
    Label(sub, "Pick a toy and play", 42, palette::inkSoft);
    // Dots either side of the subtitle, for a bit of play.
    const Color dots[] = {palette::pink, palette::butter, palette::mint, palette::lavender};
    for (int i = 0; i < 4; ++i) {
        float x = (i < 2 ? -1.0f : 1.0f) * (250.0f + (i % 2) * 40.0f);
        GameObject& dot = Box("Dot", sub.transform(), {0.5f, 0.5f}, {x, 0}, {24, 24});
        Fill(dot, dots[i], 12.0f).raycastTarget = false;
    }

    // The scrolling grid of toy icons. Drags that start on an icon scroll it; the gaps have no
    // backing, so a swipe there reaches the home scene and turns its camera.
    GameObject& list = Stretched("ToyList", root.transform(), {0, 0}, {0, -300});
    list.AddComponent<RectMask2D>();
    GameObject& content = CreateUIObject("Content", &list.transform());
    RectTransform& crt = Rt(content);
    crt.SetAnchors({0, 1}, {1, 1});
    crt.SetPivot({0.5f, 1});
    crt.SetSizeDelta({0, 0});
    crt.SetAnchoredPosition({0, 0});
    content.AddComponentWith<GridLayout>([](GridLayout& g) {
        g.columns = 3;
        g.cellSize = {300, 364};
        g.spacing = {30, 36};
        g.padding = {40, 40, 34, 120};
        g.childAlignment = GridLayout::Alignment::UpperCenter;
        g.fitHeight = true;
    });
    list.AddComponentWith<ScrollRect>([&](ScrollRect& s) {
        s.content = &crt;
        s.horizontal = false;
        s.vertical = true;
    });
    const auto& toys = ToyCatalog::All();
    for (size_t i = 0; i < toys.size(); ++i) ToyIcon(content.transform(), toys[i], static_cast<int>(i));
    if (GridLayout* g = content.GetComponent<GridLayout>()) g->Apply();
    return root;
}

GameObject& BuildPlayView(Transform* parent) {
    GameObject* rootPtr = nullptr;
    PlayView& view = ViewRoot<PlayView>("PlayView", parent, ViewIndex::PlayView, rootPtr);
    GameObject& root = *rootPtr;

    // The corner buttons share one row; their centres sit where the panel's first button is.
    constexpr float kTop = -44.0f, kRowY = kTop - 59.85f, kSide = 102.0f, kBig = 112.0f, kSmall = 100.0f;
    Button& home = RoundButton("Btn_Home", root.transform(), {0, 1}, {kSide, kRowY}, kBig, "home", palette::ink);

    // The fold-out panel: its background unrolls downward from the top; each button's bottom edge
    // sits at the height at which the view pops it in (109.85, 241.1, 369.9 of 374.2).
    GameObject& settings =
        Box("Settings", root.transform(), {1, 1}, {-kSide, kTop}, {124, PlayView::kOpenHeight}, {0.5f, 1});
    GameObject& list = Box("List", settings.transform(), {0.5f, 1}, {0, 0}, {124, 0}, {0.5f, 1});
    WithShadow(Fill(list, palette::card, 62.0f), 8.0f, 22.0f);

    Button& open =
        RoundButton("Btn_Setting_Open", settings.transform(), {0.5f, 1}, {0, -59.85f}, kBig, "gear", palette::lavender);

    auto panelButton = [&](const char* name, float bottom, const char* icon, Color iconColor) -> Button& {
        GameObject& go = Box(name, settings.transform(), {0.5f, 1}, {0, -(bottom - kSmall * 0.5f)}, {kSmall, kSmall});
        Fill(go, palette::lavenderPale, kSmall * 0.5f);
        Icon(go.transform(), icon, 58, iconColor);
        go.SetActive(false);
        return go.AddComponent<Button>();
    };
    Button& close = panelButton("Btn_Setting_Close", PlayView::kCloseShowsAt, "gear", palette::lavender);
    close.interactable = false;
    // The close gear pops in the first time the panel opens; afterwards it only turns.
    close.transform().GetChild(0).SetLocalScale(Vector3::zero());
    Button& sound = panelButton("Btn_Sound", PlayView::kSoundShowsAt, "speaker_on", palette::ink);
    Button& vibration = panelButton("Btn_Vibration", PlayView::kVibrationShowsAt, "vibration_on", palette::ink);
    sound.transform().SetLocalScale(Vector3::zero());
    vibration.transform().SetLocalScale(Vector3::zero());

    // The camera button hides every other control for an unobstructed look at the toy, and brings
    // them back.
    Button& camera =
        RoundButton("Btn_Camera", root.transform(), {1, 1}, {-kSide - 140.0f, kRowY}, kBig, "camera", palette::ink);
    OnOff& onOff = camera.gameObject().AddComponentWith<OnOff>([&](OnOff& o) {
        o._view = &home.gameObject();
        o._dialog = &settings;
    });
    CanvasGroup& cameraGroup = camera.gameObject().AddComponent<CanvasGroup>();
    ClearLook& look = camera.gameObject().AddComponentWith<ClearLook>([&](ClearLook& c) {
        c.onOff = &onOff;
        c.cameraGroup = &cameraGroup;
    });
    Ref<ClearLook> lookRef(&look);
    camera.onClick.AddListener([lookRef] {
        if (lookRef) lookRef->Toggle();
    });

    view.btn_Home = &home;
    view.btn_Setting_Open = &open;
    view.btn_Setting_Close = &close;
    view.btn_Sound = &sound;
    view.btn_Vibration = &vibration;
    view.btn_Camera = &camera;
    view._camera = &camera.gameObject();
    view._rectList = &Rt(list);
    view._sprite_Sound_On = UiIcons::Get("speaker_on");
    view._sprite_Sound_Off = UiIcons::Get("speaker_off");
    view._sprite_Vibration_On = UiIcons::Get("vibration_on");
    view._sprite_Vibration_Off = UiIcons::Get("vibration_off");
    view._iconSound = sound.transform().GetChild(0).gameObject().GetComponent<Image>();
    view._iconVibration = vibration.transform().GetChild(0).gameObject().GetComponent<Image>();
    return root;
}

void RegisterViewTemplates() {
    Resources::RegisterTemplate("View/EmptyView", BuildEmptyView);
    Resources::RegisterTemplate("View/StartView", BuildStartView);
    Resources::RegisterTemplate("View/PlayView", BuildPlayView);
}

}  // namespace fb
