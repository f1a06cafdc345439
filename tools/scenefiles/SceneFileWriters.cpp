#include "SceneFileWriters.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <span>
#include <tuple>

#include "DemoFolderArt.h"
#include "DemoMeshes.h"
#include "DemoScenery.h"
#include "DemoSkills.h"
#include "DemoSceneryMeshes.h"
#include "LoadingScreenFiles.h"
#include "ShaderAssembler.h"
#include "SkinMesh1.h"
#include "SkinMesh2.h"
#include "SkinMesh3.h"
#include "SkinMesh4.h"
#include "SkinMesh5.h"
#include "SkinMesh6.h"
#include "SkinMesh7.h"
#include "SkinMesh8.h"
#include "TableWriters.h"
#include "TextureFileWriters.h"
#include "FieldObjectWriter.h"
#include "TerrainWriters.h"
#include "common/ByteWriter.h"
#include "game/render/ObjectBinFormat.h"
#include "game/ui/controls/SMessageBox.h"

namespace scenefiles {

std::vector<uint8_t> WriteRCTable(const std::vector<std::pair<std::string, int32_t>>& entries) {
  tools::ByteWriter out;
  for (const auto& [name, id] : entries) out.Text(name.substr(0, 47), 48).I32(id);
  if (out.Size() < 2560u * 52) out.Zeros(2560u * 52 - out.Size());
  return out.Bytes();
}

std::string WriteAniSound(const std::vector<MotionBlock>& blocks) {
  std::string text;
  char line[256];
  for (const MotionBlock& block : blocks) {
    std::snprintf(line, sizeof line, "skin%02d %d\n", block.skinType, block.skinType);
    text += line;
    for (size_t m = 0; m < 56; ++m) {
      const Motion motion = m < block.motions.size() ? block.motions[m] : Motion{};
      if (block.skinType == 0 || block.skinType == 1) {
        std::snprintf(line, sizeof line, "motion%02zu %d %d %d %d %d %d %d %d %d\n", m,
                      motion.animation[0], motion.frameTime[0], motion.animation[1],
                      motion.frameTime[1], motion.animation[2], motion.frameTime[2],
                      motion.animation[3], motion.frameTime[3], motion.sound);
      } else {
        std::snprintf(line, sizeof line, "motion%02zu %d %d %d\n", m, motion.animation[0],
                      motion.frameTime[0], motion.sound);
      }
      text += line;
    }
  }
  return text;
}

std::vector<uint8_t> WriteLayout(const std::vector<LayoutControl>& controls) {
  tools::ByteWriter out;
  for (const LayoutControl& control : controls) {
    out.U32(control.type);
    for (int32_t field : control.fields) out.I32(field);
    if (control.type == 13) out.Text(control.text, 128);
  }
  return out.Bytes();
}

LayoutControl Panel(int32_t id, int32_t parent, int32_t x, int32_t y, int32_t width,
                    int32_t height) {
  return {1, {id, parent, -1, x, y, width, height, static_cast<int32_t>(0xFF202020), 4, 0}, {}};
}

namespace {

LayoutControl Button(int32_t id, int32_t parent, int32_t x, int32_t y, int32_t w, int32_t h, int32_t text) {
  return {2, {id, parent, -1, x, y, w, h, static_cast<int32_t>(0xFF505868), 0, text}, {}};
}

LayoutControl Label(int32_t id, int32_t parent, int32_t x, int32_t y, int32_t w, int32_t h, int32_t text) {
  return {12, {id, parent, -2, x, y, w, h, static_cast<int32_t>(0xFFFFFFFF), 0, 0, 1, 1, text}, {}};
}

// A list of 18-unit rows with its scroll bar at the right edge.
LayoutControl List(int32_t id, int32_t parent, int32_t x, int32_t y, int32_t w, int32_t rows) {
  return {6, {id, parent, -1, 100, rows, x, y, w, rows * 18, static_cast<int32_t>(0xFF181818), 4, 1, 2}, {}};
}

// A captioned button that stands on a plate. Its own rectangle is the blended kind (-2),
// see-through while nothing points at it: a plain one (-1) is drawn opaque whenever the
// picture drawn before it left the alpha test off, as the plate's picture does.
LayoutControl PlatedButton(int32_t id, int32_t parent, int32_t x, int32_t y, int32_t w, int32_t h, int32_t text) {
  LayoutControl button = Button(id, parent, x, y, w, h, text);
  button.fields[2] = -2;
  return button;
}

// Lays the plate under every plated button of a layout: the card's gold-rimmed picture at
// the button's rectangle (id: the button's plus 1 << 24), so that its caption reads as a
// button rather than as a label. It follows its button in the file: a parent's later
// children are drawn first.
std::vector<LayoutControl> WithButtonPlates(const std::vector<LayoutControl>& controls) {
  std::vector<LayoutControl> out;
  for (const LayoutControl& control : controls) {
    out.push_back(control);
    if (control.type != 2 || control.fields[2] != -2) continue;
    const auto& f = control.fields;
    LayoutControl plate = Panel(f[0] + (1 << 24), f[1], f[3], f[4], f[5], f[6]);
    plate.fields[2] = -texturefiles::kButtonPlateSet;
    plate.fields[7] = static_cast<int32_t>(0xFFFFFFFF);
    out.push_back(plate);
  }
  return out;
}

// A panel the scene looks up and moves but that the demo's set has no picture for: drawn
// as nothing rather than as a slab.
LayoutControl ClearPanel(int32_t id, int32_t parent, int32_t x, int32_t y, int32_t w, int32_t h) {
  LayoutControl panel = Panel(id, parent, x, y, w, h);
  panel.fields[2] = -2;
  panel.fields[7] = 0;
  return panel;
}

// The scene's chat list for the rows of server notices, see-through over the set: it keeps
// only the rows it shows, the newest last, so it needs no scroll bar (an empty list's bar
// would stand alone on the screen).
LayoutControl NoticeRows(int32_t x, int32_t y, int32_t w, int32_t rows) {
  return {6, {65667, 0, -1, rows, rows, x, y, w, rows * 18, 0, 4, 1, 0}, {}};
}

LayoutControl Edit(int32_t id, int32_t parent, int32_t limit, int32_t password, int32_t x = 0, int32_t y = 0) {
  return {13, {id, parent, -2, x, y, 100, 17, static_cast<int32_t>(0xFFFFFFFF), 1, static_cast<int32_t>(0xFF101010), 1, 0,
               limit, password}, ""};
}

}  // namespace

std::vector<LayoutControl> SelectServerLayout() {
  // The form is a picture: the list's fade tints it white, which a picture keeps as drawn
  // (a plain colour would turn white).
  LayoutControl form = Panel(65537, 0, 340, 170, 285, 270);
  form.fields[2] = -texturefiles::kServerFormSet;
  form.fields[7] = static_cast<int32_t>(0xFFFFFFFF);
  // The frame's picture is a texture set (index -set), which the scene cuts in three.
  LayoutControl frame = Panel(65870, 0, 355, 205, 255, 190);
  frame.fields[2] = -texturefiles::kLoginFrameSet;
  frame.fields[7] = static_cast<int32_t>(0xFFFFFFFF);
  // Each list leaves its rows (63 and 133 units wide) clear of its scroll bar.
  return WithButtonPlates({form,
          List(65542, 65537, 12, 40, 80, 8),
          List(65543, 65537, 104, 40, 160, 10),
          Button(65538, 65537, 26, 226, 95, 27, 1),
          Button(65539, 65537, 164, 226, 95, 27, 2),
          Label(65540, 65537, 14, 14, 63, 20, 3),
          Label(65541, 65537, 100, 14, 150, 20, 4),
          Label(311, 0, 300, 10, 180, 24, 5),
          Label(312, 0, 482, 10, 180, 24, 6),
          ClearPanel(5635, 0, 0, 560, 965, 40),
          ClearPanel(5636, 0, 0, 0, 20, 600),
          frame,
          Edit(65871, 65870, 12, 0),
          Edit(65872, 65870, 11, 1),
          PlatedButton(65873, 65870, 36, 129, 93, 20, 7),
          PlatedButton(65874, 65870, 135, 129, 93, 20, 8),
          PlatedButton(65875, 65870, 68, 157, 122, 22, 9),
          Label(65876, 65870, 0, 14, 255, 20, 10),
          Label(65877, 65870, 57, 51, 50, 17, 11),
          Label(65878, 65870, 57, 73, 50, 17, 12)});
}

std::vector<LayoutControl> SelectCharLayout() {
  std::vector<LayoutControl> c = {
      // The selection view's frame, which the creation view hides: the selected character's
      // information at the bottom left, captions and values, with the enter button at its
      // foot.
      Panel(1281, 0, 0, 0, 4, 4),
      Panel(1054274, 1281, 30, 200, 300, 392),
      Label(5656, 1054274, 54, 4, 137, 18, 20),
      Label(5639, 1054274, 13, 53, 60, 15, 21), Label(5640, 1054274, 13, 69, 60, 15, 22),
      Label(5641, 1054274, 13, 101, 60, 15, 23), Label(5642, 1054274, 118, 101, 38, 15, 42),
      Label(5643, 1054274, 13, 117, 60, 15, 24),
      Label(5653, 1054274, 13, 136, 60, 15, 25),
      Label(1286, 1054274, 73, 53, 164, 15, 0), Label(1288, 1054274, 73, 69, 164, 15, 0),
      Label(1312, 1054274, 73, 85, 164, 15, 0), Label(1289, 1054274, 73, 101, 45, 15, 0),
      Label(1313, 1054274, 156, 101, 81, 15, 0), Label(1314, 1054274, 73, 117, 82, 15, 0),
      Label(1315, 1054274, 156, 117, 81, 15, 0), Label(1296, 1054274, 73, 136, 82, 15, 0),
      // The attribute and the three skill trees, captioned by the character's class.
      Label(5648, 1054274, 13, 271, 75, 15, 0), Label(5649, 1054274, 13, 287, 75, 15, 0),
      Label(5650, 1054274, 13, 303, 75, 15, 0), Label(5651, 1054274, 13, 319, 75, 15, 0),
      Label(1321, 1054274, 88, 271, 47, 15, 0), Label(1322, 1054274, 88, 287, 47, 15, 0),
      Label(1323, 1054274, 88, 303, 47, 15, 0), Label(1324, 1054274, 88, 319, 47, 15, 0),
      Panel(1377, 1054274, 200, 4, 32, 32),
      // The scene's buttons: enter (at the information panel's foot), back, and the delete
      // button the card panel stands in for.
      PlatedButton(4612, 1054274, 70, 350, 160, 32, 26), PlatedButton(5673, 0, 20, 20, 95, 27, 8),
      Button(4615, 0, 580, 540, 95, 27, 27), Button(4616, 0, 580, 500, 95, 27, 0),
      Panel(1282, 0, 0, 0, 4, 4), Panel(1283, 0, 0, 0, 4, 4),
      Label(1537, 0, 330, 20, 300, 24, 28),
      // The creation panel: the class, its values and description, the name and two buttons.
      Panel(1542, 0, 514, 35, 250, 380),
      Label(5661, 1542, 54, 4, 137, 18, 29), Label(5662, 1542, 10, 29, 71, 15, 30), Label(5666, 1542, 81, 29, 146, 15, 0),
      Label(5657, 1542, 10, 70, 50, 16, 31), Label(5658, 1542, 10, 86, 50, 16, 32),
      Label(5659, 1542, 10, 102, 50, 16, 33), Label(5660, 1542, 10, 118, 50, 16, 34),
      Label(1562, 1542, 192, 70, 44, 16, 0), Label(1563, 1542, 192, 86, 44, 16, 0),
      Label(1564, 1542, 192, 102, 44, 16, 0), Label(1565, 1542, 192, 118, 44, 16, 0),
      List(5671, 1542, 8, 159, 228, 8), Label(5665, 1542, 10, 329, 92, 17, 35),
      Edit(4626, 1542, 12, 0, 102, 329),
      PlatedButton(1545, 1542, 20, 352, 95, 24, 36),
      PlatedButton(1552, 1542, 135, 352, 95, 24, 8),
      // The delete panel (the typed confirmation is hidden) and the name panel.
      Panel(65885, 0, 340, 240, 285, 120), Label(65888, 65885, 0, 14, 285, 20, 37),
      Edit(65889, 65885, 15, 1, 92, 50), Button(65886, 65885, 36, 84, 95, 24, 38), Button(65887, 65885, 154, 84, 95, 24, 8),
      Panel(1568, 0, 340, 240, 285, 120), Label(1570, 1568, 0, 14, 285, 20, 39),
      Edit(1569, 1568, 12, 0, 92, 50), Button(628, 1568, 36, 84, 95, 24, 38), Button(629, 1568, 154, 84, 95, 24, 8),
      Panel(66128, 0, 340, 240, 285, 120),
      NoticeRows(340, 420, 290, 6),
  };
  return WithButtonPlates(c);
}

std::vector<LayoutControl> SelectCharKeypad() {
  std::vector<LayoutControl> c = {Panel(66432, 0, 0, 0, 300, 220), Edit(66447, 66432, 9, 1, 100, 30)};
  for (int32_t id = 66437; id <= 66446; ++id) c.push_back(Button(id, 66432, 0, 0, 37, 37, 0));
  c.push_back(Button(66433, 66432, 0, 0, 81, 24, 38));
  c.push_back(Button(66434, 66432, 0, 0, 81, 24, 40));
  c.push_back(Button(66435, 66432, 0, 0, 81, 24, 41));
  return c;
}

std::string WriteColorLines(const std::vector<std::pair<uint32_t, std::string>>& lines) {
  std::string text;
  char head[16];
  for (const auto& [color, line] : lines) {
    std::snprintf(head, sizeof head, "%06X", color & 0xFFFFFF);
    text += head + (" " + line) + "\n";
  }
  return text;
}

std::string WriteNumberedLines(
    const std::vector<std::pair<int32_t, std::pair<uint32_t, std::string>>>& lines) {
  std::string text;
  char head[32];
  for (const auto& [number, entry] : lines) {
    // The number is padded so that the text starts at index 10.
    std::snprintf(head, sizeof head, "%-3d %06X", number, entry.first & 0xFFFFFF);
    text += head + (" " + entry.second) + "\n";
  }
  return text;
}

std::vector<uint8_t> WriteCameraPath(const std::vector<CameraPointSpec>& points, int64_t count) {
  tools::ByteWriter out;
  out.U32(static_cast<uint32_t>(count >= 0 ? count : static_cast<int64_t>(points.size())));
  for (const CameraPointSpec& p : points)
    out.U32(p.time).U16(p.relative).U16(0).F32(p.x).F32(p.y).F32(p.z).F32(p.yaw).F32(p.pitch);
  return out.Bytes();
}

std::string WriteVersionIni(int32_t version) {
  return "[client]\ncliver=" + std::to_string(version) + "\n";
}

std::string WriteMeshList(const std::vector<std::pair<int32_t, std::string>>& meshes) {
  std::string text;
  for (const auto& [index, path] : meshes) text += std::to_string(index) + " " + path + "\r\n";
  return text;
}

std::string WriteSkinList(const std::vector<SkinSpec>& skins) {
  std::string text;
  for (const SkinSpec& s : skins)
    text += std::to_string(s.skinType) + " " + std::to_string(s.motionCount) + " " +
            std::to_string(s.partCount) + " " + s.prefix + "\r\n";
  return text;
}

std::vector<uint8_t> WriteBoneFile(const std::vector<std::pair<int32_t, int32_t>>& pairs) {
  tools::ByteWriter out;
  for (const auto& [parent, bone] : pairs) out.I32(parent).I32(bone);
  return out.Bytes();
}

std::vector<uint8_t> WriteAnimation(uint32_t frames, uint32_t bones) {
  tools::ByteWriter out;
  out.U32(frames).U32(bones);
  for (uint32_t f = 0; f < frames; ++f)
    for (uint32_t b = 0; b < bones; ++b) {
      const float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, static_cast<float>(f), static_cast<float>(b), 0, 1};
      for (float v : m) out.F32(v);
    }
  return out.Bytes();
}

