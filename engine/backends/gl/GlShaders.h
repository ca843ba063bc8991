#pragma once
// GLSL sources of the OpenGL backend. They are written for both GLSL 3.30 core and GLSL ES 3.00:
// the backend puts the version line (and ES precision) in front.

namespace fb::glsl {

/// Put in front of every vertex shader: bend(p, n), the materials' bend (see Material::bendStrength).
extern const char* const kVertexBend;
extern const char* const kMeshVertex;
/// Define one of VARIANT_LIT, VARIANT_DIRT, VARIANT_GRADIENT, VARIANT_CUT, VARIANT_UNLIT,
/// VARIANT_TRANSPARENT, VARIANT_UNLIT_TRANSPARENT first, and SHADOW_TAPS (12 or 4; 0 without a
/// shadow map); HAS_BUMP for a material with a normal map.
extern const char* const kMeshFragment;
extern const char* const kDepthVertex;
/// Define VARIANT_CUT for the cut shader's discard.
extern const char* const kDepthFragment;
extern const char* const kBackgroundVertex;
extern const char* const kBackgroundFragment;
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
extern const char* const kOverlayVertex;
extern const char* const kOverlayFragment;

}  // namespace fb::glsl
