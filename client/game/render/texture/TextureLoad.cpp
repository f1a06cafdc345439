// The load routine behind the four list loaders: read the container, restore the standard
// image bytes and build the texture in the format the entry, the device and the options ask.
#include <cstring>

#include "game/render/RenderDevice.h"
#include "game/render/texture/TextureManager.h"
#include "platform/Files.h"
#include "platform/d3dx/D3DXTexture.h"

namespace {

// RestoreContainer can label a body DXT1 or DXT3, so compressed loading counts as supported only
// when the device takes both.
TextureDeviceTraits DeviceTraits(const RenderDevice& device) {
  TextureDeviceTraits traits;
  traits.bitsPerPixel = device.bitsPerPixel;
  traits.adapterFormat = device.adapterFormat;
  traits.dxtSupported = device.dxt1Supported && device.dxt3Supported;
  traits.useDxt = g_UseDxtTextures != 0;
  return traits;
}

}  // namespace

// Returns 1 only when this call stored a new texture. A texture already loaded gives 0 just as a
// failure does, so callers should look at the handle.
int TextureManager::Load(TextureList list, int index, bool tryDoubleResolution) {
  TextureListEntry* entry = Entry(list, index);
  if (!entry) return 0;
  // Entry has checked the index, and the handle table is as long as its list. The reference lets
  // the result land directly in the table.
  IDirect3DTexture9*& handle = Handles(list)[static_cast<size_t>(index)];
  if (handle) return 0;
  if (!g_RenderDevice || !g_RenderDevice->device) return 0;

  const std::string name = entry->fileName;
  std::FILE* file = nullptr;
  bool fromDoubleResolution = false;
  // UI textures try the two paths here rather than through OpenTextureFile, because the loader
  // must know which one opened. The other lists ignore tryDoubleResolution.
  if (list == TextureList::UI) {
    const std::string doubled = tryDoubleResolution ? DoubleResolutionPath(name) : std::string();
    if (!doubled.empty()) file = platform::OpenFile(doubled, "rb");
    fromDoubleResolution = file != nullptr;
    if (!file && !name.empty()) file = platform::OpenFile(name, "rb");
  } else {
    file = OpenTextureFile(name);
  }
  if (!file) return 0;

  ContainerForm form = ContainerForm::Tga;
  const std::vector<uint8_t> image = RestoreContainer(platform::ReadWholeFile(file), IsRnsName(entry->fileName), &form);
  if (image.empty()) return 0;
  const TextureLoadChoice choice =
      ChooseTextureLoad(list, index, entry->formatFlag, form, DeviceTraits(*g_RenderDevice), g_TextureDetail);
  IDirect3DTexture9* texture = nullptr;
  const HRESULT hr = D3DXCreateTextureFromFileInMemoryEx(
      g_RenderDevice->device, image.data(), static_cast<uint32_t>(image.size()), D3DX_DEFAULT, D3DX_DEFAULT,
      choice.mipLevels, 0, choice.format, D3DPOOL_MANAGED, choice.filter, choice.filter, choice.colorKey, nullptr,
      nullptr, &texture);
  if (FAILED(hr) || !texture) {
    handle = nullptr;
    return 0;
  }
  handle = texture;
  // Remembered by texture address, so the mark has to be removed when the texture is released.
  if (list == TextureList::UI && fromDoubleResolution) doubleResolution.insert(texture);
  return 1;
}
