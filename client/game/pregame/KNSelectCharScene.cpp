// The character scene's object and set-up: the layout, the character set under the sky,
// the keypad, the information labels, the card panel, the options window, the camera
// views, the automatic entry and the class showcase.
#include "game/pregame/KNSelectCharScene.h"

#include <cstring>

#include "game/characters/KNHuman.h"
#include "game/core/Log.h"
#include "game/core/TimerManager.h"
#include "game/core/app/NewApp.h"
#include "game/core/data/MoveWindow.h"
#include "game/core/profile/LoginProfile.h"
#include "game/core/scene/ObjectManager.h"
#include "game/core/sound/MusicStream.h"
#include "game/render/RenderDevice.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/UIContext.h"
#include "game/ui/controls/SEditableText.h"
#include "game/ui/controls/SListBox.h"
#include "game/ui/controls/SMessageBox.h"
#include "game/ui/controls/SMessagePanel.h"
#include "game/ui/layout/UILayout.h"
#include "game/ui/layout/UIScale.h"
#include "game/ui/layout/UITextureSets.h"
#include "game/windows/options/AddSettingsPanel.h"
#include "game/windows/options/SettingsPanel.h"
#include "game/world/KNCamera.h"
#include "game/world/objects/KNObjectContainer.h"
#include "game/world/sky/KNSky.h"
#include "game/world/terrain/KNGround.h"
#include "platform/MessageBox.h"
#include "platform/MessageLoop.h"

// Kept outside the scene, so the stage outlives it: at 0 the set-up opens the keypad, and input is
// let through only at 1.
uint8_t NumericPasswordStage = 0;
uint8_t g_NameDeleteMode = 0;
int16_t g_SelectedFaceItem = 0;

namespace {

constexpr int kNumericModalSlot = 2, kDeleteModalSlot = 1;
constexpr int kDataErrorTerrain = 13;

template <class T>
T* FindAs(SControlContainer* container, uint32_t id) {
  // A missing container, an unknown id and a control of another type all give null, so callers
  // need a single test.
  return container != nullptr ? dynamic_cast<T*>(container->FindControl(id)) : nullptr;
}

void Show(SControl* control, int flag) {
  if (control != nullptr) control->SetVisible(flag);
}

void PlaceScaled(SControl* control, float x, float y, float w, float h) {
  if (control == nullptr) return;
  // Positions and sizes are given in reference units; the scale factors turn them into screen
  // units.
  control->SetPos(x * g_UIScaleX, y * g_UIScaleY);
  control->SetSize(w * g_UIScaleX, h * g_UIScaleY);
}

struct LabelPlace {
  uint32_t id;
  float x, y, w, h;
  int mode;  // 1: trimmed label; otherwise the label's alignment
};

// The selected character's information labels (x and width stretched by 1.2048193).
constexpr LabelPlace kInformationLabels[] = {
    {5656, 54, 4, 137, 18, 1},   {5680, 13, 32, 225, 18, 1},  {5681, 13, 157, 124, 18, 1}, {5683, 149, 157, 88, 18, 1},
    {5682, 13, 247, 124, 18, 1}, {5684, 149, 246, 88, 16, 1}, {5639, 13, 53, 60, 15, 1},   {5640, 13, 69, 60, 15, 1},
    {5652, 13, 85, 60, 15, 1},   {5641, 13, 101, 60, 15, 1},  {5642, 118, 101, 38, 15, 1}, {5643, 13, 117, 60, 15, 1},
    {5653, 13, 136, 60, 15, 1},  {1286, 73, 53, 164, 15, 0},  {1288, 73, 69, 164, 15, 0},  {1312, 73, 85, 164, 15, 0},
    {1289, 73, 101, 45, 15, 1},  {1313, 156, 101, 81, 15, 1}, {1314, 73, 117, 82, 15, 1},  {1315, 156, 117, 81, 15, 1},
    {1296, 73, 136, 82, 15, 0},  {5644, 13, 180, 61, 15, 1},  {5645, 13, 196, 61, 15, 1},  {5646, 13, 212, 61, 15, 1},
    {5647, 13, 228, 61, 15, 1},  {1316, 74, 180, 61, 15, 1},  {1317, 74, 196, 61, 15, 1},  {1318, 74, 212, 61, 15, 1},
    {1319, 74, 228, 61, 15, 1},  {5648, 13, 271, 75, 15, 1},  {5649, 13, 287, 75, 15, 1},  {5650, 13, 303, 75, 15, 1},
    {5651, 13, 319, 75, 15, 1},  {1321, 88, 271, 47, 15, 1},  {1322, 88, 287, 47, 15, 1},  {1323, 88, 303, 47, 15, 1},
    {1324, 88, 319, 47, 15, 1},
};
// The creation view's class labels.
constexpr LabelPlace kCreationLabels[] = {
    {5661, 54, 4, 137, 18, 1}, {5662, 10, 29, 71, 15, 1},  {5666, 81, 29, 146, 15, 0},  {5663, 10, 50, 228, 17, 1},
    {5664, 10, 137, 228, 17, 1}, {5665, 10, 329, 92, 17, 1}, {5657, 10, 70, 50, 16, 1},  {5658, 10, 86, 50, 16, 1},
    {5659, 10, 102, 50, 16, 1}, {5660, 10, 118, 50, 16, 1},  {1562, 192, 70, 44, 16, 1}, {1563, 192, 86, 44, 16, 1},
    {1564, 192, 102, 44, 16, 1}, {1565, 192, 118, 44, 16, 1},
};
// Applied to x and width only: a label at x 73 lands at about 87.95 while its y stays as listed.
constexpr float kInformationStretch = 1.2048193f;

// Labels the layout lacks are skipped, so one table serves layouts that hold only some of them.
void PlaceLabels(SControlContainer* container, const LabelPlace* rows, size_t count, float stretch) {
  for (size_t i = 0; i < count; ++i) {
    const LabelPlace& row = rows[i];
    auto* label = FindAs<SText>(container, row.id);
    if (label == nullptr) continue;
    // In reference units: the trimmed placement scales them itself, so that a caption and
    // its value share a row at every window size.
    const float rect[4] = {row.x * stretch, row.y, row.w * stretch, row.h};
    // Mode 1 is taken by the trimmed placement, so a row cannot ask for an alignment of 1. This
    // branch leaves the label's alignment as the layout set it.
    if (row.mode == 1) {
      PlaceTrimmedLabel(label, rect);
    } else {
      label->alignment = row.mode;
      PlaceScaled(label, rect[0], rect[1], rect[2], rect[3]);
    }
  }
}

// Without a timer manager the time is 0.
uint32_t Now() { return g_TimerManager != nullptr ? g_TimerManager->GetServerTime() : 0; }

}  // namespace

