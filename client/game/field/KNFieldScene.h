#pragma once
// The in-game scene: current while the player's character is in the world. It holds the
// state of the whole play interface: references to its layout's controls, the windows it
// embeds, the player's targets, time stamps and guards, movement, attack, skill and chat
// state, and message buffers one step fills and a later step sends.
#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "game/core/data/ItemData.h"
#include "game/core/data/SkillDataEntry.h"
#include "game/core/scene/KNScene.h"
#include "game/effects/EffectLink.h"
#include "game/effects/weather/KNRain.h"
#include "game/effects/weather/KNSnow.h"
#include "game/field/hud/ChannelStatusReads.h"
#include "game/field/hud/MinimapRecords.h"
#include "game/field/hud/StatusDisplayText.h"
#include "game/field/npc/MarketEntry.h"
#include "game/field/social/GuildMarkDownloads.h"
#include "game/field/social/GuildMarkRequest.h"
#include "game/ui/grids/ItemRequests.h"
#include "game/windows/FieldWindows.h"

class KNEffectBillBoard;
class KNEffectBillBoard2;
class KNEffectMesh;
class KNSkillAimDecal;
class KNHuman;
class KNItem;
class KNObject;
class KNObjectContainer;
class SButton;
class SControl;
class SEditableText;
class SGridControl;
class SGridControlItem;
class SListBox;
class SListBoxPartyItem;
class SMessagePanel;
class SPanel;
class SProgressBar;
class SText;
class SettingsPanel;
class TouchHud;
struct ChatSkin;
struct PacketCreateHuman;
struct SkillCast;
struct CharacterRecord;
struct TypedAmount;

// The automatic-hunting assistant's configuration, as the scene base reads it.
struct BotConfig {
  int32_t running = 0, loot = 1, flee = 1, flee_hp = 30, support = 0;
};

inline constexpr int kEquipmentGridCount = 17;
inline constexpr int kInventoryPages = 4, kInventoryPageCells = 15;
inline constexpr int kStoragePages = 3, kStoragePageCells = 40;
inline constexpr int kHotkeyItemButtons = 100;
inline constexpr int kBuffIconTexts = 32;
inline constexpr int kMessageLogStore = 100;

class KNFieldScene : public KNScene {
  // field/: the scene object and what several concerns share
public:
  KNFieldScene();
  ~KNFieldScene() override;
  // Everything the field does on its own each frame, in a fixed order
  // (KNFieldSceneFrame*.cpp); always 1.
  int FrameMove(uint32_t time) override;
  int OnControlEvent(uint32_t controlId, int code) override;
  // Re-places the centred panels and closes the pop-up windows after a resolution change.
  void OnResize() override { ResetLayout(); }
  void OnReplaced() override;
  void ResetLayout();
  // Switches the heights of the three height objects; nothing unless all three exist.
  void SetHeightObjectsRaised(bool raised);
  // Whether a countdown (quit, character selection, server selection, respawn, channel
  // change) started less than 6000 ms ago: the player's walks wait until then.
  bool IsMoveHeld(uint32_t now) const;

  // Per quest number 1..500 (at number - 1) the letter of the file that lists it, 0 none.
  uint8_t textListScratch[500] = {};
  int32_t interfacePageIndex = 0;    // the interface help page shown (0..2)
  SControl* portalListWindow = nullptr;
  SListBox* portalList = nullptr;
  SText* portalLists[4] = {};        // the title and the three captions
  SListBox* questLists[4] = {};      // the quest window's four subject lists
  uint8_t pendingItemUse[36] = {};   // the use-item request that waits for a destination

  // Set-up helpers.
  void BuildTargetPanel();
  int ApplyCharStateSkin();
  int RefreshEquipSlot4Refine();
  void ToggleAutoAttack();
  // The control of a looked-up id (null when the layout lacks it or set-up did not look
  // it up): the references named `control` with an id.
  SControl* Control(uint32_t id) const;
  template <class T>
  T* As(uint32_t id) const {
    return dynamic_cast<T*>(Control(id));
  }

  // Embedded windows.
  OnMenu contextMenu;
  InspectWindow inspectWindow;
  int32_t inspectTargetId = 0;   // the player whose equipment the inspect window shows
  int32_t pendingInspectId = 0;  // the player whose inspect answer is awaited
  AuctionWindow auctionWindow;
  ReadyCheckWindow readyCheckWindow;
  ExchangeWindow exchangeWindow;
  CMission mission;
  CItemMix itemMix;
  // How one of the four NPC-side windows opens and closes.
  struct NpcSideWindow {
    int32_t pageMode;
    bool placesInventory;
    void (KNFieldScene::*reset)();
  };
  void ShowNpcSideWindow(SControl* window, bool show, const NpcSideWindow& kind);
  void ClearPageReservations(int firstPage);
  void FinishRequestReset();
  void CloseTrade(SText* ownGold, SText* partnerGold);
  // The status display's steps (KNFieldSceneStatusDisplay.cpp, KNFieldSceneStatusValues.cpp,
  // KNFieldSceneSkillIcons.cpp).
  void RefreshHpBarLook(const CharacterRecord& record);
  void ShowHitAndManaPoints(CharacterRecord& record);
  void ShowExperience(const CharacterRecord& record, const statusdisplay::ExperienceSpan& span);
  void ShowGoldAndNames(const CharacterRecord& record);
  void ShowAttributes(const CharacterRecord& record);
  void ShowExperienceBar(const CharacterRecord& record, const statusdisplay::ExperienceSpan& span);
  void RefreshSkillWindowIcons(const CharacterRecord& record);
  void ShowClassTexts(const CharacterRecord& record);
  void ShowCombatValues(const CharacterRecord& record);
  void ShowPercentTexts(const CharacterRecord& record);
  void ShowMountPanel(const CharacterRecord& record);
  void ShowAltDisplaySwitch();
  // Whether toggle skill 103 or 104 has its affect running on the own character.
  bool IsToggleSkillActive(int32_t skill) const;
  int32_t statusValue = 0;    // the second gold-like value last shown
  int32_t statusCounter = 0;  // the level last shown (level + 1)
  // The standard view, held for the five seconds of a timed view.
  void ResetCameraView();
  SButton* hudPanelObject = nullptr;   // the "Opções" entry of the system menu
  SButton* hudToggleButton = nullptr;  // shows and hides the HUD menu column
  SText* platinumText = nullptr;       // the platinum field of the inventory
  SPanel* extraSlotFrame = nullptr;    // the frame of equipment grid 1048976

  // The minimap panel's marker texts (set 0) and label texts (set 1), one of each per
  // minimap record, hidden until the frame step places them.
  SText* minimapTexts[2][kMinimapRecords] = {};

  // World objects linked under the effect layer (the tree owns them).
  KNEffectMesh* groundMarkerMesh = nullptr;
  KNEffectMesh* attackMarkerMesh = nullptr;
  KNEffectBillBoard2* groundMarkerBillboard = nullptr;
  EffectLink<KNRain> rain;
  EffectLink<KNSnow> snow, snow2;
  KNSkillAimDecal* skillAimDecal = nullptr;

  // Controls the scene makes itself (the UI root owns them).
  SPanel* quizPanel = nullptr;
  SText* quizQuestion = nullptr;
  SButton* quizAnswers[4] = {};
  SText* clockText = nullptr;
  SText* clockText2 = nullptr;
  int32_t timeTextState = 0;
  SText* centreMessageText = nullptr;
  SText* dailyMissionText = nullptr;
  SText* dailyMissionText2[6] = {};
  SText* hpText = nullptr;
  SButton* trashClearButton = nullptr;
  SPanel* reelPanelA = nullptr;
  SPanel* reelPanelB = nullptr;
  SButton* hotkeyItemButtons[kHotkeyItemButtons] = {};
  SText* buffIconTexts[kBuffIconTexts] = {};

  // Control references looked up at set-up (not owned).
  SControl* inventoryWindow = nullptr;
  SControl* characterWindow = nullptr;
  SControl* skillWindow = nullptr;
  SControl* textInputBox = nullptr;
  SControl* shopWindow = nullptr;
  SControl* storageWindow = nullptr;
  SControl* storageWindow2 = nullptr;
  SControl* skillShopWindow = nullptr;
  SControl* tradeWindow = nullptr;
  SControl* helpWindow = nullptr;
  SControl* questWindow = nullptr;
  SListBox* chatList = nullptr;
  SListBox* messageLogList = nullptr;
  SControl* messageLogNotice = nullptr;
  SControl* pkCheckBox = nullptr;
  SGridControl* inventoryGrids[kInventoryPages] = {};
  SGridControl* currentInventoryGrid = nullptr;
  SGridControl* equipmentGrids[kEquipmentGridCount] = {};
  SGridControl* skillBarGrids[2] = {};  // the second is shown only when switched on
  SGridControl* shopGrid = nullptr;
  SGridControl* skillShopGrid = nullptr;
  SGridControl* storageGrids[kStoragePages] = {};
  SGridControl* currentStorageGrid = nullptr;
  SGridControl* itemHotkeyGrids[5] = {};
  SControl* control65628 = nullptr;   // the bottom HUD bar
  SControl* control65648 = nullptr;   // the automatic-attack level panel
  SControl* control65671 = nullptr;   // the chat input line
  SControl* control65672 = nullptr;   // the chat panel
  SControl* control69634 = nullptr;   // the status frame
  SControl* control1054273 = nullptr;
  SText* targetNameText = nullptr;
  SText* targetLevelText = nullptr;
  SText* targetHpText = nullptr;
  SText* targetMpText = nullptr;
  SPanel* targetPanel = nullptr;
  SPanel* targetFacePanel = nullptr;
  SProgressBar* targetHpBar = nullptr;
  SProgressBar* targetMpBar = nullptr;
  SControl* statusFrameControls[4] = {};  // the two text pairs of the status bars

