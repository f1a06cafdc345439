// Ground items: set-up from the item, the label and guild panel, the glow and lights, the
// cursor test and the frame step.
#include "game/world/items/KNItem.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/characters/KNHuman.h"
#include "game/core/TimerManager.h"
#include "game/core/data/GameTables.h"
#include "game/core/data/ItemEquip.h"
#include "game/core/data/ItemRules.h"
#include "game/core/data/TextLines.h"
#include "game/core/input/EventTranslator.h"
#include "game/core/scene/KNScene.h"
#include "game/core/scene/ObjectManager.h"
#include "game/effects/billboards/KNEffectBillBoard.h"
#include "game/effects/billboards/KNEffectBillBoard2.h"
#include "game/field/KNFieldScene.h"
#include "game/field/social/GuildMarkCache.h"
#include "game/render/CursorPickRay.h"
#include "game/render/RenderDevice.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/controls/SPanel.h"
#include "game/ui/controls/SText.h"
#include "game/ui/layout/UIScale.h"
#include "game/world/KNCamera.h"
#include "game/world/items/ItemGlow.h"
#include "platform/d3dx/D3DXMath.h"

int32_t g_LiveItemCount = 0;

namespace {

constexpr uint32_t kNeutralLabel = 0xFFAAAAFF;
constexpr uint32_t kGuildLabel = 0xFFFFFFAA, kPlainGuildLabel = 0xFFAAAAAA;

bool In(int32_t v, int32_t lo, int32_t hi) { return v >= lo && v <= hi; }

// Numbers that are special by themselves; InitObject can also raise the flag for grade 10 or an
// unusual name colour.
bool IsSpecialNumber(int32_t n) {
  return n == 412 || n == 413 || n == 419 || n == 420 || n == 753 || n == 769 || n == 1726 || n == 4141 ||
         In(n, 5110, 5133);
}

// Where the 28 lights of item 1727 hang around it (x, height, z).
constexpr float kLightOffsets[kItemLights][3] = {
    {0.398f, 5.762f, 0.706f},   {0.706f, 4.932f, 0.157f},   {1.117f, 4.072f, 1.22f},    {-0.664f, 3.804f, 0.22f},
    {-0.056f, 32.779f, 1.841f}, {0.035f, 2.605f, -0.469f},  {-1.081f, 2.215f, 0.134f},  {1.182f, 3.147f, 1.736f},
    {1.52f, 2.34f, 1.736f},     {1.924f, 2.284f, 0.109f},   {1.486f, 1.878f, -0.5f},    {-0.164f, 1.425f, 1.908f},
    {1.536f, 0.922f, 1.192f},   {-1.081f, 1.114f, -0.185f}, {-0.217f, 4.563f, 1.277f},  {0.844f, 4.058f, -0.265f},
    {0.844f, 4.058f, -0.265f},  {1.712f, 3.225f, 0.499f},   {-0.779f, 3.326f, 0.917f},  {-0.859f, 2.284f, 1.835f},
    {0.612f, 1.287f, 2.295f},   {0.079f, 1.467f, -1.028f},  {0.79f, 1.467f, -1.028f},   {1.679f, 3.817f, 0.563f},
    {-0.115f, 3.283f, 1.824f},  {-0.578f, 2.77f, -0.041f},  {-0.848f, 1.306f, 2.23f},   {0.769f, 0.509f, -1.143f}};

// Splits the 28 lights into runs of 14, 9 and 5, matching the order of the offsets table.
uint32_t LightColour(int i) { return i <= 13 ? 0xFFAAAA00 : i <= 22 ? 0xFF0088FF : 0xFFFF5500; }

// The grade-2 label: the string-table pattern with the amount where its number goes. The
// entry is data, so it is never a printf format.
std::string AmountLabel(int32_t amount) {
  std::string pattern = StrDef(65);
  const size_t at = pattern.find("%d");
  // The amount is passed on as text, so the first number placeholder becomes a string one. A
  // pattern without it goes to FillPattern unchanged.
  if (at != std::string::npos) pattern.replace(at, 2, "%s");
  return FillPattern(pattern.c_str(), {std::to_string(amount)});
}

bool CtrlHeld() { return g_EventTranslator != nullptr && g_EventTranslator->Ctrl != 0; }

}  // namespace

