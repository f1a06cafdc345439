#include "platform/Cursor.h"

#include <SDL.h>

#include <array>

namespace platform {

class Cursor {
public:
  int resource = 0;
  int size = 0;
  SDL_Cursor* sdl = nullptr;  // null without a video system
};

namespace {

// An arrow with its tip at the top left: 'X' outline, '.' fill, ' ' transparent.
constexpr int kPictureSize = 16;
// clang-format off
constexpr std::array<const char*, kPictureSize> kArrow = {
    "X               ",
    "XX              ",
    "X.X             ",
    "X..X            ",
    "X...X           ",
    "X....X          ",
    "X.....X         ",
    "X......X        ",
    "X.......X       ",
    "X........X      ",
    "X.....XXXXX     ",
    "X..X..X         ",
    "X.X X..X        ",
    "XX  X..X        ",
    "X    X..X       ",
    "     XXXX       ",
};
// clang-format on
constexpr uint32_t kOutline = 0xFF000000;
constexpr uint32_t kNormalFill = 0xFFFFFFFF;
constexpr uint32_t kSecondFill = 0xFFE8B830;  // gold: an item is carried
constexpr uint32_t kAttackFill = 0xFFE02020;  // red: over a character that can be attacked

Cursor* s_current = nullptr;
// The system shows s_current already: the game sets its cursor on every mouse move, and a
// cursor that is already shown is not set again.
bool s_shown = false;

bool VideoReady() {
  return SDL_WasInit(SDL_INIT_VIDEO) != 0;
}

// The system's cursor is made once a video system runs: a cursor loaded before the window
// opened gets it when it is first shown.
void MakeSystemCursor(Cursor& cursor) {
  if (cursor.sdl != nullptr || !VideoReady()) return;
  std::vector<uint32_t> pixels = CursorPixels(cursor.resource, cursor.size);
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      pixels.data(), cursor.size, cursor.size, 32, cursor.size * 4, SDL_PIXELFORMAT_ARGB8888);
  if (surface == nullptr) return;
  cursor.sdl = SDL_CreateColorCursor(surface, 0, 0);
  SDL_FreeSurface(surface);
}

}  // namespace

std::vector<uint32_t> CursorPixels(int resource, int size) {
  const uint32_t fill = resource == kCursorSecond ? kSecondFill : resource == kCursorAttack ? kAttackFill : kNormalFill;
  std::vector<uint32_t> pixels(static_cast<size_t>(size) * size, 0);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const char c = kArrow[y * kPictureSize / size][x * kPictureSize / size];
      pixels[static_cast<size_t>(y) * size + x] = c == 'X' ? kOutline : c == '.' ? fill : 0;
    }
  }
  return pixels;
}

CursorHandle LoadCursorImage(int resource, int size) {
  if (resource != kCursorNormal && resource != kCursorSecond && resource != kCursorAttack) return nullptr;
  if (size <= 0) size = kDefaultCursorSize;
  auto* cursor = new Cursor;
  cursor->resource = resource;
  cursor->size = size;
  MakeSystemCursor(*cursor);
  return cursor;
}

void DestroyCursor(CursorHandle cursor) {
  if (cursor == nullptr) return;
  if (s_current == cursor) s_current = nullptr, s_shown = false;
  // SDL frees its cursors itself when the video system ends.
  if (cursor->sdl != nullptr && VideoReady()) SDL_FreeCursor(cursor->sdl);
  delete cursor;
}

CursorHandle SetCursor(CursorHandle cursor) {
  CursorHandle previous = s_current;
  if (cursor == s_current && s_shown) return previous;
  s_current = cursor;
  s_shown = false;
  if (VideoReady()) {
    if (cursor != nullptr) MakeSystemCursor(*cursor);
    if (cursor != nullptr && cursor->sdl != nullptr) SDL_SetCursor(cursor->sdl);
    SDL_ShowCursor(cursor != nullptr ? SDL_ENABLE : SDL_DISABLE);
    s_shown = cursor == nullptr || cursor->sdl != nullptr;
  }
  return previous;
}

CursorHandle GetCursor() {
  return s_current;
}

int CursorResource(CursorHandle cursor) {
  return cursor != nullptr ? cursor->resource : 0;
}

int CursorSize(CursorHandle cursor) {
  return cursor != nullptr ? cursor->size : 0;
}

}  // namespace platform
