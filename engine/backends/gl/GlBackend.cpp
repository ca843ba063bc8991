// The OpenGL backend: GPU buffers per mesh and texture, a soft shadow map for the key light, a
// multisampled picture (drawn smaller and scaled up at a low quality), the user interface on top
// at full size, and a letterboxed blit to the window.
#include <GL/glcorearb.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/log/Log.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/Material.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Texture.h"
#include "engine/backends/gl/GlShaders.h"
#include "engine/backends/gl/GlSurface.h"

namespace fb {

namespace {

// One list drives both the pointer declarations in GlApi and the loading code, so a new GL call is
// added here once, as its pointer type and its name without the gl prefix.
#define FB_GL_FUNCTIONS(X)                                                     \
    X(PFNGLGETSTRINGPROC, GetString)                                           \
    X(PFNGLGETINTEGERVPROC, GetIntegerv)                                       \
    X(PFNGLGETERRORPROC, GetError)                                             \
    X(PFNGLENABLEPROC, Enable)                                                 \
    X(PFNGLDISABLEPROC, Disable)                                               \
    X(PFNGLVIEWPORTPROC, Viewport)                                             \
    X(PFNGLSCISSORPROC, Scissor)                                               \
    X(PFNGLCLEARPROC, Clear)                                                   \
    X(PFNGLCLEARCOLORPROC, ClearColor)                                         \
    X(PFNGLDEPTHFUNCPROC, DepthFunc)                                           \
    X(PFNGLDEPTHMASKPROC, DepthMask)                                           \
    X(PFNGLCOLORMASKPROC, ColorMask)                                           \
    X(PFNGLBLENDFUNCSEPARATEPROC, BlendFuncSeparate)                           \
    X(PFNGLCULLFACEPROC, CullFace)                                             \
    X(PFNGLFRONTFACEPROC, FrontFace)                                           \
    X(PFNGLPOLYGONOFFSETPROC, PolygonOffset)                                   \
    X(PFNGLGENBUFFERSPROC, GenBuffers)                                         \
    X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                                   \
    X(PFNGLBINDBUFFERPROC, BindBuffer)                                         \
    X(PFNGLBUFFERDATAPROC, BufferData)                                         \
    X(PFNGLBUFFERSUBDATAPROC, BufferSubData)                                   \
    X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                               \
    X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)                         \
    X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                               \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)               \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)                       \
    X(PFNGLCREATESHADERPROC, CreateShader)                                     \
    X(PFNGLSHADERSOURCEPROC, ShaderSource)                                     \
    X(PFNGLCOMPILESHADERPROC, CompileShader)                                   \
    X(PFNGLGETSHADERIVPROC, GetShaderiv)                                       \
    X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)                             \
    X(PFNGLDELETESHADERPROC, DeleteShader)                                     \
    X(PFNGLCREATEPROGRAMPROC, CreateProgram)                                   \
    X(PFNGLATTACHSHADERPROC, AttachShader)                                     \
    X(PFNGLLINKPROGRAMPROC, LinkProgram)                                       \
    X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                                     \
    X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)                           \
    X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                                   \
    X(PFNGLUSEPROGRAMPROC, UseProgram)                                         \
    X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)                         \
    X(PFNGLUNIFORM1IPROC, Uniform1i)                                           \
    X(PFNGLUNIFORM1FPROC, Uniform1f)                                           \
    X(PFNGLUNIFORM2FPROC, Uniform2f)                                           \
    X(PFNGLUNIFORM3FPROC, Uniform3f)                                           \
    X(PFNGLUNIFORM4FPROC, Uniform4f)                                           \
    X(PFNGLUNIFORMMATRIX3FVPROC, UniformMatrix3fv)                             \
    X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv)                             \
    X(PFNGLGENTEXTURESPROC, GenTextures)                                       \
    X(PFNGLDELETETEXTURESPROC, DeleteTextures)                                 \
    X(PFNGLBINDTEXTUREPROC, BindTexture)                                       \
    X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                                   \
    X(PFNGLTEXIMAGE2DPROC, TexImage2D)                                         \
    X(PFNGLTEXSUBIMAGE2DPROC, TexSubImage2D)                                   \
    X(PFNGLTEXPARAMETERIPROC, TexParameteri)                                   \
    X(PFNGLGENERATEMIPMAPPROC, GenerateMipmap)                                 \
    X(PFNGLPIXELSTOREIPROC, PixelStorei)                                       \
    X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)                               \
    X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)                         \
    X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)                               \
    X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D)                     \
    X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, FramebufferRenderbuffer)               \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus)                 \
    X(PFNGLGENRENDERBUFFERSPROC, GenRenderbuffers)                             \
    X(PFNGLDELETERENDERBUFFERSPROC, DeleteRenderbuffers)                       \
    X(PFNGLBINDRENDERBUFFERPROC, BindRenderbuffer)                             \
    X(PFNGLRENDERBUFFERSTORAGEPROC, RenderbufferStorage)                       \
    X(PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC, RenderbufferStorageMultisample) \
    X(PFNGLBLITFRAMEBUFFERPROC, BlitFramebuffer)                               \
    X(PFNGLREADPIXELSPROC, ReadPixels)                                         \
    X(PFNGLREADBUFFERPROC, ReadBuffer)                                         \
    X(PFNGLDRAWBUFFERSPROC, DrawBuffers)                                       \
    X(PFNGLDRAWELEMENTSPROC, DrawElements)                                     \
    X(PFNGLDRAWARRAYSPROC, DrawArrays)

// The GL entry points as members named after the functions, so calls read as gl.BindBuffer(...).
// They are null until Load has filled them.
struct GlApi {
#define FB_GL_DECLARE(type, name) type name = nullptr;
    FB_GL_FUNCTIONS(FB_GL_DECLARE)
#undef FB_GL_DECLARE

