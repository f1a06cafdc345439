#pragma once
// The readable sources of a skin's files (docs/mesh-files.md):
//
// A skeleton with its motions, for "<prefix>.bon" and "<prefix>NNNN.ani":
//   bone <id> <parent>                      a bone (parent -1: under the root)
//   rest <bone> <x> <y> <z>                 the bone's place relative to its parent
//   motion <number> <frames>                starts a motion (file number 1..6056)
//   pose <frame> <bone> <yaw> <pitch> <roll> [<x> <y> <z>]  the bone's turn in that frame,
//                                           degrees, and its shift from its rest place
// A bone without a pose line in a frame stands at its rest place unturned.
//
// A body part, for a part ".msh":
//   part <bone> <influences>                the bone it hangs on, influences per vertex 1..4
//   ref <bone> <x> <y> <z>                  a bone reference; its offset moves by -(x, y, z)
//   vertex <x> <y> <z> <nx> <ny> <nz> <u> <v> <ref> [<weight> <ref> ...]
//   triangle <a> <b> <c>
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "MeshWriters.h"

namespace meshfiles {

struct Motion {
  int number = 0;
  uint32_t frames = 0;
  std::vector<uint8_t> file;  // the ".ani" file
};
struct Skeleton {
  std::vector<std::pair<int32_t, int32_t>> bones;  // (parent, id)
  std::vector<uint8_t> boneFile;
  std::vector<Motion> motions;
};

bool SkeletonFromText(const std::string& text, Skeleton& skeleton, std::string& error);
bool PartFromText(const std::string& text, PartMesh& part, std::string& error);

}  // namespace meshfiles
