#pragma once
// One light source of the point-light pool: a light record of a field-object file (fires and
// glows) or a lamp object, with the terrain-conforming grid its lit disc is drawn on.
#include <cstdint>
#include <vector>

struct LightSourceRecord;

// Position, colour and one texture coordinate set: the terrain grids' vertex (24 bytes).
struct PoolVertex {
  float x, y, z;  // y is the height
  uint32_t colour;
  float u, v;
};
static_assert(sizeof(PoolVertex) == 24);

enum PoolLightKind : int32_t { kRecordLight = 0, kGlowLight = 1, kLampLight = 2 };

struct PoolLight {
  float Position[3] = {};  // x, height, z
  float Color[3] = {};     // before intensity
  float Phase = 0.0f;      // flicker phase, 0..2 pi
  int32_t Kind = kRecordLight;
  float Radius = 5.0f;
  int32_t StartTime = 0;   // glows: when their pulse started (server ms)
  int32_t ContainerIndex = 0;
  int32_t LampIndex = -1;  // lamps: their slot in the container
  uint8_t Visible = 0;     // drawn this frame
  uint8_t GridBuilt = 0;
  std::vector<PoolVertex> GridVertices;
  std::vector<uint16_t> GridIndices;

  // The 2-unit grid over the light's disc, following the ground 0.04 above it.
  void BuildGrid();
};

// A light made from a light record: its kind, radius, start time and colour by type (glows
// by where they stand).
PoolLight LightFromRecord(const LightSourceRecord& record);
// A lamp's pool colour from its light colour: warm, tinted by the lamp's hue.
void LampPoolColour(const float lamp[3], float out[3]);
// The flicker phase of a light at (x, z): a hash of the position, 0 .. 2 pi.
float LightPhase(float x, float z);
// The flickering brightness of records and lamps at server time `now` (ms).
float FlickerIntensity(uint32_t now, float phase, float level);
// The 5-second pulse of a glow that started at `startTime`.
float PulseIntensity(uint32_t now, int32_t startTime);
// 0xFF000000 | colour x intensity, each channel clamped and rounded.
uint32_t LightVertexColour(const float colour[3], float intensity);
