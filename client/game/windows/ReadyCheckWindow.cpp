/*
 * Shows the state of a dungeon ready check and sends the player's answer back. Update copies each
 * server record into the rows and restarts the countdown, which FrameStep moves on until the
 * records stop. The answered flag ties the parts together: Update clears it only when it shows a
 * hidden window, the player's own row or SendAnswer sets it, and the buttons and Escape obey it.
 */
#include "game/windows/ReadyCheckWindow.h"

#include <cstdio>

#include "game/core/data/LittleEndian.h"
#include "game/core/scene/ObjectManager.h"
#include "game/core/net/SendPacket.h"
#include "game/ui/controls/SButton.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/controls/SText.h"
#include "game/ui/UIContext.h"
#include "game/ui/layout/UITextureSets.h"
#include "game/windows/DungeonReadyRecords.h"
#include "game/windows/options/SettingsSkin.h"
#include "game/windows/TimedNotice.h"
#include "game/windows/trading/TradingHelpers.h"
#include "game/windows/trading/TradingSkin.h"

namespace {

constexpr float kWidth = 252, kHeight = 212;
constexpr int32_t kWindowLayer = 26;
constexpr int kSkinTexture = 309;
constexpr int32_t kRefusedNoticeMs = 3000;
constexpr uint32_t kWhite = 0xFFFFFFFF, kTitleColour = 0xFFFFE8A0, kTextColour = 0xFFE8DCC0;
constexpr uint32_t kDimColour = 0xFFA09888, kOwnColour = 0xFF90E0FF;
constexpr uint32_t kReadyColour = 0xFF90E890, kRefusedColour = 0xFFFF7060;
constexpr uint8_t kStateReady = 1, kStateRefused = 2;

SText* Label(SPanel* parent, float x, float y, float w, float h, uint32_t colour, int32_t alignment) {
  auto* label = new SText(-2, "", colour, x, y, w, h, 0, 0, 1, alignment);
  parent->AddChild(label);
  return label;
}

}  // namespace

void ReadyCheckWindow::Create(SControlContainer* root) {
  // A second call keeps the existing window and its controls.
  if (window != nullptr || root == nullptr) return;
  container = root;
  window = new SPanel(-2, 0, 0, kWidth, kHeight, 0, 0);
  window->draggable = 1;
  window->fixedPlacement = 1;
  window->drawLayer = kWindowLayer;
  container->AddControl(window);

  title = Label(window, 30, 9, 192, 16, kTitleColour, 1);
  const int closeSkin = LoadSettingsSkin().closeButton;
  closeButton = new SButton(SetTextureArgument(closeSkin), 225, 10, 17, 17, kWhite, 1, nullptr);
  closeButton->greyWhenDisabled = 1;
  closeButton->SetControlID(kCloseButton);
  closeButton->SetEventListener(this);
  window->AddChild(closeButton);
  for (int i = 0; i < 5; ++i) {
    // The fifth row starts at 52 + 72 = 124 and ends at 140, just above the countdown at 146.
    const float y = 52.0f + 18.0f * static_cast<float>(i);
    rowName[i] = Label(window, 18, y, 104, 16, kTextColour, 0);
    rowLevel[i] = Label(window, 124, y, 46, 16, kDimColour, 0);
    // Right-aligned by the drawn width, in the small font: "Aguardando" in the normal one
    // is wider than its 62 pixels and ran over the level column.
    rowState[i] = Label(window, 172, y, 62, 16, kDimColour, 5);
    rowState[i]->fonts[0].SetSmallFont();
  }
  countdown = Label(window, 18, 146, 216, 16, kTextColour, 1);
  readyButton = AddButton(window, 18, 180, 104, 20, "Pronto", kReadyButton, &readyCaption);
  refuseButton = AddButton(window, 130, 180, 104, 20, "Recusar", kRefuseButton, &refuseCaption);
  // The three pieces cover the height exactly: 46 + 104 + 62 = 212. Only the middle one is
  // stretched, from 64 to 104.
  AddSkinPiece(window, FindOrCreateUITextureSet(kSkinTexture, 258, 110, 252, 62), 0, 150, 252, 62);
  AddSkinPiece(window, FindOrCreateUITextureSet(kSkinTexture, 258, 46, 252, 64), 0, 46, 252, 104);
  AddSkinPiece(window, FindOrCreateUITextureSet(kSkinTexture, 258, 0, 252, 46), 0, 0, 252, 46);
  window->SetVisible(0);
}

SButton* ReadyCheckWindow::AddButton(SPanel* parent, float x, float y, float w, float h, const char* caption,
                                     uint32_t id, SText** captionLabel) {
  const int skin = FindOrCreateFramedUITextureSet(kSkinTexture, 36, 105, 93, 20);
  return AddCaptionedButton(this, x, parent, skin, y, w, h, caption, id, captionLabel);
}

bool ReadyCheckWindow::IsVisible() const { return window != nullptr && window->visible != 0; }

