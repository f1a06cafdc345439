#include "platform/d3d9/gl/GlBackend.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "platform/d3d9/Dxt.h"
#include "platform/d3d9/Formats.h"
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
  return renderer == nullptr || std::strstr(renderer, "llvmpipe") == nullptr;
}

uint64_t NextSerial() {
  static uint64_t serial = 0;
  return ++serial;
}

// Storage of a texture.
struct GlTexture final : BackendObject {
  std::weak_ptr<GlContext> context;
  GLuint name = 0;
  ~GlTexture() override {
    if (auto c = context.lock()) {
      c->MakeCurrent();
      glDeleteTextures(1, &name);
    }
  }
};

// Storage of a surface that can be attached to a framebuffer.
struct GlSurface final : BackendObject {
  std::weak_ptr<GlContext> context;
  uint64_t serial = NextSerial();
  GLuint texture = 0;  // a texture level ...
  GLint level = 0;
  bool ownsTexture = false;
  GLuint renderbuffer = 0;  // ... or a renderbuffer (multisampled colour, depth)
  bool depth = false, stencil = false;
  bool alphaless = false;
  ~GlSurface() override {
    if (auto c = context.lock()) {
      c->MakeCurrent();
      if (ownsTexture) glDeleteTextures(1, &texture);
      if (renderbuffer) glDeleteRenderbuffers(1, &renderbuffer);
    }
  }
};

struct GlBuffer final : BackendObject {
  std::weak_ptr<GlContext> context;
  GLuint name = 0;
  ~GlBuffer() override {
    if (auto c = context.lock()) {
      c->MakeCurrent();
      glDeleteBuffers(1, &name);
    }
  }
};

// A translated shader.
struct GlShader final : BackendObject {
  uint64_t serial = NextSerial();
  platform::shader::TranslatedShader translated;
};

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

GLenum DepthInternalFormat(D3DFORMAT format) {
  if (DescribeFormat(format).stencilBits) return GL_DEPTH24_STENCIL8;
  return format == D3DFMT_D16 ? GL_DEPTH_COMPONENT16 : GL_DEPTH_COMPONENT24;
}

struct Upload {
  GLenum internal = GL_RGBA8, format = GL_BGRA, type = GL_UNSIGNED_BYTE;
  GLint swizzle[4] = {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA};
  bool decodeDxt = false;
};

