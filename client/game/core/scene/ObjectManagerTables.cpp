// The two tables the scene tree manager reads: UI\RC.bin (control names and ids of the
// layout files) and AniSound4.txt (frame time, animation and sound of every motion).
#include <cstdio>
#include <cstring>
#include <vector>

#include "game/core/Log.h"
#include "game/core/data/DataFile.h"
#include "game/core/data/LittleEndian.h"
#include "game/core/scene/ObjectManager.h"

int32_t g_AniSound[kSkinTypes][3][kMotions];
int32_t g_AniSoundVariants[4][2][2][kMotions];

namespace {

// One motion line of a block; false at the end of the file.
bool ReadMotion(std::FILE* f, int skinType, int motion) {
  char name[64];
  // Skin types from 2 up have one animation per motion, in the file order animation, frame time,
  // sound. A negative type is read with the same format, so its lines are consumed as well.
  if (skinType >= 2 || skinType < 0) {
    int animation = 0, frameTime = 0, sound = 0;
    if (std::fscanf(f, "%63s %d %d %d\n", name, &animation, &frameTime, &sound) != 4)
      return false;
    // Tested after the read, so a block without room still moves the file on by one line per
    // motion.
    if (skinType < 0 || skinType >= kSkinTypes) return true;  // no room in the tables: skipped
    g_AniSound[skinType][0][motion] = frameTime;
    g_AniSound[skinType][1][motion] = animation;
    g_AniSound[skinType][2][motion] = sound;
    return true;
  }
  // Skin types 0 and 1 carry four pairs of animation and frame time, then one sound: variant 2
  // takes values[4] and values[5], and values[8] is the sound.
  int values[9] = {};
  if (std::fscanf(f, "%63s %d %d %d %d %d %d %d %d %d\n", name, &values[0], &values[1],
                  &values[2], &values[3], &values[4], &values[5], &values[6], &values[7],
                  &values[8]) != 10)
    return false;
  for (int variant = 0; variant < 4; ++variant) {
    g_AniSoundVariants[variant][skinType][1][motion] = values[2 * variant];
    g_AniSoundVariants[variant][skinType][0][motion] = values[2 * variant + 1];
  }
  // The first pair also goes into the common table, so a reader of g_AniSound sees variant 0.
  g_AniSound[skinType][2][motion] = values[8];
  g_AniSound[skinType][1][motion] = values[0];
  g_AniSound[skinType][0][motion] = values[1];
  return true;
}

}  // namespace

// Returns 1 when the file cannot be opened, with the table left all zero, and 0 otherwise.
int ObjectManager::LoadRC() {
  std::memset(RCTable, 0, sizeof RCTable);
  DataFile f = OpenDataFile("UI\\RC.bin", "rb");
  if (!f) return 1;
  std::vector<uint8_t> bytes(static_cast<size_t>(kRCEntryCount) * kRCEntrySize);
  const size_t read = std::fread(bytes.data(), 1, bytes.size(), f.get());
  // Only whole records count: 100 bytes read give one record, since a second would need 104.
  for (size_t i = 0; (i + 1) * kRCEntrySize <= read; ++i) {
    const uint8_t* record = bytes.data() + i * kRCEntrySize;
    std::memcpy(RCTable[i].name, record, sizeof RCTable[i].name - 1);  // always terminated
    RCTable[i].id = ReadI32(record + 48);
  }
  return 0;
}

void ObjectManager::LoadAniSound() {
  DataFile f = OpenDataFile("AniSound4.txt", "rt");
  if (!f) return;
  // The number in the block's heading picks the table row, not the loop counter, so blocks may
  // come in any order and a repeated type overwrites the earlier one.
  for (int block = 0; block < kSkinTypes; ++block) {
    char name[64];
    int skinType = 0;
    if (std::fscanf(f.get(), "%63s %d\n", name, &skinType) != 2) return;
    if (skinType < 0 || skinType >= kSkinTypes)
      LogPrintf("AniSound4.txt: skin type %d out of range, block skipped\r\n", skinType);
    // An out-of-range block is walked too, or the next heading would be looked for among its
    // motion lines. A line that does not parse ends the whole load; rows stored before it stay.
    for (int motion = 0; motion < kMotions; ++motion)
      if (!ReadMotion(f.get(), skinType, motion)) return;
  }
}
