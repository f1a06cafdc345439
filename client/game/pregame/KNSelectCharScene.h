#pragma once
// The scene between the login and the field: the account's characters stand in a ring in a
// small 3D set and on a list of cards; the player picks one and enters the world, creates
// one from the four class showcase characters, deletes one, or answers the numeric
// (second) password on a shuffled keypad.
#include <cstdint>

#include "game/core/scene/KNScene.h"
#include "game/pregame/CharacterPage.h"
#include "game/ui/controls/SButton.h"

class KNHuman;
class SControl;
class SEditableText;
class SListBox;
class SPanel;
class SText;
class SettingsPanel;
struct LoginProfile;

// Control ids of the scene's layout and of what it adds.
enum SelectCharControl : uint32_t {
  kIdCharMessageBox = 4617, kIdCharOptions = 67021, kIdCharBack = 5673,
  kIdKeypadPanel = 66432, kIdKeypadEdit = 66447, kIdKeypadFirst = 66437, kIdKeypadOk = 66433,
  kIdKeypadClose = 66434, kIdKeypadChange = 66435, kIdCharPanel66128 = 66128,
  kIdDeletePanel = 65885, kIdDeleteEdit = 65889, kIdDeleteOk = 65886, kIdDeleteCancel = 65887,
  kIdRenamePanel = 1568, kIdRenameEdit = 1569, kIdRenameOk = 628, kIdRenameCancel = 629,
  kIdEnterButton4612 = 4612, kIdButton4616 = 4616, kIdDeleteButton = 4615, kIdCreateButton = 1545,
  kIdCreatePanel = 1542, kIdCreateCancel = 1552, kIdClassNameEdit = 4626, kIdClassTitle = 5666,
  kIdClassDescription = 5671, kIdInfoPanel = 1054274, kIdOpenCreation = 4613,
  kIdImeToggle = 4628, kIdCardFirst = 520464, kIdCardCreate = 520528, kIdCardDelete = 520529,
  kIdCharInfoFrame = 1281, kIdSelectedFrame = 1282, kIdIgnoresMouse = 1283, kIdMountIcon = 1377,
};

inline constexpr int kCharacterCards = 10;
// Pending request types: the create, delete and enter requests waiting for an answer.
inline constexpr uint16_t kPendingCreate = 527, kPendingDelete = 529, kPendingEnter = 531;

// A card of the list: a button that keeps its four texts and draws its hover frame while
// hovered (and then not its selection frame).
class CharacterCard : public SButton {
public:
  CharacterCard(float left, float top, float w, float h);
  void AddToDrawList(UISpriteLayer* layers, float parentX, float parentY, int layer, int selected) override;

  SText* texts[4] = {};  // name, level, class, area
  SPanel* hoverFrame = nullptr;
  SPanel* selectionFrame = nullptr;
};

// The class showcase characters' look as "UI\selchar.txt" gives it, one record a class.
struct ShowcaseRecord {
  int32_t face = 0, helm = 0, armour = 0, mount = 0, hand5 = 0, hand6 = 0, refinement = 0;
};
inline constexpr int kShowcaseClasses = 4;
// Reads up to four records of "%d,%d,%d,%d,%d,%d,%d\r\n"; only the end of the file stops
// early, and a field that does not read keeps the value of the record before. The count.
int ReadShowcaseFile(const char* fileName, ShowcaseRecord out[kShowcaseClasses]);

// How a character of the set stands when nothing turns it: -45 degrees, toward the
// creation camera (a class-44 body always faces pi).
float StandingFacing(const KNHuman& human);

// The numeric password's stage: 0 not given, 1 accepted or not used, 2 sent for checking,
// 3 sent as the old password of a change, 4 waiting for the new one, 5 for its confirmation.
extern uint8_t NumericPasswordStage;
// Set by the server's name-delete message; every login request clears it.
extern uint8_t g_NameDeleteMode;
// The face item of the character selected last (0 unless its class reads from it); the
// field's level notice reads it. The character scene clears it when it is made.
extern int16_t g_SelectedFaceItem;

// Keeps a numeric password the server took in the login profile (at most 15 characters)
// when the profile saves credentials.
void KeepNumericPassword(const char* text);

class KNSelectCharScene : public KNScene {
public:
  KNSelectCharScene();
  ~KNSelectCharScene() override;

  int OnPacketEvent(int type, const uint8_t* packet) override;
  int OnMouseEvent(uint32_t message, uintptr_t wParam, int x, int y) override;
  int OnKeyDownEvent(int key) override { return OnKeyDown(key); }
  int OnCharEvent(int character, intptr_t lParam) override { return OnChar(static_cast<char>(character), lParam); }
  int FrameMove(uint32_t time) override;
  int InitializeScene() override;
  int OnControlEvent(uint32_t controlId, int code) override;
  virtual void PlayCameraAction(int view);

  int OnChar(char ch, intptr_t lParam);
  int OnKeyDown(int key);
  void PlayCameraPath(const char* name);
  void UpdateCarousel(uint32_t now);
  bool IsInputBlocked() const;
  // Whether the cursor may pick this character now (see SelectCharPicking.h).
  bool AllowsPicking(const KNHuman& human) const;

  // Roster and cards.
  void RequestRoster();
  void LoadRoster(const RosterPages& pages);
  void BuildCharList(int page, const uint8_t* previous);
  void SelectSlot(int index, bool withSound);
  void SlotExistence(uint8_t out[kRosterSlots]) const;
  void ListExistingSlots();
  int FirstFreeSlot() const;
  void BuildCardPanel();
  void RefreshCardList();
  void FillCharacterInfo();
  void SaveLastSlot(int index);