Upload UploadOf(D3DFORMAT format) {
  Upload u;
  auto opaque = [&u] { u.swizzle[3] = GL_ONE; };
  switch (format) {
    case D3DFMT_X8R8G8B8: opaque(); break;
    case D3DFMT_A8B8G8R8: u.format = GL_RGBA; break;
    case D3DFMT_X8B8G8R8: u.format = GL_RGBA; opaque(); break;
    case D3DFMT_R5G6B5: u.internal = GL_RGB8; u.format = GL_RGB; u.type = GL_UNSIGNED_SHORT_5_6_5; break;
    case D3DFMT_A1R5G5B5: u.type = GL_UNSIGNED_SHORT_1_5_5_5_REV; break;
    case D3DFMT_X1R5G5B5: u.type = GL_UNSIGNED_SHORT_1_5_5_5_REV; opaque(); break;
    case D3DFMT_A4R4G4B4: u.type = GL_UNSIGNED_SHORT_4_4_4_4_REV; break;
    case D3DFMT_X4R4G4B4: u.type = GL_UNSIGNED_SHORT_4_4_4_4_REV; opaque(); break;
    case D3DFMT_A8:
      u = {GL_R8, GL_RED, GL_UNSIGNED_BYTE, {GL_ZERO, GL_ZERO, GL_ZERO, GL_RED}, false};
      break;
    case D3DFMT_L8: u = {GL_R8, GL_RED, GL_UNSIGNED_BYTE, {GL_RED, GL_RED, GL_RED, GL_ONE}, false}; break;
    case D3DFMT_A8L8: u = {GL_RG8, GL_RG, GL_UNSIGNED_BYTE, {GL_RED, GL_RED, GL_RED, GL_GREEN}, false}; break;
    case D3DFMT_DXT1: case D3DFMT_DXT2: case D3DFMT_DXT3: case D3DFMT_DXT4: case D3DFMT_DXT5:
      u.decodeDxt = true;
      break;
    default: break;
  }
  return u;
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

struct AttributeFormat {
  GLint size;
  GLenum type;
  GLboolean normalized;
};

AttributeFormat AttributeFormatOf(D3DDECLTYPE type) {
  switch (type) {
    case D3DDECLTYPE_FLOAT1: return {1, GL_FLOAT, GL_FALSE};
    case D3DDECLTYPE_FLOAT2: return {2, GL_FLOAT, GL_FALSE};
    case D3DDECLTYPE_FLOAT3: return {3, GL_FLOAT, GL_FALSE};
    case D3DDECLTYPE_D3DCOLOR: return {GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE};
    case D3DDECLTYPE_UBYTE4: return {4, GL_UNSIGNED_BYTE, GL_FALSE};
    case D3DDECLTYPE_SHORT2: return {2, GL_SHORT, GL_FALSE};
    case D3DDECLTYPE_SHORT4: return {4, GL_SHORT, GL_FALSE};
    case D3DDECLTYPE_UBYTE4N: return {4, GL_UNSIGNED_BYTE, GL_TRUE};
    case D3DDECLTYPE_SHORT2N: return {2, GL_SHORT, GL_TRUE};
    case D3DDECLTYPE_SHORT4N: return {4, GL_SHORT, GL_TRUE};
    case D3DDECLTYPE_USHORT2N: return {2, GL_UNSIGNED_SHORT, GL_TRUE};
    case D3DDECLTYPE_USHORT4N: return {4, GL_UNSIGNED_SHORT, GL_TRUE};
    case D3DDECLTYPE_UDEC3: return {4, GL_UNSIGNED_INT_2_10_10_10_REV, GL_FALSE};
    case D3DDECLTYPE_DEC3N: return {4, GL_INT_2_10_10_10_REV, GL_TRUE};
    case D3DDECLTYPE_FLOAT16_2: return {2, GL_HALF_FLOAT, GL_FALSE};
    case D3DDECLTYPE_FLOAT16_4: return {4, GL_HALF_FLOAT, GL_FALSE};
    default: return {4, GL_FLOAT, GL_FALSE};
  }
}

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

constexpr GLuint kAttributeCount = kTexCoordAttribute + 8;

const char* kPresentVertex =
    "#version 330 core\n"
    "out vec2 vUv;\n"
    "void main() {\n"
    "  vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);\n"
    "  vUv = vec2(p.x, 1.0 - p.y);\n"  // the image's first row is its top
    "  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);\n"
    "}\n";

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

std::unique_ptr<GlBackend> GlBackend::Create(SDL_Window* window, HRESULT& result) {
  std::string error;
  std::shared_ptr<GlContext> context = GlContext::Create(window, error);
  if (!context) {
    result = D3DERR_NOTAVAILABLE;
    return nullptr;
  }
  context->MakeCurrent();
  if (epoxy_gl_version() < 33) {
    result = D3DERR_NOTAVAILABLE;
    return nullptr;
  }
  std::unique_ptr<GlBackend> backend(new GlBackend(std::move(context)));
  backend->Initialise();
  result = D3D_OK;
  return backend;
}

GlBackend::GlBackend(std::shared_ptr<GlContext> context) : context_(std::move(context)) {}

void GlBackend::Initialise() {
  glGenVertexArrays(1, &vertexArray_);
  glBindVertexArray(vertexArray_);
  glGenBuffers(1, &streamBuffer_);
  glGenBuffers(1, &streamIndices_);
  glGenFramebuffers(1, &drawFramebuffer_);
  glGenFramebuffers(1, &readFramebuffer_);
  glGenFramebuffers(1, &writeFramebuffer_);
  glGenSamplers(static_cast<GLsizei>(samplers_.size()), samplers_.data());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glProvokingVertex(GL_FIRST_VERTEX_CONVENTION);
  glEnable(GL_PROGRAM_POINT_SIZE);
  anisotropy_ = AnisotropicFilteringIsBounded();
  std::string error;
  presentProgram_ = LinkProgram(kPresentVertex, kPresentFragment, error);
  glUseProgram(presentProgram_);
  glUniform1i(glGetUniformLocation(presentProgram_, "uImage"), 0);
  glUniform1i(glGetUniformLocation(presentProgram_, "uGamma"), 1);
  glGenTextures(1, &gammaTexture_);
  glBindTexture(GL_TEXTURE_2D, gammaTexture_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glGenTextures(1, &resolveTexture_);
}

GlBackend::~GlBackend() {
  context_->MakeCurrent();
  shaderPrograms_.clear();
  programs_.clear();
  glDeleteProgram(presentProgram_);
  glDeleteTextures(1, &gammaTexture_);
  glDeleteTextures(1, &resolveTexture_);
  glDeleteSamplers(static_cast<GLsizei>(samplers_.size()), samplers_.data());
  GLuint framebuffers[] = {drawFramebuffer_, readFramebuffer_, writeFramebuffer_};
  glDeleteFramebuffers(3, framebuffers);
  GLuint buffers[] = {streamBuffer_, streamIndices_};
  glDeleteBuffers(2, buffers);
  glDeleteVertexArrays(1, &vertexArray_);
}

// Storage.

namespace {

std::unique_ptr<GlSurface> MakeColourStorage(const std::shared_ptr<GlContext>& context,
                                             const D3DSURFACE_DESC& desc) {
  auto storage = std::make_unique<GlSurface>();
  storage->context = context;
  storage->alphaless = !HasAlpha(desc.Format);
  const GLsizei w = static_cast<GLsizei>(desc.Width), h = static_cast<GLsizei>(desc.Height);
  if (desc.MultiSampleType >= D3DMULTISAMPLE_2_SAMPLES) {
    glGenRenderbuffers(1, &storage->renderbuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, storage->renderbuffer);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, static_cast<GLsizei>(desc.MultiSampleType),
                                     GL_RGBA8, w, h);
  } else {
    glGenTextures(1, &storage->texture);
    storage->ownsTexture = true;
    glBindTexture(GL_TEXTURE_2D, storage->texture);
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
  const GLsizei samples =
      desc.MultiSampleType >= D3DMULTISAMPLE_2_SAMPLES ? static_cast<GLsizei>(desc.MultiSampleType) : 0;
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, DepthInternalFormat(desc.Format),
                                   static_cast<GLsizei>(desc.Width),
                                   static_cast<GLsizei>(desc.Height));
  return storage;
}

}  // namespace

HRESULT GlBackend::OpenSwapChain(const D3DPRESENT_PARAMETERS& params, IDirect3DSurface9& backBuffer,
                                 IDirect3DSurface9* depth) {
  context_->MakeCurrent();
  backBuffer.backend = MakeColourStorage(context_, backBuffer.Desc());
  if (depth) depth->backend = MakeDepthStorage(context_, depth->Desc());
  backBuffer_ = &backBuffer;
  width_ = params.BackBufferWidth;
  height_ = params.BackBufferHeight;
  glBindTexture(GL_TEXTURE_2D, resolveTexture_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, static_cast<GLsizei>(width_),
               static_cast<GLsizei>(height_), 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
  context_->SetSwapInterval(params.PresentationInterval == D3DPRESENT_INTERVAL_IMMEDIATE ? 0 : 1);
  context_->SetFullscreen(!params.Windowed);
  boundColour_ = boundDepth_ = 0;
  samplerKnown_.fill(false);
  return glGetError() == GL_NO_ERROR ? D3D_OK : D3DERR_OUTOFVIDEOMEMORY;
}

HRESULT GlBackend::CreateTexture(IDirect3DTexture9& texture) {
  context_->MakeCurrent();
  auto storage = std::make_unique<GlTexture>();
  storage->context = context_;
  glGenTextures(1, &storage->name);
  glBindTexture(GL_TEXTURE_2D, storage->name);
  const uint32_t levels = texture.GetLevelCount();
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

void GlBackend::UploadTextureLevel(IDirect3DTexture9& texture, uint32_t level) {
  auto* storage = static_cast<GlTexture*>(texture.backend.get());
  if (!storage) return;
  context_->MakeCurrent();
  IDirect3DSurface9& surface = texture.LevelSurface(level);
  const D3DSURFACE_DESC& d = surface.Desc();
  const Upload upload = UploadOf(texture.Format());
  glBindTexture(GL_TEXTURE_2D, storage->name);
  const GLsizei w = static_cast<GLsizei>(d.Width), h = static_cast<GLsizei>(d.Height);
  if (upload.decodeDxt) {
    std::vector<uint8_t> pixels(static_cast<size_t>(d.Width) * d.Height * 4);
    DecodeDxt(texture.Format(), surface.Memory().data(), d.Width, d.Height, pixels.data());
    glTexSubImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), 0, 0, w, h, GL_BGRA,
                    GL_UNSIGNED_BYTE, pixels.data());
  } else {
    glTexSubImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), 0, 0, w, h, upload.format,
                    upload.type, surface.Memory().data());
  }
}

