// The skin table of the skinned models: "Mesh\BoneAni4.txt" names each skin type's files;
// each skin's bone file gives its hierarchy and its animation files its key frames, all
// loaded once at the first frame into one block per skin. The animation index maps a
// character's (weapon kind, action) to a loaded motion.
#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "game/core/Log.h"
#include "game/core/data/LittleEndian.h"
#include "game/render/MeshFiles.h"
#include "game/render/MeshManager.h"
#include "game/render/skin/KNSkinMesh.h"
#include "platform/Files.h"
#include "platform/GamePath.h"

namespace {

constexpr int kMaxSkinLines = 100;
constexpr size_t kValidIndexBytes = sizeof(int32_t) * kSkinTypeCount * kMaxMotions;  // 74,400
constexpr size_t kMatrixBytes = 64;
constexpr uint32_t kMaxBonesInFile = 100;
constexpr uint64_t kMaxTotalFrames = 1'000'000;
constexpr uint64_t kMaxKeyBytes = 0x7FFFFFFF;  // one skin's key block must fit in 31 bits
// Animation files are numbered with four digits ("%04d"), so an index entry names file
// entry + 1 in 1..9999; anything else names no file the game can have.
constexpr int32_t kMaxFileIndex = 9998;

std::string AnimationFileName(const SkinRecord& skin, int32_t fileIndex) {
  char number[16];
  std::snprintf(number, sizeof number, "%04d", fileIndex + 1);
  return std::string(skin.prefix) + number + ".ani";
}

long FileLength(std::FILE* file) {
  const long at = std::ftell(file);
  std::fseek(file, 0, SEEK_END);
  const long length = std::ftell(file);
  std::fseek(file, at, SEEK_SET);
  return length;
}

// Frame and bone counts of an animation file's header; false when it cannot be read.
bool ReadHeader(std::FILE* file, uint32_t& frames, uint32_t& bones) {
  uint8_t header[8];
  if (std::fread(header, 1, sizeof header, file) != sizeof header) return false;
  frames = ReadU32(header);
  bones = ReadU32(header + 4);
  return true;
}

D3DXMATRIX ReadMatrix(const uint8_t* bytes) {
  D3DXMATRIX m;
  for (int i = 0; i < 16; ++i) {
    const uint32_t bits = ReadU32(bytes + 4 * i);
    std::memcpy(m.Data() + i, &bits, sizeof bits);
  }
  return m;
}

bool EqualsIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// "Mesh\ValidIndex.bin": the motion file index of every skin, when the file holds it whole.
bool ReadValidIndex(std::array<std::array<int32_t, kMaxMotions>, kSkinTypeCount>& index) {
  const MeshFile file(platform::OpenFile("Mesh\\ValidIndex.bin", "rb"));
  if (!file) return false;
  std::vector<uint8_t> bytes(kValidIndexBytes);
  if (std::fread(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) return false;
  for (int skin = 0; skin < kSkinTypeCount; ++skin)
    for (int slot = 0; slot < kMaxMotions; ++slot)
      index[skin][slot] = ReadI32(bytes.data() + 4 * (skin * kMaxMotions + slot));
  return true;
}

// Copies actions [first, last] (1-based) of one weapon kind's row from another kind's row.
void CopyActions(int16_t (&skin)[60][56], int toKind, int fromKind, int first, int last) {
  for (int action = first; action <= last; ++action) skin[toKind - 1][action - 1] = skin[fromKind - 1][action - 1];
}

void CopyRowToAllKinds(int16_t (&skin)[60][56], int fromKind) {
  for (int kind = 2; kind <= 60; ++kind) CopyActions(skin, kind, fromKind, 1, 56);
}

// Enters motion m, loaded from file number n, into the animation index of a character skin,
// with the fallbacks the characters rely on for actions and weapon kinds without a file.
void UpdateAnimationIndex(int skinType, int n, int16_t m) {
  const int kind = n / 100, action = n % 100;
  if (skinType > 5 || kind < 1 || kind > 60 || action < 1 || action > 56) return;
  int16_t(&skin)[60][56] = g_AnimationIndex[skinType];
  int16_t* row = skin[kind - 1];
  row[action - 1] = m;
  if (skinType <= 1) {
    if (action >= 5 && action <= 9) std::fill(row + action, row + 10, m);
    if (action >= 26 && action <= 29) std::fill(row + action, row + 30, m);
  }
  switch (skinType) {
    case 0:
      if (kind >= 13) {
        for (int a : {12, 13, 15}) CopyActions(skin, kind, 12, a, a);
      }
      if (n == 138) CopyRowToAllKinds(skin, 1);
      break;
    case 1:
      if (kind == 3 && action == 5) CopyActions(skin, 3, 2, 1, 4);
      if (n == 137) CopyRowToAllKinds(skin, 1);
      break;
    case 2:
      if (action == 4) row[4] = row[3];
      if (n == 307) CopyActions(skin, 4, 3, 1, 56);
      if (n == 107) CopyRowToAllKinds(skin, 1);
      break;
    case 3:
      if (n == 108) CopyRowToAllKinds(skin, 1);
      break;
    case 4:
      if (action == 4) row[4] = row[3];
      if (n == 108) CopyRowToAllKinds(skin, 1);
      break;
    default:
      if (n == 111) CopyRowToAllKinds(skin, 1);
      break;
  }
}

}  // namespace

int MeshManager::InitBoneAnimation() {
  for (SkinRecord& skin : skins) skin = SkinRecord{};
  const MeshFile list(platform::OpenFile("Mesh\\BoneAni4.txt", "rt"));
  if (!list) return 0;
  const bool indexRead = ReadValidIndex(motionFiles);
  std::array<bool, kSkinTypeCount> listed{};
  for (int line = 0; line < kMaxSkinLines; ++line) {
    int skinType = 0, motionCount = 0, partCount = 0;
    char prefix[256] = {};
    if (std::fscanf(list.get(), "%d %d %d %255s", &skinType, &motionCount, &partCount, prefix) != 4)
      break;  // the list ends at the first line without four fields
    // A negative skin type would index before the table: refused like one above 99.
    if (skinType < 0 || skinType >= kSkinTypeCount) return 0;
    if (motionCount < 1 || motionCount > kMaxMotions) return 0;
    // A skin's record and motions are filled once; a second line for it would load its
    // motions again on top of the first ones.
    if (listed[static_cast<size_t>(skinType)]) {
      LogPrintf("InitBoneAnimation: skin type %d listed again, line ignored\r\n", skinType);
      continue;
    }
    listed[static_cast<size_t>(skinType)] = true;
    SkinRecord& skin = skins[static_cast<size_t>(skinType)];
    CopyName(skin.prefix, prefix);
    skin.motionCount = static_cast<uint32_t>(motionCount);
    skin.partCount = static_cast<uint32_t>(partCount);
    if (!LoadBones(skin)) continue;
    if (skinType == 0)
      LogPrintf("InitBoneAnimation: ch01 numBone=%u aniTypes=%u\r\n", static_cast<unsigned>(skin.bones.size()),
                skin.motionCount);
    if (!indexRead && !RebuildMotionFiles(skinType)) return 0;
    if (!LoadMotions(skinType)) return 0;
  }
  return 1;
}

bool MeshManager::LoadBones(SkinRecord& skin) {
  const std::string name = std::string(skin.prefix) + ".bon";
  const MeshFile file(platform::OpenFile(name, "rb"));
  if (!file) {
    LogPrintf("InitBoneAnimation: cannot open %s\r\n", name.c_str());
    return false;
  }
  const long length = FileLength(file.get());
  if (length < 1) {
    LogPrintf("InitBoneAnimation: bad size %s\r\n", name.c_str());
    return false;
  }
  // A skeleton has at most one record per slot of the models' bone table, and each bone
  // once: more would hang hundreds of thousands of nodes on one parent.
  if (static_cast<unsigned long>(length) / 8 > kMaxBones) {
    LogPrintf("InitBoneAnimation: more than %d bones in %s\r\n", kMaxBones, name.c_str());
    return false;
  }
  std::vector<uint8_t> bytes(static_cast<size_t>(length));
  bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file.get()));
  std::vector<BonePair> bones(bytes.size() / 8);
  std::set<int32_t> ids;
  for (size_t i = 0; i < bones.size(); ++i) {
    bones[i] = {ReadI32(bytes.data() + 8 * i), ReadI32(bytes.data() + 8 * i + 4)};
    if (!ids.insert(bones[i].id).second) {
      LogPrintf("InitBoneAnimation: bone %d twice in %s\r\n", bones[i].id, name.c_str());
      return false;
    }
  }
  skin.bones = std::move(bones);
  return true;
}

