#pragma once
// The crowd the character benches build: ten looks (class, skin, helm, costume, side and
// mount) taken in turn by 200 characters of a field scene, each with every look part set.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/characters/KNHuman.h"
#include "game/field/KNFieldScene.h"

namespace benchsupport {

inline constexpr int kCrowd = 200;

// One look of the mix: class, skin, helm, costume, side, mount.
struct Look {
  int32_t classCode, skin;
  int16_t helm, costume;
  int8_t side;
  int32_t mountType;
};

inline constexpr Look kLooks[] = {
    {1, 0, 0, 0, 1, 0},      {2, 1, 0, 0, 0, 0},    {4, 0, 3504, 0, 2, 0}, {8, 1, 0, 0, 0, 29},
    {1, 0, 0, 4160, 0, 0},   {36, 0, 0, 0, 0, 0},   {21, 2, 0, 0, 0, 0},   {39, 0, 0, 0, 0, 29},
    {38, 1, 0, 0, 3, 0},     {100, 29, 0, 0, 0, 0},
};
// The same skins, helms, costumes, capes and mounts with classes that make no body effects
// and no shield pulses: the look rules alone.
inline constexpr Look kPlainLooks[] = {
    {9, 0, 0, 0, 1, 0},      {12, 1, 0, 0, 0, 0},   {9, 0, 3504, 0, 2, 0}, {12, 1, 0, 0, 0, 29},
    {9, 0, 0, 4160, 0, 0},   {12, 0, 0, 0, 0, 0},   {9, 2, 0, 0, 0, 0},    {12, 0, 0, 0, 0, 29},
    {9, 1, 0, 0, 3, 0},      {100, 29, 0, 0, 0, 0},
};

// kCrowd characters with ids 1.. in the scene's character group (the scene owns them),
// the looks taken in turn; their models are not built yet.
template <size_t N>
std::vector<KNHuman*> AddCrowd(KNFieldScene& scene, const Look (&looks)[N]) {
  std::vector<KNHuman*> humans;
  for (int i = 0; i < kCrowd; ++i) {
    const Look& l = looks[static_cast<size_t>(i) % N];
    auto* h = new KNHuman(&scene);
    h->Id = 1 + i;
    h->ClassCode = l.classCode, h->skinType = l.skin, h->HelmItem = l.helm, h->CostumeItem = l.costume;
    h->Side = l.side, h->CapeCode = 3;
    h->Mounted = l.mountType != 0, h->MountType = l.mountType;
    h->Status.Hp = 10;
    for (int p = 0; p < kLookParts; ++p) h->LookParts[p] = {static_cast<uint16_t>(i % 5), 1};
    scene.CharacterGroup->AddChild(h);
    humans.push_back(h);
  }
  return humans;
}

}  // namespace benchsupport