bool IsListedItem(int32_t itemNumber) { return itemNumber >= 1 && itemNumber < kItemCount; }

KNItem::KNItem() {
  // Remembered because the current scene may be another one by the time the item is destroyed; the
  // destructor clears references in both.
  scene = g_CurrentScene;
  ++g_LiveItemCount;
}

KNItem::~KNItem() {
  ForgetInScene();
  ReleaseKept(groundGlow);
  for (EffectLink<KNEffectBillBoard>& light : decorations) ReleaseKept(light);
  DeleteLabels();
  --g_LiveItemCount;
}

void KNItem::ForgetInScene() {
  // The two pointers may be the same scene; the second pass then finds nothing left to clear. Each
  // reference is compared first, so one to another object is left alone.
  for (KNScene* s : {scene, g_CurrentScene}) {
    if (s == nullptr) continue;
    if (s->CursorObject == this) s->CursorObject = nullptr;
    if (auto* field = dynamic_cast<KNFieldScene*>(s)) {
      if (field->pendingPickUpItem == Id) field->pendingPickUpItem = 0;
      if (field->selectedTargetId == Id) field->selectedTargetId = 0;
    }
  }
}

void KNItem::DeleteLabels() {
  // A UI root that went first (its scene's teardown) took the label and panel with it.
  if (IsLiveUiRoot(labelRoot_, scene)) {
    // The pointers are nulled below whether or not the controls were deleted here, so a repeated
    // call has nothing to free twice.
    delete nameLabel;
    delete guildMark.target;
  }
  nameLabel = nullptr;
  guildMark.target = nullptr;
  labelRoot_ = nullptr;
}

void KNItem::ReplaceLabels() {
  // The old label and panel are freed here: marking them removed would leave them in the
  // UI root, which grew with every drop of loot.
  DeleteLabels();
  KNScene* current = g_CurrentScene;
  SControlContainer* root = current != nullptr ? current->GetControlContainer() : nullptr;
  nameLabel = new SText(-1, "NoName", kNeutralLabel, 0, 0, 128, 16, 0, 0, 1, 1);
  nameLabel->SetVisible(0);
  // Without a UI root the item goes on with neither label nor panel, which is why the other
  // methods test both pointers for null.
  if (root == nullptr) {
    delete nameLabel;  // nothing would ever draw or free it
    nameLabel = nullptr;
    return;
  }
  // DeleteLabels later asks about this root to learn whether it still has to free the two
  // controls.
  labelRoot_ = root;
  root->AddControl(nameLabel);
  auto* panel = new SPanel(-2, 0, 0, 10, 10, 0x77777777, 4);
  panel->controlType = 1;
  panel->SetVisible(0);
  root->AddControl(panel);
  guildMark.target = panel;
}

void KNItem::SetItem(const ItemData& item) {
  // Any earlier Id is lost, so an Id has to be assigned after this call.
  Id = -1;
  itemData = item;
  // These fields are cleared even for an unlisted number, while the type, labels, glow and
  // specialItem keep their earlier values.
  refineLevel = badgeCode = 0;
  hovered = itemGrade = markedFlag = 0;
  // The list holds items 0..6499; 0 is no item.
  if (!IsListedItem(item.ItemIndex)) return;
  const ItemListEntry& entry = g_ItemList[static_cast<size_t>(item.ItemIndex)];
  type = GetItemModelIndex(item.ItemIndex);
  // Caps the level at 12 before it is narrowed to 16 bits.
  refineLevel = static_cast<int16_t>(std::min(12, GetItemRefineLevel(&item)));
  // The cast keeps only the low byte of Look: 300 would become 44.
  badgeCode = static_cast<uint8_t>(entry.Look);
  ReplaceLabels();
  ReleaseKept(groundGlow);
  specialItem = IsSpecialNumber(item.ItemIndex) ? 1 : 0;
  const int32_t refineCode = GetItemRefineCode(&item);
  // A code in this range replaces the list's badge, and being above 4 it also rules out the change
  // below.
  if (In(refineCode, 116, 125)) badgeCode = static_cast<int16_t>(refineCode);
  // A badge of 1..4, or a class 51 item with none, moves up once refinement passes 9: at refine 10
  // with variant 1 the badge becomes 5, in the range where ItemShineFor uses its badge bases.
  if ((entry.Class == 51 || badgeCode != 0) && badgeCode <= 4 && refineLevel > 9)
    badgeCode = static_cast<int16_t>(GetItemRefineVariant(&item) + 4);
}

