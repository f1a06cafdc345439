#pragma once
// The texture files: opening a texture by its relative path, preferring the double-resolution
// copy under "2x\", and the three container forms (rns: a DDS body, rnt: a TGA body, RS10: a
// TGA body behind a magic) turned back into standard image bytes.
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "platform/d3d9/D3D9Types.h"

inline constexpr const char* kDoubleResolutionFolder = "2x\\";
inline constexpr size_t kTexturePathLimit = 300;  // composed names, NUL included

// Opens "2x\" + path for reading in byte mode when the path is not empty and the name fits,
// else the path itself; null when neither opens.
std::FILE* OpenTextureFile(const std::string& path);
// The same two attempts: true when one opens.
bool TextureFileExists(const std::string& path);
// "2x\" + path when it fits in the path limit, else empty.
std::string DoubleResolutionPath(const std::string& path);

// Whether the name ends in ".rns" (case-sensitive).
bool IsRnsName(const char* fileName);
// Whether the first 22 bytes of a file hold the RS10 magic and a TGA header the loader takes.
bool IsRs10Header(std::span<const uint8_t> first22);

// How the stored bytes of a container become the image the decoder reads.
enum class ContainerForm { Tga, Dds };
// The standard image bytes of a whole texture file; empty when the file is too short for
// its form. A file passing the RS10 test is a TGA body whatever its name; otherwise an rns
// name means a DDS body.
std::vector<uint8_t> RestoreContainer(std::span<const uint8_t> file, bool rnsName, ContainerForm* form = nullptr);

// The four texture lists.
enum class TextureList { UI, Effect, Model, Env };

// What the loader asks of the image decoder for one list entry.
struct TextureLoadChoice {
  D3DFORMAT format = D3DFMT_UNKNOWN;  // D3DFMT_UNKNOWN keeps the file's format
  uint32_t mipLevels = 1;             // 0 = full chain
  uint32_t filter = 1;                // D3DX_FILTER_NONE or D3DX_FILTER_BOX, image and mips alike
  D3DCOLOR colorKey = 0;
};

// What the device offers the loader.
struct TextureDeviceTraits {
  uint32_t bitsPerPixel = 32;
  D3DFORMAT adapterFormat = D3DFMT_X8R8G8B8;
  bool dxtSupported = false;  // DXT1 and DXT3 both
  bool useDxt = false;        // the DXT-textures option
};

TextureLoadChoice ChooseTextureLoad(TextureList list, int index, char formatFlag, ContainerForm form,
                                    const TextureDeviceTraits& device, int textureDetail);
