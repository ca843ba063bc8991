/*
 * Stores material properties as a list searched linearly by id and kind, with names turned into
 * ids by one table shared by all materials. Setters overwrite the matching entry or append one, so
 * an id has at most one entry per kind, and getters fall back to a default when there is none. The
 * bend line is worked out from the same float properties.
 */
#include "engine/render/Material.h"

#include <string>
#include <unordered_map>

#include "engine/render/Texture.h"

namespace fb {

namespace {
// Hashes a string_view directly; together with std::equal_to<> this lets a lookup by view run
// without building a std::string.
struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
struct PropertyNames {
    std::unordered_map<std::string, int, NameHash, std::equal_to<>> ids;
    // Each name's id is the table's size before its insertion: "_Color" gets 0 and "_DirtMask"
    // gets 8.
    PropertyNames() {
        // Fixed order: the constants in Material.h name these ids.
        for (const char* n :
             {"_Color", "_Color2", "_MainTex", "_BumpMap", "_DirtTex", "_Glossiness", "_BumpScale", "_Cut", "_DirtMask"})
            ids.emplace(n, static_cast<int>(ids.size()));
    }
};
PropertyNames& Names() {
    static PropertyNames names;
    return names;
}
}  // namespace

const char* ShaderName(Shader s) {
    switch (s) {
        case Shader::Lit:
            return "Lit";
        case Shader::Dirt:
            return "Dirt";
        case Shader::Gradient:
            return "Gradient";
        case Shader::Cut:
            return "Cut";
        case Shader::Unlit:
            return "Unlit";
        case Shader::Transparent:
            return "Transparent";
        case Shader::UnlitTransparent:
            return "UnlitTransparent";
    }
    return "?";
}

bool IsTransparent(Shader s) { return s == Shader::Transparent || s == Shader::UnlitTransparent; }

int Material::PropertyToID(std::string_view name) {
    auto& ids = Names().ids;
    auto it = ids.find(name);
    if (it != ids.end()) return it->second;
    // Ids are dense, so the first name after the nine built-in ones gets 9. Getters by name come
    // through here too, so asking for an unknown name also registers it.
    int id = static_cast<int>(ids.size());
    ids.emplace(std::string(name), id);
    return id;
}

Material::Material(Shader s, Color c) : shader(s) { SetColor(kColor, c); }

std::shared_ptr<Material> Material::Instantiate() const {
    // Copies the property list, but both materials still point to the same textures.
    auto m = std::make_shared<Material>(*this);
    m->name = name + " (Instance)";
    return m;
}

// The kind must match as well, so one id can hold a colour and a float side by side. The pointer
// is good only until props_ grows.
Material::Property* Material::Find(int id, Kind kind) {
    for (auto& p : props_)
        if (p.id == id && p.kind == kind) return &p;
    return nullptr;
}

const Material::Property* Material::Find(int id, Kind kind) const {
    for (auto& p : props_)
        if (p.id == id && p.kind == kind) return &p;
    return nullptr;
}

void Material::SetColor(int id, Color c) {
    if (Property* p = Find(id, Kind::Color))
        p->color = c;
    else
        props_.push_back({id, Kind::Color, c, 0, nullptr});
}

Color Material::GetColor(int id) const {
    const Property* p = Find(id, Kind::Color);
    return p ? p->color : Color::clear();
}

void Material::SetFloat(int id, float v) {
    if (Property* p = Find(id, Kind::Float))
        p->value = v;
    else
        props_.push_back({id, Kind::Float, Color(), v, nullptr});
}

float Material::GetFloat(int id) const {
    const Property* p = Find(id, Kind::Float);
    return p ? p->value : 0.0f;
}

// Setting null keeps the entry, so HasProperty still returns true.
void Material::SetTexture(int id, std::shared_ptr<Texture> t) {
    if (Property* p = Find(id, Kind::Texture))
        p->texture = std::move(t);
    else
        props_.push_back({id, Kind::Texture, Color(), 0, std::move(t)});
}

const std::shared_ptr<Texture>& Material::GetTexture(int id) const {
    // Static, so the returned reference stays valid when the property is missing.
    static const std::shared_ptr<Texture> none;
    const Property* p = Find(id, Kind::Texture);
    return p ? p->texture : none;
}

bool Material::HasProperty(int id) const {
    for (auto& p : props_)
        if (p.id == id) return true;
    return false;
}

Material::BendLine Material::bendLine() const {
    if (bendStrength == 0.0f || !HasProperty(bendLineProperty)) return {0.0f, 0.0f};
    return {GetFloat(bendBaseProperty) + GetFloat(bendLineProperty) * bendLineScale, bendStrength};
}

}  // namespace fb
