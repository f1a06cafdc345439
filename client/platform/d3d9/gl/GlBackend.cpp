/*
 * Carries out Direct3D 9 storage, drawing and presentation with OpenGL 3.3. Resources own their GL
 * objects through backend storage, which is made here and retired through the shared context. A
 * draw binds targets, raster state, a program, textures and vertices; draws from client memory may
 * then wait in a batch that later compatible draws join. Waiting draws rely on GL keeping their
 * state, so methods that change GL state make the context current and flush the batch first. State
 * mostly goes through the context's state cache, and Present copies or clears the window and
 * swaps.
 */
#include "platform/d3d9/gl/GlBackend.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "platform/d3d9/Dxt.h"
#include "platform/d3d9/Formats.h"
#include "platform/d3d9/gl/TexelAlignment.h"
#include "platform/shader/ShaderTranslator.h"

namespace d3d9::gl {

namespace {

// Whether anisotropic sampling can be asked for without risking a frame. Mesa's software
// rasteriser (llvmpipe) averages every texel of the footprint when filtering
// anisotropically, bounded neither by the ratio asked for nor by the mip chain: ground seen
// edge-on, in a texture without small levels, kept one frame busy for minutes. There the
// samplers stay isotropic.
bool AnisotropicFilteringIsBounded() {
  if (!epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic") &&
      !epoxy_has_gl_extension("GL_ARB_texture_filter_anisotropic"))
    return false;
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  // The name is searched for as a substring, as the renderer string also carries other text. A
  // null string counts as a renderer that can filter anisotropically.
  return renderer == nullptr || std::strstr(renderer, "llvmpipe") == nullptr;
}

// Serials start at 1, which leaves 0 free to mean "no storage" in BindTargets and "no shader" in
// ShaderProgramKey. Unlike a GL name, which GL may hand out again after deletion, a serial is not
// reused, so comparing serials tells a new object from a deleted one that had the same name.
uint64_t NextSerial() {
  static uint64_t serial = 0;
  return ++serial;
}

// Deletes GL objects of a context that may still be alive: draws held back are sent first,
// as they may read the objects, and the context forgets bindings to their names.
template <class Release>
void Retire(const std::weak_ptr<GlContext>& context, Release release) {
  // When the context is already gone its GL objects went with it, so the release step is skipped.
  // Otherwise the context has to be current before either the held draws or the deletions reach
  // GL.
  if (auto c = context.lock()) {
    c->MakeCurrent();
    c->FlushPending();
    release(c->State());
  }
}

// Storage of a texture.
struct GlTexture final : BackendObject {
  std::weak_ptr<GlContext> context;
  GLuint name = 0;
  ~GlTexture() override {
    Retire(context, [this](GlStateCache& state) {
      glDeleteTextures(1, &name);
      state.TextureDeleted(name);
    });
  }
};

// Storage of a surface that can be attached to a framebuffer.
struct GlSurface final : BackendObject {
  std::weak_ptr<GlContext> context;
  // BindTargets compares this serial with the one it attached last, so new storage is attached
  // even if GL gave it a recycled name.
  uint64_t serial = NextSerial();
  GLuint texture = 0;  // a texture level ...
  GLint level = 0;
  // True for the plain colour surfaces of MakeColourStorage. The level surfaces of a render-target
  // texture leave it false: they borrow the name held by the texture's GlTexture, which deletes
  // it, and deleting it here as well would take the texture away from its owner.
  bool ownsTexture = false;
  GLuint renderbuffer = 0;  // ... or a renderbuffer (multisampled colour, depth)
  bool depth = false, stencil = false;
  // Set when the Direct3D format has no alpha bits. The storage is RGBA8 all the same, so Clear
  // writes 1 into alpha and ApplyRasterState masks alpha writes to keep it there.
  bool alphaless = false;
  ~GlSurface() override {
    Retire(context, [this](GlStateCache& state) {
      if (ownsTexture) {
        glDeleteTextures(1, &texture);
        state.TextureDeleted(texture);
      }
      if (renderbuffer) glDeleteRenderbuffers(1, &renderbuffer);
    });
  }
};

struct GlBuffer final : BackendObject {
  std::weak_ptr<GlContext> context;
  GLuint name = 0;
  uint64_t serial = NextSerial();
  ~GlBuffer() override {
    Retire(context, [this](GlStateCache& state) {
      glDeleteBuffers(1, &name);
      state.BufferDeleted(name);
      // Both identities are reported: the name because GL may give it to the next buffer, the
      // serial because IdentityOf passes it on to the vertex arrays as part of a buffer's
      // identity.
      state.BufferRetired(serial);
    });
  }
};

// The buffer must already have its GL storage: the backend pointer is followed unchecked.
BufferIdentity IdentityOf(const D3DBuffer& buffer) {
  const auto* storage = static_cast<const GlBuffer*>(buffer.backend.get());
  return {storage->name, storage->serial};
}

// A translated shader.
struct GlShader final : BackendObject {
  // Half of the key under which ShaderProgramFor finds a linked program. The storage itself holds
  // only the translation and no GL object, so destroying it needs no context.
  uint64_t serial = NextSerial();
  platform::shader::TranslatedShader translated;
};

// Null both for a stage without a shader and for a shader that has no translation attached;
// ShaderProgramFor treats the two alike.
GlShader* ShaderOf(const D3DShader* shader) {
  return shader ? static_cast<GlShader*>(shader->backend.get()) : nullptr;
}

// Alpha test and fog stay render states under pixel shaders: they run after the shader.
// Fog mode 0 is off, 1 takes the vertex stage's fog factor, 2..4 compute a linear, exp or
// exp2 factor from the pixel's depth (d3d_FogParams: start, end, density, 1 = the
// projection is orthographic and the depth is z itself).
const char* kPixelEpilogue =
    "uniform int d3d_AlphaFunc;\n"
    "uniform float d3d_AlphaRef;\n"
    "uniform int d3d_FogMode;\n"
    "uniform vec4 d3d_FogColour;\n"
    "uniform vec4 d3d_FogParams;\n"
    "vec4 d3d_FinishPixel(vec4 color) {\n"
    "  float a = floor(clamp(color.a, 0.0, 1.0) * 255.0 + 0.5);\n"
    "  float r = d3d_AlphaRef;\n"
    "  bool pass = d3d_AlphaFunc == 1 ? false : d3d_AlphaFunc == 2 ? a < r :\n"
    "      d3d_AlphaFunc == 3 ? a == r : d3d_AlphaFunc == 4 ? a <= r : d3d_AlphaFunc == 5 ? a > r :\n"
    "      d3d_AlphaFunc == 6 ? a != r : d3d_AlphaFunc == 7 ? a >= r : true;\n"
    "  if (!pass) discard;\n"
    "  if (d3d_FogMode != 0) {\n"
    "    float f = d3d_Fog;\n"
    "    float d = d3d_FogParams.w != 0.0 ? gl_FragCoord.z : 1.0 / gl_FragCoord.w;\n"
    "    float e = d3d_FogParams.z * d;\n"
    "    if (d3d_FogMode == 2) f = (d3d_FogParams.y - d) / (d3d_FogParams.y - d3d_FogParams.x);\n"
    "    if (d3d_FogMode == 3) f = exp(-e);\n"
    "    if (d3d_FogMode == 4) f = exp(-e * e);\n"
    "    color.rgb = mix(d3d_FogColour.rgb, color.rgb, clamp(f, 0.0, 1.0));\n"
    "  }\n"
    "  return color;\n"
    "}\n";

GlSurface* StorageOf(IDirect3DSurface9& surface) {
  return static_cast<GlSurface*>(surface.backend.get());
}

bool HasAlpha(D3DFORMAT format) { return DescribeFormat(format).alphaBits > 0; }

// Formats with stencil bits get the packed 24/8 layout, which BindTargets attaches to the combined
// depth-stencil point. Among the others D16 keeps 16 bits and the rest get 24.
GLenum DepthInternalFormat(D3DFORMAT format) {
  if (DescribeFormat(format).stencilBits) return GL_DEPTH24_STENCIL8;
  return format == D3DFMT_D16 ? GL_DEPTH_COMPONENT16 : GL_DEPTH_COMPONENT24;
}

// How a Direct3D format is stored and sampled. The defaults describe A8R8G8B8: its little-endian
// bytes lie as blue, green, red, alpha, which is GL_BGRA with unsigned bytes, sampled unswizzled.
struct Upload {
  GLenum internal = GL_RGBA8, format = GL_BGRA, type = GL_UNSIGNED_BYTE;
  GLint swizzle[4] = {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA};
  bool decodeDxt = false;
};

// Starts from the A8R8G8B8 defaults and changes only what differs, so a format without a case is
// uploaded as A8R8G8B8. X formats keep their layout and only swizzle alpha to one. CreateTexture,
// UploadTextureLevel and ReadTextureLevel all use this answer, so storage, upload and readback
// agree on the layout.
Upload UploadOf(D3DFORMAT format) {
  Upload u;
  auto opaque = [&u] { u.swizzle[3] = GL_ONE; };
  switch (format) {
    case D3DFMT_X8R8G8B8: opaque(); break;
    case D3DFMT_A8B8G8R8: u.format = GL_RGBA; break;
    case D3DFMT_X8B8G8R8: u.format = GL_RGBA; opaque(); break;
    case D3DFMT_R5G6B5: u.internal = GL_RGB8; u.format = GL_RGB; u.type = GL_UNSIGNED_SHORT_5_6_5; break;
    // The REV type puts the first component of GL_BGRA in the lowest bits, so blue takes bits 0 to
    // 4 and alpha bit 15, just as in the Direct3D word. 0x801F is therefore opaque blue.
    case D3DFMT_A1R5G5B5: u.type = GL_UNSIGNED_SHORT_1_5_5_5_REV; break;
    case D3DFMT_X1R5G5B5: u.type = GL_UNSIGNED_SHORT_1_5_5_5_REV; opaque(); break;
    // Kept at four bits: a 4-bit value x reads x / 15 either way (x * 17 / 255 widened), so
    // the texels stay the same at half the storage, with no widening on upload.
    case D3DFMT_A4R4G4B4: u.internal = GL_RGBA4; u.type = GL_UNSIGNED_SHORT_4_4_4_4_REV; break;
    case D3DFMT_X4R4G4B4: u.internal = GL_RGBA4; u.type = GL_UNSIGNED_SHORT_4_4_4_4_REV; opaque(); break;
    case D3DFMT_A8:
      // The single channel is stored as red and sampled as (0, 0, 0, red), so a texel of 128 reads
      // as black with alpha 128 / 255.
      u = {GL_R8, GL_RED, GL_UNSIGNED_BYTE, {GL_ZERO, GL_ZERO, GL_ZERO, GL_RED}, false};
      break;
    case D3DFMT_L8: u = {GL_R8, GL_RED, GL_UNSIGNED_BYTE, {GL_RED, GL_RED, GL_RED, GL_ONE}, false}; break;
    case D3DFMT_A8L8: u = {GL_RG8, GL_RG, GL_UNSIGNED_BYTE, {GL_RED, GL_RED, GL_RED, GL_GREEN}, false}; break;
    case D3DFMT_DXT1: case D3DFMT_DXT2: case D3DFMT_DXT3: case D3DFMT_DXT4: case D3DFMT_DXT5:
      // Only the flag changes: the blocks are decoded on the CPU into 32-bit BGRA pixels, which
      // the default internal format, layout and type already fit.
      u.decodeDxt = true;
      break;
    default: break;
  }
  return u;
}

// Formats whose texels read back from their GL storage byte for byte in the layout they
// were uploaded in (widened 5- and 6-bit values round back to the same value; X bytes and
// bits are stored, only sampling swizzles them to opaque). Decoded DXT blocks cannot be
// encoded again and keep their system copy.
bool ReadsBackExactly(D3DFORMAT format) {
  // A format listed here loses its system copy after a managed upload, so it may be added only if
  // glGetTexImage, with the format and type UploadOf gives, returns the uploaded bytes. The
  // swizzle does not matter for this, as it acts on sampling alone.
  switch (format) {
    case D3DFMT_A8R8G8B8: case D3DFMT_X8R8G8B8: case D3DFMT_A8B8G8R8: case D3DFMT_X8B8G8R8:
    case D3DFMT_R5G6B5: case D3DFMT_A1R5G5B5: case D3DFMT_X1R5G5B5: case D3DFMT_A4R4G4B4:
    case D3DFMT_X4R4G4B4: case D3DFMT_A8: case D3DFMT_L8: case D3DFMT_A8L8:
      return true;
    default:
      return false;
  }
}

GLenum PrimitiveMode(D3DPRIMITIVETYPE type) {
  switch (type) {
    case D3DPT_POINTLIST: return GL_POINTS;
    case D3DPT_LINELIST: return GL_LINES;
    case D3DPT_LINESTRIP: return GL_LINE_STRIP;
    case D3DPT_TRIANGLESTRIP: return GL_TRIANGLE_STRIP;
    case D3DPT_TRIANGLEFAN: return GL_TRIANGLE_FAN;
    default: return GL_TRIANGLES;
  }
}

GLenum CompareFunction(uint32_t func) {
  // Indexed by the D3DCMP value, which runs from 1 (never) to 8 (always): D3DCMP_LESSEQUAL is 4
  // and picks GL_LEQUAL. Entry 0 is no Direct3D function and, like values above 8, passes
  // everything.
  static constexpr GLenum kMap[] = {GL_ALWAYS, GL_NEVER, GL_LESS, GL_EQUAL, GL_LEQUAL,
                                    GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
  return func <= 8 ? kMap[func] : GL_ALWAYS;
}

GLenum BlendFactor(uint32_t blend) {
  switch (blend) {
    case D3DBLEND_ZERO: return GL_ZERO;
    case D3DBLEND_SRCCOLOR: return GL_SRC_COLOR;
    case D3DBLEND_INVSRCCOLOR: return GL_ONE_MINUS_SRC_COLOR;
    case D3DBLEND_SRCALPHA: return GL_SRC_ALPHA;
    case D3DBLEND_INVSRCALPHA: return GL_ONE_MINUS_SRC_ALPHA;
    case D3DBLEND_DESTALPHA: return GL_DST_ALPHA;
    case D3DBLEND_INVDESTALPHA: return GL_ONE_MINUS_DST_ALPHA;
    case D3DBLEND_DESTCOLOR: return GL_DST_COLOR;
    case D3DBLEND_INVDESTCOLOR: return GL_ONE_MINUS_DST_COLOR;
    case D3DBLEND_SRCALPHASAT: return GL_SRC_ALPHA_SATURATE;
    case D3DBLEND_BLENDFACTOR: return GL_CONSTANT_COLOR;
    case D3DBLEND_INVBLENDFACTOR: return GL_ONE_MINUS_CONSTANT_COLOR;
    default: return GL_ONE;
  }
}

// The two BOTH factors are given as the source and set the pair together, so the destination state
// is ignored for them. With D3DBLEND_BOTHSRCALPHA and a destination of D3DBLEND_ZERO the result is
// still source alpha and one minus source alpha.
void BlendPair(uint32_t source, uint32_t dest, GLenum& src, GLenum& dst) {
  if (source == D3DBLEND_BOTHSRCALPHA) {
    src = GL_SRC_ALPHA;
    dst = GL_ONE_MINUS_SRC_ALPHA;
  } else if (source == D3DBLEND_BOTHINVSRCALPHA) {
    src = GL_ONE_MINUS_SRC_ALPHA;
    dst = GL_SRC_ALPHA;
  } else {
    src = BlendFactor(source);
    dst = BlendFactor(dest);
  }
}

GLenum BlendEquation(uint32_t op) {
  switch (op) {
    case D3DBLENDOP_SUBTRACT: return GL_FUNC_SUBTRACT;
    case D3DBLENDOP_REVSUBTRACT: return GL_FUNC_REVERSE_SUBTRACT;
    case D3DBLENDOP_MIN: return GL_MIN;
    case D3DBLENDOP_MAX: return GL_MAX;
    default: return GL_FUNC_ADD;
  }
}

GLenum StencilOperation(uint32_t op) {
  switch (op) {
    case D3DSTENCILOP_ZERO: return GL_ZERO;
    case D3DSTENCILOP_REPLACE: return GL_REPLACE;
    case D3DSTENCILOP_INCRSAT: return GL_INCR;
    case D3DSTENCILOP_DECRSAT: return GL_DECR;
    case D3DSTENCILOP_INVERT: return GL_INVERT;
    case D3DSTENCILOP_INCR: return GL_INCR_WRAP;
    case D3DSTENCILOP_DECR: return GL_DECR_WRAP;
    default: return GL_KEEP;
  }
}

GLenum WrapMode(uint32_t address) {
  switch (address) {
    case D3DTADDRESS_MIRROR: return GL_MIRRORED_REPEAT;
    case D3DTADDRESS_CLAMP: return GL_CLAMP_TO_EDGE;
    case D3DTADDRESS_BORDER: return GL_CLAMP_TO_BORDER;
    case D3DTADDRESS_MIRRORONCE: return GL_MIRRORED_REPEAT;
    default: return GL_REPEAT;
  }
}

// Maps a vertex element to the attribute location the generated programs use, or to -1 if they
// have no input for it. Colours and texture coordinates occupy consecutive locations, so the usage
// index is added: COLOR1 lands on 5 + 1 = 6 and TEXCOORD3 on 7 + 3 = 10. Transformed and
// untransformed positions share location 0.
GLint AttributeLocationOf(const VertexElement& e) {
  switch (e.usage) {
    case D3DDECLUSAGE_POSITION: case D3DDECLUSAGE_POSITIONT:
      return e.usageIndex == 0 ? static_cast<GLint>(kPositionAttribute) : -1;
    case D3DDECLUSAGE_BLENDWEIGHT: return e.usageIndex == 0 ? static_cast<GLint>(kBlendWeightAttribute) : -1;
    case D3DDECLUSAGE_BLENDINDICES: return e.usageIndex == 0 ? static_cast<GLint>(kBlendIndicesAttribute) : -1;
    case D3DDECLUSAGE_NORMAL: return e.usageIndex == 0 ? static_cast<GLint>(kNormalAttribute) : -1;
    case D3DDECLUSAGE_PSIZE: return e.usageIndex == 0 ? static_cast<GLint>(kPointSizeAttribute) : -1;
    case D3DDECLUSAGE_COLOR:
      return e.usageIndex < 2 ? static_cast<GLint>(kDiffuseAttribute + e.usageIndex) : -1;
    case D3DDECLUSAGE_TEXCOORD:
      return e.usageIndex < 8 ? static_cast<GLint>(kTexCoordAttribute + e.usageIndex) : -1;
    default: return -1;
  }
}

// Makes one triangle that covers the window from the vertex number alone, without attributes.
// Vertices 0, 1 and 2 give p = (0,0), (2,0), (0,2) and so the positions (-1,-1), (3,-1), (-1,3);
// the parts outside -1..1 are clipped. At the window's top edge p.y is 1 and the texture's v is 0.
const char* kPresentVertex =
    "#version 330 core\n"
    "out vec2 vUv;\n"
    "void main() {\n"
    "  vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);\n"
    "  vUv = vec2(p.x, 1.0 - p.y);\n"  // the image's first row is its top
    "  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);\n"
    "}\n";

// With a gamma ramp each channel is rounded to its byte and looks up its own entry in the 256 by 1
// ramp texture: 0.5 gives floor(127.5 + 0.5) = 128, so texel 128. texelFetch reads that entry
// exactly, with no filtering between neighbours. PresentFill repeats this arithmetic on the CPU
// and has to change along with it.
const char* kPresentFragment =
    "#version 330 core\n"
    "in vec2 vUv;\n"
    "uniform sampler2D uImage;\n"
    "uniform sampler2D uGamma;\n"
    "uniform int uUseGamma;\n"
    "out vec4 fragColour;\n"
    "void main() {\n"
    "  vec3 c = texture(uImage, vUv).rgb;\n"
    "  if (uUseGamma != 0) {\n"
    "    ivec3 i = ivec3(floor(clamp(c, 0.0, 1.0) * 255.0 + 0.5));\n"
    "    c = vec3(texelFetch(uGamma, ivec2(i.r, 0), 0).r, texelFetch(uGamma, ivec2(i.g, 0), 0).g,\n"
    "             texelFetch(uGamma, ivec2(i.b, 0), 0).b);\n"
    "  }\n"
    "  fragColour = vec4(c, 1.0);\n"
    "}\n";

}  // namespace

// Returns null with D3DERR_NOTAVAILABLE in `result` when no context can be made or it is older
// than OpenGL 3.3. The constructor issues no GL commands, so Initialise has to follow it before
// the backend is used.
std::unique_ptr<GlBackend> GlBackend::Create(SDL_Window* window, HRESULT& result) {
  std::string error;
  std::shared_ptr<GlContext> context = GlContext::Create(window, error);
  if (!context) {
    result = D3DERR_NOTAVAILABLE;
    return nullptr;
  }
  context->MakeCurrent();
  // The version is encoded as ten times the major number plus the minor, so 3.2 gives 32 and is
  // refused. It is that of the current context, hence MakeCurrent above.
  if (epoxy_gl_version() < 33) {
    result = D3DERR_NOTAVAILABLE;
    return nullptr;
  }
  std::unique_ptr<GlBackend> backend(new GlBackend(std::move(context)));
  backend->Initialise();
  result = D3D_OK;
  return backend;
}

// state_ is taken from the member context_, as the parameter has been moved from by then. This
// needs context_ to be declared before state_ in the class.
GlBackend::GlBackend(std::shared_ptr<GlContext> context)
    : context_(std::move(context)), state_(context_->State()) {}

void GlBackend::Initialise() {
  // Starts the cache with no assumptions about what the context has set.
  state_.Forget();
  glGenVertexArrays(1, &presentArray_);
  vertexArrays_ = std::make_unique<VertexArrays>(state_);
  // The rings sit on the two copy targets because the element array binding belongs to the bound
  // vertex array: filling a buffer through that target would change whichever array happens to be
  // bound.
  vertexRing_ = std::make_unique<StreamRing>(state_, GL_COPY_WRITE_BUFFER, NextSerial(), kVertexRingBytes);
  indexRing_ = std::make_unique<StreamRing>(state_, GL_COPY_READ_BUFFER, NextSerial(), kIndexRingBytes);
  // Lets Retire send the held draws when a resource dies, without knowing the backend. The
  // callback captures this object, so the destructor has to take it back.
  context_->SetPendingWork([this] { FlushBatch(); });
  glGenFramebuffers(1, &drawFramebuffer_);
  glGenFramebuffers(1, &readFramebuffer_);
  glGenFramebuffers(1, &writeFramebuffer_);
  glGenSamplers(static_cast<GLsizei>(samplers_.size()), samplers_.data());
  // Rows are passed to GL without padding. A row of three R5G6B5 texels is 6 bytes, and the
  // default alignment of 4 would make GL step 8 bytes to the next one. Uploads and readbacks here
  // both count on it.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // Direct3D takes a flat-shaded primitive's colour from its first vertex, whereas OpenGL uses the
  // last by default.
  glProvokingVertex(GL_FIRST_VERTEX_CONVENTION);
  glEnable(GL_PROGRAM_POINT_SIZE);
  // Rows are stored top first, so the triangles the game calls clockwise come out
  // counter-clockwise in window coordinates: they are OpenGL's front faces.
  glFrontFace(GL_CCW);
  anisotropy_ = AnisotropicFilteringIsBounded();
  glGenTextures(1, &gammaTexture_);
  state_.BindTextureToEdit(gammaTexture_);
  // The ramp has a single level, and the default minification filter expects mipmaps, which would
  // leave the texture incomplete. Its contents arrive later, from UploadGamma.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glGenTextures(1, &resolveTexture_);
}

// The held draws go out first, while the rings, programs and samplers they use still exist. The
// callback is then cleared, as the context is shared and may outlive this object. Rings, vertex
// arrays and programs are released explicitly so that this happens with the context current,
// before the members are destroyed. A present program that was never built is 0, which
// glDeleteProgram ignores.
GlBackend::~GlBackend() {
  context_->MakeCurrent();
  FlushBatch();
  context_->SetPendingWork(nullptr);
  vertexArrays_.reset();
  vertexRing_.reset();
  indexRing_.reset();
  shaderPrograms_.clear();
  programs_.clear();
  glDeleteProgram(presentProgram_);
  glDeleteTextures(1, &gammaTexture_);
  glDeleteTextures(1, &resolveTexture_);
  state_.TextureDeleted(gammaTexture_);
  state_.TextureDeleted(resolveTexture_);
  glDeleteSamplers(static_cast<GLsizei>(samplers_.size()), samplers_.data());
  GLuint framebuffers[] = {drawFramebuffer_, readFramebuffer_, writeFramebuffer_};
  glDeleteFramebuffers(3, framebuffers);
  glDeleteVertexArrays(1, &presentArray_);
  state_.Forget();
}

// Storage.

namespace {

// Makes a renderbuffer for multisampled surfaces and a texture that it owns for plain ones, so
// that Present can sample the latter directly. Either way the pixels are RGBA8, whatever the
// Direct3D format, and their contents are undefined until something writes them.
std::unique_ptr<GlSurface> MakeColourStorage(const std::shared_ptr<GlContext>& context,
                                             const D3DSURFACE_DESC& desc) {
  auto storage = std::make_unique<GlSurface>();
  storage->context = context;
  storage->alphaless = !HasAlpha(desc.Format);
  const GLsizei w = static_cast<GLsizei>(desc.Width), h = static_cast<GLsizei>(desc.Height);
  // From two samples up, the value of the D3DMULTISAMPLE constant is the number of samples, so it
  // is passed on as the count.
  if (desc.MultiSampleType >= D3DMULTISAMPLE_2_SAMPLES) {
    glGenRenderbuffers(1, &storage->renderbuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, storage->renderbuffer);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, static_cast<GLsizei>(desc.MultiSampleType),
                                     GL_RGBA8, w, h);
  } else {
    glGenTextures(1, &storage->texture);
    storage->ownsTexture = true;
    context->State().BindTextureToEdit(storage->texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    // Present reads the back buffer through these filters (draws bind their own samplers).
    // A window the desktop sized unlike its back buffer shows it scaled smoothly, as the
    // multisampled path's resolved picture is: the nearest texel would drop whole glyph
    // columns and rows of small text.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
  }
  return storage;
}

std::unique_ptr<GlSurface> MakeDepthStorage(const std::shared_ptr<GlContext>& context,
                                            const D3DSURFACE_DESC& desc) {
  auto storage = std::make_unique<GlSurface>();
  storage->context = context;
  storage->depth = true;
  storage->stencil = DescribeFormat(desc.Format).stencilBits > 0;
  glGenRenderbuffers(1, &storage->renderbuffer);
  glBindRenderbuffer(GL_RENDERBUFFER, storage->renderbuffer);
  // A sample count of 0 makes the call below allocate an ordinary renderbuffer, so one call serves
  // both kinds.
  const GLsizei samples =
      desc.MultiSampleType >= D3DMULTISAMPLE_2_SAMPLES ? static_cast<GLsizei>(desc.MultiSampleType) : 0;
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, DepthInternalFormat(desc.Format),
                                   static_cast<GLsizei>(desc.Width),
                                   static_cast<GLsizei>(desc.Height));
  return storage;
}

}  // namespace

// Gives the back buffer and the optional depth surface new storage and adapts the window. The back
// buffer is remembered by plain pointer, not owned, so it has to stay alive for as long as Present
// and TargetsBackBuffer may use it. The known fill is dropped, since the new storage has not been
// cleared yet.
HRESULT GlBackend::OpenSwapChain(const D3DPRESENT_PARAMETERS& params, IDirect3DSurface9& backBuffer,
                                 IDirect3DSurface9* depth) {
  context_->MakeCurrent();
  FlushBatch();
  backBuffer.backend = MakeColourStorage(context_, backBuffer.Desc());
  if (depth) depth->backend = MakeDepthStorage(context_, depth->Desc());
  backBuffer_ = &backBuffer;
  backBufferFill_.reset();
  width_ = params.BackBufferWidth;
  height_ = params.BackBufferHeight;
  // Only a multisampled back buffer is resolved before it is shown; a plain one keeps no
  // window-sized copy (its storage and the zero-filling of it cost start-up time).
  const bool resolved = StorageOf(backBuffer)->renderbuffer != 0;
  state_.BindTextureToEdit(resolveTexture_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, resolved ? static_cast<GLsizei>(width_) : 0,
               resolved ? static_cast<GLsizei>(height_) : 0, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
  // Only the immediate interval turns off waiting for the display; the other values all use a swap
  // interval of 1.
  context_->SetSwapInterval(params.PresentationInterval == D3DPRESENT_INTERVAL_IMMEDIATE ? 0 : 1);
  context_->SetFullscreen(!params.Windowed);
  // No storage has serial 0, so the next BindTargets attaches whatever surfaces it is given.
  // Sampler settings are likewise marked unknown and sent again on their next use.
  boundColour_ = boundDepth_ = 0;
  samplerKnown_.fill(false);
  return glGetError() == GL_NO_ERROR ? D3D_OK : D3DERR_OUTOFVIDEOMEMORY;
}

// Allocates every level without data; the pixels come later through UploadTextureLevel or by
// rendering. Render targets are RGBA8 whatever their format, and each of their levels gets a
// GlSurface that borrows the texture's name, so that the level can be attached to a framebuffer.
HRESULT GlBackend::CreateTexture(IDirect3DTexture9& texture) {
  context_->MakeCurrent();
  FlushBatch();
  auto storage = std::make_unique<GlTexture>();
  storage->context = context_;
  glGenTextures(1, &storage->name);
  state_.BindTextureToEdit(storage->name);
  const uint32_t levels = texture.GetLevelCount();
  // Without this limit GL expects the chain to go on down to 1 by 1 and treats a shorter one as
  // incomplete. Three levels give a maximum of 2.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(levels - 1));
  const Upload upload = UploadOf(texture.Format());
  glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, upload.swizzle);
  const GLenum internal = texture.IsRenderTarget() ? GL_RGBA8 : upload.internal;
  for (uint32_t level = 0; level < levels; ++level) {
    const D3DSURFACE_DESC& d = texture.LevelSurface(level).Desc();
    glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), static_cast<GLint>(internal),
                 static_cast<GLsizei>(d.Width), static_cast<GLsizei>(d.Height), 0,
                 upload.decodeDxt || texture.IsRenderTarget() ? GL_BGRA : upload.format,
                 upload.decodeDxt || texture.IsRenderTarget() ? GL_UNSIGNED_BYTE : upload.type,
                 nullptr);
    if (texture.IsRenderTarget()) {
      auto surface = std::make_unique<GlSurface>();
      surface->context = context_;
      surface->texture = storage->name;
      surface->level = static_cast<GLint>(level);
      surface->alphaless = !HasAlpha(texture.Format());
      texture.LevelSurface(level).backend = std::move(surface);
    }
  }
  texture.backend = std::move(storage);
  return glGetError() == GL_NO_ERROR ? D3D_OK : D3DERR_OUTOFVIDEOMEMORY;
}

