// The field's frame step: everything the field does on its own each frame, in a fixed
// order. The stages below run the order; the steps of each concern live beside it
// (KNFieldSceneFrameZones, ...Sky, ...Notices, ...Timers, ...Walk, KNFieldSceneCountdowns).
#include <cmath>
#include <cstring>

#include "game/characters/KNHuman.h"
#include "game/core/TimerManager.h"
#include "game/core/input/EventTranslator.h"
#include "game/core/data/LittleEndian.h"
#include "game/core/net/PacketSocket.h"
#include "game/core/net/PacketType.h"
#include "game/core/net/SendPacket.h"
#include "game/core/scene/ObjectManager.h"
#include "game/effects/billboards/KNEffectBillBoard2.h"
#include "game/effects/meshes/KNEffectMesh.h"
#include "game/effects/weather/WeatherArea.h"
#include "game/field/KNFieldScene.h"
#include "game/field/chat/ChatRows.h"
#include "game/field/combat/CombatTune.h"
#include "game/ui/controls/SListBox.h"
#include "game/ui/controls/SListBoxItem.h"
#include "game/ui/controls/SMessagePanel.h"
#include "game/ui/touch/TouchHud.h"
#include "game/windows/status/CharStateSkin.h"
#include "game/world/items/KNItem.h"
#include "game/world/terrain/KNGround.h"
#include "platform/Clock.h"

uint32_t g_LoopingSoundStamp = 0;
int32_t g_ArenaBoxFlag = 0;

namespace {

constexpr int kMachineSound = 6;
constexpr uint32_t kSettleMs = 3000, kNoticeRepostMs = 180000, kRespawnWaitMs = 180000;
constexpr uint32_t kKeepAliveMs = 250000;
constexpr int32_t kReturnToTownQuestion = 11;
constexpr uint32_t kNoticeRepostColour = 0xFFFFF6A6;

uint32_t Now() { return g_TimerManager != nullptr ? g_TimerManager->GetServerTime() : 0; }

uint16_t OwnId() { return static_cast<uint16_t>(g_ObjectManager != nullptr ? g_ObjectManager->OwnObjectId : 0); }

// A header-only request from the own object.
void SendOwnHeader(uint16_t type) {
  uint8_t packet[12] = {};
  WriteU16(packet + 4, type);
  WriteU16(packet + 6, OwnId());
  SendPacketThrottled(packet, sizeof packet);
}

}  // namespace

int KNFieldScene::FrameMove(uint32_t time) {
  // Presses the mouse still holds back when the view comes on screen were made on the
  // loading screen, before it: shown later, they would walk toward ground nobody saw.
  if (viewFrames < kViewShownFrames && ++viewFrames == kViewShownFrames && g_EventTranslator != nullptr)
    g_EventTranslator->ForgetUnreadButtons();
  if (g_LookRefreshPending == 1) {
    ApplyPlayerEquipmentLook();
    g_LookRefreshPending = 0;
  }
  const uint32_t now = Now();
  if (!StepOptionsAndWindows(now, time)) return 1;
  if (!StepPlayerState(now)) return 1;
  const int x = static_cast<int>(Player->x), z = static_cast<int>(Player->z);
  const bool townCell = Player->GetCellBit0() != 0;
  StepNoticeRepost(now);
  if (now - g_LoopingSoundStamp > 1000) StopLoopingSound(kMachineSound);
  if (areaPanel != nullptr && areaPanel->visible != 0 && areaPanelKind == 11 && OwnCharacterRecord() != nullptr &&
      OwnCharacterRecord()->Status.Hp > 0)
    areaPanel->SetVisible(0);
  // The server may bring the character back while the return question is still up (a
  // revival, or the answer to a return asked before): the question goes with the death.
  CloseQuestionOnceAlive(kReturnToTownQuestion);
  StepHeldAttributeButtons(now);
  StepCompass();
  StepMinimapMarkers();
  StepClickMarker(now);
  StepSafeArea(x, z);
  StepArenaZone(x, z, now);
  StepArenaClock();
  if (coordinatesPanel != nullptr && x >> 7 == 6 && z >> 7 == 28) coordinatesPanel->SetVisible(0);
  StepBorderShop(x, z);
  StepMusic(x, z, townCell, now);
  StepCoordinates(x, z);
  StepBuffTimers(now);
  StepKeyboardWalking(now);
  StepWalkFollowUp();
  SendMoveRoute(now);
  StepPendingResurrection(now);
  StepPickUp();
  StepScreenFlash(now);
  StepAmbientSounds(x, z);
  StepSky(x, z, now);
  StepAmbientEffects(x, z, now);
  StepHighlandShow(x, z, now);
  StepSkillCooldowns(now);
  RefreshToggleSkillIcons();
  StepBlankChatLine(now);
  StepEventTimer(x >> 7, z >> 7, now);
  StepAutoAttack(now);
  if (!StepAreaNotices(x, z, now)) return 1;
  StepFixedSpots();
  if (clickFrameFlag == 1) clickFrameFlag = 0;
  StepKeepAlive();
  StepPartyNameColours();
  return 1;
}

