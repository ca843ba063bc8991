/*
 * Holds the GLSL text for each pass of the OpenGL renderer: lit meshes with a shadow lookup, a
 * depth-only pass, a full-screen backdrop, particles and a 2D overlay. The sources come in vertex
 * and fragment pairs joined by matching out and in names, so a varying renamed on one side must be
 * renamed on the other. The mesh and depth vertex shaders both call bend(), which sits in a string
 * of its own and has to come before them in the assembled source. The mesh and depth fragments
 * pick their code by preprocessor defines, so one string yields several programs.
 */
#include "engine/backends/gl/GlShaders.h"

namespace fb::glsl {

// Both the shift and its slope start from zero at the line height, so no crease shows there, and
// points at or below it stay put. With uBend = (1, 0.5) a point at height 3 has h = 2 and moves
// 0.5 * 4 = 2 along the axis, while a normal along the axis loses 2 * 0.5 * 2 = 2 of up. The
// normal comes back unnormalised. The formula relies on uBendAxis and uBendUp being perpendicular.
const char* const kVertexBend = R"(
uniform vec3 uBendAxis;
uniform vec3 uBendUp;
uniform vec2 uBend;  // line height, strength (0: no bend)
vec3 bend(vec3 p, inout vec3 n) {
    float h = max(dot(p, uBendUp) - uBend.x, 0.0);
    if (uBend.y == 0.0 || h == 0.0) return p;
    // p + axis s h^2 has the Jacobian I + 2 s h axis up^T (axis across up), so normals move by
    // its inverse transpose: n - 2 s h up (axis . n).
    n -= uBendUp * (2.0 * uBend.y * h * dot(uBendAxis, n));
    return p + uBendAxis * (uBend.y * h * h);
}
)";

const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUV;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
uniform vec4 uUVTransform;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec2 vUV;
out vec3 vLocal;
void main() {
    vec3 n = aNormal;
    vec4 w = uModel * vec4(bend(aPosition, n), 1.0);
    vWorld = w.xyz;
    vNormal = uNormalMatrix * n;
    vColor = aColor;
    vUV = aUV * uUVTransform.xy + uUVTransform.zw;
    vLocal = aPosition;
    gl_Position = uViewProj * w;
}
)";

const char* const kMeshFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec2 vUV;
in vec3 vLocal;
layout(location = 0) out vec4 outColor;

uniform vec4 uColor;
uniform vec4 uColor2;
uniform sampler2D uMainTex;
uniform sampler2D uBumpMap;
uniform sampler2D uDirtTex;
uniform sampler2D uDirtMask;
uniform float uHasDirtMask;
uniform sampler2DShadow uShadowMap;
uniform float uBumpScale;
uniform float uHasDirtTex;
uniform float uGloss;
uniform vec3 uLightDir;     // the way the light travels
uniform vec3 uLightColor;   // linear
uniform vec3 uAmbSky;       // linear
uniform vec3 uAmbGround;    // linear
uniform vec3 uCamPos;
uniform mat4 uShadowVP;
uniform vec4 uShadow;       // strength, on, texel (world), texel (uv)
uniform vec2 uShadowFilter;  // filter radius in texels, world units per depth unit
uniform vec3 uAxis;
uniform vec2 uRange;
uniform float uCut;

vec3 toLinear(vec3 c) { return pow(max(c, vec3(0.0)), vec3(2.2)); }
vec3 toDisplay(vec3 c) {
    // Linear up to 0.8, then a soft shoulder into 1.0, so sunlit pastels do not clip to white.
    vec3 over = max(c - 0.8, 0.0);
    c = min(c, vec3(0.8)) + over / (1.0 + over * 5.0);
    return pow(c, vec3(1.0 / 2.2));
}

float hash31(vec3 p) {
    p = fract(p * 0.1031);
    p += dot(p, p.zyx + 31.32);
    return fract((p.x + p.y) * p.z);
}
float valueNoise(vec3 p) {
    vec3 i = floor(p);
    vec3 f = fract(p);
    f = f * f * (3.0 - 2.0 * f);
    float a = mix(mix(hash31(i), hash31(i + vec3(1, 0, 0)), f.x), mix(hash31(i + vec3(0, 1, 0)), hash31(i + vec3(1, 1, 0)), f.x), f.y);
    float b = mix(mix(hash31(i + vec3(0, 0, 1)), hash31(i + vec3(1, 0, 1)), f.x), mix(hash31(i + vec3(0, 1, 1)), hash31(i + vec3(1, 1, 1)), f.x), f.y);
    return mix(a, b, f.z);
}

