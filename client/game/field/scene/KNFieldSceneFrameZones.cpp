// The places of the world the frame step watches: the home zones with their music and
// zone report, the safe areas, the arena with its clock, and the coordinates line.
#include <algorithm>
#include <cstdio>

#include "game/characters/KNHuman.h"
#include "game/core/app/NewApp.h"
#include "game/core/data/GameTables.h"
#include "game/core/data/LittleEndian.h"
#include "game/core/net/PacketType.h"
#include "game/core/net/SendPacket.h"
#include "game/core/scene/ObjectManager.h"
#include "game/core/sound/MusicStream.h"
#include "game/field/KNFieldScene.h"
#include "game/ui/controls/SText.h"
#include "game/world/terrain/KNGround.h"
#include "platform/Clock.h"

namespace {

struct Rect {
  int left, top, right, bottom;
  // Edges included (the home zones).
  bool HoldsClosed(int x, int z) const { return x >= left && x <= right && z >= top && z <= bottom; }
  // Right and bottom edges outside, as a window rectangle counts them.
  bool Holds(int x, int z) const { return x >= left && x < right && z >= top && z < bottom; }
};

constexpr Rect kHomeZones[] = {
    {2052, 2052, 2171, 2163}, {2432, 1672, 2675, 1767}, {2448, 1966, 2476, 2024},
    {3605, 3090, 3690, 3260}, {1036, 1700, 1072, 1760},
};
constexpr int kNoHomeZone = 5;
constexpr Rect kSafeAreas[] = {
    {2255, 1535, 2263, 1538}, {150, 3788, 156, 3793}, {150, 3711, 156, 3772}, {154, 3773, 157, 3780},
    {1075, 1708, 1078, 1713}, {1171, 4076, 1177, 4079}, {2362, 4041, 2369, 4044},
};
constexpr Rect kTownMusicArea{1036, 1700, 1088, 1774};
constexpr Rect kFieldMusicAreaA{2048, 1792, 2688, 2304};
// The town music of each home zone.
constexpr int kTownMusic[] = {1, 3, 1, 7, 9, 11};
constexpr int kSafeAreaText = 42;
constexpr uint32_t kArenaClockMs = 900000;
constexpr uint32_t kSharedOverlay = 258;

}  // namespace

int KNFieldScene::HomeZoneAt(int x, int z) {
  for (int i = 0; i < static_cast<int>(std::size(kHomeZones)); ++i)
    if (kHomeZones[i].HoldsClosed(x, z)) return i;
  return kNoHomeZone;
}

void KNFieldScene::StepSafeArea(int x, int z) {
  const bool inside = std::any_of(std::begin(kSafeAreas), std::end(kSafeAreas), [&](const Rect& r) { return r.Holds(x, z); });
  if (!inside) {
    frameValueJ = 0;
  } else if (frameValueJ == 0) {
    frameValueJ = 1;
    ShowMessage(StrDef(kSafeAreaText), 2000);
  }
}

// The arena field box switches the zone type between open land (0) and arena (3); the
// result panel goes after its period.
void KNFieldScene::StepArenaZone(int x, int z, uint32_t now) {
  const int bx = x >> 7, bz = z >> 7;
  const bool inBox = bx >= 8 && bx <= 12 && bz >= 11 && bz <= 14;
  if (g_ZoneType == 0 && inBox) g_ZoneType = 3;
  else if (g_ZoneType == 3 && !inBox) g_ZoneType = 0;
  if (g_ZoneType == 5 || arenaResultPanel == nullptr) return;
  const uint32_t period = g_ZoneType == 4 ? kArenaClockMs : 6000;
  if (now - arenaStart > period) arenaResultPanel->SetVisible(0);
}

void KNFieldScene::StepArenaClock() {
  if (g_ZoneType < 0) {
    if (arenaClockPanel != nullptr && arenaClockPanel->visible != 0) arenaClockPanel->SetVisible(0);
    arenaClockStart = 0;
    return;
  }
  if (arenaClockStart == 0 || arenaClockPanel == nullptr) return;
  const uint32_t passed = platform::timeGetTime() - arenaClockStart;
  const uint32_t seconds = passed >= kArenaClockMs ? 0 : 900 - passed / 1000;
  char text[32];
  std::snprintf(text, sizeof text, "[%02u:%02u]", seconds / 60, seconds % 60);
  arenaClockPanel->SetText(text);
  arenaClockPanel->SetVisible(1);
}