    bool Load(GlSurface& surface, std::string& missing) {
// Loading carries on after a failed lookup, so the caller can log the whole comma-separated list
// of absent functions at once. One absent function is enough to make Load return false.
#define FB_GL_LOAD(type, name)                                         \
    name = reinterpret_cast<type>(surface.GetProcAddress("gl" #name)); \
    if (!name) missing += std::string(missing.empty() ? "" : ", ") + "gl" #name;
        FB_GL_FUNCTIONS(FB_GL_LOAD)
#undef FB_GL_LOAD
        return missing.empty();
    }
};

// Colours are authored in sRGB; lighting runs in linear light.
float ToLinear(float c) { return std::pow(c < 0 ? 0 : c, 2.2f); }

// A linked program and the locations of the uniforms used across the shaders. A location stays -1
// where a program has no such active uniform, and GL ignores writes to -1, so shared drawing code
// can set uniforms without asking which variant is bound.
struct Program {
    GLuint id = 0;
    GLint uModel = -1, uViewProj = -1, uNormalMatrix = -1, uUVTransform = -1;
    GLint uColor = -1, uColor2 = -1, uMainTex = -1, uBumpMap = -1, uDirtTex = -1, uShadowMap = -1;
    GLint uBumpScale = -1, uHasDirtTex = -1, uGloss = -1, uDirtMask = -1, uHasDirtMask = -1;
    GLint uLightDir = -1, uLightColor = -1, uAmbSky = -1, uAmbGround = -1, uCamPos = -1;
    GLint uShadowVP = -1, uShadow = -1, uShadowFilter = -1, uAxis = -1, uRange = -1, uCut = -1;
    GLint uBendAxis = -1, uBendUp = -1, uBend = -1;
    GLint uTop = -1, uBottom = -1, uGlow = -1, uAspect = -1, uScreen = -1, uTex = -1, uAlphaMask = -1;
    // DrawFrame hands out stamps counting up from 1, so the initial 0 matches no view and a new
    // program gets its view uniforms on first use.
    uint64_t viewStamp = 0;  // the view whose uniforms are set
};

constexpr int kVariantCount = 7;
// Indexed by the numeric value of Shader through VariantIndex, so the order here must follow that
// enum, and a new shader needs an entry here and a larger kVariantCount.
const char* const kVariantDefines[kVariantCount] = {"#define VARIANT_LIT 1\n",
                                                    "#define VARIANT_DIRT 1\n",
                                                    "#define VARIANT_GRADIENT 1\n",
                                                    "#define VARIANT_CUT 1\n",
                                                    "#define VARIANT_UNLIT 1\n",
                                                    "#define VARIANT_TRANSPARENT 1\n",
                                                    "#define VARIANT_UNLIT_TRANSPARENT 1\n"};

int VariantIndex(Shader s) { return static_cast<int>(s); }

// The shadow filter's lookups are fixed when the shader is built: a software rasteriser runs both
// sides of a branch, so a count chosen by a uniform would cost every lookup anyway (and without a
// shadow map, the lookups of a shadow switched off).
constexpr int kTapCounts[] = {12, 4, 0};
constexpr int kTapSets = 3;
// Returns the first set that needs no more lookups than asked for, which relies on kTapCounts
// descending: 16 gives set 0 (12 taps), 8 gives set 1 (4 taps) and 3 gives set 2 (none).
int TapSetIndex(int taps) {
    for (int i = 0; i < kTapSets; ++i)
        if (taps >= kTapCounts[i]) return i;
    return kTapSets - 1;
}

// Link points each sampler uniform at its unit once; the draw code then only binds textures. The
// shadow map has a unit to itself, so it can be bound once per view and survive the material
// changes.
constexpr GLuint kUnitMain = 0, kUnitBump = 1, kUnitDirt = 2, kUnitShadow = 3, kUnitMask = 4;

// Owns the GL objects and draws a FrameData with them. Init has to succeed before anything else is
// called, and the GL context must be current for each call. Meshes and textures have to be
// uploaded before the frame that uses them: an item whose mesh is unknown is skipped, and an
// unknown texture is replaced by a plain one.
class GlBackend final : public RenderBackend {
public:
    explicit GlBackend(std::shared_ptr<GlSurface> surface) : surface_(std::move(surface)) {}
    // Deleting GL objects needs the context to be current. surface_ is a member, so this object's
    // share in it is released only after Destroy has run.
    ~GlBackend() override { Destroy(); }

    bool Init();
    const char* name() const override { return "opengl"; }
    bool drawsPixels() const override { return true; }
    void UploadMesh(const MeshUpload& upload) override;
    void ReleaseMesh(uint64_t meshId) override;
    void UploadTexture(const Texture& texture, bool first, const TextureRect& changed) override;
    void ReleaseTexture(uint64_t textureId) override;
    void DrawFrame(const FrameData& frame) override;
    bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) override;
    std::string deviceName() const override { return device_; }

private:
    // GL objects of one mesh. Each attribute has its own buffer, and the vertex array remembers
    // the attribute layout and the index buffer. The byte counts are allocated sizes, not the size
    // of the last upload, so they do not shrink when a smaller mesh is written in place.
    struct GpuMesh {
        static constexpr int kAttributes = 4;  // position, normal, colour, uv
        GLuint vao = 0, ibo = 0;
        GLuint vbo[kAttributes] = {};
        size_t vboBytes[kAttributes] = {};
        size_t iboBytes = 0;
    };
    // The size and mipmap choice of the storage last allocated. UploadTexture compares them with
    // the incoming texture to decide between a partial update and a full one.
    struct GpuTexture {
        GLuint tex = 0;
        int width = 0, height = 0;
        bool mipmaps = false;
    };

    GLuint Compile(GLenum type, const char* defines, const char* body);
    bool Link(Program& p, const char* vs, const char* fs, const char* defines);
    void Destroy();
    bool EnsureTargets(int width, int height, int pictureW, int pictureH, int samples);
    bool EnsureShadowMap(int size);
    void DestroyTargets();
    GLuint MakeSolidTexture(const uint8_t rgba[4]);
    GLuint TextureOf(const std::shared_ptr<Texture>& t, GLuint fallback) const;
    void DrawShadowPass(const FrameData& frame);
    void DrawView(const FrameData& frame, const ViewData& view, uint64_t stamp, float scaleX, float scaleY);
    void DrawItems(const FrameData& frame, const ViewData& view, uint32_t first, uint32_t count, uint64_t stamp);
    void SetViewUniforms(Program& p, const FrameData& frame, const ViewData& view);
    /// The material's bend (see Material::bendStrength) on the program in use.
    void SetBend(Program& p, const Material& mat);
    void DrawParticles(const FrameData& frame, const ViewData& view);
    void DrawOverlay(const DrawList2D& overlay, int width, int height);
    void Present();
    void SetCull(bool cull, bool mirrored);

    std::shared_ptr<GlSurface> surface_;
    GlApi gl;
    bool gles_ = false;
    std::string header_, device_;
    bool EnsureMeshPrograms(int tapSet);

    // One set of surface programs per shadow filter, built when first drawn with; each shader
    // without and with a normal map (a branch on a uniform costs both sides, see kTapCounts).
    Program mesh_[kTapSets][kVariantCount][2];
    // Set at the first attempt, whether it works or not, so a set that does not build is not
    // compiled and logged again on each frame.
    bool meshTried_[kTapSets] = {};
    Program depth_, depthCut_, background_, particle_, overlay_;
    // Both maps are keyed by the engine's ids. Upload calls add entries and Release calls remove
    // them; drawing only looks them up.
    std::unordered_map<uint64_t, GpuMesh> meshes_;
    std::unordered_map<uint64_t, GpuTexture> textures_;
    GLuint white_ = 0, flatNormal_ = 0;
    GLuint shadowFbo_ = 0, shadowTex_ = 0;
    // Edge length of the allocated map in texels, updated only once an allocation has succeeded.
    int shadowSize_ = 0;
    // The 3D picture (pictureW_ × pictureH_, multisampled), its resolved copy, and at a reduced
    // resolution the full-size picture it is scaled into, under the user interface.
    GLuint pictureFbo_ = 0, pictureColor_ = 0, pictureDepth_ = 0;
    GLuint resolveFbo_ = 0, resolveColor_ = 0;
    // Zero while the picture is drawn at full size. DrawFrame, Present and ReadPixels test it to
    // find out which framebuffer holds the finished picture.
    GLuint compositeFbo_ = 0, compositeColor_ = 0;
    // samplesWanted_ stores the sample count asked for, not the one granted. Storing the granted
    // count would make a request that fell back look changed on each frame and rebuild the targets
    // every time.
    int targetW_ = 0, targetH_ = 0, pictureW_ = 0, pictureH_ = 0, samplesWanted_ = -1, maxSamples_ = 0;
    // A core profile refuses to draw without a bound vertex array, even for the background
    // triangle, which reads no attributes.
    GLuint emptyVao_ = 0;
    GLuint particleVao_ = 0, particleVbo_ = 0, particleIbo_ = 0;
    size_t particleVboBytes_ = 0;
    // Number of quads the index buffer covers. The index pattern does not depend on the particles,
    // so it is rebuilt only when a frame needs more quads than this.
    uint32_t particleQuadCapacity_ = 0;
    std::vector<uint32_t> quadIndices_;
    GLuint overlayVao_ = 0, overlayVbo_ = 0, overlayIbo_ = 0;
    size_t overlayVboBytes_ = 0, overlayIboBytes_ = 0;
    // Kept between calls so repeated reads of the same size reuse the memory.
    std::vector<uint8_t> readback_;
    // True once a frame has been drawn into the current targets. DestroyTargets clears it, so
    // ReadPixels refuses to read new targets that hold no picture yet.
    bool haveFrame_ = false;
    // The last culling and winding sent to GL, kept to skip redundant calls. While cullKnown_ is
    // false the next SetCull sends both, whatever these say.
    bool cullState_ = false, cullKnown_ = false, mirroredState_ = false;
    uint64_t viewCounter_ = 0;
};

// Returns 0 on failure, after logging GL's message with the defines that identify the variant.
// Zero is not a valid shader name, so Link can use it as the failure mark.
GLuint GlBackend::Compile(GLenum type, const char* defines, const char* body) {
    GLuint s = gl.CreateShader(type);
    // GL joins the four pieces in this order. The header has to be first because it holds the
    // #version line, and the defines must precede the code that tests them. The bend functions go
    // into vertex shaders only; other stages get an empty piece, which keeps the count at four.
    const char* parts[4] = {header_.c_str(), defines, type == GL_VERTEX_SHADER ? glsl::kVertexBend : "", body};
    gl.ShaderSource(s, 4, parts, nullptr);
    gl.CompileShader(s);
    GLint ok = 0;
    gl.GetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {0};
        gl.GetShaderInfoLog(s, sizeof log - 1, nullptr, log);
        Log::Error(std::string("GL shader did not compile (") + defines + "): " + log);
        gl.DeleteShader(s);
        return 0;
    }
    return s;
}