std::vector<uint8_t> WriteObjectBin(const std::vector<uint8_t>& plain) {
  tools::ByteWriter out;
  uint32_t sum = 0;
  for (size_t i = 0; i < dataformat::kObjectFootprintBytes; ++i) {
    const uint8_t stored = dataformat::ScrambleObjectByte(i < plain.size() ? plain[i] : 0, i);
    sum += dataformat::ObjectCheckTerm(stored, i);
    out.U8(stored);
  }
  out.U32(sum);
  return out.Bytes();
}

std::string WriteServerGroups(const std::vector<std::pair<int32_t, std::string>>& groups) {
  std::string text;
  for (const auto& [number, name] : groups) text += std::to_string(number) + " " + name + "\n";
  return text;
}

namespace {

bool Save(const std::filesystem::path& folder, const std::string& name,
          const std::vector<uint8_t>& bytes) {
  std::filesystem::create_directories((folder / name).parent_path());
  return tables::SaveFile((folder / name).string(), bytes);
}

bool Save(const std::filesystem::path& folder, const std::string& name, const std::string& text) {
  std::filesystem::create_directories((folder / name).parent_path());
  return tables::SaveFile((folder / name).string(), text);
}

}  // namespace

namespace {

// The render device's shader files: the game's skinning shaders, so that skinned models
// bend with their bones; the effect shaders are small programs of our own.
bool SaveShaders(const std::filesystem::path& folder) {
  const auto vertex = shaderasm::Assemble("vs_1_1\ndcl_position v0\nm4x4 oPos, v0, c2\nmov oD0, c1\n");
  const auto pixel = shaderasm::Assemble("ps_1_1\nmov r0, v0\n");
  if (!vertex.tokens || !pixel.tokens) return false;
  const auto vertexBytes = shaderasm::ToBytes(*vertex.tokens);
  const auto pixelBytes = shaderasm::ToBytes(*pixel.tokens);
  static constexpr std::span<const uint32_t> kSkinning[] = {kSkinMesh1, kSkinMesh2, kSkinMesh3, kSkinMesh4,
                                                            kSkinMesh5, kSkinMesh6, kSkinMesh7, kSkinMesh8};
  bool ok = true;
  for (size_t n = 0; n < std::size(kSkinning); ++n)
    ok &= Save(folder, "Shader/skinmesh" + std::to_string(n + 1) + ".bin",
               shaderasm::ToBytes({kSkinning[n].begin(), kSkinning[n].end()}));
  for (int n = 1; n <= 4; ++n) ok &= Save(folder, "Shader/vseffect" + std::to_string(n) + ".bin", vertexBytes);
  for (int n = 1; n <= 6; ++n) ok &= Save(folder, "Shader/pseffect" + std::to_string(n) + ".bin", pixelBytes);
  return ok;
}

}  // namespace

