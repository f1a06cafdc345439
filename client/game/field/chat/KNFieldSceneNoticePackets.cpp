// Field records that show or ask something: the ownerless city, the quiz, leaving the
// field, the donate shop, the countdown and counter texts, the named offer, and the
// shop and NPC windows the server closes.
#include <cstdio>
#include <cstring>
#include <string>

#include "game/characters/KNHuman.h"
#include "game/core/data/GameTables.h"
#include "game/core/data/LittleEndian.h"
#include "game/core/net/PacketHeader.h"
#include "game/core/scene/ObjectManager.h"
#include "game/field/KNFieldScene.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/UIContext.h"
#include "game/ui/controls/SButton.h"
#include "game/ui/controls/SMessageBox.h"
#include "game/ui/controls/SMessagePanel.h"
#include "game/ui/layout/UIScale.h"


namespace {

constexpr uint32_t kNamedOfferButton = 878;
constexpr int32_t kClaimCityPurpose = 861, kCityMessagePurpose = 60;
constexpr int kCityMessageEntry = 407, kLeaveFieldEntry = 13, kCounterEntry = 230;
constexpr int16_t kNoDeathLevel = 1000;

// A text field of a record: at most `capacity - 1` bytes, ending at its first NUL.
std::string RecordText(const uint8_t* field, size_t capacity) {
  const char* text = reinterpret_cast<const char*>(field);
  return std::string(text, strnlen(text, capacity - 1));
}

void SetVisibleIfThere(SControl* control, int visible) {
  if (control != nullptr) control->SetVisible(visible);
}

}  // namespace

void KNFieldScene::ShowNoticeBar(std::string_view text, int32_t duration) {
  if (NoticePanel == nullptr) return;
  NoticePanel->SetText(text, duration);
  NoticePanel->Show(1, 1);
  NoticePanel->Layout();
}

// The city has no owner: the player's guild may claim it (when the server says so).
int KNFieldScene::OnCityOwnerlessPacket(const uint8_t* packet) {
  if (QuestionBox == nullptr || QuestionBox->visible != 0) return 1;
  const PacketHeader header = PacketHeader::Read(packet);
  if (header.Size >= 16 && ReadI32(packet + 12) == 1) {
    if (header.ID != 0) npcInteractionValue = header.ID;
    QuestionBox->SetMessage("Esta cidade nao possui dono. Deseja reivindicar para sua guild?", kClaimCityPurpose, nullptr);
  } else {
    QuestionBox->SetMessage(StrDef(kCityMessageEntry), kCityMessagePurpose, nullptr);
  }
  QuestionBox->SetVisible(1);
  return 1;
}

int KNFieldScene::OnQuizQuestionPacket(const uint8_t* packet) {
  if (quizQuestion != nullptr) quizQuestion->SetText(RecordText(packet + 12, 128));
  for (int i = 0; i < 4; ++i) {
    if (quizAnswers[i] != nullptr) quizAnswers[i]->SetCaption(RecordText(packet + 140 + 32 * i, 32).c_str());
  }
  SetVisibleIfThere(quizPanel, 1);
  return 1;
}

// Codes 10..19 go back to character selection, 22 kills the character (below the level
// that cannot die), every other code shows why and goes back to server selection.
int KNFieldScene::OnLeaveFieldPacket(const uint8_t* packet) {
  const int16_t code = ReadI16(packet + 16);
  if (g_ObjectManager == nullptr) return 1;
  if (code >= 10 && code <= 19) {
    g_ObjectManager->ChangeScene(kSceneSelectChar);
  } else if (code == 22) {
    if (g_ObjectManager->OwnCharacter.Status.Level < kNoDeathLevel && Player != nullptr) Player->Die();
  } else {
    if (NoticePanel != nullptr && NoticePanel->visible == 0) ShowNoticeBar(StrDef(kLeaveFieldEntry), 2000);
    g_ObjectManager->ChangeScene(kSceneSelectServer);
  }
  return 1;
}

// The server opens the donate shop: the client answers with the player's choice.
int KNFieldScene::OnDonateShopOpenPacket(const uint8_t*) {
  if (g_ObjectManager != nullptr) RequestDonateShop();
  return 1;
}

int KNFieldScene::OnCountdownPacket(const uint8_t* packet) {
  serverObjectA = ReadI32(packet + 12);
  serverObjectB = UINow();
  if (clockText != nullptr) clockText->SetText(std::to_string(serverObjectB));
  timeTextState = 1;
  return 1;
}

void KNFieldScene::ShowCounterText(const char* text, bool stamp) {
  if (clockText2 == nullptr) return;
  clockText2->SetText(text);
  if (!stamp) return;
  serverValueA = UINow();
  clockText2->SetVisible(1);
}

void KNFieldScene::PlaceCounterText() {
  if (clockText2 == nullptr) return;
  clockText2->x = ScreenWidth() - 130.0f * g_UIScaleX;
  clockText2->y = 30.0f * g_UIScaleY;
}

int KNFieldScene::OnCounterValuePacket(const uint8_t* packet) {
  char text[160];
  std::snprintf(text, sizeof(text), "%.127s %d", StrDef(kCounterEntry), ReadI32(packet + 12));
  ShowCounterText(text, true);
  return 1;
}

int KNFieldScene::OnCounterPairPacket(const uint8_t* packet) {
  const int32_t value = ReadI32(packet + 12);
  char text[32];
  std::snprintf(text, sizeof(text), "%d / %d", value & 0xFF, value >> 16);
  ShowCounterText(text, true);
  return 1;
}

int KNFieldScene::OnCounterStartPacket(const uint8_t* packet) {
  const int32_t total = ReadI32(packet + 12);
  if (total == 0) {
    SetVisibleIfThere(clockText2, 0);
    return 1;
  }
  char text[32];
  std::snprintf(text, sizeof(text), "0 / %d", total);
  ShowCounterText(text, false);
  PlaceCounterText();
  SetVisibleIfThere(clockText2, 1);
  return 1;
}

int KNFieldScene::OnCounterProgressPacket(const uint8_t* packet) {
  char text[32];
  std::snprintf(text, sizeof(text), "%d / %d", ReadI32(packet + 12), ReadI32(packet + 16));
  ShowCounterText(text, false);
  PlaceCounterText();
  return 1;
}

// A named offer waits for the player's confirmation behind its HUD button.
int KNFieldScene::OnNamedOfferPacket(const uint8_t* packet) {
  SetVisibleIfThere(ControlContainer != nullptr ? ControlContainer->FindControl(kNamedOfferButton) : nullptr, 1);
  const std::string name = RecordText(packet + 16, 16);
  std::snprintf(serverText, sizeof(serverText), "%s", name.c_str());
  return 1;
}

int KNFieldScene::OnNamedOfferEndPacket(const uint8_t*) {
  SetVisibleIfThere(ControlContainer != nullptr ? ControlContainer->FindControl(kNamedOfferButton) : nullptr, 0);
  return 1;
}

int KNFieldScene::OnCloseNpcWindowsPacket(const uint8_t*) {
  ShowNpcItemWindowA(false);
  ShowNpcItemWindowB(false);
  ShowItemMixWindow(false);
  return 1;
}

int KNFieldScene::OnShopClosePacket(const uint8_t*) {
  ShowShopWindow(false);
  return 1;
}

int KNFieldScene::OnStorageClosePacket(const uint8_t*) {
  ShowStorageWindow(false);
  return 1;
}
