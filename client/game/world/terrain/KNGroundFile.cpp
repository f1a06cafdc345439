// Reading a terrain field and what is derived from it: zone type, open edges, normals,
// the walk-height grid with its blocked edge strips, and "cdata.bin" on first construction.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "game/core/Log.h"
#include "game/core/app/NewApp.h"
#include "game/core/scene/KNScene.h"
#include "game/core/scene/ObjectManager.h"
#include "game/world/terrain/FieldEdges.h"
#include "game/world/terrain/FieldEdgesBuiltIn.h"
#include "game/world/terrain/KNGround.h"
#include "platform/Files.h"
#include "platform/MessageBox.h"
#include "platform/MessageLoop.h"

uint8_t g_CData[8192] = {};
// Stays 1 until ReadCriticalData succeeds, so after a failed attempt the next KNGround constructed
// tries the file again.
int32_t g_CDataPending = 1;
uint32_t g_TerrainEdits = 0;
D3DXVECTOR3 lastPick{0, kOutsideField, 0};
uint8_t g_FieldEdgesTried = 0;

namespace {

constexpr int kTileCount = kFieldTiles * kFieldTiles;
constexpr size_t kTilesBytes = kTileCount * sizeof(TerrainTile);
constexpr int kLongestName = 128;

// Reads "cdata.bin" while it is still pending; false when the construction must end early.
bool ReadCriticalData() {
  KNScene* scene = g_CurrentScene;
  std::FILE* file = platform::OpenFile("cdata.bin", "rb");
  if (file == nullptr) {
    LogPrintf("DataFile NotFound");
    if (scene != nullptr) scene->HaltFieldOnce(4);
    return false;
  }
  const size_t got = std::fread(g_CData, 1, sizeof g_CData, file);
  std::fclose(file);
  // A short file still leaves a defined buffer: the zeroed tail also wipes bytes an earlier
  // attempt may have left there.
  if (got < sizeof g_CData) std::memset(g_CData + got, 0, sizeof g_CData - got);
  // The data has to be in before the field scene is current: with that scene even a good read
  // counts as a failure, asks the window to close and leaves the data pending.
  if (scene != nullptr && scene->Kind == kKindField) {
    LogPrintf("DataFile Error\r\n");
    platform::MessageBox(g_hWnd, "DataFile Error.", "File Error", platform::MB_OK);
    platform::PostMessage(g_hWnd, platform::WM_CLOSE, 0, 0);
    return false;
  }
  g_CDataPending = 0;
  return true;
}

// The whole file in memory; empty when it cannot be opened.
bool ReadWholeFile(const char* path, std::vector<uint8_t>* bytes) {
  std::FILE* file = platform::OpenFile(path, "rb");
  if (file == nullptr) return false;
  uint8_t block[8192];
  size_t got = 0;
  while ((got = std::fread(block, 1, sizeof block, file)) > 0) bytes->insert(bytes->end(), block, block + got);
  std::fclose(file);
  return true;
}

}  // namespace

// The first match wins, so the order matters where the rectangles overlap: field (28, 11) fits
// both the third and the last test and gets 3, while (28, 10) gets 5.
int ZoneTypeOf(int x, int y) {
  if (y > 25 && x >= 9 && x <= 15) return 2;
  if (y > 25) return 1;
  if (x >= 8 && y >= 11 && y <= 12) return 3;
  if (x >= 2 && x <= 10 && y <= 4) return 4;
  if (x >= 26 && x <= 30 && y >= 8 && y <= 12) return 5;
  return 0;
}

KNGround::KNGround() {
  groundMaterial.Diffuse = {1, 1, 1, 0};
  groundMaterial.Specular = {1, 1, 1, 0};
  groundMaterial.Emissive = {0.3f, 0.3f, 0.3f, 0};
  ++g_TerrainEdits;
  if (g_CDataPending == 1 && !ReadCriticalData()) return;
  g_ZoneType = 0;
}

KNGround::~KNGround() { ++g_TerrainEdits; }

