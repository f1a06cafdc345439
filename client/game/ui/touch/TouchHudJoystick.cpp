// The touch joystick: the knob's pull, past a small dead zone, walks the player toward a
// point ahead of it in the camera's frame; letting go stops the walk once.
#include <algorithm>
#include <cmath>

#include "game/characters/KNHuman.h"
#include "game/core/TimerManager.h"
#include "game/core/data/CharacterRecord.h"
#include "game/core/scene/ObjectManager.h"
#include "game/field/KNFieldScene.h"
#include "game/field/scene/FieldSceneControls.h"
#include "game/ui/controls/SPanel.h"
#include "game/ui/touch/TouchHud.h"
#include "game/world/KNCamera.h"

namespace {

constexpr float kDeadZone = 0.18f;  // of the button size
constexpr uint32_t kHeldColour = 0xFFFFFFFF, kRestColour = 0xB0FFFFFF;

void CentreAt(SPanel& panel, float x, float y) { panel.SetPos(x - panel.width / 2, y - panel.height / 2); }

}  // namespace

void TouchHud::UpdateJoystick() {
  if (joystickBase == nullptr) return;
  const SControl* chat = scene->Control(fieldcontrols::kChatLinePanel);
  const int shown = TopIsRoot() && (chat == nullptr || chat->visible == 0) ? 1 : 0;
  joystickBase->SetVisible(shown);
  CentreAt(*joystickBase, joystickBaseX, joystickBaseY);
  if (joystickKnob != nullptr) {
    joystickKnob->SetVisible(shown);
    CentreAt(*joystickKnob, joystickKnobX, joystickKnobY);
    joystickKnob->sprite.color = joystickActive != 0 ? kHeldColour : kRestColour;
  }
  const float dx = joystickKnobX - joystickBaseX, dy = joystickKnobY - joystickBaseY;
  const float d = std::hypot(dx, dy);
  if (joystickActive != 0 && d >= kDeadZone * buttonSize) {
    SteerTowardKnob(dx / d, dy / d);
  } else if (steering == 1) {
    steering = 0;
    scene->skillAimState[0] = 0;
    scene->StopMoving();
  }
}

// (ux, uy) is the knob's direction on the screen, whose y grows downwards.
void TouchHud::SteerTowardKnob(float ux, float uy) {
  const uint32_t now = g_TimerManager != nullptr ? g_TimerManager->GetServerTime() : 0;
  KNHuman* p = scene->Player;
  const CharacterRecord* record = OwnCharacterRecord();
  if (p != nullptr && record != nullptr && record->Status.Hp > 0 && p->CannotMove == 0) {
    const float r = std::max(1.5f * p->MoveSpeed, 2.0f);
    const KNCamera* camera = g_ObjectManager != nullptr ? g_ObjectManager->Camera : nullptr;
    const float yaw = camera != nullptr ? camera->yaw : 0;
    const float s = std::sin(yaw), c = std::cos(yaw);
    const float point[3] = {p->x + r * (s * ux - c * uy), 0, p->z + r * (-s * uy - c * ux)};
    if (steering == 0) {
      scene->attackLock = 0;
      scene->skillCastState[0] = 0;
      scene->CancelSkillAim();
    }
    if (p->Motion == 24 || p->Motion == 26) {
      scene->OnGroundClick(0, point, now);  // gets a resting player up; the screen x is not read then
    } else {
      scene->groundClickFlag = 1, scene->skillAimState[0] = 1;
      scene->StartWalkTo(point, now);
    }
  }
  steering = 1;
}
