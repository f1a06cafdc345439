/*
 * Turns mesh records into file bytes, with sizes or counts written ahead of the arrays they
 * describe. The writers copy the record's fields as given and do not compare them with each other,
 * so whoever fills a record must keep format, stride and vertex bytes in step. The append
 * functions build those vertex bytes, and PartFormat and PartStride give matching values for a
 * part.
 */
#include "MeshWriters.h"

#include "common/ByteWriter.h"

namespace meshfiles {

namespace {

void Floats(tools::ByteWriter& out, std::initializer_list<float> values) {
  for (float v : values) out.F32(v);
}

}  // namespace

std::vector<uint8_t> WriteStaticMesh(const StaticMesh& mesh) {
  tools::ByteWriter out;
  out.U32(mesh.format).U32(mesh.stride).U32(static_cast<uint32_t>(mesh.subsets.size()));
  for (const Subset& s : mesh.subsets) out.U32(s.attribId).U32(s.faceStart).U32(s.faceCount).U32(s.vertexStart).U32(s.vertexCount);
  for (size_t i = 0; i < mesh.subsets.size(); ++i) out.Text(i < mesh.textureNames.size() ? mesh.textureNames[i] : "", 11);
  // This size is in bytes, unlike the part file's index count: 36 indices give 72 here.
  out.U32(static_cast<uint32_t>(mesh.indices.size() * 2));
  for (uint16_t index : mesh.indices) out.U16(index);
  out.U32(static_cast<uint32_t>(mesh.vertices.size())).Raw(mesh.vertices.data(), mesh.vertices.size());
  return out.Bytes();
}

void AppendVertex(std::vector<uint8_t>& out, const std::array<float, 8>& v) {
  tools::ByteWriter w;
  for (float f : v) w.F32(f);
  out.insert(out.end(), w.Bytes().begin(), w.Bytes().end());
}

// Takes 24 bytes, so a mesh of these must replace StaticMesh's default format and stride of 32.
void AppendColouredVertex(std::vector<uint8_t>& out, const std::array<float, 3>& xyz, uint32_t argb, float u, float v) {
  tools::ByteWriter w;
  Floats(w, {xyz[0], xyz[1], xyz[2]});
  w.U32(argb);
  Floats(w, {u, v});
  out.insert(out.end(), w.Bytes().begin(), w.Bytes().end());
}

std::vector<uint8_t> WritePartMesh(const PartMesh& part) {
  tools::ByteWriter out;
  out.U32(part.unused).I32(part.boneId).U32(part.format).U32(part.stride).U32(part.influenceCount);
  // The offsets' count also stands for boneIds, which has none of its own.
  out.U32(static_cast<uint32_t>(part.boneOffsets.size())).U32(part.vertexCount).U32(static_cast<uint32_t>(part.indices.size()));
  for (const auto& m : part.boneOffsets)
    for (float f : m) out.F32(f);
  for (int32_t id : part.boneIds) out.I32(id);
  out.Raw(part.vertices.data(), part.vertices.size());
  for (uint16_t index : part.indices) out.U16(index);
  return out.Bytes();
}

// One influence gives 0x1116 and two give 0x1118. Zero would wrap around in the unsigned
// subtraction.
uint32_t PartFormat(uint32_t influences) {
  constexpr uint32_t kXyzB1 = 0x6, kLastBetaUbyte4 = 0x1000, kNormal = 0x10, kTex1 = 0x100;
  return (kXyzB1 + 2 * (influences - 1)) | kLastBetaUbyte4 | kNormal | kTex1;
}

// One influence takes 36 bytes, four take 48.
uint32_t PartStride(uint32_t influences) { return 12 + 4 * (influences - 1) + 4 + 12 + 8; }

std::vector<uint8_t> WriteValidIndex(const std::vector<std::vector<int32_t>>& rows) {
  tools::ByteWriter out;
  // The size is fixed, so rows past 100 and entries past 186 are dropped.
  for (size_t skin = 0; skin < 100; ++skin)
    for (size_t slot = 0; slot < 186; ++slot)
      out.I32(skin < rows.size() && slot < rows[skin].size() ? rows[skin][slot] : 0);
  return out.Bytes();
}

}  // namespace meshfiles
