/*
 * Holds text textures between uses, oldest first. Give hands the duty to release a texture to the
 * pool; Take removes the entry and hands that duty back.
 */
#include "game/render/TextTexturePool.h"

#include <algorithm>
#include <deque>

#include "platform/d3d9/Resources.h"

namespace text_texture_pool {

namespace {

uint32_t s_generation = 1;
std::deque<KeptTextTexture> s_kept;  // oldest first

}  // namespace

uint32_t NextGeneration() {
  // Zero marks an invalid key, so the count wraps from 0xFFFFFFFF to 1.
  if (++s_generation == 0) s_generation = 1;
  return s_generation;
}

uint32_t Generation() { return s_generation; }

KeptTextTexture Take(const TextTextureKey& key) {
  auto it = std::find_if(s_kept.begin(), s_kept.end(), [&](const KeptTextTexture& k) { return k.key == key; });
  // Second choice: the size fits but the texels differ, which the caller can tell from the
  // returned key.
  if (it == s_kept.end())
    it = std::find_if(s_kept.begin(), s_kept.end(), [&](const KeptTextTexture& k) {
      return k.key.atlasWidth == key.atlasWidth && k.key.atlasHeight == key.atlasHeight;
    });
  if (it == s_kept.end()) return {};
  const KeptTextTexture taken = *it;
  s_kept.erase(it);
  return taken;
}

void Give(const KeptTextTexture& kept) {
  s_kept.push_back(kept);
  if (s_kept.size() <= kKept) return;
  // With kKept at 32, the 33rd entry pushes out the oldest.
  s_kept.front().texture->Release();
  s_kept.pop_front();
}

void ReleaseAll() {
  for (KeptTextTexture& kept : s_kept) ReleaseAndClear(kept.texture);
  s_kept.clear();
}

size_t Count() { return s_kept.size(); }

}  // namespace text_texture_pool
