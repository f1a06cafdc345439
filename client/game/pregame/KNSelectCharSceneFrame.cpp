// The character scene's frame step: the roster request and its legacy fallback, the
// carousel, the buttons the requests disabled, the keep-alive, the data-error notice and
// the automatic entry.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "game/characters/KNHuman.h"
#include "game/core/Log.h"
#include "game/core/TimerManager.h"
#include "game/core/net/PacketSocket.h"
#include "game/core/profile/LoginProfile.h"
#include "game/core/scene/ObjectManager.h"
#include "game/pregame/CharacterRequests.h"
#include "game/pregame/KNSelectCharScene.h"
#include "game/ui/controls/SMessagePanel.h"

namespace {

constexpr float kTwoPi = 6.28318530718f, kPi = 3.14159265f;
constexpr uint32_t kRosterRetryMs = 2000, kTurnMs = 1000;
constexpr uint32_t kEnterGateMs = 3000, kCreateGateMs = 2000, kKeepAliveMs = 250000;
constexpr uint32_t kAutoEntryDelayMs = 1500, kAutoNumericWaitMs = 8000, kAutoEnterDelayMs = 500;
constexpr float kRingRadius = 2.4f, kRingCentre = 2052.5f, kForwardDistance = 4.5f, kDiagonal = 0.70710677f;
constexpr float kCameraEye = 2047.2f;

// Eases with zero slope at both ends: 0 gives 0, 0.5 gives 0.5 and 1 gives 1. Callers keep t
// within 0 to 1, outside of which the curve runs away.
float Smoothstep(float t) { return t * t * t * (t * (6 * t - 15) + 10); }

}  // namespace

int KNSelectCharScene::FrameMove(uint32_t time) {
  KNScene::FrameMove(time);
  // The steps run on server time, not on the time argument, which only the base class gets.
  const uint32_t now = g_TimerManager != nullptr ? g_TimerManager->GetServerTime() : 0;
  StepRoster(now);
  UpdateCarousel(now);
  StepControlGates(now);
  StepKeepAlive();
  // Testing visibility avoids reopening the notice every frame, yet brings it back if it is closed
  // while FieldHalted is still set.
  if (FieldHalted != 0 && NoticePanel != nullptr && !NoticePanel->visible) {
    NoticePanel->SetText("Critical Data Error In Client", 0);
    NoticePanel->Show(1, 0);
  }
  if (Source().AutoLogin != 0) StepAutoEntry(now);
  return 1;
}

// Asks for the list at the first frame and again every 2000 ms while the page index of the
// login says the account has pages; with page 0 the login's own page is the roster.
void KNSelectCharScene::StepRoster(uint32_t now) {
  if (RosterRequested == 0) return RequestRoster();
  if (RosterLoaded != 0 || now - RosterRequestTime < kRosterRetryMs) return;
  if (g_ObjectManager != nullptr && g_ObjectManager->SelectedSlotPage != 0) return RequestRoster();
  Legacy = 1;
  // The login's page becomes the first page and the others stay zeroed. Without an object manager
  // the whole roster is zero.
  RosterPages pages{};
  if (g_ObjectManager != nullptr) std::memcpy(pages[0].data(), g_ObjectManager->CharacterPage, kCharacterPageSize);
  LoadRoster(pages);
}

void KNSelectCharScene::UpdateCarousel(uint32_t now) {
  const uint32_t elapsedTurn = now - RotationStartTime;
  // Past 1000 ms the angle is set to the target itself, so no rounding error is left. At 500 ms
  // the turn is exactly half done.
  if (RotationAnimating != 0 && elapsedTurn < kTurnMs)
    Rotation = RotationStart + (RotationTarget - RotationStart) * Smoothstep(static_cast<float>(elapsedTurn) / kTurnMs);
  else
    Rotation = RotationTarget, RotationAnimating = 0;
  // The first call has no earlier time to measure from and counts as zero seconds; otherwise the
  // blends would jump to their ends.
  const float seconds = LastCarouselTime != 0 ? static_cast<float>(now - LastCarouselTime) / 1000.0f : 0.0f;
  LastCarouselTime = now;
  for (int i = 0; i < ListedCount; ++i) {
    const int slot = ListedSlots[i];
    float& blend = ForwardBlend[slot];
    // Blends move by elapsed seconds, so stepping forward or back takes one second at any frame
    // rate. They advance even for a slot without a body.
    blend = slot == SelectedIndex ? std::min(1.0f, blend + seconds) : std::max(0.0f, blend - seconds);
    KNHuman* human = Characters[slot];
    if (human == nullptr) continue;
    // Spreads the listed characters evenly: with four, they stand a quarter turn apart.
    const float a = kTwoPi * static_cast<float>(i) / static_cast<float>(ListedCount) + Rotation;
    const float m = std::sin(a) * kRingRadius, o = std::cos(a) * kRingRadius;
    const float b = Smoothstep(blend);
    // The blend pulls the character from its ring place to a point on the diagonal toward the
    // camera. Fully forward, u is 0 and v is -4.5 * 0.7071 = -3.18, so x and z are both about
    // 2049.32.
    const float u = m * (1 - b), v = (o + (kForwardDistance - o) * b) * -kDiagonal;
    const float x = u * kDiagonal + kRingCentre + v, z = -u * kDiagonal + kRingCentre + v;
    human->SetPositionAlias(x, 0.1f, z);
    // The direction to the camera plus a quarter turn. For the forward point that is -135 + 90 =
    // -45 degrees, the standing angle.
    float facing = std::atan2(kCameraEye - x, kCameraEye - z) + kPi / 2;
    if (slot == SelectedIndex) facing += DragRotation;
    human->SetAngleAlias(0, human->ClassCode == 44 ? kPi : facing, 0);
  }
}