bool MeshManager::RebuildMotionFiles(int skinType) {
  SkinRecord& skin = skins[static_cast<size_t>(skinType)];
  const std::string prefix = platform::NormalizeSeparators(skin.prefix);
  const auto slash = prefix.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : prefix.substr(0, slash);
  const std::string base = slash == std::string::npos ? prefix : prefix.substr(slash + 1);
  std::set<int32_t> found;
  for (const std::string& entry : platform::ListDirectory(folder)) {
    if (entry.size() != base.size() + 8) continue;
    if (!EqualsIgnoringCase(entry.substr(0, base.size()), base)) continue;
    if (!EqualsIgnoringCase(entry.substr(base.size() + 4), ".ani")) continue;
    const std::string digits = entry.substr(base.size(), 4);
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) continue;
    const int n = std::stoi(digits);
    if (n >= 1 && n / 100 <= 60 && n % 100 >= 1 && n % 100 <= 56) found.insert(n - 1);
  }
  if (found.empty() || found.size() > static_cast<size_t>(kMaxMotions)) return false;
  std::copy(found.begin(), found.end(), motionFiles[static_cast<size_t>(skinType)].begin());
  skin.motionCount = static_cast<uint32_t>(found.size());
  LogPrintf("Rebuilt animation index: %s, %u files\r\n", skin.prefix, skin.motionCount);
  return true;
}

