// The countdowns of delayed actions: quitting, going back to character or server
// selection, the respawn, the skill-99 cast, the channel change or kept item use, the
// relocation and a kept chat command. Each runs 5000 ms from its start and shows its
// seconds; one that needs a confirmation and has none after 6000 ms is dropped.
#include <cstdio>
#include <cstring>
#include <vector>

#include "game/characters/KNHuman.h"
#include "game/characters/combat/PacketAttack.h"
#include "game/core/app/NewApp.h"
#include "game/core/data/GameTables.h"
#include "game/core/data/LittleEndian.h"
#include "game/core/data/TextLines.h"
#include "game/core/net/ChatCommand.h"
#include "game/core/net/PacketSocket.h"
#include "game/core/net/PacketType.h"
#include "game/core/net/PlaySoundIndex.h"
#include "game/core/net/SendPacket.h"
#include "game/core/scene/ObjectManager.h"
#include "game/effects/KNEffect.h"
#include "game/effects/skills/KNSkillTownPortal.h"
#include "game/field/KNFieldScene.h"
#include "game/ui/controls/SMessagePanel.h"
#include "platform/MessageLoop.h"

namespace {

constexpr int32_t kCountdownMs = 5000, kUnconfirmedMs = 6000;
constexpr int kQuitText = 224, kCharacterSelectText = 225, kDelayedSendText = 223;
constexpr int kPortalSound = 159, kRespawnMotion = 14;

enum class Phase { Idle, Waiting, Due };

// Where a countdown stands; an unconfirmed one past 6000 ms is dropped here.
Phase PhaseOf(uint32_t& start, const uint8_t* confirm, uint32_t now) {
  if (start == 0) return Phase::Idle;
  const uint32_t passed = now - start;
  const bool confirmed = confirm == nullptr || *confirm != 0;
  if (!confirmed && passed > static_cast<uint32_t>(kUnconfirmedMs)) {
    start = 0;
    return Phase::Idle;
  }
  return passed > static_cast<uint32_t>(kCountdownMs) && confirmed ? Phase::Due : Phase::Waiting;
}

void SendHeaderOnly(uint16_t type) {
  uint8_t packet[12] = {};
  WriteU16(packet + 4, type);
  WriteU16(packet + 6, static_cast<uint16_t>(g_ObjectManager != nullptr ? g_ObjectManager->OwnObjectId : 0));
  SendPacketThrottled(packet, sizeof packet);
}

void SendCommand(std::string_view word, std::string_view text) {
  std::vector<uint8_t> record =
      BuildChatCommand(static_cast<uint16_t>(g_ObjectManager != nullptr ? g_ObjectManager->OwnObjectId : 0), word, text);
  SendPacketThrottled(record.data(), static_cast<int>(record.size()));
}

}  // namespace

// The seconds value of a countdown changed: 1 then (keyboard walking stops with it).
static bool NewSecond(KNFieldScene& scene, uint32_t start, uint32_t now) {
  const int32_t seconds = (static_cast<int32_t>(start - now) + kCountdownMs) / 1000;
  if (seconds == scene.delayedSendValue) return false;
  scene.delayedSendValue = seconds;
  scene.keyWalkActive = 0;
  return true;
}

// One countdown's frame: `due` acts once its time is up (true: the frame ends), `waiting`
// runs in every frame before.
template <class Due, class Waiting>
static bool Countdown(uint32_t& start, const uint8_t* confirm, uint32_t now, Due due, Waiting waiting) {
  switch (PhaseOf(start, confirm, now)) {
    case Phase::Due: return due();
    case Phase::Waiting: waiting(); return false;
    case Phase::Idle: return false;
  }
  return false;
}

void KNFieldScene::ShowStrDefMessage(int entry, int value, int32_t duration) {
  ShowMessage(FillNumber(StrDef(entry), value).c_str(), duration);
}

void KNFieldScene::ShowMessage(const char* text, int32_t duration) {
  if (NoticePanel == nullptr) return;
  NoticePanel->SetText(text, duration);
  NoticePanel->Show(1, 1);
}

