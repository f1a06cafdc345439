/*
 * Gives a short on-screen text its life. The constructor picks a style from the kind, lays the
 * characters out as a row of glyph pictures and fixes the start time on the server clock.
 * FrameMove then turns elapsed time into position, scale and fade, either by Drift or by
 * AnimateDamageText, and Render draws from those fields. Nothing shows until FrameMove has set
 * started, so a text must be moved before it can be drawn. A world anchor has to follow
 * construction, because it overwrites the base row the constructor worked out.
 */
#include "game/render/KNFont3.h"

#include <cmath>
#include <cstring>

#include "game/core/TimerManager.h"
#include "game/core/data/ScreenProjection.h"
#include "game/core/scene/ObjectManager.h"
#include "game/render/RenderDevice.h"
#include "game/render/texture/TextureManager.h"
#include "game/ui/layout/UIScale.h"

int32_t g_FloatingTextSideCounter = 0;

namespace {

constexpr float kPi = 3.14159265358979f;

enum class Motion { None, Normal, Big };

struct KindStyle {
  int32_t glyphSet;
  float glyphScale;
  uint32_t tint;
  Motion motion;
  int32_t rise;  // how far above its position an animated text starts
};

// Kinds 0..8; any other kind has no glyph set and draws nothing.
constexpr KindStyle kKinds[] = {
    {-1, 0.7f, 0xFFFFFFFF, Motion::None, 0},     {137, 0.6f, 0xFFFFFFFF, Motion::None, 0},
    {138, 0.7f, 0xFFFFFFFF, Motion::Normal, 80}, {139, 0.7f, 0xFFFFFFFF, Motion::Normal, 30},
    {140, 0.7f, 0xFFFFFFFF, Motion::Normal, 30}, {140, 1.1f, 0xFFFFFFFF, Motion::Big, 110},
    {140, 0.8f, 0xFFFFFFFF, Motion::Big, 110},   {143, 0.7f, 0xFFFFFFFF, Motion::Normal, 30},
    {144, 1.1f, 0xFFAA55FF, Motion::Big, 60},
};
constexpr KindStyle kNoKind = {-1, 0.7f, 0xFFFFFFFF, Motion::None, 0};

constexpr uint32_t kNormalLife = 950, kBigLife = 1300;
constexpr uint32_t kGlyphLife = 2000;  // ms a glyph texture stays loaded after a draw

// Entries of the glyph sets.
constexpr int kPlusEntry = 10, kWordEntry = 11, kMinusEntry = 12, kColonEntry = 13, kPointsWordEntry = 15;

int QuestionEntry(int set) {
  switch (set) {
    case 137: return 14;
    case 140: return 12;
    case 142: return -1;
    default: return 11;
  }
}

// The -1 for a character without a picture becomes a gap in LayOutGlyphs, so a space still takes
// up room in the row.
int CharacterEntry(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c == '+') return kPlusEntry;
  if (c == '-') return kMinusEntry;
  if (c == ':') return kColonEntry;
  return -1;
}

// Accepts a negative entry and answers null, so callers can pass the -1 of an unknown character
// straight through.
const UITextureSetEntry* GlyphEntry(int set, int entry) {
  return g_TextureManager && entry >= 0 ? g_TextureManager->SetEntry(set, entry) : nullptr;
}

uint32_t ServerNow() {
  return g_TimerManager ? g_TimerManager->GetServerTime() : 0;
}

}  // namespace

bool WorldToScreen(const float point[3], float* x, float* y) {
  if (!g_RenderDevice) return false;
  const RenderDevice& device = *g_RenderDevice;
  float view[4][4], projection[4][4];
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      view[r][c] = device.view(r, c);
      projection[r][c] = device.projection(r, c);
    }
  const ProjectedPoint p = ProjectPoint(view, projection, point);
  // p.x and p.y run from -1 to 1 with y pointing up, hence the flip for the row: with a usable
  // width of 1024, p.x = 0 lands on column 512, and p.y = 1 lands on row 0.
  if (!p.valid || p.depth < 0 || p.depth >= 1) return false;
  *x = static_cast<float>(static_cast<int32_t>(device.width) - device.viewInsetWidth) * (p.x + 1) * 0.5f;
  *y = static_cast<float>(static_cast<int32_t>(device.height) - device.viewInsetHeight) * (1 - p.y) * 0.5f;
  return true;
}