KNSelectCharScene::KNSelectCharScene() {
  Kind = kKindSelectChar;
  g_SelectedFaceItem = 0;
  // Back from the field, no card is selected and no skill-bar slot is chosen until the
  // roster and the next field say so.
  if (g_ObjectManager != nullptr) {
    g_ObjectManager->SelectedSlotIndex = 255;
    g_ObjectManager->SelectedSkillBarSlot = 0xFF;
  }
}

// The showcase characters go while the scene is whole: a character leaving forgets itself
// in its scene.
KNSelectCharScene::~KNSelectCharScene() {
  delete ShowcaseGroup;
  ShowcaseGroup = nullptr;
}

// Chosen anew at each call, so when StartAutoEntry ends the automatic login, its next call already
// sees the change. Do not keep the reference across such a change.
LoginProfile& KNSelectCharScene::Source() { return g_AutoLoginActive ? g_AutoLogin : g_LoginProfile; }

// The order matters: the layout must be loaded before the controls are looked up, and the placing
// steps use the pointers LookUpControls stores. A result of 0 means the character set could not be
// loaded, and no control has been looked up by then.
int KNSelectCharScene::InitializeScene() {
  LoadLayout("UI\\SelCharScene2.txt");
  if (g_RenderDevice != nullptr) {
    g_RenderDevice->fogColour = 0x444433;
    g_RenderDevice->viewInsetHeight = 0;
  }
  if (KNCamera* camera = g_ObjectManager != nullptr ? g_ObjectManager->GetCamera() : nullptr) camera->SetMode(0);
  if (!LoadCharacterSet()) return 0;
  LookUpControls();
  PlaceKeypad();
  ShuffleKeypad();
  PlaceInformationLabels();
  BuildCardPanel();
  optionsButton = AddOptionsButton(ControlContainer, kIdCharOptions);
  settingsPanel = AddSettingsPanel(ControlContainer);
  // Comes after the labels and the cards, because it shows the card panel and places controls
  // relative to the information panel's final position.
  PlayCameraAction(1);
  StartAutoEntry();
  BuildShowcase();
  RestartLoginMusic();
  return KNScene::InitializeScene();
}

