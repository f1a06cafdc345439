// "launcher_cache/notes.json": any bytes give a list of at most ten notes of at most 4000
// characters, and that list survives being cached and read again unchanged.
#include <cstdint>
#include <cstdlib>

#include "FuzzScratch.h"
#include "release_notes.h"
#include "utf8_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace launcher;
  fuzz::ScratchFolder::write("launcher_cache/notes.json", data, size);
  const auto& dir = fuzz::ScratchFolder::root();
  const auto notes = status::load_notes_cache(dir);
  if (notes.size() > status::kMaxNotes) std::abort();
  for (const auto& note : notes)
    if (decode_utf8(note.notes).size() > status::kMaxNoteChars) std::abort();
  if (status::save_notes_cache(dir, notes)) std::abort();
  if (status::load_notes_cache(dir) != notes) std::abort();
  return 0;
}
