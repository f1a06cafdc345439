#pragma once
// Stand-in for the field scene until it lands: the members the scene base, the scene tree
// and the window procedure touch, with the field scene's names.
#include <cstdint>
#include <string>
#include <string_view>

#include "game/core/scene/KNScene.h"
#include "game/effects/EffectLink.h"
#include "game/effects/KNRain.h"
#include "game/effects/KNSnow.h"
#include "game/field/GuildMarkRequest.h"

class CItemMix;
class KNEffectBillBoard;
class KNEffectBillBoard2;
class KNHuman;
class KNObject;
class SButton;
class SControl;
class SGridControl;
class SListBox;
class SMessagePanel;
class SProgressBar;
class SText;

// The automatic-hunting assistant's configuration, as the scene base reads it.
struct BotConfig {
  int32_t running = 0, loot = 1, flee = 1, flee_hp = 30, support = 0;
};

class KNFieldScene : public KNScene {
public:
  KNFieldScene();
  ~KNFieldScene() override;

  int InitializeScene() override;
  // Loads the field of the own character's cell behind the loading screen and makes it
  // the scene's field.
  void LoadFirstField();
  // Closes the window 5 s after a quit request the server left unanswered.
  int FrameMove(uint32_t time) override;
  int OnControlEvent(uint32_t controlId, int code) override;
  // A system line in the chat.
  void AddSystemTextToChat(std::string_view text, uint32_t color);
  // Makes chat channel 0..7 the one the chat line sends to.
  void SelectChatChannel(int channel) { selectedChatChannel = channel; }
  // Selects the skill-bar slot of a digit key ('1'..'9', '0'); zero when it selects nothing.
  int SelectSkillBarSlot(int key);
  // Stand-ins until the status panels and the skill bars are bound to the scene.
  void RefreshStatusDisplay(int) {}
  void RebuildSkillBar() {}
  // Stand-in until the attack rules are bound: the player's attack speed in percent.
  int GetAttackSpeed() { return 100; }
  // The rain and the two snowfalls, inactive, in the effect layer (which owns them).
  void CreateWeather();
  // Makes `type` the weather and shows the rain or the snow the own character's place and
  // the zone call for (nothing more without an own character).
  void SetWeather(int type);
  // Switches the three weather objects that exist.
  void ShowWeather(bool showRain, bool showSnow, bool showSnow2);
  // Stand-ins until the skill and party rules are bound: casting the selected skill at a
  // cell, ground point and target; whether a character is a dead member of the party.
  void UseSkill(int, int, const float*, uint32_t, int, KNHuman*) {}
  bool IsDeadPartyMember(const KNHuman*) const { return false; }
  // Whether a countdown (quit, character selection, server selection, respawn, channel
  // change) started less than 6000 ms ago: the player's walks wait until then.
  bool IsMoveHeld(uint32_t now) const;
  // Stand-in until the guild-mark cache is bound: nothing is looked up or downloaded.
  int RequestGuildMark(GuildMarkRequest*) { return 0; }