bool GlBackend::Link(Program& p, const char* vsSrc, const char* fsSrc, const char* defines) {
    GLuint vs = Compile(GL_VERTEX_SHADER, defines, vsSrc);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, defines, fsSrc);
    // Both stages have been compiled by now, so errors in either are logged in one run. A stage
    // that did compile is deleted, as no program will take it over.
    if (!vs || !fs) {
        if (vs) gl.DeleteShader(vs);
        if (fs) gl.DeleteShader(fs);
        return false;
    }
    p.id = gl.CreateProgram();
    gl.AttachShader(p.id, vs);
    gl.AttachShader(p.id, fs);
    gl.LinkProgram(p.id);
    // Deleting an attached shader only marks it: GL keeps it until the program is deleted, so no
    // shader names need to be stored.
    gl.DeleteShader(vs);
    gl.DeleteShader(fs);
    GLint ok = 0;
    gl.GetProgramiv(p.id, GL_LINK_STATUS, &ok);
    // p.id keeps the name of a program that did not link, and the clean-up in EnsureMeshPrograms
    // or Destroy deletes it through that name.
    if (!ok) {
        char log[2048] = {0};
        gl.GetProgramInfoLog(p.id, sizeof log - 1, nullptr, log);
        Log::Error(std::string("GL program did not link (") + defines + "): " + log);
        return false;
    }
    auto loc = [&](const char* n) { return gl.GetUniformLocation(p.id, n); };
    p.uModel = loc("uModel"), p.uViewProj = loc("uViewProj"), p.uNormalMatrix = loc("uNormalMatrix");
    p.uUVTransform = loc("uUVTransform"), p.uColor = loc("uColor"), p.uColor2 = loc("uColor2");
    p.uMainTex = loc("uMainTex"), p.uBumpMap = loc("uBumpMap"), p.uDirtTex = loc("uDirtTex");
    p.uShadowMap = loc("uShadowMap"), p.uBumpScale = loc("uBumpScale");
    p.uHasDirtTex = loc("uHasDirtTex"), p.uGloss = loc("uGloss"), p.uLightDir = loc("uLightDir");
    p.uDirtMask = loc("uDirtMask"), p.uHasDirtMask = loc("uHasDirtMask");
    p.uLightColor = loc("uLightColor"), p.uAmbSky = loc("uAmbSky"), p.uAmbGround = loc("uAmbGround");
    p.uCamPos = loc("uCamPos"), p.uShadowVP = loc("uShadowVP"), p.uShadow = loc("uShadow");
    p.uShadowFilter = loc("uShadowFilter"), p.uAxis = loc("uAxis"), p.uRange = loc("uRange");
    p.uCut = loc("uCut"), p.uTop = loc("uTop"), p.uBottom = loc("uBottom"), p.uGlow = loc("uGlow");
    p.uAspect = loc("uAspect"), p.uScreen = loc("uScreen"), p.uTex = loc("uTex"), p.uAlphaMask = loc("uAlphaMask");
    p.uBendAxis = loc("uBendAxis"), p.uBendUp = loc("uBendUp"), p.uBend = loc("uBend");
    // Sampler units are stored in the program, so setting them once here lasts for its lifetime.
    // glUniform acts on the program in use, hence the UseProgram call first.
    gl.UseProgram(p.id);
    if (p.uMainTex >= 0) gl.Uniform1i(p.uMainTex, kUnitMain);
    if (p.uBumpMap >= 0) gl.Uniform1i(p.uBumpMap, kUnitBump);
    if (p.uDirtTex >= 0) gl.Uniform1i(p.uDirtTex, kUnitDirt);
    if (p.uDirtMask >= 0) gl.Uniform1i(p.uDirtMask, kUnitMask);
    if (p.uShadowMap >= 0) gl.Uniform1i(p.uShadowMap, kUnitShadow);
    if (p.uTex >= 0) gl.Uniform1i(p.uTex, kUnitMain);
    return true;
}

// Builds the set for one shadow filter: seven variants, each without and with a normal map, so
// fourteen programs. A set is kept whole or not at all, which lets DrawItems index it without
// checking single programs.
bool GlBackend::EnsureMeshPrograms(int set) {
    // Looking at one program is enough, because a failed build resets every id in the set to zero.
    if (meshTried_[set]) return mesh_[set][0][0].id != 0;
    meshTried_[set] = true;
    bool ok = true;
    for (int i = 0; i < kVariantCount; ++i)
        for (int bump = 0; bump < 2; ++bump) {
            std::string defines = "#define SHADOW_TAPS " + std::to_string(kTapCounts[set]) + "\n" +
                                  (bump ? "#define HAS_BUMP 1\n" : "") + kVariantDefines[i];
            // Link stands to the left of &&, so the remaining programs are still tried after a
            // failure and all the errors reach the log together.
            ok = Link(mesh_[set][i][bump], glsl::kMeshVertex, glsl::kMeshFragment, defines.c_str()) && ok;
        }
    if (!ok) {
        for (auto& variant : mesh_[set])
            for (Program& p : variant)
                if (p.id) gl.DeleteProgram(p.id), p.id = 0;
        // Set 0 is what DrawItems falls back to. If it fails itself, Init fails too and there is
        // nothing to fall back to, so this message is for the other sets.
        if (set != 0)
            Log::Warning("The " + std::to_string(kTapCounts[set]) +
                         "-tap shadow shaders did not build; the full ones draw instead.");
    }
    return ok;
}

GLuint GlBackend::MakeSolidTexture(const uint8_t rgba[4]) {
    GLuint t = 0;
    gl.GenTextures(1, &t);
    gl.BindTexture(GL_TEXTURE_2D, t);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // A new texture's default minifying filter expects mipmaps. With just one level it would count
    // as incomplete and not sample as intended, so the filter has to be set.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return t;
}

bool GlBackend::Init() {
    std::string missing;
    if (!gl.Load(*surface_, missing)) {
        Log::Error("OpenGL lacks entry points the renderer needs: " + missing);
        return false;
    }
    const char* version = reinterpret_cast<const char*>(gl.GetString(GL_VERSION));
    const char* renderer = reinterpret_cast<const char*>(gl.GetString(GL_RENDERER));
    // OpenGL ES version strings start with these nine characters. ES shaders need a different
    // #version line and explicit default precisions, among them one for the shadow sampler, for
    // which the language defines no default.
    gles_ = version && std::strncmp(version, "OpenGL ES", 9) == 0;
    header_ =
        gles_ ? "#version 300 es\nprecision highp float;\nprecision highp sampler2DShadow;\n" : "#version 330 core\n";
    device_ = renderer ? renderer : "";
    Log::Info(std::string("OpenGL: ") + (version ? version : "?") + " on " + (renderer ? renderer : "?"));

    bool ok = EnsureMeshPrograms(0);
    ok = Link(depth_, glsl::kDepthVertex, glsl::kDepthFragment, "") && ok;
    ok = Link(depthCut_, glsl::kDepthVertex, glsl::kDepthFragment, "#define VARIANT_CUT 1\n") && ok;
    ok = Link(background_, glsl::kBackgroundVertex, glsl::kBackgroundFragment, "") && ok;
    ok = Link(particle_, glsl::kParticleVertex, glsl::kParticleFragment, "") && ok;
    ok = Link(overlay_, glsl::kOverlayVertex, glsl::kOverlayFragment, "") && ok;
    if (!ok) return false;

    // Fallback colours for materials without a texture. Under the usual mapping of bytes to -1..1,
    // the second is a normal pointing straight out of the surface, so it adds no relief.
    const uint8_t white[4] = {255, 255, 255, 255}, flat[4] = {128, 128, 255, 255};
    white_ = MakeSolidTexture(white);
    flatNormal_ = MakeSolidTexture(flat);

    // Shadow map: depth texture read through hardware comparison (PCF); sized by the quality.
    gl.GenTextures(1, &shadowTex_);
    gl.BindTexture(GL_TEXTURE_2D, shadowTex_);
    // The storage must exist before the framebuffer check below, since an attachment without
    // storage is incomplete. The texture stays bound afterwards, and the parameter calls that
    // follow act on it.
    if (!EnsureShadowMap(SettingsFor(QualityTier::High).shadowMapSize)) return false;
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // With comparison on, sampling returns the result of a depth test instead of a depth. LEQUAL
    // yields 1 where the tested point is no farther from the light than the stored caster, which
    // means lit.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    gl.GenFramebuffers(1, &shadowFbo_);
    gl.BindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
    GLenum none = GL_NONE;
    // This framebuffer has depth only. Switching off the colour outputs tells GL that none is
    // expected, so it can be complete without a colour attachment.
    gl.DrawBuffers(1, &none);
    gl.ReadBuffer(GL_NONE);
    if (gl.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error("OpenGL: the shadow map framebuffer is incomplete.");
        return false;
    }
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);

    gl.GetIntegerv(GL_MAX_SAMPLES, &maxSamples_);
    gl.GenVertexArrays(1, &emptyVao_);

    gl.GenVertexArrays(1, &particleVao_);
    gl.GenBuffers(1, &particleVbo_);
    gl.GenBuffers(1, &particleIbo_);
    // A vertex array records the index buffer bound while it is bound itself, and each
    // VertexAttribPointer call captures the current array buffer. DrawFrame relies on this: it
    // binds only particleVao_ before it fills the index buffer.
    gl.BindVertexArray(particleVao_);
    gl.BindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, particleIbo_);
    const GLsizei ps = sizeof(ParticleVertex);
    gl.EnableVertexAttribArray(0);
    gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, ps, reinterpret_cast<void*>(offsetof(ParticleVertex, position)));
    gl.EnableVertexAttribArray(1);
    gl.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, ps, reinterpret_cast<void*>(offsetof(ParticleVertex, uv)));
    gl.EnableVertexAttribArray(2);
    gl.VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, ps, reinterpret_cast<void*>(offsetof(ParticleVertex, color)));

    gl.GenVertexArrays(1, &overlayVao_);
    gl.GenBuffers(1, &overlayVbo_);
    gl.GenBuffers(1, &overlayIbo_);
    // Set up like the particles, but with a two-component position. DrawOverlay too reaches its
    // index buffer just by binding this vertex array.
    gl.BindVertexArray(overlayVao_);
    gl.BindBuffer(GL_ARRAY_BUFFER, overlayVbo_);
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, overlayIbo_);
    const GLsizei os = sizeof(Vertex2D);
    gl.EnableVertexAttribArray(0);
    gl.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, os, reinterpret_cast<void*>(offsetof(Vertex2D, position)));
    gl.EnableVertexAttribArray(1);
    gl.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, os, reinterpret_cast<void*>(offsetof(Vertex2D, uv)));
    gl.EnableVertexAttribArray(2);
    gl.VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, os, reinterpret_cast<void*>(offsetof(Vertex2D, color)));
    gl.BindVertexArray(0);

    gl.FrontFace(GL_CW);  // our meshes wind clockwise seen from the front
    gl.CullFace(GL_BACK);
    // Less-or-equal lets a surface drawn later at exactly the same depth replace the earlier one.
    gl.DepthFunc(GL_LEQUAL);
    // GL keeps an error until it is read, so this one check covers all the set-up calls since the
    // previous check.
    if (GLenum err = gl.GetError(); err != GL_NO_ERROR) {
        Log::Error("OpenGL error during set-up: " + std::to_string(err));
        return false;
    }
    return true;
}