// The set: the terrain and its objects at the movement origin (2048, 2048), under the sky.
// False when the objects are missing: the player is told and the window closes.
bool KNSelectCharScene::LoadCharacterSet() {
  g_MoveOriginX = 2048, g_MoveOriginZ = 2048;
  // Cleared so that no cells of a field visited before remain in it.
  std::memset(MoveWindow, 0, sizeof MoveWindow);
  auto* ground = new KNGround;
  // A terrain that fails to load is reported here and the set-up goes on; only missing objects end
  // it.
  if (ground->LoadField("env\\character.trn") == 0) HaltFieldOnce(kDataErrorTerrain);
  ground->BuildMinimap();
  auto* objects = new KNObjectContainer(ground);
  SetCurrentField(ground, objects, ObjectGroup);
  if (objects->LoadObjects("env\\character.dat") == 0) {
    LogPrintf("DataFile Not Found\r\n");
    platform::MessageBox(g_hWnd, "DataFile Not Found.", "File Lost", platform::MB_OK);
    // The close message is posted, not acted on here, so this function and InitializeScene can
    // return first.
    platform::PostMessage(g_hWnd, platform::WM_CLOSE, 0, 0);
    return false;
  }
  Sky = new KNSky;
  AddChild(Sky);
  Sky->SetSkyState(3, 0, -1);
  return true;
}

// Stores the controls that the rest of the scene uses. A pointer stays null when the layout lacks
// the control or has another type under its id, so users have to test it.
void KNSelectCharScene::LookUpControls() {
  SControlContainer* c = ControlContainer;
  if (SControl* ignores = FindAs<SControl>(c, kIdIgnoresMouse)) ignores->acceptsMouse = 0;
  deletePanel = FindAs<SPanel>(c, kIdDeletePanel);
  deleteEdit = FindAs<SEditableText>(c, kIdDeleteEdit);
  if (deleteEdit != nullptr) deleteEdit->password = 1;
  numericPanel = FindAs<SPanel>(c, kIdKeypadPanel);
  numericEdit = FindAs<SEditableText>(c, kIdKeypadEdit);
  // The ten ids follow each other, so button k is found at the first id plus k.
  for (int k = 0; k < 10; ++k) keypadButtons[k] = FindAs<SButton>(c, kIdKeypadFirst + static_cast<uint32_t>(k));
  panel66128 = FindAs<SControl>(c, kIdCharPanel66128);
  infoPanel = FindAs<SControl>(c, kIdInfoPanel);
  classNameEdit = FindAs<SEditableText>(c, kIdClassNameEdit);
  classDescription = FindAs<SListBox>(c, kIdClassDescription);
  renamePanel = FindAs<SPanel>(c, kIdRenamePanel);
  renameEdit = FindAs<SEditableText>(c, kIdRenameEdit);
  enterButton = FindAs<SControl>(c, kIdEnterButton4612);
  button4616 = FindAs<SControl>(c, kIdButton4616);
  deleteButton = FindAs<SControl>(c, kIdDeleteButton);
  createButton = FindAs<SControl>(c, kIdCreateButton);
  createPanel = FindAs<SControl>(c, kIdCreatePanel);
  // The position in this array is the index into infoLabels. The ids are not in numeric order, so
  // sorting them would put values into the wrong labels.
  static constexpr uint32_t kInfoIds[16] = {1286, 1288, 1312, 1289, 1313, 1314, 1315, 1296,
                                            1316, 1317, 1318, 1319, 1321, 1322, 1323, 1324};
  for (int i = 0; i < 16; ++i) infoLabels[i] = FindAs<SText>(c, kInfoIds[i]);
  // 5648 to 5651 are the captions left of 1321 to 1324, the last four information labels: the
  // placing table gives each pair the same y.
  for (int i = 0; i < 4; ++i) classAttributeCaptions[i] = FindAs<SText>(c, 5648 + static_cast<uint32_t>(i));
  mountIcon = FindAs<SPanel>(c, kIdMountIcon);
  selectedFrame = FindAs<SControl>(c, kIdSelectedFrame);
  control5654 = FindAs<SControl>(c, 5654);
  control5655 = FindAs<SControl>(c, 5655);
}

