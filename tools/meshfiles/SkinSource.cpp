/*
 * Parses the line-based sources of skeletons and body parts and packs them into the byte layouts
 * of the mesh files. Both parsers reset their output, skip blank and '#' lines, and stop at the
 * first bad line with its number in the error. The skeleton parser only collects rest places and
 * poses while reading; WriteMotion combines them once the text is done, so a "rest" line may
 * follow the poses that need it. The part parser packs each vertex as it is read, which is why its
 * "part" line has to come first.
 */
#include "SkinSource.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

#include "common/ByteWriter.h"

namespace meshfiles {

namespace {

constexpr float kDegrees = 3.14159265358979323846f / 180.0f;
constexpr int64_t kMaxFrames = 10000;  // a motion's frames; more would make files of gigabytes
using Matrix = std::array<float, 16>;

// Direct3D's yaw (about y), pitch (about x), roll (about z) rotation, row-vector form, then
// the translation in the fourth row.
Matrix PoseMatrix(float yaw, float pitch, float roll, const std::array<float, 3>& at) {
  // A vector is multiplied from the left, so roll acts first, then pitch, then yaw. With a yaw of
  // 90 degrees alone, (0, 0, 1) turns to (1, 0, 0).
  const float cy = std::cos(yaw), sy = std::sin(yaw), cp = std::cos(pitch), sp = std::sin(pitch);
  const float cr = std::cos(roll), sr = std::sin(roll);
  return {cr * cy + sr * sp * sy, sr * cp, sr * sp * cy - cr * sy, 0,
          cr * sp * sy - sr * cy, cr * cp, sr * sy + cr * sp * cy, 0,
          cp * sy,                -sp,     cp * cy,                0,
          at[0],                  at[1],   at[2],                  1};
}

// Returns false in every case, so a parser can set the error and leave in one statement.
bool Fail(std::string& error, int line, const std::string& what) {
  error = "line " + std::to_string(line) + ": " + what;
  return false;
}

struct MotionSource {
  int number = 0;
  uint32_t frames = 0;
  // (frame, bone) -> the three angles, then the shift from the rest place.
  std::map<std::pair<uint32_t, int>, std::array<float, 6>> turns;
};

// Writes the two counts, then one matrix of 16 floats for each bone of each frame, bones running
// fastest. With 2 frames and 4 bones that is 8 matrices. Bones are found by position alone, so no
// slot may be left out: one without a pose or rest line gets zeros for it.
std::vector<uint8_t> WriteMotion(const MotionSource& m, uint32_t bones, const std::map<int, std::array<float, 3>>& rest) {
  tools::ByteWriter out;
  out.U32(m.frames).U32(bones);
  for (uint32_t f = 0; f < m.frames; ++f)
    for (uint32_t b = 0; b < bones; ++b) {
      const auto place = rest.find(static_cast<int>(b));
      const auto turn = m.turns.find({f, static_cast<int>(b)});
      const std::array<float, 6> pose = turn != m.turns.end() ? turn->second : std::array<float, 6>{};
      std::array<float, 3> at = place != rest.end() ? place->second : std::array<float, 3>{};
      // The shift is added to the rest place, not put in its stead: rest (0, 5, 0) with shift (0,
      // 1, 0) gives (0, 6, 0).
      for (size_t i = 0; i < at.size(); ++i) at[i] += pose[3 + i];
      const Matrix key = PoseMatrix(pose[0] * kDegrees, pose[1] * kDegrees, pose[2] * kDegrees, at);
      for (float v : key) out.F32(v);
    }
  return out.Bytes();
}

}  // namespace

bool SkeletonFromText(const std::string& text, Skeleton& skeleton, std::string& error) {
  skeleton = Skeleton{};
  std::map<int, std::array<float, 3>> rest;
  std::vector<MotionSource> motions;
  int maxBone = 0;
  std::istringstream lines(text);
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    std::istringstream in(line);
    std::string word;
    if (!(in >> word) || word[0] == '#') continue;
    if (word == "bone") {
      int id = 0, parent = 0;
      if (!(in >> id >> parent) || id < 1 || id > 79) return Fail(error, number, "bone needs an id 1..79 and a parent");
      skeleton.bones.emplace_back(parent, id);
      maxBone = std::max(maxBone, id);
    } else if (word == "rest") {
      int bone = 0;
      std::array<float, 3> at{};
      if (!(in >> bone >> at[0] >> at[1] >> at[2])) return Fail(error, number, "rest needs a bone and x y z");
      rest[bone] = at;
    } else if (word == "motion") {
      MotionSource m;
      // Read as a signed 64-bit number so that a negative or huge count meets the range check
      // before it is narrowed to 32 bits.
      int64_t frames = 0;
      if (!(in >> m.number >> frames) || m.number < 1 || m.number > 9999 || frames < 1 || frames > kMaxFrames)
        return Fail(error, number, "motion needs a file number 1..9999 and 1..10000 frames");
      m.frames = static_cast<uint32_t>(frames);
      motions.push_back(m);
    } else if (word == "pose") {
      int64_t frame = 0;
      int bone = 0;
      std::array<float, 6> pose{};
      // A pose belongs to the latest "motion" line. Frames count from 0, so a motion of 10 frames
      // takes 0 to 9.
      if (motions.empty() || !(in >> frame >> bone >> pose[0] >> pose[1] >> pose[2]) || frame < 0 ||
          frame >= motions.back().frames)
        return Fail(error, number, "pose needs a motion, a frame in it, a bone and three angles");
      // A shift is optional, but whole when given.
      if (in >> pose[3] && !(in >> pose[4] >> pose[5])) return Fail(error, number, "a pose's shift needs x y z");
      // A second pose for the same frame and bone replaces the first.
      motions.back().turns[{static_cast<uint32_t>(frame), bone}] = pose;
    } else {
      return Fail(error, number, "unknown line");
    }
  }
  tools::ByteWriter bones;
  for (const auto& [parent, id] : skeleton.bones) bones.I32(parent).I32(id);
  skeleton.boneFile = bones.Bytes();
  // Matrices are indexed by bone id, so there is one slot more than the highest id: ids 1 and 3
  // give four slots, with 0 and 2 filled from whatever lines name them, or zeros.
  for (const MotionSource& m : motions)
    skeleton.motions.push_back({m.number, m.frames, WriteMotion(m, static_cast<uint32_t>(maxBone + 1), rest)});
  return true;
}