void GlBackend::Destroy() {
    if (!gl.DeleteBuffers) return;
    for (auto& [id, m] : meshes_) {
        gl.DeleteVertexArrays(1, &m.vao);
        gl.DeleteBuffers(GpuMesh::kAttributes, m.vbo);
        gl.DeleteBuffers(1, &m.ibo);
    }
    meshes_.clear();
    for (auto& [id, t] : textures_) gl.DeleteTextures(1, &t.tex);
    textures_.clear();
    DestroyTargets();
    for (Program* p : {&depth_, &depthCut_, &background_, &particle_, &overlay_})
        if (p->id) gl.DeleteProgram(p->id);
    for (auto& set : mesh_)
        for (auto& variant : set)
            for (Program& p : variant)
                if (p.id) gl.DeleteProgram(p.id);
    GLuint texs[] = {white_, flatNormal_, shadowTex_};
    // GL ignores the name 0 when deleting, so objects that set-up never reached need no test of
    // their own here or below.
    gl.DeleteTextures(3, texs);
    gl.DeleteFramebuffers(1, &shadowFbo_);
    GLuint vaos[] = {emptyVao_, particleVao_, overlayVao_};
    gl.DeleteVertexArrays(3, vaos);
    GLuint bufs[] = {particleVbo_, particleIbo_, overlayVbo_, overlayIbo_};
    gl.DeleteBuffers(4, bufs);
}

// Puts the targets back to "nothing allocated". The zero sizes and the sample count of -1 match no
// real request, so the next EnsureTargets builds anew. It also cleans up half-finished attempts,
// which is why each id is tested first.
void GlBackend::DestroyTargets() {
    for (GLuint* fbo : {&pictureFbo_, &resolveFbo_, &compositeFbo_})
        if (*fbo) gl.DeleteFramebuffers(1, fbo);
    for (GLuint* rb : {&pictureColor_, &pictureDepth_, &resolveColor_, &compositeColor_})
        if (*rb) gl.DeleteRenderbuffers(1, rb);
    pictureFbo_ = resolveFbo_ = compositeFbo_ = pictureColor_ = pictureDepth_ = resolveColor_ = compositeColor_ = 0;
    targetW_ = targetH_ = pictureW_ = pictureH_ = 0;
    samplesWanted_ = -1;
    haveFrame_ = false;
}

// Gives the same texture name new storage, so its place in shadowFbo_ and its filter settings
// remain and nothing has to be attached again. The old contents are lost, which does not matter
// because DrawShadowPass clears and redraws the map after this.
bool GlBackend::EnsureShadowMap(int size) {
    if (size == shadowSize_) return true;
    gl.BindTexture(GL_TEXTURE_2D, shadowTex_);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                  nullptr);
    if (GLenum err = gl.GetError(); err != GL_NO_ERROR) {
        Log::Error("OpenGL: cannot make a " + std::to_string(size) + " texel shadow map (error " +
                   std::to_string(err) + ").");
        return false;
    }
    shadowSize_ = size;
    return true;
}

// Makes the offscreen framebuffers fit the output size (w, h), the 3D picture size (pw, ph) and
// the sample count. Returns at once when nothing has changed; otherwise everything is rebuilt. On
// failure nothing stays allocated, so the next frame tries again.
bool GlBackend::EnsureTargets(int w, int h, int pw, int ph, int samples) {
    if (w == targetW_ && h == targetH_ && pw == pictureW_ && ph == pictureH_ && samples == samplesWanted_ &&
        pictureFbo_)
        return true;
    DestroyTargets();
    // Multisampling keeps the rounded silhouettes smooth; fall back to one sample if refused.
    for (int s : {std::min(samples, maxSamples_), 0}) {
        gl.GenRenderbuffers(1, &pictureColor_);
        gl.BindRenderbuffer(GL_RENDERBUFFER, pictureColor_);
        // Colour and depth must have the same number of samples for the framebuffer to be
        // complete, so both use s. A count of 0 gives ordinary single-sample storage.
        gl.RenderbufferStorageMultisample(GL_RENDERBUFFER, s, GL_RGBA8, pw, ph);
        gl.GenRenderbuffers(1, &pictureDepth_);
        gl.BindRenderbuffer(GL_RENDERBUFFER, pictureDepth_);
        gl.RenderbufferStorageMultisample(GL_RENDERBUFFER, s, GL_DEPTH_COMPONENT24, pw, ph);
        gl.GenFramebuffers(1, &pictureFbo_);
        gl.BindFramebuffer(GL_FRAMEBUFFER, pictureFbo_);
        gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, pictureColor_);
        gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, pictureDepth_);
        // Leaving the loop here keeps the ids of the accepted attempt. A refused one is destroyed,
        // so pictureFbo_ is 0 after the loop exactly when both attempts failed.
        if (gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) break;
        DestroyTargets();
    }
    if (!pictureFbo_) {
        Log::Error("OpenGL: cannot make a " + std::to_string(pw) + "x" + std::to_string(ph) + " picture framebuffer.");
        return false;
    }
    auto single = [&](GLuint& fbo, GLuint& color, int tw, int th) {
        gl.GenRenderbuffers(1, &color);
        gl.BindRenderbuffer(GL_RENDERBUFFER, color);
        gl.RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, tw, th);
        gl.GenFramebuffers(1, &fbo);
        gl.BindFramebuffer(GL_FRAMEBUFFER, fbo);
        gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
        return gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    };
    // A 1920x1080 output at half scale has a 960x540 picture and resolve buffer and a 1920x1080
    // composite. At full scale no composite is made, and the resolve buffer already has the output
    // size.
    bool scaled = pw != w || ph != h;
    if (!single(resolveFbo_, resolveColor_, pw, ph) || (scaled && !single(compositeFbo_, compositeColor_, w, h))) {
        Log::Error("OpenGL: the resolve framebuffer is incomplete.");
        DestroyTargets();
        return false;
    }
    targetW_ = w;
    targetH_ = h;
    pictureW_ = pw;
    pictureH_ = ph;
    samplesWanted_ = samples;
    return true;
}

