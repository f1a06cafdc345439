// The texts and colours of the labels over a character, its guild emblem request and its
// dot on the map.
#include <cstdio>
#include <cstring>

#include "game/characters/CurrentFieldScene.h"
#include "game/characters/KNHuman.h"
#include "game/characters/labels/HumanLabelRules.h"
#include "game/characters/records/CreateHumanRules.h"
#include "game/core/data/LittleEndian.h"
#include "game/render/skin/KNSkinMesh.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/UIContext.h"
#include "game/ui/controls/SPanel.h"
#include "game/ui/controls/SProgressBar.h"
#include "game/ui/controls/SText.h"

namespace {

constexpr uint32_t kEventBoardId = 90624, kEventBoardRows = 90626;

void SetBar(SProgressBar* bar, int32_t maximum, int32_t value) {
  if (bar == nullptr) return;
  bar->SetMax(maximum);
  bar->SetValue(value);
}

// A null text is ignored. The format must take exactly one int, and output beyond 31 characters is
// cut.
void SetFormatted(SText* text, const char* format, int value) {
  if (text == nullptr) return;
  char line[32];
  std::snprintf(line, sizeof line, format, value);
  text->SetText(line);
}

// Whether the own character stands where the event score board is shown.
bool OnEventGround(const KNHuman& local) {
  // Truncation makes a position within one unit of the origin count as (0, 0), which is accepted
  // as event ground along with the 128-unit block at x 128, z 512.
  const int px = static_cast<int>(local.x), pz = static_cast<int>(local.z);
  return (px == 0 && pz == 0) || (px >= 128 && px <= 255 && pz >= 512 && pz <= 639);
}

// Works on the shared score table, so the label update of whichever character comes first after an
// event ends also closes the board for the others.
void ShowEventBoard(KNFieldScene& field) {
  // The scores first: outside an event the board is left alone, and looking it up walks
  // the whole interface, which every change of a name tag (every hit) would pay for.
  const EventScoreBoard scores = ReadEventScoreBoard(g_NameTagTable);
  if (scores.State == 0 || scores.State == -1) return;
  SControl* board = field.ControlContainer != nullptr ? field.ControlContainer->FindControl(kEventBoardId) : nullptr;
  if (board == nullptr) return;
  if (field.Player == nullptr || !OnEventGround(*field.Player)) {
    board->SetVisible(0);
    return;
  }
  if (scores.Running) {
    board->SetVisible(1);
  } else {
    // Writing -1 makes later calls return at the state check above, so the closing happens once
    // until the table gets a new state.
    WriteU32(g_NameTagTable + 8, 0xFFFFFFFF);  // state -1: the board is over
    board->SetVisible(0);
  }
  bool written = false;
  for (int i = 0; i < kEventScoreRows; ++i) {
    if (scores.Names[i][0] == '\0') continue;
    written = true;
    // A row missing from the interface, or one that is not a text, gives null from the cast and is
    // skipped.
    if (auto* row = dynamic_cast<SText*>(field.ControlContainer->FindControl(kEventBoardRows + i))) {
      char line[64];
      std::snprintf(line, sizeof line, "[%s] - %d pontos", scores.Names[i], scores.Scores[i]);
      row->SetText(line);
    }
  }
  if (!written) board->SetVisible(0);
}

void ShowOwnStatus(KNFieldScene& field, const CharacterStatus& status) {
  // The number shown is capped at the maximum, while the bar below receives the raw value.
  SetFormatted(field.control65614, "%d", status.Hp > status.MaxHp ? status.MaxHp : status.Hp);
  SetFormatted(field.hudMaxHpText, "/ %d", status.MaxHp);
  SetFormatted(field.hudMpText, "%d", status.Mp);
  SetFormatted(field.hudMaxMpText, "/ %d", status.MaxMp);
  SetBar(field.control65621, status.MaxHp, status.Hp);
  SetBar(field.hudMpBar, status.MaxMp, status.Mp);
  if (field.hudMpBar != nullptr) field.hudMpBar->SetVisible(1);
}

}  // namespace

