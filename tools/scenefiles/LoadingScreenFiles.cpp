/*
 * Paints the loading screen's pictures pixel by pixel from small functions and saves them, with a
 * text of tips, under a game folder. Each painter maps x and y to an ARGB colour; SavePicture runs
 * it over every pixel, row by row, then encodes and writes the result. The painters hold their
 * edges as fixed numbers, so they must change together with the sizes passed in
 * SaveLoadingScreenFiles.
 */
#include "LoadingScreenFiles.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "TableWriters.h"
#include "TextureFileWriters.h"

namespace scenefiles {

namespace {

using Painter = std::function<uint32_t(uint32_t x, uint32_t y)>;

uint32_t Mix(uint32_t from, uint32_t to, uint32_t step, uint32_t steps) {
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    // Signed, because a channel may fall: blue goes from 0x48 to 0x40 in the sky.
    const auto a = static_cast<int>((from >> shift) & 0xFF), b = static_cast<int>((to >> shift) & 0xFF);
    // With step no greater than steps the value stays between a and b: red 0x1A to 0xB0 at step 11
    // of 22 gives 26 + 150 * 11 / 22 = 101.
    const int value = a + (b - a) * static_cast<int>(step) / static_cast<int>(std::max(steps, 1u));
    out |= static_cast<uint32_t>(value) << shift;
  }
  return out;
}

// Pictures are drawn in bands and plain shapes so that their run-length files stay small.
bool SavePicture(const std::filesystem::path& folder, const char* name, uint32_t width, uint32_t height,
                 const Painter& paint) {
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
  for (uint32_t y = 0; y < height; ++y)
    for (uint32_t x = 0; x < width; ++x) pixels[static_cast<size_t>(y) * width + x] = paint(x, y);
  std::string error;
  const std::vector<uint8_t> file = texturefiles::WriteRnt(texturefiles::WriteTgaRle(width, height, pixels), error);
  std::filesystem::create_directories((folder / name).parent_path());
  return !file.empty() && tables::SaveFile((folder / name).string(), file);
}

// A dusk sky over dark hills, in 32-row bands.
uint32_t Background(uint32_t x, uint32_t y) {
  const uint32_t band = y / 32;
  // The ridge zigzags between rows 700 and 732, so the sky's last band is 732 / 32 = 22, the step
  // count given to Mix.
  const uint32_t hill = 700 + (x / 128 % 2 == 0 ? (x % 128) / 4 : 32 - (x % 128) / 4);
  if (y > hill) return 0xFF182414;
  return Mix(0xFF1A2448, 0xFFB06840, band, 22);
}

// A stone plate with a gold rim and a bright centre stripe.
uint32_t Logo(uint32_t x, uint32_t y) {
  if (x < 6 || y < 6 || x >= 614 || y >= 221) return 0xFFC8A040;
  if (y >= 100 && y < 127 && x >= 60 && x < 560) return 0xFFF0D890;
  return 0xE0303848;
}

uint32_t BarFrame(uint32_t x, uint32_t y) {
  if (x < 4 || y < 4 || x >= 1176 || y >= 60) return 0xFF8C7040;
  return 0xC0101010;
}

// 21 is the picture's height less one, so the last row gets the end colour exactly.
uint32_t BarFill(uint32_t, uint32_t y) { return Mix(0xFFFFE08A, 0xFFB07818, y, 21); }

}  // namespace

std::string WriteLoadingTips() {
  return "# Dicas da tela de carregamento, uma por linha\n"
         "Use a tecla Tab para alternar entre os alvos próximos.\n"
         "Converse com os guardas da cidade para saber das missões do dia.\n"
         "Poções de vida podem ser colocadas na barra de atalhos.\n"
         "Guarde seus itens raros no armazém antes de sair em viagem.\n";
}

bool SaveLoadingScreenFiles(const std::filesystem::path& folder) {
  bool ok = SavePicture(folder, "UI/loading/fundo.rnt", 2048, 1024, Background);
  // &= does not short-circuit: after a failed file the rest are still written.
  ok &= SavePicture(folder, "UI/loading/logo.rnt", 620, 227, Logo);
  ok &= SavePicture(folder, "UI/loading/barra_moldura.rnt", 1180, 64, BarFrame);
  ok &= SavePicture(folder, "UI/loading/barra_cheia.rnt", 1096, 22, BarFill);
  std::filesystem::create_directories(folder / "UI/loading");
  ok &= tables::SaveFile((folder / "UI/loading/dicas.txt").string(), WriteLoadingTips());
  return ok;
}

}  // namespace scenefiles
