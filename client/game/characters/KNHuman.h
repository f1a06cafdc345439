#pragma once
// Every character in the world: the local player, the other players, monsters and NPCs.
// A character is a world object drawn as up to three skinned models (body, cape, mount),
// with its look, its motions, the effects it keeps links to and the labels drawn above it.
// It leaves in two steps: BeginRemoval stamps RemovedTime (after which it answers nothing),
// and the object manager's purge deletes it later.
#include <cstdint>

#include "game/characters/look/HumanLook.h"
#include "game/core/KeptSinCos.h"
#include "game/core/data/CharacterRecord.h"
#include "game/core/data/CharacterStatus.h"
#include "game/core/data/MoveWindow.h"
#include "game/effects/EffectLink.h"
#include "game/world/KNObject.h"

class KNFieldScene;
class KNItem;
class ObjectManager;
class KNScene;
struct PacketMove;
class KNShade;
class KNEffect;
class KNEffectBillBoard;
class KNEffectBillBoard2;
class KNEffectMesh;
class KNEffectMeshRotate;
class KNEffectSkinMesh;
class KNSkillMagicShield;
class KNButterFly;
struct D3DXVECTOR3;
struct PacketAttack;
class SPanel;
class SProgressBar;
class SText;
class SControlContainer;

// A point of a route on the ground plane.
struct RoutePoint {
  float X = 0, Z = 0;
};

inline constexpr int kAffectSlots = 32;

// The character's affect words, one per slot: high byte the affect type (0 empty), low
// byte its value.
struct AffectList {
  uint16_t Words[kAffectSlots] = {};
};

// A walk the client asks of a character: the target cell, a word callers leave 0, the
// request kind (non-zero forces the request and marks it as a walk-to) and an optional
// exact point inside the cell.
struct WalkRequest {
  int32_t CellX = 0, CellZ = 0;
  int32_t Reserved = 0;
  int32_t Kind = 0;
  const float* Point = nullptr;  // two floats (x, z) or null
};

inline constexpr int kBodyEffectLinks = 7;

// Who sends an attack: the key attack and the automatic attack send the whole record
// (the archer's shots aside); a click sends the short one-target or two-target record,
// flashes the weapon in its local copy and hands that copy over as the scene's own.
enum class AttackSender { Key, Automatic, Click };

class KNHuman : public KNObject {
public:
  explicit KNHuman(KNScene* owner = nullptr);
  ~KNHuman() override;

  // Placement and device hooks of the world object.
  int InitObject() override;
  void SetPositionAlias(float px, float pheight, float pz) override;
  void SetAngleAlias(float a, float yaw, float c) override;
  void SetPosition(float px, float pheight, float pz) override;
  void SetAngle(float a, float yaw, float c) override;
  void RestoreDeviceObjects() override;
  void InvalidateDeviceObjects() override;

  // State.
  void ResetState();
  void SetFaceItem(int16_t item);
  void UpdateBodyScale(float value);
  float ComputeDisplayHeight();
  int GetHitSplashKind() const;
  void SetSide(int capeCode);
  void BeginRemoval();

  // Combat core: facing, turning and dying.
  void FacePoint(float px, float pz);
  void TurnTo(float yaw);
  void Die();
  // Combat actions: the local player's attack and pick-up requests, the display of an
  // attack result, the delayed hit reaction.
  void AttackOrApproach(KNHuman* target, int force);
  // 0 nothing done, 1 attack sent, 2 walk started.
  int AutoAttackTarget(KNHuman* target, int walk);
  void GetAttackParams(PacketAttack* out, const CharacterRecord* record, int distance);
  // Builds, sends and plays the attack; false (nothing sent) when the target is not known
  // or refuses it.
  bool SendAttack(KNHuman& target, int32_t counter, int distance, AttackSender sender);
  void PickUpItem(KNItem* item);
  void PlayAttackAt(int motion, int8_t skill, float px, float pz);
  void PlayAttackOn(int motion, KNHuman* target, int16_t skill);
  void SpawnHitSpark(KNHuman* target, int kind);
  void ApplyHit(int32_t amount);