bool MeshManager::LoadMotions(int skinType) {
  SkinRecord& skin = skins[static_cast<size_t>(skinType)];
  const auto& files = motionFiles[static_cast<size_t>(skinType)];
  struct Motion {
    int32_t fileIndex;
    uint32_t frames, bones;
  };
  // First pass: which files hold what their headers promise, and how large the block is.
  std::vector<Motion> valid;
  uint64_t totalFrames = 0;
  for (uint32_t slot = 0; slot < skin.motionCount; ++slot) {
    if (files[slot] < 0 || files[slot] > kMaxFileIndex) {
      LogPrintf("Invalid animation index: %s slot %u holds %d\r\n", skin.prefix, slot, files[slot]);
      continue;
    }
    const std::string name = AnimationFileName(skin, files[slot]);
    const MeshFile file(platform::OpenFile(name, "rb"));
    if (!file) continue;
    const long length = FileLength(file.get());
    uint32_t frames = 0, bones = 0;
    const bool ok = ReadHeader(file.get(), frames, bones) && frames >= 1 && bones >= 1 &&
                    bones <= kMaxBonesInFile && length >= 8 &&
                    uint64_t{frames} * bones * kMatrixBytes <= static_cast<uint64_t>(length - 8) &&
                    totalFrames + frames <= kMaxTotalFrames;
    if (!ok) {
      LogPrintf("Invalid animation payload: %s\r\n", name.c_str());
      continue;
    }
    valid.push_back({files[slot], frames, bones});
    totalFrames += frames;
    skin.bonesPerFrame = std::max(skin.bonesPerFrame, bones);
  }
  const uint64_t keyBytes = totalFrames * skin.bonesPerFrame * kMatrixBytes;
  if (keyBytes == 0 || keyBytes > kMaxKeyBytes) return false;
  const size_t keyCount = static_cast<size_t>(totalFrames * skin.bonesPerFrame);
  skin.keyMatrices.assign(keyCount, D3DXMATRIX(D3DMATRIX::Identity()));
  if (skinType <= 1) skin.keyQuaternions.resize(keyCount);

  // Second pass: the key frames into place, padding short frames with identities.
  size_t frameOffset = 0;
  for (const Motion& motion : valid) {
    const MeshFile file(platform::OpenFile(AnimationFileName(skin, motion.fileIndex), "rb"));
    uint32_t frames = 0, bones = 0;
    if (!file || !ReadHeader(file.get(), frames, bones) || frames != motion.frames || bones != motion.bones)
      return false;  // the file changed between the passes
    std::vector<uint8_t> bytes(static_cast<size_t>(frames) * bones * kMatrixBytes);
    if (std::fread(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) return false;
    for (uint32_t f = 0; f < frames; ++f)
      for (uint32_t b = 0; b < bones; ++b) {
        const size_t key = (frameOffset + f) * skin.bonesPerFrame + b;
        skin.keyMatrices[key] = ReadMatrix(bytes.data() + (static_cast<size_t>(f) * bones + b) * kMatrixBytes);
      }
    if (skinType <= 1) {
      const size_t first = frameOffset * skin.bonesPerFrame, count = size_t{frames} * skin.bonesPerFrame;
      for (size_t key = first; key < first + count; ++key)
        D3DXQuaternionRotationMatrix(&skin.keyQuaternions[key], &skin.keyMatrices[key]);
    }
    const auto number = static_cast<int16_t>(skin.loadedMotions);
    skin.frameCounts[skin.loadedMotions++] = frames;
    UpdateAnimationIndex(skinType, motion.fileIndex + 1, number);
    frameOffset += frames;
    if (skin.loadedMotions == skin.motionCount) break;
  }
  return true;
}
