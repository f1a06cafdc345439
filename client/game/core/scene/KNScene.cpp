/*
 * Builds a scene's node tree and built-in controls, passes input to its UI and runs the per-frame
 * field logic. The constructor makes the UI root before the controls that join it, and the
 * destructor takes the parts down in an order that some of them depend on. Input handlers report
 * whether the UI took the event. Each frame moves the UI and a playing camera path, then checks
 * whether the player nears a field edge, where the neighbour is loaded or made current.
 */
#include "game/core/scene/KNScene.h"

#include <cmath>
#include <cstring>

#include "game/characters/KNHuman.h"
#include "game/core/TimerManager.h"
#include "game/core/data/MoveWindow.h"
#include "game/core/input/EventTranslator.h"
#include "game/core/scene/ObjectManager.h"
#include "game/render/RenderDevice.h"
#include "game/render/ScenePassNodes.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/UIControlType.h"
#include "game/ui/controls/SMessageBox.h"
#include "game/ui/controls/SMessagePanel.h"
#include "game/ui/controls/SText.h"
#include "game/world/objects/KNObjectContainer.h"
#include "game/world/terrain/KNGround.h"
#include "platform/Ime.h"

int32_t g_UIMouseLatch = 0;
int32_t g_LeftPressStarted = 0;

namespace {

// The built-in controls are laid out on the 965 x 600 reference screen.
float ReferenceWidth() {
  // Layout units are pixels divided by the UI scale: 1930 pixels at a scale of 2 give 965. Without
  // a device the width counts as 800 pixels.
  const float w = g_RenderDevice != nullptr ? static_cast<float>(g_RenderDevice->width) : 800.0f;
  return w / g_UIScaleX;
}
float ReferenceHeight() {
  const float h = g_RenderDevice != nullptr ? static_cast<float>(g_RenderDevice->height) : 600.0f;
  return h / g_UIScaleY;
}

SText* NewLine(float x, float y, float width, uint32_t textColor, uint8_t background,
               uint32_t backgroundColor, const char* text = "") {
  return new SText(-2, text, textColor, x, y, width, 16, background, backgroundColor, 1, 0);
}

}  // namespace

KNScene::KNScene() {
  g_BaseViewRange = 70.0f;
  g_ControlSerialCounter = 0;
  g_FieldLightCounter = 2;
  ControlContainer = new SControlContainer(this);
  CreateGroups();
  // Needs ControlContainer, and makes the texts that ReadImeState writes to, so it has to stay
  // between the two.
  CreateBuiltInControls();
  ReadImeState();
  ApplyAttributeBlocks(&MoveWindow[0][0]);
}

// ThirdGroup gets no node here; it stays null until something else sets it, which the destructor's
// delete accepts.
void KNScene::CreateGroups() {
  OverlayGroup = new TreeNode(0);
  AddChild(OverlayGroup);
  EffectGroup = new TreeNode(0);
  AddChild(EffectGroup);
  ObjectGroup = new TreeNode(0);
  AddChild(ObjectGroup);
  ObjectGroup->AddChild(new LightPoolRenderer);
  ObjectGroup->AddChild(new ShadowReceiver);
  TerrainGroup = new TreeNode(0);
  AddChild(TerrainGroup);
  AddChild(new ShadowPassNode);
  CharacterGroup = new TreeNode(0);
  AddChild(CharacterGroup);
}

