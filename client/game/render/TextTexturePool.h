#pragma once
// Text textures of texts that went, kept for the next texts: a crowd's damage numbers and
// labels come and go every frame, mostly with texts seen before. A new text takes a kept
// texture that already holds its lines (nothing to draw or upload), else any kept one of
// the current atlas size (drawn over), and only then makes one.
#include <cstdint>
#include <string>

class IDirect3DTexture9;

// What a text texture holds: texts with equal keys have equal texels and line widths. The
// renderer's generation changes whenever the text renderer is made again (its face may
// differ); generation 0 is no key (nothing rasterised into the texture).
struct TextTextureKey {
  std::string lines;  // the lines, each ended by '\n'
  int32_t fontHeight = 0, atlasWidth = 0, atlasHeight = 0;
  uint32_t generation = 0;
  bool slashedZeroes = false, smallFont = false;

  bool Valid() const { return generation != 0; }
  bool operator==(const TextTextureKey& other) const = default;
};

// A kept texture: what it holds and its lines' widths.
struct KeptTextTexture {
  IDirect3DTexture9* texture = nullptr;
  TextTextureKey key;
  int16_t lineWidths[3] = {};
};

namespace text_texture_pool {

inline constexpr size_t kKept = 32;

// Bumped by each new text renderer.
uint32_t NextGeneration();
uint32_t Generation();
// A kept texture holding `key`, else any kept one of `key`'s atlas size; texture nullptr
// when none is kept.
KeptTextTexture Take(const TextTextureKey& key);
// Keeps the texture of a text that goes (up to kKept; the oldest goes beyond).
void Give(const KeptTextTexture& kept);
// Releases every kept texture (new text metrics, the device's end).
void ReleaseAll();
size_t Count();

}  // namespace text_texture_pool
