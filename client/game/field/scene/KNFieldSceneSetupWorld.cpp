// Set-up of the field scene's world: the field of the own character's tile, the own
// character, the skill table's adjustments, sun, sky, markers and weather.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "game/characters/KNHuman.h"
#include "game/characters/look/EquipmentRules.h"
#include "game/core/Log.h"
#include "game/core/data/GameTables.h"
#include "game/core/data/ItemRules.h"
#include "game/core/data/LittleEndian.h"
#include "game/core/data/MoveWindow.h"
#include "game/core/loading/LoadingScreen.h"
#include "game/core/net/PlaySoundIndex.h"
#include "game/core/scene/FieldFiles.h"
#include "game/core/scene/ObjectManager.h"
#include "game/effects/EffectLink.h"
#include "game/effects/billboards/KNEffectBillBoard2.h"
#include "game/effects/meshes/KNEffectMesh.h"
#include "game/effects/skills/KNSkillAimDecal.h"
#include "game/field/KNFieldScene.h"
#include "game/field/scene/FieldScenePlacing.h"
#include "game/field/scene/FieldSetUpValues.h"
#include "game/pregame/CharacterPage.h"
#include "game/render/RenderDevice.h"
#include "game/ui/controls/SText.h"
#include "game/world/KNCamera.h"
#include "game/world/objects/KNObjectContainer.h"
#include "game/world/sky/KNSky.h"
#include "game/world/sky/KNSun.h"
#include "game/world/terrain/KNGround.h"

namespace {

constexpr int kFieldsPerSide = 32;
constexpr int kFieldStartSound = 102;
// Mount types that carry their rider at 3 cells per second, and skin 7 on mount type 20.
constexpr float kFastMountSpeed = 3.0f;

bool IsFastMount(const KNHuman& human) {
  if (human.Mounted == 0) return false;
  const int type = human.MountType;
  return type == 31 || type == 39 || type == 40 || (type == 20 && human.skinType == 7);
}

int32_t ItemOf(const ItemData& item) { return RecordItem(item); }

}  // namespace

// A field number outside the world map takes the missing-terrain path without forming a
// file name: "%02d" of a larger number names another field's file.
void KNFieldScene::LoadFieldOfRecord() {
  const CharacterRecord* record = OwnCharacterRecord();
  const int fieldX = record != nullptr ? record->TileX >> 7 : 0;
  const int fieldY = record != nullptr ? record->TileY >> 7 : 0;
  SetLoadingProgress(40);
  auto* field = new KNGround;
  const bool onMap = fieldX >= 0 && fieldX < kFieldsPerSide && fieldY >= 0 && fieldY < kFieldsPerSide;
  if (!onMap || field->LoadField(FieldFileName("env", fieldX, fieldY, ".trn").c_str()) == 0) {
    if (!onMap) LogPrintf("Field %d/%d lies off the map\r\n", fieldX, fieldY);
    HaltFieldOnce(2);
  }
  Ground = field;
  field->BuildMinimap();
  pendingObjects_ = new KNObjectContainer(field);
  pendingFieldX_ = onMap ? fieldX : -1;
  pendingFieldY_ = fieldY;
  SetLoadingProgress(60);
}

void KNFieldScene::LoadFieldObjects() {
  SetLoadingProgress(70);
  KNObjectContainer* objects = pendingObjects_;
  pendingObjects_ = nullptr;
  if (pendingFieldX_ < 0 ||
      objects->LoadObjects(FieldFileName("env", pendingFieldX_, pendingFieldY_, ".dat").c_str()) == 0) {
    LogPrintf("DataFile Not Found\r\n");
    HaltFieldOnce(3);
  }
  SetLoadingProgress(90);
  SetCurrentField(Ground, objects, ObjectGroup);
  Sun = new KNSun;
  Sun->InitObject();
  EffectGroup->AddChild(Sun);
  Sky = new KNSky;
  AddChild(Sky);
  RefreshEquipSlot4Refine();
  // Characters stand in the character group, which goes while the scene is still a scene.
  if (Player != nullptr) CharacterGroup->AddChild(Player);
  PlaySoundIndexIfIdle(kFieldStartSound);
}

void KNFieldScene::CreateOwnCharacter() {
  CharacterRecord* record = OwnCharacterRecord();
  if (record == nullptr) return;
  auto* human = new KNHuman(this);
  Player = human;
  human->Id = g_ObjectManager->OwnObjectId;
  uint8_t bytes[kCharacterRecordSize];
  EncodeCharacterRecord(*record, bytes);
  int32_t first = bytes[791], second = bytes[795] << 8 | bytes[793];
  if (record->LabelA != 0 || record->LabelB != 0) first = record->LabelA, second = record->LabelB;
  human->BadgeValue = static_cast<int16_t>(first);
  human->BadgeMax = static_cast<uint16_t>(second);
  char text[32];
  std::snprintf(text, sizeof text, "%d/%d", first, second);
  fieldplacing::SetText(hpText, text);
  // The name keeps at most 12 characters; byte 12 behind it is the character's name hue
  // (its tag's colour), and byte 15 carries another value.
  human->NameHue = static_cast<uint8_t>(record->Name[12]);
  record->Name[12] = record->Name[15] = '\0';
  std::snprintf(human->Name, sizeof human->Name, "%.12s", record->Name);
  human->ApplyCharacterRecord(record);
  human->UpdateMoveSpeed();
  if (IsFastMount(*human)) human->MoveSpeed = kFastMountSpeed;
  human->GuildRank = record->Byte816;
  // The guild is the one the roster page holds for the character entered.
  const uint8_t slot = g_ObjectManager->SelectedSlotIndex;
  human->GuildId = slot < kPageCharacters ? page::Guild(g_ObjectManager->CharacterPage, slot) : 0;
}