void ReadyCheckWindow::Update(const uint8_t* packet) {
  if (window == nullptr || packet == nullptr) return;
  const DungeonReady record = ReadDungeonReady(packet);
  // Only a hidden window is placed and has its answer cleared. Records repeated during a check
  // must neither move a window the player dragged nor unlock the buttons after an answer.
  if (!IsVisible()) {
    answered = 0;
    const float areaW = ScreenWidth(), areaH = ScreenHeight();
    // A window 252 wide in an area of 1024 lands at x = 386. The factor 0.4 puts it somewhat above
    // the middle vertically, and a window larger than the area starts at 0.
    const float x = window->width < areaW ? (areaW - window->width) * 0.5f : 0;
    const float y = window->height < areaH ? (areaH - window->height) * 0.4f : 0;
    window->SetPos(x, y);
    window->SetVisible(1);
  }
  char line[64];
  std::snprintf(line, sizeof line, "Masmorra: %s", record.dungeon.c_str());
  title->SetText(line);
  // Without an object manager the id is 0, which matches no row.
  const int32_t ownId = g_ObjectManager != nullptr ? g_ObjectManager->OwnObjectId : 0;
  for (int i = 0; i < 5; ++i) {
    if (i >= record.memberCount) {
      // Rows past the member count are blanked, since an earlier record may have filled them.
      rowName[i]->SetText(""), rowLevel[i]->SetText(""), rowState[i]->SetText("");
      continue;
    }
    const DungeonReadyMember& member = record.members[static_cast<size_t>(i)];
    const bool own = ownId != 0 && member.id == ownId;
    rowName[i]->SetTextColor(own ? kOwnColour : kTextColour);
    rowName[i]->SetText(member.name);
    std::snprintf(line, sizeof line, "Nv. %d", member.level);
    rowLevel[i]->SetText(line);
    const bool ready = member.state == kStateReady, refused = member.state == kStateRefused;
    rowState[i]->SetTextColor(ready ? kReadyColour : refused ? kRefusedColour : kDimColour);
    rowState[i]->SetText(ready ? "Pronto" : refused ? "Recusou" : "Aguardando");
    // The server's record counts as an answer too, so a window shown again during an answered
    // check keeps its buttons locked.
    if (own && member.state != 0) answered = 1;
  }
  countdownSeconds = record.countdown;
  updateTime = UINow();
  // The remaining time is never negative, so -1 makes the next FrameMove write the line even when
  // the number is unchanged.
  shownSeconds = -1;
  // Passing the record's own time makes the elapsed time 0, so the full countdown shows first.
  FrameMove(updateTime);
  RefreshButtons();
}

void ReadyCheckWindow::FrameMove(uint32_t now) {
  if (countdown == nullptr) return;
  // Server times compare by unsigned difference; a time before the record counts as none.
  const uint32_t since = now - updateTime;
  // A countdown of 30 read 4500 ms after the record has 4 whole seconds elapsed and shows 26. The
  // unsigned difference stays right when the clock wraps past its 32 bits.
  const int64_t elapsed = since < 0x80000000u ? since / 1000 : 0;
  const int32_t remaining = countdownSeconds > elapsed ? static_cast<int32_t>(countdownSeconds - elapsed) : 0;
  if (remaining == shownSeconds) return;
  shownSeconds = remaining;
  char line[32];
  std::snprintf(line, sizeof line, "Tempo: %d s", remaining);
  countdown->SetText(line);
}

void ReadyCheckWindow::FrameStep(uint32_t now) {
  if (!IsVisible()) return;
  const uint32_t since = now - updateTime;
  // A time before the record gives a huge difference and must not count as stale. Exactly 5000 ms
  // still keeps the window.
  if (since < 0x80000000u && since > kStaleAfterMs) {
    Hide();
    return;
  }
  FrameMove(now);
}

void ReadyCheckWindow::RefreshButtons() {
  const int open = answered == 0 ? 1 : 0;
  // The close button is locked with the other two because it also sends an answer, a refusal.
  for (SButton* button : {closeButton, readyButton, refuseButton}) {
    if (button == nullptr) continue;
    button->SetEnabled(open);
    button->Update();
  }
  for (SText* caption : {readyCaption, refuseCaption})
    if (caption != nullptr) caption->SetTextColor(open != 0 ? kTextColour : kDimColour);
}

int ReadyCheckWindow::OnControlEvent(uint32_t controlId, int code) {
  if (!IsVisible()) return 0;
  // Other event codes are reported as handled without doing anything, whichever control they come
  // from.
  if (code != 0) return 1;
  // 0 refuses and 1 accepts; the close button keeps the 0.
  uint32_t answer = 0;
  if (controlId == kReadyButton) answer = 1;
  else if (controlId != kCloseButton && controlId != kRefuseButton) return 0;
  // A click after the answer is still reported as handled, but sends nothing.
  if (answered == 0 && g_ObjectManager != nullptr) SendAnswer(answer);
  return 1;
}

// The callers must have checked g_ObjectManager, as it is used here without a test. The packet
// carries only the low 16 bits of the id.
void ReadyCheckWindow::SendAnswer(uint32_t answer) {
  uint8_t packet[kDungeonReadyAnswerSize];
  WriteDungeonReadyAnswer(packet, static_cast<uint16_t>(g_ObjectManager->OwnObjectId), answer);
  SendPacketThrottled(packet, kDungeonReadyAnswerSize);
  // Set at once rather than on the server's next record, so a second click in between cannot send
  // another answer.
  answered = 1;
  RefreshButtons();
}

bool ReadyCheckWindow::AnswerOnEscape() {
  if (!IsVisible() || answered != 0 || g_ObjectManager == nullptr) return false;
  // The window stays up after the refusal, until OnRefused arrives, the state goes stale or the
  // layout is reset.
  SendAnswer(0);
  return true;
}

void ReadyCheckWindow::Hide() {
  if (IsVisible()) window->SetVisible(0);
  // answered is left as it is; the next Update that shows the window clears it.
  shownSeconds = -1;
}

void ReadyCheckWindow::OnRefused(const uint8_t* packet) {
  Hide();
  // A reason without a text closes the window with no notice.
  if (const char* text = DungeonRefusedText(ReadI32(packet + 12))) ShowTimedNotice(text, kRefusedNoticeMs);
}

void ReadyCheckWindow::OnLayoutReset() {
  // If the check is still running, the next record shows the window again, placed for the new
  // screen size.
  if (IsVisible()) Hide();
}