// Per-pixel noise to rotate the shadow filter: banding becomes a fine grain.
float interleavedGradient(vec2 p) { return fract(52.9829189 * fract(dot(p, vec2(0.06711056, 0.00583715)))); }

const vec2 kDisk[12] = vec2[12](
    vec2(-0.326, -0.406), vec2(-0.840, -0.074), vec2(-0.696, 0.457), vec2(-0.203, 0.621),
    vec2(0.962, -0.195), vec2(0.473, -0.480), vec2(0.519, 0.767), vec2(0.185, -0.893),
    vec2(0.507, 0.064), vec2(0.896, 0.412), vec2(-0.322, -0.933), vec2(-0.792, -0.598));
const vec2 kSquare[4] = vec2[4](vec2(1.25, 1.25), vec2(-1.25, 1.25), vec2(-1.25, -1.25), vec2(1.25, -1.25));

float shadowTerm(vec3 worldPos, vec3 geomNormal, float ndl) {
#if SHADOW_TAPS == 0
    return 1.0;
#else
    if (uShadow.y < 0.5) return 1.0;
    // Push the lookup off the surface, more at grazing angles where acne starts.
    vec3 p = worldPos + geomNormal * uShadow.z * 1.5 * (1.0 + 2.0 * (1.0 - clamp(ndl, 0.0, 1.0)));
    vec4 s = uShadowVP * vec4(p, 1.0);
    vec3 c = s.xyz / s.w * 0.5 + 0.5;
    if (c.z >= 1.0) return 1.0;
    float a = interleavedGradient(gl_FragCoord.xy) * 6.2831853;
    mat2 rot = mat2(cos(a), sin(a), -sin(a), cos(a));
    float radius = uShadow.w * uShadowFilter.x;
    // A wide filter samples the map away from the receiver, where a slanted surface lies deeper:
    // bias by how far the surface drops across the filter (receiver-plane bias), or it shadows itself.
    // The smaller filters keep this bias: with less, curved surfaces facing the light shadow themselves.
    float cosT = clamp(ndl, 0.05, 1.0);
    float tanT = min(sqrt(1.0 - cosT * cosT) / cosT, 4.0);
    float radiusWorld = uShadowFilter.x * uShadow.z;
    float bias = (0.002 + radiusWorld * tanT) / uShadowFilter.y;
#if SHADOW_TAPS >= 12
    float sum = 0.0;
    for (int i = 0; i < 12; ++i) sum += texture(uShadowMap, vec3(c.xy + rot * kDisk[i] * radius, c.z - bias));
    float lit = sum / 12.0;
#else
    // A fixed square of four filtered lookups two and a half texels apart: an edge about five
    // texels wide, without the grain a turned pattern gives with so few lookups.
    float sum = 0.0;
    for (int i = 0; i < 4; ++i) sum += texture(uShadowMap, vec3(c.xy + kSquare[i] * uShadow.w, c.z - bias));
    float lit = sum / 4.0;
#endif
    // Fade out at the border of the map instead of cutting off.
    vec2 edge = smoothstep(vec2(0.0), vec2(0.03), c.xy) * smoothstep(vec2(0.0), vec2(0.03), 1.0 - c.xy);
    return mix(1.0, lit, edge.x * edge.y);
#endif
}

mat3 cotangentFrame(vec3 n, vec3 p, vec2 uv) {
    vec3 dp1 = dFdx(p);
    vec3 dp2 = dFdy(p);
    vec2 duv1 = dFdx(uv);
    vec2 duv2 = dFdy(uv);
    vec3 dp2perp = cross(dp2, n);
    vec3 dp1perp = cross(n, dp1);
    vec3 t = dp2perp * duv1.x + dp1perp * duv2.x;
    vec3 b = dp2perp * duv1.y + dp1perp * duv2.y;
    // The determinant's sign depends on the space's handedness; keep t along +u, b along +v.
    float s = dot(dp1, dp2perp) < 0.0 ? -1.0 : 1.0;
    float invmax = inversesqrt(max(max(dot(t, t), dot(b, b)), 1e-20));
    return mat3(t * invmax * s, b * invmax * s, n);
}

