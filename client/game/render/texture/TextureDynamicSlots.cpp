// The 64 guild-mark slots. A download worker never touches the device or a slot: it hands
// its bitmap file over, and the window thread makes the texture once a frame, when the slot
// still waits for that guild.
#include "game/render/RenderDevice.h"
#include "game/render/texture/TextureManager.h"
#include "platform/d3dx/D3DXTexture.h"

namespace {

constexpr uint32_t kMarkWidth = 16;
constexpr uint32_t kMarkHeight = 12;

}  // namespace

DynamicTextureSlot* TextureManager::DynamicSlot(int slot) {
  return slot >= 0 && slot < kDynamicSlotCount ? &dynamicSlots[static_cast<size_t>(slot)] : nullptr;
}

void TextureManager::PostDynamicPicture(int slot, int32_t key, std::vector<uint8_t> bitmapFile) {
  std::lock_guard<std::mutex> lock(postedMutex_);
  posted_.push_back({slot, key, std::move(bitmapFile)});
}

void TextureManager::CreatePostedDynamicTextures() {
  std::vector<PostedPicture> pictures;
  {
    std::lock_guard<std::mutex> lock(postedMutex_);
    pictures.swap(posted_);
  }
  if (!g_RenderDevice || !g_RenderDevice->device) return;
  for (const PostedPicture& picture : pictures) {
    DynamicTextureSlot* slot = DynamicSlot(picture.slot);
    if (!slot || slot->key != picture.key || slot->texture || picture.file.empty()) continue;
    IDirect3DTexture9* texture = nullptr;
    const HRESULT hr = D3DXCreateTextureFromFileInMemoryEx(
        g_RenderDevice->device, picture.file.data(), static_cast<uint32_t>(picture.file.size()), kMarkWidth,
        kMarkHeight, 0, 0, g_RenderDevice->adapterFormat, D3DPOOL_MANAGED, D3DX_FILTER_NONE, D3DX_FILTER_NONE, 0,
        nullptr, nullptr, &texture);
    if (SUCCEEDED(hr)) slot->texture = texture;
  }
}

void TextureManager::ReleaseDynamicTextures() {
  for (DynamicTextureSlot& slot : dynamicSlots) {
    ReleaseAndClear(slot.texture);
    slot = {};
  }
}