  BotConfig* botConfig = nullptr;
  int32_t fixedFarmPoint = 0;
  int32_t fixedFarmX = 0, fixedFarmZ = 0;
  int32_t whisperFlag = 1;
  SButton* whisperButtons[2] = {};
  SButton* citizenButtons[2] = {};
  SButton* guildButtons[2] = {};
  SButton* kingdomButton = nullptr;
  SListBox* chatList = nullptr;
  uint32_t lastChatTime = 0;
  SListBox* messageLogList = nullptr;
  SControl* messageLogNotice = nullptr;
  int32_t countdowns[2] = {};
  int32_t itemTimerHours = 0, itemTimerMinutes = 0, itemTimerSeconds = 0;
  uint32_t itemTimerStart = 0;
  int32_t markedCharacterId = 0;
  int32_t sunOffRequest = 0;
  std::string chatPrefix;         // put in front of the lines of the selected channel
  std::string channel7Command;    // the "/" command word of channel 7
  std::string boardHeaderText;    // the first text of the board header
  int32_t selectedChatChannel = 0;
  // The item grids' windows, bound by the scene's layout (none until then).
  SGridControl* skillBarGrids[2] = {};  // the second is shown only when switched on
  SControl* storageWindow = nullptr;
  SControl* auctionWindow = nullptr;
  CItemMix* itemMix = nullptr;
  uint32_t gridHoverTime = 0;  // server time the pointer last moved over an item list
  // The field object of type 2035 standing at (2366.5, 3926.5) and its two billboards
  // (upper, lower), set by the object container that made them and cleared when it goes.
  KNObject* specialObject = nullptr;
  KNEffectBillBoard* specialBillboards[2] = {};
  // 7 or 8 while the current field belongs to the first or second side; else neutral.
  uint8_t FieldSideMark = 255;
  int32_t appliedWeather = -1;  // the type last given to SetWeather
  // The weather objects; the effect layer owns them, so the links read null once it
  // deleted them.
  EffectLink<KNRain> rain;
  EffectLink<KNSnow> snow, snow2;
  SControl* bracketIndicator = nullptr;  // lit while the "]" toggle is on
  int32_t statusDisplayFlag = 0;         // set before a status refresh after a reload
  // Characters the scene acts on; a character that leaves clears the ones that are it.
  KNHuman* AttackTarget = nullptr;  // the automatic attack's target
  KNHuman* MenuHuman = nullptr;     // the character the player menu was opened for
  KNHuman* HuntTarget = nullptr;    // the monster the automatic hunt attacks
  int32_t HuntTargetId = 0;         // the automatic hunt's target id
  uint32_t AttackIntervalOverride = 0;  // ms; 0 = from the attack speed
  int32_t rideActive = 0;  // a scripted ride runs (1: in its first state)
  // The HUD's mount gauge and its two texts (absent until the HUD is bound).
  SProgressBar* MountBar = nullptr;
  SText* MountValueText = nullptr;
  SText* MountMaxText = nullptr;
  // Starts of the character-selection, server-selection, respawn and channel-change
  // countdowns (0 = not running).
  uint32_t actionStamp1 = 0, actionStamp2 = 0, actionStamp3 = 0, actionStamp4 = 0;
  // The walk target the player's route follows: its cell and exact point (-1 = none).
  int32_t moveTargetX = 0, moveTargetY = 0;
  float moveTargetFx = -1.0f, moveTargetFy = -1.0f;
  uint8_t autoAttackOn = 0;           // the locked target is attacked automatically
  int32_t groundClickFlag = 0;        // a ground click (or the joystick) asked for a walk
  int32_t resurrectionEnabled = 0;    // 1: dead players wait for a party member's revival
  uint32_t DeathTime = 0;             // server time the player last died
  int32_t selectedTargetId = 0;       // object id of the selected target, 0 none
  int32_t pendingPickUpItem = 0;      // id of the ground item the player walks to pick up

  // --- Read and written by the characters' labels, chat lines and look records; the
  // scene's set-up binds the controls (absent until then). ---
  // Stand-ins until the inventory tabs and the guild emblems are bound.
  void RefreshInventoryPageTabs() {}
  void RequestGuildMark(KNHuman*) {}
  SGridControl* inventoryGrids[4] = {};   // 5 x 3 cells each
  SGridControl* equipmentGrids[17] = {};  // equipment slots 1..17
  SGridControl* storageGrids[3] = {};     // 5 x 8 cells each
  int32_t equipSlot4Refine = 0;           // refine level of the record's equipment 4
  uint16_t attackStatusWord = 0;          // the own hit points as the HUD shows them
  int32_t attackStatusValue = 0;          // the own mana as the HUD shows it
  uint32_t affectChangeTimes[32] = {};    // server time each own affect slot last changed
  uint8_t levelNoticeTable[500] = {};     // per level: 0 none, 100 the quest message, else a notice
  SControl* topBanner = nullptr;          // the target bar keeps below it
  float topBannerHeight = 0;
  SControl* mountBarFrame = nullptr;      // shown with MountBar
  SText* control65614 = nullptr;          // HUD hit points
  SText* hudMaxHpText = nullptr;
  SText* hudMpText = nullptr;
  SText* hudMaxMpText = nullptr;
  SProgressBar* control65621 = nullptr;   // HUD hit-point bar
  SProgressBar* hudMpBar = nullptr;
  SText* badgeText = nullptr;             // the status window's badge
  SListBox* partyList = nullptr;          // rows of SListBoxPartyItem
  SListBox* privateMessageList = nullptr;
  SControl* privateMessageWindow = nullptr;
  SListBox* systemMessageList = nullptr;
  SControl* noticeMarker = nullptr;
  SControl* mapPanel = nullptr;           // holds the minimap markers
  int32_t labelsShown = 1;                // 0 in the no-labels area
  uint32_t guildMarkCacheKeys[64] = {};   // per emblem slot: (server << 16) + guild index

