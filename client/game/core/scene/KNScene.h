#pragma once
// The base class of every scene: a tree node with fixed child groups, the render-pass
// nodes, a UI root with the notice bar, two message boxes, message lines and input-method
// indicators, the two terrain field slots with the movement window, and a recorded camera
// path. Input reaches its UI only while it is the current scene.
#include <cstdint>

#include "game/core/scene/TreeNode.h"

class SControlContainer;
class SMessageBox;
class SMessagePanel;
class SPanel;
class SText;
class KNGround;
class KNSky;
class KNSun;
class KNHuman;
class KNObjectContainer;
class KNObject;
struct D3DXVECTOR3;

// One point of a recorded camera path (28 bytes in the file).
struct CameraPoint {
  uint32_t time = 0;      // ms from the start of the path
  uint16_t relative = 0;  // 1 = the offset is relative to the player
  uint16_t reserved = 0;
  float x = 0, y = 0, z = 0;  // look-at offset (y is the height)
  float yaw = 0, pitch = 0;
};
inline constexpr int kCameraPointSize = 28;
inline constexpr int kCameraPathCapacity = 1000;

class KNScene : public TreeNode {
public:
  KNScene();
  ~KNScene() override;

  int OnPacketEvent(int type, const uint8_t* packet) override;
  int OnMouseEvent(uint32_t message, uintptr_t wParam, int x, int y) override;
  int OnKeyDownEvent(int key) override;
  int OnKeyUpEvent(int key) override;
  int OnCharEvent(int character, intptr_t lParam) override;
  int FrameMove(uint32_t time) override;

  virtual SControlContainer* GetControlContainer() { return ControlContainer; }
  virtual int LoadLayout(const char* name);
  virtual int OnEvent16(int, int, int) { return 0; }
  virtual int ReadLayoutFile(const char* fileName);
  virtual int32_t FindResourceId(const char* name);
  virtual int InitializeScene();
  virtual int OnFocusEvent(int value);
  virtual int FocusWantsImeOff();
  virtual int OnControlEvent(uint32_t controlId, int code);
  virtual int OnCommand(int command);
  virtual int ResetScene();
  virtual void OnResize() {}
  // Called when another scene takes this one's place, before that scene is set up (this
  // one is freed only after the frame): what the next scene reads must be handed over here.
  virtual void OnReplaced() {}
  virtual int OnMouseWheel(int, int, int) { return 0; }
  virtual void OnEvent27() {}

  // One step of the camera path (called by FrameMove while a path plays).
  void PlayCameraPath();
  // Loads "<name>.bin" into CameraPath.
  void ReadCameraPos(const char* name);
  // Reports damaged or missing game data to the server (packet 700).
  void SendCriticalDataError(int code, int a, int b, int c, int d);
  // The first fault halts the field and is reported; later ones only keep it halted.
  void HaltFieldOnce(int code, int a = 0, int b = 0, int c = 0, int d = 0);
  // Loads the neighbour of the current field toward a direction (0 west, 1 east, 2 south,
  // 3 north) into the other slot and rebuilds the movement window around the two; 1 when
  // loaded, 0 when the edge is closed, the neighbour is there already or a file failed.
  virtual int LoadField(int direction);
  // Makes field (fx, fy) current, loading it behind the loading screen when it is not one
  // of the two loaded fields; a file that fails leaves the fields as they were.
  void ReloadFieldSoft(int fx, int fy);
  // Makes a loaded field with its objects the scene's one field: slot 0, the movement
  // window's first block and origin, the blocked cells and the base copy. Both go first
  // in `parent`, the field before its objects. The slots must be free.
  void SetCurrentField(KNGround* field, KNObjectContainer* objects, TreeNode* parent);

  bool IsCurrent() const;
  // The IME button (4628): the input method of the focused, shown edit switches from
  // native conversion to alphanumeric input, and from any other mode to native conversion.
  // Nothing happens without such an edit.
  void ToggleFocusedEditIme();

  // Ground queries over the loaded fields: the current field first, then its neighbours
  // toward x - 1, x + 1, y - 1, y + 1; the first field whose square holds the point answers.
  // The terrain point under the cursor, preferring the field whose hit lies nearest the
  // player's height; (0, -10000, 0) when none. Also stored in `out`.
  D3DXVECTOR3 PickGround(D3DXVECTOR3* out);
  // The ground kind at a point of the current scene's fields; 0 outside them.
  static uint8_t GetTileValue(float x, float z);
  // The movement-window byte of the cell at a point, the cell clamped into the window.
  int8_t GetMoveAttribute(float x, float z) const;
  float GetGroundHeight(float x, float z) const;  // -10000 where no field is loaded
  void GetGroundColor(float out[4], float x, float z) const;  // white where none
  // 1, with the water level, when a water area at the point lies above `height`.
  int GetWaterHeight(float x, float z, float height, float* level) const;
  // The moving water surface at a point, also stored in `out`; -100 (`out` untouched)
  // without water there.
  float GetWaveHeight(float* out, float x, float z) const;