  // Targets and actions.
  int32_t selectedTargetId = 0;
  int32_t selectedTargetFlag = 0;
  uint8_t autoAttackOn = 0;  // the locked target is attacked automatically
  int32_t autoAttackLevel = 4;
  int32_t pendingPickUpItem = 0;
  int32_t menuTargetId = 0, menuTargetValue = 0;
  int32_t targetShownId = 0;
  int32_t targetShownValues[4] = {-1, -1, -1, -1};
  float targetPanelBottom = 0, messagePanelHomeY = 0;
  int32_t messagePanelShifted = 0;
  // 0: the action queued until the player stands (1 attack the selected target, 2 cast
  // the selected slot, 3 cast at a cell); 1: its slot; 2: when queued; 3, 4: its cell;
  // 5: the aimed skill's slot state; 9: a cast value; 10: the slot whose ground skill is
  // aimed (-1 none); 14: a right press that cancelled an aim, until the button is up.
  int32_t skillCastState[15] = {-1, -1, 0, 0, 0, -1, 0, 0, 0, 0, -1, 0, 0, 0, 0};
  float skillCastParams[11] = {};
  int32_t skillAimState[5] = {};
  // The further targets of a line cast, nearest first, as object ids (looked up at use).
  int32_t skillCastScratch[12] = {};
  int32_t skillCastCount = 0;
  uint32_t skillLastUseTime[kSkillCount] = {};
  int32_t swallowNextDigit = 0;
  uint32_t lastAttackTime = 0;
  uint32_t AttackIntervalOverride = 0;  // ms; 0 = from the attack speed
  int32_t attackStatusWord = 0;  // the own hit points as the HUD shows them (at most 100000)
  int32_t attackStatusValue = 0;
  uint32_t screenFlashStart = 0;
  float screenFlashDuration = 2000.0f;
  int32_t equipSlot4Refine = 0;
  // The walk target the player's route follows: its cell and exact point.
  int32_t moveTargetX = 0, moveTargetY = 0;
  float moveTargetFx = -1.0f, moveTargetFy = -1.0f;
  int8_t moveSubTileX = 0, moveSubTileY = 0;
  int32_t groundClickFlag = 0;  // a ground click (or the joystick) asked for a walk
  uint8_t playerTileAttribute = 0;
  uint8_t actionPacket[36] = {};
  // Starts of the character-selection, server-selection, respawn, channel-change and
  // three further countdowns (0 = not running).
  uint32_t actionStamp1 = 0, actionStamp2 = 0, actionStamp3 = 0, actionStamp4 = 0;
  uint32_t actionStamp5 = 0, actionStamp6 = 0, actionStamp7 = 0;
  uint32_t lastKeyActionTime = 0, lastWalkTime = 0, lastItemUseTime = 0;
  uint32_t lastNpcClickTime = 0, lastActionTime = 0;
  uint32_t lastChatTime = 0;
  uint32_t initTime = 0, initTime2 = 0;  // set-up's stamps
  int32_t initCounter = 0;

  // Delayed sends and message buffers.
  uint8_t delayedItemUsePacket[36] = {};
  uint8_t delayedPacket36[36] = {};
  uint8_t pendingItemTextPacket[52] = {};
  uint8_t delayedChatPacket[288] = {};
  uint8_t delayedSendState[4] = {};
  char delayedText[256] = {};
  uint32_t delayedSendTime = 0;
  int32_t delayedSendValue = 0;
  uint8_t delayedFlag = 0;
  int32_t chosenChannel = 0;
  char serverText[256] = {};

  // Chat.
  int32_t selectedChatChannel = 0;
  char chatChannelName[32] = {};
  char whisperName[32] = {};
  char channelPrefixText[32] = {};
  int32_t chatSizeStep = 0;
  int16_t slashWordIndex = 0, chatHistoryIndex = 0;
  char slashHistoryWords[5][16] = {};
  char chatHistory[5][256] = {};
  uint32_t chatFloodTimes[4] = {};
  std::string chatPrefix;       // put in front of the lines of the selected channel
  std::string channel7Command;  // the "/" command word of channel 7
  std::string boardHeaderText;  // the first text of the board header
  int32_t whisperFlag = 1;
  SButton* whisperButtons[2] = {};
  SButton* citizenButtons[2] = {};
  SButton* guildButtons[2] = {};
  SButton* kingdomButton = nullptr;

  // Scripted rides.
  int32_t rideActive = 0;  // a scripted ride runs (1: in its first state)
  int32_t rideState = 0, rideToggle = 0, rideRoute = 0, rideWaypoint = 0;
  uint32_t rideStateTime = 0;
  float rideOffsetX = 0, rideOffsetY = 0;
  float rideStepScale = 0.6f;
  int32_t rideStartValue = -1, rideEffectHandle = -1;

  // Automatic hunting.
  BotConfig* botConfig = nullptr;
  int32_t huntAnchorMode = 2;
  int32_t macroSubMode = 1;
  int32_t autoHuntState[9] = {};
  int32_t miscState2[4] = {};
  // Characters the scene acts on; a character that leaves clears the ones that are it.
  int32_t autoAttackTarget = 0;  // 0 none
  // The character the automatic attack targets while it is in view; null otherwise.
  KNHuman* AutoAttackHuman() const;
  KNHuman* MenuHuman = nullptr;     // the character the player menu was opened for
  KNHuman* HuntTarget = nullptr;    // the monster the automatic hunt attacks
  int32_t HuntTargetId = 0;         // the automatic hunt's target id

  // Windows, grids and panels.
  int32_t cameraViewMode = 1;
  int32_t shopKind = 0, shopListPending = 0;
  int32_t textInputPurpose = 0;
  int32_t savedGridIndex = -1;
  uint8_t savedGridItem[8] = {};
  int32_t savedGridItemB = 0, savedGridState = -1;
  uint16_t pendingItemSlotA = 0xFFFF, pendingItemSlotB = 0xFFFF;
  int16_t pendingConfirmA = -1, pendingConfirmB = -1;
  uint32_t tradeState = 0;
  int32_t builtInPortalListShown = 0;
  uint8_t inventoryTabFlags[4] = {};
  int32_t reelStake = 1000;
  int32_t statusGold = 0;
  SettingsPanel* settingsPanel = nullptr;
  uint32_t gridHoverTime = 0;  // server time the pointer last moved over an item list
  char friendRecords[30][16] = {};
  uint8_t friendListState[30] = {};
  int32_t friendSelection[2] = {0, -1};
  uint8_t pendingFriendRequest = 0;
  int32_t pendingFriendId = 0;
  char pendingFriendName[16] = {};
  int32_t pendingFriendBlink[2] = {};
  uint8_t friendBlink = 0;
  uint8_t dailyMissionState[384] = {};
  int32_t dailyMissionValues[3] = {0, -1, 0};
  uint32_t noticeTime = 0, noticeTextTime = 0;
  int32_t noticeState = 0;
  int32_t hudPanelState[7] = {0, -1, 0, 0, 0, 0, 0};
  // Three field objects whose heights SetHeightObjectsRaised switches (the field-object
  // loader stores them): the object and its two billboards.
  KNObject* heightObjects[3] = {};
  int32_t dateBaseA = 0, dateBaseB = 0;
  uint8_t serverFlagByte = 0xFF;
  // Frame-step state.
  int32_t musicChangeTime = 0, musicChangeTime2 = 0;
  int32_t frameFirstPass = 1;
  int32_t frameIndexA = -1, frameIndexB = -1;
  int32_t frameValueF = 1;
  uint32_t frameIntervalMs = 2000;
  uint8_t showFlag = 1;        // guild chat on
  uint8_t mouseFirstMove = 1;  // 1 while the right mouse button is up
  // The field object of type 2035 standing at (2366.5, 3926.5) and its two billboards
  // (upper, lower), set by the object container that made them and cleared when it goes.
  KNObject* specialObject = nullptr;
  KNEffectBillBoard* specialBillboards[2] = {};
  // The HUD's mount gauge and its two texts (absent until the HUD is bound).
  SProgressBar* MountBar = nullptr;
  SText* MountValueText = nullptr;
  SText* MountMaxText = nullptr;
  int32_t resurrectionEnabled = 0;  // 1: dead players wait for a party member's revival
  uint32_t DeathTime = 0;           // server time the player last died

  // The inventory's page tabs.
  void RefreshInventoryPageTabs();
  uint32_t affectChangeTimes[32] = {};    // server time each own affect slot last changed
  uint8_t levelNoticeTable[500] = {};     // per level: 0 none, 100 the quest message, else a notice
  SControl* mountBarFrame = nullptr;      // shown with MountBar
  SText* control65614 = nullptr;          // HUD hit points
  SText* hudMaxHpText = nullptr;
  SText* hudMpText = nullptr;
  SText* hudMaxMpText = nullptr;
  SProgressBar* control65621 = nullptr;   // HUD hit-point bar
  SProgressBar* hudMpBar = nullptr;
  SText* hudName = nullptr;
  SText* badgeText = nullptr;             // the status window's badge
  SListBox* partyList = nullptr;          // rows of SListBoxPartyItem
  SListBox* privateMessageList = nullptr;
  SControl* privateMessageWindow = nullptr;
  SListBox* systemMessageList = nullptr;
  SControl* noticeMarker = nullptr;
  SControl* mapPanel = nullptr;           // holds the minimap markers
  int32_t labelsShown = 1;                // 0 in the no-labels area

  uint32_t LastPickUpTime = 0;   // the last pick-up request
  uint32_t LargeBodyDeathTime = 0;  // the large body's death (time and flag)
  int32_t LargeBodyDeathFlag = 0;
  int32_t DarkLightsFlag = 0;  // darkens two light colours for one frame
  int32_t ForcedHour = 0;      // forced day-cycle hour, 0 none
  // The own character's last move: start and destination cells (x 0 = none).
  int32_t lastSentMoveStart[2] = {}, lastSentMoveEnd[2] = {};
  int32_t NorthArea = 0;             // the player's last move ended in the north (z >= 3328)
  uint8_t ArrivalAttribute = 0;      // the world attribute where the last special move ended
  int32_t MoveNoticeFlag = 0;
  uint32_t MoveNoticeTime = 0;
  SControl* specialAreaPanel = nullptr;
  uint32_t specialAreaTime = 0;
  void ShowShopWindow(bool show);
  void CloseTextInputBox();
  void ToggleInventoryWindow();
  void SetInventoryGridMode(bool normal);
  // Opens or closes the trade window (control 576); closing sends the cancel record only
  // while a partner is set.
  void ShowTradeWindow(bool show);
  void RefreshToggleSkillIcons();
  // The account data (0x10A), the return to character selection (0x116) and the
  // character list pages (0x1E1) in the field. Always 1.
  int OnAccountData(const uint8_t* packet);
  int OnSaveCharacter(const uint8_t* packet);
  int OnCharacterList(const uint8_t* packet);
  int32_t lastCreatedHuman = 0;  // the id of the last class-56 character without face model

