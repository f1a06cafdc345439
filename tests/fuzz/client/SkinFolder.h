#pragma once
// The files of one small skin beside a target's input, as the demo game folder has them:
// "Mesh\BoneAni4.txt" naming skin type 0 "mesh\ch01" with two motions, its bone file and
// two animation files, written by the scene-file tools. A target replaces one of them
// with its input and reads the skin table.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "GameFolder.h"
#include "SceneFileWriters.h"
#include "game/render/MeshManager.h"

namespace fuzz {

inline constexpr const char* kSkinList = "Mesh\\BoneAni4.txt";
inline constexpr const char* kSkinFiles[] = {"Mesh\\ch01.bon", "Mesh\\ch010101.ani", "Mesh\\ch010102.ani"};

inline void WriteBytes(const char* name, const std::vector<std::uint8_t>& bytes) {
  WriteGameFile(name, bytes.data(), bytes.size());
}

// Puts the skin's files in place (the input then overwrites one) and removes the index.
inline void WriteSkinFolder() {
  ClearGameFolder();
  const std::string list = scenefiles::WriteSkinList({{0, 2, 1, "mesh\\ch01"}});
  WriteGameFile(kSkinList, reinterpret_cast<const std::uint8_t*>(list.data()), list.size());
  WriteBytes(kSkinFiles[0], scenefiles::WriteBoneFile({{-1, 1}, {1, 2}}));
  WriteBytes(kSkinFiles[1], scenefiles::WriteAnimation(2, 3));
  WriteBytes(kSkinFiles[2], scenefiles::WriteAnimation(4, 3));
}

// Reads the skin table as the first frame does.
inline void ReadSkins() {
  auto meshes = std::make_unique<MeshManager>();
  meshes->InitBoneAnimation();
}

}  // namespace fuzz
