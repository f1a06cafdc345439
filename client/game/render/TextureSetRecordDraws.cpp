// The draws of records whose picture comes from a UI texture set or a guild-mark slot, and
// the glow behind a 3-D item model.
#include <cmath>
#include <cstdint>

#include "game/core/TimerManager.h"
#include "game/render/RenderDevice.h"
#include "game/render/texture/TextureManager.h"
#include "game/ui/layout/UIScale.h"
#include "game/ui/layout/UISpriteRecord.h"
#include "platform/Clock.h"

namespace {

constexpr int kBadgeTexture = 338;  // UI texture of refine levels and grade badges
constexpr float kBadgeCell = 35.0f;

struct SetPicture {
  const UITextureSetEntry* entry = nullptr;
  IDirect3DTexture9* texture = nullptr;  // null when it cannot be loaded: drawn untextured
};

// The entry of a set and its texture, loaded on demand and stamped; no entry for a set
// number outside 0..639, an empty slot, an entry outside the set or an entry naming no UI
// texture (a texture that fails to load still leaves the entry: drawn untextured).
SetPicture FindSetPicture(int64_t set, int entry) {
  SetPicture picture;
  TextureManager* textures = g_TextureManager;
  if (textures == nullptr || set < 0 || set >= kUITextureSetCount) return picture;
  const UITextureSetEntry* found = textures->SetEntry(static_cast<int>(set), entry);
  if (found == nullptr || found->textureIndex < 0 || found->textureIndex >= TextureManager::kUIListSize) return picture;
  picture.entry = found;
  picture.texture = textures->UseTexture(TextureList::UI, found->textureIndex, kUITextureLife);
  return picture;
}

IDirect3DTexture9* UseUITexture(int index, uint32_t timeToLive) {
  return g_TextureManager ? g_TextureManager->UseTexture(TextureList::UI, index, timeToLive) : nullptr;
}

// The cell of texture 338 that frames an item of grade badge b; false for none.
bool BadgeCell(int b, float& cellX, float& cellY) {
  cellY = 0;
  switch (b) {
    case 5: case 9: cellX = 315; return true;
    case 6: case 10: cellX = 350; return true;
    case 7: case 11: cellX = 385; return true;
    case 8: case 12: cellX = 420; return true;
    default: break;
  }
  if (b >= 116 && b <= 125) {
    cellX = 100.0f + kBadgeCell * static_cast<float>(b - 116);
    cellY = kBadgeCell;
    return true;
  }
  cellX = 0;
  return (b >= 1 && b <= 4) || b > 125;
}

// The 0.64 +/- 0.34 pulse of the glow's red, green and blue over its 2000 ms cycle.
uint32_t PulseColour(uint32_t colour, float phase) {
  const float factor = 0.64f + 0.34f * std::cos(6.2831853f * (phase - 0.5f));
  uint32_t result = 0xFF000000;
  for (int shift = 0; shift < 24; shift += 8) {
    const float channel = static_cast<float>((colour >> shift) & 0xFF) * factor;
    result |= static_cast<uint32_t>(std::fmin(std::fmax(channel, 0.0f), 255.0f)) << shift;
  }
  return result;
}

}  // namespace

