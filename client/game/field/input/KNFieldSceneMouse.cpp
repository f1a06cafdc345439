// What a mouse event means in the field: the gates that swallow it, the windows that take
// it first, the dead player's boxes, the whisper prefix, the red pointer over a character
// that can be struck, the right button's walk and single step, and the left button's
// select, attack, drop and resurrection; the wheel over the auction list; the friends
// panel's stored position.
#include <algorithm>
#include <cstdio>

#include "game/characters/KNHuman.h"
#include "game/core/TimerManager.h"
#include "game/core/app/NewApp.h"
#include "game/core/data/GameTables.h"
#include "game/core/input/EventTranslator.h"
#include "game/core/scene/ObjectManager.h"
#include "game/field/KNFieldScene.h"
#include "game/render/RenderDevice.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/controls/SCursor.h"
#include "game/ui/grids/SGridControlItem.h"
#include "game/ui/controls/SEditableText.h"
#include "game/ui/controls/SMessageBox.h"
#include "platform/d3dx/D3DXMath.h"

namespace {

// Every mouse event runs through ordered gates before it can touch the world: view and timing
// checks, the context menu, the base scene's controls, modal boxes, then the player's own state.
// What is left is split by button into press and release handlers. They share skillCastState, the
// selected target and the press times, so a held button, a fresh press and a release can be told
// apart. Clicks in the world use Targets[0] as the character under the cursor and the picked
// ground point as the place.
constexpr uint32_t kMouseMove = 512, kLeftDown = 513, kLeftUp = 514, kRightDown = 516, kRightUp = 517;
constexpr uintptr_t kShiftFlag = 4, kCtrlFlag = 8, kButtonFlags = 1 | 2 | 16;
constexpr uint32_t kNpcClickGuard = 1000, kStepHold = 1000;
constexpr int kSelfRevivalSkill = 99, kTownReturnItem = 769;

uint32_t Now() { return g_TimerManager != nullptr ? g_TimerManager->GetServerTime() : 0; }
bool IsDead(const KNHuman& h) { return h.Dying != 0 || h.Motion == 11 || h.Motion == 12; }
int32_t OwnHp() { return g_ObjectManager != nullptr ? g_ObjectManager->OwnCharacter.Status.Hp : 0; }
// Without a render device no point is in view, so no button reaches the world handlers.
bool InView(int x, int y) {
  if (g_RenderDevice == nullptr) return false;
  return x > 0 && y > 0 && x < static_cast<int>(g_RenderDevice->width) - g_RenderDevice->viewInsetWidth &&
         y < static_cast<int>(g_RenderDevice->height) - g_RenderDevice->viewInsetHeight;
}
// The outline colour of a character the player may strike.
bool IsPureRed(uint32_t argb) { return (argb & 0x00FFFFFF) == 0x00FF0000; }
bool CarriesItem() { return g_SCursor != nullptr && g_SCursor->carryState == 2 && g_SCursor->carried != nullptr; }

// Keeps the friends panel inside the window and rewrites its small option file.
void StoreFriendsPanel(SControl& panel) {
  if (g_RenderDevice == nullptr) return;
  const float w = static_cast<float>(g_RenderDevice->width), h = static_cast<float>(g_RenderDevice->height);
  // The lower bound is applied last, so a panel wider than the window lands at 0: width 1000 in a
  // window of 800 gives -200, then 0.
  const float x = std::max(0.0f, std::min(panel.x, w - panel.width));
  const float y = std::max(0.0f, std::min(panel.y, h - panel.height));
  panel.SetPos(x, y);
  FILE* file = std::fopen("friend_ui.ini", "w");
  // The panel has already been moved, so a file that cannot be opened only loses the stored
  // position.
  if (file == nullptr) return;
  std::fprintf(file, "# Posicao do painel de amigos (arraste pela barra superior)\n");
  std::fprintf(file, "pos_x=%.1f\n", static_cast<double>(x));
  std::fprintf(file, "pos_y=%.1f\n", static_cast<double>(y));
  std::fclose(file);
}

}  // namespace

