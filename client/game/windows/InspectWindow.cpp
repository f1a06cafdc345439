/*
 * Shows another character's name, level, guild and equipment in a window built to match a
 * reference panel. Create runs once and lays out labels, cells and background; Show then decodes a
 * packet, refills them and places the window beside the reference; Hide closes it. Show does
 * nothing before Create has succeeded, and it reads the reference again on each call, so that
 * control must outlive the window's use.
 */
#include "game/windows/InspectWindow.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "game/core/data/ItemRules.h"
#include "game/core/data/LittleEndian.h"
#include "game/core/scene/KNScene.h"
#include "game/core/scene/ObjectManager.h"
#include "game/render/texture/TextureManager.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/UIContext.h"
#include "game/ui/controls/SButton.h"
#include "game/ui/controls/SCursor.h"
#include "game/ui/controls/SText.h"
#include "game/ui/grids/GridRules.h"
#include "game/ui/grids/SGridControlItem.h"
#include "game/ui/layout/UITextureSets.h"

namespace {

// Layout numbers in Create are in units of a 227-wide window; a reference 454 wide gives a scale
// of 2 and a panel 516 high.
constexpr float kReferenceWidth = 227;
constexpr int kBackgroundSet = 240, kCloseTexture = 237;
constexpr int32_t kWindowLayer = 26;
constexpr uint32_t kWhite = 0xFFFFFFFF, kPale = 0xFFFFFFAA;
constexpr uint32_t kMove = 512;
constexpr int16_t kHighestHidden = 40;  // items 1..40 are not shown
constexpr int kFaceAbility = 18, kFaceHidingSlot1 = 21;

// Reads a fixed-size text field that may fill its whole size without a terminating zero.
std::string Bounded(const uint8_t* bytes, size_t size) {
  const char* text = reinterpret_cast<const char*>(bytes);
  return std::string(text, strnlen(text, size));
}

void Place(SControl* control, float x, float y, float w, float h) {
  control->SetPos(x, y);
  control->SetSize(w, h);
}

SText* NewCenteredLabel(SPanel* parent, uint32_t colour) {
  auto* label = new SText(-2, "", colour, 0, 0, 1, 1, 0, 0, 1, 1);
  parent->AddChild(label);
  return label;
}

SPanel* NewSetPanel(SPanel* parent, int set) {
  // A positive set number is passed negated; a set that could not be made (-1) falls back to -2,
  // the value the root panel uses.
  auto* piece = new SPanel(set > 0 ? -set : -2, 0, 0, 1, 1, kWhite, 4);
  // Background pieces must not take the mouse from the panel and cells they lie behind.
  piece->acceptsMouse = 0;
  parent->AddChild(piece);
  return piece;
}

// 0 when the span is larger than the area, else pulled back inside it.
float Inside(float at, float span, float area) {
  // Also keeps the clamp's upper bound from going below its lower one. Otherwise a 300-wide span
  // at 900 in an area of 1000 moves to 700.
  if (span >= area) return 0;
  return std::clamp(at, 0.0f, area - span);
}

}  // namespace

// The caller must supply 56 bytes plus kItemDataSize for every inspect slot; no length is checked
// here. Bytes 52 to 55 are skipped.
PacketInspect ReadInspect(const uint8_t* packet) {
  PacketInspect record;
  record.id = ReadU32(packet + 12);
  record.name = Bounded(packet + 16, 16);
  record.guild = Bounded(packet + 32, 16);
  record.level = ReadI32(packet + 48);
  for (int i = 0; i < kInspectSlots; ++i) record.equipment[i] = DecodeItemData(packet + 56 + kItemDataSize * i);
  return record;
}

// Passes on plain mouse movement while nothing is carried. Other messages, and movement with a
// carried item, just report whether the pointer is over the cell, so items cannot be picked up or
// dropped here.
int InspectGrid::OnMouseEvent(uint32_t message, uintptr_t wParam, int px, int py) {
  if (message == kMove && (g_SCursor == nullptr || g_SCursor->carried == nullptr))
    return SGridControl::OnMouseEvent(message, wParam, px, py);
  return Contains(static_cast<float>(px), static_cast<float>(py)) ? 1 : 0;
}