KNFont3::KNFont3(const char* text, int32_t atX, int32_t atY, uint32_t colour, float scale, int32_t delay,
                 int16_t directionCode, uint32_t life, int32_t lower, int32_t textKind)
    : kind(textKind), direction(directionCode), x(atX), y(atY), baseX(atX), baseY(atY), duration(life),
      lowered(lower) {
  // A negative delay works through unsigned wrap-around: -100 at time 5000 gives a start of 4900,
  // so the text begins 100 ms into its life.
  startTime = ServerNow() + static_cast<uint32_t>(delay);
  // The font gets the text for glyph kinds too, since DrawGlyphs reads font.text.
  font.SetText(text, colour, 0);
  font.scale = scale;

  const KindStyle& style = kind >= 0 && kind <= 8 ? kKinds[kind] : kNoKind;
  glyphSet = style.glyphSet;
  glyphScale = style.glyphScale;
  tint = style.tint;
  if (kind > 0 && glyphSet >= 0) LayOutGlyphs(text ? text : "");
  // Taken from the caller's duration, before an animated kind replaces it below. The division is
  // whole: 1400 ms gives 2, which Drift turns into 200 scaled pixels over the life, while anything
  // under 700 ms gives 0 and stands still.
  speed = static_cast<int32_t>(duration / 700);

  // An animated kind whose row came out empty keeps the caller's duration and takes the Drift path
  // instead.
  if (style.motion != Motion::None && glyphCount > 0) {
    baseScale = glyphScale;
    animated = 1;
    big = style.motion == Motion::Big ? 1 : 0;
    side = g_FloatingTextSideCounter % 2 == 0 ? 1 : -1;
    ++g_FloatingTextSideCounter;
    duration = big ? kBigLife : kNormalLife;
    // Smaller y is higher on the screen: a rise of 80 at a UI scale of 1.5 starts the text 120
    // pixels up.
    baseY -= static_cast<int32_t>(static_cast<float>(style.rise) * g_UIScaleY);
    x = baseX;
    y = baseY;
  }
}

// Fills the records from left to right with a running x that starts at 0. The first character
// chooses the form: one word picture, one question mark, a word followed by characters, or plain
// characters.
void KNFont3::LayOutGlyphs(const char* text) {
  for (GlyphRecord& record : glyphs) record = GlyphRecord{};
  const int n = static_cast<int>(std::min<size_t>(std::strlen(text), kMaxGlyphs));
  glyphCount = n;
  if (n == 0) return;
  // A missing entry of the set is a gap, like a character without a picture.
  auto advanceOf = [&](int entry) {
    const UITextureSetEntry* e = GlyphEntry(glyphSet, entry);
    // Each advance is cut to whole pixels: a picture 45 wide at UI scale 1 and glyph scale 0.7
    // moves the next glyph by 31.
    return e ? static_cast<int32_t>(static_cast<float>(e->width) * g_UIScaleX * glyphScale)
             : static_cast<int32_t>(g_UIScaleX * 5);
  };
  auto place = [&](int record, int entry, int32_t& runningX) {
    glyphs[record].x = runningX;
    // A picture missing from the set is stored as -1, which DrawGlyphs skips while the space stays
    // reserved.
    glyphs[record].entry = GlyphEntry(glyphSet, entry) ? entry : -1;
    runningX += advanceOf(glyphs[record].entry);
  };
  int32_t runningX = 0;
  switch (text[0]) {
    case 'm':
      glyphCount = 1;
      place(0, kWordEntry, runningX);
      return;
    case '?':
      glyphCount = 1;
      place(0, QuestionEntry(glyphSet), runningX);
      return;
    case 'E':
    case 'C': {
      // The leading word is one picture; the characters after it follow.
      const bool experience = text[0] == 'E';
      // The word replaces skip + 1 characters, three after E and two after C. For EXP15, n is 5
      // and glyphCount 3: the word, then text[3] and text[4].
      const int skip = experience ? 2 : 1;
      glyphCount = n - skip;
      place(0, experience ? kWordEntry : kPointsWordEntry, runningX);
      for (int k = 1; k < glyphCount; ++k) place(k, CharacterEntry(text[k + skip]), runningX);
      return;
    }
    default:
      for (int i = 0; i < n; ++i) place(i, CharacterEntry(text[i]), runningX);
  }
}

int KNFont3::FrameMove(uint32_t) {
  const uint32_t now = ServerNow();
  if (startTime > now) {
    started = 0;
    return 1;
  }
  // Both animation paths divide by the duration. Leaving here also keeps started at 0, so such a
  // text is not drawn.
  if (duration == 0) return 1;
  if (animated) {
    AnimateDamageText(now);
    return 1;
  }
  Drift(now);
  return 1;
}

