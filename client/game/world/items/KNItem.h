#pragma once
// An item lying on the ground of the field: its model with a shine by refinement, a
// coloured glow under it by grade, a floating name label (with a guild mark for guild
// items) shown while the cursor is over it or Ctrl is held. It goes by itself when the
// followed character walks away. Gates and cannons are items too.
#include <cstdint>

#include "game/core/data/ItemData.h"
#include "game/effects/EffectLink.h"
#include "game/field/social/GuildMarkRequest.h"
#include "game/world/KNObject.h"
#include "platform/d3d9/D3D9Types.h"

class KNEffectBillBoard;
class KNEffectBillBoard2;
class SControlContainer;
class SPanel;
class SText;

inline constexpr int kItemLights = 28;  // the lights of item 1727

class KNItem : public KNObject {
public:
  KNItem();
  // Clears the scene's references to the item, ends its glow and lights and deletes its
  // label and guild-mark panel.
  ~KNItem() override;

  int FrameMove(uint32_t time) override;
  int Render() override;
  int InitObject() override;
  void SetPositionAlias(float px, float pheight, float pz) override;
  int HitTestCursor(int, int) override;
  // Takes the item's look (model, refine, badge) and makes a new hidden label and guild
  // panel; an item number outside 1..6499 leaves the old look.
  virtual void SetItem(const ItemData& item);

  ItemData itemData;
  D3DMATERIAL9 material{};  // rebuilt every frame by FrameMove
  SText* nameLabel = nullptr;  // in the scene's UI root; deleted with the item
  int32_t reserved1 = 0;
  int32_t hovered = 0;     // the last cursor test hit
  int32_t itemGrade = 0;   // ability 38
  int16_t refineLevel = 0;  // at most 12
  int16_t badgeCode = 0;
  EffectLink<KNEffectBillBoard2> groundGlow;
  int32_t markedFlag = 0;   // a grade-1 item with a positive ability 4
  int32_t specialItem = 0;
  EffectLink<KNEffectBillBoard> decorations[kItemLights];
  GuildMarkRequest guildMark;  // its target is the guild-mark panel, deleted with the item
  uint16_t guildMarkRequested = 0;
  uint32_t labelColor = 0;  // the label's colour after InitObject

protected:
  // The label update: placed over the item while hovered or Ctrl is held, else hidden;
  // the guild panel follows it while its mark is loaded.
  void PlaceLabel();
  // Whether the cursor ray crosses the rectangle of two triangles (left top, left bottom,
  // right top) and (left bottom, right bottom, right top).
  static bool CursorHitsRectangle(const float corners[4][3]);
  int32_t ItemNumber() const { return itemData.ItemIndex; }

private:
  void ReplaceLabels();
  void DeleteLabels();
  void ChooseGlow(uint32_t nameColour);
  void MakeLights();
  void ForgetInScene();
  void UpdateMaterial();
  int RenderAdditiveModel(int32_t mesh);
  SControlContainer* labelRoot_ = nullptr;  // the UI root that holds the label and panel
};

// Items alive now (made and not yet deleted).
extern int32_t g_LiveItemCount;

// Whether an item number names a row of the item list (1..6499).
bool IsListedItem(int32_t itemNumber);
