#pragma once
// Models, icon and sounds of the teeth-care toy, made in code: the mouth (lips, gums, teeth of
// four shapes, tongue, the dark of the mouth), the things the cases treat, the three tools, and
// the tools' working loops and the finish sound.
#include <memory>
#include <vector>

#include "engine/audio/Synth.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace Game_10::TeethArt {

// ---- The mouth ----
// The mouth faces the viewer (world -z). Teeth stand on an arch z = kArchBend × x² that bends
// away from the viewer towards the back teeth; the rows meet around y = 0.

enum class Tooth { Incisor, Lateral, Canine, Premolar, Molar };

/// Half sizes of a tooth's crown: width (x), length from edge to gum (y), thickness (z).
fb::Vector3 ToothHalfSize(Tooth kind);
/// A tooth in its own frame: the biting edge at y = 0, the crown rising to y = 2 × half length
/// (where the gum covers it), its front facing -z. Ivory enamel in the vertex colours.
std::shared_ptr<fb::Mesh> ToothMesh(Tooth kind);

/// One tooth of the mouth, placed in world space.
struct ToothPlace {
    Tooth kind;
    bool upper;
    fb::Vector3 position;  ///< the middle of the biting edge
    fb::Quaternion rotation;
    /// The point on the tooth's front face at a share of its crown (0 edge .. 1 gum line),
    /// `across` of its half width to the side (-1 .. 1), lifted `out` off the surface.
    fb::Vector3 FrontPoint(float along, float across = 0.0f, float out = 0.0f) const;
    /// The direction the front face looks in.
    fb::Vector3 Facing() const;
};
inline constexpr float kArchBend = 0.2f;
/// Ten teeth a row, upper row first, each row from the viewer's left to right.
const std::vector<ToothPlace>& MouthLayout();

/// A gum along the arch: a soft pink ridge with a scalloped edge between the teeth.
std::shared_ptr<fb::Mesh> GumMesh(bool upper);
/// The lips round the open mouth.
std::shared_ptr<fb::Mesh> LipsMesh();
/// The dark back of the mouth, a shallow bowl seen from the front.
std::shared_ptr<fb::Mesh> ThroatMesh();
std::shared_ptr<fb::Mesh> TongueMesh();

// ---- What the cases treat ----
/// Tartar: a crusty, lumpy blob (about 0.3 across).
std::shared_ptr<fb::Mesh> TartarMesh(uint32_t seed);
/// A coffee stain: a thin irregular patch lying on a tooth (about 0.22 across).
std::shared_ptr<fb::Mesh> StainMesh(uint32_t seed);
/// Food stuck between teeth: a crinkled leaf bit, or a seed.
std::shared_ptr<fb::Mesh> LeafBitMesh(uint32_t seed);
std::shared_ptr<fb::Mesh> SeedMesh();
/// Decay: a dark pit with a brown rim (about 0.22 across).
std::shared_ptr<fb::Mesh> DecayMesh(uint32_t seed);

// ---- The tools ----
// Each tool's working tip sits at its origin and points along +z; the handle runs down -y.
/// The drill: a white handpiece with a mint band and a steel bur.
std::shared_ptr<fb::Mesh> DrillMesh();
/// The file: a lavender handpiece with a pink grinding stone.
std::shared_ptr<fb::Mesh> FileMesh();
/// The scraper: a steel hook on a blue, ringed grip.
std::shared_ptr<fb::Mesh> ScraperMesh();

/// The start-view picture: a shining tooth and a drill on mint.
std::shared_ptr<fb::Texture> PaintIcon(int size);

// ---- Sounds ----
/// A dental drill: a high turbine whine over an air hiss, a seamless 2 s loop.
extern const fb::ClipDef kDrillLoop;
/// A file on enamel: gritty strokes back and forth, a seamless 2 s loop.
extern const fb::ClipDef kFileLoop;
/// A polisher: a soft swirling hiss over a low hum, a seamless 2 s loop.
extern const fb::ClipDef kPolishLoop;
/// Clean: a bright glint rising into little bells.
extern const fb::ClipDef kFinish;
/// Every clip above.
inline constexpr const fb::ClipDef* kAll[] = {&kDrillLoop, &kFileLoop, &kPolishLoop, &kFinish};

}  // namespace Game_10::TeethArt