// Runs after SetItem, whose item data and label it reads. The order inside matters too:
// specialItem is settled before ChooseGlow uses it, and the label colour is recorded once all
// changes to it are done.
int KNItem::InitObject() {
  itemGrade = GetItemAbility(&itemData, 38);
  const uint32_t c = GetItemNameColor(&itemData);
  if (itemGrade == 10 || c != kNeutralLabel) specialItem = 1;
  // Ability 56 supplies the bits above ability 57's low byte. With 0x21 and 0x05, g is 0x2105,
  // which splits below into keyHigh 2 and keyLow 0x105. Zero means the item has no guild.
  const int32_t g = GetItemAbility(&itemData, 57) | (GetItemAbility(&itemData, 56) << 8);
  const char* name = IsListedItem(ItemNumber()) ? g_ItemList[static_cast<size_t>(ItemNumber())].Name : "";
  if (nameLabel != nullptr) {
    if (itemGrade == 2) {
      // Only the low byte of the amount is shown, so 300 would read as 44.
      nameLabel->SetText(AmountLabel(GetItemAbility(&itemData, 37) & 0xFF));
    } else if (g == 0) {
      nameLabel->SetTextColor(kNeutralLabel);
      nameLabel->SetText(name);
    } else {
      guildMark.requested = 0;
      guildMark.keyHigh = (g >> 12) & 15;
      guildMark.keyLow = g & 4095;
      guildMarkRequested = 1;
      // The request takes a pointer into this item, and its target is the panel made by
      // ReplaceLabels. In other scenes no mark is requested.
      if (auto* field = dynamic_cast<KNFieldScene*>(g_CurrentScene)) field->RequestGuildMark(&guildMark);
      nameLabel->SetTextColor(In(ItemNumber(), 3145, 3149) ? kGuildLabel : kPlainGuildLabel);
      nameLabel->SetText(name);
    }
  }
  // May recolour the label, overriding the colour set above.
  ChooseGlow(c);
  if (ItemNumber() == 1727) MakeLights();
  // PlaceLabel restores this colour on later frames, so it has to be read after ChooseGlow.
  if (nameLabel != nullptr) labelColor = nameLabel->TextColor();
  return 1;
}

// The glow is created first and deleted again on each path that does not use it. The marked flag
// and label colour are applied even when no glow is shown, but not when there is no scene.
void KNItem::ChooseGlow(uint32_t nameColour) {
  auto* glow = new KNEffectBillBoard2(2, 0, 0.8f, 0.8f, 0.8f, 0, 0);
  if (g_CurrentScene == nullptr) {
    delete glow;
    return;
  }
  glow->Target = this;
  glow->additiveBlend = 1;
  const ItemGlowLook look =
      ItemGlowFor(ItemNumber(), itemGrade, GetItemAbility(&itemData, 4), specialItem != 0, nameColour);
  if (look.marked) markedFlag = 1;
  if (look.setsLabel && nameLabel != nullptr) nameLabel->SetTextColor(look.labelColour);
  // LinkEffect is not tried for a look without a glow, and when it fails the glow still belongs to
  // this function, so one delete serves both cases.
  if (!look.shown || !LinkEffect(glow)) {
    delete glow;
    return;
  }
  glow->SetColor(look.colour);
  glow->heightOffset = look.heightOffset;
  // A size of 0 leaves the 0.8 given at construction.
  if (look.size > 0) std::fill(std::begin(glow->size), std::end(glow->size), look.size);
  if (look.wide) {
    static constexpr float kCorners[4][2] = {{-0.5f, -0.8f}, {0.9f, -0.8f}, {0.9f, 0.5f}, {-0.5f, 0.5f}};
    // The quad is 1.4 by 1.3 and off centre, reaching 0.9 to one side of the item and 0.5 to the
    // other.
    for (int i = 0; i < 4; ++i) glow->vertices[i].x = kCorners[i][0], glow->vertices[i].z = kCorners[i][1];
  }
  groundGlow = glow;
}

