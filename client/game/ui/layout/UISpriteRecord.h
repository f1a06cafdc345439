#pragma once
// The draw record of the interface: every drawable control fills one (or several) each
// frame and links it into one of its container's 30 draw layers; the render device draws
// the layers in order and empties them.
#include <cstdint>

class KNFont2;

struct UISpriteRecord {
  int32_t kind = 2;  // 0, 1 text; 2 sprite; 3 stretched quad; 4 rotated picture; 5 model; 6
  float x = 0, y = 0;  // screen position of the top-left corner
  float width = 0, height = 0;
  float rotation = 0;  // radians
  float scale = 1.0f;  // model scale (kind 5)
  float cropTop = 0, cropBottom = 0;  // visible source rows while cropMode is 1
  uint32_t color = 0xFFAAAAAA;
  int32_t visible = 1;  // drawn only while exactly 1
  int32_t meshIndex = 0;
  int32_t textureIndex = -1;  // 0..639 a texture set; -1, -2 plain; -3 and below set -n
  int32_t setEntry = 0;
  int16_t badgeCode = 0;   // frame overlay of an item picture
  int16_t levelBadge = 0;  // numbered overlay of an item picture when above 0
  char caption[256] = {};
  int32_t linkedLayer = -1;  // the layer last appended to; -1 never
  KNFont2* font = nullptr;   // not owned
  UISpriteRecord* next = nullptr;
  float highlightWidth = 0, highlightHeight = 0;  // glow behind a model (kind 5)
  uint32_t highlightColor = 0;
  int32_t dynamicSlot = -1;  // composed texture slot 0..64 drawn for texture -1 or -2
  int32_t frameStyle = 3;    // 1 gold, 2 silver frame behind the dynamic slot
  int32_t cropMode = 0;

  // Stores the given values and resets every other field to its default.
  void Set(int32_t kind, int32_t textureIndex, float x, float y, float width, float height,
           uint32_t color);
};

inline constexpr int kDrawLayerCount = 30;

// One draw layer: records chained through `next`, appended at the tail.
struct UISpriteLayer {
  UISpriteRecord* head = nullptr;
  UISpriteRecord* tail = nullptr;
};

// Links `record` at the tail of list `layer` and remembers the layer in the record;
// a layer outside 0..29 is ignored.
void AppendSpriteToLayer(UISpriteLayer* layers, UISpriteRecord* record, int layer);
// Takes `record` out of list `layer`, keeping the tail right; a layer outside 0..29, an
// empty list or a record that is not in the list change nothing.
void UnlinkSpriteFromLayer(UISpriteLayer* layers, UISpriteRecord* record, int layer);