  // --- The player's attacks and pick-ups, and what a fight changes in the scene. ---
  uint32_t lastAttackTime = 0;   // the last attack (a pick-up counts as one)
  uint32_t LastPickUpTime = 0;   // the last pick-up request
  SGridControl* currentInventoryGrid = nullptr;  // the inventory page shown
  // The scene's marker billboard and the large body's death (time and flag).
  KNEffectBillBoard2* groundMarkerBillboard = nullptr;
  uint32_t LargeBodyDeathTime = 0;
  int32_t LargeBodyDeathFlag = 0;
  int32_t DarkLightsFlag = 0;  // darkens two light colours for one frame
  int32_t ForcedHour = 0;      // forced day-cycle hour, 0 none
  // Stand-in until the target panel is bound: refreshes it with its human's name.
  void RefreshTargetPanel() {}

  // --- Read and written by the characters' records. ---
  // Windows and controls: absent (null) until the scene's layout binds them.
  SControl* playerMenu = nullptr;      // the panel opened for MenuHuman
  SControl* shopWindow = nullptr;
  int32_t shopNpcId = 0;               // the NPC whose goods the shop grid shows
  SControl* storeWindow = nullptr;     // the special store with the tab buttons 6193..6196
  int32_t storeNpcId = 0, storeTab = 0;
  SControl* textInputBox = nullptr;
  SControl* inventoryWindow = nullptr;
  SText* hudName = nullptr;
  int32_t dayCounters[2] = {};          // from the server's day notice
  uint32_t dayRequestTime = 0;          // the last "day" request (0 = none yet)
  uint32_t tradeChangeTime = 0;         // the partner's offer last changed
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
  void SetInventoryGridMode(bool) {}
  // Opens or closes the trade window (control 576); closing sends the cancel record only
  // while a partner is set.
  void ShowTradeWindow(bool show);
  void RefreshToggleSkillIcons() {}
  void FinishScriptedRide() { rideActive = 0; }
};

// Server time a house last renewed the looping machine sound (6); the scene stops the
// sound once it is more than a second old.
extern uint32_t g_LoopingSoundStamp;

// The automatic-hunt mode, 0 (off) to 3.
extern int32_t g_AutoHuntMode;
// 1 while the field is one of the four special fields; the player-attack switch.
extern int32_t g_SpecialFieldFlag;
extern int32_t g_PkMode;

// The local player's move speed in whole cells per second, as its move records carry it.
extern int32_t g_LocalMoveSpeed;

// 1 while the own character stands where labels over heads are hidden.
extern int32_t g_NoLabelsArea;

// The event score board's block, the first 112 bytes of its server record: running in the
// high half of the u32 at 4, state at 8 (0 or -1 none), five 16-byte names at 12 and five
// i32 scores at 92.
inline constexpr int kNameTagTableSize = 112;
extern uint8_t g_NameTagTable[kNameTagTableSize];

// The item last hovered in a grid (-1 none).
extern int16_t g_FieldHoverItemIndex;

// Whether a "/" line is a command the client handles itself (the chat line then keeps
// its channel).
int IsLocalChatCommand(const char* line);
