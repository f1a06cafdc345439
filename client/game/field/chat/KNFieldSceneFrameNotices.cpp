// Area notices: the place name (and for some places the level they are meant for) shown
// once when the player steps onto a notice cell of a marked area.
#include <iterator>
#include <string>

#include "game/characters/KNHuman.h"
#include "game/core/data/GameTables.h"
#include "game/core/data/MoveWindow.h"
#include "game/core/data/TextLines.h"
#include "game/field/KNFieldScene.h"
#include "game/ui/controls/SText.h"

namespace {

// Decides at each step whether the place under the player has a notice to show. StepAreaNotices
// reads the notice bit of the world attribute, finds the table row for the position and fills the
// title and level line of the shared area panel. miscState[8] is a latch that stops a notice from
// repeating while the player stays on notice cells, and miscState[9] is the time its hold is
// measured from. frameIndexA keeps the last row taken, for comparison with the next one.
struct AreaNotice {
  int x, z, level, text;
};

constexpr AreaNotice kAreaNotices[] = {
    {2116, 2100, 700, 211}, {2480, 1716, 700, 211}, {2456, 2016, 700, 211}, {3648, 3108, 0, 211},
    {1044, 1724, 0, 127},   {1044, 1716, 0, 128},   {1044, 1708, 0, 175},   {1048, 1764, 0, 212},
    {2140, 2068, 0, 215},   {2468, 1716, 0, 213},   {2364, 2284, 0, 214},   {144, 3788, 0, 215},
    {2668, 2156, 0, 214},   {144, 3772, 0, 215},    {148, 3780, 0, 217},    {144, 3780, 0, 217},
    {1004, 4028, 0, 216},   {408, 4072, 0, 217},    {1004, 4064, 0, 216},   {744, 3820, 0, 217},
    {1004, 3992, 0, 216},   {680, 4076, 0, 218},    {916, 3820, 0, 217},    {876, 3872, 0, 218},
    {932, 3820, 0, 217},    {188, 188, 0, 128},     {2548, 1740, 1000, 324}, {1824, 1772, 0, 220},
    {1172, 4080, 0, 213},   {1516, 3996, 0, 222},   {1304, 3816, 0, 221},   {2452, 1716, 0, 213},
    {2452, 1988, 0, 213},   {3648, 3140, 700, 213}, {2480, 1648, 700, 303}, {1052, 1708, 0, 323},
    {1056, 1724, 0, 487},   {2364, 4072, 0, 212},   {1312, 1900, 0, 1370},  {2360, 3892, 0, 1370},
    {2364, 3892, 0, 1370},  {2368, 3892, 0, 1370},  {188, 556, 0, 1370},    {145, 556, 0, 1370},
    {145, 616, 0, 1370},    {188, 616, 0, 1370},
};
static_assert(std::size(kAreaNotices) == 46);

constexpr uint8_t kNoticeBit = 0x10;
constexpr uint32_t kLatchHoldMs = 2500;
constexpr int kAreaNoticeKind = 16, kLevelLineText = 207, kAreaNameText = 208;

int NoticeAt(int x, int z) {
  // Clearing the two low bits rounds a position down to its 4 by 4 cell: 2119, 2101 becomes 2116,
  // 2100, which is row 0. The result is -1 when no row matches.
  for (int i = 0; i < static_cast<int>(std::size(kAreaNotices)); ++i)
    if (kAreaNotices[i].x == (x & ~3) && kAreaNotices[i].z == (z & ~3)) return i;
  return -1;
}

// Which players see the level line: by the server's flag and the player's camp byte.
bool CampSeesLevel(uint8_t flag, uint8_t camp) {
  // Decides on the level line alone; the place name is shown whatever the camp. An unlisted flag
  // hides the line from everyone.
  switch (flag) {
    case 0: return camp != 0 && camp != 3;
    case 7: return camp != 1;
    case 8: return camp != 2;
    case 255: return true;
    default: return false;
  }
}

}  // namespace

// False when the step ends the frame.
bool KNFieldScene::StepAreaNotices(int x, int z, uint32_t now) {
  const uint8_t a = GetWorldAttribute(x, z);
  const bool standing = Player->Motion == 0 || Player->Motion == 1;
  // Saved before the update, because the block comparison further down needs the attribute from
  // before this step.
  const uint8_t previous = playerTileAttribute;
  if (standing) playerTileAttribute = a;
  if ((a & kNoticeBit) == 0) {
    // Other notices can use the same panel, so it is hidden only while its kind says area notice.
    if (areaPanel != nullptr && areaPanel->visible != 0 && areaPanelKind == kAreaNoticeKind) areaPanel->SetVisible(0);
    if (now - miscState[9] >= kLatchHoldMs) miscState[8] = 0;
    return true;
  }
  if (!standing) return true;
  const int i = NoticeAt(x, z);
  // Inside the hold time the latch is closed even if it was open, so 1000 ms after the stamp
  // nothing is shown.
  if (now - miscState[9] < kLatchHoldMs) miscState[8] = 1;
  if (miscState[8] != 0) return true;
  miscState[8] = 1;
  // Shifting by 6 compares 64-unit blocks: 2116 lies in block 33 and 2480 in block 38. Such a jump
  // with an unchanged attribute only records the new row.
  if (frameIndexA != -1 && i >= 0 && (kAreaNotices[frameIndexA].x >> 6 != kAreaNotices[i].x >> 6 ||
                                      kAreaNotices[frameIndexA].z >> 6 != kAreaNotices[i].z >> 6) &&
      previous == a) {
    frameIndexA = i;
    return false;
  }
  // This message does not end the step, so an area notice can still follow; the next box returns
  // at once.
  if (x > 1963 && x < 1970 && z > 1770 && z < 1777) ShowMessage(StrDef(160), 3000);
  if (x >= 2370 && x <= 2411 && z >= 1728 && z <= 1759) {
    ShowMessage(StrDef(258), 3000);
    return false;
  }
  if (areaPanel == nullptr || areaPanel->visible != 0) return true;
  if (rideActive == 1) return false;
  if (lastCreatedHuman != 0 && Player->x > 1366.5f && Player->x < 3366.5f && Player->z > 2926.5f && Player->z < 4926.5f)
    return false;
  // May store -1, which makes the block comparison above pass over the next notice cell.
  frameIndexA = i;
  if (i < 0) return true;
  const AreaNotice& notice = kAreaNotices[i];
  if (areaPanelTitle != nullptr) areaPanelTitle->SetText(FillPattern(StrDef(kAreaNameText), {StrDef(notice.text)}));
  const bool levelLine = notice.level > 0 && CampSeesLevel(serverFlagByte, Player->Side);
  // The empty text clears the level left by an earlier notice.
  if (areaPanelLine != nullptr)
    areaPanelLine->SetText(levelLine ? FillNumber(StrDef(kLevelLineText), notice.level) : "");
  areaPanelKind = kAreaNoticeKind;
  areaPanel->SetVisible(1);
  return true;
}