void main() {
#ifdef VARIANT_CUT
    if (dot(vLocal, uAxis) > uCut) discard;
#endif
    vec4 tex = texture(uMainTex, vUV);
    vec4 base = uColor * tex;
#ifdef VARIANT_GRADIENT
    float gt = clamp((dot(vLocal, uAxis) - uRange.x) / max(uRange.y - uRange.x, 1e-5), 0.0, 1.0);
    base = mix(uColor, uColor2, gt) * tex;
#endif
    vec3 albedo = base.rgb * vColor.rgb;
    float alpha = base.a * vColor.a;
    float gloss = uGloss;
#ifdef VARIANT_DIRT
    float dirt = clamp(uHasDirtMask > 0.5 ? texture(uDirtMask, vUV).a : vColor.a, 0.0, 1.0);
    alpha = base.a;
    vec3 grime = uColor2.rgb;
    if (uHasDirtTex > 0.5) {
        grime *= texture(uDirtTex, vUV).rgb;
    } else {
        // Mottled smudges: a few octaves on a turned lattice so no grid shows.
        vec3 q = mat3(0.8, 0.36, -0.48, -0.6, 0.48, -0.64, 0.0, 0.8, 0.6) * vLocal;
        float m = 0.5 * valueNoise(q * 4.0) + 0.3 * valueNoise(q * 9.0 + 7.1) + 0.2 * valueNoise(q * 19.0 + 3.7);
        grime *= 0.8 + 0.4 * m;
    }
    // A slightly ragged edge between clean and dirty rather than a smooth blend.
    float wobble = (valueNoise(vLocal * 15.0 + 1.3) - 0.5) * 0.6;
    float amount = smoothstep(0.15, 0.85, dirt + wobble * dirt * (1.0 - dirt) * 4.0);
    albedo = mix(albedo, grime, amount);
    gloss = mix(gloss, 0.04, amount);
#endif
#if defined(VARIANT_UNLIT) || defined(VARIANT_UNLIT_TRANSPARENT)
    outColor = vec4(albedo, alpha);
#else
    vec3 geomN = normalize(vNormal);
    if (!gl_FrontFacing) geomN = -geomN;
    vec3 n = geomN;
#ifdef HAS_BUMP
    vec3 m = texture(uBumpMap, vUV).xyz * 2.0 - 1.0;
    m.xy *= uBumpScale;
    n = normalize(cotangentFrame(geomN, vWorld, vUV) * m);
#endif
    vec3 l = -uLightDir;
    vec3 v = normalize(uCamPos - vWorld);
    float ndl = dot(n, l);
    // Wrapped diffuse: a soft terminator, the toy look.
    float diffuse = clamp((ndl + 0.3) / 1.3, 0.0, 1.0);
    float sh = shadowTerm(vWorld, geomN, dot(geomN, l));
    float key = diffuse * mix(1.0 - uShadow.x, 1.0, sh);
    vec3 lin = toLinear(albedo);
    vec3 ambient = mix(uAmbGround, uAmbSky, n.y * 0.5 + 0.5);
    vec3 h = normalize(l + v);
    float shininess = mix(12.0, 140.0, gloss);
    float specular = pow(max(dot(n, h), 0.0), shininess) * (shininess + 8.0) / 48.0 * gloss * 0.35 * sh * smoothstep(0.0, 0.2, ndl);
    float fresnel = pow(1.0 - max(dot(n, v), 0.0), 4.0);
    vec3 color = lin * (ambient + uLightColor * key) + uLightColor * specular + uAmbSky * fresnel * 0.25;
#ifdef VARIANT_TRANSPARENT
    // Glints and the rim stay visible on clear things (bubbles, glass).
    alpha = clamp(alpha + specular * 0.8 + fresnel * 0.35 * alpha, 0.0, 1.0);
#endif
    outColor = vec4(toDisplay(color), alpha);
#endif
}
)";

// Uses the same bend as kMeshVertex, so the depth silhouette matches the drawn shape. bend()
// demands a normal to modify; a zero vector satisfies it and stays zero. vLocal is again the
// unbent position, as the cut test needs.
const char* const kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uViewProj;
out vec3 vLocal;
void main() {
    vLocal = aPosition;
    vec3 n = vec3(0.0);
    gl_Position = uViewProj * (uModel * vec4(bend(aPosition, n), 1.0));
}
)";

// Declares no colour output, since depth comes from the rasteriser. The cut test must stay the
// same as the one in kMeshFragment, or a part cut away from the picture would still leave its
// depth behind. Without VARIANT_CUT main() is empty.
const char* const kDepthFragment = R"(
in vec3 vLocal;
uniform vec3 uAxis;
uniform float uCut;
void main() {
#ifdef VARIANT_CUT
    if (dot(vLocal, uAxis) > uCut) discard;
#endif
}
)";

