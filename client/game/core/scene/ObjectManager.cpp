#include "game/core/scene/ObjectManager.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "game/core/app/NewApp.h"
#include "game/core/data/LittleEndian.h"
#include "game/core/input/EventTranslator.h"
#include "game/core/scene/KNScene.h"
#include "game/core/scene/SceneWalk.h"
#include "game/field/KNFieldScene.h"
#include "game/pregame/KNSelectCharScene.h"
#include "game/pregame/KNSelectServerScene.h"
#include "game/render/DrawUISpriteRecord.h"
#include "game/render/RenderDevice.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/controls/SCursor.h"
#include "game/ui/controls/SMessageBox.h"
#include "game/ui/controls/SMessagePanel.h"
#include "game/windows/options/ChatChannels.h"
#include "game/windows/options/ClientSettings.h"
#include "game/world/KNCamera.h"
#include "game/world/KNObject.h"
#include "platform/MessageBox.h"
#include "platform/MessageLoop.h"

ObjectManager* g_ObjectManager = nullptr;
KNScene* g_CurrentScene = nullptr;

namespace {

// A consuming walk of the current scene's live nodes: stops at the first node whose
// operation answers exactly 1.
template <class Visit>
void OfferToScene(Visit visit) {
  WalkTree(g_CurrentScene, [&](TreeNode* node) {
    if (node->Removed) return WalkStep::Skip;
    return visit(node) == 1 ? WalkStep::Stop : WalkStep::Enter;
  });
}

TreeNode* FindLive(TreeNode* root, int32_t id) {
  if (id == 0) return nullptr;
  TreeNode* found = nullptr;
  WalkTree(root, [&](TreeNode* node) {
    if (node->Removed) return WalkStep::Skip;
    if (node->Id != id) return WalkStep::Enter;
    found = node;
    return WalkStep::Stop;
  });
  return found;
}

void ClearTargetsOfChildren(TreeNode* parent, const TreeNode* gone) {
  if (parent == nullptr) return;
  for (TreeNode* child = parent->FirstChild; child != nullptr; child = child->NextSibling)
    if (child->Target == gone) child->Target = nullptr;
}

void FailScene(const char* text) {
  platform::MessageBox(g_hWnd, text, "Error", platform::MB_SYSTEMMODAL);
  platform::PostMessage(g_hWnd, platform::WM_CLOSE, 0, 0);
}

KNScene* CreateScene(int32_t number) {
  switch (number) {
    case kSceneField: return new KNFieldScene;
    case kSceneSelectChar: return new KNSelectCharScene;
    case kSceneSelectServer: return new KNSelectServerScene;
    default: return nullptr;
  }
}

}  // namespace

ObjectManager::ObjectManager() {
  g_ObjectManager = this;
  if (g_App != nullptr) g_App->SetObjectManager(this);
  std::memset(SkillBar, 255, sizeof SkillBar);
  LoadRC();
  LoadAniSound();
  PickedObject = nullptr;
  Root = new TreeNode(0);
  Camera = new KNCamera;
  Root->AddChild(Camera);
  g_CurrentScene = nullptr;
}

ObjectManager::~ObjectManager() {
  // The scenes in the tree are no longer current while they are torn down: objects that
  // look up the current scene from their destructors must not meet a half-destroyed one.
  g_CurrentScene = nullptr;
  delete Root;
  if (g_ObjectManager == this) g_ObjectManager = nullptr;
}

void ObjectManager::OnPacketEvent(int type, const uint8_t* packet) {
  KNScene* scene = g_CurrentScene;
  if (scene == nullptr) return;
  if (scene->Kind == kKindSelectChar && packet != nullptr && ReadU16(packet + 4) == 0x182) {
    // Storage updates during character selection are taken here and never offered on.
    const uint16_t size = ReadU16(packet + 0);
    if (size >= 24 && ReadU16(packet + 12) == 2) {
      const uint16_t slot = ReadU16(packet + 14);
      if (slot <= 127) std::memcpy(StorageItems[slot], packet + 16, 8);
    }
    return;
  }
  OfferToScene([&](TreeNode* node) { return node->OnPacketEvent(type, packet); });
}

void ObjectManager::OnMouseEvent(uint32_t message, uintptr_t wParam, int x, int y) {
  OfferToScene([&](TreeNode* node) { return node->OnMouseEvent(message, wParam, x, y); });
}

void ObjectManager::OnKeyDownEvent(int key) {
  OfferToScene([&](TreeNode* node) { return node->OnKeyDownEvent(key); });
}

void ObjectManager::OnKeyUpEvent(int key) {
  OfferToScene([&](TreeNode* node) { return node->OnKeyUpEvent(key); });
}

void ObjectManager::OnCharEvent(int character, intptr_t lParam) {
  OfferToScene([&](TreeNode* node) { return node->OnCharEvent(character, lParam); });
}