int KNGround::LoadField(const char* path) {
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(path, &bytes)) {
    LogPrintf("Contact Support MAPERROR: %s\r\n", path);
    return 0;
  }
  // A name longer than the field's buffer or a file without all tiles is refused whole:
  // reading on would misplace every tile after it or leave tiles undefined.
  const size_t nameLength = bytes.empty() ? 0 : bytes[0];
  // Besides the name, the header is three bytes: the name's length before it, fieldX and fieldY
  // after it. The checks come before the first write, so a refused file leaves the field as it
  // was.
  if (bytes.empty() || nameLength > kLongestName || bytes.size() < 3 + nameLength + kTilesBytes) {
    LogPrintf("Contact Support MAPERROR: %s\r\n", path);
    return 0;
  }
  ++g_TerrainEdits;
  std::memset(fieldName, 0, sizeof fieldName);
  if (nameLength > 0) {
    std::memcpy(fieldName, bytes.data() + 1, nameLength);
    // The last name byte is replaced by the terminator whatever the file holds: a length of 5
    // keeps at most 4 characters.
    fieldName[nameLength - 1] = '\0';
  }
  fieldX = bytes[1 + nameLength];
  fieldY = bytes[2 + nameLength];
  originX = static_cast<float>(fieldX) * 2 * kFieldTiles;
  originZ = static_cast<float>(fieldY) * 2 * kFieldTiles;
  zoneType = g_ZoneType = ZoneTypeOf(fieldX, fieldY);
  ApplyFieldEdges(fieldX, fieldY);
  std::memcpy(tiles, bytes.data() + 3 + nameLength, kTilesBytes);
  // The order matters. Normals use the steps as read, before the next two loops overwrite column 0
  // and row 0 with their inner neighbours. Walk heights use the overwritten steps, and the blocked
  // strips come last because DeriveWalkHeights writes every cell and would erase them.
  DeriveNormals();
  for (int r = 0; r < kFieldTiles; ++r) tiles[r][0].heightStep = tiles[r][1].heightStep;
  for (int c = 0; c < kFieldTiles; ++c) tiles[0][c].heightStep = tiles[1][c].heightStep;
  DeriveWalkHeights();
  BlockClosedEdges();
  return 1;
}

void KNGround::ApplyFieldEdges(int x, int z) {
  if (g_FieldEdgesTried == 0) {
    // Set before the load, so a missing or rejected file is reported once and not retried for
    // later fields.
    g_FieldEdgesTried = 1;
    int line = 0;
    switch (LoadFieldEdges(&line)) {
      case kFieldEdgesMissing:
        LogPrintf("%s: missing or unreadable, using the built-in field edges\r\n", kFieldEdgesFile);
        break;
      case kFieldEdgesLoaded: {
        int count = 0;
        for (const auto& row : g_FieldEdges.present) count += static_cast<int>(std::count(row, row + kFieldGrid, 1));
        LogPrintf("%s: %d fields loaded\r\n", kFieldEdgesFile, count);
        break;
      }
      case kFieldEdgesRejected:
        LogPrintf("%s: invalid line %d, using the built-in field edges\r\n", kFieldEdgesFile, line);
        break;
    }
  }
  if (x >= 0 && x < kFieldGrid && z >= 0 && z < kFieldGrid && g_FieldEdges.present[z][x] != 0) {
    for (int k = 0; k < 4; ++k) edgeOpen[k] = static_cast<uint8_t>(g_FieldEdges.edges[z][x][k]);
    return;
  }
  BuiltInFieldEdges(x, z, edgeOpen);
}

// Averages the unit normals of the four faces around a grid point. With the west step 1 higher,
// the east 1 lower and north and south level, all four are (1, 1, 0) before scaling, giving about
// (0.71, 0.71, 0), which leans downhill. The mean is not normalised again, so it can be shorter
// than 1.
D3DXVECTOR3 KNGround::ComputeNormal(int column, int row) const {
  if (column < 1 || column > 63 || row < 1 || row > 63) return {0, 1, 0};
  // The last row and column have no neighbour beyond them: the edge's own step stands in.
  auto step = [this](int c, int r) {
    return static_cast<float>(Step(std::clamp(c, 0, kFieldTiles - 1), std::clamp(r, 0, kFieldTiles - 1)));
  };
  const float h = step(column, row);
  const float dW = step(column - 1, row) - h, dE = step(column + 1, row) - h;
  const float dN = step(column, row + 1) - h, dS = step(column, row - 1) - h;
  const D3DXVECTOR3 faces[4] = {{dW, 1, -dN}, {-dE, 1, -dN}, {-dE, 1, dS}, {dW, 1, dS}};
  D3DXVECTOR3 sum(0, 0, 0);
  for (const D3DXVECTOR3& f : faces) {
    const float length = std::sqrt(f.x * f.x + f.y * f.y + f.z * f.z);
    sum.x += f.x / length, sum.y += f.y / length, sum.z += f.z / length;
  }
  return {sum.x * 0.25f, sum.y * 0.25f, sum.z * 0.25f};
}