  int32_t frameValueH = 0;            // automatic respawn armed (never armed by the client)
  char noticeLines[4][128] = {};      // the server's notice texts, re-posted every 3 minutes
  uint32_t frameTimerD = 0;           // held attribute button: first press
  int32_t frameTimerE = 0;            // held attribute button: last repeat
  int32_t frameValueJ = 0;            // the safe-area notice was shown here
  uint32_t frameValueI = 0;           // last ambient-effects pass
  uint32_t frameTimerA = 0, frameTimerB = 0;  // last arrow volley, last firework show
  int32_t frameTimerC = 0;            // firework shows in the current series
  int32_t frameValueE = 0;            // non-zero forces the sky slot (12..14 weather phases)
  uint32_t frameValueG = 0;           // the countdown that last showed the portal effect
  int32_t keyWalkActive = 0, keyWalkBackwards = 0;
  int32_t pendingResurrectTarget = 0;
  uint32_t pendingResurrectTime = 0;
  float pendingResurrectPos[2] = {};
  // 0 next strike time, 1 strike count, 8 area-notice latch, 9 latch hold time.
  uint32_t miscState[10] = {};
  int32_t serverObjectA = 0;          // event timer: seconds left when it started
  uint32_t serverObjectB = 0;         // event timer: start
  int32_t eventAreaSetHere = 0;       // this scene set the event-area and war flags
  uint32_t arenaStart = 0;            // start of the arena's result period
  uint32_t arenaClockStart = 0;       // start of the arena clock (the wall clock)
  uint32_t sound111Time = 0;          // the arena's night sound
  int32_t areaPanelKind = 0;          // 11 death notice, 16 area notice
  uint32_t lastApproachTime = 0;      // auto-attack: the last approach without an attack
  uint32_t interactionTime = 0;       // the last item, NPC or pick-up action
  int32_t clickFrameFlag = 0;         // the click handler's one-frame flag
  uint32_t screenFlashColour = 0;     // the flash's overlay colour over the scene
  float compassAngle = 0;             // the compass needle's angle (the player's yaw turned)
  int32_t skill99EchoStep = -1;       // the last 2-second step the skill-99 cast was shown
  // Controls the steps show (looked up at set-up when the layout has them).
  SControl* areaPanel = nullptr;
  SText* areaPanelTitle = nullptr;
  SText* areaPanelLine = nullptr;
  SText* arenaClockPanel = nullptr;
  SControl* arenaResultPanel = nullptr;
  SText* coordinatesPanel = nullptr;
  SText* serverLabel = nullptr;
  SControl* borderShopPanel = nullptr;
  SControl* chatInputBar = nullptr;
  SControl* chatChannelBar = nullptr;    // the channel buttons under the chat
  SControl* chatChannelPopup = nullptr;  // the channel pop-up
  SControl* mountDropSlot = nullptr;     // the mount's drop slot and its frame
  SControl* mountDropFrame = nullptr;
  float mountDropHomeX = -1, mountDropHomeY = -1;
  // Objects standing at fixed places of the world; no data fills the table yet.
  struct FixedSpot {
    uint16_t x = 0, z = 0, item = 0;
    uint8_t rotation = 0;
  };
  static constexpr int kFixedSpots = 100;
  FixedSpot fixedSpots[kFixedSpots] = {};
  // The HUD's buff bar: per own affect slot its icon, remaining-time text and frame, and
  // its blink stamp (the slot's start is affectChangeTimes).
  SControl* buffIcons[kBuffIconTexts] = {};
  SText* buffTimerTexts[kBuffIconTexts] = {};
  SControl* buffFrames[kBuffIconTexts] = {};
  uint32_t buffRefreshValue[kBuffIconTexts] = {};
  int32_t buffIconOption = 0;  // the buff bar refreshes its icons

  // The resurrection the player casts on someone: its bar fills over the duration and
  // goes 3000 ms after it ended.
  SProgressBar* resurrectionBar = nullptr;
  uint32_t resurrectionStart = 0;
  int32_t resurrectionDuration = 0;
  // The chat panel's channel list: its eight buttons with the highlight panel behind each,
  // and the hint shown in the empty line (laid out by the chat panel; null until then).
  struct ChatChannelPanel {
    SButton* buttons[8] = {};
    SText* texts[8] = {};
    SPanel* panels[8] = {};
    SText* hint = nullptr;
    int32_t laidOut = 0;
  };
  ChatChannelPanel chatChannelPanel;
  int32_t chatEditFocused = 0;  // the chat line had the focus in the last frame
  // The touch HUD of a touch screen (none on the desktop).
  TouchHud* touchHud = nullptr;
  // Frame steps of these parts.
  void StepResurrectionBar(uint32_t now);
  void StepMessagePanelPlacement();
  void StepHeldAttributeButtons(uint32_t now);
  void StepArenaPass(uint32_t now);
  void StepHighlandShow(int x, int z, uint32_t now);
  void FireArenaShow(int texture, uint32_t now);
  void ShootArrowVolley();
  // Written by the records.
  int32_t npcInteractionValue = 0;   // the city whose claim the message box asks about
  uint32_t serverValueA = 0;         // the counter text was last written
  uint8_t friendSecondState[30] = {};  // each friend's second state byte
  // The counter text: written, and (`stamp`) shown from now on; placed at the top right.
  void ShowCounterText(const char* text, bool stamp);
  void PlaceCounterText();
  struct GroundRecord {
    float x = 0, z = 0;  // the cell's middle
    int32_t id = 0;
    ItemData item;
    uint8_t rotation = 0;  // quarter turns
  };
  void PlaceGroundItem(GroundRecord record);
  void PlaceGate(const GroundRecord& record, uint8_t state, int8_t footprintValue);
  // Inline records.
  int OnRemoveObjectPacket(const uint8_t* packet);
  int OnItemPricesPacket(const uint8_t* packet);
  int OnCityOwnerlessPacket(const uint8_t* packet);
  int OnQuizQuestionPacket(const uint8_t* packet);
  int OnLeaveFieldPacket(const uint8_t* packet);
  int OnDonateShopOpenPacket(const uint8_t* packet);
  int OnStorageGoldPacket(const uint8_t* packet);
  int OnStorageGoldWithdrawPacket(const uint8_t* packet);
  int OnStorageGoldDepositPacket(const uint8_t* packet);
  int OnGateStatePacket(const uint8_t* packet);
  int OnQuickSlotPacket(const uint8_t* packet);
  int OnCountdownPacket(const uint8_t* packet);
  int OnPlaySoundPacket(const uint8_t* packet);
  int OnHudCheckPacket(const uint8_t* packet);
  int OnCloseNpcWindowsPacket(const uint8_t* packet);
  int OnGuildInfoPacket(const uint8_t* packet);
  int OnWarStatePacket(const uint8_t* packet);
  int OnServerClosePacket(const uint8_t* packet);
  int OnCounterValuePacket(const uint8_t* packet);
  int OnCounterPairPacket(const uint8_t* packet);
  int OnCounterStartPacket(const uint8_t* packet);
  int OnCounterProgressPacket(const uint8_t* packet);
  int OnNamedOfferPacket(const uint8_t* packet);
  int OnNamedOfferEndPacket(const uint8_t* packet);
  int OnDungeonReadyPacket(const uint8_t* packet);
  int OnDungeonRefusedPacket(const uint8_t* packet);
  int OnInspectPacket(const uint8_t* packet);
  int OnExchangeBookPacket(const uint8_t* packet);
  int OnExchangeResultPacket(const uint8_t* packet);
  int OnAuctionOrdersPacket(const uint8_t* packet);
  int OnAuctionBoxPacket(const uint8_t* packet);
  int OnAuctionListedPacket(const uint8_t* packet);
  int OnAuctionOpenPacket(const uint8_t* packet);
  int OnAuctionBestBidPacket(const uint8_t* packet);
  int OnNameTagTablePacket(const uint8_t* packet);
  int OnFriendListPacket(const uint8_t* packet);
  int OnFriendStatePacket(const uint8_t* packet);
  int OnSlotRecordsPacket(const uint8_t* packet);
  int OnServerValuesPacket(const uint8_t* packet);
  int OnZoneWeatherPacket(const uint8_t* packet);
  int OnShopClosePacket(const uint8_t* packet);
  int OnStorageClosePacket(const uint8_t* packet);
  int ConsumePacket(const uint8_t*) { return 1; }
  // Asks to clean the inventory's junk (KNFieldSceneTrashCleanup.cpp): the question with the
  // count, or the notice that there is none. The client removes nothing itself.
  void PromptTrashCleanup();
  int32_t expDisplayHidden = 0;
  // Party, kill log, map and gates (KNFieldSceneParty.cpp, KNFieldSceneKillLog.cpp,
  // KNFieldSceneExplosionGrid.cpp, KNFieldSceneGroundItems.cpp).
  int OnCreateGate(const uint8_t* packet);
  int OnKillLog(const uint8_t* packet);
  int OnPartyMemberPacket(const uint8_t* packet);
  int OnPartyLeave(const uint8_t* packet);
  int OnPartyJoin(const uint8_t* packet);
  int OnMapAttributeRect(const uint8_t* packet);
  // The mount display flag's toggle (KNFieldSceneItemChoices.cpp).
  void ToggleMountFlag();
  char attackScratch[64] = {};  // the name of the last character that hit the player
  // Window operations the records call (KNFieldSceneWindows.cpp, KNFieldSceneNpcWindows.cpp).
  void ShowStorageWindow(bool show);
  void ShowNpcItemWindowA(bool show);
  void ShowNpcItemWindowB(bool show);
  int OnMouseEvent(uint32_t message, uintptr_t wParam, int x, int y) override;
  int OnMouseWheel(int x, int y, int delta) override;
  // The input's own state: the attack lock, the right button, the cursor, the wheel; and
  // the grid windows' controls the item actions use.
  int32_t attackLock = 0;        // the selected target is attacked whenever the interval allows
  uint32_t approachTime = 0;     // the attack lock last walked toward its target
  uint32_t mouseValue = 0;       // the right button's last fresh press
  uint32_t mouseX = 0;           // when the cursor last moved
  int32_t cursorX = 0, cursorY = 0;
  // Frame steps run since the view was last placed behind a loading screen (set-up, a
  // teleport), counted up to kViewShownFrames. The first step's frame draws the new view;
  // the input read up to the next step was gathered while that frame was being drawn, so
  // it may still have been made on the loading screen.
  static constexpr int32_t kViewShownFrames = 2;
  int32_t viewFrames = 0;
  // The player has seen the view a click is picked on: before, a click was made on the
  // loading screen or on the view the player left.
  bool ViewShown() const { return viewFrames >= kViewShownFrames; }
  int32_t resurrectionTargetId = 0;
  int32_t wheelRemainder = 0;       // wheel units not yet a whole auction row
  SControl* friendsPanel = nullptr; // its position is kept in "friend_ui.ini"
  // The HUD windows and panels (KNFieldSceneWindows.cpp, KNFieldSceneEscape.cpp,
  // KNFieldSceneHudMenu.cpp).
  void TogglePkMode();
  int ToggleNKeyOption();
  int OnEscapeKey();
  void CycleMinimapMode();
  void SetAutoAttackLevel(int32_t level);
  // The channel list's rows: a name over a highlight panel for each channel button.
  void BuildChatChannelTexts();
  KNObject* focusObject = nullptr;  // the object an inspect or skill action refers to
  // A buy of the text-purchase item, kept (type 0x3CE) until its window is confirmed; the
  // window and its three edit lines exist only where the layout has them.
  uint8_t pendingTextPurchase[24] = {};
  SControl* textPurchaseWindow = nullptr;
  SEditableText* textPurchaseLines[3] = {};
  SGridControl* previewGrids[5] = {};  // the preview slots, grid kinds 18..22
  SGridControl* pendingDropGrid = nullptr;  // whose drop waits for the typed text (purpose 11)
  int32_t itemSkillTarget[2] = {};     // kind and slot of the item skill 83 is asked about
  SControl* itemCallPanel = nullptr;   // the item-call rows (hotkeyItemButtons); its cell is pendingItemSlotA/B
  SControl* specialItemPanel = nullptr;  // shown by item 4907
  // An item used from a grid, and one that needs a typed text first
  // (KNFieldSceneItemText.cpp).
  void UseItemFromGrid(SGridControlItem* item, int32_t useKind, int32_t itemIndex, int32_t column, int32_t row);
  void PromptItemTextInput(SGridControlItem* item, int32_t column, int32_t row);
  static constexpr int kPartyBuffMembers = 13;  // members shown with icons, at most
  SPanel* targetBuffIcons[kBuffIconTexts] = {};  // their texts are buffIconTexts
  SPanel* buffIconTable[kPartyBuffMembers][kBuffIconTexts] = {};
  SText* partyBuffTooltip = nullptr;
  uint16_t targetAffectWords[kBuffIconTexts] = {};  // the target's affects, copied each frame
  uint32_t targetAffectTimes[kBuffIconTexts] = {};
  float targetPanelExtraHeight = 0;  // the rows of icons under the target panel
  // The party window's height and leave button, and the members' icons beside their rows.
  void RefreshPartyBuffIcons();
  static constexpr uint32_t kItemUseGuardMs = 200;  // between two item uses of any kind
  // The text-input box asks for a word of at most `maxChars` with string-table entry
  // `entry` as its label, for purpose `purpose`.
  void OpenTextInputBox(int32_t purpose, int entry, int32_t maxChars);
  // "[name]:length", the trade window's name labels.
  static std::string TradeLabel(const char* name);
  int32_t areaActionSent = 0;    // purpose 16 sent its request
  uint32_t areaActionTime = 0;
  uint32_t skill83Time = 0;      // skill 83 last cast by a confirmation
  int32_t whisperCheckValue = 0; // the value the whisper check last stored
  // The menu's mouse: 1 when the message was used.
  int OnContextMenuMouse(uint32_t message, int x, int y);
  int32_t targetNameColourState = -1;  // the lock state the name colour shows
  int32_t rightClickConsumed = 0;      // the right press opened or closed the menu
  // The party row of a member (null when not listed).
  SListBoxPartyItem* FindPartyRow(int32_t memberId) const;
  int32_t autoPartyAnswer = 0;  // 1: invitations are accepted as they come
  // Opens the text-input box for `purpose` with string-table entry `labelEntry` as its label.
  void OpenTextInputBox(int32_t purpose, int labelEntry);
private:
  // Cuts an attack motion past its hit point; false while the blow is still to come.
  bool CutAttackMotion(uint32_t now);
  int CastClientOnlySkill(int skill);
  // The member within the skill's range (with the range bit), on a straight walkable line
  // from the cast's origin, and off a combat cell unless the origin is on one.
  bool InPartySkillReach(const SkillCast& cast, const KNHuman& member) const;
  void HideSkillAimDecal();
  int CastOrQueueAt(int slot, int cellX, int cellZ, uint32_t now);

