/*
 * Finds a texture file, rebuilds its bytes into a standard TGA or DDS image, and picks the pixel
 * format, mip levels and colour key it is loaded with. The loader opens the file, passes its
 * content through RestoreContainer, and hands the resulting form to ChooseTextureLoad. Nothing
 * here keeps state between calls or touches the device, whose abilities arrive as plain values.
 */
#include "game/render/texture/TextureFile.h"

#include <cstring>

#include "platform/Files.h"
#include "platform/d3dx/D3DXTexture.h"

namespace {

constexpr size_t kHeaderProbe = 22;       // RS10 magic and the TGA header behind it
constexpr size_t kSmallestDds = 129;      // prefix byte, magic and the 124-byte header
constexpr size_t kTgaPrefix = 4;
constexpr size_t kFourCcOffset = 84;      // in the DDS body
constexpr char kTgaFooter[] = "TRUEVISION-XFILE.";  // with its NUL: 18 bytes
constexpr size_t kRnsDotLimit = 255;      // only a '.' within this many characters starts the ending

// Low byte first, as TGA headers store their numbers.
uint16_t ReadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

bool IsSixteenBit(const TextureDeviceTraits& device) { return device.bitsPerPixel == 16; }

// On a 16-bit display 'A' gets four alpha bits and 'a' one. At other depths both keep the file's
// own format.
D3DFORMAT TgaFormat(char flag, const TextureDeviceTraits& device) {
  if (flag == 'A') return IsSixteenBit(device) ? D3DFMT_A4R4G4B4 : D3DFMT_UNKNOWN;
  if (flag == 'a') return IsSixteenBit(device) ? D3DFMT_A1R5G5B5 : D3DFMT_UNKNOWN;
  return device.adapterFormat;
}

// Compressed data stays as it is when the device and the option allow it; otherwise the flag picks
// an uncompressed format. On 16-bit displays 'a' gives UI textures four alpha bits and the other
// lists one.
D3DFORMAT DdsFormat(TextureList list, char flag, const TextureDeviceTraits& device) {
  if (device.dxtSupported && device.useDxt) return D3DFMT_UNKNOWN;
  const bool sixteen = IsSixteenBit(device);
  switch (flag) {
    case 'A':
    case 'C':
      return sixteen ? D3DFMT_A4R4G4B4 : D3DFMT_A8R8G8B8;
    case 'a':
      if (!sixteen) return D3DFMT_A8R8G8B8;
      return list == TextureList::UI ? D3DFMT_A4R4G4B4 : D3DFMT_A1R5G5B5;
    case 'N':
      return sixteen ? D3DFMT_X1R5G5B5 : D3DFMT_X8R8G8B8;
    default:
      return device.adapterFormat;
  }
}

bool FullMipChain(TextureList list, int index, int detail) {
  switch (list) {
    case TextureList::UI:
      return false;
    case TextureList::Effect:
      return detail >= 10;
    case TextureList::Env:
      return detail >= 20;
    case TextureList::Model:
      // Model entries below 12 need detail 50. At detail 35 index 399 gets the full chain and
      // index 400 a single level; from 40 on both get the chain.
      return detail >= 50 || (detail >= 40 && detail <= 49 && index >= 12) ||
             (detail >= 30 && detail <= 39 && index >= 12 && index <= 399);
  }
  return false;
}

std::FILE* OpenForReading(const std::string& name) {
  return name.empty() ? nullptr : platform::OpenFile(name, "rb");
}

}  // namespace

std::string DoubleResolutionPath(const std::string& path) {
  std::string composed = kDoubleResolutionFolder + path;
  // The prefix takes three characters and the NUL one, so a path of 296 characters still fits and
  // 297 does not.
  if (path.empty() || composed.size() + 1 > kTexturePathLimit) return {};
  return composed;
}

std::FILE* OpenTextureFile(const std::string& path) {
  // An empty composed path opens nothing, so overlong names fall through to the plain path.
  if (std::FILE* file = OpenForReading(DoubleResolutionPath(path))) return file;
  return OpenForReading(path);
}

bool TextureFileExists(const std::string& path) {
  std::FILE* file = OpenTextureFile(path);
  if (!file) return false;
  std::fclose(file);
  return true;
}

bool IsRnsName(const char* fileName) {
  const size_t length = std::strlen(fileName);
  // The length test must come first: the subtraction is unsigned and would wrap for shorter names.
  return length >= 4 && length - 4 < kRnsDotLimit && std::strcmp(fileName + length - 4, ".rns") == 0;
}

bool IsRs10Header(std::span<const uint8_t> first22) {
  if (first22.size() < kHeaderProbe || std::memcmp(first22.data(), "RS10", 4) != 0) return false;
  // Offsets are those of the TGA header plus 4 for the magic.
  const uint8_t colourMapType = first22[5];
  const uint8_t imageType = first22[6];
  const uint16_t width = ReadU16(&first22[16]);
  const uint16_t height = ReadU16(&first22[18]);
  const bool knownType = imageType == 1 || imageType == 2 || imageType == 3 || imageType == 9 ||
                         imageType == 10 || imageType == 11;
  return colourMapType <= 1 && knownType && width != 0 && width <= 8192 && height != 0 && height <= 8192;
}

std::vector<uint8_t> RestoreContainer(std::span<const uint8_t> file, bool rnsName, ContainerForm* form) {
  if (file.size() < kHeaderProbe) return {};
  // The header test outranks the name, so an RS10 file named ".rns" is still treated as TGA.
  const bool dds = !IsRs10Header(file.first(kHeaderProbe)) && rnsName;
  if (form) *form = dds ? ContainerForm::Dds : ContainerForm::Tga;
  if (dds) {
    if (file.size() < kSmallestDds) return {};
    std::vector<uint8_t> body(file.begin() + 1, file.end());
    std::memcpy(body.data(), "DDS", 3);
    // Byte 84 tells the compression before it is overwritten: '2' means DXT1, anything else DXT3.
    // The minimum size checked above leaves at least 128 bytes, so the write stays inside.
    std::memcpy(body.data() + kFourCcOffset, body[kFourCcOffset] == '2' ? "DXT1" : "DXT3", 4);
    return body;
  }
  // Both TGA forms carry four bytes before the header, which are dropped here.
  std::vector<uint8_t> body(file.begin() + kTgaPrefix, file.end());
  body.insert(body.end(), kTgaFooter, kTgaFooter + sizeof kTgaFooter);
  return body;
}

TextureLoadChoice ChooseTextureLoad(TextureList list, int index, char formatFlag, ContainerForm form,
                                    const TextureDeviceTraits& device, int textureDetail) {
  TextureLoadChoice choice;
  if (form == ContainerForm::Dds) {
    choice.format = DdsFormat(list, formatFlag, device);
    // A colour key of 0 turns keying off, so black in DDS images stays visible.
    choice.colorKey = 0;
  } else {
    choice.format = TgaFormat(formatFlag, device);
    choice.colorKey = 0xFF000000;  // opaque black becomes transparent
  }
  const bool full = FullMipChain(list, index, textureDetail);
  choice.mipLevels = full ? 0 : 1;
  choice.filter = full ? D3DX_FILTER_BOX : D3DX_FILTER_NONE;
  return choice;
}