std::vector<uint8_t> WriteToneWave(int hertz, int milliseconds, uint32_t rate) {
  const uint32_t frames = rate * static_cast<uint32_t>(milliseconds) / 1000;
  tools::ByteWriter out;
  out.Raw("RIFF", 4).U32(36 + frames * 2).Raw("WAVE", 4);
  out.Raw("fmt ", 4).U32(16).U16(1).U16(1).U32(rate).U32(rate * 2).U16(2).U16(16);
  out.Raw("data", 4).U32(frames * 2);
  for (uint32_t i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / rate;
    out.I16(static_cast<int16_t>(std::lround(12000.0 * std::sin(2.0 * M_PI * hertz * t))));
  }
  return out.Bytes();
}

std::string WriteSoundList(const std::vector<SoundSpec>& sounds) {
  std::string text;
  for (const SoundSpec& sound : sounds) {
    text += std::to_string(sound.index) + " " + sound.name + " " + std::to_string(sound.copies) + "\n";
  }
  return text;
}

namespace {

// The base byte of lava tiles: ground texture 170.
constexpr uint8_t kDemoLavaBase = 160;

// Field 16/16: rolling hills, green in the hollows and brown on the tops.
terrain::FieldSpec DemoField() {
  terrain::FieldSpec field;
  field.name = "Vale de Rynhallow";
  field.fieldX = field.fieldY = 16;
  for (int row = 0; row < terrain::kTiles; ++row) {
    for (int column = 0; column < terrain::kTiles; ++column) {
      const double wave = std::sin(column * 0.21) * std::cos(row * 0.17);
      const double height = 40 * wave + 12 * std::sin((column + row) * 0.5);
      terrain::TileSpec& tile = field.At(column, row);
      tile.height = static_cast<int8_t>(std::lround(height));
      const double t = (wave + 1) * 0.5;  // 0 low .. 1 high
      const auto mix = [t](int low, int high) { return static_cast<uint32_t>(std::lround(low + (high - low) * t)); };
      tile.colour = 0xFF000000u | mix(70, 150) << 16 | mix(140, 110) << 8 | mix(50, 60);
      tile.base = t > 0.7 ? 1 : 0;  // bare earth on the crests
    }
  }
  return field;
}

// Field 16/26, in the first lava zone: dark earth around a pool of lava (ground texture
// 170, whose tiles throw sparks, embers and fire) near its south-west corner.
terrain::FieldSpec DemoLavaField() {
  terrain::FieldSpec field;
  field.name = "Terras de Brasa";
  field.fieldX = 16, field.fieldY = 26;
  for (int row = 0; row < terrain::kTiles; ++row)
    for (int column = 0; column < terrain::kTiles; ++column) {
      terrain::TileSpec& tile = field.At(column, row);
      const double dx = (column - 31.5) / 6, dz = (row - 13.5) / 8;
      const bool lava = dx * dx + dz * dz < 1;
      tile.base = lava ? kDemoLavaBase : 1;
      tile.height = static_cast<int8_t>(lava ? 0 : 6 + (column + row) % 3);
      tile.colour = lava ? 0xFFFFFFFF : 0xFF807060;
    }
  return field;
}

// The demo house: a plain object whose type is the mesh it draws, standing on the hills of
// field 16/16 where the server-selection camera path passes, raising the ground under it by
// footprint 1.
constexpr int32_t kDemoHouseType = 700;
constexpr int32_t kDemoFloorType = 701;  // the character scene's stage
constexpr int32_t kDemoWallType = 712;   // the wall behind the character scene's house
constexpr int32_t kDemoStageType = 713;  // the creation view's raised stage

// The motions of the demo skins. Skin 0 (rows of animation actions: 0 stand, 1 walk,
// 2 attack, 3 dying, 4 dead) stands, walks, runs, attacks and dies on foot and sits standing
// on a mount; the mount skin 29 (rows are its animations: 0 stand, 1 walk, 2 dying, 3 dead),
// which the demo's golem wears too, stands, walks and falls; skin 2 has no rows.
std::vector<MotionBlock> DemoMotions() {
  auto row = [](int32_t animation, int32_t frameTime) {
    Motion m;
    for (int v = 0; v < 4; ++v) m.animation[v] = animation, m.frameTime[v] = frameTime;
    return m;
  };
  MotionBlock knight{0, std::vector<Motion>(56, row(0, 60))};
  knight.motions[2] = row(1, 40);
  knight.motions[3] = row(1, 30);
  for (int attack = 4; attack <= 6; ++attack) knight.motions[static_cast<size_t>(attack)] = row(2, 50);
  // Dying (motion 11) slumps over half a second; dead (12) stays slumped.
  knight.motions[11] = row(3, 120);
  knight.motions[12] = row(4, 200);
  MotionBlock mount{29, std::vector<Motion>(56, row(0, 60))};
  mount.motions[2] = row(1, 40);
  mount.motions[3] = row(1, 30);
  // A monster struck to nothing topples over half a second and lies there.
  mount.motions[11] = row(2, 120);
  mount.motions[12] = row(3, 200);
  return {knight, mount, {2, {}}};
}
constexpr float kDemoHouseX = 70, kDemoHouseZ = 47;  // field-local
constexpr int32_t kDemoBrazierType = 506;  // also the number of its flame mesh
constexpr int32_t kStartFlashMesh = 703;    // the flash of a character arriving
// An item's use kind (its effect code 38): 1 is drunk from the inventory.
constexpr int16_t kUseKindCode = 38, kDrinkUse = 1;

terrain::FieldObjectSpec DemoHouse() {
  terrain::FieldSpec field = DemoField();
  const int column = static_cast<int>(kDemoHouseX) / 2, row = static_cast<int>(kDemoHouseZ) / 2;
  terrain::FieldObjectSpec house;
  house.type = kDemoHouseType;
  house.x = kDemoHouseX, house.z = kDemoHouseZ;
  house.height = static_cast<float>(field.At(column, row).height) * 0.1f;
  house.angle = 0.6f;
  house.param1 = 0, house.param2 = 1;
  return house;
}

// A brazier (type 506) a few units south-east of the house: a pulsing flame mesh, and
// outside the field scene a warm glow on the ground under it.
terrain::FieldObjectSpec DemoBrazier() {
  constexpr float kX = 73.5f, kZ = 44.5f;  // field-local
  terrain::FieldSpec field = DemoField();
  terrain::FieldObjectSpec brazier;
  brazier.type = kDemoBrazierType;
  brazier.x = kX, brazier.z = kZ;
  brazier.height = static_cast<float>(field.At(static_cast<int>(kX) / 2, static_cast<int>(kZ) / 2).height) * 0.1f;
  brazier.sizeA = 1.5f, brazier.sizeB = 1.5f;
  return brazier;
}

// The character scene's set at the field's corner, where the characters stand in a ring
// around (4.5, 4.5): the stage under them, the house behind them and the brazier beside;
// and the creation view's raised stage, turned to face its camera, under the four class
// figures, which stand in a row across (31.6, 31.6) at the height the scene gives them
// (4.09), 1.5 units behind its front edge, so that a camera below its top loses little of
// their feet. The set's ground is never drawn in this scene: without the stage the figures
// would stand over nothing. A wall across the view right behind the house hides the class
// figures, which stand some 20 units further on, from the selection view; the creation
// path rests with its eye past it and the glide toward a picked figure passes over it.
std::vector<terrain::FieldObjectSpec> CharacterSetObjects() {
  terrain::FieldObjectSpec floor;
  floor.type = kDemoFloorType;
  floor.x = 4.5f, floor.z = 4.5f;
  terrain::FieldObjectSpec classStage;
  classStage.type = kDemoStageType;
  classStage.x = 34.8f, classStage.z = 34.8f, classStage.height = 4.09f, classStage.angle = 0.785398f;
  terrain::FieldObjectSpec house = DemoHouse();
  house.x = 13, house.z = 14, house.height = 0, house.angle = 0.785398f;
  terrain::FieldObjectSpec wall;
  wall.type = kDemoWallType;
  wall.x = 15.8f, wall.z = 15.8f, wall.angle = 0.785398f;
  terrain::FieldObjectSpec brazier = DemoBrazier();
  brazier.x = 10, brazier.z = 2, brazier.height = 0;
  return {floor, classStage, house, wall, brazier};
}

// object.bin's plain masks: mask 1 a 6 x 6 block of 2 in the middle.
std::vector<uint8_t> DemoFootprints() {
  std::vector<uint8_t> plain(2 * 256, 0);
  for (int row = 5; row < 11; ++row)
    for (int column = 5; column < 11; ++column) plain[256 + static_cast<size_t>(row) * 16 + static_cast<size_t>(column)] = 2;
  return plain;
}

// A 64 x 64 texture of `colour` speckled by a fixed hash, so tiles show a grain.
std::vector<uint32_t> Speckled(uint32_t colour, int spread) {
  std::vector<uint32_t> pixels(64 * 64);
  for (uint32_t i = 0; i < pixels.size(); ++i) {
    const uint32_t hash = (i * 2654435761u) >> 24;
    const int shift = static_cast<int>(hash % static_cast<uint32_t>(2 * spread + 1)) - spread;
    uint32_t pixel = colour & 0xFF000000u;
    for (int channel = 0; channel < 24; channel += 8) {
      const int value = static_cast<int>((colour >> channel) & 0xFF) + shift;
      pixel |= static_cast<uint32_t>(std::clamp(value, 0, 255)) << channel;
    }
    pixels[i] = pixel;
  }
  return pixels;
}

// The demo field's tile textures: entry 10 + base byte on the first stage and 256 + overlay
// byte, a light grain, over it; entry 0 stays the writers' own grass.
bool SaveFieldTextures(const std::filesystem::path& folder) {
  std::string error;
  bool ok = true;
  const auto save = [&](const char* name, uint32_t colour, int spread) {
    const std::vector<uint8_t> file = texturefiles::WriteRnt(texturefiles::WriteTga(64, 64, Speckled(colour, spread)), error);
    ok &= !file.empty() && Save(folder, name, file);
  };
  save("Env/meadow.rnt", 0xFFB0D890, 18);
  save("Env/earth.rnt", 0xFFC8B090, 24);
  save("Env/grain.rnt", 0xFFE8E8E8, 20);
  save("Env/lava.rnt", 0xFFF05010, 40);
  ok &= Save(folder, "Env/EnvTextureList3.bin",
             texturefiles::WriteTextureList({{0, "Env\\grass.rnt", 'N'},
                                             {10, "Env\\meadow.rnt", 'N'},
                                             {11, "Env\\earth.rnt", 'N'},
                                             {kDemoLavaBase + 10, "Env\\lava.rnt", 'N'},
                                             {256, "Env\\grain.rnt", 'N'}},
                                            512));
  return ok;
}

// A class figure's items in "UI\selchar.txt" (the face is the demo knight's).
struct ShowcaseRecordSpec {
  int helm, armour, mount, hand5, hand6;
};

// What the character scene reads beside the set "env\character.*": its layout, its two
// camera paths (the selection path ends at the scene's fixed view whatever it holds), the
// four class showcase characters from the demo items and the classes' descriptions (class
// 1 is the knight in the demo's texts).

bool SaveCharacterSelection(const std::filesystem::path& folder, bool demo) {
  bool ok = Save(folder, "UI/SelCharScene2.bin", WriteLayout(SelectCharLayout()));
  ok &= SaveFieldSceneLayout(folder.string());
  ok &= Save(folder, "UI/SelCamAction.bin",
             WriteCameraPath({{0, 0, 2062, 0, 2062, 0.785398f, -0.35f}, {1500, 0, 2047.2f, 1.7f, 2047.2f, 0.785398f, -0.2094f}}));
  // The creation path moves from the ring to face the class figures' raised stage from
  // below, as from a hall's floor, at yaw pi/4 and a shallow pitch, so that the figures
  // stand whole in the window's upper third, under the title. It rests a little past
  // (2072, 2072), where the glide toward a picked figure starts: its eye (9.3 units back on
  // x and z, 2.1 high) stands past anything between the ring and the stage.
  ok &= Save(folder, "UI/CreCamAction.bin",
             WriteCameraPath({{0, 0, 2062, 0, 2062, 0.785398f, -0.3f}, {1500, 0, 2074.5f, 5.5f, 2074.5f, 0.785398f, -0.1f}}));
  // Each class its own figure: the warrior with the golden sword and the shield, the knight
  // (class 1) as the demo knight, the beast bare-handed in its tunic, the hunter mounted.
  const ShowcaseRecordSpec figures[4] = {{kDemoHelmItem, kDemoArmourItem, 0, 7, kDemoLongSwordItem},
                                         {kDemoHelmItem, kDemoArmourItem, 0, 7, 1},
                                         {0, 0, 0, 0, 0},
                                         {kDemoHelmItem, 0, kDemoMountItem, 0, 1}};
  char record[96];
  std::string showcase;
  for (const ShowcaseRecordSpec& f : figures) {
    std::snprintf(record, sizeof record, "%d,%d,%d,%d,%d,%d,0\r\n", kDemoFaceItem, f.helm, f.armour, f.mount, f.hand5, f.hand6);
    showcase += record;
  }
  ok &= Save(folder, "UI/selchar.txt", showcase);
  // The description list shows a row a line and never wraps one: each line fits the list's
  // 228 units at the interface font.
  struct Description {
    const char *file, *first, *second;
  };
  const Description descriptions[] = {
      {"UI/chardescsteel.txt", "Guerreiro de aço,", "forte e resistente."},
      {"UI/chardescaelith.txt", demo ? "Cavaleiro de Aelith," : "Maga de Aelith,",
       demo ? "escudo e gelo." : "mestre dos elementos."},
      {"UI/chardescbeast.txt", "Fera das florestas,", "rápida e feroz."},
      {"UI/chardeschunter.txt", "Caçador das planícies,", "certeiro à distância."}};
  for (const Description& d : descriptions)
    ok &= Save(folder, d.file, WriteColorLines({{0xE8DCC0, d.first}, {0xE8DCC0, d.second}}));
  return ok;
}

}  // namespace

