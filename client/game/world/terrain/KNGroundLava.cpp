// Lava tiles throw up effects as they are drawn: now and then a short-lived spark rising
// from the tile, and, at most once every two seconds and only on a sparse grid of tiles,
// two long-lived floating embers and sometimes a small fire.
#include "game/effects/billboards/KNEffectBillBoard.h"
#include "game/effects/skills/KNSkillFire.h"
#include "game/windows/options/OptionGlobals.h"
#include "game/world/terrain/KNGround.h"
#include "platform/Random.h"

namespace {

constexpr uint32_t kOrange = 0xFFFFAA00;  // sparks and the larger embers
constexpr uint32_t kYellow = 0xFFFFFF00;  // the small bright embers
constexpr uint32_t kEmberInterval = 2000;  // ms between two rounds of embers

// A billboard lit additively that runs motion path `mode` from where it is placed.
KNEffectBillBoard* Glow(const float at[3], int32_t texture, int32_t life, float sx, float sy, float sz, float growth,
                        uint32_t colour, int32_t mode) {
  auto* board = CreateEffect<KNEffectBillBoard>(texture, life, sx, sy, sz, growth, 1, 80);
  if (board == nullptr) return nullptr;
  board->x = board->motionBase[0] = at[0];
  board->height = board->motionBase[1] = at[1];
  board->z = board->motionBase[2] = at[2];
  board->SetColor(colour);
  board->additiveBlend = 1;
  board->motionMode = mode;
  return board;
}

}  // namespace

void KNGround::SpawnLavaEffects(int column, int row) {
  if (g_HideEffects != 0) return;
  float p[3] = {2.0f * static_cast<float>(column) + originX + 0.5f,
                static_cast<float>(tiles[row][column].heightStep) * 0.1f + 1.5f,
                2.0f * static_cast<float>(row) + originZ + 0.5f};
  const int q = platform::rand();
  if (q % 200 < 2) {
    const auto m = static_cast<float>(platform::rand() % 10);
    p[0] += static_cast<float>(platform::rand() % 10 - 5) * 0.02f;
    p[2] += static_cast<float>(platform::rand() % 10 - 5) * 0.02f;
    if (KNEffectBillBoard* spark =
            Glow(p, 0, 1000, 0.19f * m + 0.02f, 0.6f * m + 0.02f, 0.19f * m + 0.02f, 0.0001f, kOrange, 1))
      spark->motionHeight = 0.7f;
  }
  if (frameTime - lastEffectTime <= kEmberInterval || column % 2 != 0 || row % 3 != 0 || q % 100 != 0) return;
  const int m = platform::rand() % 7;
  const float mf = static_cast<float>(m);
  const float above[3] = {p[0], p[1] + 1.5f + 0.2f * mf, p[2]};
  KNEffectBillBoard* embers[2] = {Glow(above, 56, 20000, 0.2f, 0.2f, 0.2f, 0, kOrange, m % 3 + 6),
                                  Glow(above, 60, 20000, 0.07f, 0.07f, 0.07f, 0, kYellow, m % 3 + 6)};
  for (KNEffectBillBoard* ember : embers) {
    if (ember == nullptr) continue;
    ember->motionRadius = 0.3f * mf + 3;
    ember->motionHeight = 0.05f * mf + 0.2f;
    ember->motionFrequency = 0.1f * mf + 1.5f;
  }
  if (m < 3) CreateEffect<KNSkillFire>(p, 1, nullptr, 0xFFFFFFFFu, 0x22331100u);  // white flames, a faint mark
}
