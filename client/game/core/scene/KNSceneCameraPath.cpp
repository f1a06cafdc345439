// Recorded camera paths: reading "<name>.bin" and playing it back one step per frame.
#include <cmath>
#include <cstring>
#include <cstdio>
#include <string>
#include <vector>

#include "game/characters/KNHuman.h"
#include "game/core/Log.h"
#include "game/core/TimerManager.h"
#include "game/core/data/DataFile.h"
#include "game/core/data/LittleEndian.h"
#include "game/core/scene/KNScene.h"
#include "game/core/scene/ObjectManager.h"
#include "game/world/KNCamera.h"

namespace {

// Loads a recorded path into the scene's CameraPath array and later turns the elapsed server time
// into a camera pose. ReadCameraPos clears CameraPathSmooth, so a caller wanting smoothing has to
// set it after the read. PlayCameraPath does nothing while CameraPathStart is 0; otherwise it
// blends the two points around the elapsed time, or holds the last point once its time has passed.
constexpr float kTwoPi = 6.28318530718f;

// The angle b taken the shorter way round from a.
float Shorter(float a, float b) { return a + std::remainder(b - a, kTwoPi); }

// Reads fixed little-endian offsets: the time at 0, two 16-bit words at 4 and 6, then five floats
// from 8, so yaw sits at 20 and p needs 28 readable bytes.
CameraPoint DecodePoint(const uint8_t* p) {
  CameraPoint point;
  point.time = ReadU32(p);
  point.relative = ReadU16(p + 4);
  point.reserved = ReadU16(p + 6);
  float* fields[] = {&point.x, &point.y, &point.z, &point.yaw, &point.pitch};
  for (int i = 0; i < 5; ++i) {
    const uint32_t bits = ReadU32(p + 8 + 4 * i);
    std::memcpy(fields[i], &bits, 4);
  }
  return point;
}

}  // namespace

void KNScene::ReadCameraPos(const char* name) {
  CameraPathSmooth = 0;
  CameraPathCount = 0;
  // Wiped first, so that a missing or short file leaves nothing of the previous path behind.
  for (CameraPoint& point : CameraPath) point = CameraPoint{};
  const std::string fileName = std::string(name) + ".bin";
  DataFile file = OpenDataFile(fileName, "rb");
  if (!file) {
    LogPrintf("ReadCameraPos: cannot open %s\r\n", fileName.c_str());
    return;
  }
  uint8_t head[4];
  if (std::fread(head, 1, 4, file.get()) != 4) return;
  const int32_t count = ReadI32(head);
  // A negative count becomes 0 and one above the capacity is cut to it, which keeps the decoding
  // below inside CameraPath.
  CameraPathCount = static_cast<uint32_t>(count < 0 ? 0 : count > kCameraPathCapacity ? kCameraPathCapacity : count);
  std::vector<uint8_t> bytes(CameraPathCount * kCameraPointSize);
  const size_t read = std::fread(bytes.data(), 1, bytes.size(), file.get());
  for (size_t i = 0; (i + 1) * kCameraPointSize <= read; ++i)
    CameraPath[i] = DecodePoint(bytes.data() + i * kCameraPointSize);
}

void KNScene::PlayCameraPath() {
  if (CameraPathStart == 0 || g_ObjectManager == nullptr || g_TimerManager == nullptr) return;
  const double t = static_cast<double>(g_TimerManager->GetServerTime() - CameraPathStart) +
                   (CameraPathSmooth == 0 ? 100.0 : 0.0);
  const int n = static_cast<int>(CameraPathCount);
  KNCamera& camera = *g_ObjectManager->GetCamera();
  camera.distance = 11.0f;
  camera.lockMode = 2;  // the eye follows the path's point, not the player

  auto base = [this](const CameraPoint& p, int axis) {
    if (p.relative != 1 || Player == nullptr) return 0.0f;
    return axis == 0 ? Player->x : axis == 1 ? Player->height : Player->z;
  };
  auto offset = [](const CameraPoint& p, int axis) { return axis == 0 ? p.x : axis == 1 ? p.y : p.z; };
  auto setAngles = [&camera](float yaw, float pitch, bool saved) {
    camera.yaw = yaw, camera.pitch = pitch;
    if (saved) camera.savedYaw = yaw, camera.savedPitch = pitch;
  };

  for (int i = 0; i + 1 < n; ++i) {
    const CameraPoint& a = CameraPath[i];
    const CameraPoint& b = CameraPath[i + 1];
    // The strict test on the two times also rules out a division by zero below. On a shared
    // boundary the earlier pair wins.
    if (!(b.time > a.time && a.time <= t && t <= b.time)) continue;
    float f = static_cast<float>((t - a.time) / (b.time - a.time));
    float yawB = b.yaw, pitchB = b.pitch;
    if (CameraPathSmooth != 0) {
      // Eases in and out, with no speed at either end: 0.25 becomes about 0.104, while 0.5 stays
      // 0.5.
      f = f * f * f * (f * (6 * f - 15) + 10);
      // From yaw 3.0 to -3.0 the target becomes about 3.28, a turn of 0.28 radians instead of 6.
      yawB = Shorter(a.yaw, b.yaw);
      pitchB = Shorter(a.pitch, b.pitch);
    }
    setAngles((1 - f) * a.yaw + f * yawB, (1 - f) * a.pitch + f * pitchB, true);
    auto lerp = [&](int axis) { return (1 - f) * (base(a, axis) + offset(a, axis)) + f * (base(b, axis) + offset(b, axis)); };
    camera.followX = lerp(0);
    camera.followZ = lerp(2);
    return;
  }
  if (n == 0 || !(CameraPath[n - 1].time < t)) return;  // before the first point
  const CameraPoint& last = CameraPath[n - 1];
  // Smooth mode rests on the last angles rewritten to lie within half a turn of the first point's,
  // and saves them; otherwise the saved angles stay untouched.
  if (CameraPathSmooth != 0)
    setAngles(Shorter(CameraPath[0].yaw, last.yaw), Shorter(CameraPath[0].pitch, last.pitch), true);
  else
    setAngles(last.yaw, last.pitch, false);
  camera.followX = base(last, 0) + offset(last, 0);
  camera.followZ = base(last, 2) + offset(last, 2);
}
