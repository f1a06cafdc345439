// The character's packet slot: the guard, the move log and routing by move kind, the switch
// on the record type, and the small records it answers itself (name colour, currencies,
// the trade's cancel and confirmation, a battle challenge).
#include <cstdio>
#include <cstring>

#include "game/characters/CurrentFieldScene.h"
#include "game/characters/KNHuman.h"
#include "game/characters/records/HumanRecordHelpers.h"
#include "game/core/Log.h"
#include "game/core/data/GameTables.h"
#include "game/core/data/LittleEndian.h"
#include "game/core/data/TextLines.h"
#include "game/core/net/PacketHeader.h"
#include "game/core/net/PacketMinimumSize.h"
#include "game/core/net/PacketType.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/controls/SButton.h"
#include "game/ui/controls/SMessageBox.h"
#include "game/ui/controls/SText.h"

namespace {

constexpr int kPositionLimit = 5000;
constexpr uint32_t kMarkedBackground = 0x5500AA00;
constexpr int kTradeWindow = 576, kOwnConfirmButton = 617;
constexpr int kChallengeQuestion = 153, kChallengeSecondLine = 154, kChallengeContext = 927;

}  // namespace

// A result of 0 means the record was not taken: the character is removed, the packet is null, the
// header's id is another character's, the packet is too short, or the type has no case. Cases
// answered here return 1 even when they change nothing, and the others return their handler's
// result.
int KNHuman::OnPacketEvent(int, const uint8_t* packet) {
  if (IsRemoved() || packet == nullptr) return 0;
  const PacketHeader header = PacketHeader::Read(packet);
  if (header.ID != Id) return 0;
  // The size test has to come before the second switch, because the cases and handlers there read
  // fixed offsets, such as +48 and +50 for a move, without testing the length again.
  switch (header.Type) {
  case PacketType::HumanLeave: case PacketType::HumanPoints: case PacketType::InventoryReload:
  case PacketType::HumanHeal: case PacketType::NameColor: case PacketType::SecondCurrency:
  case PacketType::RecordUpdate: case PacketType::MoveTo: case PacketType::MoveAction: case PacketType::Move:
  case PacketType::MotionRequest: case PacketType::Trade: case PacketType::TradeCancel:
  case PacketType::TradeConfirmed: case PacketType::BattleChallenge: case PacketType::MeshEffect:
  case PacketType::GoldSet: case PacketType::AffectRefresh:
    if (!HasMinimumSize(packet)) return 0;
    break;
  default:
    break;
  }
  switch (header.Type) {
  case PacketType::MoveTo:
  case PacketType::MoveAction:
  case PacketType::Move: {
    // Both coordinates are read unsigned, so a -1 arrives as 65535 and counts as beyond the limit.
    // The test only writes a log line; the record is still routed by its kind.
    const uint16_t targetX = ReadU16(packet + 48), targetZ = ReadU16(packet + 50);
    if (targetX > kPositionLimit || targetZ > kPositionLimit)
      LogPrintf("\nError Position [X:%d Y:%d] MSG Type : 0x%X\n", targetX, targetZ, header.Type);
    // Kinds 0 and 2 share the plain move and 7 is the jump. A negative kind is taken without
    // moving anything, and whatever is left, such as 1, 3 or 8, goes to the special move.
    const int32_t kind = ReadI32(packet + 16);
    if (kind == 0 || kind == 2) return OnMovePacket(packet);
    if (kind == 7) return OnJumpPacket(packet);
    if (kind < 0) return 1;
    return OnSpecialMovePacket(packet);
  }
  case PacketType::HumanLeave: return OnRemovePacket(packet);
  case PacketType::HumanPoints: return OnHpMpPacket(packet);
  case PacketType::HumanLook: return OnItemSlotPacket(packet);
  case PacketType::InventoryReload: return OnGridRefreshPacket(packet);
  case PacketType::HumanHeal: return OnHpChangePacket(packet);
  case PacketType::Whisper: return OnSayPacket(packet);
  case PacketType::Chat: return OnChatPacket(packet);
  case PacketType::HumanEquipment: return OnCharacterUpdatePacket(packet);
  case PacketType::RecordUpdate: return OnRecordFlagsPacket(packet);
  case PacketType::MotionRequest: return OnMotionPacket(packet);
  case PacketType::HumanLookRefresh: return OnLookPacket(packet);
  case PacketType::Trade: return OnTradePacket(packet);
  case PacketType::MeshEffect: return OnMeshEffectPacket(packet);
  case PacketType::AffectRefresh: return OnAffectRefreshPacket(packet);
  case PacketType::NameColor:
    if (ReadI32(packet + 12) == 4) {
      // The comma keeps both assignments under the one null test. The flag below is set whether or
      // not there is a label.
      if (NameTag != nullptr) NameTag->hasBackground = 1, NameTag->background.color = kMarkedBackground;
      NameColorFlag = 1;
    } else {
      NameColorFlag = 0;
    }
    return 1;
  case PacketType::SecondCurrency:
  case PacketType::GoldSet:
    // Both types carry their amount at +12 and differ only in the field it goes to. Other
    // characters' records are taken without effect, since only the own character's amounts are
    // kept here.
    if (IsLocalPlayer() && g_ObjectManager != nullptr) {
      const int32_t value = ReadI32(packet + 12);
      if (header.Type == PacketType::GoldSet)
        g_ObjectManager->OwnCharacter.Gold = value;
      else
        g_ObjectManager->SecondCounter = value;
      if (KNFieldScene* field = CurrentFieldScene()) field->RefreshStatusDisplay(0);
    }
    return 1;
  case PacketType::TradeCancel:
    if (IsLocalPlayer() && g_ObjectManager != nullptr) {
      uint8_t* trade = g_ObjectManager->TradeBuffer;
      // A zero partner id at +154 marks that no trade is running: OnTradePacket then treats the
      // next offer with a partner as a new one and asks the question again. Byte 152 is the own
      // confirmation mark.
      WriteU16(trade + 154, 0);
      trade[152] = 0;
      g_FieldHoverItemIndex = -1;
      // The server ended the trade: the window is hidden first, so that closing it sends
      // no cancel of its own (a visible window's close tells the server).
      SControl* window = CurrentSceneControl(kTradeWindow);
      if (KNFieldScene* field = CurrentFieldScene(); field != nullptr && window != nullptr && window->visible != 0) {
        window->SetVisible(0);
        field->ShowTradeWindow(false);
      }
    }
    return 1;
  case PacketType::TradeConfirmed:
    // The cast gives null both for a missing control and for one that is not a button, so a scene
    // without the trade window just takes the record.
    if (auto* button = dynamic_cast<SButton*>(CurrentSceneControl(kOwnConfirmButton))) button->ShowSelected(1);
    return 1;
  case PacketType::BattleChallenge: {
    const int32_t challengerId = ReadI32(packet + 12);
    auto* challenger =
        g_ObjectManager != nullptr ? dynamic_cast<KNHuman*>(g_ObjectManager->FindNodeInGroup2(challengerId)) : nullptr;
    SMessageBox* box = g_CurrentScene != nullptr ? g_CurrentScene->QuestionBox : nullptr;
    // Without a known challenger or a question box there is nothing to ask, yet the record still
    // counts as taken.
    if (challenger == nullptr || box == nullptr) return 1;
    static constexpr const char* kModes[] = {"1 : 1", "5 : 5", "10 : 10", "All : All"};
    // Taken & 3: a negative mode picks a text like its positive remainder would.
    const char* mode = kModes[ReadI32(packet + 16) & 3];
    // One byte longer than Name and zeroed, so the copy ends in a zero even when the name fills
    // its whole array.
    char name[sizeof Name + 1] = {};
    std::memcpy(name, challenger->Name, sizeof Name);
    char text[128] = {};
    const std::string question = FillPattern(StrDef(kChallengeQuestion), {name, mode});
    std::snprintf(text, sizeof text, "%s", question.c_str());
    box->SetMessage(text, kChallengeContext, StrDef(kChallengeSecondLine));
    box->SetVisible(1);
    // The box keeps the challenger's id, not the pointer, so it holds no link to a character that
    // may leave while the question is open.
    box->TargetId = challengerId;
    return 1;
  }
  default:
    return 0;
  }
}