// Copies one level's system memory into its texture. Held draws are flushed first, as they were
// submitted against the old texels and would otherwise sample the new ones. A texture without
// storage is left alone.
void GlBackend::UploadTextureLevel(IDirect3DTexture9& texture, uint32_t level) {
  auto* storage = static_cast<GlTexture*>(texture.backend.get());
  if (!storage) return;
  context_->MakeCurrent();
  FlushBatch();
  IDirect3DSurface9& surface = texture.LevelSurface(level);
  const D3DSURFACE_DESC& d = surface.Desc();
  const Upload upload = UploadOf(texture.Format());
  state_.BindTextureToEdit(storage->name);
  const GLsizei w = static_cast<GLsizei>(d.Width), h = static_cast<GLsizei>(d.Height);
  if (upload.decodeDxt) {
    // Four bytes for each decoded texel: a 64 by 64 level takes 16384 bytes, whatever its
    // compressed size.
    std::vector<uint8_t> pixels(static_cast<size_t>(d.Width) * d.Height * 4);
    DecodeDxt(texture.Format(), surface.Memory().data(), d.Width, d.Height, pixels.data());
    glTexSubImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), 0, 0, w, h, GL_BGRA,
                    GL_UNSIGNED_BYTE, pixels.data());
  } else {
    glTexSubImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), 0, 0, w, h, upload.format,
                    upload.type, surface.Memory().data());
  }
  // A managed level's pixels now live in the texture, as a driver keeps them: the system
  // copy goes (several megabytes over a scene's pictures) and is read back if the level is
  // locked again. Reset keeps the context and its textures, so nothing needs the copy.
  if (texture.Pool() == D3DPOOL_MANAGED && ReadsBackExactly(texture.Format())) surface.ReleaseMemory();
}

