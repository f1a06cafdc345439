/*
 * Finds a font file for a requested face name and turns its characters into greyscale coverage
 * images. Create looks through the privately added files first, then asks fontconfig, opens the
 * file with FreeType, scales it to the cell height and decides whether bold must be synthesised.
 * Glyph renders a character on first request and answers from the font's own cache afterwards.
 * Faces all come from one FreeType library object, made on first use and kept until the process
 * ends.
 */
#include "platform/text/TextFont.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SIZES_H
#include FT_SYNTHESIS_H
#include FT_DRIVER_H
#include FT_MODULE_H
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform {
namespace {

// Hinting snaps stems to whole pixels in both directions (the classic TrueType
// interpreter), so small interface text is as crisp as the desktop's greyscale text.
FT_Library Library() {
  static FT_Library library = [] {
    FT_Library made = nullptr;
    if (FT_Init_FreeType(&made) != 0) return static_cast<FT_Library>(nullptr);
    FT_UInt classic = TT_INTERPRETER_VERSION_35;
    // The result is ignored: a FreeType built without this interpreter keeps its default one and
    // text still renders.
    FT_Property_Set(made, "truetype", "interpreter-version", &classic);
    return made;
  }();
  return library;
}

struct PrivateFont {
  std::filesystem::path file;
  std::string family;
};

std::vector<PrivateFont>& PrivateFonts() {
  static std::vector<PrivateFont> fonts;
  return fonts;
}

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

FT_Face OpenFace(const std::filesystem::path& file, int index) {
  FT_Face face = nullptr;
  if (!Library() || FT_New_Face(Library(), file.c_str(), index, &face) != 0) return nullptr;
  if (!FT_IS_SCALABLE(face)) {
    FT_Done_Face(face);
    return nullptr;
  }
  return face;
}

struct FoundFace {
  std::filesystem::path file;
  int index = 0;
};

FoundFace FindWithFontconfig(std::string_view face, int weight) {
  FoundFace found;
  if (!FcInit()) return found;
  FcPattern* pattern = FcPatternCreate();
  const std::string family(face);
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(weight));
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  // Both substitutions have to come before FcFontMatch, which then picks the nearest font, so an
  // unknown name usually still yields a file.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
    FcChar8* file = nullptr;
    int index = 0;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
      // The string belongs to match, so it is copied into the path before match is destroyed.
      found.file = reinterpret_cast<const char*>(file);
      if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) found.index = index;
    }
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  return found;
}

// A weight of 600 or more asks for bold; GDI emboldens a face that has no bold of its own.
constexpr int kBoldWeight = 600;

}  // namespace

bool AddPrivateFontFile(const std::filesystem::path& file) {
  FT_Face face = OpenFace(file, 0);
  if (!face) return false;
  PrivateFonts().push_back({file, face->family_name ? face->family_name : ""});
  FT_Done_Face(face);
  return true;
}

// Drops one entry per call, so a file added twice needs removing twice. Paths are compared as
// spelled, so pass the one given to AddPrivateFontFile.
bool RemovePrivateFontFile(const std::filesystem::path& file) {
  auto& fonts = PrivateFonts();
  const auto it = std::find_if(fonts.begin(), fonts.end(), [&](const PrivateFont& f) { return f.file == file; });
  if (it == fonts.end()) return false;
  fonts.erase(it);
  return true;
}

struct TextFont::Impl {
  FT_Face face = nullptr;
  bool embolden = false;
  struct Cached {
    GlyphImage image;
    std::vector<uint8_t> coverage;
  };
  // Rehashing leaves map elements in place, so a GlyphImage reference and its coverage pointer
  // stay good until the font is destroyed.
  mutable std::unordered_map<char32_t, Cached> glyphs;

  ~Impl() {
    if (face) FT_Done_Face(face);
  }
};

std::unique_ptr<TextFont> TextFont::Create(int height, int weight, std::string_view faceName) {
  if (height <= 0) return nullptr;
  FoundFace found;
  for (const PrivateFont& font : PrivateFonts())
    if (SameName(font.family, faceName)) {
      found.file = font.file;
      break;
    }
  if (found.file.empty()) found = FindWithFontconfig(faceName, weight);
  if (found.file.empty()) return nullptr;

  auto impl = std::make_unique<Impl>();
  impl->face = OpenFace(found.file, found.index);
  if (!impl->face) return nullptr;
  // Sizes are in 1/64 pixel, so a height of 16 becomes 1024. A CELL request fits ascender to
  // descender into that height, not the em square.
  FT_Size_RequestRec request{FT_SIZE_REQUEST_TYPE_CELL, 0, static_cast<FT_Long>(height) * 64, 0, 0};
  if (FT_Request_Size(impl->face, &request) != 0) return nullptr;
  impl->embolden = weight >= kBoldWeight && !(impl->face->style_flags & FT_STYLE_FLAG_BOLD);
  // Rounds up to whole pixels: 784 (12.25 pixels) gives (784 + 63) >> 6 = 13.
  const int ascent = static_cast<int>((impl->face->size->metrics.ascender + 63) >> 6);
  return std::unique_ptr<TextFont>(new TextFont(std::move(impl), height, ascent, found.file));
}

TextFont::TextFont(std::unique_ptr<Impl> impl, int height, int ascent, std::filesystem::path file)
    : impl_(std::move(impl)), height_(height), ascent_(ascent), file_(std::move(file)) {}

TextFont::~TextFont() = default;

const GlyphImage& TextFont::Glyph(char32_t codePoint) const {
  auto [it, added] = impl_->glyphs.try_emplace(codePoint);
  Impl::Cached& cached = it->second;
  if (!added) return cached.image;
  FT_Face face = impl_->face;
  // A failure from here on leaves the default image in the cache, so the character isn't tried
  // again.
  if (FT_Load_Char(face, codePoint, FT_LOAD_DEFAULT | FT_LOAD_TARGET_NORMAL) != 0) return cached.image;
  // Emboldening works on the outline, so it must come before rendering.
  if (impl_->embolden) FT_GlyphSlot_Embolden(face->glyph);
  if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) return cached.image;
  const FT_Bitmap& bitmap = face->glyph->bitmap;
  GlyphImage& image = cached.image;
  image.left = face->glyph->bitmap_left;
  image.top = face->glyph->bitmap_top;
  image.width = static_cast<int>(bitmap.width);
  image.rows = static_cast<int>(bitmap.rows);
  // Rounds to the nearest pixel: 480 (7.5 pixels) gives (480 + 32) >> 6 = 8.
  image.advance = static_cast<int>((face->glyph->advance.x + 32) >> 6);
  cached.coverage.resize(static_cast<size_t>(image.width) * static_cast<size_t>(image.rows));
  // The next load overwrites the glyph slot, so the pixels are copied out. pitch may differ from
  // width, hence row by row into a tightly packed buffer.
  for (int row = 0; row < image.rows; ++row)
    std::copy_n(bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch, image.width,
                cached.coverage.begin() + static_cast<ptrdiff_t>(row) * image.width);
  image.coverage = cached.coverage.data();
  return image;
}

}  // namespace platform