  // Motion effects: the sounds and small effects of the animation, and the Fx helpers of
  // the attached-effect pass.
  void UpdateMotionEffects(int groundKind);
  // The same at the server time `now` the caller already read (the frame step reads the
  // clock once for all its steps).
  void UpdateMotionEffects(int groundKind, uint32_t now);
  void PlaySwingSound(int motion, int hand);
  void PlayWhooshSound(int weaponKind, int hand);
  bool SpawnSwingFx(int phase, const D3DXVECTOR3* point);
  void SpawnFxToward(int fxId, const D3DXVECTOR3* from, const D3DXVECTOR3* to);
  void SpawnFxAtObject(int fxId, KNObject* object);
  void SpawnStrikeLineA(D3DXVECTOR3 point);
  void SpawnStrikeLineB(D3DXVECTOR3 point);
  // 1 when spawned, 0 without the field scene's marker.
  int SpawnLargeBodyDeath();

  // Render-time auras.
  void SpawnAuras();
  void AuraClass32(uint32_t now);
  void AuraLargeBody();
  void AuraClass67(uint32_t now);
  void AuraClass66();
  void SpawnFootprints(uint32_t now);

  // Server records addressed to the character: the guard (not removed, the header's ID is
  // this character's) and the switch on the type; 1 when the record was taken.
  int OnPacketEvent(int type, const uint8_t* packet) override;
  // Status, removal, motion, trade, inventory, record and affect records.
  int OnRemovePacket(const uint8_t* packet);
  int OnHpMpPacket(const uint8_t* packet);
  int OnHpChangePacket(const uint8_t* packet);
  int OnRecordFlagsPacket(const uint8_t* packet);
  int OnMotionPacket(const uint8_t* packet);
  int OnTradePacket(const uint8_t* packet);
  int OnGridRefreshPacket(const uint8_t* packet);
  int OnMeshEffectPacket(const uint8_t* packet);
  int OnAffectRefreshPacket(const uint8_t* packet);
  // Movement records (the 56-byte move record).
  int OnMovePacket(const uint8_t* packet);
  int OnJumpPacket(const uint8_t* packet);
  int OnSpecialMovePacket(const uint8_t* packet);

  // Frame update, drawing and cursor picking.
  int FrameMove(uint32_t time) override;
  int Render() override;
  int HitTestCursor(int, int) override;
  // The body's material and relation colour for this frame; `now` is the frame's server time.
  void UpdateLighting(uint32_t now);
  bool IsRemoved() const { return RemovedTime != 0; }

  // Look and skin building.
  void RebuildSkin();
  void SetWeapons(int16_t left, int16_t right);

  // Motions.
  void SetAnimation(int motion, int flag);
  // The same with the server time the caller already read.
  void SetAnimation(int motion, int flag, uint32_t now);
  bool IsInAttackWindup(uint32_t now);
  bool IsInAttackMotion(uint32_t now);

  // Look and equipment rules.
  void ApplyEquipment(const EquipLook* look);
  void SetMountItem(int item, int grade);
  void ApplyRefineLevels(const uint8_t* refines);
  void ApplyCharacterRecord(const CharacterRecord* record);
  void SetMonsterLook(int32_t code);
  int32_t ApplyCostumeSkin();

  void UpdateShadow();

  // Overhead labels: texts and colours, the guild emblem request, placement each frame,
  // the dot on the map.
  void UpdateNameTag(int mode = 0);
  void RefreshGuildMark();
  // The guild mark of an announcement: mark (server << 12 | guild, 0 none) and rank, the
  // request block filled and the rank's frame texture kept; the caller asks for the mark.
  void TakeGuildMark(uint16_t mark, uint8_t rank);
  void PlaceLabels();
  void PlaceStatueLabels();
  void SetMinimapMarker(uint32_t color);

  // Chat records addressed to the character (0x333, 0x334) and the balloon over its head.
  int OnSayPacket(const uint8_t* packet);
  int OnChatPacket(const uint8_t* packet);
  void SetChatBalloon(const char* text);

  // Look and equipment records (0x182, 0x36B, 0x336).
  int OnItemSlotPacket(const uint8_t* packet);
  int OnLookPacket(const uint8_t* packet);
  int OnCharacterUpdatePacket(const uint8_t* packet);

