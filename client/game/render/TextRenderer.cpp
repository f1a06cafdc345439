// The render device's text renderer: the shared pixel buffer, the face and weight of
// "font.txt" and the program's own font file registered for this process.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "game/render/FontSettings.h"
#include "game/render/KNFont2.h"
#include "game/render/RenderDevice.h"
#include "platform/Files.h"
#include "platform/Process.h"

namespace {

constexpr const char* kPrivateFontFile = "DejaVuSans.ttf";
constexpr size_t kFaceCharacters = 128;

// Program-wide: the weight survives a missing "font.txt"; the registered font file.
int32_t s_fontWeight = kDefaultFontWeight;
std::filesystem::path s_privateFontPath;
bool s_privateFontRegistered = false;

std::string ReadSmallTextFile(const char* name) {
  std::string text;
  std::FILE* file = platform::OpenFile(name, "r");
  if (!file) return text;
  char chunk[256];
  // Only the first two lines matter; a huge file is not read to its end.
  for (size_t n; text.size() < 4096 && (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;) text.append(chunk, n);
  std::fclose(file);
  return text;
}

// The face as the font's name holds it: at most 128 characters.
std::string LimitFace(const std::string& face) {
  size_t characters = 0;
  for (size_t i = 0; i < face.size(); ++i)
    if ((static_cast<unsigned char>(face[i]) & 0xC0) != 0x80 && ++characters > kFaceCharacters) return face.substr(0, i);
  return face;
}

}  // namespace

void RenderDevice::CreateTextRenderer() {
  if (textSurface) return;
  textSurface = std::make_unique<platform::TextSurface>(g_TextAtlasWidth, g_TextAtlasWidth);

  FontSettings settings;
  settings.weight = s_fontWeight;
  if (platform::FileExists(kFontSettingsFile)) settings = ParseFontSettings(ReadSmallTextFile(kFontSettingsFile), s_fontWeight);
  s_fontWeight = settings.weight;

  s_privateFontPath = platform::ExecutableDirectory() / kPrivateFontFile;
  s_privateFontRegistered = platform::AddPrivateFontFile(s_privateFontPath);

  const std::string face = LimitFace(settings.face);
  textFont = platform::TextFont::Create(g_TextFontHeight, s_fontWeight, face);
  g_TextSmallFontHeight = std::max(8, (4 * g_TextFontHeight + 2) / 5);
  smallTextFont = platform::TextFont::Create(g_TextSmallFontHeight, s_fontWeight, face);
  textSurface->SelectFont(textFont.get());
  textSurface->SetOpaqueBackground(true);
  text_texture_pool::NextGeneration();  // the face may differ: no text texture is the same
}

void RenderDevice::ReleaseTextRenderer() {
  if (textSurface) {
    textSurface.reset();
    textFont.reset();
    smallTextFont.reset();
  }
  if (s_privateFontRegistered) {
    platform::RemovePrivateFontFile(s_privateFontPath);
    s_privateFontRegistered = false;
  }
}
