#pragma once
// The file names of a skinned model's body parts: built from the skin's prefix and the
// part's look pair, then renamed by the fixed rules for files the data shares between
// looks, and replaced by a costume's outfit. Pure functions of their inputs, so the whole
// naming table can be checked without files.
#include <cstdint>
#include <optional>
#include <string>

// The longest names a part may carry: the mesh name fills 32 bytes, the texture 64.
inline constexpr size_t kMaxPartMeshName = 31;
inline constexpr size_t kMaxPartTextureName = 63;

struct PartNames {
  std::string mesh;
  std::string texture;
};

// What the names of one part depend on.
struct PartNameRequest {
  int32_t skinType = 0;
  std::string prefix;      // the skin's file prefix, "mesh\ch01"
  int part = 0;            // 0-based part index
  uint16_t look = 0;       // the part's model number
  uint16_t lookWord = 0;   // the second word of the part's look pair (texture offset in bits 0..11)
  uint16_t firstLookWord = 0;  // the second word of look pair 0 (the skin-85 mount colour)
  int32_t textureVariant = 0;  // 1: the first two parts use the alternate numbering, 2: all
  int32_t costume = 0;
};

// Whether every part of the skin takes its texture from part 01.
bool UsesFirstPartTexture(const std::string& prefix, int part);
// The mount textures that share one merged mesh.
bool IsMergedMountTexture(const std::string& texture);
// Rewrites the names for costumes 8..160 and advances the counter; any other costume goes
// on to GetBasicCostumePartNames.
void GetSpecialPartNames(int32_t costume, std::string& texture, std::string& mesh, int32_t& counter);
// Costumes -1 and 1..7; other numbers change nothing.
void GetBasicCostumePartNames(int32_t costume, std::string& texture, std::string& mesh, int32_t& counter);

// The names of one part; `counter` is the model's costume part counter (1..6). Nothing when
// a name would not fit its field.
std::optional<PartNames> BuildPartNames(const PartNameRequest& request, int32_t& counter);