  // Routes and movement speed.
  void WalkTo(WalkRequest request);
  // The 48 points of a route of direction digits from a start to an end point; count is
  // the number of digits + 2.
  void BuildRoute(const char* digits, RoutePoint points[kRoutePoints], int* count, float startX, float startZ,
                  float endX, float endZ);
  // Plans from a cell onto the nearest reachable later point of `route` and rewrites the
  // route to start at the cell; 1 when rejoined.
  int RejoinRoute(int cellX, int cellZ, RoutePoint route[kRoutePoints]);
  // The segment reached after `elapsed` ms at MoveSpeed, with the fraction along it.
  int GetRouteProgress(float elapsed, float* fraction);
  void UpdateMoveSpeed();
  bool IsLocalPlayer() const;
  // The own character's points on the field's HUD: the bars' values and the four texts.
  void RefreshOwnHud();

  // Affects.
  void SetAffects(const uint16_t words[kAffectSlots]);
  void ApplyAffects();
  // The one-shot effect of switching affect 57 (code 103) or 58 (code 104) on or off.
  void ShowAffectSwitch(int code, int on);
  void ReleaseSwitchPair();

  // Identity, texts and look.
  char Name[16] = {};
  char GuildName[26] = {};
  int16_t BadgeValue = 0;
  uint16_t BadgeMax = 0;
  uint8_t NameHue = 75;
  int32_t ClassCode = 1;  // players: ability 18 of the face item; monsters: their class
  int16_t FaceItem = 0, HelmItem = 0;
  LookPart LookParts[kLookParts];  // 0 face, 1 helm, 2 body, 3 legs, 4 gloves, 5 boots, 6, 7
  uint8_t LookGrades[16] = {};     // 0..7 per part, 8..15 a second value per part
  uint8_t LookRefines[16] = {};
  uint8_t LookGradesSaved[16] = {}, LookRefinesSaved[16] = {};
  uint16_t GuildId = 0;
  int16_t GuildRank = 0;
  uint8_t DamageDivisor = 1;  // divides the damage shown for this character's hits; 0 counts as 1
  uint8_t PartyMember = 0;
  uint8_t NameColorFlag = 0;
  uint8_t Concealed = 0;  // no labels, no attached effects, not pickable
  uint8_t FaceItemKind = 0;
  uint16_t FaceItemByte7 = 0;
  CharacterStatus Status;
  int32_t HpOverride = 0, HpMaxOverride = 0, HpMaxOverrideCopy = 0, MpOverride = 0, MpMaxOverride = 0;
  uint16_t Slot13Item = 0;
  uint16_t SpecialItemLevel = 0;
  int32_t Selected = 0;  // the character picked in a pre-game scene

  // Models (the body is the inherited skinMesh).
  KNSkinMesh* MountMesh = nullptr;
  KNSkinMesh* CapeMesh = nullptr;
  uint8_t Mounted = 0;
  uint8_t PrevMounted = 0;
  int32_t MountType = 0;  // the mount's skin type
  float MountScale = 1.0f;
  int16_t MountCode = -1;
  MountLookBlock MountLook;
  uint8_t MountLookSaved[16] = {};
  int16_t CapeItem = 0, CapeCode = 0;
  uint8_t CapeGrade = 0, CapeVariant = 0;
  int8_t Side = 0;  // 1..4 from the cape; 0 none
  uint8_t GroupValue = 0;  // players: the side of the arena, as announced; 0 others
  int16_t CostumeItem = 0;
  uint16_t LeftItem = 0, RightItem = 0;
  int32_t LeftWeaponClass = 0, RightWeaponClass = 0;
  int32_t WeaponMotionType = 0;  // the weapon stance: the column of the motion tables
  int32_t LeftTrail = 0, RightTrail = 0;
  float LeftTrailLength = 0, RightTrailLength = 0;
  uint32_t BodyColor = 0xBBFFFFFF;  // also the colour of the target outline
  // 1: the weapons in the hands are drawn twice more, lit flat and grown, as a glow.
  uint8_t WeaponGlow = 0;
  // Ability 21 of the weapon in each hand, handed to that hand's swing trail.
  int32_t LeftWeaponValue = 0, RightWeaponValue = 0;
  KNShade* GroundShadow = nullptr;
  int32_t FootprintKind = 1;