std::string WriteLoginProfile(const std::string& serverAddress, const LoginSetup& login) {
  return "save_credentials=1\nremember_user=1\nauto_login=1\nuse_direct_ip=1\nserver_ip=" + serverAddress +
         "\nserver_group=0\nserver_channel=0\naccount=" + login.account + "\npassword=" + login.password +
         "\nauto_enter_char=1\nchar_slot=" + std::to_string(login.characterSlot) + "\n";
}

std::string WriteServerStatus(const std::vector<int32_t>& values, bool lineBreaks) {
  std::string text;
  for (int32_t value : values) text += std::to_string(value) + (lineBreaks ? "\n" : "\\n");
  return text;
}

std::string WriteUIStrings(const std::map<int, std::string>& strings) {
  std::string text;
  for (const auto& [number, word] : strings) text += std::to_string(number) + " " + word + "\n";
  return text;
}

// The crafting skill's list: a shield from a sword and three single potions, a sword from
// a shield; and the two recipes of the mixing NPC of face 67 on field (13, 13): a potion
// from a sword, a sword from a shield and three potions.
std::vector<uint8_t> DemoMixList() {
  std::vector<tables::MixRecipeSpec> recipes(4);
  recipes[0] = {1, {0, 0, 0}, kDemoShieldItem, {{43, 1}}, 960, {{0, kDemoSwordItem}, {1, 1}}, 500};
  recipes[1] = {2, {0, 0, 0}, kDemoSwordItem, {}, 960, {{0, kDemoShieldItem}}, 1000};
  recipes[2] = {3, {67, 13, 13}, kDemoLifePotionItem, {}, 960, {{0, kDemoSwordItem}}, 0};
  recipes[3] = {4, {67, 13, 13}, kDemoSwordItem, {}, 960, {{0, kDemoShieldItem}, {1, 1}}, 2500};
  tables::MixCategorySpec potions;
  potions.index = 1;
  potions.nameEntry = 310;
  potions.amount = 3;
  potions.templateIndex = kDemoLifePotionItem;
  return tables::WriteMixList(recipes, {potions});
}