  bool StepHuntSupplies();
  bool StepHuntBuffs(uint32_t now);
  bool BuffHolds(int skill) const;
  int CastHuntBuff(int slot, uint32_t now);
  bool ReturnToHuntAnchor(uint32_t now);
  void StepHuntAttacks();
  void StepHuntSkills(uint32_t now);
  SControl* HuntControl(uint32_t id) const;
  void ToggleHuntPanel();
  void StepSupplyPercent(int32_t& percent, int32_t wrapTo, int entry, int offEntry, uint32_t shownIn);
  void CycleHuntMode(bool fromPanelButton);
  void CycleHuntSubMode();
  void CycleHuntAnchor(std::array<int, 3> captions);
  void SendRideRequest(int32_t route);
  void StepRideLiftOff(KNHuman& player, uint32_t now);
  void StepRideFlight(KNHuman& player, uint32_t now);
  void StepRideLanding(KNHuman& player, uint32_t now);
  void PlaceRidingPlayer(KNHuman& player);
  KNHuman* CreateAnnouncedHuman(const PacketCreateHuman& record);
  void RefreshAnnouncedHuman(KNHuman& human, const PacketCreateHuman& record);
  void PlaceAnnouncedHuman(KNHuman& human, const PacketCreateHuman& record);
  void ShowArrival(KNHuman& human, const PacketCreateHuman& record);
  void MarkPartyRow(KNHuman* human, int32_t id);

  // Set-up, in its order (KNFieldSceneSetup*.cpp).
  void LookUpControls();
  void BuildQuizPanel();
  void SetUpChat();
  void FillMessageBuffers();
  void BuildClockTexts();
  void SetUpWindows();
  void LoadFieldOfRecord();
  void LoadFieldObjects();
  void BuildBuffTexts();
  void CreateOwnCharacter();
  void SetUpGrids();
  void PlaceRecordItems();
  void FinishOwnCharacter();
  void SelectFirstSkillBarSlots();
  void AdjustSkillTable();
  void ApplySkill40Rule(const CharacterRecord& record);
  void CreateWorldEffects();
  void RestoreMessageLog();
  void SendTitleCommand();
  void BuildItemButtons();
  void SaveMessageLog();
  void SetUpMinimap();
  void FillDescriptionLists();
  void PlaceLayoutConstants();
  void BuildReelPanels();
  void PlaceImeText();
  void ResetCameraZoomAndTextures();

  // Frame-step stages (KNFieldSceneFrame*.cpp); the ones answering false end the frame.
  bool StepOptionsAndWindows(uint32_t now, uint32_t time);
  bool StepPlayerState(uint32_t now);
  void StepEventFields(int fieldX, int fieldZ);
  void StepSettle(uint32_t now);
  void StepArenaBox(int x, int z);
  void StepAutomaticRespawn(uint32_t now);
  void StepNoticeRepost(uint32_t now);
  void StepCompass();
  void StepSafeArea(int x, int z);
  void StepArenaZone(int x, int z, uint32_t now);
  void StepArenaClock();
  void StepCoordinates(int x, int z);
  void StepMusic(int x, int z, bool townCell, uint32_t now);
  void SendZoneReport(int zone, int x, int z);
  void StepShore(int z, uint32_t now);
  void StepBorderShop(int x, int z);
  void CloseBorderShop();
  void StepBuffTimers(uint32_t now);
  void StepSkillCooldowns(uint32_t now);
  void StepKeyboardWalking(uint32_t now);
  void StepWalkFollowUp();
  void StepScreenFlash(uint32_t now);
  void StepAmbientSounds(int x, int z);
  void StepSky(int x, int z, uint32_t now);
  void StepAmbientEffects(int x, int z, uint32_t now);
  void StepBlankChatLine(uint32_t now);
  void StepEventTimer(int fieldX, int fieldZ, uint32_t now);
  void StepAutoAttack(uint32_t now);
  bool StepAreaNotices(int x, int z, uint32_t now);
  void StepFixedSpots();
  void StepKeepAlive();
  void StepClickMarker(uint32_t now);
  void StepPickUp();
  void ShowMessage(const char* text, int32_t duration);
  void ShowStrDefMessage(int entry, int value, int32_t duration);
  void AddFirefly(float x, float height, float z);
  // Packet handlers (KNFieldScenePackets.cpp).
  int ForwardMove(uint16_t id);
  void RemoveObject(int32_t id);
  void SetUpStatusPanels();
  void CopyExperienceToRoster();

  std::map<uint32_t, SControl*> controls_;

  // field/scene/: set-up, the frame step, packets, world entry, routines, countdowns, weather, camera
public:
  int InitializeScene() override;
  // The base scene's packets first, then the field's own records; 1 when consumed.
  int OnPacketEvent(int type, const uint8_t* packet) override;
  // The rain and the two snowfalls, inactive, in the effect layer (which owns them).
  void CreateWeather();
  // Makes `type` the weather and shows the rain or the snow the own character's place and
  // the zone call for (nothing more without an own character).
  void SetWeather(int type);
  // Switches the three weather objects that exist.
  void ShowWeather(bool showRain, bool showSnow, bool showSnow2);
  // Tab: the next of the three camera presets, unless a timed view runs.
  void CycleCameraView();

  // Read by the scene base and the windows (no other writer yet).
  SListBox* boardList = nullptr;
  int32_t countdowns[2] = {};
  int32_t itemTimerHours = 0, itemTimerMinutes = 0, itemTimerSeconds = 0;
  uint32_t itemTimerStart = 0;
  int32_t markedCharacterId = 0;
  int32_t sunOffRequest = 0;
  // 7 or 8 while the current field belongs to the first or second side; else neutral.
  uint8_t FieldSideMark = 255;
  int32_t appliedWeather = -1;  // the type last given to SetWeather
  SControl* bracketIndicator = nullptr;  // lit while the "]" toggle is on
  int32_t statusDisplayFlag = 0;         // set before a status refresh after a reload

  // A character announced into view (0x364): the one in view with its id is refreshed,
  // else a new one goes first into the character group. Always 1.
  int OnCreateHuman(const uint8_t* packet);
  // The world entry after a server transfer (0x114): the record is taken and the field
  // scene is built anew. Always 1.
  int OnEnterWorldResult(const uint8_t* packet);
  // The server's order to move to another channel (0x52A): connect there and log in with
  // the order's account and ticket, or go back to server selection. Always 1.
  int OnServerTransfer(const uint8_t* packet);
  // Advances the delayed actions; 1 when one of them ended the frame.
  int RunCountdowns(uint32_t now);
  // Sound 159, and once per countdown start the town-portal effect around the player.
  void ShowTownPortalEffect(uint32_t countdownStart);
  // Starts or continues keyboard walking toward a point; always 1.
  int StepKeyboardWalk(float x, float z, uint32_t now);
  void StepLightningStorm(uint32_t now);
  void UpdateMountDropPanel(uint32_t now);
  void SyncChatPanel();
  void StepPendingResurrection(uint32_t now);
  void SpawnFixedSpotObject(int spot, KNHuman* player);
  // Re-applies the own record to the player's character (grades, scale, class, weapons).
  void ApplyPlayerEquipmentLook();
  // The home-zone index of a position (0..4, 5 outside every zone).
  static int HomeZoneAt(int x, int z);
  // The music state of a position, and whether the zone is reported with it.
  int SelectFieldMusic(int x, int z, bool townCell);
  // The day-cycle slot the clock or the forced phase picks (0..11, or 12..14).
  int SkyCycleSlot(uint32_t now) const;

