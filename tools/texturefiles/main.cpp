// ryn-texturefile: writes the client's texture files from readable sources.
//   ryn-texturefile rns <in.dds> <out>     DXT1 or DXT3 DDS -> rns container
//   ryn-texturefile rnt <in.tga> <out>     TGA -> rnt container
//   ryn-texturefile rs10 <in.tga> <out>    TGA -> RS10 container
//   ryn-texturefile list <source.txt> <count> <out.bin>
//                                          "index flag name" lines -> texture list of count entries
//   ryn-texturefile folder <folder>        the texture files of a game folder
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "TextureFileWriters.h"
#include "common/FileIo.h"

namespace {

bool ReadFile(const char* path, texturefiles::Bytes& bytes) {
  std::string content;
  if (!tools::ReadAll(path, &content)) return false;
  bytes.assign(content.begin(), content.end());
  return true;
}

bool WriteFile(const char* path, const texturefiles::Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

int Usage(const char* program) {
  std::fprintf(stderr,
               "usage: %s rns|rnt|rs10 <in> <out>\n"
               "       %s list <source.txt> <count> <out.bin>\n"
               "       %s folder <folder>\n",
               program, program, program);
  return 2;
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "%s\n", message.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Usage(argv[0]);
  const std::string command = argv[1];
  if (command == "folder" && argc == 3)
    return texturefiles::SaveTextureFiles(argv[2]) ? 0 : Fail("cannot write the texture files");
  texturefiles::Bytes input;
  std::string error;
  if ((command == "rns" || command == "rnt" || command == "rs10") && argc == 4) {
    if (!ReadFile(argv[2], input)) return Fail(std::string("cannot read ") + argv[2]);
    const texturefiles::Bytes out = command == "rns"   ? texturefiles::WriteRns(input, error)
                                    : command == "rnt" ? texturefiles::WriteRnt(input, error)
                                                       : texturefiles::WriteRs10(input, error);
    if (out.empty()) return Fail(std::string(argv[2]) + ": " + error);
    return WriteFile(argv[3], out) ? 0 : Fail(std::string("cannot write ") + argv[3]);
  }
  if (command == "list" && argc == 5) {
    if (!ReadFile(argv[2], input)) return Fail(std::string("cannot read ") + argv[2]);
    char* end = nullptr;
    const unsigned long count = std::strtoul(argv[3], &end, 10);
    if (*end != '\0' || count == 0 || count > 3000) return Fail("the count must be 1..3000");
    std::vector<texturefiles::ListEntry> entries;
    if (!texturefiles::ReadListSource(std::string(input.begin(), input.end()), count, entries, error))
      return Fail(std::string(argv[2]) + ": " + error);
    return WriteFile(argv[4], texturefiles::WriteTextureList(entries, count)) ? 0
                                                                              : Fail(std::string("cannot write ") + argv[4]);
  }
  return Usage(argv[0]);
}