int KNFieldScene::RunCountdowns(uint32_t now) {
  // Per second: a notice with the seconds left, or the portal effect.
  auto notice = [&](int entry, const uint32_t& start) {
    return [&, entry] {
      if (NewSecond(*this, start, now))
        ShowStrDefMessage(entry, (static_cast<int32_t>(start - now) + kCountdownMs) / 1000 + 1, 2000);
    };
  };
  auto portal = [&](const uint32_t& start) {
    return [&] {
      if (NewSecond(*this, start, now)) ShowTownPortalEffect(start);
    };
  };
  const auto quit = [&] {
    platform::PostMessage(g_hWnd, platform::WM_CLOSE, 0, 0);
    return true;
  };
  if (Countdown(g_QuitRequestTime, nullptr, now, quit, notice(kQuitText, g_QuitRequestTime))) return 1;
  const auto characterSelection = [&] {
    SendHeaderOnly(PacketType::LeaveToCharacterSelection);
    actionStamp1 = 0;
    return true;
  };
  if (Countdown(actionStamp1, nullptr, now, characterSelection, notice(kCharacterSelectText, actionStamp1))) return 1;
  const auto serverSelection = [&] {
    actionStamp2 = 0;
    if (g_ObjectManager != nullptr) g_ObjectManager->ChangeScene(kSceneSelectServer);
    return true;
  };
  if (Countdown(actionStamp2, nullptr, now, serverSelection, notice(kQuitText, actionStamp2))) return 1;
  Countdown(actionStamp3, &delayedSendState[0], now, [&] { return RespawnNow(); }, portal(actionStamp3));
  Countdown(actionStamp5, &delayedFlag, now, [&] { return CastSkill99Now(now); }, [&] { EchoSkill99(now); });
  Countdown(actionStamp4, &delayedSendState[1], now, [&] { return ChangeChannelNow(now); }, portal(actionStamp4));
  Countdown(actionStamp6, &delayedSendState[2], now, [&] { return RelocateNow(); }, portal(actionStamp6));
  const auto delayedSend = [&] {
    if (delayedSendState[3] != 1) return false;
    SendPacketThrottled(delayedChatPacket, sizeof delayedChatPacket);
    std::memset(delayedChatPacket, 0, sizeof delayedChatPacket);
    actionStamp7 = 0;
    return true;
  };
  return Countdown(actionStamp7, &delayedSendState[3], now, delayedSend, notice(kDelayedSendText, actionStamp7)) ? 1 : 0;
}

bool KNFieldScene::RespawnNow() {
  if (delayedSendState[0] != 1) return false;
  SendHeaderOnly(PacketType::Respawn);
  delayedFlag = 0;  // a self-revival waiting behind it is given up
  if (Player != nullptr) {
    Player->Dying = 0;
    Player->AwaitingRespawn = 1;
    Player->SetAnimation(kRespawnMotion, 0);
  }
  delayedSendState[0] = 0;
  return false;
}

// The skill-99 cast on oneself: the record the server gets, and every 2000 ms the same
// record played locally.
void KNFieldScene::BuildSkill99Record(uint8_t* bytes, uint8_t localOnly) const {
  const uint16_t own = static_cast<uint16_t>(Player != nullptr ? Player->Id : 0);
  int32_t x = Player != nullptr ? static_cast<int32_t>(Player->x) : 0;
  int32_t z = Player != nullptr ? static_cast<int32_t>(Player->z) : 0;
  if (lastSentMoveEnd[0] != 0) x = lastSentMoveEnd[0], z = lastSentMoveEnd[1];
  PacketAttack attack = SelfCastAttack(kPacketAttackSingle, own, x, z, 99);
  attack.LocalOnly = localOnly;
  EncodeAttack(attack, bytes);
}

// Queued directly, unless an attack record went out less than a second ago.
bool KNFieldScene::CastSkill99Now(uint32_t now) {
  if (delayedFlag != 1) return false;
  delayedFlag = 0;
  uint8_t record[kAttackRecordSize];
  BuildSkill99Record(record, 0);
  const bool held = IsAttackType(g_LastSentType) && now - g_LastSendTick < 1000;
  if (held || g_PacketSocket == nullptr) return false;
  g_PacketSocket->QueuePacket(record, kAttackSingleSize, g_PacketSocket->NextSendKey());
  g_PacketSocket->Flush();
  g_LastSentType = kPacketAttackSingle;
  return false;
}

void KNFieldScene::EchoSkill99(uint32_t now) {
  const int32_t step = (static_cast<int32_t>(actionStamp5 - now) + kCountdownMs) / 2000;
  if (step == skill99EchoStep) return;
  skill99EchoStep = step;
  keyWalkActive = 0;
  uint8_t record[kAttackRecordSize];
  BuildSkill99Record(record, 1);
  EchoAttack(record, static_cast<uint16_t>(Id), 0);
}

// The channel chosen in the channel window, or else the kept item use.
bool KNFieldScene::ChangeChannelNow(uint32_t now) {
  if (delayedSendState[1] != 1) return false;
  if (chosenChannel != 0) {
    delayedSendTime = now;
    SendCommand("srv", std::to_string(chosenChannel));
    chosenChannel = 0;
  } else {
    SendPacketThrottled(delayedItemUsePacket, sizeof delayedItemUsePacket);
    std::memset(delayedItemUsePacket, 0, sizeof delayedItemUsePacket);
    lastItemUseTime = now;
  }
  delayedSendState[1] = 0;
  return false;
}

// The first or second kept name; any other choice keeps the countdown waiting.
bool KNFieldScene::RelocateNow() {
  const uint8_t choice = delayedSendState[2];
  if (choice != 1 && choice != 2) return false;
  const char* name = choice == 1 ? serverText : delayedText;
  SendCommand("relo", std::string_view(name, strnlen(name, sizeof serverText)));
  delayedSendState[2] = 0;
  return false;
}

void KNFieldScene::ShowTownPortalEffect(uint32_t countdownStart) {
  PlaySoundIndex(kPortalSound);
  if (Player == nullptr || countdownStart == frameValueG || Player->ClickLockWord != 0) return;
  frameValueG = countdownStart;
  const float at[3] = {Player->x, Player->height, Player->z};
  CreateEffect<KNSkillTownPortal>(at, 0);
}