HRESULT GlBackend::CreateSurface(IDirect3DSurface9& surface) {
  context_->MakeCurrent();
  if (IsDepthFormat(surface.Desc().Format))
    surface.backend = MakeDepthStorage(context_, surface.Desc());
  else
    surface.backend = MakeColourStorage(context_, surface.Desc());
  return glGetError() == GL_NO_ERROR ? D3D_OK : D3DERR_OUTOFVIDEOMEMORY;
}

HRESULT GlBackend::CreateBuffer(D3DBuffer& buffer) {
  context_->MakeCurrent();
  auto storage = std::make_unique<GlBuffer>();
  storage->context = context_;
  glGenBuffers(1, &storage->name);
  glBindBuffer(GL_COPY_WRITE_BUFFER, storage->name);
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
  glBindBuffer(GL_COPY_WRITE_BUFFER, storage->name);
  glBufferSubData(GL_COPY_WRITE_BUFFER, buffer.DirtyBegin(),
                  buffer.DirtyEnd() - buffer.DirtyBegin(), buffer.Bytes().data() + buffer.DirtyBegin());
  buffer.MarkClean();
}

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
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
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
    glBindFramebuffer(GL_FRAMEBUFFER, drawFramebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
    if (depthStorage)
      glFramebufferRenderbuffer(GL_FRAMEBUFFER,
                                depthStorage->stencil ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT,
                                GL_RENDERBUFFER, depthStorage->renderbuffer);
    boundDepth_ = depthSerial;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, drawFramebuffer_);
}

// Clears and draws.

