// The four texture lists: byte 0 picks the list ("UI\UITextureListN.bin",
// "Effect\EffectTextureList.bin", "Mesh\MeshTextureList.bin", "Env\EnvTextureList3.bin"),
// the rest is that file; the others are the demo folder's. The lists are read, then looked
// up by name and added to as the game does.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "GameFolder.h"
#include "TextureFileWriters.h"
#include "game/render/texture/TextureManager.h"

namespace {

constexpr const char* kLists[] = {"UI\\UITextureListN.bin", "Effect\\EffectTextureList.bin",
                                  "Mesh\\MeshTextureList.bin", "Env\\EnvTextureList3.bin"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  fuzz::ClearGameFolder();
  texturefiles::SaveTextureFiles(fuzz::ScratchFolder::root());
  fuzz::WriteGameFile(kLists[data[0] % 4], data + 1, size - 1);
  TextureManager textures;
  if (!textures.InitTextureLists()) return 0;
  for (const auto* list : {&textures.uiList, &textures.effectList, &textures.modelList, &textures.envList})
    for (const TextureListEntry& entry : *list)
      if (std::memchr(entry.fileName, 0, sizeof entry.fileName) == nullptr) std::abort();
  char name[] = "Effect\\spark.xyz";
  textures.FindEffectTextureIndex(name);
  char model[] = "Mesh\\stone.xyz";
  textures.FindModelTextureIndex(model);
  textures.FindOrAddUITexture("UI\\FRAME.RNT", 'A');
  textures.FindOrAddUITexture("UI\\added.rnt", 'a');
  return 0;
}