bool MakeGameFolder(const std::string& path, const std::string& serverAddress, const LoginSetup* login, FolderUse use) {
  const std::filesystem::path folder(path);
  const bool demo = use == FolderUse::kDemo;
  std::map<int, std::string> strings = {
      // Every scene's message box: its title and its two captions.
      {kMessageBoxTitleEntry, "Mensagem"}, {kMessageBoxOkEntry, "OK"}, {kMessageBoxCancelEntry, "Cancelar"},
      {13, "Conexão perdida."},
      {132, "Você foi desconectado."},
      {1005, "Bem-vindo, %s!"},
      {1010, "Servidor em manutenção."},
      // Server selection and login.
      {2, "Voltar para a lista de servidores?"}, {3, "Conta muito curta."}, {4, "Conta muito longa."},
      {5, "Senha inválida."}, {7, "Conectando..."}, {8, "Falha ao conectar."}, {9, "Abrir o site do jogo?"},
      {10, "O navegador será aberto."}, {11, "Voltar para a lista?"}, {12, "Conta ou senha incorreta."},
      {22, "Sair do jogo?"}, {23, "Lendo os servidores..."}, {24, "Escolha um canal."}, {25, "Canal cheio."},
      {66, "Servidor %d"}, {68, "Servidor %d-%d"},
      // Character selection: refusals, questions, class and area names.
      {14, "Escolha um personagem ou uma classe."}, {15, "Nome muito curto."}, {16, "Nome muito longo."},
      {17, "Nome inválido."}, {18, "Apagar este personagem?"}, {19, "Personagem não encontrado."},
      {20, "Nome já existe."}, {21, "Personagem bloqueado."}, {121, "Guerreiro"}, {122, "Maga"}, {123, "Fera"},
      {124, "Caçador"}, {125, "Rynhallow"}, {126, "Porto Azul"}, {127, "Vila Velha"}, {173, "Deserto"},
      {321, "Montanhas"}, {149, "Apagar %s?"}, {200, "O nome será pedido em seguida."}, {201, "%s foi apagado."},
      {202, "Digite o nome do personagem."}, {203, "Nome diferente."}, {204, "Não foi possível apagar."},
      {205, "Personagem em uma guilda."}, {206, "Aguarde..."}, {294, "Especial"}, {1131, "Tente mais tarde."},
      // Each class's attribute and skill-tree names.
      {242, "Vigor"}, {243, "Lâmina"}, {244, "Escudo"}, {245, "Fúria"},
      {246, "Vigor"}, {247, "Fogo"}, {248, "Gelo"}, {249, "Luz"},
      {250, "Vigor"}, {251, "Garra"}, {252, "Instinto"}, {253, "Selva"},
      {254, "Vigor"}, {255, "Arco"}, {256, "Armadilha"}, {257, "Vento"},
      // The same trees' names over the skill window's tree columns, class by class.
      {107, "Lâmina"}, {108, "Escudo"}, {109, "Fúria"}, {110, "Fogo"}, {111, "Gelo"}, {112, "Luz"},
      {113, "Garra"}, {114, "Instinto"}, {115, "Selva"}, {133, "Arco"}, {134, "Armadilha"}, {135, "Vento"},
      // The field's own notices: the safe area, the area panel, the countdowns.
      {42, "Você está em uma área segura."}, {207, "Nível recomendado: %d"}, {208, "%s"}, {211, "Velmora"},
      {223, "Enviando em %d"}, {224, "Saindo em %d"}, {225, "Voltando em %d"},
      // Item mixing: the refusals and the potion category's name.
      {274, "Estes itens não podem ser misturados."}, {310, "Poções"}, {412, "Faltam itens para a mistura."},
      {413, "Faltam peças deste item."}, {414, "Ouro insuficiente."},
      // The item tooltip's row labels and price lines.
      {57, "Preço: %d"}, {58, "Venda: %d"}, {73, "Classe"}, {74, "Nível"}, {79, "Dano"}, {146, "Taxa"},
      // The ferryman's destinations: the title and the three columns' captions.
      {378, "Destinos"}, {380, "Posição"}, {379, "Destino"}, {381, "Custo"},
  };
  // The demo character's items: a sword, a shield and stacks of life and mana potions
  // (drunk by the use of kind 1), each with its
  // picture among the item icons; and the demo knight's look: a face (class code 1, skin 0), a
  // helmet and armour drawn as parts, the sword and shield held as static meshes, and a
  // mount whose model item (2362 - 2045) is of class 28 (mount skin 29), pictured by the
  // third item icon.
  std::vector<tables::ItemSpec> items(8);
  items[0].index = kDemoSwordItem;
  items[0].name = "Espada";
  items[0].mesh = kDemoSwordMesh, items[0].texture = 0;
  items[0].effects = {{21, 1}};
  items[1].index = kDemoShieldItem;
  items[1].name = "Escudo";
  items[1].mesh = kDemoShieldMesh, items[1].texture = 0;
  items[1].positionMask = 128;
  items[2].index = kDemoLifePotionItem;
  items[2].name = "Poção";
  items[2].mesh = kDemoPotionMesh, items[2].texture = 0;
  items[2].effects = {{kUseKindCode, kDrinkUse}};
  items[3].index = kDemoFaceItem;
  items[3].name = "Rosto";
  items[3].mesh = 0, items[3].texture = 0;
  // The face's class code picks the body's skin: 1, a player's class drawn on skin 0. The
  // wearing rules take the face's number (11) as the class value: group 1 (the knight's,
  // tens digit), rank 1.
  items[3].effects = {{18, 1}};
  items[4].index = kDemoHelmItem;
  items[4].name = "Elmo";
  items[4].mesh = 1, items[4].texture = 0;
  items[5].index = kDemoArmourItem;
  items[5].name = "Armadura";
  items[5].mesh = 1, items[5].texture = 0;
  items[6].index = kDemoMountItem;
  items[6].name = "Cavalo";
  items[7].index = kDemoMountItem - 2045;
  items[7].name = "Cavalo de guerra";
  items[7].mesh = 0, items[7].texture = 0;
  items[7].effects = {{18, 28}};
  tables::ItemSpec manaPotion = items[2];
  manaPotion.index = kDemoManaPotionItem;
  manaPotion.name = "Poção de magia";
  items.push_back(manaPotion);
  items.push_back(DemoCannonItemSpec());
  tables::ItemSpec longSword;
  longSword.index = kDemoLongSwordItem;
  longSword.name = "Espada dourada";
  longSword.mesh = kDemoLongSwordMesh, longSword.texture = 0;
  longSword.level = 30, longSword.price = 1200, longSword.positionMask = 192;
  // A knight's sword: its class mask holds the bit of the knight's group.
  longSword.effects = {{18, 2}, {21, 1}, {2, 25}};
  items.push_back(longSword);
  std::map<int, uint32_t> icons = {{kDemoSwordItem, 2},      {kDemoShieldItem, 2},     {kDemoLifePotionItem, 1},
                                   {kDemoManaPotionItem, 1}, {kDemoMountItem, 3},      {kDemoLongSwordItem, 2}};
  std::vector<tables::ServerSpec> servers = {{0, 1, serverAddress}};
  if (login != nullptr) servers = {{0, 0, login->statusUrl}, {0, 1, serverAddress}, {0, 2, serverAddress}, {0, 3, serverAddress}};
  std::vector<tables::HelpSpec> help(2);
  help[0].index = kDemoSwordItem;
  help[0].lines = {{0xFFFFFF, "Uma espada."}};
  help[1].index = kDemoLongSwordItem;
  help[1].lines = {{0xCC9900, "Forjada nas minas de Velmora."}};
  if (demo) {
    for (auto& [number, text] : DemoStringTexts()) strings[number] = text;
    PriceDemoItems(items);
    for (const tables::ItemSpec& icon : DemoKnightSkillIcons()) items.push_back(icon);
    GiveDemoSwordsTheirReach(items);
    icons = DemoItemIcons();
    help = DemoItemHelp();
  }

  bool ok = true;
  ok &= Save(folder, "UI/strdef.bin", tables::WriteStrDef(strings));
  ok &= Save(folder, "ItemList.bin", tables::WriteItemList(items));
  ok &= Save(folder, "Mixlist.bin", DemoMixList());
  ok &= Save(folder, "itemicon.bin", tables::WriteItemIcons(icons));
  ok &= Save(folder, "SkillData.bin", tables::WriteSkillData(DemoKnightSkills()));
  ok &= Save(folder, "serverlist.txt", tables::WriteServerListText(servers));
  ok &= Save(folder, "itemhelp.dat", tables::WriteItemHelp(help));
  ok &= Save(folder, "Lang.txt", std::string("0\n"));
  ok &= Save(folder, "sn.bin", WriteServerGroups({{1, "Rynhallow"}}));
  ok &= Save(folder, "version.ini", WriteVersionIni(1));
  // The town of field 16/16: its first home zone, which the knight enters in; entering, the
  // client reports it, and the demo's road waits for that report.
  ok &= Save(folder, "Env/AttributeMap.dat", tables::WriteAttributeMap({{2052, 2052, 2171, 2163, 0x01}}));
  ok &= Save(folder, "UI/RC.bin", WriteRCTable({{"IDC_SERVER_LIST", 65667}}));
  ok &= Save(folder, "AniSound4.txt", WriteAniSound(DemoMotions()));
  std::map<int, std::string> uiStrings = FieldWindowCaptions();
  if (login != nullptr) {
    ok &= Save(folder, "UI/SelServerScene2.bin", WriteLayout(SelectServerLayout()));
    uiStrings.merge(std::map<int, std::string>{{1, "Entrar"}, {2, "Sair"}, {3, "Grupos"}, {4, "Canais"}, {5, "RYNHALLOW"},
                               {6, "Online"}, {7, "Login"}, {8, "Voltar"}, {9, "Site"}, {10, "Login"},
                               {11, "Conta"}, {12, "Senha"}, {20, "Personagem"}, {21, "Nome"}, {22, "Classe"},
                               {23, "Nível"}, {24, "Experiência"}, {25, "Local"}, {26, "Entrar_no_mundo"},
                               {27, "Apagar"}, {28, "Escolha_uma_classe"}, {29, "Novo_personagem"}, {30, "Classe"},
                               {31, "Força"}, {32, "Agilidade"}, {33, "Vida"}, {34, "Magia"}, {35, "Nome"},
                               {36, "Criar"}, {37, "Digite_a_senha"}, {38, "OK"}, {39, "Digite_o_nome"},
                               {40, "Fechar"}, {41, "Trocar"}, {42, "Ouro"},
                               {236, "Digite_a_senha_numérica."}, {238, "Digite_a_nova_senha."},
                               {239, "Confirme_a_nova_senha."}});
    ok &= Save(folder, "ryn_login.ini", WriteLoginProfile(serverAddress, *login));
  } else {
    // No controls: the backdrop alone, for the tests that read it.
    ok &= Save(folder, "UI/SelServerScene2.bin", std::vector<uint8_t>{});
  }
  ok &= Save(folder, "UI/UIString.txt", WriteUIStrings(uiStrings));
  ok &= SaveCharacterSelection(folder, demo);
  if (login != nullptr && login->numericKeypad) {
    std::vector<LayoutControl> layout = SelectCharLayout();
    for (const LayoutControl& control : SelectCharKeypad()) layout.push_back(control);
    ok &= Save(folder, "UI/SelCharScene2.bin", WriteLayout(layout));
  }
  if (demo) {
    ok &= Save(folder, "UI/interface1.txt", WriteColorLines(DemoHelpLines()));
    for (const auto& [file, lines] : DemoHelpPages()) ok &= Save(folder, file, WriteColorLines(lines));
    ok &= Save(folder, "UI/QuestSubjects.txt", DemoQuestSubjects());
    ok &= Save(folder, "UI/QuestContents.txt", DemoQuestContents());
  }
  ok &= Save(folder, "UI/DemoCamAction4.bin",
             // Over field 16/16: sixteen seconds over the scenery, then round to the demo
             // house, turning slowly while it drifts north-east.
             WriteCameraPath({{0, 0, kSceneryViewX, 0, kSceneryViewZ, kSceneryViewYaw, -0.45f},
                              {16000, 0, kSceneryViewX, 0, kSceneryViewZ, kSceneryViewYaw, -0.45f},
                              {20000, 0, 2100, 0, 2080, 0.8f, -0.45f},
                              {40000, 0, 2130, 0, 2110, 2.4f, -0.45f}}));
  // The entry chime (102), and the sounds the road plays: a character or a class figure picked
  // and the last figure's own (57, 134), swings (21; 27 without a weapon), hits, a death, the
  // windows' click and opening, an item taken, moved and used (41; 54 a scroll's), the
  // knight's skills, the thrust's strike (158) and the bursts, each a short tone of its own
  // pitch; and the footsteps, two a ground kind (182 to 191).
  std::vector<SoundSpec> sounds = {{102, "sound\\enter.wav", 2}};
  ok &= Save(folder, "sound/enter.wav", WriteToneWave(660, 250));
  std::vector<std::tuple<int, int, int>> tones = {{6, 880, 40},    {21, 400, 180},  {27, 360, 150},  {31, 700, 50},
                                                  {33, 520, 120},  {41, 620, 80},   {45, 980, 90},   {51, 560, 70},
                                                  {53, 330, 200},  {54, 740, 110},  {57, 840, 60},   {101, 180, 50},
                                                  {107, 440, 90},  {113, 160, 50},  {114, 300, 120}, {134, 500, 160},
                                                  {158, 210, 140}, {159, 260, 220}, {341, 240, 60}};
  for (int step = 182; step <= 191; ++step) tones.emplace_back(step, 800 - 20 * (step - 182), 60);
  for (const auto& [number, hertz, ms] : tones) {
    const std::string file = "sound\\fx" + std::to_string(number) + ".wav";
    sounds.push_back({number, file, 2});
    ok &= Save(folder, "sound/fx" + std::to_string(number) + ".wav", WriteToneWave(hertz, ms));
  }
  ok &= Save(folder, "sound/soundlist.txt", WriteSoundList(sounds));
  ok &= SaveShaders(folder);
  // The first frame's mesh tables: the skin list, the mesh list and the footprints.
  // Skin 0 is the character "mesh\\ch01" with a body and a head, standing (0101) and
  // walking (0102); mesh 1 is the sky dome, mesh 2 a house, mesh 3 the bounds every
  // character's view-range test reads (the house's, generous), then the knight's sword and
  // shield, the long sword and the potions' flask, 506 a brazier's flame.
  std::vector<SkinSpec> skins = {{0, 6, 8, "mesh\\ch01"}, {29, 4, 1, "mesh\\hr01"}};
  for (const SkinSpec& skin : DemoScenerySkins()) skins.push_back(skin);
  ok &= Save(folder, "Mesh/BoneAni4.txt", WriteSkinList(skins));
  for (const auto& [name, bytes] : meshfiles::DemoMeshFiles()) ok &= Save(folder, name, bytes);
  for (const auto& [name, bytes] : meshfiles::DemoSceneryFiles()) ok &= Save(folder, name, bytes);
  std::vector<std::pair<int32_t, std::string>> meshes = {
      {1, "mesh\\sky.msh"},
      {2, "mesh\\house01.msh"},
      {3, "mesh\\house01.msh"},
      {kDemoSwordMesh, "mesh\\sword01.msh"},
      {kDemoShieldMesh, "mesh\\shield01.msh"},
      {kDemoLongSwordMesh, "mesh\\sword02.msh"},
      {kDemoPotionMesh, "mesh\\potion01.msh"},
      {kDemoBrazierType, "effect\\brazier.msh"},
      {kStartFlashMesh, "effect\\startflash.msh"},
      {kDemoHouseType, "mesh\\house01.msh"},
      {kDemoFloorType, "mesh\\floor01.msh"},
      {kDemoWallType, "mesh\\wall01.msh"},
      {kDemoStageType, "mesh\\stage01.msh"}};
  for (const auto& mesh : DemoSceneryMeshes()) meshes.push_back(mesh);
  ok &= Save(folder, "Mesh/MeshList.txt", WriteMeshList(meshes));
  ok &= Save(folder, "object.bin", WriteObjectBin(DemoFootprints()));
  // The textures the demo meshes name: the house's walls and roof, the sky dome and the
  // character's body, head and equipment.
  std::vector<texturefiles::ModelTexture> modelTextures = {
      {"mesh\\house01.rnt", "Mesh/house01.rnt", 0xFFB09070, 0xFF604830, 'N'},
      {"mesh\\roof01.rnt", "Mesh/roof01.rnt", 0xFFA03020, 0xFF501810, 'N'},
      {"mesh\\floor01.rnt", "Mesh/floor01.rnt", 0xFF8A7A5A, 0xFF5A4A3A, 'N'},
      {"mesh\\wall01.rnt", "Mesh/wall01.rnt", 0xFF9A9080, 0xFF5E5850, 'N'},
      {"mesh\\sky01.rnt", "Mesh/sky01.rnt", 0xFF6090D0, 0xFF6090D0, 'N'},
      {"mesh\\ch010101.rnt", "Mesh/ch010101.rnt", 0xFF3050A0, 0xFF203060, 'N'},
      {"mesh\\ch010201.rnt", "Mesh/ch010201.rnt", 0xFFE0B090, 0xFF906040, 'N'},
      {"mesh\\ch010202.rnt", "Mesh/ch010202.rnt", 0xFFA0A0A8, 0xFF505058, 'N'},
      {"mesh\\ch010302.rnt", "Mesh/ch010302.rnt", 0xFF6080A0, 0xFF304050, 'N'},
      {"mesh\\ch010301.rnt", "Mesh/ch010301.rnt", 0xFF6A8A50, 0xFF3A5028, 'N'},
      {"mesh\\shield01.rnt", "Mesh/shield01.rnt", 0xFFC02020, 0xFF601010, 'N'},
      {"mesh\\sword01.rnt", "Mesh/sword01.rnt", 0xFFE0E0F0, 0xFF8080A0, 'N'},
      {"mesh\\sword02.rnt", "Mesh/sword02.rnt", 0xFFFFD040, 0xFFB08010, 'N'},
      {"mesh\\potion01.rnt", "Mesh/potion01.rnt", 0xFFD02838, 0xFF701018, 'N'},
      {"mesh\\hr010101.rnt", "Mesh/hr010101.rnt", 0xFF805030, 0xFF402810, 'N'},
      // The limbs' parts: greaves, gauntlets and boots, plain (01) and worn (02).
      {"mesh\\ch010401.rnt", "Mesh/ch010401.rnt", 0xFF2A3A60, 0xFF1A2440, 'N'},
      {"mesh\\ch010402.rnt", "Mesh/ch010402.rnt", 0xFF8890A0, 0xFF505868, 'N'},
      {"mesh\\ch010501.rnt", "Mesh/ch010501.rnt", 0xFF7A5030, 0xFF4A3018, 'N'},
      {"mesh\\ch010502.rnt", "Mesh/ch010502.rnt", 0xFF9098A8, 0xFF586070, 'N'},
      {"mesh\\ch010601.rnt", "Mesh/ch010601.rnt", 0xFF5A3A20, 0xFF2A1A10, 'N'},
      {"mesh\\ch010602.rnt", "Mesh/ch010602.rnt", 0xFF707888, 0xFF383E48, 'N'}};
  for (const texturefiles::ModelTexture& texture : DemoSceneryTextures()) modelTextures.push_back(texture);
  terrain::FieldSpec east = DemoField();
  east.fieldX = 17;
  const std::vector<texturefiles::UiPicture> minimap = DemoMinimapTiles({DemoField(), east});
  ok &= texturefiles::SaveTextureFiles(folder, modelTextures, DemoSceneryWaterTextures(), demo ? &minimap : nullptr);
  ok &= SaveFieldTextures(folder);
  ok &= SaveLoadingScreenFiles(folder);
  // The interface font the client registers from its own folder: Debian's copy.
  std::error_code copyError;
  std::filesystem::copy_file(kSystemFontFile, folder / "DejaVuSans.ttf",
                             std::filesystem::copy_options::overwrite_existing, copyError);
  ok &= !copyError;
  // The backdrop field of server and character selection, open on every side; its east
  // edge loads the same land as field 17/16 beside it.
  const std::vector<uint8_t> field = terrain::WriteField(DemoField());
  ok &= Save(folder, "Env/Field1616.trn", field);
  ok &= Save(folder, "Env/Field1716.trn", terrain::WriteField(east));
  ok &= Save(folder, "Env/Field1626.trn", terrain::WriteField(DemoLavaField()));
  // Character selection's ground is never drawn; flat, it never pulls the camera's eye.
  terrain::FieldSpec characterGround;
  characterGround.name = "Character";
  characterGround.fieldX = characterGround.fieldY = 16;
  ok &= Save(folder, "Env/character.trn", terrain::WriteField(characterGround));
  // Field 13/13, where the mixing NPC of face 67 lists its recipes: the same land, open
  // on every side with no neighbour to load.
  terrain::FieldSpec crafting = DemoField();
  crafting.fieldX = 13, crafting.fieldY = 13;
  ok &= Save(folder, "Env/Field1313.trn", terrain::WriteField(crafting));
  ok &= Save(folder, "Env/fields.txt",
             terrain::WriteFieldEdges({{16, 16, 2, 1, 2, 2}, {17, 16, 1, 2, 2, 2}, {13, 13, 2, 2, 2, 2}}));
  // What stands on each: the house with a brazier beside it in view of the demo camera path,
  // then the scenery around them.
  std::vector<terrain::FieldObjectSpec> placed = {DemoHouse(), DemoBrazier()};
  for (const terrain::FieldObjectSpec& object : DemoSceneryObjects(DemoField())) placed.push_back(object);
  const std::vector<uint8_t> objects = terrain::WriteFieldObjects(placed);
  ok &= Save(folder, "Env/Field1616.dat", objects);
  ok &= Save(folder, "Env/Field1716.dat", objects);
  ok &= Save(folder, "Env/Field1313.dat", objects);
  ok &= Save(folder, "Env/character.dat", terrain::WriteFieldObjects(CharacterSetObjects()));
  ok &= Save(folder, "cdata.bin", terrain::WriteCData());
  return ok;
}