void KNFieldScene::FinishOwnCharacter() {
  const CharacterRecord* record = OwnCharacterRecord();
  if (Player == nullptr || record == nullptr) return;
  KNHuman& human = *Player;
  human.Status = record->Status;
  human.SetFaceItem(static_cast<int16_t>(ItemOf(record->Equipment[0])));
  human.InitObject();
  human.SetWeapons(static_cast<int16_t>(ItemOf(record->Equipment[6])), static_cast<int16_t>(ItemOf(record->Equipment[7])));
  const float x = record->TileX + 0.5f, z = record->TileY + 0.5f;
  human.SetAngleAlias(0, 0, 0);
  human.SetPositionAlias(x, GetGroundHeight(x, z), z);
  if (g_ObjectManager != nullptr && g_ObjectManager->Camera != nullptr) {
    KNCamera& camera = *g_ObjectManager->Camera;
    camera.SetTarget(&human);
    camera.timedViewStart = 0, camera.timedViewKind = 0;
    cameraViewMode = 0;
  }
  playerTileAttribute = GetWorldAttribute(record->TileX, record->TileY);
}

// Selects, in slot order, each of the first nine skill-bar slots that holds a skill: the
// last of them stays selected. The tenth slot's character is not a digit.
void KNFieldScene::SelectFirstSkillBarSlots() {
  if (g_ObjectManager == nullptr) return;
  g_ObjectManager->SelectedSkillBarSlot = 0;
  for (int i = 0; i < 10; ++i)
    if (g_ObjectManager->SkillBar[i] < 248) SelectSkillBarSlot('1' + i);
}

void KNFieldScene::AdjustSkillTable() {
  const CharacterRecord* record = OwnCharacterRecord();
  if (record == nullptr) return;
  if (GetLocalPlayerClassTier() == 2 && record->Status.Level >= 79) g_SkillData[102].Delay = 1000;
  for (int skill : {103, 104}) {
    SkillDataEntry& s = g_SkillData[skill];
    s.LearnValue = 36, s.TargetKind = 0, s.ManaCost = 0, s.Delay = 8;
    s.Range = 2;
    s.BaseValue = skill == 103 ? 4 : 0;
    s.Word64 = s.Word68 = skill == 103 ? 3 : 2;
    s.Aggressive = 0, s.Passive = 0;
  }
  ApplySkill40Rule(*record);
}

// While the item in equipment slot 4 is of class 16, skill 40 waits one second.
void KNFieldScene::ApplySkill40Rule(const CharacterRecord& record) {
  const int weapon = ItemOf(record.Equipment[4]);
  if (weapon > 0 && weapon < kItemCount && g_ItemList[weapon].PositionMask == 16) g_SkillData[40].Delay = 1;
}

int KNFieldScene::RefreshEquipSlot4Refine() {
  const CharacterRecord* record = OwnCharacterRecord();
  equipSlot4Refine = record != nullptr ? GetItemRefineLevel(&record->Equipment[4]) : 0;
  return equipSlot4Refine;
}

void KNFieldScene::CreateWorldEffects() {
  CreateWeather();
  // The click marker keeps its mesh's own texture and glows additively.
  groundMarkerMesh = new KNEffectMesh(kGroundMarkerMesh, kGroundMarkerColour, 0, 0.0f);
  groundMarkerMesh->additiveBlend = 1;
  attackMarkerMesh = new KNEffectMesh(kAttackMarkerMesh, kAttackMarkerColour, 0, 0.0f);
  // The ring under the marker: endless, its brightness shimmering with the clock; the
  // frame step sizes it.
  groundMarkerBillboard = new KNEffectBillBoard2(kGroundMarkerTexture, 0, 1.0f, 1.0f, 1.0f, 0.0f, 0);
  groundMarkerBillboard->additiveBlend = 1;
  groundMarkerBillboard->SetColor(kGroundMarkerTint);
  skillAimDecal = new KNSkillAimDecal;
  for (KNEffect* effect : {static_cast<KNEffect*>(groundMarkerMesh), static_cast<KNEffect*>(attackMarkerMesh),
                           static_cast<KNEffect*>(groundMarkerBillboard), static_cast<KNEffect*>(skillAimDecal)}) {
    effect->enabled = 0;
    EffectGroup->AddChild(effect);
  }
  if (g_RenderDevice != nullptr) ApplySetUpLighting(*g_RenderDevice);
}

// The sun light white and the second light's red and green lowered until the sky's first
// step sets the field's own colours.
void ApplySetUpLighting(RenderDevice& device) {
  std::copy_n(kSetUpLighting, 4, device.sunLightColour);
  std::copy_n(kSetUpLighting + 4, 2, device.secondLightColour);
}