  using PacketHandler = int (KNFieldScene::*)(const uint8_t* packet);
  struct PacketRow {
    uint16_t type;
    PacketHandler handle;
    uint16_t exactSize;  // 0: any size from the type's minimum on
  };
  // The table, sorted by type (the minimum sizes are the shared table's).
  static std::span<const PacketRow> PacketRows();
  // Sizes the chat list by `chatSizeStep` and puts it (and its frame) over the chat panel.
  void PlaceChatList();
private:
  // The actions of the countdowns that end in a send (false: the frame goes on).
  bool RespawnNow();
  bool CastSkill99Now(uint32_t now);
  void EchoSkill99(uint32_t now);
  bool ChangeChannelNow(uint32_t now);
  bool RelocateNow();
  void BuildSkill99Record(uint8_t* bytes, uint8_t localOnly) const;
  // The field's objects between loading the terrain and loading the objects (-1: the
  // field lies off the map).
  KNObjectContainer* pendingObjects_ = nullptr;
  int32_t pendingFieldX_ = -1, pendingFieldY_ = -1;

  // field/input/: mouse, keys, hotkeys, Escape, commands, routes
public:
  // The rules a click attack applies last (player attacks, event areas, the arena):
  // whether they refuse striking `target`.
  bool ClickCombatRefused(const KNHuman& target) const;
  // One window of Escape's order: the window, how Escape closes it, whether the row
  // applies even while the window is hidden, and whether only the key itself walks it (the
  // close of the built-in destination list leaves such rows out).
  struct EscapeRow {
    SControl* (*window)(KNFieldScene& scene);
    void (*close)(KNFieldScene& scene, SControl* window);
    bool evenHidden = false;
    bool keyOnly = false;
  };
  static std::span<const EscapeRow> EscapeRows();
  // Closes the first window of Escape's order that is shown; `byKey` false leaves out the
  // key's own rows.
  void CloseTopWindow(bool byKey);

  SControl* playerMenu = nullptr;      // the panel opened for MenuHuman
  int32_t shopNpcId = 0;               // the NPC whose goods the shop grid shows
  SControl* storeWindow = nullptr;     // the special store with the tab buttons 6193..6196
  int32_t storeNpcId = 0, storeTab = 0;
  int32_t dayCounters[2] = {};          // from the server's day notice
  uint32_t dayRequestTime = 0;          // the last "day" request (0 = none yet)
  uint32_t tradeChangeTime = 0;         // the partner's offer last changed
  // Tells the server the next slice of the player's walk, or where it stands in its cell
  // (KNFieldSceneRoute.cpp).
  void SendMoveRoute(uint32_t now);
  // Runs the action queued until the player stands, and the attack lock.
  void UpdateAutoAttackState(uint32_t now);
  // The steps of a click; `point` is the ground under the cursor (x, height, z), a height
  // of -10000 meaning none.
  int OnObjectClick(const float point[3], uint32_t now);
  int ClickAttack(uintptr_t flags, const float point[3], uint32_t now);
  int OnGroundClick(int screenX, const float point[3], uint32_t now);
  int StartWalkTo(const float point[3], uint32_t now);
  void StepToward(const float point[3]);
  void DropCursorItem(uint32_t now);
  bool IsDeadPartyMember(const KNHuman* human) const;
  void StartResurrection(int32_t targetId);
  bool IsMoveUnsettled() const;
  // Whether the player may attack a character at all (the selection and the attack lock).
  bool IsAttackableTarget(KNHuman* target);
  // The key-down keys of the field: Insert, F1..F4, F11 and the numpad motions.
  int OnKeyDownEvent(int key) override;
  // A numpad key (virtual keys 96..105) asks the server for a motion; 1 when taken.
  int OnNumpadMotionKey(int key, uint32_t now);
  // Shows inventory page 0..3 (opening the window) and marks its tab.
  void ShowInventoryPage(int page);
  // Whether the countdowns of a quit or of the seven timed actions still hold the input.
  bool IsInputGated(uint32_t now) const;
  // Escape's closing order, then the field's single-key hotkeys (KNFieldSceneCharKeys.cpp).
  int OnCharEvent(int character, intptr_t lParam) override;
  // The commands of the Ctrl keys; only with the chat-line key type (KNFieldSceneCommands.cpp).
  int OnCommand(int command) override;
  // One row of the hotkey table: the characters it takes (empty: any), when it applies,
  // and its handler, which answers 1 once the character is its own.
  enum class HotkeyWhen : uint8_t { Always, Alive, SkillWindowShown, OutsideArenaBox };
  struct HotkeyRow {
    const char* characters;
    HotkeyWhen when;
    int (*handle)(KNFieldScene& scene, int character);
  };
  // The 25 rows in the order they are tried.
  static std::span<const HotkeyRow> HotkeyRows();
  // Closes the topmost of the windows Escape closes; false when none was open.
  bool CloseTopWindowOnEscape();
  void CloseInspectWindow();
  // The single-key handlers (KNFieldSceneHotkeys.cpp).
  int CycleChatSize(int character);
  int OnInspectKey(int character);
  int ToggleHelpWindow(int character);
  int OnDisplayToggleKey(int character);
  int OnFeedMountKey(int character);
  int OnSkillBarSwitchKey(int character);
  int OnQuestKey(int character);
  int ToggleAutoRun(int character);
  int OnQuoteKey(int character);
  int OnSkillWindowKey(int character);
  int OnInventoryKey(int character);
  int OnCharacterKey(int character);
  int OnMinimapKey(int character);
  int OnPanelKey(int character);
  int ToggleChatInput(int character);
  // Shows a switch's state on its check box or toggle button, whichever the layout has.
  void ShowSwitch(uint32_t controlId, bool on);
  // '-': the automatic attack's next level (1 after 10) while it is on.
  void StepAutoAttackLevel();
  // Page Up / Page Down over the chat (or the list of control 670).
  void PageChatList(bool up);
  // Shows inventory page 0..3 with its tab marked (the window stays as it is).
  void SelectInventoryTab(int page);
private:
  // The mouse event's steps (KNFieldSceneMouse.cpp).
  bool OnDeadPlayerClick(uint32_t message, uintptr_t flags, int x, int y);
  int OnRightRelease(bool ctrl, const float point[3], uint32_t now);
  int OnRightPress(int x, const float point[3], uint32_t now);
  int OnLeftPress(uintptr_t flags, const float point[3], uint32_t now);
  bool CarriesSkillIcon() const;
  void OpenQuestion(int entry, int32_t purpose);
  // No hit points left, or dying or lying dead: the own character as the input sees it.
  bool PlayerDead() const;
  // Hides the shown question of a purpose about the own death once the character lives
  // again: its answer would act on a death that is over.
  void CloseQuestionOnceAlive(int32_t purpose);
  void StartWhisperTo(const KNHuman& player);
  // The target rules of a click attack: -1 when they let the attack go on, else the
  // click's answer (KNFieldSceneMouseAttack.cpp).
  int CheckClickTarget(KNHuman& target, const float point[3], uint32_t now);
  int ApproachTarget(KNHuman& target, const float point[3], int range, uint32_t now);

  // field/combat/: attacks, their results and effects, skills, targets, weapon trails
public:
  // The two ten-slot skill bars from the quick-slot bytes, then the toggle skills' icons.
  void RebuildSkillBar();
  // Casts the skill of the selected slot at `point` (x, height, z; a height of -5000 or
  // less is no point) on `target` (null: the hovered character); `approach` 1 lets the
  // player walk into range. 1 when handled (cast, queued, walking or refused with a
  // message), 0 when refused silently.
  int UseSkill(const float point[3], uint32_t now, int approach, KNHuman* target);
  // Keeps the selected slot (or the cast at a point in progress) for the frame step.
  void QueueSkillCast(uint32_t now);
  uint32_t dashTime = 0;  // the player's last dash
  // Moves the selected slot on through the auto-attack rotation; 0 when it stays.
  int AdvanceAutoSkill();
  // The skill's cool-down in seconds after the refine and affect reductions (at least 1).
  int SkillCooldownSeconds(int skill) const;
  // Whether the skill's cool-down has passed since its last use.
  bool IsSkillCooledDown(int skill, uint32_t now) const;
  // Whether an area or cone skill takes `member` among its targets.
  bool IsSkillAreaMember(KNHuman& member, bool harmful);
  // The cone's targets: within 7 cells and 30 degrees of the aim at `point`.
  void CollectCone(SkillCast& cast, const float point[3]);
  // Selects the slot of a key of the shown bar ('1'..'9', '0', or shifted with '?' for 5);
  // 0 when the key selects nothing.
  int SelectSkillBarSlot(int key);
  // Selects and casts (digits and shifted digits, commands 40064..40073).
  int OnSkillSlotKey(int character);
  // A shifted digit over a skill icon of the skill window puts it into that slot.
  int AssignSkillHotkey(int character);
  // Puts an icon's skill into slot 0..19 and tells the server (0x378).
  void AssignSkillToBar(int slot, SGridControlItem* icon);
  // Casts the selected slot, or starts (and on a second selection casts) its aim.
  int CastSelectedSkill(uint32_t now);
  // 0 not aimed, 1 a circle at the aimed cell, 2 a cone, 3 a line from the player; the
  // decal's radius in `radius` (may be null).
  static int GetSkillAimKind(int skill, int32_t* radius);
  // Follows the cursor with the aim decal; the aimed cell's x (0 without an aim).
  int UpdateSkillAimDecal();
  // Starts aiming the skill of a slot: the aim entries reset with the slot recorded.
  void BeginSkillAim(int slot);
  void CancelSkillAim();
  // Casts what is aimed, walking toward it first when out of range.
  int CastAimedSkill(uint32_t now);
  bool IsAimInRange(int slot, int cellX, int cellZ);
  // Walks toward an aimed cell out of range and casts on arrival (every frame).
  void ApproachAimedSkill(uint32_t now);
  // The nearest attackable character along the line from one point toward another within
  // `range`; with `store` the further ones (nearest first) go to skillCastScratch.
  KNHuman* FindLineTargets(float fromX, float fromZ, float towardX, float towardZ, float range, bool store);
  int CastSkillAt(int slot, int cellX, int cellZ, uint32_t now);
  // Space: locks the attack on the selected target, or lets it go.
  int OnSpaceAttack(int character);
  // Halts a walking player where it stands and tells the server (0x366).
  void StopMoving();
  // The selected slot's skill value over the bar.
  void ShowSelectedSkillValue();
  bool SecondSkillBarShown() const;
  // The selected cell in state 200, the others 199, on both bars.
  void RestyleSkillBars();

