#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace fb {

class Texture;

/// The shader programs a material can use. All lit variants take the key light with soft shadows,
/// the hemisphere fill, "_MainTex", "_BumpMap" and vertex colours (rgb).
enum class Shader {
    /// Lit, opaque. "_Color" × "_MainTex" × vertex colour; "_Glossiness" 0..1 (default 0.35).
    Lit,
    /// Lit, opaque; vertex alpha is the amount of dirt: 0 shows the clean look, 1 "_Color2"
    /// (× "_DirtTex" when set) with a grimy, matte finish. With a "_DirtMask" texture its alpha, at
    /// the mesh's UV, stands in for the vertex alpha: a coarse mesh then shows the clean edge of a
    /// fine one.
    Dirt,
    /// Lit, opaque; "_Color" at the low end of the mesh along Material::gradientAxis (local),
    /// "_Color2" at the high end.
    Gradient,
    /// Lit, opaque; discards what lies beyond a plane: local points p with
    /// dot(p, cutAxis) > float(cutProperty) are not drawn (cutProperty defaults to "_Cut").
    Cut,
    /// "_Color" × "_MainTex" × vertex colour, no lighting, opaque.
    Unlit,
    /// Lit with alpha blending ("_Color".a × texture alpha × vertex alpha); no depth writes,
    /// drawn after opaque objects, far to near; casts no shadow.
    Transparent,
    /// Unlit with alpha blending.
    UnlitTransparent,
};

const char* ShaderName(Shader s);
bool IsTransparent(Shader s);

/// A shader variant and named properties (colours, floats, textures). Materials are shared through
/// std::shared_ptr; copying one makes an independent instance (a renderer's own material).
class Material {
public:
    explicit Material(Shader shader = Shader::Lit, Color color = Color::white());
    Material(const Material&) = default;
    Material& operator=(const Material&) = default;

    /// A lit material of one colour with the given glossiness ("_Glossiness", 0..1).
    static std::shared_ptr<Material> Lit(Color color, float glossiness) {
        auto m = Create(Shader::Lit, color);
        m->SetFloat("_Glossiness", glossiness);
        return m;
    }
    /// The same from 0xRRGGBB, the way scenes write their colours.
    static std::shared_ptr<Material> Lit(uint32_t hex, float glossiness) { return Lit(Color::Hex(hex), glossiness); }
    static std::shared_ptr<Material> Create(Shader shader = Shader::Lit, Color color = Color::white()) {
        return std::make_shared<Material>(shader, color);
    }
    /// A copy named name + " (Instance)".
    std::shared_ptr<Material> Instantiate() const;

    std::string name;
    Shader shader = Shader::Lit;
    /// Cut shader: the local axis the cut plane is measured along (need not be unit length).
    Vector3 cutAxis = Vector3::up();
    /// Cut shader: the float property that holds the plane's offset along cutAxis.
    std::string cutProperty = "_Cut";
    /// Gradient shader: local axis from "_Color" (low end) to "_Color2" (high end).
    Vector3 gradientAxis = Vector3::up();
    /// Bend, for every shader: local points whose height along bendUp lies above the line at
    /// float(bendBaseProperty) + float(bendLineProperty) × bendLineScale are pushed along bendAxis
    /// by bendStrength × (height above the line)², normals following: a sheet curling away from a
    /// line that moves (a slice peeling off a blade). Off while bendStrength is 0 or the line
    /// property is not set.
    float bendStrength = 0.0f;
    Vector3 bendAxis = Vector3::right();
    Vector3 bendUp = Vector3::up();
    float bendLineScale = 1.0f;
    std::string bendBaseProperty = "_BendBase";
    std::string bendLineProperty = "_BendLine";
    /// The bend's line height and strength as the shaders use them (strength 0: no bend).
    struct BendLine {
        float height, strength;
    };
    BendLine bendLine() const;
    /// Draw order among transparent materials; larger is later.
    int renderQueue = 0;
    /// Draws back faces too (lit from their own side); otherwise they are culled.
    bool doubleSided = false;

    /// Integer ids of property names (the same name always gives the same id).
    static int PropertyToID(std::string_view name);

    void SetColor(std::string_view name, Color c) { SetColor(PropertyToID(name), c); }
    void SetColor(int id, Color c);
    /// Black (alpha 0) when the property is not set.
    Color GetColor(std::string_view name) const { return GetColor(PropertyToID(name)); }
    Color GetColor(int id) const;
    void SetFloat(std::string_view name, float v) { SetFloat(PropertyToID(name), v); }
    void SetFloat(int id, float v);
    /// 0 when not set.
    float GetFloat(std::string_view name) const { return GetFloat(PropertyToID(name)); }
    float GetFloat(int id) const;
    void SetTexture(std::string_view name, std::shared_ptr<Texture> t) { SetTexture(PropertyToID(name), std::move(t)); }
    void SetTexture(int id, std::shared_ptr<Texture> t);
    std::shared_ptr<Texture> GetTexture(std::string_view name) const { return GetTexture(PropertyToID(name)); }
    const std::shared_ptr<Texture>& GetTexture(int id) const;
    bool HasProperty(std::string_view name) const { return HasProperty(PropertyToID(name)); }
    bool HasProperty(int id) const;
    /// Scale and offset of the UVs for "_MainTex" (and "_BumpMap", "_DirtTex").
    Vector2 mainTextureScale = Vector2::one();
    Vector2 mainTextureOffset = Vector2::zero();

    /// "_Color".
    Color color() const { return GetColor(kColor); }
    void SetColor(Color c) { SetColor(kColor, c); }
    /// "_MainTex".
    std::shared_ptr<Texture> mainTexture() const { return GetTexture(kMainTex); }
    void SetMainTexture(std::shared_ptr<Texture> t) { SetTexture(kMainTex, std::move(t)); }

    /// Ids of the names the shaders read (fixed: the first ones PropertyToID hands out).
    static constexpr int kColor = 0, kColor2 = 1, kMainTex = 2, kBumpMap = 3, kDirtTex = 4, kGlossiness = 5,
                         kBumpScale = 6, kCut = 7, kDirtMask = 8;

private:
    enum class Kind : uint8_t { Color, Float, Texture };
    struct Property {
        int id;
        Kind kind;
        Color color;
        float value = 0;
        std::shared_ptr<Texture> texture;
    };
    Property* Find(int id, Kind kind);
    const Property* Find(int id, Kind kind) const;
    std::vector<Property> props_;
};

}  // namespace fb