void GlBackend::Clear(const DeviceState& state, uint32_t rectCount, const RECT* rects,
                      uint32_t flags, D3DCOLOR colour, float z, uint32_t stencil) {
  context_->MakeCurrent();
  BindTargets(state);
  GlSurface* target = state.renderTargets[0] ? StorageOf(*state.renderTargets[0]) : nullptr;
  GLbitfield mask = 0;
  if (flags & D3DCLEAR_TARGET) {
    mask |= GL_COLOR_BUFFER_BIT;
    const bool alphaless = target && target->alphaless;
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(((colour >> 16) & 0xFF) / 255.0f, ((colour >> 8) & 0xFF) / 255.0f,
                 (colour & 0xFF) / 255.0f, alphaless ? 1.0f : (colour >> 24) / 255.0f);
  }
  if (flags & D3DCLEAR_ZBUFFER) {
    mask |= GL_DEPTH_BUFFER_BIT;
    glDepthMask(GL_TRUE);
    glClearDepth(z);
  }
  if (flags & D3DCLEAR_STENCIL) {
    mask |= GL_STENCIL_BUFFER_BIT;
    glStencilMask(0xFF);
    glClearStencil(static_cast<GLint>(stencil & 0xFF));
  }
  const D3DVIEWPORT9& v = state.viewport;
  const RECT view{static_cast<int32_t>(v.X), static_cast<int32_t>(v.Y),
                  static_cast<int32_t>(v.X + v.Width), static_cast<int32_t>(v.Y + v.Height)};
  glEnable(GL_SCISSOR_TEST);
  auto clearRect = [&](const RECT& r) {
    const int32_t left = std::max(r.left, view.left), top = std::max(r.top, view.top);
    const int32_t right = std::min(r.right, view.right), bottom = std::min(r.bottom, view.bottom);
    if (right <= left || bottom <= top) return;
    glScissor(left, top, right - left, bottom - top);
    glClear(mask);
  };
  if (rectCount == 0) clearRect(view);
  for (uint32_t i = 0; i < rectCount; ++i) clearRect(rects[i]);
  glDisable(GL_SCISSOR_TEST);
}

void GlBackend::ApplyRasterState(const DeviceState& state) {
  const auto& rs = state.renderStates;
  const D3DVIEWPORT9& v = state.viewport;
  glViewport(static_cast<GLint>(v.X), static_cast<GLint>(v.Y), static_cast<GLsizei>(v.Width),
             static_cast<GLsizei>(v.Height));
  glDepthRange(v.MinZ, v.MaxZ);

  // Rows are stored top first, so the triangles the game calls clockwise come out
  // counter-clockwise in window coordinates: they are OpenGL's front faces.
  glFrontFace(GL_CCW);
  switch (rs[D3DRS_CULLMODE]) {
    case D3DCULL_CW: glEnable(GL_CULL_FACE); glCullFace(GL_FRONT); break;
    case D3DCULL_CCW: glEnable(GL_CULL_FACE); glCullFace(GL_BACK); break;
    default: glDisable(GL_CULL_FACE); break;
  }
  glPolygonMode(GL_FRONT_AND_BACK, rs[D3DRS_FILLMODE] == D3DFILL_POINT      ? GL_POINT
                                   : rs[D3DRS_FILLMODE] == D3DFILL_WIREFRAME ? GL_LINE
                                                                             : GL_FILL);
  const bool depth = rs[D3DRS_ZENABLE] != D3DZB_FALSE && state.depthStencil;
  if (depth) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(CompareFunction(rs[D3DRS_ZFUNC]));
  } else {
    glDisable(GL_DEPTH_TEST);
  }
  glDepthMask(depth && rs[D3DRS_ZWRITEENABLE] ? GL_TRUE : GL_FALSE);

  const float slope = StateFloat(rs[D3DRS_SLOPESCALEDEPTHBIAS]);
  const float bias = StateFloat(rs[D3DRS_DEPTHBIAS]);
  if (slope != 0.0f || bias != 0.0f) {
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(slope, bias * 16777215.0f);
  } else {
    glDisable(GL_POLYGON_OFFSET_FILL);
  }

  if (rs[D3DRS_STENCILENABLE] && state.depthStencil) {
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(CompareFunction(rs[D3DRS_STENCILFUNC]), static_cast<GLint>(rs[D3DRS_STENCILREF]),
                  rs[D3DRS_STENCILMASK]);
    glStencilOp(StencilOperation(rs[D3DRS_STENCILFAIL]), StencilOperation(rs[D3DRS_STENCILZFAIL]),
                StencilOperation(rs[D3DRS_STENCILPASS]));
    glStencilMask(rs[D3DRS_STENCILWRITEMASK]);
  } else {
    glDisable(GL_STENCIL_TEST);
  }

  if (rs[D3DRS_ALPHABLENDENABLE]) {
    glEnable(GL_BLEND);
    GLenum src, dst, srcAlpha, dstAlpha;
    BlendPair(rs[D3DRS_SRCBLEND], rs[D3DRS_DESTBLEND], src, dst);
    if (rs[D3DRS_SEPARATEALPHABLENDENABLE]) {
      BlendPair(rs[D3DRS_SRCBLENDALPHA], rs[D3DRS_DESTBLENDALPHA], srcAlpha, dstAlpha);
      glBlendEquationSeparate(BlendEquation(rs[D3DRS_BLENDOP]), BlendEquation(rs[D3DRS_BLENDOPALPHA]));
    } else {
      srcAlpha = src;
      dstAlpha = dst;
      glBlendEquation(BlendEquation(rs[D3DRS_BLENDOP]));
    }
    glBlendFuncSeparate(src, dst, srcAlpha, dstAlpha);
    const uint32_t f = rs[D3DRS_BLENDFACTOR];
    glBlendColor(((f >> 16) & 0xFF) / 255.0f, ((f >> 8) & 0xFF) / 255.0f, (f & 0xFF) / 255.0f,
                 (f >> 24) / 255.0f);
  } else {
    glDisable(GL_BLEND);
  }
  const uint32_t write = rs[D3DRS_COLORWRITEENABLE];
  GlSurface* target = state.renderTargets[0] ? StorageOf(*state.renderTargets[0]) : nullptr;
  // A target without alpha must keep reading 1 as its alpha.
  const bool alphaless = target && target->alphaless;
  glColorMask(write & 1 ? GL_TRUE : GL_FALSE, write & 2 ? GL_TRUE : GL_FALSE,
              write & 4 ? GL_TRUE : GL_FALSE, (write & 8) && !alphaless ? GL_TRUE : GL_FALSE);
  if (rs[D3DRS_SCISSORTESTENABLE]) {
    const RECT& r = state.scissor;
    glEnable(GL_SCISSOR_TEST);
    glScissor(r.left, r.top, std::max(0, r.right - r.left), std::max(0, r.bottom - r.top));
  } else {
    glDisable(GL_SCISSOR_TEST);
  }
  if (rs[D3DRS_MULTISAMPLEANTIALIAS]) glEnable(GL_MULTISAMPLE);
  else glDisable(GL_MULTISAMPLE);
  glPointSize(std::max(1.0f, StateFloat(rs[D3DRS_POINTSIZE])));
}