void ObjectManager::OnEvent6(int a, int b) {
  OfferToScene([&](TreeNode* node) { return node->OnEvent6(a, b); });
}

void ObjectManager::UpdateImeForFocus() {
  if (g_CurrentScene != nullptr && g_CurrentScene->FocusWantsImeOff() != 0 &&
      g_EventTranslator != nullptr)
    g_EventTranslator->ForceImeAlphanumeric();
}

void ObjectManager::OnFocusEvent(int value) {
  if (g_CurrentScene != nullptr) g_CurrentScene->OnFocusEvent(value);
}

void ObjectManager::FrameMove(uint32_t time) {
  WalkTree(g_CurrentScene, [&](TreeNode* node) {
    if (node->Removed) {
      PendingPurge = 1;
      return WalkStep::Skip;
    }
    return node->FrameMove(time) != 0 ? WalkStep::Enter : WalkStep::Skip;
  });
  if (g_CurrentScene != nullptr && g_RenderDevice != nullptr &&
      g_RenderDevice->nodeStatisticsRequest != 0)
    CountNodes(g_CurrentScene->EffectGroup);
}

void ObjectManager::CountNodes(TreeNode* root, int) {
  NodesVisited = NodesLive = 0;
  WalkTree(root, [&](TreeNode* node) {
    ++NodesVisited;
    if (node->Removed) return WalkStep::Skip;
    ++NodesLive;
    return WalkStep::Enter;
  });
}

TreeNode* ObjectManager::FindNode(int32_t id) { return FindLive(g_CurrentScene, id); }

TreeNode* ObjectManager::FindNodeInGroup2(int32_t id) {
  return g_CurrentScene != nullptr ? FindLive(g_CurrentScene->CharacterGroup, id) : nullptr;
}

TreeNode* ObjectManager::FindNodeInGroup3(int32_t id) {
  return g_CurrentScene != nullptr ? FindLive(g_CurrentScene->ThirdGroup, id) : nullptr;
}

void ObjectManager::RestoreDeviceObjects() {
  WalkTree(g_CurrentScene, [](TreeNode* node) {
    node->RestoreDeviceObjects();
    return WalkStep::Enter;
  });
}

void ObjectManager::InvalidateDeviceObjects() {
  WalkTree(g_CurrentScene, [](TreeNode* node) {
    node->InvalidateDeviceObjects();
    return WalkStep::Enter;
  });
}

void ObjectManager::RenderUI() {
  if (UIVisible == 0 || g_CurrentScene == nullptr || g_RenderDevice == nullptr) return;
  SControlContainer* container = g_CurrentScene->GetControlContainer();
  if (container == nullptr) return;
  RenderDevice& device = *g_RenderDevice;
  device.SetUiTransforms(static_cast<float>(device.width) / static_cast<float>(device.height) *
                         0.94f);
  // Textures left on the later stages by the world would blend into every quad.
  for (uint32_t stage = 0; stage < 3; ++stage) device.SetTexture(stage, nullptr);
  device.SetDepthTest(false);
  for (UISpriteLayer& layer : container->layers) {
    for (UISpriteRecord* record = layer.head; record != nullptr;) {
      UISpriteRecord* next = record->next;
      // A model record switches fog back to the device's value; the next record is flat.
      device.SetRenderState(D3DRS_FOGENABLE, 0);
      DrawUISpriteRecord(record);
      record->next = nullptr;
      record = next;
    }
    layer.head = layer.tail = nullptr;
  }
  device.SetDepthTest(true);
}

void ObjectManager::RenderScene() {
  KNScene* scene = g_CurrentScene;
  if (scene == nullptr) return;
  const bool overlayLater = g_RenderDevice != nullptr && g_RenderDevice->postProcessor.Active != 0;
  WalkTree(scene, [&](TreeNode* node) {
    if (node->Removed || (overlayLater && node == scene->OverlayGroup)) return WalkStep::Skip;
    return node->Render() != 0 ? WalkStep::Enter : WalkStep::Skip;
  });
}

void ObjectManager::RenderCloseUp(float offset) {
  auto* object = dynamic_cast<KNObject*>(PickedObject);
  if (object == nullptr || g_RenderDevice == nullptr) return;
  RenderDevice& device = *g_RenderDevice;
  if (FAILED(device.ClearTargetAndDepth(0))) return;
  const float c = offset < 1.0f ? 1.0f : 0.0f;
  const float at[3] = {object->x - 0.1f + 0.15f * c, object->height + 2 * offset + c, object->z};
  const float theta = object->angle + 3.14159265f + c * 3 * 3.14159265f / 4;
  const float eye[3] = {at[0] + 1.2f * std::cos(theta), at[1] + 0.2f,
                        at[2] + 1.2f * std::sin(theta)};
  // The frame's camera stays what the shadow pass and picking read.
  const D3DMATRIX savedView = device.view;
  float savedEye[3], savedAt[3];
  std::copy_n(device.cameraEye, 3, savedEye);
  std::copy_n(device.cameraLookAt, 3, savedAt);
  device.SetView(eye, at);
  object->Render();
  std::copy_n(savedEye, 3, device.cameraEye);
  std::copy_n(savedAt, 3, device.cameraLookAt);
  device.SetViewMatrix(savedView);
}

