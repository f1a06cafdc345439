// What a left click on an NPC does once the common services are ruled out: the crafting
// NPCs open the item-mixing window with the recipes of their face and field (or one of the
// two NPC item windows); the NPCs of the other merchant kinds ask a question first, open
// the text-input box, or send the generic action request.
#include "game/characters/KNHuman.h"
#include "game/core/data/GameTables.h"
#include "game/core/data/LittleEndian.h"
#include "game/core/scene/ObjectManager.h"
#include "game/field/KNFieldScene.h"
#include "game/field/hud/FieldWindowPlaces.h"
#include "game/field/scene/FieldRequests.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/controls/SMessageBox.h"
#include "game/ui/controls/SText.h"
#include "game/world/terrain/KNGround.h"

using fieldwindows::Shown;

namespace {

constexpr uint16_t kNpcActionType = 0x28B;
constexpr int kNpcActionSize = 20;
constexpr uint32_t kTextInputLabel = 65888;

// What a row of the face-and-field table does.
enum class FaceAction : uint8_t { Recipes, MarkedRecipes, WindowA, WindowB };

// One row: the face, the field it needs (-1: any), and the recipe list's keys.
struct FaceRow {
  int16_t face;
  int16_t fieldX, fieldY;
  FaceAction action;
  int16_t keys[3];
};

// Tried from the top; rows with extra conditions are decided in FaceRowApplies.
constexpr FaceRow kFaceRows[] = {
    {67, 13, 13, FaceAction::Recipes, {67, 13, 13}},
    {67, 28, 24, FaceAction::Recipes, {67, 28, 24}},  // not NPC 1033
    {67, 25, 13, FaceAction::Recipes, {67, 25, 13}},  // merchant kind 8 only
    {54, 19, 13, FaceAction::Recipes, {54, 19, 13}},
    {54, 25, 13, FaceAction::WindowA, {}},
    {68, 16, 16, FaceAction::Recipes, {68, 16, 16}},
    {68, 8, 13, FaceAction::MarkedRecipes, {68, 8, 13}},
    {68, 19, 15, FaceAction::MarkedRecipes, {68, 19, 15}},
    {68, -1, -1, FaceAction::WindowB, {}},
    {66, 8, 13, FaceAction::MarkedRecipes, {66, 8, 13}},
    {66, 25, 13, FaceAction::Recipes, {66, 25, 13}},
    {55, -1, -1, FaceAction::Recipes, {55, 19, 13}},
    {56, -1, -1, FaceAction::Recipes, {56, 19, 13}},
};

bool FaceRowApplies(const FaceRow& row, const KNHuman& npc, int fx, int fy) {
  if (row.face != npc.FaceItem) return false;
  if (row.fieldX >= 0 && (row.fieldX != fx || row.fieldY != fy)) return false;
  if (row.face == 67 && row.fieldX == 28) return npc.Id != 1033;
  if (row.face == 67 && row.fieldX == 25) return (npc.Status.KindByte & 0x0F) == 8;
  return true;
}

int CellOf(float v) { return static_cast<int>(v); }

// Item 1740 directly followed by 1741 somewhere in the inventory, and twenty items 697.
bool CarriesHighLevelOffering(const CharacterRecord& record) {
  bool pair = false;
  int count = 0;
  for (int i = 0; i < kInventorySlots - 1; ++i) {
    if (record.Inventory[i].ItemIndex == 1740 && record.Inventory[i + 1].ItemIndex == 1741) pair = true;
    if (record.Inventory[i].ItemIndex == 697) ++count;
  }
  return pair && count >= 20;
}

}  // namespace

int32_t g_ItemGroupNeedsAll = 0;

void KNFieldScene::ShowNpcRecipes(int32_t key1, int32_t key2, int32_t key3) {
  itemMix.ShowRecipes(key1, key2, key3);
  ShowItemMixWindow(!Shown(itemMix.panel));
}