void KNItem::MakeLights() {
  for (int i = 0; i < kItemLights; ++i) {
    // Releases any light already in the slot, so a repeated InitObject does not leave the old one
    // behind. If creation fails the slot is skipped, hence the null test in SetPositionAlias.
    ReleaseKept(decorations[i]);
    auto* light = CreateEffect<KNEffectBillBoard>(56, 0, 1.5f, 1.5f, 1.5f, 0.0f, 1, 80);
    if (light == nullptr) continue;
    light->hideable = 2;
    light->SetColor(LightColour(i));
    light->additiveBlend = 1;
    decorations[i] = light;
  }
}

void KNItem::SetPositionAlias(float px, float pheight, float pz) {
  SetPosition(px, pheight, pz);
  if (ItemNumber() != 1727) return;
  // MakeLights gives the lights no position, so this has to run after InitObject to place them. At
  // px 100 the first light hangs at x 100.398.
  for (int i = 0; i < kItemLights; ++i)
    if (KNEffectBillBoard* light = decorations[i].get())
      light->x = px + kLightOffsets[i][0], light->height = pheight + kLightOffsets[i][1],
      light->z = pz + kLightOffsets[i][2];
}

bool KNItem::CursorHitsRectangle(const float corners[4][3]) {
  float origin[3] = {}, direction[3] = {};  // no cursor: no ray, nothing is hit
  GetCursorPickRay(origin, direction);
  D3DXVECTOR3 o(origin[0], origin[1], origin[2]), d(direction[0], direction[1], direction[2]);
  D3DXVec3Normalize(&d, &d);
  const D3DXVECTOR3 lt(corners[0][0], corners[0][1], corners[0][2]), lb(corners[1][0], corners[1][1], corners[1][2]),
      rt(corners[2][0], corners[2][1], corners[2][2]), rb(corners[3][0], corners[3][1], corners[3][2]);
  float u, v, t;
  // The two triangles share the diagonal from left bottom to right top and so cover the whole
  // rectangle.
  return D3DXIntersectTri(&lt, &lb, &rt, &o, &d, &u, &v, &t) || D3DXIntersectTri(&lb, &rb, &rt, &o, &d, &u, &v, &t);
}

int KNItem::HitTestCursor(int, int) {
  if (!IsListedItem(ItemNumber()) || type == 405) return 0;
  // w is half the width and t the full height: normally 1.2 wide and 0.7 tall, 2.0 wide for type
  // 1607, and 6 by 3 for items 3145..3149.
  float w = 0.6f, t = 0.7f;
  if (type == 1607) w = 1.0f;
  if (In(ItemNumber(), 3145, 3149)) w = t = 3.0f;
  // Two upright rectangles crossing at the item: across x, then across z.
  const float acrossX[4][3] = {{x - w, height + t, z}, {x - w, height, z}, {x + w, height + t, z}, {x + w, height, z}};
  const float acrossZ[4][3] = {{x, height + t, z - w}, {x, height, z - w}, {x, height + t, z + w}, {x, height, z + w}};
  const bool hit = CursorHitsRectangle(acrossX) || CursorHitsRectangle(acrossZ);
  KNScene* current = g_CurrentScene;
  // With a player present, the first object to claim the cursor keeps it; without one, a later hit
  // replaces the earlier.
  if (hit && current != nullptr && (current->Player == nullptr || current->CursorObject == nullptr))
    current->CursorObject = this;
  hovered = hit ? 1 : 0;
  return hovered;
}

int KNItem::FrameMove(uint32_t) {
  if (!IsListedItem(ItemNumber())) return 1;
  // Both controls are hidden at the start of each step, so every early return here or in
  // PlaceLabel leaves them hidden.
  if (nameLabel != nullptr) nameLabel->SetVisible(0);
  if (guildMark.target != nullptr) guildMark.target->SetVisible(0);
  KNCamera* camera = g_ObjectManager != nullptr ? g_ObjectManager->GetCamera() : nullptr;
  const auto* followed = camera != nullptr ? dynamic_cast<const KNHuman*>(camera->GetTarget()) : nullptr;
  // Each axis is tested separately, giving a square: with the followed character's cell at 100, an
  // item at x 118 stays and one at 118.5 goes.
  if (followed != nullptr && (std::fabs(x - static_cast<float>(followed->DestCellX)) > 18 ||
                              std::fabs(z - static_cast<float>(followed->DestCellZ)) > 18)) {
    // The cursor reference is dropped for every item out of reach, including the types that the
    // next line keeps in the world.
    if (g_CurrentScene != nullptr && g_CurrentScene->CursorObject == this) g_CurrentScene->CursorObject = nullptr;
    if (type != 405 && type != 1607 && !In(type, 2723, 2727)) MarkRemoved(this);
  }
  if (visible == 0) return 1;
  // Uses hovered from the previous cursor test, because the new test runs inside UpdateMaterial
  // afterwards.
  PlaceLabel();
  UpdateMaterial();
  return 1;
}

