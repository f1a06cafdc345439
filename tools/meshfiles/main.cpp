// ryn-meshfiles: writes mesh files from their readable sources (docs/mesh-files.md).
//   ryn-meshfiles static <in.obj> <out.msh>
//   ryn-meshfiles part <in.txt> <out.msh>
//   ryn-meshfiles skeleton <in.txt> <out prefix>   writes <prefix>.bon and <prefix>NNNN.ani
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "ObjMesh.h"
#include "SkinSource.h"

namespace {

bool ReadText(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream all;
  // For an empty file this marks the string stream as failed, not the file stream. The result is
  // taken from the file stream, so an empty file counts as read and is left to the parsers.
  all << in.rdbuf();
  text = all.str();
  return static_cast<bool>(in);
}

bool Save(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

// Parses first and writes only if that worked, so a bad source leaves existing output alone. A
// false with an empty error means that a file could not be written; main relies on this to choose
// its message, so a parser that fails must fill in the error.
bool Run(const std::string& kind, const std::string& text, const std::string& out, std::string& error) {
  using namespace meshfiles;
  if (kind == "static") {
    StaticMesh mesh;
    return StaticMeshFromObj(text, mesh, error) && Save(out, WriteStaticMesh(mesh));
  }
  if (kind == "part") {
    PartMesh part;
    return PartFromText(text, part, error) && Save(out, WritePartMesh(part));
  }
  Skeleton skeleton;
  if (!SkeletonFromText(text, skeleton, error) || !Save(out + ".bon", skeleton.boneFile)) return false;
  // The motions follow the bone file one by one; when one cannot be saved, those before it stay on
  // disk.
  for (const Motion& m : skeleton.motions) {
    char number[8];
    // The parser admits numbers 1 to 9999, so this is four digits and fits the buffer: prefix
    // "knight" and motion 7 give "knight0007.ani".
    std::snprintf(number, sizeof number, "%04d", m.number);
    if (!Save(out + number + ".ani", m.file)) return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // A wrong argument count leaves the kind empty, which falls into the usage message below before
  // argv[2] or argv[3] is touched.
  const std::string kind = argc == 4 ? argv[1] : "";
  if (kind != "static" && kind != "part" && kind != "skeleton") {
    std::cerr << "usage: ryn-meshfiles static|part|skeleton <source> <output>\n";
    return 2;
  }
  std::string text, error;
  if (!ReadText(argv[2], text)) {
    std::cerr << "cannot read " << argv[2] << "\n";
    return 1;
  }
  try {
    if (!Run(kind, text, argv[3], error)) {
      std::cerr << argv[2] << ": " << (error.empty() ? "cannot write the output" : error) << "\n";
      return 1;
    }
  } catch (const std::exception& e) {  // a number that does not parse
    std::cerr << argv[2] << ": " << e.what() << "\n";
    return 1;
  }
  return 0;
}