void KNSelectCharScene::StepControlGates(uint32_t now) {
  if (now - LastEnterTime > kEnterGateMs && enterButton != nullptr && enterButton->enabled == 0) SetEnterControlsEnabled(1);
  if (now - LastCreateTime > kCreateGateMs && createButton != nullptr && createButton->enabled == 0) createButton->SetEnabled(1);
  // Has to come after the timed gates: it disables again, every frame, whatever they have just
  // enabled while a name deletion is pending.
  if (NameDeletePending != 0) {
    SetEnterControlsEnabled(0);
    if (createButton != nullptr) createButton->SetEnabled(0);
  }
}

void KNSelectCharScene::SetEnterControlsEnabled(int flag) {
  for (SControl* c : {enterButton, button4616, deleteButton})
    if (c != nullptr) c->SetEnabled(flag);
}

void KNSelectCharScene::StepKeepAlive() {
  // Measured in client ticks since the last send, unlike the other steps, which use server time.
  if (g_PacketSocket == nullptr || g_ClientTick - g_LastSendTick <= kKeepAliveMs) return;
  SendRequest(KeepAlive());
}

// Goes through states 1, 2, 3 and back to 0, which is idle. Each change to 2 or 3 restarts
// AutoEntryTime, so every delay counts from the start of its own state.
void KNSelectCharScene::StepAutoEntry(uint32_t now) {
  const uint32_t elapsed = now - AutoEntryTime;
  const LoginProfile& source = Source();
  switch (AutoEntryState) {
    case 1: {
      if (elapsed < kAutoEntryDelayMs) return;
      AutoEntryTime = now;
      const size_t length = strnlen(source.NumericPassword, sizeof source.NumericPassword);
      // Goes straight to the character when the password stage has already moved on or the stored
      // one has fewer than 4 characters.
      if (NumericPasswordStage != 0 || length < 4) {
        AutoEntryState = 3;
        return;
      }
      std::memset(NumericText, 0, sizeof NumericText);
      // At most 9 characters go into the zeroed 10-byte buffer, which keeps its terminator.
      std::memcpy(NumericText, source.NumericPassword, std::min<size_t>(length, 9));
      SendNumericPassword(NumericText);
      NumericPasswordStage = 2;
      AutoEntryState = 2;
      return;
    }
    case 2:
      // Without an acceptance, the entry carries on after 8 seconds instead of waiting forever.
      if (NumericPasswordStage == 1 || elapsed >= kAutoNumericWaitMs) AutoEntryTime = now, AutoEntryState = 3;
      return;
    case 3: {
      // The roster wait has no time limit, since the slot cannot be checked before the list is
      // there.
      if (elapsed < kAutoEnterDelayMs || RosterLoaded == 0) return;
      uint8_t exists[kRosterSlots];
      SlotExistence(exists);
      // The range test must come before the lookup, as the slot comes from the profile.
      if (source.CharSlot >= 0 && source.CharSlot < kRosterSlots && exists[source.CharSlot] != 0) {
        SelectSlot(source.CharSlot, false);
        LogPrintf("Automatic entry selects slot %d\r\n", source.CharSlot);
        if (source.AutoEnterChar != 0) OnControlEvent(kIdEnterButton4612, 0);
      }
      // Ends the sequence whether or not the slot held a character, so it is tried once.
      AutoEntryState = 0;
      return;
    }
    default: return;
  }
}
