// A hostile 56-byte move record turned into a character's route: its digits become the 48
// route points, the character walks them at the record's speed (frame steps at several
// times, the count running past the table as a 47-digit route does), and rejoins the route
// from the record's start cell. Nothing is read past the route table.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "game/characters/KNHuman.h"
#include "game/characters/movement/PacketMove.h"
#include "game/core/scene/KNScene.h"
#include "game/core/scene/ObjectManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kPacketMoveSize) return 0;
  const PacketMove r = PacketMove::Read(data);
  ObjectManager objects;
  auto* scene = new KNScene;
  objects.Root->AddChild(scene);
  objects.SetCurrentScene(scene);
  auto* human = new KNHuman(scene);
  human->Id = r.ID;
  scene->CharacterGroup->AddChild(human);
  human->SetPositionAlias(static_cast<float>(r.StartX) + 0.5f, 0, static_cast<float>(r.StartZ) + 0.5f);
  const float endX = r.DestX + 0.5f + r.DestOffsetX / 256.0f, endZ = r.DestZ + 0.5f + r.DestOffsetZ / 256.0f;
  int count = 0;
  human->BuildRoute(r.Digits, human->RoutePoints, &count, human->x, human->z, endX, endZ);
  // The record's speed word, and the count of a 47-digit route past the table.
  human->RouteCount = (r.MoveKind & 1) != 0 ? 49 : count;
  human->MoveSpeed = static_cast<float>(r.Speed % 2000);
  for (float elapsed : {0.0f, 500.0f, 1e5f, -3.0f}) {
    float fraction = 0;
    const int segment = human->GetRouteProgress(elapsed, &fraction);
    if (segment < 0 || segment > human->RouteCount || !(fraction >= 0 && fraction <= 1.0f)) std::abort();
  }
  human->visible = 1;
  human->FrameMove(0);
  if (!std::isfinite(human->x) || !std::isfinite(human->z)) std::abort();
  human->RejoinRoute(r.StartX, r.StartZ, human->RoutePoints);
  return 0;
}