  // Requests.
  void ShuffleKeypad();
  void SendNumericPassword(const char* text);

  // The automatic login's source (the restart ticket's copy while active, else the profile).
  static LoginProfile& Source();

  int32_t ViewMode = 1;  // 1 selection, 0 creation

  uint8_t RosterRequested = 0;
  uint32_t RosterRequestTime = 0;
  uint8_t RosterLoaded = 0;
  uint8_t Legacy = 0;
  RosterPages Pages{};          // the roster as loaded
  RosterPages PreviousPages{};  // the load before it
  int32_t SelectedIndex = -1;
  int32_t CreatedIndex = -1;
  int32_t ListedSlots[kRosterSlots] = {};
  int32_t ListedCount = 0;
  KNHuman* Characters[kRosterSlots] = {};
  int32_t CardOffset = 0;

  float Rotation = 0, RotationStart = 0, RotationTarget = 0;
  uint32_t RotationStartTime = 0;
  uint8_t RotationAnimating = 0;
  float ForwardBlend[kRosterSlots] = {};
  uint32_t LastCarouselTime = 0;
  float DragRotation = 0;
  uint8_t DragPressed = 0, DragMoved = 0;
  int32_t DragLastX = 0;

  uint16_t PendingRequest = 0;
  uint32_t LastCreateTime = 0, LastEnterTime = 0;
  uint8_t EnterRequested = 0;
  uint8_t NameDeletePending = 0;
  uint32_t NameDeleteTime = 0;
  uint32_t LastNumericTime = 0;

  // The point of the set the card effects stand around (x, z).
  float ShowcaseAnchor[2] = {2052.0f, 2052.0f};
  KNHuman* Showcase[kShowcaseClasses] = {};
  TreeNode* ShowcaseGroup = nullptr;
  int32_t PickedClass = -1;

  int32_t AutoEntryState = 0;
  uint32_t AutoEntryTime = 0;

  uint8_t KeypadDigits[10] = {};
  char NumericText[10] = {};
  char NewNumericText[10] = {};

  // Controls.
  SPanel* numericPanel = nullptr;
  SEditableText* numericEdit = nullptr;
  SButton* keypadButtons[10] = {};
  SPanel* deletePanel = nullptr;
  SEditableText* deleteEdit = nullptr;
  SPanel* renamePanel = nullptr;
  SEditableText* renameEdit = nullptr;
  SControl* panel66128 = nullptr;
  SControl* infoPanel = nullptr;
  SEditableText* classNameEdit = nullptr;
  SListBox* classDescription = nullptr;
  SControl* enterButton = nullptr;
  SControl* button4616 = nullptr;
  SControl* deleteButton = nullptr;
  SControl* createButton = nullptr;
  SControl* createPanel = nullptr;
  SPanel* cardPanel = nullptr;
  CharacterCard* cards[kCharacterCards] = {};
  SButton* cardCreateButton = nullptr;
  SButton* cardDeleteButton = nullptr;
  SText* cardCreateText = nullptr;
  SText* cardDeleteText = nullptr;
  SButton* optionsButton = nullptr;
  SettingsPanel* settingsPanel = nullptr;
  // The selected character's information: name, class, the face's effect 28, level, gold,
  // the experience twice, area, then the status words 16..23.
  SText* infoLabels[16] = {};
  // The captions of the status words 20..23: the class's names for its attribute and its
  // three skill trees.
  SText* classAttributeCaptions[4] = {};
  SPanel* mountIcon = nullptr;
  SControl* selectedFrame = nullptr;  // 1282
  SControl* control5654 = nullptr;
  SControl* control5655 = nullptr;

private:
  bool LoadCharacterSet();
  void PlaceKeypad();
  void PlaceInformationLabels();
  void LookUpControls();
  void StartAutoEntry();
  void BuildShowcase();
  KNHuman* MakeShowcaseCharacter(int position, const ShowcaseRecord& record);
  KNHuman* MakeRosterCharacter(int slot);
  void RemoveCharacter(int slot);
  void RestartLoginMusic();
  void StepRoster(uint32_t now);
  void StepControlGates(uint32_t now);
  void StepKeepAlive();
  void StepAutoEntry(uint32_t now);
  void PickClass(int position);
  void OnPicked(TreeNode* picked, uint32_t now);
  bool AnyBlockingPanel() const;
  bool DataErrorShown() const;

  // Control events.
  int HandleGateControl(uint32_t controlId, int code);
  void OnMessageBoxAnswer(int code);
  void OnKeypadDigit(int button);
  void OnKeypadOk();
  void OnKeypadChange();
  void RequestCreate();
  void RequestEnter();
  void RequestDelete();
  void RequestNameDelete(const char* confirmation);
  void OnRenameOk();
  void ShowNumericPrompt();
  void Notice(const char* text, int32_t duration);
  void NoticeEntry(int entry, int32_t duration = 2000);
  void AskQuestion(int32_t context, const char* text, const char* secondLine = nullptr);
  void SetEnterControlsEnabled(int flag);

  // Answers.
  int HandleAnswer(uint16_t type, const uint8_t* packet, uint16_t size);
  void OnLegacyPage(const uint8_t* packet);
  void OnEnterWorld(const uint8_t* packet, uint16_t size);
  void OnSlotAction(const uint8_t* packet);
  void OnNumericAccepted();
  void OnNumericRefused();
  void OnCardEffect(int card);
};