// The way back for a level whose system copy UploadTextureLevel dropped. GL writes the whole level
// through surface.Memory(), which therefore has to be large enough by then. Formats that do not
// read back exactly are refused, and they never lost their copy.
HRESULT GlBackend::ReadTextureLevel(IDirect3DTexture9& texture, uint32_t level) {
  auto* storage = static_cast<GlTexture*>(texture.backend.get());
  IDirect3DSurface9& surface = texture.LevelSurface(level);
  if (!storage || !ReadsBackExactly(texture.Format())) return D3DERR_INVALIDCALL;
  context_->MakeCurrent();
  FlushBatch();
  const Upload upload = UploadOf(texture.Format());
  state_.BindTextureToEdit(storage->name);
  while (glGetError() != GL_NO_ERROR) {
  }  // earlier calls were judged where they were made: only the readback's own error counts
  glGetTexImage(GL_TEXTURE_2D, static_cast<GLint>(level), upload.format, upload.type, surface.Memory().data());
  return glGetError() == GL_NO_ERROR ? D3D_OK : D3DERR_INVALIDCALL;
}

HRESULT GlBackend::CreateSurface(IDirect3DSurface9& surface) {
  context_->MakeCurrent();
  FlushBatch();
  if (IsDepthFormat(surface.Desc().Format))
    surface.backend = MakeDepthStorage(context_, surface.Desc());
  else
    surface.backend = MakeColourStorage(context_, surface.Desc());
  return glGetError() == GL_NO_ERROR ? D3D_OK : D3DERR_OUTOFVIDEOMEMORY;
}

