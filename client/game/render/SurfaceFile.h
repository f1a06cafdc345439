#pragma once
// Writing a surface's pixels to an image file (screenshots).
#include <string_view>

#include "platform/d3d9/Resources.h"

// Writes a lockable surface as a 24-bit BMP under a game file name. Fails with
// D3DERR_INVALIDCALL for a surface without system-memory pixels or an unknown format, and
// with E_FAIL when the file cannot be written.
HRESULT SaveSurfaceToBmp(std::string_view fileName, IDirect3DSurface9& surface);
