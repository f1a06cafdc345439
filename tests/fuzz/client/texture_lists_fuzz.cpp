// The four texture lists: byte 0 picks the list ("UI\UITextureListN.bin",
// "Effect\EffectTextureList.bin", "Mesh\MeshTextureList.bin", "Env\EnvTextureList3.bin"),
// the rest is that file; the other lists and the set list are short ones of the demo
// folder's names. The lists are read, then looked up by name and added to as the game does.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "GameFolder.h"
#include "TextureFileWriters.h"
#include "game/render/texture/TextureManager.h"

namespace {

struct GameFile {
  const char* name;
  std::vector<uint8_t> bytes;
};

const std::vector<GameFile>& DemoFiles() {
  using texturefiles::WriteTextureList;
  static const std::vector<GameFile> files = [] {
    const std::string sets = texturefiles::WriteUITextureSetList({{11, "Minimap view", {{4, 0, 0, 128, 128, 0, 0}}}});
    return std::vector<GameFile>{
        {"UI\\UITextureListN.bin", WriteTextureList({{0, "UI\\frame.rnt", 'A'}, {13, "UI\\minimap.rnt", 'N'}}, 14)},
        {"Effect\\EffectTextureList.bin", WriteTextureList({{0, "Effect\\spark.rns", 'A'}}, 1)},
        {"Mesh\\MeshTextureList.bin", WriteTextureList({{0, "Mesh\\stone.rnt", 'N'}}, 1)},
        {"Env\\EnvTextureList3.bin", WriteTextureList({{0, "Env\\grass.rnt", 'N'}}, 1)},
        {kUITextureSetListFile, std::vector<uint8_t>(sets.begin(), sets.end())}};
  }();
  return files;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  for (const GameFile& file : DemoFiles()) fuzz::WriteGameFile(file.name, file.bytes.data(), file.bytes.size());
  fuzz::WriteGameFile(DemoFiles()[data[0] % 4].name, data + 1, size - 1);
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