bool PartFromText(const std::string& text, PartMesh& part, std::string& error) {
  part = PartMesh{};
  tools::ByteWriter vertices;
  std::istringstream lines(text);
  std::string line;
  bool started = false;
  for (int number = 1; std::getline(lines, line); ++number) {
    std::istringstream in(line);
    std::string word;
    if (!(in >> word) || word[0] == '#') continue;
    if (word == "part") {
      // The count fixes the format, the stride and how many values each vertex line must hold.
      if (!(in >> part.boneId >> part.influenceCount) || part.influenceCount < 1 || part.influenceCount > 4)
        return Fail(error, number, "part needs a bone and 1..4 influences");
      part.format = PartFormat(part.influenceCount);
      part.stride = PartStride(part.influenceCount);
      started = true;
    } else if (!started) {
      return Fail(error, number, "the part line comes first");
    } else if (word == "ref") {
      int32_t bone = 0;
      float x = 0, y = 0, z = 0;
      if (!(in >> bone >> x >> y >> z)) return Fail(error, number, "ref needs a bone and x y z");
      part.boneIds.push_back(bone);
      // The identity with a translation in its fourth row: for a ref at (0, 2, 0), the point (0,
      // 5, 0) moves to (0, 3, 0).
      part.boneOffsets.push_back({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -x, -y, -z, 1});
    } else if (word == "vertex") {
      float v[8];
      for (float& f : v) in >> f;
      uint8_t refs[4] = {};
      float weights[3] = {};
      int r = 0;
      in >> r;
      refs[0] = static_cast<uint8_t>(r);
      // Weights stand between references. With three influences the line ends in ref, weight, ref,
      // weight, ref: two weights for three references.
      for (uint32_t k = 1; k < part.influenceCount; ++k) {
        in >> weights[k - 1] >> r;
        refs[k] = static_cast<uint8_t>(r);
      }
      // A failed read leaves the stream failed, so this one test covers all the reads above, and
      // nothing of a bad vertex has been written yet.
      if (in.fail()) return Fail(error, number, "vertex needs x y z nx ny nz u v and its references");
      vertices.F32(v[0]).F32(v[1]).F32(v[2]);
      // The file's order differs from the line's: position, weights, references, then normal and
      // texture coordinates. The weights take one float fewer than there are influences, while the
      // references fill four bytes at any count, with zeros for the unused ones.
      for (uint32_t k = 0; k + 1 < part.influenceCount; ++k) vertices.F32(weights[k]);
      vertices.Raw(refs, 4).F32(v[3]).F32(v[4]).F32(v[5]).F32(v[6]).F32(v[7]);
      ++part.vertexCount;
    } else if (word == "triangle") {
      int a = 0, b = 0, c = 0;
      if (!(in >> a >> b >> c)) return Fail(error, number, "triangle needs three vertex numbers");
      // The corner order is kept as written, unlike in StaticMeshFromObj, which reverses it.
      for (int k : {a, b, c}) part.indices.push_back(static_cast<uint16_t>(k));
    } else {
      return Fail(error, number, "unknown line");
    }
  }
  part.vertices = vertices.Bytes();
  return started || Fail(error, 0, "no part line");
}

}  // namespace meshfiles
