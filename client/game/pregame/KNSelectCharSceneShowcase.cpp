// The four class showcase characters of the creation view: read from "UI\selchar.txt",
// built from their items, and picked with the mouse to choose the new character's class.
#include <cstdio>

#include "game/characters/KNHuman.h"
#include "game/characters/look/EquipmentRules.h"
#include "game/core/TimerManager.h"
#include "game/core/data/GameTables.h"
#include "game/core/net/PlaySoundIndex.h"
#include "game/core/scene/TextLists.h"
#include "game/pregame/KNSelectCharScene.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/controls/SListBox.h"
#include "game/ui/controls/SText.h"

namespace {

constexpr float kPi = 3.14159265f;
constexpr int kClassNameEntry = 121;
constexpr float kShowcaseStep = 0.333f * 4.800049f;
constexpr int kPickSound = 57, kLastClassSound = 134;
constexpr int kClassAnimations[kShowcaseClasses] = {5, 9, 8, 8};
constexpr const char* kClassValues[kShowcaseClasses][4] = {
    {"8", "4", "7", "6"}, {"5", "8", "5", "5"}, {"6", "6", "9", "5"}, {"8", "9", "13", "6"}};
constexpr const char* kClassDescriptions[kShowcaseClasses] = {
    "UI\\chardescsteel.txt", "UI\\chardescaelith.txt", "UI\\chardescbeast.txt", "UI\\chardeschunter.txt"};

// The glide toward a picked class figure starts where the scene's rule puts it and ends
// past the figure and to its right, looking down on the raised stage (4.09) from above the
// heads: a path camera's eye stands 1 - 11 sin(pitch) high, 8.9 at this pitch, over
// anything standing between the ring and the stage. The figure stands whole on the stage in
// the left half of the window, beside the creation panel that the pick opens.
constexpr float kGlideStart = 2072, kGlideHeight = 5.5f, kPickPitch = -0.8f;
constexpr float kPastFigure = 3.3f, kRightOfFigure = 1.2f;  // along x and z

// An item field of the file: indices outside the item list name no item.
int ShowcaseItem(int32_t value) { return value >= 1 && value < kItemCount ? value : 0; }

uint8_t Byte(int32_t value) { return static_cast<uint8_t>(value); }

}  // namespace

float StandingFacing(const KNHuman& human) { return human.ClassCode == 44 ? kPi : -kPi / 4; }

KNHuman* KNSelectCharScene::MakeShowcaseCharacter(int position, const ShowcaseRecord& record) {
  auto* human = new KNHuman(this);
  std::snprintf(human->Name, sizeof human->Name, "%.15s", StrDef(kClassNameEntry + position));
  const int face = ShowcaseItem(record.face), helm = ShowcaseItem(record.helm);
  const int armour = ShowcaseItem(record.armour), mount = ShowcaseItem(record.mount);
  const int hand5 = ShowcaseItem(record.hand5), hand6 = ShowcaseItem(record.hand6);
  const int items[kLookParts] = {face, helm, armour, armour, armour, armour, hand5, hand6};
  for (int k = 0; k < kLookParts; ++k) {
    human->LookParts[k] = ItemLookPart(items[k]);
    human->LookGrades[k] = k == 0 ? 0 : Byte(record.refinement);
    human->LookGrades[8 + k] = k == 0 ? 0 : ItemKindByte(items[k]);
  }
  if (mount > 0) human->SetMountItem(mount, record.refinement);
  human->SetFaceItem(static_cast<int16_t>(face));
  // A character without hit points is built lying dead, and the dead are never picked: the
  // figures stand alive so that a class can be chosen.
  human->Status.Hp = human->Status.MaxHp = 1;
  human->InitObject();
  human->SetWeapons(static_cast<int16_t>(hand6), static_cast<int16_t>(hand5));
  human->SetAngleAlias(0, StandingFacing(*human), 0);
  human->SetPositionAlias(2082 - kShowcaseStep * static_cast<float>(position), 0,
                     2077.2f + kShowcaseStep * static_cast<float>(position));
  ShowcaseGroup->AddChild(human);
  return human;
}

// Choosing a class: the showcase character is highlighted and plays its class motion, the
// camera moves toward it and the creation panel shows the class.
void KNSelectCharScene::PickClass(int position) {
  KNHuman* human = Showcase[position];
  for (KNHuman* other : Showcase)
    if (other != nullptr) other->Selected = other == human ? 1 : 0;
  PickedClass = position;
  for (int i = 0; i < 4; ++i)
    if (auto* label = dynamic_cast<SText*>(ControlContainer->FindControl(1562 + static_cast<uint32_t>(i))))
      label->SetText(kClassValues[position][i]);
  CameraPath[0] = CameraPoint{0, 0, 0, kGlideStart, kGlideHeight, kGlideStart, kPi / 4, kPickPitch};
  CameraPath[1] = CameraPoint{400,     0, 0, human->x + kPastFigure + kRightOfFigure, kGlideHeight,
                              human->z + kPastFigure - kRightOfFigure, kPi / 4, kPickPitch};
  CameraPathCount = 2;
  CameraPathState = 0;
  CameraPathStart = g_TimerManager != nullptr ? g_TimerManager->GetServerTime() : 0;
  if (createPanel != nullptr) createPanel->SetVisible(1);
  if (auto* title = dynamic_cast<SText*>(ControlContainer->FindControl(kIdClassTitle)))
    title->SetText(StrDef(kClassNameEntry + position));
  if (classDescription != nullptr) {
    classDescription->Clear();
    FillListFromColorText(classDescription, kClassDescriptions[position]);
  }
  PlaySoundIndex(kPickSound);
  human->SetAnimation(kClassAnimations[position], 0);
  if (position == kShowcaseClasses - 1) PlaySoundIndex(kLastClassSound);
}
