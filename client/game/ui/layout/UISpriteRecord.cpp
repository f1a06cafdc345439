/*
 * Fills draw records and chains them into layers without allocating: the record is itself the list
 * node, so it must outlive its link and be in one list at a time.
 */
#include "game/ui/layout/UISpriteRecord.h"

// Use on an unlinked record: the reset clears next too, which would cut off the records behind it.
void UISpriteRecord::Set(int32_t k, int32_t texture, float px, float py, float w, float h,
                         uint32_t c) {
  *this = UISpriteRecord{};
  kind = k;
  textureIndex = texture;
  x = px, y = py, width = w, height = h;
  color = c;
}

namespace {

bool ValidLayer(int layer) { return layer >= 0 && layer < kDrawLayerCount; }

}  // namespace

void AppendSpriteToLayer(UISpriteLayer* layers, UISpriteRecord* record, int layer) {
  if (!ValidLayer(layer) || record == nullptr) return;
  UISpriteLayer& list = layers[layer];
  record->next = nullptr;
  record->linkedLayer = layer;
  if (list.tail != nullptr)
    list.tail->next = record;
  else
    list.head = record;
  list.tail = record;
}

void UnlinkSpriteFromLayer(UISpriteLayer* layers, UISpriteRecord* record, int layer) {
  if (!ValidLayer(layer) || record == nullptr) return;
  UISpriteLayer& list = layers[layer];
  UISpriteRecord* previous = nullptr;
  for (UISpriteRecord* at = list.head; at != nullptr; previous = at, at = at->next) {
    if (at != record) continue;
    (previous != nullptr ? previous->next : list.head) = record->next;
    // The tail falls back to null when the list empties, which AppendSpriteToLayer tests to set
    // the head again.
    if (list.tail == record) list.tail = previous;
    record->next = nullptr;
    return;
  }
}