// Bars come first, then the scene's board and HUD, then the texts. A nonzero maximum override
// replaces the record's pair on the bar over the head, for HP and MP separately.
void KNHuman::UpdateNameTag(int) {
  if (IsRemoved()) return;
  if (HpMaxOverride != 0) {
    SetBar(HpBar, HpMaxOverride, HpOverride);
  } else if (HpBar != nullptr) {
    SetBar(HpBar, Status.MaxHp, Status.Hp);
    SetBar(TargetBar, Status.MaxHp, Status.Hp);
  }
  if (MpMaxOverride != 0) SetBar(MpBar, MpMaxOverride, MpOverride);
  else SetBar(MpBar, Status.MaxMp, Status.Mp);

  KNFieldScene* field = CurrentFieldScene();
  if (field != nullptr) ShowEventBoard(*field);
  if (field != nullptr && field->Player == this) {
    // The own record's copy must follow the character, since other code reads the player's data
    // from OwnCharacter.
    if (g_ObjectManager != nullptr) g_ObjectManager->OwnCharacter.Status = Status;
    ShowOwnStatus(*field, Status);
  }

  if (NameTag != nullptr) {
    // A negative result means the name is shown whole. Otherwise it is the length to keep: 5 shows
    // the first five characters, and the guild line, badge and name colour are left unchanged.
    const int cut = NameCutAt(Name);
    if (cut < 0) {
      NameTag->SetText(Name, 1);
      if (TargetBarName != nullptr) TargetBarName->SetText(Name, 2);
      if (GuildText != nullptr) {
        GuildText->SetText(GuildName, 1);
        GuildText->SetTextColor(0xFFCCCCCC);
      }
      if (field != nullptr && Id < 1000 && BadgeText != nullptr) {
        char badge[32];
        std::snprintf(badge, sizeof badge, "%d/%d", BadgeValue, BadgeMax);
        BadgeText->SetText(badge);
      }
      ColourName();
    } else {
      const std::string shown(Name, static_cast<size_t>(cut));
      NameColorFlag = 1;
      NameTag->SetText(shown.c_str(), 0);
      if (TargetBarName != nullptr) TargetBarName->SetText(shown.c_str(), 0);
    }
    // The size depends on the measured text, so this must follow SetText. ShowOnScreen uses the
    // same padding when it places the tag.
    NameTag->SetSize(static_cast<float>(NameTag->fonts[0].GetTextWidth()) + 12 * g_UIScale, 16 * g_UIScale);
  }
  if (skinMesh != nullptr) skinMesh->scaleX = skinMesh->scaleY = skinMesh->scaleZ = scale;
}

// Call only with a NameTag. Hues below 10 give black text on a background; ShowOnScreen then
// animates hue 0 each time it runs. Higher hues are capped at 150 in the field itself, so the
// original value is lost. Ids 1 to 999 lose the background, while others keep whatever they had.
void KNHuman::ColourName() {
  if (NameHue < 10) {
    NameTag->hasBackground = 1;
    NameTag->SetTextColor(0xFF000000);
  } else {
    if (NameHue > 150) NameHue = 150;
    NameTag->SetTextColor(NameHueColor(NameHue));
    if (Id >= 1 && Id <= 999) NameTag->hasBackground = 0;
  }
  if (NameTag->hasBackground != 0) NameColorFlag = 0;
}

// PlaceLabelsAs calls this while the refresh countdown runs. Without a guild it sets NoGuildMark,
// which keeps ShowGuildMark from turning the panel on again.
void KNHuman::RefreshGuildMark() {
  if (IsRemoved()) return;
  if (GuildId == 0) {
    NoGuildMark = 1;
    if (GuildMark != nullptr) GuildMark->SetVisible(0);
    return;
  }
  FillGuildMarkRequest();
  if (KNFieldScene* field = CurrentFieldScene()) field->RequestGuildMark(this);
}

// GuildId packs two values: the bits above the low 12 are the server and the low 12 the index, so
// 0x3005 gives server 3, index 5. Ranks 3 to 8 map to states 1, 2, 3, 1, 2, 3, and other ranks to
// 0.
void KNHuman::FillGuildMarkRequest() {
  GuildMarkState = GuildRank >= 3 && GuildRank <= 8 ? GuildRank % 3 + 1 : 0;
  GuildMarkServer = GuildId >> 12;
  GuildMarkIndex = GuildId & 0xFFF;
  GuildMarkRank = static_cast<uint16_t>(GuildRank);
}

// A zero mark still clears GuildId and stores the rank, but leaves the request fields as they
// were.
void KNHuman::TakeGuildMark(uint16_t mark, uint8_t rank) {
  GuildRank = rank;
  GuildId = mark;
  if (mark == 0) return;
  NoGuildMark = 0;
  // The old value must be saved first, because FillGuildMarkRequest overwrites GuildMarkRank with
  // the plain rank.
  const int32_t frame = GuildMarkRank;
  FillGuildMarkRequest();
  GuildMarkRank = GuildFrameTexture(rank, frame);
}

// The first call creates the dot and later ones only recolour it. The own character gets none, and
// without a field or map panel nothing is made, so a later call can try again.
void KNHuman::SetMinimapMarker(uint32_t color) {
  if (MinimapMarker != nullptr) {
    MinimapMarker->sprite.color = color;
    return;
  }
  KNFieldScene* field = CurrentFieldScene();
  if (field == nullptr || field->Player == this || field->mapPanel == nullptr) return;
  MinimapMarker = new SPanel(-2, 0, 0, 4, 4, color, 4);
  MinimapMarker->controlType = 1;
  MinimapMarker->acceptsMouse = 0;
  MinimapMarker->sprite.width = MinimapMarker->sprite.height = 4;
  field->mapPanel->AddChild(MinimapMarker);
}