// Creates or refreshes the GL copy of a mesh. The first upload for an id makes the buffers and
// records the attribute layout; later ones replace only the data, and the vertex array stays as it
// is.
void GlBackend::UploadMesh(const MeshUpload& up) {
    auto [it, inserted] = meshes_.try_emplace(up.meshId);
    GpuMesh& m = it->second;
    // Attribute i: location, components, element size; one buffer each, filled from the arrays.
    struct Attr {
        const void* data;
        GLint components;
        size_t size;
    };
    // The order fixes the attribute locations 0 to 3, which the mesh shaders must agree with. The
    // stride equals the element size and the components are read as floats, so each array has to
    // be tightly packed.
    const Attr attrs[GpuMesh::kAttributes] = {{up.positions, 3, sizeof(Vector3)},
                                              {up.normals, 3, sizeof(Vector3)},
                                              {up.colors, 4, sizeof(Color)},
                                              {up.uv, 2, sizeof(Vector2)}};
    if (inserted) {
        gl.GenVertexArrays(1, &m.vao);
        gl.GenBuffers(GpuMesh::kAttributes, m.vbo);
        gl.GenBuffers(1, &m.ibo);
        gl.BindVertexArray(m.vao);
        for (int a = 0; a < GpuMesh::kAttributes; ++a) {
            gl.BindBuffer(GL_ARRAY_BUFFER, m.vbo[a]);
            gl.EnableVertexAttribArray(a);
            gl.VertexAttribPointer(a, attrs[a].components, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(attrs[a].size),
                                   nullptr);
        }
        gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    } else {
        gl.BindVertexArray(m.vao);
    }
    // A mesh that changes again is likely to keep changing: reuse its storage when it fits.
    GLenum usage = inserted ? GL_STATIC_DRAW : GL_DYNAMIC_DRAW;
    for (int a = 0; a < GpuMesh::kAttributes; ++a) {
        size_t bytes = static_cast<size_t>(up.vertexCount) * attrs[a].size;
        gl.BindBuffer(GL_ARRAY_BUFFER, m.vbo[a]);
        // Writes in place when the data fits the allocation. If a position takes 12 bytes, a
        // buffer made for 100 vertices holds 1200; an update to 80 writes 960 and leaves vboBytes
        // at 1200, so growing back to 100 still fits. Empty data goes to the other branch.
        if (!inserted && bytes <= m.vboBytes[a] && bytes > 0) {
            gl.BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), attrs[a].data);
        } else {
            gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), attrs[a].data, usage);
            m.vboBytes[a] = bytes;
        }
    }
    size_t ib = static_cast<size_t>(up.indexCount) * sizeof(uint32_t);
    // The index buffer follows the same rule. It needs no bind here, because the vertex array
    // bound above already selects it.
    if (!inserted && ib <= m.iboBytes && ib > 0) {
        gl.BufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ib), up.indices);
    } else {
        gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(ib), up.indices, usage);
        m.iboBytes = ib;
    }
    // Unbinding matters: a later bind of an index buffer would otherwise be recorded in this
    // mesh's vertex array.
    gl.BindVertexArray(0);
}

void GlBackend::ReleaseMesh(uint64_t id) {
    auto it = meshes_.find(id);
    // Unknown ids are ignored, so releasing a mesh that was never uploaded, or releasing it twice,
    // does nothing.
    if (it == meshes_.end()) return;
    gl.DeleteVertexArrays(1, &it->second.vao);
    gl.DeleteBuffers(GpuMesh::kAttributes, it->second.vbo);
    gl.DeleteBuffers(1, &it->second.ibo);
    meshes_.erase(it);
}

// Sends a texture's pixels to GL and applies its filter and wrap modes. The unnamed flag is not
// consulted: the entry in textures_ and its stored size tell whether this is a new texture. Filter
// and wrap are set on each upload, so a change to them takes effect with the next one.
void GlBackend::UploadTexture(const Texture& t, bool, const TextureRect& changed) {
    auto [it, inserted] = textures_.try_emplace(t.id());
    GpuTexture& g = it->second;
    if (inserted) gl.GenTextures(1, &g.tex);
    // Uses the main unit and so disturbs its binding. DrawItems binds its textures afresh for the
    // first material of each call, so this does not leak into a draw.
    gl.ActiveTexture(GL_TEXTURE0 + kUnitMain);
    gl.BindTexture(GL_TEXTURE_2D, g.tex);
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Only the Linear filter uses mipmaps. Switching to or from it changes this flag, which sends
    // the texture down the full upload path below.
    bool mip = t.filter == TextureFilter::Linear;
    if (g.width == t.width() && g.height == t.height() && g.mipmaps == mip) {
        // Only the changed rows and columns: a stamp on a painted canvas sends its own few texels.
        gl.PixelStorei(GL_UNPACK_ROW_LENGTH, t.width());
        // With the row length set to the texture's width, GL steps over the unchanged part of each
        // row, so a pointer to the first changed texel is enough. In a texture 256 wide, a change
        // starting at (10, 3) begins (3 * 256 + 10) * 4 = 3112 bytes in.
        const uint8_t* first = t.pixels().data() + (static_cast<size_t>(changed.y) * t.width() + changed.x) * 4;
        gl.TexSubImage2D(GL_TEXTURE_2D, 0, changed.x, changed.y, changed.width, changed.height, GL_RGBA,
                         GL_UNSIGNED_BYTE, first);
        // The row length is global GL state. Left set, it would make later uploads of other widths
        // read their rows at the wrong spacing.
        gl.PixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    } else {
        gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width(), t.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                      t.pixels().data());
    }
    g.width = t.width(), g.height = t.height(), g.mipmaps = mip;
    // The smaller levels are derived from the full-size one, so they are rebuilt after partial
    // updates too; otherwise a shrunken view of the texture would show the old content.
    if (mip) gl.GenerateMipmap(GL_TEXTURE_2D);
    const bool smooth = t.filter != TextureFilter::Nearest;
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mip ? GL_LINEAR_MIPMAP_LINEAR : smooth ? GL_LINEAR : GL_NEAREST);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
    GLint wrap = t.wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

void GlBackend::ReleaseTexture(uint64_t id) {
    auto it = textures_.find(id);
    if (it == textures_.end()) return;
    gl.DeleteTextures(1, &it->second.tex);
    textures_.erase(it);
}

// Gives the fallback both for an absent texture and for one with no GL copy, so callers get a
// usable name to bind in either case.
GLuint GlBackend::TextureOf(const std::shared_ptr<Texture>& t, GLuint fallback) const {
    if (!t) return fallback;
    auto it = textures_.find(t->id());
    return it == textures_.end() ? fallback : it->second.tex;
}

void GlBackend::SetCull(bool cull, bool mirrored) {
    if (!cullKnown_ || cull != cullState_) {
        cull ? gl.Enable(GL_CULL_FACE) : gl.Disable(GL_CULL_FACE);
        cullState_ = cull;
    }
    if (!cullKnown_ || mirrored != mirroredState_) {
        // A mirroring transform reverses the winding of triangles on screen, so the front side
        // becomes the counter-clockwise one. Without the switch, culling would remove the visible
        // faces.
        gl.FrontFace(mirrored ? GL_CCW : GL_CW);
        mirroredState_ = mirrored;
    }
    cullKnown_ = true;
}

// Draws the casters' depth as seen from the light into the shadow map, which DrawItems samples
// later. It leaves its own framebuffer and viewport bound, so DrawFrame binds the picture again
// afterwards.
void GlBackend::DrawShadowPass(const FrameData& frame) {
    const LightData& L = frame.light;
    gl.BindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    gl.Viewport(0, 0, shadowSize_, shadowSize_);
    // The scissor test and the depth mask also apply to glClear. With a leftover scissor
    // rectangle, or with depth writes off, old depths would remain in the map.
    gl.Disable(GL_SCISSOR_TEST);
    gl.DepthMask(GL_TRUE);
    gl.Enable(GL_DEPTH_TEST);
    gl.Clear(GL_DEPTH_BUFFER_BIT);
    gl.Enable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depths slightly away from the light, more so on steep faces, so a lit
    // surface does not shadow itself through rounding in the depth comparison.
    gl.PolygonOffset(1.5f, 3.0f);
    SetCull(false, false);  // thin shells cast from both sides
    // All casters share the light's matrix, so it is loaded into both programs once, before the
    // loop. The model matrix changes with each item.
    for (Program* p : {&depth_, &depthCut_}) {
        gl.UseProgram(p->id);
        gl.UniformMatrix4fv(p->uViewProj, 1, GL_FALSE, L.shadowViewProjection.m);
    }
    GLuint current = 0;
    for (uint32_t i = 0; i < L.shadowItemCount; ++i) {
        const DrawItem& item = frame.items[L.shadowFirstItem + i];
        auto it = meshes_.find(item.meshId);
        if (it == meshes_.end()) continue;
        const Material& mat = *item.material;
        // Cut materials use the depth program built with VARIANT_CUT, which takes the cut axis and
        // value; the others share the plain one.
        Program& p = mat.shader == Shader::Cut ? depthCut_ : depth_;
        if (p.id != current) {
            gl.UseProgram(p.id);
            current = p.id;
        }
        gl.UniformMatrix4fv(p.uModel, 1, GL_FALSE, item.model.m);
        if (mat.shader == Shader::Cut) {
            gl.Uniform3f(p.uAxis, mat.cutAxis.x, mat.cutAxis.y, mat.cutAxis.z);
            // A material without the property gets a huge cut value. The uniform has to be written
            // either way, or the previous item's cut would remain in force.
            gl.Uniform1f(p.uCut, mat.HasProperty(mat.cutProperty) ? mat.GetFloat(mat.cutProperty) : 1e30f);
        }
        SetBend(p, mat);
        gl.BindVertexArray(it->second.vao);
        // GL takes the start as a byte offset passed in a pointer: first index 300 becomes offset
        // 1200 with four-byte indices.
        gl.DrawElements(GL_TRIANGLES, item.indexCount, GL_UNSIGNED_INT,
                        reinterpret_cast<void*>(static_cast<uintptr_t>(item.firstIndex) * sizeof(uint32_t)));
    }
    // The offset is global state and would otherwise also shift the depths of the views drawn
    // next.
    gl.Disable(GL_POLYGON_OFFSET_FILL);
    gl.BindVertexArray(0);
}