void InspectWindow::Create(SControlContainer* container, SControl* ref, SGridControl* const* referenceCells) {
  // A second call changes nothing once the panel exists.
  if (panel != nullptr || container == nullptr || ref == nullptr || referenceCells == nullptr) return;
  reference = ref;
  const float s = ref->width / kReferenceWidth;
  // These stay -1 when the texture manager or the set entry is missing, and the window is then
  // built with the fallback pieces.
  int top = -1, strip = -1, bottom = -1;
  if (g_TextureManager != nullptr)
    if (const UITextureSetEntry* e = g_TextureManager->SetEntry(kBackgroundSet, 0)) {
      // Cuts the background into a 206-row top, a 4-row strip and an 8-row bottom edge, so the
      // window can be shorter than the original picture.
      top = FindOrCreateUITextureSet(e->textureIndex, e->x, e->y, e->width, 206);
      strip = FindOrCreateUITextureSet(e->textureIndex, e->x, e->y + 206, e->width, 4);
      bottom = FindOrCreateUITextureSet(e->textureIndex, e->x, e->y + 413, e->width, 8);
    }
  panel = new SPanel(-2, 0, 0, 1, 1, 0, 4);
  Place(panel, 0, 0, kReferenceWidth * s, 258 * s);
  panel->draggable = 1;
  panel->fixedPlacement = 1;
  panel->drawLayer = kWindowLayer;
  container->AddControl(panel);
  nameLabel = NewCenteredLabel(panel, kWhite);
  Place(nameLabel, 30 * s, 4 * s, 167 * s, 17 * s);
  levelLabel = NewCenteredLabel(panel, kPale);
  Place(levelLabel, 24 * s, 210 * s, 172 * s, 16 * s);
  guildLabel = NewCenteredLabel(panel, kPale);
  Place(guildLabel, 24 * s, 228 * s, 172 * s, 16 * s);
  closeButton = new SButton(kCloseTexture, 0, 0, 1, 1, kWhite, 1, nullptr);
  closeButton->SetControlID(kCloseButton);
  closeButton->SetEventListener(container);  // the click reaches the scene's handling
  Place(closeButton, 200 * s, 228 * s, 19 * s, 17 * s);
  panel->AddChild(closeButton);
  for (int i = 0; i < kInspectSlots; ++i) {
    const SGridControl* like = referenceCells[i];
    // A missing reference cell leaves a null entry in cells, which Show skips.
    if (like == nullptr) continue;
    auto* cell = new InspectGrid(like->sprite.textureIndex, 1, 1, 0, 0, 1, 1, like->equipSlotBit);
    // Position and size are copied without s, since they are taken from the reference window's own
    // cells.
    Place(cell, like->x, like->y, like->width, like->height);
    cell->sprite.color = like->sprite.color;
    cell->gridKind = kGridLocked;
    panel->AddChild(cell);
    cells[i] = cell;
  }
  // Linked last, drawn first.
  Place(NewSetPanel(panel, bottom), 0, 250 * s, kReferenceWidth * s, 8 * s);
  // The 4-row strip covers 44 units, from 206 to 250, joining the top to the bottom edge: 206 + 44
  // + 8 = 258.
  Place(NewSetPanel(panel, strip), 0, 206 * s, kReferenceWidth * s, 44 * s);
  Place(NewSetPanel(panel, top), 0, 0, kReferenceWidth * s, 206 * s);
  // Hidden until the first Show, which has the data and the position.
  panel->SetVisible(0);
}

void InspectWindow::Show(const uint8_t* packet) {
  if (panel == nullptr || packet == nullptr) return;
  const PacketInspect record = ReadInspect(packet);
  inspectedId = record.id;
  char line[64];
  std::snprintf(line, sizeof line, "%.16s", record.name.c_str());
  nameLabel->SetText(line);
  // In 64 bits: the server's largest level still shows one more.
  std::snprintf(line, sizeof line, "Nível %lld", static_cast<long long>(record.level) + 1);
  levelLabel->SetText(line);
  if (record.guild.empty()) std::snprintf(line, sizeof line, "Sem guilda");
  else std::snprintf(line, sizeof line, "Guilda: %.16s", record.guild.c_str());
  guildLabel->SetText(line);
  // A face of ability 18 value 21 covers the head: slot 1 stays empty.
  const bool headCovered = GetItemAbility(&record.equipment[0], kFaceAbility) == kFaceHidingSlot1;
  for (int i = 0; i < kInspectSlots; ++i) {
    InspectGrid* cell = cells[i];
    if (cell == nullptr) continue;
    // Clearing comes before the checks below, so the previously inspected character's item
    // disappears even if the new slot stays empty.
    cell->Clear();
    const ItemData& item = record.equipment[i];
    // An index of 0 or below is skipped by the same comparison.
    if (item.ItemIndex <= kHighestHidden || (i == 1 && headCovered)) continue;
    // The cell's item gets its own heap copy, because record is gone when Show returns.
    cell->PlaceItem(new SGridControlItem(0, 0, new ItemData(item)), 0, 0);
  }
  // Beside the reference: left of it, else right of it, else against the screen's edge.
  const float gap = reference->width / kReferenceWidth * 6, w = panel->width, screenW = ScreenWidth();
  float x = reference->x - gap - w;
  // With the reference at 100, both windows 227 wide and a gap of 6, the left side gives -133. The
  // right side gives 333, which fits a screen of 800; on a screen of 500 the window goes to 273
  // instead and overlaps the reference.
  if (x < 0) x = reference->x + reference->width + gap + w <= screenW ? reference->x + reference->width + gap
                 : w < screenW                                       ? screenW - w
                                                                     : 0;
  // Both axes are pulled back, so a low reference or one partly off the screen still leaves the
  // window visible.
  panel->SetPos(Inside(x, w, screenW), Inside(reference->y, panel->height, ScreenHeight()));
  panel->SetVisible(1);
}

void InspectWindow::Hide() {
  // Returning early when already hidden leaves alone a tooltip that belongs to another window.
  if (panel == nullptr || panel->visible == 0) return;
  panel->SetVisible(0);
  inspectedId = 0;
  // The tooltip is a separate panel of the scene and would otherwise stay up for an item whose
  // cell has just vanished.
  if (g_CurrentScene != nullptr && g_CurrentScene->TooltipPanel != nullptr) g_CurrentScene->TooltipPanel->SetVisible(0);
}