void GlBackend::ApplySampler(uint32_t unit, const DeviceState& state) {
  const auto& s = state.samplerStates[unit];
  if (samplerKnown_[unit] && samplerApplied_[unit] == s) return;
  samplerApplied_[unit] = s;
  samplerKnown_[unit] = true;
  const GLuint sampler = samplers_[unit];
  glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, static_cast<GLint>(WrapMode(s[D3DSAMP_ADDRESSU])));
  glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, static_cast<GLint>(WrapMode(s[D3DSAMP_ADDRESSV])));
  glSamplerParameteri(sampler, GL_TEXTURE_WRAP_R, static_cast<GLint>(WrapMode(s[D3DSAMP_ADDRESSW])));
  const uint32_t border = s[D3DSAMP_BORDERCOLOR];
  const float borderColour[4] = {((border >> 16) & 0xFF) / 255.0f, ((border >> 8) & 0xFF) / 255.0f,
                                 (border & 0xFF) / 255.0f, (border >> 24) / 255.0f};
  glSamplerParameterfv(sampler, GL_TEXTURE_BORDER_COLOR, borderColour);
  const bool minLinear = s[D3DSAMP_MINFILTER] >= D3DTEXF_LINEAR;
  GLenum minFilter;
  switch (s[D3DSAMP_MIPFILTER]) {
    case D3DTEXF_POINT: minFilter = minLinear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST; break;
    case D3DTEXF_NONE: minFilter = minLinear ? GL_LINEAR : GL_NEAREST; break;
    default: minFilter = minLinear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR; break;
  }
  glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(minFilter));
  glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER,
                      s[D3DSAMP_MAGFILTER] >= D3DTEXF_LINEAR ? GL_LINEAR : GL_NEAREST);
  glSamplerParameterf(sampler, GL_TEXTURE_LOD_BIAS, StateFloat(s[D3DSAMP_MIPMAPLODBIAS]));
  glSamplerParameterf(sampler, GL_TEXTURE_MIN_LOD, static_cast<float>(s[D3DSAMP_MAXMIPLEVEL]));
  if (anisotropy_) {
    const bool anisotropic = s[D3DSAMP_MINFILTER] == D3DTEXF_ANISOTROPIC ||
                             s[D3DSAMP_MAGFILTER] == D3DTEXF_ANISOTROPIC;
    glSamplerParameterf(sampler, GL_TEXTURE_MAX_ANISOTROPY_EXT,
                        anisotropic ? static_cast<float>(std::max(1u, s[D3DSAMP_MAXANISOTROPY])) : 1.0f);
  }
}

const FixedFunctionProgram* GlBackend::ProgramFor(const DeviceState& state,
                                                   const VertexLayout& layout) {
  const std::string key = FixedFunctionKey::From(state, layout).Bytes();
  if (lastProgram_ && key == lastKey_) return lastProgram_;
  auto it = programs_.find(key);
  if (it == programs_.end()) {
    std::string error;
    FixedFunctionKey parsed;
    std::memcpy(&parsed, key.data(), sizeof parsed);
    auto program = std::make_unique<FixedFunctionProgram>(parsed, error);
    it = programs_.emplace(key, std::move(program)).first;
  }
  lastKey_ = key;
  lastProgram_ = it->second->Valid() ? it->second.get() : nullptr;
  return lastProgram_;
}