// Allocates the buffer and fills it with the current bytes in one call. The copy target leaves the
// bound vertex array's index buffer untouched, so vertex and index buffers can both be made this
// way. The dynamic flag is only a usage hint to the driver.
HRESULT GlBackend::CreateBuffer(D3DBuffer& buffer) {
  context_->MakeCurrent();
  FlushBatch();
  auto storage = std::make_unique<GlBuffer>();
  storage->context = context_;
  glGenBuffers(1, &storage->name);
  state_.BindCopyBuffer(GL_COPY_WRITE_BUFFER, storage->name);
  glBufferData(GL_COPY_WRITE_BUFFER, static_cast<GLsizeiptr>(buffer.Bytes().size()),
               buffer.Bytes().data(),
               (buffer.Usage() & D3DUSAGE_DYNAMIC) ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
  buffer.backend = std::move(storage);
  return glGetError() == GL_NO_ERROR ? D3D_OK : D3DERR_OUTOFVIDEOMEMORY;
}

void GlBackend::UploadBuffer(D3DBuffer& buffer) {
  auto* storage = static_cast<GlBuffer*>(buffer.backend.get());
  if (!storage) return;
  context_->MakeCurrent();
  FlushBatch();
  state_.BindCopyBuffer(GL_COPY_WRITE_BUFFER, storage->name);
  // Sends only the changed span, at the same offset in both copies: a span of 100 to 164 uploads
  // 64 bytes to offset 100. Marking the buffer clean afterwards starts a new span.
  glBufferSubData(GL_COPY_WRITE_BUFFER, buffer.DirtyBegin(),
                  buffer.DirtyEnd() - buffer.DirtyBegin(), buffer.Bytes().data() + buffer.DirtyBegin());
  buffer.MarkClean();
}

// Only translates the shader to GLSL; nothing is compiled until a draw shows which stages go
// together (ShaderProgramFor). An untranslatable shader therefore fails here, while a GLSL compile
// or link error surfaces as a skipped draw. Pixel shaders also get the epilogue with alpha test
// and fog.
HRESULT GlBackend::CreateShader(D3DShader& shader, bool pixel) {
  platform::shader::TranslateOptions options;
  if (pixel) options.pixelEpilogue = kPixelEpilogue;
  platform::shader::TranslateResult result = platform::shader::TranslateShader(shader.Tokens(), options);
  if (!result.shader) return D3DERR_INVALIDCALL;
  auto storage = std::make_unique<GlShader>();
  storage->translated = std::move(*result.shader);
  shader.backend = std::move(storage);
  return D3D_OK;
}

// Targets.

void GlBackend::AttachSurface(GLuint framebuffer, GLenum attachment, IDirect3DSurface9* surface) {
  // Binds the framebuffer for both reading and drawing, so callers that need two different ones
  // set them after their last attachment. A null surface empties the attachment. drawFramebuffer_
  // is changed only by BindTargets, which keeps the serials it remembers true.
  state_.BindFramebuffer(framebuffer);
  GlSurface* storage = surface ? StorageOf(*surface) : nullptr;
  if (storage && storage->renderbuffer) {
    glFramebufferTexture2D(GL_FRAMEBUFFER, attachment, GL_TEXTURE_2D, 0, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, storage->renderbuffer);
  } else {
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, attachment, GL_TEXTURE_2D, storage ? storage->texture : 0,
                           storage ? storage->level : 0);
  }
}

// Attaches the state's colour and depth surfaces to the draw framebuffer, touching an attachment
// only when its storage serial differs from the last one. Consecutive draws to the same targets
// thus cost two comparisons and a bind.
void GlBackend::BindTargets(const DeviceState& state) {
  IDirect3DSurface9* colour = state.renderTargets[0];
  IDirect3DSurface9* depth = state.depthStencil;
  GlSurface* colourStorage = colour ? StorageOf(*colour) : nullptr;
  GlSurface* depthStorage = depth ? StorageOf(*depth) : nullptr;
  const uint64_t colourSerial = colourStorage ? colourStorage->serial : 0;
  const uint64_t depthSerial = depthStorage ? depthStorage->serial : 0;
  if (colourSerial != boundColour_) {
    AttachSurface(drawFramebuffer_, GL_COLOR_ATTACHMENT0, colour);
    boundColour_ = colourSerial;
  }
  if (depthSerial != boundDepth_) {
    // The colour branch may not have run, and the calls below act on whichever framebuffer is
    // bound.
    state_.BindFramebuffer(drawFramebuffer_);
    // Empties both depth and stencil first. Going from a D24S8 surface to a D16 one attaches only
    // depth, and the old stencil buffer would otherwise stay behind with a different format and
    // perhaps a different size.
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
    if (depthStorage)
      glFramebufferRenderbuffer(GL_FRAMEBUFFER,
                                depthStorage->stencil ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT,
                                GL_RENDERBUFFER, depthStorage->renderbuffer);
    boundDepth_ = depthSerial;
  }
  state_.BindFramebuffer(drawFramebuffer_);
}

// Clears and draws.

void GlBackend::Clear(const DeviceState& state, uint32_t rectCount, const RECT* rects,
                      uint32_t flags, D3DCOLOR colour, float z, uint32_t stencil) {
  context_->MakeCurrent();
  FlushBatch();
  BindTargets(state);
  GlSurface* target = state.renderTargets[0] ? StorageOf(*state.renderTargets[0]) : nullptr;
  GLbitfield mask = 0;
  if (flags & D3DCLEAR_TARGET) {
    mask |= GL_COLOR_BUFFER_BIT;
    const bool alphaless = target && target->alphaless;
    // glClear obeys the write masks, so whatever an earlier draw masked off has to be opened
    // again. The depth and stencil branches do the same, and ApplyRasterState sets the masks anew
    // for the next draw.
    state_.ColourMask(true, true, true, true);
    state_.ClearColour(((colour >> 16) & 0xFF) / 255.0f, ((colour >> 8) & 0xFF) / 255.0f,
                       (colour & 0xFF) / 255.0f, alphaless ? 1.0f : (colour >> 24) / 255.0f);
  }
  if (flags & D3DCLEAR_ZBUFFER) {
    mask |= GL_DEPTH_BUFFER_BIT;
    state_.DepthMask(true);
    state_.ClearDepth(z);
  }
  if (flags & D3DCLEAR_STENCIL) {
    mask |= GL_STENCIL_BUFFER_BIT;
    state_.StencilMask(0xFF);
    state_.ClearStencil(static_cast<GLint>(stencil & 0xFF));
  }
  const D3DVIEWPORT9& v = state.viewport;
  const RECT view{static_cast<int32_t>(v.X), static_cast<int32_t>(v.Y),
                  static_cast<int32_t>(v.X + v.Width), static_cast<int32_t>(v.Y + v.Height)};
  // Direct3D limits a clear to the viewport, which glClear ignores, so the scissor does the
  // limiting. No row is flipped: images are stored top first, and a Direct3D top coordinate is
  // directly the GL y.
  state_.Enable(GlStateCache::kScissorTest, true);
  auto clearRect = [&](const RECT& r) {
    // Intersects the rectangle with the viewport: with a viewport 640 wide, a rectangle from 600
    // to 700 clears 600 to 640. An empty intersection is skipped, since a negative size is an
    // error for glScissor.
    const int32_t left = std::max(r.left, view.left), top = std::max(r.top, view.top);
    const int32_t right = std::min(r.right, view.right), bottom = std::min(r.bottom, view.bottom);
    if (right <= left || bottom <= top) return;
    state_.Scissor(left, top, right - left, bottom - top);
    glClear(mask);
  };
  // No rectangles means the whole viewport.
  if (rectCount == 0) clearRect(view);
  for (uint32_t i = 0; i < rectCount; ++i) clearRect(rects[i]);
  // Remembers when the whole back buffer holds one colour, so that Present can clear the window
  // instead of copying an image. This takes a clear without rectangles under a viewport covering
  // the full size; a partial clear forgets the colour. Draw, Stretch and ColorFill forget it too
  // when they write to the back buffer, and new code that writes there must do the same.
  if ((flags & D3DCLEAR_TARGET) && TargetsBackBuffer(state)) {
    const bool whole = rectCount == 0 && view.left <= 0 && view.top <= 0 &&
                       view.right >= static_cast<int32_t>(width_) && view.bottom >= static_cast<int32_t>(height_);
    if (whole)
      backBufferFill_ = colour;
    else
      backBufferFill_.reset();
  }
}