  // Movement and turning.
  float MoveSpeed = 2.0f;  // cells per second
  RoutePoint RoutePoints[kRoutePoints];
  int32_t RouteCount = 1, RouteSegment = 47;
  float RouteFraction = 0;
  uint32_t RouteStartTime = 0;
  int32_t RouteActive = 0;
  char RouteDigits[48] = {};
  uint8_t RunFlag = 0;
  uint32_t WalkHoldTime = 0;
  uint8_t JumpActive = 0;
  int32_t JumpStartCellX = 0, JumpStartCellZ = 0;
  uint8_t NoRouteDigits = 0;
  int32_t DashMove = 0;
  int32_t DestCellX = -1, DestCellZ = -1;
  int32_t CellX = 0, CellZ = 0;
  float FacePointX = 0, FacePointZ = 0;
  float SegmentStartX = 0, SegmentStartZ = 0, SegmentDeltaX = 0, SegmentDeltaZ = 0;
  float LungePointX = 0, LungePointZ = 0;
  float TurnStartAngle = 0, TurnTargetAngle = 0;
  uint32_t TurnStartTime = 0;
  float HoverHeight = 0;
  int32_t RideActive = 0;
  float RideOffsetX = 0, RideOffsetZ = 0;
  KNHuman* QueuedAttackTarget = nullptr;
  KNHuman* QueuedSkillTarget = nullptr;
  // Words other parts of the game keep on a character, with no writer here yet.
  uint32_t LastMoveTime = 0;
  int32_t HoldFlag = 0, StepLock = 0, ActionLock = 0, AffectLock = 0;
  int32_t TransformValue = 0, ClassAffectFlag = 0, CounterAffectFlag = 0, CooldownBonus = 0;
  int32_t SkillLock = 0;  // 1: no skill may be cast
  int32_t ClickLockWord = 0;
  uint8_t FreezeByte = 0;
  // The local player's strike flag: the attack results set and clear it, an arrow's
  // burst reads it.
  int32_t StrikeFlag = 0;

  // Motion, attack and skill state.
  int32_t Motion = -1;  // the motion being played
  int32_t MotionFlag = 1;
  uint32_t MotionStartTime = 0;
  int32_t AttackInterval = 0;  // ms; of a character other than the local player
  uint8_t Dying = 0;
  // 1 from the own character's return to town until its hit points come back: the server
  // answers that request in its own time, and a character that died again of its 0 HP
  // meanwhile would ask the player the return question once more.
  uint8_t AwaitingRespawn = 0;
  int32_t SkillMotions[4] = {-1, -1, -1, -1};
  int32_t SkillMotionIndex = -1, SkillMotionCount = 1, SkillIndex = -1, SkillSequenceOn = 0;
  float AttackReach = 0;
  uint32_t AutoAttackHoldTime = 0, LeaveTime = 0;
  int32_t LeaveKind = -1;
  int32_t PendingMotionRequest = -1;
  uint8_t DashActive = 0;
  uint8_t HitFlash = 0;
  uint32_t HitFlashTime = 0, PendingHitTime = 0;
  int32_t PendingHitValues[3] = {};
  uint32_t SlamTime = 0, DustTime = 0, FootprintDecalTime = 0, GlowTime = 0, RunGlowTime = 0;
  uint32_t LastTargetId = 0;
  float HitPointX = 0, HitPointY = 0, HitPointZ = 0;  // where the last blow was shown
  int32_t SwingAccent = 0;
  uint32_t ChatBalloonTime = 0;
  int32_t ChatBalloonDuration = 3000;  // ms
  uint32_t PendingSkillTime = 0;
  float PendingSkillPointX = 0, PendingSkillPointY = 0, PendingSkillPointZ = 0;
  KNHuman* PendingSkillTarget = nullptr;
  int32_t PendingSkill = 0, PendingSkillParam = 0;
  // --- Written by the attack results (the field scene's handler). ---
  uint16_t LastAttackerId = 0;    // the last character whose blow reached this one
  uint8_t HitMark = 0;            // 1: every blow shows a mark over the character
  uint8_t BusyFlag = 0;           // 1: the meteor rain does not push the player back
  uint32_t LastPushBackTime = 0;  // the player's last push-back
  int32_t RepeatCritical = 0;     // the player's: 1 when the last damage shown was critical
  // --- End of the attack results' words. ---

