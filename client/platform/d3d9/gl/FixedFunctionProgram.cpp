/*
 * Turns a FixedFunctionKey into GLSL vertex and fragment source, links a GL program from it and
 * loads device state into the program's uniforms. The key decides which lines are written into the
 * source, while values such as matrices, light colours and fog distances stay uniforms, so Apply
 * can change them without a new link. The constructor generates both halves, swaps in a translated
 * vertex or pixel shader where one is passed, links, then looks up the uniform locations that
 * Apply later writes to. The two generators must agree on varying names and qualifiers, and the
 * light loop in GenerateVertex must agree with the packing order in Apply.
 */
#include "platform/d3d9/gl/FixedFunctionProgram.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <sstream>
#include <vector>

namespace d3d9::gl {

namespace {

// GLSL wants the version directive ahead of other code, so both generators write this before
// anything else.
const char* kPrelude = "#version 330 core\n";

std::string Str(int value) { return std::to_string(value); }

// Matrix helpers in the row-vector convention: a D3DMATRIX uploaded as it is stored
// becomes, as a GLSL column-major mat4, the matrix whose product M * v is the row product.
D3DMATRIX Multiply(const D3DMATRIX& a, const D3DMATRIX& b) {
  D3DMATRIX r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      // Under the row-vector convention the left matrix acts first: Multiply(world, view) takes a
      // point through world and then view. Swapping the arguments gives a different transform.
      float sum = 0;
      for (int k = 0; k < 4; ++k) sum += a(i, k) * b(k, j);
      r(i, j) = sum;
    }
  return r;
}

// The 3x3 that carries normals through `m`: the inverse transpose of its upper 3x3, laid
// out for upload as a column-major mat3 used as N' = M * N.
void NormalMatrix(const D3DMATRIX& m, float out[9]) {
  const float a = m(0, 0), b = m(0, 1), c = m(0, 2);
  const float d = m(1, 0), e = m(1, 1), f = m(1, 2);
  const float g = m(2, 0), h = m(2, 1), i = m(2, 2);
  const float co00 = e * i - f * h, co01 = -(d * i - f * g), co02 = d * h - e * g;
  const float co10 = -(b * i - c * h), co11 = a * i - c * g, co12 = -(a * h - b * g);
  const float co20 = b * f - c * e, co21 = -(a * f - c * d), co22 = a * e - b * d;
  float det = a * co00 + b * co01 + c * co02;
  // A singular matrix keeps its raw cofactors instead of being divided by zero. A scale of (1, 1,
  // 0), for example, has det 0 and leaves co22 = 1 as the one nonzero cofactor on the diagonal, so
  // normals end up along z, which is right for geometry flattened onto the xy plane.
  if (std::fabs(det) < 1e-20f) det = 1.0f;
  const float s = 1.0f / det;
  // Row vectors: n' = n * inverse(M3)^T, which as a column vector is inverse(M3) * n.
  // inverse(M3)(row, column) = cofactor(column, row) / det; GLSL stores column by column.
  const float cofactors[3][3] = {{co00, co01, co02}, {co10, co11, co12}, {co20, co21, co22}};
  for (int column = 0; column < 3; ++column)
    for (int row = 0; row < 3; ++row) out[column * 3 + row] = cofactors[column][row] * s;
}

// Picks the GLSL expression for one material colour. A vertex colour is named only if the key says
// the vertex carries it, because GenerateVertex declares aDiffuse and aSpecular under the same
// flags; otherwise the material uniform stands in.
std::string ColourSource(const FixedFunctionKey& key, uint8_t source, const char* material) {
  if (key.colorVertex && source == D3DMCS_COLOR1 && key.hasDiffuse) return "aDiffuse";
  if (key.colorVertex && source == D3DMCS_COLOR2 && key.hasSpecular) return "aSpecular";
  return material;
}

// Widens a vertex coordinate set to a vec4 with a 1 just after the last supplied component. With
// two components, (u, v) becomes (u, v, 1, 0), so the third row of the texture matrix acts as the
// translation. An absent set gives zeros, since its attribute is not declared.
std::string PaddedCoordinate(const FixedFunctionKey& key, int set) {
  const std::string a = "aTex" + Str(set);
  switch (key.texCoordSizes[set]) {
    case 1: return "vec4(" + a + ".x, 1.0, 0.0, 0.0)";
    case 2: return "vec4(" + a + ".xy, 1.0, 0.0)";
    case 3: return "vec4(" + a + ".xyz, 1.0)";
    case 4: return a;
    default: return "vec4(0.0)";
  }
}

std::string GenerateVertex(const FixedFunctionKey& key) {
  std::ostringstream s;
  s << kPrelude;
  // The attribute locations are a contract with the code that sets up vertex arrays: 0 position, 3
  // normal, 5 diffuse, 6 specular, and 7 to 14 for the eight coordinate sets. Changing a number
  // here means changing it there too.
  s << "layout(location = 0) in vec4 aPosition;\n";
  if (key.hasNormal) s << "layout(location = 3) in vec3 aNormal;\n";
  if (key.hasDiffuse) s << "layout(location = 5) in vec4 aDiffuse;\n";
  if (key.hasSpecular) s << "layout(location = 6) in vec4 aSpecular;\n";
  for (int i = 0; i < 8; ++i)
    if (key.texCoordSizes[i]) s << "layout(location = " << 7 + i << ") in vec4 aTex" << i << ";\n";
  // The uniforms are declared whatever the key says. Those the generated body doesn't use may be
  // dropped by the linker, and their location lookup then gives -1, which Apply tests before the
  // costlier uploads.
  s << "uniform mat4 uWorldView;\nuniform mat4 uProjection;\nuniform mat3 uNormalMatrix;\n"
       "uniform vec4 uViewport;\nuniform vec2 uHalfPixel;\n"
       "uniform vec4 uLightDiffuse[8];\nuniform vec4 uLightSpecular[8];\n"
       "uniform vec4 uLightAmbient[8];\nuniform vec3 uLightPosition[8];\n"
       "uniform vec3 uLightDirection[8];\nuniform vec4 uLightAttenuation[8];\n"
       "uniform vec3 uLightSpot[8];\n"
       "uniform vec4 uMaterialDiffuse;\nuniform vec4 uMaterialAmbient;\n"
       "uniform vec4 uMaterialSpecular;\nuniform vec4 uMaterialEmissive;\n"
       "uniform float uMaterialPower;\nuniform vec4 uGlobalAmbient;\n"
       "uniform vec3 uFog;\nuniform mat4 uTextureMatrix[8];\n";
  if (key.shaderPixels) {
    // A translated pixel shader reads the outputs of Direct3D's vertex processing under
    // the shader names; the usual results are computed into plain variables first.
    s << "out vec4 d3d_Color0;\nout vec4 d3d_Color1;\nout vec4 d3d_TexCoord[8];\nout float d3d_Fog;\n"
         "vec4 vDiffuse;\nvec4 vSpecular;\nfloat vFog;\n";
    for (int st = 0; st < key.stageCount; ++st) s << "vec4 vStage" << st << ";\n";
  } else {
    // GenerateFragment derives the same qualifier from the same flag. The two declarations have to
    // match, or the stages do not link in GLSL 3.30.
    const char* interpolation = key.flatShade ? "flat " : "";
    s << interpolation << "out vec4 vDiffuse;\n" << interpolation << "out vec4 vSpecular;\n";
    s << "out float vFog;\n";
    for (int st = 0; st < key.stageCount; ++st) s << "out vec4 vStage" << st << ";\n";
  }
  s << "void main() {\n";
  if (key.preTransformed) {
    // Position is already in pixels, and its w holds the reciprocal of clip w. Adding 0.5 moves
    // Direct3D's whole-number pixel centres to GL's half positions: in a 640-wide viewport at X =
    // 0, x = 319.5 gives 2 * 320 / 640 - 1 = 0. Multiplying by w cancels GL's later division while
    // keeping perspective-correct interpolation. Depth goes from 0..1 to -1..1.
    s << "  float w = aPosition.w != 0.0 ? 1.0 / aPosition.w : 1.0;\n"
         "  vec2 ndc = vec2(2.0 * (aPosition.x + 0.5 - uViewport.x) / uViewport.z - 1.0,\n"
         "                  2.0 * (aPosition.y + 0.5 - uViewport.y) / uViewport.w - 1.0);\n"
         "  gl_Position = vec4(ndc * w, (2.0 * aPosition.z - 1.0) * w, w);\n"
         "  vec3 P = vec3(0.0);\n  vec3 N = vec3(0.0, 0.0, 1.0);\n";
  } else {
    // uHalfPixel holds 1/width and 1/height, which is half a pixel in normalised coordinates
    // because the full range is 2 wide: 1/640 for a 640-pixel viewport. It is scaled by clip.w so
    // that the shift survives the perspective division. Here z is remapped as 2z - w, turning
    // Direct3D's 0..w depth into GL's -w..w.
    s << "  vec4 viewPosition = uWorldView * vec4(aPosition.xyz, 1.0);\n"
         "  vec4 clip = uProjection * viewPosition;\n"
         // Rows are stored top first (y down), pixel centres sit on whole coordinates.
         "  gl_Position = vec4(clip.x + clip.w * uHalfPixel.x, -clip.y + clip.w * uHalfPixel.y,\n"
         "                     2.0 * clip.z - clip.w, clip.w);\n"
         "  vec3 P = viewPosition.xyz;\n";
    s << (key.hasNormal ? "  vec3 N = uNormalMatrix * aNormal;\n" : "  vec3 N = vec3(0.0);\n");
    // The length test avoids normalising a zero vector, whose result is undefined in GLSL.
    if (key.hasNormal && key.normalizeNormals) s << "  N = length(N) > 0.0 ? normalize(N) : N;\n";
  }

  const std::string vertexDiffuse = key.hasDiffuse ? "aDiffuse" : "vec4(1.0)";
  const std::string vertexSpecular = key.hasSpecular ? "aSpecular" : "vec4(0.0, 0.0, 0.0, 1.0)";
  if (key.lighting) {
    s << "  vec4 Cd = " << ColourSource(key, key.diffuseSource, "uMaterialDiffuse") << ";\n"
      << "  vec4 Ca = " << ColourSource(key, key.ambientSource, "uMaterialAmbient") << ";\n"
      << "  vec4 Cs = " << ColourSource(key, key.specularSource, "uMaterialSpecular") << ";\n"
      << "  vec4 Ce = " << ColourSource(key, key.emissiveSource, "uMaterialEmissive") << ";\n";
    // Lighting runs in view space with the eye at the origin, so -P points from the vertex to the
    // viewer. Without a local viewer a constant direction along -z serves for the whole draw.
    s << "  vec3 V = " << (key.localViewer ? "length(P) > 0.0 ? normalize(-P) : vec3(0.0, 0.0, -1.0)"
                                           : "vec3(0.0, 0.0, -1.0)")
      << ";\n";
    s << "  vec3 diffuse = Ce.rgb + Ca.rgb * uGlobalAmbient.rgb;\n  vec3 specular = vec3(0.0);\n";
    // Unrolls one block per enabled light and stops at the first zero type. Index i counts enabled
    // lights, not device slots, and Apply packs its arrays in that same way. The braces written
    // around each block let names such as L and atten repeat.
    for (int i = 0; i < static_cast<int>(kMaxLights) && key.lightTypes[i]; ++i) {
      const std::string n = Str(i);
      s << "  {\n";
      if (key.lightTypes[i] == D3DLIGHT_DIRECTIONAL) {
        s << "    vec3 L = -uLightDirection[" << n << "];\n    float atten = 1.0;\n";
      } else {
        // Beyond the range in k.w the light adds nothing. The lower bound of 1e-6 keeps the
        // attenuation finite when its three coefficients give zero, and a vertex exactly at the
        // light gets a fixed direction in place of 0/0.
        s << "    vec3 D = uLightPosition[" << n << "] - P;\n    float d = length(D);\n"
          << "    vec3 L = d > 0.0 ? D / d : vec3(0.0, 0.0, 1.0);\n"
          << "    vec4 k = uLightAttenuation[" << n << "];\n"
          << "    float atten = d > k.w ? 0.0 : 1.0 / max(k.x + k.y * d + k.z * d * d, 1e-6);\n";
        if (key.lightTypes[i] == D3DLIGHT_SPOT) {
          // rho is the cosine of the angle off the spot axis, spot.x the inner cone's cosine and
          // spot.y the outer's. For full cone angles of 60 and 120 degrees these are 0.866 and
          // 0.5, so rho = 0.683 lies halfway and gives 0.5 raised to the falloff in spot.z.
          s << "    vec3 spot = uLightSpot[" << n << "];\n"
            << "    float rho = dot(uLightDirection[" << n << "], -L);\n"
            << "    atten *= rho > spot.x ? 1.0 : (rho <= spot.y ? 0.0 :\n"
            << "        pow((rho - spot.y) / max(spot.x - spot.y, 1e-6), spot.z));\n";
        }
      }
      // The light's ambient part is added even to a vertex facing away, while the diffuse part is
      // cut off at zero and specular needs a positive NdotL. A material power of zero skips pow
      // and leaves the specular at full strength.
      s << "    float NdotL = dot(N, L);\n"
        << "    diffuse += atten * (Ca.rgb * uLightAmbient[" << n << "].rgb + Cd.rgb * uLightDiffuse["
        << n << "].rgb * max(NdotL, 0.0));\n"
        << "    if (NdotL > 0.0) {\n"
        << "      float NdotH = max(dot(N, normalize(L + V)), 0.0);\n"
        << "      float f = uMaterialPower > 0.0 ? pow(NdotH, uMaterialPower) : 1.0;\n"
        << "      specular += atten * Cs.rgb * uLightSpecular[" << n << "].rgb * f;\n"
        << "    }\n  }\n";
    }
    // Lights change only rgb. Diffuse alpha comes from the chosen diffuse source, and specular
    // alpha keeps the vertex value, which doubles as the fog factor when no vertex fog mode is
    // set.
    s << "  vDiffuse = vec4(clamp(diffuse, 0.0, 1.0), Cd.a);\n"
      << "  vSpecular = vec4(clamp(specular, 0.0, 1.0), " << vertexSpecular << ".a);\n";
  } else {
    s << "  vDiffuse = " << vertexDiffuse << ";\n  vSpecular = " << vertexSpecular << ";\n";
  }

  // Fog factor: per vertex, or the vertex's specular alpha.
  if (key.vertexFog) {
    // The factor is 1 for no fog and 0 for full fog. With a linear start of 10 and end of 50, a
    // distance of 20 gives (50 - 20) / 40 = 0.75. It may leave 0..1 here; GenerateFragment clamps
    // it before blending.
    s << "  float d = " << (key.rangeFog ? "length(P)" : "abs(P.z)") << ";\n";
    switch (key.vertexFog) {
      case D3DFOG_LINEAR: s << "  vFog = (uFog.y - d) / (uFog.y - uFog.x);\n"; break;
      case D3DFOG_EXP: s << "  vFog = exp(-(uFog.z * d));\n"; break;
      default: s << "  vFog = exp(-(uFog.z * d) * (uFog.z * d));\n"; break;
    }
  } else {
    s << "  vFog = " << vertexSpecular << ".a;\n";
  }

  for (int st = 0; st < key.stageCount; ++st) {
    const StageKey& stage = key.stages[st];
    std::string input;
    // Chooses the coordinate source before any texture transform: view-space normal, view-space
    // position, reflection vector, sphere map, or a vertex set. The reflection cases need a unit
    // incident vector, so P is normalised unless it is zero.
    switch (stage.coordGeneration) {
      case 1: input = "vec4(N, 1.0)"; break;
      case 2: input = "vec4(P, 1.0)"; break;
      case 3: input = "vec4(reflect(length(P) > 0.0 ? normalize(P) : P, N), 1.0)"; break;
      case 4:
        // The helper variables carry the stage number because several stages can generate
        // sphere-map coordinates within the same main. The lower bound on m prevents a division by
        // zero when R is (0, 0, -1).
        s << "  vec3 R" << st << " = reflect(length(P) > 0.0 ? normalize(P) : P, N);\n"
          << "  float m" << st << " = max(2.0 * length(R" << st << " + vec3(0.0, 0.0, 1.0)), 1e-6);\n";
        input = "vec4(R" + Str(st) + ".xy / m" + Str(st) + " + 0.5, 0.0, 1.0)";
        break;
      default: input = PaddedCoordinate(key, stage.coordSet); break;
    }
    // The matrix is chosen by stage, not by coordinate set, so two stages can read one vertex set
    // and transform it differently.
    if (stage.transformCount >= 1)
      s << "  vStage" << st << " = uTextureMatrix[" << st << "] * " << input << ";\n";
    else
      s << "  vStage" << st << " = " << input << ";\n";
  }
  if (key.shaderPixels) {
    s << "  d3d_Color0 = clamp(vDiffuse, 0.0, 1.0);\n  d3d_Color1 = clamp(vSpecular, 0.0, 1.0);\n"
         "  d3d_Fog = vFog;\n";
    for (int st = 0; st < key.stageCount; ++st) s << "  d3d_TexCoord[" << st << "] = vStage" << st << ";\n";
  }
  s << "}\n";
  return s.str();
}

// An argument of a stage as a vec4 expression.
std::string Argument(uint8_t arg, int stage) {
  std::string base;
  switch (arg & D3DTA_SELECTMASK) {
    case D3DTA_DIFFUSE: base = "vDiffuse"; break;
    // Stage 0 has no earlier result, so its current argument is the diffuse colour, the same value
    // GenerateFragment puts in current at the start.
    case D3DTA_CURRENT: base = stage == 0 ? "vDiffuse" : "current"; break;
    case D3DTA_TEXTURE: base = "tex" + Str(stage); break;
    case D3DTA_TFACTOR: base = "uTextureFactor"; break;
    case D3DTA_SPECULAR: base = "vSpecular"; break;
    case D3DTA_TEMP: base = "temp"; break;
    case D3DTA_CONSTANT: base = "uStageConstant[" + Str(stage) + "]"; break;
    default: base = "vec4(0.0)"; break;
  }
  // The complement is applied before the alpha replicate, and its parentheses make the swizzle
  // cover the whole difference: both modifiers on diffuse give (vec4(1.0) - vDiffuse).aaaa, which
  // is one minus alpha in all four channels.
  if (arg & D3DTA_COMPLEMENT) base = "(vec4(1.0) - " + base + ")";
  if (arg & D3DTA_ALPHAREPLICATE) base = base + ".aaaa";
  return base;
}

// The result of `op` on channels `sw` (".rgb" or ".a").
std::string Operation(uint8_t op, const uint8_t args[3], int stage, const std::string& sw) {
  // Built by appending: GCC 12 misreads "(" + temporary as overlapping copies (-Wrestrict).
  const auto operand = [&](uint8_t arg, const std::string& channels) {
    std::string text = "(";
    text += Argument(arg, stage);
    text += ')';
    text += channels;
    return text;
  };
  // The operand texts are built up front, but just the ones an operation uses reach the shader.
  // Each is parenthesised before its swizzle so that it can be placed in a larger expression.
  const std::string a0 = operand(args[0], sw);
  const std::string a1 = operand(args[1], sw);
  const std::string a2 = operand(args[2], sw);
  const std::string a1full = operand(args[1], "");
  const std::string tex = "tex" + Str(stage);
  // Factor 1 selects argument 1 and factor 0 argument 2, hence the swapped order inside mix.
  auto blend = [&](const std::string& f) { return "mix(" + a2 + ", " + a1 + ", " + f + ")"; };
  switch (op) {
    case D3DTOP_SELECTARG1: return a1;
    case D3DTOP_SELECTARG2: return a2;
    case D3DTOP_MODULATE: return a1 + " * " + a2;
    case D3DTOP_MODULATE2X: return "2.0 * " + a1 + " * " + a2;
    case D3DTOP_MODULATE4X: return "4.0 * " + a1 + " * " + a2;
    case D3DTOP_ADD: return a1 + " + " + a2;
    case D3DTOP_ADDSIGNED: return a1 + " + " + a2 + " - 0.5";
    case D3DTOP_ADDSIGNED2X: return "2.0 * (" + a1 + " + " + a2 + " - 0.5)";
    case D3DTOP_SUBTRACT: return a1 + " - " + a2;
    case D3DTOP_ADDSMOOTH: return a1 + " + " + a2 + " - " + a1 + " * " + a2;
    case D3DTOP_BLENDDIFFUSEALPHA: return blend("vDiffuse.a");
    case D3DTOP_BLENDTEXTUREALPHA: return blend(tex + ".a");
    case D3DTOP_BLENDFACTORALPHA: return blend("uTextureFactor.a");
    case D3DTOP_BLENDTEXTUREALPHAPM: return a1 + " + " + a2 + " * (1.0 - " + tex + ".a)";
    case D3DTOP_BLENDCURRENTALPHA: return blend(stage == 0 ? "vDiffuse.a" : "current.a");
    case D3DTOP_MODULATEALPHA_ADDCOLOR: return a1 + " + " + a1full + ".a * " + a2;
    case D3DTOP_MODULATECOLOR_ADDALPHA: return a1 + " * " + a2 + " + " + a1full + ".a";
    case D3DTOP_MODULATEINVALPHA_ADDCOLOR: return "(1.0 - " + a1full + ".a) * " + a2 + " + " + a1;
    case D3DTOP_MODULATEINVCOLOR_ADDALPHA:
      return "(1.0 - " + a1 + ") * " + a2 + " + " + a1full + ".a";
    // The dot product reads rgb of both arguments even for the alpha channel. Subtracting 0.5 and
    // scaling by 4 treats colours as signed vectors: two inputs of (0.5, 0.5, 1.0) give 4 * 0.25 =
    // 1. The ".a" form is a scalar and the other form repeats it as a vec3.
    case D3DTOP_DOTPRODUCT3: {
      const std::string v1 = operand(args[1], ".rgb");
      const std::string v2 = operand(args[2], ".rgb");
      std::string dot = "4.0 * dot(" + v1 + " - 0.5, " + v2 + " - 0.5)";
      return sw == ".a" ? dot : "vec3(" + dot + ")";
    }
    case D3DTOP_MULTIPLYADD: return a0 + " + " + a1 + " * " + a2;
    case D3DTOP_LERP: return "mix(" + a2 + ", " + a1 + ", " + a0 + ")";
    default: return stage == 0 ? "vDiffuse" + sw : "current" + sw;  // ops this layer lacks
  }
}

// Decides whether GenerateFragment declares texN for a stage. It has to cover each way Operation
// and Argument can name that variable, or the generated source fails to compile; a new operation
// that reads texture alpha must be added here. An argument counts even if the operation ignores
// it, which costs a fetch but stays valid.
bool StageSamples(const StageKey& stage) {
  auto reads = [](const uint8_t args[3]) {
    for (int i = 0; i < 3; ++i)
      if ((args[i] & D3DTA_SELECTMASK) == D3DTA_TEXTURE) return true;
    return false;
  };
  return reads(stage.colorArg) || reads(stage.alphaArg) ||
         stage.colorOp == D3DTOP_BLENDTEXTUREALPHA || stage.colorOp == D3DTOP_BLENDTEXTUREALPHAPM ||
         stage.alphaOp == D3DTOP_BLENDTEXTUREALPHA || stage.alphaOp == D3DTOP_BLENDTEXTUREALPHAPM;
}

// The returned text names the variables a and r, which the alpha test in GenerateFragment declares
// just before using it.
const char* Comparison(uint8_t func) {
  switch (func) {
    case D3DCMP_NEVER: return "false";
    case D3DCMP_LESS: return "a < r";
    case D3DCMP_EQUAL: return "a == r";
    case D3DCMP_LESSEQUAL: return "a <= r";
    case D3DCMP_GREATER: return "a > r";
    case D3DCMP_NOTEQUAL: return "a != r";
    case D3DCMP_GREATEREQUAL: return "a >= r";
    default: return "true";
  }
}

std::string GenerateFragment(const FixedFunctionKey& key) {
  std::ostringstream s;
  s << kPrelude;
  if (key.shaderVaryings) {
    // A translated vertex shader feeds the stages through its own varyings.
    s << "in vec4 d3d_Color0;\nin vec4 d3d_Color1;\nin vec4 d3d_TexCoord[8];\nin float d3d_Fog;\n"
         "#define vDiffuse d3d_Color0\n#define vSpecular d3d_Color1\n#define vFog d3d_Fog\n";
    // Macros let the rest of the generator use the same names for either source of varyings. The
    // stage's coordinate set picks the element of the shader's output array. The conversion to int
    // matters because a uint8_t would be streamed as a character, not as digits.
    for (int st = 0; st < key.stageCount; ++st)
      s << "#define vStage" << st << " d3d_TexCoord[" << int{key.stages[st].coordSet} << "]\n"
        << "uniform sampler2D uSampler" << st << ";\n";
  } else {
    const char* interpolation = key.flatShade ? "flat " : "";
    s << interpolation << "in vec4 vDiffuse;\n" << interpolation << "in vec4 vSpecular;\n";
    s << "in float vFog;\n";
    for (int st = 0; st < key.stageCount; ++st)
      s << "in vec4 vStage" << st << ";\nuniform sampler2D uSampler" << st << ";\n";
  }
  // uFog is declared in the vertex source as well, with the same type, so the linked program has
  // one uniform that a single upload fills for both stages.
  s << "uniform vec4 uTextureFactor;\nuniform vec4 uStageConstant[8];\nuniform vec4 uFogColour;\n"
       "uniform vec3 uFog;\nuniform float uAlphaRef;\n"
       "out vec4 fragColour;\n"
       "void main() {\n  vec4 current = vDiffuse;\n  vec4 temp = vec4(0.0);\n";
  for (int st = 0; st < key.stageCount; ++st) {
    const StageKey& stage = key.stages[st];
    if (StageSamples(stage)) {
      const std::string v = "vStage" + Str(st);
      std::string uv = v + ".xy";
      // Projection divides by the last component the transform produces. A count of 3 picks index
      // 2 of the string and gives vStage0.xy / vStage0.z for stage 0. Counts here run from 2 to 4;
      // a larger one would index past the four letters.
      if (stage.projected && stage.transformCount >= 2) {
        const char* comps = "xyzw";
        uv = "(" + v + ".xy / " + v + "." + comps[stage.transformCount - 1] + ")";
      }
      s << "  vec4 tex" << st << " = texture(uSampler" << st << ", " << uv << ");\n";
    }
    const std::string target = stage.resultToTemp ? "temp" : "current";
    if (stage.colorOp == D3DTOP_DOTPRODUCT3) {
      // This operation fills all four channels with its scalar, so the stage's alpha operation is
      // skipped. Asking Operation for ".a" yields the scalar that vec4 spreads.
      s << "  " << target << " = clamp(vec4(" << Operation(stage.colorOp, stage.colorArg, st, ".a")
        << "), 0.0, 1.0);\n";
      continue;
    }
    // Colour and alpha are both computed before the target is written, so the alpha operation
    // still sees the previous stage's result. The block scope lets each stage reuse the names rgb
    // and a, and the clamp limits what the next stage reads to 0..1.
    s << "  {\n    vec3 rgb = " << Operation(stage.colorOp, stage.colorArg, st, ".rgb") << ";\n"
      << "    float a = " << Operation(stage.alphaOp, stage.alphaArg, st, ".a") << ";\n"
      << "    " << target << " = clamp(vec4(rgb, a), 0.0, 1.0);\n  }\n";
  }
  // Specular is added after the last stage and before fog, so fog covers the highlight too. Alpha
  // is left alone.
  if (key.specularEnable) s << "  current.rgb = clamp(current.rgb + vSpecular.rgb, 0.0, 1.0);\n";
  if (key.fogEnable) {
    if (key.tableFog) {
      // gl_FragCoord.w is the reciprocal of clip w, so its inverse recovers eye depth under a
      // perspective projection. An orthographic projection has a constant w, so the depth value is
      // used there instead.
      s << "  float d = " << (key.orthographicFog ? "gl_FragCoord.z" : "1.0 / gl_FragCoord.w") << ";\n";
      switch (key.tableFog) {
        case D3DFOG_LINEAR: s << "  float f = (uFog.y - d) / (uFog.y - uFog.x);\n"; break;
        case D3DFOG_EXP: s << "  float f = exp(-(uFog.z * d));\n"; break;
        default: s << "  float f = exp(-(uFog.z * d) * (uFog.z * d));\n"; break;
      }
    } else {
      s << "  float f = vFog;\n";
    }
    s << "  current.rgb = mix(uFogColour.rgb, current.rgb, clamp(f, 0.0, 1.0));\n";
  }
  if (key.alphaTest) {
    // Alpha is rounded to the 0..255 scale of uAlphaRef so that equality tests compare whole
    // numbers: 0.5 becomes floor(127.5 + 0.5) = 128, which passes a greater-or-equal test against
    // 128.
    s << "  float a = floor(current.a * 255.0 + 0.5);\n  float r = uAlphaRef;\n"
      << "  if (!(" << Comparison(key.alphaTest) << ")) discard;\n";
  }
  s << "  fragColour = current;\n}\n";
  return s.str();
}

GLuint Compile(GLenum type, const std::string& source, std::string& error) {
  GLuint shader = glCreateShader(type);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  // On failure the log is copied to error, the shader object is released and 0 is returned, so the
  // caller has nothing to free for this shader.
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    error = log;
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

std::array<float, 4> Colour(const D3DCOLORVALUE& c) { return {c.r, c.g, c.b, c.a}; }

// Unpacks a D3DCOLOR, whose top byte is alpha, into r, g, b, a order. 0x80FF4000 becomes about
// (1.0, 0.251, 0.0, 0.502).
std::array<float, 4> Argb(uint32_t argb) {
  return {((argb >> 16) & 0xFF) / 255.0f, ((argb >> 8) & 0xFF) / 255.0f, (argb & 0xFF) / 255.0f,
          (argb >> 24) / 255.0f};
}

}  // namespace

GeneratedSource GenerateFixedFunction(const FixedFunctionKey& key) {
  return {GenerateVertex(key), GenerateFragment(key)};
}

// Returns a linked program owned by the caller, or 0 with the reason in error. Failure paths
// delete whatever was created up to that point.
GLuint LinkProgram(const std::string& vertex, const std::string& fragment, std::string& error) {
  GLuint vs = Compile(GL_VERTEX_SHADER, vertex, error);
  if (!vs) return 0;
  GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, error);
  if (!fs) {
    glDeleteShader(vs);
    return 0;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  // An output binding takes effect at link time, so it has to come before glLinkProgram.
  glBindFragDataLocation(program, 0, "fragColour");
  glLinkProgram(program);
  // Both shaders are still attached, so GL merely marks them and frees them when the program
  // itself is deleted.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    error = log;
    glDeleteProgram(program);
    return 0;
  }
  return program;
}