void KNScene::CreateBuiltInControls() {
  const float w = ReferenceWidth(), h = ReferenceHeight();
  NoticePanel = new SMessagePanel(160, 80, 480, 24);
  QuestionBox = new SMessageBox(0, (w - 256) / 2, (h - 152) / 2);
  InfoBox = new SMessageBox(4, (w - 256) / 2, (h - 152) / 2);
  for (SControl* control : {static_cast<SControl*>(NoticePanel),
                            static_cast<SControl*>(QuestionBox), static_cast<SControl*>(InfoBox)})
    control->drawLayer = 27;
  for (int i = 0; i < 10; ++i) {
    // Ten lines of height 16 stack downward from h - 161: the last starts at h - 17 and ends at h
    // - 1.
    MessageLines[i] = NewLine(w - 180, h - 161 + 16.0f * i, 179, 0xFFFFFFFF, 1, 0x9955AA55);
    MessageLines[i]->SetVisible(0);
  }
  StatusTexts[0] = NewLine(0, h - 36, 200, 0xFFFFFFFF, 1, 0xAA55AA55);
  StatusTexts[1] = NewLine(0, h - 36, 200, 0xFFFFFF00, 0, 0xAA55AA55);
  StatusTexts[2] = NewLine(0, h - 36, 200, 0xFFFFFFFF, 1, 0xAA55AA55);
  StatusTexts[3] = NewLine(0, h - 36, 200, 0xFFFFFF00, 0, 0xAA55AA55);
  for (SText* text : StatusTexts) text->SetVisible(0);
  NoticePanel->SetVisible(0);
  // The qualified name calls SControl's version directly, so an override in SMessageBox would not
  // run.
  QuestionBox->SControl::SetVisible(0);
  InfoBox->SControl::SetVisible(0);
  for (SMessageBox* box : {QuestionBox, InfoBox}) {
    box->SetEventListener(ControlContainer);
    box->modal = 1;
  }
  NoticePanel->acceptsMouse = 0;
  ControlContainer->modalSlots[0] = QuestionBox;
  ControlContainer->modalSlots[4] = InfoBox;
  ControlContainer->AddControl(NoticePanel);
  ControlContainer->AddControl(QuestionBox);
  ControlContainer->AddControl(InfoBox);
  for (SText* line : MessageLines) ControlContainer->AddControl(line);
  // All four texts lie on the same spot, and they join the container out of index order: the
  // yellow 1 and 3 before the white 0 and 2.
  for (int i : {1, 3, 0, 2}) ControlContainer->AddControl(StatusTexts[i]);
  SControl* placed[] = {NoticePanel, QuestionBox, InfoBox};
  for (SControl* control : placed) control->fixedPlacement = 1;
  for (SText* line : MessageLines) line->fixedPlacement = 1;
  for (SText* text : StatusTexts) text->fixedPlacement = 1;

  // The offset from the bottom is taken in pixels and turned back into layout units: with h = 600
  // and every scale at 1, the line starts at 580.
  const float imeY = (h * g_UIScaleY - 20 * g_UIScale) / g_UIScaleY;
  ImeModeText = NewLine(0, imeY, 28, 0xFFFFFFDD, 1, 0xAA000077, "Ch");
  ImeDescriptionText = NewLine(30, imeY, 180, 0xFFFFFFDD, 1, 0xAA000077, "IME Desc");
  ImeDescriptionText->width = 180 * g_UIScaleX;
  for (SText* text : {ImeModeText, ImeDescriptionText}) {
    text->SetVisible(0);
    text->fixedPlacement = 1;
    ControlContainer->AddControl(text);
  }
}

void KNScene::ToggleFocusedEditIme() {
  const SControl* focused = ControlContainer != nullptr ? ControlContainer->focused : nullptr;
  if (g_EventTranslator == nullptr || focused == nullptr || focused->visible == 0 ||
      focused->controlType != kControlEditableText)
    return;
  if (g_EventTranslator->IsImeNative() != 0) g_EventTranslator->ForceImeAlphanumeric();
  else g_EventTranslator->SetImeNative();
}

void KNScene::ReadImeState() {
  if (g_EventTranslator == nullptr) return;
  const platform::WindowHandle window = g_EventTranslator->Window;
  platform::HIMC context = platform::ImmGetContext(window);
  // Starting from zero means that a status call which writes nothing reads as not native, and "En"
  // is shown.
  uint32_t conversion = 0, sentence = 0;
  platform::ImmGetConversionStatus(context, &conversion, &sentence);
  platform::ImmReleaseContext(window, context);
  if ((conversion & platform::IME_CMODE_NATIVE) == 0) {
    ImeModeText->SetText("En");
    return;
  }
  ImeModeText->SetText("Ch");
  char description[256] = {};
  const uint32_t length =
      platform::ImmGetDescriptionA(platform::GetKeyboardLayout(0), description, sizeof description);
  ImeDescriptionText->SetText(description);
  // Eight units a character plus 16 spare: a 10-character description is 96 wide before scaling.
  ImeDescriptionText->SetSize((length * 8.0f + 16.0f) * g_UIScale, 16.0f * g_UIScale);
}

KNScene::~KNScene() {
  if (g_TimerManager != nullptr) g_TimerManager->Offset = 20000;
  if (g_ObjectManager != nullptr) g_ObjectManager->CountNodes(EffectGroup);
  delete CharacterGroup;
  CharacterGroup = nullptr;
  delete ThirdGroup;
  ThirdGroup = nullptr;
  delete ControlContainer;
  ControlContainer = nullptr;
  // A neighbour's objects that found no container to stand beside are in no tree.
  for (KNObjectContainer*& objects : FieldObjects) {
    // A container with a parent is left to the tree that holds it; deleting it here as well would
    // free it twice.
    if (objects != nullptr && objects->Parent == nullptr) delete objects;
    objects = nullptr;
  }
  // The object layer's items forget themselves in the scene as they go: they must go while
  // it is still a scene.
  delete ObjectGroup;
  ObjectGroup = nullptr;
  if (g_ObjectManager != nullptr) {
    g_ObjectManager->ForgetReplacedScene(this);
    g_ObjectManager->PurgeRemovedNodes();
  }
  Ground = nullptr;
  g_HumanCount = 0;
  if (g_TimerManager != nullptr) g_TimerManager->Offset = 0;
  // Nothing may walk a scene that is gone.
  if (g_CurrentScene == this) g_CurrentScene = nullptr;
}

bool KNScene::IsCurrent() const { return g_CurrentScene == this; }

// Only compares the address of root and does not look into it, so the pointer may belong to a
// container already deleted. The owner is dereferenced and must be null or alive.
bool IsLiveUiRoot(const SControlContainer* root, const KNScene* owner) {
  return root != nullptr && ((owner != nullptr && owner->ControlContainer == root) ||
                             (g_CurrentScene != nullptr && g_CurrentScene->ControlContainer == root));
}