bool GlBackend::TargetsBackBuffer(const DeviceState& state) const {
  return backBuffer_ != nullptr &&
         std::find(state.renderTargets.begin(), state.renderTargets.end(), backBuffer_) != state.renderTargets.end();
}

// Translates the render states, viewport and scissor for the next draw. Details of a disabled
// feature, such as the blend factors with blending off, are not sent; they follow once the feature
// is enabled.
void GlBackend::ApplyRasterState(const DeviceState& state) {
  const auto& rs = state.renderStates;
  const D3DVIEWPORT9& v = state.viewport;
  state_.Viewport(static_cast<GLint>(v.X), static_cast<GLint>(v.Y), static_cast<GLsizei>(v.Width),
                  static_cast<GLsizei>(v.Height));
  state_.DepthRange(v.MinZ, v.MaxZ);

  const uint32_t cull = rs[D3DRS_CULLMODE];
  state_.Enable(GlStateCache::kCullFace, cull == D3DCULL_CW || cull == D3DCULL_CCW);
  // Clockwise triangles are GL's front faces here (see glFrontFace in Initialise), so culling
  // clockwise ones means culling the front.
  if (cull == D3DCULL_CW) state_.CullFace(GL_FRONT);
  if (cull == D3DCULL_CCW) state_.CullFace(GL_BACK);
  state_.PolygonMode(rs[D3DRS_FILLMODE] == D3DFILL_POINT      ? GL_POINT
                     : rs[D3DRS_FILLMODE] == D3DFILL_WIREFRAME ? GL_LINE
                                                               : GL_FILL);
  // Without a depth surface both the test and depth writes are off. GL writes no depth while the
  // test is disabled, so the write mask follows the test.
  const bool depth = rs[D3DRS_ZENABLE] != D3DZB_FALSE && state.depthStencil;
  state_.Enable(GlStateCache::kDepthTest, depth);
  if (depth) state_.DepthFunc(CompareFunction(rs[D3DRS_ZFUNC]));
  state_.DepthMask(depth && rs[D3DRS_ZWRITEENABLE]);

  const float slope = StateFloat(rs[D3DRS_SLOPESCALEDEPTHBIAS]);
  const float bias = StateFloat(rs[D3DRS_DEPTHBIAS]);
  const bool offset = slope != 0.0f || bias != 0.0f;
  state_.Enable(GlStateCache::kPolygonOffsetFill, offset);
  // Direct3D gives the bias in depth units from 0 to 1, whereas GL counts in the smallest steps of
  // the depth buffer. A 24-bit buffer has 2^24 - 1 = 16777215 of them, so a bias of 0.0001 becomes
  // about 1678 steps.
  if (offset) state_.PolygonOffset(slope, bias * 16777215.0f);

  const bool stencil = rs[D3DRS_STENCILENABLE] && state.depthStencil;
  state_.Enable(GlStateCache::kStencilTest, stencil);
  if (stencil) {
    state_.StencilFunc(CompareFunction(rs[D3DRS_STENCILFUNC]), static_cast<GLint>(rs[D3DRS_STENCILREF]),
                       rs[D3DRS_STENCILMASK]);
    state_.StencilOp(StencilOperation(rs[D3DRS_STENCILFAIL]), StencilOperation(rs[D3DRS_STENCILZFAIL]),
                     StencilOperation(rs[D3DRS_STENCILPASS]));
    state_.StencilMask(rs[D3DRS_STENCILWRITEMASK]);
  }

  state_.Enable(GlStateCache::kBlend, rs[D3DRS_ALPHABLENDENABLE] != 0);
  if (rs[D3DRS_ALPHABLENDENABLE]) {
    GLenum src, dst, srcAlpha, dstAlpha;
    BlendPair(rs[D3DRS_SRCBLEND], rs[D3DRS_DESTBLEND], src, dst);
    const GLenum equation = BlendEquation(rs[D3DRS_BLENDOP]);
    // Without separate alpha blending, alpha takes the colour's factors and equation. Both pairs
    // are always filled in before BlendFunc.
    if (rs[D3DRS_SEPARATEALPHABLENDENABLE]) {
      BlendPair(rs[D3DRS_SRCBLENDALPHA], rs[D3DRS_DESTBLENDALPHA], srcAlpha, dstAlpha);
      state_.BlendEquation(equation, BlendEquation(rs[D3DRS_BLENDOPALPHA]));
    } else {
      srcAlpha = src;
      dstAlpha = dst;
      state_.BlendEquation(equation, equation);
    }
    state_.BlendFunc(src, dst, srcAlpha, dstAlpha);
    state_.BlendColour(rs[D3DRS_BLENDFACTOR]);
  }
  const uint32_t write = rs[D3DRS_COLORWRITEENABLE];
  GlSurface* target = state.renderTargets[0] ? StorageOf(*state.renderTargets[0]) : nullptr;
  // A target without alpha must keep reading 1 as its alpha.
  const bool alphaless = target && target->alphaless;
  // The bits are red 1, green 2, blue 4 and alpha 8. A value of 15 thus writes all four channels,
  // but only the colours on a target without alpha.
  state_.ColourMask(write & 1, write & 2, write & 4, (write & 8) && !alphaless);
  state_.Enable(GlStateCache::kScissorTest, rs[D3DRS_SCISSORTESTENABLE] != 0);
  if (rs[D3DRS_SCISSORTESTENABLE]) {
    const RECT& r = state.scissor;
    // An inverted rectangle becomes an empty one, as glScissor rejects negative sizes.
    state_.Scissor(r.left, r.top, std::max(0, r.right - r.left), std::max(0, r.bottom - r.top));
  }
  state_.Enable(GlStateCache::kMultisample, rs[D3DRS_MULTISAMPLEANTIALIAS] != 0);
  // GL rejects point sizes of zero or less, so the size is raised to at least 1.
  state_.PointSize(std::max(1.0f, StateFloat(rs[D3DRS_POINTSIZE])));
}

// Loads a unit's sampler object, unless it already holds these states and the same point choice.
// `point` overrides the filters with nearest and no mipmaps, for pictures drawn texel for pixel.
// Since it is part of the comparison, the same states are loaded again when only this choice
// changes.
void GlBackend::ApplySampler(uint32_t unit, const DeviceState& state, bool point) {
  const auto& s = state.samplerStates[unit];
  if (samplerKnown_[unit] && samplerApplied_[unit] == s && samplerPoint_[unit] == point) return;
  samplerApplied_[unit] = s;
  samplerPoint_[unit] = point;
  samplerKnown_[unit] = true;
  const GLuint sampler = samplers_[unit];
  glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, static_cast<GLint>(WrapMode(s[D3DSAMP_ADDRESSU])));
  glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, static_cast<GLint>(WrapMode(s[D3DSAMP_ADDRESSV])));
  glSamplerParameteri(sampler, GL_TEXTURE_WRAP_R, static_cast<GLint>(WrapMode(s[D3DSAMP_ADDRESSW])));
  const uint32_t border = s[D3DSAMP_BORDERCOLOR];
  const float borderColour[4] = {((border >> 16) & 0xFF) / 255.0f, ((border >> 8) & 0xFF) / 255.0f,
                                 (border & 0xFF) / 255.0f, (border >> 24) / 255.0f};
  glSamplerParameterfv(sampler, GL_TEXTURE_BORDER_COLOR, borderColour);
  // The filter constants ascend from none (0) and point (1) to linear (2) and anisotropic (3), so
  // the comparison counts anisotropic filtering as linear too.
  const bool minLinear = !point && s[D3DSAMP_MINFILTER] >= D3DTEXF_LINEAR;
  GLenum minFilter;
  switch (point ? D3DTEXF_NONE : s[D3DSAMP_MIPFILTER]) {
    case D3DTEXF_POINT: minFilter = minLinear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST; break;
    case D3DTEXF_NONE: minFilter = minLinear ? GL_LINEAR : GL_NEAREST; break;
    default: minFilter = minLinear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR; break;
  }
  glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(minFilter));
  glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER,
                      !point && s[D3DSAMP_MAGFILTER] >= D3DTEXF_LINEAR ? GL_LINEAR : GL_NEAREST);
  glSamplerParameterf(sampler, GL_TEXTURE_LOD_BIAS, StateFloat(s[D3DSAMP_MIPMAPLODBIAS]));
  // D3DSAMP_MAXMIPLEVEL is the index of the largest level that may be used, which makes it a lower
  // limit on the level of detail: a value of 2 keeps levels 0 and 1 from being sampled.
  glSamplerParameterf(sampler, GL_TEXTURE_MIN_LOD, static_cast<float>(s[D3DSAMP_MAXMIPLEVEL]));
  if (anisotropy_) {
    // GL has one ratio for minification and magnification together, so asking for either enables
    // it. The ratio is raised to at least 1, as GL rejects less; 1 means isotropic.
    const bool anisotropic = s[D3DSAMP_MINFILTER] == D3DTEXF_ANISOTROPIC ||
                             s[D3DSAMP_MAGFILTER] == D3DTEXF_ANISOTROPIC;
    glSamplerParameterf(sampler, GL_TEXTURE_MAX_ANISOTROPY_EXT,
                        anisotropic ? static_cast<float>(std::max(1u, s[D3DSAMP_MAXANISOTROPY])) : 1.0f);
  }
}

