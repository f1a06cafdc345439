#pragma once
// The one manager of the scene tree. It owns the root node, the camera and the current
// scene; offers packets and input to the current scene's subtree depth-first until a node
// consumes them; runs the frame step and the render walks; switches scenes by number;
// frees removed nodes after the frame; and keeps the player's account and character data
// that the scenes fill from server packets.
#include <cstdint>
#include <vector>

#include "game/core/data/CharacterRecord.h"
#include "game/core/scene/TreeNode.h"

class KNCamera;
class KNScene;
class KNObject;

// One record of UI\RC.bin: a control's symbolic name and its id.
struct RCEntry {
  char name[48];
  int32_t id;
};
inline constexpr int kRCEntryCount = 2560;
inline constexpr int kRCEntrySize = 52;

// A letter line kept across scene changes; an empty text marks a free line.
struct PendingLetter {
  uint32_t color;
  char text[128];
};

// Scene numbers (ChangeScene) and scene kinds (KNScene::Kind) are two different codes.
enum SceneNumber : int32_t {
  kSceneField = 0, kSceneSelectChar = 5, kSceneSelectServer = 7, kSceneRecreate = 9,
};
enum SceneKind : int32_t {
  kKindField = 30000, kKindSelectChar = 30001, kKindSelectServer = 30004, kKindDemo = 30005,
};

class ObjectManager {
public:
  ObjectManager();
  virtual ~ObjectManager();
  ObjectManager(const ObjectManager&) = delete;
  ObjectManager& operator=(const ObjectManager&) = delete;

  virtual void OnPacketEvent(int type, const uint8_t* packet);
  virtual void OnMouseEvent(uint32_t message, uintptr_t wParam, int x, int y);
  virtual void OnKeyDownEvent(int key);
  virtual void OnKeyUpEvent(int key);
  virtual void OnCharEvent(int character, intptr_t lParam);
  virtual void UpdateImeForFocus();
  virtual void OnFocusEvent(int value);
  virtual void OnEvent6(int a, int b);
  virtual void FrameMove(uint32_t time);
  virtual void CountNodes(TreeNode* root, int unused = 0);
  virtual TreeNode* FindNode(int32_t id);
  virtual TreeNode* FindNodeInGroup2(int32_t id);
  virtual TreeNode* FindNodeInGroup3(int32_t id);
  virtual void RestoreDeviceObjects();
  virtual void InvalidateDeviceObjects();
  virtual void RenderUI();
  virtual void RenderScene();
  virtual void RenderCloseUp(float offset);
  virtual void ChangeScene(int32_t number);
  virtual void SetCurrentScene(KNScene* scene);
  virtual KNScene* GetCurrentScene();
  virtual void ForgetObject(KNObject* object);
  virtual int LoadRC();
  virtual void LoadAniSound();
  virtual KNCamera* GetCamera() { return Camera; }

  // Marks a node removed; PurgeRemovedNodes frees it after the frame.
  void RemoveNode(TreeNode* node);
  // Frees the removed nodes of the current scene and every scene replaced since the last
  // purge.
  void PurgeRemovedNodes();
  // A replaced scene that goes by another road is not freed again by the purge.
  void ForgetReplacedScene(const KNScene* scene);
  // Builds the current scene anew (scene number 9: a field scene after a world entry).
  void RecreateCurrentScene();

  // Player data, filled by the scenes from server packets. Records whose owners are not
  // built yet are kept here as their bytes.
  uint8_t CharacterPage[904] = {};
  uint8_t StorageItems[128][8] = {};
  CharacterRecord OwnCharacter;
  uint8_t slotRecords[12][56] = {};  // the records of packet 0xDC3
  int32_t Cp = 0;                    // from the world entry and the characters' packets
  int32_t SecondCounter = 0;        // the player's second currency
  int32_t TaxRate = 0;              // the shops' tax in percent, added to their prices
  // The trade: one 156-byte trade record (+148 gold, +152 confirm byte, +154 partner id;
  // partner 0 = no trade).
  uint8_t TradeBuffer[156] = {};
  int32_t storageGold = 0;
  int32_t Words[2] = {};  // the first written by the characters, the second a field flag
  int32_t OwnObjectId = 0;
  uint8_t PlayerState[324] = {};
  uint8_t SelectedSlotIndex = 255;  // character slot 0..3 within its page; 255 none
  int32_t SelectedSlotPage = 0;
  uint8_t SelectedSkillBarSlot = 0;
  uint8_t SkillBar[kQuickSlots];  // 255 = empty
  int32_t FieldWord = 0;
  // The trade message and the two 84-byte messages (types 934 and 960) one step fills and
  // a later one sends.
  uint8_t TradeMessage[156] = {};
  uint8_t FixedMessages[2][84] = {};
  int16_t warGuildId = 0;
  int16_t allyGuildId = 0;
  // While above 0, every drawn player with a guild asks for its emblem again.
  int32_t guildMarkRefreshCountdown = 0;
  uint16_t guildMemberWord = 0;  // 0xFFFF once the own character has no guild
  uint8_t SelectCharBlock[4][12] = {};
  RCEntry RCTable[kRCEntryCount] = {};
  TreeNode* PickedObject = nullptr;
  int32_t ServerGroup = -1;
  int32_t ServerChannel = -1;
  // Per character slot of the page: the cell where the character last entered a home zone.
  int16_t ZoneEntryX[4] = {}, ZoneEntryZ[4] = {};
  char LoginTexts[300] = {};
  // The login's tags (account tag first) and the value of the account-value message.
  char AccountTag[16] = {};
  char SessionTag[16] = {};
  int32_t AccountValue = 0;
  // --- Read by the field's status display and shop window. ---
  // The experience-rate value the status panel shows as a percentage of the level's span
  // (world entry and experience messages write it), and the flag the special shop list
  // sets (cleared when the shop window closes).
  int32_t ExperienceRate = 0;
  int32_t SpecialShopFlag = 0;
  // --- ---

  // Tree state.
  TreeNode* Root = nullptr;
  int32_t SceneNumber = -1;
  KNCamera* Camera = nullptr;
  // Scenes replaced since the last purge, oldest first. Two changes can come before one
  // purge (two scene-changing records in one read), so every replaced scene is kept here
  // until PurgeRemovedNodes frees it.
  std::vector<KNScene*> ReplacedScenes;
  int32_t PendingPurge = 0;
  // True while PurgeRemovedNodes deletes removed nodes of the current scene's tree (not
  // while it deletes the previous scene): only then may a deleted effect leave follow-ups.
  bool PurgingCurrentScene = false;
  int32_t LoginSceneFlag = 0;
  PendingLetter PendingLetters[100] = {};
  int32_t UIVisible = 1;
  int32_t OutlineSuppressed = 0;  // non-zero: no target outlines are drawn
  int32_t FieldFlag = 0;
  uint8_t ServerTable[64][32] = {};
  int32_t ServerTableCount = 0;

  // Diagnostic counters of CountNodes: nodes visited, and those not removed.
  int32_t NodesVisited = 0, NodesLive = 0;
};

extern ObjectManager* g_ObjectManager;
extern KNScene* g_CurrentScene;

// Motion tables of AniSound4.txt: [skin type][column][motion], columns frame time,
// animation index, sound number.
inline constexpr int kSkinTypes = 60, kMotions = 56;
extern int32_t g_AniSound[kSkinTypes][3][kMotions];
// Skin types 0 and 1: [variant][skin type][column][motion], columns frame time and
// animation index.
extern int32_t g_AniSoundVariants[4][2][2][kMotions];
