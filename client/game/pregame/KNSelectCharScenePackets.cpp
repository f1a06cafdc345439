// The server's answers in the character scene: created, deleted and refused characters,
// the roster list, the world entry, the slot actions of the name-confirmed deletion, the
// numeric password's verdicts and the card effect.
#include <cstring>
#include <span>

#include "game/core/TimerManager.h"
#include "game/core/data/GameTables.h"
#include "game/core/data/LittleEndian.h"
#include "game/core/data/PacketEnterWorldResult.h"
#include "game/core/data/TextLines.h"
#include "game/core/net/PacketMinimumSize.h"
#include "game/core/net/PacketType.h"
#include "game/core/net/PlaySoundIndex.h"
#include "game/core/profile/LoginProfile.h"
#include "game/core/scene/EnterWorld.h"
#include "game/core/scene/ObjectManager.h"
#include "game/effects/skills/KNSkillJudgement.h"
#include "game/pregame/KNSelectCharScene.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/controls/SEditableText.h"
#include "game/ui/controls/SMessagePanel.h"
#include "game/windows/options/ChatChannels.h"

namespace {

// Applies the server's answers to the character scene. OnPacketEvent lets the base scene look
// first, then HandleAnswer picks the step by packet type. Answers to a request clear
// PendingRequest, which until then makes OnControlEvent ignore everything but options and back.
// Roster changes go through LoadRoster with a full set of pages, and the numeric verdicts move
// NumericPasswordStage on from the value the keypad code left.
enum : uint16_t {
  kCharCreated = 0x110, kCharDeleted = 0x112, kEnterWorldResult = 0x114, kNoticeC = 0x119, kNoticeA = 0x11A,
  kNoticeB = 0x11B, kSlotInfo = 0x1D6, kCharacterList = 0x1E1, kCardEffect = 0x3B4, kNameDeleteOn = 0x7A9,
  kSlotAction = 0xFAA, kNumericAccepted = 0xFDE, kNumericRefused = 0xFDF,
};
constexpr uint16_t kCharacterListSize = 3632, kLongNotice = 140;
constexpr int kSelectSound = 57;
constexpr int kPromptText = 236, kNewPasswordText = 238;
constexpr int kRenameEntry = 202, kDeletedEntry = 201;

}  // namespace

int KNSelectCharScene::OnPacketEvent(int type, const uint8_t* packet) {
  // A delete request answered by a long server notice is over: the scene takes input again.
  if (packet != nullptr && PendingRequest == kPendingDelete && PacketTypeField(packet) == PacketType::NoticeText &&
      ReadU16(packet + 6) == 0 && PacketSizeField(packet) >= kLongNotice)
    PendingRequest = 0;
  // The notice check has to come before this call, because the base scene may take the packet
  // itself and return 1.
  if (KNScene::OnPacketEvent(type, packet) == 1) return 1;
  if (packet == nullptr || !IsCurrent()) return 0;
  // Handlers such as OnSlotAction read at fixed offsets without checking the length themselves, so
  // the size is checked first.
  if (!HasMinimumSize(packet)) return 0;
  return HandleAnswer(PacketTypeField(packet), packet, PacketSizeField(packet));
}

int KNSelectCharScene::HandleAnswer(uint16_t type, const uint8_t* packet, uint16_t size) {
  switch (type) {
    case kCharCreated:
      PendingRequest = 0;
      if (NoticePanel != nullptr) NoticePanel->Show(0, 0);
      PlaySoundIndex(kSelectSound);
      PlayCameraAction(1);
      OnLegacyPage(packet);
      return 1;
    case kCharDeleted:
      PendingRequest = 0;
      if (NoticePanel != nullptr) NoticePanel->Show(0, 0);
      OnLegacyPage(packet);
      return 1;
    case kEnterWorldResult: OnEnterWorld(packet, size); return 1;
    case kNoticeC: PendingRequest = 0, NoticeEntry(21); return 1;
    case kNoticeA: PendingRequest = 0, NoticeEntry(19); return 1;
    case kNoticeB: PendingRequest = 0, NoticeEntry(20); return 1;
    case kSlotInfo: {
      const int32_t card = ReadI32(packet + 12);
      // Bytes 16 to 27 of the packet land in the first 12 of the card's block; a card outside 0 to
      // 3 is ignored, though the packet still counts as handled.
      if (card >= 0 && card < 4 && g_ObjectManager != nullptr) {
        std::memcpy(g_ObjectManager->SelectCharBlock[card], packet + 16, 8);
        std::memcpy(g_ObjectManager->SelectCharBlock[card] + 8, packet + 24, 4);
      }
      return 1;
    }
    case kCharacterList: {
      // Page p is copied from 16 + p * kCharacterPageSize, so a list of another length is declined
      // before any copy.
      if (size != kCharacterListSize) return 0;
      // A full list ends legacy mode: OnLegacyPage stops replacing the roster, and FirstFreeSlot
      // may offer slots above 3.
      Legacy = 0;
      PendingRequest = 0;
      RosterPages pages;
      for (int p = 0; p < kRosterPages; ++p) std::memcpy(pages[p].data(), packet + 16 + p * kCharacterPageSize, kCharacterPageSize);
      LoadRoster(pages);
      return 1;
    }
    case kCardEffect: OnCardEffect(ReadI32(packet + 12)); return 1;
    case kNameDeleteOn: g_NameDeleteMode = 1; return 1;
    case kSlotAction: OnSlotAction(packet); return 1;
    case kNumericAccepted: OnNumericAccepted(); return 1;
    case kNumericRefused: OnNumericRefused(); return 1;
    default: return 0;
  }
}

