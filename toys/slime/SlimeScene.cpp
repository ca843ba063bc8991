#include "toys/slime/SlimeScene.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <mutex>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/Synth.h"
#include "engine/jobs/Jobs.h"
#include "engine/math/Mathf.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/gen/MeshGen.h"
#include "engine/render/gen/TextureGen.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "toys/kit/ButtonBar.h"
#include "toys/kit/Stage.h"
#include "toys/slime/Slime.h"
#include "toys/slime/SlimeArt.h"
#include "toys/slime/SlimeAsmrController.h"
#include "toys/slime/SlimeInput.h"

namespace fb {

using Game_11::SlimeArt::SlimeStyle;
using Game_11::SlimeArt::SlimeTexture;

namespace {

// Slime model: radius 1 in model units, scaled up to fill the plate. The press falloff works in
// world units (a dent about 0.5 wide), so the scale sets how big the dent looks on the blob.
constexpr float kSlimeScale = 1.85f;
constexpr float kSlimeHeight = 0.5f;
constexpr float kSlimeBase = 0.12f;

std::shared_ptr<Material> Lit(uint32_t hex, float gloss) { return Material::Lit(Color::Hex(hex), gloss); }

// Soft, uneven ripples: a wet surface catches the light in broken streaks, which reads as gloss.
// Made once per run, on a worker like the looks; the material only reads it.
std::shared_ptr<Texture> SlimeRipples() {
    static const std::shared_ptr<Texture> ripples = [] {
        auto height = TextureGen::Fbm(256, 21, Color::black(), Color::white(), 3, 4);
        auto n = TextureGen::NormalMapFromHeight(*height, 0.012f);
        n->name = "SlimeRipples";
        return n;
    }();
    return ripples;
}

// A round swatch of a slime texture for its button: the texture inside a white ring, with a
// soft highlight so it looks like a glossy bead.
std::shared_ptr<Texture> Swatch(const Texture& look, int size) {
    auto tex = std::make_shared<Texture>(size, size, Color::clear());
    tex->name = "SlimeSwatch";
    tex->wrap = TextureWrap::Clamp;
    const float c = 0.5f * size, outer = 0.5f * size - 1.0f, ring = outer * 0.86f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float dx = x + 0.5f - c, dy = y + 0.5f - c;
            float r = std::sqrt(dx * dx + dy * dy);
            float alpha = Mathf::Clamp01(outer - r + 0.5f);
            if (alpha <= 0) continue;
            Color inner = look.GetPixelBilinear(0.3f + 0.4f * x / size, 0.3f + 0.4f * y / size);
            // Light from the upper left, like the scene's key light.
            float hx = (dx + 0.3f * ring) / ring, hy = (dy - 0.35f * ring) / ring;
            float glint = std::exp(-(hx * hx + hy * hy) * 9.0f) * 0.55f;
            float shade = 1.0f - 0.18f * Mathf::Clamp01(-dy / ring);
            inner = Color::Lerp(inner * shade, Color::white(), glint).WithAlpha(1.0f);
            float t = Mathf::Clamp01(r - ring + 0.5f);  // anti-aliased edge of the white ring
            Color px = Color::Lerp(inner, Color::white(), t);
            tex->SetPixel(x, y, px.WithAlpha(alpha));
        }
    tex->MarkChanged();
    return tex;
}

// The looks the buttons offer, in button order.
struct LookRecipe {
    SlimeStyle style;
    uint32_t seed;
};
constexpr LookRecipe kLooks[] = {{SlimeStyle::PastelSwirl, 3}, {SlimeStyle::Glitter, 5}, {SlimeStyle::Cloud, 2},
                                 {SlimeStyle::Galaxy, 7}, {SlimeStyle::PastelSwirl, 11}};

// A look and the swatch its button shows.
struct Look {
    std::shared_ptr<Texture> texture, swatch;
};

// A look takes longer to paint than a build frame may last, so workers paint them, the first one
// first, while the loading bar runs. Each is painted once, by whichever thread asks first, and kept
// for the run (like the synthesised clips); the slime reads them, it never changes them.
const Look& LookAt(size_t i) {
    static std::once_flag painted[std::size(kLooks)];
    static Look looks[std::size(kLooks)];
    std::call_once(painted[i], [i] {
        auto texture = SlimeTexture(kLooks[i].style, 512, kLooks[i].seed);
        looks[i] = {texture, Swatch(*texture, 128)};
    });
    return looks[i];
}

// Texture buttons along the bottom, above where a banner sits; a ring marks the chosen look.
// Each button works once its look is painted; the first look also dresses the slime, unless
// another was picked before it came.
void BuildButtons(Game_11::SlimeAsmrController& controller) {
    GameObject& canvas = CreateCanvasObject("SlimeCanvas");
    ButtonBarDef def = DefaultButtonBarDef();
    def.name = "TextureButtons";
    def.size = {1040.0f, 230.0f};
    def.bottom = 225.0f;
    def.trayShadow = Color::Hex(0x8A6FB0, 0.18f);
    def.buttonSize = 172.0f;
    def.spacing = 200.0f;
    // The swatches paint their own white ring and sheen.
    def.buttonShadow = Color::clear();
    ButtonBar& bar = ButtonBar::Create(canvas.transform(), def);

    Ref<Game_11::SlimeAsmrController> target(controller);
    for (size_t i = 0; i < std::size(kLooks); ++i) {
        BarButton button = bar.Add("Texture" + std::to_string(i + 1), nullptr);
        button.image.preserveAspect = true;
        button.button.interactable = false;
        auto wire = [target, dressesSlime = i == 0](Image& image, const Look& look) {
            image.sprite.texture = look.swatch;
            Button& b = *image.GetComponent<Button>();
            std::shared_ptr<Texture> texture = look.texture;
            b.onClick.AddListener([target, texture] {
                if (target) target->OnClick_Button_ChangeMa(texture);
            });
            b.interactable = true;
            if (dressesSlime && target && target->_maSlime && !target->_maSlime->mainTexture())
                target->OnClick_Button_ChangeMa(texture);
        };
        Jobs::Run(button.image, [i] { return LookAt(i); }, wire);
    }
    bar.Select(0);  // the slime starts with the first look
}

}  // namespace