void GlBackend::SetBend(Program& p, const Material& mat) {
    const Material::BendLine line = mat.bendLine();
    // Height and strength are written even when the strength is zero, since that is what cancels
    // the bend of the previous material. The axes can be skipped then, as they have no effect
    // without strength.
    gl.Uniform2f(p.uBend, line.height, line.strength);
    if (line.strength == 0.0f) return;
    gl.Uniform3f(p.uBendAxis, mat.bendAxis.x, mat.bendAxis.y, mat.bendAxis.z);
    gl.Uniform3f(p.uBendUp, mat.bendUp.x, mat.bendUp.y, mat.bendUp.z);
}

// Loads the values that stay fixed during one view: camera, light and shadow projection. Uniforms
// are kept per program, so DrawItems calls this once for each program a view uses and remembers
// that through viewStamp.
void GlBackend::SetViewUniforms(Program& p, const FrameData& frame, const ViewData& view) {
    const LightData& L = frame.light;
    gl.UniformMatrix4fv(p.uViewProj, 1, GL_FALSE, view.viewProjection.m);
    gl.Uniform3f(p.uCamPos, view.cameraPosition.x, view.cameraPosition.y, view.cameraPosition.z);
    gl.Uniform3f(p.uLightDir, L.direction.x, L.direction.y, L.direction.z);
    gl.Uniform3f(p.uLightColor, ToLinear(L.color.r), ToLinear(L.color.g), ToLinear(L.color.b));
    gl.Uniform3f(p.uAmbSky, ToLinear(L.ambientSky.r), ToLinear(L.ambientSky.g), ToLinear(L.ambientSky.b));
    gl.Uniform3f(p.uAmbGround, ToLinear(L.ambientGround.r), ToLinear(L.ambientGround.g), ToLinear(L.ambientGround.b));
    gl.UniformMatrix4fv(p.uShadowVP, 1, GL_FALSE, L.shadowViewProjection.m);
    // The filter reaches about eight centimetres of the toy table (two to sixteen texels).
    float softness = Mathf::Clamp(0.08f / std::fmax(L.shadowTexelWorld, 1e-6f), 2.0f, 16.0f);
    // A texel of 0.01 world units gives a reach of 8 texels, and one of 0.002 would give 40 but is
    // held at 16. The small lower bounds keep a zero texel size or depth range from being used as
    // a divisor.
    gl.Uniform2f(p.uShadowFilter, softness, std::fmax(L.shadowDepthRange, 1e-3f));
}

// Draws a run of frame.items in the order given, changing the program and material only when they
// differ from the previous item. Neighbours that share both are therefore cheap. DrawView calls it
// for the opaque run and again for the transparent one, after setting blending and depth writes.
void GlBackend::DrawItems(const FrameData& frame, const ViewData& view, uint32_t first, uint32_t count,
                          uint64_t stamp) {
    const LightData& L = frame.light;
    // With shadows off the request is 0 taps, which selects the set without shadow lookups.
    int tapSet = TapSetIndex(L.shadows ? frame.quality.shadowTaps : 0);
    if (!EnsureMeshPrograms(tapSet)) tapSet = 0;
    GLuint currentProgram = 0;
    const Material* currentMat = nullptr;
    for (uint32_t i = 0; i < count; ++i) {
        const DrawItem& item = frame.items[first + i];
        auto it = meshes_.find(item.meshId);
        if (it == meshes_.end()) continue;
        const Material& mat = *item.material;
        const auto& bump = mat.GetTexture(Material::kBumpMap);
        // A material with a normal map takes the second program of its variant. If that map has no
        // GL copy, the flat texture is bound in its place further down.
        Program& p = mesh_[tapSet][VariantIndex(mat.shader)][bump ? 1 : 0];
        if (p.id != currentProgram) {
            gl.UseProgram(p.id);
            currentProgram = p.id;
            // Material values live in the program's uniforms, so after a switch the new program
            // may hold those of another material. Forgetting the current one forces them to be
            // sent again.
            currentMat = nullptr;
            if (p.viewStamp != stamp) {
                SetViewUniforms(p, frame, view);
                p.viewStamp = stamp;
            }
        }
        // Materials are compared by address: two equal but separate materials are sent twice,
        // while items sharing one object are not.
        if (&mat != currentMat) {
            currentMat = &mat;
            Color c = mat.color(), c2 = mat.GetColor(Material::kColor2);
            gl.Uniform4f(p.uColor, c.r, c.g, c.b, c.a);
            gl.Uniform4f(p.uColor2, c2.r, c2.g, c2.b, c2.a);
            gl.Uniform1f(p.uGloss, mat.HasProperty(Material::kGlossiness)
                                       ? Mathf::Clamp01(mat.GetFloat(Material::kGlossiness))
                                       : 0.35f);
            gl.Uniform1f(p.uBumpScale,
                         mat.HasProperty(Material::kBumpScale) ? mat.GetFloat(Material::kBumpScale) : 1.0f);
            gl.Uniform4f(p.uUVTransform, mat.mainTextureScale.x, mat.mainTextureScale.y, mat.mainTextureOffset.x,
                         mat.mainTextureOffset.y);
            const auto& dirt = mat.GetTexture(Material::kDirtTex);
            gl.Uniform1f(p.uHasDirtTex, dirt ? 1.0f : 0.0f);
            gl.ActiveTexture(GL_TEXTURE0 + kUnitMain);
            gl.BindTexture(GL_TEXTURE_2D, TextureOf(mat.GetTexture(Material::kMainTex), white_));
            gl.ActiveTexture(GL_TEXTURE0 + kUnitBump);
            gl.BindTexture(GL_TEXTURE_2D, TextureOf(bump, flatNormal_));
            gl.ActiveTexture(GL_TEXTURE0 + kUnitDirt);
            gl.BindTexture(GL_TEXTURE_2D, TextureOf(dirt, white_));
            // Programs without this uniform skip the mask altogether, which saves the lookup and
            // the binding.
            if (p.uHasDirtMask >= 0) {
                const auto& mask = mat.GetTexture(Material::kDirtMask);
                gl.Uniform1f(p.uHasDirtMask, mask ? 1.0f : 0.0f);
                gl.ActiveTexture(GL_TEXTURE0 + kUnitMask);
                gl.BindTexture(GL_TEXTURE_2D, TextureOf(mask, white_));
            }
            if (mat.shader == Shader::Cut) {
                gl.Uniform3f(p.uAxis, mat.cutAxis.x, mat.cutAxis.y, mat.cutAxis.z);
                gl.Uniform1f(p.uCut, mat.HasProperty(mat.cutProperty) ? mat.GetFloat(mat.cutProperty) : 1e30f);
            } else if (mat.shader == Shader::Gradient) {
                gl.Uniform3f(p.uAxis, mat.gradientAxis.x, mat.gradientAxis.y, mat.gradientAxis.z);
            }
            // Sent with the other material values, so a material without a bend also resets what
            // the last one left in this program.
            SetBend(p, mat);
        }
        // The range belongs to the item, not to the material, so it is sent for each item even
        // when the material has not changed.
        if (mat.shader == Shader::Gradient) gl.Uniform2f(p.uRange, item.gradientMin, item.gradientMax);
        bool receive = L.shadows && item.receiveShadows;
        // Packs four values: shadow strength, whether this item receives shadows, the texel size
        // in the world and the texel size in texture coordinates, about 0.00098 for a map of 1024.
        gl.Uniform4f(p.uShadow, L.shadowStrength, receive ? 1.0f : 0.0f, L.shadowTexelWorld,
                     1.0f / static_cast<float>(shadowSize_));
        gl.UniformMatrix4fv(p.uModel, 1, GL_FALSE, item.model.m);
        gl.UniformMatrix3fv(p.uNormalMatrix, 1, GL_FALSE, item.normalMatrix);
        SetCull(!mat.doubleSided, item.mirrored);
        gl.BindVertexArray(it->second.vao);
        gl.DrawElements(GL_TRIANGLES, item.indexCount, GL_UNSIGNED_INT,
                        reinterpret_cast<void*>(static_cast<uintptr_t>(item.firstIndex) * sizeof(uint32_t)));
    }
}

