#pragma once
// The resolution factor of a texture: 2 for one the texture manager loaded from a
// double-resolution ("2x") file or built at double size, 1 otherwise. The 2-D draws read
// source rectangles k times larger and draw at 1/k of the scale.
class IDirect3DTexture9;

float ResolutionFactor(IDirect3DTexture9* texture);