int KNFieldScene::OnNpcFaceClick(KNHuman* npc) {
  if (npc == nullptr) return 0;
  // The crafting skill asks with id 0.
  if (npc->Id == 0) {
    ShowNpcRecipes(67, 13, 13);
    return 1;
  }
  if (npc->Id < 1000) return 0;
  const int fx = Ground != nullptr ? Ground->fieldX : -1, fy = Ground != nullptr ? Ground->fieldY : -1;
  for (const FaceRow& row : kFaceRows) {
    if (!FaceRowApplies(row, *npc, fx, fy)) continue;
    switch (row.action) {
      case FaceAction::MarkedRecipes:
        g_ItemGroupNeedsAll = 1;
        [[fallthrough]];
      case FaceAction::Recipes: ShowNpcRecipes(row.keys[0], row.keys[1], row.keys[2]); break;
      case FaceAction::WindowA:
        g_ItemGroupNeedsAll = 1;
        ShowNpcItemWindowA(!Shown(Control(fieldwindows::kNpcItemWindowA)));
        break;
      case FaceAction::WindowB: ShowNpcItemWindowB(!Shown(Control(fieldwindows::kNpcItemWindowB))); break;
    }
    return 1;
  }
  return 0;
}

bool KNFieldScene::AskAboutNpc(int entry, int32_t purpose, int32_t npcId) {
  if (QuestionBox == nullptr || QuestionBox->visible != 0) return false;
  OpenQuestion(entry, purpose);
  QuestionBox->TargetId = npcId;
  return true;
}

// Kind 15 (the side's guards) outside towns: another side's guard answers nothing; a rider
// of the plain mounts needs the badge in slot 10 and a pass in slot 11.
bool KNFieldScene::GuardRefusesClick(const KNHuman& npc) {
  KNHuman* p = Player;
  if (p == nullptr || p->GetCellBit0() != 0) return false;
  if (npc.Side > 0 && p->Side > 0 && npc.Side != p->Side && p->Side != 3) return true;
  const uint16_t mountWord = p->MountLook.Parts[0].Texture;
  if (p->MountMesh == nullptr || (mountWord >= 2 && (mountWord < 8 || mountWord > 14))) return false;
  const CharacterRecord& record = g_ObjectManager->OwnCharacter;
  if (record.Equipment[10].ItemIndex != 1742) return true;
  const int pass = record.Equipment[11].ItemIndex;
  if (pass >= 1760 && pass <= 1763) return false;
  ShowNoticeBar(StrDef(241), 4000);
  return true;
}

void KNFieldScene::OnNpcStatusClick(uint32_t now, KNHuman* npc) {
  if (npc == nullptr || g_ObjectManager == nullptr) return;
  const int kind = npc->Status.KindByte & 0x0F;
  const int face = npc->FaceItem;
  if (kind == 15 && GuardRefusesClick(*npc)) return;
  switch (kind) {
    case 13: AskAboutNpc(131, 13, npc->Id); return;
    case 10:
    case 15: {
      const bool gate = face == 51 && CellOf(npc->x) / 128 == 16 && CellOf(npc->z) / 128 == 16;
      AskAboutNpc(gate ? 404 : 152, kind, npc->Id);
      return;
    }
    case 4:
      if (face == 271) {
        AskAboutNpc(348, 271, npc->Id);
        return;
      }
      break;
    case 14:
      if (CarriesHighLevelOffering(g_ObjectManager->OwnCharacter) && Player != nullptr &&
          Player->Status.Level >= 299) {
        AskAboutNpc(233, 233, npc->Id);
        return;
      }
      break;
    default: break;
  }
  if (npc->Id == 0 || (kind == 9 && face == 51 && npc->Id >= 1000)) {
    // The box asks for a word; the server hears of the NPC at once.
    if (textInputBox != nullptr) textInputBox->SetVisible(1);
    if (auto* label = dynamic_cast<SText*>(FindLayoutControl(kTextInputLabel))) {
      textInputPurpose = 7;
      label->SetText(StrDef(136));
      if (ControlContainer != nullptr) ControlContainer->SetFocus(FindLayoutControl(fieldwindows::kTextInputEdit));
    }
  } else if (npc->Id >= 1000 && face == 58 && (kind == 11 || npc->Status.KindByte == 76)) {
    AskAboutNpc(152, 58, npc->Id);
    return;
  }
  SendNpcAction(npc->Id, 0);
  lastNpcClickTime = now;
}

void KNFieldScene::SendNpcAction(int32_t npcId, int32_t mode) {
  uint8_t request[kNpcActionSize] = {};
  WriteU32(request + 12, static_cast<uint32_t>(npcId));
  WriteU32(request + 16, static_cast<uint32_t>(mode));
  SendOwnRecord(request, kNpcActionSize, kNpcActionType);
}

SControl* KNFieldScene::FindLayoutControl(uint32_t id) const {
  return ControlContainer != nullptr ? ControlContainer->FindControl(id) : nullptr;
}