void ObjectManager::ChangeScene(int32_t number) {
  if (number == kSceneRecreate) {
    RecreateCurrentScene();
    return;
  }
  if (number == SceneNumber) return;
  SceneNumber = number;
  Camera->Reset();
  KNScene* scene = CreateScene(number);
  if (scene == nullptr) {
    FailScene("Create Scene Fail.");
    return;
  }
  KNScene* previous = g_CurrentScene;
  SetCurrentScene(scene);
  if (g_SCursor != nullptr) g_SCursor->SetState(0);
  if (scene->InitializeScene() == 0) {
    // The failed scene never becomes usable: the old one stays current until the close.
    g_CurrentScene = previous;
    if (previous != nullptr) previous->Removed = 0;
    ForgetReplacedScene(previous);
    SceneNumber = -1;
    // Scenes replaced earlier wait for the end of the frame, not for this teardown's purge.
    std::vector<KNScene*> waiting = std::exchange(ReplacedScenes, {});
    delete scene;
    ReplacedScenes.insert(ReplacedScenes.begin(), waiting.begin(), waiting.end());
    FailScene("Initialize Scene Fail.");
    return;
  }
  Root->AddChild(scene);
  // The new scene's cursor starts at the window's centre; it is drawn where the pointer
  // is, not there until the pointer next moves.
  if (g_EventTranslator != nullptr) g_EventTranslator->UpdateCursorFromSystem();
  if (scene->Kind == kKindField && g_CurrentScene == scene) {
    EnsureClientSettingsLoaded();
    if (g_ChatSyncPending && g_ChatSyncEnabled) g_Settings.SyncChatChannels();
  }
}

void ObjectManager::RecreateCurrentScene() {
  const int32_t number = SceneNumber;
  SceneNumber = -1;
  if (number == kSceneField || number == kSceneSelectChar || number == kSceneSelectServer)
    ChangeScene(number);
}

void ObjectManager::SetCurrentScene(KNScene* scene) {
  KNScene* old = g_CurrentScene;
  g_CurrentScene = scene;
  if (old == nullptr) return;
  ReplacedScenes.push_back(old);
  old->Removed = 1;
  old->OnReplaced();
  if (old->NoticePanel != nullptr && scene->NoticePanel != nullptr) {
    // The notice on screen stays up on the new scene a little longer.
    SMessagePanel& from = *old->NoticePanel;
    SMessagePanel& to = *scene->NoticePanel;
    to.label->SetText(from.label->GetText());
    to.Layout();
    to.visible = from.visible;
    to.showTime = from.showTime;
    to.duration = from.duration + 6000;
  }
  PendingPurge = 1;
  ClearTargetsOfChildren(scene, old);
}

KNScene* ObjectManager::GetCurrentScene() { return g_CurrentScene; }

void ObjectManager::ForgetObject(KNObject* object) {
  if (object == nullptr || object->scene == nullptr || object->scene->Kind != kKindField) return;
  WalkTree(object->scene->EffectGroup, [&](TreeNode* node) {
    if (node->Target == object) node->Target = nullptr;
    return WalkStep::Enter;
  });
}

void ObjectManager::RemoveNode(TreeNode* node) {
  if (node == nullptr) return;
  node->Removed = 1;
  PendingPurge = 1;
  ClearTargetsOfChildren(g_CurrentScene, node);
}

void ObjectManager::PurgeRemovedNodes() {
  KNScene* scene = g_CurrentScene;
  if (scene == nullptr) return;
  // Cleared first: a destructor that ends other nodes during the purge asks for the next one.
  PendingPurge = 0;
  PurgingCurrentScene = true;
  for (TreeNode* node = scene; node != nullptr;) {
    if (!node->Removed || node == scene) {
      node = node->FirstChild != nullptr ? node->FirstChild : NextSkippingChildren(node, scene);
      continue;
    }
    // Deleting takes the subtree with it. The parent's children before this one were
    // walked already, so the walk goes on right after it, not from the parent's first
    // child again: a purge of many nodes stays linear.
    TreeNode* parent = node->Parent;
    TreeNode* next = NextSkippingChildren(node, scene);
    delete node;
    if (parent == nullptr || parent == scene) break;
    node = next;
  }
  PurgingCurrentScene = false;
  // Taken out first: each scene's destructor purges again and forgets itself.
  std::vector<KNScene*> replaced;
  replaced.swap(ReplacedScenes);
  for (KNScene* previous : replaced) delete previous;
}

void ObjectManager::ForgetReplacedScene(const KNScene* scene) {
  std::erase(ReplacedScenes, scene);
}