  // Affects and the per-affect switches the look and motion rules read.
  AffectList Affects;
  uint32_t AffectTimes[kAffectSlots] = {};  // server time each slot last changed
  uint8_t AffectDetails[kAffectSlots][8] = {};
  // One flag per affect kind, derived from the list by ApplyAffects.
  uint8_t AffectFlag1 = 0, AffectFlag2 = 0, AffectFlag3 = 0, AffectFlag4 = 0;
  int32_t AffectFlag5 = 0;
  uint8_t AffectFlag6 = 0, AffectFlag7 = 0, AffectFlag8 = 0, AffectFlag9 = 0, AffectFlag10 = 0;
  uint8_t AffectFlag11 = 0, AffectFlag13 = 0, AffectFlag15 = 0, AffectFlag17 = 0, AffectFlag18 = 0;
  uint8_t AffectFlag19 = 0, AffectFlag20 = 0, AffectFlag21 = 0, AffectFlag22 = 0, AffectFlag23 = 0;
  uint8_t AffectFlag24 = 0, AffectFlag25 = 0, AffectFlag26 = 0, AffectFlag27 = 0, AffectFlag29 = 0;
  uint8_t AffectFlag30 = 0, AffectFlag31 = 0, AffectFlag32 = 0, AffectFlag37 = 0, AffectFlag39 = 0;
  uint8_t AffectFlag57 = 0, AffectFlag58 = 0, AffectFlag61 = 0;
  uint8_t AffectGlow = 0;
  uint8_t Invisible = 0;
  uint8_t SeeInvisible = 0;  // the local player sees invisible characters (as ghosts)
  // Switches 1, 3 and 4 of affect 8's detail bits (0 is AffectFlag8, 2 SeeInvisible).
  uint8_t Affect8Bit1 = 0, Affect8Bit3 = 0, Affect8Bit4 = 0;
  uint8_t CannotMove = 0, CannotAttack = 0;

  // ---- Attached effects: the per-frame pass, the skill impact visuals, the signature
  // visuals. The slots are links to effects of the scene's effect layer (not owned): an
  // effect that ended by itself, or went with its scene, reads null here.
  void UpdateAttachedEffects(uint32_t now);
  void SpawnSignatureFx6();
  void SpawnSignatureFx7();
  void SpawnSignatureFx8();
  void SpawnSignatureFx9();

  EffectLink<KNSkillMagicShield> ShieldEffects[5];
  EffectLink<KNEffect> AuxEffectA, AuxEffectB, AuxEffectC;
  EffectLink<KNEffectBillBoard2> HaloEffect, Affect57AuraA, Affect57AuraB, Affect58Aura, StealthMarker;
  EffectLink<KNEffect> SpareFxA, SpareFxB;
  EffectLink<KNEffectBillBoard> HeadMarks[3];
  EffectLink<KNEffect> StatusEffects[3];
  EffectLink<KNEffectMesh> HeadMeshEffect;
  EffectLink<KNEffectMeshRotate> OrbitEffects[2];
  EffectLink<KNEffectSkinMesh> HoverModelEffect, CompanionEffect;
  EffectLink<KNEffect> BodyEffectsA[kBodyEffectLinks], BodyEffectsB[kBodyEffectLinks], BodyEffectsC[kBodyEffectLinks];
  EffectLink<KNButterFly> ButterflyEffects[4];
  EffectLink<KNEffectMesh> OrbitMeshes[5];
  uint32_t ShieldPulseTime = 0, DashImageTime = 0, SlashPulseTime10 = 0, TrailImageTime = 0;
  uint32_t SlashPulseTime23 = 0, FireSparkTime = 0, SlashPulseTime61 = 0, DashStartTime = 0;
  uint32_t SignatureFxStart = 0;
  int32_t SignatureFxShown = 0;
  uint8_t SignatureFxVariant = 0;
  int32_t ProjectileStyle = 0;  // the local player's, set by the field scene's actions

private:
  void HideAllAttached();
  void HideSkillSubset();
  void StepPulses(uint32_t now);
  void StepOrbitMeshes(uint32_t now);
  void StepAuras(uint32_t now);
  void StepStealthMarker();
  void StepHeadMarks();
  void StepHoverModel();
  void StepHeadMesh();
  void StepOrbitEffects(uint32_t now);
  void StepCompanion();
  void StepAfterimages(uint32_t now);
  void StepSignatureFx(uint32_t now);
  void PlayPendingSkill(uint32_t now);
  void PlaySkillVisual(int skill, uint32_t now);
  void PlayPlainVisual(int skill);
  void PlaySkill37(uint32_t now);
  void PlaySkill46();
  void PlaySkinnedProjectile(int skill);
  void PlaySkinnedBolts();
  void PlayBoltRing();
  void PlayArrowShot();
  void PlayImageVolley(int skill, uint32_t now);
  // The after-image of the character's body alone (its own look, mounted or not) for the
  // signature visuals, posed in column `column` of its motions with the body's clock.
  KNEffectSkinMesh* SpawnBodyImage(float tint, uint32_t life, float modelScale, int32_t column);
  float HeadHeight() const;
  // ---- end of the attached effects

public:
  int32_t FireEffectRef[2] = {};  // start and flight time of the last fire effect
  uint32_t SplashTime = 0, AuraTime = 0, FootprintTime = 0, SwingTime = 0, WhooshTime = 0;
  int16_t SwingSoundHand = 0, WhooshHand = 0;
  float LastMarkPoint[3] = {}, StrikePoint[3] = {};
  uint8_t StrikePointSet = 0;
  uint32_t StrikeTargets[13] = {};
  int32_t StrikeTargetCount = 0;