void KNItem::PlaceLabel() {
  if (nameLabel == nullptr) return;
  const bool ctrl = CtrlHeld();
  // White needs both the hover and Ctrl; with only one of them the label shows its recorded
  // colour.
  nameLabel->SetTextColor(hovered != 0 && ctrl ? 0xFFFFFFFF : labelColor);
  SPanel* panel = guildMark.target;
  if (hovered == 0 && !ctrl) return;
  RenderDevice* device = g_RenderDevice;
  if (device == nullptr) return;
  const D3DXMATRIX view(device->view), projection(device->projection);
  const D3DXVECTOR3 point(x, height + 0.3f, z);
  D3DXVECTOR3 p;
  // The point is already in world coordinates, so no world matrix is passed.
  D3DXVec3Project(&p, &point, &device->viewport, &projection, &view, nullptr);
  const float left = static_cast<float>(device->viewport.X), top = static_cast<float>(device->viewport.Y);
  const float right = left + static_cast<float>(device->viewport.Width);
  const float bottom = top + static_cast<float>(device->viewport.Height);
  // In front, and at least one pixel inside every edge of the view.
  if (!(p.z >= 0 && p.z < 1 && p.x >= left + 1 && p.x < right - 1 && p.y >= top + 1 && p.y < bottom - 1)) return;
  // Moves left by half of the 128-wide label to centre it over the item; at a UI scale of 2 that
  // is 128 pixels.
  nameLabel->SetPos(p.x - 64 * g_UIScale, p.y);
  nameLabel->SetVisible(1);
  if (panel == nullptr) return;
  panel->SetPos(nameLabel->x + 10 * g_UIScale, nameLabel->y + 3 * g_UIScale);
  // The emblem cache has 64 slots: once another guild takes the item's slot, the item asks
  // for its own guild's mark again, as characters do, rather than show the other's.
  if (panel->sprite.dynamicSlot >= 0 && guildMark.keyLow != -1 &&
      !GuildMarkSlotHolds(panel->sprite.dynamicSlot, GuildMarkKey(guildMark.keyHigh, guildMark.keyLow))) {
    // Cleared before asking again, so the visibility test below does not show the other guild's
    // emblem.
    panel->sprite.dynamicSlot = -1;
    if (auto* field = dynamic_cast<KNFieldScene*>(g_CurrentScene)) field->RequestGuildMark(&guildMark);
  }
  const bool markLoaded = panel->sprite.dynamicSlot >= 0;
  panel->SetVisible(markLoaded && guildMark.keyLow != -1 ? 1 : 0);
}

void KNItem::UpdateMaterial() {
  // White is the ground colour when there is no scene to ask.
  float g[4] = {1, 1, 1, 1};
  if (g_CurrentScene != nullptr) g_CurrentScene->GetGroundColor(g, x, z);
  material = D3DMATERIAL9{};
  material.Diffuse = material.Specular = {g[0], g[1], g[2], g[3]};
  material.Ambient = {1, 1, 1, 1};
  float e[3];
  // This call does more than light the model: it refreshes hovered and may make the item the
  // scene's cursor object. Items 3145..3149 are still tested but not lit.
  const bool lit = HitTestCursor(0, 0) == 1 && !In(ItemNumber(), 3145, 3149);
  for (int i = 0; i < 3; ++i) {
    // The lower the ground's share, the less the item darkens with it. For a ground value of 0.5,
    // item 1727 and grades 1..3 both get 0.8, and other items 0.45.
    if (lit) e[i] = 1;
    else if (ItemNumber() == 1727) e[i] = g[i] * 0.4f + 0.6f;
    else if (In(itemGrade, 1, 3)) e[i] = g[i] * 0.2f + 0.7f;
    else e[i] = g[i] * 0.3f + 0.3f;
  }
  material.Emissive = {e[0], e[1], e[2], 0};
}
