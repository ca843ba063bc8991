#include "toys/pop_it/PopItScene.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/Synth.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/gen/MeshGen.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "toys/kit/ButtonBar.h"
#include "toys/kit/IconPaint.h"
#include "toys/kit/PopSounds.h"
#include "toys/kit/Stage.h"
#include "toys/pop_it/ColorPopPop.h"
#include "toys/pop_it/PopItArt.h"
#include "toys/pop_it/Poppop.h"
#include "toys/pop_it/PoppopController.h"

namespace Game_2 {

using namespace fb;

namespace {

// Cells sit on their own layer so the pick never stops on the board body.
constexpr int kCellLayer = 9;
constexpr int kColumns = 5, kRows = 7;
constexpr float kSpacing = 0.98f;
// Cell shape in the cell's local units, laid out around the default thresholds: the board's
// middle plane is z = -0.9 (numberMin), the board spans -1.0..-0.8, the tube's foot stays
// at -0.85 (below numberCheck -0.6) and everything from the tube's top at -0.5 upwards flips.
constexpr float kRadius = 0.4f, kShell = 0.05f, kFlange = 0.08f;
constexpr float kFootZ = -0.85f, kShoulderZ = -0.5f, kDomeHeight = 0.24f;
constexpr float kBoardMid = -0.9f, kBoardDepth = 0.2f;

using PopItArt::kSchemes;

// A cup revolved about z: tube wall, then a half-ellipse dome that meets the wall tangentially,
// as a closed shell (outer and inner skins joined by a flat foot ring, with its own vertices so
// the foot's edge stays crisp). No UV seam, so recomputed normals shade as smoothly as these.
std::shared_ptr<Mesh> PopItCellMesh(int segments = 28, int domeRings = 7) {
    struct P {
        float r, z;
    };
    std::vector<P> outer = {{kRadius, kFootZ}};
    std::vector<P> inner;
    for (int j = 0; j < domeRings; ++j) {
        float th = Mathf::PI * 0.5f * static_cast<float>(j) / static_cast<float>(domeRings);
        outer.push_back({kRadius * std::cos(th), kShoulderZ + kDomeHeight * std::sin(th)});
        inner.push_back({(kRadius - kShell) * std::cos(th), kShoulderZ + (kDomeHeight - kShell) * std::sin(th)});
    }
    inner.push_back({kRadius - kShell, kFootZ});  // foot of the inner skin, after the dome rings

    std::vector<Vector3> v;
    std::vector<uint32_t> tris;
    auto ring = [&](P p) {
        uint32_t start = static_cast<uint32_t>(v.size());
        for (int s = 0; s < segments; ++s) {
            float a = 2.0f * Mathf::PI * static_cast<float>(s) / static_cast<float>(segments);
            v.push_back({p.r * std::cos(a), p.r * std::sin(a), p.z});
        }
        return start;
    };
    const Vector3 inside{0, 0, kShoulderZ};  // a point in the hollow: outer faces look away from it
    // Winding from the side a face must look to: away from the hollow (or towards it), or along
    // a fixed axis for the flat rings.
    auto tri = [&](uint32_t a, uint32_t b, uint32_t c, bool outward, Vector3 axis) {
        Vector3 n = Vector3::Cross(v[b] - v[a], v[c] - v[a]);
        Vector3 mid = (v[a] + v[b] + v[c]) * (1.0f / 3.0f);
        Vector3 want = axis == Vector3::zero() ? mid - inside : axis;
        if ((Vector3::Dot(n, want) > 0) != outward) std::swap(b, c);
        tris.insert(tris.end(), {a, b, c});
    };
    auto band = [&](uint32_t r0, uint32_t r1, bool outward, Vector3 axis = Vector3::zero()) {
        for (int s = 0; s < segments; ++s) {
            uint32_t s1 = static_cast<uint32_t>((s + 1) % segments);
            tri(r0 + s, r1 + s, r1 + s1, outward, axis);
            tri(r0 + s, r1 + s1, r0 + s1, outward, axis);
        }
    };
    auto cap = [&](uint32_t r, bool outward) {
        auto apex = static_cast<uint32_t>(v.size());
        v.push_back({0, 0, kShoulderZ + (outward ? kDomeHeight : kDomeHeight - kShell)});
        for (int s = 0; s < segments; ++s)
            tri(r + s, apex, r + static_cast<uint32_t>((s + 1) % segments), outward, Vector3::zero());
    };
    std::vector<uint32_t> outerRings, innerRings;
    for (P p : outer) outerRings.push_back(ring(p));
    for (P p : inner) innerRings.push_back(ring(p));
    for (size_t i = 0; i + 1 < outerRings.size(); ++i) band(outerRings[i], outerRings[i + 1], true);
    cap(outerRings.back(), true);
    // Inner skin: foot ring is last in the list, the dome rings run shoulder to top before it.
    band(innerRings.back(), innerRings[0], false);
    for (size_t i = 0; i + 2 < innerRings.size(); ++i) band(innerRings[i], innerRings[i + 1], false);
    cap(innerRings[innerRings.size() - 2], false);
    // A thin flange round the foot, inside the board: it closes the gap between tube and hole,
    // which would otherwise show the background. Flat rings get vertices of their own so their
    // edges stay crisp.
    P flange{kRadius + kFlange, kFootZ};
    uint32_t topIn = ring(outer.front()), topOut = ring(flange);
    band(topIn, topOut, true, Vector3::forward());
    uint32_t underIn = ring(inner.back()), underOut = ring(flange);
    band(underIn, underOut, true, Vector3::back());

    auto mesh = std::make_shared<Mesh>();
    mesh->name = "PopItCell";
    mesh->SetVertices(v);
    mesh->SetTriangles(tris);
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    return mesh;
}

std::shared_ptr<Material> Lit(uint32_t hex, float gloss) { return Material::Lit(Color::Hex(hex), gloss); }

Outline HalfDisc(Vector2 c, float r, bool left) {
    Outline o;
    const int n = 40;
    // Counter-clockwise from the top (left half) or from the bottom (right half).
    for (int i = 0; i <= n; ++i) {
        float a = Mathf::PI * ((left ? 0.5f : -0.5f) + static_cast<float>(i) / n);
        o.push_back(c + Vector2{std::cos(a), std::sin(a)} * r);
    }
    return o;
}

std::shared_ptr<Texture> SchemeIcon(Color a, Color b) {
    const int size = 96;
    auto tex = std::make_shared<Texture>(size, size, Color::clear());
    Vector2 c{size * 0.5f, size * 0.5f};
    IconPaint::FillOutline(*tex, HalfDisc(c, size * 0.46f, true), a);
    IconPaint::FillOutline(*tex, HalfDisc(c, size * 0.46f, false), b);
    return tex;
}

void BuildButtons(PoppopController& controller) {
    GameObject& canvas = CreateCanvasObject("Canvas", 10);
    ButtonBarDef def = DefaultButtonBarDef();
    def.name = "SchemeBar";
    ButtonBar& bar = ButtonBar::Create(canvas.transform(), def);

    Ref<PoppopController> ctl = &controller;
    for (size_t i = 0; i < std::size(kSchemes); ++i) {
        // The scheme sits on the button's face, so its click is bound once the face exists.
        BarButton button = bar.Add("Scheme_" + std::to_string(i + 1), nullptr);
        ColorPopPop& scheme = button.face.AddComponentWith<ColorPopPop>([&](ColorPopPop& s) {
            s.color_1 = Color::Hex(kSchemes[i].a);
            s.color_2 = Color::Hex(kSchemes[i].b);
        });
        Ref<ColorPopPop> schemeRef = &scheme;
        button.button.onClick.AddListener([ctl, schemeRef] {
            if (ctl) ctl->SelectColor(schemeRef.get());
        });
        GameObject& icon = CreateUIObject("Swatch", &button.face.transform());
        icon.GetComponent<RectTransform>()->SetSizeDelta({112, 112});
        Image& img = icon.AddComponent<Image>();
        img.sprite.texture = SchemeIcon(scheme.color_1, scheme.color_2);
        img.raycastTarget = false;
    }
    bar.Select(0);  // the board starts in the first scheme
}

}  // namespace
}  // namespace Game_2