void RenderDevice::DrawTextureSetRecord(const UISpriteRecord& record) {
  const float sx = g_UIScaleX, sy = g_UIScaleY;
  const int64_t t = record.textureIndex;
  if (t >= 0) {
    const SetPicture picture = FindSetPicture(t, record.setEntry);
    if (picture.entry == nullptr) return;
    const UITextureSetEntry& e = *picture.entry;
    const float x = record.x + static_cast<float>(e.offsetX) * sx;
    const float y = record.y + static_cast<float>(e.offsetY) * sy;
    const auto ex = static_cast<float>(e.x), ey = static_cast<float>(e.y);
    const auto ew = static_cast<float>(e.width), eh = static_cast<float>(e.height);
    const float centreX = record.width / 2, centreY = record.height / 2;
    switch (record.kind) {
      case 2:
        DrawSprite(ex, ey, ew, eh, x, y, picture.texture, sx, sy);
        break;
      case 4:
        if (record.cropMode == 1) {
          // A vertical slice of the picture: fill bars.
          DrawSpriteTransformed(ex, ey + record.cropTop, ew, record.cropBottom - record.cropTop, x,
                                y + record.cropTop, centreX, centreY, record.rotation,
                                picture.texture, record.width / ew, record.height / eh);
          break;
        }
        {
          SetLighting(0);
          const float m = 1.20625f * sx, d = 2.4125f * sx;
          const float frameScaleX = (record.width + d) / kBadgeCell;
          const float frameScaleY = (record.height + d) / kBadgeCell;
          if (record.levelBadge > 0)
            DrawSpriteTransformed(static_cast<float>(record.levelBadge - 1) * kBadgeCell, 0, kBadgeCell,
                                  kBadgeCell, x - m, y - m, centreX, centreY, record.rotation,
                                  UseUITexture(kBadgeTexture, kUIDecorationTextureLife), frameScaleX,
                                  frameScaleY);
          float cellX, cellY;
          if (record.badgeCode > 0 && BadgeCell(record.badgeCode, cellX, cellY))
            DrawSpriteTransformed(cellX, cellY, kBadgeCell, kBadgeCell, x - m, y - m, centreX,
                                  centreY, record.rotation,
                                  UseUITexture(kBadgeTexture, kUITextureLife), frameScaleX,
                                  frameScaleY);
          DrawSpriteTransformed(ex, ey, ew, eh, x, y, centreX, centreY, record.rotation,
                                picture.texture, record.width / ew, record.height / eh);
        }
        break;
      case 3: {
        // The entry's picture repeats over the record.
        const float right = x + record.width, bottom = y + record.height;
        const float u = record.width / ew, v = record.height / eh;
        scratchQuad = {{{x, y, 0.01f, 1.0f, record.color, 0, 0},
                        {right, y, 0.01f, 1.0f, record.color, u, 0},
                        {right, bottom, 0.01f, 1.0f, record.color, u, v},
                        {x, bottom, 0.01f, 1.0f, record.color, 0, v}}};
        DrawScratchQuad(picture.texture);
        break;
      }
      default:
        break;
    }
    return;
  }
  if (t < -2) {
    const SetPicture picture = FindSetPicture(-t, record.setEntry);
    if (picture.entry == nullptr) return;
    const UITextureSetEntry& e = *picture.entry;
    DrawRotatedQuad(static_cast<float>(e.x), static_cast<float>(e.y), static_cast<float>(e.width),
                    static_cast<float>(e.height), record.x + static_cast<float>(e.offsetX) * sx,
                    record.y + static_cast<float>(e.offsetY) * sy, record.width, record.height,
                    picture.texture, record.color, record.rotation, 1.0f);
    return;
  }
  // -1 or -2: a guild mark, or a plain quad (alpha-blended for -2).
  DynamicTextureSlot* slot = g_TextureManager ? g_TextureManager->DynamicSlot(record.dynamicSlot) : nullptr;
  if (slot == nullptr) {
    DrawColourQuad(record.x, record.y, record.width, record.height, record.color, t == -2);
    return;
  }
  if (slot->texture == nullptr) return;
  // A guild mark is a 16 x 12 picture that grows up and to the left with the UI scale.
  const float growX = 16 * sx - 16, growY = 12 * sy - 12;
  if (record.frameStyle == 1 || record.frameStyle == 2)
    DrawColourQuad(record.x - 2 - growX, record.y - 2 - growY, 18.5f * sx, 14.5f * sy,
                   record.frameStyle == 1 ? 0xFFFFD700 : 0xFFC0C0C0, t == -2);
  DrawSprite(0, 0, 16, 12, record.x - growX, record.y - growY, slot->texture, sx, sy);
  slot->lastUse = platform::timeGetTime();
}

void RenderDevice::DrawItemHighlight(const UISpriteRecord& record, uint32_t colour,
                                     int effectTextureIndex) {
  const uint32_t now = g_TimerManager ? g_TimerManager->GetServerTime() : 0;
  if (!highlightStarted) {
    highlightStart = now;
    highlightStarted = true;
  }
  const float phase = static_cast<float>((now - highlightStart) % 2000) / 2000.0f;
  const float grow = colour == 0xFFFFFFFF ? 2.0f : 1.0f;
  const float hw = record.highlightWidth * 0.5f * record.scale * grow;
  const float hh = record.highlightHeight * 0.5f * record.scale * grow;
  const uint32_t pulse = PulseColour(colour, phase);
  // Strip order: top left, top right, bottom left, bottom right.
  scratchQuad = {{{record.x - hw, record.y - hh, 0.1f, 1.0f, pulse, 0, 0},
                  {record.x + hw, record.y - hh, 0.1f, 1.0f, pulse, 1, 0},
                  {record.x - hw, record.y + hh, 0.1f, 1.0f, pulse, 0, 1},
                  {record.x + hw, record.y + hh, 0.1f, 1.0f, pulse, 1, 1}}};
  IDirect3DTexture9* texture =
      g_TextureManager ? g_TextureManager->UseTexture(TextureList::Effect, effectTextureIndex, kEffectTextureLife)
                       : nullptr;
  SetTexture(0, texture);
  SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
  SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
  SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
  SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
  device->SetFVF(d3dx::kSpriteFvf);
  device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, scratchQuad.data(), sizeof(d3dx::SpriteVertex));
  SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
}
