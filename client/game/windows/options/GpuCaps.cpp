#include "game/windows/options/GpuCaps.h"

#include "game/render/RenderDevice.h"
#include "game/render/shadow/ShadowMap.h"
#include "game/windows/TextHelpers.h"

namespace {

constexpr int32_t kVendorNvidia = 0x10DE;
constexpr int32_t kVendorAmd = 0x1002;
constexpr uint64_t kHighClassTextureMemory = 2147483648ull;

// NVIDIA chipset and mobile parts that count as integrated graphics.
constexpr std::string_view kNvidiaIntegratedWords[] = {"ION",  "9400M", "9300", "8200", "8300",
                                                       "7050", "7025",  "6150", "6100"};

bool IsNvidiaIntegrated(const std::string& upper) {
  if (upper.find("NFORCE") != std::string::npos) return true;
  for (std::string_view word : kNvidiaIntegratedWords)
    if (ContainsWholeWord(upper, word)) return true;
  return false;
}

// A four-digit model number (no digit before it) directly followed by D or G, which
// ends the text or stands before a character that is no letter or digit.
bool HasIntegratedModelNumber(const std::string& upper) {
  for (size_t i = 0; i + 5 <= upper.size(); ++i) {
    if (i > 0 && IsAsciiDigit(upper[i - 1])) continue;
    bool digits = true;
    for (size_t k = i; k < i + 4; ++k) digits = digits && IsAsciiDigit(upper[k]);
    if (!digits) continue;
    const char suffix = upper[i + 4];
    if (suffix != 'D' && suffix != 'G') continue;
    if (i + 5 == upper.size() || !IsAsciiAlnum(upper[i + 5])) return true;
  }
  return false;
}

}  // namespace

bool ContainsWholeWord(std::string_view text, std::string_view word) {
  if (word.empty()) return false;
  for (size_t at = text.find(word); at != std::string_view::npos; at = text.find(word, at + 1)) {
    const size_t end = at + word.size();
    const bool clearBefore = at == 0 || !IsAsciiAlnum(text[at - 1]);
    const bool clearAfter = end == text.size() || !IsAsciiAlnum(text[end]);
    if (clearBefore && clearAfter) return true;
  }
  return false;
}

bool IsAmdIntegratedGpuName(std::string_view description) {
  const std::string upper = AsciiUpper(description);
  if (upper.size() >= 8 && upper.find("GRAPHICS") != std::string::npos) return true;
  return HasIntegratedModelNumber(upper);
}

bool IsMsaaSupported(const GpuCaps& caps) { return caps.msaa2 || caps.msaa4 || caps.msaa8; }

int GpuCaps::DetectClass() const {
  if (psMajor < 2) return 1;
  if (vsMajor < 1 || (vsMajor == 1 && vsMinor < 1)) return 1;
  if (vendorId == kVendorNvidia) {
    if (IsNvidiaIntegrated(AsciiUpper(description))) return 2;
  } else if (vendorId == kVendorAmd) {
    if (IsAmdIntegratedGpuName(description)) return 2;
  } else {
    return 2;
  }
  return psMajor >= 3 && textureMemory >= kHighClassTextureMemory ? 3 : 2;
}

GpuCaps ReadGpuCaps() {
  GpuCaps caps;
  if (g_RenderDevice == nullptr) return caps;
  const GpuAdapterInfo& info = g_RenderDevice->adapterInfo;
  caps.psMajor = info.pixelShaderMajor;
  caps.psMinor = info.pixelShaderMinor;
  caps.vsMajor = info.vertexShaderMajor;
  caps.vsMinor = info.vertexShaderMinor;
  caps.vendorId = static_cast<int32_t>(info.vendorId);
  caps.description = info.description;
  caps.textureMemory = info.textureMemory;
  caps.maxAnisotropy = info.maxAnisotropy;
  caps.msaa2 = info.msaa2x, caps.msaa4 = info.msaa4x, caps.msaa8 = info.msaa8x;
  caps.immediatePresent = info.immediatePresentation;
  // Real shadows or post-processing that failed once are off for the rest of the run: the
  // options clamp to the blob shadows and effect levels 0, and the window greys their rows.
  const ShadowMap* shadows = g_RenderDevice->shadowMap.get();
  caps.shadowSupport = info.shadowSupport && (shadows == nullptr || shadows->OffForSession == 0);
  caps.postSupport = info.postProcessingSupport && g_RenderDevice->postProcessor.OffForSession == 0;
  return caps;
}