// Finds or builds the generated program for the state and vertex layout. The last key is tried
// before the map, as successive draws often share it. A program that failed to build stays in the
// map, so it is not compiled again on each draw; it comes back as null and the draw is skipped.
FixedFunctionProgram* GlBackend::ProgramFor(const DeviceState& state, const VertexLayout& layout) {
  const FixedFunctionKey key = FixedFunctionKey::From(state, layout);
  if (lastProgram_ && key == lastKey_) return lastProgram_;
  auto it = programs_.find(key);
  if (it == programs_.end()) {
    std::string error;
    it = programs_.emplace(key, std::make_unique<FixedFunctionProgram>(key, error)).first;
    // Building a program can change GL's program binding without the cache knowing, so the cache
    // is told.
    state_.ProgramChangedElsewhere();
  }
  lastKey_ = key;
  lastProgram_ = it->second->Valid() ? it->second.get() : nullptr;
  return lastProgram_;
}

template <class Locate>
bool GlBackend::BindVertices(const DeviceState& state, const DrawCall& draw, Locate locate) {
  // Works in two passes over the plan: the first collects the buffer behind each attribute, the
  // second, once the vertex array is bound, sets strides and offsets. It returns false, and the
  // draw is dropped, if an attribute needs a stream without a buffer or a client-memory draw uses
  // a stream other than 0. An indexed draw from buffers needs state.indices to be set, as it is
  // followed unchecked.
  const VertexPlan plan = VertexPlan::For(*draw.layout, locate);
  VertexSources sources;
  for (uint32_t i = 0; i < plan.count; ++i) {
    const PlannedAttribute& a = plan.attributes[i];
    if (draw.userVertices) {
      // Client memory is streamed through the ring, each draw counting from its own first
      // vertex (the base vertex), so the attribute stays as it is.
      if (a.stream != 0) return false;
      sources.attributes[i] = vertexRing_->Identity();
    } else {
      const StreamBinding& stream = state.streams[a.stream];
      if (!stream.buffer) return false;
      sources.attributes[i] = IdentityOf(*stream.buffer);
    }
  }
  if (draw.userVertices)
    sources.indices = indexRing_->Identity();
  else if (draw.indexed)
    sources.indices = IdentityOf(*state.indices);
  vertexArrays_->Bind(plan, sources);
  for (uint32_t i = 0; i < plan.count; ++i) {
    if (draw.userVertices) {
      // The offset stays 0 for each client-memory draw, wherever its vertices lie in the ring.
      // Draws with the same layout and stride can so share one vertex array setup.
      vertexArrays_->Point(i, static_cast<GLsizei>(draw.userStride), 0);
    } else {
      const StreamBinding& stream = state.streams[plan.attributes[i].stream];
      vertexArrays_->Point(i, static_cast<GLsizei>(stream.stride), stream.offset);
    }
  }
  return true;
}

// Visits every stage, so a unit without a texture is unbound rather than left with the previous
// draw's. Only unit 0 can be point sampled for texel alignment, as TexelAligned looks at that
// texture alone. A texture that is set must already have its storage.
void GlBackend::BindTextures(const DeviceState& state, bool texelAligned) {
  for (uint32_t unit = 0; unit < kTextureStageCount; ++unit) {
    IDirect3DTexture9* texture = state.textures[unit];
    state_.BindTexture(unit, texture ? static_cast<GlTexture*>(texture->backend.get())->name : 0);
    if (texture) {
      ApplySampler(unit, state, unit == 0 && texelAligned);
      state_.BindSampler(unit, samplers_[unit]);
    }
  }
}

// Issues a draw whose vertices and indices lie in buffers; client-memory draws go through the
// batch instead. Primitives are turned into vertices first: two triangles of a list are six
// vertices.
void GlBackend::IssueDraw(const DrawCall& draw) {
  const GLenum mode = PrimitiveMode(draw.type);
  const GLsizei count = static_cast<GLsizei>(VertexCountFor(draw.type, draw.primitiveCount));
  if (!draw.indexed) {
    glDrawArrays(mode, static_cast<GLint>(draw.startVertex), count);
    return;
  }
  const GLenum type = draw.indexFormat == D3DFMT_INDEX32 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT;
  const size_t size = draw.indexFormat == D3DFMT_INDEX32 ? 4 : 2;
  // With an index buffer bound, the pointer argument is a byte offset into it: start index 30 with
  // 16-bit indices is byte 60. The base vertex is added to each index after it is read.
  glDrawElementsBaseVertex(mode, count, type, reinterpret_cast<const void*>(draw.startIndex * size),
                           draw.baseVertex);
}

// Issues the held draws with whatever state GL has now, so it has to run before that state is
// changed. It does not make the context current; the caller does.
void GlBackend::FlushBatch() {
  if (batch_.Pending()) batch_.Issue(*vertexRing_, *indexRing_);
}

void GlBackend::EndScene() {
  context_->MakeCurrent();
  FlushBatch();
}

// Reports whether a client-memory draw shows texture 0 with one texel to a pixel, judged on the
// size of level 0. Draws from buffers are never reported as aligned.
bool GlBackend::TexelAligned(const DeviceState& state, const DrawCall& draw) {
  IDirect3DTexture9* texture = state.textures[0];
  if (!texture || !draw.userVertices) return false;
  const D3DSURFACE_DESC& level = texture->LevelSurface(0).Desc();
  return MapsTexelsToPixels(state, draw, level.Width, level.Height);
}

// Sets up everything a draw needs and returns false if it cannot be drawn. A shader in either
// stage hands over to PrepareShaders; otherwise the generated program has to be in use before its
// uniforms are loaded.
bool GlBackend::Prepare(const DeviceState& state, const DrawCall& draw, bool texelAligned) {
  BindTargets(state);
  ApplyRasterState(state);
  if (state.vertexShader || state.pixelShader) return PrepareShaders(state, draw);
  FixedFunctionProgram* program = ProgramFor(state, *draw.layout);
  if (!program) return false;
  state_.UseProgram(program->Name());
  program->Apply(state);
  BindTextures(state, texelAligned);
  return BindVertices(state, draw, AttributeLocationOf);
}

void GlBackend::Draw(const DeviceState& state, const DrawCall& draw) {
  context_->MakeCurrent();
  // This comes before the batch check, because a draw that only joins the batch also ends the back
  // buffer's single colour.
  if (TargetsBackBuffer(state)) backBufferFill_.reset();
  const bool texelAligned = TexelAligned(state, draw);
  // GL already holds this state and the held draws wait in it: the draw just joins them.
  if (batch_.Accepts(state, draw) && texelAligned == batchTexelAligned_) {
    batch_.Append(draw);
    return;
  }
  // The new draw needs other state, so the held ones must reach GL before Prepare replaces what
  // they rely on.
  FlushBatch();
  batchTexelAligned_ = texelAligned;
  if (!Prepare(state, draw, texelAligned)) return;
  if (!draw.userVertices) {
    IssueDraw(draw);
    return;
  }
  // Reached only by client-memory draws, with GL fully set up. The draw opens a batch that later
  // ones may join; one that cannot be merged is issued at once, so the batch never keeps it
  // waiting.
  batch_.Begin(state, draw);
  batch_.Append(draw);
  if (!DrawBatch::Mergeable(draw)) FlushBatch();
}

// Programs with translated shaders.

struct GlBackend::ShaderProgram {
  // The program to use: either `owned` or the name inside `generated`. 0 marks a pair that failed
  // to link.
  GLuint name = 0;
  // The generated half of a program with one translated shader: the fixed stages after a
  // vertex shader, or the fixed vertex processing before a pixel shader.
  std::unique_ptr<FixedFunctionProgram> generated;
  GLuint owned = 0;  // program linked here (both shaders)
  GLint vertexConstants = -1, pixelConstants = -1, fixup = -1, alphaFunc = -1, alphaRef = -1;
  GLint fogMode = -1, fogColour = -1, fogParams = -1, bumpEnv = -1;
  uint32_t vertexConstantCount = 0, pixelConstantCount = 0;
  // The constant arrays' elements have consecutive locations, so they go by changed span.
  bool vertexConstantSpans = false, pixelConstantSpans = false;
  bool fixedVertices = false;  // attributes at the generated program's locations
  std::vector<platform::shader::VertexInput> inputs;
  UniformCache uniforms;  // of the d3d_ uniforms (the generated half keeps its own)
  ~ShaderProgram() {
    // Only a program linked here is deleted; a generated one belongs to its FixedFunctionProgram.
    // The context has to be current, which the backend's destructor sees to before it clears the
    // map.
    if (owned) glDeleteProgram(owned);
  }
};

namespace {

// How many elements of a translated shader's constant array are loaded.
GLsizei UploadedConstants(uint32_t arraySize, uint32_t registers) {
  // The smaller count wins, so that loading never reads past the device's registers. With 256
  // registers, an array of 20 loads 20 elements and one of 300 loads 256.
  return static_cast<GLsizei>(std::min(arraySize, registers));
}

// Whether the elements of array `name` (at `at`, `count` long) sit at at, at + 1, ...: true
// of Mesa and of every driver we know, but not promised for arrays without explicit
// locations, so it is asked once per program.
bool ConsecutiveElements(GLuint program, const char* name, GLint at, GLsizei count) {
  // Asks for the last element only: an array of 8 at location 12 must have element [7] at 19. A
  // missing uniform, a single element or a last element without a location gives false, and
  // LoadConstants then passes the whole array.
  if (at < 0 || count <= 1) return false;
  const std::string last = std::string(name) + "[" + std::to_string(count - 1) + "]";
  return glGetUniformLocation(program, last.c_str()) == at + count - 1;
}

void LoadConstants(UniformCache& uniforms, GLint at, GLsizei count, bool spans, const float* values) {
  if (count <= 0) return;
  if (spans)
    uniforms.Vec4Span(at, count, values);
  else
    uniforms.Floats(at, 4, count, values);
}

}  // namespace