  // The player's attack speed in percent (100 without a player), tuned by combat_tune.ini.
  int GetAttackSpeed();
  // Milliseconds between two attack orders: the server's override or 100000 / speed.
  uint32_t AttackInterval();
  // Whether a new attack order may be given at server time `now`.
  bool IsAttackReady(uint32_t now);
  // An attack, skill use or heal in view (0x367, 0x39D, 0x39E), or the client's own copy
  // of an attack it sent: 1, or 0 for a record too short or a direct hit more than 20
  // cells from the player.
  int OnAttackResult(const uint8_t* packet);
  // The player's new experience and CP: stored, and their gain and loss shown over the
  // player and in the chat.
  void ShowExpCpChange(uint32_t expLow, uint32_t expHigh, int32_t cp);
  // The texture (and mark) of the attacker's two weapon trails for a skill byte.
  void SetWeaponTrail(KNHuman* attacker, uint8_t skill);
private:
  // A cast of `skill` from the player's cell (or the end of its pending move) with its
  // record's fixed fields filled.
  SkillCast BeginSkillCast(int skill, const CharacterRecord& record) const;
  // The checks every cast makes; -1 lets the cast go on, else UseSkill's answer.
  int CheckSkillRules(const SkillCast& cast, KNHuman* target, bool aimed, uint32_t now);
  bool HasSkillMana(const SkillCast& cast);
  int CastByKind(SkillCast& cast, const float point[3], KNHuman* target, bool explicitTarget, int approach,
                 uint32_t now);
  int CollectArea(SkillCast& cast, const float point[3], KNHuman* target, int approach, uint32_t now);
  void CollectParty(SkillCast& cast);
  int CastDash(const float point[3], uint32_t now);
  int CollectBlink(SkillCast& cast, const float point[3]);
  int CastSingleTarget(SkillCast& cast, KNHuman* target, bool explicitTarget, int approach, uint32_t now);
  void CollectChain(SkillCast& cast, KNHuman& target);
  int WalkIntoSkillRange(KNHuman* target, const float point[3], int range, uint32_t now);
  void SendSkillRecord(SkillCast& cast, uint32_t now);
  // The cast's record on the wire (`size` bytes) after its local copy went to the scene.
  void SendCastRecord(const SkillCast& cast, int size);

  // field/hud/: HUD frames and panels, status display, buff icons, minimap, text lists, windows
public:
  // Rewrites the status panel, the character window and the skill window from the own
  // record (KNFieldSceneStatusDisplay*.cpp); nothing without a player. Flag 0x10 stops after
  // the name, flag 1 leaves the skill window's icon grids.
  void RefreshStatusDisplay(int flags);
  // Looks up controls the first look-up left out (those the layout has).
  void LookUpMoreControls(std::initializer_list<uint32_t> ids);
  // Set-up's steps of BuildTextLists.
  void BuildBoardHeader();
  void BuildHelpWindow();
  void BuildQuestWindow();
  void BuildBeginnerQuests();

  void ToggleSkillShopWindow();
  // The interaction mode of the four inventory pages.
  void SetPageGridMode(int32_t mode);
  // Whether the own character rides a mount whose status display R switches.
  bool HasAltDisplayMount() const;

  // The options window, the "Opções" entry of the system menu and the menu's taller
  // background.
  void BuildOptionsMenu();
  // The system menu's background in three slices with a 26-pixel row added for the entry.
  void SliceSystemMenuBackground(SControl* menu);
  // The inventory's platinum bar: two framed fields with the platinum and the gold.
  void BuildPlatinumBar();
  // Shows the platinum balance when it changed since the last call.
  void RefreshPlatinumText();
  // The frame of the extra equipment slot in the inventory (hidden, with its grid).
  void BuildExtraSlotFrame();
  // The experience and skill bar's skin, the HUD menu's toggle button and its column.
  void BuildSkillBarSkin();
  // The field's lists from the game folder's text files (KNFieldSceneTextLists.cpp).
  void BuildTextLists();
  void ShowQuestTypeNames();
    // The own buff bar (KNFieldSceneBuffIcons.cpp): 0 without a player or buff bar, else 1.
    int RefreshBuffIcons(uint32_t now);
  // The character window's buff list (one name label per affect slot) and the text the
  // hovered buff icon shows (KNFieldSceneBuffIcons.cpp, KNFieldSceneBuffList.cpp).
  SText* buffNameLabels[kBuffIconTexts] = {};
  SText* buffTooltipText = nullptr;
  // Makes the buff bar's icons, their time texts and the hover text, and finds the name
  // labels (set-up).
  void BuildOwnBuffBar();
  // The character window's list: the own affects' names, and the colour of the first
  // one's time by its raw value (a step of the status display).
  void RefreshBuffList();
  // The hovered own icon's tooltip: type 8's sub-names or the affect's name, and its time.
  void ShowBuffTooltip(const SControl& icon, int slot, const std::string& time);
  // The minimap records' markers and labels around the camera's target
  // (KNFieldSceneMinimap.cpp).
  void StepMinimapMarkers();
  // Shows an affect type's picture on an icon, over every other layer
  // (KNFieldSceneBuffIcons.cpp).
  static void SetBuffIcon(SControl* icon, int32_t type);
  // Re-places the HUD menu column and its toggle button (set-up and the re-layout).
  void LayoutHudMenu();
  void ToggleSkillWindow();
  void ToggleCharacterWindow();
  // Makes the target's and the party's icon panels, hidden (set-up).
  void BuildOtherBuffIcons();
  // The selected target while it is in view and not leaving; null otherwise.
  KNHuman* SelectedTargetHuman();
  // The icons and times under the target panel; a target gone clears the selection.
  void RefreshTargetBuffIcons(uint32_t now);
  // Selects a character (null: none); a change drops the attack lock, a queued attack
  // and the menu.
  void SetSelectedTarget(KNHuman* target);
  // Shows the selected target's face, name, level and bars, or hides the panel.
  void RefreshTargetPanel();
  // The text-input box's controls, the quit buttons and the channel window: the event's
  // answer, or -1 for another control.
  int OnTextInputControl(uint32_t controlId, int code, uint32_t now);
  // The OK of the text-input box; the event's answer.
  int SubmitTextInput(uint32_t now);
  // The stack split of the saved item (purpose 12); false when it no longer applies.
  bool SendStackSplit(const TypedAmount& amount);
  // Shows the channel window and starts reading its status documents; the frame step
  // fills its list from the server table once they are read.
  void ShowChannelWindow();
  void StepChannelWindow();
  void FillChannelList(const ChannelStatusReads::Documents& documents);
  void HideReadingNotice();
  // A row of the channel list chosen: a full channel is refused, another starts the change.
  void ChooseChannelRow(int row, uint32_t now);
  // The confirmation every unlisted control runs: the built-in destinations start a ride,
  // a pending destination item is used up and sent once the countdown ends; always 1.
  int ConfirmDestination(uint32_t now);
  static constexpr int kChannelWindowRows = 20;
  int32_t channelRowSlots[kChannelWindowRows] = {};  // per row its channel slot; 0 none
  int32_t channelRowCount = 0;
  ChannelStatusReads channelStatus;
  // The reading notice as the notice bar shows it, while it may still be up; none once gone.
  std::optional<std::string> readingNotice;
  int32_t chosenDestination = 0;  // the destination row + 1 a pending item goes to
  int32_t controlValueA = 0, controlValueB = 0;  // the store buttons' values for their question
private:
  // The selected target in view (also the current-target pointer), or null, ending the
  // selection.
  KNHuman* SelectedTargetInView();
  void HideTargetPanel();
  void PlaceTargetPanel();
  void ShowTargetFace(const KNHuman& target);
  // The screen width less the device's reserved right-hand width.
  float AvailableWidth() const;

  // field/items/: item records, use and choices, ground items, tooltips, trash
public:
  // A left click on the ground object under the cursor: a pick-up, a special item's window
  // or the click record; 1 when taken.
  int ClickGroundObject(uint32_t now);
  int TryPickUpItem(KNItem* item);
  // Items (KNFieldSceneItemPackets.cpp).
  int OnItemReceived(const uint8_t* packet);
  int OnSetItemSlot(const uint8_t* packet);
  int OnShopList(const uint8_t* packet);
  int OnItemMove(const uint8_t* packet);
  int OnItemSold(const uint8_t* packet);
  // F11: the first teleport item of the inventory starts its countdown (KNFieldSceneTeleportKey.cpp).
  void UseTeleportItem(uint32_t now);
  // Item use (KNFieldSceneItemUse.cpp). The hotkey Q, W, E, R or T (either case): 1
  // when its item was used. The potions: 1 when a potion was found and not refused (one
  // of the wrong use kind counts as found). The food: 1 when a food the equipped mount
  // eats was found, unless the 200 ms guard refused it.
  int UseHotkeyItem(int character);
  int UseHpPotion();
  int UseMpPotion();
  int FeedMount();

  static constexpr int kTooltipRows = 14;
  SText* TooltipTitle = nullptr;
  SText* TooltipRows[kTooltipRows] = {};
  SListBox* SkillDescList = nullptr;  // the skill master's description list (65608)
  uint32_t ClockBaseTime = 0;         // server time the timed items' clock started; 0 not yet
  uint16_t ClockHour = 0, ClockMinute = 0, ClockSecond = 0;  // the server's game clock
  uint32_t ClockShownTime = 0;        // the last timed or dated tooltip
  uint32_t ClockRequestTime = 0;      // the last "nig" clock request (0 none)
  int32_t ShopCurrencyKind = 0;       // 1 and 2: the open shop's special price forms
  int32_t ShopListActive = 0;         // the open shop marks its own list of items
  uint8_t ShopListItems[10][16] = {}; // a u16 item number at the start of each
  int32_t ShopTokenMode = 0;          // 1: the open shop sells for tokens
  // Makes the panel, title and rows, hidden, above the windows.
  void BuildTooltipSurface();
  int32_t ownShopOpen = 0;     // the player's own shop is open: buys name the own id, sales wait
  uint32_t shopCellTime = 0;   // the shop's special cell was last clicked
  uint32_t ownOfferTime = 0;   // the own trade offer last changed
  // The use-kind-14 item at a cell of grid 65554, once its question was answered yes.
  void UseConfirmedItem(int32_t column, int32_t row);
  // The item choice panel (8705): flips choice 0..99, or clears them all.
  void ToggleItemChoice(int32_t index);
  void ClearItemChoices();
  // The item at (pendingItemSlotA, pendingItemSlotB) of the shown page, with the choices.
  void UseItemWithChoices();
  // The first item of the inventory pages (page, row, column order) whose index matches.
  SGridControlItem* FindInventoryItem(const std::function<bool(int32_t index)>& match) const;
  bool ItemUseGuardPassed(uint32_t now) const;
  // The use record of an item in a grid, from the own cell.
  PacketItemUse OwnItemUse(SGridControlItem* item, int32_t sourceKind, int32_t targetSlot,
                           bool withPage = true) const;
  // Sends a use with the plain send and stamps the guard.
  void SendPlainItemUse(const PacketItemUse& use, uint32_t now);
  int UsePotion(bool (*isPotion)(int32_t index));
  // The OK of text-input purpose 6: the word passes the name rules and the waiting item
  // record goes out with it.
  void SubmitItemText();
  // Text-input purpose 8: the sub-guild's name.
  void PromptSubGuildName();
  // The equipment grid of slot 1..17 (null for the face and an unknown slot).
  SGridControl* EquipmentGridOfSlot(int32_t slot) const;
  // The grid item of a slot of kind 0 (equipment: cell (0, 0) of its grid), 1 (inventory
  // pages) or 2 (storage pages); null when no grid shows the slot or it is empty.
  SGridControlItem* GridItemOfSlot(int32_t kind, int32_t slot) const;