void KNGround::DeriveNormals() {
  for (int r = 1; r <= 62; ++r)
    for (int c = 1; c <= 62; ++c) normals[r][c] = ComputeNormal(c, r);
  for (int r = 0; r < kFieldTiles; ++r) {
    // Columns go before rows: the second loop also copies the columns filled here, so each corner
    // gets the normal of its diagonal inner neighbour.
    normals[r][0] = normals[r][1];
    normals[r][63] = normals[r][62];
  }
  for (int c = 0; c < kFieldTiles; ++c) {
    normals[0][c] = normals[1][c];
    normals[63][c] = normals[62][c];
  }
}

// Splits each tile into 2 by 2 walk cells, each halfway between the tile's mean g and its nearest
// corner, truncated to whole steps. With h = 10 and the other corners 20, g is 17.5, so the cell
// at h gets 13 (from 13.75) and the others 18 (from 18.75).
void KNGround::DeriveWalkHeights() {
  for (int r = 0; r < kFieldTiles; ++r) {
    for (int c = 0; c < kFieldTiles; ++c) {
      const float h = Step(c, r);
      // From index 62 on, the tile is taken as level along that axis: the far corners repeat the
      // near ones.
      const bool inner = c < 62, upper = r < 62;
      const float d = upper ? Step(c, r + 1) : h;
      const float e = inner ? Step(c + 1, r) : h;
      const float f = inner && upper ? Step(c + 1, r + 1) : inner ? Step(c + 1, r) : upper ? Step(c, r + 1) : h;
      const float g = (h + d + e + f) * 0.25f;
      auto cell = [](float v) { return static_cast<int8_t>(static_cast<int>(v)); };
      walkHeights[2 * r][2 * c] = cell((g + h) * 0.5f);
      walkHeights[2 * r][2 * c + 1] = cell((g + e) * 0.5f);
      walkHeights[2 * r + 1][2 * c] = cell((g + d) * 0.5f);
      walkHeights[2 * r + 1][2 * c + 1] = cell((g + f) * 0.5f);
    }
  }
}

// Rows grow northward, columns eastward. A closed edge (0) loses a strip along its whole length;
// where two open edges (1) meet, the corner square is blocked instead, for west and north rows 113
// to 127 of columns 0 to 15.
void KNGround::BlockClosedEdges() {
  auto block = [this](int row0, int row1, int col0, int col1) {
    for (int r = row0; r <= row1; ++r)
      for (int c = col0; c <= col1; ++c) walkHeights[r][c] = kBlockedCell;
  };
  const uint8_t w = edgeOpen[kWest], e = edgeOpen[kEast], s = edgeOpen[kSouth], n = edgeOpen[kNorth];
  if (w == 0) block(0, 127, 0, 14);
  if (e == 0) block(0, 127, 114, 127);
  if (s == 0) block(0, 14, 0, 127);
  if (n == 0) block(114, 127, 0, 127);
  if (w == 1 && n == 1) block(113, 127, 0, 15);
  if (w == 1 && s == 1) block(0, 15, 0, 15);
  if (e == 1 && n == 1) block(113, 127, 113, 127);
  if (e == 1 && s == 1) block(0, 15, 113, 127);
}

// The western field is the source of the seam. The receiver's walkHeights are not derived again
// from the copied steps.
void KNGround::CopySeamEast(KNGround& east) const {
  for (int r = 0; r < kFieldTiles; ++r) {
    east.tiles[r][0].heightStep = tiles[r][63].heightStep;
    east.tiles[r][0].color = tiles[r][63].color;
    east.normals[r][0] = normals[r][63];
  }
}

void KNGround::CopySeamNorth(KNGround& north) const {
  for (int c = 0; c < kFieldTiles; ++c) {
    north.tiles[0][c].heightStep = tiles[63][c].heightStep;
    north.tiles[0][c].color = tiles[63][c].color;
    north.normals[0][c] = normals[63][c];
  }
}

// Links both fields to each other and copies the seam from west to east or south to north,
// whichever of the two was called. This field's old links are dropped before the test, so they are
// gone even when 0 is returned for a field that is not adjacent.
int KNGround::AttachNeighbour(KNGround* other) {
  if (other == nullptr) return 0;
  ++g_TerrainEdits;
  westField = eastField = southField = northField = nullptr;
  if (other->fieldX == fieldX + 1) {
    eastField = other, other->westField = this;
    CopySeamEast(*other);
  } else if (other->fieldX == fieldX - 1) {
    westField = other, other->eastField = this;
    other->CopySeamEast(*this);
  } else if (other->fieldY == fieldY + 1) {
    northField = other, other->southField = this;
    CopySeamNorth(*other);
  } else if (other->fieldY == fieldY - 1) {
    southField = other, other->northField = this;
    other->CopySeamNorth(*this);
  } else {
    return 0;
  }
  return 1;
}