// Draws one view's share of the frame's particles. DrawFrame has already uploaded the vertices and
// quad indices, and DrawView has switched blending on and depth writes off; none of that is set
// here.
void GlBackend::DrawParticles(const FrameData& frame, const ViewData& view) {
    if (view.particleVertexCount == 0) return;
    gl.UseProgram(particle_.id);
    gl.UniformMatrix4fv(particle_.uViewProj, 1, GL_FALSE, view.viewProjection.m);
    gl.BindVertexArray(particleVao_);
    SetCull(false, false);
    uint32_t quads = view.particleVertexCount / 4;
    // Vertices come in fours, so a view's first vertex must be a multiple of four. Vertex 40 is
    // quad 10, whose indices start at entry 60, byte 240, and already name vertices 40 to 43.
    uint32_t firstQuad = view.firstParticleVertex / 4;
    // Quad indices carry the base vertex, so draw from the right offset in the shared index list.
    gl.DrawElements(GL_TRIANGLES, quads * 6, GL_UNSIGNED_INT,
                    reinterpret_cast<void*>(static_cast<uintptr_t>(firstQuad) * 6 * sizeof(uint32_t)));
    gl.BindVertexArray(0);
}

// Draws one camera's view into its rectangle of the picture: background, then opaque items,
// transparent items and particles. The scale factors convert the viewport from output pixels to
// the possibly smaller picture.
void GlBackend::DrawView(const FrameData& frame, const ViewData& view, uint64_t stamp, float scaleX, float scaleY) {
    GLint x = static_cast<GLint>(std::lround(view.viewport.x * scaleX)),
          y = static_cast<GLint>(std::lround(view.viewport.y * scaleY));
    GLsizei w = static_cast<GLsizei>(std::lround(view.viewport.width * scaleX)),
            h = static_cast<GLsizei>(std::lround(view.viewport.height * scaleY));
    // Rounding can shrink a tiny viewport to nothing. Leaving here also keeps the aspect ratio
    // below from dividing by zero.
    if (w <= 0 || h <= 0) return;
    gl.Viewport(x, y, w, h);
    gl.Scissor(x, y, w, h);
    // glClear ignores the viewport but obeys the scissor. Without it, the depth clear below would
    // wipe the whole picture's depth instead of this view's rectangle.
    gl.Enable(GL_SCISSOR_TEST);
    // Other clear modes skip the background and keep the colours already there, so such a view is
    // laid over earlier ones. Its depth is cleared all the same.
    if (view.clear == CameraClearFlags::Gradient || view.clear == CameraClearFlags::SolidColor) {
        gl.Disable(GL_DEPTH_TEST);
        gl.DepthMask(GL_FALSE);
        gl.Disable(GL_BLEND);
        SetCull(false, false);
        gl.UseProgram(background_.id);
        // A solid colour is drawn as a gradient whose two ends are equal, so both modes share one
        // shader.
        Color top = view.clear == CameraClearFlags::Gradient ? view.backgroundTop : view.backgroundBottom;
        gl.Uniform4f(background_.uTop, top.r, top.g, top.b, 1);
        gl.Uniform4f(background_.uBottom, view.backgroundBottom.r, view.backgroundBottom.g, view.backgroundBottom.b, 1);
        gl.Uniform1f(background_.uGlow, view.backgroundGlow);
        gl.Uniform2f(background_.uAspect, static_cast<float>(w) / static_cast<float>(h), 1.0f);
        gl.BindVertexArray(emptyVao_);
        gl.DrawArrays(GL_TRIANGLES, 0, 3);
    }
    // The background switched depth writes off, and with them off the clear on the next line would
    // have no effect.
    gl.DepthMask(GL_TRUE);
    gl.Clear(GL_DEPTH_BUFFER_BIT);
    gl.Enable(GL_DEPTH_TEST);

    gl.ActiveTexture(GL_TEXTURE0 + kUnitShadow);
    gl.BindTexture(GL_TEXTURE_2D, shadowTex_);
    gl.Disable(GL_BLEND);
    DrawItems(frame, view, view.firstItem, view.opaqueCount, stamp);

    gl.Enable(GL_BLEND);
    // Alpha uses a source factor of ONE so that an opaque picture stays opaque. Drawing alpha 0.5
    // over 1 gives 0.5 + 1 * 0.5 = 1; with SRC_ALPHA it would drop to 0.75.
    gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Transparent surfaces are still tested against the opaque depth but do not write their own,
    // so one of them does not hide another drawn after it.
    gl.DepthMask(GL_FALSE);
    DrawItems(frame, view, view.firstItem + view.opaqueCount, view.transparentCount, stamp);
    DrawParticles(frame, view);
    // Depth writes go back on because a later clear of the depth buffer would otherwise do
    // nothing.
    gl.DepthMask(GL_TRUE);
    gl.Disable(GL_BLEND);
    gl.BindVertexArray(0);
}

// Draws the two-dimensional list over whichever framebuffer is bound, in command order and without
// depth testing, so later commands cover earlier ones. The caller chooses the target and passes
// its full size, which is also the coordinate range given to the shader.
void GlBackend::DrawOverlay(const DrawList2D& o, int width, int height) {
    if (o.commands.empty() || o.indices.empty()) return;
    gl.BindVertexArray(overlayVao_);
    gl.BindBuffer(GL_ARRAY_BUFFER, overlayVbo_);
    size_t vb = o.vertices.size() * sizeof(Vertex2D), ib = o.indices.size() * sizeof(uint32_t);
    // Allocates twice what is needed, so a list that grows a little each frame does not reallocate
    // each time: 1000 bytes reserve 2000. The null pointer only reserves space, and the call after
    // it fills in the data.
    if (vb > overlayVboBytes_) {
        overlayVboBytes_ = vb * 2;
        gl.BufferData(GL_ARRAY_BUFFER, overlayVboBytes_, nullptr, GL_STREAM_DRAW);
    }
    gl.BufferSubData(GL_ARRAY_BUFFER, 0, vb, o.vertices.data());
    if (ib > overlayIboBytes_) {
        overlayIboBytes_ = ib * 2;
        gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, overlayIboBytes_, nullptr, GL_STREAM_DRAW);
    }
    gl.BufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, ib, o.indices.data());

    // The last view left its own viewport, which may cover only part of the picture.
    gl.Viewport(0, 0, width, height);
    gl.Disable(GL_DEPTH_TEST);
    gl.DepthMask(GL_FALSE);
    SetCull(false, false);
    gl.Enable(GL_BLEND);
    gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl.UseProgram(overlay_.id);
    gl.Uniform2f(overlay_.uScreen, static_cast<float>(width), static_cast<float>(height));
    gl.ActiveTexture(GL_TEXTURE0 + kUnitMain);
    for (const DrawCommand2D& cmd : o.commands) {
        // A command whose range reaches past the uploaded indices is skipped, so GL does not read
        // beyond this list.
        if (cmd.indexCount == 0 || cmd.firstIndex + cmd.indexCount > o.indices.size()) continue;
        // A clip rectangle without area means "no clipping", not "draw nothing".
        if (cmd.clip.width > 0 && cmd.clip.height > 0) {
            gl.Enable(GL_SCISSOR_TEST);
            // Rounds outward so that partly covered pixels stay visible: x = 10.4 with width 5.2
            // becomes 10 to 16.
            GLint x0 = static_cast<GLint>(std::floor(cmd.clip.x)), y0 = static_cast<GLint>(std::floor(cmd.clip.y));
            GLint x1 = static_cast<GLint>(std::ceil(cmd.clip.x + cmd.clip.width)),
                  y1 = static_cast<GLint>(std::ceil(cmd.clip.y + cmd.clip.height));
            gl.Scissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
        } else {
            gl.Disable(GL_SCISSOR_TEST);
        }
        // Commands without a texture, or with one that has no GL copy, use the white texel, so the
        // same program serves them.
        GLuint tex = white_;
        if (cmd.texture) {
            auto it = textures_.find(cmd.texture->id());
            if (it != textures_.end()) tex = it->second.tex;
        }
        gl.BindTexture(GL_TEXTURE_2D, tex);
        gl.Uniform1f(overlay_.uAlphaMask, cmd.alphaMask ? 1.0f : 0.0f);
        gl.DrawElements(GL_TRIANGLES, cmd.indexCount, GL_UNSIGNED_INT,
                        reinterpret_cast<void*>(static_cast<uintptr_t>(cmd.firstIndex) * sizeof(uint32_t)));
    }
    // A blit is cut by the scissor rectangle too, so the test has to be off before the picture is
    // resolved or presented.
    gl.Disable(GL_SCISSOR_TEST);
    gl.Disable(GL_BLEND);
    gl.DepthMask(GL_TRUE);
    gl.BindVertexArray(0);
}

