/*
 * Creates the Direct3D object through an installed provider, or through the OpenGL one when none
 * is set.
 */
#include <utility>

#include "platform/d3d9/Direct3D.h"
#include "platform/d3d9/gl/GlSystem.h"

namespace {

// A function-local static is built on first use, so a provider can be installed even during static
// initialisation.
d3d9::Direct3DProvider& InstalledProvider() {
  static d3d9::Direct3DProvider provider;
  return provider;
}

}  // namespace

namespace d3d9 {

void SetDirect3DProvider(Direct3DProvider provider) { InstalledProvider() = std::move(provider); }

}  // namespace d3d9

IDirect3D9* Direct3DCreate9(uint32_t sdkVersion) {
  if (sdkVersion != D3D_SDK_VERSION) return nullptr;
  if (const auto& provider = InstalledProvider()) return provider();
  return d3d9::gl::CreateDirect3D();
}
