/*
 * Loads object.bin into the global table in place: a first pass reads it piece by piece and sums
 * the stored bytes, a second pass unscrambles them, and the trailing check value is compared last.
 * Failures show a message box and return 0, whatever the table then holds.
 */
#include "game/render/ObjectFootprints.h"

#include <cstdio>

#include "game/core/data/LittleEndian.h"
#include "game/render/MeshFiles.h"
#include "platform/Files.h"
#include "platform/MessageBox.h"

uint8_t g_ObjectFootprints[dataformat::kObjectFootprintBytes] = {};

namespace {

constexpr size_t kPiece = 16;  // the table is read in 16-byte pieces

int Crashed() {
  platform::MessageBox(nullptr, "Object.bin File Crashed", "CheckSum Error", platform::MB_OK);
  return 0;
}

}  // namespace

int ReadObjectBin() {
  const MeshFile file(platform::OpenFile("object.bin", "rb"));
  if (!file) {
    platform::MessageBox(nullptr, "Can't read object.bin", "ERROR", platform::MB_OK);
    return 0;
  }
  uint32_t sum = 0;
  for (size_t at = 0; at < dataformat::kObjectFootprintBytes; at += kPiece) {
    // A short file cannot hold its check value: it is as damaged as a wrong sum.
    if (std::fread(g_ObjectFootprints + at, 1, kPiece, file.get()) != kPiece) return Crashed();
    // The sum covers the bytes as stored, so it must be taken before the loop below unscrambles
    // them in place.
    for (size_t i = at; i < at + kPiece; ++i) sum += dataformat::ObjectCheckTerm(g_ObjectFootprints[i], i);
  }
  for (size_t i = 0; i < dataformat::kObjectFootprintBytes; ++i)
    g_ObjectFootprints[i] = dataformat::UnscrambleObjectByte(g_ObjectFootprints[i], i);
  uint8_t check[4];
  if (std::fread(check, 1, sizeof check, file.get()) != sizeof check) return Crashed();
  return ReadU32(check) == sum ? 1 : Crashed();
}
