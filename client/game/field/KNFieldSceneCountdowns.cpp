// The countdowns of delayed actions: quitting, going back to character or server
// selection, the respawn, the skill-99 cast, the channel change or kept item use, the
// relocation and a kept chat command. Each runs 5000 ms from its start and shows its
// seconds; one that needs a confirmation and has none after 6000 ms is dropped.
#include <cstdio>
#include <cstring>
#include <vector>

#include "game/characters/KNHuman.h"
#include "game/characters/PacketAttack.h"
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
#include "game/effects/KNSkillTownPortal.h"
#include "game/field/KNFieldScene.h"
#include "game/ui/SMessagePanel.h"
#include "platform/MessageLoop.h"

namespace {

// Turns start stamps into delayed actions. RunCountdowns passes each stamp to PhaseOf, with its
// confirmation byte if it has one, and acts on the answer: Waiting announces progress, Due carries
// the action out, Idle means there is no countdown. Quitting, the two selections and the kept chat
// command are handled in place, the other four in their own methods. The announcements share
// delayedSendValue, through which NewSecond lets one pass when the seconds change; the skill-99
// cast keeps its own step.
constexpr int32_t kCountdownMs = 5000, kUnconfirmedMs = 6000;
constexpr int kQuitText = 224, kCharacterSelectText = 225, kDelayedSendText = 223;
constexpr int kPortalSound = 159, kRespawnMotion = 14;

enum class Phase { Idle, Waiting, Due };

// Where a countdown stands; an unconfirmed one past 6000 ms is dropped here.
Phase PhaseOf(uint32_t& start, const uint8_t* confirm, uint32_t now) {
  if (start == 0) return Phase::Idle;
  // Unsigned subtraction stays right when the tick counter wraps: start 0xFFFFFF00 and now 0x100
  // give 512 ms.
  const uint32_t passed = now - start;
  const bool confirmed = confirm == nullptr || *confirm != 0;
  if (!confirmed && passed > static_cast<uint32_t>(kUnconfirmedMs)) {
    start = 0;
    return Phase::Idle;
  }
  // At exactly 5000 ms it still waits. Without a confirmation it goes on waiting up to 6000 ms, so
  // one that arrives at 5500 ms makes the action due at once.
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
  // The signed cast turns start - now into minus the time passed: after 1500 ms, (-1500 + 5000) /
  // 1000 gives 3, and the callers that show a text add 1 and show 4.
  const int32_t seconds = (static_cast<int32_t>(start - now) + kCountdownMs) / 1000;
  if (seconds == scene.delayedSendValue) return false;
  scene.delayedSendValue = seconds;
  scene.keyWalkActive = 0;
  return true;
}

void KNFieldScene::ShowStrDefMessage(int entry, int value, int32_t duration) {
  ShowMessage(FillNumber(StrDef(entry), value).c_str(), duration);
}

void KNFieldScene::ShowMessage(const char* text, int32_t duration) {
  if (NoticePanel == nullptr) return;
  NoticePanel->SetText(text, duration);
  NoticePanel->Show(1, 1);
}

// Returns 1 when quitting, either selection or the kept chat command is carried out, which also
// skips the checks after it; the four Run methods act without changing the result.
int KNFieldScene::RunCountdowns(uint32_t now) {
  auto seconds = [&](uint32_t start) { return (static_cast<int32_t>(start - now) + kCountdownMs) / 1000; };
  // Quit: the window closes; the application sends nothing more.
  switch (PhaseOf(g_QuitRequestTime, nullptr, now)) {
    case Phase::Due: platform::PostMessage(g_hWnd, platform::WM_CLOSE, 0, 0); return 1;
    case Phase::Waiting:
      if (NewSecond(*this, g_QuitRequestTime, now)) ShowStrDefMessage(kQuitText, seconds(g_QuitRequestTime) + 1, 2000);
      break;
    case Phase::Idle: break;
  }
  switch (PhaseOf(actionStamp1, nullptr, now)) {
    case Phase::Due:
      SendHeaderOnly(PacketType::LeaveToCharacterSelection);
      // No confirmation byte guards this stamp, so it has to be cleared here or the packet would
      // be sent again on the next call.
      actionStamp1 = 0;
      return 1;
    case Phase::Waiting:
      if (NewSecond(*this, actionStamp1, now)) ShowStrDefMessage(kCharacterSelectText, seconds(actionStamp1) + 1, 2000);
      break;
    case Phase::Idle: break;
  }
  switch (PhaseOf(actionStamp2, nullptr, now)) {
    case Phase::Due:
      actionStamp2 = 0;
      if (g_ObjectManager != nullptr) g_ObjectManager->ChangeScene(kSceneSelectServer);
      return 1;
    case Phase::Waiting:
      if (NewSecond(*this, actionStamp2, now)) ShowStrDefMessage(kQuitText, seconds(actionStamp2) + 1, 2000);
      break;
    case Phase::Idle: break;
  }
  // The respawn has to run before the skill-99 cast: its send clears delayedFlag, the cast's
  // confirmation, so a cast due in the same call is no longer sent.
  RunRespawnCountdown(now);
  RunSkill99Countdown(now);
  RunChannelCountdown(now);
  RunRelocationCountdown(now);
  switch (PhaseOf(actionStamp7, &delayedSendState[3], now)) {
    case Phase::Due:
      if (delayedSendState[3] != 1) break;
      SendPacketThrottled(delayedChatPacket, sizeof delayedChatPacket);
      std::memset(delayedChatPacket, 0, sizeof delayedChatPacket);
      actionStamp7 = 0;
      return 1;
    case Phase::Waiting:
      if (NewSecond(*this, actionStamp7, now)) ShowStrDefMessage(kDelayedSendText, seconds(actionStamp7) + 1, 2000);
      break;
    case Phase::Idle: break;
  }
  return 0;
}

void KNFieldScene::RunRespawnCountdown(uint32_t now) {
  switch (PhaseOf(actionStamp3, &delayedSendState[0], now)) {
    case Phase::Due:
      if (delayedSendState[0] != 1) break;
      SendHeaderOnly(PacketType::Respawn);
      delayedFlag = 0;  // a self-revival waiting behind it is given up
      if (Player != nullptr) {
        Player->Dying = 0;
        Player->SetAnimation(kRespawnMotion, 0);
      }
      // Clearing the confirmation keeps the packet from being sent twice. The stamp is left set:
      // PhaseOf then reports Waiting and zeroes it once more than 6000 ms have passed.
      delayedSendState[0] = 0;
      break;
    case Phase::Waiting:
      if (NewSecond(*this, actionStamp3, now)) ShowTownPortalEffect(actionStamp3);
      break;
    case Phase::Idle: break;
  }
}

// The skill-99 cast on oneself: the record the server gets, and every 2000 ms the same
// record played locally.
void KNFieldScene::BuildSkill99Record(uint8_t* bytes, uint8_t localOnly) const {
  PacketAttack attack;
  const uint16_t own = static_cast<uint16_t>(Player != nullptr ? Player->Id : 0);
  attack.Id = attack.AttackerId = own;
  int32_t x = Player != nullptr ? static_cast<int32_t>(Player->x) : 0;
  int32_t z = Player != nullptr ? static_cast<int32_t>(Player->z) : 0;
  // The end of the last sent move, when there is one, replaces the current position; a first
  // element of 0 counts as none.
  if (lastSentMoveEnd[0] != 0) x = lastSentMoveEnd[0], z = lastSentMoveEnd[1];
  attack.AttackerX = static_cast<int16_t>(x), attack.AttackerY = static_cast<int16_t>(z);
  attack.TargetX = static_cast<uint16_t>(x), attack.TargetY = static_cast<uint16_t>(z);
  attack.SkillIndex = 99;
  attack.Motion = -1;
  attack.AttackerMp = -1;
  attack.LocalOnly = localOnly;
  attack.Targets[0].Id = own;
  attack.Targets[0].Damage = -1;
  EncodeAttack(attack, bytes);
}

void KNFieldScene::RunSkill99Countdown(uint32_t now) {
  switch (PhaseOf(actionStamp5, &delayedFlag, now)) {
    case Phase::Due: {
      if (delayedFlag != 1) break;
      // Cleared before the check below, so a cast held back because an attack was sent less than
      // 1000 ms ago is skipped, not retried.
      delayedFlag = 0;
      uint8_t record[kAttackRecordSize];
      BuildSkill99Record(record, 0);
      const bool held = IsAttackType(g_LastSentType) && now - g_LastSendTick < 1000;
      if (!held && g_PacketSocket != nullptr) {
        g_PacketSocket->QueuePacket(record, kAttackSingleSize, g_PacketSocket->NextSendKey());
        g_PacketSocket->Flush();
        g_LastSentType = kPacketAttackSingle;
      }
      break;
    }
    case Phase::Waiting: {
      // The step is 2 up to 1000 ms, 1 up to 3000 ms and 0 after that, so the record is played up
      // to three times: at the start, just past 1000 ms and just past 3000 ms.
      const int32_t step = (static_cast<int32_t>(actionStamp5 - now) + kCountdownMs) / 2000;
      if (step == skill99EchoStep) break;
      skill99EchoStep = step;
      keyWalkActive = 0;
      uint8_t record[kAttackRecordSize];
      BuildSkill99Record(record, 1);
      OnPacketEvent(kPacketAttackSingle, record);
      break;
    }
    // Waiting gives steps 0 to 2, so -1 makes the first step of the next cast count as new.
    case Phase::Idle: skill99EchoStep = -1; break;
  }
}

void KNFieldScene::RunChannelCountdown(uint32_t now) {
  switch (PhaseOf(actionStamp4, &delayedSendState[1], now)) {
    case Phase::Due:
      if (delayedSendState[1] != 1) break;
      // Two actions share this stamp and confirmation byte: a chosenChannel other than 0 selects
      // the channel change, 0 the kept item use. That is why chosenChannel is zeroed once it has
      // been sent.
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
      break;
    case Phase::Waiting:
      if (NewSecond(*this, actionStamp4, now)) ShowTownPortalEffect(actionStamp4);
      break;
    case Phase::Idle: break;
  }
}

void KNFieldScene::RunRelocationCountdown(uint32_t now) {
  switch (PhaseOf(actionStamp6, &delayedSendState[2], now)) {
    case Phase::Due: {
      const uint8_t choice = delayedSendState[2];
      if (choice != 1 && choice != 2) break;  // any other value keeps it waiting
      const char* name = choice == 1 ? serverText : delayedText;
      // strnlen stops at sizeof serverText, so a full serverText without a terminator is not read
      // past its end.
      SendCommand("relo", std::string_view(name, strnlen(name, sizeof serverText)));
      delayedSendState[2] = 0;
      break;
    }
    case Phase::Waiting:
      if (NewSecond(*this, actionStamp6, now)) ShowTownPortalEffect(actionStamp6);
      break;
    case Phase::Idle: break;
  }
}

void KNFieldScene::ShowTownPortalEffect(uint32_t countdownStart) {
  PlaySoundIndex(kPortalSound);
  // The sound plays on each call, but frameValueG holds the start stamp of the last effect, so a
  // countdown gets one effect. While ClickLockWord is set the stamp is not stored, and a later
  // second tries again.
  if (Player == nullptr || countdownStart == frameValueG || Player->ClickLockWord != 0) return;
  frameValueG = countdownStart;
  const float at[3] = {Player->x, Player->height, Player->z};
  CreateEffect<KNSkillTownPortal>(at, 0);
}