void BuildSlimeScene(Scene&) {
    StageDef stage = DefaultStageDef();
    // Steep and close: the blob fills the portrait width and dents face the viewer.
    stage.camera.position = {0.0f, 10.2f, -5.6f};
    stage.camera.lookAt = {0.0f, 0.0f, -0.75f};
    stage.background.bottom = Color::Hex(0xFFE1EF);
    stage.light.angles = {48.0f, 35.0f, 0.0f};
    stage.light.shadowStrength = 0.55f;
    BuildStage(stage);

    // A round pastel plate the slime rests on; no collider, so a finger that slides off the
    // slime hits nothing and the sound pauses.
    CreateMeshObject("Plate", MeshGen::Cylinder(2.2f, 0.16f, 96), Lit(0xBFEFE0, 0.45f), {0.0f, -0.08f, 0.2f});
    CreateMeshObject("PlateRim", MeshGen::Torus(2.2f, 0.11f, 96, 20), Lit(0xA6E6D2, 0.5f), {0.0f, 0.0f, 0.2f});

    auto slimeMat = Material::Create(Shader::Lit, Color::white());
    slimeMat->name = "Slime";
    slimeMat->SetFloat("_Glossiness", 0.85f);

    // 2562 vertices (4 subdivisions): smooth dents and well inside the frame budget.
    MoundDesc desc;
    desc.radius = 1.0f;
    desc.height = kSlimeHeight;
    desc.baseDepth = kSlimeBase;
    desc.subdivisions = 4;
    desc.wobble = 0.05f;
    desc.seed = 4;
    auto blob = MeshGen::Mound(desc);
    GameObject& slime = CreateMeshObject("Slime", blob, slimeMat, {0.0f, kSlimeBase * kSlimeScale, 0.2f});
    slime.transform().SetLocalScale(Vector3::one() * kSlimeScale);
    Jobs::Run(
        slime, [] { return SlimeRipples(); },
        [slimeMat](GameObject&, std::shared_ptr<Texture> ripples) { slimeMat->SetTexture("_BumpMap", std::move(ripples)); });
    // Rays hit the rest shape: the collider keeps the mesh as it was when set.
    slime.AddComponent<MeshCollider>().SetMesh(blob);
    slime.AddComponentWith<Game_11::Slime>([](Game_11::Slime& s) {
        s.springForce = 20.0f;
        s.damping = 5.0f;
        s.valueChange = 5.0f;
    });

    GameObject& sound = GameObject::Create("SlimeSound");
    AudioSource& audio = sound.AddComponentWith<AudioSource>([](AudioSource& a) {
        a.clip = Synth::Make(Game_11::SlimeArt::kSlimeLoop);
        a.loop = true;
        a.playOnAwake = false;
        a.volume = 0.9f;
    });

    GameObject& input = GameObject::Create("SlimeInput");
    input.AddComponentWith<Game_11::SlimeInput>([&](Game_11::SlimeInput& in) {
        // Harder than the default 10: on a blob this size the dent then reads clearly from above.
        in.force = 15.0f;
        in.forceOffset = 0.1f;
        in._audio = &audio;
    });

    GameObject& ctrl = GameObject::Create("SlimeAsmrController");
    auto& controller = ctrl.AddComponentWith<Game_11::SlimeAsmrController>(
        [&](Game_11::SlimeAsmrController& c) { c._maSlime = slimeMat; });
    BuildButtons(controller);
}