FixedFunctionProgram::FixedFunctionProgram(const FixedFunctionKey& key, std::string& error,
                                           const std::string* vertexShader,
                                           const std::string* pixelShader)
    : key_(key) {
  const GeneratedSource source = GenerateFixedFunction(key);
  // A passed source replaces just its own half. The generated other half must then use the
  // matching interface, which is what shaderPixels and shaderVaryings in the key arrange.
  program_ = LinkProgram(vertexShader ? *vertexShader : source.vertex,
                         pixelShader ? *pixelShader : source.fragment, error);
  // On failure program_ stays 0, error holds the log and no location is looked up.
  if (!program_) return;
  auto at = [this](const char* name) { return glGetUniformLocation(program_, name); };
  at_.worldView = at("uWorldView");
  at_.projection = at("uProjection");
  at_.normalMatrix = at("uNormalMatrix");
  at_.viewport = at("uViewport");
  at_.halfPixel = at("uHalfPixel");
  at_.lightDiffuse = at("uLightDiffuse");
  at_.lightSpecular = at("uLightSpecular");
  at_.lightAmbient = at("uLightAmbient");
  at_.lightPosition = at("uLightPosition");
  at_.lightDirection = at("uLightDirection");
  at_.lightAttenuation = at("uLightAttenuation");
  at_.lightSpot = at("uLightSpot");
  at_.materialDiffuse = at("uMaterialDiffuse");
  at_.materialAmbient = at("uMaterialAmbient");
  at_.materialSpecular = at("uMaterialSpecular");
  at_.materialEmissive = at("uMaterialEmissive");
  at_.materialPower = at("uMaterialPower");
  at_.globalAmbient = at("uGlobalAmbient");
  at_.fog = at("uFog");
  at_.fogColour = at("uFogColour");
  at_.textureFactor = at("uTextureFactor");
  at_.stageConstant = at("uStageConstant");
  at_.alphaRef = at("uAlphaRef");
  at_.textureMatrix = at("uTextureMatrix");
  // glUniform1i writes to the program in use, so the program is bound first, and it stays bound
  // when the constructor returns. Stage N reads texture unit N; this never changes, so it is set
  // once here.
  glUseProgram(program_);
  for (int st = 0; st < key.stageCount; ++st) {
    const GLint sampler = at(("uSampler" + Str(st)).c_str());
    if (sampler >= 0) glUniform1i(sampler, st);
  }
}