// Option reload, the base frame, the chat and window timers and the countdowns; false
// when a countdown ended the frame.
bool KNFieldScene::StepOptionsAndWindows(uint32_t now, uint32_t time) {
  if (g_CombatTuneLoaded == 0 || now - g_CombatTuneLoadTime >= static_cast<uint32_t>(g_CombatTune.ReloadSeconds)) {
    LoadCombatTune();
    g_CombatTuneLoadTime = now;
  }
  if (touchHud != nullptr) touchHud->Update();
  KNScene::FrameMove(time);
  SyncChatPanel();
  // The built-in status frame keeps its bars in place and each value pair centred on its bar
  // as the numbers change; the newer skin, once it has restyled the frame, lays it out itself.
  if (GetCharStateSkin()->applied == 0) ApplyCharStateSkin();
  auctionWindow.FrameMove(now);
  readyCheckWindow.FrameStep(now);
  StepResurrectionBar(now);
  RefreshPlatinumText();
  UpdateMountDropPanel(now);
  exchangeWindow.FrameMove(now);
  StepChannelWindow();
  return RunCountdowns(now) != 1;
}

// The halted field, the per-player steps of other concerns, the event
// fields, the settle flag, the arena box and the automatic respawn; false when the frame
// ends (a halted field, or no player or field).
bool KNFieldScene::StepPlayerState(uint32_t now) {
  if (FieldHalted == 1) {
    ShowMessage("Critical Data Error In Client", 0);
    return false;
  }
  if (Player == nullptr || Ground == nullptr) return false;
  StepScriptedRide(now);
  RefreshBuffIcons(now);
  RefreshTargetPanel();
  StepMessagePanelPlacement();
  UpdateAutoAttackState(now);
  ApproachAimedSkill(now);
  UpdateSkillAimDecal();
  const int x = static_cast<int>(Player->x), z = static_cast<int>(Player->z);
  StepEventFields(x >> 7, z >> 7);
  StepSettle(now);
  StepAutoHunt(now);
  StepArenaBox(x, z);
  StepAutomaticRespawn(now);
  HideNoticePanelAfterItsTime(now);
  return true;
}

void KNFieldScene::StepEventFields(int fieldX, int fieldZ) {
  const bool inside = (fieldX == 8 || fieldX == 9) && (fieldZ == 15 || fieldZ == 16);
  if (inside && g_EventAreaState == 0) {
    g_EventAreaState = g_WarState = 1;
    eventAreaSetHere = 1;
  } else if (!inside && eventAreaSetHere != 0) {
    g_EventAreaState = g_WarState = 0;
    eventAreaSetHere = 0;
  }
}

// The field counts as settled 3000 ms after it loaded (every load restarts it).
void KNFieldScene::StepSettle(uint32_t now) {
  if (FieldSettled == 0 && now > FieldLoadTime + kSettleMs) FieldSettled = 1;
}