  int32_t Kind = 0;
  SControlContainer* ControlContainer = nullptr;
  TreeNode* EffectGroup = nullptr;
  TreeNode* ObjectGroup = nullptr;
  TreeNode* CharacterGroup = nullptr;
  TreeNode* ThirdGroup = nullptr;
  TreeNode* OverlayGroup = nullptr;
  KNGround* Ground = nullptr;
  KNSky* Sky = nullptr;
  KNSun* Sun = nullptr;
  KNHuman* Player = nullptr;
  int32_t OptionFlag = 0;
  int32_t FieldHalted = 0;
  int32_t SubclassWord1 = 0;
  SText* MessageLines[10] = {};
  SText* StatusTexts[4] = {};
  SText* ImeDescriptionText = nullptr;
  SText* ImeModeText = nullptr;
  // The item tooltip panel (a control of the tree, not owned): the container hides it when
  // no control takes a mouse event.
  SPanel* TooltipPanel = nullptr;
  int32_t SubclassWords[16] = {};
  TreeNode* TerrainGroup = nullptr;
  KNGround* FieldGrounds[2] = {};
  KNObjectContainer* FieldObjects[2] = {};
  int32_t CurrentSlot = 0;
  // The ground item under the cursor: set by the items' cursor tests, cleared every frame
  // step and by an item that goes.
  KNObject* CursorObject = nullptr;
  int32_t SubclassWord2 = 0;
  void* CursorCharacter = nullptr;
  SMessagePanel* NoticePanel = nullptr;
  SMessageBox* QuestionBox = nullptr;
  SMessageBox* InfoBox = nullptr;
  int8_t MoveWindow[256][256] = {};      // height / 10 per world unit, 127 = blocked
  int8_t MoveWindowBase[256][256] = {};
  int32_t SubclassWord3 = 0;
  int16_t CameraPathState = -1;
  uint32_t CameraPathStart = 0;
  uint8_t CameraPathSmooth = 0;
  int32_t SubclassWords2[2] = {};
  uint32_t FieldLoadTime = 0;
  int32_t FieldSettled = 0;
  uint32_t CameraPathCount = 0;
  CameraPoint CameraPath[kCameraPathCapacity] = {};
  int32_t LastWords[2] = {};  // the first is cleared when the connection closes
  bool festivalGridMade = false;  // the festival tile's fireworks never end: one grid a scene
  // The characters the player has targeted; the skinned parts draw an outline around them.
  KNHuman* Targets[2] = {};

private:
  void CreateGroups();
  void CreateBuiltInControls();
  void ReadImeState();
  void HandleConnectionClosed();
  void ShowNotice(const char* text, int32_t duration);
  void HandleNoticeText(const char* text);
  void HandleLetter(const char* text);
  void ChatStep(const char* text);
  void HandleStringMessage(int type, const uint8_t* packet, uint16_t size);
  void HandleChatNotice(const uint8_t* packet, uint16_t size);
  void CheckFieldEdges();
  // Marks the blocked cells, takes the base copy and restarts the settle time.
  void SettleMoveWindow();
  // Deletes both slots' objects and fields (objects first).
  void FreeFieldSlots();
  void SwitchToLoadedField(KNGround* field);
  // Keeps the player inside the current field after a failed soft reload.
  void KeepPlayerInField();
};

// Whether `root` is still the UI root of `owner` or of the current scene; a root that a
// scene's teardown deleted is neither, and the controls it held went with it.
bool IsLiveUiRoot(const SControlContainer* root, const KNScene* owner);

// Writes the colour word of the terrain tile under (x, z) in the current scene's fields.
void SetGroundColor(float x, float z, uint32_t argb);
// 1, with the water level, when the current scene's movement-window ground at the point
// lies below the water of its area.
int GetWaterLevelAbove(float x, float z, float* level);

// 1 while a left-button press that the UI took is held.
extern int32_t g_UIMouseLatch;
// 1 during the dispatch of a fresh left-button press.
extern int32_t g_LeftPressStarted;
