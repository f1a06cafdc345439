#pragma once
// GLSL programs standing in for the fixed-function pipeline: generated from a
// FixedFunctionKey, compiled once per key, fed from the device state per draw.
#include <string>

#include <epoxy/gl.h>

#include "platform/d3d9/DeviceState.h"
#include "platform/d3d9/gl/FixedFunctionKey.h"
#include "platform/d3d9/gl/UniformCache.h"

namespace d3d9::gl {

// Attribute locations shared by every generated program.
enum AttributeLocation : GLuint {
  kPositionAttribute = 0,
  kBlendWeightAttribute = 1,
  kBlendIndicesAttribute = 2,
  kNormalAttribute = 3,
  kPointSizeAttribute = 4,
  kDiffuseAttribute = 5,
  kSpecularAttribute = 6,
  kTexCoordAttribute = 7,  // 7..14 for sets 0..7
};

struct GeneratedSource {
  std::string vertex;
  std::string fragment;
};

GeneratedSource GenerateFixedFunction(const FixedFunctionKey& key);

class FixedFunctionProgram {
public:
  // Compiles and links; `error` gets the log on failure (the program is then unusable).
  // With `vertexShader` (or `pixelShader`), that GLSL, a translated shader, replaces the
  // generated stage.
  FixedFunctionProgram(const FixedFunctionKey& key, std::string& error,
                       const std::string* vertexShader = nullptr,
                       const std::string* pixelShader = nullptr);
  ~FixedFunctionProgram();
  FixedFunctionProgram(const FixedFunctionProgram&) = delete;
  FixedFunctionProgram& operator=(const FixedFunctionProgram&) = delete;

  bool Valid() const { return program_ != 0; }
  GLuint Name() const { return program_; }
  // Loads the uniforms from the state for a target of that size (those that changed).
  void Apply(const DeviceState& state);

private:
  struct Locations {
    GLint worldView = -1, projection = -1, normalMatrix = -1, viewport = -1, halfPixel = -1;
    GLint lightDiffuse = -1, lightSpecular = -1, lightAmbient = -1, lightPosition = -1,
          lightDirection = -1, lightAttenuation = -1, lightSpot = -1;
    GLint materialDiffuse = -1, materialAmbient = -1, materialSpecular = -1,
          materialEmissive = -1, materialPower = -1, globalAmbient = -1;
    GLint fog = -1, fogColour = -1, textureFactor = -1, stageConstant = -1, alphaRef = -1;
    GLint textureMatrix = -1;
  };
  FixedFunctionKey key_;
  GLuint program_ = 0;
  Locations at_;
  UniformCache uniforms_;
};

// Compiles a vertex and a fragment shader into a program; 0 with `error` set on failure.
GLuint LinkProgram(const std::string& vertex, const std::string& fragment, std::string& error);

}  // namespace d3d9::gl