bool SaveCharacterSet(const std::string& folder) {
  terrain::FieldSpec field;
  field.name = "Character";
  field.fieldX = 16, field.fieldY = 16;
  return Save(folder, "Env/character.trn", terrain::WriteField(field)) &&
         Save(folder, "Env/character.dat", terrain::WriteFieldObjects({})) &&
         Save(folder, "UI/SelCharScene2.bin", WriteLayout(SelectCharLayout()));
}

bool SaveFieldSceneLayout(const std::string& folder) {
  // The mixing window's and the skill master's descriptions come with the layout.
  const std::string mixing = WriteColorLines({{0xFFCC00, "Mistura de itens"},
                                              {0xFFFFFF, "Coloque os ingredientes nas células e pressione Misturar."},
                                              {0x9B9B9B, "O preço da mistura aparece abaixo da receita."}});
  const std::string skills = WriteColorLines({{0xFFFFFF, "Escolha uma habilidade para aprender."}});
  return Save(folder, "UI/FieldScene2.bin", WriteLayout(FieldSceneLayout())) &&
         Save(folder, "UI/mix4desc.txt", mixing) && Save(folder, "UI/descskillm.txt", skills) &&
         SaveFieldTextLists(folder);
}

std::string WriteMinimapData(const std::vector<MinimapPlace>& places) {
  std::string text;
  for (const MinimapPlace& p : places)
    text += std::to_string(p.x) + " " + std::to_string(p.z) + " " + std::to_string(p.kind) + " " +
            std::to_string(p.labelOffsetX) + " " + std::to_string(p.labelOffsetZ) + " " + p.label + "\n";
  return text;
}