// Copies the finished picture to the window's framebuffer, scaled into the rectangle the surface
// gives, and paints bars where that leaves part of the window uncovered.
void GlBackend::Present() {
    const int width = targetW_, height = targetH_;
    int dw = 0, dh = 0;
    surface_->DrawableSize(dw, dh);
    Rect pr = surface_->PictureRect();
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, compositeFbo_ ? compositeFbo_ : resolveFbo_);
    gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    gl.Disable(GL_SCISSOR_TEST);
    gl.Viewport(0, 0, dw, dh);
    // The edges are rounded, not the size, so the far edge lands on the pixel nearest to its true
    // position.
    GLint x0 = static_cast<GLint>(std::lround(pr.x)), y0 = static_cast<GLint>(std::lround(pr.y));
    GLint x1 = static_cast<GLint>(std::lround(pr.x + pr.width)), y1 = static_cast<GLint>(std::lround(pr.y + pr.height));
    // Letterbox bars; a picture that fills the window leaves none to clear (a software
    // rasteriser pays for every pixel).
    if (x0 > 0 || y0 > 0 || x1 < dw || y1 < dh) {
        gl.ClearColor(0.07f, 0.07f, 0.08f, 1.0f);
        gl.Clear(GL_COLOR_BUFFER_BIT);
    }
    // When the sizes agree each pixel maps onto one pixel, and nearest filtering copies it
    // unchanged. Linear is for real scaling.
    bool same = x1 - x0 == width && y1 - y0 == height;
    gl.BlitFramebuffer(0, 0, width, height, x0, y0, x1, y1, GL_COLOR_BUFFER_BIT, same ? GL_NEAREST : GL_LINEAR);
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Draws one frame: fits the targets, uploads the particles, fills the shadow map, draws the views,
// adds the interface, resolves the samples and presents. The shadow map has to come before the
// views that read it, and haveFrame_ is set only after the whole sequence.
void GlBackend::DrawFrame(const FrameData& frame) {
    const QualitySettings& q = frame.quality;
    const float scale = Mathf::Clamp(q.resolutionScale, 0.25f, 1.0f);
    // The scaled size is rounded and kept at one pixel or more: 1366 at 0.75 is 1024.5 and becomes
    // 1025.
    const int pw = std::max(1, static_cast<int>(std::lround(frame.width * scale)));
    const int ph = std::max(1, static_cast<int>(std::lround(frame.height * scale)));
    // The size test comes before EnsureTargets, so a frame without area leaves the existing
    // targets alone.
    if (frame.width <= 0 || frame.height <= 0 || !EnsureTargets(frame.width, frame.height, pw, ph, q.samples))
        return;
    // Drops the cached culling state, so the first SetCull of the frame sends both settings no
    // matter what changed in between.
    cullKnown_ = false;

    if (!frame.particles.empty()) {
        size_t bytes = frame.particles.size() * sizeof(ParticleVertex);
        // Binding the vertex array also selects particleIbo_, which the index upload below writes
        // to.
        gl.BindVertexArray(particleVao_);
        gl.BindBuffer(GL_ARRAY_BUFFER, particleVbo_);
        if (bytes > particleVboBytes_) {
            particleVboBytes_ = bytes * 2;
            gl.BufferData(GL_ARRAY_BUFFER, particleVboBytes_, nullptr, GL_STREAM_DRAW);
        }
        gl.BufferSubData(GL_ARRAY_BUFFER, 0, bytes, frame.particles.data());
        uint32_t quads = static_cast<uint32_t>(frame.particles.size() / 4);
        if (quads > particleQuadCapacity_) {
            // Doubling avoids frequent rebuilds as effects grow: 300 quads reserve 600, or 3600
            // indices, and small counts start at 256 quads.
            particleQuadCapacity_ = std::max(quads * 2, 256u);
            quadIndices_.resize(static_cast<size_t>(particleQuadCapacity_) * 6);
            for (uint32_t q = 0; q < particleQuadCapacity_; ++q) {
                uint32_t b = q * 4;
                uint32_t* d = &quadIndices_[static_cast<size_t>(q) * 6];
                // Two triangles share the diagonal from the first corner to the third. Quad 5
                // starts at vertex 20 and gives 20, 21, 22 and 20, 22, 23.
                d[0] = b, d[1] = b + 1, d[2] = b + 2, d[3] = b, d[4] = b + 2, d[5] = b + 3;
            }
            gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, quadIndices_.size() * sizeof(uint32_t), quadIndices_.data(),
                          GL_STATIC_DRAW);
        }
        gl.BindVertexArray(0);
    }

    // Without casters the frame's light has shadows off and no surface reads the map.
    if (frame.light.shadows && EnsureShadowMap(q.shadowMapSize)) DrawShadowPass(frame);

    gl.BindFramebuffer(GL_FRAMEBUFFER, pictureFbo_);
    gl.Disable(GL_SCISSOR_TEST);
    gl.Viewport(0, 0, pw, ph);
    // The colour and depth masks limit glClear, so both are opened before the whole picture is
    // cleared.
    gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl.DepthMask(GL_TRUE);
    gl.ClearColor(frame.emptyColor.r, frame.emptyColor.g, frame.emptyColor.b, 1.0f);
    gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Taken from the rounded sizes and not from the quality scale, so a view as wide as the output
    // ends exactly at the picture's edge.
    const float sx = static_cast<float>(pw) / frame.width, sy = static_cast<float>(ph) / frame.height;
    // A new stamp for each view makes every program reload its camera and light values the first
    // time that view uses it.
    for (const ViewData& view : frame.views) DrawView(frame, view, ++viewCounter_, sx, sy);
    gl.Disable(GL_SCISSOR_TEST);
    // At full resolution the interface shares the multisampled picture, as it always did; a
    // smaller picture is scaled up first so text and shapes stay sharp.
    if (frame.overlay && !compositeFbo_) DrawOverlay(*frame.overlay, frame.width, frame.height);
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, pictureFbo_);
    gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
    // Merges the samples into one per pixel. A multisampled source cannot be scaled in the same
    // blit, so both rectangles match here and any enlargement is a second blit from the resolved
    // copy.
    gl.BlitFramebuffer(0, 0, pw, ph, 0, 0, pw, ph, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    if (compositeFbo_) {
        gl.BindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo_);
        gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, compositeFbo_);
        gl.BlitFramebuffer(0, 0, pw, ph, 0, 0, frame.width, frame.height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        gl.BindFramebuffer(GL_FRAMEBUFFER, compositeFbo_);
        if (frame.overlay) DrawOverlay(*frame.overlay, frame.width, frame.height);
    }
    Present();
    haveFrame_ = true;
    // Collects an error left by any call of the frame. The static counter stops after three
    // messages, so a lasting error does not flood the log.
    if (GLenum err = gl.GetError(); err != GL_NO_ERROR) {
        static int reported = 0;
        if (reported++ < 3) Log::Warning("OpenGL error in a frame: " + std::to_string(err));
    }
}

// Copies the last finished picture, interface included, into rgba as tightly packed rows from top
// to bottom. It returns false, leaving the outputs untouched, when no frame has been drawn since
// the targets were made.
bool GlBackend::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    if (!haveFrame_ || !resolveFbo_) return false;
    width = targetW_;
    height = targetH_;
    readback_.resize(static_cast<size_t>(width) * height * 4);
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, compositeFbo_ ? compositeFbo_ : resolveFbo_);
    gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl.ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, readback_.data());
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL rows start at the bottom; images start at the top.
    rgba.resize(readback_.size());
    // Rows are copied in reverse order: with a height of 4, output row 0 comes from GL row 3.
    size_t row = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y)
        std::memcpy(&rgba[static_cast<size_t>(y) * row], &readback_[static_cast<size_t>(height - 1 - y) * row], row);
    return true;
}

}  // namespace

// Null means there is no GL renderer to use: either no surface was given, or Init failed and has
// logged the reason. The context must already be current, because Init calls GL straight away.
std::unique_ptr<RenderBackend> CreateGlRenderBackend(std::shared_ptr<GlSurface> surface) {
    if (!surface) return nullptr;
    auto backend = std::make_unique<GlBackend>(std::move(surface));
    if (!backend->Init()) return nullptr;
    return backend;
}

}  // namespace fb
