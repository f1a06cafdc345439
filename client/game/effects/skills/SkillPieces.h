#pragma once
// What the skill effects share: the pieces they build (billboards, ground rings and decals
// placed and linked into the current scene's effect layer), the measured frame rate they
// thin themselves out by, the meshes they draw, flight times, and the rule that lets a
// deleted effect leave follow-up effects behind.
#include <cstdint>
#include <memory>
#include <optional>

class KNEffectBillBoard;
class KNEffectBillBoard2;
class KNMesh;
class KNShade;
class TreeNode;

// A piece's size: one number for all three axes, or x, y and z.
struct PieceSize {
  PieceSize() : PieceSize(0) {}
  PieceSize(float all) : x(all), y(all), z(all) {}  // NOLINT(google-explicit-constructor)
  PieceSize(float sx, float sy, float sz) : x(sx), y(sy), z(sz) {}
  float x, y, z;
};

inline constexpr int kSkillEffectTextures = 1, kSkillModelTextures = 0;  // mesh texture lists
inline constexpr uint32_t kSkillMeshLife = 180000;                       // ms a fetched mesh stays

// An additive billboard at (x, y, z), its motion base there too, in the effect layer; null
// (nothing kept) without a layer.
KNEffectBillBoard* AddSkillBillboard(int32_t texture, int32_t life, PieceSize size, float growth,
                                     float x, float y, float z, int32_t frames = 1,
                                     int32_t frameMs = 80);
// An additive ground ring at (x, y, z) in the effect layer; null without a layer.
KNEffectBillBoard2* AddSkillRing(int32_t texture, int32_t life, float size, float growth,
                                 int32_t spin, float x, float y, float z);
// An additive decal of effect texture 7 in that colour (the decal's own without one), not
// placed and not linked: for the effects that draw their own decal.
std::unique_ptr<KNShade> MakeSkillDecal(int32_t gridCells, std::optional<uint32_t> argb);
// The same linked into the effect layer; null without a layer.
KNShade* AddSkillDecal(int32_t gridCells, std::optional<uint32_t> argb);
// The same laid at (x, z) with a life in ms.
KNShade* AddSkillDecal(int32_t gridCells, std::optional<uint32_t> argb, float x, float z,
                       int32_t life);

// The render device's measured frames per second; 0 without a device.
float SkillFrameRate();
// The cached mesh of an index from that texture list; null without a mesh manager or mesh.
KNMesh* SkillMesh(int32_t index, int textureList, uint32_t timeToLive = kSkillMeshLife);

// True only while the object manager purges removed nodes of the current scene and that
// scene has an effect layer: an effect deleted with its scene, or outside the purge,
// leaves nothing in the scene that comes next.
bool FollowUpsAllowed();

// (now - start) / span with the difference taken unsigned, so a clock that stepped back
// before the start reads as far past the end.
float AgeRatio(uint32_t now, uint32_t start, uint32_t span);
// The straight distance between two points (x, height, z).
float PointDistance(const float a[3], const float b[3]);
// The whole units of a distance; a distance beyond a million units (or not a number) counts
// as a million, so the products taken of it stay in range.
uint32_t WholeUnits(float distance);
// A flight time in ms: at most 125 unless `unclamped` (the fast-timing switch decides), then 0
// becomes 1 and anything above 5000 becomes 5000.
uint32_t FlightTime(uint32_t ms, bool unclamped = false);
// The point a flying effect aims at on a followed node: its place raised by 1; false (the
// point left alone) when the node is neither an object nor an effect.
bool FollowedTarget(const TreeNode* node, float target[3]);