bool SaveFieldTextLists(const std::string& folder) {
  // Fixed places around the demo's town on field 16/16, one of each kind.
  const std::string places = WriteMinimapData({{2100, 2110, 1, 4, -4, "Praça"},
                                               {2080, 2140, 2, 4, -4, "Ferreiro"},
                                               {2130, 2080, 3, 4, -4, "Portal"},
                                               {2150, 2150, 4, 4, -4, "Templo"}});
  std::string destinations;
  for (int i = 0; i < 30; ++i)
    destinations += (i % 10 == 9 ? "FF0000" : "FFFFFF") + std::string(" Destino ") + std::to_string(i) + "\n";
  const std::string help = WriteColorLines({{0x9B9B9B, "Bem-vindo ao mundo."}, {0xFFFFFF, "Use M para o mapa."}});
  return Save(folder, "minimap.dat", places) && Save(folder, "UI/PotalPos.txt", destinations) &&
         Save(folder, "UI/interface.txt", help) && Save(folder, "UI/command.txt", help) &&
         Save(folder, "UI/etc.txt", help) && Save(folder, "UI/interface1.txt", help);
}

bool SaveEmptyField(const std::string& folder, int x, int y) {
  terrain::FieldSpec field;
  field.name = "Empty";
  field.fieldX = static_cast<uint8_t>(x), field.fieldY = static_cast<uint8_t>(y);
  char name[32];
  std::snprintf(name, sizeof name, "Env/Field%02d%02d", x, y);
  return Save(folder, std::string(name) + ".trn", terrain::WriteField(field)) &&
         Save(folder, std::string(name) + ".dat", terrain::WriteFieldObjects({})) &&
         Save(folder, "cdata.bin", terrain::WriteCData());
}

}  // namespace scenefiles
