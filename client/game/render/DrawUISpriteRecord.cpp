#include "game/render/DrawUISpriteRecord.h"

#include <cmath>
#include <cstring>

#include "game/render/KNFont2.h"
#include "game/render/MeshManager.h"
#include "game/render/RenderDevice.h"
#include "game/ui/layout/UIScale.h"
#include "game/ui/layout/UISpriteRecord.h"
#include "platform/d3d9/VertexLayout.h"

namespace {

constexpr uint32_t kUIModelTimeToLive = 180000;
constexpr int kCountsCaptionSet = 526;  // item counts: the caption sits at the bottom right
constexpr size_t kLongestCaption = 63;
constexpr int kGemMeshFirst = 737, kGemMeshLast = 739;

// The gems are drawn flat and additive in a colour of their own: every vertex takes the
// colour 0xFFFFF74D + (n - 737), the glow texture 204 goes on the first subset. The colour
// is written where the mesh's own format keeps it (byte 12 of 24 for the coloured format);
// a mesh without a vertex colour keeps its vertices untouched.
void PrepareGemMesh(KNMesh& mesh, int meshIndex) {
  const d3d9::VertexLayout layout = d3d9::LayoutFromFvf(mesh.vertexFormat);
  const d3d9::VertexElement* diffuse = layout.Find(D3DDECLUSAGE_COLOR, 0);
  if (mesh.vertexBuffer != nullptr && diffuse != nullptr && mesh.vertexStride != 0) {
    void* data = nullptr;
    const size_t length = mesh.vertexBuffer->Bytes().size();
    if (SUCCEEDED(mesh.vertexBuffer->Lock(0, 0, &data, 0))) {
      const uint32_t colour = static_cast<uint32_t>(meshIndex - 2964);
      for (size_t at = diffuse->offset; at + sizeof colour <= length; at += mesh.vertexStride)
        std::memcpy(static_cast<uint8_t*>(data) + at, &colour, sizeof colour);
      mesh.vertexBuffer->Unlock();
    }
  }
  mesh.textureIndices[0] = 204;
}

// The effect texture of the glow behind a model, by the record's highlight colour; -1 none.
int HighlightTexture(uint32_t colour) {
  switch (colour) {
    case 0: return -1;
    case 0xFFFFFFAA:
    case 0xFFFF0000: return 56;
    case 0xFFFFFFFF: return 273;
    case 0xFF8800BB:
    case 0xFF444488: return 122;
    default: return 123;
  }
}

void DrawItemModel(RenderDevice& device, const UISpriteRecord& record) {
  const int n = record.meshIndex;
  MeshManager* meshes = device.meshManager;
  const auto x = static_cast<int>(record.x), y = static_cast<int>(record.y);
  if (n >= kGemMeshFirst && n <= kGemMeshLast) {
    device.SetRenderState(D3DRS_ZFUNC, D3DCMP_ALWAYS);
    device.SetRenderState(D3DRS_LIGHTING, 0);
    device.SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
    device.SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    device.SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device.SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    device.SetRenderState(D3DRS_FOGENABLE, 0);
    if (KNMesh* mesh = meshes ? meshes->GetMesh(static_cast<uint32_t>(n), 1, kUIModelTimeToLive) : nullptr) {
      PrepareGemMesh(*mesh, n);
      mesh->RenderInUI(x, y, record.rotation, record.scale / g_UIScaleX, record.color,
                       record.setEntry, record.textureIndex, record.badgeCode);
    }
  } else {
    device.SetLighting(1);
    device.SetRenderState(D3DRS_ZFUNC, D3DCMP_ALWAYS);
    device.SetRenderState(D3DRS_FOGENABLE, 0);
    device.SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
    device.SetRenderState(D3DRS_ALPHATESTENABLE, 0);
    KNMesh* mesh = meshes ? meshes->GetMesh(static_cast<uint32_t>(n), 0, kUIModelTimeToLive) : nullptr;
    float size = 1.0f / g_UIScaleX;
    if (record.highlightColor == 0xFFFFFFFF) size *= 0.8f;
    size *= 0.9f;
    if ((n >= 937 && n <= 946) || (n >= 300 && n <= 303)) size = 0.5f;
    if (mesh != nullptr)
      mesh->RenderInUI(x, y, record.rotation, size * 1.20625f * g_UIScaleX * record.scale,
                       record.color, record.setEntry, record.textureIndex, record.badgeCode);
    if (const int glow = HighlightTexture(record.highlightColor); glow >= 0)
      device.DrawItemHighlight(record, record.highlightColor, glow);
  }
  device.SetRenderState(D3DRS_FOGENABLE, static_cast<uint32_t>(device.fogEnabled));
  device.SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
}

// The caption over a picture, centred in the record (or at the bottom right of a count
// cell); captions of 64 characters or more are not drawn.
void DrawCaption(const UISpriteRecord& record) {
  const size_t length = strnlen(record.caption, sizeof record.caption);
  if (record.font == nullptr || length == 0 || length > kLongestCaption) return;
  KNFont2& font = *record.font;
  if (record.textureIndex == kCountsCaptionSet) {
    font.Render(static_cast<int>(record.width - 10.0f * static_cast<float>(length) + record.x),
                static_cast<int>(record.height - 18.0f + record.y), record.kind);
    return;
  }
  const auto textWidth = static_cast<float>(font.GetTextWidth());
  const auto fontHeight = static_cast<float>(g_TextFontHeight);
  font.Render(static_cast<int>((record.width - textWidth) * 0.5f + record.x),
              static_cast<int>((record.height - fontHeight) * 0.5f + record.y), record.kind);
}

}  // namespace

void DrawUISpriteRecord(const UISpriteRecord* record) {
  if (record == nullptr || record->visible != 1 || g_RenderDevice == nullptr) return;
  RenderDevice& device = *g_RenderDevice;
  device.SetRenderState(D3DRS_ALPHAREF, device.AdapterAlphaRef());
  device.SetLighting(0);
  switch (record->kind) {
    case 0:
    case 1:  // kind 1 has the drop shadow
      if (record->font != nullptr)
        record->font->Render(static_cast<int>(record->x), static_cast<int>(record->y), record->kind);
      break;
    case 5:
      DrawItemModel(device, *record);
      break;
    case 2:
    case 3:
    case 4:
    case 6:
      device.DrawTextureSetRecord(*record);
      DrawCaption(*record);
      break;
    default:
      break;
  }
  device.SetRenderState(D3DRS_ALPHAREF, device.AdapterAlphaRef());
}
