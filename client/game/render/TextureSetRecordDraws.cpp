// The draws of records whose picture comes from a UI texture set or a guild-mark slot, and
// the glow behind a 3-D item model. The set pictures arrive with the texture manager.
#include "game/render/RenderDevice.h"
#include "game/ui/UISpriteRecord.h"

void RenderDevice::DrawTextureSetRecord(const UISpriteRecord& record) {
  if (record.textureIndex == -1 || record.textureIndex == -2)
    DrawColourQuad(record.x, record.y, record.width, record.height, record.color,
                   record.textureIndex == -2);
}

void RenderDevice::DrawItemHighlight(const UISpriteRecord&, uint32_t, int) {}
