// Hostile mount look codes: byte 0 is the status byte 12 the guard reads, then little-endian
// i32 codes applied in turn. A code outside 11..200, or a guarded status, changes nothing;
// any code leaves parts 3..7 and the grades beyond the third alone.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "game/characters/KNHuman.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  KNHuman human;
  human.Status.KindByte = data[0];
  for (size_t at = 1; at + 4 <= size; at += 4) {
    int32_t code = 0;
    std::memcpy(&code, data + at, 4);
    for (int p = 3; p < kLookParts; ++p) human.MountLook.Parts[p] = {7, 7};
    human.MountLook.Grades[5] = 9;
    const MountLookBlock before = human.MountLook;
    const int32_t type = human.MountType;
    human.SetMonsterLook(code);
    const bool acts = code >= 11 && code <= 200 && (data[0] & 2) == 0;
    if (!acts && (std::memcmp(&before, &human.MountLook, sizeof before) != 0 || human.MountType != type)) std::abort();
    for (int p = 3; p < kLookParts; ++p)
      if (human.MountLook.Parts[p].Mesh != 7 || human.MountLook.Parts[p].Texture != 7) std::abort();
    if (acts && human.MountLook.Grades[5] != 0) std::abort();
  }
  return 0;
}