// Finds or links the program for the current shaders. The key holds the serials of both and, if
// only one stage has a shader, the fixed-function key for the other. With both present that part
// keeps its default, so fixed-function state does not multiply such programs.
GlBackend::ShaderProgram* GlBackend::ShaderProgramFor(const DeviceState& state,
                                                      const VertexLayout& layout) {
  GlShader* vertex = ShaderOf(state.vertexShader);
  GlShader* pixel = ShaderOf(state.pixelShader);
  if (!vertex && !pixel) return nullptr;
  ShaderProgramKey key;
  key.vertexSerial = vertex ? vertex->serial : 0;
  key.pixelSerial = pixel ? pixel->serial : 0;
  FixedFunctionKey& generatedKey = key.generated;
  if (!vertex) {
    generatedKey = FixedFunctionKey::ForPixelShader(state, layout);
  } else if (!pixel) {
    generatedKey = FixedFunctionKey::ForVertexShader(state, layout);
  }
  auto it = shaderPrograms_.find(key);
  // Failed programs are kept too, with name 0, so a broken pair is linked once and its later draws
  // are skipped.
  if (it != shaderPrograms_.end()) return it->second->name ? it->second.get() : nullptr;
  auto program = std::make_unique<ShaderProgram>();
  std::string error;
  if (vertex && pixel) {
    program->owned = LinkProgram(vertex->translated.glsl, pixel->translated.glsl, error);
    program->name = program->owned;
  } else {
    program->generated = std::make_unique<FixedFunctionProgram>(
        generatedKey, error, vertex ? &vertex->translated.glsl : nullptr,
        pixel ? &pixel->translated.glsl : nullptr);
    program->name = program->generated->Valid() ? program->generated->Name() : 0;
  }
  state_.ProgramChangedElsewhere();
  if (program->name) {
    const GLuint p = program->name;
    // The sampler uniforms set below go to the program in use, so it has to be selected first.
    state_.UseProgram(p);
    // A uniform the program lacks or does not use has location -1. PrepareShaders uses this to
    // skip the fog and bump values.
    program->vertexConstants = glGetUniformLocation(p, "d3d_VC");
    program->pixelConstants = glGetUniformLocation(p, "d3d_PC");
    program->fixup = glGetUniformLocation(p, "d3d_PositionFixup");
    program->alphaFunc = glGetUniformLocation(p, "d3d_AlphaFunc");
    program->alphaRef = glGetUniformLocation(p, "d3d_AlphaRef");
    program->fogMode = glGetUniformLocation(p, "d3d_FogMode");
    program->fogColour = glGetUniformLocation(p, "d3d_FogColour");
    program->fogParams = glGetUniformLocation(p, "d3d_FogParams");
    program->bumpEnv = glGetUniformLocation(p, "d3d_BumpEnv");
    program->vertexConstantCount = vertex ? vertex->translated.floatConstantArraySize : 0;
    program->pixelConstantCount = pixel ? pixel->translated.floatConstantArraySize : 0;
    program->vertexConstantSpans = ConsecutiveElements(p, "d3d_VC", program->vertexConstants,
                                                       UploadedConstants(program->vertexConstantCount, kVertexShaderConstants));
    program->pixelConstantSpans = ConsecutiveElements(p, "d3d_PC", program->pixelConstants,
                                                      UploadedConstants(program->pixelConstantCount, kPixelShaderConstants));
    // Without a vertex shader the generated vertex stage reads its attributes at the fixed
    // locations; with one, the shader's declared inputs decide.
    program->fixedVertices = vertex == nullptr;
    if (vertex) program->inputs = vertex->translated.inputs;
    // Ties sampler n to texture unit n. Uniforms belong to the program, so doing this once after
    // linking is enough.
    for (int unit = 0; unit < 16; ++unit) {
      const GLint sampler = glGetUniformLocation(p, ("d3d_Sampler" + std::to_string(unit)).c_str());
      if (sampler >= 0) glUniform1i(sampler, unit);
    }
  }
  // The plain pointer stays valid after the move, as the map then owns the same heap object.
  ShaderProgram* result = program->name ? program.get() : nullptr;
  shaderPrograms_.emplace(key, std::move(program));
  return result;
}

namespace {

// The fog a pixel shader's epilogue applies: the mode and its parameters (see kPixelEpilogue).
void LoadPixelFog(const DeviceState& state, UniformCache& uniforms, GLint modeAt, GLint colourAt,
                  GLint paramsAt) {
  const auto& rs = state.renderStates;
  GLint mode = 0;
  if (rs[D3DRS_FOGENABLE]) {
    // A table mode computes fog per pixel and takes precedence. Without one, mode 1 uses the
    // factor from the vertex stage.
    switch (rs[D3DRS_FOGTABLEMODE]) {
      case D3DFOG_LINEAR: mode = 2; break;
      case D3DFOG_EXP: mode = 3; break;
      case D3DFOG_EXP2: mode = 4; break;
      default: mode = 1; break;
    }
  }
  uniforms.Int(modeAt, mode);
  // With fog off the epilogue reads neither colour nor parameters, so they are not loaded.
  if (mode == 0) return;
  const D3DCOLOR c = rs[D3DRS_FOGCOLOR];
  const float colour[4] = {((c >> 16) & 0xFF) / 255.0f, ((c >> 8) & 0xFF) / 255.0f, (c & 0xFF) / 255.0f,
                           (c >> 24) / 255.0f};
  uniforms.Floats(colourAt, 4, 1, colour);
  const D3DMATRIX& p = state.projection;
  // A last column of (0, 0, 0, 1) leaves w at 1 for every vertex. The epilogue's usual depth, 1 /
  // gl_FragCoord.w, would then be 1 everywhere, so it is told to use z instead.
  const bool orthographic = p._14 == 0 && p._24 == 0 && p._34 == 0 && p._44 == 1;
  const float params[4] = {StateFloat(rs[D3DRS_FOGSTART]), StateFloat(rs[D3DRS_FOGEND]),
                           StateFloat(rs[D3DRS_FOGDENSITY]), orthographic ? 1.0f : 0.0f};
  uniforms.Floats(paramsAt, 4, 1, params);
}

// Each stage's bump-environment matrix and luminance scale and offset, for bem and texbem.
void LoadBumpEnvironment(const DeviceState& state, UniformCache& uniforms, GLint at) {
  // Each stage takes two vec4 elements: the four matrix entries, then scale and offset with two
  // zeros to fill up. Stage 1 thus starts at float 8, which is element 2 of the array.
  std::array<float, kTextureStageCount * 8> values{};
  for (uint32_t stage = 0; stage < kTextureStageCount; ++stage) {
    const auto& ts = state.stageStates[stage];
    float* v = values.data() + stage * 8;
    v[0] = StateFloat(ts[D3DTSS_BUMPENVMAT00]);
    v[1] = StateFloat(ts[D3DTSS_BUMPENVMAT01]);
    v[2] = StateFloat(ts[D3DTSS_BUMPENVMAT10]);
    v[3] = StateFloat(ts[D3DTSS_BUMPENVMAT11]);
    v[4] = StateFloat(ts[D3DTSS_BUMPENVLSCALE]);
    v[5] = StateFloat(ts[D3DTSS_BUMPENVLOFFSET]);
  }
  uniforms.Floats(at, 4, static_cast<GLsizei>(kTextureStageCount * 2), values.data());
}

}  // namespace

// The counterpart of the fixed-function path in Prepare, for draws with at least one shader. A
// generated half loads its uniforms from the state by itself; the d3d_ uniforms of the translated
// half are loaded here through the program's own cache. False means the draw is skipped.
bool GlBackend::PrepareShaders(const DeviceState& state, const DrawCall& draw) {
  ShaderProgram* program = ShaderProgramFor(state, *draw.layout);
  if (!program) return false;
  state_.UseProgram(program->name);
  if (program->generated) program->generated->Apply(state);
  UniformCache& uniforms = program->uniforms;
  const D3DVIEWPORT9& vp = state.viewport;
  // Direct3D pixel centres, rows stored top first.
  const float fixup[4] = {1.0f / static_cast<float>(vp.Width), -1.0f / static_cast<float>(vp.Height), -1.0f, 0.0f};
  uniforms.Floats(program->fixup, 4, 1, fixup);
  LoadConstants(uniforms, program->vertexConstants, UploadedConstants(program->vertexConstantCount, kVertexShaderConstants),
                program->vertexConstantSpans, state.vertexConstants[0].data());
  LoadConstants(uniforms, program->pixelConstants, UploadedConstants(program->pixelConstantCount, kPixelShaderConstants),
                program->pixelConstantSpans, state.pixelConstants[0].data());
  const auto& rs = state.renderStates;
  // A disabled alpha test is sent as "always", for which the epilogue's comparison chain ends in
  // true, so the shader needs no separate switch.
  uniforms.Int(program->alphaFunc,
               rs[D3DRS_ALPHATESTENABLE] ? static_cast<GLint>(rs[D3DRS_ALPHAFUNC]) : GLint{D3DCMP_ALWAYS});
  // Kept as a byte value from 0 to 255, since the epilogue rounds alpha to a byte before
  // comparing. Alpha 0.5 becomes 128 and passes a greater-or-equal test against 128.
  const float alphaRef = static_cast<float>(rs[D3DRS_ALPHAREF] & 0xFF);
  uniforms.Floats(program->alphaRef, 1, 1, &alphaRef);
  if (program->fogMode >= 0)
    LoadPixelFog(state, uniforms, program->fogMode, program->fogColour, program->fogParams);
  if (program->bumpEnv >= 0) LoadBumpEnvironment(state, uniforms, program->bumpEnv);
  BindTextures(state, false);
  if (program->fixedVertices) return BindVertices(state, draw, AttributeLocationOf);
  const auto& inputs = program->inputs;
  // Matches elements to the vertex shader's declared inputs by usage and index, and uses the
  // input's register as the attribute location. An element the shader does not declare gets -1.
  auto location = [&inputs](const VertexElement& e) -> GLint {
    for (const auto& input : inputs)
      if (input.usage == e.usage && input.usageIndex == e.usageIndex) return input.reg;
    return -1;
  };
  return BindVertices(state, draw, location);
}

// Copies and readback.