  // field/chat/: chat line and panel, chat records, slash commands, notices
public:
  // A system text in the chat: '_' shows as a blank, cut into "[Zef]> " rows; without the
  // chat list one row of list 5695. 0 for an empty text, else 1.
  int AddSystemTextToChat(std::string_view text, uint32_t color);
  // Makes chat channel 0..7 the one the chat line sends to (other values change nothing);
  // the channel button shows its short name, the list its colours.
  void SelectChatChannel(int channel);
  // The notice bar shows a text for `duration` ms, with its sound.
  void ShowNoticeBar(std::string_view text, int32_t duration);
  // An event of the chat line (control 65671): 0 Enter, 2/3 and 4/5 browse the lines and the
  // slash words, 6 clears. 0 for Tab (1) and Backspace on an empty line (7): the default action.
  int OnChatLineEvent(int code);
  void EnterChatLine(std::string line);
  bool PassesChatFloodRule(uint32_t now, bool localCommand);
  void RememberChatLine(const std::string& line);
  bool RunLocalChatWord(const std::string& line);
  // A line of a channel: sent with its channel code, echoed without its prefix.
  void SendChannelChatLine(const std::string& line, uint32_t colour, uint16_t channelCode, int prefixLength);
  // A said line: sent, echoed, and shown in the own speech bubble.
  void SendSaidChatLine(const std::string& line);
  void RunSlashCommand(const std::string& line);
  void RememberSlashWord(std::string_view word);
  void RunFriendCommand(const std::string& line);
  void EchoSlashCommand(const std::string& word, const std::string& arguments);
  bool OwnCharacterMidAction() const;
  // A system line in 0xFFFFAAAA; the chat line is cleared and loses the focus.
  void ShowChatSystemLine(std::string_view text);
  void ClearChatLine(bool dropFocus);
  std::string OwnChatName() const;
  uint16_t OwnObjectId() const;
  // 0x105 kind 1: a party member out of view says a string-table message; always 0.
  int OnPartyMessageLine(const uint8_t* packet);
  // 0x333: a party member out of view said a line; always 0.
  int OnWhisperPacket(const uint8_t* packet);
  // 0x334: a line of a speaker out of view, styled by its mark and channel (0 in view).
  int OnChatMessage(const uint8_t* packet);
  // 0x7B1: the notice panel's four lines (kind 10 keeps them for the frame step).
  int OnNoticeTexts(const uint8_t* packet);
  // The frame step hides the notice panel five seconds after it was filled.
  void HideNoticePanelAfterItsTime(uint32_t now);
  // 0x5000: a system text in the chat; the chat line is emptied and loses the focus.
  int OnChatTextPacket(const uint8_t* packet);
  const char* PartyRowName(uint16_t memberId) const;
  // A row of the chat list, stamped in `lastChatTime`.
  void AddChatListRow(std::string_view text, uint32_t colour, float width);
  void ShowServerNotice(const std::string& sender, const std::string& text);
  // Selects the channel of a channel-list button (90129..90136).
  void SelectChatChannelByControl(uint32_t controlId);
  // Puts the selected channel's prefix into the chat line (and `chatPrefix`).
  void SetChatPrefix();
  // Sizes the channel button, the line and the channel list, adds the hint and the rows.
  void LayoutChatPanel();

  // field/npc/: NPC clicks and windows, shops, market, donations, missions, macros
public:
  // Shows page 0..5 of "UI\PotalPos.txt" (1) or closes the list (0).
  void ShowPortalListWindow(int show, int page);
  // Shows (1) the built-in table of nine places or closes it (0); 0 without the window.
  int ShowBuiltInPortalList(int show);
  // Closes the four windows a destination list replaces and the shop.
  void CloseWindowsForPortalList();
  // Opens the mixing window beside the inventory with its pages in mixing mode, or closes
  // both, untinting the offered items and clearing the recipes.
  void ShowItemMixWindow(bool show);
  void ShowMissionWindow(bool show);
  // Opens the item-target window with reel panel A (mode 1) or B (mode 2); closing waits
  // while reel B is busy.
  void ShowItemTargetWindow(bool show, int mode);
  // Drop the items reserved for a window and reset its request buffer.
  void ResetNpcItemRequestA();
  void ResetNpcItemRequestB();
  void ResetItemMixRequest();
  void ResetMissionRequest();
  // Shops, market, macros, missions and resurrection (KNFieldSceneSpecialShop.cpp,
  // KNFieldSceneMarket.cpp, KNFieldSceneMacroMessage.cpp, KNFieldSceneDailyMission*.cpp,
  // KNFieldSceneDonateShop*.cpp, KNFieldSceneResurrection.cpp).
  int OnDailyMissionPacket(const uint8_t* packet);
  int OnResurrectEnablePacket(const uint8_t* packet);
  int OnResurrectOfferPacket(const uint8_t* packet);
  int OnSpecialShopList(const uint8_t* packet);
  int OnMacroMessagePacket(const uint8_t* packet);
  int OnMarketListPacket(const uint8_t* packet);
  int OnShopPrice(const uint8_t* packet);
  int OnListRows28Packet(const uint8_t* packet);
  // The market list's selected entry in the market grid: its first 35 items (and its
  // texts), or with `nextPage` 1 the items after the last one shown; 1 when shown.
  int ShowMarketEntry(int nextPage);
  // The daily mission's six lines under the minimap and its two lists in the quest window.
  int RefreshDailyMissionTracker();
  void HideDailyMissionTracker();
  int RefreshDailyMissionPanel();
  // Whether the accepted daily mission has at least one objective and all are met.
  bool AreDailyObjectivesMet() const;
  // 0x349: accepts (true) or refuses the offered mission; 0x348 turns the accepted one in;
  // 0x34A collects, at most once per 5 s.
  void SendDailyMissionAnswer(bool accept);
  void SendDailyMissionComplete();
  void SendDailyMissionCollect(uint32_t now);
  // The daily panel's lists: the actions list's codes 1 and 2, the details list's rows.
  int OnDailyMissionControl(uint32_t controlId, int code, uint32_t now);
  // The donate shop's purchase of the chosen category, page and slot (0x334 "xLojaDonateX").
  void RequestDonateShop();
  static constexpr int kSpecialShopEntries = 10;
  uint8_t specialShopEntries[kSpecialShopEntries][16] = {};  // the special shop's offers as sent
  MarketView marketView;
  uint32_t dailyCollectTime = 0;  // server time of the last reward collect (0 never)
  // The crafting NPCs by face and loaded field: 1 when the click opened their recipes or
  // one of the two NPC item windows.
  int OnNpcFaceClick(KNHuman* npc);
  // The NPCs of merchant kinds 4 and 8..15: a question, the text-input box or the generic
  // action request.
  void OnNpcStatusClick(uint32_t now, KNHuman* npc);
  // Lists the recipes of a crafting NPC and toggles the item-mixing window.
  void ShowNpcRecipes(int32_t key1, int32_t key2, int32_t key3);
  // Opens the question box about an NPC (entry, purpose, the NPC kept as its extra value);
  // false while a question is already shown.
  bool AskAboutNpc(int entry, int32_t purpose, int32_t npcId);
  bool GuardRefusesClick(const KNHuman& npc);
  // The generic NPC action request (0x28B, 20 bytes).
  void SendNpcAction(int32_t npcId, int32_t mode);
  // A control of the layout that set-up does not keep (null when the layout lacks it).
  SControl* FindLayoutControl(uint32_t id) const;
  // The OK of the question box: its purpose's request or local action; always 1.
  int OnConfirmDialog(uint32_t now);
  // The prepared item-group records (buttons 65859 and 6434).
  void SendItemGroupA();
  void SendItemGroupB();
  // The confirmations' steps (KNFieldSceneConfirm.cpp).
  void ConfirmAreaAction(uint32_t now);
  void UsePromptedItem(int32_t column, int32_t row);
  void CastConfirmedSkill(uint32_t now);
  void AcceptTrade(int32_t extra);
  void SendItemOnItem();
  void ConfirmSale();
  void BuyFromStore(int tab, int32_t extra);
  // The player's resurrection of a party member: the bar (made on first use) fills over
  // the cast, with the target's name on it, centred at 0.6 of the height.
  void StartResurrectionBar(int32_t targetId, int32_t duration);
  void CenterResurrectionBar();
  void EndResurrection();
  SText* resurrectLabel = nullptr;
  // The donate shop window's buttons and slots (KNFieldSceneDonateShopWindow.cpp).
  int OnDonateShopControl(uint32_t controlId);
  // The quest window's daily page: shown with its two lists, or its lists hidden.
  void ShowDailyMissionPanel(bool show);

