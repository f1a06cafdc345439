#pragma once
// The loading screen: while a field loads the message loop is blocked, so the loader draws
// this screen itself, synchronously, when it opens and whenever the progress rises. It is a
// set of globals, not a scene: openings nest, and only the first builds and draws it.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class KNFont2;

// The screen's pictures, in drawing order.
enum LoadingPicture { kLoadingBackground, kLoadingLogo, kLoadingBarFrame, kLoadingBarFill, kLoadingPictureCount };
inline constexpr const char* kLoadingPictureFiles[kLoadingPictureCount] = {
    "UI\\loading\\fundo.rnt", "UI\\loading\\logo.rnt", "UI\\loading\\barra_moldura.rnt",
    "UI\\loading\\barra_cheia.rnt"};
inline constexpr const char* kLoadingTipsFile = "UI\\loading\\dicas.txt";

// Font slots of DrawLoadingText.
inline constexpr int kLoadingTitleFont = 0;
inline constexpr int kLoadingPercentFont = 1;
inline constexpr int kLoadingFirstTipFont = 2;
inline constexpr int kLoadingTipFonts = 8;
inline constexpr int kLoadingFontSlots = kLoadingFirstTipFont + kLoadingTipFonts;

struct LoadingScreenState {
  int32_t openCount = 0;
  bool failed = false;      // not built or not drawn: further progress is not drawn
  int32_t progress = 0;     // the highest value reported since opening, 0..100
  std::array<int32_t, kLoadingPictureCount> textures{-1, -1, -1, -1};  // UI texture indices
  std::string title;
  std::vector<std::string> tips;  // read once a run
  bool tipsLoaded = false;
  std::vector<std::string> tipLines;  // the current tip, at most 2 lines
  std::array<KNFont2*, kLoadingFontSlots> fonts{};  // made on first use
};
extern LoadingScreenState g_LoadingScreen;

// A town the title names: a rectangle of world ground coordinates, all bounds inclusive.
struct LoadingTownArea {
  int32_t minX, minZ, maxX, maxZ;
  const char* name;
};
inline constexpr LoadingTownArea LoadingTownAreas[] = {
    {2052, 2052, 2171, 2163, "Velmora"}, {2432, 1672, 2675, 1767, "Qirath"},
    {2448, 1966, 2476, 2024, "Tessar"},  {3605, 3090, 3690, 3260, "Skarnholm"},
    {1036, 1700, 1072, 1760, "Drevik"}};

// Opens the screen for the world ground position being loaded.
void BeginLoadingScreen(int x, int z);
void SetLoadingProgress(int percent);
// Drops one opening; the last draws the full bar (unless the screen failed) and frees the
// screen's texts. Nothing while the screen is closed.
void ReleaseLoadingScreen();
// Draws one whole frame and presents it; false when it could not.
bool DrawLoadingScreen();
// "CARREGANDO", followed by the upper-cased name of the town holding (x, z).
std::string BuildLoadingTitle(int x, int z);
// ASCII letters and the UTF-8 letters from U+00E0 to U+00FE (but the division sign) in
// their capital forms; every other byte as it stands.
std::string UpperCaseLoadingText(std::string_view text);
// Draws a text centred on (x, y), or ending at x when right-aligned, with the slot's font.
void DrawLoadingText(int slot, const std::string& text, uint32_t colour, float x, float y, bool rightAligned);
// The tips file's lines, read in 1024-byte blocks while the text is shorter than 64 KB;
// none when it cannot be opened.
std::vector<std::string> ReadLoadingTips();