bool GlBackend::BindVertices(const DeviceState& state, const DrawCall& draw,
                             const std::function<GLint(const VertexElement&)>& locations) {
  glBindVertexArray(vertexArray_);
  for (GLuint i = 0; i < kAttributeCount; ++i) glDisableVertexAttribArray(i);
  const uint8_t* userBase = nullptr;
  if (draw.userVertices) {
    const size_t bytes = static_cast<size_t>(draw.vertexCount) * draw.userStride;
    glBindBuffer(GL_ARRAY_BUFFER, streamBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), draw.userVertices, GL_STREAM_DRAW);
    userBase = draw.userVertices;
  }
  for (const VertexElement& e : draw.layout->elements) {
    const GLint location = locations(e);
    if (location < 0) continue;
    GLsizei stride;
    size_t offset;
    if (userBase) {
      if (e.stream != 0) return false;
      stride = static_cast<GLsizei>(draw.userStride);
      offset = e.offset;
    } else {
      const StreamBinding& stream = state.streams[e.stream];
      if (!stream.buffer) return false;
      glBindBuffer(GL_ARRAY_BUFFER, static_cast<GlBuffer*>(stream.buffer->backend.get())->name);
      stride = static_cast<GLsizei>(stream.stride);
      offset = stream.offset + e.offset;
    }
    const AttributeFormat f = AttributeFormatOf(e.type);
    glEnableVertexAttribArray(static_cast<GLuint>(location));
    glVertexAttribPointer(static_cast<GLuint>(location), f.size, f.type, f.normalized, stride,
                          reinterpret_cast<const void*>(offset));
  }
  if (draw.indexed) {
    if (draw.userIndices) {
      const size_t size = draw.indexFormat == D3DFMT_INDEX32 ? 4 : 2;
      const size_t count = VertexCountFor(draw.type, draw.primitiveCount);
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, streamIndices_);
      glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * size), draw.userIndices,
                   GL_STREAM_DRAW);
    } else {
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER,
                   static_cast<GlBuffer*>(state.indices->backend.get())->name);
    }
  }
  return true;
}

void GlBackend::BindTextures(const DeviceState& state) {
  for (uint32_t unit = 0; unit < kTextureStageCount; ++unit) {
    IDirect3DTexture9* texture = state.textures[unit];
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, texture ? static_cast<GlTexture*>(texture->backend.get())->name : 0);
    if (texture) {
      ApplySampler(unit, state);
      glBindSampler(unit, samplers_[unit]);
    }
  }
  glActiveTexture(GL_TEXTURE0);
}

void GlBackend::IssueDraw(const DrawCall& draw) {
  const GLenum mode = PrimitiveMode(draw.type);
  const GLsizei count = static_cast<GLsizei>(VertexCountFor(draw.type, draw.primitiveCount));
  if (!draw.indexed) {
    glDrawArrays(mode, static_cast<GLint>(draw.startVertex), count);
    return;
  }
  const GLenum type = draw.indexFormat == D3DFMT_INDEX32 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT;
  const size_t size = draw.indexFormat == D3DFMT_INDEX32 ? 4 : 2;
  glDrawElementsBaseVertex(mode, count, type, reinterpret_cast<const void*>(draw.startIndex * size),
                           draw.baseVertex);
}

void GlBackend::Draw(const DeviceState& state, const DrawCall& draw) {
  context_->MakeCurrent();
  BindTargets(state);
  ApplyRasterState(state);
  if (state.vertexShader || state.pixelShader) {
    DrawWithShaders(state, draw);
    return;
  }
  const FixedFunctionProgram* program = ProgramFor(state, *draw.layout);
  if (!program) return;
  glUseProgram(program->Name());
  program->Apply(state);
  BindTextures(state);
  if (!BindVertices(state, draw, AttributeLocationOf)) return;
  IssueDraw(draw);
}

// Programs with translated shaders.

struct GlBackend::ShaderProgram {
  GLuint name = 0;
  // The generated half of a program with one translated shader: the fixed stages after a
  // vertex shader, or the fixed vertex processing before a pixel shader.
  std::unique_ptr<FixedFunctionProgram> generated;
  GLuint owned = 0;  // program linked here (both shaders)
  GLint vertexConstants = -1, pixelConstants = -1, fixup = -1, alphaFunc = -1, alphaRef = -1;
  GLint fogMode = -1, fogColour = -1, fogParams = -1, bumpEnv = -1;
  uint32_t vertexConstantCount = 0, pixelConstantCount = 0;
  bool fixedVertices = false;  // attributes at the generated program's locations
  std::vector<platform::shader::VertexInput> inputs;
  ~ShaderProgram() {
    if (owned) glDeleteProgram(owned);
  }
};