void KNFieldScene::StepArenaBox(int x, int z) {
  const bool inBox = HomeZoneAt(x, z) == 1 && x >= 2604 && x <= 2651 && z >= 1708 && z <= 1744;
  if (inBox && g_ArenaBoxFlag == 0) {
    g_ArenaBoxFlag = 1;
    OptionFlag = 0;
  } else if (!inBox && g_ArenaBoxFlag == 1) {
    g_ArenaBoxFlag = 0;
    OptionFlag = 1;
  }
}

// Armed by nothing in the client; kept for a server that arms it.
void KNFieldScene::StepAutomaticRespawn(uint32_t now) {
  if (frameValueH == 0 || now - static_cast<uint32_t>(frameValueH) <= kRespawnWaitMs || Player->Dying == 0) return;
  if (exchangeWindow.busy != 0) return;
  const int bx = static_cast<int>(Player->x), bz = static_cast<int>(Player->z);
  if ((bx >= 128 && bx <= 255) || (bz >= 128 && bz <= 255)) return;
  SendOwnHeader(PacketType::Respawn);
  frameValueH = 0;
}

void KNFieldScene::StepNoticeRepost(uint32_t now) {
  if (now - noticeTime <= kNoticeRepostMs) return;
  noticeTime = now;
  if (chatList == nullptr) return;
  for (int i = 3; i >= 0; --i)
    if (noticeLines[i][0] != '\0')
      AddSystemTextToChat(std::string_view(noticeLines[i], strnlen(noticeLines[i], sizeof noticeLines[i])),
                          kNoticeRepostColour);
}

// The click-to-walk marker turns once a second and its billboard breathes with it.
void KNFieldScene::StepClickMarker(uint32_t now) {
  if (groundMarkerMesh == nullptr || attackMarkerMesh == nullptr || groundMarkerBillboard == nullptr) return;
  const float angle = static_cast<float>(now % 1000) * 3.14159265f / 500.0f;
  groundMarkerMesh->yaw = attackMarkerMesh->yaw = angle;
  const float scale = 1 + 0.1f * std::sin(2 * angle);
  for (float& s : groundMarkerBillboard->size) s = scale;
  const bool walking = (Player->Motion == 2 || Player->Motion == 3) && keyWalkActive == 0 &&
                       Player->QueuedAttackTarget == nullptr && Player->QueuedSkillTarget == nullptr &&
                       pendingPickUpItem == 0;
  groundMarkerMesh->enabled = attackMarkerMesh->enabled = groundMarkerBillboard->enabled = walking ? 1 : 0;
}

void KNFieldScene::StepPickUp() {
  if (pendingPickUpItem == 0 || g_ObjectManager == nullptr) return;
  Player->PickUpItem(dynamic_cast<KNItem*>(g_ObjectManager->FindNode(pendingPickUpItem)));
}

// The flash darkens the screen for its middle 80 %; its ends stay clear.
void KNFieldScene::StepScreenFlash(uint32_t now) {
  if (screenFlashStart == 0) return;
  if (screenFlashDuration <= 0) screenFlashDuration = 1;
  const float f = static_cast<float>(now - screenFlashStart) / screenFlashDuration;
  if (f >= 1) {
    screenFlashColour = 0;
    screenFlashStart = 0;
  } else {
    screenFlashColour = f >= 0.1f && f < 0.9f ? 0xDD000000u : 0u;
  }
  autoAttackTarget = 0;
}

void KNFieldScene::StepBlankChatLine(uint32_t now) {
  if (now - lastChatTime <= 10000 || chatList == nullptr) return;
  chatrows::Add(chatList, "", 0xFFAAFFAA);
  lastChatTime = now;
}

// A quiet connection gets a keep-alive; sending it restarts the quiet time.
void KNFieldScene::StepKeepAlive() {
  if (g_ClientTick - g_LastSendTick > kKeepAliveMs) SendOwnHeader(PacketType::KeepAlive);
}
