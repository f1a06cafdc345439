#pragma once
// The Direct3D object over OpenGL: the real display's adapter and modes (from SDL), the
// capabilities this layer implements, and devices drawing through OpenGL 3.3.
class IDirect3D9;

namespace d3d9::gl {

// Null when no video driver can be started.
IDirect3D9* CreateDirect3D();

}  // namespace d3d9::gl