HRESULT GlBackend::Stretch(IDirect3DSurface9& source, const RECT& from, IDirect3DSurface9& target,
                           const RECT& to, bool linear) {
  context_->MakeCurrent();
  FlushBatch();
  if (&target == backBuffer_) backBufferFill_.reset();
  const bool multisampled = source.Desc().MultiSampleType >= D3DMULTISAMPLE_2_SAMPLES;
  // OpenGL can resolve a multisampled source only between rectangles of equal size, so scaling is
  // refused before GL is touched.
  if (multisampled && (from.right - from.left != to.right - to.left ||
                       from.bottom - from.top != to.bottom - to.top))
    return D3DERR_INVALIDCALL;
  AttachSurface(readFramebuffer_, GL_COLOR_ATTACHMENT0, &source);
  AttachSurface(writeFramebuffer_, GL_COLOR_ATTACHMENT0, &target);
  // Attaching bound each framebuffer for both purposes, so the read and draw roles are assigned
  // only now.
  state_.BindReadFramebuffer(readFramebuffer_);
  state_.BindDrawFramebuffer(writeFramebuffer_);
  // A blit is clipped by the scissor, which a previous draw or clear may have left enabled.
  state_.Enable(GlStateCache::kScissorTest, false);
  state_.ColourMask(true, true, true, true);
  glBlitFramebuffer(from.left, from.top, from.right, from.bottom, to.left, to.top, to.right,
                    to.bottom, GL_COLOR_BUFFER_BIT, linear && !multisampled ? GL_LINEAR : GL_NEAREST);
  state_.BindFramebuffer(drawFramebuffer_);
  return glGetError() == GL_NO_ERROR ? D3D_OK : D3DERR_INVALIDCALL;
}

HRESULT GlBackend::ColorFill(IDirect3DSurface9& surface, const RECT& rect, D3DCOLOR colour) {
  context_->MakeCurrent();
  FlushBatch();
  if (&surface == backBuffer_) backBufferFill_.reset();
  // Goes through the write framebuffer, which leaves the draw framebuffer's attachments, and the
  // serials remembered for them, as they are.
  AttachSurface(writeFramebuffer_, GL_COLOR_ATTACHMENT0, &surface);
  state_.ColourMask(true, true, true, true);
  state_.ClearColour(((colour >> 16) & 0xFF) / 255.0f, ((colour >> 8) & 0xFF) / 255.0f,
                     (colour & 0xFF) / 255.0f, (colour >> 24) / 255.0f);
  state_.Enable(GlStateCache::kScissorTest, true);
  state_.Scissor(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
  glClear(GL_COLOR_BUFFER_BIT);
  state_.BindFramebuffer(drawFramebuffer_);
  return D3D_OK;
}

// Copies a surface into another's system memory, starting at the top left and sized by the target.
// Pixels are fetched as 32-bit BGRA and converted one by one to the target's format. GL cannot
// read pixels from a multisampled framebuffer, so such a source ends in D3DERR_INVALIDCALL.
HRESULT GlBackend::ReadSurface(IDirect3DSurface9& source, IDirect3DSurface9& target) {
  context_->MakeCurrent();
  FlushBatch();
  if (!StorageOf(source)) return D3DERR_INVALIDCALL;
  AttachSurface(readFramebuffer_, GL_COLOR_ATTACHMENT0, &source);
  state_.BindReadFramebuffer(readFramebuffer_);
  const D3DSURFACE_DESC& d = target.Desc();
  std::vector<uint8_t> pixels(static_cast<size_t>(d.Width) * d.Height * 4);
  glReadPixels(0, 0, static_cast<GLsizei>(d.Width), static_cast<GLsizei>(d.Height), GL_BGRA,
               GL_UNSIGNED_BYTE, pixels.data());
  // Restored before the error check, so that the draw framebuffer is bound again on either way
  // out.
  state_.BindFramebuffer(drawFramebuffer_);
  if (glGetError() != GL_NO_ERROR) return D3DERR_INVALIDCALL;
  const uint32_t bpp = DescribeFormat(d.Format).bytesPerBlock;
  const uint32_t pitch = target.Pitch();
  for (uint32_t y = 0; y < d.Height; ++y)
    for (uint32_t x = 0; x < d.Width; ++x) {
      // The fetched rows are tightly packed, whereas the target's advance by its own pitch. Both
      // run from top to bottom, so no row is flipped. The bytes are blue, green, red, alpha, hence
      // the reversed order in the colour below.
      const uint8_t* p = pixels.data() + (static_cast<size_t>(y) * d.Width + x) * 4;
      const D3DCOLOR c = D3DCOLOR_ARGB(p[3], p[2], p[1], p[0]);
      WritePixel(d.Format, target.Memory().data() + y * pitch + x * bpp, c);
    }
  return D3D_OK;
}

// Presentation.

void GlBackend::SetGammaRamp(const D3DGAMMARAMP& ramp) {
  gamma_ = ramp;
  gammaDirty_ = true;
  identityGamma_ = true;
  for (int i = 0; i < 256; ++i) {
    // 257 spreads a byte over 16 bits exactly: 255 * 257 = 65535, and 128 * 257 = 32896 is the
    // same fraction as 128 / 255. A ramp made only of such values changes nothing, and the lookup
    // is skipped.
    const uint16_t identity = static_cast<uint16_t>(i * 257);
    if (ramp.red[i] != identity || ramp.green[i] != identity || ramp.blue[i] != identity)
      identityGamma_ = false;
  }
}

void GlBackend::UploadGamma() {
  // The ramp comes as three separate arrays, while the texture wants red, green and blue side by
  // side in each texel.
  std::vector<uint16_t> texels(256 * 3);
  for (int i = 0; i < 256; ++i) {
    texels[i * 3] = gamma_.red[i];
    texels[i * 3 + 1] = gamma_.green[i];
    texels[i * 3 + 2] = gamma_.blue[i];
  }
  state_.BindTextureToEdit(gammaTexture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB16, 256, 1, 0, GL_RGB, GL_UNSIGNED_SHORT, texels.data());
  gammaDirty_ = false;
}

// Links the program on the first present that needs it and fixes its texture units: the image on
// 0, the ramp on 1. Present binds its textures to match.
void GlBackend::PreparePresentProgram() {
  if (presentProgram_ != 0) return;
  std::string error;
  presentProgram_ = LinkProgram(kPresentVertex, kPresentFragment, error);
  state_.UseProgram(presentProgram_);
  glUniform1i(glGetUniformLocation(presentProgram_, "uImage"), 0);
  glUniform1i(glGetUniformLocation(presentProgram_, "uGamma"), 1);
  presentUseGamma_ = glGetUniformLocation(presentProgram_, "uUseGamma");
}

void GlBackend::PresentFill(D3DCOLOR colour) {
  // The present pass's own arithmetic: the channel's byte picks the ramp's entry, whose 16
  // bits are the shown value.
  auto shown = [&](const uint16_t (&ramp)[256], uint32_t shift) {
    // For the colour 0xFF804020 a shift of 16 gives the red byte 0x80, so entry 128 of the red
    // ramp. Dividing by 65535 gives the value the present shader would read from the texture.
    const uint32_t byte = (colour >> shift) & 0xFF;
    return identityGamma_ ? static_cast<float>(byte) / 255.0f : static_cast<float>(ramp[byte]) / 65535.0f;
  };
  state_.BindFramebuffer(0);
  // Clears obey the scissor and the colour mask, so leftovers from drawing would leave part of the
  // window unpainted.
  state_.Enable(GlStateCache::kScissorTest, false);
  state_.ColourMask(true, true, true, true);
  state_.ClearColour(shown(gamma_.red, 16), shown(gamma_.green, 8), shown(gamma_.blue, 0), 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  context_->Swap();
  state_.BindFramebuffer(drawFramebuffer_);
}

// Shows the back buffer in the window, by a plain clear if it is known to hold one colour and
// otherwise by drawing it as a textured triangle. The picture can be sampled directly unless it is
// multisampled. Before OpenSwapChain there is nothing to show and the call fails.
HRESULT GlBackend::Present() {
  if (!backBuffer_) return D3DERR_INVALIDCALL;
  context_->MakeCurrent();
  FlushBatch();
  if (backBufferFill_) {
    PresentFill(*backBufferFill_);
    return D3D_OK;
  }
  GlSurface* storage = StorageOf(*backBuffer_);
  GLuint image = storage->texture;
  if (storage->renderbuffer) {
    // Resolve the multisampled back buffer first.
    AttachSurface(readFramebuffer_, GL_COLOR_ATTACHMENT0, backBuffer_);
    // A multisampled renderbuffer cannot be sampled as a texture, so it is blitted at equal size
    // into resolveTexture_, which OpenSwapChain gave the back buffer's dimensions for this case.
    state_.BindFramebuffer(writeFramebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, resolveTexture_, 0);
    state_.BindReadFramebuffer(readFramebuffer_);
    state_.BindDrawFramebuffer(writeFramebuffer_);
    state_.Enable(GlStateCache::kScissorTest, false);
    glBlitFramebuffer(0, 0, static_cast<GLint>(width_), static_cast<GLint>(height_), 0, 0,
                      static_cast<GLint>(width_), static_cast<GLint>(height_), GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    image = resolveTexture_;
  }
  if (gammaDirty_) UploadGamma();
  state_.BindFramebuffer(0);
  int width = 0, height = 0;
  // The window's size in pixels may differ from the back buffer's; the viewport covers all of it
  // and the picture is scaled to fit.
  context_->DrawableSize(width, height);
  state_.Viewport(0, 0, width, height);
  state_.DepthRange(0.0f, 1.0f);
  // What the last draw left enabled would act on the present triangle as well: a depth test could
  // reject it, blending mix it with old window contents, and wireframe mode draw only its outline.
  state_.Enable(GlStateCache::kDepthTest, false);
  state_.Enable(GlStateCache::kStencilTest, false);
  state_.Enable(GlStateCache::kBlend, false);
  state_.Enable(GlStateCache::kCullFace, false);
  state_.Enable(GlStateCache::kScissorTest, false);
  state_.PolygonMode(GL_FILL);
  state_.ColourMask(true, true, true, true);
  PreparePresentProgram();
  state_.UseProgram(presentProgram_);
  glUniform1i(presentUseGamma_, identityGamma_ ? 0 : 1);
  state_.BindTexture(1, gammaTexture_);
  // Sampler 0 means no sampler object, so the textures' own filters apply: linear for the image,
  // nearest for the ramp.
  state_.BindSampler(1, 0);
  state_.BindTexture(0, image);
  state_.BindSampler(0, 0);
  // The triangle has no attributes, but a core profile still requires a bound vertex array to
  // draw.
  state_.BindVertexArray(presentArray_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  context_->Swap();
  // Leaves the draw framebuffer bound instead of the window, as the other methods do when they
  // finish.
  state_.BindFramebuffer(drawFramebuffer_);
  return D3D_OK;
}

}  // namespace d3d9::gl