// The keypad's buttons in two rows of five, its three command buttons, and the panels the
// scene keeps hidden until asked; without a numeric panel nothing asks for the password.
void KNSelectCharScene::PlaceKeypad() {
  static constexpr float kColumns[5] = {32, 85, 139, 191, 242};
  // Button 7 goes to column 7 % 5 = 2, x 139, in the lower row at y 120.
  for (int k = 0; k < 10; ++k) PlaceScaled(keypadButtons[k], kColumns[k % 5], k < 5 ? 74 : 120, 37, 37);
  const uint32_t commands[3] = {kIdKeypadOk, kIdKeypadClose, kIdKeypadChange};
  static constexpr float kCommandX[3] = {26, 118, 207};
  for (int i = 0; i < 3; ++i) PlaceScaled(ControlContainer->FindControl(commands[i]), kCommandX[i], 183, 81, 24);
  // Both the panel and its text line are needed; with only one of them the password could not be
  // asked for.
  if (numericPanel != nullptr && numericEdit != nullptr) {
    numericPanel->SetVisible(0);
    CentreOnScreen(numericPanel);
    numericPanel->modal = 1;
    ControlContainer->modalSlots[kNumericModalSlot] = numericPanel;
    // With another stage carried over from an earlier visit the keypad stays hidden.
    if (NumericPasswordStage == 0) numericPanel->SetVisible(1);
  } else {
    // IsInputBlocked refuses input at any stage but 1, so without the keypad the scene would stay
    // blocked.
    NumericPasswordStage = 1;
  }
  CentreOnScreen(panel66128);
  Show(panel66128, 0);
  if (deletePanel != nullptr) {
    deletePanel->SetVisible(0);
    deletePanel->modal = 1;
    ControlContainer->modalSlots[kDeleteModalSlot] = deletePanel;
    CentreOnScreen(deletePanel, -10);
  }
}

void KNSelectCharScene::PlaceInformationLabels() {
  PlaceLabels(ControlContainer, kInformationLabels, std::size(kInformationLabels), kInformationStretch);
  PlaceLabels(ControlContainer, kCreationLabels, std::size(kCreationLabels), 1.0f);
  // Puts the panel 30 units in from the left and bottom edges. Its height is subtracted because
  // the position is that of its top edge.
  if (infoPanel != nullptr)
    infoPanel->SetPos(g_UIOffsetX + 30 * g_UIScaleX, ScreenHeight() - g_UIOffsetY - infoPanel->height - 30 * g_UIScaleY);
  PlaceScaled(classNameEdit, 102, 329, 118, 17);
  PlaceScaled(classDescription, 8, 159, 228, 150);
  // These two must not take clicks meant for the controls around them.
  for (uint32_t id : {1543u, 1544u})
    if (SControl* c = ControlContainer->FindControl(id)) c->acceptsMouse = 0;
  Show(renamePanel, 0);
  Show(deleteButton, 0);
  Show(button4616, 0);
}

// A scene built again for a resolution change starts nothing; otherwise a restart ticket
// counts its use (the second one ends it) and an automatic login enters by itself.
void KNSelectCharScene::StartAutoEntry() {
  if (g_App != nullptr && g_App->RebuildingScene != 0) return;
  // The count rises only while the automatic login is active: the first visit makes it 1 and keeps
  // the login, the second makes it 2 and clears it. This has to happen before Source is read, so
  // that the second visit goes by the saved profile.
  if (g_AutoLoginActive && ++g_AutoLoginCharUses >= 2) ClearAutoLogin();
  if (!g_LoginProfileLoaded) LoadLoginProfile();
  if (Source().AutoLogin != 0) {
    // Only marks the start and its time; nothing is entered here.
    AutoEntryState = 1;
    AutoEntryTime = Now();
  }
}

void KNSelectCharScene::RestartLoginMusic() {
  if (g_MusicState != 0 && g_App != nullptr && g_App->Music != nullptr) g_App->Music->PlayState(0);
}