void KNFont3::Drift(uint32_t now) {
  const float p = static_cast<float>(now - startTime) / static_cast<float>(duration);
  started = 1;
  // Opaque for the first 80 percent of the life, then linear: p = 0.9 gives a fade of 0.5.
  fade = p >= 0.8f ? (p - 0.8f) / 0.2f : 0.0f;
  if (p >= 1.0f) {
    // Return straight after this call and touch no member, as the node has just left the tree that
    // holds it.
    if (g_ObjectManager) g_ObjectManager->RemoveNode(this);
    return;
  }
  const float d = static_cast<float>(speed) * p * 100.0f * g_UIScaleY;
  const auto plus = [](int32_t base, float by) { return static_cast<int32_t>(static_cast<float>(base) + by); };
  // Positions come from the base and not from the last frame, so the frame rate does not change
  // the path. 1 to 4 are up, down, left and right; 5 to 8 are up-left, down-right, up-right and
  // down-left; 9 rises in a column 50 pixels to the left. Other codes stay put.
  switch (direction) {
    case 1: y = plus(baseY, -d); break;
    case 2: y = plus(baseY, d); break;
    case 3: x = plus(baseX, -d); break;
    case 4: x = plus(baseX, d); break;
    case 5: x = plus(baseX, -d), y = plus(baseY, -d); break;
    case 6: x = plus(baseX, d), y = plus(baseY, d); break;
    case 7: x = plus(baseX, d), y = plus(baseY, -d); break;
    case 8: x = plus(baseX, -d), y = plus(baseY, d); break;
    case 9: x = baseX - 50, y = plus(baseY, -d); break;
    default: break;
  }
  // Grows from 0.2 to 1.2 times the glyph scale; at 0.7 and half the life that is 0.49.
  currentScale = (p + 0.2f) * glyphScale;
}

void KNFont3::AnimateDamageText(uint32_t now) {
  const float t = static_cast<float>(now - startTime);
  const float p = t / static_cast<float>(duration);
  if (p >= 1.0f) {
    if (g_ObjectManager) g_ObjectManager->RemoveNode(this);
    return;
  }
  started = 1;
  // Eases out, so most of the travel comes early: half the life gives 0.75 of the way.
  const float e = 1.0f - (1.0f - p) * (1.0f - p);
  const float sway = static_cast<float>(side) * 14.0f * e;
  fade = p < 0.62f ? 0.0f : (p - 0.62f) / 0.38f;
  // The offsets below are whole pixels at a UI scale of 1.5 and shrink or grow from there.
  const float k = g_UIScaleY / 1.5f;
  // Falls from 1 at 90 ms to 0 at 210 ms, which joins the peak and the resting scale without a
  // jump. It is meaningful in that window alone.
  const float q = 0.5f + 0.5f * std::cos((t - 90.0f) / 120.0f * kPi);
  if (big) {
    // The sideways shake of a big text dies out over the first 180 ms; at 90 ms its 5 pixels are
    // down to 2.5.
    const float w = t < 180.0f ? 1.0f - t / 180.0f : 0.0f;
    x = baseX + static_cast<int32_t>(k * (std::sin(t / 22.0f) * 5.0f * w + 0.4f * sway));
    // Travels from 12 below the base to 66 above it, before scaling by k.
    y = baseY + static_cast<int32_t>(k * (12.0f - 78.0f * e));
    constexpr float kPeak = 1.3f, kRest = 0.95f;
    // Three phases: a swell from 0 to the peak by 90 ms, a settling until 210 ms (1.125 at 150
    // ms), then rest.
    currentScale = t < 90.0f ? kPeak * std::sin(t / 90.0f * kPi / 2.0f)
                   : t < 210.0f ? kRest + q * (kPeak - kRest) : kRest;
  } else {
    x = baseX + static_cast<int32_t>(k * sway);
    y = baseY + static_cast<int32_t>(k * (22.0f - 58.0f * e));
    constexpr float kPeak = 0.8f, kRest = 0.6f;
    currentScale = t < 90.0f ? kPeak * std::sin(t / 90.0f * kPi / 2.0f)
                   : t < 210.0f ? kRest + q * (kPeak - kRest) : kRest;
  }
}

void KNFont3::SetWorldAnchor(const float point[3]) {
  if (!animated) return;
  float screenX = 0, screenY = 0;
  if (!WorldToScreen(point, &screenX, &screenY)) return;
  anchored = 1;
  for (int i = 0; i < 3; ++i) anchorPoint[i] = point[i];
  // The projection at pinning time is the reference; Render adds just the movement since then, so
  // the animation's own offsets survive a turning camera.
  anchorScreenX = screenX;
  anchorScreenY = screenY;
  // Replaces the constructor's row, so the rise of the kind no longer counts once a text is
  // anchored.
  baseY = static_cast<int32_t>(screenY) + (lowered ? static_cast<int32_t>(g_UIScaleY * 40) : 0);
  x = baseX;
  y = baseY;
}