GlBackend::ShaderProgram* GlBackend::ShaderProgramFor(const DeviceState& state,
                                                      const VertexLayout& layout) {
  GlShader* vertex = ShaderOf(state.vertexShader);
  GlShader* pixel = ShaderOf(state.pixelShader);
  if (!vertex && !pixel) return nullptr;
  std::string key = (vertex ? std::to_string(vertex->serial) : "fixed") + "/" +
                    (pixel ? std::to_string(pixel->serial) : "fixed") + "/";
  FixedFunctionKey generatedKey;
  if (!vertex) {
    generatedKey = FixedFunctionKey::ForPixelShader(state, layout);
    key += generatedKey.Bytes();
  } else if (!pixel) {
    generatedKey = FixedFunctionKey::From(state, layout);
    generatedKey.shaderVaryings = 1;
    generatedKey.flatShade = 0;
    key += generatedKey.Bytes();
  }
  auto it = shaderPrograms_.find(key);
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
  if (program->name) {
    const GLuint p = program->name;
    glUseProgram(p);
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
    program->fixedVertices = vertex == nullptr;
    if (vertex) program->inputs = vertex->translated.inputs;
    for (int unit = 0; unit < 16; ++unit) {
      const GLint sampler = glGetUniformLocation(p, ("d3d_Sampler" + std::to_string(unit)).c_str());
      if (sampler >= 0) glUniform1i(sampler, unit);
    }
  }
  ShaderProgram* result = program->name ? program.get() : nullptr;
  shaderPrograms_.emplace(key, std::move(program));
  lastProgram_ = nullptr;
  return result;
}

namespace {

// The fog a pixel shader's epilogue applies: the mode and its parameters (see kPixelEpilogue).
void LoadPixelFog(const DeviceState& state, GLint modeAt, GLint colourAt, GLint paramsAt) {
  const auto& rs = state.renderStates;
  GLint mode = 0;
  if (rs[D3DRS_FOGENABLE]) {
    switch (rs[D3DRS_FOGTABLEMODE]) {
      case D3DFOG_LINEAR: mode = 2; break;
      case D3DFOG_EXP: mode = 3; break;
      case D3DFOG_EXP2: mode = 4; break;
      default: mode = 1; break;
    }
  }
  glUniform1i(modeAt, mode);
  if (mode == 0) return;
  const D3DCOLOR c = rs[D3DRS_FOGCOLOR];
  glUniform4f(colourAt, ((c >> 16) & 0xFF) / 255.0f, ((c >> 8) & 0xFF) / 255.0f, (c & 0xFF) / 255.0f,
              (c >> 24) / 255.0f);
  const D3DMATRIX& p = state.projection;
  const bool orthographic = p._14 == 0 && p._24 == 0 && p._34 == 0 && p._44 == 1;
  glUniform4f(paramsAt, StateFloat(rs[D3DRS_FOGSTART]), StateFloat(rs[D3DRS_FOGEND]),
              StateFloat(rs[D3DRS_FOGDENSITY]), orthographic ? 1.0f : 0.0f);
}

// Each stage's bump-environment matrix and luminance scale and offset, for bem and texbem.
void LoadBumpEnvironment(const DeviceState& state, GLint at) {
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
  glUniform4fv(at, static_cast<GLsizei>(kTextureStageCount * 2), values.data());
}

}  // namespace

void GlBackend::DrawWithShaders(const DeviceState& state, const DrawCall& draw) {
  ShaderProgram* program = ShaderProgramFor(state, *draw.layout);
  if (!program) return;
  glUseProgram(program->name);
  lastProgram_ = nullptr;
  if (program->generated) program->generated->Apply(state);
  const D3DVIEWPORT9& vp = state.viewport;
  // Direct3D pixel centres, rows stored top first.
  if (program->fixup >= 0)
    glUniform4f(program->fixup, 1.0f / static_cast<float>(vp.Width),
                -1.0f / static_cast<float>(vp.Height), -1.0f, 0.0f);
  if (program->vertexConstants >= 0 && program->vertexConstantCount)
    glUniform4fv(program->vertexConstants,
                 static_cast<GLsizei>(std::min<uint32_t>(program->vertexConstantCount, kVertexShaderConstants)),
                 state.vertexConstants[0].data());
  if (program->pixelConstants >= 0 && program->pixelConstantCount)
    glUniform4fv(program->pixelConstants,
                 static_cast<GLsizei>(std::min<uint32_t>(program->pixelConstantCount, kPixelShaderConstants)),
                 state.pixelConstants[0].data());
  const auto& rs = state.renderStates;
  if (program->alphaFunc >= 0)
    glUniform1i(program->alphaFunc,
                rs[D3DRS_ALPHATESTENABLE] ? static_cast<GLint>(rs[D3DRS_ALPHAFUNC]) : GLint{D3DCMP_ALWAYS});
  if (program->alphaRef >= 0) glUniform1f(program->alphaRef, static_cast<float>(rs[D3DRS_ALPHAREF] & 0xFF));
  if (program->fogMode >= 0) LoadPixelFog(state, program->fogMode, program->fogColour, program->fogParams);
  if (program->bumpEnv >= 0) LoadBumpEnvironment(state, program->bumpEnv);
  BindTextures(state);
  if (program->fixedVertices) {
    if (!BindVertices(state, draw, AttributeLocationOf)) return;
  } else {
    const auto& inputs = program->inputs;
    auto location = [&inputs](const VertexElement& e) -> GLint {
      for (const auto& input : inputs)
        if (input.usage == e.usage && input.usageIndex == e.usageIndex) return input.reg;
      return -1;
    };
    if (!BindVertices(state, draw, location)) return;
  }
  IssueDraw(draw);
}

// Copies and readback.