namespace fb {

using namespace Game_2;

void BuildPopItScene(Scene&) {
    StageDef stage = DefaultStageDef();
    // On the board's dome side (+z), a little above, looking back at it.
    stage.camera.position = {0, 2.2f, 15.0f};
    stage.camera.lookAt = {0, -0.35f, 0};
    stage.background.top = Color::Hex(0xCBE7FF);
    stage.background.bottom = Color::Hex(0xFFF0DA);
    // From the upper left on the camera's side, so the domes catch a highlight.
    stage.light.angles = {30, 160, 0};
    Camera& camera = BuildStage(stage).camera;

    auto ma1 = Lit(kSchemes[0].a, 0.55f);
    ma1->name = "PopIt_1";
    auto ma2 = Lit(kSchemes[0].b, 0.55f);
    ma2->name = "PopIt_2";

    GameObject& board = GameObject::Create("Board");
    board.transform().SetPosition({0, 0.3f, 0});
    // Body: the extruded slab lies in its XZ plane; -90 about x stands it up with outline y up.
    GameObject& body = GameObject::Create("Body", &board.transform());
    // The board turns about its own middle plane, so the cells sit -kBoardMid in front of it.
    body.transform().SetLocalPosition({0, 0, 0});
    body.transform().SetLocalEulerAngles({-90, 0, 0});
    std::vector<Vector2> centres;
    for (int row = 0; row < kRows; ++row)
        for (int col = 0; col < kColumns; ++col)
            centres.push_back({(col - (kColumns - 1) * 0.5f) * kSpacing, ((kRows - 1) * 0.5f - row) * kSpacing});
    ExtrudeDesc ex;
    ex.depth = kBoardDepth;
    ex.bevel = 0.04f;
    ex.holes = Shapes2D::CircleHoles(centres, kRadius + 0.015f, 40);
    Outline outline = Shapes2D::RoundedRect(kColumns * kSpacing + 0.5f, kRows * kSpacing + 0.5f, 0.75f, 10);
    body.AddComponent<MeshFilter>().SetSharedMesh(MeshGen::Extrude(outline, ex));
    body.AddComponent<MeshRenderer>().SetSharedMaterial(ma1);

    auto cellMesh = PopItCellMesh();
    for (int row = 0; row < kRows; ++row)
        for (int col = 0; col < kColumns; ++col) {
            Vector2 c = centres[static_cast<size_t>(row * kColumns + col)];
            // Distinct names: the board turns after two different cells have finished.
            GameObject& cell =
                GameObject::Create("Cell_" + std::to_string(row) + "_" + std::to_string(col), &board.transform());
            cell.layer = kCellLayer;
            cell.transform().SetLocalPosition({c.x, c.y, -kBoardMid});
            cell.AddComponent<MeshFilter>().SetSharedMesh(cellMesh);
            cell.AddComponent<MeshRenderer>().SetSharedMaterial((row + col) % 2 == 0 ? ma1 : ma2);
            // Covers both the rest dome and the pushed one, so either face can be picked.
            BoxCollider& box = cell.AddComponent<BoxCollider>();
            box.SetCenter({0, 0, kBoardMid});
            float reach = kShoulderZ + kDomeHeight - kBoardMid;
            box.SetSize({kRadius * 2, kRadius * 2, reach * 2});
            cell.AddComponent<Poppop>();
        }

    AudioSource& source = board.AddComponentWith<AudioSource>([](AudioSource& a) { a.playOnAwake = false; });
    PoppopController& controller = board.AddComponentWith<PoppopController>([&](PoppopController& c) {
        c._rangeCheck = 60.0f;
        c._layerCheck = 1 << kCellLayer;
        c._mainCamera = &camera;
        c.audioSource = &source;
        c.clipClick = Synth::Make(PopSounds::kPop2);
        c.ma_1 = ma1;
        c.ma_2 = ma2;
    });
    BuildButtons(controller);
}

}  // namespace fb