void KNFieldScene::StepCoordinates(int x, int z) {
  if (coordinatesPanel == nullptr || coordinatesPanel->visible == 0) return;
  char text[64];
  std::snprintf(text, sizeof text, "X: %4d  Y: %4d", x, z);
  coordinatesPanel->SetText(text);
  if (serverLabel == nullptr || g_ObjectManager == nullptr) return;
  const int server = std::clamp(g_ObjectManager->ServerGroup, 0, 63);
  const char* name = reinterpret_cast<const char*>(g_ObjectManager->ServerTable[server]);
  std::snprintf(text, sizeof text, "%.16s-%d", name, g_ObjectManager->ServerChannel);
  serverLabel->SetText(text);
}

// The music of a place: towns by home zone, the war, the open land by region.
int KNFieldScene::SelectFieldMusic(int x, int z, bool townCell) {
  if (g_WarState != 0) return 10;
  if (townCell) return kTownMusicArea.Holds(x, z) ? 8 : kTownMusic[HomeZoneAt(x, z)];
  const int bx = x >> 7, bz = z >> 7;
  if (z < 3200) {
    if (x > 1664 && x < 1792 && z > 1536 && z < 1920) return 6;
    if (g_ZoneType == 3) return 9;
    if (bx >= 27 && bx <= 30 && z >= 2688) return 9;
    if (g_ZoneType == 4 && arenaResultPanel != nullptr && arenaResultPanel->visible != 0) return 5;
    return kFieldMusicAreaA.Holds(x, z) ? 4 : 2;
  }
  if (x >= 1152 && x < 2048 && z >= 3328) return 7;
  if (bx == 18 && bz == 30) return 12;
  if (bx >= 17 && bx <= 19 && z >= 3840) return 11;
  if (bx == 31 || bz == 31) return 6;
  return 5;
}

void KNFieldScene::StepMusic(int x, int z, bool townCell, uint32_t now) {
  const int zone = HomeZoneAt(x, z);
  const int state = SelectFieldMusic(x, z, townCell);
  if (g_WarState != 0) {
    if (!townCell) {
      frameIndexB = -1;
    } else if (zone != frameIndexB) {
      frameIndexB = zone;
      SendZoneReport(zone, x, z);
    }
  }
  const bool changed = state != g_MusicState;
  if (changed) {
    PlayFieldMusic(state);
    musicChangeTime = static_cast<int32_t>(now);
    g_MusicState = state;
    if (g_WarState == 0 && townCell) SendZoneReport(zone, x, z);
  }
  if (state == 12) StepShore(z, now);
  if (state == 5 && borderShopPanel != nullptr && borderShopPanel->visible != 0) CloseBorderShop();
}

// The shore's three objects stand up while the player is near the water and no boss is
// there; the storm runs over the shore.
void KNFieldScene::StepShore(int z, uint32_t now) {
  SetHeightObjectsRaised(z >= 3918 && lastCreatedHuman == 0);
  StepLightningStorm(now);
}

// Only the four towns of the home zones are reported; the place is kept for the slot.
void KNFieldScene::SendZoneReport(int zone, int x, int z) {
  if (zone < 0 || zone > 3 || g_ObjectManager == nullptr) return;
  uint8_t packet[16] = {};
  WriteU16(packet + 4, PacketType::ZoneReport);
  WriteU16(packet + 6, static_cast<uint16_t>(g_ObjectManager->OwnObjectId));
  WriteU32(packet + 12, static_cast<uint32_t>(zone));
  SendPacketThrottled(packet, sizeof packet);
  const uint8_t slot = g_ObjectManager->SelectedSlotIndex;
  if (slot >= 4) return;
  g_ObjectManager->ZoneEntryX[slot] = static_cast<int16_t>(x);
  g_ObjectManager->ZoneEntryZ[slot] = static_cast<int16_t>(z);
}

void PlayFieldMusic(int32_t state) {
  if (g_App == nullptr) return;
  if (g_App->Music == nullptr) g_App->Music = new MusicStream(MusicVolumeOf(g_App->MusicVolume));
  else if (g_App->Music->Playing) g_App->Music->ApplyVolume(std::clamp(g_App->Music->RequestedVolume, -10000, 0));
  g_App->Music->PlayState(state);
}

// Leaving the south-east border closes its shop.
void KNFieldScene::StepBorderShop(int x, int z) {
  const bool onBorder = (x >= 3968 && x <= 4095) || (z >= 3968 && z <= 4095);
  if (!onBorder && borderShopPanel != nullptr && borderShopPanel->visible != 0) CloseBorderShop();
}

void KNFieldScene::CloseBorderShop() {
  g_FieldHoverItemIndex = -1;
  if (shopListPending != 0) return;  // the shop still waits for its list
  CloseTextInputBox();
  borderShopPanel->SetVisible(0);
  // The shop dimmed the scene behind its shared overlay; closing the shop lifts it.
  if (SControl* overlay = Control(kSharedOverlay)) overlay->SetVisible(0);
}