// The created or deleted answer's page is the roster only while the list never came.
void KNSelectCharScene::OnLegacyPage(const uint8_t* packet) {
  if (Legacy == 0) return;
  // The answer carries one page, so the others go in zeroed and the roster is replaced as a whole.
  RosterPages pages{};
  std::memcpy(pages[0].data(), packet + 16, kCharacterPageSize);
  LoadRoster(pages);
}

void KNSelectCharScene::OnEnterWorld(const uint8_t* packet, uint16_t size) {
  // Cleared before the record is checked, so a record that is not taken does not leave the scene
  // waiting.
  PendingRequest = 0;
  if (!TakeEnterWorldRecord(packet, size, SlotlessEntry::TakesTime)) return;
  // The field scene, once made, loads the options and sends the channel toggles.
  g_ObjectManager->ChangeScene(kSceneField);
}

void KNSelectCharScene::OnSlotAction(const uint8_t* packet) {
  // Any slot answer ends the wait, even one with an index out of range, so that OnPicked can ask
  // again.
  NameDeletePending = 0;
  const int32_t code = ReadI32(packet + 12), index = ReadI32(packet + 16);
  if (index < 0 || index >= kRosterSlots) return;
  switch (code) {
    case 0: {
      const char* typed = renameEdit != nullptr ? renameEdit->GetEditText() : "";
      // The notice prefers the typed name, which is copied before the edit is emptied. Index 6
      // means card 2 of page 1.
      const std::string name = typed[0] != '\0' ? std::string(typed) : page::Name(Pages[index / kPageCharacters].data(), index % kPageCharacters);
      if (renameEdit != nullptr) renameEdit->SetEditText("");
      Notice(FillPattern(StrDef(kDeletedEntry), {name}).c_str(), 3500);
      // LoadRoster keeps the present Pages as the previous ones for its comparison, so the card is
      // cleared in a copy and not in place.
      RosterPages copy = Pages;
      page::Clear(copy[index / kPageCharacters].data(), index % kPageCharacters);
      LoadRoster(copy);
      return;
    }
    case 1:
      // The server wants the name typed: this panel's OK leads to OnRenameOk, which sends the
      // second request.
      if (renamePanel != nullptr) renamePanel->SetVisible(1);
      NoticeEntry(kRenameEntry, 3500);
      if (renameEdit != nullptr) ControlContainer->SetFocus(renameEdit);
      return;
    case 2: return NoticeEntry(203);
    case 3: return NoticeEntry(205);
    case 4: return NoticeEntry(1131);
    default: return NoticeEntry(204);
  }
}

void KNSelectCharScene::OnNumericAccepted() {
  // Stage 2 awaits the plain password check, 3 the old password's check in a change, and 5 the new
  // password's. In any other stage the verdict changes nothing.
  if (NumericPasswordStage == 2) {
    KeepNumericPassword(NumericText);
    NumericPasswordStage = 1;
  } else if (NumericPasswordStage == 3) {
    std::memset(NumericText, 0, sizeof NumericText);
    if (numericEdit != nullptr) {
      Notice(UIString(kNewPasswordText).c_str(), 2000);
      NumericPasswordStage = 4;
    } else {
      NumericPasswordStage = 1;
    }
    ShuffleKeypad();
    if (numericPanel != nullptr) numericPanel->SetVisible(1);
  } else if (NumericPasswordStage == 5) {
    // The new password was confirmed and the server took it: the change is over, and the
    // profile keeps the new one (the old one would be refused at the next login).
    KeepNumericPassword(NewNumericText);
    std::memset(NewNumericText, 0, sizeof NewNumericText);
    NumericPasswordStage = 1;
  }
}

void KNSelectCharScene::OnNumericRefused() {
  if (numericPanel != nullptr) numericPanel->SetVisible(1);
  // Back to stage 0 whatever was being checked, so a change refused half-way begins again with the
  // old password.
  NumericPasswordStage = 0;
  ShuffleKeypad();
  Notice(UIString(kPromptText).c_str(), 2000);
}

// A judgement effect at the card's place in the set, for cards 0..3 only.
void KNSelectCharScene::OnCardEffect(int card) {
  if (card < 0 || card > 3) return;
  const float ax = ShowcaseAnchor[0], az = ShowcaseAnchor[1], c = static_cast<float>(card);
  // The places form two arms meeting at the anchor, which stays free: cards 0 and 1 lie at az -
  // 2.8 and az - 1.4 with x unchanged, cards 2 and 3 at ax - 1.4 and ax - 2.8 with z unchanged.
  const float position[3] = {card < 2 ? ax : ax - 1.4f * (c - 1), 0, card < 2 ? az - 2.8f + 1.4f * c : az};
  CreateEffect<KNSkillJudgement>(position, 1, 0.1f);
}