  // Overhead labels, owned by the character.
  SText* NameTag = nullptr;
  SText* BadgeText = nullptr;
  SText* GuildText = nullptr;
  SText* ChatBalloon = nullptr;
  SProgressBar* HpBar = nullptr;
  SProgressBar* MpBar = nullptr;
  SProgressBar* ThirdBar = nullptr;
  SProgressBar* TargetBar = nullptr;
  SText* TargetBarName = nullptr;  // a child of TargetBar
  SPanel* GuildMark = nullptr;
  int32_t GuildMarkState = 0, GuildMarkServer = 0, GuildMarkIndex = -1;  // -1: no guild seen yet
  char GuildMarkFile[32] = {};
  int32_t GuildMarkSlot = -1, NoGuildMark = 0, GuildMarkRequested = 0, GuildMarkRank = 0;
  SPanel* MinimapMarker = nullptr;

  // Links and bookkeeping.
  uint16_t LinkedOwnerId = 0;
  uint16_t LinkedIds[13] = {};
  uint32_t RemovedTime = 0;  // server time of the removal; non-zero: being removed
  uint16_t RemovedInField = 0;
  KNScene* OwnerScene = nullptr;
  int32_t CursorOver = 0;

private:
  // Clears every affect flag; `keepLasting` keeps affect 8 and the class looks' affect 26.
  void ClearAffectFlags(bool keepLasting);
  void BuildLabels();
  void SetCape(int item);
  void SaveLook();
  // The mount's model, look and scale from a mount item; the model item.
  int SetMountModel(int item, bool special, int grade);
  void ApplyRecordMount(const CharacterRecord& record);
  void DeleteLabels();
  void ColourName();
  void FillGuildMarkRequest();
  // PlaceLabels and PlaceStatueLabels: one walk, the statue's layout where it differs.
  void PlaceLabelsAs(bool statue);
  // The labels' screen point (sx, sy) over the head; false when off screen or behind.
  bool ProjectHead(int* sx, int* sy) const;
  void ShowOnScreen(bool statue, const KNHuman* local, int sx, int sy, bool bigBody, bool hovered);
  void ShowGuildMark();
  void PlaceBars(bool statue, float sx, float yb, float* nameY, float* guildY);
  void ShowBarsByPlace(bool statue, const KNHuman* local, bool bigBody, bool hovered);
  void ColourBars(bool statue, const KNHuman* local);
  void ApplyFinalLabelRules(bool statue, bool plainMonster, bool targeted, KNFieldScene& field);
  // The body scale of the look records from the size value (Status byte 38).
  void ScaleFromStatus();
  // Look-record steps shared by the item-slot and look records: face, look tidying, the
  // weapons and the angle reset.
  void FinishLookRecord(int16_t face, int16_t leftWeapon, int16_t rightWeapon, bool leftShowsRight);
  void ResetAngleAfterLook();
  void ShowMountValue(const CharacterRecord& record);
  void StoreItemSlot(KNFieldScene& field, ObjectManager& objects, int kind, int slot, const ItemData& item);
  void UpdateOwnAffects(KNFieldScene& field, const uint16_t words[kAffectSlots]);
  void StoreCharacterValues(KNFieldScene& field, const uint8_t* bytes);
  void ShowLevelNotice(KNFieldScene& field, const CharacterRecord& record, int oldLevel, int newLevel);
  void RestoreLookAfterInvisibility(bool wasInvisible);
  void StoreOwnValues(KNFieldScene& field, ObjectManager& objects, const uint8_t* packet);
  // Clears every pointer the scenes, the camera and the local player keep to this
  // character; safe to run more than once.
  void ForgetEverywhere();
  void ReleaseEffectLinks();
  void ReleaseBodyTrails();
  // Closes the field scene's windows that belong to this character before it leaves, and
  // takes it out of the party list's live rows.
  void CloseWindowsOfLeaving();
  void LeavePartyList(KNFieldScene& field);
  void ApplyLeaveKind(int32_t kind);
  void ShowArrivalFlash(float px, float pz);
  // The walk of a move record onto the running route; true when spliced.
  bool SpliceRoute(const PacketMove& record, uint32_t now);
  void WalkFromScratch(const PacketMove& record, uint32_t now);
  void SpecialMoveDeparture(const PacketMove& record);
  void SpecialMoveArrival(const PacketMove& record);
  void SpawnDashAfterimage();
  // Look tidying of InitObject; the costume mode.
  int TidyLook();
  void ApplySkinPartRules();
  void CopyHeadTo(int first, int last);
  int ApplyHeadMeshRule(int variantFlag);
  KNSkinMesh* MakeBodyModel(int variant, int costumeMode, int flagA);
  void ScaleBodyModel();
  void MakeCape(int costumeMode);
  void BuildClassEffects();
  void BuildRingEffects();
  void BuildButterflies();
  KNEffectBillBoard* AddBillboard(int texture, float sizeX, float sizeY, float sizeZ, int mode, uint32_t colour, int point,
                         int fadeMode = 0);
  void SetFootprintKind();
  void MakeShieldPulses();
  void SeatOnMount();
  void ChooseClassStance(int leftHand, int rightHand);
  void StartTrails(float factor, uint32_t now);
  void ClearTrailFlags();
  void PlayMotionSound();
  int AttackIntervalOf() const;
  int AttackDuration() const;
  // Frame update steps.
  bool StepRemoval(uint32_t now);
  bool StepLabels(uint32_t now);
  float StepLeaving(uint32_t now);
  void StepSlam(uint32_t now);
  bool StepRoute(int* segment, float* fraction);
  void StepTurn(uint32_t now);
  void StepPosition(uint32_t now, int segment, float fraction);
  void StepHover(int segment, float fraction, float sink);
  bool StepWalkOrStand(uint32_t now, int segment);
  int StepGroundKind();
  void StepDust(uint32_t now, int groundKind);
  void StepFootprints(uint32_t now, int groundKind);
  void StepGlow(uint32_t now);
  void StepAnimation(uint32_t now);
  void EndMotion(uint32_t now);
  void AnnounceDeath(uint32_t now);
  void ReleaseShadow();
  // Motion-effect steps.
  void StepFootsteps(int groundKind, uint32_t frame, uint32_t now);
  void StepAttackSounds(uint32_t frame, uint32_t now);
  void StepSwing(int hand, int32_t weaponKind, uint32_t now);
  void StepBlowSound(int blowMotion);
  void SpawnStrikeLine(D3DXVECTOR3 point, int projectileFx, int hitFx, float delayScale);
  // Combat steps.
  void Explode();
  bool AttackRefused(const KNHuman& target) const;
  void WalkNextTo(int targetCellX, int targetCellZ, int range, bool limited);
  bool SetRelationColour();
  // In a guild that is the reference character's own or the allied guild.
  bool InFriendlyGuild(const KNHuman* reference) const;
  void CopyMaterial();
  // Drawing steps.
  bool DrawStatue();
  void DrawBody();
  void DrawCape();
  void HideAttachments();

  SControlContainer* labelRoot_ = nullptr;  // the UI root the labels were handed to
  KeptSinCos angleSinCos_;  // of `angle`, which the models' placement reads every frame
  // GroundShadow as a link: reads null once the effect layer has deleted the shadow.
  EffectLink<KNShade> shadowLink_;
};

// Live characters; the scene destructor resets it.
extern int32_t g_HumanCount;

// 0, 1 or 2 from the own character record; the field scene tests it for 2.
int GetLocalPlayerClassTier();