// Whether a modal window other than the scene's own confirmation boxes holds the input.
static bool ModalHolds(const SControlContainer* ui, const SMessageBox* box) {
  if (ui == nullptr) return false;
  for (SControl* slot : ui->modalSlots) {
    if (slot == nullptr || slot->visible == 0) continue;
    if (slot != box) return true;
    // The box is not null here: a null box would have differed from the slot and returned above.
    const int32_t purpose = box->GetContext();
    if (purpose != 601 && purpose != 927) return true;
  }
  return false;
}

int KNFieldScene::OnMouseEvent(uint32_t message, uintptr_t flags, int x, int y) {
  // Clicks made on a loading screen (set-up's, a teleport's) reach the scene until the new
  // view has been on screen for a frame: picked on the view the player left, or on the
  // first frame of the new one while it was still being drawn, a right click walked toward
  // ground the player never saw.
  if (!ViewShown() && message != kMouseMove) return 1;
  const uint32_t now = Now();
  // An NPC click blocks all mouse events for a second, moves included.
  if (IsInputGated(now) || now < lastNpcClickTime + kNpcClickGuard) return 1;
  if (rideActive == 1) return 0;
  if (OnContextMenuMouse(message, x, y) != 0) return 1;
  // Read before the base scene runs, so the check after the call still knows which control was
  // captured when the event arrived.
  SControl* dragged = ControlContainer != nullptr ? ControlContainer->captured : nullptr;
  const int taken = KNScene::OnMouseEvent(message, flags, x, y);
  if (message == kLeftUp && friendsPanel != nullptr && dragged == friendsPanel) StoreFriendsPanel(*friendsPanel);
  if (taken == 1 || g_InputSuspended == 1 || FieldHalted == 1) return 1;
  if (ModalHolds(ControlContainer, QuestionBox)) return 1;
  // The whole comma list hangs on the condition. A held button with an unmoved cursor leaves the
  // values alone, and mouseX receives a time, not a coordinate.
  if (x != cursorX || y != cursorY || (flags & kButtonFlags) == 0) cursorX = x, cursorY = y, mouseX = now;
  KNHuman* p = Player;
  if (p == nullptr) return 0;
  const bool dead = PlayerDead();
  // Purpose 99 is the question OnDeadPlayerClick opens for the revival skill; it goes away once
  // the player lives again.
  CloseQuestionOnceAlive(99);
  if (dead && OnDeadPlayerClick(message, flags, x, y)) return 1;
  if (p->Motion == 12) return 1;
  KNHuman* hovered = Targets[0];
  if ((flags & kShiftFlag) != 0 && message == kRightDown && hovered != nullptr && hovered->Id >= 1 &&
      hovered->Id <= 999) {
    StartWhisperTo(*hovered);
    // ClickAttack measures its interval from this time, so the whisper click also delays the next
    // basic attack.
    lastAttackTime = now;
    return 1;
  }
  D3DXVECTOR3 ground{};
  PickGround(&ground);
  // The height travels with the point because the walk and attack code read a value below -5000 as
  // no usable ground.
  const float point[3] = {ground.x, ground.y, ground.z};
  if (p->HoldFlag == 1) return 1;
  // The block is lifted only in motions 0, 1 and 14, and the speed is worked out again at once; in
  // other motions the event is consumed just below.
  if (p->CannotMove == 1 && (p->Motion == 0 || p->Motion == 1 || p->Motion == 14)) {
    p->CannotMove = 0;
    p->UpdateMoveSpeed();
  }
  if (p->CannotMove == 1 || p->ActionLock == 1) return 1;
  if (message == kMouseMove && g_SCursor != nullptr)
    g_SCursor->SetAttackShape(hovered != nullptr && IsPureRed(hovered->BodyColor) && InView(x, y));
  const bool ctrl = (flags & kCtrlFlag) != 0;
  if (message == kRightDown && !ctrl) {
    // Only the first press event of a hold stores its time. OnRightRelease sets mouseFirstMove
    // back to 1 and measures the hold from mouseValue.
    if (mouseFirstMove == 1) mouseValue = now;
    mouseFirstMove = 0;
  }
  // Past this point only events of a living player inside the view act on the world.
  if (dead || !InView(x, y)) return 0;
  switch (message) {
    case kRightUp: return OnRightRelease(ctrl, point, now);
    case kRightDown: return ctrl ? 0 : OnRightPress(x, point, now);
    case kLeftUp: return p->Concealed == 1 ? 0 : OnObjectClick(point, now);
    case kLeftDown: return OnLeftPress(flags, point, now);
    default: return 0;
  }
}