// Deleting the program needs the GL context to be current.
FixedFunctionProgram::~FixedFunctionProgram() {
  if (program_) glDeleteProgram(program_);
}

// Loads the state into the uniforms through the cache in uniforms_. The program is not bound here,
// and glUniform calls act on the program in use. The state's enabled lights must match those the
// key was built from, since the shader's light blocks are fixed by the key.
void FixedFunctionProgram::Apply(const DeviceState& state) {
  const auto& rs = state.renderStates;
  const D3DVIEWPORT9& vp = state.viewport;
  UniformCache& u = uniforms_;
  const float viewport[4] = {static_cast<float>(vp.X), static_cast<float>(vp.Y), static_cast<float>(vp.Width),
                             static_cast<float>(vp.Height)};
  u.Floats(at_.viewport, 4, 1, viewport);
  const float halfPixel[2] = {1.0f / static_cast<float>(vp.Width), 1.0f / static_cast<float>(vp.Height)};
  u.Floats(at_.halfPixel, 2, 1, halfPixel);
  const D3DMATRIX worldView = Multiply(state.world[0], state.view);
  u.Matrix4(at_.worldView, 1, worldView.Data());
  u.Matrix4(at_.projection, 1, state.projection.Data());
  // The inverse transpose is worked out only when the linked program really reads it.
  if (at_.normalMatrix >= 0) {
    float normal[9];
    NormalMatrix(worldView, normal);
    u.Matrix3(at_.normalMatrix, normal);
  }
  if (key_.lighting) {
    // The arrays have room for eight lights, four or three floats apiece, and start at zero so
    // that unused slots upload as zeros.
    float diffuse[32] = {}, specular[32] = {}, ambient[32] = {}, attenuation[32] = {};
    float position[24] = {}, direction[24] = {}, spot[24] = {};
    int n = 0;
    for (const auto& slot : state.lights) {
      // Disabled slots are skipped without advancing n, so lights enabled in slots 0 and 3 land at
      // indices 0 and 1, as the unrolled shader blocks expect.
      if (!slot.enabled) continue;
      const D3DLIGHT9& l = slot.light;
      auto colour = [n](float* out, const D3DCOLORVALUE& c) {
        out[n * 4] = c.r; out[n * 4 + 1] = c.g; out[n * 4 + 2] = c.b; out[n * 4 + 3] = c.a;
      };
      colour(diffuse, l.Diffuse);
      colour(specular, l.Specular);
      colour(ambient, l.Ambient);
      // Positions and directions live in world space; lighting runs in view space.
      const D3DMATRIX& v = state.view;
      const float px = l.Position.x, py = l.Position.y, pz = l.Position.z;
      // A position takes the view matrix's translation row, _41 to _43; the direction below leaves
      // it out because moving the camera does not turn a light.
      position[n * 3] = px * v._11 + py * v._21 + pz * v._31 + v._41;
      position[n * 3 + 1] = px * v._12 + py * v._22 + pz * v._32 + v._42;
      position[n * 3 + 2] = px * v._13 + py * v._23 + pz * v._33 + v._43;
      const float dx = l.Direction.x, dy = l.Direction.y, dz = l.Direction.z;
      float vx = dx * v._11 + dy * v._21 + dz * v._31;
      float vy = dx * v._12 + dy * v._22 + dz * v._32;
      float vz = dx * v._13 + dy * v._23 + dz * v._33;
      const float length = std::sqrt(vx * vx + vy * vy + vz * vz);
      // The shader uses the direction as a unit vector in its dot products, so scale is removed
      // here. A zero direction stays zero instead of being divided by zero.
      if (length > 0) { vx /= length; vy /= length; vz /= length; }
      direction[n * 3] = vx; direction[n * 3 + 1] = vy; direction[n * 3 + 2] = vz;
      attenuation[n * 4] = l.Attenuation0;
      attenuation[n * 4 + 1] = l.Attenuation1;
      attenuation[n * 4 + 2] = l.Attenuation2;
      attenuation[n * 4 + 3] = l.Range;
      // Theta and Phi are full cone angles, so half of each is the angle from the axis. Taking the
      // cosines here spares the shader from doing so per vertex.
      spot[n * 3] = std::cos(l.Theta / 2);
      spot[n * 3 + 1] = std::cos(l.Phi / 2);
      spot[n * 3 + 2] = l.Falloff;
      ++n;
    }
    u.Floats(at_.lightDiffuse, 4, 8, diffuse);
    u.Floats(at_.lightSpecular, 4, 8, specular);
    u.Floats(at_.lightAmbient, 4, 8, ambient);
    u.Floats(at_.lightPosition, 3, 8, position);
    u.Floats(at_.lightDirection, 3, 8, direction);
    u.Floats(at_.lightAttenuation, 4, 8, attenuation);
    u.Floats(at_.lightSpot, 3, 8, spot);
    u.Floats(at_.materialDiffuse, 4, 1, Colour(state.material.Diffuse).data());
    u.Floats(at_.materialAmbient, 4, 1, Colour(state.material.Ambient).data());
    u.Floats(at_.materialSpecular, 4, 1, Colour(state.material.Specular).data());
    u.Floats(at_.materialEmissive, 4, 1, Colour(state.material.Emissive).data());
    u.Floats(at_.materialPower, 1, 1, &state.material.Power);
    u.Floats(at_.globalAmbient, 4, 1, Argb(rs[D3DRS_AMBIENT]).data());
  }
  // Start, end and density go to x, y and z, the order in which the vertex and pixel fog formulas
  // read them.
  const float fog[3] = {StateFloat(rs[D3DRS_FOGSTART]), StateFloat(rs[D3DRS_FOGEND]),
                        StateFloat(rs[D3DRS_FOGDENSITY])};
  u.Floats(at_.fog, 3, 1, fog);
  u.Floats(at_.fogColour, 4, 1, Argb(rs[D3DRS_FOGCOLOR]).data());
  u.Floats(at_.textureFactor, 4, 1, Argb(rs[D3DRS_TEXTUREFACTOR]).data());
  if (at_.stageConstant >= 0) {
    float constants[32];
    for (int st = 0; st < 8; ++st) {
      const std::array<float, 4> c = Argb(state.stageStates[st][D3DTSS_CONSTANT]);
      std::copy(c.begin(), c.end(), constants + st * 4);
    }
    u.Floats(at_.stageConstant, 4, 8, constants);
  }
  // The reference stays on the 0..255 scale, matching the rounded alpha in the shader, and the
  // mask keeps the low byte alone.
  const float alphaRef = static_cast<float>(rs[D3DRS_ALPHAREF] & 0xFF);
  u.Floats(at_.alphaRef, 1, 1, &alphaRef);
  if (at_.textureMatrix >= 0) {
    float matrices[8 * 16];
    // The matrices are gathered into one contiguous block because the uniform is an array uploaded
    // in a single call.
    for (int st = 0; st < 8; ++st)
      for (int i = 0; i < 16; ++i) matrices[st * 16 + i] = state.textureTransforms[st].Data()[i];
    u.Matrix4(at_.textureMatrix, 8, matrices);
  }
}

}  // namespace d3d9::gl