int KNFont3::Render() {
  if (started != 1) return 1;
  float dx = 0, dy = 0;
  if (anchored) {
    float screenX = 0, screenY = 0;
    // While the anchor is outside the depth range the text is skipped, but its clock runs on in
    // FrameMove.
    if (!WorldToScreen(anchorPoint, &screenX, &screenY)) return 1;
    dx = screenX - anchorScreenX;
    dy = screenY - anchorScreenY;
  }
  if (kind == 0) {
    if (!g_RenderDevice) return 1;
    g_RenderDevice->SetLighting(2);
    font.Render(x, y, 1);
    // The font needs the unlit text states; the full world set-up has to come back for whatever is
    // drawn next.
    g_RenderDevice->SetLighting(1);
    return 1;
  }
  DrawGlyphs(dx, dy);
  return 1;
}

void KNFont3::DrawGlyphs(float dx, float dy) {
  if (!g_RenderDevice || !g_TextureManager || glyphSet < 0 || glyphSet >= kUITextureSetCount ||
      g_TextureManager->textureSets[glyphSet].count <= 0)
    return;
  RenderDevice& device = *g_RenderDevice;
  device.SetRenderState(D3DRS_FOGENABLE, 0);
  device.SetRenderState(D3DRS_ZENABLE, 0);
  const float m = static_cast<float>(glyphCount) * 0.5f - 1.0f;
  const float s = currentScale;
  const float alpha = static_cast<float>(static_cast<int32_t>((1.0f - fade) * 255.0f));
  const uint32_t colour = (static_cast<uint32_t>(alpha) << 24) | (tint & 0x00FFFFFF);
  for (int i = 0; i < glyphCount; ++i) {
    if (glyphs[i].entry == -1) continue;
    const UITextureSetEntry* entry = g_TextureManager->SetEntry(glyphSet, glyphs[i].entry);
    if (!entry || entry->textureIndex < 0 || entry->textureIndex >= TextureManager::kUIListSize) continue;
    IDirect3DTexture9* picture = g_TextureManager->UseTexture(TextureList::UI, entry->textureIndex, kGlyphLife);
    if (!picture) continue;
    const float w = static_cast<float>(entry->width);
    // u times m is i - m, the distance from the middle. A row of two makes m zero, where the
    // division has no result.
    const float u = m != 0.0f ? (static_cast<float>(i) - m) / m : 0.0f;
    float X = 0;
    if (animated) {
      // Spreads the left edges around their midpoint in step with the pulse, so x marks the middle
      // of the row: glyphs at 0 and 40 with a ratio of 1.5 go to -30 and 30.
      const float centre = static_cast<float>(glyphs[glyphCount - 1].x + glyphs[0].x) * 0.5f;
      const float ratio = baseScale > 0.0f ? s / baseScale : 1.0f;
      X = (static_cast<float>(glyphs[i].x) - centre) * ratio + static_cast<float>(entry->offsetX) + static_cast<float>(x) + dx;
    } else {
      // Below 0.55 the glyphs draw together towards the middle of the row, above it apart.
      X = static_cast<float>(glyphs[i].x + entry->offsetX) - (0.55f - s) * (u * w * m * 0.3f) + static_cast<float>(x);
    }
    float Y = static_cast<float>(glyphs[i].y + entry->offsetY + y) + dy;
    if (font.text[i] == '1') X -= 3.0f * g_UIScaleY;
    const auto sx = static_cast<float>(entry->x), sy = static_cast<float>(entry->y);
    const auto sh = static_cast<float>(entry->height);
    device.DrawCentredSprite(sx, sy, w, sh, X, Y, w, sh, picture, colour, 1, 0.0f, s * g_UIScaleX);
    if (animated && big) {
      const float t = static_cast<float>(ServerNow() - startTime);
      // Lays a white copy over each glyph of a big text as a flash that fades in 110 ms; at 55 ms
      // a is 0.4 and the alpha 102.
      if (t < 110.0f) {
        const float a = (1.0f - t / 110.0f) * 0.8f;
        if (a > 0.0f)
          device.DrawCentredSprite(sx, sy, w, sh, X, Y, w, sh, picture,
                                   (static_cast<uint32_t>(static_cast<int32_t>(a * 255.0f)) << 24) | 0x00FFFFFF, 2, 0.0f,
                                   s * g_UIScaleX);
      }
    }
  }
  device.SetRenderState(D3DRS_ZENABLE, 1);
}