// Needs no vertex buffer, just a draw of three vertices. IDs 0, 1 and 2 give p = (0,0), (2,0) and
// (0,2), which become the clip corners (-1,-1), (3,-1) and (-1,3): one triangle that covers the
// screen, with vUV running from 0 to 1 over the visible part. Its z of 0 is the middle of the clip
// range, not the far plane, so draw order and depth state decide what shows over it.
const char* const kBackgroundVertex = R"(
out vec2 vUV;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUV = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The glow falls off with the square of g: at the centre it mixes up to 55% white for uGlow 1, at
// distance 0.375 g is 0.5 and the share drops to 0.25 * 0.55 = 14%, and from 0.75 outwards it is
// gone. The dither moves a colour by at most half an 8-bit step either way. Colours are mixed as
// given, without the linear conversion of the mesh shader.
const char* const kBackgroundFragment = R"(
in vec2 vUV;
layout(location = 0) out vec4 outColor;
uniform vec4 uTop;
uniform vec4 uBottom;
uniform float uGlow;
uniform vec2 uAspect;
float interleavedGradient(vec2 p) { return fract(52.9829189 * fract(dot(p, vec2(0.06711056, 0.00583715)))); }
void main() {
    float t = smoothstep(0.0, 1.0, vUV.y);
    vec3 c = mix(uBottom.rgb, uTop.rgb, t);
    // A soft light spot in the upper middle, round whatever the aspect.
    vec2 d = (vUV - vec2(0.5, 0.72)) * uAspect;
    float g = 1.0 - clamp(length(d) / 0.75, 0.0, 1.0);
    c = mix(c, vec3(1.0), uGlow * g * g * 0.55);
    // Dither: a gentle gradient over many pixels would otherwise band.
    c += (interleavedGradient(gl_FragCoord.xy) - 0.5) / 255.0;
    outColor = vec4(c, 1.0);
}
)";

// There is no model matrix: positions must arrive in world space, with the quads already placed
// and turned. Location 1 is the UV here but the normal in kMeshVertex, so the two vertex layouts
// cannot be swapped.
const char* const kParticleVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUV;
out vec4 vColor;
void main() {
    vUV = aUV;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// Remaps the quad's UVs to -1..1 and treats the disc as the front of a unit sphere. The discard
// has to come before the square root, which needs d2 below 1. Shade runs from 0.78 to 1.10, so a
// bright channel such as 0.95 can reach 1.045 and is capped at 1. Alpha begins to fade at d2 =
// 0.6, about 77% of the radius.
const char* const kParticleFragment = R"(
in vec2 vUV;
in vec4 vColor;
layout(location = 0) out vec4 outColor;
void main() {
    vec2 c = vUV * 2.0 - 1.0;
    float d2 = dot(c, c);
    if (d2 >= 1.0) discard;
    // A little round blob: lit from the upper left, soft rim.
    vec3 n = vec3(c.x, c.y, sqrt(1.0 - d2));
    float shade = 0.78 + 0.32 * max(dot(n, normalize(vec3(-0.35, 0.6, 0.72))), 0.0);
    float edge = 1.0 - smoothstep(0.6, 1.0, d2);
    outColor = vec4(min(vColor.rgb * shade, vec3(1.0)), vColor.a * edge);
}
)";

// Takes positions in the units of uScreen with the origin at the bottom left and y upwards: on a
// 540 x 960 screen (270, 960) lands at clip (0, 1), the middle of the top edge. Neither component
// of uScreen may be zero.
const char* const kOverlayVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUV;
out vec4 vColor;
void main() {
    vUV = aUV;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// With uAlphaMask above 0.5 only the texture's alpha counts, so it acts as coverage for the vertex
// colour: coverage 0.5 under a vertex alpha of 0.8 gives 0.4. Otherwise all four channels are
// multiplied.
const char* const kOverlayFragment = R"(
in vec2 vUV;
in vec4 vColor;
layout(location = 0) out vec4 outColor;
uniform sampler2D uTex;
uniform float uAlphaMask;
void main() {
    vec4 t = texture(uTex, vUV);
    outColor = uAlphaMask > 0.5 ? vec4(vColor.rgb, vColor.a * t.a) : vColor * t;
}
)";

}  // namespace fb::glsl