// Handles two presses of a dead player and returns true when the event is used up. A right press
// offers the revival skill if it is on the skill bar; a left press opens the question with purpose
// 11.
bool KNFieldScene::OnDeadPlayerClick(uint32_t message, uintptr_t flags, int x, int y) {
  const CharacterRecord& record = g_ObjectManager->OwnCharacter;
  if (message == kRightDown && (flags & kCtrlFlag) == 0 && InView(x, y) && delayedFlag == 0 &&
      record.Equipment[13].ItemIndex != kTownReturnItem) {
    if (resurrectionEnabled != 0) return true;
    for (int slot = 0; slot < kQuickSlots; ++slot) {
      // The first slot holding the skill is selected before the question opens. Without such a
      // slot the press is still consumed, but nothing is asked.
      if (g_ObjectManager->SkillBar[slot] != kSelfRevivalSkill) continue;
      g_ObjectManager->SelectedSkillBarSlot = static_cast<uint8_t>(slot);
      RebuildSkillBar();
      OpenQuestion(227, 99);
      break;
    }
    return true;
  }
  const bool boxShown = QuestionBox != nullptr && QuestionBox->visible != 0;
  if (message != kLeftDown || Player->ClickLockWord != 0 || resurrectionEnabled != 0 || boxShown) return false;
  const int cx = static_cast<int>(Player->x), cz = static_cast<int>(Player->z);
  // Cells with bit 0 get no question, except inside this rectangle: x 1050, z 1750 still opens it.
  if (Player->GetCellBit0() != 0 && !(cx >= 1036 && cx <= 1087 && cz >= 1700 && cz <= 1773)) return false;
  OpenQuestion(27, 11);
  return true;
}

// The purpose is the number by which CloseQuestionOnceAlive later recognises the box, so a reused
// number would close the wrong question.
void KNFieldScene::OpenQuestion(int entry, int32_t purpose) {
  if (QuestionBox == nullptr) return;
  QuestionBox->SetMessage(StrDef(entry), purpose, nullptr);
  QuestionBox->SetVisible(1);
}

// Either sign is enough: no hit points left, or the dying flag and death motions. Player must be
// set before the call.
bool KNFieldScene::PlayerDead() const { return OwnHp() <= 0 || IsDead(*Player); }

void KNFieldScene::CloseQuestionOnceAlive(int32_t purpose) {
  if (Player == nullptr || PlayerDead() || QuestionBox == nullptr) return;
  if (QuestionBox->visible != 0 && QuestionBox->GetContext() == purpose) QuestionBox->SetVisible(0);
}

void KNFieldScene::StartWhisperTo(const KNHuman& player) {
  auto* line = dynamic_cast<SEditableText*>(control65671);
  if (line == nullptr) return;
  char prefix[24];
  // The precision bounds the read even if Name has no terminator, and snprintf cuts the result to
  // the buffer. The name Ana gives "/Ana " with the cursor's place ready for the message.
  std::snprintf(prefix, sizeof prefix, "/%.*s ", static_cast<int>(sizeof player.Name - 1), player.Name);
  line->SetEditText(prefix);
}

int KNFieldScene::OnRightRelease(bool ctrl, const float point[3], uint32_t now) {
  // The release ends the hold: OnRightPress may walk again after a cancelled aim, and the next
  // press stores a new time.
  skillCastState[14] = 0, mouseFirstMove = 1, groundClickFlag = 0;
  if (ctrl) return 1;
  // A press at 5000 released at 6001 takes a step; released at 6000 it does not, because the hold
  // must exceed the limit.
  if (Targets[0] == nullptr && mouseValue != 0 && now - mouseValue > kStepHold && Player->StepLock == 0 && OwnHp() > 0)
    StepToward(point);
  return 0;
}