std::shared_ptr<Texture> PaintSlimeIcon(int size) {
    size = std::clamp(size, 16, 1024);
    auto tex = std::make_shared<Texture>(size, size, Color::clear());
    tex->name = "SlimeIcon";
    tex->wrap = TextureWrap::Clamp;
    auto look = SlimeTexture(SlimeStyle::PastelSwirl, 128, 3);
    const Color top = Color::Hex(0xE3D8FF), bottom = Color::Hex(0xFFE6F2);
    const Color plate = Color::Hex(0xBFEFE0), plateRim = Color::Hex(0x9FDDC9);
    const float s = static_cast<float>(size), aa = 1.5f / s;
    const Vector3 light = Vector3{-0.5f, 0.55f, 0.67f}.normalized();
    const Vector3 halfway = (light + Vector3{0, 0, 1}).normalized();
    // The toy as the scene shows it: a glossy blob on a round plate, seen from above at an
    // angle, with a finger dent left of the middle.
    const float cx = 0.5f, cy = 0.47f;
    const float dentX = 0.42f, dentY = 0.56f, dentR = 0.11f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float u = (x + 0.5f) / s, v = (y + 0.5f) / s;
            Color px = Color::Lerp(bottom, top, v);
            // Plate: an ellipse with a darker rim and a soft shadow below it.
            float shx = (u - cx) / 0.43f, shy = (v - cy + 0.035f) / 0.29f;
            px = Color::Lerp(px, Color::Hex(0xB9A8E0), Mathf::Clamp01(1.0f - (shx * shx + shy * shy)) * 0.35f);
            float prx = (u - cx) / 0.42f, pry = (v - cy) / 0.28f;
            float pr = std::sqrt(prx * prx + pry * pry);
            px = Color::Lerp(px, pr > 0.9f ? plateRim : plate, Mathf::Clamp01((1.0f - pr) / aa * 0.4f));
            // Blob: an ellipsoid mound lit from the upper left, its rim shaded.
            float ex = (u - cx) / 0.36f, ey = (v - cy - 0.04f) / 0.27f;
            float inside = 1.0f - (ex * ex + ey * ey);
            if (inside > -aa * 8.0f) {
                Vector3 n = Vector3{ex * 0.9f, ey * 0.9f, std::sqrt(Mathf::Clamp01(inside)) + 0.08f}.normalized();
                float ddx = (u - dentX) / dentR, ddy = (v - dentY) / (dentR * 0.75f);
                float dd = ddx * ddx + ddy * ddy;
                // Inside the dent the surface tilts towards its middle.
                float dent = dd < 1.0f ? std::sin(std::sqrt(dd) * Mathf::PI) : 0.0f;
                n = (n - Vector3{ddx, ddy, 0.0f}.normalized() * (0.9f * dent)).normalized();
                float diffuse = 0.72f + 0.36f * Mathf::Clamp01(Vector3::Dot(n, light));
                float specular = std::pow(Mathf::Clamp01(Vector3::Dot(n, halfway)), 48.0f) * 0.85f;
                Color base = look->GetPixelBilinear(u * 0.8f + 0.1f, v * 0.8f + 0.1f);
                Color c = Color::Lerp(base * diffuse, Color::white(), specular).WithAlpha(1.0f);
                float edge = Mathf::Clamp01(inside / (aa * 6.0f) + 0.5f);
                px = Color::Lerp(px, c, edge);
            }
            // Rounded-square tile with transparent corners.
            float qx = std::max(std::fabs(u - 0.5f) - 0.5f + 0.18f, 0.0f),
                  qy = std::max(std::fabs(v - 0.5f) - 0.5f + 0.18f, 0.0f);
            float outside = std::sqrt(qx * qx + qy * qy) - 0.18f;
            px.a = Mathf::Clamp01(0.5f - outside * s);
            tex->SetPixel(x, y, px);
        }
    tex->MarkChanged();
    return tex;
}

}  // namespace fb