// View 1 is the selection and 0 the creation. Both share the layout, so each branch has to hide
// what the other one shows.
void KNSelectCharScene::PlayCameraAction(int view) {
  ViewMode = view;
  // The roster's characters are hidden during creation and come back with the selection.
  for (KNHuman* human : Characters)
    if (human != nullptr) human->hidden = view == 0 ? 1 : 0;
  Show(cardPanel, view);
  SControlContainer* c = ControlContainer;
  if (view == 1) {
    PlayCameraPath("UI\\SelCamAction");
    Show(c->FindControl(kIdCharInfoFrame), 1);
    if (infoPanel != nullptr) {
      // Only y follows the information panel; x stays where the control already is.
      if (control5654 != nullptr) control5654->SetPos(control5654->x, infoPanel->y + 13 * g_UIScaleY);
      if (control5655 != nullptr) control5655->SetPos(control5655->x, infoPanel->y + 39 * g_UIScaleY);
      if (SControl* d = c->FindControl(5672)) d->SetPos(infoPanel->x + 27 * g_UIScaleX, infoPanel->y + 64 * g_UIScaleY);
    }
    if (selectedFrame != nullptr) {
      selectedFrame->SetPos(10 * g_UIScaleX, 40 * g_UIScaleY);
      // A negative index means no card is selected, and then the frame stays hidden.
      selectedFrame->SetVisible(SelectedIndex >= 0 ? 1 : 0);
    }
    for (uint32_t id : {4616u, 5654u, 5655u, 1537u, 1538u, 1539u, 1540u, 1541u, 1542u}) Show(c->FindControl(id), 0);
    // The name line goes with its hidden panel: kept focused, it would take Enter for a
    // creation and hold the selection's keys.
    if (classNameEdit != nullptr && c->focused == classNameEdit) c->SetFocus(nullptr);
    return;
  }
  if (deleteButton != nullptr && deleteButton->visible) deleteButton->SetVisible(0);
  PlayCameraPath("UI\\CreCamAction");
  for (uint32_t id : {1281u, 1282u, 5654u, 5655u}) Show(c->FindControl(id), 0);
  if (createPanel != nullptr) createPanel->SetPos(514 * g_UIScaleX, 35 * g_UIScaleY);
  for (uint32_t id : {1537u, 1538u, 1539u, 1540u, 1541u}) Show(c->FindControl(id), 1);
  // The focus lets the player type the name at once. It also makes IsInputBlocked report true
  // while the line is visible.
  if (classNameEdit != nullptr) c->SetFocus(classNameEdit);
}

// Every selection path ends at the same view, whatever its file holds.
void KNSelectCharScene::PlayCameraPath(const char* name) {
  // State and start time are reset together so that the new path plays from its beginning.
  CameraPathState = 0;
  CameraPathStart = Now();
  ReadCameraPos(name);
  // The file name tells the paths apart: SelCamAction matches and CreCamAction does not. The count
  // is tested because an empty path has no last point to change.
  if (std::strstr(name, "SelCam") != nullptr && CameraPathCount > 0) {
    CameraPoint& last = CameraPath[CameraPathCount - 1];
    // With the relative flag cleared, the values below are an absolute view: a yaw of 45 degrees
    // and a pitch of about 12 degrees below level.
    last.relative = 0;
    last.x = 2047.2f, last.y = 1.7f, last.z = 2047.2f;
    last.yaw = 0.785398f, last.pitch = -0.2094f;
  }
}

// A panel the layout lacks does not block.
bool KNSelectCharScene::AnyBlockingPanel() const {
  const auto up = [](const SControl* c) { return c != nullptr && c->visible != 0; };
  return up(numericPanel) || up(deletePanel) || up(panel66128) || up(QuestionBox) || up(renamePanel);
}

bool KNSelectCharScene::DataErrorShown() const {
  // Both are needed: the halt alone stops counting as soon as the notice is no longer visible.
  return FieldHalted != 0 && NoticePanel != nullptr && NoticePanel->visible != 0;
}

bool KNSelectCharScene::IsInputBlocked() const {
  // Input waits until the password stage is 1, the roster has arrived and no panel is in front.
  if (NumericPasswordStage != 1 || RosterLoaded == 0 || AnyBlockingPanel()) return true;
  const SControl* focus = ControlContainer != nullptr ? ControlContainer->focused : nullptr;
  // A visible text line with the focus gets the keys for itself; a hidden line or a control of
  // another kind does not block.
  return focus != nullptr && focus->visible != 0 && dynamic_cast<const SEditableText*>(focus) != nullptr;
}

void KNSelectCharScene::BuildShowcase() {
  // Kept in ShowcaseGroup as well as in the tree, because the destructor deletes the group ahead
  // of the rest of the scene.
  ShowcaseGroup = new TreeNode;
  AddChild(ShowcaseGroup);
  ShowcaseRecord records[kShowcaseClasses];
  const int count = ReadShowcaseFile("UI\\selchar.txt", records);
  // Only as many entries are filled as the file gave records; the remaining ones are left as they
  // were. The count must not exceed kShowcaseClasses, the size of records.
  for (int p = 0; p < count; ++p) Showcase[p] = MakeShowcaseCharacter(p, records[p]);
}