int KNScene::OnKeyDownEvent(int key) {
  // The comparison turns the container's answer into 0 or 1, so an answer other than 1 counts as
  // not handled.
  return IsCurrent() && ControlContainer != nullptr && ControlContainer->OnKeyDownEvent(key) == 1;
}

int KNScene::OnKeyUpEvent(int key) {
  return IsCurrent() && ControlContainer != nullptr && ControlContainer->OnKeyUpEvent(key) == 1;
}

int KNScene::OnCharEvent(int character, intptr_t lParam) {
  return IsCurrent() && ControlContainer != nullptr &&
         ControlContainer->OnCharEvent(character, lParam) == 1;
}

int KNScene::OnFocusEvent(int value) {
  return IsCurrent() && ControlContainer != nullptr && ControlContainer->OnFocusEvent(value) == 1;
}

int KNScene::FocusWantsImeOff() {
  return ControlContainer != nullptr && ControlContainer->WantsImeOff() == 1;
}

int KNScene::OnMouseEvent(uint32_t message, uintptr_t wParam, int x, int y) {
  if (!IsCurrent()) return 0;
  if (ControlContainer != nullptr && ControlContainer->OnMouseEvent(message, wParam, x, y) == 1) {
    // The latch remembers that the UI took a fresh press. When the container does not take the
    // matching release, as with a pointer dragged off the control, the test below still reports it
    // as handled while the latch is set. This handler does not clear the latch.
    if (message == platform::WM_LBUTTONDOWN && g_LeftPressStarted != 0) g_UIMouseLatch = 1;
    return 1;
  }
  // A left press that began on a control keeps the world below from the button.
  if (message == platform::WM_LBUTTONDOWN || message == platform::WM_LBUTTONUP)
    return g_UIMouseLatch != 0 ? 1 : 0;
  return 0;
}

int KNScene::InitializeScene() { return 1; }

int KNScene::OnControlEvent(uint32_t, int) { return 0; }

int KNScene::OnCommand(int) { return 1; }

int KNScene::ResetScene() {
  delete ControlContainer;
  ControlContainer = nullptr;
  return InitializeScene();
}

int KNScene::FrameMove(uint32_t time) {
  if (!IsCurrent()) return 1;
  if (ControlContainer != nullptr) ControlContainer->FrameMove(time);
  // A negative state, as at the start, means that no path plays. The halt test comes afterwards,
  // so a path goes on while the field is halted.
  if (CameraPathState >= 0) PlayCameraPath();
  if (FieldHalted == 1) return 1;
  CursorObject = nullptr;
  CursorCharacter = nullptr;
  if (Player == nullptr || Ground == nullptr) return 1;
  CheckFieldEdges();
  return 1;
}

void KNScene::SwitchToLoadedField(KNGround* field) {
  Ground = field;
  // The slots are 0 and 1, so this names the other one, where LoadField puts the neighbour.
  CurrentSlot = 1 - CurrentSlot;
  field->BuildMinimap();
}

void KNScene::CheckFieldEdges() {
  // A field is 128 units square; the neighbour loads when the player comes within the
  // margin of an open edge, and the current field switches once the player crosses it.
  KNGround* ground = Ground;
  const float rx = Player->x - ground->originX;
  const float rz = Player->z - ground->originZ;
  // Shifting right by 7 divides by 128: x = 3500 lies in field 27.
  const int fieldX = static_cast<int>(Player->x) >> 7, fieldZ = static_cast<int>(Player->z) >> 7;
  const bool wide = (fieldX >= 27 && fieldX <= 30 && fieldZ >= 21 && fieldZ <= 24) ||
                    (ground->fieldX == 17 && ground->fieldY == 10);
  // The margin sets how early a neighbour loads: 14 starts below 14 and above 114, while 20 starts
  // below 20 and above 108.
  const float m = wide ? 20.0f : 14.0f;

  // Handles one axis, with r the distance from the field's low edge. With m = 14, r = 5 loads the
  // low neighbour, r = -3 switches to it, r = 120 loads the high one and r = 130 switches to that.
  // A neighbour already there is not loaded again, and a missing one causes no switch. Further
  // out, as at r = 150, nothing happens.
  auto edge = [&](float r, int lowSide, int highSide) {
    // Read again on each call, because the west-east step may just have switched Ground; the
    // south-north step then asks the new field for its neighbours.
    KNGround* now = Ground;
    if (r >= 0 && r < m) {
      if (now->Neighbour(lowSide) == nullptr) LoadField(lowSide);
    } else if (r > -m && r < 0) {
      if (now->Neighbour(lowSide) != nullptr) SwitchToLoadedField(now->Neighbour(lowSide));
    } else if (r > 128 - m && r < 128) {
      if (now->Neighbour(highSide) == nullptr) LoadField(highSide);
    } else if (r >= 128 && r < 128 + m) {
      if (now->Neighbour(highSide) != nullptr) SwitchToLoadedField(now->Neighbour(highSide));
    }
  };
  edge(rx, KNGround::kWest, KNGround::kEast);
  edge(rz, KNGround::kSouth, KNGround::kNorth);
}