int KNFieldScene::OnRightPress(int x, const float point[3], uint32_t now) {
  if (skillCastState[10] >= 0 && g_RightPressStarted != 0) {
    CancelSkillAim();
    // Keeps the later press events of the same hold from walking; the release clears it.
    skillCastState[14] = 1;
    return 1;
  }
  if (skillCastState[14] == 1) return 1;
  // In cast states 2 and 3 a continued hold is swallowed, while a fresh press goes on and resets
  // the state below.
  if (g_RightPressStarted == 0 && (skillCastState[0] == 2 || skillCastState[0] == 3)) return 1;
  if (Player->AffectLock != 0 || CarriesItem()) return 1;
  attackLock = 0;
  skillCastState[0] = 0, skillCastState[9] = 0, skillCastState[5] = -1;
  return OnGroundClick(x, point, now);
}

// A press is tried in order against an aimed skill, an item on the cursor, a dead party member,
// the selected target, another character and an object on the ground. Held presses return early,
// so only a fresh one selects.
int KNFieldScene::OnLeftPress(uintptr_t flags, const float point[3], uint32_t now) {
  const bool fresh = g_LeftPressStarted != 0;
  if (skillCastState[10] >= 0) {
    if (fresh) CastAimedSkill(now);
    return 1;
  }
  if (CarriesItem()) {
    if (inventoryWindow == nullptr || inventoryWindow->visible == 0) return 0;
    // A skill icon is never dropped to the ground, but the click is still consumed.
    if (!CarriesSkillIcon()) DropCursorItem(now);
    return 1;
  }
  KNHuman* p = Player;
  if (p->Concealed == 1) return 0;
  KNHuman* hovered = Targets[0];
  const bool underCursor = hovered != nullptr && hovered->CursorOver != 0;
  if (underCursor && IsDeadPartyMember(hovered)) {
    if (fresh) {
      selectedTargetFlag = 0;
      StartResurrection(hovered->Id);
    }
    return 1;
  }
  const bool onSelected = underCursor && hovered->Id == selectedTargetId;
  const bool walking = p->Motion == 2 || p->Motion == 3;
  if (!fresh) {
    // Holding the button repeats the attack, provided the hold began on a target that was already
    // selected and the player stands still.
    if (onSelected && selectedTargetFlag == 1 && !walking) ClickAttack(flags, point, now);
    return 1;
  }
  // The first click on a character selects it with the flag at 0; the second finds it selected and
  // attacks.
  selectedTargetFlag = onSelected ? 1 : 0;
  if (underCursor && !onSelected) {
    SetSelectedTarget(hovered);
  } else if (onSelected) {
    if (walking) {
      // A walking player is stopped first, and the attack is left as cast state 1 with its time
      // instead of being sent now.
      StopMoving();
      skillCastState[0] = 1, skillCastState[2] = static_cast<int32_t>(now);
    } else {
      ClickAttack(flags, point, now);
    }
  } else if (ClickGroundObject(now) != 1) {
    // Nothing was hit, so the selection and its attack state, the context menu and the target
    // panel are all cleared together.
    selectedTargetId = 0, attackLock = 0;
    if (skillCastState[0] == 1) skillCastState[0] = 0;
    contextMenu.CloseFrom(0);
    RefreshTargetPanel();
  }
  return 1;
}

bool KNFieldScene::CarriesSkillIcon() const {
  auto* item = dynamic_cast<SGridControlItem*>(g_SCursor->carried);
  const ItemData* data = item != nullptr ? item->GetItemData() : nullptr;
  // Item indexes 5000 to 5095 are skill icons. The cursor must exist; the caller has tested it
  // with CarriesItem.
  return data != nullptr && data->ItemIndex - 5000 >= 0 && data->ItemIndex - 5000 <= 95;
}

int KNFieldScene::OnMouseWheel(int x, int y, int delta) {
  SControl* panel = auctionWindow.panel;
  if (panel == nullptr || panel->visible == 0 || auctionWindow.DialogShown()) return 0;
  const float fx = static_cast<float>(x), fy = static_cast<float>(y);
  // The left and top edges belong to the panel, the right and bottom ones do not.
  if (fx < panel->x || fy < panel->y || fx >= panel->x + panel->width || fy >= panel->y + panel->height) return 0;
  const int total = wheelRemainder + delta;
  // Forty units make a row and the rest is kept: two deltas of 30 scroll 0 rows, then 1, with 20
  // left over. A negative remainder keeps its sign.
  const int rows = total / 40;
  wheelRemainder = total % 40;
  if (rows != 0) auctionWindow.ScrollList(auctionWindow.FirstRow() - rows);
  return 1;
}