  // field/social/: party, friends, context menu, kill log, guild marks
public:
  // Gives the request's panel the cache slot of its guild's mark, claiming a slot and
  // starting the mark's download on a miss; 1 when handled, 0 without request, panel or
  // texture manager.
  int RequestGuildMark(GuildMarkRequest* request);
  // The same for a character's name tag, whose request lives in the character's fields.
  void RequestGuildMark(KNHuman* human);
  GuildMarkDownloads guildMarkDownloads;
  // The party rows' name colours: red for the member chosen as the attack target, else by
  // the row's state (KNFieldScenePartyColours.cpp).
  void StepPartyNameColours();
  // Asks for a player's equipment (ids 1..999, never the own character).
  void RequestInspect(KNHuman* target);
  // The guild tests of the player menu.
  bool IsGuildInviteAllowed(const KNHuman* target) const;
  bool CanManageGuildMember(const KNHuman* target) const;
  // Keeps the value and flips the whisper check box; the open-chat box takes the other mark.
  void ToggleWhisperCheck(int32_t value);
  // Skills 0..247 only.
  void SetSkillLastUseTime(int32_t skill, uint32_t time);
  // The player menu of the selected player, under the target panel.
  void OpenPlayerContextMenu();
  // The member whose invitation was answered (0 none): the button's release reaches the
  // party list twice, as the window's message and from the input poll, and one click
  // answers once; a new invitation row clears it.
  int32_t answeredInvitation = 0;
  // Looks up the party list and builds the friends panel (set-up).
  void SetUpSocialPanels();
  void BuildFriendsPanel();
  // Fits the panel to its rows and puts the accept button under the last one.
  void ResizeFriendsPanel();
  // The pending request (blinking) over the friends, online white, offline grey.
  void RefreshFriendList();
  void ToggleFriendsPanel();
  // 0x906 with a sub-command and a name (15 characters); nothing without a name.
  void SendFriendRequest(int32_t subCommand, const char* name);
  void ClearPendingFriendRequest();
  // The server passes on a player's friend request (0x90C). Always 1.
  int OnFriendRequest(const uint8_t* packet);
  // Places the panel where "friend_ui.ini" says (apply 1) or under the party panel, and
  // its button over the party check box.
  void LoadFriendPanelPosition(int apply);
  // The system list over the chat list, five rows.
  void PlaceSystemList();
  SButton* friendsButton = nullptr;
  // Under the last row: it closes the panel (a request is accepted by a click on its
  // flashing name), so its caption says "Sair", a word short enough to stand whole left of
  // the list's scroll bar at the smallest interface scale.
  SButton* friendAcceptButton = nullptr;
  SButton* friendAmigoButton = nullptr;  // in the other-player window
  SListBox* friendList = nullptr;
  // The control events of the player menu's pages (control 640), the party and friends
  // lists and the trade accept: the event's answer, or none for other controls.
  std::optional<int> OnSocialControl(uint32_t controlId, int code);
private:
  // The party list's skill mode: the selected skill cast on the member of the clicked row.
  void CastSkillOnPartyRow(const SListBoxPartyItem& row, uint32_t now);
  // The entries of the duel (-102), guild (-100) and invite (-101) submenus.
  int BuildContextSubmenu(int32_t command, OnMenuEntry* entries);
  void OpenContextSubmenu(int level, int row);
  // The deepest open level under the cursor and its entry (-1 none); false outside.
  bool ContextMenuHit(int x, int y, int& level, int& row) const;
  void ChooseContextEntry(int level, int row);
  void AddFriendRequestRow();
  void CloseMenuPanel();
  // Page 1 (party, guild, trade, duel), 2 (duels), 3 (guild), 4 (guild management).
  void ShowMenuPage(int page);
  void SendMenuAction(uint32_t controlId);
  void RequestParty();
  void RequestTrade();
  int AskAboutMember(uint32_t controlId);
  int AskAboutGuild(uint32_t controlId);
  int RecruitMenuTarget();
  void OnSubGuildButton();
  void RequestFriendship();
  void LeaveParty();
  // Accepts the pending friend request when it is this name's.
  bool AcceptPendingFriend(const std::string& name);
  void OnFriendRowClick(int row);
  void OnPartyRowClick(int code);
  void ToggleTradeAccept();

  // field/hunt/: automatic hunting, its reconnect state, rides
public:
  // One hunt step: supplies, buffs, the anchor and the attacks of the hunt mode.
  void StepAutoHunt(uint32_t now);
  // The hunt's target while it is in view (its id is `HuntTargetId`); null otherwise.
  KNHuman* HuntTargetHuman() const;
  // Casts the selected skill-bar skill at a target for the hunt; 1 when a record went out.
  int HuntCastSkill(const float point[3], KNHuman& target, uint32_t now);
  // The touch HUD's target filter, and the nearest target it lets through within 12 cells.
  bool IsValidAutoTarget(KNHuman* object);
  KNHuman* FindNearestAttackTarget();
  // The hunt panel's buttons: the event's answer, or -1 for another control.
  int OnHuntPanelControl(uint32_t controlId);
  // Advances a scripted ride; ends one; asks the server for the ride of a route.
  void StepScriptedRide(uint32_t now);
  void FinishScriptedRide();
  void RequestScriptedRide(int32_t route);
  float rideHeight = 0;  // the riding player's height over the ground
};

// Server time a house last renewed the looping machine sound (6); the scene stops the
// sound once it is more than a second old.
extern uint32_t g_LoopingSoundStamp;

// Switches the background music to a state (0..14), creating the player on first use.
void PlayFieldMusic(int32_t state);
// 1 while the player stands in the arena box of the second home zone.
extern int32_t g_ArenaBoxFlag;
// The status panel's second display, switched by R on some mounts (1 at start).
extern int32_t g_AltDisplayFlag;

// The row of a built-in destination: "FFFFFF", the cell and the name padded to 18.
std::string BuiltInPortalRow(int32_t x, int32_t y, const char* name);

// The icon cell of an affect type (0 for none; -1 for type 0).
int32_t BuffIconCell(int32_t type);
// The name "UI\\EffectString.txt" gives an affect type (1..49); empty for the others.
std::string EffectName(int32_t type);
// The text under a target's affect icon: "30+" for long ones, minutes from 600 s, seconds.
std::string TargetBuffText(uint8_t timeUnits, int32_t secondsLeft);

// A buff's remaining-time text: seconds left as days, hours, minutes or seconds, or for a
// value of 1000000 and more the days to its end date.
std::string BuffTimeText(int32_t value, int32_t seconds, int32_t currentYear, int32_t currentDay);
// The colour of the first buff's time text: black for little left, through magenta, orange,
// yellow, cyan and lilac, to white; the frame's timers give the seconds left, the
// character window's list the raw time value.
uint32_t BuffColour(int32_t amount);

// The mount display flag: the status panel's second display (g_AltDisplayFlag) under the
// name the item use and the push-back of the meteor rain know it by.
extern int32_t& g_MountFlag;

// Process-wide values the field scene's constructor resets.
extern int32_t g_AutoHuntMode;  // the automatic-hunt mode, 0 (off) to 3
// 1 while the field is one of the four special fields; the player-attack switch.
extern int32_t g_SpecialFieldFlag;
extern int32_t g_PkMode;
extern int32_t g_ClickedNpcId;
extern int32_t g_LastMoveType;
// 1 while mouse clicks and Escape are held back (a blocking window of the client core).
extern int32_t g_InputSuspended;
// The last item drop request (the drops' one-second guard).
extern uint32_t g_LastDropTime;
extern int32_t g_EventAreaState;
extern int32_t g_WarState;
extern uint16_t g_CritRollIndex;
// Set-up asks the first frame to apply the equipment look.
extern int32_t g_LookRefreshPending;
// The title the player asked for before a scene change, and the character it belongs to.
extern char g_TitleRequestName[16];
extern char g_TitleRequestText[96];
// The four inventory pages, for the item requests.
extern SGridControl* g_InventoryPageGrids[kInventoryPages];
// 1 when the first item-group record needs all six of its items (set by the NPCs that ask).
extern int32_t g_ItemGroupNeedsAll;
// The two values of the macro percentages the status panel shows.
extern int32_t g_MacroPercentA, g_MacroPercentB;
// The chat background's shade, 0 (clear) to 4 (black).
extern uint16_t g_ChatBackgroundStep;

// The local player's move speed in whole cells per second, as its move records carry it.
extern int32_t g_LocalMoveSpeed;

// 1 while the own character stands where labels over heads are hidden.
extern int32_t g_NoLabelsArea;

// The event score board's block, the first 112 bytes of its server record: running in the
// high half of the u32 at 4, state at 8 (0 or -1 none), five 16-byte names at 12 and five
// i32 scores at 92.
inline constexpr int kNameTagTableSize = 112;
extern uint8_t g_NameTagTable[kNameTagTableSize];

// The server's five values: four percentages the status display shows, then the platinum
// amount (also the most the exchange window accepts).
inline constexpr int kServerValueCount = 5;
extern int32_t g_ServerValues[kServerValueCount];

// The item last hovered in a grid (-1 none).
extern int16_t g_FieldHoverItemIndex;

struct CharacterStatus;
// The first 38 bytes of a party row record (0x37D, 0x37F), the name cut to 15 characters
// in a copy (the received bytes are never written).
struct PartyRecord {
  int8_t secondId = 0;
  uint8_t present = 0;
  int16_t index = 0, maxHp = 0, hp = 0;
  uint16_t memberId = 0;
  char name[16] = {};
};
PartyRecord ReadPartyRecord(const uint8_t* packet);
// The answer to a party invitation (0x3AB): the member's id and name (15 characters).
inline constexpr int kPartyAnswerSize = 32;
void SendPartyAnswer(uint16_t memberId, const char* name);
// "friend_ui.ini": the panel's saved place, found only when both keys hold finite numbers.
struct FriendPanelPosition {
  bool found = false;
  float x = 0, y = 0;
};
FriendPanelPosition ParseFriendPanelPosition(std::string_view text);
inline constexpr int kFriendRequestSize = 36;
// The kill log's line at a local time; an empty name keeps its empty brackets.
namespace platform { struct LocalTime; }
std::string KillLogLine(const platform::LocalTime& when, const char* killerName);
// The fire grid's points inside the movement window: columns xStart, +4 .. below xEnd,
// rows yStart, +3 .. below yEnd.
struct ExplosionGrid {
  int xStart = 0, xEnd = 0, yStart = 0, yEnd = 0;
};
ExplosionGrid ClipExplosionGrid(int x0, int y0, int x1, int y1, int originX, int originZ);
// The target panel's values: HP and MP kept within 0 and their maxima (never negative).
struct TargetValues {
  int32_t hp = 0, maxHp = 0, mp = 0, maxMp = 0;
};
TargetValues ClampTargetValues(const CharacterStatus& status);
// The portrait row (0..3) of a player's face index, -1 for a monster or no row.
int TargetFaceRow(int32_t objectId, int16_t faceIndex);
// Appends a menu entry unless six are there: the override control's caption when it has
// one, else the label, without leading and trailing blanks and underscores, at most 47
// characters. The new count.
int AddMenuEntry(int count, OnMenuEntry* entries, const SControl* overrideControl, std::string_view label,
                 int32_t command, int32_t hasSubmenu);

// Whether a "/" line is a command the client handles itself (the chat line then keeps
// its channel).
int IsLocalChatCommand(const char* line);
