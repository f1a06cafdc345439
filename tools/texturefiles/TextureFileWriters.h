#pragma once
// Writers of the client's texture files: the three texture containers around a TGA or a
// DXT1/DXT3 DDS image, the four texture lists and "UI\UITextureSetList.txt", from small
// readable sources; plus plain TGA and DDS images for fixtures made without other tools.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "Canvas.h"

namespace texturefiles {

using Bytes = std::vector<uint8_t>;

// The rns form of a DXT1 or DXT3 DDS file; empty (with `error`) for any other input.
Bytes WriteRns(const Bytes& dds, std::string& error);
// The rnt and RS10 forms of a TGA file; a TGA without the 2.0 footer gets empty extension and
// developer offsets so that the footer the loader completes is a well-formed one. Empty
// (with `error`) for a file too short to be a TGA.
Bytes WriteRnt(const Bytes& tga, std::string& error);
Bytes WriteRs10(const Bytes& tga, std::string& error);

// One entry of a texture list.
struct ListEntry {
  int32_t index = 0;
  std::string name;   // relative path with backslashes
  char flag = 'N';    // format letter
};
// The list file of `count` 528-byte entries (empty entries: no name, flag 'N').
Bytes WriteTextureList(const std::vector<ListEntry>& entries, size_t count);
// The readable source of a list: "index flag name" lines, '#' comments and blank lines
// ignored. False (with `error` naming the line) on a malformed line or an index >= count.
bool ReadListSource(const std::string& text, size_t count, std::vector<ListEntry>& entries, std::string& error);

// One set of the set list.
struct SetSpec {
  int32_t number = 0;
  std::string name;
  std::vector<std::array<int32_t, 7>> entries;  // texture, x, y, width, height, offset x, y
};
std::string WriteUITextureSetList(const std::vector<SetSpec>& sets);

// A 32-bit uncompressed TGA, top row first, pixels 0xAARRGGBB; with a TGA 2.0 footer.
Bytes WriteTga(uint32_t width, uint32_t height, const std::vector<uint32_t>& argb);
// The same picture run-length encoded (TGA type 10): large pictures of few colours stay small.
Bytes WriteTgaRle(uint32_t width, uint32_t height, const std::vector<uint32_t>& argb);
// A DXT1 or DXT3 DDS of one level whose every 4 x 4 block is one colour: the block's
// top-left pixel (with DXT3, each pixel keeps its own alpha). Sides multiples of 4.
Bytes WriteDxtDds(uint32_t width, uint32_t height, const std::vector<uint32_t>& argb, bool dxt3);

// The sun's lens-flare sprite, a square of `side` pixels (0xAARRGGBB, top row first): `rgb`
// at the centre, its colour and alpha falling with the square of the distance to black at
// the rim. The flare adds the sprite's colour to the frame and reads no alpha (source colour
// times itself, plus the frame), so a sprite must fade its colour, not only its alpha: one of
// a constant colour adds a square of it.
std::vector<uint32_t> FlareSprite(uint32_t side, uint32_t rgb);

// A character's round ground shadow (effect texture 4), a square of `side` pixels: black,
// half opaque at the centre and fading smoothly to nothing at half the radius. The shadow's
// grid is laid in whole 2-unit cells around the character, so on its near sides it reaches
// only a cell short of the picture's rim (a 2-cell grid just half the radius): a shadow
// reaching further would be cut square there. Half opaque, so that a crowd's shadows darken
// the ground without blacking it.
std::vector<uint32_t> BlobShadow(uint32_t side);

// A guild mark: a bottom-up 16 x 12 Windows bitmap at `bits` bits per pixel whose pixels
// (0xRRGGBB, top row first; 192 of them) start at `offset`; `fileSize` is both the header's
// size word and the length written (630, or 632 with two bytes of padding). Other values
// make the bad marks the client refuses.
struct GuildMarkSpec {
  uint32_t fileSize = 630;
  uint16_t bits = 24;
  uint32_t offset = 54;
  int32_t width = 16, height = 12;
};
Bytes WriteGuildMarkBmp(const std::vector<uint32_t>& rgb, const GuildMarkSpec& spec = {});

// A further model texture: a 32 x 32 picture of one colour inside a border, listed under
// `name` and saved as `file` (the lookup compares the list's letter case exactly, the file
// system does not).
struct ModelTexture {
  std::string name, file;
  uint32_t fill = 0, border = 0;  // 0xAARRGGBB
  char flag = 'N';
};
// A model texture the game reads by its list number rather than by a mesh's texture name
// (the sea's water, the houses' light overlays): a 32 x 32 picture saved as `file` and
// listed as `name` at `index`.
struct NumberedModelTexture {
  int32_t index = 0;
  std::string name, file;
  std::vector<uint32_t> pixels;
};

// The login form's frame picture: its UI texture, its set and its size.
inline constexpr int32_t kLoginFrameTexture = 8, kLoginFrameSet = 520;
inline constexpr uint32_t kLoginFrameWidth = 256, kLoginFrameHeight = 192;
// The colour of the cross on the close button's plain picture.
inline constexpr uint32_t kCloseCross = 0xFFF0E0C0;
// The colour of its band over rows 90..102 (the strip the scene stretches).
inline constexpr uint32_t kLoginFrameBand = 0xFF3C4A64;
// The server-list form's picture: a dark see-through panel in a gold rim, drawn whole from
// its set so that the list's fade (which tints the form white) leaves it as it is.
inline constexpr int32_t kServerFormTexture = 9, kServerFormSet = 521;
inline constexpr uint32_t kServerFormSide = 128;
// The friends list's picture (the set the client's friends panel lays over its list): a gold
// rim like the folder's other panels', around a clear inside the names show through.
inline constexpr int32_t kFriendsPanelSet = 226;
// The message box's picture, at the box's own size: a small cell stretched over the box
// would blur its rim into a broad dark band, and the question would seem to run past it.
inline constexpr int32_t kMessageBoxTexture = 10;
inline constexpr uint32_t kMessageBoxWidth = 256, kMessageBoxHeight = 172;

// The sets of the field's HUD switches (nothing while off, a lamp while on) and of the
// character window's class badges (an entry per class from the first).
inline constexpr int32_t kSwitchSet = 530, kClassBadgeSet = 531;
// The trade partner's accept mark: the switch's lamp, lit only while the button is selected
// (the partner accepted); the pointer over it lights nothing, as a click on it does nothing.
inline constexpr int32_t kPartnerMarkSet = 568;
// The set a HUD switch of the layout draws: the key switches' own sets (their marks in the
// painted folder, the switch set's cells in a fixture), the switch set for any other.
int32_t SwitchSetOf(uint32_t control);
// The empty cell's picture the item grids draw under their free cells, one entry per cell.
inline constexpr int32_t kItemGridCellSet = 489;
// The sets of the HUD's small buttons, five states each: the bottom bar's switches of skill
// bars 1 and 2 and of the automatic attack, and the inventory's exchange button beside its
// money.
inline constexpr int32_t kSkillBarSwitchSets[2] = {556, 557};
inline constexpr int32_t kExchangeButtonSet = 558, kAutoAttackSwitchSet = 559;
// The message log's tip (a letter), five states as the other small buttons.
inline constexpr int32_t kMessageTipSet = 569;
// The portraits of the status frame (and of a player's target) without the optional skin;
// only the painted folder holds them.
inline constexpr int32_t kPortraitSet = 541;

// The character scene's card panel: the cards and the panel's three pieces.
inline constexpr int32_t kCharacterPanelTexture = 309;
inline constexpr uint32_t kCharacterPanelWidth = 512, kCharacterPanelHeight = 256;
// The plate the pre-game scenes lay under their captioned buttons ("Login", "Entrar no
// mundo"): the card's gold-rimmed picture, so that a caption reads as a button.
inline constexpr int32_t kButtonPlateSet = 567;

// The texture files of a game folder: the four lists, the set list (a frame set, the
// minimap view set 11, the login frame 520, the server-list form 521 and the friends list's 226, the glyph sets 137..144 and the sets the controls draw: cursor 0,
// the party rows' health gauge 7, row badge 151, scroll bar 174..176 and 510, message box and notice 501..504, row
// highlight 566, switch 530, the trade partner's mark 568, class badges 531, the target frame 537..539, the HUD's small buttons 556..559 and 569, the item grids' skill icons 199 and 200, cells 489 and item icons 526),
// "UI\minimap.rnt" and a texture of each form, with a "2x\" copy; the numbered model
// textures at their numbers, and the further model textures at the free numbers after the
// model list's first entry, in order.
// A further UI picture of a painted folder: saved as `name` and listed under it at `index`.
struct UiPicture {
  int32_t index = 0;
  std::string name;
  Canvas picture;
};
// A painted folder (the demo's, `painted` not null) holds the pictures a player reads rather
// than ones a pixel test measures: the pointer arrow (UI texture 15, sets 0 and 7), the HUD
// menu's icon atlas "UI\zef_icons.rnt", drawn item icons, the knight's skill icons (skills
// 26, 33 and 45, cells after the plain ones in the item-grid picture), the target frame's
// monster face "NUI\target_face.rnt" and the further UI pictures listed.
bool SaveTextureFiles(const std::filesystem::path& folder, const std::vector<ModelTexture>& models = {},
                      const std::vector<NumberedModelTexture>& numbered = {},
                      const std::vector<UiPicture>* painted = nullptr);

// The optional status-frame skin "NUI\charstate.rnt" (1024 x 512): the frame picture, twelve
// portraits, the two bars' fills (red, blue) and the first bar's three other pictures
// (orange, purple, green), the bar overlay, the small bar's frame, fill (yellow) and cap.
bool SaveCharStateSkin(const std::filesystem::path& folder);

}  // namespace texturefiles
