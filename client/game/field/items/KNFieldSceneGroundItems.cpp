// Items, cannons and gates the server puts on the ground of the field: one record makes
// a new object in the item group or moves and re-dresses the one with its id.
#include "game/core/data/GameTables.h"
#include "game/core/data/ItemRules.h"
#include "game/core/data/LittleEndian.h"
#include "game/core/scene/ObjectManager.h"
#include "game/core/sound/CSound.h"
#include "game/core/sound/SoundManager.h"
#include "game/field/KNFieldScene.h"
#include "game/world/objects/KNCannon.h"
#include "game/world/objects/KNGate.h"

namespace {

constexpr float kQuarterTurn = 1.57079632679f;
constexpr int16_t kCannonMesh = 1607;

// The object of that id in the item group when it is of the kind asked for.
template <class T>
T* FindGroundObject(int32_t id) {
  return g_ObjectManager != nullptr ? dynamic_cast<T*>(g_ObjectManager->FindNodeInGroup3(id)) : nullptr;
}

int DropSoundOf(const ItemData& item) {
  if (GetItemAbility(&item, 38) == 2) return 44;  // money
  switch (item.ItemIndex) {
    case 412: case 413: case 419: case 420: case 4141: return 48;
    case 747: return 306;
    default: return 45;
  }
}

void PlaySound(int index) {
  CSound* sound = g_SoundManager != nullptr ? g_SoundManager->GetSound(index) : nullptr;
  if (sound != nullptr) sound->Play(0);
}

bool IsCannon(const ItemData& item) {
  return IsListedItem(item.ItemIndex) && g_ItemList[static_cast<size_t>(item.ItemIndex)].MeshIndex == kCannonMesh;
}

}  // namespace

int KNFieldScene::OnCreateGate(const uint8_t* packet) {
  if (ThirdGroup == nullptr) return 1;
  GroundRecord r;
  r.x = ReadU16(packet + 12) + 0.5f;
  r.z = ReadU16(packet + 14) + 0.5f;
  r.id = ReadU16(packet + 16);
  r.item = DecodeItemData(packet + 18);
  r.rotation = packet[26];
  if (GetItemAbility(&r.item, 34) < 1) {
    PlaceGroundItem(r);
    if (packet[29] == 1) PlaySound(DropSoundOf(r.item));
  } else {
    PlaceGate(r, packet[27], static_cast<int8_t>(packet[28]));
  }
  return 1;
}

void KNFieldScene::PlaceGroundItem(GroundRecord r) {
  KNItem* item = FindGroundObject<KNItem>(r.id);
  const bool created = item == nullptr;
  if (created) {
    if (IsCannon(r.item)) {
      item = new KNCannon;
      r.rotation = 1;
    } else {
      item = new KNItem;
    }
  }
  item->SetItem(r.item);
  item->Id = r.id;
  item->InitObject();
  item->SetAngleAlias(0, r.rotation * kQuarterTurn, 0);
  item->SetPositionAlias(r.x, GetMoveAttribute(r.x, r.z) * 0.1f + 0.1f, r.z);
  if (created) ThirdGroup->AddChild(item);
}

// A gate stands on the terrain of whichever loaded field holds it and blocks its cells with the server's value.
void KNFieldScene::PlaceGate(const GroundRecord& r, uint8_t state, int8_t footprintValue) {
  KNGate* gate = FindGroundObject<KNGate>(r.id);
  const bool created = gate == nullptr;
  if (created) gate = new KNGate;
  gate->SetItem(r.item);
  gate->SetGateItem(r.item);
  gate->Id = r.id;
  gate->InitObject();
  gate->SetAngleAlias(0, r.rotation * kQuarterTurn, 0);
  gate->SetPositionAlias(r.x, GetGroundHeight(r.x, r.z), r.z);
  gate->footprintSet = 1;
  gate->StampGateFootprint(footprintValue);
  gate->SetGateState(state);
  if (created) ThirdGroup->AddChild(gate);
}