HRESULT GlBackend::Stretch(IDirect3DSurface9& source, const RECT& from, IDirect3DSurface9& target,
                           const RECT& to, bool linear) {
  context_->MakeCurrent();
  const bool multisampled = source.Desc().MultiSampleType >= D3DMULTISAMPLE_2_SAMPLES;
  if (multisampled && (from.right - from.left != to.right - to.left ||
                       from.bottom - from.top != to.bottom - to.top))
    return D3DERR_INVALIDCALL;
  AttachSurface(readFramebuffer_, GL_COLOR_ATTACHMENT0, &source);
  AttachSurface(writeFramebuffer_, GL_COLOR_ATTACHMENT0, &target);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, readFramebuffer_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, writeFramebuffer_);
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glBlitFramebuffer(from.left, from.top, from.right, from.bottom, to.left, to.top, to.right,
                    to.bottom, GL_COLOR_BUFFER_BIT, linear && !multisampled ? GL_LINEAR : GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, drawFramebuffer_);
  return glGetError() == GL_NO_ERROR ? D3D_OK : D3DERR_INVALIDCALL;
}

HRESULT GlBackend::ColorFill(IDirect3DSurface9& surface, const RECT& rect, D3DCOLOR colour) {
  context_->MakeCurrent();
  AttachSurface(writeFramebuffer_, GL_COLOR_ATTACHMENT0, &surface);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClearColor(((colour >> 16) & 0xFF) / 255.0f, ((colour >> 8) & 0xFF) / 255.0f,
               (colour & 0xFF) / 255.0f, (colour >> 24) / 255.0f);
  glEnable(GL_SCISSOR_TEST);
  glScissor(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
  glClear(GL_COLOR_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
  glBindFramebuffer(GL_FRAMEBUFFER, drawFramebuffer_);
  return D3D_OK;
}

HRESULT GlBackend::ReadSurface(IDirect3DSurface9& source, IDirect3DSurface9& target) {
  context_->MakeCurrent();
  if (!StorageOf(source)) return D3DERR_INVALIDCALL;
  AttachSurface(readFramebuffer_, GL_COLOR_ATTACHMENT0, &source);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, readFramebuffer_);
  const D3DSURFACE_DESC& d = target.Desc();
  std::vector<uint8_t> pixels(static_cast<size_t>(d.Width) * d.Height * 4);
  glReadPixels(0, 0, static_cast<GLsizei>(d.Width), static_cast<GLsizei>(d.Height), GL_BGRA,
               GL_UNSIGNED_BYTE, pixels.data());
  glBindFramebuffer(GL_FRAMEBUFFER, drawFramebuffer_);
  if (glGetError() != GL_NO_ERROR) return D3DERR_INVALIDCALL;
  const uint32_t bpp = DescribeFormat(d.Format).bytesPerBlock;
  const uint32_t pitch = target.Pitch();
  for (uint32_t y = 0; y < d.Height; ++y)
    for (uint32_t x = 0; x < d.Width; ++x) {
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
    const uint16_t identity = static_cast<uint16_t>(i * 257);
    if (ramp.red[i] != identity || ramp.green[i] != identity || ramp.blue[i] != identity)
      identityGamma_ = false;
  }
}

void GlBackend::UploadGamma() {
  std::vector<uint16_t> texels(256 * 3);
  for (int i = 0; i < 256; ++i) {
    texels[i * 3] = gamma_.red[i];
    texels[i * 3 + 1] = gamma_.green[i];
    texels[i * 3 + 2] = gamma_.blue[i];
  }
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, gammaTexture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB16, 256, 1, 0, GL_RGB, GL_UNSIGNED_SHORT, texels.data());
  glActiveTexture(GL_TEXTURE0);
  gammaDirty_ = false;
}

HRESULT GlBackend::Present() {
  if (!backBuffer_) return D3DERR_INVALIDCALL;
  context_->MakeCurrent();
  GlSurface* storage = StorageOf(*backBuffer_);
  GLuint image = storage->texture;
  if (storage->renderbuffer) {
    // Resolve the multisampled back buffer first.
    AttachSurface(readFramebuffer_, GL_COLOR_ATTACHMENT0, backBuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, writeFramebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, resolveTexture_, 0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, readFramebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, writeFramebuffer_);
    glBlitFramebuffer(0, 0, static_cast<GLint>(width_), static_cast<GLint>(height_), 0, 0,
                      static_cast<GLint>(width_), static_cast<GLint>(height_), GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    image = resolveTexture_;
  }
  if (gammaDirty_) UploadGamma();
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  int width = 0, height = 0;
  context_->DrawableSize(width, height);
  glViewport(0, 0, width, height);
  glDepthRange(0.0, 1.0);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_STENCIL_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glUseProgram(presentProgram_);
  glUniform1i(glGetUniformLocation(presentProgram_, "uUseGamma"), identityGamma_ ? 0 : 1);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, gammaTexture_);
  glBindSampler(1, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, image);
  glBindSampler(0, 0);
  glBindVertexArray(vertexArray_);
  for (GLuint i = 0; i < kAttributeCount; ++i) glDisableVertexAttribArray(i);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  context_->Swap();
  glBindFramebuffer(GL_FRAMEBUFFER, drawFramebuffer_);
  lastProgram_ = nullptr;
  return D3D_OK;
}

}  // namespace d3d9::gl
