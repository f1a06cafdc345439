// The resurrection of a party member as the server runs it: whether offers are taken, the
// bar of the player's own cast, and the notice of the one reviving the player.
#include <cstring>
#include <string>

#include "game/characters/KNHuman.h"
#include "game/core/TimerManager.h"
#include "game/core/data/LittleEndian.h"
#include "game/core/scene/ObjectManager.h"
#include "game/field/KNFieldScene.h"
#include "game/render/RenderDevice.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/controls/SProgressBar.h"
#include "game/ui/controls/SText.h"
#include "platform/Cp1252.h"

namespace {

constexpr int32_t kDefaultDuration = 5000;
constexpr float kBarWidth = 250, kBarHeight = 16;

// The name of a character in view, at most 16 bytes, as UTF-8; empty when not in view.
std::string NameInView(int32_t id) {
  // The cast gives null for a node that is not a character, so such an id also yields the empty
  // name. The length is capped at 16 because a full name may have no terminator.
  auto* human = g_ObjectManager != nullptr ? dynamic_cast<KNHuman*>(g_ObjectManager->FindNodeInGroup2(id)) : nullptr;
  return human != nullptr ? platform::Cp1252ToUtf8(std::string(human->Name, strnlen(human->Name, 16))) : "";
}

}  // namespace

// Hides the bar but keeps it, so StartResurrectionBar can use it again. Target 0 means no cast is
// running.
void KNFieldScene::EndResurrection() {
  resurrectionTargetId = 0, resurrectionStart = 0, resurrectionDuration = 0;
  if (resurrectionBar != nullptr) resurrectionBar->SetVisible(0);
}

int KNFieldScene::OnResurrectEnablePacket(const uint8_t* packet) {
  // Exactly 1 enables offers; any other value disables them. Either way a cast bar still showing
  // is ended.
  resurrectionEnabled = ReadI32(packet + 12) == 1 ? 1 : 0;
  EndResurrection();
  return 1;
}

int KNFieldScene::OnResurrectOfferPacket(const uint8_t* packet) {
  if (resurrectionEnabled == 0 || Player == nullptr || g_ObjectManager == nullptr) return 1;
  const int32_t reviver = ReadU16(packet + 12), target = ReadU16(packet + 14);
  const int32_t duration = ReadI32(packet + 16), stage = ReadI32(packet + 20);
  const int32_t own = g_ObjectManager->OwnObjectId;
  if (reviver == own) {
    // Stages 1 and 2 end the bar only for the target it shows, so a late end for an earlier target
    // leaves a newer cast's bar alone.
    if (stage == 0) StartResurrectionBar(target, duration);
    else if ((stage == 1 || stage == 2) && target == resurrectionTargetId) EndResurrection();
  }
  // Tested apart from the reviver's branch, so a packet with the own id in both places starts the
  // bar and shows the notice.
  if (target == own && stage == 0) {
    const std::string name = NameInView(reviver);
    ShowNoticeBar((name.empty() ? std::string("Um aliado") : name) + " está te ressuscitando…", 5000);
  }
  return 1;
}

void KNFieldScene::StartResurrectionBar(int32_t targetId, int32_t duration) {
  if (ControlContainer == nullptr || targetId == 0) return;
  // Bar and label are made together on the first cast, which is why the label needs no null check
  // below.
  if (resurrectionBar == nullptr) {
    resurrectionBar = new SProgressBar(-1, 0, kDefaultDuration, 0, 0, kBarWidth, kBarHeight, 0xFFE0B040, 0x40333333, 0);
    resurrectionBar->SetVisible(0);
    ControlContainer->AddControl(resurrectionBar);
    resurrectLabel = new SText(-1, "", 0xFFFFFFFF, 0, 0, kBarWidth, kBarHeight, 0, 0, 0, 1);
    resurrectionBar->AddChild(resurrectLabel);
  }
  resurrectionTargetId = targetId;
  resurrectionStart = g_TimerManager != nullptr ? g_TimerManager->GetServerTime() : 0;
  // A duration of 0 or less becomes 5000, which keeps the bar's range positive; 1 and above are
  // taken as sent.
  resurrectionDuration = duration < 1 ? kDefaultDuration : duration;
  const std::string name = NameInView(targetId);
  resurrectLabel->SetText(name.empty() ? std::string("Ressuscitando…") : "Ressuscitando " + name + "…");
  resurrectionBar->SetMax(resurrectionDuration);
  resurrectionBar->SetValue(0);
  // Placed anew at each start, since the screen size or the reserved width may have changed since
  // the last cast.
  CenterResurrectionBar();
  resurrectionBar->SetVisible(1);
}

void KNFieldScene::CenterResurrectionBar() {
  if (resurrectionBar == nullptr || g_RenderDevice == nullptr) return;
  // Centres within the width left by the side inset: 1024 wide with no inset puts a 250-wide bar
  // at x 387.
  const auto width = static_cast<float>(g_RenderDevice->width - g_RenderDevice->viewInsetWidth);
  const auto height = static_cast<float>(g_RenderDevice->height - g_RenderDevice->viewInsetHeight);
  resurrectionBar->SetPos((width - resurrectionBar->width) / 2, height * 0.6f);
  resurrectionBar->Update();
}
